// The particle pool: sparks, smoke and debris that fly, spin and fade.
// Nothing tests them for hits, but they draw many random numbers, so the
// order and count of their draws is part of every replay.
//
// Kinds (the burst's look and motion): 0 smoke along the angle, 1 to 6
// chips and shards (5 and 6 from the rival sheet), 7 slow smoke of random
// size, 10 smoke in every direction, 21 to 26 sparks along the angle, 31 to
// 36 wider sparks, 41 to 46 sparks in every direction, 51 to 56 sparks
// gathering into the point, 60 a smoke puff in every direction. Any other
// kind sets up nothing but the active flag.
#pragma once

#include <cstdint>

constexpr int PARTICLE_COUNT = 500;

struct ParticleSlot {
    int32_t active;  // 1 in use
    int32_t frame;   // the picture; 0 and 100..106 flicker between rows
    int32_t age;     // frames since the start, or a random start phase
    float x;
    float y;
    float speed;  // pixels per frame along angle
    float angle;  // direction of flight, radians
    float turn;   // added to angle every frame
    float spin;   // rotation of the picture, radians
    float spinStep;
    float scale;  // the particle ends when it reaches 0
    float scaleStep;
    float alpha;  // 0..1
    float alphaStep;
};

extern ParticleSlot Particles[PARTICLE_COUNT];

// The stage start's reset: every field of every slot zero.
void ResetParticles();
// A burst of count particles of a kind at (x, y) along angle. Each takes
// the first free slot; a full pool drops the rest of the burst.
void SpawnParticles(int32_t kind, int32_t count, float x, float y, float angle);
// Moves, spins and shrinks every particle once, in slot order; frees those
// whose scale has run out.
void UpdateParticles();
// Draws one particle. Draws no random number.
void DrawParticle(int32_t slot);
