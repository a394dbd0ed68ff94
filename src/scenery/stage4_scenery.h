// The stage-4 background: two cloud layers scrolling at different speeds
// under a camera that pitches and rolls. Patterns set the roll's target.
#pragma once

#include "kit/kit.h"

// Fields in order; the create routine sets every one (initial values in
// the comments).
struct Stage4SceneryData {
    KitModel lowerClouds;  // lower cloud layer
    KitModel upperClouds;  // upper cloud layer, 50 higher
    float scrollLower;     // step 2.5, bound 500; -500
    float scrollUpper;     // step 5, bound 500; -500
    float pitchPhase;      // camera pitch phase, -0.005 per frame, never wrapped; 0
    float roll;            // camera roll; 0
    float rollTarget;      // what roll approaches (patterns set -0.6, 0, 0.6); 0
};

extern Stage4SceneryData Stage4Scenery;

void CreateStage4Scenery();
void DrawStage4Scenery();
void ReleaseStage4Scenery();
