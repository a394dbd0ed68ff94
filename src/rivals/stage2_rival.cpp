// Pel: her list, frame scripts, choosers and drawing.
#include "rivals/stage2_rival.h"

#include <cmath>
#include <iterator>
#include <utility>

#include "kit/kit.h"
#include "rivals/action_lists.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/particles.h"
#include "stage/screen_effects.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"

namespace {

// One list for every difficulty (the index of each row's first at its
// end). The entry continues at index 1; chooser 100 at indices 5 and 10
// sends the list to 0 or 6, or to the special block at 11 once hp is 3000
// or less, whose closing jump repeats it.
constexpr int32_t PelList[] = {
    PEL_GLIDE,
    PEL_GLIDE,
    ACTION_CHOOSE_1,
    PEL_GLIDE,
    PEL_AIM,
    ACTION_CHOOSE_START,  // 0
    PEL_GLIDE,
    ACTION_CHOOSE_1,
    PEL_GLIDE,
    PEL_AIM,
    ACTION_CHOOSE_START,  // 6
    PEL_SPECIAL,
    PEL_GLIDE,
    ACTION_CHOOSE_2,
    PEL_GLIDE,
    ACTION_CHOOSE_1,
    PEL_GLIDE,
    -11,  // 11
};
static_assert(std::size(PelList) == 18);

constexpr int32_t SPECIAL_BLOCK = 11;
constexpr int32_t SPECIAL_HP = 3000;

// What she fires, by type.
constexpr int32_t SHOT_STREAM = 150;
constexpr int32_t SHOT_FAN_GAP = 154;
constexpr int32_t SHOT_LARGE = 153;
constexpr int32_t EFFECT_SPECIAL_OPEN = 151;
constexpr int32_t PARTICLE_CHARGE = 4;

int32_t OwnerOf(int32_t slot)
{
    return ACTOR_TARGET_BASE + slot;
}

// Every shot and heavy shot she fires is hers: owner 1000 + slot, startAge
// 0, param -1.
void FireShot(int32_t slot, int32_t type, float x, float y, float angle)
{
    SpawnShot(type, x, y, angle, OwnerOf(slot), 0, -1);
}

void FireHeavyShot(int32_t slot, int32_t type, float angle)
{
    const ActorSlot& pel = Actors[slot];
    SpawnHeavyShot(type, pel.x, pel.y, angle, OwnerOf(slot), 0, -1);
}

// heading + offset, stored as a single-precision angle.
float Offset(float heading, double offset)
{
    return static_cast<float>(heading + offset);
}

// Her position plus (u, v) turned by her heading.
void PointAhead(const ActorSlot& pel, float u, float v, float point[2])
{
    float offset[2] = {u, v};
    RotateVector(offset, pel.heading);
    point[0] = pel.x + offset[0];
    point[1] = pel.y + offset[1];
}

// 99: at t = 1 she turns straight left at speed 4; every call counts, then
// moves. Her first call does not move (the slot's speed is 0) and the
// clamp takes x 700 to 640, so after 50 moves she stands at (440, 240).
void PelEntry(int32_t slot)
{
    ActorSlot& pel = Actors[slot];
    if (pel.actionFrame == 1) {
        pel.heading = PI_F;
        pel.speed = 4;
    }
    pel.actionFrame += 1;
    MoveActor(pel);
    if (pel.actionFrame > 50) {
        AdvanceAction(pel);
        pel.hitShape.radius = 40;
        pel.targetable = 1;
    }
}

// 1: a glide over 50 moves to a random point, capped at 12 pixels a frame.
// The scatter tests t after the count and the advance's reset, so it fires
// in the advancing call too: 3, 5 or 7 heavy shots a glide.
void PelGlide(int32_t slot)
{
    ActorSlot& pel = Actors[slot];
    if (pel.actionFrame == 0) {
        const float targetX = RandomFloat(200, 600);
        const float targetY = RandomFloat(20, 460);
        GlideToward(pel, targetX, targetY, 0.02, 12, true);
    }
    pel.actionFrame += 1;
    MoveActor(pel);
    if (pel.actionFrame > 50) AdvanceAction(pel);
    const int32_t p = ForDifficulty({20, 12, 8});
    if (pel.actionFrame % p == 0) {
        const float angle = RandomFloat(0, TWO_PI_F);
        FireHeavyShot(slot, 151, angle);
    }
}

// 2: aims at t = 1; its last call draws which stream follows and sets it
// in place of itself. actionIndex stays, so the list goes on after the aim
// once the stream advances.
void PelAim(int32_t slot)
{
    ActorSlot& pel = Actors[slot];
    if (pel.actionFrame == 1) pel.heading = AimAtPlayer(pel);
    pel.actionFrame += 1;
    if (pel.actionFrame > 15) {
        const int32_t r = RandomInt(0, 100);
        pel.actionFrame = 0;
        pel.action = r > 70 ? PEL_TRACKING_STREAM : PEL_HEAVY_STREAM;
    }
}

// 3: heavy shots spread about the aim, by t after the count and the
// advance's reset (so also in the advancing call), each with its sound.
// She stands.
void PelHeavyStream(int32_t slot)
{
    ActorSlot& pel = Actors[slot];
    StepActionFrame(pel, 50);
    const int32_t p = ForDifficulty({10, 7, 4});
    const float s = ForDifficulty({1.5f, 1.8f, 2.2f});
    if (pel.actionFrame % p == 0) {
        const float spread = RandomFloat(-s, s);
        FireHeavyShot(slot, SHOT_STREAM, Offset(pel.heading, spread));
        PlaySE(SE_BURST00);
    }
}

// 4: turns after the heroine and fires shots while 10 < t' < 40.
void PelTrackingStream(int32_t slot)
{
    ActorSlot& pel = Actors[slot];
    TurnToward(pel.heading, AimAtPlayer(pel), 0.04f);
    StepActionFrame(pel, 50);
    const int32_t t = pel.actionFrame;
    const int32_t p = ForDifficulty({6, 4, 3});
    const float s = ForDifficulty({0.12f, 0.2f, 0.24f});
    if (t > 10 && t < 40 && t % p == 0) {
        const float spread = RandomFloat(-s, s);
        FireShot(slot, SHOT_STREAM, pel.x, pel.y, Offset(pel.heading, spread));
        PlaySE(SE_NOISE21_SHOOT09);
    }
}

// 10: aims at t = 1 and 20, fires a charged heavy shot with its sparks at
// t' = 10 and 34.
void PelDoubleCharge(int32_t slot)
{
    ActorSlot& pel = Actors[slot];
    if (pel.actionFrame == 1 || pel.actionFrame == 20) pel.heading = AimAtPlayer(pel);
    StepActionFrame(pel, 43);
    if (pel.actionFrame == 10 || pel.actionFrame == 34) {
        FireHeavyShot(slot, 152, pel.heading);
        SpawnParticles(PARTICLE_CHARGE, 6, pel.x, pel.y, pel.heading);
    }
}

// The special's fans at t = 50: heavy shots in pairs about the heading
// from two steps out (the heading itself stays open), then, but on EASY,
// the shots 154 in the gaps between the inner pairs.
void PelFans(int32_t slot)
{
    const ActorSlot& pel = Actors[slot];
    const int32_t n = ForDifficulty({12, 18, 24});
    const int32_t d = ForDifficulty({24, 26, 28});
    const bool gapShots = ForDifficulty({false, true, true});
    const double step = M_PI / d;
    for (int32_t k = 2; k < n; ++k) {
        const double a = k * step;
        FireHeavyShot(slot, SHOT_LARGE, Offset(pel.heading, a));
        FireHeavyShot(slot, SHOT_LARGE, Offset(pel.heading, -a));
    }
    if (!gapShots) return;
    const int32_t m = n / 2;
    for (int32_t k = 2; k < m; ++k) {
        const double a = (k + 0.5) * step;
        FireShot(slot, SHOT_FAN_GAP, pel.x, pel.y, Offset(pel.heading, a));
        FireShot(slot, SHOT_FAN_GAP, pel.x, pel.y, Offset(pel.heading, -a));
    }
}

// 20: opens at t = 1 with the aim, the effect, the flash and the sound;
// turns after the heroine by 0.005 in every call (from t = 0, after the
// t = 1 step); at t = 50 the fans, then the streak effects every 7 frames
// to t = 120 and, after the first, the large shot 400 pixels ahead.
void PelSpecial(int32_t slot)
{
    ActorSlot& pel = Actors[slot];
    const int32_t t = pel.actionFrame;
    if (t == 1) {
        pel.heading = AimAtPlayer(pel);
        SpawnEffect(EFFECT_SPECIAL_OPEN, pel.x, pel.y, 0, 0);
        StartFlash();
        PlaySE(SE_UP01);
    }
    TurnToward(pel.heading, AimAtPlayer(pel), 0.005f);
    if (t == 50) PelFans(slot);
    if (t >= 50 && t <= 120 && (t - 50) % 7 == 0) {
        float streak[2];
        PointAhead(pel, 100, -8, streak);
        SpawnEffect(EFFECT_RIVAL_STREAK, streak[0], streak[1], pel.heading, 0);
    }
    if (t == 50) {
        float muzzle[2];
        PointAhead(pel, 400, -8, muzzle);
        FireShot(slot, SHOT_LARGE, muzzle[0], muzzle[1], pel.heading);
        PlaySE(SE_GUN11_R);
    }
    StepActionFrame(pel, 150);
}

// The choosers take no frame: each draws its number, sets t = 0 and the
// chosen code runs from the next call.

// 100: index 0 or 6 by the number; index 11 once hp is 3000 or less (the
// number is drawn all the same).
void PelChooseIndex(int32_t slot)
{
    ActorSlot& pel = Actors[slot];
    const int32_t r = DrawChooserNumber(300);
    int32_t index = r < 150 ? 0 : 6;
    if (pel.hp <= SPECIAL_HP) index = SPECIAL_BLOCK;
    ContinueListAt(pel, index);
}

// 101 and 102 pick an action; the list resumes after the chooser.
void PelChooseAction(int32_t slot, int32_t chooser)
{
    ActorSlot& pel = Actors[slot];
    const int32_t r = DrawChooserNumber(300);
    if (chooser == ACTION_CHOOSE_1) {
        pel.action = r < 150 ? PEL_DOUBLE_CHARGE : PEL_GLIDE;
    } else {
        pel.action = r < 150 ? PEL_AIM : PEL_GLIDE;
    }
    pel.actionFrame = 0;
}

// --- Drawing ----------------------------------------------------------

struct PelCell {
    KitRect src;
    int32_t halfWidth;
    int32_t halfHeight;
    bool turned;  // DrawRotate toward the heading, else Draw
};

// Strictly between pi/2 and 3 pi/2, compared in f32, as tamo's draw.
bool PointsLeft(float heading)
{
    return heading > PI_F / 2 && heading < 3 * PI_F / 2;
}

// Strictly between -pi/2 and pi/2, compared in f32: a turned pose is
// flipped top to bottom so that it is not upside down.
bool PointsRight(float heading)
{
    return heading > -PI_F / 2 && heading < PI_F / 2;
}

PelCell FlyingCell(const ActorSlot& pel)
{
    const int32_t k = (pel.lifeFrame / 5) % 2;
    if (PointsLeft(pel.heading)) return {{180 + 60 * k, 0, 239 + 60 * k, 59}, 32, 32, false};
    return {{300 + 60 * k, 0, 359 + 60 * k, 59}, 32, 32, false};
}

PelCell SpecialCell(int32_t t)
{
    if (t < 50) {
        int32_t k = t / 10;
        if (k > 2) k = 2;
        return {{60 * k, 360, 60 * k + 59, 449}, 32, 48, true};
    }
    const int32_t c = ((t - 20) / 3 - 3) % 3 + 4;
    return {{60 * c, 360, 60 * c + 59, 449}, 32, 48, true};
}

// False for a code that draws nothing (a chooser's for one frame).
bool CellOf(const ActorSlot& pel, PelCell& cell)
{
    const int32_t t = pel.actionFrame;
    switch (pel.action) {
        case PEL_GLIDE: cell = FlyingCell(pel); return true;
        case ACTION_FLY_IN: cell = t < 49 ? FlyingCell(pel) : PelCell{{0, 0, 59, 59}, 32, 32, false}; return true;
        case PEL_AIM: {
            const int32_t k = t / 4;
            cell = {{60 * k, 60, 60 * k + 59, 119}, 32, 32, true};
            return true;
        }
        case PEL_HEAVY_STREAM:
        case PEL_TRACKING_STREAM: {
            const int32_t k = (t / 3) % 3;
            const int32_t top = pel.action == PEL_HEAVY_STREAM ? 120 : 180;
            cell = {{100 * k, top, 100 * k + 99, top + 59}, 53, 32, true};
            return true;
        }
        case PEL_DOUBLE_CHARGE: {
            const int32_t q = t / 4;
            const int32_t c = q % 6;
            const int32_t r = q / 6;
            cell = {{80 * c, 240 + 60 * r, 80 * c + 79, 299 + 60 * r}, 42, 32, true};
            return true;
        }
        case PEL_SPECIAL: cell = SpecialCell(t); return true;
        default: return false;
    }
}

}  // namespace

void SetActionListPel(ActorSlot* slot)
{
    WriteActionList(*slot, PelList);
}

void UpdatePel(int32_t slot)
{
    switch (Actors[slot].action) {
        case ACTION_FLY_IN: PelEntry(slot); break;
        case PEL_GLIDE: PelGlide(slot); break;
        case PEL_AIM: PelAim(slot); break;
        case PEL_HEAVY_STREAM: PelHeavyStream(slot); break;
        case PEL_TRACKING_STREAM: PelTrackingStream(slot); break;
        case PEL_DOUBLE_CHARGE: PelDoubleCharge(slot); break;
        case PEL_SPECIAL: PelSpecial(slot); break;
        case ACTION_CHOOSE_START: PelChooseIndex(slot); break;
        case ACTION_CHOOSE_1:
        case ACTION_CHOOSE_2: PelChooseAction(slot, Actors[slot].action); break;
        default: break;  // no frame script: she stands still
    }
    RunActorTail(Actors[slot], ACTOR_PEL);
}

// The turned poses are drawn at heading + pi (the cells point left), with
// top and bottom exchanged while she points right.
void DrawPel(int32_t slot)
{
    const ActorSlot& pel = Actors[slot];
    PelCell cell{};
    if (!CellOf(pel, cell)) return;
    KitRect dst{DrawCorner(static_cast<double>(pel.x) - cell.halfWidth),
                DrawCorner(static_cast<double>(pel.y) - cell.halfHeight),
                DrawCorner(static_cast<double>(pel.x) + cell.halfWidth),
                DrawCorner(static_cast<double>(pel.y) + cell.halfHeight)};
    const KitTexture sheet = GameState.GameStateTextures.rivalSheet;
    if (!cell.turned) {
        Draw(sheet, dst, 0, cell.src, 0xFFFFFFFF, KIT_BLEND_ALPHA);
        return;
    }
    if (PointsRight(pel.heading)) std::swap(dst.top, dst.bottom);
    const int32_t angle = RadianToAngle(static_cast<double>(pel.heading) + M_PI);
    DrawRotate(sheet, dst, 0, cell.src, angle, 0xFFFFFFFF, KIT_BLEND_ALPHA);
}
