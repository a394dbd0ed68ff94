// Beam patterns 70, 71, 90, 97 and 110. A registered beam's fields are
// changed only when a slot came back.
#include "enemies/patterns/beam_patterns.h"

#include <cmath>

#include "enemies/patterns/pattern_emitter.h"
#include "kit/kit.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/particles.h"
#include "stage/shots/beams.h"

namespace {

constexpr int32_t CHARGE_FRAMES = 50;  // 70 charges and 71 fades over frames 0..49
constexpr float CHARGED_BEAM_REACH = 460;
constexpr int32_t CHARGE_PARTICLE = 55;
constexpr int32_t BEAM_PARTICLE = 35;
constexpr float DEGREE_F = 0.017453292f;

// The charged beam's centre, 460 pixels ahead of the part along the body,
// and its kind, the other one every two frames.
struct ChargedBeam {
    float x;
    float y;
    int32_t kind;
};

ChargedBeam ChargedBeamAt(const Emitter& e)
{
    float ahead[2] = {CHARGED_BEAM_REACH, 0};
    RotateVector(ahead, e.bodyAngle);
    return {static_cast<float>(static_cast<double>(e.x) + ahead[0]),
            static_cast<float>(static_cast<double>(e.y) + ahead[1]),
            (e.frame / 2) % 2 == 0 ? BEAM_PATTERN_35 : BEAM_PATTERN_36};
}

struct ChargedBeamNumbers {
    double widening;       // added to the drawn width with the random flicker
    float wideHalfHeight;  // kind 36's hit box
};

// Particles gather while it charges; from f = 50 the beam, whose width
// flickers by a draw made only for a beam that was registered.
void FireChargedBeam(int32_t slot, int32_t part, const ChargedBeamNumbers& n)
{
    Emitter e = GetEmitter(slot, part);
    if (e.frame < CHARGE_FRAMES) {
        if (e.frame % 2 == 0) SpawnParticles(CHARGE_PARTICLE, 1, e.x, e.y, 0);
        return;
    }
    ChargedBeam at = ChargedBeamAt(e);
    int32_t beam = RegisterBeam(at.kind, at.x, at.y, e.bodyAngle, slot);
    if (beam >= 0) {
        float d = RandomFloat(-0.2f, 0.2f);
        BeamSlot& b = Beams[beam];
        b.drawScale = static_cast<float>(static_cast<double>(b.drawScale) + d + n.widening);
        if (at.kind == BEAM_PATTERN_36) b.hitShape.halfHeight = n.wideHalfHeight;
    }
    if (e.frame % 2 == 0) SpawnParticles(BEAM_PARTICLE, 1, e.x, e.y, 0);
    if (e.frame == CHARGE_FRAMES) PlaySE(SE_GUN11_R);
}

}  // namespace

void Pattern70NormalHard(int32_t slot, int32_t part)
{
    FireChargedBeam(slot, part, {0.5, 35});
}

void Pattern70Easy(int32_t slot, int32_t part)
{
    FireChargedBeam(slot, part, {0.0, 25});
}

// The charged beam narrowing to nothing over 50 frames; it hits nothing
// (kinds 35 and 36 have no radius).
void Pattern71(int32_t slot, int32_t part)
{
    Emitter e = GetEmitter(slot, part);
    if (e.frame >= CHARGE_FRAMES) return;
    ChargedBeam at = ChargedBeamAt(e);
    int32_t beam = RegisterBeam(at.kind, at.x, at.y, e.bodyAngle, slot);
    if (beam < 0) return;
    BeamSlot& b = Beams[beam];
    b.drawScale = static_cast<float>(1.0 - 0.02 * e.frame);
    b.hitShape.halfWidth = 0;
    b.hitShape.halfHeight = 0;
}

// A beam swinging one radian either side of the body with a period of 72
// frames, from the object's own position. A touch frees the object with a
// burst of blasts and a one-frame blast beam; the heroine's state is not
// looked at.
void Pattern90(int32_t slot, int32_t part)
{
    Emitter e = GetEmitter(slot, part);
    EnemySlot& self = Enemies[slot];
    // (5 f) mod 360 degrees, formed in 64 bits.
    const int64_t degrees = (5 * static_cast<int64_t>(e.frame)) % 360;
    const float swing =
        static_cast<float>(e.bodyAngle + std::sin(static_cast<double>(degrees) * static_cast<double>(DEGREE_F)));
    float out[2] = {100, 0};
    RotateVector(out, swing);
    const float centre[2] = {static_cast<float>(static_cast<double>(self.x) + out[0]),
                             static_cast<float>(static_cast<double>(self.y) + out[1])};
    RegisterBeam(BEAM_PATTERN_37, centre[0], centre[1], swing, slot);
    const float heroine[2] = {PlayerState.x, PlayerState.y};
    const HitShape box = {100, 20, 0};
    const HitShape circle = {0, 0, 10};
    if (!HitTestShapes(centre, heroine, box, circle, swing, 0)) return;

    self.state = ENEMY_STATE_FREE;  // no death of its body
    SpawnEffect(EFFECT_SHORT_FLASH, 0, 0, 0, 0);
    for (int32_t age = 0; age > -5; --age) {
        float dy = RandomFloat(-120, 120);
        float dx = RandomFloat(-120, 120);
        SpawnEffect(EFFECT_BIG_EXPLOSION, static_cast<float>(static_cast<double>(self.x) + dx),
                    static_cast<float>(static_cast<double>(self.y) + dy), 0, age);
    }
    SpawnEffect(EFFECT_BLAST_GLOW, self.x, self.y, 0, 0);
    PlaySE(SE_BOM06);
    RegisterBeam(BEAM_PATTERN_52, e.x, e.y, e.bodyAngle, slot);
}

void Pattern97(int32_t slot, int32_t part)
{
    Emitter e = GetEmitter(slot, part);
    RegisterBeam(BEAM_PATTERN_38, e.x, e.y, e.bodyAngle, slot);
}

// The angle is drawn before the kind's own draw of its width inside the
// registration.
void Pattern110(int32_t slot, int32_t part)
{
    Emitter e = GetEmitter(slot, part);
    float angle = RandomFloat(0, TWO_PI_F);
    RegisterBeam((e.frame / 2) % 2 == 0 ? BEAM_PATTERN_45 : BEAM_PATTERN_46, e.x, e.y, angle, slot);
}
