// The game's frame: boot options, start-up, the main loop and the quit
// sequence. Every scene routine follows the same protocol each frame: its
// init when SceneInitFlag is set, input, its state machine (99 = leaving),
// RearmSoundEffects, then its release (state 99 and no fade running) or its
// draw, then StepFade and last BgmStep.
#include "shell/main.h"

#include <cstdio>
#include <string>
#include <utility>

#include "enemies/enemy_tables.h"
#include "shell/config.h"
#include "shell/fade.h"
#include "shell/frontend/lobby.h"
#include "shell/frontend/logo.h"
#include "shell/frontend/result.h"
#include "shell/input.h"
#include "shell/lag.h"
#include "shell/music.h"
#include "shell/records.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "stage/stage_scene.h"

uint32_t CurrentScene = SCENE_LOGO;
uint8_t SceneInitFlag = 1;
KitSurface DepthSurface;
int32_t ScreenshotCounter = 0;

// The kit's textures and surfaces take their pixels from the LAG reader.
const char* LoadKitImage(KitImage& image, const char* archive, const char* entry, KitProgressCallback callback)
{
    LagImage picture;
    const char* error = LoadImageFromLag(picture, archive, entry, callback);
    if (error) return error;
    image.width = picture.width;
    image.height = picture.height;
    image.pixels = std::move(picture.pixels);
    return nullptr;
}

void SetBootOptions()
{
    SetApplicationName("nerika ver1.1");
    SetScreenSize(640, 480);
    SetFrameRate(60);
    SetWindowMode(1);
    SetShowCursor(0);
    SetTitleInfoDisplay(0);
    AddMessageHandler(KIT_MESSAGE_KEYDOWN, OnKeyDown);
    SetInitFlags(3);
    SetBootLogDisplay(0);
}

void GameMain()
{
    InitGame();
    LoadSoundBank();
    InitBgm();
    LoadFadeTexture();
    while (FramePump()) RunCurrentScene();
}

void InitGame()
{
    SceneInitFlag = 1;
    CurrentScene = SCENE_LOGO;
    ScreenshotCounter = 0;
    DepthSurface = KitSurface{};
    ResetInputDevices();

    std::string folder = GetApplicationDirectory();
    KitCreateDirectory(folder + "\\replay");
    KitCreateDirectory(folder + "\\screen");

    InitEnemyTables();

    LoadRecords();

    // The record holds zeros at start-up; a short config.dat fills only
    // what it holds.
    ConfigRecord = ConfigRecordData{};
    LoadConfigFile();
    if (ConfigRecord.fullScreen) ToggleScreenMode();
    if (ConfigRecord.color32) {
        SetPrefer32BitDisplay();
        SetPrefer32BitTextures();
    }

    LoadSystemRecord();

    DepthSurface = CreateDepthBuffer(640, 480, nullptr);
    SetAsDepthBuffer(DepthSurface);

    SetRenderState(KIT_RS_ALPHABLENDENABLE, 1);
    SetRenderState(KIT_RS_ZENABLE, 1);
    SetRenderState(KIT_RS_ZWRITEENABLE, 1);
    SetRenderState(KIT_RS_FOGENABLE, 1);
    SetRenderState(KIT_RS_CULLMODE, 1);
    SetFillMode(3);

    // Stage 0: the texel times the draw colour, in RGB and in alpha.
    SetTextureStageState(0, 2, 2);   // COLORARG1 = TEXTURE
    SetTextureStageState(0, 3, 1);   // COLORARG2 = CURRENT
    SetTextureStageState(0, 1, 4);   // COLOROP = MODULATE
    SetTextureStageState(0, 5, 2);   // ALPHAARG1 = TEXTURE
    SetTextureStageState(0, 6, 1);   // ALPHAARG2 = CURRENT
    SetTextureStageState(0, 4, 4);   // ALPHAOP = MODULATE
    SetTextureStageState(0, 16, 2);  // MAGFILTER = LINEAR
    SetTextureStageState(0, 17, 2);  // MINFILTER = LINEAR
}

void RunCurrentScene()
{
    switch (CurrentScene) {
        case SCENE_STAGE: StageScene(); break;
        case SCENE_LOBBY: LobbyScene(); break;
        case SCENE_RESULT: ResultScene(); break;
        case SCENE_LOGO: LogoScene(); break;
        default: break;  // scene 0 and unknown numbers run nothing
    }
}

void OnKeyDown(uint32_t keyCode, uint32_t)
{
    if (keyCode == KIT_VK_ESCAPE) {
        QuitSequence();
    } else if (keyCode == KIT_VK_SPACE) {
        char name[64];
        if (ScreenshotCounter < 10) {
            snprintf(name, sizeof name, "screen\\screen0%d.bmp", ScreenshotCounter);
        } else {
            snprintf(name, sizeof name, "screen\\screen%d.bmp", ScreenshotCounter);
        }
        SaveScreenshot(name);
        ScreenshotCounter += 1;
    }
}

void QuitSequence()
{
    ShutdownSound();
    ShutdownBgm();
    if (DepthSurface) {
        Release(DepthSurface);
        DepthSurface = KitSurface{};
    }
    RequestExit();
}

void DoNothing() {}
