// The energy-shot spawn values and the reactions of the hit pass.
#include "stage/shots/energy_shots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "kit/kit.h"
#include "shot_fixture.h"
#include "stage/particles.h"

namespace {

using EnergyShots = ShotTest;

// One row of the spawn table: the type asked for, and what slot 0 and the particle pool must hold
// afterwards. storedType is separate because a spawn can rewrite the type: asking for 53 stores
// 50, yet the speed is 4 and not the 8 of a real 50.
struct SpawnCase {
    int32_t type;
    int32_t storedType;
    float speed;
    HitShape shape;
    int32_t damage;
    int32_t particleKind;  // -1 none
    int particles;
};

TEST_F(EnergyShots, SpawnSetsTheRowOfTheType)
{
    const SpawnCase cases[] = {
        {SHOT_HIGHMAT, 16, 14, {16, 4, 0}, 60, 26, 3},
        {SHOT_SPREAD_BAR, 19, 0, {400, 20, 0}, 7, 21, 3},
        {SHOT_FLAME, 21, 10, {0, 0, 0}, 3, -1, 0},
        {SHOT_BEAM_BAZOOKA_BALL, 22, 16, {0, 0, 150}, 18, -1, 0},
        {SHOT_BEAM_BAZOOKA_FULL, 27, 6, {40, 25, 0}, 420, 23, 12},
        {50, 50, 8, {0, 0, 10}, 50, -1, 0},
        {53, 50, 4, {0, 0, 10}, 50, -1, 0},  // a slow 50, with its own row
        {55, 55, 12, {16, 4, 0}, 60, 25, 3},
        {118, 118, 12, {16, 5, 0}, 60, 2, 2},
        {120, 120, 0, {0, 0, 0}, 60, -1, 0},
        {150, 150, 16, {24, 15, 0}, 120, 25, 2},
        {202, 202, -8, {60, 4, 0}, 50, -1, 0},
        {413, 413, 20, {0, 0, 0}, 0, -1, 0},
        {431, 431, -5, {0, 0, 0}, 50, -1, 0},
        {442, 442, 18, {0, 0, 8}, 40, -1, 0},
    };
    for (const SpawnCase& c : cases) {
        ResetShots();
        ResetParticles();
        // Whatever the slot held before, the row sets speed, shape and damage.
        Shots[0] = ShotSlot{0, 999, 77, 77, 1, 77, 1, 1, 1, 1, 1, 1, 1, 99, {9, 9, 9}, 999};
        // Position and angle are exact in binary floating point, so the checks below can use
        // EXPECT_EQ without a tolerance. Owner 7, age -3 and param 42 all differ, so swapped
        // fields would show.
        const int32_t slot = SpawnShot(c.type, 100.5f, 200.25f, 0.5f, 7, -3, 42);
        ASSERT_EQ(slot, 0) << c.type;
        const ShotSlot& s = Shots[0];
        EXPECT_EQ(s.active, 1) << c.type;
        EXPECT_EQ(s.type, c.storedType) << c.type;
        EXPECT_EQ(s.age, -3) << c.type;
        EXPECT_EQ(s.param, 42) << c.type;
        EXPECT_EQ(s.ringCrossed, 0) << c.type;
        EXPECT_EQ(s.owner, 7) << c.type;
        for (float v : {s.x, s.prevX, s.endX}) EXPECT_EQ(v, 100.5f) << c.type;
        for (float v : {s.y, s.prevY, s.endY}) EXPECT_EQ(v, 200.25f) << c.type;
        EXPECT_EQ(s.angle, 0.5f) << c.type;
        EXPECT_EQ(s.speed, c.speed) << c.type;
        EXPECT_EQ(s.hitShape.halfWidth, c.shape.halfWidth) << c.type;
        EXPECT_EQ(s.hitShape.halfHeight, c.shape.halfHeight) << c.type;
        EXPECT_EQ(s.hitShape.radius, c.shape.radius) << c.type;
        EXPECT_EQ(s.damage, c.damage) << c.type;
        // The muzzle burst at the spawn point, along the spawn angle.
        EXPECT_EQ(CountParticles(), c.particles) << c.type;
        // The total and the per-kind count must agree, so a burst of the wrong kind fails even
        // when its size is right. Rows with kind -1 expect 0 both times.
        EXPECT_EQ(CountParticles(c.particleKind), c.particles) << c.type;
    }
}

TEST_F(EnergyShots, MuzzleParticlesStartAtTheSpawnPointAlongItsAngle)
{
    SpawnShot(SHOT_BEAM_BAZOOKA_FULL, 300, 100, 1.0f, -1, 0, -1);
    ASSERT_EQ(CountParticles(23), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Particles[i].x, 300.0f);
        EXPECT_EQ(Particles[i].y, 100.0f);
        // With the shot at 1.0, angles from 0.4 to 1.6 pass; the extra 1e-6 absorbs float rounding
        // at the limits.
        EXPECT_LE(std::fabs(Particles[i].angle - 1.0f), 0.6f + 1e-6f);  // kind 23 spreads by 0.6
    }
}

TEST_F(EnergyShots, ATypeWithoutARowSetsOnlyTheCommonFields)
{
    // Type 442 has a row, so this spawn leaves speed 18, radius 8 and damage 40 in slot 0.
    // Clearing active frees the slot without wiping those values, which the loop then looks for.
    ASSERT_EQ(SpawnShot(442, 10, 20, 0, 0, 0, -1), 0);
    Shots[0].active = 0;
    // Besides two positive types, a negative number and the limit itself must behave like a
    // missing row.
    for (int32_t type : {300, 63, -5, SHOT_TYPE_LIMIT}) {
        const uint32_t random = RandomState();
        ASSERT_EQ(SpawnShot(type, 50, 60, 1, 3, 2, 9), 0) << type;
        const ShotSlot& s = Shots[0];
        EXPECT_EQ(s.type, type);
        EXPECT_EQ(s.x, 50.0f);
        EXPECT_EQ(s.endY, 60.0f);
        EXPECT_EQ(s.age, 2);
        // The last occupant's speed, shape and damage are kept.
        EXPECT_EQ(s.speed, 18.0f) << type;
        EXPECT_EQ(s.hitShape.radius, 8.0f) << type;
        EXPECT_EQ(s.damage, 40) << type;
        EXPECT_EQ(CountParticles(), 0);
        // An unchanged generator state shows that the spawn drew no random number.
        EXPECT_EQ(RandomState(), random);
        // Frees the slot for the next type, which would otherwise land in slot 1 while the checks
        // read slot 0.
        Shots[0].active = 0;
    }
}

TEST_F(EnergyShots, TheFirstFreeSlotIsTaken)
{
    for (int i = 0; i < 5; ++i) ASSERT_EQ(SpawnShot(50, 0, 0, 0, 0, 0, -1), i);
    Shots[3].active = 0;
    Shots[1].active = 2;  // only 0 is free
    // An active value of 2 counts as occupied just as 1 does. With 0, 1, 2 and 4 in use, this
    // spawn takes 3 and the one after it skips to 5.
    EXPECT_EQ(SpawnShot(51, 0, 0, 0, 0, 0, -1), 3);
    EXPECT_EQ(SpawnShot(51, 0, 0, 0, 0, 0, -1), 5);
}

TEST_F(EnergyShots, AFullPoolSpawnsNothingAndDrawsNoNumber)
{
    FillPool();
    ASSERT_EQ(CountShots(), SHOT_COUNT);
    std::vector<ShotSlot> before(Shots, Shots + SHOT_COUNT);
    const uint32_t random = RandomState();
    EXPECT_EQ(SpawnShot(SHOT_HIGHMAT, 1, 2, 3, -1, 0, -1), -1);  // would burst 26 x 3
    EXPECT_EQ(RandomState(), random);
    EXPECT_EQ(CountParticles(), 0);
    EXPECT_EQ(std::memcmp(before.data(), Shots, sizeof Shots), 0);
}

enum class Reaction { IMPACT, BLOCKED };

struct Burst {
    int32_t kind;
    int count;
};

// One ShotImpact or ShotBlocked call on a fresh shot, with its expected outcome. stageFrame
// matters for types whose hit sound depends on it: the spread bar sounds on frame 3 and is silent
// on 4.
struct ReactionCase {
    const char* name;
    int32_t type;
    Reaction reaction;
    int32_t stageFrame;
    bool removed;
    std::vector<Burst> bursts;  // in slot order
    int32_t sound;              // -1 none
};

TEST_F(EnergyShots, Reactions)
{
    const ReactionCase cases[] = {
        {"spread blocked: gone in sparks, silent", SHOT_SPREAD, Reaction::BLOCKED, 0, true, {{31, 8}}, -1},
        {"spread hits", SHOT_SPREAD, Reaction::IMPACT, 0, true, {{31, 8}}, SE_DON16},
        {"flame passes a block", SHOT_FLAME, Reaction::BLOCKED, 0, false, {}, -1},
        {"full bazooka shot passes a block", SHOT_BEAM_BAZOOKA_FULL, Reaction::BLOCKED, 0, false, {}, -1},
        {"full bazooka shot hits", SHOT_BEAM_BAZOOKA_FULL, Reaction::IMPACT, 0, true, {{41, 10}}, SE_DON16},
        {"light bazooka shot blocked: an effect only", SHOT_BEAM_BAZOOKA_LIGHT, Reaction::BLOCKED, 0, true, {}, -1},
        {"highmat blocked", SHOT_HIGHMAT, Reaction::BLOCKED, 0, true, {{36, 8}}, -1},
        {"missile pod blocked", SHOT_MISSILE_POD, Reaction::BLOCKED, 0, true, {{31, 10}}, -1},
        {"ally shot passes a block", 411, Reaction::BLOCKED, 0, false, {}, -1},
        {"spread bar, frame 3", SHOT_SPREAD_BAR, Reaction::IMPACT, 3, false, {}, SE_DON16},
        {"spread bar, frame 4", SHOT_SPREAD_BAR, Reaction::IMPACT, 4, false, {}, -1},
        {"bazooka ball, frame 0", SHOT_BEAM_BAZOOKA_BALL, Reaction::IMPACT, 0, false, {}, SE_DON16},
        {"bazooka ball, frame 2", SHOT_BEAM_BAZOOKA_BALL, Reaction::IMPACT, 2, false, {}, -1},
        {"rifle bar, frame 600", SHOT_BEAM_RIFLE_BAR, Reaction::IMPACT, 600, false, {}, SE_DON16},
        {"rifle bar, frame 601", SHOT_BEAM_RIFLE_BAR, Reaction::IMPACT, 601, false, {}, -1},
        {"flame hits: nothing", SHOT_FLAME, Reaction::IMPACT, 0, false, {}, -1},
        {"slow 50", 53, Reaction::IMPACT, 0, true, {{31, 8}}, SE_DON16},
        {"large ball sprays twice", 120, Reaction::IMPACT, 0, false, {{33, 25}, {35, 25}}, SE_DON16},
        {"mine", 405, Reaction::IMPACT, 0, false, {{55, 12}}, SE_CRASH17},
        {"bar", 433, Reaction::IMPACT, 0, false, {{52, 12}}, SE_CRASH17},
        {"rebound", 201, Reaction::IMPACT, 0, true, {{35, 20}}, SE_DON16},
        {"burst", 354, Reaction::IMPACT, 0, false, {{42, 15}}, SE_DON16},
        {"streak", 413, Reaction::IMPACT, 0, false, {}, -1},
        {"ring emitter", 440, Reaction::IMPACT, 0, false, {}, -1},
        {"enemy shot blocked", 50, Reaction::BLOCKED, 0, false, {}, -1},
        {"a type without a row", 300, Reaction::IMPACT, 0, false, {}, -1},
    };
    for (const ReactionCase& c : cases) {
        ResetShots();
        ResetParticles();
        RearmSoundEffects();
        StageFrame = c.stageFrame;
        ASSERT_EQ(SpawnShot(c.type, 200, 150, 2.0f, 0, 0, -1), 0) << c.name;
        // Without this, highmat's three muzzle particles would still sit in the pool when the
        // reaction's own burst is checked from slot 0 on.
        ResetParticles();  // the muzzle burst
        if (c.reaction == Reaction::IMPACT) {
            ShotImpact(0);
        } else {
            ShotBlocked(0);
        }
        EXPECT_EQ(Shots[0].active, c.removed ? 0 : 1) << c.name;
        // Runs on across the bursts. For type 120, kind 33 takes slots 0 to 24 and kind 35 takes
        // 25 to 49, which leaves 50 here. The total count must equal that, so no extra particle
        // goes unnoticed.
        int slot = 0;
        for (const Burst& burst : c.bursts) {
            for (int i = 0; i < burst.count; ++i, ++slot) {
                EXPECT_EQ(Particles[slot].active, 1) << c.name;
                EXPECT_EQ(Particles[slot].frame, burst.kind) << c.name << " particle " << slot;
                // Integer division groups the kinds by tens: 41, 42, 52 and 55 give 4 or 5 and
                // skip the position and angle checks, while 31, 33, 35 and 36 give 3 and get them.
                if (burst.kind / 10 != 4 && burst.kind / 10 != 5) {  // these fly along the shot's angle
                    EXPECT_EQ(Particles[slot].x, 200.0f) << c.name;
                    EXPECT_LE(std::fabs(Particles[slot].angle - 2.0f), 1.4f + 1e-6f) << c.name;
                }
            }
        }
        EXPECT_EQ(CountParticles(), slot) << c.name;
        // Both ids are tested on every row: the expected one must have sounded and the other must
        // not. With -1, neither may.
        for (int32_t id : {SE_DON16, SE_CRASH17}) EXPECT_EQ(Sounded(id), id == c.sound) << c.name << " SE " << id;
    }
}

TEST_F(EnergyShots, ReactionsIgnoreSlotsOutsideThePool)
{
    const uint32_t random = RandomState();
    for (int32_t slot : {-1, SHOT_COUNT, 100000}) {
        ShotImpact(slot);
        ShotBlocked(slot);
    }
    EXPECT_EQ(RandomState(), random);
    EXPECT_EQ(CountParticles(), 0);
}

TEST_F(EnergyShots, ResetZeroesEverySlot)
{
    // A nonzero byte everywhere makes any part that the reset skips show up.
    std::memset(Shots, 0x5A, sizeof Shots);
    ResetShots();
    for (const ShotSlot& s : Shots) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&s);
        // Comparing raw bytes covers padding as well as fields, so the reset has to clear the
        // whole slot, and a new field is covered without a change here.
        for (size_t i = 0; i < sizeof s; ++i) ASSERT_EQ(bytes[i], 0);
    }
}

}  // namespace
