// The stage-2 background: a pool whose camera dives below the water
// surface, with bubbles and a splash sound at each crossing. Patterns and
// the stage script steer the dive through cameraTarget and cameraStep; the
// effect update reads cameraHeight and cameraTarget.
#pragma once

#include <cstdint>

#include "kit/kit.h"

// The clear and fog colours above and below the water.
constexpr uint32_t STAGE2_AIR_COLOR = 0xFF32C8FFu;
constexpr uint32_t STAGE2_WATER_COLOR = 0xFF003296u;
// The sound of a crossing of the water surface, either way.
constexpr int32_t STAGE2_SPLASH_SOUND = 28;
// The effect kind of a bubble.
constexpr int32_t STAGE2_BUBBLE_EFFECT = 26;

// Fields in order; the create routine sets every one (initial values in
// the comments).
struct Stage2SceneryData {
    KitModel poolPlane;     // pool floor, drawn while the camera is above the water
    KitModel surfacePlane;  // water surface, drawn while the camera is at or below it
    KitModel skySphere;     // sky dome
    float scroll;           // plane scroll, step 2, bound 500; -500
    float pitchPhase;       // pitch-sway phase, -0.002 per frame, never wrapped; 0
    float cameraHeight;     // 0 is the water surface; 150
    float cameraStep;       // approach step of cameraHeight; 0.1
    float cameraTarget;     // what cameraHeight approaches; 50
};

extern Stage2SceneryData Stage2Scenery;

void CreateStage2Scenery();
void DrawStage2Scenery();
void ReleaseStage2Scenery();
