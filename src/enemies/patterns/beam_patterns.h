// Beam patterns among ids 70 to 126: a charged beam (70) and its fade (71),
// a swinging beam that detonates its object on contact (90), a short beam
// along the body (97) and a flickering beam at random angles (110). Beams
// live for one frame: each handler registers its beam every frame it is to
// exist. The suffix names the banks whose rows call a handler (none: every
// bank).
#pragma once

#include <cstdint>

void Pattern70NormalHard(int32_t slot, int32_t part);
void Pattern70Easy(int32_t slot, int32_t part);
void Pattern71(int32_t slot, int32_t part);
void Pattern90(int32_t slot, int32_t part);
void Pattern97(int32_t slot, int32_t part);
void Pattern110(int32_t slot, int32_t part);
