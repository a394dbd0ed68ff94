// The firing patterns among ids 1 to 69: periodic shots, fans, rings,
// random sprays, volleys from the right edge, a heavy-shot fountain, a
// rotating beam and a stream of child objects. One handler per adjusted
// id; the suffix names the banks whose rows call it (none: every bank).
// The rows are in patterns.cpp.
#pragma once

#include <cstdint>

// Each handler reads its slot and part through GetEmitter, tests the slot's frame, and spawns from
// that snapshot. Nothing is kept between calls, so the frame alone decides when a pattern fires,
// and a second call on the same frame fires again. Slot and part index the arrays unchecked and
// must be valid.
void Pattern1Normal(int32_t slot, int32_t part);
void Pattern2Normal(int32_t slot, int32_t part);  // also id 3
void Pattern4Normal(int32_t slot, int32_t part);
// No period test: a beam is registered on every call, kind 5 on frames 0 to 2, kind 6 on 3 to 5,
// and so on.
void Pattern5Normal(int32_t slot, int32_t part);
void Pattern21Normal(int32_t slot, int32_t part);
void Pattern21Easy(int32_t slot, int32_t part);
void Pattern21Hard(int32_t slot, int32_t part);
void Pattern22Normal(int32_t slot, int32_t part);
void Pattern22Easy(int32_t slot, int32_t part);
void Pattern22Hard(int32_t slot, int32_t part);
void Pattern23Normal(int32_t slot, int32_t part);
void Pattern23Easy(int32_t slot, int32_t part);
void Pattern23Hard(int32_t slot, int32_t part);
// At frame 80 the aimed shot fires; at 160 both periods match and the heavy ring wins.
void Pattern24Normal(int32_t slot, int32_t part);
void Pattern24Easy(int32_t slot, int32_t part);
void Pattern24Hard(int32_t slot, int32_t part);
void Pattern25Normal(int32_t slot, int32_t part);
void Pattern25Easy(int32_t slot, int32_t part);
void Pattern25Hard(int32_t slot, int32_t part);
// The sound sits inside the stream's test, so it needs a multiple of both 5 and 12: every 60
// frames here.
void Pattern30Normal(int32_t slot, int32_t part);
void Pattern30Easy(int32_t slot, int32_t part);
void Pattern30Hard(int32_t slot, int32_t part);
void Pattern32Normal(int32_t slot, int32_t part);
void Pattern32Easy(int32_t slot, int32_t part);
void Pattern32Hard(int32_t slot, int32_t part);
void Pattern33(int32_t slot, int32_t part);
void Pattern34Normal(int32_t slot, int32_t part);
void Pattern34Easy(int32_t slot, int32_t part);
void Pattern34Hard(int32_t slot, int32_t part);
void Pattern35Normal(int32_t slot, int32_t part);
void Pattern35Easy(int32_t slot, int32_t part);
void Pattern35Hard(int32_t slot, int32_t part);
void Pattern36Normal(int32_t slot, int32_t part);
void Pattern36Easy(int32_t slot, int32_t part);
void Pattern36Hard(int32_t slot, int32_t part);
// Frames 0 to 300 fire from the bottom, 400 to 700 from the top.
void Pattern37NormalEasy(int32_t slot, int32_t part);
void Pattern37Hard(int32_t slot, int32_t part);
void Pattern38NormalEasy(int32_t slot, int32_t part);
void Pattern38Hard(int32_t slot, int32_t part);
void Pattern41Normal(int32_t slot, int32_t part);
void Pattern41Easy(int32_t slot, int32_t part);
void Pattern41Hard(int32_t slot, int32_t part);
void Pattern42Normal(int32_t slot, int32_t part);
void Pattern42Easy(int32_t slot, int32_t part);
void Pattern42Hard(int32_t slot, int32_t part);
void Pattern44Normal(int32_t slot, int32_t part);
void Pattern44Easy(int32_t slot, int32_t part);
void Pattern44Hard(int32_t slot, int32_t part);
void Pattern47Normal(int32_t slot, int32_t part);
void Pattern47Easy(int32_t slot, int32_t part);
void Pattern47Hard(int32_t slot, int32_t part);
// The longest period is tested first, since 120 and 80 are multiples of 40 and would otherwise
// never be reached. Frame 40 takes the third point, 80 the second, 120 the first.
void Pattern50Normal(int32_t slot, int32_t part);
void Pattern50Easy(int32_t slot, int32_t part);
void Pattern50Hard(int32_t slot, int32_t part);
void Pattern51Normal(int32_t slot, int32_t part);
void Pattern51Easy(int32_t slot, int32_t part);
void Pattern51Hard(int32_t slot, int32_t part);
void Pattern52Normal(int32_t slot, int32_t part);
void Pattern52Easy(int32_t slot, int32_t part);
void Pattern52Hard(int32_t slot, int32_t part);
void Pattern53Normal(int32_t slot, int32_t part);
void Pattern53Easy(int32_t slot, int32_t part);
void Pattern53Hard(int32_t slot, int32_t part);
// Fires once per step, at frame 50 exactly, with speeds from 4 to 7.
void Pattern54Normal(int32_t slot, int32_t part);
void Pattern54Easy(int32_t slot, int32_t part);
void Pattern54Hard(int32_t slot, int32_t part);
void Pattern56(int32_t slot, int32_t part);
void Pattern57(int32_t slot, int32_t part);
// Both bounds are exclusive, so children come at frames 260 to 340, nine attempts in all.
void Pattern59(int32_t slot, int32_t part);
void Pattern64Normal(int32_t slot, int32_t part);
void Pattern64Easy(int32_t slot, int32_t part);
void Pattern64Hard(int32_t slot, int32_t part);
void Pattern65Normal(int32_t slot, int32_t part);
void Pattern65Easy(int32_t slot, int32_t part);
void Pattern65Hard(int32_t slot, int32_t part);
