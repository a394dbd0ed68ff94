#include "stage/particles.h"

ParticleSlot Particles[PARTICLE_COUNT];

// Interim until the particle routines land: bursts make nothing.
void SpawnParticles(int32_t, int32_t, float, float, float) {}
