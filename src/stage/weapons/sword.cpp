// The sword: up to three swings in a row on repeated presses of its
// button, a lunge at the locked target, a steerable dash swing when C is
// held as it starts, and the hyper's charged great cut.
#include <cmath>

#include "shell/geometry.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/screen_effects.h"
#include "stage/shots/beams.h"
#include "stage/weapons/weapon_blocks.h"
#include "stage/weapons/weapon_routines.h"

namespace {

constexpr int32_t SE_SWING = SE_AIR01;
constexpr int32_t SE_CUT = SE_SWORD3;
constexpr int32_t SE_LAST_CUT = SE_SWORD2;
constexpr int32_t SE_GREAT_CUT = SE_CRASH16_C;
constexpr double LUNGE_SPEED_LIMIT = 12.0;

// The angle from the heroine to the locked target's centre; false when no
// valid target is locked.
bool AngleToTargetCentre(float& angle)
{
    const PlayerStateData& p = PlayerState;
    float tx = 0;
    float ty = 0;
    if (!GetTargetCentre(p.lockTarget, tx, ty)) return false;
    angle = static_cast<float>(std::atan2(static_cast<double>(ty) - p.y, static_cast<double>(tx) - p.x));
    return true;
}

// t > 8 and a fresh press of the sword's button: the next swing.
bool NextSwingPressed(const int32_t boundButtons[ACTION_STATE_COUNT], int32_t t)
{
    return t > 8 && ButtonIsPressed(boundButtons, PLAYER_SWORD);
}

}  // namespace

// State 8. At t = 0: with C held, the dash swing (state 12) takes over;
// else with a target, a lunge at it, 0.1 of the distance per frame, at
// most 12; else a cut along the arrows. The cut at t = 7; a press after
// t = 8 goes on to the second swing.
void UpdateSword(const int32_t boundButtons[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    if (t == 0) {
        float tx = 0;
        float ty = 0;
        if (InputIsHeld(INPUT_C)) {
            // The momentum keeps its direction for this frame.
            AimFromDirections();
            p.speed = 14.0;
            p.state = PLAYER_SWORD_ALT;
            PlaySE(SE_SWING);
            SpawnWeaponEffect(EFFECT_DASH_OUT, p.x, p.y, p.aim);
            AddCappedHeat(0.1f);
        } else if (GetTargetCentre(p.lockTarget, tx, ty)) {
            const double dx = static_cast<double>(tx) - p.x;
            const double dy = static_cast<double>(ty) - p.y;
            p.aim = static_cast<float>(std::atan2(dy, dx));
            p.speed = std::sqrt(dx * dx + dy * dy) * static_cast<double>(0.1f);
            if (p.speed > LUNGE_SPEED_LIMIT) p.speed = LUNGE_SPEED_LIMIT;
            p.moveAngle = p.aim;
            AddCappedHeat(0.1f);
        } else {
            AimFromDirections();
        }
    }
    if (t == 7) {
        const FieldPoint cut = PointFromHeroine(40, 0, p.aim);
        RegisterWeaponBeam(BEAM_SWORD_1, cut.x, cut.y, CutAngle());
        PlaySE(SE_CUT);
    }
    Drift(DRIFT_LOSS);
    ClampHeroineToField();
    if (NextSwingPressed(boundButtons, t)) {
        AddCappedHeat(0.1f);
        p.stateTimer = 0;
        p.state = PLAYER_SWORD_COMBO2;
        p.maySwitch = 0;
    }
    CancelAfter(10);
    EndAfter(30);
}

// State 10, entered from state 8 with t = 1: the second cut at t = 9,
// below the aim when she faces right and above it when she faces left; a
// press after t = 8 steps forward into the third swing.
void UpdateSwordCombo2(const int32_t boundButtons[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    if (t == 9) {
        const FieldPoint cut = PointFromHeroine(40, AimsRightward() ? 40.0f : -40.0f, p.aim);
        const double aim = p.aim;
        const float angle = static_cast<float>(FacesLeft() ? aim + 0.7f : aim - 0.7f);
        RegisterWeaponBeam(BEAM_SWORD_2, cut.x, cut.y, angle);
        PlaySE(SE_CUT);
        AddCappedHeat(0.1f);
    }
    Drift(DRIFT_LOSS);
    ClampHeroineToField();
    CancelAfter(10);
    if (NextSwingPressed(boundButtons, t)) {
        p.stateTimer = 0;
        p.moveAngle = p.aim;
        p.state = PLAYER_SWORD_COMBO3;
        p.maySwitch = 0;
        p.speed = 8.0;
    }
    EndAfter(30);
}

// State 11, entered from state 10 with t = 1: the third cut at t = 11.
void UpdateSwordCombo3(const int32_t[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    if (t == 11) {
        const FieldPoint cut = PointFromHeroine(40, 0, p.aim);
        RegisterWeaponBeam(BEAM_SWORD_3, cut.x, cut.y, p.aim);
        // KEPT: the spark shows 40 pixels to her right whatever the aim.
        SpawnWeaponEffect(EFFECT_POINT_BLANK_RING, static_cast<float>(p.x + 40.0), p.y, p.aim);
        PlaySE(SE_LAST_CUT);
        AddUncappedHeat(0.1f);
    }
    Drift(DRIFT_LOSS);
    ClampHeroineToField();
    CancelAfter(11);
    EndAfter(40);
}

// State 12, entered from state 8 with t = 1: the dash swing cuts at t = 6
// and steers with the arrows while it still moves.
void UpdateSwordAlt(const int32_t[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    if (t == 6) {
        const FieldPoint cut = PointFromHeroine(40, 0, p.aim);
        RegisterWeaponBeam(BEAM_SWORD_FROM_1, cut.x, cut.y, CutAngle());
        PlaySE(SE_CUT);
        AddUncappedHeat(0.1f);
    }
    if (p.speed > 0) {
        Steer(0.08f);
        p.moveAngle = p.aim;
    }
    Drift(DRIFT_LOSS);
    ClampHeroineToField();
    CancelAfter(10);
    EndAfter(30);
}

// State 9: she turns to face left or right toward the target (or the
// arrows) and charges; at t = 20 the great cut, and a dash of 16 pixels a
// frame toward the target until t = 30.
void UpdateSwordHyper(const int32_t[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    if (t == 0) {
        float a = 0;
        if (!AngleToTargetCentre(a)) {
            AimFromDirections();
            a = p.aim;
        }
        p.aim = std::fabs(a) <= 1.5707964f ? 0.0f : PI_F;
        p.speed = 0;
        p.moveAngle = 0;
        StartCutIn(CUT_IN_HEROINE, p.x, p.y, a);
    }
    if (t == 20) {
        float a = 0;
        p.speed = 16.0;
        if (AngleToTargetCentre(a)) {
            p.moveAngle = a;
            p.aim = a;
        } else {
            AimFromDirections();
            p.moveAngle = p.aim;
        }
        SpawnWeaponEffect(EFFECT_SWORD_WAVE, p.x, p.y, p.aim);
        RegisterWeaponBeam(BEAM_GREAT_CUT, p.x, p.y, p.aim);
        PlaySE(SE_GREAT_CUT);
    }
    if (t == 30) p.speed = 0;
    if (t == 21 || t == 24 || t == 27 || t == 30) SpawnWeaponEffect(EFFECT_RING_STREAK, p.x, p.y, p.aim);
    CancelAfter(35);
    MoveWithoutDecay();
    ClampHeroineToField();
    EndAfterAndSwitch(50);
}
