// Stage 4's actors played live with the heroine firing, saved, played back
// and compared frame by frame: the formation placed on a fixed stage frame
// as the stage script leaves it, its satellites and then the exposed core
// taken down on fixed frames as the script and the hit pass would, and vem
// placed as the script brings her in, her hit points set on fixed frames
// so that both vanish attacks run. The timeline holds one record that
// waits past the end of the run, so the stage stays in its waves.
#include <gtest/gtest.h>

#include <set>

#include "rivals/stage4_midboss.h"
#include "rivals/stage4_rival.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/shots/heavy_shots.h"
#include "support/replay_check.h"
#include "support/stage4_placement.h"
#include "support/stg_writer.h"

namespace {

constexpr int32_t kFrames = 2600;
constexpr int32_t kFormationFrame = 100;
constexpr int32_t kExposeFrame = 400;
constexpr int32_t kCoreFallFrame = 600;
constexpr int32_t kRingHpFrame = 950;
constexpr int32_t kLinesHpFrame = 1700;

TEST(Stage4Replay, PlaybackRepeatsTheFormationAndVem)
{
    for (int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_HARD}) {
        SCOPED_TRACE(difficulty);
        ReplayRun run;
        run.stage = 3;
        run.difficulty = difficulty;
        run.frames = kFrames;
        run.files = [](TempFolder& folder) {
            // A plain wait, below the wait-for-an-empty-field bias, which an
            // empty field would end at once.
            StgWriter().Set(3, 0, "valid", 1).Set(3, 0, "delay", 9000).WriteTo(folder);
        };
        run.input = [](HeadlessGame& game) {
            game.Hold(KIT_VK_Z, 1, 500);
            game.Hold(KIT_VK_UP, 150, 190);
            game.Hold(KIT_VK_RIGHT, 200, 260);
            game.Hold(KIT_VK_X, 700, 900);
            game.Hold(KIT_VK_DOWN, 750, 820);
            game.Hold(KIT_VK_Z, 1200, 1400);
        };
        run.atStageFrame = [](int32_t stageFrame) {
            // The formation's and vem's fire must not end the heroine's run.
            PlayerState.invulnerability = 100;
            if (stageFrame == kFormationFrame) PlaceMidbossFormation();
            if (stageFrame == kExposeFrame) {
                for (int32_t s = 1; s <= 3; ++s) Actors[s].active = 0;
                ActorSlot& core = Actors[MIDBOSS_CORE_SLOT];
                core.type = ACTOR_MIDBOSS_CORE_EXPOSED;
                core.targetable = 1;
                core.hitMode = 1;
                core.hitShape.radius = 60;
            }
            if (stageFrame == kCoreFallFrame) {
                Actors[MIDBOSS_CORE_SLOT].active = 0;
                PlaceVem();
            }
            if (stageFrame == kRingHpFrame && Actors[0].active == 1) Actors[0].hp = 5000;
            if (stageFrame == kLinesHpFrame && Actors[0].active == 1) Actors[0].hp = 2000;
        };
        std::set<int32_t> actions;  // of vem in the live run
        bool exposedFired = false;
        run.onLiveFrame = [&actions, &exposedFired](int, HeadlessFrameInput&) {
            if (Actors[0].active == 1 && Actors[0].type == ACTOR_VEM) actions.insert(Actors[0].action);
            for (const HeavyShotSlot& s : HeavyShots) {
                exposedFired = exposedFired || (s.active == 1 && s.owner == ACTOR_TARGET_BASE + MIDBOSS_CORE_SLOT);
            }
        };
        const ReplayCheckResult check = CheckReplay(run);
        ASSERT_TRUE(check.playback.finished);
        EXPECT_EQ(check.live.trace.size(), static_cast<size_t>(kFrames));
        EXPECT_TRUE(exposedFired);
        EXPECT_EQ(actions.count(ACTION_ENTRY_SPECIAL), 1u);
        EXPECT_EQ(actions.count(ACTION_FLY_IN), 1u);
        const bool easy = difficulty == DIFFICULTY_EASY;
        EXPECT_EQ(actions.count(easy ? VEM_CLONE_RING_4 : VEM_CLONE_RING_10), 1u) << "the clone ring ran";
        EXPECT_EQ(actions.count(easy ? VEM_LINE_ATTACK_6 : VEM_LINE_ATTACK_10), 1u) << "the line attack ran";
        EXPECT_EQ(check.firstDifference, 0)
            << "playback leaves the live stage at stage frame " << check.firstDifference << " (" << check.part << ")";
    }
}

}  // namespace
