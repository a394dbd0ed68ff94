// The last rival, tilia (actor type ACTOR_TILIA in slot 0): her update
// routine with its difficulty remap and tail, her entry (the cut-scene that
// takes the heroine off the field and the fly-in that brings them both
// back) and every ordinary action her lists reach: glides and dashes in the
// right half of the field, rings, fans, volleys, rain and bolts from the
// right edge, aimed shots from the field's edge points and a charged giant
// laser. Her lists, choosers, special and drawing are in stage7_rival_lists.*.
#pragma once

#include <cstdint>

// Her codes: the list codes and the variants the remap runs (the comments
// name the difficulty of each variant).
enum TiliaAction : int32_t {
    TILIA_GLIDE = 1,              // glide to a random point of the right half
    TILIA_DASH_RING = 2,          // three dashes, each with a ring of shots
    TILIA_STAR = 10,              // a star of heavy shots
    TILIA_CROSSED_FANS = 25,      // two fans, one opening each way
    TILIA_VOLLEYS = 26,           // NORMAL: scattered volleys
    TILIA_VOLLEYS_HARD = 27,      //
    TILIA_VOLLEYS_EASY = 28,      //
    TILIA_RAIN = 35,              // NORMAL: rain from the right edge
    TILIA_RAIN_HARD = 36,         //
    TILIA_RAIN_EASY = 37,         //
    TILIA_BOLTS = 45,             // NORMAL: bolts from the right edge
    TILIA_BOLTS_HARD = 46,        //
    TILIA_BOLTS_EASY = 47,        //
    TILIA_HOPS = 55,              // NORMAL and EASY: hop and fire
    TILIA_HOPS_HARD = 56,         //
    TILIA_SPECIAL_GLIDE = 59,     // the special's glide to the top
    TILIA_SPECIAL_EASY = 60,      //
    TILIA_SPECIAL_HARD = 61,      //
    TILIA_SPECIAL = 62,           // NORMAL: the cut-in special
    TILIA_EDGE_CANNON_EASY = 70,  // also a list code of its own
    TILIA_EDGE_CANNON = 71,       // NORMAL: shots from the field's edge points
    TILIA_EDGE_CANNON_HARD = 72,  //
    TILIA_LASER_EASY = 80,        //
    TILIA_LASER_HARD = 81,        //
    TILIA_LASER = 82,             // NORMAL: the charged giant laser
};

// The hit radius she has outside her entry, edge barrages and special.
constexpr float TILIA_HIT_RADIUS = 40;

// The code that runs for a list or chooser code on the current Difficulty
// (NORMAL's for a value outside 0 to 2). No code it returns is itself
// replaced, so a second pass changes nothing.
int32_t RemapTiliaAction(int32_t code);

// One call per play frame: the remap written back into action, the frame
// script of that code (the choosers and the special through
// stage7_rival_lists.h), then the tail: the jump of a negative code and the
// life count, wrapping above 1000 to 1. She is never clamped to the field.
void UpdateTilia(int32_t slot);
