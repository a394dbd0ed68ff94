// The bazooka: one shell with a recoil, and the hyper's rain of homing
// shells about the heroine while she holds still.
#include "kit/kit.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/shots/heavy_shots.h"
#include "stage/weapons/weapon_blocks.h"
#include "stage/weapons/weapon_routines.h"

namespace {

constexpr int32_t SE_SHELL = SE_GUN23;

}  // namespace

// State 6.
void UpdateBazooka(const int32_t[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    if (t == 0) TargetAim();
    if (t == 15) {
        Recoil(8.0);
        SpawnWeaponEffect(EFFECT_BLAST, p.x, p.y, 0);
        SpawnWeaponHeavyShot(HEAVY_BAZOOKA_SHELL, p.x, p.y, p.aim, 0, -1);
        PlaySE(SE_SHELL);
        SwitchOn();
    }
    Drift(DRIFT_LOSS);
    ClampHeroineToField();
    CancelAfter(15);
    EndAfter(40);
}

// State 7: ten shells at even t from 12 to 30 at random points within 100
// pixels, homing on the locked target; two draws each, x before y. She
// holds still: her momentum is kept but not applied, and nothing cancels.
void UpdateBazookaHyper(const int32_t[ACTION_STATE_COUNT])
{
    const RandomCallerScope caller("UpdateBazookaHyper");
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    if (t == 0) {
        TargetAim();
        CutIn();
    }
    if (t >= 12 && t <= 30 && t % 2 == 0) {
        const float rx = RandomFloat(-100, 100);
        const float ry = RandomFloat(-100, 100);
        const float x = static_cast<float>(static_cast<double>(p.x) + rx);
        const float y = static_cast<float>(static_cast<double>(p.y) + ry);
        SpawnWeaponHeavyShot(HEAVY_HOMING_SHELL, x, y, p.aim, 0, p.lockTarget);
        SpawnWeaponEffect(EFFECT_POINT_BLANK_RING, x, y, p.aim);
    }
    EndAfterAndSwitch(45);
}
