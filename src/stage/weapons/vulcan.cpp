// The vulcan: a bullet every sixth frame for as long as its button is held,
// and the hyper's two streams sweeping across the aim from her sides.
#include "shell/geometry.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "stage/shots/beams.h"
#include "stage/shots/heavy_shots.h"
#include "stage/weapons/weapon_blocks.h"
#include "stage/weapons/weapon_routines.h"

namespace {

constexpr int32_t SE_BULLET = SE_GUN25;
constexpr int32_t PARTICLE_CASING_SPARKS = 21;
constexpr float HALF_PI_F = 1.5707964f;

}  // namespace

// State 13. The timer runs 1 to 6 in a loop while the button is held, the
// bullet at 5; released, the state ends on the frame it is entered with
// t = 9. A dash cancels it at any frame.
void UpdateVulcan(const int32_t boundButtons[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    TargetAim();
    if (t == 5) {
        const FieldPoint muzzle = MuzzlePoint(30, 10);
        SpawnWeaponHeavyShot(HEAVY_VULCAN_BULLET, muzzle.x, muzzle.y, p.aim, 0, -1);
        const float back = static_cast<float>(static_cast<double>(p.aim) + PI_F);
        SpawnWeaponParticles(PARTICLE_CASING_SPARKS, 2, muzzle.x, muzzle.y, back);
        // The muzzle flash: drawn only, it has no hit shape.
        RegisterWeaponBeam(BEAM_VULCAN_FLASH, muzzle.x, muzzle.y, p.aim);
        PlaySE(SE_BULLET);
    }
    if (t < 9) {
        p.stateTimer = t + 1;
        if (p.stateTimer == 7 && ButtonIsHeld(boundButtons, PLAYER_VULCAN)) p.stateTimer = 1;
    } else {
        p.state = PLAYER_FREE;
        p.stateTimer = 0;
        SwitchOn();
    }
    Drift(DRIFT_LOSS);
    Creep(4.0);
    ClampHeroineToField();
    if (InputIsPressed(INPUT_C)) DashCancel();
}

// State 14: from t = 4 to 49, four bullets a frame: a pair from each side
// sweeping across the aim, the second of each pair 4 frames late.
void UpdateVulcanHyper(const int32_t[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    TargetAim();
    if (t == 0) CutIn();
    if (t >= 4 && t <= 49) {
        const double sweep = (t - 4) * static_cast<double>(0.2f);
        const float a = static_cast<float>(static_cast<double>(p.aim) - HALF_PI_F + sweep);
        SpawnWeaponHeavyShot(HEAVY_VULCAN_HYPER_BULLET, p.x, p.y, a, 0, -1);
        SpawnWeaponHeavyShot(HEAVY_VULCAN_HYPER_BULLET, p.x, p.y, static_cast<float>(static_cast<double>(a) + 0.03f),
                             -4, -1);
        const float b = static_cast<float>(static_cast<double>(p.aim) + HALF_PI_F - sweep);
        SpawnWeaponHeavyShot(HEAVY_VULCAN_HYPER_BULLET, p.x, p.y, b, 0, -1);
        SpawnWeaponHeavyShot(HEAVY_VULCAN_HYPER_BULLET, p.x, p.y, static_cast<float>(static_cast<double>(b) - 0.03f),
                             -4, -1);
    }
    Drift(DRIFT_LOSS);
    Creep(4.0);
    ClampHeroineToField();
    CancelAfter(30);
    EndAfterAndSwitch(50);
}
