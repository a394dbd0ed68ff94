// Lisent: her list, remap, frame scripts, choosers, tail and drawing, and
// her orbiters.
#include "rivals/stage5_rival.h"

#include <algorithm>
#include <cmath>

#include "enemies/enemy_pool.h"
#include "kit/kit.h"
#include "rivals/action_lists.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"

namespace {

// Three blocks, five entries a row (the index of each row's first at its
// end). Block 1 is indices 1 to 10, block 2 11 to 20 (entered at 11 by the
// first gate), block 3 21 to 29 (entered at 21 by the second gate; its
// loop is 23 to 29). The entry continues at 1, so entry 0 never runs.
constexpr int32_t LisentList[] = {
    LISENT_MOVE,
    LISENT_RING,
    LISENT_MOVE,
    ACTION_CHOOSE_START,
    LISENT_MOVE,  // 0
    LISENT_SCATTER,
    LISENT_MOVE,
    LISENT_MOVE,
    ACTION_CHOOSE_START,
    LISENT_MOVE,  // 5
    -1,
    LISENT_MOVE,
    LISENT_RING,
    LISENT_MOVE,
    ACTION_CHOOSE_1,  // 10
    LISENT_MOVE,
    ACTION_CHOOSE_1,
    LISENT_MOVE,
    ACTION_CHOOSE_1,
    LISENT_WALLS,  // 15
    -11,
    LISENT_MOVE,
    LISENT_ORBITERS,
    LISENT_MOVE,
    ACTION_CHOOSE_2,  // 20
    LISENT_MOVE,
    LISENT_SCATTER,
    LISENT_MOVE,
    LISENT_DROPS,
    -23,  // 25
};
static_assert(std::size(LisentList) == ACTION_LIST_LENGTH);

constexpr int32_t BLOCK_2 = 11;
constexpr int32_t BLOCK_3 = 21;
// The tail's ring comes while the index is below this, the flash while it
// is above it; the jump entry itself is never current after the tail.
constexpr int32_t BLOCK_2_JUMP = 20;

constexpr int32_t ORBITER_HP = 250;
constexpr float ORBITER_SPEED = 1;

int32_t OwnerOf(int32_t slot)
{
    return ACTOR_TARGET_BASE + slot;
}

// The value of the current difficulty; any other value counts as NORMAL.
template <typename T>
T ByDifficulty(T easy, T normal, T hard)
{
    if (Difficulty == DIFFICULTY_EASY) return easy;
    if (Difficulty == DIFFICULTY_HARD) return hard;
    return normal;
}

// The difficulty remap: the code that runs for a list or chooser code.
// No replaced code is itself a key, so a second pass changes nothing.
int32_t RemapLisentAction(int32_t code)
{
    switch (code) {
        case LISENT_SCATTER:
        case LISENT_RAIN:
        case LISENT_PLAYER_RING:
        case LISENT_DROPS:
        case LISENT_WALLS: return ByDifficulty(code + 1, code, code + 2);
        case LISENT_REINFORCE: return ByDifficulty(code, code, code + 1);
        default: return code;
    }
}

void FaceLeft(ActorSlot& lisent)
{
    lisent.heading = PI_F;
    lisent.facing = PI_F;
}

void SummonFlash(const ActorSlot& lisent)
{
    SpawnEffect(352, lisent.x, lisent.y, 0, 0);
    StartFlash();
    PlaySE(SE_UP01);
}

void FireShot(int32_t slot, int32_t type, float x, float y, float angle)
{
    SpawnShot(type, x, y, angle, OwnerOf(slot), 0, -1);
}

void FireHeavyShot(int32_t slot, int32_t type, float x, float y, float angle)
{
    SpawnHeavyShot(type, x, y, angle, OwnerOf(slot), 0, -1);
}

// 99: at t = 1 she turns left at speed 4 and moves while t < 70 (the move
// at t = 0 uses what the slot held), from x 800 to 524; the last call
// advances to index 1 and makes her hittable and lockable.
void LisentEntry(int32_t slot)
{
    ActorSlot& lisent = Actors[slot];
    const int32_t t = lisent.actionFrame;
    if (t == 1) {
        lisent.heading = PI_F;
        lisent.speed = 4;
    }
    if (t < 70) MoveActor(lisent);
    if (StepActionFrame(lisent, 100)) {
        lisent.hitShape.radius = 40;
        lisent.targetable = 1;
    }
}

// 1: a glide over 80 moves to a random point of the right half, at most 10
// pixels a frame.
void LisentMove(int32_t slot)
{
    ActorSlot& lisent = Actors[slot];
    if (lisent.actionFrame == 0) {
        const float tx = RandomFloat(400, 600);
        const float ty = RandomFloat(100, 380);
        GlideToward(lisent, tx, ty, 0.0125, 10, true);
    }
    MoveActor(lisent);
    StepActionFrame(lisent, 80);
}

// 2: the summon flash at t = 0 and the orbiters at t = 40, at her place.
void LisentOrbiters(int32_t slot)
{
    ActorSlot& lisent = Actors[slot];
    const int32_t t = lisent.actionFrame;
    if (t == 0) {
        SummonFlash(lisent);
        FaceLeft(lisent);
    }
    if (t == 40) {
        const float x = lisent.x;
        const float y = lisent.y;
        if (Difficulty == DIFFICULTY_EASY) {
            SpawnLisentOrbiter(LISENT_ORBITER_FIRST, x, y, static_cast<float>(M_PI - 0.5), 0);
            SpawnLisentOrbiter(LISENT_ORBITER_FIRST + 1, x, y, static_cast<float>(-(M_PI - 0.5)), 0);
        } else if (Difficulty == DIFFICULTY_HARD) {
            for (int32_t k = 0; k < 4; ++k) {
                const double heading = k * 0.25 * (2 * M_PI) + M_PI / 4;
                SpawnLisentOrbiter(LISENT_ORBITER_FIRST + k, x, y, static_cast<float>(heading), 0);
            }
        } else {
            for (int32_t k = 0; k < 3; ++k) {
                const double heading = k * (1.0 / 3.0) * (2 * M_PI);
                SpawnLisentOrbiter(LISENT_ORBITER_FIRST + k, x, y, static_cast<float>(heading), 0);
            }
        }
    }
    StepActionFrame(lisent, 120);
}

// 10: a ring of shots at t = 30, starting at her heading (left).
void LisentRing(int32_t slot)
{
    ActorSlot& lisent = Actors[slot];
    const int32_t t = lisent.actionFrame;
    if (t == 0) FaceLeft(lisent);
    if (t == 30) {
        const int32_t n = ByDifficulty(18, 24, 36);
        for (int32_t k = 0; k < n; ++k) {
            const double angle = (static_cast<double>(k) / n) * (2 * M_PI) + lisent.heading;
            FireShot(slot, 200, lisent.x, lisent.y, static_cast<float>(angle));
        }
        PlaySE(SE_NOISE21_SHOOT09);
    }
    StepActionFrame(lisent, 50);
}

// 20, 21, 22: she stops and aims, then scatters shots from random points
// around her, each with a puff of particles.
void LisentScatter(int32_t slot)
{
    ActorSlot& lisent = Actors[slot];
    const int32_t t = lisent.actionFrame;
    if (t == 0) {
        lisent.speed = 0;
        lisent.heading = AimAtPlayer(lisent);
    }
    bool fires = false;
    float spread = 0.3f;
    switch (lisent.action) {
        case LISENT_SCATTER + 1:
            fires = t >= 10 && t <= 30 && t % 3 == 0;
            spread = 0.2f;
            break;
        case LISENT_SCATTER + 2:
            fires = t >= 6 && t <= 36 && t % 2 == 0;
            spread = 0.4f;
            break;
        default: fires = t >= 10 && t <= 30 && t % 2 == 0; break;
    }
    if (fires) {
        const float rx = RandomFloat(-100, 100);
        const float ry = RandomFloat(-100, 100);
        const float ra = RandomFloat(-spread, spread);
        const float px = lisent.x + rx;
        const float py = lisent.y + ry;
        const float angle = lisent.heading + ra;
        FireShot(slot, 202, px, py, angle);
        SpawnParticles(25, 5, px, py, angle);
        PlaySE(SE_NOISE21_SHOOT09);
    }
    StepActionFrame(lisent, 50);
}

// 30, 31, 32: heavy shots at random points around her.
void LisentRain(int32_t slot)
{
    ActorSlot& lisent = Actors[slot];
    const int32_t t = lisent.actionFrame;
    if (t == 0) FaceLeft(lisent);
    const int32_t p = lisent.action == LISENT_RAIN + 1 ? 4 : lisent.action == LISENT_RAIN + 2 ? 2 : 3;
    if (t >= 10 && t <= 40 && (t - 10) % p == 0) {
        const float ry = RandomFloat(-150, 150);
        const float rx = RandomFloat(-150, 150);
        FireHeavyShot(slot, 253, lisent.x + rx, lisent.y + ry, 0);
    }
    StepActionFrame(lisent, 120);
}

// 40, 41, 42: a ring of heavy shots around the heroine.
void LisentPlayerRing(int32_t slot)
{
    ActorSlot& lisent = Actors[slot];
    const int32_t t = lisent.actionFrame;
    if (t == 0) FaceLeft(lisent);
    const bool hard = lisent.action == LISENT_PLAYER_RING + 2;
    const bool easy = lisent.action == LISENT_PLAYER_RING + 1;
    if (t == (hard ? 30 : 40)) {
        const int32_t n = hard ? 15 : easy ? 8 : 10;
        const double radius = hard ? 150 : 140;
        for (int32_t k = 0; k < n; ++k) {
            const double a = 2 * M_PI * k / n;
            const float px = static_cast<float>(PlayerState.x + radius * std::cos(a));
            const float py = static_cast<float>(PlayerState.y + radius * std::sin(a));
            FireHeavyShot(slot, 253, px, py, 0);
        }
    }
    StepActionFrame(lisent, 120);
}

// 45, 46, 47: the summon flash, then heavy shots at random points of the
// field.
void LisentDrops(int32_t slot)
{
    ActorSlot& lisent = Actors[slot];
    const int32_t t = lisent.actionFrame;
    if (t == 0) {
        FaceLeft(lisent);
        SummonFlash(lisent);
    }
    const int32_t p = lisent.action == LISENT_DROPS + 1 ? 15 : lisent.action == LISENT_DROPS + 2 ? 8 : 10;
    if (t >= 10 && t <= 200 && (t - 10) % p == 0) {
        const float ry = RandomFloat(40, 440);
        const float rx = RandomFloat(40, 600);
        FireHeavyShot(slot, 254, rx, ry, 0);
    }
    StepActionFrame(lisent, 300);
}

// 50, 51: stage enemies of template 17 beyond the right edge at t = 20.
void LisentReinforce(int32_t slot)
{
    constexpr float TwoRows[] = {120, 360};
    constexpr float FourRows[] = {70, 140, 340, 410};
    ActorSlot& lisent = Actors[slot];
    const int32_t t = lisent.actionFrame;
    if (t == 0) FaceLeft(lisent);
    if (t == 20) {
        if (lisent.action == LISENT_REINFORCE + 1) {
            for (float y : FourRows) SpawnChildEnemy(17, 780, y, PI_F, 0);
        } else {
            for (float y : TwoRows) SpawnChildEnemy(17, 780, y, PI_F, 0);
        }
    }
    StepActionFrame(lisent, 40);
}

// 70, 71, 72: pairs of heavy shots 50 pixels ahead along each direction,
// side by side and further apart at every firing.
void LisentWalls(int32_t slot)
{
    ActorSlot& lisent = Actors[slot];
    const int32_t t = lisent.actionFrame;
    if (t == 0) lisent.heading = AimAtPlayer(lisent);
    const bool normal = lisent.action == LISENT_WALLS;
    const bool easy = lisent.action == LISENT_WALLS + 1;
    const int32_t p = normal ? 4 : 3;
    if (t >= 20 && t <= 40 && t % p == 0) {
        const float d = static_cast<float>(18 * (t - 20));
        const float c = normal ? 36.0f : 13.0f;
        float directions[2] = {lisent.heading, 0};
        int32_t count = 1;
        if (!easy) {
            directions[0] = static_cast<float>(lisent.heading - M_PI / 6);
            directions[1] = static_cast<float>(lisent.heading + M_PI / 6);
            count = 2;
        }
        for (int32_t i = 0; i < count; ++i) {
            const float a = directions[i];
            float ahead[2] = {50, d + c};
            RotateVector(ahead, a);
            FireHeavyShot(slot, 252, lisent.x + ahead[0], lisent.y + ahead[1], a);
            float beside[2] = {50, -(d + c)};
            RotateVector(beside, a);
            FireHeavyShot(slot, 252, lisent.x + beside[0], lisent.y + beside[1], a);
        }
    }
    StepActionFrame(lisent, 200);
}

// 100 and 101: the gate opens (no draw) once hp is at or below twice a
// third (100) or a third (101) of maxHp, in integer division, and sends
// her to the next block's reinforcements; otherwise one number picks the
// action and the list resumes after the chooser. 102 only picks.
void LisentChoose(int32_t slot, int32_t chooser)
{
    ActorSlot& lisent = Actors[slot];
    const int32_t third = ThirdOfMaxHp(lisent);
    if (chooser == ACTION_CHOOSE_START && lisent.hp <= 2 * third) {
        lisent.actionIndex = BLOCK_2;
        lisent.action = LISENT_REINFORCE;
    } else if (chooser == ACTION_CHOOSE_1 && lisent.hp <= third) {
        lisent.actionIndex = BLOCK_3;
        lisent.action = LISENT_REINFORCE;
    } else {
        const int32_t r = DrawChooserNumber(100);
        const int32_t first = chooser == ACTION_CHOOSE_START ? LISENT_SCATTER : LISENT_PLAYER_RING;
        lisent.action = r <= 50 ? first : LISENT_RAIN;
    }
    lisent.actionFrame = 0;
}

// After the jump, on the index as it then stands: the ring of orbiting
// heavy shots in blocks 1 and 2 at lifeFrame 200 and 700 (they place
// themselves around slot 0 from their first update), the flash in block 3
// every 50 frames.
void LisentTail(int32_t slot)
{
    ActorSlot& lisent = Actors[slot];
    JumpIfNegative(lisent);
    if (lisent.actionIndex < BLOCK_2_JUMP && (lisent.lifeFrame - 200) % 500 == 0) {
        const int32_t n = ByDifficulty(5, 6, 8);
        for (int32_t k = 0; k < n; ++k) {
            const double angle = k * (2 * M_PI / n);
            SpawnHeavyShot(255, 0, 0, static_cast<float>(angle), OwnerOf(slot), 0, -1);
        }
    } else if (lisent.actionIndex > BLOCK_2_JUMP && lisent.lifeFrame % 50 == 0) {
        StartFlash();
    }
    StepLifeFrame(lisent, 1000);
}

// --- Drawing --------------------------------------------------------

// Strictly between pi/2 and 3 pi/2, compared in f32 as tamo's cells are.
bool PointsLeft(float heading)
{
    return heading > PI_F / 2 && heading < 3 * PI_F / 2;
}

// Strictly between -pi/2 and pi/2, in f32: the turned cells are mirrored.
bool PointsRight(float heading)
{
    return heading > -PI_F / 2 && heading < PI_F / 2;
}

struct LisentCell {
    int32_t left;
    int32_t top;
    bool turned;
};

LisentCell MovingCell(int32_t f, float heading)
{
    if (PointsLeft(heading)) return {70 + 70 * ((f / 3) % 4), 0, false};
    return {70 * ((f / 4) % 2), 70, false};
}

// The arrival pose's three cells, from 96 on the 350 row.
int32_t ArrivalLeft(int32_t step)
{
    return 96 + 70 * std::min(step, 2);
}

// Loops that show an opening run once, then cycle their last cells.
int32_t OpeningThenLoop(int32_t m, int32_t opening, int32_t loopStart)
{
    return m <= opening ? m : (m - opening - 1) % 3 + loopStart;
}

LisentCell CellOf(const ActorSlot& lisent)
{
    const int32_t f = lisent.lifeFrame;
    switch (lisent.action) {
        case LISENT_ORBITERS: return {70 * ((f / 2) % 4), 280, true};
        case LISENT_RING: return {70 * ((f / 2) % 4 + 2), 70, true};
        case LISENT_SCATTER:
        case LISENT_SCATTER + 1:
        case LISENT_SCATTER + 2: return {70 * ((f / 2) % 2 + 5), 0, true};
        case LISENT_RAIN:
        case LISENT_RAIN + 1:
        case LISENT_RAIN + 2:
        case LISENT_PLAYER_RING:
        case LISENT_PLAYER_RING + 1:
        case LISENT_PLAYER_RING + 2:
        case LISENT_DROPS:
        case LISENT_DROPS + 1:
        case LISENT_DROPS + 2: return {70 * OpeningThenLoop(f / 2, 4, 2), 210, true};
        case LISENT_REINFORCE:
        case LISENT_REINFORCE + 1: return {ArrivalLeft(f / 10), 350, true};
        case LISENT_WALLS:
        case LISENT_WALLS + 1:
        case LISENT_WALLS + 2: return {70 * OpeningThenLoop(f / 2, 5, 3), 140, true};
        case ACTION_FLY_IN:
            if (f < 70) return MovingCell(f, lisent.heading);
            return {ArrivalLeft((f - 70) / 10), 350, false};
        // The move, and a chooser's code for its one frame after an advance:
        // the moving cells, so that she does not blink.
        default: return MovingCell(f, lisent.heading);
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

void SetActionListLisent(ActorSlot* slot)
{
    WriteActionList(*slot, LisentList);
}

void UpdateLisent(int32_t slot)
{
    ActorSlot& lisent = Actors[slot];
    lisent.action = RemapLisentAction(lisent.action);
    switch (lisent.action) {
        case ACTION_FLY_IN: LisentEntry(slot); break;
        case LISENT_MOVE: LisentMove(slot); break;
        case LISENT_ORBITERS: LisentOrbiters(slot); break;
        case LISENT_RING: LisentRing(slot); break;
        case LISENT_SCATTER:
        case LISENT_SCATTER + 1:
        case LISENT_SCATTER + 2: LisentScatter(slot); break;
        case LISENT_RAIN:
        case LISENT_RAIN + 1:
        case LISENT_RAIN + 2: LisentRain(slot); break;
        case LISENT_PLAYER_RING:
        case LISENT_PLAYER_RING + 1:
        case LISENT_PLAYER_RING + 2: LisentPlayerRing(slot); break;
        case LISENT_DROPS:
        case LISENT_DROPS + 1:
        case LISENT_DROPS + 2: LisentDrops(slot); break;
        case LISENT_REINFORCE:
        case LISENT_REINFORCE + 1: LisentReinforce(slot); break;
        case LISENT_WALLS:
        case LISENT_WALLS + 1:
        case LISENT_WALLS + 2: LisentWalls(slot); break;
        case ACTION_CHOOSE_START:
        case ACTION_CHOOSE_1:
        case ACTION_CHOOSE_2: LisentChoose(slot, lisent.action); break;
        default: break;  // no frame script: she stands still
    }
    LisentTail(slot);
}

void DrawLisent(int32_t slot)
{
    const ActorSlot& lisent = Actors[slot];
    const LisentCell cell = CellOf(lisent);
    const KitRect src{cell.left, cell.top, cell.left + 69, cell.top + 69};
    KitRect dst{TruncateCorner(static_cast<double>(lisent.x) - 35), TruncateCorner(static_cast<double>(lisent.y) - 35),
                TruncateCorner(static_cast<double>(lisent.x) + 35), TruncateCorner(static_cast<double>(lisent.y) + 35)};
    const KitTexture sheet = GameState.GameStateTextures.rivalSheet;
    if (!cell.turned) {
        Draw(sheet, dst, 0, src, 0xFFFFFFFF, KIT_BLEND_ALPHA);
        return;
    }
    if (PointsRight(lisent.heading)) std::swap(dst.top, dst.bottom);
    const int32_t angle = RadianToAngle(static_cast<double>(lisent.heading) + M_PI);
    DrawRotate(sheet, dst, 0, src, angle, 0xFFFFFFFF, KIT_BLEND_ALPHA);
}

// Writes every field named here, whether or not the slot was free.
void SpawnLisentOrbiter(int32_t slot, float x, float y, float heading, float facing)
{
    ActorSlot& orbiter = Actors[slot];
    orbiter.active = 1;
    orbiter.type = ACTOR_LISENT_ORBITER;
    orbiter.action = 1;
    orbiter.heading = heading;
    orbiter.facing = facing;
    orbiter.lifeFrame = 0;
    orbiter.actionIndex = 0;
    orbiter.targetable = 0;
    orbiter.actionFrame = 0;
    orbiter.x = x;
    orbiter.y = y;
    orbiter.hitMode = 0;
    orbiter.hitShape = HitShape{0, 0, 0};
    orbiter.speed = ORBITER_SPEED;
    orbiter.hp = ORBITER_HP;
    orbiter.maxHp = ORBITER_HP;
    orbiter.hpBar = ORBITER_HP;
}

// Only action 1 does anything. The square's side is r from the centre, r
// growing from 50 by a pixel every 30 frames to 250; a side that finds the
// beam list full is missing for the frame.
void UpdateLisentOrbiter(int32_t slot)
{
    ActorSlot& orbiter = Actors[slot];
    if (orbiter.action != 1) return;
    MoveActor(orbiter);
    if ((orbiter.x < 0 && std::cos(orbiter.heading) < 0) || (orbiter.x > 640 && std::cos(orbiter.heading) > 0)) {
        orbiter.heading = static_cast<float>(M_PI - orbiter.heading);
    }
    if ((orbiter.y < 0 && std::sin(orbiter.heading) < 0) || (orbiter.y > 480 && std::sin(orbiter.heading) > 0)) {
        orbiter.heading = -orbiter.heading;
    }
    orbiter.facing = static_cast<float>(orbiter.facing + ((slot - LISENT_ORBITER_FIRST) * 0.005 + 0.01));
    if (orbiter.facing > TWO_PI_F) orbiter.facing = static_cast<float>(orbiter.facing - 2 * M_PI);
    const double r = std::min(orbiter.actionFrame * (1.0 / 30) + 50, 250.0);
    const double s = 0.01 * r + 0.2;
    for (int32_t k = 0; k < 4; ++k) {
        const double a = k * (M_PI / 2) + orbiter.facing;
        float side[2] = {static_cast<float>(r), 0};
        RotateVector(side, a);
        const int32_t b = RegisterBeam(BEAM_RIVAL5_ORBITER, orbiter.x + side[0], orbiter.y + side[1],
                                       static_cast<float>(a + M_PI / 2), OwnerOf(slot));
        if (b < 0) continue;
        Beams[b].drawScale = static_cast<float>(s);
        Beams[b].hitShape.halfWidth = static_cast<float>(100 * s);
    }
    orbiter.actionFrame += 1;
}
