// Shot patterns among ids 70 to 126: aimed and ring-shaped volleys, side
// sprays, streams with sparks, single emitters on a period, a warning mark
// and a lane sniper. The suffix names the banks whose rows call a handler
// (none: every bank).
#pragma once

#include <cstdint>

void Pattern72Normal(int32_t slot, int32_t part);
void Pattern72Easy(int32_t slot, int32_t part);
void Pattern72Hard(int32_t slot, int32_t part);
void Pattern73Normal(int32_t slot, int32_t part);
void Pattern73Easy(int32_t slot, int32_t part);
void Pattern73Hard(int32_t slot, int32_t part);
void Pattern74Normal(int32_t slot, int32_t part);
void Pattern74Easy(int32_t slot, int32_t part);
void Pattern74Hard(int32_t slot, int32_t part);
void Pattern81(int32_t slot, int32_t part);
void Pattern83Normal(int32_t slot, int32_t part);
void Pattern83Easy(int32_t slot, int32_t part);
void Pattern83Hard(int32_t slot, int32_t part);
void Pattern84Normal(int32_t slot, int32_t part);
void Pattern84Easy(int32_t slot, int32_t part);
void Pattern84Hard(int32_t slot, int32_t part);
void Pattern85Normal(int32_t slot, int32_t part);
void Pattern85Easy(int32_t slot, int32_t part);
void Pattern85Hard(int32_t slot, int32_t part);
void Pattern87Normal(int32_t slot, int32_t part);
void Pattern87Easy(int32_t slot, int32_t part);
void Pattern87Hard(int32_t slot, int32_t part);
void Pattern99(int32_t slot, int32_t part);
void Pattern111(int32_t slot, int32_t part);
void Pattern114Normal(int32_t slot, int32_t part);
void Pattern114Easy(int32_t slot, int32_t part);
void Pattern114Hard(int32_t slot, int32_t part);
void Pattern124Normal(int32_t slot, int32_t part);
void Pattern124Easy(int32_t slot, int32_t part);
void Pattern124Hard(int32_t slot, int32_t part);
