// The input table and input words.
#include "shell/input.h"

#include "kit/kit.h"
#include "shell/config.h"
#include "shell/replay.h"
#include "stage/game_state.h"

int32_t InputTable[INPUT_COUNT];

namespace {

// Keys in table order: Z, X, C, V, A, S, I, Left, Right, Up, Down.
constexpr int InputKeys[INPUT_COUNT] = {
    KIT_VK_Z, KIT_VK_X,    KIT_VK_C,     KIT_VK_V,  KIT_VK_A,    KIT_VK_S,
    KIT_VK_I, KIT_VK_LEFT, KIT_VK_RIGHT, KIT_VK_UP, KIT_VK_DOWN,
};

// Bit positions of the recorded inputs in an input word.
struct WordField {
    int input;
    int shift;
};
constexpr WordField WordFields[] = {
    {INPUT_UP, 0}, {INPUT_DOWN, 2}, {INPUT_LEFT, 4}, {INPUT_RIGHT, 6}, {INPUT_Z, 8},
    {INPUT_X, 10}, {INPUT_C, 12},   {INPUT_V, 14},   {INPUT_A, 16},    {INPUT_S, 18},
};

bool ThresholdKnown = false;
int64_t AxisThreshold = 0;

// Whether input i is down from its key or its joystick source.
bool IsInputDown(int i, const KitJoystickState& joystick)
{
    if (IsKeyDown(InputKeys[i])) return true;
    switch (i) {
        case INPUT_LEFT: return joystick.x <= -AxisThreshold;
        case INPUT_RIGHT: return joystick.x >= AxisThreshold;
        case INPUT_UP: return joystick.y <= -AxisThreshold;
        case INPUT_DOWN: return joystick.y >= AxisThreshold;
        default: {
            // A button number outside the joystick's buttons is never down.
            uint32_t button = ConfigRecord.padButton[i];
            return button < KIT_JOYSTICK_BUTTONS && joystick.buttons[button] != 0;
        }
    }
}

void PollDevices(int first, int last)
{
    if (!ThresholdKnown) {
        // Signed 64-bit, so that a large setting cannot wrap around.
        AxisThreshold = 65536 - 20 * static_cast<int64_t>(ConfigRecord.axisThreshold);
        ThresholdKnown = true;
    }
    UpdateInput();
    // No joystick: both axes count as 0 and every button as up (so with a
    // threshold at or below 0 the centred axes still count as pushed).
    KitJoystickState joystick;
    if (!GetJoystickState(0, joystick)) joystick = KitJoystickState{};
    for (int i = first; i <= last; ++i) InputTable[i] = NextKeyState(InputTable[i], IsInputDown(i, joystick));
}

}  // namespace

int32_t NextKeyState(int32_t state, bool down)
{
    if (down) return (state == KEY_HELD || state == KEY_PRESSED) ? KEY_HELD : KEY_PRESSED;
    return (state == KEY_HELD || state == KEY_PRESSED) ? KEY_RELEASED : KEY_FREE;
}

void PollInput()
{
    PollDevices(0, INPUT_COUNT - 1);
}

void PollPauseKey()
{
    PollDevices(INPUT_I, INPUT_I);
}

void ClearInput()
{
    for (int32_t& state : InputTable) state = KEY_FREE;
}

uint32_t PackInputWord()
{
    uint32_t word = 0;
    for (const WordField& field : WordFields)
        word |= (static_cast<uint32_t>(InputTable[field.input]) & 3u) << field.shift;
    return word;
}

void UnpackInputWord(uint32_t word)
{
    for (const WordField& field : WordFields)
        InputTable[field.input] = static_cast<int32_t>((word >> field.shift) & 3u);
}

void RecordInputFrame()
{
    StageInputLog.push_back(PackInputWord());
    StageFrame += 1;
}

void PlaybackInputFrame()
{
    if (StageIndex < 0 || StageIndex >= STAGE_COUNT) return;
    const std::vector<uint32_t>& words = ReplayBuffer.input[StageIndex];
    if (StageFrame < 0 || static_cast<size_t>(StageFrame) >= words.size()) return;
    UnpackInputWord(words[static_cast<size_t>(StageFrame)]);
    StageFrame += 1;
}

void ResetInputDevices()
{
    ThresholdKnown = false;
    AxisThreshold = 0;
}
