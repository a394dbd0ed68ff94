// Screen fades: the covering transition a scene runs before it leaves and
// the uncovering one after it starts. Scenes start a transition with
// StartFade, draw it last with DrawFade, step it once a frame with StepFade
// and leave only once its mode has fallen back to FADE_NONE.
#pragma once

#include <cstdint>

#include "kit/kit.h"

enum FadeMode : uint8_t {
    FADE_NONE = 0,
    FADE_UNCOVER = 1,       // whole screen, first cell
    FADE_COVER = 2,         // whole screen, first cell
    FADE_UNCOVER_ALT = 3,   // whole screen, second cell
    FADE_COVER_WIPE = 4,    // tiled wipe
    FADE_UNCOVER_WIPE = 5,  // tiled wipe
    FADE_COVER_BLANK = 6,   // nothing drawn
    FADE_UNCOVER_BLANK = 7,
    FADE_COVER_BLANK_2 = 8,
};

struct FadeStateData {
    // "black" of gf\system.dat. Its cell (0, 0)-(30, 30) is also drawn as a
    // plain shape by the pause menu, the flashes and others.
    KitTexture texture;
    uint8_t mode = FADE_NONE;
    float alpha = 0;  // 0 clear, 1 covered
    float step = 0;   // added to alpha every frame
};

extern FadeStateData FadeState;

// Once, at start-up; the texture lives until the kit shuts down.
void LoadFadeTexture();
// Odd modes uncover (alpha 1, step -speed), even modes 2..8 cover (alpha 0,
// step speed); any other mode (0 included) is stored with alpha and step
// left as they were. Replaces a running transition at once.
void StartFade(uint8_t mode, float speed);
// Every frame, running or not: alpha moves on by step; leaving [0, 1] ends
// the transition.
void StepFade();
// Draws the running transition; changes no state.
void DrawFade();
