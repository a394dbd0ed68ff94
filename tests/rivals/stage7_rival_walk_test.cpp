// Tilia's walk through her three lists on the rival bench, driven by
// damage schedules, on every difficulty: every step of the walk and every
// chooser call checked against her list and the generator-call log.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

#include "rivals/stage7_rival.h"
#include "stage7_rival_places.h"
#include "support/random_call_log.h"
#include "support/rival_bench.h"

namespace {

struct Lists {
    ActorSlot slots[3]{};
    Lists()
    {
        SetActionListTilia1(&slots[0]);
        SetActionListTilia2(&slots[1]);
        SetActionListTilia3(&slots[2]);
    }
    // 1, 2 or 3 for the list the slot holds, 0 for none of them.
    int Of(const ActorSlot& tilia) const
    {
        for (int k = 0; k < 3; ++k) {
            if (std::equal(std::begin(tilia.actionList), std::end(tilia.actionList), std::begin(slots[k].actionList))) {
                return k + 1;
            }
        }
        return 0;
    }
};

// What the walk did, list by list.
struct Walk {
    std::vector<int> swapFrames;                  // the frames whose chooser loaded the next list
    std::map<int, std::vector<int32_t>> indices;  // list -> the indices entered, in order
    int chooserCalls = 0;
};

RivalScenario WalkRun(int32_t difficulty, int frames, std::map<int, std::vector<BenchDamage>> damage)
{
    RivalScenario run;
    run.difficulty = difficulty;
    run.stage = 6;
    run.frames = frames;
    run.rivalSheet = "tilia";
    run.enemySheet = "enemy07";
    run.place = [] { PlaceTilia(); };
    run.damage = std::move(damage);
    return run;
}

// Plays the run and checks every frame: a chooser draws one
// RandomInt(0, 300) of her own and picks 26 from 150 (25 below), keeping
// the index, unless its gate is open (100 at hp <= 6000, 101 at hp <=
// 3000), when the next list starts at entry 0 with action 1 and the choice
// is thrown away; any other index change is the advance or the jump.
Walk PlayWalk(HeadlessKit& kit, const RivalScenario& run)
{
    const Lists lists;
    RandomCallLog log;
    std::vector<size_t> ends;
    RivalScenario played = run;
    played.afterFrame = [&](int) { ends.push_back(log.Entries().size()); };
    const RivalTrace trace = RunRivalBench(kit, played);
    Walk walk;
    EXPECT_EQ(trace.frames.size(), static_cast<size_t>(run.frames));
    if (trace.frames.size() != static_cast<size_t>(run.frames)) return walk;
    const std::vector<RandomCallEntry>& entries = log.Entries();
    for (int f = 2; f <= run.frames; ++f) {
        SCOPED_TRACE(f);
        const ActorSlot& before = trace.frames[f - 2].actors[0];
        const ActorSlot& after = trace.frames[f - 1].actors[0];
        EXPECT_EQ(after.active, 1);
        const int list = lists.Of(before);
        EXPECT_NE(list, 0);
        std::vector<RandomCallEntry> own;
        for (size_t i = ends[f - 2]; i < ends[f - 1]; ++i) {
            if (entries[i].routine == "UpdateTilia") own.push_back(entries[i]);
        }
        if (before.action >= ACTION_CHOOSE_START && before.action <= ACTION_CHOOSE_2) {
            ++walk.chooserCalls;
            EXPECT_EQ(before.action, list == 1 ? ACTION_CHOOSE_START : list == 2 ? ACTION_CHOOSE_1 : ACTION_CHOOSE_2);
            EXPECT_EQ(own.size(), 1u) << "a chooser draws once, swap or not";
            if (own.size() != 1) continue;  // the result is read below
            EXPECT_EQ(own[0].function, RANDOM_CALL_INT);
            EXPECT_EQ(own[0].min, 0);
            EXPECT_EQ(own[0].max, 300);
            const bool gate = (before.action == ACTION_CHOOSE_START && before.hp <= 6000) ||
                              (before.action == ACTION_CHOOSE_1 && before.hp <= 3000);
            EXPECT_EQ(after.actionFrame, 0);
            if (gate) {
                EXPECT_EQ(lists.Of(after), list + 1);
                EXPECT_EQ(after.actionIndex, 0);
                EXPECT_EQ(after.action, TILIA_GLIDE);
                walk.swapFrames.push_back(f);
                walk.indices[list + 1].push_back(0);
            } else {
                EXPECT_EQ(lists.Of(after), list);
                EXPECT_EQ(after.actionIndex, before.actionIndex);
                EXPECT_EQ(after.action, own[0].result >= 150 ? TILIA_VOLLEYS : TILIA_CROSSED_FANS);
            }
            continue;
        }
        EXPECT_EQ(lists.Of(after), list) << "only a chooser swaps";
        if (after.actionIndex == before.actionIndex) continue;
        const int32_t next = before.actionIndex + 1;
        const int32_t code = before.actionList[next];
        EXPECT_EQ(after.actionIndex, code < 0 ? -code : next);
        EXPECT_EQ(after.action, after.actionList[after.actionIndex]);
        walk.indices[list].push_back(after.actionIndex);
    }
    return walk;
}

// Her fly-in ends at list 1 entry 1: the walk from there, jumps followed.
std::vector<int32_t> ListOneWalk(size_t count)
{
    std::vector<int32_t> walk;
    int32_t i = 1;
    while (walk.size() < count) {
        walk.push_back(i);
        i = i + 1 == 18 ? 1 : i + 1;  // entry 18 is the jump to 1
    }
    return walk;
}

TEST(TiliaWalk, ListOneOnlyWithoutDamage)
{
    HeadlessKit kit;
    for (const int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        SCOPED_TRACE(difficulty);
        const Walk walk = PlayWalk(kit, WalkRun(difficulty, 3600, {}));
        EXPECT_TRUE(walk.swapFrames.empty());
        EXPECT_EQ(walk.indices.count(2), 0u);
        const std::vector<int32_t>& one = walk.indices.at(1);
        ASSERT_GT(one.size(), 20u) << "more than one pass";
        EXPECT_EQ(one, ListOneWalk(one.size()));
        EXPECT_GE(walk.chooserCalls, 4);
    }
}

// 5999 before the first chooser (entry 4): it loads list 2 at once.
TEST(TiliaWalk, BelowTheFirstGateBeforeEntryFour)
{
    HeadlessKit kit;
    for (const int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        SCOPED_TRACE(difficulty);
        const Walk walk = PlayWalk(kit, WalkRun(difficulty, 900, {{310, {{0, 3001}}}}));
        ASSERT_EQ(walk.swapFrames.size(), 1u);
        EXPECT_EQ(walk.indices.at(1), (std::vector<int32_t>{1, 2, 3, 4}));
        ASSERT_GE(walk.indices.at(2).size(), 6u);
        EXPECT_EQ(std::vector<int32_t>(walk.indices.at(2).begin(), walk.indices.at(2).begin() + 6),
                  (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(walk.indices.count(3), 0u) << "5999 is above the second gate";
    }
}

// 6001 at the first chooser (no swap), then 2999 in one step: the next
// chooser 100 loads list 2, whose entries 0 to 4 run before its chooser at
// entry 5 loads list 3.
TEST(TiliaWalk, FromAboveTheFirstGateToBelowTheSecondInOneStep)
{
    HeadlessKit kit;
    for (const int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        SCOPED_TRACE(difficulty);
        const Walk walk = PlayWalk(kit, WalkRun(difficulty, 1800, {{310, {{0, 2999}}}, {600, {{0, 3002}}}}));
        ASSERT_EQ(walk.swapFrames.size(), 2u);
        const std::vector<int32_t>& one = walk.indices.at(1);
        EXPECT_EQ(one, ListOneWalk(one.size()));
        EXPECT_GT(one.size(), 4u) << "the chooser at entry 4 saw 6001";
        EXPECT_EQ(walk.indices.at(2), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
        ASSERT_FALSE(walk.indices.at(3).empty());
        EXPECT_EQ(walk.indices.at(3)[0], 0);
    }
}

}  // namespace
