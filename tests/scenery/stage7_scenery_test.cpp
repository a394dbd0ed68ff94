// The stage-7 background: its stars, the states it draws, the common update
// and the state-2 camera's modes.
#include "scenery/stage7_scenery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "scenery_frames.h"
#include "stage/stage_scene.h"
#include "support/stage_start.h"

namespace {

// Checks the stage-7 background through its global Stage7Scenery: what the create resets, how the
// stars come from the random generator, what a state draws and how the values move from frame to
// frame. Most tests build a kit, call CreateScenery(6), overwrite a few fields and run frames with
// DrawSceneryFrame; the writes must follow the create, which clears them. The star test goes
// through EnterStage and StageInit instead, because the seeding belongs to the stage's start. A
// frame draws first and steps after, so its renders show the values from before the step.
TEST(Stage7Create, ModelsInTheirOrderAndTheCarriedValuesCleared)
{
    SceneryKit kit;
    Stage7SceneryData& s = Stage7Scenery;
    // What an earlier play of the stage left.
    s.corridorScroll = 120;
    s.corridorYaw = 1.5707964f;
    s.yawPhase = 2;
    s.pitchPhase = 4.712389f;
    s.rotationMode = STAGE7_CAMERA_RETURN;
    s.eyeZ = 400;
    s.orbitAngle = 1;
    s.orbitStep = 0.0005f;
    s.eyeY = 150;
    s.cloudOffset = 12;
    s.ufoDistance = 3;
    s.swordY = 4;
    s.counter = 2400;
    s.state = 30;
    s.ringAngle = 5;
    s.cameraHeight = 100;
    s.cameraTarget = 100;
    CreateScenery(6);
    const uint32_t order[] = {s.sealSphere.id,  s.blockCube.id, s.wallPlane.id,     s.cloudPlane.id,
                              s.cloudPlane2.id, s.skySphere.id, s.moonBillboard.id, s.starBillboard.id};
    // The ids grow in the order the models are made, so comparing neighbours pins the whole
    // creation order. Swapping two creates makes one pair fail.
    for (size_t i = 1; i < std::size(order); ++i) EXPECT_LT(order[i - 1], order[i]) << i;
    const float numbers[] = {s.ringAngle, s.cameraTarget, s.cameraHeight, s.corridorScroll, s.corridorYaw,
                             s.yawPhase,  s.pitchPhase,   s.eyeZ,         s.orbitAngle,     s.orbitStep,
                             s.eyeY,      s.cloudOffset,  s.ufoDistance,  s.swordY};
    for (size_t i = 0; i < std::size(numbers); ++i) EXPECT_EQ(numbers[i], 0.0f) << i;
    EXPECT_EQ(s.state, STAGE7_SEAL);
    EXPECT_EQ(s.rotationMode, STAGE7_CAMERA_STILL);
    EXPECT_EQ(s.counter, 0);
}

TEST(Stage7Stars, FourHundredDrawsRightAfterTheSeed)
{
    SceneryKit kit;
    EnterStage(6, MODE_PRACTICE, DIFFICULTY_NORMAL);
    StageInit();
    RandomSeed(0);
    for (int i = 0; i < 400; ++i) RandomFloat(0, 1);
    // The generator's state stands for the number of draws: StageInit has to leave it exactly
    // where seed 0 and 400 draws leave it, so one draw more or less shows up here.
    const uint32_t after400 = RandomState();
    StageInit();
    EXPECT_EQ(RandomState(), after400);

    // Star 0 from the first two results: the angle about the axis first.
    RandomSeed(0);
    // Two separate statements keep the order of the draws fixed; as arguments of one call they
    // could be evaluated in either order. The range is -3 pi / 4 to -pi / 4, where the sine is
    // negative, which puts the stars on the negative z side.
    const double around = RandomFloat(-2.3561945f, -0.78539819f);
    const double up = RandomFloat(0.3f, 1.5f);
    EXPECT_FLOAT_EQ(Stage7Scenery.stars[0].x, static_cast<float>(600 * std::cos(around)));
    EXPECT_FLOAT_EQ(Stage7Scenery.stars[0].y, static_cast<float>(700 * std::sin(up)));
    EXPECT_FLOAT_EQ(Stage7Scenery.stars[0].z, static_cast<float>(600 * std::sin(around)));

    Stage7Star first[STAGE7_STAR_COUNT];
    // Copied out because the next StageInit fills the same array again.
    std::memcpy(first, Stage7Scenery.stars, sizeof first);
    for (const Stage7Star& star : first) {
        // The height angle does not shorten x and z, so a star keeps 600 from the axis however
        // high it stands. Its height runs from 700 * sin(0.3), about 207, to 700 * sin(1.5), about
        // 698.
        EXPECT_NEAR(std::hypot(star.x, star.z), 600, 1e-3);
        EXPECT_LT(star.z, 0.0f);
        EXPECT_GE(star.y, 700 * std::sin(0.3) - 1e-3);
        EXPECT_LE(star.y, 700 * std::sin(1.5) + 1e-3);
    }
    // Another start draws the same sky.
    StageRelease();
    EnterStage(6, MODE_PRACTICE, DIFFICULTY_NORMAL);
    StageInit();
    // Compares bytes, not values within a tolerance: the second start must repeat the stars to the
    // last bit.
    EXPECT_EQ(std::memcmp(first, Stage7Scenery.stars, sizeof first), 0);

    // The frames of states 0 to 2 draw no number, advancing or not.
    const uint32_t before = RandomState();
    for (int32_t state : {STAGE7_SEAL, STAGE7_CORRIDOR, STAGE7_NIGHT_SKY}) {
        Stage7Scenery.state = state;
        // The state's number also serves as the camera mode, so the loop covers modes 0 to 2 along
        // with the three states.
        Stage7Scenery.rotationMode = state;
        // Even frames advance and odd ones are paused, 25 of each per state.
        for (int i = 0; i < 50; ++i) DrawSceneryFrame(i % 2 == 0);
    }
    EXPECT_EQ(RandomState(), before);
}

TEST(Stage7Draw, EachStateDrawsItsViewAndAllRunTheCommonUpdate)
{
    struct Case {
        int32_t state;
        size_t renders;
        const char* first;
    };
    const Case cases[] = {
        {STAGE7_SEAL, 57, "gf\\3dbg.dat|st07_seal"},
        {STAGE7_CORRIDOR, 4, "gf\\3dbg.dat|st07_wall"},
        {STAGE7_NIGHT_SKY, 4, "gf\\3dbg.dat|st07_sky"},
        {-1, 0, ""},
        {3, 0, ""},
        {11, 0, ""},
        {31, 0, ""},
    };
    for (const Case& c : cases) {
        SceneryKit kit;
        CreateScenery(6);
        Stage7SceneryData& s = Stage7Scenery;
        s.state = c.state;
        // A value other than 0 makes the scroll visible in the renders: the planes below stand at
        // x = -20, and the step then takes the field to 24.
        s.corridorScroll = 20;
        DrawSceneryFrame();
        const std::vector<KitModelRender> renders = RendersOfFrame(kit.Record(), KitFrameNumber());
        ASSERT_EQ(renders.size(), c.renders) << c.state;
        if (!renders.empty()) {
            EXPECT_EQ(renders[0].meshes[0].textureName, c.first) << c.state;
        }
        if (c.state == STAGE7_CORRIDOR) {
            EXPECT_EQ(RenderPosition(renders[0]), (KitVector3{-20, -100, 0}));
            EXPECT_EQ(RenderPosition(renders[3]), (KitVector3{-20, 0, 100}));
            EXPECT_EQ(renders[0].camera.eye, (KitVector3{0, 0, -10}));
        }
        if (c.state == STAGE7_NIGHT_SKY) {
            EXPECT_EQ(renders[0].camera.eye, (KitVector3{0, 10, -100}));
            EXPECT_EQ(RenderPosition(renders[1]), (KitVector3{-20, -50, 0}));
            EXPECT_EQ(renders[2].meshes[0].textureName, "gf\\3dbg.dat|st01_clowd");
            EXPECT_EQ(RenderPosition(renders[2]), (KitVector3{-20, -10, 0}));
            EXPECT_EQ(renders[3].meshes[0].textureName, "gf\\3dbg.dat|st07_moon");
            EXPECT_EQ(RenderPosition(renders[3]), (KitVector3{0, 150, 200}));
            // The moon is drawn additively. The blend type must be back at alpha once the frame
            // ends, or whatever is drawn next would inherit it.
            EXPECT_EQ(renders[3].states.blendType, KIT_BLEND_ADD);
            EXPECT_EQ(renders[1].states.blendType, KIT_BLEND_ALPHA);
            EXPECT_EQ(GetRenderStates().blendType, KIT_BLEND_ALPHA);
        }
        // The create left the angle at 0, so this is a single step. States that draw nothing must
        // take it too.
        EXPECT_FLOAT_EQ(s.ringAngle, 0.001f) << c.state;
        EXPECT_EQ(s.corridorScroll, 24.0f) << c.state;
    }
}

TEST(Stage7Update, CorridorAndLookHeight)
{
    SceneryKit kit;
    kit.Video().SetRecording(false);
    CreateScenery(6);
    Stage7SceneryData& s = Stage7Scenery;
    // State 0: the corridor's yaw turns unseen; the look height follows the
    // opening actor's target by 0.15.
    s.cameraTarget = 100;
    for (int i = 0; i < 10; ++i) DrawSceneryFrame();
    EXPECT_FLOAT_EQ(s.corridorYaw, 0.1f);
    EXPECT_EQ(s.corridorScroll, 40.0f);
    EXPECT_FLOAT_EQ(s.cameraHeight, 1.5f);
    // 100 / 0.15 is about 667 steps, so 1010 frames are more than enough. The height may come to
    // rest on either side of the target, hence the check of one step both ways.
    for (int i = 0; i < 1000; ++i) DrawSceneryFrame();
    EXPECT_GE(s.cameraHeight, 100 - 0.15f);
    EXPECT_LE(s.cameraHeight, 100 + 0.15f);
    // The opening actor's end: state 1 with the yaw at 0 scrolls by 4 until
    // pattern 122 turns it, then by 6; the wall loses 400 above 200.
    s.state = STAGE7_CORRIDOR;
    s.corridorYaw = 0;
    s.corridorScroll = 0;
    DrawSceneryFrame();
    EXPECT_EQ(s.corridorScroll, 4.0f);
    EXPECT_EQ(s.corridorYaw, 0.0f);
    // A yaw other than 0 is what switches the scroll from 4 to 6; in state 1 the update leaves the
    // yaw itself as it was set.
    s.corridorYaw = 0.01f;
    DrawSceneryFrame();
    EXPECT_EQ(s.corridorScroll, 10.0f);
    EXPECT_EQ(s.corridorYaw, 0.01f);
    for (int i = 0; i < 32; ++i) DrawSceneryFrame();
    // 31 steps reach 10 + 186 = 196, still within the limit; the 32nd makes 202, which passes 200
    // and becomes -198. These are whole numbers, so the float comparison can be exact.
    EXPECT_EQ(s.corridorScroll, 10.0f + 6 * 32 - 400);
    // State 2: by 4, the yaw left alone.
    s.state = STAGE7_NIGHT_SKY;
    const float scroll = s.corridorScroll;
    DrawSceneryFrame();
    // The yaw is still 0.01 here, yet the step is 4 again: the faster scroll belongs to state 1.
    // From -198 it goes to -194.
    EXPECT_EQ(s.corridorScroll, scroll + 4);
    EXPECT_EQ(s.corridorYaw, 0.01f);
}

TEST(Stage7Camera, RotationModes)
{
    constexpr float PI = 3.1415927f;
    constexpr float HALF_PI = 1.5707964f;
    constexpr float THREE_HALVES_PI = 4.712389f;
    // Which way the phase went on its way back.
    enum Way { ANY, YAW_DOWN, YAW_UP, PITCH_DOWN, PITCH_UP };
    struct Case {
        const char* name;
        int32_t mode;
        float yaw;
        float pitch;
        float yawEnd;
        float pitchEnd;
        Way way;
    };
    const Case cases[] = {
        // Pattern 120's view: still.
        {"still", STAGE7_CAMERA_STILL, 0, -HALF_PI, 0, -HALF_PI, ANY},
        {"unknown mode", 9, 1, 1, 1, 1, ANY},
        // The last rival levels the pitch: it stops at the first value at
        // or above 0.
        {"level", STAGE7_CAMERA_LEVEL, 0, -HALF_PI, 0, 0, ANY},
        // Back to the first view the shorter way; pi itself turns down.
        {"return: yaw at pi", STAGE7_CAMERA_RETURN, PI, THREE_HALVES_PI, 0, THREE_HALVES_PI, YAW_DOWN},
        {"return: yaw above pi", STAGE7_CAMERA_RETURN, PI + 0.01f, THREE_HALVES_PI, 0, THREE_HALVES_PI, YAW_UP},
        // pi / 2 itself turns down to -pi / 2, then stands at 3 pi / 2.
        {"return: pitch at pi / 2", STAGE7_CAMERA_RETURN, 0, HALF_PI, 0, THREE_HALVES_PI, PITCH_DOWN},
        {"return: pitch above pi / 2", STAGE7_CAMERA_RETURN, 0, HALF_PI + 0.01f, 0, THREE_HALVES_PI, PITCH_UP},
    };
    for (const Case& c : cases) {
        SceneryKit kit;
        kit.Video().SetRecording(false);
        CreateScenery(6);
        Stage7SceneryData& s = Stage7Scenery;
        s.state = STAGE7_NIGHT_SKY;
        s.rotationMode = c.mode;
        s.yawPhase = c.yaw;
        s.pitchPhase = c.pitch;
        // Both ways round end at the same value, so the end alone cannot tell them apart. The
        // highest yaw and the lowest pitch, begun at the starting values, record which way the
        // phase went.
        float maxYaw = c.yaw;
        float minPitch = c.pitch;
        for (int i = 0; i < 2000; ++i) {
            DrawSceneryFrame();
            maxYaw = std::max(maxYaw, s.yawPhase);
            minPitch = std::min(minPitch, s.pitchPhase);
        }
        // This mode stops wherever the step first lands at or above 0, so the end is checked as a
        // range. The other cases must match exactly, since a return finishes on the set value
        // itself.
        if (c.mode == STAGE7_CAMERA_LEVEL) {
            EXPECT_GE(s.pitchPhase, 0.0f) << c.name;
            EXPECT_LT(s.pitchPhase, 0.002f) << c.name;
        } else {
            EXPECT_EQ(s.yawPhase, c.yawEnd) << c.name;
            EXPECT_EQ(s.pitchPhase, c.pitchEnd) << c.name;
        }
        switch (c.way) {
            // A maximum equal to the start means the yaw never rose on its way to 0.
            case YAW_DOWN: EXPECT_EQ(maxYaw, c.yaw) << c.name; break;
            // Going up, the yaw has to come close to 2 pi, about 6.283, before it is put to 0.
            case YAW_UP: EXPECT_GT(maxYaw, 6.27f) << c.name; break;
            case PITCH_DOWN:
                // The pitch must come down to about -pi / 2 before it is set to 3 pi / 2. The two
                // are one full turn apart, so the view does not jump.
                EXPECT_LT(minPitch, -HALF_PI + 0.011f) << c.name;
                EXPECT_GT(minPitch, -HALF_PI - 0.011f) << c.name;
                break;
            // A minimum equal to the start means the pitch climbed to 3 pi / 2 without dipping.
            case PITCH_UP: EXPECT_EQ(minPitch, c.pitch) << c.name; break;
            case ANY: break;
        }
    }
}

TEST(Stage7Camera, FreeSwayWraps)
{
    SceneryKit kit;
    kit.Video().SetRecording(false);
    CreateScenery(6);
    Stage7SceneryData& s = Stage7Scenery;
    s.state = STAGE7_NIGHT_SKY;
    s.rotationMode = STAGE7_CAMERA_SWAY;
    s.yawPhase = 6.28f;
    s.pitchPhase = 6.28f;
    DrawSceneryFrame();
    // The wrap takes off 2 pi and keeps the excess: yaw steps by 0.006 to 6.286 and leaves about
    // 0.0028, pitch by 0.004 to 6.284 and leaves about 0.0008. Both exceed the tolerance, so a
    // reset to 0 would fail.
    EXPECT_NEAR(s.yawPhase, 6.286 - 6.2831855, 1e-5);
    EXPECT_NEAR(s.pitchPhase, 6.284 - 6.2831855, 1e-5);
}

}  // namespace
