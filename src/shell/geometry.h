// Shared geometry and number helpers. Positions are f32 pixels, y down;
// angles are radians, 0 right and pi/2 down.
#pragma once

#include <cstdint>

// Single-precision pi and 2 pi (bits 0x40490FDB and 0x40C90FDB).
constexpr float PI_F = 3.14159274f;
constexpr float TWO_PI_F = 6.28318548f;

// {halfWidth, halfHeight, radius}: a radius above 0 is a circle (tested as a
// square against circles); a half-width above 0 a box turned by its owner's
// angle; neither never hits.
struct HitShape {
    float halfWidth;
    float halfHeight;
    float radius;
};

// x' = x cos - y sin, y' = x sin + y cos (clockwise on screen).
void RotateVector(float vector[2], double angle);
// Brings an angle into [-pi, pi] by steps of 2 pi; pi and -pi stay. Large
// angles end exactly where the steps would, however many. A value that is
// not finite becomes 0; one so large that a step does not change it is
// reduced by the remainder of a division first, so the loop always ends.
void WrapAngle(float& angle);
// Turns angle toward target by at most step, the short way round.
void TurnToward(float& angle, float target, float step);
// Adds the polar vector (angle2, length2) to polar {angle, length}.
void PolarAdd(double polar[2], double angle2, double length2);
bool HitTestShapes(const float positionA[2], const float positionB[2], const HitShape& shapeA, const HitShape& shapeB,
                   float angleA, float angleB);
// 1.0 when segment p0-p1 crosses or touches segment p2-p3, else 0.0.
double TestSegmentsCross(const float p0[2], const float p1[2], const float p2[2], const float p3[2]);
int32_t CountDecimalDigits(int32_t n);
// Digit k of n, counting from 1 for the units.
int32_t GetDecimalDigit(int32_t n, int32_t k);
