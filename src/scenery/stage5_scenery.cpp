// The stage-5 background: cloud flight and model orbit.
#include "scenery/stage5_scenery.h"

#include <cmath>

#include "scenery/scenery.h"
#include "stage/game_state.h"

Stage5SceneryData Stage5Scenery;

namespace {

// The model file names its own images, which the kit takes from the
// background archive: it gets no SetTexture.
KitModel CreateStage5Ufo()
{
    SetModelTextureArchive("gf\\3dbg.dat");
    KitModel ufo = CreateModelFromX("gf\\ufo.x", nullptr);
    SetLightType(ufo, KIT_LIGHT_VERTEX, -1);
    SetMaterialColor(ufo, 0.5f, 0.5f, 0.8f, 1.0f, -1);
    SetFogType(ufo, KIT_FOG_NONE, -1);
    BuildShader(ufo, -1);
    ApplyShaderConstants(ufo, -1);
    return ufo;
}

void DrawStage5Flight()
{
    const Stage5SceneryData& s = Stage5Scenery;
    // Looking up through the cloud layer.
    AimSceneryCamera({0, -40, 10}, {0, 0, 0});
    RotateZ(GameState.camera, DegreeToAngle(150));
    ApplySceneryCamera();
    RenderSceneryModel(s.cloudPlane, -s.scrollLower, 0, 0);
    RenderSceneryModel(s.cloudPlane, -s.scrollUpper, 50, 0);
}

void DrawStage5Orbit()
{
    const Stage5SceneryData& s = Stage5Scenery;
    const KitVector3 eye{static_cast<float>(s.radius * std::cos(static_cast<double>(s.orbitAngle))), s.height,
                         static_cast<float>(s.radius * std::sin(static_cast<double>(s.orbitAngle)))};
    AimSceneryCamera(eye, {0, s.lookAtHeight, 0});
    RotateY(GameState.camera, RadianToAngle(std::sin(static_cast<double>(s.swayPhase)) * s.swayAmplitude));
    ApplySceneryCamera();
    RenderSceneryModel(s.skySphere, 0, 0, 0);
    ResetTransform(s.ufoModel);
    SetPosition(s.ufoModel, 0, 300, 0);
    SetScale(s.ufoModel, 0.5f, 0.5f, 0.5f);
    UpdateTransform(s.ufoModel, 0);
    Render(s.ufoModel);
    RenderSceneryModel(s.cloudPlane, s.cloudOffset, 0, 0);
}

void TurnStage5Orbit()
{
    Stage5SceneryData& s = Stage5Scenery;
    s.orbitAngle += s.turnSpeed;
    WrapSceneryAngle(s.orbitAngle);
}

// The row of the phase found at the step's start, its tests in row order:
// a switch of phase lets the rest of the row run and the new row waits for
// the next frame.
void StepStage5Phase()
{
    Stage5SceneryData& s = Stage5Scenery;
    switch (s.phase) {
        case STAGE5_CLOSING_IN:
            TurnStage5Orbit();
            if (s.turnSpeed < 0.002) s.turnSpeed += 0.00002;
            if (s.radius > 200) {
                s.radius -= 0.5;
            } else {
                s.phase = STAGE5_BACKING_OFF;
            }
            if (s.height < 500) s.height += 0.5;
            if (s.swayAmplitude > 0) s.swayAmplitude -= 0.001;
            break;
        case STAGE5_BACKING_OFF:
            TurnStage5Orbit();
            if (s.radius < 300) s.radius += 0.5;
            if (s.height > 100) {
                s.height -= 0.2;
            } else {
                s.phase = STAGE5_CIRCLING;
            }
            break;
        case STAGE5_CIRCLING:
            TurnStage5Orbit();
            if (s.radius > 200) s.radius -= 0.5;
            if (s.height < 200) s.height += 0.2;
            break;
        case STAGE5_RIVAL:
            TurnStage5Orbit();
            if (s.radius > 150) s.radius -= 0.01;
            if (s.height < 500) s.height += 0.025;
            break;
        default: break;  // the flight and any other value
    }
}

void UpdateStage5Scenery()
{
    Stage5SceneryData& s = Stage5Scenery;
    StepStage5Phase();
    AdvanceSceneryScroll(s.scrollLower, 2.5, 500);
    AdvanceSceneryScroll(s.scrollUpper, 5, 500);
    AdvanceSceneryScroll(s.cloudOffset, 0.5, 200);
    s.swayPhase += 0.0025;
    WrapSceneryAngle(s.swayPhase);
}

}  // namespace

void CreateStage5Scenery()
{
    Stage5SceneryData& s = Stage5Scenery;
    CreateSceneryWorld({2000, 0xFF001432u, 0, 1000, 0, 0.2f, 0.2f, 0.3f, {-8, -20, 8}});
    s.ufoModel = CreateStage5Ufo();
    s.skySphere = SetUpSceneryModel(CreateModelSphere(990, 990, 990, 4, 10, nullptr),
                                    {"st05_sky", KIT_LIGHT_WHITE, 1, 1, 1, 1, KIT_FOG_NONE});
    s.cloudPlane = SetUpSceneryModel(CreateModelPlaneXZ(2000, 2000, 40, 40, 20, nullptr),
                                     {"st05_clowd", KIT_LIGHT_WHITE, 1, 1, 1, 1, KIT_FOG_LINEAR});
    s.phase = STAGE5_FLIGHT;
    s.scrollLower = 0;
    s.scrollUpper = 0;
    s.orbitAngle = 0;
    // Pattern 69 sets the orbit's speed; a replay or a second play must not
    // orbit at what an earlier play left, so it starts where a first play
    // starts.
    s.turnSpeed = 0;
    s.radius = 0;
    s.height = 0;
    s.swayPhase = 0;
    s.swayAmplitude = 0;
    s.lookAtHeight = 0;
    s.cloudOffset = 0;
}

void DrawStage5Scenery()
{
    {
        RandomLockScope noDraws;
        if (Stage5Scenery.phase == STAGE5_FLIGHT) {
            DrawStage5Flight();
        } else {
            DrawStage5Orbit();
        }
        if (StageUpdateRan) UpdateStage5Scenery();
    }
}

void ReleaseStage5Scenery()
{
    Stage5SceneryData& s = Stage5Scenery;
    ReleaseSceneryCamera();
    ReleaseSceneryModel(s.ufoModel);
    ReleaseSceneryModel(s.skySphere);
    ReleaseSceneryModel(s.cloudPlane);
}
