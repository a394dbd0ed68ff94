// The stage-4 actors on the rival bench: the formation's spin as its
// satellites fall and its first volley, and vem's whole fight on each
// difficulty with her hit points stepped across two thirds and one third,
// each played twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "rivals/stage4_midboss.h"
#include "rivals/stage4_rival.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "support/headless_game.h"
#include "support/rival_bench.h"
#include "support/stage4_placement.h"

namespace {

// Builds scenarios that place actors and schedule damage by frame number, plays them through
// RunRivalBench, and judges the recorded trace rather than the live globals. Frames count from 1
// while trace.frames counts from 0, so the state after frame f is at f - 1 and the state it
// started from at f - 2. The checks lean on that pair: the earlier state gives the action or the
// satellites lost, and the later one must show the matching spin, branch or volley. The runs of a
// test share one kit, so a differing second trace would also reveal state carried over from the
// first.
constexpr int32_t E = DIFFICULTY_EASY;
constexpr int32_t N = DIFFICULTY_NORMAL;
constexpr int32_t H = DIFFICULTY_HARD;

// Satellites shot down by the schedule: slot -> frame.
struct FormationCase {
    int32_t difficulty;
    std::map<int32_t, int> falls;
    // The core's shots in the one frame picked below as its volley, not a total for the run.
    int firstShots;
    double spins[4];  // by the number of free satellite slots, in fall order
};

// Predicts each frame's turn of the core from how many satellites were already gone before that
// frame. The three cases drop the satellites in different slot orders, so the spin has to follow
// the number lost and not which slot fell.
TEST(MidbossBench, SpinGrowsAsSatellitesFall)
{
    HeadlessKit kit;
    const FormationCase cases[] = {
        {N, {{1, 100}, {2, 200}, {3, 300}}, 72, {0.02, 0.03, 0.04, 0.05}},
        {E, {{3, 100}, {1, 200}, {2, 300}}, 36, {0.01, 0.02, 0.025, 0.03}},
        {H, {{2, 100}, {3, 200}, {1, 300}}, 120, {0.03, 0.045, 0.06, 0.07}},
    };
    for (const FormationCase& c : cases) {
        SCOPED_TRACE(c.difficulty);
        RivalScenario run;
        run.difficulty = c.difficulty;
        run.stage = 3;
        run.phase = STAGE_PHASE_MIDBOSS;
        run.frames = 400;
        run.enemySheet = "enemy04";
        run.place = PlaceMidbossFormation;
        // The damage entry is assigned, not appended, so two falls on the same frame would leave
        // just one of them. The frames within a case must therefore differ.
        for (const auto& [slot, frame] : c.falls) run.damage[frame] = {{slot, 1200}};
        const RivalTrace trace = RunRivalBench(kit, run);
        ASSERT_EQ(trace.frames.size(), 400u);
        EXPECT_EQ(FirstRivalTraceDifference(trace, RunRivalBench(kit, run)), "");

        // The whole volley of the core, owner 4, once it is in the field
        // (at t = 150 of the first leg; on HARD at 120); shots off the
        // field are gone by the end of their first frame.
        const RivalFrame& volley = trace.frames[c.difficulty == H ? 120 : 150];
        // The formation's shots carry the bare slot number as owner, 4 for the core and 1 to 3 for
        // the satellites, unlike vem's, which are looked up by ACTOR_TARGET_BASE.
        EXPECT_EQ(static_cast<int>(SpawnsOf(volley, BenchPool::SHOT, MIDBOSS_CORE_SLOT).size()), c.firstShots);
        std::map<int32_t, int> heavyByOwner;
        for (const RivalFrame& frame : trace.frames) {
            for (const BenchSpawn& h : SpawnsOf(frame, BenchPool::HEAVY_SHOT)) heavyByOwner[h.owner] += 1;
        }
        int satelliteShots = 0;
        for (const auto& [owner, count] : heavyByOwner) {
            EXPECT_TRUE(owner >= 1 && owner <= 3) << owner;
            satelliteShots += count;
        }
        // Without a minimum, the owner check above would pass with no heavy shot fired at all.
        EXPECT_GT(satelliteShots, 20);
        const RivalFrame& first = trace.frames[0];
        ASSERT_EQ(first.actorDraws.size(), 4u) << "three satellites, then the core";
        EXPECT_EQ(first.actorDraws[3].src, (KitRect{0, 0, 199, 199}));
        EXPECT_EQ(first.actorDraws[3].name, "gf\\enemy.dat|enemy04");

        // Starts at 2 because each check needs the frame before.
        for (int f = 2; f <= 400; ++f) {
            SCOPED_TRACE(f);
            const ActorSlot& before = trace.frames[f - 2].actors[MIDBOSS_CORE_SLOT];
            const ActorSlot& after = trace.frames[f - 1].actors[MIDBOSS_CORE_SLOT];
            int lost = 0;
            // Losses are counted before the frame, so a fall changes the spin one frame later. On
            // NORMAL the satellite shot on frame 100 still gives 0.02 for f = 100, and 0.03 from f
            // = 101.
            for (int32_t s = 1; s <= 3; ++s) lost += trace.frames[f - 2].actors[s].active == 0 ? 1 : 0;
            double grown = static_cast<double>(after.facing) - before.facing;
            // The facing wraps at a full turn. Going from 6.28 to about 0.0168 gives -6.2632, and
            // adding 2 pi brings back the step of 0.02.
            if (grown < 0) grown += 2 * M_PI;
            ASSERT_NEAR(grown, c.spins[lost], 1e-5) << lost << " lost";
            ASSERT_EQ(after.type, ACTOR_MIDBOSS_CORE) << "no script exposes it here";
            // A satellite stands where the core stood after the frame before.
            for (int32_t s = 1; s <= 3; ++s) {
                const ActorSlot& satellite = trace.frames[f - 1].actors[s];
                if (satellite.active != 1) continue;
                const double r = std::hypot(satellite.x - before.x, satellite.y - before.y);
                EXPECT_TRUE(r >= 100 - 1e-3 && r <= 140 + 1e-3) << s;
            }
        }
        // Each fall: four explosions and sound 18.
        for (const auto& [slot, frame] : c.falls) {
            const RivalFrame& fall = trace.frames[frame - 1];
            int explosions = 0;
            // Other effects may start on the same frame, so only type 2 is counted.
            for (const BenchSpawn& e : SpawnsOf(fall, BenchPool::EFFECT)) explosions += e.type == 2 ? 1 : 0;
            EXPECT_EQ(explosions, 4) << slot;
            EXPECT_EQ(std::count(fall.sounds.begin(), fall.sounds.end(), SE_BOM06), 1);
        }
    }
}

// Leaves 1000 frames after the last hp step, which vem needs to reach chooser 101 at 3000 hp; the
// byHp checks fail if she does not.
constexpr int kFrames = 5200;
// hp steps after the frame's chain: 9000 -> 6001 -> 6000 -> 3001 -> 3000.
const std::map<int, int32_t> kHpSteps{{1200, 6001}, {2200, 6000}, {3200, 3001}, {4200, 3000}};

// Describes vem's fight from her entry on. Each call builds a fresh scenario, so the repeat run
// takes nothing over from the first.
RivalScenario VemFight(int32_t difficulty)
{
    RivalScenario run;
    run.difficulty = difficulty;
    run.stage = 3;
    run.frames = kFrames;
    run.rivalSheet = "vem";
    run.enemySheet = "enemy04";
    run.place = [] {
        PlaceMidbossFormation();
        // The formation is placed and then switched off because vem's entry flies toward slot 4's
        // position even when that slot is inactive. The coordinates set below are thus the target
        // of her first flight.
        for (int32_t s = 1; s <= 4; ++s) Actors[s].active = 0;
        Actors[4].x = 250;
        Actors[4].y = 200;
        PlaceVem();
    };
    int32_t hp = 9000;
    for (const auto& [frame, to] : kHpSteps) {
        // The bench takes damage, not hit points, so each step is the difference from the one
        // before: 2999, 1, 2999 and 1. The steps of 1 put her on both sides of each bound, 6001
        // then 6000, and 3001 then 3000.
        run.damage[frame] = {{0, hp - to}};
        hp = to;
    }
    return run;
}

// hp after frame `frame`.
int32_t HpAt(int frame)
{
    int32_t hp = 9000;
    // The map runs in frame order, so the last step reached wins. The step's own frame counts:
    // frame 1199 gives 9000 and frame 1200 gives 6001.
    for (const auto& [f, to] : kHpSteps) {
        if (frame >= f) hp = to;
    }
    return hp;
}

TEST(VemBench, TheWholeFightOnEveryDifficulty)
{
    HeadlessKit kit;
    // Gathered over all three difficulties and compared after the loop, since one fight alone need
    // not draw both sides of each chooser.
    std::set<std::pair<int32_t, bool>> sides;  // (chooser, r below its bound)
    for (int32_t difficulty : {E, N, H}) {
        SCOPED_TRACE(difficulty);
        const RivalScenario run = VemFight(difficulty);
        const RivalTrace trace = RunRivalBench(kit, run);
        ASSERT_EQ(trace.frames.size(), static_cast<size_t>(kFrames));
        EXPECT_EQ(FirstRivalTraceDifference(trace, RunRivalBench(kit, VemFight(difficulty))), "");

        // The entry: 98 for 201 frames, 99 for 101, then the list from 1.
        EXPECT_EQ(trace.frames[199].actors[0].action, ACTION_ENTRY_SPECIAL);
        EXPECT_EQ(trace.frames[200].actors[0].action, ACTION_FLY_IN);
        EXPECT_EQ(trace.frames[300].actors[0].action, ACTION_FLY_IN);
        EXPECT_EQ(trace.frames[301].actors[0].action, VEM_MOVE);
        EXPECT_EQ(trace.frames[301].actors[0].actionIndex, 1);
        EXPECT_EQ(trace.frames[301].actors[0].targetable, 1);

        std::map<int32_t, std::set<int32_t>> byHp;  // chooser 101: hp -> index
        std::map<int32_t, int> volleys;             // action -> runs checked
        for (int f = 2; f <= kFrames; ++f) {
            SCOPED_TRACE(f);
            const RivalFrame& frame = trace.frames[f - 1];
            const ActorSlot& before = trace.frames[f - 2].actors[0];
            const ActorSlot& after = frame.actors[0];
            ASSERT_EQ(after.active, 1);
            EXPECT_EQ(after.hp, HpAt(f));
            std::vector<int32_t> r;
            std::vector<float> target;
            for (const RandomDrawRecord& d : frame.draws) {
                // A frame can hold other draws, such as those of the entry's glows, so the draws
                // are told apart by kind and range. The move's target is drawn x first, then y,
                // and is read back in that order.
                if (d.kind == RandomDrawKind::INT && d.min == 0 && d.max == 300)
                    r.push_back(static_cast<int32_t>(d.result));
                if (d.kind == RandomDrawKind::FLOAT && ((d.min == 40 && d.max == 600) || (d.min == 20 && d.max == 460)))
                    target.push_back(static_cast<float>(d.result));
            }
            const bool chooser = before.action >= ACTION_CHOOSE_START && before.action <= ACTION_CHOOSE_3;
            // Makes r[0] below safe to read. It also holds chooser 101 to no draw, as it decides
            // by hit points alone.
            ASSERT_EQ(r.size(), chooser && before.action != ACTION_CHOOSE_1 ? 1u : 0u) << before.action;
            switch (before.action) {
                case ACTION_CHOOSE_START:
                    EXPECT_EQ(after.actionIndex, r[0] < 100 ? 7 : 10);
                    sides.insert({ACTION_CHOOSE_START, r[0] < 100});
                    break;
                case ACTION_CHOOSE_1: {
                    // Both bounds belong to the lower band: 6000 gives 16 and 3000 gives 21. The
                    // hp before the frame is used because the scheduled damage lands after the
                    // actors have run.
                    const int32_t want = before.hp <= 3000 ? 21 : before.hp <= 6000 ? 16 : 13;
                    EXPECT_EQ(after.actionIndex, want);
                    byHp[before.hp].insert(after.actionIndex);
                    break;
                }
                case ACTION_CHOOSE_2:
                    EXPECT_EQ(after.action, r[0] < 200 ? VEM_CHARGE : VEM_SLASH);
                    // Choosers 102 and 103 swap in an action but stay at their list position, so
                    // the next advance goes on from there.
                    EXPECT_EQ(after.actionIndex, before.actionIndex);
                    sides.insert({ACTION_CHOOSE_2, r[0] < 200});
                    break;
                case ACTION_CHOOSE_3:
                    EXPECT_EQ(after.action, r[0] >= 150 ? VEM_MIRRORED_FANS : VEM_AIMED_STREAM);
                    EXPECT_EQ(after.actionIndex, before.actionIndex);
                    sides.insert({ACTION_CHOOSE_3, r[0] < 150});
                    break;
                default: break;
            }
            if (before.action == VEM_MOVE && before.actionFrame == 0) {
                ASSERT_EQ(target.size(), 2u);
                const double d =
                    std::hypot(static_cast<double>(target[0]) - before.x, static_cast<double>(target[1]) - before.y);
                // The product is compared and capped as a double and only then narrowed. At 500
                // pixels the speed is 10; at 700 it would be 14 and is held to 12.
                EXPECT_EQ(after.speed, d * 0.02 > 12 ? 12.0f : static_cast<float>(d * 0.02));
            } else {
                EXPECT_TRUE(target.empty());
            }
            // The volleys at t = 10, by their counts and start ages.
            if (before.actionFrame == 10) {
                std::vector<int32_t> ages;
                std::vector<int32_t> want;
                // The difficulty indexes the tables below, so EASY, NORMAL and HARD must be 0, 1
                // and 2.
                const int i = difficulty;
                if (before.action == VEM_FAN) {
                    for (const BenchSpawn& s : SpawnsOf(frame, BenchPool::HEAVY_SHOT, ACTOR_TARGET_BASE))
                        ages.push_back(s.age);
                    const int m = (int[]){4, 6, 8}[i];
                    for (int k = -m; k <= m; ++k) want.push_back(2 * (k - m));
                } else if (before.action == VEM_SCISSOR_FANS) {
                    for (const BenchSpawn& s : SpawnsOf(frame, BenchPool::HEAVY_SHOT, ACTOR_TARGET_BASE))
                        ages.push_back(s.age);
                    const int a = (int[]){2, 3, 4}[i];
                    const int b = (int[]){4, 6, 8}[i];
                    // The first 2 is the count, one age for each arm of the pair. On EASY k runs
                    // from -2 to 4, giving ages -12 to 0 twice each, 14 shots in all.
                    for (int k = -a; k <= b; ++k) want.insert(want.end(), 2, 2 * (k - b));
                } else if (before.action == VEM_MIRRORED_FANS) {
                    for (const BenchSpawn& s : SpawnsOf(frame, BenchPool::SHOT, ACTOR_TARGET_BASE))
                        ages.push_back(s.age);
                    const int a = (int[]){1, 2, 3}[i];
                    for (int k = -a; k <= a + 1; ++k) want.insert(want.end(), 2, 2 * (k - a - 1));
                }
                if (!want.empty()) {
                    volleys[before.action] += 1;
                    // Every shot has aged once in the frame's shot update.
                    ASSERT_EQ(ages.size(), want.size()) << before.action;
                    // Takes that common ageing out again. An EASY fan recorded as -15 to 1 is
                    // shifted by 1 and compared as -16 to 0, so the check is on the spacing of the
                    // ages.
                    const int32_t shift = *std::max_element(ages.begin(), ages.end());
                    std::sort(ages.begin(), ages.end());
                    std::sort(want.begin(), want.end());
                    for (int32_t& age : ages) age -= shift;
                    EXPECT_EQ(ages, want) << before.action;
                }
            }
        }
        // Looking up an hp at which she met no chooser 101 yields an empty set, so a missed step
        // fails here too.
        EXPECT_EQ(byHp[6001], std::set<int32_t>{13});
        EXPECT_EQ(byHp[6000], std::set<int32_t>{16});
        EXPECT_EQ(byHp[3001], std::set<int32_t>{16});
        EXPECT_EQ(byHp[3000], std::set<int32_t>{21});
        EXPECT_GE(volleys[VEM_FAN], 1);
        EXPECT_GE(volleys[VEM_SCISSOR_FANS], 1);
    }
    const std::set<std::pair<int32_t, bool>> bothSides{
        {ACTION_CHOOSE_START, true}, {ACTION_CHOOSE_START, false}, {ACTION_CHOOSE_2, true},
        {ACTION_CHOOSE_2, false},    {ACTION_CHOOSE_3, true},      {ACTION_CHOOSE_3, false},
    };
    EXPECT_EQ(sides, bothSides);
}

}  // namespace
