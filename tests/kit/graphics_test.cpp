/*
 * Checks the kit's 2D calls by reading the records they leave in a HeadlessKit instead of looking
 * at pixels. Each test builds its own HeadlessKit before any other kit call. Those that need a
 * picture then install FakeLoader, so CreateTexture gets either a known 4 x 2 image or an error,
 * and the draws that follow appear in kit.Draws() in call order. The same set-up covers handle
 * lifetime, the screenshot file, text and texture stage states.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "kit/kit.h"
#include "support/headless_game.h"

namespace {

// A loader that serves a 4 x 2 picture for every entry but "missing".
const char* FakeLoader(KitImage& image, const char*, const char* entry, KitProgressCallback)
{
    // A returned string means failure and nullptr success; the image is left untouched here, so no
    // size is set.
    if (strcmp(entry, "missing") == 0) return "Can't Load LAG File";
    image.width = 4;
    image.height = 2;
    // Eight 32-bit pixels, matching width x height = 4 x 2.
    image.pixels.assign(8, 0x80FF0000u);
    return nullptr;
}

TEST(Graphics, DrawRecordsCarryTheCallAndItsMapping)
{
    HeadlessKit kit;
    SetImageLoader(FakeLoader);
    KitTexture texture = CreateTexture("gf\\system.dat", "System", 1, nullptr);
    ASSERT_TRUE(IsTextureLoaded(texture));
    EXPECT_EQ(GetTextureWidth(texture), 4);

    // Set before the draw because the record carries the states in force at that moment;
    // d.states.fog is checked below.
    SetRenderState(KIT_RS_FOGENABLE, 1);
    // Mirrored destination: the corners follow the rectangle as given.
    Draw(texture, KitRect{100, 10, 50, 30}, 0.0f, KitRect{0, 0, 4, 2}, 0xFFFFFFFF, KIT_BLEND_ALPHA);
    ASSERT_EQ(kit.Draws().size(), 1u);
    const KitDrawRecord& d = kit.Draws()[0];
    EXPECT_STREQ(d.call, "Draw");
    EXPECT_EQ(d.name, "gf\\system.dat|System");
    EXPECT_EQ(d.imageWidth, 4);
    EXPECT_TRUE(d.loaded);
    EXPECT_TRUE(d.states.fog);
    // Left is 100 and right is 50, and the corners are not sorted: corner 0 stays at x 100, while
    // corner 1 sits at x 50 with u = 4 / 4 = 1, which mirrors the picture.
    EXPECT_EQ(d.quad[0].x, 100);
    EXPECT_EQ(d.quad[1].x, 50);
    EXPECT_EQ(d.quad[1].u, 1.0f);
    EXPECT_EQ(d.quad[2].v, 1.0f);

    // Inclusive-looking source rectangles are mapped as given.
    Draw(texture, KitRect{0, 0, 10, 10}, 0.5f, KitRect{1, 0, 2, 1}, 0xFFFFFFFF, KIT_BLEND_ADD);
    // Source edges are divided by the image size with nothing added to right or bottom: 1 / 4 =
    // 0.25, 2 / 4 = 0.5 and, downwards, 1 / 2 = 0.5.
    EXPECT_FLOAT_EQ(kit.Draws()[1].quad[0].u, 0.25f);
    EXPECT_FLOAT_EQ(kit.Draws()[1].quad[1].u, 0.5f);
    EXPECT_FLOAT_EQ(kit.Draws()[1].quad[3].v, 0.5f);
}

TEST(Graphics, RotationTurnsClockwiseOnScreen)
{
    HeadlessKit kit;
    SetImageLoader(FakeLoader);
    KitTexture texture = CreateTexture("a", "b", 1, nullptr);
    // A quarter turn: the top-left corner goes to the top-right.
    DrawRotate(texture, KitRect{0, 0, 20, 20}, 0, KitRect{0, 0, 4, 2}, 16384, 0xFFFFFFFF, 1);
    const KitDrawRecord& d = kit.Draws().back();
    EXPECT_EQ(d.angle, 16384);
    // The turn is about the centre (10, 10), with 65536 units to a full circle. The top-left
    // offset (-10, -10) becomes (10, -10), giving (20, 0).
    EXPECT_NEAR(d.quad[0].x, 20, 1e-4);
    EXPECT_NEAR(d.quad[0].y, 0, 1e-4);
    EXPECT_NEAR(d.quad[1].x, 20, 1e-4);
    EXPECT_NEAR(d.quad[1].y, 20, 1e-4);
    // Negative angles are taken modulo a turn.
    DrawRotate(texture, KitRect{0, 0, 20, 20}, 0, KitRect{0, 0, 4, 2}, -16384, 0xFFFFFFFF, 1);
    EXPECT_NEAR(kit.Draws().back().quad[0].x, 0, 1e-4);
    EXPECT_NEAR(kit.Draws().back().quad[0].y, 20, 1e-4);
}

TEST(Graphics, FailedLoadStillDrawsNothingButIsRecorded)
{
    HeadlessKit kit;
    SetImageLoader(FakeLoader);
    KitTexture texture = CreateTexture("a", "missing", 1, nullptr);
    // A failed load still yields a non-null handle, so only IsTextureLoaded tells the two outcomes
    // apart.
    ASSERT_TRUE(texture);
    EXPECT_FALSE(IsTextureLoaded(texture));
    Draw(texture, KitRect{0, 0, 1, 1}, 0, KitRect{0, 0, 1, 1}, 0xFFFFFFFF, 1);
    ASSERT_EQ(kit.Draws().size(), 1u);
    EXPECT_FALSE(kit.Draws()[0].loaded);
    EXPECT_EQ(kit.Draws()[0].quad[1].u, 0.0f);  // no division by a zero size
}

TEST(Graphics, ReleasedAndNoneHandlesAreSafeNoOps)
{
    HeadlessKit kit;
    SetImageLoader(FakeLoader);
    KitTexture texture = CreateTexture("a", "b", 1, nullptr);
    // Creation holds one reference and this adds a second, so it takes two releases to free the
    // texture.
    AddRef(texture);
    Release(texture);
    EXPECT_TRUE(IsTextureLoaded(texture));  // one reference left
    Release(texture);
    EXPECT_FALSE(IsTextureLoaded(texture));
    Release(texture);
    Draw(texture, KitRect{}, 0, KitRect{}, 0, 0);
    Draw(KitTexture{}, KitRect{}, 0, KitRect{}, 0, 0);
    FillColor(KitTexture{}, 0);
    UploadBackup(texture);
    Blit(KitSurface{}, 0, 0, 0, 0, 1, 1);
    EXPECT_FALSE(Begin(KitFont{}));
    // Unlike a texture whose load failed, a freed or null handle leaves no record at all.
    EXPECT_TRUE(kit.Draws().empty());
}

TEST(Graphics, ScreenshotWritesA24BitBmp)
{
    HeadlessKit kit;
    kit.Folder().MakeFolder("screen");
    ASSERT_TRUE(SaveScreenshot("screen\\screen00.bmp"));
    std::vector<uint8_t> bmp = kit.Folder().Read("screen/screen00.bmp");
    // 54 is the 14-byte file header plus the 40-byte info header. A row takes 640 x 3 = 1920
    // bytes, already a multiple of 4, so there is no row padding.
    ASSERT_EQ(bmp.size(), 54u + 640u * 480u * 3u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(bmp[28], 24);  // bits per pixel
    EXPECT_FALSE(SaveScreenshot("nofolder\\screen00.bmp"));
}

TEST(Graphics, TextIsRecordedWithItsTarget)
{
    HeadlessKit kit;
    KitFont font = CreateFont("ＭＳ ゴシック", 24, false, false);
    KitTexture text = CreateTextureBlank(256, 256, 1);
    ASSERT_TRUE(Begin(font));
    SetTarget(font, KIT_FONT_TARGET_TEXTURE, text);
    DrawTextSmooth(font, -255, 105, 0xFF000000, "こんにちは");
    End(font);
    DrawText(font, 0, 0, 0xFFFFFFFF, "after End");  // not begun: nothing
    // Only the draw between Begin and End counts; its x of -255 is recorded unclipped.
    ASSERT_EQ(kit.Draws().size(), 1u);
    EXPECT_TRUE(kit.Draws()[0].toTexture);
    EXPECT_TRUE(kit.Draws()[0].smooth);
    EXPECT_EQ(kit.Draws()[0].x, -255);
    EXPECT_EQ(kit.Draws()[0].text, "こんにちは");
}

}  // namespace

namespace {

TEST(Graphics, TextureStageStatesAreKeptInTheirRange)
{
    HeadlessKit kit;
    struct Case {
        int stage, type;
        bool kept;
    };
    // Stages 0 to 7 and types 0 to 31 are kept; each refused case breaks just one bound, by one.
    const Case cases[] = {{0, 0, true},   {7, 31, true},  {3, 16, true}, {8, 0, false},
                          {-1, 1, false}, {0, 32, false}, {0, -1, false}};
    for (const Case& c : cases) {
        SetTextureStageState(c.stage, c.type, 1234);
        EXPECT_EQ(GetTextureStageState(c.stage, c.type), c.kept ? 1234u : 0u) << c.stage << " " << c.type;
    }
}

}  // namespace
