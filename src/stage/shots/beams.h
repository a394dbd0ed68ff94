// The beam list: the hit areas of beams and blades. It is emptied at the
// start of every unpaused stage frame and filled again by the emitters, so a
// beam lasts exactly as long as its emitter keeps registering it.
#pragma once

#include <cstdint>

#include "shell/geometry.h"

constexpr int BEAM_COUNT = 50;

// Beam kinds, by emitter. A kind without a row in the defaults table
// stores only the common fields; a kind without a drawing row is not drawn.
enum BeamKind : int32_t {
    BEAM_SHOT_TRAIL_A = 0,  // shots and heavy shots: every two frames the other one
    BEAM_SHOT_TRAIL_B = 1,
    BEAM_SHOT_BLAST = 4,  // no emitter registers it
    BEAM_PATTERN_5 = 5,
    BEAM_PATTERN_6 = 6,
    BEAM_GREAT_CUT = 10,  // the sword hyper
    BEAM_HIGHMAT_HYPER_A = 21,
    BEAM_HIGHMAT_HYPER_B = 22,
    BEAM_TRAP_FIELD = 23,      // overlapping areas hurt a target once per frame
    BEAM_TRAP_FIELD_OFF = 24,  // the trap's other frame pairs
    BEAM_BAZOOKA_HYPER_A = 25,
    BEAM_BAZOOKA_HYPER_B = 26,
    BEAM_EFFECT_17 = 27,
    BEAM_VULCAN_FLASH = 28,
    BEAM_EFFECT_28 = 29,
    BEAM_SWORD_1 = 30,
    BEAM_SWORD_2 = 31,
    BEAM_SWORD_3 = 32,
    BEAM_SWORD_FROM_1 = 33,  // the swing entered from the first
    BEAM_EFFECT_34 = 34,
    BEAM_PATTERN_35 = 35,
    BEAM_PATTERN_36 = 36,
    BEAM_PATTERN_37 = 37,
    BEAM_PATTERN_38 = 38,
    BEAM_BLADE_EVEN = 39,
    BEAM_BLADE_ODD = 40,
    BEAM_PATTERN_45 = 45,  // drawScale drawn at every registration
    BEAM_PATTERN_46 = 46,  // drawScale drawn at every registration
    BEAM_PATTERN_47 = 47,
    BEAM_HYPER_RIFLE_A = 48,
    BEAM_HYPER_RIFLE_B = 49,
    BEAM_POD_A = 50,  // the missile hyper's pods
    BEAM_POD_B = 51,
    BEAM_PATTERN_52 = 52,
    BEAM_PATTERN_EXHAUST_A = 96,
    BEAM_PATTERN_EXHAUST_B = 97,
    BEAM_EXHAUST_A = 98,  // heavy shots
    BEAM_EXHAUST_B = 99,
    BEAM_MINE_RING_A = 101,  // the stage-1 rival's mine
    BEAM_MINE_RING_B = 102,
    BEAM_MINE_FIELD_A = 152,  // patterns and heavy shots
    BEAM_MINE_FIELD_B = 153,
    BEAM_RIVAL3_201 = 201,  // the stage-3 rival's partners
    BEAM_RIVAL3_202 = 202,
    BEAM_RIVAL3_203 = 203,
    BEAM_RIVAL3_204 = 204,
    BEAM_RIVAL3_205 = 205,
    BEAM_BOUNCER = 250,      // the stage-4 rival's bouncing shot
    BEAM_RIVAL4_DASH = 251,  // the stage-4 rival and its clones
    BEAM_RIVAL4_252 = 252,
    BEAM_RIVAL4_253 = 253,
    BEAM_RIVAL5_ORBITER = 302,  // the emitter sets the half width
    BEAM_RIVAL6_351 = 351,      // the stage-6 rival's arm, body, drones, cannons
    BEAM_RIVAL6_352 = 352,
    BEAM_RIVAL6_353 = 353,
    BEAM_RIVAL6_354 = 354,
    BEAM_RIVAL6_355 = 355,
    BEAM_RIVAL6_356 = 356,
    BEAM_RIVAL6_357 = 357,
    BEAM_RIVAL6_358 = 358,
    BEAM_RIVAL7_401 = 401,  // the last rival
    BEAM_RIVAL7_402 = 402,
    BEAM_RIVAL7_403 = 403,
    BEAM_RIVAL7_404 = 404,
    BEAM_RIVAL7_405 = 405,
    BEAM_RIVAL7_406 = 406,
    BEAM_RIVAL7_411 = 411,
    BEAM_RIVAL7_412 = 412,
    BEAM_RIVAL7_413 = 413,
    BEAM_RIVAL7_414 = 414,
    BEAM_RIVAL7_421 = 421,
    BEAM_RIVAL7_422 = 422,
    BEAM_COMPANION_A = 423,  // the companion beside the heroine (owner -2)
    BEAM_COMPANION_B = 424,
};

// Kinds 0 .. BEAM_KIND_LIMIT - 1 can have rows.
constexpr int32_t BEAM_KIND_LIMIT = 425;

struct BeamSlot {
    int32_t active;     // 1 = registered in this frame
    int32_t kind;       // beam kind
    int32_t guardable;  // 1 = the heroine's dash guards it
    float x;            // centre of the hit area and of the drawing
    float y;
    float angle;      // rotation of the hit box and the drawing, radians
    float drawAlpha;  // opacity of the kinds drawn with a variable alpha
    float drawScale;  // drawn thickness (or cell size) of the kinds using it
    int32_t owner;    // -1 heroine, -2 companion, 0 or above an enemy
    HitShape hitShape;
    int32_t damage;  // dealt on every frame of contact
};

extern BeamSlot Beams[BEAM_COUNT];

// The stage start: every slot zeroed whole.
void ResetBeams();
// The start of every unpaused stage frame: only the active flags.
void ClearBeams();
// Registers a beam of a kind with its defaults for this frame and returns
// its slot, or -1 when the list is full. Emitters adjust the slot through
// the index only when it is not -1.
int32_t RegisterBeam(int32_t kind, float x, float y, float angle, int32_t owner);
// The beam has hit something.
void BeamImpact(int32_t slot);
// Draws one registered beam by its kind; the stage draw calls it for every
// active slot.
void DrawBeam(int32_t slot);
