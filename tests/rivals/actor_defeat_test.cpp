// The defeat effects of every actor type on the effect pool: the kinds,
// where and at what age each starts, the explosions' draws (dy before dx),
// the sounds, and the slots a defeat clears or re-codes, live or not.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "support/rival_bench.h"

namespace {

// The defeated actor stands at (300, 200) facing 0.75; every other slot i
// stands at (10 i, 5 i) with action 7 at t 9, every third one inactive.
constexpr float kX = 300;
constexpr float kY = 200;
constexpr float kFacing = 0.75f;

struct Blasts {
    float radius = 0;
    std::vector<int32_t> ages;
};

struct DefeatCase {
    int32_t type;
    int32_t slot;               // where the defeated actor is
    int32_t turnedEffect = -1;  // at the facing, first
    int32_t effect = -1;        // at angle 0
    Blasts blasts{};            // around the actor
    int32_t sound = -1;
    int32_t recodeFirst = -1;  // action 98 at t 0
    int32_t recodeLast = -1;
    int32_t clearFirst = -1;  // active 0
    int32_t clearLast = -1;
    int32_t clearedEffect = -1;  // at each cleared slot
    Blasts clearedBlasts{};      // around each cleared slot
};

float SlotX(int32_t i)
{
    return 10.0f * i;
}

float SlotY(int32_t i)
{
    return 5.0f * i;
}

class ActorDefeatTest : public ActorTest {
protected:
    void Stage(int32_t type, int32_t slot)
    {
        ResetStagePools();
        ResetEffects();
        for (int32_t i = 0; i < ACTOR_COUNT; ++i) {
            ActorSlot& a = Actors[i];
            a.active = i % 3 == 0 ? 0 : 1;
            a.type = 4;
            a.x = SlotX(i);
            a.y = SlotY(i);
            a.action = 7;
            a.actionFrame = 9;
            a.hp = 100;
        }
        ActorSlot& defeated = Actors[slot];
        defeated = ActorSlot{};
        defeated.type = type;
        defeated.x = kX;
        defeated.y = kY;
        defeated.facing = kFacing;
        RearmSoundEffects();
        RandomSeed(7);
        draws.clear();
    }

    static std::vector<EffectSlot> Spawned()
    {
        std::vector<EffectSlot> spawned;
        for (const EffectSlot& e : Effects) {
            if (e.active == 1) spawned.push_back(e);
        }
        return spawned;
    }
};

TEST_F(ActorDefeatTest, EveryRow)
{
    const DefeatCase cases[] = {
        {.type = ACTOR_VEM, .slot = 0, .effect = 301},
        {.type = ACTOR_TAMO, .slot = 0, .effect = 201},
        {.type = ACTOR_LISENT, .slot = 0, .effect = 350, .clearFirst = 1, .clearLast = 29},
        {.type = ACTOR_RUSAMI, .slot = 0, .effect = 251, .clearFirst = 1, .clearLast = 7, .clearedEffect = 2},
        {.type = ACTOR_PEL, .slot = 0, .effect = 153},
        {.type = ACTOR_HARVO_OPENING, .slot = 0, .effect = 19, .sound = 17},
        {.type = ACTOR_HARVO_CORE,
         .slot = 0,
         .effect = 19,
         .sound = 17,
         .recodeFirst = 1,
         .recodeLast = 4,
         .clearFirst = 5,
         .clearLast = 29,
         .clearedBlasts = {50, {0, -4, -8, -12, -16}}},
        {.type = ACTOR_HARVO_DRONE_A, .slot = 12, .blasts = {40, {0, 5, 10}}, .sound = 18},
        {.type = ACTOR_HARVO_DRONE_B, .slot = 13, .blasts = {40, {0, 5, 10}}, .sound = 18},
        {.type = ACTOR_MIDBOSS_CORE_EXPOSED, .slot = 4, .turnedEffect = 41, .effect = 19, .sound = 17},
        {.type = ACTOR_MIDBOSS_SATELLITE, .slot = 2, .blasts = {40, {0, 5, 10, 15}}, .sound = 18},
        // The types without defeat effects.
        {.type = ACTOR_RUSAMI_PARTNER, .slot = 3},
        {.type = ACTOR_VEM_LASER_LINE, .slot = 8},
        {.type = ACTOR_LISENT_ORBITER, .slot = 20},
        {.type = ACTOR_TILIA, .slot = 0},
        {.type = ACTOR_TILIA_INTRO, .slot = 1},
        {.type = ACTOR_TILIA_ALLY, .slot = 0},
        {.type = ACTOR_TILIA_CLASH, .slot = 2},
        {.type = ACTOR_NERIKA_CLASH, .slot = 1},
        {.type = ACTOR_HARVO_BODY, .slot = 2},
        {.type = ACTOR_HARVO_ANCHOR, .slot = 1},
        {.type = ACTOR_HARVO_CANNON_A, .slot = 3},
        {.type = ACTOR_HARVO_CANNON_B, .slot = 4},
        {.type = ACTOR_MIDBOSS_CORE, .slot = 4},
        {.type = ACTOR_VEM_CLONE, .slot = 10},
        {.type = ACTOR_HARVO_ARM, .slot = 6},
        {.type = 8, .slot = 0},
        {.type = -1, .slot = 0},
        {.type = 102, .slot = 0},
    };
    for (const DefeatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        Stage(c.type, c.slot);
        ActorSlot snapshot[ACTOR_COUNT];
        std::memcpy(snapshot, Actors, sizeof Actors);
        const int32_t score = Score;
        SpawnActorDefeatEffects(c.slot);

        // The effects expected, in spawn order, with the draws each
        // explosion takes: dy first, then dx.
        struct Want {
            int32_t kind;
            float x, y, angle;
            int32_t age;
        };
        std::vector<Want> want;
        size_t draw = 0;
        bool drawsInRange = true;
        auto blast = [&](const Blasts& b, float x, float y) {
            for (int32_t age : b.ages) {
                if (draw + 1 >= draws.size()) {
                    drawsInRange = false;
                    return;
                }
                const RandomDrawRecord& dy = draws[draw];
                const RandomDrawRecord& dx = draws[draw + 1];
                drawsInRange = drawsInRange && dy.min == -b.radius && dy.max == b.radius && dx.min == -b.radius &&
                               dx.max == b.radius;
                want.push_back({2, x + static_cast<float>(dx.result), y + static_cast<float>(dy.result), 0, age});
                draw += 2;
            }
        };
        if (c.turnedEffect >= 0) want.push_back({c.turnedEffect, kX, kY, kFacing, 0});
        if (c.effect >= 0) want.push_back({c.effect, kX, kY, 0, 0});
        blast(c.blasts, kX, kY);
        for (int32_t i = c.clearFirst; c.clearFirst >= 0 && i <= c.clearLast; ++i) {
            if (c.clearedEffect >= 0) want.push_back({c.clearedEffect, SlotX(i), SlotY(i), 0, 0});
            blast(c.clearedBlasts, SlotX(i), SlotY(i));
        }
        EXPECT_TRUE(drawsInRange);
        EXPECT_EQ(draws.size(), draw) << "two draws per explosion, no others";

        const std::vector<EffectSlot> spawned = Spawned();
        ASSERT_EQ(spawned.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(spawned[i].kind, want[i].kind) << i;
            EXPECT_EQ(spawned[i].x, want[i].x) << i;
            EXPECT_EQ(spawned[i].y, want[i].y) << i;
            EXPECT_EQ(spawned[i].angle, want[i].angle) << i;
            EXPECT_EQ(spawned[i].age, want[i].age) << i;
        }
        for (int32_t id = 0; id < SE_ID_COUNT; ++id) EXPECT_EQ(Sounded(id), id == c.sound) << "sound " << id;
        EXPECT_EQ(Score, score);

        // The slots: cleared or re-coded ones, live or not; nothing else.
        for (int32_t i = 0; i < ACTOR_COUNT; ++i) {
            ActorSlot expected = snapshot[i];
            if (c.clearFirst >= 0 && i >= c.clearFirst && i <= c.clearLast) expected.active = 0;
            if (c.recodeFirst >= 0 && i >= c.recodeFirst && i <= c.recodeLast) {
                expected.action = ACTION_ENTRY_SPECIAL;
                expected.actionFrame = 0;
            }
            EXPECT_TRUE(SameActor(Actors[i], expected)) << "slot " << i;
        }
    }
}

// With every effect slot busy the explosions still draw their numbers (and
// the sound still plays); only the effects are lost.
TEST_F(ActorDefeatTest, AFullEffectPoolStillDraws)
{
    Stage(ACTOR_MIDBOSS_SATELLITE, 2);
    for (EffectSlot& e : Effects) {
        e.active = 1;
        e.kind = 1;
    }
    SpawnActorDefeatEffects(2);
    EXPECT_EQ(draws.size(), 8u);
    EXPECT_TRUE(Sounded(SE_BOM06));
    for (const EffectSlot& e : Effects) EXPECT_EQ(e.kind, 1);
    // Outside the pool: nothing at all.
    draws.clear();
    SpawnActorDefeatEffects(-1);
    SpawnActorDefeatEffects(ACTOR_COUNT);
    EXPECT_TRUE(draws.empty());
}

}  // namespace
