// The stage-4 background: the two cloud layers and the camera's roll.
#include "scenery/stage4_scenery.h"

#include <gtest/gtest.h>

#include "scenery_frames.h"

namespace {

TEST(Stage4Roll, RestsWithinAStepAtOrAboveItsTarget)
{
    struct Case {
        float from;
        float target;  // as patterns 93, 94 and 95 set it
    };
    const Case cases[] = {{0, 0.6f}, {0, -0.6f}, {0.6f, 0}, {-0.6f, 0.6f}};
    for (const Case& c : cases) {
        SceneryKit kit;
        kit.Video().SetRecording(false);
        CreateScenery(3);
        Stage4Scenery.roll = c.from;
        Stage4Scenery.rollTarget = c.target;
        for (int i = 0; i < 200; ++i) DrawSceneryFrame();
        const float rested = Stage4Scenery.roll;
        EXPECT_GE(rested, c.target) << c.from << " to " << c.target;
        EXPECT_LT(rested, c.target + 0.01f) << c.from << " to " << c.target;
        DrawSceneryFrame();
        EXPECT_EQ(Stage4Scenery.roll, rested) << c.from << " to " << c.target;
    }
}

TEST(Stage4Clouds, LayersScrollAtTheirSpeeds)
{
    SceneryKit kit;
    CreateScenery(3);
    for (int i = 0; i < 3; ++i) DrawSceneryFrame();
    EXPECT_EQ(Stage4Scenery.scrollLower, -492.5f);
    EXPECT_EQ(Stage4Scenery.scrollUpper, -485.0f);
    EXPECT_FLOAT_EQ(Stage4Scenery.pitchPhase, -0.015f);
    // Drawn where the frame found them: the lower layer at -scrollLower,
    // the upper 50 higher at -scrollUpper.
    const std::vector<KitModelRender> renders = RendersOfFrame(kit.Record(), KitFrameNumber());
    ASSERT_EQ(renders.size(), 2u);
    EXPECT_EQ(RenderPosition(renders[0]), (KitVector3{495, 0, 0}));
    EXPECT_EQ(RenderPosition(renders[1]), (KitVector3{490, 50, 0}));
    EXPECT_EQ(renders[0].camera.eye, (KitVector3{0, 100, -500}));
    // 400 steps of 2.5 bring the lower layer round: above 500 it loses 1000.
    for (int i = 0; i < 397; ++i) DrawSceneryFrame();
    EXPECT_EQ(Stage4Scenery.scrollLower, 500.0f);
    DrawSceneryFrame();
    EXPECT_EQ(Stage4Scenery.scrollLower, -497.5f);
}

}  // namespace
