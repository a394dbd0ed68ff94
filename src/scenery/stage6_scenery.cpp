// The stage-6 background: the tunnel.
#include "scenery/stage6_scenery.h"

#include <cmath>

#include "scenery/scenery.h"
#include "stage/game_state.h"

Stage6SceneryData Stage6Scenery;

namespace {

// Clearing swayOn lets the current cycle finish and stops the camera
// level; a phase of 0 with swayOn 0 stays still.
void StepStage6Sway()
{
    Stage6SceneryData& s = Stage6Scenery;
    if (s.swayOn == 0 && s.swayPhase == 0) return;
    s.swayPhase += 0.008;
    if (s.swayPhase > SCENERY_TWO_PI) {
        s.swayPhase -= SCENERY_TWO_PI;
        if (s.swayOn == 0) s.swayPhase = 0;
    }
}

// The fixed step both ways, its moves in the other order: first up if
// below, then, on the new value, down if above.
void StepStage6Yaw()
{
    Stage6SceneryData& s = Stage6Scenery;
    if (s.yawTarget > s.yaw) s.yaw += 0.008;
    if (s.yawTarget < s.yaw) s.yaw -= 0.008;
}

void UpdateStage6Scenery()
{
    Stage6SceneryData& s = Stage6Scenery;
    AdvanceSceneryScroll(s.scroll, s.speed, 200);
    StepStage6Sway();
    StepStage6Yaw();
}

}  // namespace

void CreateStage6Scenery()
{
    Stage6SceneryData& s = Stage6Scenery;
    CreateSceneryWorld({1200, 0xFF000000u, 0, 1000, 1.0f, 1, 1, 1, {-8, -20, 8}});
    s.wallPlane = SetUpSceneryModel(CreateModelPlaneXZ(2000, 200, 40, 40, 20, nullptr),
                                    {"st06_wall", KIT_LIGHT_VERTEX, 0.5f, 1, 1, 1, KIT_FOG_LINEAR});
    s.wallPlane2 = SetUpSceneryModel(CreateModelPlaneXZ(2000, 200, 40, 40, 20, nullptr),
                                     {"st06_wall2", KIT_LIGHT_VERTEX, 0.5f, 1, 1, 1, KIT_FOG_LINEAR});
    s.Harvo2Sheet = CreateTexture("gf\\enemy.dat", "harvo2", 1, nullptr);
    s.speed = 4.0f;
    s.scroll = -800;
    s.swayPhase = 0.1f;
    s.yaw = 0;
    s.yawTarget = 1.5707964f;
    s.swayOn = 1;
}

void DrawStage6Scenery()
{
    Stage6SceneryData& s = Stage6Scenery;
    {
        RandomLockScope noDraws;
        // With yaw 0 the camera faces a wall; at pi / 2 it looks along the
        // tunnel.
        AimSceneryCamera({0, 0, -10}, {0, 0, 0});
        const double sway = std::sin(static_cast<double>(s.swayPhase));
        RotateY(GameState.camera, RadianToAngle(s.yaw));
        RotateZ(GameState.camera, RadianToAngle(sway));
        RotateY(GameState.camera, RadianToAngle(sway * 0.33333334f));
        ApplySceneryCamera();
        DrawSceneryTunnel(s.speed > 3.0f ? s.wallPlane : s.wallPlane2, s.scroll);
        if (StageUpdateRan) UpdateStage6Scenery();
    }
}

void ReleaseStage6Scenery()
{
    Stage6SceneryData& s = Stage6Scenery;
    ReleaseSceneryModel(s.wallPlane);
    ReleaseSceneryModel(s.wallPlane2);
    ReleaseSceneryTexture(s.Harvo2Sheet);
    ReleaseSceneryCamera();
}
