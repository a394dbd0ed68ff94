// The heavy shots' motion: traces of a few frames by type, at the bounds
// of their rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "enemies/enemy_pool.h"
#include "heavy_shot_fixture.h"
#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "shell/geometry.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"

namespace {

// The stage frame's part for these pools: the beam list is rebuilt.
void Frames(int n)
{
    for (int i = 0; i < n; ++i) {
        ClearBeams();
        UpdateHeavyShots();
    }
}

void SetUpWorld()
{
    ClearShotPools();
    for (EnemySlot& enemy : Enemies) enemy = EnemySlot{};
    for (ActorSlot& actor : Actors) actor = ActorSlot{};
    PlayerState.x = 320;
    PlayerState.y = 400;
    PlayerState.lockTarget = -1;
    Difficulty = DIFFICULTY_NORMAL;
}

int32_t Spawn(int32_t type, float x, float y, float angle, int32_t startAge = 0, int32_t owner = 5)
{
    return SpawnHeavyShot(type, x, y, angle, owner, startAge, -1);
}

int CountActive(int32_t type)
{
    int count = 0;
    for (const HeavyShotSlot& s : HeavyShots) count += s.active == 1 && s.type == type ? 1 : 0;
    return count;
}

std::vector<const BeamSlot*> ActiveBeams()
{
    std::vector<const BeamSlot*> beams;
    for (const BeamSlot& b : Beams) {
        if (b.active == 1) beams.push_back(&b);
    }
    return beams;
}

TEST(HeavyShotMotion, ADelayedShotWaitsInPlace)
{
    SetUpWorld();
    Spawn(HEAVY_ROCKET, 100, 200, 0, -10);
    for (int update = 1; update <= 10; ++update) {
        Frames(1);
        const HeavyShotSlot& s = HeavyShots[0];
        EXPECT_EQ(s.age, update - 10);
        for (float x : {s.x, s.prevX, s.endX}) EXPECT_EQ(x, 100.0f) << update;
    }
    Frames(1);  // the eleventh update is the first move
    EXPECT_EQ(HeavyShots[0].age, 1);
    EXPECT_EQ(HeavyShots[0].prevX, 100.0f);
    EXPECT_EQ(HeavyShots[0].x, 112.0f);
    EXPECT_EQ(HeavyShots[0].endX, 112.0f);
}

// "Slow by" and "speed up by" test strictly; a test listed before the move
// reads the old position.
TEST(HeavyShotMotion, RuleBounds)
{
    struct Case {
        const char* name;
        int32_t type;
        float x;
        float angle;
        float speed;  // set after the spawn
        bool active;  // after one update
        float speedAfter;
    };
    const Case cases[] = {
        {"slows above its limit", HEAVY_BRAKING_SHELL, 300, 0, 5.1f, true, 4.9f},
        {"not at its limit", HEAVY_BRAKING_SHELL, 300, 0, 5, true, 5},
        {"speeds up below its limit", HEAVY_BAZOOKA_SHELL, 300, 0, 9.9f, true, 10.5f},
        {"not at its limit", HEAVY_BAZOOKA_SHELL, 300, 0, 10, true, 10},
        // Removed at 80 past the edge before the move, though the move brings
        // it back in.
        {"mine tests before the move", HEAVY_RIVAL1_MINE, 720.5f, PI_F, 1, false, 1},
        {"mine inside before the move", HEAVY_RIVAL1_MINE, 720, PI_F, 1, true, 1},
        {"jet missile tests after it", HEAVY_JET_MISSILE, 720.5f, PI_F, 1, true, 1},
        {"jet missile out after the move", HEAVY_JET_MISSILE, 721.5f, PI_F, 1, false, 1},
        {"the margin itself is inside", HEAVY_ROCKET, 668, 0, 12, true, 12},
        {"one past it is out", HEAVY_ROCKET, 669, 0, 12, false, 12},
    };
    for (const Case& c : cases) {
        SetUpWorld();
        Spawn(c.type, c.x, 240, c.angle);
        HeavyShots[0].speed = c.speed;
        Frames(1);
        EXPECT_EQ(HeavyShots[0].active, c.active ? 1 : 0) << c.name;
        EXPECT_FLOAT_EQ(HeavyShots[0].speed, c.speedAfter) << c.name;
    }
}

TEST(HeavyShotMotion, HyperShellLosesItsTargetForGood)
{
    struct Case {
        const char* name;
        int32_t target;
        bool homes;  // turns toward the target after the backing-off frames
    };
    const Case cases[] = {
        {"an active enemy", 3, true},
        {"an active actor", 1002, true},
        {"no target", -1, false},
        {"an id past the enemy slots", 500, false},
        {"an id past the actor slots", 1030, false},
    };
    for (const Case& c : cases) {
        SetUpWorld();
        Enemies[3].state = ENEMY_STATE_ACTIVE;
        Enemies[3].x = 300;
        Enemies[3].y = 100;
        Actors[2].active = 1;
        Actors[2].x = 300;
        Actors[2].y = 100;
        SpawnHeavyShot(HEAVY_HOMING_SHELL, 300, 300, 0, -1, 0, c.target);
        Frames(20);  // backing off at a negative speed: the target is not looked at
        EXPECT_EQ(HeavyShots[0].param, c.target) << c.name;
        EXPECT_EQ(HeavyShots[0].angle, 0.0f) << c.name;
        Frames(10);
        EXPECT_EQ(HeavyShots[0].param, c.homes ? c.target : -1) << c.name;
        EXPECT_EQ(HeavyShots[0].angle < 0, c.homes) << c.name;  // upward, toward (300, 100)
    }

    // The target dies: the shell flies straight on and takes no other target,
    // even when the slot is filled again.
    SetUpWorld();
    Enemies[3].state = ENEMY_STATE_ACTIVE;
    Enemies[3].x = 600;
    Enemies[3].y = 100;
    SpawnHeavyShot(HEAVY_HOMING_SHELL, 100, 300, 0, -1, 0, 3);
    Frames(25);
    ASSERT_EQ(HeavyShots[0].param, 3);
    Enemies[3].state = ENEMY_STATE_FREE;
    Frames(1);
    EXPECT_EQ(HeavyShots[0].param, -1);
    const float angle = HeavyShots[0].angle;
    Enemies[3].state = ENEMY_STATE_ACTIVE;
    Frames(10);
    EXPECT_EQ(HeavyShots[0].param, -1);
    EXPECT_EQ(HeavyShots[0].angle, angle);
    // Past the edge it is removed only once older than 100.
    HeavyShots[0].x = 700;
    HeavyShots[0].angle = 0;
    HeavyShots[0].age = 90;
    Frames(1);
    EXPECT_EQ(HeavyShots[0].active, 1);
    HeavyShots[0].age = 100;
    Frames(1);
    EXPECT_EQ(HeavyShots[0].active, 0);
}

// The pod fires along the angle toward the lock target's slot position,
// whatever the slot's flags; with no target, or an id that names no slot,
// it fires at angle 0.
TEST(HeavyShotMotion, PodsAimAtTheLockTarget)
{
    struct Case {
        int32_t lockTarget;
        float angle;
    };
    const Case cases[] = {{-1, 0}, {500, 0}, {999, 0}, {1030, 0}, {7, -PI_F / 2}, {1004, PI_F}};
    for (const Case& c : cases) {
        SetUpWorld();
        Enemies[7].x = 200;  // a free slot: its flags are not read
        Enemies[7].y = 100;
        Actors[4].x = 100;
        Actors[4].y = 300;
        PlayerState.lockTarget = c.lockTarget;
        SpawnHeavyShot(HEAVY_MISSILE_POD, 200, 300, 1, -1, 79, -1);
        Frames(1);
        ASSERT_EQ(HeavyShots[0].age, 80);
        EXPECT_FLOAT_EQ(HeavyShots[0].angle, c.angle) << c.lockTarget;
        EXPECT_EQ(HeavyShots[0].speed, 0.0f);
        // It holds still for 20 frames.
        Frames(19);
        EXPECT_EQ(HeavyShots[0].x, 200.0f);
        Frames(1);
        EXPECT_NE(HeavyShots[0].x, 200.0f);
    }
}

TEST(HeavyShotMotion, PodsFireTheirBeamAndCruiseAgainAt200To240)
{
    SetUpWorld();
    for (ParticleSlot& particle : Particles) particle.active = 1;  // no particle draws
    for (int32_t i = 0; i < 7; ++i) SpawnHeavyShot(HEAVY_FIRING_POD, 100, 50.0f * i, 0.3f, -1, 0, -1);
    Frames(19);
    EXPECT_TRUE(ActiveBeams().empty());
    EXPECT_EQ(HeavyShots[0].angle, 0.0f);  // aimed at age 1: no lock target
    EXPECT_EQ(HeavyShots[0].speed, 0.0f);

    // Age 20: one beam each, 500 ahead, its scale wobbling by one draw.
    uint32_t seed = RandomState();
    float wobble[7];
    const uint32_t expected = StateAfter(seed, [&] {
        for (float& w : wobble) w = RandomFloat(-0.2f, 0.2f);
    });
    RandomSeed(seed);
    Frames(1);
    EXPECT_EQ(RandomState(), expected);
    std::vector<const BeamSlot*> beams = ActiveBeams();
    ASSERT_EQ(beams.size(), 7u);
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(beams[i]->kind, BEAM_POD_A);
        EXPECT_EQ(beams[i]->x, 600.0f);
        EXPECT_EQ(beams[i]->y, 50.0f * i);
        EXPECT_EQ(beams[i]->owner, -1);
        EXPECT_EQ(beams[i]->drawScale, static_cast<float>(1 + static_cast<double>(wobble[i])));
    }
    Frames(2);
    EXPECT_EQ(ActiveBeams()[0]->kind, BEAM_POD_B);  // age 22

    // After age 30 the beam thins out and hits nothing.
    Frames(9);  // age 31
    EXPECT_EQ(ActiveBeams()[0]->drawScale, static_cast<float>(9 * static_cast<double>(0.1f)));
    EXPECT_EQ(ActiveBeams()[0]->hitShape.halfWidth, 0.0f);
    EXPECT_EQ(ActiveBeams()[0]->hitShape.halfHeight, 0.0f);

    // Without a beam slot, no draw.
    seed = RandomState();
    for (int32_t i = 0; i < BEAM_COUNT; ++i) RegisterBeam(BEAM_SHOT_TRAIL_A, 0, 0, 0, 0);
    UpdateHeavyShots();
    EXPECT_EQ(RandomState(), seed);

    Frames(8);  // age 40: the beam is over
    EXPECT_TRUE(ActiveBeams().empty());
    Frames(9);  // age 49
    for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(HeavyShots[i].type, HEAVY_FIRING_POD);
    Frames(1);
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(HeavyShots[i].type, HEAVY_MISSILE_POD) << i;
        EXPECT_EQ(HeavyShots[i].age, (i % 5 + 20) * 10) << i;
    }
    for (ParticleSlot& particle : Particles) particle.active = 0;
}

TEST(HeavyShotMotion, SplitterBecomes16ShotsAfterFourGenerations)
{
    SetUpWorld();
    Spawn(HEAVY_SPLITTER, 320, 240, 0);
    // Slowed after every frame, the whole family stays on the field.
    auto slowFrames = [](int n) {
        for (int i = 0; i < n; ++i) {
            Frames(1);
            for (HeavyShotSlot& s : HeavyShots) s.speed = 0.5f;
        }
    };
    slowFrames(19);
    EXPECT_EQ(CountActive(HEAVY_SPLITTER), 1);
    slowFrames(1);
    EXPECT_EQ(CountActive(HEAVY_SPLITTER), 2);
    slowFrames(90);  // children start at their parent's age: the last split is at 80
    EXPECT_EQ(CountActive(HEAVY_SPLITTER), 16);
    std::set<float> angles;
    for (const HeavyShotSlot& s : HeavyShots) {
        if (s.active == 1) angles.insert(s.angle);
    }
    EXPECT_EQ(angles.size(), 5u);  // -2, -1, 0, 1, 2 in halves of a radian
    slowFrames(20);                // no split at 100
    EXPECT_EQ(CountActive(HEAVY_SPLITTER), 16);
}

// A splitter out by 40 at a split age is removed and still splits in two,
// at +-0.5: the first child takes the freed slot, and nothing of the
// parent's rule acts on it.
TEST(HeavyShotMotion, SplitterLeavingTheFieldStillSplitsInTwo)
{
    SetUpWorld();
    const float angle = static_cast<float>(PI_F + 0.5);
    Spawn(HEAVY_SPLITTER, 686, 240, angle, 19);
    Frames(1);
    // Slot 0: the first child, at the parent's age, not moved this frame.
    ASSERT_EQ(HeavyShots[0].active, 1);
    EXPECT_EQ(HeavyShots[0].type, HEAVY_SPLITTER);
    EXPECT_EQ(HeavyShots[0].age, 20);
    EXPECT_EQ(HeavyShots[0].angle, static_cast<float>(static_cast<double>(angle) + 0.5));
    const float parentX = static_cast<float>(686 + std::cos(static_cast<double>(angle)) * 6.5f);
    EXPECT_EQ(HeavyShots[0].x, parentX);
    EXPECT_EQ(HeavyShots[0].endX, parentX);
    // Slot 1: the second, moved in the same walk and back on the field.
    ASSERT_EQ(HeavyShots[1].active, 1);
    EXPECT_EQ(HeavyShots[1].angle, static_cast<float>(static_cast<double>(angle) - 0.5));
    EXPECT_EQ(HeavyShots[1].age, 21);
    EXPECT_EQ(CountActive(HEAVY_SPLITTER), 2);
}

TEST(HeavyShotMotion, RocketLeavingThroughACornerBurstsTwice)
{
    struct Case {
        const char* name;
        float x, y, angle;
        int bombs;
    };
    const Case cases[] = {
        {"top-left corner", 1, 1, -2.3561945f, 6},
        {"top edge", 300, 1, -PI_F / 2, 3},
        {"bottom-left corner", 1, 479, 2.3561945f, 6},
        {"still inside", 300, 300, 0, 0},
    };
    for (const Case& c : cases) {
        SetUpWorld();
        Spawn(HEAVY_BURSTING_ROCKET, c.x, c.y, c.angle);
        Frames(1);
        EXPECT_EQ(CountActive(HEAVY_CLUSTER_BOMB), c.bombs) << c.name;
        EXPECT_EQ(HeavyShots[0].type, c.bombs > 0 ? HEAVY_CLUSTER_BOMB : HEAVY_BURSTING_ROCKET) << c.name;
        EXPECT_EQ(HeavyShots[0].active, 1) << c.name;  // the first bomb holds the rocket's slot
    }
    // The top-left bombs: the side burst's angles, then the top's.
    SetUpWorld();
    Spawn(HEAVY_BURSTING_ROCKET, 1, 1, -2.3561945f);
    Frames(1);
    std::vector<float> angles;
    for (int32_t i = 0; i < 6; ++i) angles.push_back(HeavyShots[i].angle);
    // The bombs after slot 0 moved in the same walk and bent toward pi/2.
    EXPECT_FLOAT_EQ(angles[0], -1.0471976f);
    EXPECT_NEAR(angles[1], 0.02f, 1e-6);
    EXPECT_NEAR(angles[2], 1.0471976f + 0.02f, 1e-6);
    EXPECT_NEAR(angles[3], 0.02f, 1e-6);
    EXPECT_FLOAT_EQ(angles[4], PI_F / 2);
    EXPECT_NEAR(angles[5], PI_F - 0.02f, 1e-6);
}

TEST(HeavyShotMotion, ClusterRocketBurstsOnTheTopEdge)
{
    SetUpWorld();
    Spawn(HEAVY_CLUSTER_ROCKET, 300, -79, -PI_F / 2);
    Frames(1);
    EXPECT_EQ(CountActive(HEAVY_CLUSTER_BOMB), 3);
    EXPECT_EQ(CountActive(HEAVY_CLUSTER_ROCKET), 0);
    EXPECT_EQ(HeavyShots[0].owner, 5);  // the parent's
    EXPECT_EQ(HeavyShots[0].angle, PI_F / 2);
}

// The crawler head splits at an edge; on NORMAL and HARD a ring of energy
// shots comes with one draw per shot, created or not; EASY draws nothing.
TEST(HeavyShotMotion, CrawlerHeadSplitsAtTheEdge)
{
    struct Case {
        int32_t difficulty;
        bool energyPoolFull;
        int draws;
    };
    const Case cases[] = {
        {DIFFICULTY_EASY, false, 0},
        {DIFFICULTY_NORMAL, false, 5},
        {DIFFICULTY_HARD, false, 8},
        {DIFFICULTY_HARD, true, 8},
    };
    for (const Case& c : cases) {
        SetUpWorld();
        Difficulty = c.difficulty;
        if (c.energyPoolFull) {
            for (ShotSlot& shot : Shots) shot.active = 1;
        }
        for (ParticleSlot& particle : Particles) particle.active = 1;  // no particle draws
        Spawn(HEAVY_CRAWLER_HEAD, 11, 240, PI_F);
        const uint32_t seed = 77;
        const uint32_t expected = StateAfter(seed, [&] {
            for (int i = 0; i < c.draws; ++i) RandomFloat(-5, 0);
        });
        RandomSeed(seed);
        Frames(1);
        EXPECT_EQ(RandomState(), expected) << c.difficulty;
        EXPECT_EQ(CountActive(HEAVY_CRAWLER_HEAD), 0) << c.difficulty;
        // Along the left edge: 72 down, 73 up.
        ASSERT_EQ(HeavyShots[1].type, HEAVY_CRAWLER_RIGHT);
        EXPECT_EQ(HeavyShots[1].angle, PI_F / 2);
        ASSERT_EQ(HeavyShots[2].type, HEAVY_CRAWLER_LEFT);
        EXPECT_EQ(HeavyShots[2].angle, -PI_F / 2);
        for (ParticleSlot& particle : Particles) particle.active = 0;
    }
}

TEST(HeavyShotMotion, CrawlersTrailAndTrailsEndAt50)
{
    SetUpWorld();
    Spawn(HEAVY_CRAWLER_RIGHT, 5, 100, PI_F / 2, 7);
    Frames(1);  // age 8: a trail on its right
    ASSERT_EQ(HeavyShots[1].type, HEAVY_CRAWLER_TRAIL);
    EXPECT_FLOAT_EQ(HeavyShots[1].angle, PI_F);
    EXPECT_EQ(HeavyShots[1].age, 1);  // a later slot: it aged in the same walk
    Frames(48);
    EXPECT_EQ(HeavyShots[1].active, 1);
    EXPECT_EQ(HeavyShots[1].x, 5.0f);  // it never moves
    Frames(1);
    EXPECT_EQ(HeavyShots[1].active, 0);
}

TEST(HeavyShotMotion, WheelIsNotRemovedWhileFasterThan6)
{
    SetUpWorld();
    Spawn(HEAVY_RIVAL6_WHEEL, 730, 240, 0);  // already out by 80
    int updates = 0;
    float speedAtTest = 0;
    while (HeavyShots[0].active == 1 && updates < 1000) {
        speedAtTest = HeavyShots[0].speed;
        Frames(1);
        updates += 1;
        if (HeavyShots[0].active == 1) {
            EXPECT_GT(speedAtTest, 6.0f) << updates;
        }
    }
    EXPECT_LE(speedAtTest, 6.0f);
    EXPECT_GT(updates, 55);
}

TEST(HeavyShotMotion, DriftingMineIsNeverRemovedByItsMotion)
{
    SetUpWorld();
    for (ParticleSlot& particle : Particles) particle.active = 1;
    Spawn(HEAVY_DRIFTING_MINE, 100, 240, 0);
    Spawn(HEAVY_DRIFTING_MINE, 100, 240, 0);
    HeavyShots[0].active = 0;  // the mine in slot 1 is the one watched
    Frames(400);
    const HeavyShotSlot& mine = HeavyShots[1];
    ASSERT_EQ(mine.active, 1);
    EXPECT_EQ(mine.x, -300.0f);  // one pixel a frame, whatever its speed and angle
    EXPECT_EQ(mine.y, 240.0f);
    std::vector<const BeamSlot*> beams = ActiveBeams();
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_EQ(beams[0]->kind, BEAM_MINE_FIELD_A);  // age 400
    EXPECT_EQ(beams[0]->owner, 1);                 // its slot
    EXPECT_EQ(beams[0]->damage, 40);
    EXPECT_EQ(beams[0]->hitShape.radius, 60.0f);
    EXPECT_EQ(beams[0]->angle, mine.angle);
    Frames(2);
    EXPECT_EQ(ActiveBeams()[0]->kind, BEAM_MINE_FIELD_B);
    EXPECT_EQ(ActiveBeams()[0]->hitShape.radius, 0.0f);
    // One draw a frame for the angle.
    const uint32_t seed = RandomState();
    const uint32_t expected = StateAfter(seed, [] { RandomFloat(0, TWO_PI_F); });
    RandomSeed(seed);
    Frames(1);
    EXPECT_EQ(RandomState(), expected);
    // Only the top edge removes it.
    HeavyShots[1].y = -31;
    Frames(1);
    EXPECT_EQ(mine.active, 0);
    for (ParticleSlot& particle : Particles) particle.active = 0;
}

TEST(HeavyShotMotion, RingCirclesActorSlot0WhateverItHolds)
{
    SetUpWorld();
    Actors[0].active = 0;
    Actors[0].x = 200;
    Actors[0].y = 150;
    Spawn(HEAVY_RIVAL5_RING, 0, 0, 0);
    Frames(1);
    const HeavyShotSlot& ring = HeavyShots[0];
    EXPECT_FLOAT_EQ(ring.angle, 0.05f);
    EXPECT_EQ(ring.x, static_cast<float>(200 + 80 * std::cos(static_cast<double>(ring.angle))));
    EXPECT_EQ(ring.y, static_cast<float>(150 + 80 * std::sin(static_cast<double>(ring.angle))));
    Frames(19);
    EXPECT_EQ(ring.hitShape.halfHeight, 35.0f);
    EXPECT_EQ(ring.body.halfHeight, 40.0f);
    Frames(279);
    EXPECT_EQ(ring.active, 1);
    EXPECT_LE(ring.angle, TWO_PI_F);
    Frames(1);  // age 300: three spikes, fanned about its angle
    EXPECT_EQ(CountActive(HEAVY_RIVAL5_RING), 0);
    EXPECT_EQ(CountActive(HEAVY_RIVAL5_SPIKE), 3);
}

TEST(HeavyShotMotion, BeamCarriers)
{
    struct Case {
        const char* name;
        int32_t type;
        int32_t age;  // the start age; the beams are of the next one
        std::vector<int32_t> kinds;
        int32_t owner;
    };
    const Case cases[] = {
        {"mine ring", HEAVY_RIVAL1_MINE, 0, {101, 102, 101, 102, 101, 102}, 0},
        {"exhaust, even pair", HEAVY_JET_MISSILE, 3, {98}, 0},
        {"exhaust, odd pair", HEAVY_JET_MISSILE, 1, {99}, 0},
        {"homing missile", HEAVY_HOMING_MISSILE, 1, {1}, 0},
        {"quiet missile", HEAVY_SLOW_MISSILE, 1, {}, 0},
        {"trap before 21", HEAVY_TRAP, 19, {}, -1},
        {"trap", HEAVY_TRAP, 20, {23}, -1},
        {"trap at 199", HEAVY_TRAP, 198, {24}, -1},
        {"trap at 200", HEAVY_TRAP, 199, {}, -1},
        {"bouncer", HEAVY_RIVAL4_BOUNCER, 15, {250}, 5},
        {"bouncer before 16", HEAVY_RIVAL4_BOUNCER, 14, {}, 5},
    };
    for (const Case& c : cases) {
        SetUpWorld();
        Spawn(c.type, 300, 200, 0, c.age);
        Frames(1);
        std::vector<int32_t> kinds;
        for (const BeamSlot* beam : ActiveBeams()) {
            kinds.push_back(beam->kind);
            EXPECT_EQ(beam->owner, c.owner) << c.name;
        }
        EXPECT_EQ(kinds, c.kinds) << c.name;
    }
    // The exhaust is 30 behind the missile, the mine's ring 34 about it.
    SetUpWorld();
    Spawn(HEAVY_JET_MISSILE, 300, 200, PI_F / 2);
    HeavyShots[0].speed = 0;
    Frames(1);
    EXPECT_FLOAT_EQ(Beams[0].x, 300);
    EXPECT_FLOAT_EQ(Beams[0].y, 170);
    SetUpWorld();
    Spawn(HEAVY_RIVAL1_MINE, 300, 200, 0, 9);
    HeavyShots[0].speed = 0;
    Frames(1);  // age 10: a = 1 + k pi / 3
    EXPECT_FLOAT_EQ(Beams[0].angle, 1.0f);
    EXPECT_FLOAT_EQ(Beams[0].x, static_cast<float>(300 + 34 * std::cos(1.0)));
    EXPECT_FLOAT_EQ(Beams[3].angle, static_cast<float>(1 + PI_F));
}

// Type 354 bursts off the field after age 50: it is removed, and of its
// five explosions each draws its y offset before its x offset (compared
// with the same calls made from the same seed).
TEST(HeavyShotMotion, TorpedoBurstsOffTheField)
{
    SetUpWorld();
    Spawn(HEAVY_RIVAL6_TORPEDO, 700, 240, 0, 40);
    Frames(10);  // age 50: not yet
    EXPECT_EQ(HeavyShots[0].active, 1);
    const std::vector<EffectSlot> before(Effects, Effects + EFFECT_COUNT);
    RandomSeed(1234);
    Frames(1);
    EXPECT_EQ(HeavyShots[0].active, 0);
    const uint32_t state = RandomState();
    const std::vector<EffectSlot> burst(Effects, Effects + EFFECT_COUNT);

    std::copy(before.begin(), before.end(), Effects);
    const float x = HeavyShots[0].x;
    const float y = HeavyShots[0].y;
    RandomSeed(1234);
    for (int32_t k = 0; k < 5; ++k) {
        const float dy = RandomFloat(-100, 100);
        const float dx = RandomFloat(-100, 100);
        SpawnEffect(2, x + dx, y + dy, 0, 8 * k);
    }
    EXPECT_EQ(RandomState(), state);
    EXPECT_EQ(memcmp(Effects, burst.data(), sizeof Effects), 0);
}

TEST(HeavyShotMotion, Lifetimes)
{
    struct Case {
        int32_t type;
        int updates;  // the update that removes it
    };
    const Case cases[] = {
        {HEAVY_TRAP, 220},
        {HEAVY_CRAWLER_TRAIL, 50},
        {HEAVY_BLAST, 30},
        {HEAVY_SMALL_BLAST, 30},
        {HEAVY_RIVAL7_RAY_TRAIL, 101},
        {HEAVY_RIVAL7_LANCE, 101},
        {HEAVY_RIVAL7_BACK_LANCE, 101},
        {HEAVY_RIVAL7_STREAK_TRAIL, 21},
        {HEAVY_RIVAL5_PILLAR, 200},
        {HEAVY_RIVAL5_RING, 300},
    };
    for (const Case& c : cases) {
        SetUpWorld();
        for (ParticleSlot& particle : Particles) particle.active = 1;
        Spawn(c.type, 320, 240, 0);
        HeavyShots[0].speed = 0;
        Frames(c.updates - 1);
        EXPECT_EQ(HeavyShots[0].active, 1) << c.type;
        Frames(1);
        EXPECT_EQ(HeavyShots[0].active, 0) << c.type;
        for (ParticleSlot& particle : Particles) particle.active = 0;
    }
}

TEST(HeavyShotMotion, ShapesThatChangeWithAge)
{
    SetUpWorld();
    Spawn(HEAVY_BLAST, 320, 240, 0);
    HeavyShots[0].speed = 0;
    Frames(8);
    EXPECT_EQ(HeavyShots[0].hitShape.halfWidth, 20.0f);
    Frames(12);  // age 20
    EXPECT_EQ(HeavyShots[0].hitShape.halfHeight, 50.0f);
    Frames(1);  // age 21: touches nothing
    EXPECT_EQ(HeavyShots[0].hitShape.halfWidth, 0.0f);

    SetUpWorld();
    Spawn(HEAVY_VULCAN_HYPER_BULLET, 100, 240, 0);
    Frames(9);
    EXPECT_EQ(HeavyShots[0].hitShape.halfWidth, 0.0f);
    Frames(1);
    EXPECT_EQ(HeavyShots[0].hitShape.halfWidth, 16.0f);

    SetUpWorld();
    Spawn(HEAVY_RIVAL7_BACK_LANCE, 320, 240, 0);  // speed -5: no shape until it flies forward
    Frames(20);
    EXPECT_EQ(HeavyShots[0].hitShape.halfWidth, 0.0f);
    Frames(1);
    EXPECT_GT(HeavyShots[0].speed, 0.0f);
    EXPECT_EQ(HeavyShots[0].hitShape.halfWidth, 80.0f);
}

TEST(HeavyShotMotion, TurningRayBecomesARayOffTheField)
{
    SetUpWorld();
    Spawn(HEAVY_RIVAL7_TURNING_RAY, 635, 400, 0);
    Frames(1);
    EXPECT_EQ(HeavyShots[0].type, HEAVY_RIVAL7_RAY);
    EXPECT_FLOAT_EQ(HeavyShots[0].angle, PI_F);  // toward the heroine at (320, 400)
}

// The energy ring emitter on NORMAL: 9 heavy 433s with its first ring and
// 72 heavy 441s with its second, each starting at age 0 after this frame's
// heavy-shot walk.
TEST(HeavyShotMotion, RingEmitterFiresHeavyShotsIntoThisPool)
{
    SetUpWorld();
    SpawnShot(440, 320, 240, 0, 5, 0, -1);
    auto frame = [] {
        ClearBeams();
        UpdateHeavyShots();
        UpdateShots();
    };
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(CountActive(HEAVY_RIVAL7_NEEDLE), 9);
    for (const HeavyShotSlot& s : HeavyShots) {
        if (s.active != 1) continue;
        EXPECT_EQ(s.age, 0);
        EXPECT_EQ(s.owner, 5);
        EXPECT_EQ(s.x, 320.0f);
        EXPECT_EQ(s.hp, 1000);
    }
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(CountActive(HEAVY_RIVAL7_NEEDLE), 9);
    EXPECT_EQ(CountActive(HEAVY_RIVAL7_RING_SPARK), 72);
    frame();  // the sparks fly out, slowing toward 12
    for (const HeavyShotSlot& s : HeavyShots) {
        if (s.active == 1 && s.type == HEAVY_RIVAL7_RING_SPARK) {
            EXPECT_EQ(s.speed, 15.0f);
            EXPECT_NEAR(std::hypot(s.x - 320.0, s.y - 240.0), 15.0, 1e-3);
        }
    }
}

}  // namespace
