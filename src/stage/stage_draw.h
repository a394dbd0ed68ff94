// The stage frame's drawing: every layer in its fixed order, the heroine,
// the HUD, the slow-motion afterimage, the fade and the pause menu on top.
#pragma once

// Once per processed stage frame, also while the pause menu is open. It
// changes no game state but the pause menu's alpha (DrawPause) and the
// HUD's pulses; of what it calls, only the stage background draws random
// numbers.
void StageDraw();
