// The beam list: registration with the defaults of every kind, and the
// impact reactions. The drawing is in beam_draw.cpp.
#include "stage/shots/beams.h"

#include <array>

#include "kit/kit.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/shots/heavy_shot_id_table.h"

BeamSlot Beams[BEAM_COUNT];

namespace {

constexpr HitShape NO_SHAPE{0, 0, 0};

constexpr HitShape Box(float halfWidth, float halfHeight)
{
    return HitShape{halfWidth, halfHeight, 0};
}

constexpr HitShape Circle(float radius)
{
    return HitShape{0, 0, radius};
}

// What a registration stores besides the emitter's values.
struct BeamDefaultRow {
    int32_t id;
    HitShape hitShape;
    int32_t damage;
    int32_t guardable;
    float drawAlpha;
    float drawScale;
    bool randomScale;  // drawScale = RandomFloat(0.6, 1.2) at every registration
};

constexpr BeamDefaultRow Row(int32_t id, HitShape shape, int32_t damage, int32_t guardable, float alpha, float scale)
{
    return BeamDefaultRow{id, shape, damage, guardable, alpha, scale, false};
}

constexpr BeamDefaultRow RandomScaleRow(int32_t id, HitShape shape, int32_t damage)
{
    return BeamDefaultRow{id, shape, damage, 1, 1, 0, true};
}

constexpr std::array BeamDefaultRows{
    /* BEAM_SHOT_TRAIL_A */ Row(0, NO_SHAPE, 0, 1, 1, 1),
    /* BEAM_SHOT_TRAIL_B */ Row(1, NO_SHAPE, 0, 1, 1, 1),
    // Nothing registers kind 4; its row is kept with the others.
    /* BEAM_SHOT_BLAST */ Row(4, Circle(30), 100, 0, 0, 0),
    /* BEAM_PATTERN_5 */ Row(5, Box(240, 30), 100, 1, 1, 1),
    /* BEAM_PATTERN_6 */ Row(6, Box(240, 30), 100, 1, 1, 1),
    /* BEAM_GREAT_CUT */ Row(10, Box(300, 20), 420, 1, 0, 0),
    /* BEAM_HIGHMAT_HYPER_A */ Row(21, NO_SHAPE, 0, 1, 1, 1),
    /* BEAM_HIGHMAT_HYPER_B */ Row(22, Box(420, 40), 15, 1, 1, 1),
    /* BEAM_TRAP_FIELD */ Row(23, Circle(100), 5, 1, 1, 1),
    /* BEAM_TRAP_FIELD_OFF */ Row(24, NO_SHAPE, 0, 1, 1, 1),
    /* BEAM_BAZOOKA_HYPER_A */ Row(25, NO_SHAPE, 0, 1, 1, 1),
    /* BEAM_BAZOOKA_HYPER_B */ Row(26, NO_SHAPE, 20, 1, 1, 1),  // the emitter sets the radius
    /* BEAM_EFFECT_17 */ Row(27, Circle(90), 50, 1, 0, 0),
    /* BEAM_VULCAN_FLASH */ Row(28, NO_SHAPE, 0, 1, 1, 1),
    /* BEAM_EFFECT_28 */ Row(29, Circle(30), 5, 1, 0, 0),
    /* BEAM_SWORD_1 */ Row(30, Box(60, 40), 180, 1, 0, 0),
    /* BEAM_SWORD_2 */ Row(31, Box(60, 20), 60, 1, 0, 0),
    /* BEAM_SWORD_3 */ Row(32, Box(100, 30), 100, 1, 0, 0),
    /* BEAM_SWORD_FROM_1 */ Row(33, Box(100, 40), 200, 1, 0, 0),
    /* BEAM_EFFECT_34 */ Row(34, Circle(150), 150, 0, 0, 0),
    /* BEAM_PATTERN_35 */ Row(35, NO_SHAPE, 0, 1, 1, 1),
    /* BEAM_PATTERN_36 */ Row(36, Box(400, 50), 60, 1, 1, 1),
    /* BEAM_PATTERN_37 */ Row(37, NO_SHAPE, 0, 0, 1, 1),
    /* BEAM_PATTERN_38 */ Row(38, Circle(70), 30, 0, 1, 1),
    /* BEAM_BLADE_EVEN */ Row(39, Box(120, 80), 20, 0, 1, 1),
    /* BEAM_BLADE_ODD */ Row(40, Box(80, 60), 0, 0, 1, 1),
    /* BEAM_PATTERN_45 */ RandomScaleRow(45, NO_SHAPE, 0),
    /* BEAM_PATTERN_46 */ RandomScaleRow(46, Circle(50), 40),
    /* BEAM_PATTERN_47 */ Row(47, Box(50, 250), 40, 1, 1, 0),
    /* BEAM_HYPER_RIFLE_A */ Row(48, NO_SHAPE, 0, 1, 1, 1),
    /* BEAM_HYPER_RIFLE_B */ Row(49, Box(480, 25), 15, 1, 1, 1),
    /* BEAM_POD_A */ Row(50, NO_SHAPE, 0, 1, 1, 1),
    /* BEAM_POD_B */ Row(51, Box(480, 18), 10, 1, 1, 1),
    /* BEAM_PATTERN_52 */ Row(52, Circle(200), 50, 0, 1, 1),
    /* BEAM_PATTERN_EXHAUST_A */ Row(96, NO_SHAPE, 0, 1, 1, 0.8f),
    /* BEAM_PATTERN_EXHAUST_B */ Row(97, NO_SHAPE, 0, 1, 1, 0.8f),
    /* BEAM_EXHAUST_A */ Row(98, NO_SHAPE, 0, 1, 1, 0.8f),
    /* BEAM_EXHAUST_B */ Row(99, NO_SHAPE, 0, 1, 1, 0.8f),
    /* BEAM_MINE_RING_A */ Row(101, Box(20, 10), 40, 1, 1, 1),
    /* BEAM_MINE_RING_B */ Row(102, Box(20, 10), 40, 1, 1, 1),
    // The emitters set a radius and the damage after registering.
    /* BEAM_MINE_FIELD_A */ Row(152, NO_SHAPE, 0, 1, 1, 1),
    /* BEAM_MINE_FIELD_B */ Row(153, NO_SHAPE, 0, 1, 1, 1),
    /* BEAM_RIVAL3_201 */ Row(201, NO_SHAPE, 0, 1, 1, 1),
    /* BEAM_RIVAL3_202 */ Row(202, NO_SHAPE, 0, 1, 1, 1),
    /* BEAM_RIVAL3_203 */ Row(203, Box(430, 22), 160, 1, 1, 1),
    /* BEAM_RIVAL3_204 */ Row(204, NO_SHAPE, 0, 1, 1, 1),
    /* BEAM_RIVAL3_205 */ Row(205, Box(40, 20), 40, 1, 1, 1),
    /* BEAM_BOUNCER */ Row(250, Box(40, 10), 30, 1, 1, 1),
    /* BEAM_RIVAL4_DASH */ Row(251, Box(120, 80), 60, 0, 0, 0),
    /* BEAM_RIVAL4_252 */ Row(252, Box(50, 40), 100, 0, 1, 1),
    /* BEAM_RIVAL4_253 */ Row(253, Box(100, 30), 100, 0, 1, 1),
    /* BEAM_RIVAL5_ORBITER */ Row(302, Box(0, 6), 50, 1, 1, 1),  // the emitter sets the half width
    /* BEAM_RIVAL6_351 */ Row(351, NO_SHAPE, 0, 1, 1, 1),
    /* BEAM_RIVAL6_352 */ Row(352, Box(420, 50), 100, 1, 1, 1),
    /* BEAM_RIVAL6_353 */ Row(353, Box(20, 50), 50, 0, 0, 0),
    /* BEAM_RIVAL6_354 */ Row(354, NO_SHAPE, 0, 1, 1, 1),
    /* BEAM_RIVAL6_355 */ Row(355, Box(420, 50), 100, 1, 1, 1),
    /* BEAM_RIVAL6_356 */ Row(356, NO_SHAPE, 0, 1, 1, 1),
    /* BEAM_RIVAL6_357 */ Row(357, Circle(45), 50, 0, 0, 0),
    /* BEAM_RIVAL6_358 */ Row(358, Circle(80), 50, 0, 0, 0),
    /* BEAM_RIVAL7_401 */ Row(401, Box(140, 30), 50, 1, 1, 1),
    /* BEAM_RIVAL7_402 */ Row(402, Box(140, 30), 50, 0, 1, 1),
    /* BEAM_RIVAL7_403 */ Row(403, NO_SHAPE, 100, 0, 1, 1),
    /* BEAM_RIVAL7_404 */ Row(404, NO_SHAPE, 100, 0, 1, 1),
    /* BEAM_RIVAL7_405 */ Row(405, NO_SHAPE, 100, 0, 1, 1),
    /* BEAM_RIVAL7_406 */ Row(406, NO_SHAPE, 100, 0, 1, 1),
    /* BEAM_RIVAL7_411 */ Row(411, NO_SHAPE, 0, 0, 1, 1),
    /* BEAM_RIVAL7_412 */ Row(412, NO_SHAPE, 0, 0, 1, 1),
    /* BEAM_RIVAL7_413 */ Row(413, NO_SHAPE, 0, 0, 1, 1),
    /* BEAM_RIVAL7_414 */ Row(414, NO_SHAPE, 0, 0, 1, 1),
    /* BEAM_RIVAL7_421 */ Row(421, Box(350, 25), 50, 1, 1, 1),
    /* BEAM_RIVAL7_422 */ Row(422, Box(350, 25), 50, 0, 1, 1),
    /* BEAM_COMPANION_A */ Row(423, NO_SHAPE, 0, 1, 1, 1),
    /* BEAM_COMPANION_B */ Row(424, Box(450, 30), 50, 1, 1, 1),
};
constexpr auto BeamDefaultTable = BuildIdTable<BEAM_KIND_LIMIT>(RowsById(BeamDefaultRows));

// A beam's reaction to a hit. The heroine's position is hers at the time
// of the call (where an enemy beam touched her; the blade's centre for the
// blade kinds).
enum BeamReaction : uint8_t {
    REACT_SWORD,                 // sparks written into the particle pool, invulnerability
    REACT_EFFECT_AT_HEROINE,     // effect 1 where she is
    REACT_SOUND_EVERY_3RD,       // the sound on frames where StageClock % 3 is 0
    REACT_EFFECT_AT_BEAM,        // effect 1 at the beam, and the sound
    REACT_PARTICLES_AT_HEROINE,  // particles at her, angle 0, and the sound
    REACT_PARTICLES_AT_BEAM,     // particles at the beam along its angle, and the sound
    REACT_BLADE,                 // particles at her; the sound every 4th frame of her state
    REACT_RANDOM_BURSTS,         // fifteen bursts of random kinds, and the sound
    REACT_SOUND,
};

struct BeamImpactRow {
    int32_t id;
    BeamReaction reaction;
    int32_t particleKind;
    int32_t particleCount;
    int32_t sound;  // -1 none
};

constexpr BeamImpactRow Sound3(int32_t id)
{
    return BeamImpactRow{id, REACT_SOUND_EVERY_3RD, 0, 0, SE_DON16};
}

constexpr BeamImpactRow AtHeroine(int32_t id, int32_t kind, int32_t count, int32_t sound)
{
    return BeamImpactRow{id, REACT_PARTICLES_AT_HEROINE, kind, count, sound};
}

constexpr BeamImpactRow AtBeam(int32_t id, int32_t kind, int32_t count, int32_t sound)
{
    return BeamImpactRow{id, REACT_PARTICLES_AT_BEAM, kind, count, sound};
}

constexpr BeamImpactRow Bursts(int32_t id)
{
    return BeamImpactRow{id, REACT_RANDOM_BURSTS, 0, 40, SE_DON16};
}

constexpr std::array BeamImpactRows{
    /* BEAM_PATTERN_5 */ BeamImpactRow{5, REACT_EFFECT_AT_HEROINE, 0, 0, -1},
    /* BEAM_PATTERN_6 */ BeamImpactRow{6, REACT_EFFECT_AT_HEROINE, 0, 0, -1},
    /* BEAM_HIGHMAT_HYPER_A */ Sound3(21),
    /* BEAM_HIGHMAT_HYPER_B */ Sound3(22),
    /* BEAM_TRAP_FIELD */ Sound3(23),
    /* BEAM_TRAP_FIELD_OFF */ Sound3(24),
    /* BEAM_BAZOOKA_HYPER_A */ Sound3(25),
    /* BEAM_BAZOOKA_HYPER_B */ Sound3(26),
    /* BEAM_SWORD_1 */ BeamImpactRow{30, REACT_SWORD, 0, 10, SE_HIT_S03_E},
    /* BEAM_SWORD_2 */ BeamImpactRow{31, REACT_SWORD, 0, 10, SE_HIT_S03_E},
    /* BEAM_SWORD_3 */ BeamImpactRow{32, REACT_SWORD, 0, 10, SE_HIT_S03_E},
    /* BEAM_SWORD_FROM_1 */ BeamImpactRow{33, REACT_SWORD, 0, 10, SE_HIT_S03_E},
    /* BEAM_EFFECT_34 */ BeamImpactRow{34, REACT_EFFECT_AT_BEAM, 0, 0, SE_BOM06},
    /* BEAM_PATTERN_35 */ AtHeroine(35, 52, 20, SE_DON16),
    /* BEAM_PATTERN_36 */ AtHeroine(36, 52, 20, SE_DON16),
    /* BEAM_PATTERN_38 */ AtHeroine(38, 52, 15, SE_DON16),
    /* BEAM_BLADE_EVEN */ BeamImpactRow{39, REACT_BLADE, 60, 3, SE_CRASH17},
    /* BEAM_BLADE_ODD */ BeamImpactRow{40, REACT_BLADE, 60, 3, SE_CRASH17},
    /* BEAM_PATTERN_45 */ AtHeroine(45, 46, 12, SE_CRASH17),
    /* BEAM_PATTERN_46 */ AtHeroine(46, 46, 12, SE_CRASH17),
    /* BEAM_PATTERN_47 */ AtHeroine(47, 46, 12, SE_CRASH17),
    /* BEAM_HYPER_RIFLE_A */ Sound3(48),
    /* BEAM_HYPER_RIFLE_B */ Sound3(49),
    /* BEAM_POD_A */ Sound3(50),
    /* BEAM_POD_B */ Sound3(51),
    /* BEAM_MINE_RING_A */ AtBeam(101, 43, 12, -1),
    /* BEAM_MINE_RING_B */ AtBeam(102, 45, 12, -1),
    /* BEAM_MINE_FIELD_A */ AtBeam(152, 4, 20, SE_CRASH17),
    /* BEAM_MINE_FIELD_B */ AtBeam(153, 4, 20, SE_CRASH17),
    /* BEAM_RIVAL3_202 */ AtHeroine(202, 46, 20, SE_DON16),
    /* BEAM_RIVAL3_203 */ AtHeroine(203, 46, 20, SE_DON16),
    /* BEAM_RIVAL3_204 */ AtBeam(204, 46, 10, SE_CRASH17),
    /* BEAM_RIVAL3_205 */ AtBeam(205, 46, 10, SE_CRASH17),
    /* BEAM_BOUNCER */ AtHeroine(250, 32, 10, SE_DON16),
    /* BEAM_RIVAL4_DASH */ AtHeroine(251, 36, 20, SE_DON16),
    /* BEAM_RIVAL4_252 */ AtHeroine(252, 36, 20, SE_DON16),
    /* BEAM_RIVAL4_253 */ AtHeroine(253, 36, 20, SE_DON16),
    /* BEAM_RIVAL5_ORBITER */ AtHeroine(302, 55, 20, SE_CRASH17),
    /* BEAM_RIVAL6_351 */ AtHeroine(351, 53, 20, SE_DON16),
    /* BEAM_RIVAL6_352 */ AtHeroine(352, 53, 20, SE_DON16),
    /* BEAM_RIVAL6_353 */ AtHeroine(353, 41, 12, SE_CRASH17),
    /* BEAM_RIVAL6_354 */ AtHeroine(354, 53, 20, SE_DON16),
    /* BEAM_RIVAL6_355 */ AtHeroine(355, 53, 20, SE_DON16),
    /* BEAM_RIVAL6_357 */ AtHeroine(357, 41, 12, SE_CRASH17),
    /* BEAM_RIVAL6_358 */ AtHeroine(358, 44, 15, -1),
    /* BEAM_RIVAL7_401 */ AtHeroine(401, 42, 30, SE_DON16),
    /* BEAM_RIVAL7_402 */ AtHeroine(402, 45, 30, SE_DON16),
    /* BEAM_RIVAL7_403 */ Bursts(403),
    /* BEAM_RIVAL7_404 */ Bursts(404),
    /* BEAM_RIVAL7_405 */ Bursts(405),
    /* BEAM_RIVAL7_406 */ Bursts(406),
    /* BEAM_RIVAL7_421 */ AtHeroine(421, 42, 30, SE_DON16),
    /* BEAM_RIVAL7_422 */ AtHeroine(422, 45, 30, SE_DON16),
    /* BEAM_COMPANION_A */ BeamImpactRow{423, REACT_SOUND, 0, 0, SE_DON16},
    /* BEAM_COMPANION_B */ BeamImpactRow{424, REACT_SOUND, 0, 0, SE_DON16},
};
constexpr auto BeamImpactTable = BuildIdTable<BEAM_KIND_LIMIT>(RowsById(BeamImpactRows));

// The sword's sparks: up to `count` particles written straight into the
// first free slots, set up like particle kind 0 but with frame 0. Five draws
// per particle, in this order: age, speed, angle, spin, spinStep.
void WriteSwordSparks(const BeamSlot& beam, int32_t count)
{
    int32_t written = 0;
    for (ParticleSlot& particle : Particles) {
        if (written == count) break;
        if (particle.active != 0) continue;
        particle.active = 1;
        particle.frame = 0;
        particle.age = RandomInt(0, 8);
        particle.speed = RandomFloat(2.0f, 6.0f);
        particle.x = beam.x;
        particle.y = beam.y;
        particle.alpha = 1.0f;
        particle.alphaStep = 0;
        float turn = RandomFloat(-0.8f, 0.8f);
        particle.angle = static_cast<float>(static_cast<double>(beam.angle) + turn);
        particle.turn = 0;
        int32_t spin = RandomInt(0, 62831);
        particle.spin = static_cast<float>(spin * 0.0001);
        int32_t spinStep = RandomInt(0, 62831);
        particle.spinStep = static_cast<float>(spinStep * 0.0001 * static_cast<double>(0.1f));
        particle.scale = 0.6f;
        particle.scaleStep = -0.01f;
        written += 1;
    }
}

constexpr int32_t SWORD_INVULNERABILITY = 40;
constexpr int32_t RANDOM_BURST_COUNT = 15;

}  // namespace

void ResetBeams()
{
    for (BeamSlot& beam : Beams) beam = BeamSlot{};
}

void ClearBeams()
{
    for (BeamSlot& beam : Beams) beam.active = 0;
}

int32_t RegisterBeam(int32_t kind, float x, float y, float angle, int32_t owner)
{
    for (int32_t i = 0; i < BEAM_COUNT; ++i) {
        BeamSlot& beam = Beams[i];
        if (beam.active != 0) continue;
        beam.x = x;
        beam.y = y;
        beam.angle = angle;
        beam.active = 1;
        beam.kind = kind;
        beam.owner = owner;
        if (const BeamDefaultRow* row = FindIdRoutine(BeamDefaultTable, kind)) {
            beam.guardable = row->guardable;
            beam.hitShape = row->hitShape;
            beam.damage = row->damage;
            beam.drawAlpha = row->drawAlpha;
            beam.drawScale = row->randomScale ? RandomFloat(0.6f, 1.2f) : row->drawScale;
        }
        return i;
    }
    return -1;
}

void BeamImpact(int32_t slot)
{
    if (slot < 0 || slot >= BEAM_COUNT) return;
    const BeamSlot& beam = Beams[slot];
    const BeamImpactRow* row = FindIdRoutine(BeamImpactTable, beam.kind);
    if (row == nullptr) return;
    const float heroX = PlayerState.x;
    const float heroY = PlayerState.y;
    switch (row->reaction) {
        case REACT_SWORD:
            WriteSwordSparks(beam, row->particleCount);
            if (PlayerState.invulnerability == 0) {
                PlayerState.invulnerability = SWORD_INVULNERABILITY;
                SpawnPopup(POPUP_HIT, 0, PlayerState.x, PlayerState.y);
            }
            PlaySE(row->sound);
            SpawnEffect(5, beam.x, beam.y, beam.angle, 0);
            break;
        case REACT_EFFECT_AT_HEROINE: SpawnEffect(1, heroX, heroY, 0, 0); break;
        case REACT_SOUND_EVERY_3RD:
            if (StageClock % 3 == 0) PlaySE(row->sound);
            break;
        case REACT_EFFECT_AT_BEAM:
            SpawnEffect(1, beam.x, beam.y, 0, 0);
            PlaySE(row->sound);
            break;
        case REACT_PARTICLES_AT_HEROINE:
            SpawnParticles(row->particleKind, row->particleCount, heroX, heroY, 0);
            if (row->sound >= 0) PlaySE(row->sound);
            break;
        case REACT_PARTICLES_AT_BEAM:
            SpawnParticles(row->particleKind, row->particleCount, beam.x, beam.y, beam.angle);
            if (row->sound >= 0) PlaySE(row->sound);
            break;
        case REACT_BLADE:
            SpawnParticles(row->particleKind, row->particleCount, heroX, heroY, 0);
            if (PlayerState.stateTimer % 4 == 0) PlaySE(row->sound);
            break;
        case REACT_RANDOM_BURSTS:
            for (int32_t i = 0; i < RANDOM_BURST_COUNT; ++i) {
                int32_t kind = 40 + RandomInt(0, 6);
                SpawnParticles(kind, row->particleCount, heroX, heroY, 0);
            }
            PlaySE(row->sound);
            break;
        case REACT_SOUND: PlaySE(row->sound); break;
    }
}
