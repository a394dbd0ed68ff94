// The invisible streak (type 413) scatters its explosions with two draws
// each: the first moves the explosion along y, the second along x. Seen
// through the effect pool and the generator-call log.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shot_fixture.h"
#include "stage/effects.h"
#include "support/random_call_log.h"

namespace {

class StreakEffects : public ShotTest {
protected:
    void SetUp() override
    {
        ShotTest::SetUp();
        ResetEffects();
    }
};

TEST_F(StreakEffects, FirstDrawMovesYAndSecondMovesX)
{
    // Every third frame one explosion within 40 pixels of the streak; as it
    // leaves the field a blast and five explosions within 80, started 0, 5,
    // 10, 15 and 20 frames late.
    struct Case {
        const char* what;
        float x;
        int updates;
        float range;
        std::vector<int32_t> startAges;
    };
    const Case cases[] = {
        {"flying", 320, 9, 40, {0, 0, 0}},
        {"leaving the field", 610, 3, 80, {0, -5, -10, -15, -20}},
    };
    for (const Case& c : cases) {
        ResetShots();
        ResetEffects();
        RandomSeed(7);
        const int32_t slot = SpawnShot(413, c.x, 240, 0, -1, 0, -1);
        ASSERT_GE(slot, 0);
        RandomCallLog log;
        std::vector<float> streakX;  // where the streak is after each update
        for (int i = 0; i < c.updates; ++i) {
            UpdateShots();
            streakX.push_back(Shots[slot].x);
        }
        // The offsets drawn for the explosions of this case, in order.
        std::vector<double> offsets;
        for (const RandomCallEntry& e : log.Entries()) {
            if (e.function == RANDOM_CALL_FLOAT && e.min == -c.range) offsets.push_back(e.result);
        }
        std::vector<const EffectSlot*> explosions;
        for (const EffectSlot& e : Effects) {
            if (e.active == 1 && e.kind == EFFECT_BIG_EXPLOSION) explosions.push_back(&e);
        }
        const size_t skip = explosions.size() - c.startAges.size();  // the flying ones of the leaving case
        ASSERT_EQ(offsets.size(), 2 * c.startAges.size()) << c.what;
        ASSERT_EQ(explosions.size() - skip, c.startAges.size()) << c.what;
        for (size_t i = 0; i < c.startAges.size(); ++i) {
            const EffectSlot& e = *explosions[skip + i];
            const double r1 = offsets[2 * i];
            const double r2 = offsets[2 * i + 1];
            ASSERT_NE(r1, r2);
            // The streak flies along y = 240: y tells the draw apart.
            EXPECT_EQ(e.y, static_cast<float>(240 + r1)) << c.what << " " << i;
            const float from = e.x - static_cast<float>(r2);
            bool onTheStreak = false;
            for (float x : streakX) onTheStreak = onTheStreak || std::abs(from - x) < 1e-3f;
            EXPECT_TRUE(onTheStreak) << c.what << " " << i << ": x " << e.x << " less r2 " << r2;
            EXPECT_EQ(e.age, c.startAges[i]) << c.what << " " << i;
        }
    }
}

}  // namespace
