// The stage-5 background: a flight under a cloud layer, then a camera
// orbiting a floating model from gf\ufo.x. Pattern 69 starts the orbit
// with its values; the stage script sets the rival's phase 40.
#pragma once

#include <cstdint>

#include "kit/kit.h"

enum Stage5SceneryPhase : int32_t {
    STAGE5_CLOSING_IN = 10,   // the orbit closes in to 200 and rises
    STAGE5_BACKING_OFF = 20,  // backs off to 300, sinks to 100
    STAGE5_CIRCLING = 30,     // settles at radius 200, height 200
    STAGE5_RIVAL = 40,        // slow close-in to 150 and climb to 500
    STAGE5_FLIGHT = 99,       // under the clouds; no orbit
};

// Fields in order; the create routine sets every one (initial values in
// the comments).
struct Stage5SceneryData {
    KitModel ufoModel;    // the floating model, "gf\ufo.x"
    KitModel skySphere;   // sky dome of the orbit phases
    KitModel cloudPlane;  // cloud layer, drawn twice in the flight
    float scrollLower;    // first flight layer, step 2.5, bound 500; 0
    float scrollUpper;    // second flight layer, step 5, bound 500; 0
    float orbitAngle;     // angle of the camera about the model; 0
    float turnSpeed;      // per-frame step of orbitAngle (pattern 69 sets 0.001); 0
    float radius;         // horizontal distance of the camera from the model's axis; 0
    float height;         // camera height; 0
    float swayPhase;      // yaw-sway phase, step 0.0025, wraps at 2 pi; 0
    float swayAmplitude;  // yaw-sway amplitude, radians; 0
    float lookAtHeight;   // height of the point the camera looks at; 0
    float cloudOffset;    // x of the cloud layer in the orbit, step 0.5, bound 200; 0
    int32_t phase;        // Stage5SceneryPhase; 99
};

extern Stage5SceneryData Stage5Scenery;

void CreateStage5Scenery();
void DrawStage5Scenery();
void ReleaseStage5Scenery();
