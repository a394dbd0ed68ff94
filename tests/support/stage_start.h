// Starts stage play the way the lobby and the result scene do: the stage,
// the mode and the difficulty set, scene 1 stored with its init flag. Call
// it from a HeadlessGame frame script (or before a direct StageScene call);
// the next scene call runs the stage's init.
#pragma once

#include <cstdint>

void EnterStage(int32_t stageIndex, int32_t gameMode, int32_t difficulty);
