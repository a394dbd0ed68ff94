// Stages 2 and 3 from their first frame to the end of the stage, headless:
// the waves, the mid conversation, the wait, the rival's entry and
// conversation, the fight, the wait after her fall and the fade-out; then
// saved as a replay, loaded and played back with the same state frame by
// frame.
//
// The heroine fires her beam rifle by Z taps at the target her lock-on
// picks. The frame script, the same in both runs, keeps her invulnerable,
// cuts the rival's hit points on fixed frames of the fight down to 2000
// (her shots land the rest and the last blow), and on stage 2 sends the
// camera below the water in the waves, as the diving pattern does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "rivals/actor_pool.h"
#include "scenery/stage2_scenery.h"
#include "scenery/stage3_scenery.h"
#include "shell/music.h"
#include "shell/scene.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "support/replay_check.h"
#include "support/stg_writer.h"

namespace {

struct StageCase {
    const char* name;
    int32_t stage;      // StageIndex
    int32_t records;    // shooters of the timeline
    int32_t midCursor;  // the mid conversation starts once SpawnCursor exceeds it
    int32_t rivalType;
    float entryX;
    float entryY;
    int32_t track;  // requested after the boss conversation
    int32_t defeatEffect;
    bool partners;  // slots 1 to 7 are cleared with an explosion each
};

const StageCase kCases[] = {
    {"stage 2", 1, 10, 8, ACTOR_PEL, 700.0f, 240.0f, 5, 153, false},
    {"stage 3", 2, 3, 1, ACTOR_RUSAMI, 380.0f, -60.0f, 7, 251, true},
};

// Shooters of the built-in tables (body 22, pattern 30), 60 frames apart,
// flying in from the right at different heights; each leaves after 400
// frames. The record after them ends the timeline.
StgWriter Waves(const StageCase& c)
{
    StgWriter stg;
    for (int r = 0; r < c.records; ++r) {
        const int s = c.stage;
        stg.Set(s, r, "valid", 1).Set(s, r, "delay", 60).Set(s, r, "hp", 300).Set(s, r, "score", 100);
        stg.Set(s, r, "x", 660).Set(s, r, "y", 80 + 35 * r).Set(s, r, "duration[0]", 400);
        stg.Set(s, r, "body[0]", 22).Set(s, r, "motion[0]", 6).Set(s, r, "pattern[0][0]", 30);
        stg.Set(s, r, "startSpeed[0]", 1.2).Set(s, r, "startHeading[0]", 3.1415927);
    }
    return stg;
}

// The floor of the cuts: the camera's cue lies below it.
constexpr int32_t kCutFloor = 2000;

// Once per stage frame in both runs.
void FrameScript(const StageCase& c, int32_t stageFrame)
{
    PlayerStateData& p = PlayerState;
    if (p.invulnerability < 2) p.invulnerability = 2;
    if (c.stage == 1 && stageFrame == 100) Stage2Scenery.cameraTarget = -50.0f;
    ActorSlot& rival = Actors[0];
    if (StagePhase == STAGE_PHASE_RIVAL && StageClockRunning == 1 && rival.active == 1 && rival.hp > kCutFloor &&
        stageFrame % 150 == 0) {
        rival.hp = std::max(kCutFloor, rival.hp - 2500);
    }
}

// The heroine's flight once her entry is over: up and down the left part
// of the field. A turns lock-on on and picks the nearest target; Z fires
// the beam rifle at it.
void Fly(HeadlessGame& game)
{
    for (int start = 200; start < 9000; start += 120) {
        game.Hold(KIT_VK_UP, start, start + 50);
        game.Hold(KIT_VK_DOWN, start + 60, start + 110);
        game.Hold(KIT_VK_A, start + 5, start + 6);
    }
    for (int tap = 210; tap < 9000; tap += 24) game.Hold(KIT_VK_Z, tap, tap + 1);
}

// What the live run saw, frame by frame (the state after each frame).
struct Watch {
    std::vector<int32_t> phases;
    int32_t cursorMax = 0;
    int32_t trackAtBossTalk = -1;
    int32_t trackAfterBossTalk = -1;
    bool entrySeen = false;
    float entryX = 0;
    float entryY = 0;
    int32_t entryType = -1;
    bool defeatEffect = false;
    int32_t partnerBlasts = 0;  // slots 1 to 7 cleared with an explosion at their place
    int32_t talkFrames = 0;
    bool released = false;
    uint32_t sceneAfter = SCENE_STAGE;
    int32_t endFlag = 0;
    // Stage 2's camera: the hit points and target of every fight frame.
    int32_t firstUnder = -1;  // first frame with hp < 2000
    float targetAtUnder = 0;  // the camera's target and step then
    float stepAtUnder = 0;
    bool climbedEarly = false;  // the target was 50 before that frame, after the dive
    bool dived = false;
    // Stage 3's orbit once the waves are over.
    float elevationTarget = 0;
    float radiusTarget = 0;

    void Observe(const StageCase& c, int kitFrame, HeadlessFrameInput& input)
    {
        if (CurrentScene != SCENE_STAGE) {
            if (!released) {
                released = true;
                sceneAfter = CurrentScene;
                endFlag = StageEndFlag;
            }
            input.keys = {};
            return;
        }
        cursorMax = std::max(cursorMax, SpawnCursor);
        const int32_t before = phases.empty() ? -1 : phases.back();
        if (before != StagePhase) {
            phases.push_back(StagePhase);
            if (StagePhase == STAGE_PHASE_BOSS_TALK) trackAtBossTalk = MusicState.requested;
            if (before == STAGE_PHASE_BOSS_TALK && StagePhase == STAGE_PHASE_RIVAL) {
                trackAfterBossTalk = MusicState.requested;
            }
            if (StagePhase == STAGE_PHASE_RIVAL_ENTRY) {
                elevationTarget = Stage3Scenery.elevationTarget;
                radiusTarget = Stage3Scenery.radiusTarget;
            }
            if (StagePhase == STAGE_PHASE_RIVAL_DOWN) Fallen();
        }
        const ActorSlot& rival = Actors[0];
        if (!entrySeen && rival.active == 1) {
            entrySeen = true;
            entryX = rival.x;
            entryY = rival.y;
            entryType = rival.type;
        }
        if (c.stage == 1) {
            dived = dived || Stage2Scenery.cameraTarget == -50.0f;
            const bool fight = StagePhase == STAGE_PHASE_RIVAL || StagePhase == STAGE_PHASE_BOSS_TALK ||
                               StagePhase == STAGE_PHASE_RIVAL_DOWN;
            if (fight && entrySeen && firstUnder < 0 && rival.hp < 2000) {
                firstUnder = kitFrame;
                targetAtUnder = Stage2Scenery.cameraTarget;
                stepAtUnder = Stage2Scenery.cameraStep;
            }
            if (dived && firstUnder < 0 && Stage2Scenery.cameraTarget == 50.0f) climbedEarly = true;
        }
        if (StagePhase == STAGE_PHASE_MID_TALK || StagePhase == STAGE_PHASE_BOSS_TALK) {
            input.keys[KIT_VK_X] = true;
            talkFrames += 1;
        }
    }

    void Fallen()
    {
        for (const EffectSlot& e : Effects) defeatEffect = defeatEffect || (e.active == 1 && e.kind == DefeatKind);
        for (int32_t s = 1; s <= 7; ++s) {
            const ActorSlot& partner = Actors[s];
            if (partner.active != 0) continue;
            for (const EffectSlot& e : Effects) {
                if (e.active == 1 && e.kind == EFFECT_EXPLOSION && e.x == partner.x && e.y == partner.y) {
                    partnerBlasts += 1;
                    break;
                }
            }
        }
    }

    int32_t DefeatKind = 0;
};

class Stage23EndToEnd : public ::testing::TestWithParam<StageCase> {};

TEST_P(Stage23EndToEnd, FromTheFirstFrameToTheEndLiveAndReplayed)
{
    const StageCase& c = GetParam();
    ReplayRun run;
    run.stage = c.stage;
    run.mode = MODE_PRACTICE;
    run.frames = 9000;
    run.untilStageEnd = true;
    run.files = [&c](TempFolder& folder) { Waves(c).WriteTo(folder); };
    run.input = Fly;
    run.atStageFrame = [&c](int32_t stageFrame) { FrameScript(c, stageFrame); };
    Watch watch;
    watch.DefeatKind = c.defeatEffect;
    run.onLiveFrame = [&](int kitFrame, HeadlessFrameInput& input) { watch.Observe(c, kitFrame, input); };
    const ReplayCheckResult check = CheckReplay(run);
    // ASSERT: the checks below read the end of the live run.
    ASSERT_TRUE(check.live.finished);
    EXPECT_LT(check.live.stageFrames, run.frames) << "the stage ended by itself";
    EXPECT_TRUE(watch.released);
    EXPECT_EQ(watch.sceneAfter, SCENE_RESULT);
    EXPECT_EQ(watch.endFlag, 1);

    EXPECT_EQ(watch.phases, (std::vector<int32_t>{0, 7, 0, 4, 2, 6, 2, 5, 17}));
    EXPECT_GT(watch.cursorMax, c.midCursor);
    EXPECT_EQ(watch.cursorMax, c.records);
    EXPECT_GT(watch.talkFrames, 0);
    EXPECT_TRUE(watch.entrySeen);
    EXPECT_EQ(watch.entryType, c.rivalType);
    EXPECT_EQ(watch.entryX, c.entryX);
    EXPECT_EQ(watch.entryY, c.entryY);
    EXPECT_NE(watch.trackAtBossTalk, c.track) << "requested only after the conversation";
    EXPECT_EQ(watch.trackAfterBossTalk, c.track);
    EXPECT_TRUE(watch.defeatEffect);
    EXPECT_EQ(watch.partnerBlasts, c.partners ? 7 : 0);
    if (c.stage == 1) {
        EXPECT_TRUE(watch.dived);
        EXPECT_FALSE(watch.climbedEarly);
        EXPECT_GT(watch.firstUnder, 0);
        EXPECT_EQ(watch.targetAtUnder, 50.0f) << "set in the first fight frame under 2000 hit points";
        EXPECT_EQ(watch.stepAtUnder, 0.2f);
    } else {
        EXPECT_EQ(watch.elevationTarget, 1.3463969f);
        EXPECT_EQ(watch.radiusTarget, 500.0f);
    }

    ASSERT_TRUE(check.playback.finished);
    EXPECT_EQ(check.playback.trace.size(), check.live.trace.size());
    EXPECT_EQ(check.firstDifference, 0) << "playback leaves the live stage at stage frame " << check.firstDifference
                                        << " (" << check.part << ")";
}

INSTANTIATE_TEST_SUITE_P(Stages, Stage23EndToEnd, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StageCase>& info) {
                             return info.param.stage == 1 ? "Stage2" : "Stage3";
                         });

}  // namespace
