/*
 * Checks beams from registration through impact to drawing: which defaults a kind gets, what a hit
 * sets off, and which rectangles reach the screen. Everything works on global pools and on one
 * shared random generator. Where random numbers matter, a test first makes the expected draws
 * itself from a fixed seed, then seeds again, runs the real code and compares both the results and
 * the generator's final state, so an extra, missing or reordered draw shows up. The drawing tests
 * use a fixture that loads named textures and reads back the recorded draws.
 */
#include "stage/shots/beams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "heavy_shot_fixture.h"
#include "kit/kit.h"
#include "scenery/stage6_scenery.h"
#include "shell/sound.h"
#include "stage/game_state.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "support/headless_game.h"

namespace {

// Playing a sound uses up its mayPlay flag, so the answer means something only if
// RearmSoundEffects ran before the action under test.
bool SoundPlayed(int32_t id)
{
    return SEBank.ids[id].mayPlay == 0;
}

TEST(Beams, RegistrationStoresTheKindsDefaults)
{
    struct Case {
        int32_t kind;
        HitShape shape;
        int32_t damage;
        int32_t guardable;
        float alpha;
        float scale;
    };
    const Case cases[] = {
        {BEAM_SHOT_TRAIL_A, {0, 0, 0}, 0, 1, 1, 1},
        {BEAM_SHOT_BLAST, {0, 0, 30}, 100, 0, 0, 0},  // nothing registers it, the row is kept
        {BEAM_GREAT_CUT, {300, 20, 0}, 420, 1, 0, 0},
        {BEAM_TRAP_FIELD, {0, 0, 100}, 5, 1, 1, 1},
        {BEAM_BAZOOKA_HYPER_B, {0, 0, 0}, 20, 1, 1, 1},
        {BEAM_SWORD_FROM_1, {100, 40, 0}, 200, 1, 0, 0},
        {BEAM_EFFECT_34, {0, 0, 150}, 150, 0, 0, 0},
        {BEAM_BLADE_ODD, {80, 60, 0}, 0, 0, 1, 1},
        {BEAM_PATTERN_47, {50, 250, 0}, 40, 1, 1, 0},
        {BEAM_EXHAUST_B, {0, 0, 0}, 0, 1, 1, 0.8f},
        {BEAM_RIVAL4_DASH, {120, 80, 0}, 60, 0, 0, 0},
        {BEAM_RIVAL5_ORBITER, {0, 6, 0}, 50, 1, 1, 1},
        {BEAM_RIVAL6_358, {0, 0, 80}, 50, 0, 0, 0},
        {BEAM_RIVAL7_405, {0, 0, 0}, 100, 0, 1, 1},
        {BEAM_COMPANION_B, {450, 30, 0}, 50, 1, 1, 1},
    };
    for (const Case& c : cases) {
        ClearShotPools();
        // The free slot is filled with junk first, so a field that registration forgets to write
        // keeps a wrong value and fails below.
        Beams[0] = BeamSlot{0, 99, 7, 1, 2, 3, 4, 5, 6, {7, 7, 7}, 7};
        RandomSeed(3);
        ASSERT_EQ(RegisterBeam(c.kind, 100, 200, 0.5f, -2), 0);
        // The state still equals the seed only if registering took no random number. An extra draw
        // would shift every random result that follows it.
        EXPECT_EQ(RandomState(), 3u) << c.kind;  // no draw
        const BeamSlot& b = Beams[0];
        EXPECT_EQ(b.active, 1);
        EXPECT_EQ(b.kind, c.kind);
        EXPECT_EQ(b.x, 100.0f);
        EXPECT_EQ(b.y, 200.0f);
        EXPECT_EQ(b.angle, 0.5f);
        EXPECT_EQ(b.owner, -2);
        EXPECT_EQ(b.hitShape.halfWidth, c.shape.halfWidth) << c.kind;
        EXPECT_EQ(b.hitShape.halfHeight, c.shape.halfHeight) << c.kind;
        EXPECT_EQ(b.hitShape.radius, c.shape.radius) << c.kind;
        EXPECT_EQ(b.damage, c.damage) << c.kind;
        EXPECT_EQ(b.guardable, c.guardable) << c.kind;
        EXPECT_EQ(b.drawAlpha, c.alpha) << c.kind;
        EXPECT_EQ(b.drawScale, c.scale) << c.kind;
    }
    // A kind without a row stores only the emitter's values.
    ClearShotPools();
    // Kind 3 has no defaults, so damage, scale and guardable keep what the slot held before: 7, 5
    // and 7. A slot's old contents can thus live on in a new beam.
    Beams[0] = BeamSlot{0, 99, 7, 1, 2, 3, 4, 5, 6, {7, 7, 7}, 7};
    RegisterBeam(3, 100, 200, 0.5f, 4);
    EXPECT_EQ(Beams[0].kind, 3);
    EXPECT_EQ(Beams[0].damage, 7);
    EXPECT_EQ(Beams[0].drawScale, 5.0f);
    EXPECT_EQ(Beams[0].guardable, 7);
}

TEST(Beams, Kinds45And46DrawTheirScaleAtEveryRegistration)
{
    for (int32_t kind : {BEAM_PATTERN_45, BEAM_PATTERN_46}) {
        ClearShotPools();
        float drawn[3];
        // Makes the three draws the registrations should make, keeping both the values and the
        // state they lead to. The order counts: the first scale drawn belongs to slot 0.
        const uint32_t expected = StateAfter(11, [&] {
            for (float& d : drawn) d = RandomFloat(0.6f, 1.2f);
        });
        RandomSeed(11);
        for (int i = 0; i < 3; ++i) RegisterBeam(kind, 0, 0, 0, 3);
        EXPECT_EQ(RandomState(), expected);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Beams[i].drawScale, drawn[i]) << kind;
        // A refused registration draws nothing.
        for (int i = 3; i < BEAM_COUNT; ++i) RegisterBeam(BEAM_SHOT_TRAIL_A, 0, 0, 0, 3);
        const uint32_t full = RandomState();
        // The pool must be checked before the scale is drawn. Drawing first would move the
        // generator on even though no beam came of it.
        EXPECT_EQ(RegisterBeam(kind, 0, 0, 0, 3), -1);
        EXPECT_EQ(RandomState(), full);
    }
}

TEST(Beams, The51stRegistrationIsRefused)
{
    ClearShotPools();
    for (int32_t i = 0; i < BEAM_COUNT; ++i)
        ASSERT_EQ(RegisterBeam(BEAM_SHOT_TRAIL_A, static_cast<float>(i), 0, 0, 0), i);
    EXPECT_EQ(RegisterBeam(BEAM_TRAP_FIELD, 999, 0, 0, 0), -1);
    for (int32_t i = 0; i < BEAM_COUNT; ++i) {
        EXPECT_EQ(Beams[i].kind, BEAM_SHOT_TRAIL_A);
        EXPECT_EQ(Beams[i].x, static_cast<float>(i));
    }
    // ClearBeams frees the list and touches nothing else.
    ClearBeams();
    for (const BeamSlot& b : Beams) EXPECT_EQ(b.active, 0);
    // Slot 7 keeps its x of 7 although it is free again, so only the active flag tells whether a
    // slot's data counts.
    EXPECT_EQ(Beams[7].x, 7.0f);
    EXPECT_EQ(RegisterBeam(BEAM_TRAP_FIELD, 999, 0, 0, 0), 0);
}

// The sword's ten sparks are written straight into the first free particle
// slots, five draws each; the heroine's invulnerability is set only from 0.
TEST(Beams, SwordImpactWritesSparks)
{
    struct Case {
        int32_t invulnerability;
        int32_t freeSlots;  // of the particle pool
        int32_t invulnerabilityAfter;
        bool popup;
    };
    // Only exactly 0 lets the hit take effect: it raises invulnerability to 40 and shows a popup.
    // Both 5 and -3 stay as they are, without a popup, though sparks, slash and sound still come.
    // The last case leaves just four particle slots free.
    const Case cases[] = {{0, PARTICLE_COUNT, 40, true}, {5, PARTICLE_COUNT, 5, false}, {-3, 4, -3, false}};
    for (const Case& c : cases) {
        ClearShotPools();
        for (PopupSlot& popup : Popups) popup = PopupSlot{};
        RearmSoundEffects();
        // Occupies the pool from the front, so the free slots are the last ones and the first
        // spark belongs at PARTICLE_COUNT - freeSlots.
        for (int32_t i = 0; i < PARTICLE_COUNT - c.freeSlots; ++i) Particles[i].active = 1;
        PlayerState.invulnerability = c.invulnerability;
        PlayerState.x = 50;
        PlayerState.y = 60;
        const int32_t slot = RegisterBeam(BEAM_SWORD_2, 300, 200, 1.0f, -1);
        // With four free slots only four sparks are expected, and only their random numbers: 4 * 5
        // = 20 draws instead of 50. Numbers drawn for sparks without a slot would change the final
        // state.
        const int32_t sparks = c.freeSlots < 10 ? c.freeSlots : 10;
        struct Spark {
            int32_t age;
            float speed, angle, spin, spinStep;
        };
        std::vector<Spark> expected(static_cast<size_t>(sparks));
        const uint32_t state = StateAfter(21, [&] {
            for (Spark& s : expected) {
                s.age = RandomInt(0, 8);
                s.speed = RandomFloat(2.0f, 6.0f);
                // The 1.0 is the beam's angle, so the sparks fan out between about 0.2 and 1.8.
                // The sum is made in double and then narrowed, as the comparison below is exact.
                s.angle = static_cast<float>(1.0 + RandomFloat(-0.8f, 0.8f));
                // A whole number scaled down to radians, about one full turn at most: 31415 gives
                // 3.1415. The step is a tenth of a second such draw, using 0.1f widened to double
                // to keep the last bits the same.
                s.spin = static_cast<float>(RandomInt(0, 62831) * 0.0001);
                s.spinStep = static_cast<float>(RandomInt(0, 62831) * 0.0001 * static_cast<double>(0.1f));
            }
            SpawnEffect(5, 300, 200, 1.0f, 0);  // the slash, after the sparks
        });
        // The expected run put its slash into the real effect pool. It is copied and the pool
        // emptied, so that the impact fills it from the same start.
        const std::vector<EffectSlot> slash(Effects, Effects + EFFECT_COUNT);
        for (EffectSlot& effect : Effects) effect = EffectSlot{};
        RandomSeed(21);
        BeamImpact(slot);
        EXPECT_EQ(RandomState(), state);
        // Compares the whole pool byte for byte, so a second effect, or one in another slot, fails
        // as well.
        EXPECT_EQ(memcmp(Effects, slash.data(), sizeof Effects), 0);
        const int32_t first = PARTICLE_COUNT - c.freeSlots;
        for (int32_t k = 0; k < sparks; ++k) {
            const ParticleSlot& p = Particles[first + k];
            const Spark& e = expected[static_cast<size_t>(k)];
            EXPECT_EQ(p.active, 1);
            EXPECT_EQ(p.frame, 0);
            EXPECT_EQ(p.age, e.age) << k;
            EXPECT_EQ(p.speed, e.speed) << k;
            EXPECT_EQ(p.angle, e.angle) << k;
            EXPECT_EQ(p.spin, e.spin) << k;
            EXPECT_EQ(p.spinStep, e.spinStep) << k;
            EXPECT_EQ(p.x, 300.0f);
            EXPECT_EQ(p.y, 200.0f);
            EXPECT_EQ(p.turn, 0.0f);
            EXPECT_EQ(p.alpha, 1.0f);
            EXPECT_EQ(p.alphaStep, 0.0f);
            EXPECT_EQ(p.scale, 0.6f);
            EXPECT_EQ(p.scaleStep, -0.01f);
        }
        // Checks that no further spark was written. When the sparks reach the end of the pool
        // there is no next slot to read, hence the condition.
        if (first + sparks < PARTICLE_COUNT) {
            EXPECT_EQ(Particles[first + sparks].active, 0);
        }
        EXPECT_EQ(PlayerState.invulnerability, c.invulnerabilityAfter);
        EXPECT_EQ(Popups[0].active, c.popup ? 1 : 0);
        if (c.popup) {
            EXPECT_EQ(Popups[0].kind, POPUP_HIT);
            // The popup belongs at the heroine's 50, 60, not at the beam's 300, 200.
            EXPECT_EQ(Popups[0].x, 50.0f);
            EXPECT_EQ(Popups[0].y, 60.0f);
        }
        EXPECT_TRUE(SoundPlayed(SE_HIT_S03_E));
    }
    for (PopupSlot& popup : Popups) popup = PopupSlot{};
    ClearShotPools();
}

// The last rival's fields: before each of its fifteen bursts one RandomInt
// picks the particle kind.
TEST(Beams, RandomBurstsDrawTheirKindBeforeEachBurst)
{
    for (int32_t kind : {BEAM_RIVAL7_403, BEAM_RIVAL7_406}) {
        PlayerState.x = 10;
        PlayerState.y = 20;
        ClearShotPools();
        RandomSeed(31);
        // The kind is drawn inside the loop, giving 40 plus an offset for each burst. Drawing all
        // fifteen kinds up front would use the same numbers for different things. The bursts are
        // placed at the heroine's 10, 20 rather than at the beam.
        for (int i = 0; i < 15; ++i) {
            const int32_t particleKind = 40 + RandomInt(0, 6);
            SpawnParticles(particleKind, 40, 10, 20, 0);
        }
        const uint32_t expected = RandomState();
        std::vector<ParticleSlot> expectedParticles(Particles, Particles + PARTICLE_COUNT);

        // The expected run filled the real particle pool. It has to be empty again, or the impact
        // would find other slots free than that run did.
        ClearShotPools();
        RearmSoundEffects();
        const int32_t slot = RegisterBeam(kind, 300, 200, 0, 1000);
        // Seeded after registering, so the sequence starts with the impact's own first draw.
        RandomSeed(31);
        BeamImpact(slot);
        EXPECT_EQ(RandomState(), expected) << kind;
        for (int32_t i = 0; i < PARTICLE_COUNT; ++i) {
            EXPECT_EQ(Particles[i].active, expectedParticles[static_cast<size_t>(i)].active) << i;
            EXPECT_EQ(Particles[i].frame, expectedParticles[static_cast<size_t>(i)].frame) << i;
            EXPECT_EQ(Particles[i].age, expectedParticles[static_cast<size_t>(i)].age) << i;
        }
        EXPECT_TRUE(SoundPlayed(SE_DON16));
    }
    ClearShotPools();
}

TEST(Beams, ImpactSounds)
{
    struct Case {
        const char* name;
        int32_t kind;
        int32_t clock;
        int32_t stateTimer;
        int32_t sound;  // -1: none
    };
    // The clocks separate two rhythms. Trap field, highmat and hyper rifle sound at StageClock 3,
    // 0 and 300, all multiples of three, while 4, 301 and 5 stay silent. The blades go by the
    // heroine's stateTimer instead: 8 sounds and 9 does not, with StageClock at 1 both times.
    // Effect kind 34, the mine field and the companion sound at clock 1, so they do not wait for a
    // third frame.
    const Case cases[] = {
        {"trap field on the 3rd frame", BEAM_TRAP_FIELD, 3, 0, SE_DON16},
        {"not on the others", BEAM_TRAP_FIELD, 4, 0, -1},
        {"highmat", BEAM_HIGHMAT_HYPER_A, 0, 0, SE_DON16},
        {"pod beam", BEAM_POD_B, 301, 0, -1},
        {"hyper rifle", BEAM_HYPER_RIFLE_B, 300, 0, SE_DON16},
        {"bazooka hyper", BEAM_BAZOOKA_HYPER_A, 5, 0, -1},
        {"blade on the 4th frame of her state", BEAM_BLADE_EVEN, 1, 8, SE_CRASH17},
        {"not on the others", BEAM_BLADE_ODD, 1, 9, -1},
        {"effect kind 34", BEAM_EFFECT_34, 1, 1, SE_BOM06},
        {"mine field", BEAM_MINE_FIELD_A, 1, 1, SE_CRASH17},
        {"mine ring, silent", BEAM_MINE_RING_A, 1, 1, -1},
        {"side cannons, silent", BEAM_RIVAL6_358, 1, 1, -1},
        {"companion", BEAM_COMPANION_A, 1, 1, SE_DON16},
        {"pattern laser", BEAM_PATTERN_5, 3, 0, -1},
        {"no reaction", BEAM_SHOT_TRAIL_A, 3, 0, -1},
        {"a kind without a row", 7, 3, 0, -1},
    };
    for (const Case& c : cases) {
        ClearShotPools();
        RearmSoundEffects();
        StageClock = c.clock;
        PlayerState.stateTimer = c.stateTimer;
        PlayerState.x = 50;
        PlayerState.y = 60;
        // Effect 1 where the heroine is (5, 6) or at the beam (34).
        if (c.kind == BEAM_PATTERN_5) SpawnEffect(1, 50, 60, 0, 0);
        if (c.kind == BEAM_EFFECT_34) SpawnEffect(1, 300, 200, 0, 0);
        // For most kinds this copy is an empty pool, so the comparison after the impact also
        // proves that they spawn no effect.
        const std::vector<EffectSlot> effects(Effects, Effects + EFFECT_COUNT);
        for (EffectSlot& effect : Effects) effect = EffectSlot{};
        const int32_t slot = RegisterBeam(c.kind, 300, 200, 0.5f, 3);
        // Read after the setup, so that only draws made by the impact itself can change it.
        const uint32_t state = RandomState();
        BeamImpact(slot);
        EXPECT_EQ(memcmp(Effects, effects.data(), sizeof Effects), 0) << c.name;
        // Goes through all sound ids, so a wrong extra sound fails too. With -1 no id matches and
        // all of them must be silent.
        for (int32_t id = 0; id < SE_ID_COUNT; ++id) EXPECT_EQ(SoundPlayed(id), id == c.sound) << c.name << " " << id;
        if (c.kind != BEAM_MINE_FIELD_A && c.kind != BEAM_MINE_RING_A && c.kind != BEAM_RIVAL6_358 &&
            c.kind != BEAM_BLADE_EVEN && c.kind != BEAM_BLADE_ODD) {
            EXPECT_EQ(RandomState(), state) << c.name;  // no particles, no draw
        }
    }
    StageClock = 0;
    // Slot numbers just outside the pool: no expectation follows, the calls only have to return.
    BeamImpact(-1);
    BeamImpact(BEAM_COUNT);
}

// Gives each drawing test its own recorder and a set of textures whose names tell the sheets
// apart. The texture handles are stored in globals that outlive the fixture, so TearDown empties
// them before the recorder goes away.
class BeamDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearShotPools();
        GameStateTexturesData& t = GameState.GameStateTextures;
        t.weaponASheet = CreateTexture("gf\\player.dat", "sheetA", 1, nullptr);
        t.weaponBSheet = CreateTexture("gf\\player.dat", "sheetB", 1, nullptr);
        t.enemySheet = CreateTexture("gf\\enemy.dat", "enemy", 1, nullptr);
        t.rivalSheet = CreateTexture("gf\\enemy.dat", "rival", 1, nullptr);
        t.effectSheet = CreateTexture("gf\\system.dat", "effect", 1, nullptr);
        Stage6Scenery.Harvo2Sheet = KitTexture{};
        // The equipped weapons matter for the sheet: with the vulcan as weapon A and the trap as
        // weapon B, the vulcan flash is expected from sheetA and the trap field from sheetB.
        PlayerState.weaponA = WEAPON_VULCAN;
        PlayerState.weaponB = WEAPON_TRAP;
    }
    void TearDown() override
    {
        GameState.GameStateTextures = GameStateTexturesData{};
        Stage6Scenery.Harvo2Sheet = KitTexture{};
    }

    std::vector<KitDrawRecord> DrawOne(int32_t kind, float scale = 1, float alpha = 1)
    {
        ClearBeams();
        const int32_t slot = RegisterBeam(kind, 300.5f, 200.5f, 0.5f, 3);
        // Set after registering, which would otherwise overwrite both with the kind's defaults.
        Beams[slot].drawScale = scale;
        Beams[slot].drawAlpha = alpha;
        kit_.Record().draws.clear();
        {
            // The lock covers the drawing alone. Registration stays outside it because some kinds
            // draw a random scale there.
            RandomLockScope noDraws;
            DrawBeam(slot);
        }
        return kit_.Draws();
    }

    HeadlessKit kit_;
};

TEST_F(BeamDraw, Rows)
{
    struct Case {
        const char* name;
        int32_t kind;
        float scale;
        float alpha;
        const char* sheet;
        // The half pixel shows how edges are rounded: they are cut toward zero after the size is
        // applied. A half length of 480 gives 300.5 - 480 = -179.5, stored as -179, and 300.5 +
        // 480 = 780.5, stored as 780.
        KitRect dst;  // about (300.5, 200.5)
        KitRect src;
        // The top byte is the alpha: 0x96 is 150, 0xC8 is 200, and a beam alpha of 0.5 gives
        // 127.5, cut to 0x7F.
        uint32_t color;
    };
    const Case cases[] = {
        {"vulcan flash, weapon A",
         BEAM_VULCAN_FLASH,
         1,
         1,
         "gf\\player.dat|sheetA",
         {270, 170, 330, 230},
         {120, 0, 179, 59},
         0xFFFFFFFF},
        {"trap field, weapon B",
         BEAM_TRAP_FIELD_OFF,
         1,
         1,
         "gf\\player.dat|sheetB",
         {180, 80, 420, 320},
         {100, 110, 199, 209},
         0xFFFFFFFF},
        {"scaled thickness",
         BEAM_HIGHMAT_HYPER_B,
         0.5f,
         1,
         "gf\\player.dat|sheetB",
         {-179, 170, 780, 230},
         {0, 144, 249, 183},
         0xFFFFFFFF},
        {"alpha 150",
         BEAM_PATTERN_37,
         1,
         1,
         "gf\\enemy.dat|enemy",
         {200, 180, 400, 220},
         {0, 450, 199, 489},
         0x96FFFFFF},
        {"pink alone",
         BEAM_EXHAUST_B,
         0.8f,
         1,
         "gf\\system.dat|effect",
         {268, 192, 332, 208},
         {288, 360, 367, 399},
         0xFFFFC8C8},
        {"the beam's alpha",
         BEAM_RIVAL7_401,
         1,
         0.5f,
         "gf\\enemy.dat|enemy",
         {150, 150, 450, 250},
         {0, 96, 299, 195},
         0x7FFFFFFF},
        {"fade cell of 405",
         BEAM_RIVAL7_405,
         1,
         1,
         "gf\\enemy.dat|enemy",
         {-699, 150, 1300, 250},
         {300, 296, 499, 395},
         0xFFFFFFFF},
        {"cell of 413",
         BEAM_RIVAL7_413,
         1,
         1,
         "gf\\enemy.dat|rival",
         {240, 125, 360, 275},
         {300, 350, 389, 499},
         0xFFFFFFFF},
        {"companion",
         BEAM_COMPANION_A,
         1,
         1,
         "gf\\enemy.dat|rival",
         {-179, 100, 780, 300},
         {250, 400, 499, 439},
         0xC8FFFFFF},
    };
    for (const Case& c : cases) {
        std::vector<KitDrawRecord> draws = DrawOne(c.kind, c.scale, c.alpha);
        ASSERT_EQ(draws.size(), 1u) << c.name;
        const KitDrawRecord& d = draws[0];
        EXPECT_EQ(d.name, c.sheet) << c.name;
        EXPECT_EQ(d.dst, c.dst) << c.name;
        EXPECT_EQ(d.src, c.src) << c.name;
        EXPECT_EQ(d.color, c.color) << c.name;
        EXPECT_EQ(d.angle, RadianToAngle(0.5f)) << c.name;
        EXPECT_EQ(d.blend, KIT_BLEND_ADD) << c.name;
        EXPECT_EQ(std::string(d.call), "DrawRotate") << c.name;
    }
}

TEST_F(BeamDraw, ExhaustDrawsWhiteThenPink)
{
    for (int32_t kind : {BEAM_PATTERN_EXHAUST_A, BEAM_EXHAUST_A}) {
        std::vector<KitDrawRecord> draws = DrawOne(kind, 0.8f);
        ASSERT_EQ(draws.size(), 2u) << kind;
        // At scale 0.8 the half length is 40 * 0.8 = 32 for one kind and 30 * 0.8 = 24 for the
        // other. The pink picture has the same length but half the height, 8 against 16, and comes
        // second, on top of the white one.
        const int32_t a = kind == BEAM_EXHAUST_A ? 32 : 24;  // trunc(40 s), trunc(30 s)
        EXPECT_EQ(draws[0].dst, (KitRect{300 - a, 200 - 16, 300 + a, 200 + 16})) << kind;
        EXPECT_EQ(draws[0].color, 0xFFFFFFFFu);
        EXPECT_EQ(draws[1].dst, (KitRect{300 - a, 200 - 8, 300 + a, 200 + 8})) << kind;
        EXPECT_EQ(draws[1].color, 0xFFFFC8C8u);
        EXPECT_EQ(draws[0].src, draws[1].src);
    }
}

TEST_F(BeamDraw, KindsThatAreNotDrawn)
{
    for (int32_t kind : {0, 1, 4, 5, 6, 10, 27, 29, 30, 31, 32, 33, 34, 38, 47, 52, 251, 353, 357, 358, 3, 424 + 1}) {
        EXPECT_TRUE(DrawOne(kind).empty()) << kind;
    }
    // The stage-6 kinds draw nothing while their sheet does not exist.
    for (int32_t kind : {351, 352, 354, 355, 356}) {
        EXPECT_TRUE(DrawOne(kind).empty()) << kind;
        // The same kind now draws once, which shows that the missing sheet alone held it back and
        // not a missing entry for the kind.
        Stage6Scenery.Harvo2Sheet = CreateTexture("gf\\enemy.dat", "harvo2", 1, nullptr);
        EXPECT_EQ(DrawOne(kind).size(), 1u) << kind;
        Release(Stage6Scenery.Harvo2Sheet);
        // The handle is emptied after the release, so the next kind starts without a sheet again.
        Stage6Scenery.Harvo2Sheet = KitTexture{};
    }
    kit_.Record().draws.clear();
    // Slot numbers outside the pool must draw nothing.
    DrawBeam(-1);
    DrawBeam(BEAM_COUNT);
    EXPECT_TRUE(kit_.Draws().empty());
}

}  // namespace
