#include "shell/frontend/logo.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "kit/context.h"
#include "shell/fade.h"
#include "shell/frontend/lobby.h"
#include "shell/main.h"
#include "support/data_set.h"
#include "support/headless_game.h"

namespace {

// What each frame left: the logo state, the scene and the fade.
struct LogoTrace {
    std::map<int, int32_t> state;
    std::map<int, uint32_t> scene;
    std::map<int, uint8_t> fadeMode;
    std::map<int, float> fadeStep;
    std::map<int, int32_t> counter;
};

LogoTrace RunLogos(HeadlessGame& game, int frames)
{
    LogoTrace trace;
    LogoState = LogoStateData{};
    game.OnFrame([&trace](int frame, HeadlessFrameInput&) {
        if (frame == 0) return;
        trace.state[frame - 1] = LogoState.state;
        trace.scene[frame - 1] = CurrentScene;
        trace.fadeMode[frame - 1] = FadeState.mode;
        trace.fadeStep[frame - 1] = FadeState.step;
        trace.counter[frame - 1] = LogoState.counter;
    });
    game.Run(frames);
    return trace;
}

TEST(Logos, WithoutKeysTheyHandOverInFrame301)
{
    // The first logo fades in at 0.025 (41 steps, frames 0..40), is held
    // from frame 41 until its counter passes 100 (frame 141), fades out at
    // 0.05 (frames 141..160); the second fades in (161..180), is held until
    // frame 281 and fades out (281..300); frame 301 hands over. Missing
    // pictures keep the same timing over an empty screen.
    for (bool withPictures : {true, false}) {
        SCOPED_TRACE(withPictures ? "with the pictures" : "without them");
        HeadlessGame game;
        if (withPictures) InstallDataSet(game.Folder());
        LogoTrace trace = RunLogos(game, 303);
        const std::pair<int, int32_t> states[] = {
            {0, LOGO_FIRST},    {140, LOGO_FIRST},  {141, LOGO_FIRST_OUT},      {160, LOGO_FIRST_OUT},
            {161, LOGO_SECOND}, {280, LOGO_SECOND}, {281, LOGO_SECOND_TIMEOUT}, {300, LOGO_SECOND_TIMEOUT},
        };
        for (auto [frame, state] : states) EXPECT_EQ(trace.state[frame], state) << "frame " << frame;
        EXPECT_EQ(trace.fadeMode[40], FADE_NONE);
        EXPECT_EQ(trace.fadeMode[39], FADE_UNCOVER);
        EXPECT_EQ(trace.counter[140], 100);
        EXPECT_EQ(trace.counter[141], 0);
        EXPECT_EQ(trace.scene[300], SCENE_LOGO);
        EXPECT_EQ(trace.scene[301], SCENE_LOBBY);
        EXPECT_EQ(LobbyState.entry, LOBBY_ENTRY_TITLE);

        // Every logo frame blits its picture and presents; the hand-over
        // frame draws nothing.
        for (int frame : {0, 140, 160}) {
            std::vector<KitDrawRecord> draws = game.DrawsOfFrame(frame);
            ASSERT_FALSE(draws.empty()) << frame;
            EXPECT_EQ(draws[2].op, KitDrawOp::Blit) << frame;
            EXPECT_EQ(draws[2].name, "gf\\surface.dat|tavoro") << frame;
            EXPECT_EQ(draws[2].loaded, withPictures) << frame;
        }
        EXPECT_EQ(game.DrawsOfFrame(161)[2].name, "gf\\surface.dat|kelvast");
        EXPECT_EQ(game.DrawsOfFrame(300)[2].name, "gf\\surface.dat|kelvast");
        EXPECT_TRUE(game.DrawsOfFrame(301).empty());
        EXPECT_FALSE(game.DrawsOfFrame(302).empty());  // the title's first frame
        EXPECT_EQ(game.Record().presents, 302);        // frames 0..300 and the title's
        EXPECT_FALSE(LogoState.first);
        EXPECT_FALSE(LogoState.second);
    }
}

TEST(Logos, ZShortensTheLogos)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> zHeld;  // frames [from, to)
        std::vector<std::pair<int, int32_t>> states;
        int fadeFrame;     // a frame whose fade is checked
        uint8_t fadeMode;  // after it
        float fadeStep;
    };
    const Case cases[] = {
        // Z in the first fade-in shows the logo at once and counts the
        // frame: the hold runs out 100 frames later.
        {"Z in the first fade-in",
         {{10, 11}},
         {{10, LOGO_FIRST}, {109, LOGO_FIRST}, {110, LOGO_FIRST_OUT}},
         10,
         FADE_NONE,
         -0.025f},
        // Held from the same frame, it counts once only.
        {"Z held", {{10, 200}}, {{10, LOGO_FIRST}, {109, LOGO_FIRST}, {110, LOGO_FIRST_OUT}}, 10, FADE_NONE, -0.025f},
        // Z while the first logo is held fades it out.
        {"Z on the first logo", {{60, 61}}, {{59, LOGO_FIRST}, {60, LOGO_FIRST_OUT}}, 60, FADE_COVER, 0.05f},
        // Z while it fades out brings the second in at 0.01.
        {"Z in the first fade-out",
         {{150, 151}},
         {{149, LOGO_FIRST_OUT}, {150, LOGO_SECOND}},
         150,
         FADE_UNCOVER,
         -0.01f},
        // Z on the second logo: state 21, and the scene leaves when its
        // fade-out is over (20 frames at 0.05).
        {"Z on the second logo",
         {{200, 201}},
         {{199, LOGO_SECOND}, {200, LOGO_SECOND_OUT}, {219, LOGO_SECOND_OUT}},
         200,
         FADE_COVER,
         0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessGame game;
        for (auto [from, to] : c.zHeld) game.Hold(KIT_VK_Z, from, to);
        LogoTrace trace = RunLogos(game, 240);
        for (auto [frame, state] : c.states) EXPECT_EQ(trace.state[frame], state) << "frame " << frame;
        EXPECT_EQ(trace.fadeMode[c.fadeFrame], c.fadeMode);
        EXPECT_FLOAT_EQ(trace.fadeStep[c.fadeFrame], c.fadeStep);
    }
}

TEST(Logos, ZOnTheSecondLogoLeavesAfterItsFade)
{
    HeadlessGame game;
    game.Hold(KIT_VK_Z, 200, 201);
    LogoTrace trace = RunLogos(game, 240);
    // The fade-out runs in frames 200..219; frame 220 hands over.
    EXPECT_EQ(trace.scene[219], SCENE_LOGO);
    EXPECT_EQ(trace.scene[220], SCENE_LOBBY);
    EXPECT_TRUE(game.DrawsOfFrame(220).empty());
}

}  // namespace
