/*
 * Checks how keys and joystick become per-input states, and how those states survive being packed
 * into one word per frame and played back. The polling tests script a frame's devices through the
 * headless kit, pump that frame, poll, and then read InputTable. The packing and replay tests skip
 * the devices and work on the table directly. InputTable, ConfigRecord and the stage variables are
 * globals that outlive a test, so each test sets or clears the ones it depends on before it looks
 * at results.
 */
#include "shell/input.h"

#include <gtest/gtest.h>

#include "kit/kit.h"
#include "shell/config.h"
#include "shell/replay.h"
#include "stage/game_state.h"
#include "support/headless_game.h"

namespace {

TEST(Input, StateTransitions)
{
    struct Case {
        int32_t from;
        bool down;
        int32_t to;
    };
    // All four states are paired with both key positions, so this is the complete transition
    // table. Pressed and released each last one step: a key kept down goes free, pressed, held,
    // held, and once let go released, free.
    const Case cases[] = {
        {KEY_FREE, true, KEY_PRESSED},      {KEY_RELEASED, true, KEY_PRESSED}, {KEY_PRESSED, true, KEY_HELD},
        {KEY_HELD, true, KEY_HELD},         {KEY_FREE, false, KEY_FREE},       {KEY_RELEASED, false, KEY_FREE},
        {KEY_PRESSED, false, KEY_RELEASED}, {KEY_HELD, false, KEY_RELEASED},
    };
    for (const Case& c : cases) EXPECT_EQ(NextKeyState(c.from, c.down), c.to) << c.from << " " << c.down;
}

TEST(Input, WordPacking)
{
    ClearInput();
    InputTable[INPUT_C] = KEY_PRESSED;
    // Each input takes two bits. C pressed fills bits 12 and 13, giving 0x3000; Right pressed then
    // adds 0x00C0 and Z held adds 0x0200, which makes 0x32C0.
    EXPECT_EQ(PackInputWord(), 0x3000u);
    InputTable[INPUT_Z] = KEY_HELD;
    InputTable[INPUT_RIGHT] = KEY_PRESSED;
    EXPECT_EQ(PackInputWord(), 0x32C0u);
    InputTable[INPUT_I] = KEY_PRESSED;  // never recorded
    EXPECT_EQ(PackInputWord(), 0x32C0u);

    ClearInput();
    InputTable[INPUT_I] = KEY_HELD;
    UnpackInputWord(0x32C0u);
    EXPECT_EQ(InputTable[INPUT_Z], KEY_HELD);
    EXPECT_EQ(InputTable[INPUT_RIGHT], KEY_PRESSED);
    EXPECT_EQ(InputTable[INPUT_C], KEY_PRESSED);
    EXPECT_EQ(InputTable[INPUT_UP], KEY_FREE);
    EXPECT_EQ(InputTable[INPUT_I], KEY_HELD);  // playback leaves I alone
}

// Polls the devices through the headless kit with the given joystick.
void PollWith(HeadlessKit& kit, const KitJoystickState& joystick, const std::vector<int>& keys = {},
              bool joystickPresent = true)
{
    // The script refers to this call's own arguments, so it is good only until PollWith returns.
    // Each poll therefore installs a new one before pumping.
    kit.Video().SetScript([&](int, HeadlessFrameInput& input) {
        input.keys = {};
        for (int key : keys) input.keys[static_cast<size_t>(key)] = true;
        input.joystickPresent = joystickPresent;
        input.joystick = joystick;
    });
    // The pump has to come first: it runs the script that sets this frame's devices, and PollInput
    // then reads them.
    FramePump();
    PollInput();
}

TEST(Input, JoystickAxesAtTheThresholdCountAsPushed)
{
    HeadlessKit kit;
    ConfigRecord = DefaultConfigRecord();
    ResetInputDevices();
    // With a setting of 300 the threshold is 65536 - 6000 = 59536. A reading of 59536 on either
    // side of the centre counts as pushed, and 59535 does not.
    const int32_t t = 65536 - 20 * 300;
    struct Case {
        int32_t x, y;
        bool left, right, up, down;
    };
    const Case cases[] = {
        {-t, 0, true, false, false, false},          {t, 0, false, true, false, false},
        {-t + 1, t - 1, false, false, false, false}, {0, -t, false, false, true, false},
        {0, t, false, false, false, true},
    };
    for (const Case& c : cases) {
        // Without clearing, a direction still down from the case before would move on to held and
        // fail the comparison with pressed.
        ClearInput();
        KitJoystickState joystick;
        joystick.x = c.x;
        joystick.y = c.y;
        PollWith(kit, joystick);
        EXPECT_EQ(InputTable[INPUT_LEFT] == KEY_PRESSED, c.left) << c.x << "," << c.y;
        EXPECT_EQ(InputTable[INPUT_RIGHT] == KEY_PRESSED, c.right) << c.x << "," << c.y;
        EXPECT_EQ(InputTable[INPUT_UP] == KEY_PRESSED, c.up) << c.x << "," << c.y;
        EXPECT_EQ(InputTable[INPUT_DOWN] == KEY_PRESSED, c.down) << c.x << "," << c.y;
    }
}

TEST(Input, KeyAndStickTogetherAndButtonAssignment)
{
    HeadlessKit kit;
    ConfigRecord = DefaultConfigRecord();
    ConfigRecord.padButton[0] = 7;  // Z on button 7
    ConfigRecord.padButton[1] = 8;  // outside the buttons: never down
    ConfigRecord.padButton[2] = 0xFFFFFFFF;
    ResetInputDevices();
    ClearInput();
    KitJoystickState joystick;
    // The stick is fully down while the Up key is held. Both directions must register, because
    // neither device overrides or cancels the other.
    joystick.y = 65535;
    for (uint8_t& b : joystick.buttons) b = 1;
    PollWith(kit, joystick, {KIT_VK_UP});
    EXPECT_EQ(InputTable[INPUT_UP], KEY_PRESSED);
    EXPECT_EQ(InputTable[INPUT_DOWN], KEY_PRESSED);
    EXPECT_EQ(InputTable[INPUT_Z], KEY_PRESSED);
    EXPECT_EQ(InputTable[INPUT_X], KEY_FREE);
    EXPECT_EQ(InputTable[INPUT_C], KEY_FREE);
    // A second poll with unchanged devices shows that the state advances once per poll, from
    // pressed to held.
    PollWith(kit, joystick, {KIT_VK_UP});
    EXPECT_EQ(InputTable[INPUT_UP], KEY_HELD);
}

TEST(Input, ThresholdAtOrBelowZeroPushesTheCentredAxes)
{
    HeadlessKit kit;
    // At setting 3277 the threshold is -4, so a centred axis of 0 is past it in both directions
    // and opposite inputs are pushed together. At 3276 it is 16, and 0 falls short of it on both
    // sides.
    struct Case {
        uint32_t setting;
        bool joystickPresent;
        bool pushed;
    };
    const Case cases[] = {
        {0xFFFFFFFF, true, true},  // T = 65536 - 20 * 4294967295: no wrap to a large T
        {3277, true, true},        // T = -4
        {3277, false, true},       // no joystick: the axes count as 0 all the same
        {3276, true, false},       // T = 16
        {300, false, false},
    };
    for (const Case& c : cases) {
        ConfigRecord = DefaultConfigRecord();
        ConfigRecord.axisThreshold = c.setting;
        ResetInputDevices();
        ClearInput();
        KitJoystickState joystick;  // centred stick
        joystick.buttons[0] = 1;    // Z, read only when a joystick answers
        PollWith(kit, joystick, {}, c.joystickPresent);
        for (int input : {INPUT_LEFT, INPUT_RIGHT, INPUT_UP, INPUT_DOWN}) {
            EXPECT_EQ(InputTable[input] == KEY_PRESSED, c.pushed) << c.setting << " " << input;
        }
        // The button depends on the joystick being present, unlike the axes, which still count as
        // 0 without one.
        EXPECT_EQ(InputTable[INPUT_Z] == KEY_PRESSED, c.joystickPresent) << c.setting;
    }
}

TEST(Input, RecordThenPlaybackAndPastTheLastWord)
{
    // StageIndex chooses the list that playback reads, which is why the recorded words go into
    // ReplayBuffer.input[2] below.
    StageIndex = 2;
    StageFrame = 0;
    StageInputLog.clear();
    const uint32_t words[] = {0x3000, 0x32C0, 0x0003};
    for (uint32_t word : words) {
        // Recording packs whatever the table holds at that moment, so the word is unpacked into
        // the table first. Each recorded frame appends one word and advances StageFrame by one.
        UnpackInputWord(word);
        RecordInputFrame();
    }
    EXPECT_EQ(StageFrame, 3);
    EXPECT_EQ(StageInputLog, (std::vector<uint32_t>{0x3000, 0x32C0, 0x0003}));

    ReplayBuffer.input[2] = StageInputLog;
    // Playback reads the word at StageFrame, so the count left at 3 by recording must go back to 0
    // first.
    StageFrame = 0;
    ClearInput();
    for (uint32_t word : words) {
        PlaybackInputFrame();
        EXPECT_EQ(PackInputWord(), word);
    }
    // Past the last word the inputs keep the last values and StageFrame stops.
    PlaybackInputFrame();
    EXPECT_EQ(PackInputWord(), 0x0003u);
    EXPECT_EQ(InputTable[INPUT_UP], KEY_PRESSED);
    EXPECT_EQ(StageFrame, 3);

    // A stage without words gives no input at all.
    ReplayBuffer.input[2].clear();
    StageFrame = 0;
    ClearInput();
    PlaybackInputFrame();
    EXPECT_EQ(PackInputWord(), 0u);
    EXPECT_EQ(StageFrame, 0);
}

}  // namespace
