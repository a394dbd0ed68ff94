// The stage-7 background: seal, corridor and night sky, and the stars.
#include "scenery/stage7_scenery.h"

#include <cmath>

#include "scenery/scenery.h"
#include "stage/game_state.h"

Stage7SceneryData Stage7Scenery;

namespace {

// The angles of rotation mode 3, as f32: the f32 pi lies above the double
// pi, so yawPhase = pi compares as not above pi and turns down to 0.
constexpr float STAGE7_PI = 3.1415927f;
constexpr float STAGE7_HALF_PI = 1.5707964f;
constexpr float STAGE7_THREE_HALVES_PI = 4.712389f;

// Each star on the sky's far side (z < 0) at 600 from the vertical axis,
// between heights 700 sin 0.3 and 700 sin 1.5: the angle about the axis
// drawn first, then the height's.
void PlaceStage7Stars()
{
    for (Stage7Star& star : Stage7Scenery.stars) {
        const float around = RandomFloat(-2.3561945f, -0.78539819f);
        const float up = RandomFloat(0.3f, 1.5f);
        star.x = static_cast<float>(600 * std::cos(static_cast<double>(around)));
        star.y = static_cast<float>(700 * std::sin(static_cast<double>(up)));
        star.z = static_cast<float>(600 * std::sin(static_cast<double>(around)));
    }
}

void DrawStage7Seal()
{
    const Stage7SceneryData& s = Stage7Scenery;
    AimSceneryCamera({0, 0, -200}, {0, s.cameraHeight, 0});
    ApplySceneryCamera();
    // The camera is inside the sphere, at its centre.
    ResetTransform(s.sealSphere);
    RotateY(s.sealSphere, RadianToAngle(s.ringAngle));
    UpdateTransform(s.sealSphere, 0);
    Render(s.sealSphere);
    // 8 columns of 7 blocks at radius 250, turning with the sphere.
    for (int i = 0; i < 8; ++i) {
        const double a = i * 0.125 * SCENERY_TWO_PI + s.ringAngle;
        for (int j = -3; j <= 3; ++j) {
            RenderSceneryModel(s.blockCube, static_cast<float>(250 * std::cos(a)), static_cast<float>(40 * j),
                               static_cast<float>(250 * std::sin(a)));
        }
    }
}

void DrawStage7Corridor()
{
    const Stage7SceneryData& s = Stage7Scenery;
    AimSceneryCamera({0, 0, -10}, {0, 0, 0});
    RotateY(GameState.camera, RadianToAngle(s.corridorYaw));
    ApplySceneryCamera();
    DrawSceneryTunnel(s.wallPlane, s.corridorScroll);
}

// With pitchPhase -pi / 2 the pitch is -0.4, the view that frames the moon.
void DrawStage7NightSky()
{
    const Stage7SceneryData& s = Stage7Scenery;
    AimSceneryCamera({0, 10, -100}, {0, 0, 0});
    RotateY(GameState.camera, RadianToAngle(std::sin(static_cast<double>(s.yawPhase)) * 1.6));
    RotateX(GameState.camera, RadianToAngle(std::sin(static_cast<double>(s.pitchPhase)) * 0.4));
    ApplySceneryCamera();
    RenderSceneryModel(s.skySphere, 0, 0, 0);
    RenderSceneryModel(s.cloudPlane, -s.corridorScroll, -50, 0);
    RenderSceneryModel(s.cloudPlane2, -s.corridorScroll, -10, 0);
    SetBlendingType(KIT_BLEND_ADD);
    RenderSceneryModel(s.moonBillboard, 0, 150, 200);
    SetBlendingType(KIT_BLEND_ALPHA);
}

void DrawStage7State()
{
    switch (Stage7Scenery.state) {
        case STAGE7_SEAL: DrawStage7Seal(); break;
        case STAGE7_CORRIDOR: DrawStage7Corridor(); break;
        case STAGE7_NIGHT_SKY: DrawStage7NightSky(); break;
        case 10:
        case 12:
        case 13:
        case 19:
        case 20:
        case 21:
        case 22:
        case 30: DrawEndingScenery(); break;
        default: break;  // 11 and every other value draw nothing
    }
}

// Mode 3: each phase goes back to pattern 120's view (yawPhase 0,
// pitchPhase -pi / 2 or the same angle 3 pi / 2) the shorter way.
void ReturnStage7Camera()
{
    Stage7SceneryData& s = Stage7Scenery;
    if (s.yawPhase != 0) {
        if (s.yawPhase > STAGE7_PI) {
            s.yawPhase += 0.01;
            if (s.yawPhase >= SCENERY_TWO_PI) s.yawPhase = 0;
        } else {
            s.yawPhase -= 0.01;
            if (s.yawPhase <= 0) s.yawPhase = 0;
        }
    }
    if (s.pitchPhase != STAGE7_THREE_HALVES_PI) {
        if (s.pitchPhase > STAGE7_HALF_PI) {
            s.pitchPhase += 0.01;
            if (s.pitchPhase >= STAGE7_THREE_HALVES_PI) s.pitchPhase = STAGE7_THREE_HALVES_PI;
        } else {
            s.pitchPhase -= 0.01;
            if (s.pitchPhase <= -STAGE7_HALF_PI) s.pitchPhase = STAGE7_THREE_HALVES_PI;
        }
    }
}

// In every state.
void UpdateStage7Scenery()
{
    Stage7SceneryData& s = Stage7Scenery;
    s.ringAngle += 0.001;
    WrapSceneryAngle(s.ringAngle);
    ApproachByFixedStep(s.cameraHeight, s.cameraTarget, 0.15);
    // In state 0 the corridor's yaw keeps turning, unseen, until the
    // opening actor resets it.
    if (s.state == STAGE7_CORRIDOR && s.corridorYaw != 0) {
        s.corridorScroll += 6;
    } else {
        s.corridorScroll += 4;
        if (s.state == STAGE7_SEAL) {
            s.corridorYaw += 0.01;
            WrapSceneryAngle(s.corridorYaw);
        }
    }
    if (s.corridorScroll > 200) s.corridorScroll -= 400;
    switch (s.rotationMode) {
        case STAGE7_CAMERA_SWAY:
            s.yawPhase += 0.006;
            WrapSceneryAngle(s.yawPhase);
            s.pitchPhase += 0.004;
            WrapSceneryAngle(s.pitchPhase);
            break;
        case STAGE7_CAMERA_LEVEL:
            if (s.pitchPhase < 0) s.pitchPhase += 0.002;
            break;
        case STAGE7_CAMERA_RETURN: ReturnStage7Camera(); break;
        default: break;  // still
    }
}

}  // namespace

void CreateStage7Scenery()
{
    Stage7SceneryData& s = Stage7Scenery;
    CreateSceneryWorld({1200, 0xFF000000u, 0, 1000, 1.0f, 1, 1, 1, {-8, -20, 8}});
    // In this order, not the block's.
    s.sealSphere = SetUpSceneryModel(CreateModelSphere(600, 600, 600, 40, 40, nullptr),
                                     {"st07_seal", KIT_LIGHT_VERTEX, 1, 1, 1, 1, KIT_FOG_NONE});
    s.blockCube = SetUpSceneryModel(CreateModelCube(30, 30, 30, nullptr),
                                    {"st07_block", KIT_LIGHT_VERTEX, 0.5f, 1, 1, 1, KIT_FOG_LINEAR});
    s.wallPlane = SetUpSceneryModel(CreateModelPlaneXZ(2000, 200, 40, 40, 20, nullptr),
                                    {"st07_wall", KIT_LIGHT_VERTEX, 0.5f, 1, 1, 1, KIT_FOG_LINEAR});
    s.cloudPlane = SetUpSceneryModel(CreateModelPlaneXZ(2000, 1400, 40, 40, 20, nullptr),
                                     {"st07_clowd", KIT_LIGHT_WHITE, 1, 1, 1, 1, KIT_FOG_LINEAR});
    s.cloudPlane2 = SetUpSceneryModel(CreateModelPlaneXZ(2000, 1400, 40, 40, 20, nullptr),
                                      {"st01_clowd", KIT_LIGHT_WHITE, 1, 1, 1, 1, KIT_FOG_LINEAR});
    s.skySphere = SetUpSceneryModel(CreateModelSphere(990, 990, 990, 40, 40, nullptr),
                                    {"st07_sky", KIT_LIGHT_VERTEX, 1, 1, 1, 1, KIT_FOG_NONE});
    s.moonBillboard = SetUpSceneryModel(CreateModelBillboard(200, 200, nullptr),
                                        {"st07_moon", KIT_LIGHT_VERTEX, 1, 1, 1, 1, KIT_FOG_NONE});
    s.starBillboard = SetUpSceneryModel(CreateModelBillboard(10, 10, nullptr),
                                        {"st07_star", KIT_LIGHT_WHITE, 1, 1, 1, 1, KIT_FOG_NONE});
    // The first 400 numbers after the stage's seeding: the same sky in
    // every play.
    PlaceStage7Stars();
    s.state = STAGE7_SEAL;
    s.ringAngle = 0;
    s.cameraHeight = 0;
    s.cameraTarget = 0;
    // The numbers whose states set them later start as in a first play,
    // not at what an earlier play left: a replay watched after live play
    // shows the same camera, and pattern 122 draws from corridorYaw.
    s.corridorScroll = 0;
    s.corridorYaw = 0;
    s.yawPhase = 0;
    s.pitchPhase = 0;
    s.rotationMode = STAGE7_CAMERA_STILL;
    s.eyeZ = 0;
    s.orbitAngle = 0;
    s.orbitStep = 0;
    s.eyeY = 0;
    s.cloudOffset = 0;
    s.ufoDistance = 0;
    s.swordY = 0;
    s.counter = 0;
}

void DrawStage7Scenery()
{
    {
        RandomLockScope noDraws;
        DrawStage7State();
        if (StageUpdateRan) UpdateStage7Scenery();
    }
    // The ending's steps, after the common update and like it only in
    // frames that ran an update chain; some draw numbers.
    if (StageUpdateRan) StepEndingScenery();
}

void ReleaseStage7Scenery()
{
    Stage7SceneryData& s = Stage7Scenery;
    ReleaseSceneryModel(s.blockCube);
    ReleaseSceneryModel(s.sealSphere);
    ReleaseSceneryModel(s.wallPlane);
    ReleaseSceneryModel(s.skySphere);
    ReleaseSceneryModel(s.cloudPlane);
    ReleaseSceneryModel(s.cloudPlane2);
    ReleaseSceneryModel(s.moonBillboard);
    ReleaseSceneryModel(s.ufoModel2);
    ReleaseSceneryModel(s.ufoModel3);
    ReleaseSceneryModel(s.swordPlane);
    ReleaseSceneryModel(s.starBillboard);
    ReleaseSceneryCamera();
}
