#include "stage/shots/energy_shots.h"

ShotSlot Shots[SHOT_COUNT];

// Interim until the shot pool's routines land: every spawn fails as a full
// pool would, and a shot that never exists has no reactions.
int32_t SpawnShot(int32_t, float, float, float, int32_t, int32_t, int32_t)
{
    return -1;
}
void ShotImpact(int32_t) {}
void ShotBlocked(int32_t) {}
