// The enemy pool inside stage play: the timeline fills the field, the
// objects move and are drawn in their layers, and the replay of the
// recorded input words reproduces the stage frame by frame.
#include <gtest/gtest.h>

#include <map>

#include "enemies/enemy_pool.h"
#include "enemies/sprites.h"
#include "kit/kit.h"
#include "stage/game_state.h"
#include "support/replay_check.h"
#include "support/sprite_tables.h"
#include "support/stg_writer.h"

namespace {

StgWriter StageData()
{
    StgWriter stg;
    // Three waves: a chaser, two gliders in the back layer, then one that
    // waits for the empty field.
    auto object = [&](int r, int delay, int mode, double x, double y) {
        stg.Set(0, r, "valid", 1).Set(0, r, "delay", delay).Set(0, r, "hp", 10);
        stg.Set(0, r, "x", x).Set(0, r, "y", y);
        stg.Set(0, r, "duration[0]", 80).Set(0, r, "movementMode[0]", mode);
        stg.Set(0, r, "body[0]", TEST_BODY_TARGET).Set(0, r, "motion[0]", TEST_MOTION_SWING);
        stg.Set(0, r, "startSpeed[0]", 2).Set(0, r, "startHeading[0]", 3.1).Set(0, r, "headingRate[0]", 0.05);
    };
    object(0, 5, 1, 600, 100);
    object(1, 20, 0, 640, 300);
    stg.Set(0, 1, "backLayer[0]", 1).Set(0, 1, "duration[1]", 60).Set(0, 1, "movementMode[1]", 4);
    stg.Set(0, 1, "body[1]", TEST_BODY_TARGET).Set(0, 1, "motion[1]", TEST_MOTION_SWING);
    stg.Set(0, 1, "startSpeed[1]", 320).Set(0, 1, "accel[1]", 50);
    object(2, 0, 5, 640, 200);
    stg.Set(0, 2, "backLayer[0]", 1).Set(0, 2, "angleRate[0]", 0.1);
    object(3, 10010, 2, 320, -20);
    return stg;
}

TEST(EnemiesInStagePlay, FillTheFieldAndReplayFrameByFrame)
{
    // live[n]: the live objects once n stage frames have run.
    std::map<int32_t, int> live;
    ReplayRun run;
    run.stage = 0;
    run.mode = MODE_PRACTICE;
    run.frames = 200;
    run.files = [](TempFolder& folder) { StageData().WriteTo(folder); };
    run.input = [](HeadlessGame& game) {
        game.Hold(KIT_VK_UP, 10, 50);
        game.Hold(KIT_VK_Z, 30, 90);
        game.Hold(KIT_VK_RIGHT, 60, 120);
        game.RecordFrames(40, 41);
    };
    run.setUp = SetTargetAndBoxTables;
    run.atStageFrame = [&live](int32_t stageFrame) {
        int count = 0;
        for (const EnemySlot& e : Enemies) count += e.state == ENEMY_STATE_ACTIVE;
        live[stageFrame] = count;
        // Stands in for a screen clear: deaths draw random numbers.
        if (stageFrame == 70) DestroyAllEnemies();
    };
    const ReplayCheckResult check = CheckReplay(run);
    ASSERT_TRUE(check.playback.finished);
    EXPECT_EQ(check.live.trace.size(), 200u);

    // The waves arrive on their timeline and the screen clear empties the
    // field; the last record waits for that and comes 10 frames later.
    struct Expect {
        int32_t afterFrames;
        int live;
    } expects[] = {{4, 0}, {5, 1}, {24, 1}, {25, 3}, {70, 3}, {71, 0}, {80, 0}, {81, 1}};
    for (const Expect& e : expects) EXPECT_EQ(live[e.afterFrames], e.live) << e.afterFrames;

    // Two parts per object, from the stage's enemy sheet; the back layer
    // first.
    std::vector<KitDrawRecord> draws;
    for (const KitDrawRecord& d : check.live.draws) {
        if (d.frame == 40 && d.name == "gf\\enemy.dat|enemy01") draws.push_back(d);
    }
    ASSERT_EQ(draws.size(), 6u);
    EXPECT_EQ(draws[0].src.right - draws[0].src.left, 40);
    EXPECT_EQ(draws[4].src.right - draws[4].src.left, 40) << "the chaser in the front layer comes last";

    EXPECT_EQ(check.firstDifference, 0) << "playback leaves the live stage at stage frame " << check.firstDifference
                                        << " (" << check.part << ")";
}

}  // namespace
