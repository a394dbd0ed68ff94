// The stage-3 background: a camera orbiting a lit height-field terrain
// (mode 0), or a flat plane scrolling under a still camera (mode 1). The
// stage script closes the orbit in and raises it; patterns flip the mode.
#pragma once

#include <cstdint>

#include "kit/kit.h"

enum Stage3SceneryMode : int32_t {
    STAGE3_ORBIT = 0,  // the terrain seen from the orbit
    STAGE3_FLAT = 1,   // the flat plane; any other mode draws nothing
};

// Fields in order; the create routine sets every one (initial values in
// the comments).
struct Stage3SceneryData {
    KitModel terrain;         // height-field terrain, the one lit model
    KitModel plane;           // flat plane of mode 1
    KitTexture planeTexture;  // the plane's texture reference, kept until the release
    KitModel skyBillboard;    // sky backdrop of mode 0
    int32_t mode;             // Stage3SceneryMode; 0
    float scroll;             // plane scroll, step 0.1, bound 500; -500
    float radius;             // horizontal distance of the camera from the centre; 1500
    float azimuth;            // orbit angle, wraps at 2 pi; 0.5
    float elevation;          // elevation angle of the camera; pi / 15
    float radiusStep;         // signed step of radius; 0
    float azimuthStep;        // orbit step; 0.01
    float elevationStep;      // signed step of elevation; 0
    float radiusTarget;       // 0
    float elevationTarget;    // 0
};

extern Stage3SceneryData Stage3Scenery;

void CreateStage3Scenery();
void DrawStage3Scenery();
void ReleaseStage3Scenery();
