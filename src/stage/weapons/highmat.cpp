// The highmat: a volley of eight beam shots from about the heroine's body,
// and the hyper's four beams fixed on the aim she took as it started.
#include "kit/kit.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/weapons/weapon_blocks.h"
#include "stage/weapons/weapon_routines.h"

namespace {

constexpr int32_t SE_BEAM = SE_NOISE21_SHOOT09;
constexpr int32_t SE_GREAT_BEAM = SE_GUN11_R;

// The hyper's emitters beside her, in firing order: the offset (turned by
// the aim, never flipped), the beam's angle from the aim, and whether the
// beam's drawn width flickers.
struct HighmatEmitter {
    float dx;
    float dy;
    float turn;
    bool flickers;
};
constexpr HighmatEmitter HighmatEmitters[] = {
    {30, -15, -0.25f, true},
    {30, 15, 0.25f, false},
    {15, -30, -0.6f, true},
    {15, 30, 0.6f, true},
};

}  // namespace

// State 18: eight shots at odd t from 15 to 29, three draws each: the
// angle's scatter, then x, then y.
void UpdateHighmat(const int32_t[ACTION_STATE_COUNT])
{
    const RandomCallerScope caller("UpdateHighmat");
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    if (t == 0) TargetAim();
    if (t >= 15 && t <= 29 && t % 2 == 1) {
        const float scatter = RandomFloat(-0.5f, 0.5f);
        const float angle = static_cast<float>(static_cast<double>(p.aim) + scatter);
        const float dx = RandomFloat(-10, 10);
        const float dy = RandomFloat(-20, 20);
        SpawnWeaponShot(SHOT_HIGHMAT, static_cast<float>(static_cast<double>(p.x) + dx),
                        static_cast<float>(static_cast<double>(p.y) + dy), angle);
        PlaySE(SE_BEAM);
    }
    if (t == 30) SwitchOn();
    CancelAfter(30);
    Drift(DRIFT_LOSS);
    ClampHeroineToField();
    EndAfter(50);
}

// State 19: from t = 21 to 59 the four beams, each 480 pixels beyond its
// emitter; the flickering ones draw a number each, only when registered.
// After t = 50 they stop hurting and thin out.
void UpdateHighmatHyper(const int32_t[ACTION_STATE_COUNT])
{
    const RandomCallerScope caller("UpdateHighmatHyper");
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    if (t == 0) {
        TargetAim();
        CutIn();
    }
    if (t >= 21 && t <= 59) {
        const int32_t kind = (t / 2) % 2 == 0 ? BEAM_HIGHMAT_HYPER_A : BEAM_HIGHMAT_HYPER_B;
        for (const HighmatEmitter& emitter : HighmatEmitters) {
            const float angle = static_cast<float>(static_cast<double>(p.aim) + emitter.turn);
            const FieldPoint from = PointFromHeroine(emitter.dx, emitter.dy, p.aim);
            const FieldPoint centre = PointFrom(from, 480, 0, angle);
            const int32_t slot = RegisterWeaponBeam(kind, centre.x, centre.y, angle);
            if (slot < 0) continue;
            BeamSlot& beam = Beams[slot];
            if (emitter.flickers) {
                const float flicker = RandomFloat(-0.2f, 0.2f);
                beam.drawScale = static_cast<float>(static_cast<double>(beam.drawScale) + flicker);
            }
            if (t > 50) {
                beam.hitShape.halfWidth = 0;
                beam.hitShape.halfHeight = 0;
                beam.drawScale = static_cast<float>((60 - t) * static_cast<double>(0.1f));
            }
        }
    }
    if (t >= 25 && t <= 55 && (t - 20) % 5 == 0) {
        const FieldPoint glow = PointFromHeroine(20, 0, p.aim);
        SpawnWeaponEffect(EFFECT_HIGHMAT_FLARE, glow.x, glow.y, p.aim);
    }
    if (t == 20) PlaySE(SE_GREAT_BEAM);
    CancelAfter(45);
    Drift(DRIFT_LOSS);
    ClampHeroineToField();
    EndAfterAndSwitch(70);
}
