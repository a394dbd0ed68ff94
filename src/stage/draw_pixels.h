// Float-to-pixel conversion for the stage's sprite drawing: truncation
// toward zero, as every conversion of the game. A value that is not finite,
// or lies outside the i32 range, has no pixel; the sprite that needs it is
// not drawn (its conversion would be undefined).
#pragma once

#include <cstdint>

#include "kit/kit.h"

inline bool TruncToPixel(double value, int32_t& pixel)
{
    if (!(value > -2147483649.0 && value < 2147483648.0)) return false;
    pixel = static_cast<int32_t>(value);
    return true;
}

// {left, top, right, bottom} of four values; false when one has no pixel.
inline bool TruncToRect(double left, double top, double right, double bottom, KitRect& rect)
{
    return TruncToPixel(left, rect.left) && TruncToPixel(top, rect.top) && TruncToPixel(right, rect.right) &&
           TruncToPixel(bottom, rect.bottom);
}
