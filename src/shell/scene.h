// The scene protocol: the scene numbers the main loop runs, the state
// every scene leaves by, and the globals a scene reads and writes to hand
// over to the next one. A leaf header: the scenes include it, and it
// includes nothing of the game.
#pragma once

#include <cstdint>

enum SceneNumber : uint32_t {
    SCENE_QUIT = 0,
    SCENE_STAGE = 1,
    SCENE_LOBBY = 4,
    SCENE_RESULT = 5,
    SCENE_LOGO = 10,
};

// The state number every scene uses for leaving.
constexpr int SCENE_STATE_LEAVING = 99;

// The scene the main loop runs each frame.
extern uint32_t CurrentScene;
// 1 = the current scene runs its init in its next frame; a release sets it.
extern uint8_t SceneInitFlag;

// Escape, the lobby's exit item and a failed start of the music player:
// shuts the sound and the music down, releases the depth surface and asks
// the kit to end the frame pump.
void QuitSequence();
// For tables of routines whose entry must do nothing.
void DoNothing();
