// The last rival, tilia: her three action lists, her choosers (codes 100
// to 102), the special of her last list (codes 59 to 62: the glide to the
// top, the cut-in and the turning kaleidoscope of beams) and her drawing.
// Her update routine, remap, entry and ordinary actions are in
// stage7_rival.*.
#pragma once

#include <cstdint>

#include "rivals/actor_pool.h"

// Each list routine clears the 30 entries, then writes entries 0 to 28.
void SetActionListTilia1(ActorSlot* slot);
void SetActionListTilia2(ActorSlot* slot);
void SetActionListTilia3(ActorSlot* slot);

// Runs chooser `code` (100, 101 or 102) for one call.
void TiliaChoose(int32_t slot, int32_t code);
// Runs special action `code` (59 to 62, as the remap left it) for one call.
void TiliaSpecial(int32_t slot, int32_t code);

// Draws her from the rival sheet by action, frame and heading.
void DrawTilia(int32_t slot);
