#include "stage/pause.h"

#include <gtest/gtest.h>

#include "kit/kit.h"
#include "shell/fade.h"
#include "stage/game_state.h"
#include "support/headless_game.h"
#include "support/kit_print.h"

namespace {

void LoadPauseTextures()
{
    LoadFadeTexture();
    GameState.GameStateTextures.systemSheet = CreateTexture("gf\\system.dat", "System", 1, nullptr);
}

TEST(PauseDraw, WipeTilesGrowColumnByColumn)
{
    HeadlessKit kit;
    LoadPauseTextures();
    OpenPause();
    PauseState.alpha = 0.5f;
    DrawPause();
    ASSERT_EQ(kit.Draws().size(), 26u * 4u);
    struct Case {
        size_t index;  // row-major: row * 26 + column
        KitRect dst;
        int32_t degrees;
        uint32_t alpha;
    };
    const Case cases[] = {
        {0, {2, 192, 21, 211}, 22, 96},       // column 0: t 0.75
        {25, {633, 198, 640, 205}, 65, 34},   // column 25: t = 0.75 - 25/52, not 0.75
        {26, {2, 217, 21, 236}, 22, 96},      // row 1
        {103, {633, 273, 640, 280}, 65, 34},  // the last tile
    };
    for (const Case& c : cases) {
        const KitDrawRecord& d = kit.Draws()[c.index];
        EXPECT_STREQ(d.call, "DrawRotate");
        EXPECT_EQ(d.name, "gf\\system.dat|black");
        EXPECT_EQ(d.src, (KitRect{0, 0, 20, 20}));
        EXPECT_EQ(d.dst, c.dst) << c.index;
        EXPECT_EQ(d.angle, DegreeToAngle(c.degrees)) << c.index;
        EXPECT_EQ(d.color, c.alpha << 24 | 0xFFFFFFu) << c.index;
        EXPECT_EQ(d.blend, KIT_BLEND_ALPHA);
    }
    EXPECT_FLOAT_EQ(PauseState.alpha, 0.52f);

    // Closing turns the other way; a step of 0 draws no tile.
    kit.Record().draws.clear();
    PauseState.alpha = 0.5f;
    PauseState.alphaStep = -0.02f;
    DrawPause();
    ASSERT_EQ(kit.Draws().size(), 104u);
    EXPECT_EQ(kit.Draws()[0].angle, DegreeToAngle(-22));
    EXPECT_FLOAT_EQ(PauseState.alpha, 0.48f);
    kit.Record().draws.clear();
    PauseState.alphaStep = 0;
    DrawPause();
    EXPECT_TRUE(kit.Draws().empty());
}

TEST(PauseDraw, ShownMenuByCursorAndAlphaClamp)
{
    HeadlessKit kit;
    LoadPauseTextures();
    for (int32_t cursor = 0; cursor < 3; ++cursor) {
        kit.Record().draws.clear();
        OpenPause();
        PauseState.alpha = 1.0f;
        PauseState.cursor = cursor;
        DrawPause();
        ASSERT_EQ(kit.Draws().size(), 3u);
        const KitDrawRecord& band = kit.Draws()[0];
        EXPECT_EQ(band.op, KitDrawOp::FillRect);
        EXPECT_EQ(band.dst, (KitRect{0, 189, 640, 289}));
        EXPECT_EQ(band.color, 0x80000000u);
        const KitDrawRecord& title = kit.Draws()[1];
        EXPECT_EQ(title.name, "gf\\system.dat|System");
        EXPECT_EQ(title.dst, (KitRect{240, 190, 400, 240}));
        EXPECT_EQ(title.src, (KitRect{0, 240, 159, 289}));
        EXPECT_EQ(title.color, 0xFFFFFFFFu);
        const KitDrawRecord& row = kit.Draws()[2];
        EXPECT_EQ(row.dst, (KitRect{200, 240, 440, 265}));
        EXPECT_EQ(row.src, (KitRect{0, 290 + 25 * cursor, 239, 314 + 25 * cursor}));
        EXPECT_EQ(row.blend, KIT_BLEND_ALPHA);
        EXPECT_EQ(PauseState.alpha, 1.0f);  // clamped
    }
    PauseState.alpha = 0.01f;
    PauseState.alphaStep = -0.02f;
    DrawPause();
    EXPECT_EQ(PauseState.alpha, 0.0f);
}

TEST(PauseDraw, AlphaMovesOnlyInDrawnFrames)
{
    HeadlessKit kit;
    LoadPauseTextures();
    OpenPause();
    UpdatePause();
    UpdatePause();
    EXPECT_EQ(PauseState.alpha, 0.0f);
    // Drawn 50 times the alpha stays just below 1; the 51st reaches it.
    for (int i = 0; i < 50; ++i) DrawPause();
    EXPECT_LT(PauseState.alpha, 1.0f);
    DrawPause();
    EXPECT_EQ(PauseState.alpha, 1.0f);
}

}  // namespace
