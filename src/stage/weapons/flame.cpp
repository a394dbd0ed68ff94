// The flame thrower: flames every 4 frames for as long as its button is
// held, steered slowly by the arrows, and the hyper's spinning three-way
// flame.
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/shots/energy_shots.h"
#include "stage/weapons/weapon_blocks.h"
#include "stage/weapons/weapon_routines.h"

namespace {

constexpr float THIRD_TURN = 2.0943952f;

// A flame 20 pixels out along `angle`; the slot, or -1.
int32_t ShootFlame(float angle)
{
    const FieldPoint nozzle = PointFromHeroine(20, 0, angle);
    return SpawnWeaponShot(SHOT_FLAME, nozzle.x, nozzle.y, angle);
}

}  // namespace

// State 33: flames at t = 8, 12 and 16; held at t = 19 it goes back to 7,
// so it loops between 8 and 19 while the button stays held.
void UpdateFlame(const int32_t boundButtons[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    if (t == 0) TargetAim();
    if (t == 8 || t == 12 || t == 16) ShootFlame(p.aim);
    Drift(DRIFT_LOSS);
    if (t >= 1) Creep(3.0);
    ClampHeroineToField();
    Steer(0.03f);
    WrapAim();
    CancelAfter(8);
    if (t == 19 && ButtonIsHeld(boundButtons, PLAYER_FLAME)) p.stateTimer = 7;
    EndAfterAndSwitch(24);
}

// State 34: from t = 10 to 30 three flames a frame a third of a turn apart,
// each dealing 2, while the aim spins.
void UpdateFlameHyper(const int32_t[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    if (t == 0) {
        TargetAim();
        CutIn();
    }
    if (t >= 10 && t <= 30) {
        const float aim = p.aim;
        const float angles[3] = {aim, static_cast<float>(static_cast<double>(aim) + THIRD_TURN),
                                 static_cast<float>(static_cast<double>(aim) - THIRD_TURN)};
        for (float angle : angles) {
            const int32_t slot = ShootFlame(angle);
            if (slot >= 0) Shots[slot].damage = 2;
        }
    }
    if (t >= 10) {
        p.aim = static_cast<float>(static_cast<double>(p.aim) + 0.2f);
        if (p.aim > TWO_PI_F) p.aim = static_cast<float>(static_cast<double>(p.aim) - TWO_PI_F);
    }
    Drift(DRIFT_LOSS);
    ClampHeroineToField();
    CancelAfter(30);
    EndAfterAndSwitch(40);
}
