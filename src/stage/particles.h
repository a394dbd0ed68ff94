// The particle pool: sparks, smoke and debris that fly, spin and fade.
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

// A burst of count particles of a kind at (x, y) along angle.
void SpawnParticles(int32_t kind, int32_t count, float x, float y, float angle);
