// Lisent's whole fight on the rival bench, on every difficulty: her draws
// call by call against the generator's log, her blocks and gates, the
// tail's rings and flashes, and the orbiters of the third block.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "rivals/stage5_rival.h"
#include "shell/geometry.h"
#include "stage/shots/beams.h"
#include "stage56_places.h"
#include "support/headless_game.h"
#include "support/rival_bench.h"

namespace {

// Spawns name their source as this base plus the actor slot, so the bare base stands for slot 0.
constexpr int32_t kOwner = ACTOR_TARGET_BASE;

using Range = std::pair<double, double>;

// A fight through all three blocks: the first gate opens after frame 1500,
// the second after 2600.
RivalScenario LisentFight(int32_t difficulty)
{
    RivalScenario run;
    run.difficulty = difficulty;
    run.stage = 4;
    run.frames = 3600;
    run.rivalSheet = "lisent";
    run.enemySheet = "enemy05";
    run.place = PlaceLisent;
    // From 9000 hp the gates stand at 6000 and 3000. Taking 4000 off slot 0 leaves 5000, enough
    // for the first gate alone; the later 2100 leaves 2900 and opens the second.
    run.damage[1500] = {{0, 4000}};
    run.damage[2600] = {{0, 2100}};
    return run;
}

// The code a call really runs. Only base codes are mapped: 20 gives 21 on EASY and 22 on HARD,
// while 21 and 22 fall to the default and stay. The slot keeps the mapped code after its first
// call, so it comes through here again on later frames.
int32_t Remapped(int32_t code, int32_t difficulty)
{
    const bool easy = difficulty == DIFFICULTY_EASY;
    const bool hard = difficulty == DIFFICULTY_HARD;
    switch (code) {
        case 20:
        case 30:
        case 40:
        case 45:
        case 70: return easy ? code + 1 : hard ? code + 2 : code;
        case 50: return hard ? 51 : 50;
        default: return code;
    }
}

// Her ranges, as the f32 arguments give them.
std::vector<Range> OwnRanges()
{
    // Bounds are matched by exact equality, so the fractions keep their f suffix: -0.2f widened to
    // double is not the double -0.2.
    return {{400, 600},    {100, 380},  {-100, 100}, {-0.2f, 0.2f}, {-0.3f, 0.3f},
            {-0.4f, 0.4f}, {-150, 150}, {40, 440},   {40, 600}};
}

// Picks her draws out of the frame's log by kind and bounds alone, keeping the log's order for the
// entry by entry comparison. A range missing from OwnRanges would go unchecked.
std::vector<RandomDrawRecord> OwnDraws(const RivalFrame& frame)
{
    const std::vector<Range> ranges = OwnRanges();
    std::vector<RandomDrawRecord> own;
    for (const RandomDrawRecord& d : frame.draws) {
        const bool chooser = d.kind == RandomDrawKind::INT && d.min == 0 && d.max == 100;
        const bool mine = d.kind == RandomDrawKind::FLOAT &&
                          std::find(ranges.begin(), ranges.end(), Range{d.min, d.max}) != ranges.end();
        if (chooser || mine) own.push_back(d);
    }
    return own;
}

// What one call must draw, by the code and t it begins with and the hp the
// choosers see.
std::vector<Range> ExpectedDraws(const ActorSlot& before, int32_t difficulty)
{
    const int32_t t = before.actionFrame;
    // Integer division, as in the gates: 9000 gives 3000. A chooser whose gate is open is expected
    // to draw nothing.
    const int32_t third = before.maxHp / 3;
    std::vector<Range> want;
    switch (Remapped(before.action, difficulty)) {
        case 1:
            if (t == 0) want = {{400, 600}, {100, 380}};
            break;
        case 20:
            // Fires on the 11 even t from 10 to 30. The EASY form below takes multiples of 3, so
            // it starts at 12 and fires 7 times; the HARD form fires 16 times.
            if (t >= 10 && t <= 30 && t % 2 == 0) want = {{-100, 100}, {-100, 100}, {-0.3f, 0.3f}};
            break;
        case 21:
            if (t >= 10 && t <= 30 && t % 3 == 0) want = {{-100, 100}, {-100, 100}, {-0.2f, 0.2f}};
            break;
        case 22:
            if (t >= 6 && t <= 36 && t % 2 == 0) want = {{-100, 100}, {-100, 100}, {-0.4f, 0.4f}};
            break;
        case 30:
        case 31:
        case 32: {
            const int32_t code = Remapped(before.action, difficulty);
            const int32_t p = code == 31 ? 4 : code == 32 ? 2 : 3;
            // Counted from 10, not from 0: period 3 gives 10, 13 and so on to 40, 11 times; period
            // 4 ends at 38 after 8.
            if (t >= 10 && t <= 40 && (t - 10) % p == 0) want = {{-150, 150}, {-150, 150}};
            break;
        }
        case 45:
        case 46:
        case 47: {
            const int32_t code = Remapped(before.action, difficulty);
            const int32_t p = code == 46 ? 15 : code == 47 ? 8 : 10;
            // 20 times with period 10, 13 with period 15 (the last at 190), 24 with period 8 (the
            // last at 194).
            if (t >= 10 && t <= 200 && (t - 10) % p == 0) want = {{40, 440}, {40, 600}};
            break;
        }
        case ACTION_CHOOSE_START:
            if (before.hp > 2 * third) want = {{0, 100}};
            break;
        case ACTION_CHOOSE_1:
            if (before.hp > third) want = {{0, 100}};
            break;
        case ACTION_CHOOSE_2: want = {{0, 100}}; break;
        default: break;
    }
    return want;
}

int CountType(const std::vector<BenchSpawn>& spawns, int32_t type)
{
    return static_cast<int>(
        std::count_if(spawns.begin(), spawns.end(), [type](const BenchSpawn& s) { return s.type == type; }));
}

TEST(LisentBench, ThreeBlocksOnEveryDifficulty)
{
    HeadlessKit kit;
    for (int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        SCOPED_TRACE(difficulty);
        const RivalScenario run = LisentFight(difficulty);
        const RivalTrace trace = RunRivalBench(kit, run);
        // ASSERT: every check below indexes the frames.
        ASSERT_EQ(trace.frames.size(), static_cast<size_t>(run.frames));
        // A second run on the same kit must match the first, so nothing left over from one run may
        // change the next.
        EXPECT_EQ(FirstRivalTraceDifference(trace, RunRivalBench(kit, run)), "");

        const int ringShots = difficulty == DIFFICULTY_EASY ? 5 : difficulty == DIFFICULTY_NORMAL ? 6 : 8;
        const int orbiters = difficulty == DIFFICULTY_EASY ? 2 : difficulty == DIFFICULTY_NORMAL ? 3 : 4;
        int rings = 0;
        int tailFlashes = 0;
        int reinforcements = 0;
        int orbiterFrames = 0;
        int32_t highestIndex = 0;
        // Frame f sits at index f - 1. The loop starts at 2 because it pairs the slot as the
        // previous frame left it with the slot after this frame.
        for (int f = 2; f <= run.frames; ++f) {
            SCOPED_TRACE(f);
            const RivalFrame& frame = trace.frames[f - 1];
            const ActorSlot& before = trace.frames[f - 2].actors[0];
            const ActorSlot& after = frame.actors[0];
            ASSERT_EQ(after.active, 1);

            const std::vector<RandomDrawRecord> own = OwnDraws(frame);
            const std::vector<Range> want = ExpectedDraws(before, difficulty);
            ASSERT_EQ(own.size(), want.size()) << "action " << before.action << " t " << before.actionFrame;
            for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ((Range{own[i].min, own[i].max}), want[i]);

            // She never returns to an earlier block.
            const int32_t block = after.actionIndex <= 10 ? 1 : after.actionIndex <= 20 ? 2 : 3;
            // Blocks are compared, not indices: the index may fall inside a block, but not from 11
            // to 10 or from 21 to 20.
            const int32_t highestBlock = highestIndex <= 10 ? 1 : highestIndex <= 20 ? 2 : 3;
            EXPECT_GE(block, highestBlock);
            highestIndex = std::max(highestIndex, after.actionIndex);

            const std::vector<BenchSpawn> heavy = SpawnsOf(frame, BenchPool::HEAVY_SHOT, kOwner);
            // The tail sees the index after a jump but lifeFrame before it is counted up, hence
            // one value from each side of the call.
            const bool ringFrame = (before.lifeFrame == 200 || before.lifeFrame == 700) && after.actionIndex < 20;
            EXPECT_EQ(CountType(heavy, 255), ringFrame ? ringShots : 0) << "lifeFrame " << before.lifeFrame;
            rings += ringFrame ? 1 : 0;

            const size_t flashes = SpawnsOf(frame, BenchPool::FLASH).size();
            if (after.actionIndex <= 20) {
                EXPECT_EQ(flashes, 0u) << "no flash in blocks 1 and 2";
            }
            // Flashes are counted whoever made them, hence at least one rather than exactly one.
            // tailFlashes counts frames, not flashes.
            if (after.actionIndex > 20 && before.lifeFrame % 50 == 0) {
                EXPECT_GE(flashes, 1u);
                tailFlashes += 1;
            }

            // The first call writes the mapped code back, so on HARD a slot that came in as 50
            // must leave as 51. Counting at t = 0 takes each action once.
            if ((before.action == 50 || before.action == 51) && before.actionFrame < 40) {
                EXPECT_EQ(after.action, difficulty == DIFFICULTY_HARD ? 51 : 50);
                if (before.actionFrame == 0) reinforcements += 1;
            }

            // The orbiters come as a whole set, so one live slot means all of them. Each puts out
            // four sides anew every frame, the spawning frame included: 12 beams on NORMAL.
            int live = 0;
            for (int32_t s = 20; s <= 23; ++s) live += frame.actors[s].active == 1 ? 1 : 0;
            if (live > 0) {
                orbiterFrames += 1;
                EXPECT_EQ(live, orbiters);
                EXPECT_EQ(after.actionIndex > 21 || (after.actionIndex == 21 && after.action != 50), true);
                EXPECT_EQ(CountType(SpawnsOf(frame, BenchPool::BEAM), BEAM_RIVAL5_ORBITER), 4 * orbiters);
            }
        }
        // Rings at lifeFrame 200 and 700 of each pass before the third block
        // (frames 201, 701, 1201, 1701, 2201 ...).
        EXPECT_GE(rings, 5);
        // A lower bound, since the draws decide when the gate opens after frame 2600. The 1000
        // frames left hold about 20 multiples of 50.
        EXPECT_GT(tailFlashes, 10);
        EXPECT_EQ(reinforcements, 2);
        EXPECT_GT(orbiterFrames, 700);
    }
}

// A fall below a third inside the first block: the next chooser 100 opens
// the first gate, and the first chooser 101 the second at once, without a
// draw: two reinforcement actions with only the ring and a move between.
TEST(LisentBench, AFallInsideBlockOneRunsBothGates)
{
    HeadlessKit kit;
    for (int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        SCOPED_TRACE(difficulty);
        RivalScenario run;
        run.difficulty = difficulty;
        run.stage = 4;
        run.frames = 700;
        run.place = PlaceLisent;
        // 9000 - 7000 leaves 2000, below both gates at once.
        run.damage[120] = {{0, 7000}};
        const RivalTrace trace = RunRivalBench(kit, run);
        ASSERT_EQ(trace.frames.size(), 700u);
        std::vector<std::pair<int32_t, int32_t>> steps;  // (index, action) as each new action starts
        for (int f = 121; f <= run.frames; ++f) {
            const ActorSlot& a = trace.frames[f - 1].actors[0];
            // A pair that stands at t = 0 for several frames in a row is recorded once.
            if (a.actionFrame == 0 && (steps.empty() || steps.back() != std::make_pair(a.actionIndex, a.action))) {
                steps.emplace_back(a.actionIndex, a.action);
            }
        }
        // Steps are recorded at t = 0, before the action's first call maps the code, so HARD shows
        // 50 here too.
        const int32_t reinforce = 50;
        const std::vector<std::pair<int32_t, int32_t>> want = {{11, reinforce},   {12, LISENT_RING},
                                                               {13, LISENT_MOVE}, {14, ACTION_CHOOSE_1},
                                                               {21, reinforce},   {22, LISENT_ORBITERS}};
        // The steps before the first gate depend on the draws, so the comparison starts at index
        // 11. The two ASSERTs keep the copied range inside steps.
        const auto start = std::find(steps.begin(), steps.end(), want[0]);
        ASSERT_NE(start, steps.end());
        ASSERT_GE(steps.end() - start, static_cast<std::ptrdiff_t>(want.size()));
        EXPECT_EQ(std::vector(start, start + static_cast<std::ptrdiff_t>(want.size())), want);
    }
}

}  // namespace
