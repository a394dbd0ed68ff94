// The actor pool: its type tables, the update walk with slot 0's gauge, the
// draw passes and the engine's edge cases on a tamo slot.
#include "rivals/actor_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "enemies/enemy_pool.h"
#include "enemies/sprites.h"
#include "rivals/stage1_rival.h"
#include "shell/fade.h"
#include "stage/pause.h"
#include "stage/stage_scene.h"
#include "support/rival_bench.h"
#include "support/sprite_tables.h"
#include "support/stage_runner.h"

namespace {

// The tests' own routines: they note which slots ran, in order.
std::vector<int32_t> Calls;
int32_t HpBarSeen = 0;

void NoteCall(int32_t slot)
{
    Calls.push_back(slot);
}

// Fills slot 9 (above) and slot 2 (below) with noting actors and frees
// slot 7.
void FillAboveAndBelow(int32_t slot)
{
    Calls.push_back(slot);
    for (int32_t filled : {9, 2}) {
        Actors[filled].active = 1;
        Actors[filled].type = 61;
    }
    Actors[7].active = 0;
}

void NoteHpBar(int32_t slot)
{
    HpBarSeen = Actors[slot].hpBar;
}

void DrawsANumber(int32_t)
{
    RandomInt(0, 1);
}

ActorRoutineTable TestTable()
{
    ActorRoutineTable table{};
    table[60] = FillAboveAndBelow;
    table[61] = NoteCall;
    table[62] = NoteHpBar;
    table[63] = DrawsANumber;
    table[24] = NoteCall;
    table[1] = NoteCall;
    table[101] = NoteCall;
    table[100] = NoteCall;
    table[99] = NoteCall;
    table[0] = NoteCall;
    return table;
}

class ActorPoolTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        Calls.clear();
    }

    // One frame of the pool as the stage frame runs it.
    void RunActorFrame()
    {
        kit.Video().ClearLog();
        UpdateActors();
        DrawActorsUnderEnemies();
        DrawActorsOverEnemies();
        DrawActorRedraw();
    }

    static ActorSlot& Filled(int32_t slot, int32_t type, int32_t active = 1)
    {
        ActorSlot& a = Actors[slot];
        a.active = active;
        a.type = type;
        a.x = 200 + slot;
        a.y = 100;
        a.action = 3;
        a.actionFrame = 7;
        a.hp = 50;
        a.hpBar = 90;
        return a;
    }
};

TEST_F(ActorPoolTest, TypeTablesHoldEveryTypeInUse)
{
    const std::set<int64_t> inUse = {0,  1,  2,  3,  4,  5,  6,  9,  10, 11, 12, 13, 14,
                                     20, 21, 22, 23, 24, 25, 26, 27, 30, 31, 32, 41, 101};
    for (int64_t type = -3; type <= ACTOR_TYPE_LIMIT + 3; ++type) {
        EXPECT_EQ(FindActorUpdate(type) != nullptr, inUse.count(type) == 1) << type;
        EXPECT_EQ(FindActorDraw(type) != nullptr, inUse.count(type) == 1) << type;
    }
    for (int64_t type : {int64_t{INT32_MIN}, int64_t{INT32_MAX}, INT64_MIN, INT64_MAX}) {
        EXPECT_EQ(FindActorUpdate(type), nullptr);
        EXPECT_EQ(FindActorDraw(type), nullptr);
    }
    EXPECT_EQ(FindActorUpdate(ACTOR_TAMO), &UpdateTamo);
    EXPECT_EQ(FindActorDraw(ACTOR_TAMO), &DrawTamo);
}

// The engine's edge cases, each a few frames of the pool (update, then the
// three draw passes) from its own set-up.
TEST_F(ActorPoolTest, EngineEdgeCases)
{
    struct Case {
        const char* name;
        std::function<void()> set;
        int frames;
        std::function<void()> check;
    };
    static ActorSlot before;
    auto unchangedAndUndrawn = [this](int32_t slot) {
        return [this, slot] {
            EXPECT_TRUE(SameActor(Actors[slot], before));
            EXPECT_TRUE(kit.Draws().empty());
        };
    };
    const Case cases[] = {
        {"type 8 is neither updated nor drawn", [] { before = Filled(4, 8); }, 3, unchangedAndUndrawn(4)},
        {"type 50 likewise", [] { before = Filled(4, 50); }, 3, unchangedAndUndrawn(4)},
        {"type -1 likewise", [] { before = Filled(4, -1); }, 3, unchangedAndUndrawn(4)},
        {"type 102 likewise", [] { before = Filled(4, 102); }, 3, unchangedAndUndrawn(4)},
        {"slot 0 of type 8 keeps its slot (its gauge steps)", [] { before = Filled(0, 8); }, 1,
         [this] {
             before.hpBar -= 5;
             EXPECT_TRUE(SameActor(Actors[0], before));
             EXPECT_TRUE(kit.Draws().empty());
         }},
        {"active 2 is drawn only",
         [] {
             PlaceTamo();
             before = Filled(0, ACTOR_TAMO, 2);
         },
         2,
         [this] {
             EXPECT_TRUE(SameActor(Actors[0], before));
             EXPECT_EQ(kit.Draws().size(), 1u);
         }},
        {"active 1 is updated and drawn",
         [] {
             PlaceTamo();
             Filled(0, ACTOR_TAMO);
         },
         2,
         [this] {
             EXPECT_EQ(Actors[0].actionFrame, 9);
             EXPECT_EQ(kit.Draws().size(), 1u);
         }},
        // A ring's advance meets the jump -10, whose target is the jump
        // -20: the first call's tail makes the first jump, the second call
        // does nothing but the second jump, the third runs the action.
        {"a jump onto a jump idles one call",
         [] {
             PlaceTamo();
             ActorSlot& tamo = Filled(0, ACTOR_TAMO);
             tamo.actionFrame = 30;
             tamo.actionIndex = 4;
             tamo.actionList[5] = -10;
             tamo.actionList[10] = -20;
             tamo.actionList[20] = TAMO_TURNING_RINGS;
         },
         1,
         [] {
             EXPECT_EQ(Actors[0].action, -20);
             EXPECT_EQ(Actors[0].actionIndex, 10);
             before = Actors[0];
             UpdateActors();
             EXPECT_EQ(Actors[0].action, TAMO_TURNING_RINGS);
             EXPECT_EQ(Actors[0].actionIndex, 20);
             EXPECT_EQ(Actors[0].actionFrame, 0);
             EXPECT_EQ(Actors[0].x, before.x);
             EXPECT_EQ(Actors[0].lifeFrame, before.lifeFrame + 1);
             UpdateActors();
             EXPECT_EQ(Actors[0].actionFrame, 1);
         }},
        // HARD: chooser 100 sends the list to index 5, which holds chooser
        // 101: for one frame she shows its code, drawn standing.
        {"a chooser that picks a chooser shows its code for a frame",
         [] {
             Difficulty = DIFFICULTY_HARD;
             PlaceTamo();
             ActorSlot& tamo = Filled(0, ACTOR_TAMO);
             tamo.action = ACTION_CHOOSE_START;
             tamo.hp = tamo.hpBar = 9000;
             for (uint32_t seed = 0;; ++seed) {
                 RandomSeed(seed);
                 const int32_t r = RandomInt(0, 300);
                 if (r >= 100 && r < 200) {
                     RandomSeed(seed);
                     break;
                 }
             }
         },
         1,
         [this] {
             EXPECT_EQ(Actors[0].action, ACTION_CHOOSE_1);
             EXPECT_EQ(Actors[0].actionIndex, 5);
             ASSERT_EQ(kit.Draws().size(), 1u);
             EXPECT_EQ(kit.Draws()[0].src, (KitRect{0, 0, 69, 69}));
             EXPECT_EQ(kit.Draws()[0].dst, (KitRect{200 - 35, 100 - 35, 200 + 35, 100 + 35}));
             UpdateActors();
             EXPECT_TRUE(Actors[0].action == TAMO_SHOT_RING || Actors[0].action == TAMO_GLIDE);
             EXPECT_EQ(Actors[0].actionIndex, 5);
         }},
        {"an action with bound 50 lasts 51 calls",
         [] {
             PlaceTamo();
             ActorSlot& tamo = Filled(0, ACTOR_TAMO);
             tamo.action = TAMO_GLIDE;
             tamo.actionFrame = 0;
             tamo.actionIndex = 3;
             tamo.actionList[4] = 0;
         },
         50,
         [] {
             EXPECT_EQ(Actors[0].action, TAMO_GLIDE);
             EXPECT_EQ(Actors[0].actionFrame, 50);
             UpdateActors();
             EXPECT_EQ(Actors[0].action, 0);
             EXPECT_EQ(Actors[0].actionIndex, 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetStagePools();
        Difficulty = DIFFICULTY_NORMAL;
        c.set();
        for (int f = 0; f < c.frames; ++f) RunActorFrame();
        c.check();
    }
}

// Slot 5 fills slot 9 (run in the same walk) and slot 2 (run from the next
// walk) and frees slot 7 (not run at once).
TEST_F(ActorPoolTest, SlotsFilledOrFreedDuringTheWalk)
{
    Filled(3, 61);
    Filled(5, 60);
    Filled(7, 61);
    UpdateActorsIn(TestTable());
    EXPECT_EQ(Calls, (std::vector<int32_t>{3, 5, 9}));
    Calls.clear();
    UpdateActorsIn(TestTable());
    EXPECT_EQ(Calls, (std::vector<int32_t>{2, 3, 5, 9}));
}

// hpBar falls 5 a frame while it is more than 5 above hp, then 1 a frame
// until it meets it; it never rises. Only slot 0 steps.
TEST_F(ActorPoolTest, RivalGauge)
{
    struct Case {
        const char* name;
        int32_t hp;
        int32_t hpBar;
        std::vector<int32_t> bars;  // after each frame
    };
    const Case cases[] = {
        // Five frames of 1 after the 5: the gap of 10 is gone in six frames.
        {"gap 10", 990, 1000, {995, 994, 993, 992, 991, 990, 990}},
        {"gap 2", 998, 1000, {999, 998, 998}},
        {"gap 5", 995, 1000, {999, 998, 997, 996, 995}},
        {"gap 6", 994, 1000, {995, 994, 994}},
        {"gap 12", 988, 1000, {995, 990, 989, 988}},
        {"hp above the bar", 1000, 990, {990, 990}},
        {"at the bottom of the range", INT32_MIN, INT32_MIN + 2, {INT32_MIN + 1, INT32_MIN, INT32_MIN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetStagePools();
        ActorSlot& rival = Filled(0, 8);  // no routine: only the gauge acts
        rival.hp = c.hp;
        rival.hpBar = c.hpBar;
        ActorSlot& other = Filled(1, 8);
        other.hp = 0;
        other.hpBar = 100;
        for (int32_t bar : c.bars) {
            UpdateActors();
            EXPECT_EQ(rival.hpBar, bar);
        }
        EXPECT_EQ(other.hpBar, 100);
    }
    // The gauge steps before the type's routine, and only while slot 0 is
    // active with exactly 1.
    ResetStagePools();
    ActorSlot& rival = Filled(0, 62);
    rival.hp = 0;
    rival.hpBar = 100;
    UpdateActorsIn(TestTable());
    EXPECT_EQ(HpBarSeen, 95);
    for (int32_t active : {0, 2, -1}) {
        rival.active = active;
        UpdateActorsIn(TestTable());
        EXPECT_EQ(rival.hpBar, 95) << active;
    }
}

// Under the enemies: any non-zero active with type 100 or more; over them:
// type below 100; then slot 3 again when it is a cannon (24) in action 3.
TEST_F(ActorPoolTest, DrawPasses)
{
    Filled(0, 1);
    Filled(1, 101, 2);
    Filled(2, 100, -1);
    Filled(3, 24);
    Filled(4, 99, 0);  // free: never drawn
    Filled(6, 0, 3);
    Filled(8, 101);
    Filled(9, 24);  // a cannon in another slot: one draw only
    Filled(10, -1);
    const ActorRoutineTable table = TestTable();
    DrawActorsUnderEnemiesIn(table);
    EXPECT_EQ(Calls, (std::vector<int32_t>{1, 2, 8}));
    Calls.clear();
    DrawActorsOverEnemiesIn(table);
    EXPECT_EQ(Calls, (std::vector<int32_t>{0, 3, 6, 9}));  // -1 has no routine
    Calls.clear();
    DrawActorRedrawIn(table);
    EXPECT_EQ(Calls, (std::vector<int32_t>{3}));

    struct Case {
        const char* name;
        int32_t active;
        int32_t type;
        int32_t action;
        bool drawn;
    };
    const Case cases[] = {
        {"active 2", 2, 24, 3, true},
        {"inactive", 0, 24, 3, false},
        {"another action", 1, 24, 2, false},
        {"the other cannon", 1, 25, 3, false},
    };
    for (const Case& c : cases) {
        Calls.clear();
        ActorSlot& cannon = Filled(3, c.type, c.active);
        cannon.action = c.action;
        DrawActorRedrawIn(table);
        EXPECT_EQ(Calls.size(), c.drawn ? 1u : 0u) << c.name;
    }
    // DrawActor of a slot outside the pool draws nothing.
    kit.Video().ClearLog();
    DrawActor(-1);
    DrawActor(ACTOR_COUNT);
    EXPECT_TRUE(kit.Draws().empty());
}

TEST_F(ActorPoolTest, DrawPassesLockTheGenerator)
{
#ifndef KIT_RANDOM_GUARD
    GTEST_SKIP() << "only debug builds lock the generator";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Filled(5, 63);
    EXPECT_DEATH(DrawActorsOverEnemiesIn(TestTable()), "locked");
    // Outside the passes the same routine draws.
    const uint64_t results = RandomResultCount();
    DrawsANumber(5);
    EXPECT_EQ(RandomResultCount() - results, 2u);
}

// Every phase with a full chain runs the actors (hits or not); the
// conversation phases and phases 1 and 12 leave them standing.
TEST_F(ActorPoolTest, TheChainsThatRunTheActors)
{
    for (int32_t phase = 0; phase < STAGE_PHASE_COUNT; ++phase) {
        ResetStagePools();
        PlaceTamo();
        ActorSlot& tamo = Filled(0, ACTOR_TAMO);
        tamo.action = TAMO_RING;
        tamo.actionFrame = 0;
        StagePhase = phase;
        RunUpdateChain();
        const bool runs = phase == 0 || (phase >= 2 && phase <= 5) || phase >= 13;
        EXPECT_EQ(tamo.actionFrame, runs ? 1 : 0) << phase;
    }
}

// The stage frame draws the actors of the over pass after every stage
// enemy and before the shots; paused, the frame draws without an update.
TEST(ActorPoolInTheStage, DrawnBetweenTheEnemiesAndTheShots)
{
    // Whatever the outcome, later tests find no stage sheets, no menu and
    // no tables of this one.
    struct LeaveTheStage {
        ~LeaveTheStage()
        {
            GameState.GameStateTextures = GameStateTexturesData{};
            ResetPause();
            ClearSpriteTables();
        }
    } leave;
    HeadlessKit kit;
    LoadFadeTexture();
    StartStageDirect(kit, 0, MODE_PRACTICE);
    ClearSpriteTables();
    SetBodyPart(1, 0, 1, -1);
    SpriteDefs[1].width = 20;
    SpriteDefs[1].height = 10;
    MotionDefs[1].frames = 1;
    StageTable.records[0].body[0] = 1;
    StageTable.records[0].motion[0] = 1;
    for (int i = 0; i < 2; ++i) Enemies[i] = EnemySlot{};
    Enemies[0].state = ENEMY_STATE_ACTIVE;
    Enemies[0].partX[0] = 100;
    Enemies[1].state = ENEMY_STATE_ACTIVE;
    Enemies[1].partX[0] = 300;
    Enemies[1].backLayer = 1;
    PlaceTamo();
    Actors[0].y = 300;
    SpawnShot(121, 400, 300, 0, 0, 0, -1);  // a rival-sheet shot
    OpenPause();
    kit.Record().draws.clear();
    RunFrame(kit);

    std::vector<std::string> layers;
    for (const KitDrawRecord& d : kit.Draws()) {
        if (d.op != KitDrawOp::Draw) continue;
        std::string layer = d.name;
        if (d.name == "gf\\enemy.dat|tamo") layer += d.src == KitRect{0, 70, 69, 139} ? " actor" : " other";
        if (layers.empty() || layers.back() != layer) layers.push_back(layer);
    }
    const auto at = [&layers](const std::string& name) {
        return std::find(layers.begin(), layers.end(), name) - layers.begin();
    };
    const auto actor = at("gf\\enemy.dat|tamo actor");
    ASSERT_LT(actor, static_cast<std::ptrdiff_t>(layers.size()));
    EXPECT_EQ(at("gf\\enemy.dat|enemy01"), actor - 1);
    EXPECT_GT(at("gf\\enemy.dat|tamo other"), actor);
}

}  // namespace
