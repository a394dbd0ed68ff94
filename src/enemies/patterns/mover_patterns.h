// Patterns among ids 70 to 126 that move, turn or mark their own object:
// drifting gunners (91, 92), a spinning stream (96), targetability
// switches (100, 101) and two bouncing movers (125, 126). They act after
// the object has been posed, so its parts keep this frame's pose. The
// suffix names the banks whose rows call a handler (none: every bank).
#pragma once

#include <cstdint>

void Pattern91Normal(int32_t slot, int32_t part);
void Pattern91Easy(int32_t slot, int32_t part);
void Pattern91Hard(int32_t slot, int32_t part);
void Pattern92(int32_t slot, int32_t part);
void Pattern96Normal(int32_t slot, int32_t part);
void Pattern96Easy(int32_t slot, int32_t part);
void Pattern96Hard(int32_t slot, int32_t part);
void Pattern100(int32_t slot, int32_t part);
void Pattern101(int32_t slot, int32_t part);
void Pattern125(int32_t slot, int32_t part);
void Pattern126(int32_t slot, int32_t part);
