// The stage-3 background: the orbit, the flat plane and their steps.
#include "scenery/stage3_scenery.h"

#include <gtest/gtest.h>

#include <cmath>

#include "scenery_frames.h"

namespace {

// Runs whole frames of the stage-3 background on a headless kit and checks both the values left in
// the global Stage3Scenery and the models recorded for the frame. CreateScenery counts stages from
// 0, so 2 is stage 3, and the tests write their own values after it because it sets the starting
// ones. A frame draws from the values it finds and then steps them, so the renders show the values
// before the step and the fields show those after it.
TEST(Stage3Orbit, TheScriptsValuesCloseInAndRise)
{
    SceneryKit kit;
    kit.Video().SetRecording(false);
    CreateScenery(2);
    Stage3SceneryData& s = Stage3Scenery;
    // What the stage script writes once the waves are over.
    s.azimuthStep = 0.01f;
    s.elevationStep = 0.005f;
    s.elevationTarget = 1.3463969f;
    s.radiusStep = -2;
    s.radiusTarget = 500;
    int radiusDone = -1;
    int elevationDone = -1;
    for (int update = 1; update <= 700; ++update) {
        DrawSceneryFrame();
        if (radiusDone < 0 && s.radius <= 500) radiusDone = update;
        if (elevationDone < 0 && s.elevation >= s.elevationTarget) elevationDone = update;
        // 700 steps of 0.01 add 7 radians, more than a full turn, so the angle has to wrap for
        // this to hold through the loop.
        ASSERT_LE(s.azimuth, SCENERY_TWO_PI) << update;
    }
    // The radius starts at 1500, so (1500 - 500) / 2 = 500 updates. The remaining 200 must leave
    // it at exactly 500.
    EXPECT_EQ(radiusDone, 500);
    EXPECT_EQ(s.radius, 500.0f);
    // (1.3463969 - 0.2094395) / 0.005 = 227.4: the 228th step passes the
    // target and the elevation stays there.
    EXPECT_EQ(elevationDone, 228);
    EXPECT_GT(s.elevation, 1.3463969f);
    EXPECT_LT(s.elevation, 1.3463969f + 0.005f);
    const float rested = s.elevation;
    DrawSceneryFrame();
    EXPECT_EQ(s.elevation, rested);
}

TEST(Stage3Orbit, EyeRisesWhileTheHorizontalDistanceStays)
{
    SceneryKit kit;
    CreateScenery(2);
    Stage3SceneryData& s = Stage3Scenery;
    s.radius = 500;
    s.elevation = 1.3463969f;
    s.azimuth = 2;
    DrawSceneryFrame();
    const std::vector<KitModelRender> renders = RendersOfFrame(kit.Record(), KitFrameNumber());
    ASSERT_EQ(renders.size(), 2u);
    const KitVector3 eye = renders[0].camera.eye;
    // The elevation does not shorten x and z: they stay on a circle of the full radius, about
    // (-208, 455), while y alone follows the elevation, to about 487.
    EXPECT_FLOAT_EQ(eye.x, static_cast<float>(500 * std::cos(2.0)));
    EXPECT_FLOAT_EQ(eye.y, static_cast<float>(500 * std::sin(static_cast<double>(1.3463969f))));
    EXPECT_FLOAT_EQ(eye.z, static_cast<float>(500 * std::sin(2.0)));
    EXPECT_EQ(renders[0].kind, KitModelKind::HeightField);
    EXPECT_EQ(RenderPosition(renders[0]), (KitVector3{0, 0, 0}));
    const KitVector3 sky = RenderPosition(renders[1]);
    // The sky stands across the centre from the eye, at 490 along the same azimuth, with its
    // height fixed at 300.
    EXPECT_FLOAT_EQ(sky.x, static_cast<float>(-490 * std::cos(2.0)));
    EXPECT_FLOAT_EQ(sky.y, 300.0f);
    EXPECT_FLOAT_EQ(sky.z, static_cast<float>(-490 * std::sin(2.0)));
}

TEST(Stage3Modes, EachModeDrawsItsViewAndEveryModeAdvances)
{
    struct Case {
        int32_t mode;
        size_t renders;
        const char* first;  // texture of the first render
    };
    const Case cases[] = {
        {STAGE3_ORBIT, 2, "gf\\3dbg.dat|st03_skin"},
        {STAGE3_FLAT, 1, "gf\\3dbg.dat|st03_skin"},
        {2, 0, ""},
        {-1, 0, ""},
    };
    for (const Case& c : cases) {
        SceneryKit kit;
        CreateScenery(2);
        Stage3SceneryData& s = Stage3Scenery;
        s.mode = c.mode;
        s.radiusStep = -2;
        s.radiusTarget = 500;
        DrawSceneryFrame();
        const std::vector<KitModelRender> renders = RendersOfFrame(kit.Record(), KitFrameNumber());
        ASSERT_EQ(renders.size(), c.renders) << c.mode;
        if (!renders.empty()) {
            EXPECT_EQ(renders[0].meshes[0].textureName, c.first) << c.mode;
        }
        if (c.mode == STAGE3_FLAT) {
            EXPECT_EQ(renders[0].kind, KitModelKind::PlaneXZ);
            // The plane is drawn at minus the scroll, which was still -500 when the frame drew;
            // the step of 0.1 comes afterwards.
            EXPECT_EQ(RenderPosition(renders[0]), (KitVector3{500, 0, 0}));
            EXPECT_EQ(renders[0].camera.eye, (KitVector3{0, 50, -800}));
            EXPECT_EQ(renders[0].meshes[0].lightType, KIT_LIGHT_VERTEX);
        }
        // Modes 2 and -1 draw nothing but must reach the same values as the two views, so the step
        // cannot depend on the mode.
        EXPECT_FLOAT_EQ(s.azimuth, 0.51f) << c.mode;
        EXPECT_EQ(s.radius, 1498.0f) << c.mode;
        EXPECT_FLOAT_EQ(s.scroll, -499.9f) << c.mode;
        // Paused: still drawn, not advanced.
        DrawSceneryFrame(false);
        EXPECT_EQ(RendersOfFrame(kit.Record(), KitFrameNumber()).size(), c.renders) << c.mode;
        EXPECT_EQ(s.radius, 1498.0f) << c.mode;
    }
}

}  // namespace
