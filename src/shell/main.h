// The game's frame: boot options, the main routine, the key-down handler
// and the quit sequence. The scene protocol's globals are in scene.h.
#pragma once

#include <cstdint>

#include "kit/kit.h"
#include "shell/scene.h"

extern KitSurface DepthSurface;
extern int32_t ScreenshotCounter;

// The routines the program's entry hands to the kit (its KitGameHooks):
// the boot options, the main routine, and the source of texture and
// surface pixels, which reads them from the LAG archives.
void SetBootOptions();
void GameMain();
const char* LoadKitImage(KitImage& image, const char* archive, const char* entry, KitProgressCallback callback);

void InitGame();
void OnKeyDown(uint32_t keyCode, uint32_t param);
// Runs the routine of CurrentScene once (one frame of it).
void RunCurrentScene();
