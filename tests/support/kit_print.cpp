/*
 * Prints a rectangle's edges in braces: left, top, right, bottom.
 */
#include "support/kit_print.h"

void PrintTo(const KitRect& rect, std::ostream* os)
{
    *os << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << "}";
}
