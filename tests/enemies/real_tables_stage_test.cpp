// A stage over the built-in tables: objects of the real bodies are drawn,
// hit, push the heroine, die, and fire patterns 30, 34, 50 and 56 on every
// difficulty; the stage played live and back goes through the same states
// frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/enemy_pool.h"
#include "enemies/sprites.h"
#include "kit/kit.h"
#include "shell/scene.h"
#include "stage/game_state.h"
#include "stage/hits.h"
#include "stage/player.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"
#include "support/replay_check.h"
#include "support/stg_writer.h"

namespace {

// Stage 1's script holds the heroine's entry for the first 350 frames, and
// its mid conversation, whose pages X held turns, stands the world still for
// 120 frames once the fourth record is out.
constexpr int kEntryHold = 350;
constexpr int kMidTalk = 120;
constexpr int kFrames = 720 + kEntryHold + kMidTalk;

// Timeline records and what they show. The target and the block come
// first, on a quiet field; the firing objects follow.
enum : int {
    TARGET = 0,    // body 26, in the heroine's line of fire
    BLOCK = 1,     // body 40: a solid box below the heroine
    FOUNTAIN = 2,  // body 0, invisible: pattern 56 for 240 frames
    SHOOTER = 3,   // body 22: pattern 30
    FORTRESS = 4,  // body 90 on motion 10: pattern 50 on part 0, 34 on part 1; never damaged
    POD = 5,       // body 35 on motion 6: pattern 50 on its hittable part
};

constexpr float kTargetY = 235;
constexpr float kBlockX = 60;
constexpr float kBlockY = 340;

StgWriter StageData()
{
    StgWriter stg;
    auto object = [&](int r, int delay, int body, int motion, double x, double y, int hp, int duration) {
        stg.Set(0, r, "valid", 1).Set(0, r, "delay", delay).Set(0, r, "hp", hp).Set(0, r, "score", 100);
        stg.Set(0, r, "x", x).Set(0, r, "y", y);
        stg.Set(0, r, "duration[0]", duration).Set(0, r, "body[0]", body).Set(0, r, "motion[0]", motion);
    };
    object(TARGET, 0, 26, 6, 400, kTargetY, 300, 2000);
    object(BLOCK, 0, 40, 6, kBlockX, kBlockY, 20000, 2000);
    object(FOUNTAIN, 330 + kEntryHold, 0, 99, 320, 100, 20000, 240);
    stg.Set(0, FOUNTAIN, "pattern[0][0]", 56);
    object(SHOOTER, 0, 22, 6, 600, 240, 20000, 2000);
    stg.Set(0, SHOOTER, "pattern[0][0]", 30);
    object(FORTRESS, 0, 90, 10, 520, 100, 20000, 2000);
    stg.Set(0, FORTRESS, "pattern[0][0]", 50).Set(0, FORTRESS, "pattern[0][1]", 34);
    object(POD, 60, 35, 6, 600, 420, 20000, 2000);
    stg.Set(0, POD, "pattern[0][1]", 50);
    stg.Set(0, POD + 1, "valid", 0);
    return stg;
}

// What the live run saw of the stage, frame by frame.
struct Seen {
    int enemyShots = 0;       // energy shots of enemy owners, summed over frames
    int enemyHeavy = 0;       // heavy shots of enemy owners
    int spinningBeams = 0;    // beams of kinds 152 and 153
    bool targetDied = false;  // the target's slot freed while its step runs
    bool pushed = false;      // the heroine resting on the block's top edge
};

TEST(RealTablesStage, ObjectsShowHitPushDieAndFireOnEveryDifficulty)
{
    std::vector<int> shotsByBank;
    for (int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        SCOPED_TRACE("difficulty " + std::to_string(difficulty));
        Seen seen;
        ReplayRun run;
        run.difficulty = difficulty;
        run.frames = kFrames;
        run.files = [](TempFolder& folder) { StageData().WriteTo(folder); };
        run.input = [](HeadlessGame& game) {
            game.Hold(KIT_VK_DOWN, 240 + kEntryHold, 300 + kEntryHold);  // down onto the block
            game.RecordFrames(420 + kEntryHold + kMidTalk, 421 + kEntryHold + kMidTalk);
        };
        // The heroine's rifle shots come on a fixed schedule at the target's
        // height, so that the hits do not hang on her flight.
        run.atStageFrame = [](int32_t stageFrame) {
            if (stageFrame >= 160 + kEntryHold && stageFrame < 300 + kEntryHold && stageFrame % 10 == 0) {
                SpawnShot(20, 120, kTargetY, 0, OWNER_HEROINE, 0, -1);
            }
        };
        run.onLiveFrame = [&seen](int, HeadlessFrameInput& input) {
            if (CurrentScene != SCENE_STAGE) return;
            if (StagePhase == STAGE_PHASE_MID_TALK) input.keys[KIT_VK_X] = true;
            for (const ShotSlot& shot : Shots) seen.enemyShots += shot.active == 1 && shot.owner >= 0;
            for (const HeavyShotSlot& shot : HeavyShots) seen.enemyHeavy += shot.active == 1 && shot.owner >= 0;
            for (const BeamSlot& beam : Beams)
                seen.spinningBeams += beam.active == 1 && beam.kind >= 152 && beam.kind <= 153;
            for (const EnemySlot& e : Enemies) {
                if (e.type == TARGET && e.state == ENEMY_STATE_FREE && e.hp <= 0) seen.targetDied = true;
                if (e.type == BLOCK && e.state == ENEMY_STATE_ACTIVE && PlayerState.y < kBlockY - 30 &&
                    PlayerState.y > kBlockY - 31 && PlayerState.x > kBlockX - 30 && PlayerState.x < kBlockX + 30) {
                    seen.pushed = true;
                }
            }
        };
        ReplayCheckResult result = CheckReplay(run);
        EXPECT_TRUE(result.live.finished);
        EXPECT_TRUE(result.playback.finished);
        EXPECT_EQ(result.firstDifference, 0) << result.part;

        EXPECT_GT(seen.enemyShots, 0);
        EXPECT_GT(seen.enemyHeavy, 0);
        EXPECT_GT(seen.spinningBeams, 0);
        EXPECT_TRUE(seen.targetDied);
        EXPECT_TRUE(seen.pushed);
        // The visible bodies are drawn from the enemy sheet, each part in its
        // own cell (top, width, height): the block, the shooter, the
        // fortress's five parts and the pod's hanging part.
        struct Cell {
            int32_t sprite, top, width, height;
        } cells[] = {
            {140, 0, 60, 60},     {102, 0, 100, 100},  {200, 0, 360, 340},   {201, 0, 152, 130},
            {205, 220, 150, 120}, {202, 130, 150, 90}, {203, 340, 240, 170}, {135, 60, 150, 140},
        };
        for (const Cell& cell : cells) {
            bool drawn = false;
            for (const KitDrawRecord& d : result.live.draws) {
                drawn = drawn || (d.name == "gf\\enemy.dat|enemy01" && d.src.top == cell.top &&
                                  d.src.right - d.src.left == cell.width && d.src.bottom - d.src.top == cell.height);
            }
            EXPECT_TRUE(drawn) << "sprite " << cell.sprite;
        }
        shotsByBank.push_back(seen.enemyShots);
    }
    // Each difficulty fires its own numbers: EASY the fewest, HARD the most.
    ASSERT_EQ(shotsByBank.size(), 3u);
    EXPECT_LT(shotsByBank[0], shotsByBank[1]);
    EXPECT_LT(shotsByBank[1], shotsByBank[2]);
}

}  // namespace
