// The stage-5 background: the flight, the orbit's phases and its camera.
#include "scenery/stage5_scenery.h"

#include <gtest/gtest.h>

#include <cmath>

#include "scenery_frames.h"
#include "stage/stage_scene.h"
#include "support/stage_start.h"

namespace {

// What pattern 69 writes at frame 61 of its object.
void StartStage5Orbit()
{
    Stage5SceneryData& s = Stage5Scenery;
    s.phase = STAGE5_CLOSING_IN;
    s.orbitAngle = 0;
    s.turnSpeed = 0.001f;
    s.height = -50;
    s.radius = 600;
    s.lookAtHeight = 300;
    s.scrollLower = 0;
    s.scrollUpper = 0;
    s.swayAmplitude = 1;
    s.swayPhase = 3.1415927f;
}

TEST(Stage5Phases, FromPattern69ToTheCircling)
{
    SceneryKit kit;
    kit.Video().SetRecording(false);
    CreateScenery(4);
    StartStage5Orbit();
    Stage5SceneryData& s = Stage5Scenery;
    int backingOff = -1;
    for (int update = 1; update <= 801 && backingOff < 0; ++update) {
        DrawSceneryFrame();
        if (s.phase == STAGE5_BACKING_OFF) backingOff = update;
        if (update == 60) {
            EXPECT_GE(s.turnSpeed, 0.002f - 1e-7f);  // 0.00002 a frame from 0.001
            EXPECT_LT(s.turnSpeed, 0.002f + 0.00002f);
        }
    }
    // The update that finds radius at 200 switches to 20 and still runs the
    // rest of row 10 (height and sway), not row 20 (radius stays).
    EXPECT_EQ(backingOff, 801);
    EXPECT_EQ(s.radius, 200.0f);
    EXPECT_EQ(s.height, 350.5f);
    EXPECT_NEAR(s.swayAmplitude, 1 - 801 * 0.001, 1e-4);
    const float speed = s.turnSpeed;
    DrawSceneryFrame();
    EXPECT_EQ(s.radius, 200.5f);  // row 20 from the next update
    EXPECT_FLOAT_EQ(s.height, 350.3f);
    EXPECT_EQ(s.turnSpeed, speed);  // row 20 leaves the speed

    // Backing off sinks to 100, then phase 30 circles at 200 and 200 for
    // good.
    int circling = -1;
    for (int update = 1; update <= 3000; ++update) {
        DrawSceneryFrame();
        if (circling < 0 && s.phase == STAGE5_CIRCLING) circling = update;
    }
    EXPECT_GT(circling, 1200);
    EXPECT_LT(circling, 1300);
    EXPECT_EQ(s.phase, STAGE5_CIRCLING);
    EXPECT_EQ(s.radius, 200.0f);
    EXPECT_GE(s.height, 200.0f);
    EXPECT_LT(s.height, 200.2f);
}

TEST(Stage5Phases, RivalPhaseClosesInSlowly)
{
    SceneryKit kit;
    kit.Video().SetRecording(false);
    CreateScenery(4);
    Stage5SceneryData& s = Stage5Scenery;
    s.phase = STAGE5_RIVAL;
    s.turnSpeed = 0.002f;
    s.radius = 200;
    s.height = 200;
    for (int i = 0; i < 100; ++i) DrawSceneryFrame();
    EXPECT_NEAR(s.radius, 199, 1e-3);
    EXPECT_NEAR(s.height, 202.5, 1e-3);
    EXPECT_NEAR(s.orbitAngle, 0.2, 1e-4);
}

TEST(Stage5Draw, FlightOrOrbitByPhase)
{
    struct Case {
        int32_t phase;
        std::vector<const char*> textures;
    };
    const Case cases[] = {
        {STAGE5_FLIGHT, {"gf\\3dbg.dat|st05_clowd", "gf\\3dbg.dat|st05_clowd"}},
        // A phase of no row draws the orbit view; only the common values
        // move.
        {7, {"gf\\3dbg.dat|st05_sky", "gf\\3dbg.dat|ufo_hull", "gf\\3dbg.dat|st05_clowd"}},
    };
    for (const Case& c : cases) {
        SceneryKit kit;
        CreateScenery(4);
        Stage5SceneryData& s = Stage5Scenery;
        s.phase = c.phase;
        s.turnSpeed = 0.001f;
        s.radius = 400;
        s.height = 100;
        s.lookAtHeight = 300;
        s.scrollLower = 10;
        s.scrollUpper = 20;
        s.cloudOffset = 30;
        DrawSceneryFrame();
        const std::vector<KitModelRender> renders = RendersOfFrame(kit.Record(), KitFrameNumber());
        ASSERT_EQ(renders.size(), c.textures.size()) << c.phase;
        for (size_t i = 0; i < renders.size(); ++i) {
            EXPECT_EQ(renders[i].meshes[0].textureName, c.textures[i]) << c.phase << " " << i;
        }
        if (c.phase == STAGE5_FLIGHT) {
            EXPECT_EQ(renders[0].camera.eye, (KitVector3{0, -40, 10}));
            EXPECT_EQ(RenderPosition(renders[0]), (KitVector3{-10, 0, 0}));
            EXPECT_EQ(RenderPosition(renders[1]), (KitVector3{-20, 50, 0}));
        } else {
            EXPECT_EQ(renders[0].camera.eye, (KitVector3{400, 100, 0}));
            EXPECT_EQ(RenderPosition(renders[0]), (KitVector3{0, 0, 0}));
            EXPECT_EQ(RenderPosition(renders[1]), (KitVector3{0, 300, 0}));
            EXPECT_EQ(renders[1].world.m[0][0], 0.5f);  // half size
            EXPECT_EQ(RenderPosition(renders[2]), (KitVector3{30, 0, 0}));
        }
        EXPECT_EQ(s.orbitAngle, 0.0f) << c.phase;
        EXPECT_EQ(s.radius, 400.0f) << c.phase;
        EXPECT_EQ(s.scrollLower, 12.5f) << c.phase;
        EXPECT_EQ(s.scrollUpper, 25.0f) << c.phase;
        EXPECT_EQ(s.cloudOffset, 30.5f) << c.phase;
        EXPECT_FLOAT_EQ(s.swayPhase, 0.0025f) << c.phase;
    }
}

bool Finite(const KitMatrix& m)
{
    for (const auto& row : m.m) {
        for (float v : row) {
            if (!std::isfinite(v)) return false;
        }
    }
    return true;
}

// Phase 40 without pattern 69 puts the eye on the point it looks at, then
// straight above it: no view can be built from either, and none of it may
// reach a matrix.
TEST(Stage5Camera, RivalPhaseFromTheStartStaysFinite)
{
    SceneryKit kit;
    CreateScenery(4);
    Stage5Scenery.phase = STAGE5_RIVAL;
    for (int i = 0; i < 600; ++i) DrawSceneryFrame();
    EXPECT_NEAR(Stage5Scenery.height, 15.0, 1e-3);
    ASSERT_EQ(kit.Record().renders.size(), 600u * 3u);
    for (const KitModelRender& r : kit.Record().renders) {
        ASSERT_TRUE(Finite(r.world)) << r.frame;
        ASSERT_TRUE(Finite(r.camera.view)) << r.frame;
        ASSERT_TRUE(Finite(r.camera.projection)) << r.frame;
        ASSERT_TRUE(std::isfinite(r.camera.eye.x) && std::isfinite(r.camera.eye.y) && std::isfinite(r.camera.eye.z))
            << r.frame;
    }
}

// A replay watched after a live play, or a retry, starts with the values a
// first play starts with: turnSpeed is the create's too.
TEST(Stage5Camera, EveryPlayStartsWithTurnSpeedZero)
{
    SceneryKit kit;
    for (int play = 0; play < 2; ++play) {
        EnterStage(4, MODE_PRACTICE, DIFFICULTY_NORMAL);
        FramePump();
        StageScene();
        EXPECT_EQ(Stage5Scenery.turnSpeed, 0.0f) << play;
        EXPECT_EQ(Stage5Scenery.phase, STAGE5_FLIGHT) << play;
        StartStage5Orbit();
        for (int i = 0; i < 100; ++i) {
            FramePump();
            StageScene();
        }
        EXPECT_GT(Stage5Scenery.turnSpeed, 0.0015f) << play;  // the orbit ran
        StageRelease();
    }
}

}  // namespace
