// Keys by position: SDL scancodes to the Windows virtual-key codes the kit
// reports, so that Z, X, C, V, A, S and I sit where a player expects
// whatever the keyboard layout.
#pragma once

#include <SDL_scancode.h>

// The virtual-key code of a scancode, 0 for keys the kit does not report.
int GlVirtualKeyOfScancode(SDL_Scancode scancode);
