// The stage-5 rival, lisent (actor type ACTOR_LISENT in slot 0), and her
// orbiters (ACTOR_LISENT_ORBITER in slots 20 to 23). She glides in from
// the right and fights standing in the right half of the field. Her list
// has three blocks, passed at the hit-point gates of two thirds and one
// third of maxHp, each time calling stage enemies in from the right edge.
// The first two blocks raise a ring of heavy shots around her every 500
// frames; the third releases the orbiters, each carrying a turning square
// of beams that grows, and flashes the screen every 50 frames.
#pragma once

#include <cstdint>

#include "rivals/actor_pool.h"

// Her codes (list and chooser codes, and the variants the remap runs).
enum LisentAction : int32_t {
    LISENT_MOVE = 1,          // glide to a random point of the right half
    LISENT_ORBITERS = 2,      // the orbiters, once, at the head of block 3
    LISENT_RING = 10,         // a ring of shots
    LISENT_SCATTER = 20,      // 21 EASY, 22 HARD
    LISENT_RAIN = 30,         // heavy shots around her; 31 EASY, 32 HARD
    LISENT_PLAYER_RING = 40,  // heavy shots around the heroine; 41, 42
    LISENT_DROPS = 45,        // heavy shots at random points; 46, 47
    LISENT_REINFORCE = 50,    // two stage enemies; 51 (HARD) four
    LISENT_WALLS = 70,        // widening walls of heavy shots; 71, 72
};

// Orbiters live in these slots (EASY uses two, NORMAL three, HARD four).
constexpr int32_t LISENT_ORBITER_FIRST = 20;

void SetActionListLisent(ActorSlot* slot);
// One call per play frame: the remap, the frame script of her action, then
// her tail (jump, ring or flash, lifeFrame).
void UpdateLisent(int32_t slot);
// Draws her from the rival sheet by her action, lifeFrame and heading.
void DrawLisent(int32_t slot);

// Makes `slot` an orbiter, whatever it held.
void SpawnLisentOrbiter(int32_t slot, float x, float y, float heading, float facing);
// Drifts, bounces off the field's edges, turns, and registers the four
// sides of its square.
void UpdateLisentOrbiter(int32_t slot);
