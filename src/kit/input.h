// Keyboard and joystick as of the last frame pump.
#pragma once

#include <cstdint>

// Windows virtual-key codes of the keys the game reads.
enum : int {
    KIT_VK_SPACE = 32,
    KIT_VK_ESCAPE = 27,
    KIT_VK_LEFT = 37,
    KIT_VK_UP = 38,
    KIT_VK_RIGHT = 39,
    KIT_VK_DOWN = 40,
    KIT_VK_A = 65,
    KIT_VK_C = 67,
    KIT_VK_I = 73,
    KIT_VK_S = 83,
    KIT_VK_V = 86,
    KIT_VK_X = 88,
    KIT_VK_Z = 90,
    KIT_VK_F2 = 113,
};

constexpr int KIT_JOYSTICK_BUTTONS = 8;

// Joystick axes are scaled to about -65535..65535 (negative = left or up);
// a button is down when its byte is non-zero.
struct KitJoystickState {
    int32_t x = 0;
    int32_t y = 0;
    uint8_t buttons[KIT_JOYSTICK_BUTTONS] = {};
};

// Reads the devices' state into the kit (the keyboard state itself comes
// from the last frame pump).
void UpdateInput();

// True when the key of that virtual-key code is down.
bool IsKeyDown(int virtualKey);

// Fills state and returns true when joystick `index` answers; otherwise
// leaves the axes 0 and every button up and returns false.
bool GetJoystickState(int index, KitJoystickState& state);
