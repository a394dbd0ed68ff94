/*
 * Checks how heavy shots are spawned, how they react to hits and blocks, and how they are cleared,
 * by calling the stage functions and reading the global pools directly. Because those pools
 * outlive a single test, the tests empty them first and often plant recognisable leftovers in a
 * slot to see which fields a spawn overwrites. Effects and particles that depend on the random
 * generator are checked by comparison: the expected calls run first from a fixed seed, the pools
 * and generator state are saved, and the code under test must reproduce them from the same seed.
 * Sounds are read from gates that have to be re-armed before the action being judged.
 */
#include "stage/shots/heavy_shots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "heavy_shot_fixture.h"
#include "kit/kit.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"

namespace {

// A gate reads 0 once its sound has played and stays so until RearmSoundEffects, so a caller must
// re-arm before the action it wants to judge.
bool SoundPlayed(int32_t id)
{
    return SEBank.ids[id].mayPlay == 0;
}

// Exact float comparison is enough here, because the expected values are the same constants a row
// stores and no arithmetic comes between.
bool SameShape(const HitShape& a, const HitShape& b)
{
    return a.halfWidth == b.halfWidth && a.halfHeight == b.halfHeight && a.radius == b.radius;
}

TEST(HeavyShots, SpawnSetsTheCommonFieldsAndTheRowOfTheType)
{
    ClearShotPools();
    // A previous occupant whose every field is set.
    HeavyShots[0] = HeavyShotSlot{0, 56, 99, 7, 1, 3, 1, 2, 3, 4, 5, 6, 7, 8, {1, 2, 3}, 9, 200, {0, 0, 20}};
    // The occupant above still counts as free, so the spawn must take slot 0 and replace its
    // leftovers.
    const int32_t slot = SpawnHeavyShot(HEAVY_SLOW_MISSILE, 100, 200, 1.5f, 1005, -3, 42);
    ASSERT_EQ(slot, 0);
    const HeavyShotSlot& s = HeavyShots[0];
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.type, HEAVY_SLOW_MISSILE);
    EXPECT_EQ(s.age, -3);
    EXPECT_EQ(s.param, 42);
    EXPECT_EQ(s.ringCrossed, 0);
    EXPECT_EQ(s.owner, 1005);
    // Previous and end positions must start at the spawn point too, or the new shot would carry
    // over part of the old occupant's path.
    for (float x : {s.x, s.prevX, s.endX}) EXPECT_EQ(x, 100.0f);
    for (float y : {s.y, s.prevY, s.endY}) EXPECT_EQ(y, 200.0f);
    EXPECT_EQ(s.angle, 1.5f);
    // From here on the values are not arguments of the spawn: they come from the row of the type.
    EXPECT_EQ(s.speed, 2.0f);
    EXPECT_TRUE(SameShape(s.hitShape, {10, 6, 0}));
    EXPECT_EQ(s.damage, 50);
    EXPECT_EQ(s.hp, 5);
    EXPECT_TRUE(SameShape(s.body, {15, 12, 0}));
}

// Rows whose values a careless table would get wrong, and the types whose
// spawn leaves fields alone.
TEST(HeavyShots, SpawnRows)
{
    struct Case {
        // The asked and stored types differ in the first case alone, where a rocket request is
        // stored as a plain rocket.
        int32_t asked;
        int32_t stored;
        float speed;
        HitShape hitShape;
        int32_t damage;
        int32_t hp;  // with the previous occupant's hp 777 and body {7, 7, 7}
        HitShape body;
    };
    // A marker shape that no row contains. A case listing it expects the spawn to leave the body
    // alone, whereas {0, 0, 0}, as for the crawler head, expects the row to write zeros over the
    // sevens.
    const HitShape kept{7, 7, 7};
    const Case cases[] = {
        {HEAVY_ROCKET_REQUEST, HEAVY_ROCKET, 12, {16, 3, 0}, 60, 777, kept},
        {HEAVY_ROCKET, HEAVY_ROCKET, 12, {16, 3, 0}, 60, 777, kept},
        {HEAVY_SPLITTER, HEAVY_SPLITTER, 6.5f, {12, 6, 0}, 30, 777, kept},
        {HEAVY_BAZOOKA_SHELL, HEAVY_BAZOOKA_SHELL, 1, {15, 8, 0}, 250, 777, kept},
        {HEAVY_HOMING_SHELL, HEAVY_HOMING_SHELL, -8, {10, 6, 0}, 1, 777, kept},
        {HEAVY_VULCAN_HYPER_BULLET, HEAVY_VULCAN_HYPER_BULLET, 16, {0, 0, 0}, 14, 777, kept},
        {HEAVY_FIRING_POD, HEAVY_FIRING_POD, 15, {0, 0, 0}, 0, 777, kept},
        {HEAVY_HOMING_MISSILE, HEAVY_HOMING_MISSILE, 2, {10, 6, 0}, 100, 30, {15, 10, 0}},
        {HEAVY_DRIFTING_MINE, HEAVY_DRIFTING_MINE, 1, {0, 0, 15}, 50, 200, {0, 0, 20}},
        {HEAVY_SPINNING_MISSILE, HEAVY_SPINNING_MISSILE, 5.4f, {18, 12, 0}, 50, 30, {20, 15, 0}},
        {HEAVY_CRAWLER_HEAD, HEAVY_CRAWLER_HEAD, 6, {0, 0, 30}, 40, 100, {0, 0, 0}},
        {HEAVY_PARTNER_ORB, HEAVY_PARTNER_ORB, 8, {0, 0, 10}, 50, 30, {0, 0, 0}},
        {HEAVY_RIVAL5_PILLAR, HEAVY_RIVAL5_PILLAR, 0.5f, {0, 0, 0}, 40, 200, {0, 0, 0}},
        {HEAVY_RIVAL5_GREAT_ORB, HEAVY_RIVAL5_GREAT_ORB, 0, {0, 0, 0}, 50, 350, {0, 0, 0}},
        {HEAVY_RIVAL7_BACK_LANCE, HEAVY_RIVAL7_BACK_LANCE, -5, {0, 0, 0}, 50, 1000, {0, 0, 0}},
        {HEAVY_RIVAL7_SPARK, HEAVY_RIVAL7_SPARK, 18, {0, 0, 8}, 40, 1000, {0, 0, 0}},
        // A type without a row sets only the common fields.
        {3, 3, 9, {9, 9, 9}, 99, 777, kept},
        {443, 443, 9, {9, 9, 9}, 99, 777, kept},
        {-1, -1, 9, {9, 9, 9}, 99, 777, kept},
    };
    for (const Case& c : cases) {
        ClearShotPools();
        // Without these markers a cleared slot would hold zeros, and a field left alone could not
        // be told from one set to zero. Type 443 has to give back exactly 9, 99 and 777.
        HeavyShots[0].speed = 9;
        HeavyShots[0].hitShape = {9, 9, 9};
        HeavyShots[0].damage = 99;
        HeavyShots[0].hp = 777;
        HeavyShots[0].body = kept;
        ASSERT_EQ(SpawnHeavyShot(c.asked, 10, 20, 0.5f, 3, 0, -1), 0);
        const HeavyShotSlot& s = HeavyShots[0];
        EXPECT_EQ(s.type, c.stored) << c.asked;
        EXPECT_EQ(s.speed, c.speed) << c.asked;
        EXPECT_TRUE(SameShape(s.hitShape, c.hitShape)) << c.asked;
        EXPECT_EQ(s.damage, c.damage) << c.asked;
        EXPECT_EQ(s.hp, c.hp) << c.asked;
        EXPECT_TRUE(SameShape(s.body, c.body)) << c.asked;
    }
}

// Types 0 and 11 keep hit points and a body from the slot's history: the
// previous occupant's, or zero (cannot be shot down) in a fresh slot.
TEST(HeavyShots, RocketsAndSplittersKeepThePreviousOccupantsHpAndBody)
{
    for (int32_t type : {HEAVY_ROCKET_REQUEST, HEAVY_SPLITTER}) {
        ClearShotPools();
        // This shot stays active in slot 0, which forces the mine and its successor below into
        // slot 1.
        ASSERT_EQ(SpawnHeavyShot(type, 10, 10, 0, 2, 0, -1), 0);
        EXPECT_EQ(HeavyShots[0].hp, 0) << type;
        EXPECT_TRUE(SameShape(HeavyShots[0].body, {0, 0, 0})) << type;

        ASSERT_EQ(SpawnHeavyShot(HEAVY_DRIFTING_MINE, 10, 10, 0, 2, 0, -1), 1);
        // The mine's row gives 200 hit points. Lowering them to 150 shows that the successor
        // inherits the slot's current value and not the number from the row.
        HeavyShots[1].hp = 150;  // hit once
        // Freeing the slot by its flag alone leaves hit points and body in place for the next
        // occupant.
        HeavyShots[1].active = 0;
        ASSERT_EQ(SpawnHeavyShot(type, 10, 10, 0, 2, 0, -1), 1);
        EXPECT_EQ(HeavyShots[1].hp, 150) << type;
        EXPECT_TRUE(SameShape(HeavyShots[1].body, {0, 0, 20})) << type;
    }
}

// Asked for type 4, the patterns get a type-0 rocket with a puff of 6
// particles of kind 1 along its angle, spawned after the slot is filled.
TEST(HeavyShots, RocketRequestComesWithAPuff)
{
    ClearShotPools();
    RandomSeed(9);
    // Reference run: the puff is made directly, and its particles and the generator state after it
    // are what the rocket request has to reproduce.
    SpawnParticles(1, 6, 10, 20, 0.5f);
    const uint32_t state = RandomState();
    const std::vector<ParticleSlot> puff(Particles, Particles + PARTICLE_COUNT);

    ClearShotPools();
    RandomSeed(9);
    ASSERT_EQ(SpawnHeavyShot(HEAVY_ROCKET_REQUEST, 10, 20, 0.5f, 3, 0, -1), 0);
    EXPECT_EQ(HeavyShots[0].type, HEAVY_ROCKET);
    // An equal state means the request drew as many random numbers as the direct call, so nothing
    // else in the spawn may draw.
    EXPECT_EQ(RandomState(), state);
    // The whole pool is compared byte by byte, unused slots included, which is why both runs start
    // from cleared pools.
    EXPECT_EQ(memcmp(Particles, puff.data(), sizeof Particles), 0);
    // A plain type 0 comes without one.
    ClearShotPools();
    RandomSeed(9);
    SpawnHeavyShot(HEAVY_ROCKET, 10, 20, 0.5f, 3, 0, -1);
    // The state is still the seed itself, so not a single number was drawn.
    EXPECT_EQ(RandomState(), 9u);
}

TEST(HeavyShots, The401stShotIsRefused)
{
    ClearShotPools();
    for (int32_t i = 0; i < HEAVY_SHOT_COUNT; ++i) {
        // The index doubles as the x position, so the loop after the refused spawn can tell
        // whether any slot was overwritten.
        ASSERT_EQ(SpawnHeavyShot(HEAVY_RISING_BOMB, static_cast<float>(i), 1, 0, 0, 0, -1), i);
    }
    RandomSeed(5);
    // A rocket request is used because it would also draw numbers for its puff; a refusal has to
    // come before that.
    EXPECT_EQ(SpawnHeavyShot(HEAVY_ROCKET_REQUEST, 500, 500, 1, 0, 0, -1), -1);
    EXPECT_EQ(RandomState(), 5u);  // not even the puff
    for (int32_t i = 0; i < HEAVY_SHOT_COUNT; ++i) {
        EXPECT_EQ(HeavyShots[i].type, HEAVY_RISING_BOMB);
        EXPECT_EQ(HeavyShots[i].x, static_cast<float>(i));
    }
    // A freed slot is taken again, the first free one.
    HeavyShots[250].active = 0;
    // Slot 250 was freed earlier, yet 120 must be returned: the lowest free index wins, not the
    // order of freeing.
    HeavyShots[120].active = 0;
    EXPECT_EQ(SpawnHeavyShot(HEAVY_ROCKET, 0, 0, 0, 0, 0, -1), 120);
}

// The reactions to a hit, in one table: removal, damage, the effects and
// particles (compared with the same calls made from the same seed) and the
// sound.
TEST(HeavyShots, Impacts)
{
    // Where the particles must appear: at the shot along its angle of 0.5, or at the heroine with
    // angle 0.
    enum Spray { NONE, AT_SHOT, AT_HEROINE };
    struct Case {
        const char* name;
        int32_t type;
        int32_t owner;
        int32_t age;
        bool removed;
        int32_t damage;   // after the reaction
        int32_t effect;   // at the shot, angle 0; -1 none
        bool pointBlank;  // then effect 3 along the shot's angle
        Spray spray;
        int32_t particleKind;
        int32_t particles;
        int32_t sound;  // -1 none
    };
    // The first five cases pin the point-blank bonus. A bazooka shell's row gives 250 damage; with
    // owner -1 it becomes 350 at age 9 but stays 250 at age 10. The homing shell goes from 1 to
    // 101 at age 0 and keeps 1 at age 40. A shell of owner 4 gets no bonus even at age 3.
    const Case cases[] = {
        {"shell at age 9", HEAVY_BAZOOKA_SHELL, -1, 9, true, 350, 17, true, NONE, 0, 0, SE_GUN12},
        {"shell at age 10", HEAVY_BAZOOKA_SHELL, -1, 10, true, 250, 17, false, NONE, 0, 0, SE_GUN12},
        {"hyper shell at age 0", HEAVY_HOMING_SHELL, -1, 0, true, 101, 17, true, NONE, 0, 0, SE_GUN12},
        {"hyper shell at age 40", HEAVY_HOMING_SHELL, -1, 40, true, 1, 17, false, NONE, 0, 0, SE_GUN12},
        {"shell of another side", HEAVY_BAZOOKA_SHELL, 4, 3, true, 250, 17, false, NONE, 0, 0, SE_GUN12},
        {"rocket", HEAVY_ROCKET, 4, 3, true, 60, 1, false, NONE, 0, 0, -1},
        {"vulcan", HEAVY_VULCAN_BULLET, -1, 3, true, 18, 1, false, NONE, 0, 0, -1},
        {"vulcan hyper", HEAVY_VULCAN_HYPER_BULLET, -1, 3, true, 14, 2, false, NONE, 0, 0, SE_DON16},
        {"homing missile", HEAVY_HOMING_MISSILE, 4, 3, true, 100, 2, false, NONE, 0, 0, -1},
        {"splitter flies on", HEAVY_SPLITTER, 4, 3, false, 30, 1, false, NONE, 0, 0, -1},
        {"missile", HEAVY_SLOW_MISSILE, 4, 3, true, 50, 2, false, NONE, 0, 0, SE_BOM06},
        {"jet missile", HEAVY_JET_MISSILE, 4, 3, true, 50, 1, false, NONE, 0, 0, SE_BOM06},
        {"bouncer", HEAVY_RIVAL4_BOUNCER, 1000, 3, true, 30, 1, false, NONE, 0, 0, SE_CRASH17},
        {"rockets spray and fly on", HEAVY_CLUSTER_ROCKET, 4, 3, false, 80, -1, false, AT_SHOT, 42, 20, SE_CRASH17},
        {"cluster bombs fly on", HEAVY_CLUSTER_BOMB, 4, 3, false, 50, -1, false, AT_SHOT, 42, 20, SE_BOM06},
        {"blasts fly on", HEAVY_BLAST, 4, 3, false, 40, -1, false, AT_SHOT, 32, 12, SE_DON16},
        {"crawlers fly on", HEAVY_CRAWLER_LEFT, 4, 3, false, 40, -1, false, AT_SHOT, 42, 10, SE_DON16},
        {"small blasts fly on", HEAVY_SMALL_BLAST, 4, 3, false, 30, -1, false, AT_SHOT, 32, 10, SE_DON16},
        {"rays fly on", HEAVY_RIVAL7_RAY_TRAIL, 1000, 3, false, 30, -1, false, AT_SHOT, 55, 12, SE_CRASH17},
        {"spikes are removed", HEAVY_RIVAL5_SPIKE, 1000, 3, true, 80, -1, false, AT_HEROINE, 45, 10, SE_CRASH17},
        {"pillars stay", HEAVY_RIVAL5_PILLAR, 1000, 3, false, 40, -1, false, AT_HEROINE, 45, 10, SE_CRASH17},
        {"great orbs stay", HEAVY_RIVAL5_GREAT_ORB, 1000, 3, false, 50, -1, false, AT_HEROINE, 45, 20, SE_CRASH17},
        {"traps", HEAVY_TRAP, -1, 3, false, 0, -1, false, NONE, 0, 0, -1},
        {"pods", HEAVY_MISSILE_POD, -1, 3, false, 0, -1, false, NONE, 0, 0, -1},
        {"crawler trails", HEAVY_CRAWLER_TRAIL, 4, 3, false, 40, -1, false, NONE, 0, 0, -1},
        {"rising bombs", HEAVY_RISING_BOMB, 4, 3, false, 0, -1, false, NONE, 0, 0, -1},
    };
    // Far from the shot at (300, 200), so a spray at the wrong one of the two places fails the
    // comparison.
    PlayerState.x = 50;
    PlayerState.y = 60;
    for (const Case& c : cases) {
        // What the reaction must spawn, called directly from the same seed.
        ClearShotPools();
        RandomSeed(17);
        if (c.effect >= 0) SpawnEffect(c.effect, 300, 200, 0, 0);
        if (c.spray == AT_SHOT) SpawnParticles(c.particleKind, c.particles, 300, 200, 0.5f);
        if (c.spray == AT_HEROINE) SpawnParticles(c.particleKind, c.particles, 50, 60, 0);
        // Order matters for point-blank cases: effect 17 is spawned before effect 3, and the
        // reaction has to fill the pool in the same sequence.
        if (c.pointBlank) SpawnEffect(3, 300, 200, 0.5f, 0);
        const uint32_t state = RandomState();
        const std::vector<EffectSlot> effects(Effects, Effects + EFFECT_COUNT);
        const std::vector<ParticleSlot> particles(Particles, Particles + PARTICLE_COUNT);

        ClearShotPools();
        // Neighbouring cases share sounds, so without re-arming a gate closed by the previous case
        // would pass for a sound of this one.
        RearmSoundEffects();
        const int32_t slot = SpawnHeavyShot(c.type, 300, 200, 0.5f, c.owner, c.age, -1);
        ASSERT_GE(slot, 0);
        // Seeded after the spawn, so that the draws compared below belong to the impact alone.
        RandomSeed(17);
        HeavyShotImpact(slot);
        EXPECT_EQ(HeavyShots[slot].active, c.removed ? 0 : 1) << c.name;
        // Read even when the shot was removed: the raised damage has to remain in the freed slot,
        // as in the first case with 350.
        EXPECT_EQ(HeavyShots[slot].damage, c.damage) << c.name;
        // All four sounds used in the table are checked, so a wrong or additional one fails too,
        // and a case with -1 demands silence from all of them.
        for (int32_t id : {SE_GUN12, SE_DON16, SE_BOM06, SE_CRASH17}) {
            EXPECT_EQ(SoundPlayed(id), id == c.sound) << c.name << " SE " << id;
        }
        EXPECT_EQ(RandomState(), state) << c.name;
        EXPECT_EQ(memcmp(Effects, effects.data(), sizeof Effects), 0) << c.name;
        EXPECT_EQ(memcmp(Particles, particles.data(), sizeof Particles), 0) << c.name;
    }
}

TEST(HeavyShots, Blocks)
{
    struct Case {
        int32_t type;
        bool removed;
    };
    // The slow missile and the rocket stay active when blocked, although the Impacts table has
    // both removed by a hit.
    const Case cases[] = {
        {HEAVY_BAZOOKA_SHELL, true}, {HEAVY_HOMING_SHELL, true}, {HEAVY_VULCAN_HYPER_BULLET, true},
        {HEAVY_VULCAN_BULLET, true}, {HEAVY_TRAP, false},        {HEAVY_MISSILE_POD, false},
        {HEAVY_SLOW_MISSILE, false}, {HEAVY_ROCKET, false},
    };
    for (const Case& c : cases) {
        ClearShotPools();
        RearmSoundEffects();
        // Owner -1 at age 3 would earn a bazooka shell its point-blank reaction and sound on
        // impact; a block must stay silent even then.
        const int32_t slot = SpawnHeavyShot(c.type, 300, 200, 0.5f, -1, 3, -1);
        HeavyShotBlocked(slot);
        EXPECT_EQ(HeavyShots[slot].active, c.removed ? 0 : 1) << c.type;
        for (int32_t id = 0; id < SE_ID_COUNT; ++id) EXPECT_FALSE(SoundPlayed(id)) << c.type;  // no sound
    }
    // Slots outside the pool are ignored.
    HeavyShotImpact(-1);
    // The first index past the end. There is nothing to compare for these calls; they only have to
    // return without touching memory outside the pool.
    HeavyShotImpact(HEAVY_SHOT_COUNT);
    HeavyShotBlocked(HEAVY_SHOT_COUNT);
}

TEST(HeavyShots, ClearAllShotsEmptiesBothShotPoolsOnly)
{
    ClearShotPools();
    // Slots 0 to 2 are filled by real spawns so that a type remains to be read after the clearing.
    for (int32_t i = 0; i < 3; ++i) SpawnHeavyShot(HEAVY_ROCKET, 10, 10, 0, 0, 0, -1);
    Shots[0].active = 1;
    Shots[399].active = 1;
    Effects[0].active = 1;
    Particles[7].active = 1;
    Beams[2].active = 1;
    ClearAllShots();
    for (const HeavyShotSlot& s : HeavyShots) EXPECT_EQ(s.active, 0);
    for (const ShotSlot& s : Shots) EXPECT_EQ(s.active, 0);
    EXPECT_EQ(HeavyShots[1].type, HEAVY_ROCKET);  // only the flags
    EXPECT_EQ(Effects[0].active, 1);
    EXPECT_EQ(Particles[7].active, 1);
    EXPECT_EQ(Beams[2].active, 1);
    // The clearing leaves these flags set, so they are taken back by hand to keep them from
    // leaking into later tests through the global pools.
    Effects[0].active = 0;
    Particles[7].active = 0;
    Beams[2].active = 0;
}

}  // namespace
