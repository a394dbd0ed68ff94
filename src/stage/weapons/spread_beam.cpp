// The spread beam: volleys of beam shots scattered about the aim, a longer
// and wider volley fired while the heroine glides on when C is held as it
// starts, and the hyper's bars of light dropped along the aim.
#include "kit/kit.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/shots/energy_shots.h"
#include "stage/weapons/weapon_blocks.h"
#include "stage/weapons/weapon_routines.h"

namespace {

constexpr int32_t SE_BEAM = SE_NOISE21_SHOOT09;

// One shot of a volley: one draw for its scatter.
void FireScatteredShot(float scatter)
{
    const FieldPoint muzzle = MuzzlePoint(25, -5);
    const float spread = RandomFloat(-scatter, scatter);
    const float angle = static_cast<float>(static_cast<double>(PlayerState.aim) + spread);
    SpawnWeaponShot(SHOT_SPREAD, muzzle.x, muzzle.y, angle);
    PlaySE(SE_BEAM);
}

}  // namespace

// State 20: five shots, one draw each.
void UpdateSpread(const int32_t[ACTION_STATE_COUNT])
{
    const RandomCallerScope caller("UpdateSpread");
    const int32_t t = PlayerState.stateTimer;
    if (t == 0) {
        EnterDashFormWhenCHeld(PLAYER_SPREAD_FOLLOW);
        TargetAim();
    }
    if (t == 12) TargetAim();
    if (t >= 12 && t <= 20 && t % 2 == 0) FireScatteredShot(0.4f);
    if (t == 20) SwitchOn();
    Drift(DRIFT_LOSS);
    ClampHeroineToField();
    CancelAfter(15);
    EndAfter(30);
}

// State 22, entered from state 20: eight wider-scattered shots while
// gliding, steerable.
void UpdateSpreadFollow(const int32_t[ACTION_STATE_COUNT])
{
    const RandomCallerScope caller("UpdateSpreadFollow");
    const int32_t t = PlayerState.stateTimer;
    if (t == 6) TargetAim();
    if (t >= 6 && t <= 20 && t % 2 == 0) FireScatteredShot(0.6f);
    if (t == 30) SwitchOn();
    SteerMomentum(0.08f);
    Drift(DRIFT_LOSS_SLOW);
    ClampHeroineToField();
    CancelAfter(15);
    EndAfter(30);
}

// State 21: seven bars, each 480 pixels beyond a spark at a random point
// ahead of her; two draws each, u before v.
void UpdateSpreadHyper(const int32_t[ACTION_STATE_COUNT])
{
    const RandomCallerScope caller("UpdateSpreadHyper");
    const int32_t t = PlayerState.stateTimer;
    if (t == 0) {
        TargetAim();
        CutIn();
    }
    if (t >= 21 && t <= 39 && t % 3 == 0) {
        const float u = RandomFloat(20, 60);
        const float v = RandomFloat(-60, 60);
        const float aim = PlayerState.aim;
        const FieldPoint spark = PointFromHeroine(u, v, aim);
        SpawnWeaponEffect(EFFECT_POINT_BLANK_RING, spark.x, spark.y, aim);
        const FieldPoint bar = PointFromHeroine(static_cast<float>(u + 480.0), v, aim);
        SpawnWeaponShot(SHOT_SPREAD_BAR, bar.x, bar.y, aim);
        PlaySE(SE_BEAM);
    }
    Drift(DRIFT_LOSS);
    ClampHeroineToField();
    CancelAfter(40);
    EndAfterAndSwitch(50);
}
