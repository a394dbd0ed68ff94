#include "stage/effects.h"

EffectSlot Effects[EFFECT_COUNT];

// Interim until the effect routines land: effects are dropped.
void SpawnEffect(int32_t, float, float, float, int32_t) {}

void ClearEffects()
{
    for (EffectSlot& effect : Effects) effect.active = 0;
}
