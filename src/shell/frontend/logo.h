// Scene 10, the start-up logos: two full-screen pictures one after the
// other, each faded in, held and faded out, then the lobby's title screen.
// Z shortens either logo. Shown once per program run.
#pragma once

#include <cstdint>

#include "kit/kit.h"

enum LogoStateValue : int32_t {
    LOGO_FIRST = 10,           // first logo: fading in or held
    LOGO_FIRST_OUT = 11,       // first logo fading out
    LOGO_SECOND = 20,          // second logo: fading in or held
    LOGO_SECOND_OUT = 21,      // second logo fading out after Z
    LOGO_SECOND_TIMEOUT = 22,  // second logo fading out after the hold; as 21
};

// A logo is held until the frame counter passes this.
constexpr int32_t LOGO_HOLD_FRAMES = 100;

struct LogoStateData {
    KitSurface first;   // "tavoro" of gf\surface.dat
    KitSurface second;  // "kelvast"
    int32_t state;
    // Frames a logo has been fully shown; reset only when the hold runs
    // out, so a logo skipped with Z leaves the next one the rest.
    int32_t counter;
};

extern LogoStateData LogoState;

// One frame of scene 10; the main loop's routine for SCENE_LOGO.
void LogoScene();
void LogoInit();
void LogoDraw();
