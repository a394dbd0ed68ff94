// Plain types shared by the kit's game-facing API.
#pragma once

#include <cstdint>
#include <vector>

// Integer rectangle. A left above its right (or a top above its bottom)
// mirrors the picture; the kit never reorders the edges.
struct KitRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const KitRect&, const KitRect&) = default;
};

// A point of the 640 x 480 field, y downwards.
struct KitPoint {
    float x = 0;
    float y = 0;
    friend bool operator==(const KitPoint&, const KitPoint&) = default;
};

struct KitVector3 {
    float x = 0;
    float y = 0;
    float z = 0;
    friend bool operator==(const KitVector3&, const KitVector3&) = default;
};

// A 32-bit picture: pixels are 0xAARRGGBB words (blue, green, red, alpha
// bytes in memory), rows top down, no padding.
struct KitImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

// Handles of kit objects. A handle is a number, never a pointer: a call on
// a released object, or on the none handle (0), is a safe no-op.
#define KIT_DECLARE_HANDLE(Name)                                    \
    struct Name {                                                   \
        uint32_t id = 0;                                            \
        explicit operator bool() const { return id != 0; }          \
        friend bool operator==(const Name&, const Name&) = default; \
    }

KIT_DECLARE_HANDLE(KitTexture);
KIT_DECLARE_HANDLE(KitSurface);
KIT_DECLARE_HANDLE(KitFont);
KIT_DECLARE_HANDLE(KitCamera);
KIT_DECLARE_HANDLE(KitModel);

#undef KIT_DECLARE_HANDLE

// The progress callback that loaders accept; the game always passes none.
using KitProgressCallback = void (*)();

// Kit angles: 65536 units per turn.
constexpr int32_t KIT_ANGLE_TURN = 65536;
