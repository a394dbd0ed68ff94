// The input table and input words: eleven four-state inputs polled from
// the keyboard and joystick 0 once per frame, packed into one word per live
// stage frame and unpacked from the replay during playback.
#pragma once

#include <cstdint>

enum InputIndex : int {
    INPUT_Z,
    INPUT_X,
    INPUT_C,
    INPUT_V,
    INPUT_A,
    INPUT_S,
    INPUT_I,
    INPUT_LEFT,
    INPUT_RIGHT,
    INPUT_UP,
    INPUT_DOWN,
    INPUT_COUNT
};

enum KeyState : int32_t {
    KEY_FREE = 0,      // up
    KEY_RELEASED = 1,  // released this frame
    KEY_HELD = 2,      // down, and down in the previous poll
    KEY_PRESSED = 3,   // pressed this frame
};

extern int32_t InputTable[INPUT_COUNT];

// Updates all eleven states from the devices.
void PollInput();
// The same update for I alone (replay playback: only pause is live).
void PollPauseKey();
void ClearInput();
// Live stage play: appends the word of the current states to StageInputLog.
void RecordInputFrame();
// Replay playback: takes word number StageFrame of the stage's replay words
// when there is one; past the last word nothing changes.
void PlaybackInputFrame();

// word = Up | Down << 2 | Left << 4 | Right << 6 | Z << 8 | X << 10 |
//        C << 12 | V << 14 | A << 16 | S << 18. I is not recorded.
uint32_t PackInputWord();
void UnpackInputWord(uint32_t word);

// The next state of an input from its current state and whether it is down.
int32_t NextKeyState(int32_t state, bool down);

// Forgets the axis threshold worked out at the first poll (start-up).
void ResetInputDevices();
