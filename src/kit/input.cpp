// Keyboard and joystick state.
#include "kit/input.h"

#include "kit/context.h"

// Clears the state again after a failed read, so nothing half-filled remains; with no video back
// end the joystick counts as absent.
void UpdateInput()
{
    KitContext& kit = Kit();
    kit.joystick = KitJoystickState{};
    kit.joystickPresent = kit.video && kit.video->ReadJoystick(0, kit.joystick);
    if (!kit.joystickPresent) kit.joystick = KitJoystickState{};
}

bool IsKeyDown(int virtualKey)
{
    // Codes outside 0..255 count as up instead of indexing past the key table.
    if (virtualKey < 0 || virtualKey > 255) return false;
    return Kit().keys[virtualKey];
}

bool GetJoystickState(int index, KitJoystickState& state)
{
    KitContext& kit = Kit();
    if (index != 0 || !kit.joystickPresent) {
        state = KitJoystickState{};
        return false;
    }
    state = kit.joystick;
    return true;
}
