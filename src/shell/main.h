// The game's frame: boot options, the main routine, the scene protocol's
// globals, the key-down handler and the quit sequence.
#pragma once

#include <cstdint>

#include "kit/kit.h"

enum SceneNumber : uint32_t {
    SCENE_QUIT = 0,
    SCENE_STAGE = 1,
    SCENE_LOBBY = 4,
    SCENE_RESULT = 5,
    SCENE_LOGO = 10,
};

// The state number every scene uses for leaving.
constexpr int SCENE_STATE_LEAVING = 99;

extern uint32_t CurrentScene;
extern uint8_t SceneInitFlag;
extern KitSurface DepthSurface;
extern int32_t ScreenshotCounter;

// What the kit's process entry calls.
KitGameHooks GameHooks();

void SetBootOptions();
void GameMain();
void InitGame();
void OnKeyDown(uint32_t keyCode, uint32_t param);
void QuitSequence();
// Runs the routine of CurrentScene once (one frame of it).
void RunCurrentScene();
// For tables of routines whose entry must do nothing.
void DoNothing();
