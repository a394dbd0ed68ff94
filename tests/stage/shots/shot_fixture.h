// The common set-up of the energy-shot tests: empty shot and particle
// pools, the sound gates open, a seeded generator, the heroine and the
// rival at known places.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "rivals/actor_pool.h"
#include "shell/config.h"
#include "shell/sound.h"
#include "stage/game_state.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/shots/energy_shots.h"

class ShotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetShots();
        ResetParticles();
        std::memset(Actors, 0, sizeof Actors);
        PlayerState = PlayerStateData{};
        PlayerState.x = 320;
        PlayerState.y = 400;
        Difficulty = DIFFICULTY_NORMAL;
        StageFrame = 0;
        ConfigRecord.soundOff = 0;
        RearmSoundEffects();
        RandomSeed(1);
    }

    static int CountParticles(int32_t frame = -1)
    {
        int n = 0;
        for (const ParticleSlot& p : Particles) n += p.active == 1 && (frame < 0 || p.frame == frame) ? 1 : 0;
        return n;
    }

    static int CountShots(int32_t type = -1)
    {
        int n = 0;
        for (const ShotSlot& s : Shots) n += s.active == 1 && (type < 0 || s.type == type) ? 1 : 0;
        return n;
    }

    // Whether PlaySE(id) ran since the last re-arm.
    static bool Sounded(int32_t id) { return SEBank.ids[id].mayPlay == 0; }

    // How many generator results were drawn between two states (the C
    // runtime's LCG), or -1 when it is more than `limit`.
    static int GeneratorSteps(uint32_t from, uint32_t to, int limit = 10000)
    {
        for (int n = 0; n <= limit; ++n) {
            if (from == to) return n;
            from = from * 214013u + 2531011u;
        }
        return -1;
    }

    // Fills every free slot with a resting type-61 shot (no particles).
    static void FillPool()
    {
        while (SpawnShot(61, 320, 240, 0, 0, 0, -1) >= 0) {
        }
    }
};
