// The building blocks of the weapon routines: aiming, muzzle points, the
// small moves of the heroine while she fires, the state's end and dash
// cancel, and the spawns every weapon makes with the heroine as owner.
//
// Every weapon routine is a timeline over t, the stateTimer it is entered
// with; its steps run in a fixed order, and the order of End and Cancel in
// it matters (Cancel reads the stateTimer that End may already have
// raised). A routine that changes the state keeps running its own steps to
// the end of the frame, so a follow-up state is first called with t = 1.
#pragma once

#include <cstdint>

#include "stage/player.h"

// --- Inputs ---------------------------------------------------------------

// KEY_HELD only: down since an earlier frame. A key pressed on this very
// frame is not held in this sense.
bool InputIsHeld(int32_t input);
// KEY_HELD or KEY_PRESSED.
bool InputIsDown(int32_t input);
// KEY_PRESSED: pressed on this frame.
bool InputIsPressed(int32_t input);
// The same two tests for the weapon's own button, read from the bound
// buttons at its weapon state.
bool ButtonIsHeld(const int32_t boundButtons[ACTION_STATE_COUNT], int32_t weaponState);
bool ButtonIsPressed(const int32_t boundButtons[ACTION_STATE_COUNT], int32_t weaponState);

// --- Aiming -----------------------------------------------------------------

// aim from the arrows held since an earlier frame (KEY_HELD): up wins over
// down, then right over left for the diagonals; left alone is pi; none 0.
void AimFromDirections();
// Toward the locked target, or AimFromDirections with none (-1).
void TargetAim();
// She faces left at |aim| >= pi/2 (f32): her sprite and her flipped
// muzzle offsets turn over.
bool FacesLeft();
// |aim| <= pi/2 (f32): the sword's rule for its cut angle and second-swing
// offset. At exactly pi/2 this and FacesLeft both hold.
bool AimsRightward();
// The sword's cut: aim + 2.4 while AimsRightward, else aim - 2.4.
float CutAngle();

// The centre (slot position, not aim point) of an enemy or actor target.
// Only a valid target id reads a slot; any other id is no target (false,
// nothing written).
bool GetTargetCentre(int32_t id, float& x, float& y);

// --- Points -------------------------------------------------------------------

struct FieldPoint {
    float x;
    float y;
};

// The offset (dx, dy) turned by `angle` and added to the heroine's position.
FieldPoint PointFromHeroine(float dx, float dy, double angle);
// The same from a given point.
FieldPoint PointFrom(FieldPoint from, float dx, float dy, double angle);
// A muzzle given for facing right, turned by aim; a flipped offset has its
// y negated while she faces left, so it stays on the same side of her sprite.
FieldPoint MuzzlePoint(float dx, float dy);

// --- Moves --------------------------------------------------------------------

// The f32 0.8 and 0.4 widened: momentum lost per frame of drift.
constexpr double DRIFT_LOSS = 0.800000011920929;
constexpr double DRIFT_LOSS_SLOW = 0.4000000059604645;

// Drift: the momentum moves her, then loses `loss` (0 once it is used up).
// The state is not changed.
void Drift(double loss);
// Drift with the creep of the arrows held (2 or 3) in the same move: one
// sum per axis, the arrows' `creep` pixels and the momentum together.
void DriftWithCreep(double loss, double creep);
// Creep on its own: each arrow held (2 or 3) moves her `creep` pixels.
void Creep(double creep);
// Back into the field: x to 0..640, y to 0..480.
void ClampHeroineToField();
// A push of `push` pixels per frame away from the aim, added to the
// momentum.
void Recoil(double push);
// Turns aim toward the eight-way direction of the arrows held (2 or 3) by
// at most `step`; nothing turns with no arrow held.
void Steer(float step);
// The same on the momentum's direction, through an f32 copy stored back.
void SteerMomentum(float step);
// Brings aim back into [-pi, pi] by one turn at most.
void WrapAim();
// Moves her along the momentum without losing any.
void MoveWithoutDecay();

// --- State ------------------------------------------------------------------

// stateTimer += 1; when its old value exceeded `last`, back to free flight.
void EndAfter(int32_t last);
// The same, and the weapon switch is allowed again as she returns.
void EndAfterAndSwitch(int32_t last);
// A dash out when C is pressed and stateTimer (as it stands at this step)
// exceeds `first`.
void CancelAfter(int32_t first);
// At t = 0 of a weapon with a dash form, while C is held (KEY_HELD): the
// dash form's state, gliding on along the old aim at speed 10.
void EnterDashFormWhenCHeld(int32_t dashFormState);
// A Z or X press may start a weapon again (the switch tail of the update).
void SwitchOn();
// The hyper's cut-in of the heroine's portrait, slid in along aim.
void CutIn();
// Heat with the 3.0 cap, and without it (two sword swings).
void AddCappedHeat(float amount);
void AddUncappedHeat(float amount);

// --- Spawns -------------------------------------------------------------------

// The heroine's spawns (owner -1, start age 0 and parameter -1 unless
// given). Each runs as its spawner's own routine for the generator-call
// log, so the draws it makes are told apart from the weapon routine's own.
// The slot results are those of the pools: -1 when the pool is full.
int32_t SpawnWeaponShot(int32_t type, float x, float y, float angle);
int32_t SpawnWeaponHeavyShot(int32_t type, float x, float y, float angle, int32_t startAge, int32_t param);
int32_t RegisterWeaponBeam(int32_t kind, float x, float y, float angle);
void SpawnWeaponParticles(int32_t kind, int32_t count, float x, float y, float angle);
void SpawnWeaponEffect(int32_t kind, float x, float y, float angle);
