// The ending cinematic, played by the stage-7 background after the last
// conversation of the battle: the night scene with two floating models and
// still pictures (states 10 to 13), the clouds under the picture sequence
// (19), the sword (20), the daybreak rain (21), the staff roll under the
// stars (22) and the white end screen (30), after which it fades out.
//
// Its routines CreateEndingScenery, DrawEndingScenery and
// StepEndingScenery are declared with the background, in
// scenery/stage7_scenery.h, where the stage-7 script and the background's
// per-frame routine reach them.
#pragma once

#include <cstdint>

#include "scenery/stage7_scenery.h"

enum EndingState : int32_t {
    ENDING_NIGHT = 10,       // the night scene and the first picture, through conversation 17
    ENDING_PAUSE = 11,       // 120 frames of nothing drawn
    ENDING_TALK = 12,        // the night scene through conversation 18
    ENDING_PICTURE = 13,     // the weapon B picture, the camera closing in
    ENDING_CLOUDS = 19,      // the cloud scroll under the picture sequence
    ENDING_SWORD = 20,       // the camera climbs and the sword comes forward
    ENDING_DAYBREAK = 21,    // the daybreak sky with its rain of particles
    ENDING_STAFF_ROLL = 22,  // the stars, the staff roll and the wash
    ENDING_WHITE = 30,       // the white end screen, then the fade
};

// The sword's texture scroll. CreateEndingScenery starts it at 0.
extern float SwordScroll;
