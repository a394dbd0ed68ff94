// The stage-1 script inside the stage frame, on timelines of plain objects:
// the mid conversation against the end of the waves, the hold on the
// heroine's entry and the camera's bits, the script standing still while
// she dies, and the end of the stage after the pause menu's fade.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "scenery/stage1_scenery.h"
#include "scripts/conversations.h"
#include "scripts/stage_events.h"
#include "shell/fade.h"
#include "shell/scene.h"
#include "stage/game_state.h"
#include "stage/pause.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "support/headless_game.h"
#include "support/stage_runner.h"
#include "support/stage_start.h"
#include "support/stg_writer.h"

namespace {

// `records` objects of no body, `delay` frames apart, each gone after 60
// frames; the record after them ends the timeline.
StgWriter Timeline(int records, int delay)
{
    StgWriter stg;
    for (int r = 0; r < records; ++r) {
        stg.Set(0, r, "valid", 1).Set(0, r, "delay", delay).Set(0, r, "hp", 10);
        stg.Set(0, r, "x", 400).Set(0, r, "y", 100 + 20 * r).Set(0, r, "duration[0]", 60);
    }
    return stg;
}

// The stage state after each frame of a headless stage-1 run.
struct FlowFrame {
    int32_t phase;
    int32_t stageFrame;
    int32_t heroine;
    int32_t stateTimer;
    uint8_t clockRunning;
    int32_t flags;
    int32_t conversation;
    uint32_t scene;
    bool portraitsDrawn;
    float openAmount;
    int32_t pauseOpen;
    int32_t updateRan;
};

struct Flow {
    std::vector<FlowFrame> frames;  // after kit frame i (stage frame i + 1)
    // Distinct phases in the order they came.
    std::vector<int32_t> Phases() const
    {
        std::vector<int32_t> phases;
        for (const FlowFrame& f : frames) {
            if (f.scene != SCENE_STAGE) break;
            if (phases.empty() || phases.back() != f.phase) phases.push_back(f.phase);
        }
        return phases;
    }
    // The first stage frame (kit frame + 1) after which the predicate
    // holds, -1 when none; frames[First - 1] is its state.
    int First(const std::function<bool(const FlowFrame&)>& holds) const
    {
        for (size_t i = 0; i < frames.size(); ++i) {
            if (holds(frames[i])) return static_cast<int>(i) + 1;
        }
        return -1;
    }
};

Flow PlayStage1(HeadlessGame& game, const StgWriter& stg, int frames, int32_t mode = MODE_PRACTICE,
                const std::function<void(int frame)>& script = {})
{
    stg.WriteTo(game.Folder());
    ResetConversation();
    ResetPopups();
    Flow flow;
    game.OnFrame([&](int frame, HeadlessFrameInput&) {
        if (frame == 0) {
            EnterStage(0, mode, DIFFICULTY_NORMAL);
            return;
        }
        bool portraits = false;
        for (const KitDrawRecord& d : game.DrawsOfFrame(frame - 1)) {
            portraits = portraits || d.name == "gf\\stand.dat|stand_nerika";
        }
        flow.frames.push_back({StagePhase, StageFrame, PlayerState.state, PlayerState.stateTimer, StageClockRunning,
                               StageEventFlags, Conversation.state, CurrentScene, portraits, Conversation.openAmount,
                               PauseState.PauseOpen, StageUpdateRan});
        if (script) script(frame);
    });
    game.Run(frames + 1);
    return flow;
}

TEST(Stage1Flow, MidConversationThenTheEndOfTheWaves)
{
    HeadlessGame game;
    game.Hold(KIT_VK_X, 100, 400);  // turns the pages once the window is open
    const Flow flow = PlayStage1(game, Timeline(6, 20), 400);
    EXPECT_EQ(flow.Phases(), (std::vector<int32_t>{0, 7, 0, 4}));
    const int talk = flow.First([](const FlowFrame& f) { return f.phase == STAGE_PHASE_MID_TALK; });
    const int resumed = flow.First([](const FlowFrame& f) { return f.conversation == CONVERSATION_IDLE; });
    ASSERT_GT(talk, 0);
    ASSERT_GT(resumed, talk);
    // Record 3 placed at frame 80 moves the cursor to 4.
    EXPECT_EQ(flow.frames[talk - 1].stageFrame, 80);
    EXPECT_EQ(flow.frames[talk - 1].heroine, PLAYER_FREE) << "freed from her entry";
    for (int f = talk - 1; f < resumed - 1; ++f) {
        EXPECT_EQ(flow.frames[f].phase, STAGE_PHASE_MID_TALK) << f;
        EXPECT_EQ(flow.frames[f].clockRunning, 0) << f;
        // Drawn from the frame after the start to the frame of the end.
        EXPECT_TRUE(flow.frames[f + 1].portraitsDrawn) << f;
    }
    EXPECT_FALSE(flow.frames[talk - 1].portraitsDrawn);
    // The window opens in 67 frames, two pages turn, the portrait fades in
    // 51: the script resumes in the frame the conversation ends.
    EXPECT_EQ(resumed - talk, 67 + 2 + 51);
    EXPECT_EQ(flow.frames[resumed - 1].phase, STAGE_PHASE_WAVES);
    EXPECT_EQ(flow.frames[resumed - 1].clockRunning, 1);
    EXPECT_FALSE(flow.frames[resumed].portraitsDrawn);
    // The two last records, 20 frames apart, then the end of the waves.
    const int wait = flow.First([](const FlowFrame& f) { return f.phase == STAGE_PHASE_RIVAL_ENTRY; });
    EXPECT_EQ(wait - resumed, 40);
    EXPECT_EQ(PhaseTimer.active, 1);
}

// Paused while the window opens: the portraits and the window are drawn
// in every paused frame, but the window stands still until an update runs
// again, also in the frame in which the menu closes.
TEST(Stage1Flow, WindowStandsStillWhilePaused)
{
    HeadlessGame game;
    game.Hold(KIT_VK_F2, 100, 101);
    game.Hold(KIT_VK_X, 180, 181);
    const Flow flow = PlayStage1(game, Timeline(6, 20), 300);
    const int talk = flow.First([](const FlowFrame& f) { return f.phase == STAGE_PHASE_MID_TALK; });
    ASSERT_EQ(talk, 80);
    int still = 0;
    int updated = 0;
    for (size_t f = static_cast<size_t>(talk); f < flow.frames.size(); ++f) {
        const FlowFrame& now = flow.frames[f];
        const FlowFrame& before = flow.frames[f - 1];
        ASSERT_EQ(now.phase, STAGE_PHASE_MID_TALK) << f;
        EXPECT_TRUE(now.portraitsDrawn) << f;
        if (now.updateRan == 0) {
            still += 1;
            EXPECT_EQ(now.openAmount, before.openAmount) << f;
        } else if (before.openAmount < 1.0f) {
            updated += 1;
            EXPECT_GT(now.openAmount, before.openAmount) << f;
        }
    }
    EXPECT_GT(still, 60);
    EXPECT_EQ(flow.frames[100].pauseOpen, 1);
    // The frame that closes the menu, after its slide-out, runs no update.
    const int closed = flow.First([](const FlowFrame& f) { return f.stageFrame > 100 && f.pauseOpen == 0; });
    ASSERT_GT(closed, 181);
    EXPECT_EQ(flow.frames[closed - 1].updateRan, 0);
    EXPECT_EQ(flow.frames[closed].updateRan, 1);
    EXPECT_GT(flow.frames[100].openAmount, 0.2f);
    EXPECT_LT(flow.frames[100].openAmount, 0.4f);
    // The window still opens in 67 updates.
    EXPECT_EQ(updated, 67);
    EXPECT_EQ(flow.frames.back().openAmount, 1.0f);
}

TEST(Stage1Flow, WavesEndingOnTheMidConversationsFrameShowNone)
{
    HeadlessGame game;
    game.Hold(KIT_VK_X, 350, 700);  // turns the boss conversation's pages
    const Flow flow = PlayStage1(game, Timeline(4, 20), 700);
    EXPECT_EQ(flow.Phases(), (std::vector<int32_t>{0, 4, 2, 6, 2}));
    const int wait = flow.First([](const FlowFrame& f) { return f.phase == STAGE_PHASE_RIVAL_ENTRY; });
    const int bossTalk = flow.First([](const FlowFrame& f) { return f.phase == STAGE_PHASE_BOSS_TALK; });
    const int resumed = flow.First([&](const FlowFrame& f) { return f.phase == STAGE_PHASE_RIVAL && f.clockRunning; });
    ASSERT_GT(wait, 0);
    ASSERT_GT(bossTalk, wait);
    ASSERT_GT(resumed, bossTalk);
    EXPECT_EQ(flow.frames[wait - 1].stageFrame, 80);
    for (int f = 0; f < bossTalk; ++f) EXPECT_FALSE(flow.frames[f].portraitsDrawn) << f;
    // KEPT: as the conversation's start leaves it: the heroine freed and
    // the clock stopped, while the rival enters after the wait, until the
    // boss conversation ends.
    EXPECT_EQ(flow.frames[wait - 1].heroine, PLAYER_FREE);
    for (int f = wait - 1; f < resumed - 1; ++f) EXPECT_EQ(flow.frames[f].clockRunning, 0) << f;
    // It runs again in the frame in which the conversation ends.
    EXPECT_EQ(flow.frames[resumed - 2].phase, STAGE_PHASE_BOSS_TALK);
    EXPECT_EQ(flow.frames[resumed - 2].conversation, CONVERSATION_CLOSING);
    EXPECT_EQ(flow.frames[resumed - 1].conversation, CONVERSATION_IDLE);
    const int entry = flow.First([](const FlowFrame& f) { return f.phase == STAGE_PHASE_RIVAL; });
    EXPECT_EQ(entry - wait, 261) << "the wait: active until its 261st update";
    EXPECT_EQ(flow.frames[entry - 1].flags & STAGE1_RIVAL_IN, STAGE1_RIVAL_IN);
}

TEST(Stage1Flow, EntryHeldFor350FramesAndTheCameraRisesAfter200)
{
    HeadlessGame game;
    const Flow flow = PlayStage1(game, Timeline(3, 1000), 520);
    ASSERT_EQ(flow.frames.size(), 520u);
    for (const FlowFrame& f : flow.frames) {
        if (f.stageFrame < 350) {
            ASSERT_EQ(f.stateTimer, 0) << f.stageFrame;
            ASSERT_EQ(f.heroine, PLAYER_ENTRY) << f.stageFrame;
        }
        EXPECT_EQ((f.flags & STAGE1_PITCH_RISING) != 0, f.stageFrame > 200) << f.stageFrame;
        EXPECT_EQ(f.phase, STAGE_PHASE_WAVES);
    }
    // From frame 350 her entry runs: the timer counts up and she is free
    // after its frame 150.
    EXPECT_EQ(flow.frames[349].stageFrame, 350);
    EXPECT_EQ(flow.frames[349].stateTimer, 1);
    EXPECT_EQ(flow.frames[499].heroine, PLAYER_ENTRY);
    EXPECT_EQ(flow.frames[500].heroine, PLAYER_FREE);
}

TEST(Stage1Flow, NoPhaseChangesWhileSheDies)
{
    HeadlessGame game;
    const Flow flow = PlayStage1(game, Timeline(4, 20), 300, MODE_PRACTICE, [](int frame) {
        if (frame == 50) {
            PlayerState.hp = 0;
            PlayerState.state = PLAYER_DYING;
            PlayerState.stateTimer = 0;
            PlayerState.invulnerability = 10000;
        }
    });
    // The waves end at frame 80 and frame 201 passes, but nothing follows.
    EXPECT_EQ(flow.Phases(), (std::vector<int32_t>{0}));
    for (const FlowFrame& f : flow.frames) {
        if (f.scene != SCENE_STAGE) break;
        EXPECT_EQ(f.flags & STAGE1_PITCH_RISING, 0) << f.stageFrame;
    }
    EXPECT_EQ(CurrentScene, SCENE_RESULT);
}

TEST(Stage1Flow, PauseQuitAndRetryEndTheStageAfterTheirFade)
{
    struct Case {
        const char* name;
        int32_t mode;
        int key;
        uint32_t scene;
        int32_t modeAfter;
    };
    const Case cases[] = {
        {"practice quit", MODE_PRACTICE, KIT_VK_LEFT, SCENE_LOBBY, EXIT_PRACTICE_QUIT},
        {"arcade quit", MODE_ARCADE, KIT_VK_LEFT, SCENE_LOBBY, EXIT_ARCADE_QUIT},
        {"practice retry", MODE_PRACTICE, KIT_VK_RIGHT, SCENE_STAGE, MODE_PRACTICE},
        {"arcade retry", MODE_ARCADE, KIT_VK_RIGHT, SCENE_STAGE, MODE_ARCADE},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        game.Hold(KIT_VK_I, 10, 11);
        game.Hold(c.key, 65, 66);
        game.Hold(KIT_VK_Z, 67, 68);
        int released = -1;
        const Flow flow = PlayStage1(game, Timeline(6, 300), 200, c.mode, [&](int frame) {
            if (released < 0 && SceneInitFlag == 1) {
                released = frame - 1;
                if (CurrentScene == SCENE_STAGE) CurrentScene = 99;  // no second start
            }
        });
        // The quit at frame 67 starts the menu's fade from frame 68; the
        // script ends the stage in the frame the fade ends.
        EXPECT_EQ(released, 68 + 50) << c.name;
        EXPECT_EQ(flow.frames[static_cast<size_t>(released - 2)].phase, STAGE_PHASE_CLOSING) << c.name;
        EXPECT_EQ(CurrentScene, c.scene == SCENE_STAGE ? 99u : c.scene) << c.name;
        EXPECT_EQ(GameMode, c.modeAfter) << c.name;
    }
}

}  // namespace
