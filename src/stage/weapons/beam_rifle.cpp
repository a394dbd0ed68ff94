// The beam rifle: a single beam shot, three smaller ones fired while the
// heroine glides on when C is held as it starts, and the hyper's standing
// bar of light.
#include "shell/input.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/shots/energy_shots.h"
#include "stage/weapons/weapon_blocks.h"
#include "stage/weapons/weapon_routines.h"

namespace {

constexpr int32_t SE_BEAM = SE_NOISE21_SHOOT09;
constexpr int32_t SE_GREAT_BEAM = SE_GUN11_R;
constexpr int32_t PARTICLE_MUZZLE_SPARKS = 24;

}  // namespace

// State 3.
void UpdateBeamRifle(const int32_t[ACTION_STATE_COUNT])
{
    const int32_t t = PlayerState.stateTimer;
    if (t == 0) {
        EnterDashFormWhenCHeld(PLAYER_BEAM_RIFLE_FOLLOW);
        TargetAim();
    }
    if (t == 10) {
        TargetAim();
        const FieldPoint muzzle = MuzzlePoint(20, -4);
        SpawnWeaponShot(SHOT_BEAM_RIFLE, muzzle.x, muzzle.y, PlayerState.aim);
        SpawnWeaponParticles(PARTICLE_MUZZLE_SPARKS, 8, muzzle.x, muzzle.y, PlayerState.aim);
        PlaySE(SE_BEAM);
        SwitchOn();
    }
    Drift(DRIFT_LOSS);
    ClampHeroineToField();
    EndAfter(20);
    CancelAfter(10);
}

// State 5, entered from state 3: three shots while gliding, steerable, and
// back into the dash at the end while C is still held.
void UpdateBeamRifleFollow(const int32_t[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    if (t == 5 || t == 12 || t == 19) {
        TargetAim();
        const FieldPoint muzzle = MuzzlePoint(20, -4);
        SpawnWeaponShot(SHOT_DASH_RIFLE, muzzle.x, muzzle.y, p.aim);
        SpawnWeaponParticles(PARTICLE_MUZZLE_SPARKS, 4, muzzle.x, muzzle.y, p.aim);
        PlaySE(SE_BEAM);
    }
    SteerMomentum(0.08f);
    Drift(DRIFT_LOSS_SLOW);
    ClampHeroineToField();
    EndAfter(24);
    if (InputIsHeld(INPUT_C) && p.stateTimer > 22) {
        p.aim = static_cast<float>(p.moveAngle);
        p.state = PLAYER_DASH;
    }
}

// State 4.
void UpdateBeamRifleHyper(const int32_t[ACTION_STATE_COUNT])
{
    const int32_t t = PlayerState.stateTimer;
    if (t == 0) {
        TargetAim();
        CutIn();
    }
    if (t == 20) {
        const FieldPoint muzzle = MuzzlePoint(390, -8);
        SpawnWeaponShot(SHOT_BEAM_RIFLE_BAR, muzzle.x, muzzle.y, PlayerState.aim);
        PlaySE(SE_GREAT_BEAM);
    }
    if (t == 20 || t == 27 || t == 34) {
        const FieldPoint muzzle = MuzzlePoint(100, -8);
        SpawnWeaponEffect(EFFECT_RING_STREAK, muzzle.x, muzzle.y, PlayerState.aim);
    }
    EndAfterAndSwitch(50);
    CancelAfter(30);
    Drift(DRIFT_LOSS);
    ClampHeroineToField();
}
