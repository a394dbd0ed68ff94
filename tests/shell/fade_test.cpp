/*
 * Drives the screen transition through its global FadeState: StartFade sets mode, alpha and step,
 * StepFade moves alpha until the mode falls back to FADE_NONE, and DrawFade turns the current
 * alpha into draw calls that the headless kit records. The drawing tests load the texture first
 * and set alpha by hand after StartFade, which would otherwise overwrite it. Since FadeState
 * outlives a test, each one starts its own transition.
 */
#include "shell/fade.h"

#include <gtest/gtest.h>

#include "kit/kit.h"
#include "support/headless_game.h"

namespace {

// StepFade calls until the transition ends.
int StepsUntilDone()
{
    int steps = 0;
    // The limit ends the loop for a transition that never finishes, such as one with step 0; the
    // caller then sees 1000.
    while (FadeState.mode != FADE_NONE && steps < 1000) {
        StepFade();
        steps += 1;
    }
    return steps;
}

TEST(Fade, StepCountsFollowTheFloatSums)
{
    struct Case {
        float speed;
        int steps;
    };
    // The counts come from adding floats, not from 1 / speed. Fifty steps of 0.02f end just below
    // 1, so a 51st is needed, while twenty steps of 0.05f are enough.
    const Case cases[] = {{0.02f, 51}, {0.01f, 101}, {0.025f, 41}, {0.05f, 20}};
    for (const Case& c : cases) {
        for (uint8_t mode : {FADE_COVER_WIPE, FADE_UNCOVER_WIPE, FADE_UNCOVER, FADE_COVER}) {
            StartFade(mode, c.speed);
            EXPECT_EQ(StepsUntilDone(), c.steps) << "speed " << c.speed << " mode " << int(mode);
        }
    }

    StartFade(FADE_COVER_WIPE, 0.02f);
    for (int i = 0; i < 50; ++i) StepFade();
    EXPECT_EQ(FadeState.mode, FADE_COVER_WIPE);
    EXPECT_LT(FadeState.alpha, 1.0f);
    EXPECT_GT(FadeState.alpha, 0.99f);
    StepFade();
    EXPECT_EQ(FadeState.mode, FADE_NONE);
}

TEST(Fade, StartSetsAlphaAndStepByDirection)
{
    StartFade(FADE_UNCOVER_WIPE, 0.01f);
    EXPECT_EQ(FadeState.alpha, 1.0f);
    EXPECT_EQ(FadeState.step, -0.01f);
    StartFade(FADE_COVER_BLANK_2, 0.05f);
    EXPECT_EQ(FadeState.alpha, 0.0f);
    EXPECT_EQ(FadeState.step, 0.05f);

    // Mode 0 stops at once and leaves alpha and step; so does a mode outside
    // the table, which is stored as it is.
    StepFade();
    // Two steps bring alpha to about 0.1, which is neither start value, so a StartFade that reset
    // it to 0 or 1 would show.
    StepFade();
    float alpha = FadeState.alpha;
    StartFade(FADE_NONE, 0.5f);
    EXPECT_EQ(FadeState.mode, FADE_NONE);
    EXPECT_EQ(FadeState.alpha, alpha);
    EXPECT_EQ(FadeState.step, 0.05f);
    StartFade(9, 0.5f);
    EXPECT_EQ(FadeState.mode, 9);
    EXPECT_EQ(FadeState.alpha, alpha);
    EXPECT_EQ(FadeState.step, 0.05f);
}

TEST(Fade, AlphaKeepsMovingAfterTheEnd)
{
    StartFade(FADE_UNCOVER, 0.05f);
    EXPECT_EQ(StepsUntilDone(), 20);
    float ended = FadeState.alpha;
    EXPECT_LT(ended, 0.0f);
    StepFade();
    StepFade();
    // StepFade adds the step even with no transition running: twice -0.05 here. The comparison
    // allows for float rounding.
    EXPECT_FLOAT_EQ(FadeState.alpha, ended - 0.1f);
    EXPECT_EQ(FadeState.mode, FADE_NONE);
}

TEST(Fade, WholeScreenQuadsUseTheirCell)
{
    HeadlessKit kit;
    LoadFadeTexture();
    struct Case {
        uint8_t mode;
        KitRect source;
    };
    const Case cases[] = {
        {FADE_UNCOVER, {0, 0, 30, 30}}, {FADE_COVER, {0, 0, 30, 30}}, {FADE_UNCOVER_ALT, {32, 0, 62, 30}}};
    for (const Case& c : cases) {
        kit.Record().draws.clear();
        StartFade(c.mode, 0.02f);
        FadeState.alpha = 0.5f;
        DrawFade();
        ASSERT_EQ(kit.Draws().size(), 1u) << int(c.mode);
        const KitDrawRecord& d = kit.Draws()[0];
        EXPECT_STREQ(d.call, "DrawRotate");
        EXPECT_EQ(d.name, "gf\\system.dat|black");
        EXPECT_EQ(d.dst, (KitRect{0, 0, 640, 480}));
        EXPECT_EQ(d.src, c.source);
        EXPECT_EQ(d.angle, 0);
        EXPECT_EQ(d.depth, 0.0f);
        // The cover goes into the top byte of the color, and the other three stay at full white.
        EXPECT_EQ(d.color, 0x7FFFFFFFu);  // trunc(0.5 * 255) = 127
        EXPECT_EQ(d.blend, KIT_BLEND_ALPHA);
    }

    // No transition and the blank modes draw nothing.
    for (uint8_t mode : {FADE_NONE, FADE_COVER_BLANK, FADE_UNCOVER_BLANK, FADE_COVER_BLANK_2}) {
        kit.Record().draws.clear();
        StartFade(mode, 0.02f);
        DrawFade();
        EXPECT_TRUE(kit.Draws().empty()) << int(mode);
    }
}

TEST(Fade, WipeTilesAtHalfCover)
{
    HeadlessKit kit;
    LoadFadeTexture();
    StartFade(FADE_COVER_WIPE, 0.02f);
    FadeState.alpha = 0.5f;
    DrawFade();
    // 16 columns by 12 rows of 40 px cells fill 640 x 480.
    ASSERT_EQ(kit.Draws().size(), 16u * 12u);

    // Row by row from the top, left to right in a row.
    const KitDrawRecord& first = kit.Draws()[0];
    // The expected values fit t = 1.5 * alpha - column / 32, held within 0 and 1. At alpha 0.5,
    // column 0 gets 0.75 and column 15 gets 0.75 - 0.46875 = 0.28125. A tile's side is 40 * t and
    // its turn (1 - t) * 90 degrees.
    EXPECT_EQ(first.dst, (KitRect{5, 5, 35, 35}));  // t 0.75: a 30 px tile around (20, 20)
    EXPECT_EQ(first.src, (KitRect{0, 0, 30, 30}));
    EXPECT_EQ(first.angle, DegreeToAngle(22));  // trunc(0.25 * 90)
    EXPECT_EQ(first.color, 0xBFFFFFFFu);        // trunc(0.75 * 255) = 191
    const KitDrawRecord& lastOfRow = kit.Draws()[15];
    // The edges are cut to whole pixels separately: 620 - 5.625 gives 614 and 620 + 5.625 gives
    // 625.
    EXPECT_EQ(lastOfRow.dst, (KitRect{614, 14, 625, 25}));  // t 0.28125: 11 px around (620, 20)
    EXPECT_EQ(lastOfRow.angle, DegreeToAngle(64));
    EXPECT_EQ(lastOfRow.color, 0x47FFFFFFu);  // trunc(0.28125 * 255) = 71
    EXPECT_EQ(kit.Draws()[16].dst, (KitRect{5, 45, 35, 75}));
    EXPECT_EQ(kit.Draws().back().dst, (KitRect{614, 454, 625, 465}));

    // Uncovering turns the other way; a step of 0 draws no tile.
    kit.Record().draws.clear();
    StartFade(FADE_UNCOVER_WIPE, 0.02f);
    FadeState.alpha = 0.5f;
    DrawFade();
    ASSERT_EQ(kit.Draws().size(), 192u);
    EXPECT_EQ(kit.Draws()[0].angle, DegreeToAngle(-22));
    EXPECT_EQ(kit.Draws()[15].angle, DegreeToAngle(-64));

    kit.Record().draws.clear();
    // The sign of the step tells the direction of turn, and a step of 0 has none, so nothing is
    // drawn although alpha is 0.5.
    StartFade(FADE_UNCOVER_WIPE, 0.0f);
    FadeState.alpha = 0.5f;
    DrawFade();
    EXPECT_TRUE(kit.Draws().empty());
}

TEST(Fade, WipeCoversFromTheLeft)
{
    HeadlessKit kit;
    LoadFadeTexture();
    StartFade(FADE_COVER_WIPE, 0.02f);
    // Column 0 is full from alpha 2/3 on, column 15 from 0.979; below them a
    // column's tiles have size 0 at alpha 0.
    struct Case {
        float alpha;
        int column;
        int32_t side;
    };
    // For 0.67 and column 15, t is 1.005 - 0.46875 = 0.53625, which makes a side of 21. Column 0
    // goes past 1 and is held at the full 40.
    const Case cases[] = {{0.0f, 0, 0}, {0.0f, 15, 0}, {0.67f, 0, 40}, {0.67f, 15, 21}, {0.98f, 15, 40}};
    for (const Case& c : cases) {
        kit.Record().draws.clear();
        FadeState.alpha = c.alpha;
        DrawFade();
        // Tiles of size 0 are still drawn, so the count stays at 192 and the column can serve as
        // index into the first row.
        ASSERT_EQ(kit.Draws().size(), 192u);
        const KitDrawRecord& d = kit.Draws()[static_cast<size_t>(c.column)];
        EXPECT_EQ(d.dst.right - d.dst.left, c.side) << c.alpha << " " << c.column;
    }
}

TEST(Fade, GameMainLoadsTheTextureBeforeTheFirstScene)
{
    HeadlessGame game;
    FadeState = FadeStateData{};
    // A running mode and an empty texture are left behind on purpose, so the checks in frame 0 can
    // pass only if start-up sets both.
    FadeState.mode = FADE_COVER;
    bool seen = false;
    game.OnFrame([&seen](int frame, HeadlessFrameInput&) {
        if (frame != 0) return;
        seen = true;
        EXPECT_TRUE(FadeState.texture);
        EXPECT_EQ(FadeState.mode, FADE_NONE);
    });
    game.Run(1);
    EXPECT_TRUE(seen) << "the first frame never ran";
}

}  // namespace
