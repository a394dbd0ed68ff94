// The stage-2 background: pool floor, water surface and sky.
#include "scenery/stage2_scenery.h"

#include <cmath>

#include "scenery/scenery.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/player.h"

Stage2SceneryData Stage2Scenery;

namespace {

// The clear colour follows the camera through the surface, on every drawn
// frame, paused ones too: a paused frame can only finish a crossing that
// the last update made. Any other clear colour is left alone.
void CrossWaterSurface(float height)
{
    uint32_t& color = GameState.GameStateTextures.clearColor;
    if (height > 0 && color == STAGE2_WATER_COLOR) {
        color = STAGE2_AIR_COLOR;
        PlaySE(STAGE2_SPLASH_SOUND);
    } else if (height <= 0 && color == STAGE2_AIR_COLOR) {
        color = STAGE2_WATER_COLOR;
        PlaySE(STAGE2_SPLASH_SOUND);
    }
}

// One bubble about the heroine: y drawn first, then x.
void SpawnBubble()
{
    const float y = PlayerState.y + RandomFloat(-20, 20);
    const float x = PlayerState.x + RandomFloat(-30, 30);
    SpawnEffect(STAGE2_BUBBLE_EFFECT, x, y, 0, 0);
}

void UpdateStage2Scenery()
{
    Stage2SceneryData& s = Stage2Scenery;
    AdvanceSceneryScroll(s.scroll, 2, 500);
    s.pitchPhase -= 0.002;  // only its sine is used
    ApproachByFixedStep(s.cameraHeight, s.cameraTarget, s.cameraStep);
    // Below the water on the way to a target under it: two bubbles a frame
    // while still diving, then one every eighth stage frame.
    const float h = s.cameraHeight;
    const float t = s.cameraTarget;
    if (t < 0 && h < 0) {
        if (h > static_cast<double>(t) + 10) {
            SpawnBubble();
            SpawnBubble();
        } else if (StageFrame % 8 == 0) {
            SpawnBubble();
        }
    }
}

}  // namespace

void CreateStage2Scenery()
{
    Stage2SceneryData& s = Stage2Scenery;
    CreateSceneryWorld({2000, STAGE2_AIR_COLOR, 0, 1000, 1.0f, 1, 1, 1, {-8, -20, 8}});
    s.poolPlane = SetUpSceneryModel(CreateModelPlaneXZ(2000, 2000, 20, 20, 20, nullptr),
                                    {"st02_pool", KIT_LIGHT_VERTEX, 1, 1, 1, 1, KIT_FOG_LINEAR});
    s.surfacePlane = SetUpSceneryModel(CreateModelPlaneXZ(2000, 2000, 20, 20, 15, nullptr),
                                       {"st02_surface", KIT_LIGHT_VERTEX, 1, 1, 1, 1, KIT_FOG_LINEAR});
    s.skySphere = SetUpSceneryModel(CreateModelSphere(990, 990, 990, 4, 10, nullptr),
                                    {"st02_sky", KIT_LIGHT_VERTEX, 1, 1, 1, 1, KIT_FOG_NONE});
    s.scroll = -500;
    s.pitchPhase = 0;
    s.cameraHeight = 150;
    s.cameraStep = 0.1f;
    s.cameraTarget = 50;
}

void DrawStage2Scenery()
{
    Stage2SceneryData& s = Stage2Scenery;
    {
        RandomLockScope noDraws;
        const float h = s.cameraHeight;
        CrossWaterSurface(h);
        SetFog(0, 1000, GameState.GameStateTextures.clearColor);

        AimSceneryCamera({0, h, -500}, {0, static_cast<float>(h - 100.0), 0});
        RotateX(GameState.camera, RadianToAngle(std::sin(static_cast<double>(s.pitchPhase)) * 0.2));
        ApplySceneryCamera();

        RenderSceneryModel(s.skySphere, 0, h < 0 ? 10 : 0, 0);
        RenderSceneryModel(h > 0 ? s.poolPlane : s.surfacePlane, -s.scroll, 0, 0);
    }
    // The bubbles draw numbers: after the frame's update chain, before the
    // stage script, and only in frames that ran the chain.
    if (StageUpdateRan) UpdateStage2Scenery();
}

void ReleaseStage2Scenery()
{
    Stage2SceneryData& s = Stage2Scenery;
    ReleaseSceneryModel(s.poolPlane);
    ReleaseSceneryModel(s.skySphere);
    ReleaseSceneryModel(s.surfacePlane);
    ReleaseSceneryCamera();
}
