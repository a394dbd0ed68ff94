// The game booted on the generated data set and played as a new player
// would: the logos, the title, the menu, a practice run of stage 1 on
// NORMAL, paused and quit, back in the menu, and the quit item. Nothing the
// game loads on the way fails, and every cell it draws lies within its
// picture.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"
#include "kit/context.h"
#include "shell/fade.h"
#include "shell/frontend/lobby.h"
#include "shell/main.h"
#include "shell/music.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "stage/game_state.h"
#include "stage/pause.h"
#include "stage/player.h"
#include "support/data_set.h"
#include "support/headless_game.h"
#include "support/scene_driver.h"

namespace {

bool InLobbyState(int32_t state)
{
    return CurrentScene == SCENE_LOBBY && SceneInitFlag == 0 && LobbyState.state == state &&
           FadeState.mode == FADE_NONE;
}

// Every texture the lobby holds, loaded.
void ExpectLobbyLoaded()
{
    const LobbyStateData& lobby = LobbyState;
    for (KitTexture texture : {lobby.skyTexture, lobby.lobbyTexture, lobby.stageSelectTexture, lobby.heroTexture,
                               lobby.weaponPicture, lobby.weaponFontTexture, lobby.descriptionTexture,
                               lobby.rankingFontTexture, lobby.recordFontTexture, lobby.titleTexture}) {
        EXPECT_TRUE(IsTextureLoaded(texture));
    }
    for (KitTexture texture : lobby.introTextures) EXPECT_TRUE(IsTextureLoaded(texture));
}

void ExpectStageLoaded()
{
    const GameStateTexturesData& t = GameState.GameStateTextures;
    for (KitTexture texture : {t.playerSheet, t.weaponASheet, t.weaponBSheet, t.effectSheet, t.enemySheet, t.rivalSheet,
                               t.systemSheet, t.particleSheet, t.heroineCutIn, t.rivalCutIn}) {
        EXPECT_TRUE(IsTextureLoaded(texture));
    }
}

TEST(StartToQuit, LogosLobbyPracticeStageQuit)
{
    HeadlessGame game;
    InstallDataSet(game.Folder());
    ResetFrontEndGlobals();

    bool stageChecked = false;
    bool lobbyChecked = false;
    SceneDriver driver;
    driver.Press("the title, once shown", [] { return InLobbyState(LOBBY_TITLE); }, {KIT_VK_Z})
        .Press("practice", [] { return InLobbyState(LOBBY_MENU); }, {KIT_VK_Z})
        .Press("NORMAL", [] { return InLobbyState(LOBBY_DIFFICULTY) && LobbyState.cursor == 1; }, {KIT_VK_Z})
        .Press("stage 1", [] { return InLobbyState(LOBBY_STAGE) && LobbyState.cursor == 0; }, {KIT_VK_Z})
        .Press(
            "pause once the stage is in",
            [] {
                return CurrentScene == SCENE_STAGE && SceneInitFlag == 0 && FadeState.mode == FADE_NONE &&
                       StageFrame > 120;
            },
            {KIT_VK_I},
            [&stageChecked] {
                EXPECT_EQ(StageIndex, 0);
                EXPECT_EQ(GameMode, MODE_PRACTICE);
                EXPECT_EQ(Difficulty, DIFFICULTY_NORMAL);
                EXPECT_EQ(PlayerState.weaponA, SystemRecord.weaponA);
                EXPECT_EQ(PlayerState.weaponB, SystemRecord.weaponB);
                EXPECT_EQ(PlayerState.option, SystemRecord.option);
                ExpectStageLoaded();
                stageChecked = true;
            })
        .Press("to the quit item", [] { return PauseState.PauseOpen && PauseState.alpha >= 1.0f; }, {KIT_VK_LEFT})
        .Press("quit", [] { return PauseState.PauseOpen && PauseState.cursor == PAUSE_CURSOR_QUIT; }, {KIT_VK_Z})
        .Press(
            "back in the menu: up to the quit item", [] { return InLobbyState(LOBBY_MENU); }, {KIT_VK_UP},
            [&lobbyChecked] {
                EXPECT_EQ(LobbyState.entry, LOBBY_ENTRY_MENU);
                ExpectLobbyLoaded();
                lobbyChecked = true;
            })
        .Press("the quit item", [] { return InLobbyState(LOBBY_MENU) && LobbyState.cursor == MENU_QUIT; }, {KIT_VK_Z})
        .EveryFrame([](int, HeadlessFrameInput&) {
            // Until the stage scripts end a stage, its closing phase ends
            // it once the fade is over.
            if (CurrentScene == SCENE_STAGE && SceneInitFlag == 0 && StagePhase == STAGE_PHASE_CLOSING &&
                FadeState.mode == FADE_NONE) {
                StageEndFlag = 1;
            }
            // No track fails to open.
            if (MusicState.current != 0) {
                EXPECT_TRUE(MusicState.instance) << MusicState.current;
            }
        });
    driver.Attach(game);
    const int limit = 3000;
    game.Run(limit);

    EXPECT_TRUE(driver.AllDone()) << "waiting for: " << driver.Waiting();
    EXPECT_TRUE(stageChecked);
    EXPECT_TRUE(lobbyChecked);
    // The quit item ended the run and saved the settings.
    EXPECT_LT(game.Record().framesRun, limit);
    EXPECT_EQ(CurrentScene, SCENE_QUIT);
    EXPECT_EQ(game.Folder().Read("system.dat").size(), 76u);
    EXPECT_FALSE(game.Folder().Exists("record.dat"));  // no result on the way

    // Both tracks played.
    std::vector<std::string> tracks;
    for (const HeadlessAudioEvent& event : game.Audio().Of(HeadlessAudioOp::MusicPlay)) tracks.push_back(event.name);
    EXPECT_EQ(tracks, (std::vector<std::string>{"bgm\\bgm01.ogg", "bgm\\bgm11.ogg", "bgm\\bgm01.ogg"}));

    // Every picture drawn was loaded, and every cell lies within it.
    int drawn = 0;
    for (const KitDrawRecord& draw : game.Draws()) {
        if (draw.op != KitDrawOp::Draw && draw.op != KitDrawOp::Blit) continue;
        SCOPED_TRACE(testing::Message() << draw.name << " frame " << draw.frame);
        drawn += 1;
        ASSERT_TRUE(draw.loaded);
        EXPECT_GE(std::min(draw.src.left, draw.src.right), 0);
        EXPECT_GE(std::min(draw.src.top, draw.src.bottom), 0);
        EXPECT_LE(std::max(draw.src.left, draw.src.right), draw.imageWidth);
        EXPECT_LE(std::max(draw.src.top, draw.src.bottom), draw.imageHeight);
    }
    EXPECT_GT(drawn, 1000);
}

}  // namespace
