// Runs stage play frame by frame for the stage-scene and pause tests: one
// frame by direct calls on an attached kit, or a whole headless run that
// records the scene's state after every frame.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "support/headless_game.h"

// A stage index outside 0..6: it loads no per-stage sheets, has no
// background and runs no event script, for tests of the stage frame alone
// (a script would move the phase on under them).
constexpr int32_t STAGE_WITHOUT_SCRIPT = 7;

// Runs one frame of the kit and of the stage scene, with the given keys
// down.
void RunFrame(HeadlessKit& kit, std::initializer_list<int> keys = {});

// Starts a stage by direct calls and runs its first frame.
void StartStageDirect(HeadlessKit& kit, int32_t stage, int32_t mode);

// Frame-by-frame view of the stage scene and its pause menu in a headless
// run.
struct StageRunTrace {
    std::vector<int32_t> open;       // PauseOpen after each frame
    std::vector<int32_t> words;      // StageFrame after each frame
    std::vector<int32_t> gameMode;   // after each frame
    std::vector<uint32_t> scene;     // CurrentScene after each frame
    std::vector<int32_t> updateRan;  // StageUpdateRan after each frame
};

// Starts a stage on frame 0 and records the pause state after every frame;
// `script` may change each frame's input. For a stage index without a
// script (STAGE_WITHOUT_SCRIPT) the test stands in for one: in the closing
// phase, once the fade has ended, it ends the stage (every stage's script
// does so itself, a frame earlier).
StageRunTrace RunStage(HeadlessGame& game, int frames, int32_t mode, int32_t stage = 0,
                       HeadlessVideo::Script script = {});
