// The building blocks every weapon routine shares.
#include "stage/weapons/weapon_blocks.h"

#include <cmath>

#include "enemies/enemy_pool.h"
#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "shell/geometry.h"
#include "shell/input.h"
#include "stage/effects.h"
#include "stage/lockon.h"
#include "stage/particles.h"
#include "stage/screen_effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"

namespace {

// The same f32 value that AimFromDirections stores for straight up and down, so with those aims
// both FacesLeft and AimsRightward hold exactly.
constexpr float HALF_PI_F = 1.5707964f;
constexpr float HEAT_CAP = 3.0f;
constexpr float CUT_TURN = 2.4000001f;

bool AnyArrowDown()
{
    return InputIsDown(INPUT_UP) || InputIsDown(INPUT_DOWN) || InputIsDown(INPUT_LEFT) || InputIsDown(INPUT_RIGHT);
}

// The arrows' creep along one axis: minus for the first arrow, plus for
// the second.
double CreepAlong(int32_t minus, int32_t plus, double creep)
{
    // Opposite arrows held together cancel to 0.
    double d = 0;
    if (InputIsDown(minus)) d -= creep;
    if (InputIsDown(plus)) d += creep;
    return d;
}

// The drift's move, with (dx, dy) in the same sum, then the momentum's loss.
void DriftBy(double loss, double dx, double dy)
{
    PlayerStateData& p = PlayerState;
    // The move uses the speed from before this call's loss, and the whole sum is rounded to f32
    // once.
    p.x = static_cast<float>(p.x + dx + std::cos(p.moveAngle) * p.speed);
    p.y = static_cast<float>(p.y + dy + std::sin(p.moveAngle) * p.speed);
    // This tests the speed before the loss: 0.5 with a loss of 0.8 becomes -0.3, and the next call
    // sets it to 0.
    if (p.speed <= 0) {
        p.speed = 0;
    } else {
        p.speed -= loss;
    }
}

}  // namespace

bool InputIsHeld(int32_t input)
{
    return InputTable[input] == KEY_HELD;
}

bool InputIsDown(int32_t input)
{
    return InputTable[input] == KEY_HELD || InputTable[input] == KEY_PRESSED;
}

bool InputIsPressed(int32_t input)
{
    return InputTable[input] == KEY_PRESSED;
}

bool ButtonIsHeld(const int32_t boundButtons[ACTION_STATE_COUNT], int32_t weaponState)
{
    return boundButtons[weaponState] == KEY_HELD;
}

bool ButtonIsPressed(const int32_t boundButtons[ACTION_STATE_COUNT], int32_t weaponState)
{
    return boundButtons[weaponState] == KEY_PRESSED;
}

void AimFromDirections()
{
    const bool up = InputIsHeld(INPUT_UP);
    const bool down = InputIsHeld(INPUT_DOWN);
    const bool left = InputIsHeld(INPUT_LEFT);
    const bool right = InputIsHeld(INPUT_RIGHT);
    float aim = 0.0f;
    if (up) {
        // Up is negative because y grows downward. Right is tested first here, but not at all
        // without a vertical arrow: left and right together give pi, with up added -pi/4.
        aim = right ? -0.7853982f : left ? -2.3561945f : -1.5707964f;
    } else if (down) {
        aim = right ? 0.7853982f : left ? 2.3561945f : 1.5707964f;
    } else if (left) {
        aim = 3.1415927f;
    }
    PlayerState.aim = aim;
}

void TargetAim()
{
    // Muzzle points, cut-ins and spawns read the aim written here, so a routine calls this before
    // them.
    if (PlayerState.lockTarget == -1) {
        AimFromDirections();
    } else {
        PlayerState.aim = GetTargetAngle(PlayerState.lockTarget);
    }
}

bool FacesLeft()
{
    return std::fabs(PlayerState.aim) >= HALF_PI_F;
}

bool AimsRightward()
{
    return std::fabs(PlayerState.aim) <= HALF_PI_F;
}

float CutAngle()
{
    const double aim = PlayerState.aim;
    // Facing right at aim 0 the cut lies at 2.4; facing left at pi it lies at about 0.74, its
    // mirror image. The result is not wrapped into [-pi, pi].
    return static_cast<float>(AimsRightward() ? aim + CUT_TURN : aim - CUT_TURN);
}

bool GetTargetCentre(int32_t id, float& x, float& y)
{
    // Callers pass lockTarget in unchecked, so the id tests must come before any slot is indexed.
    if (IsEnemyTargetId(id)) {
        x = Enemies[id].x;
        y = Enemies[id].y;
        return true;
    }
    if (IsActorTargetId(id)) {
        x = Actors[id - ACTOR_TARGET_BASE].x;
        y = Actors[id - ACTOR_TARGET_BASE].y;
        return true;
    }
    return false;
}

FieldPoint PointFrom(FieldPoint from, float dx, float dy, double angle)
{
    float v[2] = {dx, dy};
    // RotateVector turns v in place: (150, 0) turned by a quarter turn lands 150 pixels below the
    // start.
    RotateVector(v, angle);
    return {static_cast<float>(static_cast<double>(from.x) + v[0]),
            static_cast<float>(static_cast<double>(from.y) + v[1])};
}

FieldPoint PointFromHeroine(float dx, float dy, double angle)
{
    return PointFrom({PlayerState.x, PlayerState.y}, dx, dy, angle);
}

FieldPoint MuzzlePoint(float dx, float dy)
{
    // With (25, -5), aim 0 puts the muzzle 5 pixels above her. At aim pi the offset becomes (25,
    // 5), which turns to (-25, -5), still above; unflipped it would drop below.
    return PointFromHeroine(dx, FacesLeft() ? -dy : dy, PlayerState.aim);
}

void Drift(double loss)
{
    DriftBy(loss, 0.0, 0.0);
}

void DriftWithCreep(double loss, double creep)
{
    const double dx = CreepAlong(INPUT_LEFT, INPUT_RIGHT, creep);
    const double dy = CreepAlong(INPUT_UP, INPUT_DOWN, creep);
    DriftBy(loss, dx, dy);
}

void Creep(double creep)
{
    PlayerStateData& p = PlayerState;
    // Each axis moves on its own, so a diagonal creep of 4 covers about 5.7 pixels.
    if (InputIsDown(INPUT_UP)) p.y = static_cast<float>(p.y - creep);
    if (InputIsDown(INPUT_DOWN)) p.y = static_cast<float>(p.y + creep);
    if (InputIsDown(INPUT_LEFT)) p.x = static_cast<float>(p.x - creep);
    if (InputIsDown(INPUT_RIGHT)) p.x = static_cast<float>(p.x + creep);
}

void ClampHeroineToField()
{
    PlayerStateData& p = PlayerState;
    // Only the position is clamped; the momentum stays, so this has to follow the frame's moves.
    if (p.x > 640) p.x = 640;
    if (p.x < 0) p.x = 0;
    if (p.y > 480) p.y = 480;
    if (p.y < 0) p.y = 0;
}

void Recoil(double push)
{
    PlayerStateData& p = PlayerState;
    // Angle and speed go in as a pair and both are stored back, since a push can turn the momentum
    // as well as change its size.
    double momentum[2] = {p.moveAngle, p.speed};
    PolarAdd(momentum, static_cast<double>(p.aim) + PI_F, push);
    p.moveAngle = momentum[0];
    p.speed = momentum[1];
}

void Steer(float step)
{
    if (AnyArrowDown()) TurnToward(PlayerState.aim, GetEightWayDirection(), step);
}

void SteerMomentum(float step)
{
    // TurnToward works on an f32, so moveAngle is rounded to f32 even when no arrow is down.
    float angle = static_cast<float>(PlayerState.moveAngle);
    if (AnyArrowDown()) TurnToward(angle, GetEightWayDirection(), step);
    PlayerState.moveAngle = angle;
}

void WrapAim()
{
    float& aim = PlayerState.aim;
    // 3.5 becomes about -2.78, but 10 becomes about 3.72 and stays out of range.
    if (aim > 3.1415927f) aim = static_cast<float>(static_cast<double>(aim) - TWO_PI_F);
    if (aim < -3.1415927f) aim = static_cast<float>(static_cast<double>(aim) + TWO_PI_F);
}

void MoveWithoutDecay()
{
    PlayerStateData& p = PlayerState;
    // The caller must stop her: the sword's hyper sets speed 16 at t = 20 and 0 at t = 30 before
    // this step, so she covers 160 pixels.
    p.x = static_cast<float>(p.x + std::cos(p.moveAngle) * p.speed);
    p.y = static_cast<float>(p.y + std::sin(p.moveAngle) * p.speed);
}

void EndAfter(int32_t last)
{
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    p.stateTimer += 1;
    // With last = 30 the state ends on the call entered with t = 31. A routine that has just set
    // the timer to 0 for a follow-up state passes this test, so the new state survives. maySwitch
    // is left alone.
    if (t > last) {
        p.state = PLAYER_FREE;
        p.stateTimer = 0;
    }
}

void EndAfterAndSwitch(int32_t last)
{
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    p.stateTimer += 1;
    if (t > last) {
        p.state = PLAYER_FREE;
        p.stateTimer = 0;
        p.maySwitch = 1;
    }
}

void CancelAfter(int32_t first)
{
    // Called before EndAfter, a limit of 15 opens at t = 16; called after it, one frame earlier.
    // UpdateSword zeroes the timer first, so a next-swing press beats C on the same frame.
    if (InputIsPressed(INPUT_C) && PlayerState.stateTimer > first) DashCancel();
}

void EnterDashFormWhenCHeld(int32_t dashFormState)
{
    if (!InputIsHeld(INPUT_C)) return;
    PlayerStateData& p = PlayerState;
    p.state = dashFormState;
    // UpdateSpread calls this before TargetAim, so the glide follows the aim from before the state
    // began. The timer is untouched.
    p.moveAngle = p.aim;
    p.speed = 10.0;
}

void SwitchOn()
{
    PlayerState.maySwitch = 1;
}

void CutIn()
{
    StartCutIn(CUT_IN_HEROINE, PlayerState.x, PlayerState.y, PlayerState.aim);
}

void AddCappedHeat(float amount)
{
    AddUncappedHeat(amount);
    // This also pulls down heat that uncapped swings raised past the cap: 3.1 plus 0.1 ends at
    // 3.0.
    if (PlayerState.heat > HEAT_CAP) PlayerState.heat = HEAT_CAP;
}

void AddUncappedHeat(float amount)
{
    PlayerState.heat = static_cast<float>(static_cast<double>(PlayerState.heat) + amount);
}

int32_t SpawnWeaponShot(int32_t type, float x, float y, float angle)
{
    // The scope must be a named local so that it lasts through the spawn call; it carries the
    // spawner's name, not this wrapper's.
    const RandomCallerScope caller("SpawnShot");
    return SpawnShot(type, x, y, angle, -1, 0, -1);
}

int32_t SpawnWeaponHeavyShot(int32_t type, float x, float y, float angle, int32_t startAge, int32_t param)
{
    const RandomCallerScope caller("SpawnHeavyShot");
    // A negative startAge delays the shot: the vulcan's hyper passes -4 for the later bullet of
    // each pair.
    return SpawnHeavyShot(type, x, y, angle, -1, startAge, param);
}

int32_t RegisterWeaponBeam(int32_t kind, float x, float y, float angle)
{
    const RandomCallerScope caller("RegisterBeam");
    return RegisterBeam(kind, x, y, angle, -1);
}

void SpawnWeaponParticles(int32_t kind, int32_t count, float x, float y, float angle)
{
    const RandomCallerScope caller("SpawnParticles");
    SpawnParticles(kind, count, x, y, angle);
}

void SpawnWeaponEffect(int32_t kind, float x, float y, float angle)
{
    const RandomCallerScope caller("SpawnEffect");
    SpawnEffect(kind, x, y, angle, 0);
}
