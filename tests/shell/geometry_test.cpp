/*
 * Checks the angle, rotation, hit-test, segment and digit helpers one by one, mostly through
 * tables of inputs and expected results. Angle results are compared for exact equality, so the
 * expected values are built with the same double arithmetic and narrowing to float as the stepwise
 * wrap. The rotation and polar checks go through trigonometry and allow a small tolerance instead.
 * The tests share no state and can run in any order.
 */
#include "shell/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Geometry, WrapAngle)
{
    struct Case {
        float in;
        float out;
    };
    // Both ends of the range stay as they are, so pi is not turned into -pi. 20 takes three steps,
    // 13.717, 7.434 and 1.150, each narrowed before the next.
    const Case cases[] = {
        {3.5f, static_cast<float>(3.5 - 6.2831855f)},
        {PI_F, PI_F},
        {-PI_F, -PI_F},
        {-7.0f, static_cast<float>(-7.0 + 6.2831855f)},
        {0.25f, 0.25f},
        {20.0f, static_cast<float>(static_cast<float>(static_cast<float>(20.0 - TWO_PI_F) - TWO_PI_F) - TWO_PI_F)},
    };
    for (const Case& c : cases) {
        float a = c.in;
        WrapAngle(a);
        EXPECT_EQ(a, c.out) << c.in;
    }
    // Large angles land exactly where the plain loop of steps lands, every
    // step rounded to a float, however far that is from the true remainder.
    auto stepByStep = [](float a) {
        while (a < -PI_F || a > PI_F) {
            // Narrowing on every pass is what makes the result differ from a single remainder.
            // Near 4.0e6 floats lie 0.25 apart, so a step there takes off 6.25 rather than
            // 6.2831855.
            if (a > PI_F) a = static_cast<float>(static_cast<double>(a) - TWO_PI_F);
            if (a < -PI_F) a = static_cast<float>(static_cast<double>(a) + TWO_PI_F);
        }
        return a;
    };
    for (float large : {40.0f, 64.0f, 6434.0f, 7000.123f, 123456.789f, -98765.4f, 4.0e6f}) {
        float a = large;
        WrapAngle(a);
        EXPECT_EQ(a, stepByStep(large)) << large;
    }
    // Values that would never leave the loop: not finite, or too large for
    // a subtraction of 2 pi to change them.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity(), 1e30f, -3e38f}) {
        float a = bad;
        WrapAngle(a);
        // A NaN result fails both comparisons, so this rejects it as well as values out of range.
        EXPECT_TRUE(a >= -PI_F && a <= PI_F) << bad;
    }
}

TEST(Geometry, TurnToward)
{
    // The short way through pi; the result is not wrapped again.
    float a = 3.0f;
    // The plain difference is -6, but going up through pi is only about 0.283, so the angle rises
    // to 3.1.
    TurnToward(a, -3.0f, 0.1f);
    EXPECT_EQ(a, static_cast<float>(3.0 + 0.1f));
    EXPECT_GT(a, PI_F - 0.1f);
    // Closer than one step: exactly on the target.
    a = 1.0f;
    TurnToward(a, 1.05f, 0.1f);
    EXPECT_EQ(a, 1.05f);
    a = 1.0f;
    TurnToward(a, 0.5f, 0.1f);
    EXPECT_EQ(a, static_cast<float>(1.0 - 0.1f));

    // Angles and targets outside [-pi, pi] are wrapped first: the turn is
    // taken from the wrapped angle, and a near target is the wrapped one.
    struct Case {
        const char* what;
        float angle, target, step;
        float expect;
    };
    const float seven = static_cast<float>(7.0 - TWO_PI_F);                                     // 7 wrapped: 0.71681
    const float minusSeven = static_cast<float>(-7.0 + TWO_PI_F);                               // -0.71681
    const float fourteen = static_cast<float>(static_cast<float>(14.0 - TWO_PI_F) - TWO_PI_F);  // 1.43363
    // With both outside, 7 and -7 wrap to 0.717 and -0.717, so the short way is down and one step
    // gives 0.617.
    const Case cases[] = {
        {"angle above pi", 7.0f, 1.0f, 0.1f, static_cast<float>(seven + 0.1f)},
        {"angle below -pi", -7.0f, -1.0f, 0.1f, static_cast<float>(minusSeven - 0.1f)},
        {"angle two turns up", 14.0f, 0.0f, 0.1f, static_cast<float>(fourteen - 0.1f)},
        {"target above pi, within a step", 0.7f, 7.0f, 0.1f, seven},
        {"target below -pi, within a step", -0.7f, -7.0f, 0.1f, minusSeven},
        {"target above pi, farther", 0.0f, 7.0f, 0.1f, 0.1f},
        {"both outside", 7.0f, -7.0f, 0.1f, static_cast<float>(seven - 0.1f)},
    };
    for (const Case& c : cases) {
        float angle = c.angle;
        TurnToward(angle, c.target, c.step);
        EXPECT_EQ(angle, c.expect) << c.what;
    }
}

TEST(Geometry, RotateAndPolar)
{
    float v[2] = {10, 0};
    // With y pointing down, a positive quarter turn takes (10, 0) to (0, 10).
    RotateVector(v, M_PI / 2);  // clockwise on screen: right turns to down
    EXPECT_NEAR(v[0], 0, 1e-5);
    EXPECT_NEAR(v[1], 10, 1e-5);

    double polar[2] = {0, 3};
    // The pair holds angle, then length. Length 3 along 0 plus length 4 along a quarter turn is
    // the point (3, 4), hence length 5.
    PolarAdd(polar, M_PI / 2, 4);
    EXPECT_NEAR(polar[1], 5, 1e-12);
    EXPECT_NEAR(polar[0], std::atan2(4, 3), 1e-12);
}

TEST(Geometry, HitTestShapes)
{
    struct Case {
        const char* name;
        float a[2], b[2];
        HitShape sa, sb;
        float angleA, angleB;
        bool hit;
    };
    // A shape lists half-width, half-height and radius. Offsets of 19 on both axes hit because
    // each is under 10 + 10, though the centres are about 26.9 apart. The box turned by 45 degrees
    // reaches 14.14 along x, and 14.14 + 10 just covers 24. For the squares apart with the circle
    // on the box, 3 + 1 falls short of 12, but 3 + 10 covers it.
    const Case cases[] = {
        {"circles as squares", {0, 0}, {19, 19}, {0, 0, 10}, {0, 0, 10}, 0, 0, true},
        {"circles apart", {0, 0}, {20.5f, 0}, {0, 0, 10}, {0, 0, 10}, 0, 0, false},
        {"radius 0 and half-width 0 never hits", {0, 0}, {0, 0}, {0, 0, 10}, {0, 5, 0}, 0, 0, false},
        {"boxes touching", {0, 0}, {20, 0}, {10, 10, 0}, {10, 10, 0}, 0, 0, true},
        {"turned box reaches", {0, 0}, {24, 0}, {10, 10, 0}, {10, 10, 0}, static_cast<float>(M_PI / 4), 0, true},
        {"circle against box", {25, 0}, {0, 0}, {0, 0, 5}, {20, 2, 0}, 0, 0, true},
        {"box against circle", {0, 0}, {0, 24}, {20, 2, 0}, {0, 0, 5}, static_cast<float>(M_PI / 2), 0, true},
        {"box against circle, out of reach",
         {0, 0},
         {0, 25.5f},
         {20, 2, 0},
         {0, 0, 5},
         static_cast<float>(M_PI / 2),
         0,
         false},
        {"box of no height", {0, 0}, {0, 0}, {10, 0, 0}, {10, 10, 0}, 0, 0, true},
        // Shapes with both: a failed square test goes on to the boxes.
        {"squares apart, boxes touching", {0, 0}, {20, 0}, {10, 10, 1}, {10, 10, 1}, 0, 0, true},
        {"squares apart, circle on box", {0, 0}, {12, 0}, {0, 0, 3}, {10, 10, 1}, 0, 0, true},
        {"squares apart, box on circle", {0, 0}, {12, 0}, {10, 10, 1}, {0, 0, 3}, 0, 0, true},
        {"squares and boxes apart", {0, 0}, {21, 0}, {10, 10, 1}, {10, 10, 1}, 0, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(HitTestShapes(c.a, c.b, c.sa, c.sb, c.angleA, c.angleB), c.hit) << c.name;
}

TEST(Geometry, SegmentsCross)
{
    struct Case {
        const char* name;
        float p0[2], p1[2], p2[2], p3[2];
        double result;
    };
    // Sharing one end point counts as crossing. For segments on one line, 1.0 does not prove a
    // common point: x from 0 to 1 and from 5 to 6 still gives it.
    const Case cases[] = {
        {"crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, 1.0},
        {"apart", {0, 0}, {1, 1}, {5, 0}, {6, -1}, 0.0},
        {"touching at an end", {0, 0}, {10, 0}, {10, 0}, {10, 10}, 1.0},
        {"collinear and apart still cross", {0, 0}, {1, 0}, {5, 0}, {6, 0}, 1.0},
    };
    for (const Case& c : cases) EXPECT_EQ(TestSegmentsCross(c.p0, c.p1, c.p2, c.p3), c.result) << c.name;
}

TEST(Geometry, Digits)
{
    EXPECT_EQ(CountDecimalDigits(0), 1);
    EXPECT_EQ(CountDecimalDigits(10), 2);
    EXPECT_EQ(CountDecimalDigits(1234), 4);
    EXPECT_EQ(CountDecimalDigits(-5), 1);
    EXPECT_EQ(CountDecimalDigits(2147483647), 10);
    // Places count from 1 at the units, so place 3 of 1234 is the hundreds digit.
    EXPECT_EQ(GetDecimalDigit(1234, 3), 2);
    EXPECT_EQ(GetDecimalDigit(1234, 1), 4);
    EXPECT_EQ(GetDecimalDigit(2147483647, 10), 2);
    // The digit keeps the sign of the number, as C++ division and remainder do: -1234 / 10 is
    // -123, and -123 % 10 is -3. A caller that uses the digit as an index has to allow for that.
    EXPECT_EQ(GetDecimalDigit(-1234, 2), -3);
}

}  // namespace
