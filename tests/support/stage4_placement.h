// The stage-4 actors as the stage-4 script leaves them, for the rival
// bench and the direct tests.
#pragma once

#include <cstdint>

// The shielded core in slot 4 at (200, -150), action 1, 4000 hp, no hit
// shape; satellites in slots 1 to 3 at (100, 600), 1200 hp, box 50 x 25,
// hittable and lockable. heading, speed and facing keep what the slots
// held.
void PlaceMidbossFormation();
// The fly-through of the part patterns: the core in action 10 from (0, y)
// at speed 4 along `heading` (facing too), satellites of 10000 hp.
void PlaceMidbossFlyThrough(float y, float heading);
// Vem in slot 0 in action 98 at y -100, x 640 when slot 4's x is at most
// 320, else 0; 9000 hp; the list of the current Difficulty (none for
// another value).
void PlaceVem();
