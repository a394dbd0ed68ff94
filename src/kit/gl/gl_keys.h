// SDL keys to the Windows virtual-key codes the kit reports. Letters follow
// the keyboard layout, as virtual-key codes do: the key labelled Z is Z on
// a QWERTY, QWERTZ or AZERTY keyboard alike. Every other key goes by its
// position (arrows, function keys, Space, Escape are the same either way).
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

// The virtual-key code of a key by its position alone, 0 for keys the kit
// does not report; letters as on a US layout.
int GlVirtualKeyOfScancode(SDL_Scancode scancode);
// The virtual-key code of a key with the layout's key code for it: a
// letter key code gives its letter; a letter position whose key code is no
// Latin letter gives the letter of its position when the layout writes no
// ASCII there (a Cyrillic or Greek layout), else none (the AZERTY key that
// writes a comma where QWERTY has M); every other key goes by position.
int GlVirtualKeyOfKey(SDL_Scancode scancode, SDL_Keycode keycode);
