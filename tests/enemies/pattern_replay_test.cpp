// Stages whose objects run the stage-event, terrain, strike, barrier, beam,
// volley and mover patterns, over the built-in tables, played live with a
// pause and played back on every difficulty: the same state frame by
// frame. A stage-1 object writing the other stages' scenery blocks leaves
// its replay green too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/enemy_pool.h"
#include "kit/kit.h"
#include "scenery/stage2_scenery.h"
#include "scenery/stage3_scenery.h"
#include "scenery/stage5_scenery.h"
#include "shell/scene.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"
#include "support/replay_check.h"
#include "support/stg_writer.h"

namespace {

// An object of stage block `stage`: record r, spawned `delay` frames after
// the one before, one step of `duration` frames in `body` (0: invisible)
// carrying `pattern` on part 0, never damaged.
void Object(StgWriter& stg, int stage, int r, int delay, int body, double x, double y, int duration, int pattern)
{
    stg.Set(stage, r, "valid", 1).Set(stage, r, "delay", delay).Set(stage, r, "hp", 20000);
    stg.Set(stage, r, "x", x).Set(stage, r, "y", y);
    stg.Set(stage, r, "duration[0]", duration).Set(stage, r, "body[0]", body).Set(stage, r, "motion[0]", 6);
    stg.Set(stage, r, "pattern[0][0]", pattern);
}

// What the live run saw of the patterns, summed over its frames.
struct Seen {
    int bubbles = 0;     // stage 2's bubble effects
    int flatFrames = 0;  // frames in stage 3's flat mode
    int orbitAfterFlat = 0;
    int beams[500] = {};  // beams by kind
    int enemyShots = 0;   // shots and heavy shots of enemy owners
    int struck = 0;       // frames with an object in step 5
    bool cameraDived = false;
    bool orbitSet = false;
    int talkFrames = 0;  // frames of the mid conversation
};

struct StageCase {
    const char* what;
    int32_t stage;
    void (*data)(StgWriter&);
    int frames;
};

ReplayRun RunOf(const StageCase& c, int32_t difficulty, Seen& seen)
{
    ReplayRun run;
    run.stage = c.stage;
    run.difficulty = difficulty;
    run.frames = c.frames;
    run.liveFrameLimit = c.frames + 1 + 250;
    auto data = c.data;
    run.files = [data](TempFolder& folder) {
        StgWriter stg;
        data(stg);
        stg.WriteTo(folder);
    };
    run.input = [](HeadlessGame& game) {
        game.Hold(KIT_VK_Z, 160, 400);
        game.Hold(KIT_VK_UP, 200, 230);
        game.Hold(KIT_VK_RIGHT, 240, 300);
    };
    run.onLiveFrame = [&seen](int frame, HeadlessFrameInput& input) {
        // A pause from live frame 250 to 330.
        if (frame == 250) input.keys[KIT_VK_F2] = true;
        if (frame > 250 && frame <= 330) {
            input.keys = {};
            input.keys[KIT_VK_X] = frame == 330;
        }
        if (CurrentScene != SCENE_STAGE) return;
        // X held turns a conversation's pages once its window is open.
        if (StagePhase == STAGE_PHASE_MID_TALK || StagePhase == STAGE_PHASE_BOSS_TALK) {
            input.keys[KIT_VK_X] = true;
            seen.talkFrames += StagePhase == STAGE_PHASE_MID_TALK;
        }
        for (const EffectSlot& e : Effects) seen.bubbles += e.active == 1 && e.kind == STAGE2_BUBBLE_EFFECT;
        if (StageIndex == 2 && Stage3Scenery.mode == STAGE3_FLAT) seen.flatFrames += 1;
        if (StageIndex == 2 && seen.flatFrames > 0 && Stage3Scenery.mode == STAGE3_ORBIT) seen.orbitAfterFlat += 1;
        for (const BeamSlot& b : Beams) {
            if (b.active == 1 && b.kind >= 0 && b.kind < 500) seen.beams[b.kind] += 1;
        }
        for (const ShotSlot& s : Shots) seen.enemyShots += s.active == 1 && s.owner >= 0;
        for (const HeavyShotSlot& s : HeavyShots) seen.enemyShots += s.active == 1 && s.owner >= 0;
        for (const EnemySlot& e : Enemies) seen.struck += e.state == ENEMY_STATE_ACTIVE && e.step == 5;
        seen.cameraDived = seen.cameraDived || Stage2Scenery.cameraTarget == -50;
        seen.orbitSet = seen.orbitSet || Stage5Scenery.phase == STAGE5_CLOSING_IN;
    };
    return run;
}

// Stage 1: an invisible object writes the blocks of stages 2 and 5.
void OtherStagesBlocks(StgWriter& stg)
{
    Object(stg, 0, 0, 10, 0, 320, 240, 200, 39);
    stg.Set(0, 0, "pattern[0][1]", 69);
}

// Stage 2: the camera dives below the water.
void Stage2Dive(StgWriter& stg)
{
    Object(stg, 1, 0, 10, 0, 320, 240, 500, 39);
}

// Stage 3: the flat plane, then the orbit under the second sky.
void Stage3Modes(StgWriter& stg)
{
    Object(stg, 2, 0, 10, 0, 320, 240, 100, 48);
    stg.Set(2, 0, "duration[1]", 150).Set(2, 0, "pattern[1][0]", 49);
}

// Stage 2: a strike among objects of the bodies it converts, a barrier
// drifting toward the heroine, and gunners of the beam and volley patterns.
// The spawn cursor passes 8 with the gunners: the stage script's mid
// conversation stops the waves until its pages are turned, and the run is
// longer by as much.
void Stage2Armoury(StgWriter& stg)
{
    // Objects of the bodies a strike converts, across the heroine's side of
    // the field; the striker comes once she is free and strikes at her x.
    const std::pair<int, double> targets[] = {{51, 100}, {52, 200}, {53, 300}};
    for (int i = 0; i < 3; ++i) {
        Object(stg, 1, i, 0, targets[i].first, targets[i].second, 120 + 120 * i, 600, 0);
        stg.Set(1, i, "duration[5]", 100).Set(1, i, "body[5]", targets[i].first).Set(1, i, "motion[5]", 6);
        stg.Set(1, i, "startSpeed[5]", 1).Set(1, i, "startHeading[5]", 3.14);
    }
    Object(stg, 1, 3, 0, 22, 560, 240, 500, 67);
    stg.Set(1, 3, "startSpeed[0]", 2).Set(1, 3, "startHeading[0]", 3.14159);
    const int gunners[] = {73, 74, 81, 85, 90, 110, 111};
    for (int i = 0; i < 7; ++i) {
        Object(stg, 1, 4 + i, i == 0 ? 20 : 0, 22, 420 + 30 * i, 60 + 60 * i, 400, gunners[i]);
    }
    Object(stg, 1, 11, 140, 0, 400, 240, 300, 58);
    stg.Set(1, 12, "valid", 0);
}

// The mid conversation's frames: the window opens in 67, two pages, the
// portrait fades in 51, and a margin.
constexpr int kArmouryTalkFrames = 67 + 2 + 51 + 10;

const StageCase kCases[] = {
    {"stage 1 writing other stages' blocks", 0, OtherStagesBlocks, 300},
    {"stage 2 diving", 1, Stage2Dive, 420},
    {"stage 3 modes", 2, Stage3Modes, 300},
    {"stage 2 armoury", 1, Stage2Armoury, 420 + kArmouryTalkFrames},
};

TEST(PatternReplay, LiveWithAPauseAndPlayedBackOnEveryDifficulty)
{
    for (const StageCase& c : kCases) {
        for (int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
            SCOPED_TRACE(std::string(c.what) + ", difficulty " + std::to_string(difficulty));
            Seen seen;
            // The menu's own state differs where live play paused.
            ReplayCheckResult result = CheckReplay(RunOf(c, difficulty, seen), {"pause menu"});
            EXPECT_TRUE(result.live.finished);
            EXPECT_TRUE(result.playback.finished);
            EXPECT_EQ(result.firstDifference, 0) << result.part;
            // The patterns ran.
            if (c.data == OtherStagesBlocks) {
                EXPECT_TRUE(seen.cameraDived);
                EXPECT_TRUE(seen.orbitSet);
            }
            if (c.data == Stage2Dive) {
                EXPECT_GT(seen.bubbles, 0);
            }
            if (c.data == Stage3Modes) {
                EXPECT_GT(seen.flatFrames, 0);
                EXPECT_GT(seen.orbitAfterFlat, 0);
            }
            if (c.data == Stage2Armoury) {
                EXPECT_GT(seen.talkFrames, 0);
                EXPECT_LT(seen.talkFrames, kArmouryTalkFrames);
                EXPECT_GT(seen.struck, 0);
                EXPECT_GT(seen.beams[47], 0);                   // the bolt
                EXPECT_GT(seen.beams[96] + seen.beams[97], 0);  // the barrier's exhaust
                EXPECT_GT(seen.beams[37], 0);                   // the swinging beam
                EXPECT_GT(seen.beams[45] + seen.beams[46], 0);  // the flicker beam
                EXPECT_GT(seen.enemyShots, 0);
            }
        }
    }
}

}  // namespace
