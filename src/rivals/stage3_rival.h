// The stage-3 rival, rusami (actor type ACTOR_RUSAMI in slot 0), and her
// seven partners (ACTOR_RUSAMI_PARTNER in slots 1 to 7). Right after her
// entry she summons the partners; from then on she only moves and gives
// them new codes, start times, speeds and formation points, and they carry
// out every attack: aimed shots, shots fired backward while they circle
// her, spinning sprays, charged long beams and beams dragged after them.
// The partners cannot be damaged; while they hold a formation they stop the
// heroine's shots like shields. When she falls the partners go with her.
// She is not clamped to the field; the partners are.
#pragma once

#include <cstdint>

#include "rivals/actor_pool.h"

// Her codes: the actions, then the entry and the choosers of actor_pool.h.
enum RusamiAction : int32_t {
    RUSAMI_GLIDE = 1,             // glide to a random point of the right side
    RUSAMI_SUMMON = 2,            // fill slots 1 to 7 with the partners
    RUSAMI_CHASE = 3,             // partners close in on the heroine
    RUSAMI_STAGGERED_CIRCLE = 5,  // partners circle her, staggered
    RUSAMI_RING = 6,              // partners to the ring, spinning sprays
    RUSAMI_BEAMS = 8,             // partners fire charged beams
    RUSAMI_PURSUIT = 11,          // three partners drag beams after the heroine
    RUSAMI_SPRAY = 12,            // partners spray, charge, ring and beam
    RUSAMI_TO_CENTRE = 20,        // glide to the centre
    RUSAMI_GREAT_RING = 21,       // partners to the ring, long sprays and sweeping beams
};

// A partner's codes (it has no list: each leads to the next by itself, and
// rusami sets new ones).
enum RusamiPartnerAction : int32_t {
    PARTNER_FAN_OUT = 99,     // the summoning's fan-out
    PARTNER_CIRCLE = 21,      // circle rusami, firing backward
    PARTNER_AIM = 22,         // one aimed shot
    PARTNER_CLOSE_IN_1 = 11,  // close in on the heroine, then an aimed
    PARTNER_SHOT_1 = 12,      // shot, three rounds (11 .. 16)
    PARTNER_CLOSE_IN_2 = 13,
    PARTNER_SHOT_2 = 14,
    PARTNER_CLOSE_IN_3 = 15,
    PARTNER_SHOT_3 = 16,
    PARTNER_DRAGGED_BEAM = 5,    // a beam dragged behind it after the heroine
    PARTNER_TO_RING = 31,        // to the ring, then ...
    PARTNER_SPIN = 32,           // ... a spinning spray
    PARTNER_TO_GREAT_RING = 61,  // to the ring, then ...
    PARTNER_LONG_SPIN = 62,      // ... a long spinning spray, or
    PARTNER_SWEEP = 63,          // ... a sweeping long beam
    PARTNER_CHARGED_BEAM = 52,   // a charged long beam
    PARTNER_SPRAY = 71,          // a spinning spray, then ...
    PARTNER_RING_BEAM = 72,      // ... a charge, a ring of shots and a long beam
};

// Writes her one list (the same on every difficulty).
void SetActionListRusami(ActorSlot* slot);
// One call per play frame: the frame script of her action, then her tail.
void UpdateRusami(int32_t slot);
// One call per play frame for a partner: its code's frame script, then the
// life count and the clamp. It reads rusami's position in slot 0.
void UpdateRusamiPartner(int32_t slot);
// Draws her from the rival sheet by her action, t and heading.
void DrawRusami(int32_t slot);
// Draws a partner turned by its heading (nothing in code 63).
void DrawRusamiPartner(int32_t slot);
