// What the two files of the stage-6 rival share: owner codes, the
// difficulty pick, the points of the offset-placed parts and the
// truncated destination rectangles.
#pragma once

#include <cstdint>

#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "stage/game_state.h"

namespace harvo {

inline int32_t OwnerOf(int32_t slot)
{
    return ACTOR_TARGET_BASE + slot;
}

// The value of the current difficulty; any other value counts as NORMAL.
template <typename T>
T ByDifficulty(T easy, T normal, T hard)
{
    if (Difficulty == DIFFICULTY_EASY) return easy;
    if (Difficulty == DIFFICULTY_HARD) return hard;
    return normal;
}

struct Point {
    float x;
    float y;
};

// Truncation toward zero; a value outside the i32 range (never a position
// in the field) gives 0.
inline int32_t TruncateEdge(double value)
{
    if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
    return static_cast<int32_t>(value);
}

// The rectangle of half sizes (hw, hh) about (cx, cy), each edge truncated
// on its own.
inline KitRect CentredRect(double cx, double cy, double hw, double hh)
{
    return {TruncateEdge(cx - hw), TruncateEdge(cy - hh), TruncateEdge(cx + hw), TruncateEdge(cy + hh)};
}

}  // namespace harvo
