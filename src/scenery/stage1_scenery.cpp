// The stage-1 background: forest, clouds, sky, the sun and its lens flare.
#include "scenery/stage1_scenery.h"

#include <algorithm>
#include <cmath>

#include "scenery/scenery.h"
#include "stage/game_state.h"

Stage1SceneryData Stage1Scenery;

namespace {

// Where each flare quad sits on the line from the sun (f 0) through the
// screen centre (f 1), its half size and its cell of the lens sheet.
struct LensFlarePiece {
    double f;
    int32_t half;
    KitRect src;
};

constexpr LensFlarePiece LensFlarePieces[LENS_FLARE_QUADS] = {
    {2.0, 128, {0, 128, 127, 255}}, {1.8, 48, {192, 64, 255, 127}},  {1.4, 24, {128, 0, 191, 63}},
    {0.9, 64, {128, 64, 191, 127}}, {0.6, 96, {128, 128, 255, 255}},
};

// A sun projected near the eye plane lands arbitrarily far off the screen.
// Centres are kept within this distance, where every quad still lies wholly
// off the 640 x 480 screen, so that no conversion leaves the int range.
constexpr double LENS_FLARE_CENTRE_LIMIT = 1 << 20;

int32_t FlareCentre(double sunCoordinate, double screenCentre, double f)
{
    double centre = (screenCentre - sunCoordinate) * f + sunCoordinate;
    centre = std::clamp(centre, -LENS_FLARE_CENTRE_LIMIT, LENS_FLARE_CENTRE_LIMIT);
    return static_cast<int32_t>(std::trunc(centre));
}

void DrawLensFlare()
{
    KitPoint sun;
    if (!GetScreenPosition(Stage1Scenery.sunBillboard, sun, nullptr)) return;
    LensFlareQuad quads[LENS_FLARE_QUADS];
    const int count = BuildLensFlare(sun, quads);
    for (int i = 0; i < count; ++i) Draw(Stage1Scenery.lensTexture, quads[i].dst, 0, quads[i].src, quads[i].color, 2);
}

// Advances the scroll and the camera's sways; F is StageEventFlags as the
// step found it.
void UpdateStage1Scenery()
{
    Stage1SceneryData& s = Stage1Scenery;
    const int32_t flags = StageEventFlags;
    AdvanceSceneryScroll(s.scroll, 1, 500);
    if (flags & STAGE1_PITCH_RAISED) s.phase1 += 0.004;
    if (s.phase1 > SCENERY_TWO_PI) {
        s.phase1 -= SCENERY_TWO_PI;
        // Each sway cycle that ends after the rival came widens the sway
        // once, then settles it at 0.5.
        if (flags & STAGE1_SWAY_WIDENED) {
            s.amplitude = 0.5f;
        } else if (flags & STAGE1_RIVAL_IN) {
            StageEventFlags |= STAGE1_SWAY_WIDENED;
            s.amplitude = 0.8f;
        }
    }
    s.phase2 += s.yawStep;
    WrapSceneryAngle(s.phase2);
    if ((flags & STAGE1_PITCH_RISING) && s.pitchBase < 0) {
        s.pitchBase += 0.005;
        if (s.pitchBase >= 0) {
            StageEventFlags |= STAGE1_PITCH_RAISED;
            s.pitchBase = 0;
        }
    }
}

}  // namespace

int BuildLensFlare(const KitPoint& sun, LensFlareQuad (&quads)[LENS_FLARE_QUADS])
{
    const double x = sun.x;
    const double y = sun.y;
    if (!std::isfinite(x) || !std::isfinite(y) || !(y > -100)) return 0;
    const double rise = std::trunc(y + 100);
    const uint32_t alpha = rise < 64 ? static_cast<uint32_t>(rise) : 64;
    const uint32_t color = alpha << 24 | 0xFFFFFFu;
    for (int i = 0; i < LENS_FLARE_QUADS; ++i) {
        const LensFlarePiece& piece = LensFlarePieces[i];
        const int32_t cx = FlareCentre(x, 320, piece.f);
        const int32_t cy = FlareCentre(y, 240, piece.f);
        quads[i] =
            LensFlareQuad{{cx - piece.half, cy - piece.half, cx + piece.half, cy + piece.half}, piece.src, color};
    }
    return LENS_FLARE_QUADS;
}

void CreateStage1Scenery()
{
    Stage1SceneryData& s = Stage1Scenery;
    CreateSceneryWorld({2000, 0xFF829AFAu, 400, 1000, 1.0f, 1, 1, 1, {-8, -20, 8}});
    // Created in this order, not the block's.
    s.forestPlane = SetUpSceneryModel(CreateModelPlaneXZ(2000, 2000, 20, 20, 40, nullptr),
                                      {"st01_forest", KIT_LIGHT_VERTEX, 1, 1, 1, 1, KIT_FOG_LINEAR});
    s.cloudPlane = SetUpSceneryModel(CreateModelPlaneXZ(2000, 2000, 20, 20, 20, nullptr),
                                     {"st01_clowd", KIT_LIGHT_VERTEX, 1, 1, 1, 1, KIT_FOG_LINEAR});
    s.skySphere = SetUpSceneryModel(CreateModelSphere(990, 990, 990, 4, 10, nullptr),
                                    {"st01_sky", KIT_LIGHT_VERTEX, 1, 1, 1, 1, KIT_FOG_NONE});
    s.sunBillboard = SetUpSceneryModel(CreateModelBillboard(200, 200, nullptr),
                                       {"st01_sun", KIT_LIGHT_VERTEX, 1, 1, 1, 1, KIT_FOG_NONE});
    s.lensTexture = CreateTexture("gf\\3dbg.dat", "st01_lens", 1, nullptr);
    s.scroll = -500;
    s.phase1 = 0;
    s.amplitude = 0.3f;
    s.phase2 = 0;
    s.yawStep = 0;
    s.pitchBase = -0.6f;
}

void DrawStage1Scenery()
{
    Stage1SceneryData& s = Stage1Scenery;
    {
        RandomLockScope noDraws;
        AimSceneryCamera({0, 50, -800}, {0, 0, 0});
        const double pitch = s.pitchBase - std::sin(static_cast<double>(s.phase1)) * s.amplitude + 0.2;
        RotateX(GameState.camera, RadianToAngle(pitch));
        RotateY(GameState.camera, RadianToAngle(std::sin(static_cast<double>(s.phase2)) * 0.3));
        ApplySceneryCamera();

        RenderSceneryModel(s.skySphere, 0, 0, 0);
        SetBlendingType(KIT_BLEND_ADD);
        RenderSceneryModel(s.sunBillboard, 0, 500, 5);
        SetBlendingType(KIT_BLEND_ALPHA);
        RenderSceneryModel(s.forestPlane, -s.scroll, 0, 0);
        RenderSceneryModel(s.cloudPlane, -s.scroll, 40, 0);

        SetRenderState(KIT_RS_FOGENABLE, 0);
        DrawLensFlare();
    }
    if (StageUpdateRan) UpdateStage1Scenery();
}

void ReleaseStage1Scenery()
{
    Stage1SceneryData& s = Stage1Scenery;
    ReleaseSceneryModel(s.forestPlane);
    ReleaseSceneryModel(s.cloudPlane);
    ReleaseSceneryModel(s.skySphere);
    ReleaseSceneryModel(s.sunBillboard);
    ReleaseSceneryTexture(s.lensTexture);
    ReleaseSceneryCamera();
}
