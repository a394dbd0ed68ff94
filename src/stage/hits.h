// Hit resolution: the one place where projectiles meet targets, with the
// score, the combo, the kill count and the hyper gauge it keeps.
//
// Owner codes (every shot, heavy shot and beam carries one) are read by
// sign only: -1 is the heroine, any other negative code her side (-2 the
// companion beside her), 0 and above the enemy side. No owner is ever
// looked up as a slot.
#pragma once

#include <cstdint>

enum ShotOwner : int32_t {
    OWNER_HEROINE = -1,
    OWNER_COMPANION = -2,
};

// Nine passes in a fixed order: enemy heavy shots shot down; the heroine's
// heavy shots, energy shots and beams against stage enemies; the same
// against actors; the enemy side against the heroine; enemy projectiles
// crossing her dash rings.
void ResolveStageHits();

// true (the game's setting): the pairs that can touch come from a grid and
// a conservative bound test; false: every pair is tested, as the plain
// nested loops do. Both visit the pairs in the same order, so the results
// are the same; the tests compare them.
extern bool HitBroadPhase;
