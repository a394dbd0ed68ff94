// The stage-1 background: a forest floor and a cloud layer scrolling under
// a sky dome, the sun with its lens flare, and a camera whose pitch rises
// and sways. The stage-1 script writes yawStep and bits 0x04 and 0x20 of
// StageEventFlags; the background sets bits 0x08 and 0x10.
#pragma once

#include <cstdint>

#include "kit/kit.h"

// StageEventFlags bits that steer the stage-1 camera.
enum Stage1SceneryFlag : int32_t {
    STAGE1_RIVAL_IN = 0x04,      // the script: the rival has come
    STAGE1_SWAY_WIDENED = 0x08,  // the background: the sway went to 0.8
    STAGE1_PITCH_RAISED = 0x10,  // the background: the base pitch reached 0
    STAGE1_PITCH_RISING = 0x20,  // the script: the base pitch starts rising
};

// Fields in order; the create routine sets every one (initial values in
// the comments).
struct Stage1SceneryData {
    KitModel cloudPlane;     // cloud layer
    KitModel forestPlane;    // forest floor
    KitModel skySphere;      // sky dome
    KitModel sunBillboard;   // the sun, also where the lens flare starts
    KitTexture lensTexture;  // lens-flare sheet "st01_lens"
    float scroll;            // plane scroll, step 1, bound 500; -500
    float phase1;            // pitch-sway phase; 0
    float amplitude;         // pitch-sway amplitude; 0.3
    float phase2;            // yaw-sway phase; 0
    float yawStep;           // per-frame step of phase2 (the script sets 0.006); 0
    float pitchBase;         // base pitch; -0.6
};

extern Stage1SceneryData Stage1Scenery;

void CreateStage1Scenery();
void DrawStage1Scenery();
void ReleaseStage1Scenery();

// One quad of the lens flare: drawn additively from lensTexture.
struct LensFlareQuad {
    KitRect dst;
    KitRect src;
    uint32_t color;
};

constexpr int LENS_FLARE_QUADS = 5;

// The flare of the sun seen at `sun` (field pixels): 5 quads on the line
// from the sun through the screen centre, or 0 when the sun is at y -100
// or above the screen's top (or at no finite point). Returns the count.
int BuildLensFlare(const KitPoint& sun, LensFlareQuad (&quads)[LENS_FLARE_QUADS]);
