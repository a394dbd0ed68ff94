// The last rival, tilia: her three action lists, her choosers (codes 100
// to 102), the special of her last list (codes 59 to 62: the glide to the
// top, the cut-in and the turning kaleidoscope of beams) and her drawing.
// Her update routine, remap, entry and ordinary actions are in
// stage7_rival.*.
#pragma once

#include <cstdint>

#include "rivals/actor_pool.h"

// Each list routine clears the 30 entries, then writes entries 0 to 28;
// it changes no other field. List 1 is hers from her creation, list 2
// replaces it at the first chooser 100 that finds hp <= 6000, list 3
// replaces list 2 at the first chooser 101 that finds hp <= 3000.
void SetActionListTilia1(ActorSlot* slot);
void SetActionListTilia2(ActorSlot* slot);
void SetActionListTilia3(ActorSlot* slot);

// Runs chooser `code` (100, 101 or 102) for one call: one RandomInt(0, 300)
// picks 26 (150 or more) or 25 as the next action, the list resuming after
// the chooser once it ends; a hit-point gate that opens (100: hp <= 6000,
// 101: hp <= 3000, 102 has none) throws the choice away and starts the
// next list at entry 0 instead. t = 0 either way.
void TiliaChoose(int32_t slot, int32_t code);

// Runs special action `code` (59 to 62, as the remap left it) for one call.
// 59 glides to (320, 120) in 201 frames; 60 (EASY), 62 (NORMAL) and 61
// (HARD) hold her still for 552 frames behind a cut-in while two sets of
// beam arms turn about her, with random shots and rings of heavy and
// energy sparks. Her hit radius is 0 from the start of 59 to the end of
// the cut-in special, which gives it back (40).
void TiliaSpecial(int32_t slot, int32_t code);

// Draws her from the rival sheet by action, frame and heading: one cell,
// colour 0xFFFFFFFF, blend 1, depth 0. It draws no numbers and changes
// nothing.
void DrawTilia(int32_t slot);
