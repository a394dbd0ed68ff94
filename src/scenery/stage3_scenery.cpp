// The stage-3 background: terrain orbit or flat plane.
#include "scenery/stage3_scenery.h"

#include <cmath>

#include "scenery/scenery.h"
#include "stage/game_state.h"

Stage3SceneryData Stage3Scenery;

namespace {

// The terrain keeps the kit's default lit mode (no SetLightType), so light
// 0 and the ambient level shade it.
KitModel CreateStage3Terrain()
{
    KitSurface map = CreateSurface("gf\\3dbg.dat", "st03_land", KIT_SURFACE_HEIGHTMAP, nullptr);
    KitModel terrain = CreateModelHeightField(map, 16, 3000, 3000, 300, 10, nullptr);
    Release(map);
    SetMaterialColor(terrain, 1, 1, 1, 1, -1);
    KitTexture skin = CreateTexture("gf\\3dbg.dat", "st03_skin", 1, nullptr);
    SetTexture(terrain, 0, skin, -1, -1);
    Release(skin);
    SetFogType(terrain, KIT_FOG_LINEAR, -1);
    ApplyShaderConstants(terrain, -1);
    BuildShader(terrain, -1);
    return terrain;
}

void DrawStage3Orbit()
{
    const Stage3SceneryData& s = Stage3Scenery;
    const double cosAzimuth = std::cos(static_cast<double>(s.azimuth));
    const double sinAzimuth = std::sin(static_cast<double>(s.azimuth));
    // The horizontal distance stays radius; the eye rises to radius x sin
    // elevation.
    const KitVector3 eye{static_cast<float>(s.radius * cosAzimuth),
                         static_cast<float>(s.radius * std::sin(static_cast<double>(s.elevation))),
                         static_cast<float>(s.radius * sinAzimuth)};
    AimSceneryCamera(eye, {0, 0, 0});
    ApplySceneryCamera();
    ResetTransform(s.terrain);
    Render(s.terrain);
    // 990 in front of the camera toward the centre, just inside the far
    // distance: it closes the view behind the terrain.
    const double skyDistance = s.radius - 990.0;
    RenderSceneryModel(s.skyBillboard, static_cast<float>(skyDistance * cosAzimuth), 300,
                       static_cast<float>(skyDistance * sinAzimuth));
}

void DrawStage3Flat()
{
    const Stage3SceneryData& s = Stage3Scenery;
    AimSceneryCamera({0, 50, -800}, {0, 0, 0});
    ApplySceneryCamera();
    RenderSceneryModel(s.plane, -s.scroll, 0, 0);
}

// In every mode, drawn or not.
void UpdateStage3Scenery()
{
    Stage3SceneryData& s = Stage3Scenery;
    s.azimuth += s.azimuthStep;
    WrapSceneryAngle(s.azimuth);
    ApproachBySignedStep(s.elevation, s.elevationTarget, s.elevationStep);
    ApproachBySignedStep(s.radius, s.radiusTarget, s.radiusStep);
    AdvanceSceneryScroll(s.scroll, 0.1, 500);
}

}  // namespace

void CreateStage3Scenery()
{
    Stage3SceneryData& s = Stage3Scenery;
    CreateSceneryWorld({1000, 0xFFAAA096u, 0, 1000, 0.5f, 1, 1, 1, {-1, -1, 2}});
    s.terrain = CreateStage3Terrain();
    s.plane = SetUpSceneryModel(CreateModelPlaneXZ(2000, 2000, 20, 20, 4, nullptr),
                                {"st03_skin", KIT_LIGHT_VERTEX, 1, 1, 1, 1, KIT_FOG_LINEAR}, &s.planeTexture);
    s.skyBillboard = SetUpSceneryModel(CreateModelBillboard(1000, 1000, nullptr),
                                       {"st03_sky", KIT_LIGHT_VERTEX, 1, 1, 1, 1, KIT_FOG_NONE});
    s.mode = STAGE3_ORBIT;
    s.scroll = -500;
    s.radius = 1500;
    s.azimuth = 0.5f;
    s.elevation = 0.20943952f;
    s.radiusStep = 0;
    s.azimuthStep = 0.01f;
    s.elevationStep = 0;
    s.radiusTarget = 0;
    s.elevationTarget = 0;
}

void DrawStage3Scenery()
{
    {
        RandomLockScope noDraws;
        switch (Stage3Scenery.mode) {
            case STAGE3_ORBIT: DrawStage3Orbit(); break;
            case STAGE3_FLAT: DrawStage3Flat(); break;
            default: break;  // nothing is drawn
        }
    }
    if (StageUpdateRan) UpdateStage3Scenery();
}

void ReleaseStage3Scenery()
{
    Stage3SceneryData& s = Stage3Scenery;
    ReleaseSceneryModel(s.terrain);
    ReleaseSceneryModel(s.plane);
    ReleaseSceneryTexture(s.planeTexture);
    ReleaseSceneryModel(s.skyBillboard);
    ReleaseSceneryCamera();
}
