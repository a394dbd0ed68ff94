// Tamo's routines called directly: her lists, every action's timing and
// draws, the glide, the choosers, the clamp and her drawing.
#include "rivals/stage1_rival.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "actor_fixture.h"
#include "shell/geometry.h"
#include "support/rival_bench.h"

namespace {

constexpr int32_t E = DIFFICULTY_EASY;
constexpr int32_t N = DIFFICULTY_NORMAL;
constexpr int32_t H = DIFFICULTY_HARD;
constexpr int32_t kOwner = ACTOR_TARGET_BASE;

class TamoTest : public ActorTest {
protected:
    // Tamo in slot 0 in the middle of the fight: `action` at t, list
    // position 3 with a standing code (0) after it.
    ActorSlot& Tamo(int32_t action, int32_t t = 0) { return MidFight(PlaceTamo, action, t); }

    static uint32_t SeedForChooser(int32_t r) { return SeedFor(300, r); }
};

TEST_F(TamoTest, ListsByDifficulty)
{
    // Index 0 first; the rest of the 30 entries are 0. Any other
    // difficulty leaves every entry 0.
    const int32_t easy[30] = {
        1,   101, 1,   2, 100,  // 0
        1,   101, 1,   6, 100,  // 5
        1,   1,   1,   3, 100,  // 10
        10,  1,   101, 1, 102,  // 15
        1,   103, 1,   1, 101,  // 20
        -15,                    // 25
    };
    const int32_t normal[30] = {
        1,  101, 1,   2,   100,  // 0
        1,  1,   3,   7,   100,  // 5
        1,  1,   6,   3,   100,  // 10
        10, 1,   101, 1,   102,  // 15
        1,  103, 1,   -15,       // 20
    };
    const int32_t hard[30] = {
        1,   101, 1,   2,   100,  // 0
        101, 1,   3,   7,   100,  // 5
        1,   101, 6,   3,   100,  // 10
        10,  1,   101, 102, 1,    // 15
        103, 1,   101, -15,       // 20
    };
    const int32_t none[30] = {};
    struct Case {
        int32_t difficulty;
        const int32_t* list;
    };
    const Case cases[] = {{E, easy}, {N, normal}, {H, hard}, {3, none}, {-1, none}};
    for (const Case& c : cases) {
        Difficulty = c.difficulty;
        ActorSlot slot{};
        for (int32_t& code : slot.actionList) code = 77;
        slot.x = 12;
        slot.action = 99;
        SetActionListTamo(&slot);
        for (int i = 0; i < ACTION_LIST_LENGTH; ++i)
            EXPECT_EQ(slot.actionList[i], c.list[i]) << c.difficulty << " " << i;
        ActorSlot rest = slot;
        ClearActionList(rest);
        ActorSlot expected{};
        expected.x = 12;
        expected.action = 99;
        EXPECT_TRUE(SameActor(rest, expected)) << "the list routine writes nothing else";
    }
}

TEST_F(TamoTest, ADifficultyOutsideTheListsStandsAfterTheEntry)
{
    Difficulty = 3;
    PlaceTamo();
    for (int call = 0; call < 101; ++call) UpdateTamo(0);
    const ActorSlot entered = Actors[0];
    EXPECT_EQ(entered.action, 0);
    EXPECT_EQ(entered.y, 200.0f);
    for (int call = 0; call < 50; ++call) UpdateTamo(0);
    const ActorSlot& tamo = Actors[0];
    EXPECT_EQ(tamo.x, entered.x);
    EXPECT_EQ(tamo.y, entered.y);
    EXPECT_EQ(tamo.actionFrame, entered.actionFrame);
    EXPECT_EQ(tamo.lifeFrame, entered.lifeFrame + 50);
    EXPECT_TRUE(draws.empty());
}

TEST_F(TamoTest, TheEntry)
{
    PlaceTamo();
    UpdateTamo(0);  // t = 0: not yet turned, still at speed 0; the clamp lifts her
    EXPECT_EQ(Actors[0].heading, PI_F);
    EXPECT_EQ(Actors[0].y, 0.0f);
    EXPECT_EQ(Actors[0].actionFrame, 1);
    UpdateTamo(0);  // t = 1: down at 2, then the first move
    EXPECT_EQ(Actors[0].heading, PI_F / 2);
    EXPECT_EQ(Actors[0].speed, 2.0f);
    EXPECT_EQ(Actors[0].y, 2.0f);
    for (int call = 2; call < 100; ++call) UpdateTamo(0);
    EXPECT_EQ(Actors[0].action, ACTION_FLY_IN);  // 100 calls: t = 100 is not yet above 100
    EXPECT_EQ(Actors[0].hitShape.radius, 0.0f);
    UpdateTamo(0);
    const ActorSlot& tamo = Actors[0];
    EXPECT_EQ(tamo.x, 500.0f);
    EXPECT_EQ(tamo.y, 200.0f);
    EXPECT_EQ(tamo.actionIndex, 1);
    EXPECT_EQ(tamo.action, ACTION_CHOOSE_1);
    EXPECT_EQ(tamo.actionFrame, 101);  // kept: the chooser resets it
    EXPECT_EQ(tamo.hitShape.radius, 40.0f);
    EXPECT_EQ(tamo.targetable, 1);
    EXPECT_EQ(tamo.lifeFrame, 101);
    EXPECT_TRUE(draws.empty());
}

// One call at a given action and t with both shot pools full: the draws
// are hers alone, made whether the shot gets a slot or not.
TEST_F(TamoTest, DrawsPerCall)
{
    using K = RandomDrawKind;
    struct Draw {
        K kind;
        double min;
        double max;
    };
    const Draw X{K::FLOAT, 340, 600};
    const Draw Y{K::FLOAT, 20, 460};
    const Draw UP{K::FLOAT, PI_F, TWO_PI_F};
    const Draw R{K::INT, 0, 300};
    struct Case {
        int32_t difficulty;
        int32_t action;
        int32_t t;
        int32_t hp;
        std::vector<Draw> draws;
    };
    const Case cases[] = {
        {N, ACTION_FLY_IN, 0, 9000, {}},
        {N, ACTION_FLY_IN, 100, 9000, {}},
        {N, TAMO_GLIDE, 0, 9000, {X, Y}},
        {N, TAMO_GLIDE, 19, 9000, {UP}},  // S 117 (H 202 draws nothing)
        {N, TAMO_GLIDE, 39, 9000, {UP}},  // S 116
        {N, TAMO_GLIDE, 20, 9000, {}},
        {E, TAMO_GLIDE, 19, 9000, {UP}},
        {H, TAMO_GLIDE, 9, 9000, {UP}},
        {H, TAMO_GLIDE, 19, 9000, {UP}},
        {H, TAMO_GLIDE, 49, 9000, {UP}},
        {H, TAMO_GLIDE, 50, 9000, {}},
        {E, TAMO_SPRAY, 30, 9000, {UP}},
        {E, TAMO_SPRAY, 32, 9000, {}},
        {E, TAMO_SPRAY, 36, 9000, {UP}},
        {N, TAMO_SPRAY, 28, 9000, {}},
        {N, TAMO_SPRAY, 32, 9000, {UP}},
        {H, TAMO_SPRAY, 80, 9000, {UP}},
        {H, TAMO_SPRAY, 82, 9000, {}},
        {H, TAMO_RING, 15, 9000, {}},
        {H, TAMO_SHOT_RING, 15, 9000, {}},
        {H, TAMO_TURNING_RINGS, 20, 9000, {}},
        {H, TAMO_SPIRAL, 16, 9000, {}},
        {N, TAMO_SPECIAL, 1, 9000, {}},
        {N, TAMO_SPECIAL, 30, 9000, {UP}},
        {N, TAMO_SPECIAL, 20, 9000, {}},
        {H, TAMO_SPECIAL, 30, 9000, {UP, UP}},  // the large shot's first
        {H, TAMO_SPECIAL, 20, 9000, {UP}},
        {H, TAMO_SPECIAL, 0, 9000, {UP}},
        {H, TAMO_SPECIAL, 25, 9000, {}},
        {N, ACTION_CHOOSE_START, 7, 9000, {R}},
        {N, ACTION_CHOOSE_START, 7, 3000, {R}},  // drawn though hp decides
        {N, ACTION_CHOOSE_1, 0, 9000, {R}},
        {N, ACTION_CHOOSE_2, 0, 9000, {R}},
        {N, ACTION_CHOOSE_3, 0, 9000, {R}},
        {N, 0, 0, 9000, {}},
        {N, -3, 0, 9000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " action " << c.action << " t " << c.t);
        FillShotPools();
        Difficulty = c.difficulty;
        Tamo(c.action, c.t).hp = c.hp;
        draws.clear();
        UpdateTamo(0);
        ASSERT_EQ(draws.size(), c.draws.size());
        for (size_t i = 0; i < draws.size(); ++i) {
            EXPECT_EQ(draws[i].kind, c.draws[i].kind);
            EXPECT_EQ(draws[i].min, c.draws[i].min);
            EXPECT_EQ(draws[i].max, c.draws[i].max);
        }
    }
}

// Each action run from t = 0 to its advance on empty pools: when it fires
// what, by the t each call begins with, and how many calls it lasts.
TEST_F(TamoTest, ActionTimings)
{
    struct Volley {
        int32_t type;
        bool heavy;
        int32_t first;  // t of the first volley, then every `step` to `last`
        int32_t step;
        int32_t last;
        int count;  // shots of the type per volley
    };
    struct Case {
        int32_t difficulty;
        int32_t action;
        int lasts;
        std::vector<Volley> volleys;
    };
    const Case cases[] = {
        {E, TAMO_SPRAY, 121, {{200, true, 30, 6, 78, 1}}},
        {N, TAMO_SPRAY, 121, {{200, true, 32, 4, 80, 1}}},
        {H, TAMO_SPRAY, 121, {{200, true, 30, 2, 80, 1}}},
        {E, TAMO_RING, 31, {{201, true, 15, 1, 15, 10}}},
        {N, TAMO_RING, 31, {{201, true, 15, 1, 15, 20}}},
        {H, TAMO_RING, 31, {{201, true, 15, 1, 15, 30}}},
        {E, TAMO_SHOT_RING, 31, {{121, false, 15, 1, 15, 15}, {122, false, 15, 1, 15, 15}}},
        {N, TAMO_SHOT_RING, 31, {{121, false, 15, 1, 15, 20}, {122, false, 15, 1, 15, 20}}},
        {H, TAMO_SHOT_RING, 31, {{121, false, 15, 1, 15, 30}, {122, false, 15, 1, 15, 30}}},
        {E, TAMO_TURNING_RINGS, 61, {{121, false, 20, 5, 60, 3}, {122, false, 20, 5, 60, 3}}},
        {N, TAMO_TURNING_RINGS, 61, {{121, false, 20, 5, 60, 4}, {122, false, 20, 5, 60, 4}}},
        {H, TAMO_TURNING_RINGS, 61, {{121, false, 20, 5, 60, 6}, {122, false, 20, 5, 60, 6}}},
        {E, TAMO_SPIRAL, 61, {{121, false, 16, 4, 60, 4}, {122, false, 16, 4, 60, 4}}},
        {N, TAMO_SPIRAL, 61, {{121, false, 16, 4, 60, 6}, {122, false, 16, 4, 60, 6}}},
        {H, TAMO_SPIRAL, 61, {{121, false, 16, 4, 60, 8}, {122, false, 16, 4, 60, 8}}},
        {E, TAMO_SPECIAL, 121, {{120, false, 30, 1, 30, 1}}},
        {N, TAMO_SPECIAL, 121, {{120, false, 30, 1, 30, 1}}},
        {H, TAMO_SPECIAL, 121, {{120, false, 30, 1, 30, 1}, {116, false, 0, 20, 120, 1}, {117, false, 10, 20, 110, 1}}},
        {E, TAMO_GLIDE, 51, {{116, false, 39, 1, 39, 1}, {117, false, 19, 1, 19, 1}}},
        {N, TAMO_GLIDE, 51, {{116, false, 39, 1, 39, 1}, {117, false, 19, 1, 19, 1}, {202, true, 19, 1, 19, 1}}},
        {H, TAMO_GLIDE, 51, {{116, false, 19, 20, 39, 1}, {117, false, 9, 20, 49, 1}, {202, true, 9, 20, 49, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " action " << c.action);
        ResetShots();
        ResetHeavyShots();
        Difficulty = c.difficulty;
        ActorSlot& tamo = Tamo(c.action);
        std::map<std::pair<int32_t, bool>, std::map<int32_t, int>> fired;  // (type, heavy) -> t -> shots
        int calls = 0;
        while (tamo.action == c.action && calls < 1000) {
            const int32_t t = tamo.actionFrame;
            const int shotsBefore = CountShots();
            const int heavyBefore = CountHeavyShots();
            UpdateTamo(0);
            for (int i = shotsBefore; i < CountShots(); ++i) fired[{Shots[i].type, false}][t] += 1;
            for (int i = heavyBefore; i < CountHeavyShots(); ++i) fired[{HeavyShots[i].type, true}][t] += 1;
            calls += 1;
        }
        EXPECT_EQ(calls, c.lasts);
        EXPECT_EQ(tamo.actionIndex, 4);
        EXPECT_EQ(tamo.action, 0);
        EXPECT_EQ(tamo.actionFrame, 0);
        std::size_t types = 0;
        for (const Volley& v : c.volleys) {
            std::map<int32_t, int> want;
            for (int32_t t = v.first; t <= v.last; t += v.step) want[t] = v.count;
            EXPECT_EQ(fired[std::make_pair(v.type, v.heavy)], want) << "type " << v.type;
            types += 1;
        }
        EXPECT_EQ(fired.size(), types) << "no other type is fired";
    }
}

// Everything she fires is hers, from her centre after the call's move,
// startAge 0: rings step by 2 pi / n held in f32, the spiral's pair lies
// 0.04 apart, upward angles are the draw itself, the aimed heavy shot
// goes at the heroine.
TEST_F(TamoTest, ShotsAnglesAndOwner)
{
    Difficulty = H;
    ActorSlot& tamo = Tamo(TAMO_SHOT_RING, 15);
    UpdateTamo(0);
    ASSERT_EQ(CountShots(), 60);
    const float step = static_cast<float>(2 * M_PI / 60);
    bool roundedStepMatters = false;
    for (int k = 0; k < 60; ++k) {
        const ShotSlot& s = Shots[k];
        EXPECT_EQ(s.type, 121 + k % 2) << k;
        EXPECT_EQ(s.angle, k * step) << k;
        EXPECT_EQ(s.owner, kOwner);
        EXPECT_EQ(s.x, tamo.x);
        EXPECT_EQ(s.y, tamo.y);
        roundedStepMatters = roundedStepMatters || s.angle != static_cast<float>(k * 2 * M_PI / 60);
    }
    EXPECT_TRUE(roundedStepMatters) << "the case tells the f32 step from the exact one";

    ResetShots();
    Tamo(TAMO_SPIRAL, 16);
    UpdateTamo(0);
    ASSERT_EQ(CountShots(), 16);
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k * static_cast<double>(static_cast<float>(2 * M_PI / 8)) + 16 * M_PI / 240);
        EXPECT_EQ(Shots[2 * k].type, 121);
        EXPECT_EQ(Shots[2 * k].angle, a) << k;
        EXPECT_EQ(Shots[2 * k + 1].type, 122);
        EXPECT_EQ(Shots[2 * k + 1].angle, static_cast<float>(a - 0.04)) << k;
    }

    ResetShots();
    Tamo(TAMO_TURNING_RINGS, 25);
    UpdateTamo(0);
    ASSERT_EQ(CountShots(), 12);
    EXPECT_EQ(Shots[0].angle, static_cast<float>(25 * M_PI / 60));
    EXPECT_EQ(Shots[5].angle,
              static_cast<float>(5 * static_cast<double>(static_cast<float>(2 * M_PI / 12)) + 25 * M_PI / 60));

    // The special on HARD at t = 30: the large shot 100 pixels above her
    // with the first draw, then S 117 with the second.
    ResetShots();
    Tamo(TAMO_SPECIAL, 30);
    draws.clear();
    UpdateTamo(0);
    ASSERT_EQ(CountShots(), 2);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(Shots[0].type, 120);
    EXPECT_EQ(Shots[0].x, 400.0f);
    EXPECT_EQ(Shots[0].y, 140.0f);
    EXPECT_EQ(Shots[0].angle, static_cast<float>(draws[0].result));
    EXPECT_EQ(Shots[1].type, 117);
    EXPECT_EQ(Shots[1].angle, static_cast<float>(draws[1].result));

    // The glide's scatter on NORMAL at the incremented t 20: S 117 upward
    // from where the move put her, and H 202 aimed at the heroine.
    ResetShots();
    ResetHeavyShots();
    Difficulty = N;
    ActorSlot& glider = Tamo(TAMO_GLIDE, 19);
    glider.heading = 0.5f;
    glider.speed = 3;
    draws.clear();
    UpdateTamo(0);
    ASSERT_EQ(CountShots(), 1);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(Shots[0].type, 117);
    EXPECT_EQ(Shots[0].x, glider.x);
    EXPECT_EQ(Shots[0].y, glider.y);
    EXPECT_NE(glider.x, 400.0f);
    EXPECT_EQ(Shots[0].angle, static_cast<float>(draws[0].result));
    ASSERT_EQ(CountHeavyShots(), 1);
    EXPECT_EQ(HeavyShots[0].type, 202);
    EXPECT_EQ(HeavyShots[0].owner, kOwner);
    EXPECT_EQ(HeavyShots[0].angle, AimAtPlayer(glider));
}

TEST_F(TamoTest, SpecialOpensWithEffectSoundAndFlash)
{
    ActorSlot& tamo = Tamo(TAMO_SPECIAL, 1);
    UpdateTamo(0);
    EXPECT_TRUE(Sounded(SE_UP01));
    EXPECT_EQ(Flashes[0].active, 1);
    ASSERT_EQ(Effects[0].active, 1);
    EXPECT_EQ(Effects[0].kind, 200);
    EXPECT_EQ(Effects[0].x, tamo.x);
    EXPECT_EQ(Effects[0].y, tamo.y);
    EXPECT_EQ(CountShots(), 0);
    RearmSoundEffects();
    UpdateTamo(0);  // t = 2: nothing more
    EXPECT_FALSE(Sounded(SE_UP01));
    EXPECT_EQ(Flashes[1].active, 0);
}

TEST_F(TamoTest, RingSoundsOnceAtFifteen)
{
    for (int32_t t = 0; t <= 30; ++t) {
        RearmSoundEffects();
        Tamo(TAMO_RING, t);
        UpdateTamo(0);
        EXPECT_EQ(Sounded(SE_BURST00), t == 15) << t;
    }
}

// The glide aims at a random point with heading + 2 pi when negative and
// speed 0.02 x the distance, capped at 12: uncapped she arrives after 50
// moves, capped she stops short; the action's 51st call moves once more.
TEST_F(TamoTest, GlideToARandomPoint)
{
    struct Case {
        const char* name;
        float x;
        float y;
        bool capped;
    };
    const Case cases[] = {
        {"near, above her", 500, 459, false},
        {"far corner", 0, 480, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A seed whose target is within 600 pixels, or beyond them.
        uint32_t seed = 0;
        float tx = 0;
        float ty = 0;
        for (;; ++seed) {
            RandomSeed(seed);
            tx = RandomFloat(340, 600);
            ty = RandomFloat(20, 460);
            const double d = std::hypot(static_cast<double>(tx) - c.x, static_cast<double>(ty) - c.y);
            if ((d > 600) == c.capped && ty < c.y) break;
        }
        FillShotPools();
        ActorSlot& tamo = Tamo(TAMO_GLIDE);
        tamo.x = c.x;
        tamo.y = c.y;
        RandomSeed(seed);
        UpdateTamo(0);
        const double dx = static_cast<double>(tx) - c.x;
        const double dy = static_cast<double>(ty) - c.y;
        const double distance = std::sqrt(dx * dx + dy * dy);
        EXPECT_EQ(tamo.heading, static_cast<float>(std::atan2(dy, dx) + 2 * M_PI));
        EXPECT_GT(tamo.heading, PI_F);
        EXPECT_EQ(tamo.speed, c.capped ? 12.0f : static_cast<float>(distance * 0.02));
        for (int call = 1; call < 50; ++call) UpdateTamo(0);
        const double left = std::hypot(static_cast<double>(tx) - tamo.x, static_cast<double>(ty) - tamo.y);
        EXPECT_NEAR(left, c.capped ? distance - 600 : 0, 0.01) << "after 50 moves";
        // The 51st call moves once more, then advances.
        const float speed = tamo.speed;
        const float x = tamo.x;
        UpdateTamo(0);
        EXPECT_EQ(tamo.action, 0);
        EXPECT_EQ(tamo.x, static_cast<float>(x + std::cos(static_cast<double>(tamo.heading)) * speed));
    }
}

TEST_F(TamoTest, Choosers)
{
    struct Case {
        int32_t chooser;
        int32_t hp;
        int32_t r;
        int32_t action;
        int32_t index;  // the list position after the call
    };
    // HARD's list: entries 0, 5, 10 and 15 hold 1, 101, 1 and 10.
    const Case cases[] = {
        {ACTION_CHOOSE_START, 9000, 0, 1, 0},
        {ACTION_CHOOSE_START, 9000, 99, 1, 0},
        {ACTION_CHOOSE_START, 9000, 100, 101, 5},
        {ACTION_CHOOSE_START, 9000, 199, 101, 5},
        {ACTION_CHOOSE_START, 9000, 200, 1, 10},
        {ACTION_CHOOSE_START, 9000, 300, 1, 10},
        {ACTION_CHOOSE_START, 3001, 50, 1, 0},
        {ACTION_CHOOSE_START, 3001, 250, 1, 10},
        {ACTION_CHOOSE_START, 3000, 50, 10, 15},
        {ACTION_CHOOSE_START, 3000, 250, 10, 15},
        {ACTION_CHOOSE_START, -5, 150, 10, 15},
        {ACTION_CHOOSE_1, 9000, 149, TAMO_SHOT_RING, 17},
        {ACTION_CHOOSE_1, 9000, 150, TAMO_GLIDE, 17},
        {ACTION_CHOOSE_2, 9000, 149, TAMO_RING, 17},
        {ACTION_CHOOSE_2, 9000, 150, TAMO_SHOT_RING, 17},
        {ACTION_CHOOSE_3, 9000, 99, TAMO_SPRAY, 17},
        {ACTION_CHOOSE_3, 9000, 100, TAMO_RING, 17},
        {ACTION_CHOOSE_3, 9000, 199, TAMO_RING, 17},
        {ACTION_CHOOSE_3, 9000, 200, TAMO_GLIDE, 17},
    };
    Difficulty = H;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chooser " << c.chooser << " hp " << c.hp << " r " << c.r);
        const uint32_t seed = SeedForChooser(c.r);
        ActorSlot& tamo = Tamo(c.chooser, 37);
        SetActionListTamo(&tamo);
        tamo.actionIndex = 17;
        tamo.hp = c.hp;
        tamo.lifeFrame = 5;
        RandomSeed(seed);
        draws.clear();
        UpdateTamo(0);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].result, c.r);
        EXPECT_EQ(tamo.action, c.action);
        EXPECT_EQ(tamo.actionIndex, c.index);
        EXPECT_EQ(tamo.actionFrame, 0);
        EXPECT_EQ(tamo.lifeFrame, 6);
        EXPECT_EQ(tamo.x, 400.0f);
        EXPECT_EQ(tamo.y, 240.0f);
    }
}

// The tail: a code without a frame script stands still while the life
// count runs (above 1000 back to 1) and the clamp holds her in the field.
TEST_F(TamoTest, TailClampsAndCounts)
{
    struct Case {
        float x, y;
        int32_t lifeFrame;
        float wantX, wantY;
        int32_t wantLife;
    };
    const Case cases[] = {
        {700, -5, 0, 640, 0, 1},      {-3, 500, 999, 0, 480, 1000},  {640, 480, 1000, 640, 480, 1},
        {320.5f, 0, 5, 320.5f, 0, 6}, {641, 481, 1001, 640, 480, 1}, {-0.5f, -0.5f, 1, 0, 0, 2},
    };
    for (const Case& c : cases) {
        ActorSlot& tamo = Tamo(0, 9);
        tamo.x = c.x;
        tamo.y = c.y;
        tamo.lifeFrame = c.lifeFrame;
        UpdateTamo(0);
        EXPECT_EQ(tamo.x, c.wantX) << c.x;
        EXPECT_EQ(tamo.y, c.wantY) << c.y;
        EXPECT_EQ(tamo.lifeFrame, c.wantLife) << c.lifeFrame;
        EXPECT_EQ(tamo.actionFrame, 9);
    }
    // A move past the edge ends on it.
    ActorSlot& tamo = Tamo(TAMO_GLIDE, 5);
    tamo.x = 635;
    tamo.heading = 0;
    tamo.speed = 12;
    UpdateTamo(0);
    EXPECT_EQ(tamo.x, 640.0f);
}

TEST_F(TamoTest, Drawing)
{
    const float HALF_PI = PI_F / 2;
    struct Case {
        const char* name;
        int32_t action;
        int32_t t;
        float heading;
        int32_t stageFrame;
        KitRect src;
        int32_t w, h;
    };
    const Case cases[] = {
        {"glide left, frame 0", TAMO_GLIDE, 5, PI_F, 0, {0, 70, 69, 139}, 37, 37},
        {"glide left, frame 5", TAMO_GLIDE, 5, PI_F, 5, {70, 70, 139, 139}, 37, 37},
        {"glide left, frame 11", TAMO_GLIDE, 5, 3.0f, 11, {210, 70, 279, 139}, 37, 37},
        {"glide left, frame 12", TAMO_GLIDE, 5, 2.0f, 12, {0, 70, 69, 139}, 37, 37},
        {"glide right, frame 4", TAMO_GLIDE, 5, 0.0f, 4, {280, 70, 349, 139}, 35, 35},
        {"glide right, frame 5", TAMO_GLIDE, 5, 0.0f, 5, {350, 70, 419, 139}, 35, 35},
        {"glide right, frame 10", TAMO_GLIDE, 5, -1.0f, 10, {280, 70, 349, 139}, 35, 35},
        // The f32 pi/2 and 3 pi/2 themselves point right; just past pi/2
        // and just short of 3 pi/2 point left.
        {"f32 pi/2", TAMO_GLIDE, 5, HALF_PI, 0, {280, 70, 349, 139}, 35, 35},
        {"above pi/2", TAMO_GLIDE, 5, std::nextafter(HALF_PI, 4.0f), 0, {0, 70, 69, 139}, 37, 37},
        {"f32 3 pi/2", TAMO_GLIDE, 5, 3 * PI_F / 2, 0, {280, 70, 349, 139}, 35, 35},
        {"below 3 pi/2", TAMO_GLIDE, 5, std::nextafter(3 * PI_F / 2, 0.0f), 0, {0, 70, 69, 139}, 37, 37},
        {"entry left", ACTION_FLY_IN, 0, PI_F, 1, {0, 70, 69, 139}, 37, 37},
        {"entry right", ACTION_FLY_IN, 98, HALF_PI, 3, {280, 70, 349, 139}, 35, 35},
        {"entry at 99", ACTION_FLY_IN, 99, HALF_PI, 3, {0, 0, 69, 69}, 35, 35},
        {"entry at 101", ACTION_FLY_IN, 101, HALF_PI, 3, {0, 0, 69, 69}, 35, 35},
        {"spray t 0", TAMO_SPRAY, 0, 0, 0, {0, 140, 69, 209}, 35, 35},
        {"spray t 29", TAMO_SPRAY, 29, 0, 0, {0, 140, 69, 209}, 35, 35},
        {"spray t 30", TAMO_SPRAY, 30, 0, 0, {70, 140, 139, 209}, 35, 35},
        {"spray t 33", TAMO_SPRAY, 33, 0, 0, {140, 140, 209, 209}, 35, 35},
        {"spray t 44", TAMO_SPRAY, 44, 0, 0, {350, 140, 419, 209}, 35, 35},
        {"spray t 45", TAMO_SPRAY, 45, 0, 0, {280, 140, 349, 209}, 35, 35},
        {"spray t 49", TAMO_SPRAY, 49, 0, 0, {350, 140, 419, 209}, 35, 35},
        {"special t 50", TAMO_SPECIAL, 50, 0, 0, {350, 140, 419, 209}, 35, 35},
        {"special t 120", TAMO_SPECIAL, 120, 0, 0, {350, 140, 419, 209}, 35, 35},
        {"ring t 10", TAMO_RING, 10, 0, 0, {0, 210, 59, 279}, 30, 35},
        {"shot ring t 11", TAMO_SHOT_RING, 11, 0, 0, {60, 210, 119, 279}, 30, 35},
        {"rings t 15", TAMO_TURNING_RINGS, 15, 0, 0, {60, 210, 119, 279}, 30, 35},
        {"spiral t 20", TAMO_SPIRAL, 20, 0, 0, {120, 210, 179, 279}, 30, 35},
        {"ring t 25", TAMO_RING, 25, 0, 0, {180, 210, 239, 279}, 30, 35},
        {"ring t 26", TAMO_RING, 26, 0, 0, {120, 210, 179, 279}, 30, 35},
        {"chooser", ACTION_CHOOSE_1, 0, PI_F, 0, {0, 0, 69, 69}, 35, 35},
        {"no script", 0, 0, PI_F, 0, {0, 0, 69, 69}, 35, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActorSlot& tamo = Tamo(c.action, c.t);
        tamo.heading = c.heading;
        tamo.x = 300.75f;
        tamo.y = 100.25f;
        StageFrame = c.stageFrame;
        kit.Video().ClearLog();
        {
            RandomLockScope noDraws;
            DrawTamo(0);
        }
        ASSERT_EQ(kit.Draws().size(), 1u);
        const KitDrawRecord& d = kit.Draws()[0];
        EXPECT_STREQ(d.call, "Draw");
        EXPECT_EQ(d.name, "gf\\enemy.dat|tamo");
        EXPECT_EQ(d.src, c.src);
        // Each corner truncated toward zero.
        EXPECT_EQ(d.dst, (KitRect{300 - c.w, 100 - c.h, 300 + c.w, 100 + c.h}));
        EXPECT_EQ(d.depth, 0.0f);
        EXPECT_EQ(d.color, 0xFFFFFFFFu);
        EXPECT_EQ(d.blend, KIT_BLEND_ALPHA);
    }
    // Near the left edge the corner truncates toward zero, not down.
    ActorSlot& tamo = Tamo(TAMO_RING, 0);
    tamo.x = 10.5f;
    tamo.y = 0;
    kit.Video().ClearLog();
    DrawTamo(0);
    ASSERT_EQ(kit.Draws().size(), 1u);
    EXPECT_EQ(kit.Draws()[0].dst, (KitRect{-19, -35, 40, 35}));
}

}  // namespace
