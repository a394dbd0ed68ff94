// The pause menu: quit to the lobby, continue, retry, in one row. While it
// is open the stage frame runs only UpdatePause and draws, so the stage
// stands still under the menu. Quit and retry store an exit code in
// GameMode and start the covering fade; the stage then ends as usual.
#pragma once

#include <cstdint>

enum PauseMenuState : int32_t {
    PAUSE_SHOWN = 10,    // drawing in, then taking input once fully drawn
    PAUSE_CLOSING = 99,  // the wipe runs backwards
};

enum PauseCursor : int32_t { PAUSE_CURSOR_QUIT = 0, PAUSE_CURSOR_CONTINUE = 1, PAUSE_CURSOR_RETRY = 2 };

struct PauseStateData {
    int32_t PauseOpen = 0;  // 1 while the menu is open
    int32_t state = 0;      // PauseMenuState
    float alpha = 0;        // 0..1: how far the menu is drawn in
    float alphaStep = 0;    // +0.02 opening or shown, -0.02 closing
    int32_t cursor = 0;     // PauseCursor
};

extern PauseStateData PauseState;

// The stage start: the menu is closed; its other fields keep their values
// until it is opened again.
void ResetPause();

// Opens the menu drawing in, cursor on continue.
void OpenPause();
// The menu's input, every frame in which PauseState.PauseOpen is 1.
void UpdatePause();
// Draws the menu and advances its alpha: the alpha moves only in frames
// that are drawn.
void DrawPause();
