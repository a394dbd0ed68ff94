#include "kit/random.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kit/random_hook.h"

namespace {

// The C runtime's generator after seed 0; replays depend on these values.
TEST(Random, FirstTenResultsAfterSeedZero)
{
    // RandomFloat(0, 32767) hands back the raw result r exactly.
    const int expected[10] = {38, 7719, 21238, 2437, 8855, 11797, 8365, 32285, 10450, 30612};
    RandomSeed(0);
    for (int value : expected) EXPECT_EQ(RandomFloat(0.0f, 32767.0f), static_cast<float>(value));
}

TEST(Random, IntegerDrawUsesTwoResults)
{
    RandomSeed(0);
    // (38 * 7719) mod 100 + 1 = 293322 mod 100 + 1 = 23
    EXPECT_EQ(RandomInt(1, 100), 23);
    // (21238 * 2437) mod 7 - 3
    EXPECT_EQ(RandomInt(-3, 3), static_cast<int32_t>((21238LL * 2437) % 7 - 3));
    uint32_t state = RandomState();
    RandomSeed(0);
    RandomFloat(0, 1);
    RandomFloat(0, 1);
    RandomFloat(0, 1);
    RandomFloat(0, 1);
    EXPECT_EQ(RandomState(), state);
}

TEST(Random, EmptyRangeGivesMinimumWithoutDividingByZero)
{
    RandomSeed(5);
    EXPECT_EQ(RandomInt(10, 9), 10);
}

TEST(Random, FloatRangeFormula)
{
    // The first five results after seed 0 (38, 7719, 21238, 2437, 8855)
    // scaled into five ranges, bit for bit; the last range runs backwards.
    struct Case {
        float min, max;
        uint32_t bits;  // the f32 result
        float value;    // the same, for the reader
    };
    const Case cases[] = {
        {-1.0f, 1.0f, 0xBF7F67FFu, -0.99768060f},   {0.0f, 1.0f, 0x3E7139E2u, 0.23557237f},
        {-300.5f, 300.5f, 0x42B2142Eu, 89.039413f}, {10.0f, 20.0f, 0x412BE658u, 10.743736f},
        {5.0f, -5.0f, 0x40130BA6u, 2.2975860f},
    };
    RandomSeed(0);
    for (const Case& c : cases) {
        float v = RandomFloat(c.min, c.max);
        EXPECT_EQ(std::bit_cast<uint32_t>(v), c.bits) << c.min << ".." << c.max << ": " << v;
        EXPECT_FLOAT_EQ(v, c.value);
    }
}

TEST(Random, ResultCountCountsEveryGeneratorResult)
{
    // Two results per integer draw, one per float draw; seeding keeps the
    // count, and an empty integer range still takes its two.
    const uint64_t start = RandomResultCount();
    RandomSeed(7);
    RandomInt(0, 10);
    RandomFloat(0, 1);
    RandomInt(10, 9);
    EXPECT_EQ(RandomResultCount() - start, 5u);
    RandomSeed(0);
    EXPECT_EQ(RandomResultCount() - start, 5u);
    RandomFloat(0, 1);
    EXPECT_EQ(RandomResultCount() - start, 6u);
}

void NoteDraw(const RandomDrawRecord& draw, void* context)
{
    static_cast<std::vector<RandomDrawRecord>*>(context)->push_back(draw);
}

// The watcher sees every range draw with its kind, range and result as the
// caller got it, an empty integer range too; unset, it sees nothing more.
TEST(Random, WatcherSeesEveryRangeDraw)
{
    std::vector<RandomDrawRecord> seen;
    RandomSeed(0);
    SetRandomDrawWatcher(NoteDraw, &seen);
    const int32_t a = RandomInt(1, 100);
    const float b = RandomFloat(-1.0f, 1.0f);
    const int32_t c = RandomInt(10, 9);
    const float d = RandomFloat(3.14159274f, 6.28318548f);
    const RandomDrawRecord expected[] = {
        {RandomDrawKind::INT, 1, 100, 23},
        {RandomDrawKind::FLOAT, -1, 1, b},
        {RandomDrawKind::INT, 10, 9, 10},
        {RandomDrawKind::FLOAT, 3.14159274f, 6.28318548f, d},
    };
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i] == expected[i]) << i;
    EXPECT_EQ(a, 23);
    EXPECT_EQ(c, 10);
    // Watching draws no number of its own.
    const uint32_t state = RandomState();
    SetRandomDrawWatcher(nullptr, nullptr);
    RandomSeed(0);
    for (int i = 0; i < 6; ++i) RandomFloat(0, 1);
    EXPECT_EQ(RandomState(), state);
    RandomInt(0, 5);
    EXPECT_EQ(seen.size(), std::size(expected));
}

TEST(Random, AngleConversions)
{
    struct Case {
        double radians;
        int32_t angle;
    };
    const Case cases[] = {
        {0.0, 0},
        {M_PI / 2, 16383},  // trunc(1.5707963 * 10430.378)
        {-M_PI / 2, 65536 - 16383},
        {2 * M_PI, 65535 & 0xFFFF},
        {1e30,
         static_cast<int32_t>(static_cast<int64_t>(std::fmod(std::trunc(1e30 * 10430.3779296875), 65536.0)) & 0xFFFF)},
    };
    for (const Case& c : cases) EXPECT_EQ(RadianToAngle(c.radians), c.angle) << c.radians;
    EXPECT_EQ(RadianToAngle(NAN), 0);
    EXPECT_EQ(DegreeToAngle(90), 16384);
    EXPECT_EQ(DegreeToAngle(22), 4004);
    EXPECT_EQ(DegreeToAngle(-90), -16384);
    EXPECT_EQ(DegreeToAngle(1), 182);
}

}  // namespace
