#include "stage/shots/heavy_shots.h"

#include "stage/shots/energy_shots.h"

HeavyShotSlot HeavyShots[HEAVY_SHOT_COUNT];

// Interim until the heavy-shot pool's routines land: every spawn fails as a
// full pool would.
int32_t SpawnHeavyShot(int32_t, float, float, float, int32_t, int32_t, int32_t)
{
    return -1;
}
void HeavyShotImpact(int32_t) {}
void HeavyShotBlocked(int32_t) {}

void ClearAllShots()
{
    for (HeavyShotSlot& shot : HeavyShots) shot.active = 0;
    for (ShotSlot& shot : Shots) shot.active = 0;
}
