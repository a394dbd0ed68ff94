// The stage-7 background, one state machine: a rotating seal ringed by
// columns of blocks (state 0), a walled corridor (1), the night sky with
// its moon (2) for the last battle, then the ending cinematic (10 to 30).
// The opening actor, patterns 120 and 122, the last rival and the stage
// script move it from state to state and steer its camera; the ending
// draws starBillboard at the 200 stars the create routine places.
#pragma once

#include <cstdint>

#include "kit/kit.h"

enum Stage7SceneryState : int32_t {
    STAGE7_SEAL = 0,
    STAGE7_CORRIDOR = 1,
    STAGE7_NIGHT_SKY = 2,
    STAGE7_ENDING_FIRST = 10,  // 10 to 30: the ending's states
    STAGE7_ENDING_LAST = 30,
};

// How the state-2 camera's yawPhase and pitchPhase move.
enum Stage7RotationMode : int32_t {
    STAGE7_CAMERA_STILL = 0,
    STAGE7_CAMERA_SWAY = 1,    // both phases run and wrap
    STAGE7_CAMERA_LEVEL = 2,   // pitchPhase rises to 0
    STAGE7_CAMERA_RETURN = 3,  // both return to pattern 120's view
};

constexpr int STAGE7_STAR_COUNT = 200;

struct Stage7Star {
    float x;
    float y;
    float z;
};

// Fields in order. The create routine sets the handles it creates, the
// stars and every number (to 0 where no initial value is given); the
// ending's models are the ending's.
struct Stage7SceneryData {
    int32_t state;           // Stage7SceneryState: what is drawn and stepped; 0
    float ringAngle;         // turn of the seal and the block ring, +0.001, wraps; 0
    float cameraTarget;      // target of cameraHeight; 0
    float cameraHeight;      // height the state-0 camera looks at, by 0.15; 0
    float corridorScroll;    // corridor walls and night clouds, bound 200; 0
    float corridorYaw;       // yaw of the state-1 camera; non-zero speeds the corridor; 0
    float yawPhase;          // yaw-sway phase of the state-2 camera; 0
    float pitchPhase;        // pitch-sway phase of the state-2 camera; 0
    int32_t rotationMode;    // Stage7RotationMode; 0
    KitModel sealSphere;     // inner sphere of state 0
    KitModel blockCube;      // drawn 56 times as the ring of state 0
    KitModel wallPlane;      // corridor face of state 1
    KitModel skySphere;      // night sky of state 2 (the ending replaces it)
    KitModel cloudPlane;     // night clouds of state 2 (the ending replaces it)
    KitModel cloudPlane2;    // second night cloud layer of state 2
    KitModel moonBillboard;  // moon of state 2
    KitModel ufoModel2;      // the ending's models
    KitModel ufoModel3;
    KitModel swordPlane;
    KitModel starBillboard;  // one star, drawn at each entry of stars by the ending
    float eyeZ;              // the ending's camera and model values; 0
    float orbitAngle;
    float orbitStep;
    float eyeY;
    float cloudOffset;
    float ufoDistance;
    float swordY;
    int32_t counter;                      // the ending's frame counter; 0
    Stage7Star stars[STAGE7_STAR_COUNT];  // drawn at random by the create routine
};

extern Stage7SceneryData Stage7Scenery;

void CreateStage7Scenery();
void DrawStage7Scenery();
void ReleaseStage7Scenery();

// The ending cinematic (scripts/ending.cpp). Its part of DrawStage7Scenery:
// the drawing of states 10, 12, 13, 19, 20, 21, 22 and 30 at the frame's
// start, and, after the common update, the steps of states 10 to 30.
// CreateEndingScenery loads the ending's camera, models and pictures; the
// stage-7 script calls it when the ending starts, then sets state 10 and
// the ending's values.
void DrawEndingScenery();
void StepEndingScenery();
void CreateEndingScenery();
