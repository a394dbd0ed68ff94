// The particle pool: the bursts and their random draws, the walk, the
// pictures.
#include "stage/particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "shell/geometry.h"
#include "stage/game_state.h"
#include "support/headless_game.h"

namespace {

// Fixture for the particle pool tests. The pool and the random generator are global, so every test
// starts from an emptied pool and a fixed seed, which makes exact comparisons of draws and
// positions repeatable.
class ParticlePool : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetParticles();
        RandomSeed(1);
    }

    // The sheets of a test name objects of its own kit only.
    void TearDown() override { GameState.GameStateTextures = GameStateTexturesData{}; }

    // Counts slots whose flag is exactly 1, the same value the tests use when they occupy a slot
    // by hand.
    static int Active()
    {
        int n = 0;
        for (const ParticleSlot& p : Particles) n += p.active == 1 ? 1 : 0;
        return n;
    }

    // Measures how many generator results lie between two saved states by replaying the
    // generator's own recurrence; the unsigned arithmetic wraps at 2^32 as the generator needs.
    // Equal states give 0, and -1 means the target was not met within 100000 steps.
    static int GeneratorSteps(uint32_t from, uint32_t to)
    {
        for (int n = 0; n <= 100000; ++n) {
            if (from == to) return n;
            from = from * 214013u + 2531011u;
        }
        return -1;
    }
};

// How a kind gets its frame: KIND uses the kind number itself, SMOKE draws a row from 100 upward,
// and PUFF takes 200 without a draw.
enum class Frame { KIND, SMOKE, PUFF };

// A kind's spawn, as the test draws it itself.
struct KindCase {
    int32_t kind;
    Frame frame;
    // True adds one draw for the starting age, between the frame and the speed.
    bool randomAge;
    float speedMin, speedMax;
    float spread;  // < 0: any direction
    float scale;   // NaN: drawn from 0.2 to 0.8 after the spin
    float scaleStep;
    float alphaStep;
    // The particle starts 20 steps out along its angle and gets a negated speed, so that it walks
    // back to the spawn point.
    bool gathers;
};

// Spawns one particle from a seed, then reseeds and repeats the draws by hand in the expected
// order. Swapping two draws in the spawn code would hand their values to the wrong fields, even if
// the number of draws stayed the same.
TEST_F(ParticlePool, EachKindDrawsInItsOrder)
{
    const KindCase cases[] = {
        {0, Frame::SMOKE, true, 2, 6, 0.8f, 0.6f, -0.01f, 0, false},
        {1, Frame::KIND, false, 1, 4, 0.6f, 1, -0.02f, 0, false},
        {2, Frame::KIND, false, 1, 4, 0.6f, 1, -0.02f, 0, false},
        {3, Frame::KIND, false, 1, 4, 0.6f, 1, -0.025f, -0.025f, false},
        {4, Frame::KIND, false, 1, 6, 1.4f, 1, -0.02f, 0, false},
        {5, Frame::KIND, false, 1, 4, 0.6f, 1, -0.025f, -0.025f, false},
        {6, Frame::KIND, false, 1, 4, 0.6f, 1, -0.025f, -0.025f, false},
        {7, Frame::SMOKE, true, 1, 6, 0.2f, NAN, -0.001f, 0, false},
        {10, Frame::SMOKE, true, 0.2f, 4, -1, 0.8f, -0.0025f, 0, false},
        {21, Frame::KIND, false, 1, 4, 0.6f, 1, -0.02f, 0, false},
        {26, Frame::KIND, false, 1, 4, 0.6f, 1, -0.02f, 0, false},
        {31, Frame::KIND, false, 1, 6, 1.4f, 1, -0.02f, 0, false},
        {36, Frame::KIND, false, 1, 6, 1.4f, 1, -0.02f, 0, false},
        {41, Frame::KIND, false, 1, 6, -1, 1, -0.02f, 0, false},
        {46, Frame::KIND, false, 1, 6, -1, 1, -0.02f, 0, false},
        {51, Frame::KIND, false, 1, 6, -1, 1, -0.05f, 0, true},
        {56, Frame::KIND, false, 1, 6, -1, 1, -0.05f, 0, true},
        {60, Frame::PUFF, true, 2, 6, -1, 1, -0.02f, 0, false},
    };
    const float x = 123.5f;
    const float y = 77.25f;
    const float a = 0.75f;
    for (const KindCase& c : cases) {
        for (uint32_t seed : {1u, 99u, 123456u}) {
            ResetParticles();
            RandomSeed(seed);
            SpawnParticles(c.kind, 1, x, y, a);
            // Saved before the reseed below, which would overwrite it.
            const uint32_t after = RandomState();

            RandomSeed(seed);
            ParticleSlot e{};
            e.active = 1;
            e.frame = c.frame == Frame::KIND ? c.kind : 200;
            // This draw has to come first: age, speed and all later values depend on how far the
            // generator has already moved.
            if (c.frame == Frame::SMOKE) e.frame = 100 + RandomInt(0, 6);
            if (c.randomAge) e.age = RandomInt(0, 8);
            e.speed = RandomFloat(c.speedMin, c.speedMax);
            // A negative spread ignores the burst's direction and draws from the full circle;
            // otherwise the angle lies within the spread on either side of it.
            if (c.spread < 0) {
                e.angle = RandomFloat(0, 6.2831855f);
            } else {
                e.angle = a + RandomFloat(-c.spread, c.spread);
            }
            // Spin is drawn as an integer and scaled in double, so 62831 becomes 6.2831, just
            // under a full turn. The fields are compared exactly, so the precision of each step
            // matters.
            const int32_t spin = RandomInt(0, 62831);
            e.spin = static_cast<float>(spin * 0.0001);
            const int32_t spinStep = RandomInt(0, 62831);
            // 0.1f widened to double is not quite 0.1; writing 0.1 here could change the last bit
            // of the result.
            e.spinStep = static_cast<float>(spinStep * 0.0001 * static_cast<double>(0.1f));
            // NaN compares unequal even to itself, hence isnan. This draw follows both spin draws.
            e.scale = std::isnan(c.scale) ? RandomFloat(0.2f, 0.8f) : c.scale;
            e.scaleStep = c.scaleStep;
            e.alpha = 1;
            e.alphaStep = c.alphaStep;
            e.x = x;
            e.y = y;
            if (c.gathers) {
                // Uses the speed while it is still positive; negating it first would put the start
                // on the opposite side of the point.
                e.x = static_cast<float>(x + std::cos(static_cast<double>(e.angle)) * e.speed * 20);
                e.y = static_cast<float>(y + std::sin(static_cast<double>(e.angle)) * e.speed * 20);
                e.speed = -e.speed;
            }
            // Equal end states show that the spawn made no draw more or less than the replay,
            // which field values alone could not tell.
            EXPECT_EQ(RandomState(), after) << c.kind;

            const ParticleSlot& p = Particles[0];
            const std::string at = "kind " + std::to_string(c.kind) + " seed " + std::to_string(seed);
            EXPECT_EQ(p.active, 1) << at;
            EXPECT_EQ(p.frame, e.frame) << at;
            EXPECT_EQ(p.age, e.age) << at;
            EXPECT_EQ(p.x, e.x) << at;
            EXPECT_EQ(p.y, e.y) << at;
            EXPECT_EQ(p.speed, e.speed) << at;
            EXPECT_EQ(p.angle, e.angle) << at;
            EXPECT_EQ(p.turn, 0.0f) << at;
            EXPECT_EQ(p.spin, e.spin) << at;
            EXPECT_EQ(p.spinStep, e.spinStep) << at;
            EXPECT_EQ(p.scale, e.scale) << at;
            EXPECT_EQ(p.scaleStep, e.scaleStep) << at;
            EXPECT_EQ(p.alpha, 1.0f) << at;
            EXPECT_EQ(p.alphaStep, e.alphaStep) << at;
        }
    }
}

// A zero or negative count must leave both the pool and the random sequence untouched, so that
// later draws are not shifted.
TEST_F(ParticlePool, NoCountNoDraw)
{
    for (int32_t count : {0, -1, -500}) {
        const uint32_t random = RandomState();
        SpawnParticles(0, count, 10, 10, 0);
        EXPECT_EQ(RandomState(), random) << count;
        EXPECT_EQ(Active(), 0) << count;
    }
}

TEST_F(ParticlePool, ABurstFillsTheFreeSlotsAndDropsTheRest)
{
    // Leaves slots 7, 57, 107 and so on free; the assertion below confirms that this makes ten
    // gaps.
    for (int i = 0; i < PARTICLE_COUNT; ++i) Particles[i].active = i % 50 == 7 ? 0 : 1;
    ASSERT_EQ(Active(), PARTICLE_COUNT - 10);
    const uint32_t random = RandomState();
    // Asks for 50 with ten slots free: the other 40 are dropped and must not use up random
    // numbers.
    SpawnParticles(31, 50, 10, 10, 0);
    EXPECT_EQ(Active(), PARTICLE_COUNT);
    // Speed, angle, spin and spin step of 10 particles: 6 generator results each.
    EXPECT_EQ(GeneratorSteps(random, RandomState()), 60);
    for (int i = 7; i < PARTICLE_COUNT; i += 50) EXPECT_EQ(Particles[i].frame, 31) << i;

    // With the pool full, even a smoke kind, which would draw its row first, takes no draw.
    const uint32_t full = RandomState();
    SpawnParticles(0, 1, 10, 10, 0);
    EXPECT_EQ(RandomState(), full);
}

TEST_F(ParticlePool, GatheringParticlesStartTwentyFramesOut)
{
    // A seed whose first draw, the speed, comes out at 3.
    uint32_t seed = 0;
    // Kind 51 has neither a random row nor a random age, so its speed is the first draw and can be
    // tried with the same range, 1 to 6.
    for (;; ++seed) {
        RandomSeed(seed);
        if (std::fabs(RandomFloat(1, 6) - 3.0f) < 0.001f) break;
    }
    // The trial draw has advanced the generator, so the seed is set again before the spawn.
    RandomSeed(seed);
    SpawnParticles(51, 1, 300, 200, 0);
    const ParticleSlot& p = Particles[0];
    EXPECT_NEAR(p.speed, -3.0f, 0.001f);
    EXPECT_NEAR(std::hypot(p.x - 300.0, p.y - 200.0), 60.0, 0.03);
    // It flies back into the point while its scale runs out.
    for (int update = 1; update <= 19; ++update) {
        UpdateParticles();
        // The distance shrinks by the speed in each update: after 5 updates it is 3 x 15 = 45.
        EXPECT_NEAR(std::hypot(p.x - 300.0, p.y - 200.0), 3.0 * (20 - update), 0.05) << update;
        EXPECT_EQ(p.active, 1) << update;
    }
    // The scale falls from 1 by 0.05 per update and should run out at the 20th; the second call
    // allows for float rounding that leaves a tiny remainder.
    UpdateParticles();
    UpdateParticles();
    EXPECT_EQ(p.active, 0);
}

TEST_F(ParticlePool, KindsWithoutARowSetOnlyTheActiveFlag)
{
    // A fresh slot: the next update draws one smoke row for its frame 0 and
    // frees it.
    for (int32_t kind : {40, 50}) {
        ResetParticles();
        const uint32_t random = RandomState();
        SpawnParticles(kind, 3, 10, 20, 1);
        EXPECT_EQ(RandomState(), random) << kind;
        EXPECT_EQ(Active(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Particles[i].frame, 0);
            EXPECT_EQ(Particles[i].x, 0.0f);
        }
        UpdateParticles();
        EXPECT_EQ(Active(), 0) << kind;
        // Three slots with one row draw each make 6 steps, so a row draw costs two generator
        // results.
        EXPECT_EQ(GeneratorSteps(random, RandomState()), 6) << kind;
    }
    // A slot left by a spark keeps the spark's values; no draw to free it.
    ResetParticles();
    SpawnParticles(31, 1, 10, 20, 1);
    while (Particles[0].active == 1) UpdateParticles();
    // A copy, not a reference, because the next spawn reuses this very slot.
    const ParticleSlot left = Particles[0];
    SpawnParticles(40, 1, 500, 500, 0);
    EXPECT_EQ(Particles[0].active, 1);
    EXPECT_EQ(Particles[0].x, left.x);
    EXPECT_EQ(Particles[0].scale, left.scale);
    const uint32_t random = RandomState();
    // The spark ended with its scale used up, so the reactivated slot is freed at once; its frame
    // is still 31, which needs no row draw.
    UpdateParticles();
    EXPECT_EQ(Particles[0].active, 0);
    EXPECT_EQ(RandomState(), random);
}

TEST_F(ParticlePool, TheUpdateMovesSpinsShrinksAndFrees)
{
    ParticleSlot& p = Particles[3];
    // The values run in the order active, frame, age, x, y, speed, angle, turn, spin, spin step,
    // scale, scale step, alpha, alpha step. So the angle goes 0.5 + 0.25 = 0.75 and the spin 1 +
    // 0.5 = 1.5.
    p = ParticleSlot{1, 31, 4, 100, 50, 2, 0.5f, 0.25f, 1, 0.5f, 0.04f, -0.02f, 1, -0.5f};
    const uint32_t random = RandomState();
    UpdateParticles();
    EXPECT_EQ(p.age, 5);
    EXPECT_EQ(p.angle, 0.75f);
    EXPECT_EQ(p.spin, 1.5f);
    // Exact comparison works because 0.04f is exactly twice 0.02f; the second update therefore
    // lands on 0 itself.
    EXPECT_EQ(p.scale, 0.02f);
    EXPECT_EQ(p.alpha, 0.5f);
    EXPECT_EQ(p.x, static_cast<float>(100 + std::cos(0.75) * 2));  // along the new angle
    EXPECT_EQ(p.y, static_cast<float>(50 + std::sin(0.75) * 2));
    EXPECT_EQ(p.frame, 31);
    EXPECT_EQ(RandomState(), random);  // sparks keep their picture
    EXPECT_EQ(p.active, 1);
    UpdateParticles();
    EXPECT_EQ(p.active, 0);  // scale 0 ends it; alpha is never tested

    // Smoke picks a new row in every update, one draw each, in slot order.
    Particles[1] = ParticleSlot{1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 1, -0.01f, 1, 0};
    Particles[2] = ParticleSlot{1, 200, 0, 0, 0, 0, 0, 0, 0, 0, 1, -0.01f, 1, 0};  // the puff stays on its row
    const uint32_t before = RandomState();
    UpdateParticles();
    // Seeding with a saved state resumes the sequence from there, so the next draw repeats the one
    // the update made for slot 1.
    RandomSeed(before);
    const int32_t row = 100 + RandomInt(0, 6);
    EXPECT_EQ(Particles[1].frame, row);
    EXPECT_EQ(Particles[2].frame, 200);
}

// The lifetime is the starting scale divided by its step: 1 / 0.02 = 50 for kind 21, 0.6 / 0.01 =
// 60 for kind 0, 0.8 / 0.0025 = 320 for kind 10.
TEST_F(ParticlePool, Lifetimes)
{
    struct Case {
        int32_t kind;
        int lifetime;  // updates until freed
    };
    for (const Case& c : {Case{21, 50}, Case{3, 40}, Case{51, 20}, Case{0, 60}, Case{10, 320}}) {
        ResetParticles();
        SpawnParticles(c.kind, 1, 320, 240, 0);
        int updates = 0;
        // The cap keeps a particle that is never freed from hanging the test.
        while (Particles[0].active == 1 && updates < 1000) {
            UpdateParticles();
            updates += 1;
        }
        EXPECT_GE(updates, c.lifetime) << c.kind;
        // One extra update is accepted because repeated float subtraction may stop just above 0.
        EXPECT_LE(updates, c.lifetime + 1) << c.kind;
    }
}

// Image loader for the test: it ignores the requested names and supplies a white 256 x 256 image,
// large enough for every source rectangle in the table below.
const char* AnyImage(KitImage& image, const char*, const char*, KitProgressCallback)
{
    image.width = 256;
    image.height = 256;
    image.pixels.assign(256 * 256, 0xFFFFFFFFu);
    return nullptr;
}

TEST_F(ParticlePool, Pictures)
{
    HeadlessKit kit;
    // Must be set before the textures are created, so that they get the test image instead of
    // needing the data files.
    SetImageLoader(AnyImage);
    GameState.GameStateTextures.particleSheet = CreateTexture("gf\\system.dat", "perticle", 1, nullptr);
    GameState.GameStateTextures.rivalSheet = CreateTexture("gf\\enemy.dat", "tamo", 1, nullptr);
    struct Case {
        int32_t frame;
        int32_t age;
        const char* sheet;  // nullptr: nothing drawn
        const char* call;
        KitRect src;
    };
    // Smoke rows are 24 pixels apart and the window moves 12 per age step: frame 103 at age 13
    // gives y = 3 x 24 = 72 and x = (13 mod 8) x 12 = 60.
    const Case cases[] = {
        {0, 0, "gf\\system.dat|perticle", "DrawRotate", {0, 0, 23, 23}},
        {100, 5, "gf\\system.dat|perticle", "DrawRotate", {60, 0, 83, 23}},
        {103, 13, "gf\\system.dat|perticle", "DrawRotate", {60, 72, 83, 95}},  // window by age mod 8
        {106, 8, "gf\\system.dat|perticle", "DrawRotate", {0, 144, 23, 167}},
        {200, 7, "gf\\system.dat|perticle", "DrawRotate", {84, 0, 107, 23}},
        {1, 0, "gf\\system.dat|perticle", "DrawRotate", {0, 168, 23, 191}},
        {2, 0, "gf\\system.dat|perticle", "DrawRotate", {24, 168, 47, 191}},
        {3, 0, "gf\\system.dat|perticle", "DrawRotate", {48, 168, 71, 191}},
        {4, 0, "gf\\system.dat|perticle", "DrawRotate", {48, 168, 71, 191}},
        {5, 0, "gf\\enemy.dat|tamo", "DrawRotate", {140, 0, 187, 47}},
        {6, 0, "gf\\enemy.dat|tamo", "DrawRotate", {188, 0, 235, 47}},
        {21, 0, "gf\\system.dat|perticle", "Draw", {0, 168, 23, 191}},
        {26, 0, "gf\\system.dat|perticle", "Draw", {120, 168, 143, 191}},
        {34, 0, "gf\\system.dat|perticle", "Draw", {72, 168, 95, 191}},
        {45, 0, "gf\\system.dat|perticle", "Draw", {96, 168, 119, 191}},
        {52, 0, "gf\\system.dat|perticle", "Draw", {24, 168, 47, 191}},
        {7, 0, nullptr, "", {}},
        {10, 0, nullptr, "", {}},
        {99, 0, nullptr, "", {}},
    };
    for (const Case& c : cases) {
        // With half size 6 the sides are 44.5, -9.5, 56.5 and 2.5. The negative top tells
        // truncation, which gives -9, from rounding down, which would give -10.
        Particles[9] = ParticleSlot{1, c.frame, c.age, 50.5f, -3.5f, 0, 0, 0, 1.0f, 0, 0.55f, 0, 0.5f, 0};
        // The kit keeps records across draws, so the previous case's are removed before counting.
        kit.Record().draws.clear();
        {
            RandomLockScope noDraws;
            DrawParticle(9);
        }
        if (c.sheet == nullptr) {
            EXPECT_TRUE(kit.Draws().empty()) << c.frame;
            continue;
        }
        // An assertion rather than an expectation, since the first record is read next.
        ASSERT_EQ(kit.Draws().size(), 1u) << c.frame;
        const KitDrawRecord& d = kit.Draws()[0];
        EXPECT_EQ(d.name, c.sheet) << c.frame;
        EXPECT_STREQ(d.call, c.call) << c.frame;
        EXPECT_EQ(d.src, c.src) << c.frame;
        // Half size trunc(0.55 x 12) = 6; sides truncated toward zero.
        EXPECT_EQ(d.dst, (KitRect{44, -9, 56, 2})) << c.frame;
        // The spin of 1 reaches the rotating call only; frames drawn with the plain call must
        // report angle 0.
        EXPECT_EQ(d.angle, std::string(c.call) == "Draw" ? 0 : RadianToAngle(1.0f)) << c.frame;
        EXPECT_EQ(d.color, 0x7FFFFFFFu) << c.frame;  // trunc(0.5 x 255)
        EXPECT_EQ(d.blend, KIT_BLEND_ADD) << c.frame;
    }
}

}  // namespace
