// The common set-up of the actor tests: an attached headless kit, every
// pool empty, the heroine at (100, 240), NORMAL, seed 0, the sound gates
// open, a rival sheet, and a log of the generator's draws.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kit/kit.h"
#include "kit/random_hook.h"
#include "rivals/action_lists.h"
#include "rivals/actor_pool.h"
#include "shell/config.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"
#include "support/headless_game.h"
#include "support/stage_reset.h"

class ActorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStagePools();
        ResetShots();
        ResetParticles();
        ResetHeavyShots();
        ResetBeams();
        ResetEffects();
        PlayerState = PlayerStateData{};
        PlayerState.x = 100;
        PlayerState.y = 240;
        Difficulty = DIFFICULTY_NORMAL;
        StageFrame = 0;
        StagePhase = STAGE_PHASE_RIVAL;
        ConfigRecord.soundOff = 0;
        RearmSoundEffects();
        RandomSeed(0);
        GameState.GameStateTextures.rivalSheet = CreateTexture("gf\\enemy.dat", "tamo", 1, nullptr);
        SetRandomDrawWatcher(NoteDraw, &draws);
    }

    void TearDown() override
    {
        SetRandomDrawWatcher(nullptr, nullptr);
        Release(GameState.GameStateTextures.rivalSheet);
        GameState.GameStateTextures.rivalSheet = KitTexture{};
    }

    static void NoteDraw(const RandomDrawRecord& draw, void* context)
    {
        static_cast<std::vector<RandomDrawRecord>*>(context)->push_back(draw);
    }

    // Whether PlaySE(id) ran since the last re-arm.
    static bool Sounded(int32_t id) { return SEBank.ids[id].mayPlay == 0; }

    static int CountShots(int32_t type = -1)
    {
        int n = 0;
        for (const ShotSlot& s : Shots) n += s.active == 1 && (type < 0 || s.type == type) ? 1 : 0;
        return n;
    }

    static int CountHeavyShots(int32_t type = -1)
    {
        int n = 0;
        for (const HeavyShotSlot& s : HeavyShots) n += s.active == 1 && (type < 0 || s.type == type) ? 1 : 0;
        return n;
    }

    // `place` puts a rival in slot 0; she then stands still at (400, 240) in
    // the middle of the fight: `action` at t, list position 3 with a
    // standing code (0) after it.
    static ActorSlot& MidFight(void (*place)(), int32_t action, int32_t t)
    {
        place();
        ActorSlot& rival = Actors[0];
        rival.x = 400;
        rival.y = 240;
        rival.heading = 0;
        rival.speed = 0;
        rival.action = action;
        rival.actionFrame = t;
        rival.actionIndex = 3;
        rival.actionList[4] = 0;
        return rival;
    }

    // A generator seed whose first RandomInt(0, max) is r.
    static uint32_t SeedFor(int32_t max, int32_t r)
    {
        for (uint32_t seed = 0;; ++seed) {
            RandomSeed(seed);
            if (RandomInt(0, max) == r) return seed;
        }
    }

    // Every slot of both shot pools busy: spawns fail and draw nothing.
    static void FillShotPools()
    {
        for (ShotSlot& s : Shots) s.active = 1;
        for (HeavyShotSlot& s : HeavyShots) s.active = 1;
    }

    HeadlessKit kit;
    std::vector<RandomDrawRecord> draws;
};
