// The child spawners 82 (the swarm in slow motion), 121 (the divers) and
// 123 (the fan burst): what they make on which frames, the slow motion's
// switches, and the order and count of their random draws.
#include "enemies/patterns/swarm_patterns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/pattern_fixture.h"
#include "support/random_call_log.h"

namespace {

// A child object: template t at (x, y) with heading h.
struct Child {
    int32_t templ;
    float x;
    float y;
    float heading;
    bool operator==(const Child&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Child& c)
{
    return os << "{" << c.templ << ", " << c.x << ", " << c.y << ", " << c.heading << "}";
}

class SwarmPatterns : public PatternTest {
public:
    // The objects made this frame, in the order they were made; none is
    // targetable.
    static std::vector<Child> Made()
    {
        std::vector<Child> out;
        for (const EnemySlot& e : Enemies) {
            if (e.state != ENEMY_STATE_ACTIVE || e.spawnedThisFrame != 1) continue;
            EXPECT_EQ(e.targetable, 0);
            out.push_back({e.type - TEMPLATE_BASE, e.x, e.y, e.heading});
        }
        return out;
    }
};

constexpr float kRising = 2.4415927f;   // pi - 0.7
constexpr float kFalling = 3.8415928f;  // pi + 0.7

// ---- 82: the swarm ------------------------------------------------------

TEST(SwarmPointsData, StoredAsTheirFloats)
{
    struct Case {
        int k;
        float dx;
        float y;
    } cases[] = {
        {0, -20.308542f, 191.90039f},  {13, -23.96771f, 10.796228f},  {25, -43.777275f, 249.36797f},
        {35, -17.824335f, 444.52042f}, {43, -48.818935f, 27.481306f}, {50, 42.855618f, 293.4318f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SwarmPoints[c.k].dx, c.dx) << c.k;
        EXPECT_EQ(SwarmPoints[c.k].y, c.y) << c.k;
    }
}

// From f = 100 to 350, on the frames of the bank's period p only: member k =
// (f - 100) / p at (800 + dx, y); on those frames a member at the heroine's
// height every 40, and every 20 more when she is near an edge.
TEST_F(SwarmPatterns, MembersOnThePeriodAndTheHeroineExtrasOnlyThere)
{
    struct Case {
        int32_t difficulty;
        int32_t period;
        int lastPoint;
        float heroY;
        std::vector<int32_t> heightFrames;  // the members at her height, in frame order
    } cases[] = {
        {DIFFICULTY_NORMAL, 7, 35, 240, {280}},
        {DIFFICULTY_NORMAL, 7, 35, 470, {140, 280, 280}},
        {DIFFICULTY_NORMAL, 7, 35, 20, {140, 280, 280}},
        {DIFFICULTY_NORMAL, 7, 35, 50, {280}},  // 50 and 430 are not near the edge
        {DIFFICULTY_HARD, 5, 50, 430, {120, 160, 200, 240, 280, 320}},
        {DIFFICULTY_HARD,
         5,
         50,
         431,
         {100, 120, 120, 140, 160, 160, 180, 200, 200, 220, 240, 240, 260, 280, 280, 300, 320, 320, 340}},
        {DIFFICULTY_EASY, 10, 25, 240, {120, 160, 200, 240, 280, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("bank " + std::to_string(c.difficulty) + " heroine y " + std::to_string(c.heroY));
        int nextPoint = 0;
        std::vector<int32_t> heightFrames;
        for (int32_t f = 0; f <= 420; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            Reset(c.difficulty, f);
            PlayerState.y = c.heroY;
            EXPECT_EQ(Run(82), 0);
            const std::vector<Child> made = Made();
            const bool fires = f >= 100 && f <= 350 && f % c.period == 0;
            if (!fires) {
                EXPECT_TRUE(made.empty());
                continue;
            }
            ASSERT_FALSE(made.empty());
            EXPECT_EQ(nextPoint, (f - 100) / c.period);
            const SwarmPoint& p = SwarmPoints[nextPoint++];
            EXPECT_EQ(made[0], (Child{18, static_cast<float>(800.0 + p.dx), p.y, PI_F}));
            for (size_t i = 1; i < made.size(); ++i) {
                EXPECT_EQ(made[i], (Child{18, 800, c.heroY, PI_F}));
                heightFrames.push_back(f);
            }
        }
        EXPECT_EQ(nextPoint, c.lastPoint + 1);
        EXPECT_EQ(heightFrames, c.heightFrames);
    }
}

// Slow motion goes on at 120 and off at 400, its counter restarted each
// time; no other frame touches either.
TEST_F(SwarmPatterns, SlowMotionFromFrame120To400)
{
    struct Case {
        int32_t frame;
        uint8_t before;
        uint8_t after;
        int32_t counter;
    } cases[] = {
        {119, 0, 0, 9}, {120, 0, 1, 0}, {120, 1, 1, 0}, {121, 1, 1, 9},
        {399, 1, 1, 9}, {400, 1, 0, 0}, {400, 0, 0, 0}, {401, 0, 0, 9},
    };
    for (int32_t difficulty : {DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_EASY}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("bank " + std::to_string(difficulty) + " frame " + std::to_string(c.frame));
            Reset(difficulty, c.frame);
            SlowMotion = c.before;
            SlowMotionCounter = 9;
            Run(82);
            EXPECT_EQ(SlowMotion, c.after);
            EXPECT_EQ(SlowMotionCounter, c.counter);
        }
    }
    SlowMotion = 0;
    SlowMotionCounter = 0;
}

// ---- 121: the divers -----------------------------------------------------

// The frames of divers and their angles within a window of f, by bank: the
// rising one every A frames wins a frame shared with the falling one's B.
TEST_F(SwarmPatterns, DiversByRangeOfFrames)
{
    struct Diver {
        int32_t frame;
        float angle;
        bool operator==(const Diver&) const = default;
    };
    struct Case {
        int32_t difficulty;
        int32_t from;
        int32_t to;
        std::vector<Diver> divers;
    } cases[] = {
        {DIFFICULTY_NORMAL, 0, 480, {{320, kRising}, {360, kFalling}, {400, kRising}, {440, kFalling}, {480, kRising}}},
        {DIFFICULTY_NORMAL,
         990,
         1110,
         {{1024, kFalling}, {1040, kRising}, {1056, kFalling}, {1088, kFalling}, {1105, kRising}}},
        {DIFFICULTY_NORMAL, 1990, 2050, {{2000, kRising}, {2025, kFalling}, {2050, kRising}}},
        {DIFFICULTY_EASY, 250, 480, {{360, kRising}, {420, kFalling}, {480, kRising}}},
        {DIFFICULTY_HARD, 250, 400, {{325, kFalling}, {350, kRising}, {375, kFalling}, {400, kRising}}},
        {DIFFICULTY_HARD, 2000, 2060, {{2010, kRising}, {2025, kFalling}, {2040, kRising}, {2055, kFalling}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("bank " + std::to_string(c.difficulty) + " from " + std::to_string(c.from));
        std::vector<Diver> divers;
        for (int32_t f = c.from; f <= c.to; ++f) {
            Reset(c.difficulty, f);
            const int draws = Run(121);
            const std::vector<Child> made = Made();
            ASSERT_LE(made.size(), 1u) << f;
            for (const Child& d : made) {
                EXPECT_EQ(d.templ, 27);
                EXPECT_GE(d.x, 680);
                EXPECT_LE(d.x, 780);
                divers.push_back({f, d.heading});
            }
            EXPECT_EQ(draws, 2 * static_cast<int>(made.size()) + (f % 10 == 0 ? 2 : 0)) << f;
        }
        ASSERT_EQ(divers.size(), c.divers.size());
        for (size_t i = 0; i < divers.size(); ++i) {
            EXPECT_EQ(divers[i].frame, c.divers[i].frame) << i;
            EXPECT_EQ(divers[i].angle, c.divers[i].angle) << i;
        }
    }
}

// Each frame: the spark (y drawn, then x), the flash after 1200 on
// multiples of 60, then the diver (y drawn, then x).
TEST_F(SwarmPatterns, DiverSparksAndFlashesInTheirDrawOrder)
{
    struct Case {
        int32_t frame;
        bool spark;
        bool flash;
        bool diver;
    } cases[] = {
        {320, true, false, true},  {330, true, false, false},  {360, true, false, true},    {1200, true, false, false},
        {1260, true, true, false}, {1230, true, false, false}, {1233, false, false, false}, {1300, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        Reset(DIFFICULTY_NORMAL, c.frame);
        RandomSeed(kSeed);
        RandomCallLog log;
        RunPartPattern(kSlot, kPart, 121);
        const std::vector<RandomCallEntry> draws = log.CallsOf("RunDivers");
        EXPECT_EQ(draws.size(), log.Entries().size());
        ASSERT_EQ(draws.size(), (c.spark ? 2u : 0u) + (c.diver ? 2u : 0u));
        size_t n = 0;
        std::vector<Spawned> effects;
        if (c.spark) {
            EXPECT_EQ(draws[0].min, 0);
            EXPECT_EQ(draws[0].max, 480);
            EXPECT_EQ(draws[1].min, 300);
            EXPECT_EQ(draws[1].max, 740);
            effects.push_back({422, draws[1].result, draws[0].result, 0});
            n = 2;
        }
        if (c.flash) effects.push_back({40, 0, 0, 0});
        ExpectEffects(effects);
        const std::vector<Child> made = Made();
        ASSERT_EQ(made.size(), c.diver ? 1u : 0u);
        if (c.diver) {
            EXPECT_EQ(draws[n].min, 10);
            EXPECT_EQ(draws[n].max, 470);
            EXPECT_EQ(draws[n + 1].min, 0);
            EXPECT_EQ(draws[n + 1].max, 100);
            EXPECT_EQ(made[0].y, static_cast<float>(draws[n].result));
            EXPECT_EQ(made[0].x, static_cast<float>(680 + draws[n + 1].result));
        }
    }
}

// ---- 123: the fan burst ----------------------------------------------------

// At f = 0: four explosions around the slot's own x and y (dy drawn, then
// dx; ages 0 to -3), the fan along its heading, sound 18; nothing after.
TEST_F(SwarmPatterns, FanBurstAtFrameZeroFromTheSlot)
{
    struct Case {
        int32_t difficulty;
        int32_t reach;
        double step;
    } cases[] = {{DIFFICULTY_NORMAL, 2, 0.3}, {DIFFICULTY_EASY, 1, 0.4}, {DIFFICULTY_HARD, 3, 0.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("bank " + std::to_string(c.difficulty));
        Reset(c.difficulty, 0);
        RandomSeed(kSeed);
        RandomCallLog log;
        RunPartPattern(kSlot, kPart, 123);
        const std::vector<RandomCallEntry> draws = log.CallsOf("BurstIntoFan");
        ASSERT_EQ(draws.size(), 8u);
        EXPECT_EQ(log.Entries().size(), 8u);
        std::vector<Spawned> blasts;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(draws[2 * i].min, -80);
            EXPECT_EQ(draws[2 * i + 1].max, 80);
            blasts.push_back({2, kSlotX + draws[2 * i + 1].result, kSlotY + draws[2 * i].result, 0, -i});
        }
        ExpectEffects(blasts);
        std::vector<Child> fan;
        for (int k = -c.reach; k <= c.reach; ++k)
            fan.push_back({28, kSlotX, kSlotY, static_cast<float>(kSlotHeading + k * c.step)});
        EXPECT_EQ(Made(), fan);
        EXPECT_EQ(PlayedSounds(), std::vector<int32_t>{SE_BOM06});
        EXPECT_EQ(Enemies[kSlot].state, ENEMY_STATE_ACTIVE);

        Reset(c.difficulty, 1);
        EXPECT_EQ(Run(123), 0);
        EXPECT_TRUE(Made().empty());
        EXPECT_TRUE(Active(Effects).empty());
        EXPECT_TRUE(PlayedSounds().empty());
    }
}

// With no free enemy slot the divers and the burst still draw their
// numbers and lay their effects; the burst plays its sound.
TEST_F(SwarmPatterns, FullPoolStillDraws)
{
    struct Case {
        int32_t id;
        int32_t frame;
        int draws;
        size_t effects;
        std::vector<int32_t> sounds;
    } cases[] = {{121, 350, 4, 1, {}}, {123, 0, 8, 4, {SE_BOM06}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id));
        Reset(DIFFICULTY_HARD, c.frame);
        for (EnemySlot& e : Enemies) e.state = ENEMY_STATE_ACTIVE;
        EXPECT_EQ(Run(c.id), c.draws);
        EXPECT_EQ(Active(Effects).size(), c.effects);
        EXPECT_EQ(PlayedSounds(), c.sounds);
    }
}

// An object whose step 1 carries 123 and jumps back to itself bursts on
// each visit of the step, and stays live.
TEST_F(SwarmPatterns, ReenteredStepBurstsAgain)
{
    const int t = TEMPLATE_BASE + 1;
    Set(t, "duration[0]", 2);
    Set(t, "body[0]", TEST_BODY_PLAIN);
    Set(t, "motion[0]", TEST_MOTION_STILL);
    Set(t, "duration[1]", 4);
    Set(t, "body[1]", TEST_BODY_PLAIN);
    Set(t, "motion[1]", TEST_MOTION_STILL);
    Set(t, "pattern[1][0]", 123);
    Set(t, "duration[2]", -1);
    Set(t, "hp", 10);
    Object(TEMPLATE_BASE + 28, 0);
    Load();
    Reset(DIFFICULTY_NORMAL, 0);
    ResetEnemies();
    const int32_t slot = SpawnChildEnemy(1, 320, 240, 0, 0);
    ASSERT_GE(slot, 0);
    std::vector<int> bursts;
    size_t children = 0;
    for (int update = 0; update < 16; ++update) {
        UpdateEnemies();
        size_t now = 0;
        for (const EnemySlot& e : Enemies) now += e.state == ENEMY_STATE_ACTIVE && e.type == TEMPLATE_BASE + 28;
        if (now > children) bursts.push_back(update);
        EXPECT_EQ(now - children, now > children ? 5u : 0u) << update;
        children = now;
    }
    // The update of the spawn frame skips the new object: step 0 runs in
    // updates 1 to 3, each visit of step 1 takes five.
    EXPECT_EQ(bursts, (std::vector<int>{4, 9, 14}));
    EXPECT_EQ(Enemies[slot].state, ENEMY_STATE_ACTIVE);
}

}  // namespace
