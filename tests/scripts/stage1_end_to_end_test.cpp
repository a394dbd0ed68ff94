// Stage 1 from its first frame to the end of the stage, headless: the waves,
// the mid conversation, the wait, tamo's entry and conversation, the fight,
// the wait after her fall and the fade-out, and the first frames of the
// result scene; then saved as a replay, loaded and played back with the
// same state frame by frame.
//
// The waves fire by their patterns. The heroine fires her beam rifle by
// Z taps at the target her lock-on picks. The frame script keeps her
// invulnerable, keyed on nothing but the stage frame, so that both runs
// play alike and she lives through the waves and tamo's attacks.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/enemy_pool.h"
#include "rivals/actor_pool.h"
#include "scripts/conversations.h"
#include "shell/frontend/result.h"
#include "shell/music.h"
#include "shell/replay.h"
#include "shell/scene.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"
#include "support/replay_check.h"
#include "support/stg_writer.h"

namespace {

constexpr int kWaves = 7;

// Seven shooters of the built-in tables (body 22, pattern 30), 60 frames
// apart, flying in from the right at different heights; each leaves after
// 400 frames. The record after them ends the timeline.
StgWriter Waves()
{
    StgWriter stg;
    for (int r = 0; r < kWaves; ++r) {
        stg.Set(0, r, "valid", 1).Set(0, r, "delay", 60).Set(0, r, "hp", 300).Set(0, r, "score", 100);
        stg.Set(0, r, "x", 660).Set(0, r, "y", 80 + 50 * r).Set(0, r, "duration[0]", 400);
        stg.Set(0, r, "body[0]", 22).Set(0, r, "motion[0]", 6).Set(0, r, "pattern[0][0]", 30);
        stg.Set(0, r, "startSpeed[0]", 1.2).Set(0, r, "startHeading[0]", 3.1415927);
    }
    return stg;
}

// Once per stage frame in both runs: she cannot be hit.
void KeepHerAlive(int32_t)
{
    PlayerStateData& p = PlayerState;
    if (p.invulnerability < 2) p.invulnerability = 2;
}

// The heroine's flight once her entry is over: up and down the left part
// of the field, now and then forward and back. A turns lock-on on and
// picks the nearest target (a lost one is replaced by the nearest); Z
// fires the beam rifle at it whenever she is free again.
void Fly(HeadlessGame& game)
{
    for (int start = 360; start < 6000; start += 120) {
        game.Hold(KIT_VK_UP, start, start + 50);
        game.Hold(KIT_VK_DOWN, start + 60, start + 110);
        if ((start / 120) % 3 == 0) {
            game.Hold(KIT_VK_RIGHT, start, start + 20);
            game.Hold(KIT_VK_LEFT, start + 60, start + 80);
        }
        game.Hold(KIT_VK_A, start + 5, start + 6);
    }
    for (int tap = 370; tap < 6000; tap += 24) game.Hold(KIT_VK_Z, tap, tap + 1);
}

// What the live run saw, frame by frame.
struct Watch {
    std::vector<int32_t> phases;  // each new phase in turn
    int32_t trackAtBossTalk = -1;
    float entryX = 0;
    float entryY = 0;
    bool entrySeen = false;
    bool defeatEffect = false;  // effect 201 when the wait after her fall starts
    int32_t talkFrames = 0;     // frames with X held in a conversation
    int32_t waveShots = 0;      // energy and heavy shots of the waves, summed over frames
    int32_t rifleShots = 0;     // the heroine's beam-rifle shots, summed over frames
    // Right after the stage was released.
    bool released = false;
    uint32_t sceneAfter = SCENE_STAGE;
    int32_t modeAfter = -1;
    int32_t endFlag = 0;
    int32_t scoreAtEnd = -1;
    // The result scene's first frames, played without keys.
    int32_t resultFrames = 0;
    int32_t resultState = 0;
    int32_t resultScore = -1;
    size_t recordedWords = 0;    // the stage's words the result put in the replay buffer
    bool recordedTotal = false;  // and the stage total beside them
    uint8_t recordedPlayed = 0;

    void Observe(HeadlessFrameInput& input)
    {
        if (CurrentScene != SCENE_STAGE) {
            if (!released) {
                released = true;
                sceneAfter = CurrentScene;
                modeAfter = GameMode;
                endFlag = StageEndFlag;
                scoreAtEnd = Score;
            }
            input.keys = {};
            if (CurrentScene == SCENE_RESULT && SceneInitFlag == 0) {
                resultFrames += 1;
                resultState = ResultState.state;
                resultScore = ResultState.stageScore;
                recordedWords = ReplayBuffer.input[0].size();
                recordedTotal = ReplayBuffer.score[0] == ResultState.stageTotal && ResultState.stageTotal > 0;
                recordedPlayed = ReplayBuffer.played[0];
            }
            return;
        }
        if (phases.empty() || phases.back() != StagePhase) {
            phases.push_back(StagePhase);
            if (StagePhase == STAGE_PHASE_BOSS_TALK) trackAtBossTalk = MusicState.requested;
            if (StagePhase == STAGE_PHASE_RIVAL_DOWN) {
                for (const EffectSlot& e : Effects) defeatEffect = defeatEffect || (e.active == 1 && e.kind == 201);
            }
        }
        for (const ShotSlot& shot : Shots) {
            waveShots += shot.active == 1 && shot.owner >= 0 && shot.owner < 1000;
            rifleShots += shot.active == 1 && shot.owner == -1 && shot.type == SHOT_BEAM_RIFLE;
        }
        for (const HeavyShotSlot& shot : HeavyShots) {
            waveShots += shot.active == 1 && shot.owner >= 0 && shot.owner < 1000;
        }
        if (!entrySeen && Actors[0].active == 1) {
            entrySeen = true;
            entryX = Actors[0].x;
            entryY = Actors[0].y;
        }
        // She holds X through both conversations: it turns the pages once
        // the window is open.
        if (StagePhase == STAGE_PHASE_MID_TALK || StagePhase == STAGE_PHASE_BOSS_TALK) {
            input.keys[KIT_VK_X] = true;
            talkFrames += 1;
        }
    }
};

TEST(Stage1EndToEnd, FromTheFirstFrameToTheEndLiveAndReplayed)
{
    ReplayRun run;
    run.stage = 0;
    run.mode = MODE_PRACTICE;
    run.frames = 4000;
    run.untilStageEnd = true;
    run.afterStageFrames = 10;
    run.files = [](TempFolder& folder) { Waves().WriteTo(folder); };
    run.input = Fly;
    run.atStageFrame = KeepHerAlive;
    Watch watch;
    int32_t cursorMax = 0;
    run.onLiveFrame = [&](int, HeadlessFrameInput& input) {
        watch.Observe(input);
        cursorMax = std::max(cursorMax, SpawnCursor);
    };
    const ReplayCheckResult check = CheckReplay(run);
    // ASSERT: the checks below read the end of the live run.
    ASSERT_TRUE(check.live.finished);
    EXPECT_LT(check.live.stageFrames, run.frames) << "the stage ended by itself";
    EXPECT_TRUE(watch.released);
    EXPECT_EQ(watch.sceneAfter, SCENE_RESULT);
    EXPECT_EQ(watch.modeAfter, MODE_PRACTICE);
    EXPECT_EQ(watch.endFlag, 1);
    // The result scene takes over: it tallies the stage and records its
    // words for the replay, as many as the stage frames played.
    EXPECT_EQ(watch.resultFrames, run.afterStageFrames);
    EXPECT_EQ(watch.resultState, RESULT_TALLY);
    EXPECT_EQ(watch.resultScore, watch.scoreAtEnd);
    EXPECT_GT(watch.scoreAtEnd, 0);
    EXPECT_EQ(watch.recordedPlayed, 1);
    EXPECT_EQ(watch.recordedWords, static_cast<size_t>(check.live.stageFrames));
    EXPECT_TRUE(watch.recordedTotal);

    EXPECT_EQ(watch.phases, (std::vector<int32_t>{0, 7, 0, 4, 2, 6, 2, 5, 17}));
    EXPECT_EQ(cursorMax, kWaves);
    EXPECT_EQ(watch.trackAtBossTalk, 3);
    EXPECT_TRUE(watch.entrySeen);
    EXPECT_EQ(watch.entryX, 500.0f);
    EXPECT_EQ(watch.entryY, -40.0f);
    EXPECT_TRUE(watch.defeatEffect);
    EXPECT_GT(watch.talkFrames, 0);
    EXPECT_GT(watch.waveShots, 0);
    EXPECT_GT(watch.rifleShots, 0) << "she fires her beam rifle";
    EXPECT_GT(KillCount, 0) << "her shots brought shooters down";

    ASSERT_TRUE(check.playback.finished);
    EXPECT_EQ(check.playback.trace.size(), check.live.trace.size());
    EXPECT_EQ(check.firstDifference, 0) << "playback leaves the live stage at stage frame " << check.firstDifference
                                        << " (" << check.part << ")";
}

}  // namespace
