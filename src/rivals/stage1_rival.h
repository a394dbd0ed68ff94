// The stage-1 rival, tamo (actor type ACTOR_TAMO in slot 0). She drops in
// from the top, then glides between random points of the right part of
// the field scattering shots, sprays heavy shots upward, fires rings and
// spirals, and at 3000 hit points or less turns to her special attack; her
// choosers pick the branches of her list at random. The clamp keeps her in
// the field.
#pragma once

#include <cstdint>

#include "rivals/actor_pool.h"

// Her codes: the actions, then the entry and the choosers of actor_pool.h.
enum TamoAction : int32_t {
    TAMO_GLIDE = 1,          // glide to a random point, scattering shots
    TAMO_SPRAY = 2,          // heavy shots sprayed upward
    TAMO_RING = 3,           // a ring of heavy shots
    TAMO_SHOT_RING = 5,      // a ring of alternating shots
    TAMO_TURNING_RINGS = 6,  // rings that turn a little each time
    TAMO_SPIRAL = 7,         // a double spiral
    TAMO_SPECIAL = 10,       // the large shot and the flash
};

// Writes the list of the current Difficulty (all 0 for any other value:
// code 0 has no frame script, so she would stand after her entry).
void SetActionListTamo(ActorSlot* slot);
// One call per play frame: the frame script of her action, then her tail.
void UpdateTamo(int32_t slot);
// Draws her from the rival sheet by her action, t and heading.
void DrawTamo(int32_t slot);
