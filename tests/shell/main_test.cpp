/*
 * Checks the game's frame around the scenes: start-up options and draw states, screenshots, and
 * the ways of quitting. Most tests script keys or scene changes by frame number, run the headless
 * game for more frames than needed, and then read its record and its folder. Frames count from 0,
 * so a quit in frame n leaves n + 1 frames run. The start-up state test instead calls InitGame on
 * a bare kit and runs no frame.
 */
#include "shell/main.h"

#include <gtest/gtest.h>

#include "stage/game_state.h"
#include "stage/pause.h"
#include "support/headless_game.h"
#include "support/stage_start.h"

namespace {

TEST(GameFrame, BootOptionsAndStartUpStates)
{
    HeadlessGame game;
    game.Run(2);
    const KitBootOptions& options = game.Record().options;
    EXPECT_EQ(options.applicationName, "nerika ver1.1");
    EXPECT_EQ(options.screenWidth, 640);
    EXPECT_EQ(options.screenHeight, 480);
    EXPECT_EQ(options.frameRate, 60);
    EXPECT_TRUE(options.windowed);
    EXPECT_FALSE(options.showCursor);
    EXPECT_FALSE(options.titleInfo);
    EXPECT_EQ(options.initFlags, 3u);
    EXPECT_EQ(game.Record().framesRun, 2);
}

TEST(GameFrame, StartUpSetsTheRenderAndTextureStageStates)
{
    // The states every scene draws with until a scene changes them: the
    // render states on, no culling, solid fill; texture stage 0 multiplies
    // the texel by the draw colour in RGB and in alpha with linear filters.
    HeadlessKit kit;
    // Sets each state to something other than what start-up wants, so that a state InitGame forgot
    // cannot pass by already having the right value.
    SetRenderState(KIT_RS_ALPHABLENDENABLE, 0);
    SetRenderState(KIT_RS_ZENABLE, 0);
    SetRenderState(KIT_RS_ZWRITEENABLE, 0);
    SetRenderState(KIT_RS_FOGENABLE, 0);
    SetRenderState(KIT_RS_CULLMODE, 3);
    SetFillMode(2);
    // 99 is none of the values expected below, so it marks the states that start-up left alone.
    for (int type = 0; type < KIT_TEXTURE_STAGE_TYPES; ++type) SetTextureStageState(0, type, 99);
    InitGame();
    KitRenderStates states = GetRenderStates();
    EXPECT_TRUE(states.alphaBlend);
    EXPECT_TRUE(states.depthTest);
    EXPECT_TRUE(states.depthWrite);
    EXPECT_TRUE(states.fog);
    EXPECT_EQ(states.cullMode, 1);
    EXPECT_EQ(states.fillMode, 3);
    struct Stage {
        const char* what;
        int type;
        uint32_t value;
    };
    const Stage stage0[] = {
        {"COLOROP MODULATE", 1, 4},  {"COLORARG1 TEXTURE", 2, 2}, {"COLORARG2 CURRENT", 3, 1},
        {"ALPHAOP MODULATE", 4, 4},  {"ALPHAARG1 TEXTURE", 5, 2}, {"ALPHAARG2 CURRENT", 6, 1},
        {"MAGFILTER LINEAR", 16, 2}, {"MINFILTER LINEAR", 17, 2},
    };
    for (const Stage& s : stage0) EXPECT_EQ(GetTextureStageState(0, s.type), s.value) << s.what;
    EXPECT_EQ(GetTextureStageState(0, 0), 99u) << "a state the start-up does not set";
    // Start-up touches stage 0 only; stage 1 still has its modulation off.
    EXPECT_EQ(GetTextureStageState(1, 1), 0u);
}

TEST(GameFrame, ScreenshotsAreNumberedFromZeroEveryRun)
{
    HeadlessGame game;
    // One key press in each of frames 1 to 11. Eleven shots take the number from 09 to 10, which
    // checks both the leading zero and the second digit.
    for (int i = 0; i < 11; ++i) game.KeyDown(1 + i, KIT_VK_SPACE);
    game.Run(15);
    std::vector<std::string> names = game.Folder().List("screen");
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names.front(), "screen00.bmp");
    EXPECT_EQ(names[9], "screen09.bmp");
    EXPECT_EQ(names.back(), "screen10.bmp");

    // A new run starts again at 00 and overwrites.
    HeadlessGame again;
    again.KeyDown(1, KIT_VK_SPACE);
    again.Run(3);
    // The numbering is back at 00 although both runs share one process, so the counter must be
    // reset at start-up.
    EXPECT_EQ(again.Folder().List("screen"), std::vector<std::string>{"screen00.bmp"});
}

TEST(GameFrame, EscapeQuitsAtOnceAndWritesNothing)
{
    HeadlessGame game;
    // The file exists before the run so that the listing afterwards can show that nothing was
    // added beside it.
    game.WriteFile("config.dat", std::vector<uint8_t>(48, 0));
    game.KeyDown(3, KIT_VK_ESCAPE);
    game.Run(100);
    // Frames 0 to 3 are counted, the one that quits included.
    EXPECT_EQ(game.Record().framesRun, 4);  // the pump of frame 3 returns 0
    EXPECT_EQ(game.Folder().List(), std::vector<std::string>{"config.dat"});
    EXPECT_TRUE(game.Folder().List("replay").empty());
    EXPECT_TRUE(game.Folder().List("screen").empty());
    // The shutdown must also run on this way out, and it lets go of the depth surface.
    EXPECT_FALSE(DepthSurface);
}

TEST(GameFrame, EscapeInAStageWritesNothing)
{
    // Played, paused with F2 held, and quit from the pause menu's fade: the
    // stage's state is never saved on the way out.
    struct Case {
        const char* what;
        int holdF2From;  // -1: no pause
    };
    const Case cases[] = {{"in play", -1}, {"with the pause menu open", 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessGame game;
        game.WriteFile("config.dat", std::vector<uint8_t>(48, 0));
        game.OnFrame([](int frame, HeadlessFrameInput&) {
            if (frame == 0) EnterStage(0, MODE_PRACTICE, DIFFICULTY_NORMAL);
        });
        // Keeps the player's input going for a while, so that the stage has recorded something
        // that could wrongly be saved.
        game.Hold(KIT_VK_RIGHT, 20, 200);
        // F2 stays down up to the frame of the Escape key, so the quit comes while the pause is
        // still in effect.
        if (c.holdF2From >= 0) game.Hold(KIT_VK_F2, c.holdF2From, 240);
        game.KeyDown(240, KIT_VK_ESCAPE);
        game.Run(400);
        EXPECT_EQ(game.Record().framesRun, 241);
        // Confirms that the case tested what its label says: the menu was open at the quit in one
        // run and never opened in the other.
        EXPECT_EQ(PauseState.PauseOpen, c.holdF2From >= 0 ? 1 : 0);
        EXPECT_EQ(game.Folder().List(), std::vector<std::string>{"config.dat"});
        EXPECT_TRUE(game.Folder().List("replay").empty());
    }
}

TEST(GameFrame, SceneZeroRunsNothing)
{
    HeadlessGame game;
    // The scene is changed in frame 0 before anything is drawn, so no draw and no present may
    // appear in the whole run.
    game.OnFrame([](int frame, HeadlessFrameInput&) {
        if (frame == 0) CurrentScene = SCENE_QUIT;
    });
    game.Run(10);
    EXPECT_TRUE(game.Draws().empty());
    EXPECT_EQ(game.Record().presents, 0);
}

}  // namespace
