// A test of the build itself: a float the code stores and reads back is the
// rounded float, whatever the optimiser does. Replays depend on it: a pose
// whose joints each round to float lands an ulp away when an intermediate
// rounding is lost, and hits, aim points and solids read the pose. GCC 12's
// basic-block vectoriser loses it (see the flags in CMakeLists.txt), so this
// file is compiled at the release optimisation level in every build.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <vector>

namespace {

// Two joint steps of a part, as ComputePartTransform adds them: each sum is
// formed in double and stored to the float pair before the next one.
__attribute__((noinline)) void AddTwoSteps(float xy[2], double a0, double a1, double b0, double b1)
{
    xy[0] = static_cast<float>(xy[0] + a0);
    xy[1] = static_cast<float>(xy[1] + a1);
    xy[0] = static_cast<float>(xy[0] + b0);
    xy[1] = static_cast<float>(xy[1] + b1);
}

// The same for many pairs, in a loop the loop vectoriser takes.
__attribute__((noinline)) void AddTwoStepsToEach(float* xy, const double* a, const double* b, int pairs)
{
    for (int i = 0; i < pairs; ++i) {
        xy[2 * i] = static_cast<float>(xy[2 * i] + a[2 * i]);
        xy[2 * i + 1] = static_cast<float>(xy[2 * i + 1] + a[2 * i + 1]);
        xy[2 * i] = static_cast<float>(xy[2 * i] + b[2 * i]);
        xy[2 * i + 1] = static_cast<float>(xy[2 * i + 1] + b[2 * i + 1]);
    }
}

// In every case the two additions rounded one at a time give another float
// than their unrounded sum would.
struct Case {
    float x, y;
    double a0, a1, b0, b1;
    float x2, y2;
};
const Case kCases[] = {
    // Each addition is below half an ulp and rounds back to the start.
    {0.1f, 0.2f, 3e-9, 6e-9, 3e-9, 6e-9, 0x1.99999ap-4f, 0x1.99999ap-3f},
    {-0.1f, -0.2f, -3e-9, -6e-9, -3e-9, -6e-9, -0x1.99999ap-4f, -0x1.99999ap-3f},
    // The first rounds up a whole ulp, the second takes a third of one back
    // and rounds up again.
    {1.0f, 2.0f, 7e-8, 1.4e-7, -4e-8, -8e-8, 0x1.000002p+0f, 0x1.000002p+1f},
};

TEST(FloatStores, EachStoreRoundsToFloat)
{
    for (const Case& c : kCases) {
        // Read through volatiles: the compiler must not fold the sums.
        volatile double a0 = c.a0;
        volatile double a1 = c.a1;
        volatile double b0 = c.b0;
        volatile double b1 = c.b1;
        float xy[2] = {c.x, c.y};
        AddTwoSteps(xy, a0, a1, b0, b1);
        char text[64];
        std::snprintf(text, sizeof text, "%a %a", static_cast<double>(xy[0]), static_cast<double>(xy[1]));
        EXPECT_EQ(xy[0], c.x2) << "from " << c.x << ": " << text;
        EXPECT_EQ(xy[1], c.y2) << "from " << c.y << ": " << text;
    }
}

TEST(FloatStores, EachStoreRoundsToFloatInAVectorisedLoop)
{
    constexpr int kPairs = 48;
    std::vector<float> xy;
    std::vector<double> a;
    std::vector<double> b;
    for (int i = 0; i < kPairs; ++i) {
        const Case& c = kCases[i % std::size(kCases)];
        xy.insert(xy.end(), {c.x, c.y});
        a.insert(a.end(), {c.a0, c.a1});
        b.insert(b.end(), {c.b0, c.b1});
    }
    volatile int pairs = kPairs;  // a count the compiler cannot unroll by
    AddTwoStepsToEach(xy.data(), a.data(), b.data(), pairs);
    for (int i = 0; i < kPairs; ++i) {
        const Case& c = kCases[i % std::size(kCases)];
        EXPECT_EQ(xy[2 * i], c.x2) << "pair " << i;
        EXPECT_EQ(xy[2 * i + 1], c.y2) << "pair " << i;
    }
}

}  // namespace
