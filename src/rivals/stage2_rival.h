// The stage-2 rival, pel (actor type ACTOR_PEL in slot 0). She comes in
// from the right edge, then alternates random glides that scatter heavy
// shots with aimed attacks: a heavy stream or a tracking stream of shots,
// a double charge shot, and from 3000 hit points down a slowly turning
// special that opens mirrored fans around a large shot. One list serves
// every difficulty; the clamp keeps her in the field.
#pragma once

#include <cstdint>

#include "rivals/actor_pool.h"

// Her codes: the actions, then the entry and the choosers of actor_pool.h.
enum PelAction : int32_t {
    PEL_GLIDE = 1,            // glide to a random point, scattering heavy shots
    PEL_AIM = 2,              // turn to the heroine, then pick a stream
    PEL_HEAVY_STREAM = 3,     // heavy shots along the aim
    PEL_TRACKING_STREAM = 4,  // shots while turning after the heroine
    PEL_DOUBLE_CHARGE = 10,   // two charged heavy shots
    PEL_SPECIAL = 20,         // the turning fans and the large shot
};

// Writes her one list (the same on every difficulty).
void SetActionListPel(ActorSlot* slot);
// One call per play frame: the frame script of her action, then her tail.
void UpdatePel(int32_t slot);
// Draws her from the rival sheet: flying cells while she glides or enters,
// turned toward her heading while she attacks.
void DrawPel(int32_t slot);
