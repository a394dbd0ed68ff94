// Tamo: her lists, frame scripts, choosers and drawing.
#include "rivals/stage1_rival.h"

#include <cmath>

#include "kit/kit.h"
#include "rivals/action_lists.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/screen_effects.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"

namespace {

// The lists by difficulty, five entries a row (the index of each row's
// first at its end). The entry continues at index 1; chooser 100 at
// indices 4, 9 and 14 sends the list to 0, 5 or 10, or to the special
// block at 15 once hp is 3000 or less, which then repeats.
constexpr int32_t TamoListEasy[] = {
    TAMO_GLIDE,   ACTION_CHOOSE_1, TAMO_GLIDE,      TAMO_SPRAY,         ACTION_CHOOSE_START,  // 0
    TAMO_GLIDE,   ACTION_CHOOSE_1, TAMO_GLIDE,      TAMO_TURNING_RINGS, ACTION_CHOOSE_START,  // 5
    TAMO_GLIDE,   TAMO_GLIDE,      TAMO_GLIDE,      TAMO_RING,          ACTION_CHOOSE_START,  // 10
    TAMO_SPECIAL, TAMO_GLIDE,      ACTION_CHOOSE_1, TAMO_GLIDE,         ACTION_CHOOSE_2,      // 15
    TAMO_GLIDE,   ACTION_CHOOSE_3, TAMO_GLIDE,      TAMO_GLIDE,         ACTION_CHOOSE_1,      // 20
    -15,                                                                                      // 25
};
constexpr int32_t TamoListNormal[] = {
    TAMO_GLIDE,   ACTION_CHOOSE_1, TAMO_GLIDE,         TAMO_SPRAY,  ACTION_CHOOSE_START,  // 0
    TAMO_GLIDE,   TAMO_GLIDE,      TAMO_RING,          TAMO_SPIRAL, ACTION_CHOOSE_START,  // 5
    TAMO_GLIDE,   TAMO_GLIDE,      TAMO_TURNING_RINGS, TAMO_RING,   ACTION_CHOOSE_START,  // 10
    TAMO_SPECIAL, TAMO_GLIDE,      ACTION_CHOOSE_1,    TAMO_GLIDE,  ACTION_CHOOSE_2,      // 15
    TAMO_GLIDE,   ACTION_CHOOSE_3, TAMO_GLIDE,         -15,                               // 20
};
// clang-format off
constexpr int32_t TamoListHard[] = {
    TAMO_GLIDE,      ACTION_CHOOSE_1, TAMO_GLIDE,         TAMO_SPRAY,      ACTION_CHOOSE_START,  // 0
    ACTION_CHOOSE_1, TAMO_GLIDE,      TAMO_RING,          TAMO_SPIRAL,     ACTION_CHOOSE_START,  // 5
    TAMO_GLIDE,      ACTION_CHOOSE_1, TAMO_TURNING_RINGS, TAMO_RING,       ACTION_CHOOSE_START,  // 10
    TAMO_SPECIAL,    TAMO_GLIDE,      ACTION_CHOOSE_1,    ACTION_CHOOSE_2, TAMO_GLIDE,           // 15
    ACTION_CHOOSE_3, TAMO_GLIDE,      ACTION_CHOOSE_1,    -15,                                   // 20
};
// clang-format on

// The index chooser's block for the last third of the fight.
constexpr int32_t SPECIAL_BLOCK = 15;
constexpr int32_t SPECIAL_HP = 3000;

// Every shot she fires is hers: owner 1000 + slot, startAge 0, param -1.
int32_t OwnerOf(int32_t slot)
{
    return ACTOR_TARGET_BASE + slot;
}

void FireShot(int32_t slot, int32_t type, float x, float y, float angle)
{
    SpawnShot(type, x, y, angle, OwnerOf(slot), 0, -1);
}

void FireHeavyShot(int32_t slot, int32_t type, float angle)
{
    const ActorSlot& tamo = Actors[slot];
    SpawnHeavyShot(type, tamo.x, tamo.y, angle, OwnerOf(slot), 0, -1);
}

// An angle into the upper half of the field, drawn for one shot.
float DrawUpAngle()
{
    return RandomFloat(PI_F, TWO_PI_F);
}

// The value of the current difficulty; any other value counts as EASY.
int32_t ByDifficulty(int32_t easy, int32_t normal, int32_t hard)
{
    if (Difficulty == DIFFICULTY_NORMAL) return normal;
    if (Difficulty == DIFFICULTY_HARD) return hard;
    return easy;
}

// 2 pi / n, stored as a single-precision float.
float RingStep(int32_t n)
{
    return static_cast<float>(2 * M_PI / n);
}

// 99: at t = 1 she turns straight down at speed 2; every call counts, then
// moves. After 100 moves she is at (500, 200): the clamp lifts her spawn
// height -40 to 0 in her first call. The advance keeps t; the chooser that
// follows resets it.
void TamoEntry(int32_t slot)
{
    ActorSlot& tamo = Actors[slot];
    if (tamo.actionFrame == 1) {
        tamo.heading = PI_F / 2;
        tamo.speed = 2;
    }
    tamo.actionFrame += 1;
    MoveActor(tamo);
    if (tamo.actionFrame > 100) {
        SetListPosition(tamo, static_cast<int64_t>(tamo.actionIndex) + 1);
        tamo.hitShape.radius = 40;
        tamo.targetable = 1;
    }
}

// 1: a glide over 50 moves to a random point of the right part of the
// field, capped at 12 pixels a frame, scattering shots by the incremented
// t; the advance comes after the fire tests.
void TamoGlide(int32_t slot)
{
    ActorSlot& tamo = Actors[slot];
    if (tamo.actionFrame == 0) {
        const float targetX = RandomFloat(340, 600);
        const float targetY = RandomFloat(20, 460);
        GlideToward(tamo, targetX, targetY, 0.02, 12, true);
    }
    tamo.actionFrame += 1;
    MoveActor(tamo);
    const int32_t t = tamo.actionFrame;
    const int32_t p = ByDifficulty(40, 40, 20);
    if (t % p == 0) {
        const float up = DrawUpAngle();
        FireShot(slot, 116, tamo.x, tamo.y, up);
    } else if (t % (p / 2) == 0) {
        const float up = DrawUpAngle();
        FireShot(slot, 117, tamo.x, tamo.y, up);
        if (Difficulty == DIFFICULTY_NORMAL || Difficulty == DIFFICULTY_HARD)
            FireHeavyShot(slot, 202, AimAtPlayer(tamo));
    }
    if (tamo.actionFrame > 50) AdvanceAction(tamo);
}

// 2: heavy shots sprayed into the upper half while 30 <= t <= 80.
void TamoSpray(int32_t slot)
{
    ActorSlot& tamo = Actors[slot];
    const int32_t t = tamo.actionFrame;
    const int32_t c = ByDifficulty(6, 4, 2);
    if (t >= 30 && t <= 80 && t % c == 0) {
        const float up = DrawUpAngle();
        FireHeavyShot(slot, 200, up);
    }
    StepActionFrame(tamo, 120);
}

// 3: one ring of heavy shots at t = 15.
void TamoRing(int32_t slot)
{
    ActorSlot& tamo = Actors[slot];
    if (tamo.actionFrame == 15) {
        const int32_t n = ByDifficulty(10, 20, 30);
        const float step = RingStep(n);
        for (int32_t k = 0; k < n; ++k) FireHeavyShot(slot, 201, k * step);
        PlaySE(SE_BURST00);
    }
    StepActionFrame(tamo, 30);
}

// 5: one ring of shots of the two kinds in turn at t = 15.
void TamoShotRing(int32_t slot)
{
    ActorSlot& tamo = Actors[slot];
    if (tamo.actionFrame == 15) {
        const int32_t n = ByDifficulty(30, 40, 60);
        const float step = RingStep(n);
        for (int32_t k = 0; k < n; ++k) FireShot(slot, 121 + k % 2, tamo.x, tamo.y, k * step);
    }
    StepActionFrame(tamo, 30);
}

// 6: a small ring every 5 frames after t = 15, turned by t * pi / 60.
void TamoTurningRings(int32_t slot)
{
    ActorSlot& tamo = Actors[slot];
    const int32_t t = tamo.actionFrame;
    if (t > 15 && t % 5 == 0) {
        const int32_t n = ByDifficulty(6, 8, 12);
        const float step = RingStep(n);
        for (int32_t k = 0; k < n; ++k) {
            const float angle = static_cast<float>(k * static_cast<double>(step) + t * M_PI / 60);
            FireShot(slot, 121 + k % 2, tamo.x, tamo.y, angle);
        }
    }
    StepActionFrame(tamo, 60);
}

// 7: every 4 frames after t = 15, n arms turned by t * pi / 240, each a
// pair of shots 0.04 apart.
void TamoSpiral(int32_t slot)
{
    ActorSlot& tamo = Actors[slot];
    const int32_t t = tamo.actionFrame;
    if (t > 15 && t % 4 == 0) {
        const int32_t n = ByDifficulty(4, 6, 8);
        const float step = RingStep(n);
        for (int32_t k = 0; k < n; ++k) {
            const float a = static_cast<float>(k * static_cast<double>(step) + t * M_PI / 240);
            FireShot(slot, 121, tamo.x, tamo.y, a);
            FireShot(slot, 122, tamo.x, tamo.y, static_cast<float>(a - 0.04));
        }
    }
    StepActionFrame(tamo, 60);
}

// 10: the flash at t = 1 and the large shot 100 pixels above her at t = 30;
// on HARD a scatter besides, the large shot's draw first at t = 30.
void TamoSpecial(int32_t slot)
{
    ActorSlot& tamo = Actors[slot];
    const int32_t t = tamo.actionFrame;
    if (t == 1) {
        SpawnEffect(200, tamo.x, tamo.y, 0, 0);
        PlaySE(SE_UP01);
        StartFlash();
    }
    if (t == 30) {
        const float up = DrawUpAngle();
        FireShot(slot, 120, tamo.x, tamo.y - 100, up);
    }
    if (Difficulty == DIFFICULTY_HARD) {
        if (t % 20 == 0) {
            const float up = DrawUpAngle();
            FireShot(slot, 116, tamo.x, tamo.y, up);
        } else if (t % 10 == 0) {
            const float up = DrawUpAngle();
            FireShot(slot, 117, tamo.x, tamo.y, up);
        }
    }
    StepActionFrame(tamo, 120);
}

// The choosers take no frame: each draws its number, sets t = 0 and the
// chosen code runs from the next call.

// 100: index 0, 5 or 10 by the number; index 15 once hp is 3000 or less
// (the number is drawn all the same).
void TamoChooseIndex(int32_t slot)
{
    ActorSlot& tamo = Actors[slot];
    const int32_t r = DrawChooserNumber(300);
    int32_t index = r < 100 ? 0 : r < 200 ? 5 : 10;
    if (tamo.hp <= SPECIAL_HP) index = SPECIAL_BLOCK;
    ContinueListAt(tamo, index);
}

// 101 to 103 pick an action; the list resumes after the chooser.
void TamoChooseAction(int32_t slot, int32_t chooser)
{
    ActorSlot& tamo = Actors[slot];
    const int32_t r = DrawChooserNumber(300);
    switch (chooser) {
        case ACTION_CHOOSE_1: tamo.action = r < 150 ? TAMO_SHOT_RING : TAMO_GLIDE; break;
        case ACTION_CHOOSE_2: tamo.action = r >= 150 ? TAMO_SHOT_RING : TAMO_RING; break;
        default: tamo.action = r < 100 ? TAMO_SPRAY : r < 200 ? TAMO_RING : TAMO_GLIDE; break;
    }
    tamo.actionFrame = 0;
}

struct TamoCell {
    KitRect src;
    int32_t halfWidth;
    int32_t halfHeight;
};

constexpr TamoCell STANDING_CELL{{0, 0, 69, 69}, 35, 35};

// Strictly between pi/2 and 3 pi/2, compared in f32: the f32 pi/2 lies
// above the double one, so her entry heading counts as pointing right.
bool PointsLeft(float heading)
{
    return heading > PI_F / 2 && heading < 3 * PI_F / 2;
}

// Flying: four cells pointing left, two pointing right, by the stage frame.
TamoCell FlyingCell(const ActorSlot& tamo)
{
    if (PointsLeft(tamo.heading)) {
        const int32_t k = (StageFrame / 3) % 4;
        return {{70 * k, 70, 70 * k + 69, 139}, 37, 37};
    }
    const int32_t k = (StageFrame / 5) % 2;
    return {{280 + 70 * k, 70, 349 + 70 * k, 139}, 35, 35};
}

TamoCell CastingCell(int32_t t)
{
    if (t < 30) return {{0, 140, 69, 209}, 35, 35};
    if (t < 50) {
        int32_t k = ((t - 30) / 3) % 7;
        if (k > 4) k -= 2;
        return {{70 + 70 * k, 140, 139 + 70 * k, 209}, 35, 35};
    }
    return {{350, 140, 419, 209}, 35, 35};
}

TamoCell RingCell(int32_t t)
{
    int32_t left = 120;
    if (t <= 10) {
        left = 0;
    } else if (t <= 15) {
        left = 60;
    } else if (t <= 20) {
        left = 120;
    } else if (t <= 25) {
        left = 180;
    }
    return {{left, 210, left + 59, 279}, 30, 35};
}

TamoCell CellOf(const ActorSlot& tamo)
{
    const int32_t t = tamo.actionFrame;
    switch (tamo.action) {
        case TAMO_GLIDE: return FlyingCell(tamo);
        case ACTION_FLY_IN: return t < 99 ? FlyingCell(tamo) : STANDING_CELL;
        case TAMO_SPRAY:
        case TAMO_SPECIAL: return CastingCell(t);
        case TAMO_RING:
        case TAMO_SHOT_RING:
        case TAMO_TURNING_RINGS:
        case TAMO_SPIRAL: return RingCell(t);
        default: return STANDING_CELL;  // a chooser's code, for one frame
    }
}

// Truncation toward zero; a value outside the i32 range (never a position
// in the field) gives 0.
int32_t TruncateCorner(double value)
{
    if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
    return static_cast<int32_t>(value);
}

}  // namespace

void SetActionListTamo(ActorSlot* slot)
{
    switch (Difficulty) {
        case DIFFICULTY_EASY: WriteActionList(*slot, TamoListEasy); break;
        case DIFFICULTY_NORMAL: WriteActionList(*slot, TamoListNormal); break;
        case DIFFICULTY_HARD: WriteActionList(*slot, TamoListHard); break;
        default: ClearActionList(*slot); break;
    }
}

void UpdateTamo(int32_t slot)
{
    switch (Actors[slot].action) {
        case ACTION_FLY_IN: TamoEntry(slot); break;
        case TAMO_GLIDE: TamoGlide(slot); break;
        case TAMO_SPRAY: TamoSpray(slot); break;
        case TAMO_RING: TamoRing(slot); break;
        case TAMO_SHOT_RING: TamoShotRing(slot); break;
        case TAMO_TURNING_RINGS: TamoTurningRings(slot); break;
        case TAMO_SPIRAL: TamoSpiral(slot); break;
        case TAMO_SPECIAL: TamoSpecial(slot); break;
        case ACTION_CHOOSE_START: TamoChooseIndex(slot); break;
        case ACTION_CHOOSE_1:
        case ACTION_CHOOSE_2:
        case ACTION_CHOOSE_3: TamoChooseAction(slot, Actors[slot].action); break;
        default: break;  // no frame script: she stands still
    }
    RunActorTail(Actors[slot], ACTOR_TAMO);
}

void DrawTamo(int32_t slot)
{
    const ActorSlot& tamo = Actors[slot];
    const TamoCell cell = CellOf(tamo);
    const KitRect dst{TruncateCorner(static_cast<double>(tamo.x) - cell.halfWidth),
                      TruncateCorner(static_cast<double>(tamo.y) - cell.halfHeight),
                      TruncateCorner(static_cast<double>(tamo.x) + cell.halfWidth),
                      TruncateCorner(static_cast<double>(tamo.y) + cell.halfHeight)};
    Draw(GameState.GameStateTextures.rivalSheet, dst, 0, cell.src, 0xFFFFFFFF, KIT_BLEND_ALPHA);
}
