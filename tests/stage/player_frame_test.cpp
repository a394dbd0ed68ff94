// The heroine inside the stage frame: reset at the stage start, updated by
// the chain of the phase, and her death ending the stage.
#include <gtest/gtest.h>

#include "shell/fade.h"
#include "shell/main.h"
#include "stage/game_state.h"
#include "stage/lockon.h"
#include "stage/player.h"
#include "support/headless_game.h"
#include "support/stage_runner.h"
#include "support/stage_start.h"

namespace {

TEST(PlayerFrame, StageStartResetsTheHeroineAndTheLockList)
{
    HeadlessGame game;
    game.RecordFrames(0, 0);
    size_t listAtStart = 99;
    game.OnFrame([&](int frame, HeadlessFrameInput&) {
        if (frame == 0) {
            PlayerState.state = PLAYER_DYING;
            PlayerState.x = 500;
            PlayerState.hp = 0;
            LockList = {1, 2, 1005};
            // Stage 1's script would hold her entry for 350 frames.
            EnterStage(STAGE_WITHOUT_SCRIPT, MODE_PRACTICE, DIFFICULTY_NORMAL);
        }
        if (frame == 1) listAtStart = LockList.size();
    });
    game.Run(126);
    EXPECT_EQ(listAtStart, 0u);
    // The entry has run for 125 stage frames: she is at its farthest point.
    EXPECT_EQ(PlayerState.state, PLAYER_ENTRY);
    EXPECT_EQ(PlayerState.hp, 1000);
    EXPECT_NEAR(PlayerState.x, 176.0f, 1e-3);
}

TEST(PlayerFrame, ConversationPhasesRunTheTalkUpdate)
{
    HeadlessGame game;
    game.RecordFrames(0, 0);
    float heatBefore = 0;
    float heatAfter = 0;
    int32_t invulnerabilityBefore = 0;
    game.OnFrame([&](int frame, HeadlessFrameInput&) {
        // No script that would end the conversation phase under the test.
        if (frame == 0) EnterStage(STAGE_WITHOUT_SCRIPT, MODE_PRACTICE, DIFFICULTY_NORMAL);
        if (frame == 10) {
            StagePhase = 6;
            PlayerState.option = 2;
            PlayerState.heat = 1.0f;
            heatBefore = PlayerState.heat;
            invulnerabilityBefore = PlayerState.invulnerability;
        }
        if (frame == 11) heatAfter = PlayerState.heat;
    });
    game.Run(12);
    // One conversation frame: heat by 0.01 whatever the option, and the
    // invulnerability not stepped.
    EXPECT_EQ(heatAfter, static_cast<float>(heatBefore - 0.01f));
    EXPECT_EQ(PlayerState.invulnerability, invulnerabilityBefore);
}

TEST(PlayerFrame, DeathEndsTheStageAfterItsFade)
{
    HeadlessGame game;
    game.RecordFrames(0, 0);
    int deathFrame = -1;
    int resultFrame = -1;
    game.OnFrame([&](int frame, HeadlessFrameInput&) {
        if (frame == 0) EnterStage(0, MODE_PRACTICE, DIFFICULTY_NORMAL);
        if (frame == 200) {
            // As a lethal hit leaves her.
            PlayerState.hp = 0;
            PlayerState.state = PLAYER_DYING;
            PlayerState.stateTimer = 0;
            PlayerState.invulnerability = 10000;
            deathFrame = frame;
        }
        if (resultFrame < 0 && CurrentScene == SCENE_RESULT) resultFrame = frame;
    });
    game.Run(600);
    ASSERT_GE(resultFrame, 0);
    // 101 dying frames, then the wipe of 0.01 a frame has to finish.
    EXPECT_GT(resultFrame - deathFrame, 101 + 99);
    EXPECT_LT(resultFrame - deathFrame, 101 + 105);
    EXPECT_EQ(GameMode, MODE_PRACTICE);
    EXPECT_EQ(FadeState.mode, FADE_NONE);
}

}  // namespace
