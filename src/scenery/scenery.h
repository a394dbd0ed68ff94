// The 3D stage backgrounds: one create, per-frame and release routine per
// stage, chosen by StageIndex, and the routines they share. Each stage's
// models and moving values live in a block of its own (stageN_scenery.h);
// scripts, patterns and actors steer a background only by writing its
// block.
//
// The per-frame routine draws the background and then advances it, but
// advances only in frames that ran an update chain (StageUpdateRan), so a
// paused frame and the frame the pause closes move nothing and draw no
// random number.
#pragma once

#include <cstdint>

#include "kit/kit.h"

// The stage start's call, right after the generator's seeding: the create
// routine is the first user of the seeded generator.
void CreateStageScenery();
// Called first by the stage draw, on every drawn frame (also while paused),
// with fog, depth test and alpha blend on and blend type 1.
void DrawStageScenery();
// Called by the stage release, after the stage's textures and camera.
void ReleaseStageScenery();

// 2 pi as a float: angles that wrap lose it once they pass it.
constexpr float SCENERY_TWO_PI = 6.2831855f;

// The camera, colours and light a background's create routine sets up.
struct SceneryWorld {
    float farDistance;  // the camera's far view depth
    uint32_t color;     // clear and fog colour, 0xAARRGGBB
    float fogStart;
    float fogEnd;
    float ambient;
    float lightR;  // light 0
    float lightG;
    float lightB;
    KitVector3 lightDirection;
};

// A new camera in GameState's slot with a 30 degree field of view, near 1
// and the far distance; the clear colour of GameStateTextures, the fog,
// the ambient level and light 0 (colour, direction, on).
void CreateSceneryWorld(const SceneryWorld& world);

// The look of one background model: its image of gf\3dbg.dat, light type,
// material colour (alpha first) and fog type.
struct SceneryLook {
    const char* entry;
    uint32_t light;
    float a;
    float r;
    float g;
    float b;
    uint32_t fog;
};

// The set-up every background model gets, in this order: the texture of
// the look's entry set on it, the texture's own reference released (the
// model keeps its own; with `keptTexture` the reference is stored there
// instead), light type, material colour, fog type, BuildShader,
// ApplyShaderConstants. Returns the model.
KitModel SetUpSceneryModel(KitModel model, const SceneryLook& look, KitTexture* keptTexture = nullptr);

// The camera of a frame: ResetOrientation and LookAt (up +y). The stage's
// rotations follow on GameState.camera, then ApplySceneryCamera.
void AimSceneryCamera(const KitVector3& eye, const KitVector3& target);
// UpdateView and Apply.
void ApplySceneryCamera();

// ResetTransform, then PlaceSceneryModel.
void RenderSceneryModel(KitModel model, float x, float y, float z);
// For a model already reset and turned: SetPosition, UpdateTransform,
// Render.
void PlaceSceneryModel(KitModel model, float x, float y, float z);

// The square tunnel of stages 6 and 7, 200 wide along the x axis: one
// face model drawn as the floor (y -100), the ceiling (y 100) and, turned
// 90 degrees about x, the walls (z -100 and 100), all at x = -scroll.
void DrawSceneryTunnel(KitModel face, float scroll);

// A scroll steps on and, once above its bound, loses twice the bound.
void AdvanceSceneryScroll(float& scroll, double step, float bound);
// An angle above 2 pi loses 2 pi.
void WrapSceneryAngle(float& angle);
// Both ways by a fixed step: first down if above the target, then, on the
// new value, up if below. A value within one step of its target rests (the
// two moves cancel).
void ApproachByFixedStep(float& value, float target, double step);
// By a signed step, only while its sign points toward the target: up while
// below with a positive step, then down while above with a negative one.
// The value stops on the first step that reaches or passes the target; a
// step of the wrong sign or 0 leaves it still.
void ApproachBySignedStep(float& value, float target, double step);

// Each releases the object if set and clears the handle, so that a second
// release, or one without a create, does nothing.
void ReleaseSceneryModel(KitModel& model);
void ReleaseSceneryTexture(KitTexture& texture);
// The camera of GameState.
void ReleaseSceneryCamera();
