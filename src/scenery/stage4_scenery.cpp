// The stage-4 background: two cloud layers.
#include "scenery/stage4_scenery.h"

#include <cmath>

#include "scenery/scenery.h"
#include "stage/game_state.h"

// Draws two cloud planes under a camera that pitches and rolls, with all its state in the one
// global block. Creation builds the models and sets the starting values, so it has to run before
// the first draw. Each draw poses the camera from the current values, renders both layers, then
// steps the values for the next frame.
Stage4SceneryData Stage4Scenery;

namespace {

// Both layers share one texture; each holds its own reference, so it is
// freed with the second layer.
void SetUpStage4Clouds(KitModel lower, KitModel upper)
{
    KitTexture clouds = CreateTexture("gf\\3dbg.dat", "st04_clowd", 1, nullptr);
    SetTexture(lower, 0, clouds, -1, -1);
    SetTexture(upper, 0, clouds, -1, -1);
    Release(clouds);
    for (KitModel layer : {lower, upper}) {
        SetLightType(layer, KIT_LIGHT_VERTEX, -1);
        SetMaterialColor(layer, 0.5f, 0.5f, 0.5f, 1.0f, -1);
        SetFogType(layer, KIT_FOG_NONE, -1);
        BuildShader(layer, -1);
        ApplyShaderConstants(layer, -1);
    }
}

void UpdateStage4Scenery()
{
    Stage4SceneryData& s = Stage4Scenery;
    AdvanceSceneryScroll(s.scrollLower, 2.5, 500);
    AdvanceSceneryScroll(s.scrollUpper, 5, 500);
    // One full swing takes about 1257 updates (2 pi / 0.005). The phase runs negative, so the
    // pitch first falls from 0.8 towards 0.3.
    s.pitchPhase -= 0.005;
    ApproachByFixedStep(s.roll, s.rollTarget, 0.01);
}

}  // namespace

void CreateStage4Scenery()
{
    Stage4SceneryData& s = Stage4Scenery;
    CreateSceneryWorld({2000, 0xFF3C1450u, 500, 1000, 1.0f, 1, 1, 1, {-8, -20, 8}});
    s.lowerClouds = CreateModelPlaneXZ(2000, 2000, 20, 20, 20, nullptr);
    s.upperClouds = CreateModelPlaneXZ(2000, 2000, 20, 20, 10, nullptr);
    SetUpStage4Clouds(s.lowerClouds, s.upperClouds);
    s.scrollLower = -500;
    s.scrollUpper = -500;
    s.pitchPhase = 0;
    s.roll = 0;
    s.rollTarget = 0;
}

void DrawStage4Scenery()
{
    Stage4SceneryData& s = Stage4Scenery;
    {
        RandomLockScope noDraws;
        AimSceneryCamera({0, 100, -500}, {0, 0, 0});
        // The pitch swings between 0.3 and 1.3.
        RotateX(GameState.camera, RadianToAngle(std::sin(static_cast<double>(s.pitchPhase)) * 0.5 + 0.8));
        RotateZ(GameState.camera, RadianToAngle(s.roll));
        ApplySceneryCamera();
        // The scroll is negated: at -500 the layer sits at x = 500, and it slides towards negative
        // x as the scroll grows.
        RenderSceneryModel(s.lowerClouds, -s.scrollLower, 0, 0);
        RenderSceneryModel(s.upperClouds, -s.scrollUpper, 50, 0);
        // This update draws no random numbers, so it can stay inside the lock scope.
        if (StageUpdateRan) UpdateStage4Scenery();
    }
}

void ReleaseStage4Scenery()
{
    Stage4SceneryData& s = Stage4Scenery;
    ReleaseSceneryModel(s.lowerClouds);
    ReleaseSceneryModel(s.upperClouds);
    ReleaseSceneryCamera();
}
