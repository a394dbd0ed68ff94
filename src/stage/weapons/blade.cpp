// The blade: a dash that cuts along its path for as long as its button is
// held, and the hyper that flies across the field at high speed, turning
// back toward the target whenever it leaves the field.
#include <cmath>

#include "shell/sound.h"
#include "stage/lockon.h"
#include "stage/shots/beams.h"
#include "stage/weapons/weapon_blocks.h"
#include "stage/weapons/weapon_routines.h"

namespace {

constexpr int32_t SE_DASH = SE_AIR01;
constexpr double BLADE_SPEED = 20.0;
constexpr double HELD_BLADE_SPEED = 14.0;
constexpr double HYPER_BLADE_SPEED = 30.0;

// The cut 10 pixels behind her, on every frame after the first; kind 40,
// which deals nothing, on the odd ones.
void RegisterBladeCut(int32_t t)
{
    if (t <= 0) return;
    const float aim = PlayerState.aim;
    const FieldPoint cut = PointFromHeroine(-10, 0, aim);
    RegisterWeaponBeam(t % 2 == 0 ? BEAM_BLADE_EVEN : BEAM_BLADE_ODD, cut.x, cut.y, aim);
}

}  // namespace

// State 35: starts at speed 20; held, the speed never falls below 14 and
// the heat rises by 0.014 a frame, and at t = 16 the cut goes back to 8.
void UpdateBlade(const int32_t boundButtons[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    const bool held = ButtonIsHeld(boundButtons, PLAYER_BLADE);
    if (t == 0) {
        p.frameCounter = 0;
        AddCappedHeat(0.2f);
        TargetAim();
        p.speed = BLADE_SPEED;
        p.moveAngle = p.aim;
        PlaySE(SE_DASH);
    }
    if (held && p.speed < HELD_BLADE_SPEED) {
        p.speed = HELD_BLADE_SPEED;
        AddCappedHeat(0.014f);
    }
    Steer(0.08f);
    p.moveAngle = p.aim;
    p.x = static_cast<float>(p.x + std::cos(static_cast<double>(p.aim)) * p.speed);
    p.y = static_cast<float>(p.y + std::sin(static_cast<double>(p.aim)) * p.speed);
    if (p.speed <= 0) {
        p.speed = 0;
    } else {
        p.speed -= DRIFT_LOSS;
    }
    RegisterBladeCut(t);
    ClampHeroineToField();
    if (t == 16 && held) p.stateTimer = 8;
    EndAfter(20);
    CancelAfter(10);
}

// State 36: 30 pixels a frame along the momentum, never clamped; outside
// the field she turns toward the target (right with none). No cancel.
void UpdateBladeHyper(const int32_t[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    if (t == 0) {
        p.speed = HYPER_BLADE_SPEED;
        TargetAim();
        p.moveAngle = p.aim;
        CutIn();
    }
    MoveWithoutDecay();
    if (p.x > 640 || p.y > 480 || p.x < 0 || p.y < 0) {
        p.aim = GetTargetAngle(p.lockTarget);
        p.moveAngle = p.aim;
    }
    RegisterBladeCut(t);
    EndAfter(40);
}
