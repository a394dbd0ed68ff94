// The mid-boss formation: the core's legs, spin and volleys, the exposed
// core, the satellites' orbit, and their drawing.
#include "rivals/stage4_midboss.h"

#include <cmath>

#include "kit/kit.h"
#include "rivals/action_lists.h"
#include "rivals/actor_pool.h"
#include "stage/game_state.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"

namespace {

constexpr double TWO_PI = 2 * M_PI;

// The value of the current difficulty; a value outside the three reads
// NORMAL's, as the pattern banks do.
template <typename T>
T ByDifficulty(T easy, T normal, T hard)
{
    if (Difficulty == DIFFICULTY_EASY) return easy;
    if (Difficulty == DIFFICULTY_HARD) return hard;
    return normal;
}

struct LegTarget {
    float x;
    float y;
};

// The targets of legs 1 to 4.
constexpr LegTarget LegTargets[] = {{600, 240}, {320, 40}, {40, 240}, {320, 440}};

bool IsLeg(int32_t action)
{
    return action >= MIDBOSS_LEG_RIGHT && action <= MIDBOSS_LEG_BOTTOM;
}

// Above 2 pi, 2 pi is taken off once.
void WrapSpin(ActorSlot& core)
{
    if (core.facing > TWO_PI) core.facing = static_cast<float>(core.facing - TWO_PI);
}

void Spin(ActorSlot& core, double step)
{
    core.facing = static_cast<float>(core.facing + step);
}

// At t = 0 of a leg: the heading toward its target (plus 2 pi when
// negative) and the speed that gets there after 1 / factor moves.
void StartLeg(ActorSlot& core, double factor)
{
    const LegTarget& target = LegTargets[core.action - MIDBOSS_LEG_RIGHT];
    GlideToward(core, target.x, target.y, factor, NO_SPEED_CAP, true);
}

// After the increment: once t exceeds `bound` the next leg, 4 back to 1.
void StepLeg(ActorSlot& core, int32_t bound)
{
    core.actionFrame += 1;
    if (core.actionFrame <= bound) return;
    core.action += 1;
    core.actionFrame = 0;
    if (core.action == MIDBOSS_LEG_BOTTOM + 1) core.action = MIDBOSS_LEG_RIGHT;
}

// The shielded core's extra spin per lost satellite, slots 1, 2, 3.
struct SpinRow {
    double base;
    double perLost[3];
};

constexpr SpinRow SpinEasy{0.01, {0.005, 0.005, 0.01}};
constexpr SpinRow SpinNormal{0.02, {0.01, 0.01, 0.01}};
constexpr SpinRow SpinHard{0.03, {0.01, 0.015, 0.015}};

// The core's volley: a ring of n shots c x 2 pi apart, then D stacks e x
// 2 pi apart of m shots each, slowed by j x 0.6 along the stack.
struct VolleyRow {
    int32_t period;
    int32_t ringCount;
    double ringStep;
    int32_t stackCount;
    double stackStep;
    int32_t stackDepth;
};

constexpr VolleyRow VolleyEasy{150, 20, 0.05, 8, 0.125, 2};
constexpr VolleyRow VolleyNormal{150, 24, 1.0 / 24, 12, 1.0 / 12, 4};
constexpr VolleyRow VolleyHard{60, 24, 1.0 / 24, 16, 0.0625, 6};

constexpr int32_t SHOT_CORE_RING = 65;
constexpr int32_t SHOT_CORE_STACK = 66;
constexpr int32_t HEAVY_EXPOSED_CORE = 71;
constexpr int32_t HEAVY_SATELLITE = 65;

void FireCoreVolley(int32_t slot, const VolleyRow& volley)
{
    const ActorSlot& core = Actors[slot];
    for (int32_t k = 0; k < volley.ringCount; ++k) {
        const float angle = static_cast<float>(k * volley.ringStep * TWO_PI + core.facing);
        SpawnShot(SHOT_CORE_RING, core.x, core.y, angle, slot, 0, -1);
    }
    for (int32_t d = 0; d < volley.stackCount; ++d) {
        const float angle = static_cast<float>(d * volley.stackStep * TWO_PI + core.facing);
        for (int32_t j = 0; j < volley.stackDepth; ++j) {
            const int32_t shot = SpawnShot(SHOT_CORE_STACK, core.x, core.y, angle, slot, 0, -1);
            if (shot >= 0) Shots[shot].speed = static_cast<float>(Shots[shot].speed - j * 0.6);
        }
    }
}

// 1 to 4: a leg of 201 calls (200 moves to the target); the spin grows
// with every satellite slot that is free; the volley on t as the call
// began, from the moved position.
void CoreLeg(int32_t slot)
{
    ActorSlot& core = Actors[slot];
    const int32_t t = core.actionFrame;
    if (t == 0) StartLeg(core, 0.005);
    MoveActor(core);
    const SpinRow& spin = ByDifficulty(SpinEasy, SpinNormal, SpinHard);
    Spin(core, spin.base);
    for (int32_t s = MIDBOSS_FIRST_SATELLITE; s <= MIDBOSS_LAST_SATELLITE; ++s) {
        if (Actors[s].active == 0) Spin(core, spin.perLost[s - MIDBOSS_FIRST_SATELLITE]);
    }
    WrapSpin(core);
    const VolleyRow& volley = ByDifficulty(VolleyEasy, VolleyNormal, VolleyHard);
    if (t % volley.period == 0) FireCoreVolley(slot, volley);
    StepLeg(core, 200);
}

// 10: 301 calls of straight flight and spin, then slots 1 to 4 are freed
// together (also satellites already shot down).
void CoreFlyThrough(int32_t slot)
{
    ActorSlot& core = Actors[slot];
    MoveActor(core);
    Spin(core, ByDifficulty(0.02, 0.015, 0.03));
    WrapSpin(core);
    core.actionFrame += 1;
    if (core.actionFrame > 300) {
        for (int32_t s = MIDBOSS_FIRST_SATELLITE; s <= MIDBOSS_CORE_SLOT; ++s) Actors[s].active = 0;
    }
}

// Truncation toward zero; a value outside the i32 range (never a position
// in the field) gives 0.
int32_t TruncateCorner(double value)
{
    if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
    return static_cast<int32_t>(value);
}

void DrawFormationPart(int32_t slot, const KitRect& src, int32_t halfWidth, int32_t halfHeight, uint32_t color)
{
    const ActorSlot& actor = Actors[slot];
    const KitRect dst{TruncateCorner(static_cast<double>(actor.x) - halfWidth),
                      TruncateCorner(static_cast<double>(actor.y) - halfHeight),
                      TruncateCorner(static_cast<double>(actor.x) + halfWidth),
                      TruncateCorner(static_cast<double>(actor.y) + halfHeight)};
    DrawRotate(GameState.GameStateTextures.enemySheet, dst, 0, src, RadianToAngle(actor.facing), color,
               KIT_BLEND_ALPHA);
}

constexpr KitRect CORE_CELL{0, 0, 199, 199};
constexpr KitRect SATELLITE_CELL{0, 200, 129, 349};

}  // namespace

// No tail: no jump, no life count, no clamp.
void UpdateMidbossCore(int32_t slot)
{
    const int32_t action = Actors[slot].action;
    if (IsLeg(action)) {
        CoreLeg(slot);
    } else if (action == MIDBOSS_FLY_THROUGH) {
        CoreFlyThrough(slot);
    }
}

// The legs again at twice the speed (100 moves), a steady spin of 0.04 and
// one heavy shot along facing every 20, 24 or 16 calls. The first leg is
// the rest of the shielded one, with its heading and speed: at t above
// 100 it ends in its first call.
void UpdateMidbossCoreExposed(int32_t slot)
{
    ActorSlot& core = Actors[slot];
    if (!IsLeg(core.action)) return;
    const int32_t t = core.actionFrame;
    if (t == 0) StartLeg(core, 0.01);
    MoveActor(core);
    Spin(core, 0.04);
    WrapSpin(core);
    if (t % ByDifficulty(20, 24, 16) == 0) {
        const int32_t shot =
            SpawnHeavyShot(HEAVY_EXPOSED_CORE, core.x, core.y, core.facing, ACTOR_TARGET_BASE + slot, 0, -1);
        if (shot >= 0) HeavyShots[shot].speed = ByDifficulty(6.0f, 7.0f, 8.0f);
    }
    StepLeg(core, 100);
}

void UpdateMidbossSatellite(int32_t slot)
{
    ActorSlot& satellite = Actors[slot];
    const ActorSlot& core = Actors[MIDBOSS_CORE_SLOT];
    const int32_t m = StageFrame % 180;
    const float radius = static_cast<float>(120 + 20 * std::sin(m * (1.0 / 180) * TWO_PI));
    const float angle = static_cast<float>((slot - 1) * TWO_PI / 3 + core.facing);
    float offset[2] = {radius, 0};
    RotateVector(offset, angle);
    satellite.x = core.x + offset[0];
    satellite.y = core.y + offset[1];
    satellite.facing = angle;
    if (satellite.lifeFrame % 3 == 0) {
        float muzzle[2] = {160, 0};
        RotateVector(muzzle, angle);
        SpawnHeavyShot(HEAVY_SATELLITE, core.x + muzzle[0], core.y + muzzle[1], angle, slot, 0, -1);
    }
    RunActorTail(satellite, ACTOR_MIDBOSS_SATELLITE);
}

void DrawMidbossCore(int32_t slot)
{
    DrawFormationPart(slot, CORE_CELL, 100, 100, 0xFFFFFFFF);
}

// Reddened.
void DrawMidbossCoreExposed(int32_t slot)
{
    DrawFormationPart(slot, CORE_CELL, 100, 100, 0xFFFF9696);
}

void DrawMidbossSatellite(int32_t slot)
{
    DrawFormationPart(slot, SATELLITE_CELL, 65, 75, 0xFFFFFFFF);
}
