// The effect pool: explosions, rings, wrecks, flashes and the other visual
// effects, drawn under the sprites (layer 1) or over them (layer 0).
#pragma once

#include <cstdint>

constexpr int EFFECT_COUNT = 300;

struct EffectSlot {
    int32_t active;  // 1 in use
    int32_t age;     // frames since the start; negative delays it
    int32_t kind;    // a few kinds rewrite their own kind
    int32_t layer;   // 1 under the sprites, 0 over them
    float x;
    float y;
    float angle;  // direction of motion and rotation, radians
    float alpha;  // 0..1
    float scale;
};

extern EffectSlot Effects[EFFECT_COUNT];

// Takes the first free slot; a full pool drops the effect. A negative
// startAge starts it later.
void SpawnEffect(int32_t kind, float x, float y, float angle, int32_t startAge);
void ClearEffects();
