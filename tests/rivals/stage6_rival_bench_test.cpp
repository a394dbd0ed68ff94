// Harvo's two forms on the rival bench, on every difficulty: the first
// form's loop, missiles and arms; the second form's assembly, loop, core,
// cannon cue and dying.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kit/kit.h"
#include "rivals/stage6_rival.h"
#include "scenery/stage6_scenery.h"
#include "shell/geometry.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage56_places.h"
#include "support/headless_game.h"
#include "support/rival_bench.h"

namespace {

constexpr int32_t kOwner = ACTOR_TARGET_BASE;

int CountType(const std::vector<BenchSpawn>& spawns, int32_t type)
{
    return static_cast<int>(
        std::count_if(spawns.begin(), spawns.end(), [type](const BenchSpawn& s) { return s.type == type; }));
}

// The frames after which the list stands at index 1 again, having stood
// elsewhere.
std::vector<int> ArrivalsAtIndexOne(const RivalTrace& trace, int32_t slot)
{
    std::vector<int> frames;
    for (size_t f = 1; f < trace.frames.size(); ++f) {
        const ActorSlot& before = trace.frames[f - 1].actors[slot];
        const ActorSlot& after = trace.frames[f].actors[slot];
        if (after.actionIndex == 1 && before.actionIndex != 1) frames.push_back(static_cast<int>(f + 1));
    }
    return frames;
}

// The bench makes no background: the second sheet, which the arm and the
// drones of the first form draw from, is made for the run here.
RivalScenario HarvoRun(int32_t difficulty, int frames, void (*place)())
{
    RivalScenario run;
    run.beforeFrame = [](int frame) {
        if (frame == 1) Stage6Scenery.Harvo2Sheet = CreateTexture("gf\\enemy.dat", "harvo2", 1, nullptr);
    };
    run.afterFrame = [frames](int frame) {
        if (frame != frames) return;
        Release(Stage6Scenery.Harvo2Sheet);
        Stage6Scenery.Harvo2Sheet = KitTexture{};
    };
    run.difficulty = difficulty;
    run.stage = 5;
    run.frames = frames;
    run.rivalSheet = "harvo";
    run.enemySheet = "enemy06b";
    run.place = place;
    return run;
}

TEST(HarvoBench, FirstFormLoopMissilesAndArms)
{
    HeadlessKit kit;
    struct Case {
        int32_t difficulty;
        int loop;
        int missiles;
    };
    const Case cases[] = {{DIFFICULTY_EASY, 1334, 17}, {DIFFICULTY_NORMAL, 1374, 26}, {DIFFICULTY_HARD, 1414, 34}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        const RivalScenario run = HarvoRun(c.difficulty, 3300, PlaceHarvoOpening);
        const RivalTrace trace = RunRivalBench(kit, run);
        // ASSERT: every check below indexes the frames.
        ASSERT_EQ(trace.frames.size(), 3300u);
        EXPECT_EQ(FirstRivalTraceDifference(trace, RunRivalBench(kit, run)), "");

        // The entry (251 frames) and entry 0 (101), then the loop.
        const std::vector<int> arrivals = ArrivalsAtIndexOne(trace, 0);
        ASSERT_EQ(arrivals.size(), 3u);
        EXPECT_EQ(arrivals[0], 352);
        EXPECT_EQ(arrivals[1] - arrivals[0], c.loop);
        EXPECT_EQ(arrivals[2] - arrivals[1], c.loop);

        int missileRuns = 0;
        int missiles = 0;
        int armsMade = 0;
        int armFrames = 0;
        for (int f = 2; f <= run.frames; ++f) {
            SCOPED_TRACE(f);
            const RivalFrame& frame = trace.frames[f - 1];
            const ActorSlot& before = trace.frames[f - 2].actors[0];
            if (before.action == HARVO_OPENING_MISSILES) {
                if (before.actionFrame == 0) missiles = 0;
                missiles += CountType(SpawnsOf(frame, BenchPool::HEAVY_SHOT, kOwner), 351);
                if (before.actionFrame == 100) {
                    EXPECT_EQ(missiles, c.missiles);
                    missileRuns += 1;
                }
            }
            // A fresh arm finds slot 1 free: the last one has left.
            if (before.action == HARVO_OPENING_ARM && before.actionFrame == 50) {
                EXPECT_EQ(trace.frames[f - 2].actors[1].active, 0);
                EXPECT_EQ(frame.actors[1].type, ACTOR_HARVO_ARM);
                EXPECT_EQ(frame.actors[1].lifeFrame, 2) << "updated in the same pass, counted twice";
                armsMade += 1;
            }
            // The arm is drawn first, in the pass under the enemies.
            if (frame.actors[1].active != 0 && frame.actors[1].type == ACTOR_HARVO_ARM) {
                armFrames += 1;
                ASSERT_FALSE(frame.actorDraws.empty());
                EXPECT_EQ(frame.actorDraws[0].src, (KitRect{0, 0, 479, 149}));
            }
        }
        EXPECT_GE(missileRuns, 1 + 2 * 4);
        EXPECT_EQ(armsMade, 3);
        EXPECT_GT(armFrames, 3000 / 2);
    }
}

TEST(HarvoBench, SecondFormAssemblesLoopsAndLagsItsCore)
{
    HeadlessKit kit;
    for (int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        SCOPED_TRACE(difficulty);
        RivalScenario run = HarvoRun(difficulty, 4500, PlaceHarvoSecondForm);
        run.damage[2000] = {{0, 3500}};  // the cannons join below 6000
        const RivalTrace trace = RunRivalBench(kit, run);
        ASSERT_EQ(trace.frames.size(), 4500u);
        EXPECT_EQ(FirstRivalTraceDifference(trace, RunRivalBench(kit, run)), "");

        const RivalFrame& assembled = trace.frames[390];
        EXPECT_EQ(trace.frames[389].actors[2].action, ACTION_FLY_IN);
        EXPECT_EQ(assembled.actors[0].type, ACTOR_HARVO_CORE);
        EXPECT_EQ(assembled.actors[1].type, ACTOR_HARVO_ANCHOR);
        EXPECT_EQ(assembled.actors[3].type, ACTOR_HARVO_CANNON_A);
        EXPECT_EQ(assembled.actors[4].type, ACTOR_HARVO_CANNON_B);
        const std::vector<int> arrivals = ArrivalsAtIndexOne(trace, 2);
        ASSERT_EQ(arrivals.size(), 2u);
        EXPECT_EQ(arrivals[0], 391);
        EXPECT_EQ(arrivals[1] - arrivals[0], 4074);

        const int32_t p = difficulty == DIFFICULTY_EASY ? 600 : difficulty == DIFFICULTY_NORMAL ? 450 : 300;
        int lunges = 0;
        for (int f = 393; f <= run.frames; ++f) {
            SCOPED_TRACE(f);
            const ActorSlot* prev = trace.frames[f - 2].actors;
            const ActorSlot* now = trace.frames[f - 1].actors;
            // The core stands where anchor and body were a frame ago.
            EXPECT_EQ(now[0].x, prev[1].x + prev[2].x);
            EXPECT_EQ(now[0].y, prev[1].y + prev[2].y - 10);
            const bool cue = f > 2000 && (prev[2].lifeFrame + 100) % p == 0;
            if (cue) {
                EXPECT_EQ(now[3].action, HARVO_CANNON_LUNGE);
                EXPECT_EQ(now[3].actionFrame, 1) << "cued by slot 2, it runs in the same pass";
                lunges += 1;
            }
            if (f <= 2000) {
                EXPECT_NE(now[3].action, HARVO_CANNON_LUNGE) << "no cue at 6000 or more";
            }
        }
        EXPECT_GE(lunges, 2500 / p - 1);
    }
}

// The core's fall: the body and the cannons shrink away in 300 frames, the
// anchor closes in its explosions and blasts at 300, gone at 400.
TEST(HarvoBench, SecondFormDies)
{
    HeadlessKit kit;
    RivalScenario run = HarvoRun(DIFFICULTY_NORMAL, 1420, PlaceHarvoSecondForm);
    run.damage[1000] = {{0, 9000}};
    const RivalTrace trace = RunRivalBench(kit, run);
    ASSERT_EQ(trace.frames.size(), 1420u);
    EXPECT_EQ(trace.frames[999].actors[0].active, 0);
    for (int32_t s = 1; s <= 4; ++s) EXPECT_EQ(trace.frames[999].actors[s].action, ACTION_ENTRY_SPECIAL) << s;
    for (int32_t s = 2; s <= 4; ++s) {
        EXPECT_EQ(trace.frames[1298].actors[s].active, 1) << s;
        EXPECT_EQ(trace.frames[1299].actors[s].active, 0) << s;
    }
    EXPECT_EQ(trace.frames[1398].actors[1].active, 1);
    EXPECT_EQ(trace.frames[1399].actors[1].active, 0);
    // The blast glow keeps its age while it lasts, so the bench lists it in
    // every such frame: a new one shows as a rise of the count.
    int explosions = 0;
    int glows = CountType(SpawnsOf(trace.frames[999], BenchPool::EFFECT), 19);
    EXPECT_EQ(glows, 1) << "the core's";
    for (int f = 1001; f <= 1300; ++f) {
        const std::vector<BenchSpawn> effects = SpawnsOf(trace.frames[f - 1], BenchPool::EFFECT);
        explosions += CountType(effects, EFFECT_EXPLOSION);
        const int now = CountType(effects, 19);
        EXPECT_EQ(now > glows, f == 1300) << f;
        glows = now;
        EXPECT_EQ(CountType(effects, 25), f == 1300 ? 1 : 0) << f;
    }
    EXPECT_EQ(explosions, 100);
    // Dimmed and shrinking while it dies; nothing of the second form is
    // drawn once the anchor has gone.
    const RivalFrame& dying = trace.frames[1149];
    ASSERT_FALSE(dying.actorDraws.empty());
    for (const BenchDraw& d : dying.actorDraws) EXPECT_EQ(d.color, 0xFF646464u);
    EXPECT_TRUE(trace.frames[1405].actorDraws.empty());
}

}  // namespace
