// The stage-6 background: a square tunnel whose camera turns and sways.
// It also owns the stage-6 rival's second sprite sheet, which the rival's
// drawing and the shot, heavy-shot, beam and effect draws read.
#pragma once

#include <cstdint>

#include "kit/kit.h"

// Fields in order; the create routine sets every one (initial values in
// the comments).
struct Stage6SceneryData {
    KitModel wallPlane;      // tunnel face while speed > 3
    KitModel wallPlane2;     // second tunnel face while speed <= 3
    KitTexture Harvo2Sheet;  // "harvo2" of gf\enemy.dat; none outside stage 6
    float speed;             // tunnel scroll per frame; 4.0
    float scroll;            // tunnel scroll, bound 200; -800
    float swayPhase;         // camera sway phase, step 0.008; 0.1
    float yaw;               // camera yaw; 0
    float yawTarget;         // what yaw approaches; pi / 2
    int32_t swayOn;          // 1: the sway runs; 0: it stops at the end of its cycle; 1
};

extern Stage6SceneryData Stage6Scenery;

void CreateStage6Scenery();
void DrawStage6Scenery();
void ReleaseStage6Scenery();
