// Tilia on the rival bench, on every difficulty, through a list of every
// ordinary action: her own draws call by call against the generator-call
// log, her hit radius and lock flag frame by frame, her life count, and
// the same trace twice.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "rivals/action_lists.h"
#include "rivals/stage7_rival.h"
#include "stage7_rival_places.h"
#include "support/random_call_log.h"
#include "support/rival_bench.h"

namespace {

// Entry 0 never runs: the fly-in continues at 1.
constexpr int32_t EveryAction[] = {1, 1, 2, 10, 25, 26, 35, 45, 55, 70, 71, 82, -1};

// The scenario's `place` member is assigned a function without parameters, so the list has to be
// bound here, together with the placement.
void PlaceTiliaWithEveryAction()
{
    WriteActionList(PlaceTilia(), EveryAction);
}

RivalScenario TiliaRun(int32_t difficulty)
{
    RivalScenario run;
    run.difficulty = difficulty;
    run.stage = 6;
    // Long enough for her to come round the list's jump exactly once on each difficulty, which the
    // test checks as `passes`. A longer list or slower actions need more frames here, or the last
    // codes will be missing from `ran`.
    run.frames = 2300;
    run.rivalSheet = "tilia";
    run.enemySheet = "enemy07";
    run.place = PlaceTiliaWithEveryAction;
    return run;
}

// The code the remap runs, as the table gives it.
int32_t Runs(int32_t code, int32_t difficulty)
{
    struct Row {
        int32_t code;
        int32_t easy, normal, hard;
    };
    // Rows exist for just the codes that some difficulty changes; others, such as 10 or 70, fall
    // through and run as themselves. 26 gives 28 on EASY, 26 on NORMAL and 27 on HARD. Applying
    // the map twice changes nothing, so it works whether the slot still holds the list's code or
    // already holds the remapped one.
    constexpr Row rows[] = {{26, 28, 26, 27}, {35, 37, 35, 36}, {45, 47, 45, 46},
                            {55, 55, 55, 56}, {71, 70, 71, 72}, {82, 80, 82, 81}};
    for (const Row& row : rows) {
        if (row.code != code) continue;
        return difficulty == DIFFICULTY_EASY ? row.easy : difficulty == DIFFICULTY_HARD ? row.hard : row.normal;
    }
    return code;
}

// The drawn result is left out because the test fixes which calls are made and with what bounds,
// not what comes back. PrintTo lets a failed comparison show readable calls.
struct Draw {
    RandomCallFunction function;
    double min;
    double max;
    bool operator==(const Draw&) const = default;
    friend void PrintTo(const Draw& d, std::ostream* os)
    {
        *os << RandomCallFunctionName(d.function) << "(" << d.min << ", " << d.max << ")";
    }
};

constexpr RandomCallFunction I = RANDOM_CALL_INT;
constexpr RandomCallFunction F = RANDOM_CALL_FLOAT;

// Gives the draws once when the condition holds and an empty list otherwise, despite the name.
std::vector<Draw> Repeat(const std::vector<Draw>& draws, bool when)
{
    return when ? draws : std::vector<Draw>{};
}

// What one call of hers draws, by the code it runs and the t it begins
// with (the spawners' own draws are theirs).
std::vector<Draw> ExpectedDraws(int32_t code, int32_t t)
{
    // Period and range matter to codes 26 to 28 alone; 28 takes the fallbacks 6 and 160. With p =
    // 5, code 26 draws at t = 10, 15, 20, 25, 30 and 35, four integers each time.
    const int32_t p = code == 26 ? 5 : code == 27 ? 3 : 6;
    const double r = code == 26 ? 180 : code == 27 ? 220 : 160;
    switch (code) {
        case 1: return Repeat({{F, 400, 600}, {F, 50, 430}}, t == 0);
        case 2: return Repeat({{F, 400, 600}, {F, 100, 380}}, t == 0 || t == 20 || t == 40);
        case 55: return Repeat({{F, 300, 600}, {F, 100, 380}}, t % 10 == 0 && t <= 40);
        case 56: return Repeat({{F, 300, 600}, {F, 100, 380}}, t % 8 == 0 && t <= 48);
        case 26:
        case 27:
        case 28: return Repeat({{I, -r, r}, {I, -r, r}, {I, -r, r}, {I, -r, r}}, t >= 10 && t < 40 && t % p == 0);
        // The lower bound is strict here but not for 45 to 47. So 35 first draws at t = 105, while
        // 45 draws at t = 100 already; 46 and 47 both start at 120, the first multiple of their
        // periods.
        case 35: return Repeat({{F, 550, 640}, {F, 0, 480}}, t > 100 && t < 400 && t % 5 == 0);
        case 36: return Repeat({{F, 550, 640}, {F, 0, 480}}, t > 100 && t < 400 && t % 3 == 0);
        case 37: return Repeat({{F, 550, 640}, {F, 0, 480}}, t > 100 && t < 400 && t % 7 == 0);
        case 45: return Repeat({{F, 520, 620}, {F, 0, 480}}, t >= 100 && t < 400 && t % 50 == 0);
        case 46: return Repeat({{F, 520, 620}, {F, 0, 480}}, t >= 100 && t < 400 && t % 40 == 0);
        case 47: return Repeat({{F, 520, 620}, {F, 0, 480}}, t >= 100 && t < 400 && t % 60 == 0);
        case 80:
        case 81:
        case 82: return Repeat({{I, 0, 6}}, t < 40);
        default: return {};
    }
}

// Judges the state left after a frame. An action from 35 to 37 or 45 to 47 with actionFrame 0 has
// just been entered by the call that ended the previous one, so its own first call has not yet
// taken the radius away.
bool Unhittable(const ActorSlot& tilia)
{
    switch (tilia.action) {
        case ACTION_ENTRY_SPECIAL:
        case ACTION_FLY_IN: return true;
        case 35:
        case 36:
        case 37:
        case 45:
        case 46:
        case 47: return tilia.actionFrame > 0;
        default: return false;
    }
}

TEST(TiliaBench, EveryActionOnEveryDifficulty)
{
    HeadlessKit kit;
    for (const int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        SCOPED_TRACE(difficulty);
        RivalScenario run = TiliaRun(difficulty);
        RandomCallLog log;
        std::vector<size_t> ends;  // the log's length after each frame
        // Entry f - 1 is the log's length once frame f is done, which lets the check below cut the
        // log into one slice per frame.
        run.afterFrame = [&](int) { ends.push_back(log.Entries().size()); };
        const RivalTrace trace = RunRivalBench(kit, run);
        // ASSERT: every check below indexes the frames.
        ASSERT_EQ(trace.frames.size(), static_cast<size_t>(run.frames));
        ASSERT_EQ(ends.size(), trace.frames.size());
        // A copy, so the positions in `ends` keep matching this run's calls whatever the second
        // bench run at the bottom does to the log.
        const std::vector<RandomCallEntry> entries = log.Entries();

        // The trace holds states after each frame, so the state before frame 1 must be supplied:
        // the entry action at t = 0.
        ActorSlot before{};
        before.action = ACTION_ENTRY_SPECIAL;
        std::set<int32_t> ran;
        int passes = 0;
        for (int f = 1; f <= run.frames; ++f) {
            SCOPED_TRACE(f);
            const RivalFrame& frame = trace.frames[f - 1];
            const ActorSlot& after = frame.actors[0];
            ASSERT_EQ(after.active, 1);
            const int32_t code = before.action < 0 ? before.action : Runs(before.action, difficulty);
            ran.insert(code);

            std::vector<Draw> own;
            // Frame 1 has no earlier mark and starts at the head of the log; later frames start
            // where the previous one ended.
            for (size_t i = f == 1 ? 0 : ends[f - 2]; i < ends[f - 1]; ++i) {
                if (entries[i].routine == "UpdateTilia") {
                    own.push_back({entries[i].function, entries[i].min, entries[i].max});
                }
            }
            EXPECT_EQ(own, ExpectedDraws(code, before.actionFrame)) << "code " << code << " t " << before.actionFrame;

            EXPECT_EQ(after.hitShape.radius, Unhittable(after) ? 0 : TILIA_HIT_RADIUS)
                << "action " << after.action << " t " << after.actionFrame;
            const bool entering = after.action == ACTION_ENTRY_SPECIAL || after.action == ACTION_FLY_IN;
            EXPECT_EQ(after.targetable, entering ? 0 : 1);
            // Counts 1 to 1000 and then wraps to 1, not 0: frame 1000 gives 1000 and frame 1001
            // gives 1.
            EXPECT_EQ(after.lifeFrame, (f - 1) % 1000 + 1);
            // Entry 11 is the list's 82 and entry 12 the -1, so this step of the index shows the
            // jump being taken back to entry 1.
            if (before.actionIndex == 11 && after.actionIndex == 1) ++passes;  // through the jump
            before = after;
        }
        // On EASY 71 runs as 70, so the set merges the two and holds one code fewer than on the
        // other difficulties.
        const std::set<int32_t> every = {98,
                                         99,
                                         1,
                                         2,
                                         10,
                                         25,
                                         Runs(26, difficulty),
                                         Runs(35, difficulty),
                                         Runs(45, difficulty),
                                         Runs(55, difficulty),
                                         70,
                                         Runs(71, difficulty),
                                         Runs(82, difficulty)};
        EXPECT_EQ(ran, every);
        EXPECT_EQ(passes, 1);

        // Nothing here seeds the generator, so equal traces also require the bench to start each
        // run from the same state.
        EXPECT_EQ(FirstRivalTraceDifference(trace, RunRivalBench(kit, TiliaRun(difficulty))), "");
    }
}

}  // namespace
