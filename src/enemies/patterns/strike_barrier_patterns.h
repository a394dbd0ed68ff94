// The lightning strike (58), which sends the objects near it into step 5
// of their programs, and the barrier that breaks when the heroine touches
// it (67). One handler serves every bank.
#pragma once

#include <cstdint>

// The step a struck object jumps to, the hit points it gets there, and the
// bodies that a strike converts.
constexpr int32_t STRIKE_STEP = 5;
constexpr int32_t STRUCK_HP = 30;
constexpr int32_t STRIKE_BODY_FIRST = 51;
constexpr int32_t STRIKE_BODY_LAST = 53;

void Pattern58(int32_t slot, int32_t part);
void Pattern67(int32_t slot, int32_t part);
