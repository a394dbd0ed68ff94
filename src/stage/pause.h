// The pause menu: quit to the lobby, continue, retry, in one row. While it
// is open the stage frame runs only UpdatePause and draws, so the stage
// stands still under the menu. Quit and retry store an exit code in
// GameMode and start the covering fade; the stage then ends as usual.
#pragma once

// Opens the menu drawing in, cursor on continue.
void OpenPause();
// The menu's input, every frame in which PauseState.PauseOpen is 1.
void UpdatePause();
// Draws the menu and advances its alpha: the alpha moves only in frames
// that are drawn.
void DrawPause();
