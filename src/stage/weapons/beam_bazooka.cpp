// The beam bazooka: a charge shot on its own button, small when released
// early, full once charged; and the hyper's growing ball of light that
// bursts into a great shot.
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/weapons/weapon_blocks.h"
#include "stage/weapons/weapon_routines.h"

namespace {

constexpr int32_t SE_BLAST = SE_BOM26_A;
constexpr int32_t PARTICLE_GATHERING_SPARK = 51;

}  // namespace

// State 23. From t = 15 a release fires: the small shot before t = 39,
// the full shot after. Held to t = 59 the charge goes back to 39 and waits
// there, glowing, for as long as the button stays held.
void UpdateBeamBazooka(const int32_t boundButtons[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    const bool held = ButtonIsHeld(boundButtons, PLAYER_BEAM_BAZOOKA);
    if (t == 0) TargetAim();
    bool aimAndCreep = false;
    if (t >= 15 && t < 60 && !held) {
        Recoil(8.0);
        SpawnWeaponEffect(EFFECT_BEAM_BAZOOKA_FLARE, p.x, p.y, p.aim);
        SpawnWeaponShot(t < 39 ? SHOT_BEAM_BAZOOKA_LIGHT : SHOT_BEAM_BAZOOKA_FULL, p.x, p.y, p.aim);
        PlaySE(SE_BLAST);
        SwitchOn();
        p.stateTimer = 60;
        aimAndCreep = true;
    } else {
        if (t > 15 && t < 60) {
            const FieldPoint glow = PointFromHeroine(24, 0, p.aim);
            SpawnWeaponParticles(PARTICLE_GATHERING_SPARK, 1, glow.x, glow.y, 0);
            if (t >= 40 && t % 5 == 0) SpawnWeaponEffect(EFFECT_BEAM_BAZOOKA_FLARE, glow.x, glow.y, p.aim);
        }
        if (t == 59) {
            // Here the button is held: a release was fired above.
            p.stateTimer = 39;
            aimAndCreep = true;
        } else {
            aimAndCreep = t > 15;
        }
    }
    double creep = 0;
    if (aimAndCreep && held) {
        TargetAim();
        creep = 2.0;
    }
    DriftWithCreep(DRIFT_LOSS, creep);
    ClampHeroineToField();
    CancelAfter(60);
    EndAfter(70);
}

// State 24: the ball grows ahead of her from t = 10 to 40 (its hit radius
// on the frames of kind 26), then bursts into the great shot with a recoil.
void UpdateBeamBazookaHyper(const int32_t[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    if (t == 0) {
        TargetAim();
        CutIn();
    }
    if (t >= 10 && t <= 40) {
        const FieldPoint centre = PointFromHeroine(static_cast<float>((t - 10) * 5.0), 0, p.aim);
        const int32_t kind = (t / 2) % 2 == 0 ? BEAM_BAZOOKA_HYPER_A : BEAM_BAZOOKA_HYPER_B;
        const int32_t slot = RegisterWeaponBeam(kind, centre.x, centre.y, p.aim);
        if (slot >= 0) {
            BeamSlot& beam = Beams[slot];
            beam.drawScale = static_cast<float>((t - 10) * static_cast<double>(0.1f));
            if (beam.kind == BEAM_BAZOOKA_HYPER_B) {
                beam.hitShape.radius = static_cast<float>((t - 10) * static_cast<double>(0.05f));
            }
        }
    }
    if (t == 40) {
        Recoil(12.0);
        const FieldPoint ball = PointFromHeroine(150, 0, p.aim);
        SpawnWeaponShot(SHOT_BEAM_BAZOOKA_BALL, ball.x, ball.y, p.aim);
        PlaySE(SE_BLAST);
    }
    if (t >= 10 && t % 5 == 0) {
        const FieldPoint glow = PointFromHeroine(20, 0, p.aim);
        SpawnWeaponEffect(EFFECT_BEAM_BAZOOKA_FLARE, glow.x, glow.y, p.aim);
    }
    Drift(DRIFT_LOSS);
    ClampHeroineToField();
    CancelAfter(40);
    EndAfterAndSwitch(45);
}
