// Spawners of child objects: a swarm run in slow motion (82), a long-running
// spawner of divers (121) and an object that bursts into a fan of children
// (123). Each has one handler per bank.
#pragma once

#include <cstdint>

constexpr int32_t SWARM_POINT_COUNT = 51;

// A swarm member's place: (800 + dx, y).
struct SwarmPoint {
    float dx;
    float y;
};

// Read in order, one member per firing: NORMAL reads 0 to 35, EASY 0 to 25,
// HARD 0 to 50.
extern const SwarmPoint SwarmPoints[SWARM_POINT_COUNT];

// 82: slow motion from f = 120 to f = 400; from f = 100 to 350, every p
// frames (N 7, E 10, H 5) the next swarm member, and on those frames only
// a member at the heroine's height every 40 frames, and every 20 when she
// is near the top or bottom edge.
void Pattern82Normal(int32_t slot, int32_t part);
void Pattern82Easy(int32_t slot, int32_t part);
void Pattern82Hard(int32_t slot, int32_t part);

// 121: every 10 frames a spark at a random place on the right of the field
// (y drawn, then x); from f = 1260 a short flash every 60 frames; after
// f = 300 divers from beyond the right edge, every A frames rising and
// otherwise every B frames falling, A and B shrinking at f = 1000 and 2000.
// A diver draws y, then x.
void Pattern121Normal(int32_t slot, int32_t part);
void Pattern121Easy(int32_t slot, int32_t part);
void Pattern121Hard(int32_t slot, int32_t part);

// 123: at f = 0 four explosions around the object (dy drawn, then dx), a
// fan of children along its heading, and a sound. The object stays.
void Pattern123Normal(int32_t slot, int32_t part);
void Pattern123Easy(int32_t slot, int32_t part);
void Pattern123Hard(int32_t slot, int32_t part);
