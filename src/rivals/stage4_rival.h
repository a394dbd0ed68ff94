// The stage-4 rival, vem (actor type ACTOR_VEM in slot 0), and the two
// sub-actors of her vanish attacks: the laser line (ACTOR_VEM_LASER_LINE)
// and her clone (ACTOR_VEM_CLONE).
//
// She flies to the wreck of the mid-boss core, then to her post, and then
// cycles through random moves, aimed fans, dashing slashes, a charge that
// bounces off the field's edges and two vanish attacks: the line attack,
// in which she and her clones dash along warning lines, and the clone
// ring, in which her clones burst out and strike one after another before
// her own wide slash. Random choosers and one chooser by thirds of her
// hit points pick the branches of her list. Her position is not clamped.
#pragma once

#include <cstdint>

#include "rivals/actor_pool.h"

// Her codes besides the entry (98, 99) and the choosers (100 to 103).
enum VemAction : int32_t {
    VEM_MOVE = 1,             // to a random point
    VEM_FAN = 2,              // an aimed fan of heavy shots, unrolled
    VEM_SLASH = 3,            // dash at the heroine and strike
    VEM_CHARGE = 4,           // bouncing charge spraying shots
    VEM_SCISSOR_FANS = 5,     // two fans sweeping across each other
    VEM_AIMED_STREAM = 10,    // aimed shots while she stands
    VEM_MIRRORED_FANS = 11,   // pairs of shots mirrored about her aim
    VEM_LINE_ATTACK_10 = 21,  // 10 lines, 9 clones (HARD's)
    VEM_LINE_ATTACK_6 = 22,   // 6 lines, 5 clones (EASY's)
    VEM_LINE_ATTACK_8 = 23,   // 8 lines, 7 clones (NORMAL's)
    VEM_CLONE_RING_6 = 30,    // 6 clones pi/3 apart (NORMAL's)
    VEM_CLONE_RING_10 = 31,   // 10 clones pi/5 apart (HARD's)
    VEM_CLONE_RING_4 = 32,    // 4 clones pi/2 apart (EASY's)
    VEM_SLASH_SLOW = 41,      // EASY's slash in the list
    VEM_SLASH_FAST = 42,      // HARD's slash in the list
};

// A clone's codes: it rides line slot + 10, or dashes out of the ring.
enum VemCloneAction : int32_t {
    VEM_CLONE_LINE_RIDER = 21,
    VEM_CLONE_RING_DASHER = 30,
};

// The line attack's lines fill slots 10, 11, ...; clone j rides line
// j + 10 and vem herself line 10.
constexpr int32_t VEM_FIRST_LINE_SLOT = 10;

// The lists write entries 0 to 27 (28 and 29 stay 0); EASY's and HARD's
// differ from NORMAL's at entries 18, 22 and 24 only.
void SetActionListVemEasy(ActorSlot* slot);
void SetActionListVemNormal(ActorSlot* slot);
void SetActionListVemHard(ActorSlot* slot);

// One call per play frame: the frame script of her action, then her tail
// (the jump and the life count; no clamp).
void UpdateVem(int32_t slot);
// Draws her from the rival sheet by her action; nothing for a code
// without a pose (a chooser's code, for its one frame).
void DrawVem(int32_t slot);

// A line ages for 150 frames and frees itself; it is no hit area itself.
void UpdateVemLaserLine(int32_t slot);
// A 1000-pixel bar along its heading, additive, fading in thickness at
// both ends of its life and in alpha after age 100.
void DrawVemLaserLine(int32_t slot);

// A clone keeps no list and no tail; it frees itself at its last frame.
void UpdateVemClone(int32_t slot);
// Red-tinted and additive; waiting clones show vem's pose.
void DrawVemClone(int32_t slot);
