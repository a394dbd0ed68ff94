// Matrix and vector maths of the 3D side, in Direct3D's conventions: a
// left-handed world (x right, y up, +z into the screen), row vectors
// (p' = p * M, so M = A * B applies A first) and clip depth 0..1.
// Internal to the kit.
#pragma once

#include <cmath>

#include "kit/types.h"

struct KitMatrix {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    friend bool operator==(const KitMatrix&, const KitMatrix&) = default;
};

inline KitMatrix KitMatrixMultiply(const KitMatrix& a, const KitMatrix& b)
{
    KitMatrix out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += static_cast<double>(a.m[r][k]) * b.m[k][c];
            out.m[r][c] = static_cast<float>(sum);
        }
    }
    return out;
}

inline KitMatrix KitMatrixTranslation(float x, float y, float z)
{
    KitMatrix out;
    out.m[3][0] = x;
    out.m[3][1] = y;
    out.m[3][2] = z;
    return out;
}

inline KitMatrix KitMatrixScaling(float x, float y, float z)
{
    KitMatrix out;
    out.m[0][0] = x;
    out.m[1][1] = y;
    out.m[2][2] = z;
    return out;
}

// Kit angle units (65536 a turn, negative taken modulo a turn) to radians.
inline double KitAngleToRadians(int32_t angle)
{
    return static_cast<double>(angle & 0xFFFF) * (2.0 * M_PI / KIT_ANGLE_TURN);
}

// Rotations as Direct3D builds them: a positive angle about x turns +y
// toward +z, about y turns +z toward +x, about z turns +x toward +y.
inline KitMatrix KitMatrixRotationX(double radians)
{
    KitMatrix out;
    float c = static_cast<float>(std::cos(radians));
    float s = static_cast<float>(std::sin(radians));
    out.m[1][1] = c;
    out.m[1][2] = s;
    out.m[2][1] = -s;
    out.m[2][2] = c;
    return out;
}

inline KitMatrix KitMatrixRotationY(double radians)
{
    KitMatrix out;
    float c = static_cast<float>(std::cos(radians));
    float s = static_cast<float>(std::sin(radians));
    out.m[0][0] = c;
    out.m[0][2] = -s;
    out.m[2][0] = s;
    out.m[2][2] = c;
    return out;
}

inline KitMatrix KitMatrixRotationZ(double radians)
{
    KitMatrix out;
    float c = static_cast<float>(std::cos(radians));
    float s = static_cast<float>(std::sin(radians));
    out.m[0][0] = c;
    out.m[0][1] = s;
    out.m[1][0] = -s;
    out.m[1][1] = c;
    return out;
}

// Left-handed perspective: x and y scaled by the field of view, view depth
// near..far mapped to clip depth 0..1, w = view depth.
inline KitMatrix KitMatrixPerspective(double fovRadians, double aspect, double nearZ, double farZ)
{
    KitMatrix out;
    double yScale = 1.0 / std::tan(fovRadians / 2.0);
    double xScale = yScale / aspect;
    double depth = farZ - nearZ;
    out.m[0][0] = static_cast<float>(xScale);
    out.m[1][1] = static_cast<float>(yScale);
    out.m[2][2] = static_cast<float>(farZ / depth);
    out.m[2][3] = 1.0f;
    out.m[3][2] = static_cast<float>(-nearZ * farZ / depth);
    out.m[3][3] = 0.0f;
    return out;
}

inline KitVector3 KitTransformPoint(const KitVector3& p, const KitMatrix& m, float* w = nullptr)
{
    double x = static_cast<double>(p.x) * m.m[0][0] + static_cast<double>(p.y) * m.m[1][0] +
               static_cast<double>(p.z) * m.m[2][0] + m.m[3][0];
    double y = static_cast<double>(p.x) * m.m[0][1] + static_cast<double>(p.y) * m.m[1][1] +
               static_cast<double>(p.z) * m.m[2][1] + m.m[3][1];
    double z = static_cast<double>(p.x) * m.m[0][2] + static_cast<double>(p.y) * m.m[1][2] +
               static_cast<double>(p.z) * m.m[2][2] + m.m[3][2];
    if (w) {
        *w = static_cast<float>(static_cast<double>(p.x) * m.m[0][3] + static_cast<double>(p.y) * m.m[1][3] +
                                static_cast<double>(p.z) * m.m[2][3] + m.m[3][3]);
    }
    return KitVector3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// Direction only (no translation).
inline KitVector3 KitTransformNormal(const KitVector3& v, const KitMatrix& m)
{
    return KitVector3{v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
                      v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
                      v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

inline KitVector3 KitSub(const KitVector3& a, const KitVector3& b)
{
    return KitVector3{a.x - b.x, a.y - b.y, a.z - b.z};
}

inline double KitDot(const KitVector3& a, const KitVector3& b)
{
    return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z;
}

inline KitVector3 KitCross(const KitVector3& a, const KitVector3& b)
{
    return KitVector3{static_cast<float>(static_cast<double>(a.y) * b.z - static_cast<double>(a.z) * b.y),
                      static_cast<float>(static_cast<double>(a.z) * b.x - static_cast<double>(a.x) * b.z),
                      static_cast<float>(static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x)};
}

inline double KitLength(const KitVector3& v)
{
    return std::sqrt(KitDot(v, v));
}

// Unit vector, or false (v untouched) for a zero or non-finite one.
inline bool KitNormalize(KitVector3& v)
{
    double length = KitLength(v);
    if (!(length > 1e-12) || !std::isfinite(length)) return false;
    v = KitVector3{static_cast<float>(v.x / length), static_cast<float>(v.y / length),
                   static_cast<float>(v.z / length)};
    return true;
}
