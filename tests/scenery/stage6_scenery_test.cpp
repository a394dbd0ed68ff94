// The stage-6 background: the tunnel's faces, sway and yaw, and the rival's
// second sheet.
#include "scenery/stage6_scenery.h"

#include <gtest/gtest.h>

#include "scenery_frames.h"
#include "stage/shots/energy_shots.h"
#include "stage/stage_scene.h"
#include "support/stage_start.h"

namespace {

TEST(Stage6Tunnel, FaceBySpeed)
{
    struct Case {
        float speed;
        const char* face;
    };
    const Case cases[] = {
        {4.0f, "gf\\3dbg.dat|st06_wall"},
        {3.0001f, "gf\\3dbg.dat|st06_wall"},
        {3.0f, "gf\\3dbg.dat|st06_wall2"},
        {0.5f, "gf\\3dbg.dat|st06_wall2"},  // pattern 88's
    };
    for (const Case& c : cases) {
        SceneryKit kit;
        CreateScenery(5);
        Stage6Scenery.speed = c.speed;
        Stage6Scenery.scroll = 10;
        DrawSceneryFrame();
        const std::vector<KitModelRender> renders = RendersOfFrame(kit.Record(), KitFrameNumber());
        ASSERT_EQ(renders.size(), 4u) << c.speed;
        const KitVector3 places[4] = {{-10, -100, 0}, {-10, 100, 0}, {-10, 0, -100}, {-10, 0, 100}};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(renders[i].meshes[0].textureName, c.face) << c.speed;
            EXPECT_EQ(RenderPosition(renders[i]), places[i]) << c.speed << " face " << i;
        }
        // The walls are the floor's plane turned 90 degrees about x: their
        // normal (the plane's y axis) lies along z.
        EXPECT_NEAR(renders[2].world.m[1][2], 1.0f, 1e-6) << c.speed;
        EXPECT_NEAR(renders[0].world.m[1][1], 1.0f, 1e-6) << c.speed;
        EXPECT_FLOAT_EQ(Stage6Scenery.scroll, 10 + c.speed) << c.speed;
    }
}

TEST(Stage6Sway, StopsLevelOrWrapsOn)
{
    struct Case {
        const char* name;
        int32_t swayOn;
        float phase;
    };
    const Case cases[] = {
        {"cleared at 0.1", 0, 0.1f},
        {"running", 1, 0.1f},
        {"cleared at rest", 0, 0},
    };
    for (const Case& c : cases) {
        SceneryKit kit;
        kit.Video().SetRecording(false);
        CreateScenery(5);
        Stage6SceneryData& s = Stage6Scenery;
        s.swayOn = c.swayOn;
        s.swayPhase = c.phase;
        int wrappedAt = -1;
        for (int update = 1; update <= 2000 && wrappedAt < 0; ++update) {
            const float before = s.swayPhase;
            DrawSceneryFrame();
            if (s.swayPhase < before) wrappedAt = update;
        }
        if (c.phase == 0) {
            EXPECT_EQ(wrappedAt, -1) << c.name;
            EXPECT_EQ(s.swayPhase, 0.0f) << c.name;
            continue;
        }
        // (2 pi - 0.1) / 0.008: the cycle ends after about 770 updates.
        EXPECT_GT(wrappedAt, 765) << c.name;
        EXPECT_LT(wrappedAt, 780) << c.name;
        if (c.swayOn) {
            EXPECT_GT(s.swayPhase, 0.0f) << c.name;
            EXPECT_LT(s.swayPhase, 0.008f) << c.name;
            for (int i = 0; i < 10; ++i) DrawSceneryFrame();
            EXPECT_GT(s.swayPhase, 0.08f) << c.name;
        } else {
            EXPECT_EQ(s.swayPhase, 0.0f) << c.name;  // exactly level, and still
            for (int i = 0; i < 10; ++i) DrawSceneryFrame();
            EXPECT_EQ(s.swayPhase, 0.0f) << c.name;
        }
    }
}

TEST(Stage6Yaw, RestsWithinAStepAtOrBelowItsTarget)
{
    struct Case {
        float from;
        float target;
    };
    // The create's turn along the tunnel; patterns 60 and 88 back to the
    // wall; the script's turn the other way.
    const Case cases[] = {{0, 1.5707964f}, {1.5707964f, 0}, {0, -1.5707964f}};
    for (const Case& c : cases) {
        SceneryKit kit;
        kit.Video().SetRecording(false);
        CreateScenery(5);
        Stage6Scenery.yaw = c.from;
        Stage6Scenery.yawTarget = c.target;
        for (int i = 0; i < 400; ++i) DrawSceneryFrame();
        const float rested = Stage6Scenery.yaw;
        EXPECT_LE(rested, c.target) << c.from << " to " << c.target;
        EXPECT_GT(rested, c.target - 0.008f) << c.from << " to " << c.target;
        DrawSceneryFrame();
        EXPECT_EQ(Stage6Scenery.yaw, rested) << c.from << " to " << c.target;
    }
}

TEST(Stage6Sheet, LoadedByTheCreateAndClearedByTheRelease)
{
    SceneryKit kit;
    CreateScenery(5);
    const KitTexture sheet = Stage6Scenery.Harvo2Sheet;
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(IsTextureLoaded(sheet));
    EXPECT_EQ(Kit().textures.Find(sheet.id)->name, "gf\\enemy.dat|harvo2");
    ReleaseStageScenery();
    EXPECT_FALSE(Stage6Scenery.Harvo2Sheet);
    EXPECT_EQ(Kit().textures.Find(sheet.id), nullptr);
}

// The shot kinds of the stage-6 rival take their cells from the sheet the
// background owns: drawn from it while the stage runs, not after its
// release.
TEST(Stage6Sheet, RivalShotsDrawFromItWhileItExists)
{
    SceneryKit kit;
    EnterStage(5, MODE_PRACTICE, DIFFICULTY_NORMAL);
    FramePump();
    StageScene();
    const int32_t slot = SpawnShot(351, 320, 240, 0, 1000, 0, -1);
    ASSERT_GE(slot, 0);
    for (int i = 0; i < 10; ++i) UpdateShots();  // grown past nothing
    kit.Record().draws.clear();
    DrawShot(slot);
    ASSERT_EQ(kit.Draws().size(), 1u);
    EXPECT_EQ(kit.Draws()[0].name, "gf\\enemy.dat|harvo2");
    EXPECT_TRUE(kit.Draws()[0].loaded);

    StageRelease();
    kit.Record().draws.clear();
    DrawShot(slot);
    EXPECT_TRUE(kit.Draws().empty());
}

}  // namespace
