// The hyper rifle: a beam held for 80 frames that slowly follows the
// arrows, its dash form that keeps the aim while the heroine creeps, and
// the hyper's broad beam with blasts scattered along it.
#include "kit/kit.h"
#include "shell/sound.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/weapons/weapon_blocks.h"
#include "stage/weapons/weapon_routines.h"

namespace {

constexpr int32_t SE_GREAT_BEAM = SE_GUN11_R;
constexpr int32_t PARTICLE_BEAM_SPARK = 35;

int32_t BeamKindOfFrame(int32_t t)
{
    return (t / 2) % 2 == 0 ? BEAM_HYPER_RIFLE_A : BEAM_HYPER_RIFLE_B;
}

// t = 20 to 99 of states 25 and 27: the beam from the muzzle, one draw for
// its flicker when it is registered; it thins out and stops hurting after
// t = 80. Sparks at the muzzle on even t, the recoil as it starts.
void FireHeldBeam(int32_t t)
{
    if (t < 20 || t > 99) return;
    PlayerStateData& p = PlayerState;
    const FieldPoint muzzle = MuzzlePoint(520, 4);
    const int32_t slot = RegisterWeaponBeam(BeamKindOfFrame(t), muzzle.x, muzzle.y, p.aim);
    if (slot >= 0) {
        BeamSlot& beam = Beams[slot];
        const float flicker = RandomFloat(-0.2f, 0.2f);
        beam.drawScale = static_cast<float>(beam.drawScale + (static_cast<double>(flicker) + 0.5));
        if (t > 80) {
            beam.hitShape.halfWidth = 0;
            beam.hitShape.halfHeight = 0;
            beam.drawScale = static_cast<float>((100 - t) * static_cast<double>(0.05f));
        }
    }
    if (t % 2 == 0) {
        const FieldPoint spark = MuzzlePoint(60, 4);
        SpawnWeaponParticles(PARTICLE_BEAM_SPARK, 1, spark.x, spark.y, 0);
    }
    if (t == 20) {
        PlaySE(SE_GREAT_BEAM);
        Recoil(8.0);
    }
}

}  // namespace

// State 25.
void UpdateHyperRifle(const int32_t[ACTION_STATE_COUNT])
{
    const RandomCallerScope caller("UpdateHyperRifle");
    const int32_t t = PlayerState.stateTimer;
    if (t == 0) {
        EnterDashFormWhenCHeld(PLAYER_HYPER_RIFLE_FOLLOW);
        TargetAim();
    }
    FireHeldBeam(t);
    if (t >= 26) {
        Steer(0.005f);
        WrapAim();
    }
    Drift(DRIFT_LOSS);
    ClampHeroineToField();
    EndAfter(120);
    CancelAfter(30);
}

// State 27, entered from state 25: the same beam on the aim state 25 took;
// from t = 26 the arrows creep her along as she drifts.
void UpdateHyperRifleFollow(const int32_t[ACTION_STATE_COUNT])
{
    const RandomCallerScope caller("UpdateHyperRifleFollow");
    const int32_t t = PlayerState.stateTimer;
    FireHeldBeam(t);
    DriftWithCreep(DRIFT_LOSS, t >= 26 ? 2.0 : 0.0);
    ClampHeroineToField();
    EndAfter(120);
    CancelAfter(30);
}

// State 26: a beam four times as broad from t = 30 to 99, one draw per
// registration; from t = 62 a blast on every even t, stepping out along
// the beam, two draws each (x before y).
void UpdateHyperRifleHyper(const int32_t[ACTION_STATE_COUNT])
{
    const RandomCallerScope caller("UpdateHyperRifleHyper");
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    if (t == 0) {
        TargetAim();
        CutIn();
    }
    if (t >= 30 && t <= 99) {
        const FieldPoint centre = PointFromHeroine(500, 0, p.aim);
        const int32_t slot = RegisterWeaponBeam(BeamKindOfFrame(t), centre.x, centre.y, p.aim);
        if (slot >= 0) {
            BeamSlot& beam = Beams[slot];
            const float flicker = RandomFloat(-0.4f, 0.4f);
            beam.drawScale = static_cast<float>(beam.drawScale + (static_cast<double>(flicker) + 4.0));
            beam.hitShape.halfHeight = 90.0f;
            if (t > 80) {
                beam.hitShape.halfWidth = 0;
                beam.hitShape.halfHeight = 0;
                beam.drawScale = static_cast<float>((100 - t) * static_cast<double>(0.05f) * 4.0);
            }
        }
        if (t % 2 == 0) SpawnWeaponParticles(PARTICLE_BEAM_SPARK, 1, p.x, p.y, 0);
        if (t == 30) PlaySE(SE_GREAT_BEAM);
        if (t > 60 && t % 2 == 0) {
            const float reach = static_cast<float>((t - 60) * 30 + 60);
            FieldPoint blast = PointFromHeroine(reach, 0, p.aim);
            const float jitterX = RandomFloat(-50, 50);
            blast.x = static_cast<float>(static_cast<double>(blast.x) + jitterX);
            const float jitterY = RandomFloat(-50, 50);
            blast.y = static_cast<float>(static_cast<double>(blast.y) + jitterY);
            SpawnWeaponShot(SHOT_HYPER_RIFLE_BLAST, blast.x, blast.y, 0);
        }
    }
    if (t >= 36) {
        Steer(0.002f);
        WrapAim();
    }
    Drift(DRIFT_LOSS);
    ClampHeroineToField();
    EndAfter(120);
    CancelAfter(80);
}
