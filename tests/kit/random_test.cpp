#include "kit/random.h"

#include <gtest/gtest.h>

#include <cmath>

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
    RandomSeed(0);
    float v = RandomFloat(-1.0f, 1.0f);
    EXPECT_FLOAT_EQ(v, static_cast<float>(38 * static_cast<double>(1.0f / 32767.0f) * 2.0 - 1.0));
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
