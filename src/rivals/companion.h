// The companion's scripted forms in the last stage, none of which can be
// hit:
//
//   ACTOR_TILIA_INTRO (slot 1)   the opening: the still figure, the
//                                appearance burst, the descent, the pause
//                                for two conversations and the departure
//                                with the heroine; at its end it sets up
//                                the waves and puts the ally into slot 0.
//   ACTOR_TILIA_ALLY (slot 0)    she flies beside the heroine through the
//                                waves: random moves in the upper right,
//                                radial bursts and charged beams, all with
//                                the companion's owner code; pattern 122
//                                sends her off (TILIA_ALLY_LEAVE) and 120
//                                replaces her with the last rival.
//   ACTOR_TILIA_CLASH (slot 2),  the ending clash: both fly off the field
//   ACTOR_NERIKA_CLASH (slot 1)  and dash through each other; the
//                                heroine's double holds the heroine outside
//                                the field meanwhile. The stage script
//                                makes them with hp 9000 over maxHp 1000
//                                (KEPT: neither can be hit, so it shows
//                                nowhere).
#pragma once

#include <cstdint>

#include "rivals/actor_pool.h"

constexpr int32_t TILIA_INTRO_SLOT = 1;
constexpr int32_t TILIA_ALLY_SLOT = 0;
constexpr int32_t TILIA_CLASH_SLOT = 2;
constexpr int32_t NERIKA_CLASH_SLOT = 1;

// The opening's actions, in the order they chain: 0, 1, 2, 3, 10, 4.
enum TiliaIntroAction : int32_t {
    TILIA_INTRO_STILL = 0,    // the big figure, 101 frames
    TILIA_INTRO_APPEAR = 1,   // conversation 8 opens as it starts
    TILIA_INTRO_DESCEND = 2,  // from (500, -160) down to (500, 240)
    TILIA_INTRO_PAUSE = 3,
    TILIA_INTRO_TALK = 10,   // conversation 16 opens as it starts
    TILIA_INTRO_DEPART = 4,  // up and to the right; the end at t = 200
};

// The ally's codes (her entry is ACTION_FLY_IN).
enum TiliaAllyAction : int32_t {
    TILIA_ALLY_MOVE = 1,
    TILIA_ALLY_BURST = 2,
    TILIA_ALLY_BEAM = 3,
    TILIA_ALLY_LEAVE = 20,  // set by pattern 122 only; it never ends
};

// The doubles' codes.
enum ClashAction : int32_t {
    CLASH_FLY_OFF = 1,
    CLASH_DASH = 2,
    CLASH_WAIT = 3,  // the stage script waits on type 13's count here
};

// The ally's list: entry 0 is never read, 15 to 26 loop.
void SetActionListTiliaAlly(ActorSlot* slot);

void UpdateTiliaIntro(int32_t slot);
void UpdateTiliaAlly(int32_t slot);
void UpdateTiliaClash(int32_t slot);
void UpdateNerikaClash(int32_t slot);

// Types 11 to 13 draw from the rival sheet, type 14 from the player sheet.
void DrawTiliaIntro(int32_t slot);
void DrawTiliaAlly(int32_t slot);
void DrawTiliaClash(int32_t slot);
void DrawNerikaClash(int32_t slot);
