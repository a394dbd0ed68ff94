// Shared set-up of the heavy-shot and beam tests.
#pragma once

#include <cstdint>
#include <functional>

#include "kit/kit.h"
#include "stage/effects.h"
#include "stage/particles.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"

// Every slot of the shot pools, the beam list, the effects and the
// particles zeroed.
inline void ClearShotPools()
{
    ResetHeavyShots();
    ResetBeams();
    ResetShots();
    ResetParticles();
    for (EffectSlot& effect : Effects) effect = EffectSlot{};
}

// The generator's state after `draws` ran from `seed`: what a routine must
// leave when it draws the same numbers in the same order.
inline uint32_t StateAfter(uint32_t seed, const std::function<void()>& draws)
{
    RandomSeed(seed);
    draws();
    return RandomState();
}
