// The beam patterns 70, 71, 90, 97 and 110, read back from the beam list:
// where each beam lies, its kind and angle, the fields a pattern changes on
// the slot it got, and the draws, sounds and effects around it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "enemies/pattern_fixture.h"
#include "shell/geometry.h"

namespace {

int ParticleSteps(int32_t kind)
{
    ResetParticles();
    uint64_t before = RandomResultCount();
    SpawnParticles(kind, 1, 0, 0, 0);
    int steps = static_cast<int>(RandomResultCount() - before);
    ResetParticles();
    return steps;
}

// The charged beam's centre: 460 pixels ahead of the part along the body.
Spawned ChargedBeam(int32_t kind)
{
    float v[2] = {460, 0};
    RotateVector(v, kSlotAngle);
    return {kind, static_cast<float>(kPartX + static_cast<double>(v[0])),
            static_cast<float>(kPartY + static_cast<double>(v[1])), kSlotAngle};
}

using BeamPatterns = PatternTest;

// ---- 70: the charged beam ----------------------------------------------------

TEST_F(BeamPatterns, ChargedBeam)
{
    const int charge = ParticleSteps(55);
    const int glow = ParticleSteps(35);
    Replay();
    const float d = RandomFloat(-0.2f, 0.2f);
    struct Bank {
        int32_t difficulty;
        double widening;
        float halfHeight;
    } banks[] = {{DIFFICULTY_NORMAL, 0.5, 35}, {DIFFICULTY_HARD, 0.5, 35}, {DIFFICULTY_EASY, 0.0, 25}};
    for (const Bank& b : banks) {
        SCOPED_TRACE(b.difficulty);
        struct Case {
            int32_t frame;
            int32_t kind;  // 0: no beam
            int particles;
            std::vector<int32_t> sounds;
        } cases[] = {
            {0, 0, 1, {}},   {1, 0, 0, {}},   {48, 0, 1, {}},   {49, 0, 0, {}},   {50, 36, 1, {23}},
            {51, 36, 0, {}}, {52, 35, 1, {}}, {300, 35, 1, {}}, {302, 36, 1, {}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.frame);
            Reset(b.difficulty, c.frame);
            int steps = Run(70);
            EXPECT_EQ(CountParticles(), c.particles);
            EXPECT_EQ(PlayedSounds(), c.sounds);
            if (c.kind == 0) {
                EXPECT_EQ(steps, c.particles * charge);
                ExpectBeams({});
                continue;
            }
            // The width's draw comes before the glow's particle.
            EXPECT_EQ(steps, 1 + c.particles * glow);
            ExpectBeams({ChargedBeam(c.kind)});
            EXPECT_FLOAT_EQ(Beams[0].drawScale, static_cast<float>(1.0 + d + b.widening));
            EXPECT_FLOAT_EQ(Beams[0].hitShape.halfHeight, c.kind == 36 ? b.halfHeight : 0.0f);
        }
        // A full beam list: no draw for the width, nothing written; the
        // glow and the sound go on.
        Reset(b.difficulty, 50);
        FillPool(Beams);
        std::vector<uint8_t> full = PoolBytes(Beams);
        EXPECT_EQ(Run(70), glow);
        EXPECT_TRUE(PoolBytes(Beams) == full);
        EXPECT_EQ(CountParticles(), 1);
        EXPECT_EQ(PlayedSounds(), std::vector<int32_t>{23});
    }
    EXPECT_EQ(FindPartPattern(70), FindPartPattern(PATTERN_BANK_HARD + 70));
    EXPECT_NE(FindPartPattern(70), FindPartPattern(PATTERN_BANK_EASY + 70));
}

// ---- 71: the fade -------------------------------------------------------------

TEST_F(BeamPatterns, FadingBeamShrinksAndHitsNothing)
{
    for (int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        SCOPED_TRACE(difficulty);
        struct Case {
            int32_t frame;
            int32_t kind;  // 0: gone
            float scale;
        } cases[] = {{0, 35, 1.0f}, {2, 36, 0.96f}, {25, 35, 0.5f}, {49, 35, 0.02f}, {50, 0, 0}, {51, 0, 0}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.frame);
            Reset(difficulty, c.frame);
            EXPECT_EQ(Run(71), 0);
            if (c.kind == 0) {
                ExpectBeams({});
                continue;
            }
            ExpectBeams({ChargedBeam(c.kind)});
            EXPECT_NEAR(Beams[0].drawScale, c.scale, 1e-6);
            EXPECT_EQ(Beams[0].hitShape.halfWidth, 0.0f);
            EXPECT_EQ(Beams[0].hitShape.halfHeight, 0.0f);
            EXPECT_EQ(Beams[0].hitShape.radius, 0.0f);
        }
    }
    Reset(DIFFICULTY_NORMAL, 10);
    FillPool(Beams);
    std::vector<uint8_t> full = PoolBytes(Beams);
    Run(71);
    EXPECT_TRUE(PoolBytes(Beams) == full);
}

// ---- 90: the swinging beam ----------------------------------------------------

// The beam's angle and centre at frame f: the swing of (5 f) mod 360
// degrees, from the object's own position.
Spawned SwingingBeam(int32_t frame)
{
    int64_t degrees = (5 * static_cast<int64_t>(frame)) % 360;
    float b = static_cast<float>(kSlotAngle + std::sin(static_cast<double>(degrees) * 0.017453292f));
    float v[2] = {100, 0};
    RotateVector(v, b);
    return {37, static_cast<float>(kSlotX + static_cast<double>(v[0])),
            static_cast<float>(kSlotY + static_cast<double>(v[1])), b};
}

TEST_F(BeamPatterns, SwingingBeamSwingsOneRadianEitherWay)
{
    struct Case {
        int32_t frame;
        double swing;  // from the body angle
    } cases[] = {
        {0, 0},
        {18, 1},
        {36, 0},
        {54, -1},
        {72, 0},
        {90, 1},
        // 5 f passes 2^31 here: formed in 64 bits, (5 f) mod 360 is 130.
        {429496730, std::sin(130 * kPi / 180)},
    };
    for (int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(difficulty) + " frame " + std::to_string(c.frame));
            Reset(difficulty, c.frame);
            EXPECT_EQ(Run(90), 0);
            ExpectBeams({SwingingBeam(c.frame)});
            EXPECT_NEAR(Beams[0].angle, kSlotAngle + c.swing, 1e-6);
            EXPECT_EQ(Enemies[kSlot].state, ENEMY_STATE_ACTIVE);
            EXPECT_TRUE(Active(Effects).empty());
        }
    }
}

TEST_F(BeamPatterns, SwingingBeamDetonatesOnContact)
{
    Replay();
    std::vector<Spawned> effects = {{40, 0, 0, 0}};
    for (int32_t age = 0; age > -5; --age) {
        float dy = RandomFloat(-120, 120);
        float dx = RandomFloat(-120, 120);
        effects.push_back({21, kSlotX + dx, kSlotY + dy, 0, age});
    }
    effects.push_back({19, kSlotX, kSlotY, 0});
    const Spawned beam = SwingingBeam(18);
    // The box is 200 x 40 about the beam's centre, turned with it; the
    // heroine's circle has a radius of 10. Her state is not looked at.
    struct Case {
        const char* what;
        double along;   // from the beam's centre, along the beam
        double across;  // and across it
        bool touch;
    } cases[] = {
        {"at the centre", 0, 0, true}, {"near the tip", 105, 0, true}, {"beyond the tip", 112, 0, false},
        {"at the side", 0, 28, true},  {"off the side", 0, 32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset(DIFFICULTY_NORMAL, 18);
        PlayerState.state = PLAYER_DYING;
        PlayerState.x = static_cast<float>(beam.x + c.along * std::cos(beam.angle) - c.across * std::sin(beam.angle));
        PlayerState.y = static_cast<float>(beam.y + c.along * std::sin(beam.angle) + c.across * std::cos(beam.angle));
        int steps = Run(90);
        if (!c.touch) {
            EXPECT_EQ(steps, 0);
            EXPECT_EQ(Enemies[kSlot].state, ENEMY_STATE_ACTIVE);
            ExpectBeams({beam});
            continue;
        }
        EXPECT_EQ(steps, 10);
        EXPECT_EQ(Enemies[kSlot].state, ENEMY_STATE_FREE);
        ExpectEffects(effects);
        EXPECT_EQ(PlayedSounds(), std::vector<int32_t>{18});
        ExpectBeams({beam, {52, kPartX, kPartY, kSlotAngle}});
    }
}

// ---- 97, 110 --------------------------------------------------------------

TEST_F(BeamPatterns, ShortBeamAndFlickerBeam)
{
    Replay();
    float a = RandomFloat(0, 6.28318548f);
    for (int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        for (int32_t frame : {0, 1, 2, 3, 77}) {
            SCOPED_TRACE(std::to_string(difficulty) + " frame " + std::to_string(frame));
            Reset(difficulty, frame);
            EXPECT_EQ(Run(97), 0);
            ExpectBeams({{38, kPartX, kPartY, kSlotAngle}});
            // The angle first, then the kind's own draw of its width.
            Reset(difficulty, frame);
            EXPECT_EQ(Run(110), 2);
            ExpectBeams({{(frame / 2) % 2 == 0 ? 45 : 46, kPartX, kPartY, a}});
        }
    }
}

}  // namespace
