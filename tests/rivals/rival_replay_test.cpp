// Pel in stage 2 and rusami with her partners in stage 3, placed in slot 0
// on a fixed stage frame as their scripts leave them, played live with the
// heroine firing, saved, played back, and compared frame by frame. The
// timeline holds one record that waits past the end of the run, so the
// stage stays in its waves.
#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "rivals/stage2_rival.h"
#include "rivals/stage3_rival.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "support/replay_check.h"
#include "support/rival_bench.h"
#include "support/stg_writer.h"

namespace {

constexpr int32_t kFrames = 1200;
constexpr int32_t kPlaceFrame = 100;
constexpr int32_t kCutFrame = 600;

struct RivalReplay {
    const char* name;
    int32_t stage;
    void (*place)();
    int32_t type;
};

const RivalReplay RivalReplays[] = {
    {"Pel", 1, PlacePel, ACTOR_PEL},
    {"Rusami", 2, PlaceRusami, ACTOR_RUSAMI},
};

void PrintTo(const RivalReplay& c, std::ostream* os)
{
    *os << c.name;
}

class RivalReplayTest : public ::testing::TestWithParam<RivalReplay> {};

TEST_P(RivalReplayTest, PlaybackRepeatsTheFight)
{
    const RivalReplay& c = GetParam();
    ReplayRun run;
    run.stage = c.stage;
    run.frames = kFrames;
    const int32_t stage = c.stage;
    run.files = [stage](TempFolder& folder) {
        StgWriter().Set(stage, 0, "valid", 1).Set(stage, 0, "delay", 30000).WriteTo(folder);
    };
    run.input = [](HeadlessGame& game) {
        game.Hold(KIT_VK_Z, 1, 300);
        game.Hold(KIT_VK_UP, 150, 190);
        game.Hold(KIT_VK_RIGHT, 200, 260);
        game.Hold(KIT_VK_X, 400, 700);
        game.Hold(KIT_VK_DOWN, 450, 520);
        game.Hold(KIT_VK_Z, 800, kFrames);
    };
    void (*place)() = c.place;
    run.atStageFrame = [place](int32_t stageFrame) {
        // Her shots and heavy shots must not end the heroine's run.
        PlayerState.invulnerability = 100;
        if (stageFrame == kPlaceFrame) place();
        // From here her last third.
        if (stageFrame == kCutFrame && Actors[0].active == 1) Actors[0].hp = 3000;
    };
    std::set<int32_t> actions;  // of slot 0 in the live run
    bool partners = false;
    run.onLiveFrame = [&actions, &partners, &c](int, HeadlessFrameInput&) {
        if (Actors[0].active == 1 && Actors[0].type == c.type) actions.insert(Actors[0].action);
        int made = 0;
        for (int s = 1; s <= 7; ++s) made += Actors[s].active == 1 && Actors[s].type == ACTOR_RUSAMI_PARTNER ? 1 : 0;
        partners = partners || made == 7;
    };
    const ReplayCheckResult check = CheckReplay(run);
    ASSERT_TRUE(check.playback.finished);
    EXPECT_EQ(check.live.trace.size(), static_cast<size_t>(kFrames));
    EXPECT_EQ(actions.count(ACTION_FLY_IN), 1u);
    EXPECT_GE(actions.size(), 5u) << "she got past her entry into her list";
    if (c.type == ACTOR_PEL) {
        EXPECT_EQ(actions.count(PEL_SPECIAL), 1u);
    } else {
        EXPECT_TRUE(partners);
    }
    EXPECT_EQ(check.firstDifference, 0) << "playback leaves the live stage at stage frame " << check.firstDifference
                                        << " (" << check.part << ")";
}

INSTANTIATE_TEST_SUITE_P(Replay, RivalReplayTest, ::testing::ValuesIn(RivalReplays),
                         [](const ::testing::TestParamInfo<RivalReplay>& info) { return info.param.name; });

}  // namespace
