// Scancode and key code to virtual-key codes.
#include "kit/gl/gl_keys.h"

// Maps SDL keys to virtual-key codes without keeping any state. The scancode function turns runs
// of consecutive scancodes into offsets from a base code and looks up the rest in a switch. The
// key code function settles letters by layout first, then hands over to the scancode function.
int GlVirtualKeyOfScancode(SDL_Scancode scancode)
{
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
    // SDL orders the digit row 1..9, 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return 112 + (scancode - SDL_SCANCODE_F1);
    // SDL puts keypad 0 after 9, but its virtual-key code comes before 1's, so the switch handles
    // it; keypad 5 gives 97 + 4 = 101.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) return 97 + (scancode - SDL_SCANCODE_KP_1);
    switch (scancode) {
        case SDL_SCANCODE_0: return '0';
        case SDL_SCANCODE_KP_0: return 96;
        case SDL_SCANCODE_BACKSPACE: return 8;
        case SDL_SCANCODE_TAB: return 9;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return 13;
        // Left and right modifiers share one code, so the result cannot tell which side was
        // pressed.
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return 16;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL: return 17;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT: return 18;
        case SDL_SCANCODE_PAUSE: return 19;
        case SDL_SCANCODE_ESCAPE: return 27;
        case SDL_SCANCODE_SPACE: return 32;
        case SDL_SCANCODE_PAGEUP: return 33;
        case SDL_SCANCODE_PAGEDOWN: return 34;
        case SDL_SCANCODE_END: return 35;
        case SDL_SCANCODE_HOME: return 36;
        case SDL_SCANCODE_LEFT: return 37;
        case SDL_SCANCODE_UP: return 38;
        case SDL_SCANCODE_RIGHT: return 39;
        case SDL_SCANCODE_DOWN: return 40;
        case SDL_SCANCODE_INSERT: return 45;
        case SDL_SCANCODE_DELETE: return 46;
        default: return 0;
    }
}

int GlVirtualKeyOfKey(SDL_Scancode scancode, SDL_Keycode keycode)
{
    // Tested before position: the AZERTY key at position Q has key code 'a' and gives 'A', 65.
    if (keycode >= SDLK_a && keycode <= SDLK_z) return 'A' + (keycode - SDLK_a);
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        // Key codes of characters are the characters themselves.
        bool writesAscii = keycode > 0 && keycode < 128;
        // A comma (44) at position M gives 0; key code 0 falls back to position.
        return writesAscii ? 0 : GlVirtualKeyOfScancode(scancode);
    }
    return GlVirtualKeyOfScancode(scancode);
}
