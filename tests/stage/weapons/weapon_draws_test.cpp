// The weapons' own random draws, counted from the generator-call log apart
// from those of the shots, particles and effects they spawn.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "support/random_call_log.h"
#include "weapon_fixture.h"

namespace {

using WeaponDraws = WeaponTest;

// What a weapon's frames may be labelled with: its own routine or one of
// the spawners it calls.
const std::set<std::string> Spawners = {"SpawnShot", "SpawnHeavyShot", "RegisterBeam", "SpawnParticles", "SpawnEffect"};

TEST_F(WeaponDraws, EachRoutineDrawsItsOwnCount)
{
    struct Case {
        const char* routine;
        int32_t state;
        int32_t startT;  // a follow-up state is entered with t = 1
        size_t draws;
        bool spawnersDraw;  // its shots bring particles, which draw too
    };
    const Case cases[] = {
        {"UpdateHighmat", PLAYER_HIGHMAT, 0, 24, true},              // 8 shots x 3
        {"UpdateSpread", PLAYER_SPREAD, 0, 5, true},                 // 5 shots
        {"UpdateSpreadFollow", PLAYER_SPREAD_FOLLOW, 1, 8, true},    // 8 shots
        {"UpdateSpreadHyper", PLAYER_SPREAD_HYPER, 0, 14, true},     // 7 bars x 2
        {"UpdateBazookaHyper", PLAYER_BAZOOKA_HYPER, 0, 20, false},  // 10 shells x 2
        {"UpdateHighmatHyper", PLAYER_HIGHMAT_HYPER, 0, 3 * 39, false},
        {"UpdateHyperRifle", PLAYER_HYPER_RIFLE, 0, 80, true},  // one per frame of the beam
        {"UpdateHyperRifleFollow", PLAYER_HYPER_RIFLE_FOLLOW, 1, 80, true},
        {"UpdateHyperRifleHyper", PLAYER_HYPER_RIFLE_HYPER, 0, 70 + 2 * 19, true},  // and two per blast
    };
    for (const Case& c : cases) {
        SetUp();
        PlayerState.state = c.state;
        PlayerState.stateTimer = c.startT;
        RandomCallLog log;
        RunToEnd();
        EXPECT_EQ(log.CountOf(c.routine), c.draws) << c.routine;
        size_t spawnerDraws = 0;
        for (const RandomCallEntry& entry : log.Entries()) {
            const bool own = entry.routine == c.routine;
            EXPECT_TRUE(own || Spawners.count(entry.routine) == 1) << c.routine << ": a call of " << entry.routine;
            if (own) {
                EXPECT_EQ(entry.function, RANDOM_CALL_FLOAT) << c.routine;
            } else {
                spawnerDraws += 1;
            }
        }
        if (c.spawnersDraw) {
            EXPECT_GT(spawnerDraws, 0u) << c.routine;
        }
    }
}

TEST_F(WeaponDraws, HighmatDrawsTheAngleThenXThenY)
{
    Arm(WEAPON_HIGHMAT, WEAPON_BAZOOKA);
    Frame({INPUT_Z});
    RandomCallLog log;
    RunToEnd();
    const std::vector<RandomCallEntry> draws = log.CallsOf("UpdateHighmat");
    const std::vector<TimedSpawn> shots = SpawnsInto(POOL_SHOT, SHOT_HIGHMAT);
    ASSERT_EQ(draws.size(), 24u);
    ASSERT_EQ(shots.size(), 8u);
    for (size_t i = 0; i < shots.size(); ++i) {
        const RandomCallEntry& angle = draws[3 * i];
        const RandomCallEntry& dx = draws[3 * i + 1];
        const RandomCallEntry& dy = draws[3 * i + 2];
        EXPECT_EQ(shots[i].t, static_cast<int32_t>(15 + 2 * i));
        EXPECT_EQ(angle.min, -0.5);
        EXPECT_EQ(dx.min, -10.0);
        EXPECT_EQ(dy.min, -20.0);
        EXPECT_EQ(shots[i].spawn.angle, static_cast<float>(angle.result)) << i;
        EXPECT_EQ(shots[i].spawn.x, static_cast<float>(320 + dx.result)) << i;
        EXPECT_EQ(shots[i].spawn.y, static_cast<float>(240 + dy.result)) << i;
    }
}

TEST_F(WeaponDraws, BazookaHyperDrawsXBeforeY)
{
    // Ten shells at even t from 12 to 30, each at (x + rx, y + ry), homing on
    // the locked target; she holds still through a stored momentum and a
    // dash press.
    PlayerState.hyper = 1.0f;
    PlayerState.speed = 5.0;
    PlayerState.moveAngle = 1.0;
    RandomCallLog log;
    Frame({INPUT_X, INPUT_V});
    ASSERT_EQ(PlayerState.state, PLAYER_BAZOOKA_HYPER);
    for (int i = 0; i < 45; ++i) Frame(i == 35 ? std::vector<int>{INPUT_C} : std::vector<int>{});
    EXPECT_EQ(PlayerState.state, PLAYER_BAZOOKA_HYPER);
    EXPECT_EQ(PlayerState.x, 320.0f);
    EXPECT_EQ(PlayerState.speed, 5.0);
    Frame();
    EXPECT_EQ(PlayerState.state, PLAYER_FREE);
    EXPECT_EQ(PlayerState.maySwitch, 1);

    const std::vector<RandomCallEntry> draws = log.CallsOf("UpdateBazookaHyper");
    const std::vector<TimedSpawn> shells = SpawnsInto(POOL_HEAVY, HEAVY_HOMING_SHELL);
    ASSERT_EQ(draws.size(), 20u);
    ASSERT_EQ(shells.size(), 10u);
    for (size_t i = 0; i < shells.size(); ++i) {
        EXPECT_EQ(shells[i].t, static_cast<int32_t>(12 + 2 * i));
        EXPECT_EQ(shells[i].spawn.x, static_cast<float>(320 + draws[2 * i].result)) << i;
        EXPECT_EQ(shells[i].spawn.y, static_cast<float>(240 + draws[2 * i + 1].result)) << i;
        EXPECT_EQ(HeavyShots[shells[i].spawn.slot].param, -1) << "no target locked";
    }
}

TEST_F(WeaponDraws, HighmatHyperDrawsOnlyForTheBeamsItRegisters)
{
    // Emitters 1, 3 and 4 draw for their flicker, only with a slot: the
    // beam list is filled up to leave `free` slots each frame.
    struct Case {
        int free;
        size_t drawsPerFrame;
    };
    for (const Case c : {Case{50, 3}, Case{3, 2}, Case{2, 1}, Case{1, 1}, Case{0, 0}}) {
        SetUp();
        beforeUpdate = [c] {
            for (int i = 0; i < BEAM_COUNT - c.free; ++i) RegisterBeam(BEAM_SHOT_TRAIL_A, 0, 0, 0, 0);
        };
        PlayerState.state = PLAYER_HIGHMAT_HYPER;
        RandomCallLog log;
        RunToEnd();
        EXPECT_EQ(log.CountOf("UpdateHighmatHyper"), 39 * c.drawsPerFrame) << c.free;
    }
}

TEST_F(WeaponDraws, HeldBeamsDrawOnlyForTheBeamsTheyRegister)
{
    // One flicker draw per frame of the beam while it gets a slot; with the
    // beam list full only the hyper's blasts still draw, two each.
    struct Case {
        const char* routine;
        int32_t state;
        int32_t startT;
        int free;
        size_t draws;
    };
    const Case cases[] = {
        {"UpdateHyperRifle", PLAYER_HYPER_RIFLE, 0, 50, 80},
        {"UpdateHyperRifle", PLAYER_HYPER_RIFLE, 0, 0, 0},
        {"UpdateHyperRifleFollow", PLAYER_HYPER_RIFLE_FOLLOW, 1, 0, 0},
        {"UpdateHyperRifleHyper", PLAYER_HYPER_RIFLE_HYPER, 0, 50, 70 + 2 * 19},
        {"UpdateHyperRifleHyper", PLAYER_HYPER_RIFLE_HYPER, 0, 0, 2 * 19},
    };
    for (const Case& c : cases) {
        SetUp();
        beforeUpdate = [c] {
            for (int i = 0; i < BEAM_COUNT - c.free; ++i) RegisterBeam(BEAM_SHOT_TRAIL_A, 0, 0, 0, 0);
        };
        PlayerState.state = c.state;
        PlayerState.stateTimer = c.startT;
        RandomCallLog log;
        RunToEnd();
        EXPECT_EQ(log.CountOf(c.routine), c.draws) << c.routine << " with " << c.free << " free";
        if (c.free == 0) {
            for (const BeamSlot& beam : Beams) EXPECT_EQ(beam.kind, BEAM_SHOT_TRAIL_A) << c.routine;
        }
    }
}

}  // namespace
