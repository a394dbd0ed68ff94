// The stage-2 and stage-3 scripts inside the stage frame, on a timeline of
// one plain object: the rival enters after the wait; stage 3's boss
// conversation opens in the frame her actionFrame is exactly 99 and in no
// other (moved past it, she opens it in a later action's frame 99), and
// stage 2's camera keeps its step when its target is already
// the climb's.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "rivals/actor_pool.h"
#include "scenery/stage2_scenery.h"
#include "scripts/conversations.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "support/headless_game.h"
#include "support/stage_start.h"
#include "support/stg_writer.h"

namespace {

// One object of no body in block `stage`, gone after 30 frames; the record
// after it ends the timeline.
StgWriter OneObject(int stage)
{
    StgWriter stg;
    stg.Set(stage, 0, "valid", 1).Set(stage, 0, "delay", 10).Set(stage, 0, "hp", 10);
    stg.Set(stage, 0, "x", 400).Set(stage, 0, "y", 100).Set(stage, 0, "duration[0]", 30);
    return stg;
}

struct Seen {
    int32_t phase;
    int32_t actionFrame;  // slot 0's, as the script saw it
    int32_t action;
    int32_t hp;
    float cameraTarget;
    float cameraStep;
};

// The state after each kit frame from 1; `script` may change it between
// frames.
std::vector<Seen> Play(int stage, int frames, const std::function<void(const Seen&)>& script)
{
    HeadlessGame game;
    OneObject(stage).WriteTo(game.Folder());
    ResetConversation();
    std::vector<Seen> seen;
    game.OnFrame([&](int frame, HeadlessFrameInput& input) {
        if (frame == 0) {
            EnterStage(stage, MODE_PRACTICE, DIFFICULTY_NORMAL);
            return;
        }
        if (PlayerState.invulnerability < 2) PlayerState.invulnerability = 2;
        const ActorSlot& a = Actors[0];
        seen.push_back(
            {StagePhase, a.actionFrame, a.action, a.hp, Stage2Scenery.cameraTarget, Stage2Scenery.cameraStep});
        script(seen.back());
        // X held turns a conversation's pages once its window is open.
        input.keys[KIT_VK_X] = StagePhase == STAGE_PHASE_MID_TALK || StagePhase == STAGE_PHASE_BOSS_TALK;
    });
    game.Run(frames + 1);
    return seen;
}

TEST(Stage23Flow, Stage3TalksOnlyAtActionFrame99)
{
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "98 moved to 100" : "every frame");
        bool skipped = false;
        const std::vector<Seen> seen = Play(2, 900, [&](const Seen& now) {
            // The next update steps 99 to 100: the script sees 98, then 100.
            if (skip && !skipped && now.phase == STAGE_PHASE_RIVAL && now.actionFrame == 98) {
                Actors[0].actionFrame = 99;
                skipped = true;
            }
        });
        int talk = -1;
        int fight = -1;
        for (size_t f = 0; f < seen.size(); ++f) {
            if (fight < 0 && seen[f].phase == STAGE_PHASE_RIVAL) fight = static_cast<int>(f);
            if (seen[f].phase == STAGE_PHASE_BOSS_TALK) {
                talk = static_cast<int>(f);
                break;
            }
        }
        ASSERT_GT(fight, 0);
        // The first frame it sees 99, in whatever action, and none before.
        ASSERT_GT(talk, fight);
        EXPECT_EQ(seen[static_cast<size_t>(talk)].actionFrame, 99);
        for (int f = fight; f < talk; ++f) EXPECT_NE(seen[static_cast<size_t>(f)].actionFrame, 99) << f;
        if (skip) {
            EXPECT_TRUE(skipped);
            EXPECT_NE(seen[static_cast<size_t>(talk)].action, ACTION_FLY_IN) << "none in her entry";
        } else {
            EXPECT_EQ(seen[static_cast<size_t>(talk)].action, ACTION_FLY_IN);
        }
    }
}

TEST(Stage23Flow, Stage2CameraStepStaysWhenTheTargetIs50)
{
    struct Case {
        const char* name;
        float target;
        float stepAfter;
    };
    const Case cases[] = {{"target 50", 50.0f, 0.1f}, {"target -50", -50.0f, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int cut = -1;
        const std::vector<Seen> seen = Play(1, 500, [&](const Seen& now) {
            if (now.phase == STAGE_PHASE_WAVES) Stage2Scenery.cameraTarget = c.target;
            if (cut < 0 && now.phase == STAGE_PHASE_RIVAL && Actors[0].active == 1) {
                Actors[0].hp = 1500;
                cut = static_cast<int>(StageFrame);
            }
        });
        ASSERT_GT(cut, 0);
        ASSERT_EQ(seen.back().phase, STAGE_PHASE_RIVAL);
        EXPECT_LT(seen.back().hp, 2000);
        EXPECT_EQ(seen.back().cameraTarget, 50.0f);
        EXPECT_EQ(seen.back().cameraStep, c.stepAfter);
    }
}

}  // namespace
