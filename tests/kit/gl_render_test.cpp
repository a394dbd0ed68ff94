// Pixel tests of the gl back end on the display-less SDL driver (Mesa
// llvmpipe): they read the off-screen target back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/context.h"
#include "kit/gl/gl_internal.h"
#include "kit/gl/gl_video.h"
#include "kit/kit.h"
#include "support/gl_kit.h"

namespace {

// Draws through the kit's public calls and compares single pixels of the picture read back with
// colours worked out by hand. The GlRender fixture prepares each test: it checks that a context
// opened, routes image loading to TestImages, turns on blending and depth, opens a scene and
// clears colour and depth. A test then creates textures, draws, and calls Frame, mostly with the
// scene still open, so reading back has to include quads that are still queued. Colours are
// 0xAARRGGBB throughout, and Near absorbs the rounding of blends. Tests of batching, depth and
// presenting also call the back end's own functions or raw OpenGL.
constexpr uint32_t RED = 0xFFFF0000u;
constexpr uint32_t GREEN = 0xFF00FF00u;
constexpr uint32_t BLUE = 0xFF0000FFu;
constexpr uint32_t WHITE = 0xFFFFFFFFu;
constexpr uint32_t BLACK = 0xFF000000u;

// Test pictures by entry name: "quads" is 4 x 4 with a red top-left, green
// top-right, blue bottom-left and white bottom-right quarter; "white" is
// opaque white; "half" white at alpha 0x80; "ramp" has a different colour
// in every pixel; "missing" fails to load.
const char* TestImages(KitImage& image, const char*, const char* entry, KitProgressCallback)
{
    // Size and white fill are set before the name is checked, so "missing" returns its error
    // together with sixteen white pixels. A caller that ignored the error would therefore paint
    // visible white over the black target.
    image.width = 4;
    image.height = 4;
    image.pixels.assign(16, WHITE);
    if (strcmp(entry, "missing") == 0) return "Can't Load LAG File";
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Rows are stored top first, and pixel is a reference into the image. For "white" none
            // of the branches applies and the fill from above stays.
            uint32_t& pixel = image.pixels[y * 4 + x];
            if (strcmp(entry, "quads") == 0) {
                pixel = y < 2 ? (x < 2 ? RED : GREEN) : (x < 2 ? BLUE : WHITE);
            } else if (strcmp(entry, "half") == 0) {
                pixel = 0x80FFFFFFu;
            } else if (strcmp(entry, "ramp") == 0) {
                // Transparent on purpose: a blit ignores alpha.
                pixel = static_cast<uint32_t>(0x00000000u | (x * 60 + 10) << 16 | (y * 60 + 10) << 8 | 0x80);
            }
        }
    }
    // Null reports success; a failed load returns the message text instead.
    return nullptr;
}

// Channel-wise comparison within the rounding of a blend.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 2)
{
    // Shifts 0, 8 and 16 visit blue, green and red. The alpha byte is never compared, so a wrong
    // target alpha goes unnoticed here; tests that need it use EXPECT_EQ.
    for (int shift = 0; shift < 24; shift += 8) {
        int a = static_cast<int>((actual >> shift) & 0xFF);
        int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[64];
            snprintf(text, sizeof text, "0x%08X, expected 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// GoogleTest builds a new fixture object for each test, so render states, the loader and the
// target contents are set up afresh and tests do not depend on their order.
class GlRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test draws without a
        // context.
        ASSERT_TRUE(kit_.IsOpen()) << "no OpenGL 3.3 context on this driver";
        // This must come before a test creates its first texture, because the entry names used
        // below exist only in TestImages.
        SetImageLoader(TestImages);
        // The game's start-up states.
        SetRenderState(KIT_RS_ALPHABLENDENABLE, 1);
        // With depth test and depth writes on, 2D quads hide each other by depth as well as by
        // call order. Tests that draw repeatedly at depth 0 rely on equal depths passing.
        SetRenderState(KIT_RS_ZENABLE, 1);
        SetRenderState(KIT_RS_ZWRITEENABLE, 1);
        // The scene stays open when SetUp returns. Tests that present or read statistics end it
        // themselves.
        ASSERT_TRUE(BeginScene());
        ClearTarget(BLACK);
        ClearDepth(1.0f);
    }

    KitImage Frame() { return kit_.ReadFrame(); }

    GlKit kit_;
};

TEST_F(GlRender, MirroringFollowsDestinationAndSource)
{
    KitTexture quads = CreateTexture("gf\\test.dat", "quads", 1, nullptr);
    struct Case {
        const char* label;
        KitRect dst;
        KitRect src;
        uint32_t topLeft, topRight, bottomLeft, bottomRight;
    };
    // A reversed pair of edges, left greater than right or top greater than bottom, mirrors the
    // picture. Reversing the same axis in both destination and source cancels out, which is why
    // "both x" expects the plain layout.
    const Case cases[] = {
        {"plain", {0, 0, 40, 40}, {0, 0, 4, 4}, RED, GREEN, BLUE, WHITE},
        {"destination x", {40, 0, 0, 40}, {0, 0, 4, 4}, GREEN, RED, WHITE, BLUE},
        {"source x", {0, 0, 40, 40}, {4, 0, 0, 4}, GREEN, RED, WHITE, BLUE},
        {"both x", {40, 0, 0, 40}, {4, 0, 0, 4}, RED, GREEN, BLUE, WHITE},
        {"destination y", {0, 40, 40, 0}, {0, 0, 4, 4}, BLUE, WHITE, RED, GREEN},
        {"source y", {0, 0, 40, 40}, {0, 4, 4, 0}, BLUE, WHITE, RED, GREEN},
    };
    for (const Case& c : cases) {
        // Without this clear, the picture of the previous case could satisfy the checks of a draw
        // that did nothing.
        ClearTarget(BLACK);
        Draw(quads, c.dst, 0.0f, c.src, WHITE, KIT_BLEND_ALPHA);
        KitImage frame = Frame();
        // Four texels over 40 pixels make each texel 10 pixels wide. Pixel 10 lies between texels
        // 0 and 1 and pixel 30 between texels 2 and 3, pairs of equal colour, so texture filtering
        // cannot change the result.
        EXPECT_TRUE(Near(PixelAt(frame, 10, 10), c.topLeft)) << c.label;
        EXPECT_TRUE(Near(PixelAt(frame, 30, 10), c.topRight)) << c.label;
        EXPECT_TRUE(Near(PixelAt(frame, 10, 30), c.bottomLeft)) << c.label;
        EXPECT_TRUE(Near(PixelAt(frame, 30, 30), c.bottomRight)) << c.label;
        EXPECT_TRUE(Near(PixelAt(frame, 40, 40), BLACK)) << c.label;  // right and bottom edges exclusive
    }
}

TEST_F(GlRender, BlendingAndColourModulation)
{
    KitTexture white = CreateTexture("gf\\test.dat", "white", 1, nullptr);
    KitTexture half = CreateTexture("gf\\test.dat", "half", 1, nullptr);
    // This is the same half-transparent picture as above, but created with alpha format 0, so its
    // texel alpha of 0x80 must have no effect and the draw comes out white.
    KitTexture opaqueHalf = CreateTexture("gf\\test.dat", "half", 0, nullptr);
    struct Case {
        const char* label;
        KitTexture texture;  // none: FillRect2D
        uint32_t color;
        int blend;
        bool alphaBlendState;
        uint32_t expected;  // over a clear of 0xFF000064
    };
    // Alpha 0x80 is 128 of 255. Over blue 100, "alpha" leaves 100 * 127 / 255, about 50 or 0x32,
    // beside red 128. "additive" keeps the whole 0x64. White at that alpha gives 128 + 50 = 178,
    // or 0xB2, in blue.
    const Case cases[] = {
        {"alpha", white, 0x80FF0000u, KIT_BLEND_ALPHA, true, 0xFF800032u},
        {"additive", white, 0x80FF0000u, KIT_BLEND_ADD, true, 0xFF800064u},
        {"modulated colour", white, 0xFF808080u, KIT_BLEND_ALPHA, true, 0xFF808080u},
        {"opaque ignores alpha", white, 0x80FF0000u, KIT_BLEND_OPAQUE, true, 0xFFFF0000u},
        {"texel alpha", half, 0xFFFFFFFFu, KIT_BLEND_ALPHA, true, 0xFF8080B2u},
        {"alpha format 0 is opaque", opaqueHalf, 0xFFFFFFFFu, KIT_BLEND_ALPHA, true, WHITE},
        {"alpha blending off", white, 0x80FF0000u, KIT_BLEND_ALPHA, false, 0xFFFF0000u},
        {"fill", KitTexture{}, 0x80FFFFFFu, KIT_BLEND_ALPHA, true, 0xFF8080B2u},
    };
    for (const Case& c : cases) {
        ClearTarget(0xFF000064u);
        // Set for every case, since the state persists: the "fill" case follows the one that
        // switches blending off and needs it on again.
        SetRenderState(KIT_RS_ALPHABLENDENABLE, c.alphaBlendState ? 1 : 0);
        // A default-made KitTexture tests false, which marks the case that fills a rectangle
        // without a texture.
        if (c.texture) {
            Draw(c.texture, KitRect{0, 0, 20, 20}, 0.0f, KitRect{0, 0, 4, 4}, c.color, c.blend);
        } else {
            Begin2DPrimitive(1);
            FillRect2D(KitRect{0, 0, 20, 20}, c.color);
            End2DPrimitive();
        }
        EXPECT_TRUE(Near(PixelAt(Frame(), 10, 10), c.expected)) << c.label;
    }
}

TEST_F(GlRender, PositiveAnglesTurnClockwise)
{
    KitTexture quads = CreateTexture("gf\\test.dat", "quads", 1, nullptr);
    // A quarter turn brings the top-left quarter to the top-right.
    DrawRotate(quads, KitRect{0, 0, 40, 40}, 0.0f, KitRect{0, 0, 4, 4}, KIT_ANGLE_TURN / 4, WHITE, KIT_BLEND_ALPHA);
    // The rectangle is square, so a quarter turn about its middle covers the same pixels and the
    // usual sample points stay valid. Going clockwise, red moves to the top right, green to the
    // bottom right, white to the bottom left and blue to the top left.
    KitImage frame = Frame();
    EXPECT_TRUE(Near(PixelAt(frame, 30, 10), RED));
    EXPECT_TRUE(Near(PixelAt(frame, 30, 30), GREEN));
    EXPECT_TRUE(Near(PixelAt(frame, 10, 30), WHITE));
    EXPECT_TRUE(Near(PixelAt(frame, 10, 10), BLUE));
}

TEST_F(GlRender, QuadsTakeTheirCornersInOrder)
{
    KitTexture quads = CreateTexture("gf\\test.dat", "quads", 1, nullptr);
    struct Case {
        const char* label;
        KitPoint corners[4];  // TL, TR, BR, BL of the source
        // Pixels (14, 4), (26, 4), (6, 36), (34, 36): inside each quarter of
        // the source, away from the filter's blends; and (4, 4), left of
        // the trapezoid's top edge.
        uint32_t topLeft, topRight, bottomLeft, bottomRight, outside;
    };
    // Each corner carries its source corner with it, wherever it is placed. In the second case the
    // source's bottom-left corner sits at (0, 0), so blue shows at the top left although the
    // covered square is unchanged.
    const Case cases[] = {
        {"plain", {{0, 0}, {40, 0}, {40, 40}, {0, 40}}, RED, GREEN, BLUE, WHITE, RED},
        {"corners a quarter on", {{40, 0}, {40, 40}, {0, 40}, {0, 0}}, BLUE, RED, WHITE, GREEN, BLUE},
        {"trapezoid", {{12, 0}, {28, 0}, {40, 40}, {0, 40}}, RED, GREEN, BLUE, WHITE, BLACK},
    };
    for (const Case& c : cases) {
        ClearTarget(BLACK);
        DrawQuad(quads, c.corners, 0.0f, KitRect{0, 0, 4, 4}, WHITE, KIT_BLEND_ALPHA);
        KitImage frame = Frame();
        EXPECT_TRUE(Near(PixelAt(frame, 14, 4), c.topLeft)) << c.label;
        EXPECT_TRUE(Near(PixelAt(frame, 26, 4), c.topRight)) << c.label;
        EXPECT_TRUE(Near(PixelAt(frame, 6, 36), c.bottomLeft)) << c.label;
        EXPECT_TRUE(Near(PixelAt(frame, 34, 36), c.bottomRight)) << c.label;
        // The trapezoid's left edge runs from x = 12 at the top to 0 at the bottom, so at row 4 it
        // is near x = 10.7. Pixel 4 is outside and stays black, while pixel 14 is inside.
        EXPECT_TRUE(Near(PixelAt(frame, 4, 4), c.outside)) << c.label;
    }
}

// A stand-in for a 3D background: a whole-target triangle of its own
// program at window depth `z`, drawn the way the 3D code draws.
void DrawBackground(float z, float red)
{
    // The corners (-1, -1), (3, -1) and (-1, 3) form one triangle that covers the whole clip
    // square. They come from gl_VertexID, so no vertex buffer is needed. The shader maps depth
    // from 0..1 to clip space -1..1, which the default depth range turns back into the same window
    // depth.
    GLuint program =
        GlCompileProgram("test background",
                         "#version 330 core\n"
                         "uniform float depth;\n"
                         "void main() {\n"
                         "  vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);\n"
                         "  gl_Position = vec4(corner, depth * 2.0 - 1.0, 1.0);\n"
                         "}\n",
                         "#version 330 core\n"
                         "uniform float red;\n"
                         "out vec4 color;\n"
                         "void main() { color = vec4(red, 0.0, 1.0, 1.0); }\n");
    // A fatal assertion leaves only this helper. The calling test is marked failed but carries on
    // without the background.
    ASSERT_NE(program, 0u);
    GLuint vertexArray = 0;
    // A core profile context draws nothing without a bound vertex array, even when the shader
    // reads no attributes.
    glGenVertexArrays(1, &vertexArray);
    // Quads queued so far have to reach the target before the direct GL call below; otherwise they
    // would be drawn later and land on top of the background.
    GlFlush2D();
    GlBindTarget();
    glUseProgram(program);
    glUniform1f(glGetUniformLocation(program, "depth"), z);
    glUniform1f(glGetUniformLocation(program, "red"), red);
    glBindVertexArray(vertexArray);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a background at depth 0 cover quads already drawn at depth 0.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vertexArray);
    // OpenGL defers deleting a program that is still in use until another one is made current. The
    // blend, cull and depth settings are not restored either, so the 2D code has to set its own
    // before its next batch.
    glDeleteProgram(program);
}

TEST_F(GlRender, DepthIsLessOrEqualWithZeroNearest)
{
    KitTexture white = CreateTexture("gf\\test.dat", "white", 1, nullptr);
    // Equal depths all draw; a nearer cell covers a farther one drawn later.
    Draw(white, KitRect{0, 0, 10, 10}, 0.0f, KitRect{0, 0, 4, 4}, RED, KIT_BLEND_ALPHA);
    Draw(white, KitRect{0, 0, 10, 10}, 0.0f, KitRect{0, 0, 4, 4}, GREEN, KIT_BLEND_ALPHA);
    Draw(white, KitRect{20, 0, 30, 10}, 100.0f, KitRect{0, 0, 4, 4}, RED, KIT_BLEND_ALPHA);
    Draw(white, KitRect{20, 0, 30, 10}, 300.0f, KitRect{0, 0, 4, 4}, GREEN, KIT_BLEND_ALPHA);
    Draw(white, KitRect{40, 0, 50, 10}, 300.0f, KitRect{0, 0, 4, 4}, RED, KIT_BLEND_ALPHA);
    Draw(white, KitRect{40, 0, 50, 10}, 100.0f, KitRect{0, 0, 4, 4}, GREEN, KIT_BLEND_ALPHA);
    // A 2D quad queued before the background must stay under it.
    Draw(white, KitRect{60, 0, 70, 10}, 0.0f, KitRect{0, 0, 4, 4}, RED, KIT_BLEND_ALPHA);
    DrawBackground(0.0f, 0.0f);
    // After a background at window depth 0, depth-0 quads still pass and
    // deeper ones do not.
    Draw(white, KitRect{0, 20, 10, 30}, 0.0f, KitRect{0, 0, 4, 4}, RED, KIT_BLEND_ALPHA);
    Draw(white, KitRect{20, 20, 30, 30}, 100.0f, KitRect{0, 0, 4, 4}, RED, KIT_BLEND_ALPHA);
    // With the depth test off everything draws.
    SetRenderState(KIT_RS_ZENABLE, 0);
    Draw(white, KitRect{40, 20, 50, 30}, 300.0f, KitRect{0, 0, 4, 4}, GREEN, KIT_BLEND_ALPHA);
    KitImage frame = Frame();
    EXPECT_TRUE(Near(PixelAt(frame, 5, 5), BLUE));  // the background covers the first row
    EXPECT_TRUE(Near(PixelAt(frame, 65, 5), BLUE));
    EXPECT_TRUE(Near(PixelAt(frame, 5, 25), RED));
    EXPECT_TRUE(Near(PixelAt(frame, 25, 25), BLUE));
    EXPECT_TRUE(Near(PixelAt(frame, 45, 25), GREEN));

    // The same sort without a background in front.
    ClearTarget(BLACK);
    // The first background wrote depth 0 over the whole target, so without this clear the next
    // one, at 0.9, would fail the depth test everywhere.
    ClearDepth(1.0f);
    SetRenderState(KIT_RS_ZENABLE, 1);
    // Red 1 with the shader's fixed blue gives magenta, 0xFFFF00FF, which is checked at (100, 100)
    // where no quad lies. The quads below are nearer than 0.9 and sort only among themselves.
    DrawBackground(0.9f, 1.0f);
    Draw(white, KitRect{0, 0, 10, 10}, 0.0f, KitRect{0, 0, 4, 4}, RED, KIT_BLEND_ALPHA);
    Draw(white, KitRect{0, 0, 10, 10}, 0.0f, KitRect{0, 0, 4, 4}, GREEN, KIT_BLEND_ALPHA);
    Draw(white, KitRect{20, 0, 30, 10}, 100.0f, KitRect{0, 0, 4, 4}, RED, KIT_BLEND_ALPHA);
    Draw(white, KitRect{20, 0, 30, 10}, 300.0f, KitRect{0, 0, 4, 4}, GREEN, KIT_BLEND_ALPHA);
    Draw(white, KitRect{40, 0, 50, 10}, 300.0f, KitRect{0, 0, 4, 4}, RED, KIT_BLEND_ALPHA);
    Draw(white, KitRect{40, 0, 50, 10}, 100.0f, KitRect{0, 0, 4, 4}, GREEN, KIT_BLEND_ALPHA);
    frame = Frame();
    EXPECT_TRUE(Near(PixelAt(frame, 5, 5), GREEN));
    EXPECT_TRUE(Near(PixelAt(frame, 25, 5), RED));
    EXPECT_TRUE(Near(PixelAt(frame, 45, 5), GREEN));
    EXPECT_TRUE(Near(PixelAt(frame, 100, 100), 0xFFFF00FFu));
}

TEST_F(GlRender, CopyFromBackBufferReturnsThePreviousFrame)
{
    KitTexture screen = CreateTextureScreen(1024, 1024);
    Begin2DPrimitive(1);
    FillRect2D(KitRect{0, 0, 640, 240}, RED);
    FillRect2D(KitRect{0, 240, 640, 480}, GREEN);
    End2DPrimitive();
    EndScene();
    Present();

    ASSERT_TRUE(BeginScene());
    // The target keeps its contents through Present and BeginScene, so this picks up the last
    // frame. It has to run before the clear, or it would copy plain blue.
    CopyFromBackBuffer(screen, 0, 0, KitRect{0, 0, 640, 480});
    ClearTarget(BLUE);
    // The afterimage: the copy is opaque, so alpha 160 of 255 shows it.
    DrawRotate(screen, KitRect{0, 0, 640, 480}, 0.0f, KitRect{0, 0, 640, 480}, 0, 0xA0FFFFFFu, KIT_BLEND_ALPHA);
    EndScene();
    KitImage frame = Frame();
    // Alpha 0xA0 is 160 of 255, so red becomes 160 (0xA0) and the blue beneath keeps 95 (0x5F).
    // Sampling both the upper and the lower half also shows that the copy is not upside down.
    EXPECT_TRUE(Near(PixelAt(frame, 320, 100), 0xFFA0005Fu));
    EXPECT_TRUE(Near(PixelAt(frame, 320, 400), 0xFF00A05Fu));
}

TEST_F(GlRender, BlitCopiesUnscaledWithoutBlendingOrDepth)
{
    KitSurface ramp = CreateSurface("gf\\surface.dat", "ramp", KIT_SURFACE_PICTURE, nullptr);
    KitSurface missing = CreateSurface("gf\\surface.dat", "missing", KIT_SURFACE_PICTURE, nullptr);
    ClearTarget(BLUE);
    // Depth 0 everywhere would reject a depth-tested draw at any greater depth, and alpha blending
    // would make the ramp, whose alpha is 0, invisible. The blit has to ignore both.
    ClearDepth(0.0f);
    SetBlendingType(KIT_BLEND_ALPHA);
    // The last four numbers are source edges with right and bottom exclusive: 1, 1, 3, 3 copies
    // two by two pixels to (100, 50) through (101, 51), so (102, 52) stays blue.
    Blit(ramp, 100, 50, 1, 1, 3, 3);
    Blit(ramp, -1, -1, 0, 0, 4, 4);  // clipped by the target
    Blit(missing, 200, 200, 0, 0, 4, 4);
    KitImage frame = Frame();
    // Ramp (1, 1) has red and green 1 * 60 + 10 = 70, or 0x46, and blue 0x80. An unscaled copy
    // does no arithmetic on colours, so the comparison is exact.
    EXPECT_EQ(PixelAt(frame, 100, 50), 0xFF464680u);  // ramp (1, 1), its alpha 0 ignored
    EXPECT_EQ(PixelAt(frame, 101, 51), 0xFF828280u);
    EXPECT_EQ(PixelAt(frame, 102, 52), BLUE);
    EXPECT_EQ(PixelAt(frame, 99, 50), BLUE);
    EXPECT_EQ(PixelAt(frame, 0, 0), 0xFF464680u);  // ramp (1, 1) at the corner
    EXPECT_EQ(PixelAt(frame, 200, 200), BLUE);
}

TEST_F(GlRender, JapaneseTextHasGlyphCoverage)
{
    KitFont font = CreateFont("ＭＳ ゴシック", 24, false, false);
    ASSERT_TRUE(Begin(font)) << "no Japanese gothic face found through fontconfig";
    KitTexture text = CreateTextureBlank(256, 256, 1);
    SetTarget(font, KIT_FONT_TARGET_TEXTURE, text);
    FillColor(text, 0);
    DrawTextSmooth(font, 0, 5, 0xFF204060u, "日本語\nテキスト");
    // Shifted left by 255: only what lies past pixel 255 of the line shows.
    DrawTextSmooth(font, -255, 105, 0xFF204060u, "短い");
    End(font);
    const KitImage& backup = Kit().textures.Find(text.id)->backup;
    int firstLine = 0;
    int secondLine = 0;
    int partial = 0;
    int strayRows = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            uint32_t pixel = backup.pixels[y * 256 + x];
            uint32_t alpha = pixel >> 24;
            // Pixels without coverage keep the zero fill and carry no text colour, so they are
            // left out of the colour check.
            if (alpha == 0) continue;
            EXPECT_EQ(pixel & 0xFFFFFF, 0x204060u);  // colour in RGB, coverage in alpha
            if (alpha < 255) partial += 1;
            // Text starts at row 5 and a line is 24 rows high, so the line break puts the second
            // line at rows 29 to 52. The two characters drawn at x = -255 are far too short to
            // reach column 0; if they wrapped round instead, their rows from 105 on would count as
            // stray.
            if (y >= 5 && y < 29)
                firstLine += 1;
            else if (y >= 29 && y < 53)
                secondLine += 1;
            else
                strayRows += 1;
        }
    }
    EXPECT_GT(firstLine, 100);
    EXPECT_GT(secondLine, 100);
    EXPECT_GT(partial, 0);  // anti-aliased
    EXPECT_EQ(strayRows, 0);

    // Into the frame: plain text is not anti-aliased.
    ASSERT_TRUE(Begin(font));
    SetTarget(font, KIT_FONT_TARGET_SCREEN, KitTexture{});
    DrawText(font, 100, 100, WHITE, "日本");
    End(font);
    KitImage frame = Frame();
    int lit = 0;
    int grey = 0;
    // The window leaves a margin of 10 pixels before the text origin at (100, 100), and two
    // 24-pixel characters fit inside it.
    for (int y = 90; y < 140; ++y) {
        for (int x = 90; x < 160; ++x) {
            uint32_t pixel = PixelAt(frame, x, y);
            if (pixel == WHITE)
                lit += 1;
            else if (pixel != BLACK)
                grey += 1;
        }
    }
    EXPECT_GT(lit, 50);
    EXPECT_EQ(grey, 0);
}

TEST_F(GlRender, ScreenshotIsA24BitBmpOfTheTarget)
{
    ClearTarget(0xFF102030u);
    Begin2DPrimitive(1);
    FillRect2D(KitRect{0, 0, 1, 1}, 0xFFFF8040u);
    End2DPrimitive();
    EndScene();
    Present();
    // Saving does not create folders, as the last check of this test shows, so the folder has to
    // exist first.
    kit_.Folder().MakeFolder("screen");
    ASSERT_TRUE(SaveScreenshot("screen\\screen00.bmp"));
    std::vector<uint8_t> bmp = kit_.Folder().Read("screen/screen00.bmp");
    // 54 bytes are the two BMP headers, 14 and 40. A row of 640 * 3 = 1920 bytes is already a
    // multiple of four, so no padding is added.
    ASSERT_EQ(bmp.size(), 54u + 640u * 480u * 3u);
    EXPECT_EQ(bmp[28], 24);
    // Rows bottom up, blue green red: the top-left pixel is the last row's first.
    size_t topLeft = 54 + 479u * 640u * 3u;
    EXPECT_EQ(bmp[topLeft], 0x40);
    EXPECT_EQ(bmp[topLeft + 1], 0x80);
    EXPECT_EQ(bmp[topLeft + 2], 0xFF);
    // Byte 54 starts the bottom-left pixel, which has the clear colour stored as blue 0x30, green
    // 0x20, red 0x10.
    EXPECT_EQ(bmp[54], 0x30);
    EXPECT_EQ(bmp[55], 0x20);
    EXPECT_EQ(bmp[56], 0x10);
    EXPECT_FALSE(SaveScreenshot("nofolder\\screen00.bmp"));
}

TEST_F(GlRender, FailedOrReleasedTexturesDrawNothing)
{
    KitTexture missing = CreateTexture("gf\\test.dat", "missing", 1, nullptr);
    KitTexture white = CreateTexture("gf\\test.dat", "white", 1, nullptr);
    Release(white);
    // Both draws cover the whole target with blending off, so even one drawn pixel would break the
    // black check below.
    Draw(missing, KitRect{0, 0, 640, 480}, 0.0f, KitRect{0, 0, 4, 4}, WHITE, KIT_BLEND_OPAQUE);
    DrawRotate(white, KitRect{0, 0, 640, 480}, 0.0f, KitRect{0, 0, 4, 4}, 100, WHITE, KIT_BLEND_OPAQUE);
    KitImage frame = Frame();
    // ASSERT stops at the first wrong pixel instead of reporting up to 307,200 of them.
    for (uint32_t pixel : frame.pixels) ASSERT_EQ(pixel, BLACK);
}

TEST_F(GlRender, BatchesKeepCallOrderAndSplitOnlyOnChange)
{
    KitTexture white = CreateTexture("gf\\test.dat", "white", 1, nullptr);
    KitTexture quads = CreateTexture("gf\\test.dat", "quads", 1, nullptr);
    // Flushing before the reset keeps earlier queued work out of the counts.
    GlFlush2D();
    GlResetStats();
    for (int i = 0; i < 500; ++i) {
        Draw(white, KitRect{i % 100, 0, i % 100 + 8, 8}, 0.0f, KitRect{0, 0, 4, 4}, 0xFF00FF00u, KIT_BLEND_ALPHA);
    }
    Draw(quads, KitRect{0, 0, 40, 40}, 0.0f, KitRect{0, 0, 4, 4}, WHITE, KIT_BLEND_ALPHA);
    Draw(white, KitRect{0, 0, 20, 20}, 0.0f, KitRect{0, 0, 4, 4}, 0xFFFF00FFu, KIT_BLEND_ALPHA);
    Draw(white, KitRect{0, 0, 20, 20}, 0.0f, KitRect{0, 0, 4, 4}, 0x8000FFFFu, KIT_BLEND_ADD);
    EndScene();
    // The 500 equal draws share one batch. The change to "quads", the change back to "white" and
    // the change of blend mode each start another, which makes 4 calls for 500 + 3 quads. EndScene
    // comes first so that the last batch is counted.
    EXPECT_EQ(GlGetStats().drawCalls, 4);
    EXPECT_EQ(GlGetStats().quads, 503);
    KitImage frame = Frame();
    // Magenta plus half of cyan gives green 128, while red and blue stay at 255. The strip reaches
    // only rows 0 to 7, so (60, 4) shows it beyond the 40-pixel picture.
    EXPECT_TRUE(Near(PixelAt(frame, 10, 10), 0xFFFF80FFu));  // the last two draws, in order
    EXPECT_TRUE(Near(PixelAt(frame, 30, 30), WHITE));        // the quads texture over the strip
    EXPECT_TRUE(Near(PixelAt(frame, 60, 4), GREEN));
}

TEST_F(GlRender, PresentScalesTheTargetLetterboxedIntoTheWindow)
{
    Begin2DPrimitive(1);
    FillRect2D(KitRect{0, 0, 320, 480}, RED);
    FillRect2D(KitRect{320, 0, 640, 480}, GREEN);
    End2DPrimitive();
    EndScene();
    // A wide window: the 4:3 picture is 667 x 500 from x = 166, bars at the
    // sides. The display-less driver may keep its 640 x 480 surface, so
    // only that much of the window is read.
    SDL_SetWindowSize(GetGlVideo()->Window(), 1000, 500);
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(GetGlVideo()->Window(), &width, &height);
    ASSERT_EQ(width, 1000);
    ASSERT_EQ(height, 500);
    // The measured size is passed directly, so the scaling is tested for exactly 1000 x 500.
    GetGlVideo()->Renderer()->PresentTo(width, height);
    std::vector<uint32_t> window(640 * 480);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // BGRA bytes read as little-endian words match the 0xAARRGGBB constants. Only the bottom 480
    // rows are read, so lookups from the top need y of at least 20 and x below 640.
    glReadPixels(0, 0, 640, 480, GL_BGRA, GL_UNSIGNED_BYTE, window.data());
    // Window rows run bottom up.
    auto at = [&](int x, int y) { return window[static_cast<size_t>(height - 1 - y) * 640 + x] | 0xFF000000u; };
    EXPECT_TRUE(Near(at(100, 250), BLACK));
    EXPECT_TRUE(Near(at(170, 250), RED));
    EXPECT_TRUE(Near(at(300, 30), RED));
    EXPECT_TRUE(Near(at(600, 450), GREEN));
    // The edge between red and green is scaled smoothly.
    uint32_t edge = at(499, 250);
    // The picture's middle falls at about 166 + 333.5 = 499.5, so pixel 499 must hold some of both
    // colours; unfiltered scaling would give only one.
    EXPECT_GT((edge >> 16) & 0xFF, 10u);
    EXPECT_GT((edge >> 8) & 0xFF, 10u);
}

}  // namespace
