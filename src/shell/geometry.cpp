// Shared geometry and number helpers.
#include "shell/geometry.h"

#include <cmath>

#include "kit/kit.h"

namespace {

// RotateVector by an angle whose cosine and sine are known.
void RotateVectorBy(float vector[2], double c, double s)
{
    double x = vector[0];
    double y = vector[1];
    vector[0] = static_cast<float>(x * c - y * s);
    vector[1] = static_cast<float>(x * s + y * c);
}

}  // namespace

void RotateVector(float vector[2], double angle)
{
    RotateVectorBy(vector, std::cos(angle), std::sin(angle));
}

// The loop below, run step by step, can take millions of steps for a large
// angle. Inside one binade of floats at or above 32, every step subtracts
// the same amount (2 pi rounded to the binade's spacing; never a tie
// there), so a run of steps that stays inside the binade is taken at once
// with exactly the loop's result. Only where a step no longer changes the
// value (from 2^27 on) is the angle reduced another way.
void WrapAngle(float& angle)
{
    if (!std::isfinite(angle)) {
        angle = 0.0f;
        return;
    }
    const double turn = TWO_PI_F;
    while (angle < -PI_F || angle > PI_F) {
        double magnitude = std::fabs(static_cast<double>(angle));
        if (magnitude >= 32.0) {
            int exponent = 0;
            std::frexp(magnitude, &exponent);
            const double low = std::ldexp(1.0, exponent - 1);       // the binade's lowest float
            const double spacing = std::ldexp(1.0, exponent - 24);  // the floats' spacing in it
            const double stride = std::nearbyint(turn / spacing) * spacing;
            if (stride == 0) {
                angle = static_cast<float>(std::fmod(static_cast<double>(angle), turn));
                continue;
            }
            // Steps whose exact difference stays in the binade: each of them
            // lands on magnitude - k * stride.
            double steps = std::floor((magnitude - turn - low) / stride) + 1;
            while (steps > 0 && magnitude - (steps - 1) * stride - turn < low) steps -= 1;
            if (steps > 0) {
                magnitude -= steps * stride;
                angle = static_cast<float>(angle < 0 ? -magnitude : magnitude);
            }
        }
        if (angle > PI_F) angle = static_cast<float>(static_cast<double>(angle) - TWO_PI_F);
        if (angle < -PI_F) angle = static_cast<float>(static_cast<double>(angle) + TWO_PI_F);
    }
}

void TurnToward(float& angle, float target, float step)
{
    WrapAngle(angle);
    WrapAngle(target);
    double d = static_cast<double>(target) - angle;
    if (d > PI_F) {
        d = d - TWO_PI_F;
    } else if (d < -PI_F) {
        d = d + TWO_PI_F;
    }
    if (std::fabs(d) < step) {
        angle = target;
        return;
    }
    if (d > 0) {
        angle = static_cast<float>(static_cast<double>(angle) + step);
    } else if (d < 0) {
        angle = static_cast<float>(static_cast<double>(angle) - step);
    }
}

void PolarAdd(double polar[2], double angle2, double length2)
{
    double x = std::cos(polar[0]) * polar[1] + std::cos(angle2) * length2;
    double y = std::sin(polar[0]) * polar[1] + std::sin(angle2) * length2;
    polar[0] = std::atan2(y, x);
    polar[1] = std::sqrt(x * x + y * y);
}

namespace {

// The closed five-point outline of a box shape, turned and placed: each
// corner as RotateVector turns it, the angle's cosine and sine taken once.
void BoxPolygon(const float position[2], const HitShape& shape, float angle, KitPoint out[5])
{
    const float w = shape.halfWidth;
    const float h = shape.halfHeight;
    const float corners[4][2] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
    const double c = std::cos(static_cast<double>(angle));
    const double s = std::sin(static_cast<double>(angle));
    for (int i = 0; i < 4; ++i) {
        float v[2] = {corners[i][0], corners[i][1]};
        RotateVectorBy(v, c, s);
        out[i].x = static_cast<float>(static_cast<double>(v[0]) + position[0]);
        out[i].y = static_cast<float>(static_cast<double>(v[1]) + position[1]);
    }
    out[4] = out[0];
}

}  // namespace

bool HitTestShapes(const float positionA[2], const float positionB[2], const HitShape& shapeA, const HitShape& shapeB,
                   float angleA, float angleB)
{
    if (shapeA.radius > 0 && shapeB.radius > 0) {
        double r = static_cast<double>(shapeA.radius) + shapeB.radius;
        if (std::fabs(static_cast<double>(positionA[0]) - positionB[0]) <= r &&
            std::fabs(static_cast<double>(positionA[1]) - positionB[1]) <= r) {
            return true;
        }
    }
    if (shapeA.halfWidth > 0 && shapeB.halfWidth > 0) {
        KitPoint a[5];
        KitPoint b[5];
        BoxPolygon(positionA, shapeA, angleA, a);
        BoxPolygon(positionB, shapeB, angleB, b);
        return HitPolygonPolygon(a, 5, b, 5);
    }
    if (shapeA.radius > 0 && shapeB.halfWidth > 0) {
        KitPoint b[5];
        BoxPolygon(positionB, shapeB, angleB, b);
        return HitCirclePolygon(positionA[0], positionA[1], shapeA.radius, b, 5);
    }
    if (shapeB.radius > 0 && shapeA.halfWidth > 0) {
        KitPoint a[5];
        BoxPolygon(positionA, shapeA, angleA, a);
        return HitCirclePolygon(positionB[0], positionB[1], shapeB.radius, a, 5);
    }
    return false;
}

double TestSegmentsCross(const float p0[2], const float p1[2], const float p2[2], const float p3[2])
{
    const double x0 = p0[0], y0 = p0[1], x1 = p1[0], y1 = p1[1];
    const double x2 = p2[0], y2 = p2[1], x3 = p3[0], y3 = p3[1];
    auto sideA = [&](const float p[2]) { return (p[1] - y0) * (x0 - x1) + (x0 - p[0]) * (y0 - y1); };
    auto sideB = [&](const float p[2]) { return (x2 - p[0]) * (y2 - y3) + (p[1] - y2) * (x2 - x3); };
    if (sideA(p3) * sideA(p2) <= 0 && sideB(p1) * sideB(p0) <= 0) return 1.0;
    return 0.0;
}

int32_t CountDecimalDigits(int32_t n)
{
    int32_t digits = 1;
    while (n >= 10) {
        n /= 10;
        digits += 1;
    }
    return digits;
}

int32_t GetDecimalDigit(int32_t n, int32_t k)
{
    int64_t divisor = 1;
    for (int32_t i = 1; i < k && divisor <= INT64_C(10000000000); ++i) divisor *= 10;
    return static_cast<int32_t>((n / divisor) % 10);
}
