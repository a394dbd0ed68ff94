// The stage-1 background: the lens flare and the camera's sways.
#include "scenery/stage1_scenery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "scenery_frames.h"

namespace {

TEST(Stage1Flare, AlphaByTheSunsHeight)
{
    struct Case {
        float y;
        int quads;
        uint32_t alpha;
    };
    // Drawing and visibility are separate edges: at -99.9 and -99.01 all five quads are built
    // although their alpha still truncates to 0, and only -99 reaches 1.
    const Case cases[] = {
        {-300, 0, 0}, {-100, 0, 0},    {-99.9f, 5, 0}, {-99.01f, 5, 0}, {-99, 5, 1},
        {-37, 5, 63}, {-36.5f, 5, 63}, {-36, 5, 64},   {240, 5, 64},    {1e30f, 5, 64},
    };
    for (const Case& c : cases) {
        LensFlareQuad quads[LENS_FLARE_QUADS];
        ASSERT_EQ(BuildLensFlare(KitPoint{320, c.y}, quads), c.quads) << c.y;
        for (int i = 0; i < c.quads; ++i) EXPECT_EQ(quads[i].color, c.alpha << 24 | 0xFFFFFFu) << c.y;
    }
}

// For the first quad, x is (320 - 100.25) * 2 + 100.25 = 539.75, cut to 539, and y is 429.75, cut
// to 429. Its half size of 128 then gives 411 to 667 and 301 to 557.
TEST(Stage1Flare, FiveQuadsOnTheLineThroughTheCentre)
{
    // Sun at (100.25, 50.25): centres trunc((320 - x) f + x), trunc((240 -
    // y) f + y) for f 2, 1.8, 1.4, 0.9, 0.6.
    const LensFlareQuad expected[LENS_FLARE_QUADS] = {
        {{411, 301, 667, 557}, {0, 128, 127, 255}, 0x40FFFFFFu},
        {{447, 343, 543, 439}, {192, 64, 255, 127}, 0x40FFFFFFu},
        {{383, 291, 431, 339}, {128, 0, 191, 63}, 0x40FFFFFFu},
        {{234, 157, 362, 285}, {128, 64, 191, 127}, 0x40FFFFFFu},
        {{136, 68, 328, 260}, {128, 128, 255, 255}, 0x40FFFFFFu},
    };
    LensFlareQuad quads[LENS_FLARE_QUADS];
    ASSERT_EQ(BuildLensFlare(KitPoint{100.25f, 50.25f}, quads), LENS_FLARE_QUADS);
    for (int i = 0; i < LENS_FLARE_QUADS; ++i) {
        EXPECT_EQ(quads[i].dst, expected[i].dst) << i;
        EXPECT_EQ(quads[i].src, expected[i].src) << i;
        EXPECT_EQ(quads[i].color, expected[i].color) << i;
    }
    // Centres truncate toward zero: (320 - 700.5) x 2 + 700.5 = -60.5.
    ASSERT_EQ(BuildLensFlare(KitPoint{700.5f, 240}, quads), LENS_FLARE_QUADS);
    // Rounding down would give -61 instead of -60, so it takes a negative centre to tell the two
    // roundings apart.
    EXPECT_EQ(quads[0].dst.left, -60 - 128);
}

// Converting a float outside the int range is undefined in C++, so a finite but distant sun must
// still give usable rectangles, while an infinite or NaN coordinate on either axis must give no
// quads.
TEST(Stage1Flare, FarOffSunsStayInRangeAndOffTheScreen)
{
    const float huge = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        KitPoint sun;
        int quads;
    };
    // The largest float overflows to infinity once the factor 2 is applied, whereas 3e9 stays
    // finite in float but lies beyond a 32-bit int. An infinite y also passes a plain test for y
    // above -100, so height alone cannot reject it.
    const Case cases[] = {
        {{huge, 100}, 5}, {{-huge, 100}, 5}, {{320, huge}, 5}, {{-3e9f, 3e9f}, 5},
        {{inf, 100}, 0},  {{320, inf}, 0},   {{nan, 100}, 0},  {{320, nan}, 0},
    };
    for (const Case& c : cases) {
        LensFlareQuad quads[LENS_FLARE_QUADS];
        ASSERT_EQ(BuildLensFlare(c.sun, quads), c.quads) << c.sun.x << ", " << c.sun.y;
        for (int i = 0; i < c.quads; ++i) {
            const KitRect& d = quads[i].dst;
            // One side is enough: the sun at (320, huge) keeps its quads centred in x and leaves
            // the screen only vertically.
            const bool offScreen = d.right < 0 || d.left > 640 || d.bottom < 0 || d.top > 480;
            EXPECT_TRUE(offScreen) << c.sun.x << ", " << c.sun.y << " quad " << i;
            // Limiting each edge on its own could squash a quad, so width and height must still
            // match far outside the screen.
            EXPECT_EQ(d.right - d.left, d.bottom - d.top);
        }
    }
}

TEST(Stage1Flare, OneFrameThroughTheRealProjection)
{
    SceneryKit kit;
    CreateScenery(0);
    DrawSceneryFrame();
    // The camera at (0, 50, -800) looks at the origin, pitched up by 0.4
    // (base -0.6 plus 0.2): the sun at (0, 500, 5) shows straight above the
    // centre.
    const double viewUp = std::atan2(50.0, 800.0) * -1 + 0.4;
    const double sunUp = std::atan2(450.0, 805.0);
    // Half the vertical view, 15 degrees, spans 240 pixels. The view points up by about 0.338 and
    // the sun stands at about 0.510, so the sun lands near y = 84, high enough for the full alpha
    // of 0x40.
    const double sunY = 240 - std::tan(sunUp - viewUp) / std::tan(15 * M_PI / 180) * 240;
    const int frame = KitFrameNumber();
    const std::vector<KitDrawRecord> flare = DrawsOfFrame(kit.Record(), frame, "gf\\3dbg.dat|st01_lens");
    ASSERT_EQ(flare.size(), 5u);
    LensFlareQuad expected[LENS_FLARE_QUADS];
    ASSERT_EQ(BuildLensFlare(KitPoint{320, static_cast<float>(sunY)}, expected), 5);
    for (size_t i = 0; i < flare.size(); ++i) {
        const KitDrawRecord& d = flare[i];
        EXPECT_EQ(d.blend, KIT_BLEND_ADD) << i;
        EXPECT_EQ(d.depth, 0.0f) << i;
        EXPECT_FALSE(d.states.fog) << i;
        EXPECT_TRUE(d.loaded) << i;
        EXPECT_EQ(d.color, 0x40FFFFFFu) << i;
        EXPECT_EQ(d.src, expected[i].src) << i;
        // An error in the sun's y reaches a centre multiplied by 1 - f, at most 1 in size, and
        // truncation can shift it by another pixel. The size compared below is exact because
        // truncation moves the whole quad.
        EXPECT_NEAR(d.dst.left, expected[i].dst.left, 2) << i;
        EXPECT_NEAR(d.dst.top, expected[i].dst.top, 2) << i;
        EXPECT_EQ(d.dst.right - d.dst.left, expected[i].dst.right - expected[i].dst.left) << i;
    }
    // The sun went in additively, and blend 1 was back for the planes.
    const std::vector<KitModelRender> renders = RendersOfFrame(kit.Record(), frame);
    ASSERT_EQ(renders.size(), 4u);
    EXPECT_EQ(renders[1].kind, KitModelKind::Billboard);
    EXPECT_EQ(renders[1].states.blendType, KIT_BLEND_ADD);
    EXPECT_EQ(renders[2].states.blendType, KIT_BLEND_ALPHA);
    EXPECT_EQ(GetRenderStates().blendType, KIT_BLEND_ALPHA);

    // A camera pitched far down sees the sun above the screen's top.
    Stage1Scenery.pitchBase = 1.0f;
    DrawSceneryFrame();
    EXPECT_TRUE(DrawsOfFrame(kit.Record(), KitFrameNumber(), "gf\\3dbg.dat|st01_lens").empty());
}

TEST(Stage1Sway, PitchHoldsUntilTheScriptRaisesIt)
{
    SceneryKit kit;
    kit.Video().SetRecording(false);
    CreateScenery(0);
    StageEventFlags = 0;
    for (int i = 0; i < 600; ++i) DrawSceneryFrame();
    EXPECT_EQ(Stage1Scenery.phase1, 0.0f);  // the pitch stays exactly pitchBase + 0.2
    EXPECT_EQ(Stage1Scenery.pitchBase, -0.6f);
    EXPECT_EQ(StageEventFlags, 0);

    // From bit 0x20 on, steps of 0.005 bring the base to 0 in about 120
    // updates: in f32 the 120th leaves it just below 0, so the 121st gets
    // there. That update sets 0x10, and only the next one moves phase1.
    StageEventFlags = STAGE1_PITCH_RISING;
    // Stays -1 if the flag never comes, so the bounded loop ends and the check below fails instead
    // of hanging.
    int raisedAt = -1;
    for (int i = 1; i <= 200 && raisedAt < 0; ++i) {
        DrawSceneryFrame();
        if (StageEventFlags & STAGE1_PITCH_RAISED) raisedAt = i;
    }
    EXPECT_EQ(raisedAt, 121);
    // Exactly 0: a full step from just below 0 would overshoot to nearly 0.005, so the last step
    // has to be cut at 0.
    EXPECT_EQ(Stage1Scenery.pitchBase, 0.0f);
    EXPECT_EQ(Stage1Scenery.phase1, 0.0f);
    DrawSceneryFrame();
    EXPECT_FLOAT_EQ(Stage1Scenery.phase1, 0.004f);

    // Paused frames (no update chain ran) move nothing.
    const Stage1SceneryData before = Stage1Scenery;
    for (int i = 0; i < 30; ++i) DrawSceneryFrame(false);
    EXPECT_EQ(Stage1Scenery.phase1, before.phase1);
    EXPECT_EQ(Stage1Scenery.scroll, before.scroll);
}

// With the rival the sway widens once, to 0.8 after the first cycle, and stays at 0.5 after the
// later ones; without it each cycle ends at 0.3.
TEST(Stage1Sway, AmplitudeAfterEachCycle)
{
    struct Case {
        const char* name;
        bool rival;
        float amplitudes[3];  // after the first, second and third cycle
    };
    const Case cases[] = {
        {"the rival came", true, {0.8f, 0.5f, 0.5f}},
        {"no rival", false, {0.3f, 0.3f, 0.3f}},
    };
    for (const Case& c : cases) {
        SceneryKit kit;
        kit.Video().SetRecording(false);
        CreateScenery(0);
        // Setting the raised bit directly skips the 121 updates of the rise, so phase1 advances
        // from the first frame.
        StageEventFlags = STAGE1_PITCH_RAISED | (c.rival ? STAGE1_RIVAL_IN : 0);
        for (int cycle = 0; cycle < 3; ++cycle) {
            float last = Stage1Scenery.phase1;
            int updates = 0;
            do {
                last = Stage1Scenery.phase1;
                DrawSceneryFrame();
                // A cycle ends when phase1 drops below its value before the update, and the limit
                // of 2000 stops the loop if it never wraps. The amplitude is read right after that
                // update, so it must change together with the wrap.
                updates += 1;
            } while (Stage1Scenery.phase1 >= last && updates < 2000);
            EXPECT_GT(updates, 1500) << c.name << " cycle " << cycle;  // about 2 pi / 0.004
            EXPECT_LT(updates, 1600) << c.name << " cycle " << cycle;
            EXPECT_EQ(Stage1Scenery.amplitude, c.amplitudes[cycle]) << c.name << " cycle " << cycle;
        }
        EXPECT_EQ((StageEventFlags & STAGE1_SWAY_WIDENED) != 0, c.rival) << c.name;
    }
}

TEST(Stage1Sway, YawSwayFollowsTheScriptsStep)
{
    SceneryKit kit;
    kit.Video().SetRecording(false);
    CreateScenery(0);
    for (int i = 0; i < 10; ++i) DrawSceneryFrame();
    EXPECT_EQ(Stage1Scenery.phase2, 0.0f);
    Stage1Scenery.yawStep = 0.006f;  // the script, with the rival
    int wrappedAt = -1;
    for (int i = 1; i <= 1200 && wrappedAt < 0; ++i) {
        DrawSceneryFrame();
        // The first update leaves phase2 at exactly 0.006, which is not below the step, so only a
        // wrap can satisfy this: 1048 steps make 6.288, leaving about 0.005 past 2 pi.
        if (Stage1Scenery.phase2 < 0.006f) wrappedAt = i;
    }
    EXPECT_GT(wrappedAt, 1040);  // 2 pi / 0.006 is about 1047
    EXPECT_LT(wrappedAt, 1050);
}

}  // namespace
