// The gl back end's two 2D paths draw the same pixels: every scene below
// runs once with the elided path (depth test, writes and clears left out
// where they cannot change a pixel, pictures kept in their own byte order)
// and once state by state, and every picture read on the way (the target,
// the window after a present) must match pixel for pixel. Runs headless on
// the display-less SDL driver (Mesa llvmpipe).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kit/gl/gl_internal.h"
#include "kit/gl/gl_video.h"
#include "kit/kit.h"
#include "support/gl_kit.h"

namespace {

constexpr uint32_t BLACK = 0xFF000000u;
constexpr uint32_t WHITE = 0xFFFFFFFFu;

// "disc": 32 x 32, a soft disc whose alpha falls to the rim over a colour
// ramp; "grid" and "grid2": 256 x 256, column x of alpha x under a spread of
// colours; "quads": 4 x 4 in four colours; "ramp": 8 x 8, a different
// colour in every pixel, alpha 0x80; "white": opaque white.
const char* PathImages(KitImage& image, const char*, const char* entry, KitProgressCallback)
{
    int size = strcmp(entry, "disc") == 0       ? 32
               : strcmp(entry, "ramp") == 0     ? 8
               : strncmp(entry, "grid", 4) == 0 ? 256
                                                : 4;
    image.width = size;
    image.height = size;
    image.pixels.assign(static_cast<size_t>(size) * size, WHITE);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint32_t& pixel = image.pixels[static_cast<size_t>(y) * size + x];
            if (strcmp(entry, "disc") == 0) {
                int dx = 2 * x - 31;
                int dy = 2 * y - 31;
                int d2 = dx * dx + dy * dy;
                uint32_t alpha = d2 < 1024 ? 255 - static_cast<uint32_t>(d2 * 255 / 1024) : 0;
                pixel = alpha << 24 | static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 8) << 8 | 0xC0;
            } else if (strcmp(entry, "quads") == 0) {
                pixel = y < 2 ? (x < 2 ? 0xFFFF0000u : 0xFF00FF00u) : (x < 2 ? 0xFF0000FFu : WHITE);
            } else if (strncmp(entry, "grid", 4) == 0) {
                // Every texel alpha over a spread of colours.
                pixel = static_cast<uint32_t>(x) << 24 | static_cast<uint32_t>((x * 7 + y * 3) % 256) << 16 |
                        static_cast<uint32_t>((x * 13 + 50) % 256) << 8 | static_cast<uint32_t>((255 - x + y) % 256);
            } else if (strcmp(entry, "ramp") == 0) {
                pixel = 0x80000000u | static_cast<uint32_t>(x * 32 + 7) << 16 | static_cast<uint32_t>(y * 32 + 3) << 8 |
                        static_cast<uint32_t>((x + y) * 16);
            }
        }
    }
    return nullptr;
}

// What one scene reads on one path.
struct Pictures {
    std::vector<KitImage> images;
    std::vector<std::string> labels;
};

struct PathKit {
    GlKit& kit;
    Pictures& pictures;

    void Target(const char* label)
    {
        pictures.images.push_back(kit.ReadFrame());
        pictures.labels.push_back(std::string(label) + " (target)");
    }

    // Presents into a window of the given drawable size and reads what it
    // shows (rows bottom up, as GL reads them).
    void Window(const char* label, int width, int height)
    {
        SDL_SetWindowSize(GetGlVideo()->Window(), width, height);
        int drawableWidth = 0;
        int drawableHeight = 0;
        SDL_GL_GetDrawableSize(GetGlVideo()->Window(), &drawableWidth, &drawableHeight);
        EndScene();
        GetGlVideo()->Renderer()->PresentTo(drawableWidth, drawableHeight);
        // The display-less driver may keep a surface of the first size:
        // read what both have.
        KitImage image;
        image.width = std::min(drawableWidth, 640);
        image.height = std::min(drawableHeight, 480);
        image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadPixels(0, 0, image.width, image.height, GL_BGRA, GL_UNSIGNED_BYTE, image.pixels.data());
        for (uint32_t& pixel : image.pixels) pixel |= 0xFF000000u;
        pictures.images.push_back(std::move(image));
        pictures.labels.push_back(std::string(label) + " (window)");
        BeginScene();
    }
};

void StartFrame(uint32_t color = BLACK)
{
    ASSERT_TRUE(BeginScene());
    SetRenderState(KIT_RS_ALPHABLENDENABLE, 1);
    SetRenderState(KIT_RS_ZENABLE, 1);
    SetRenderState(KIT_RS_ZWRITEENABLE, 1);
    ClearTarget(color);
    ClearDepth(1.0f);
}

void EndFrame()
{
    EndScene();
    Present();
}

// A fixed scatter of rotated discs of every blend and a few colours, at one
// depth.
void Sprites(KitTexture disc, int count, float depth, uint32_t seed)
{
    uint32_t state = seed;
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    const uint32_t colors[] = {WHITE, 0xC0FFFFFFu, 0xFF80FF40u, 0x60FF2080u};
    for (int i = 0; i < count; ++i) {
        int x = static_cast<int>(next() % 600);
        int y = static_cast<int>(next() % 440);
        int32_t angle = static_cast<int32_t>(next() % KIT_ANGLE_TURN);
        uint32_t color = colors[next() % 4];
        int blend = static_cast<int>(next() % 3);
        int size = 16 + static_cast<int>(next() % 40);
        DrawRotate(disc, KitRect{x, y, x + size, y + size}, depth, KitRect{0, 0, 32, 32}, angle, color, blend);
    }
}

// Runs of rotated discs that share one colour, each run one batch: white,
// the faded alphas of every step, tints.
void OneColorRuns(KitTexture disc, int blend, uint32_t seed)
{
    uint32_t state = seed;
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (uint32_t run = 0; run < 40; ++run) {
        uint32_t alpha = run == 0 ? 0xFF : run * 251 % 256;
        uint32_t rgb = run % 3 == 0 ? 0xFFFFFFu : (run * 0x3D7B19u) & 0xFFFFFFu;
        uint32_t color = alpha << 24 | rgb;
        for (int i = 0; i < 12; ++i) {
            int x = static_cast<int>(next() % 600);
            int y = static_cast<int>(next() % 440);
            int32_t angle = static_cast<int32_t>(next() % KIT_ANGLE_TURN);
            DrawRotate(disc, KitRect{x, y, x + 40, y + 40}, 0.0f, KitRect{0, 0, 32, 32}, angle, color, blend);
        }
    }
}

void OneColorBatches(PathKit& path)
{
    // Every colour alpha times every texel alpha over two backgrounds: row
    // k of the grid at colour alpha k, each row a batch of its own (the
    // rows take turns between two equal textures).
    KitTexture grids[2] = {CreateTexture("gf\\path.dat", "grid", 1, nullptr),
                           CreateTexture("gf\\path.dat", "grid2", 1, nullptr)};
    for (uint32_t background : {0xFF000000u, 0xFF8040C0u}) {
        for (int blend : {KIT_BLEND_ALPHA, KIT_BLEND_ADD}) {
            StartFrame(background);
            for (int k = 0; k < 256; ++k) {
                uint32_t color = static_cast<uint32_t>(k) << 24 | (k % 2 ? 0xFFFFFFu : 0xFFC080u);
                Draw(grids[k % 2], KitRect{0, k, 256, k + 1}, 0.0f, KitRect{0, k, 256, k + 1}, color, blend);
                Draw(grids[k % 2], KitRect{300, k, 556, k + 1}, 0.0f, KitRect{0, 255 - k, 256, 256 - k},
                     color ^ 0x00FFFFFFu, blend);
            }
            path.Target("every alpha pair");
            EndFrame();
        }
    }
    Release(grids[0]);
    Release(grids[1]);
    KitTexture disc = CreateTexture("gf\\path.dat", "disc", 1, nullptr);
    const char* const labels[] = {"one colour a batch, opaque", "one colour a batch, alpha",
                                  "one colour a batch, added"};
    for (int blend : {KIT_BLEND_OPAQUE, KIT_BLEND_ALPHA, KIT_BLEND_ADD}) {
        StartFrame(0xFF405060u);
        OneColorRuns(disc, blend, 50 + static_cast<uint32_t>(blend));
        path.Target(labels[blend]);
        EndFrame();
    }
    Release(disc);
}

void SpritesWithStageStates(PathKit& path)
{
    KitTexture disc = CreateTexture("gf\\path.dat", "disc", 1, nullptr);
    KitTexture quads = CreateTexture("gf\\path.dat", "quads", 1, nullptr);
    KitTexture opaque = CreateTexture("gf\\path.dat", "ramp", 0, nullptr);
    KitSurface ramp = CreateSurface("gf\\path.dat", "ramp", KIT_SURFACE_PICTURE, nullptr);
    StartFrame(0xFF203040u);
    Sprites(disc, 400, 0.0f, 1);
    // Mirrored by destination and by source, eighth turns, quads of four
    // corners, fills, the alpha-blend state off, an unscaled blit.
    Draw(quads, KitRect{140, 10, 100, 50}, 0.0f, KitRect{0, 0, 4, 4}, WHITE, KIT_BLEND_ALPHA);
    Draw(quads, KitRect{150, 10, 190, 50}, 0.0f, KitRect{4, 4, 0, 0}, 0x80FFFFFFu, KIT_BLEND_ADD);
    for (int i = 0; i < 8; ++i) {
        DrawRotate(disc, KitRect{200 + i * 40, 60, 237 + i * 40, 97}, 0.0f, KitRect{0, 0, 32, 32},
                   i * KIT_ANGLE_TURN / 8, 0xE0FFFFFFu, KIT_BLEND_ALPHA);
    }
    const KitPoint trapezoid[4] = {{312, 300}, {328, 300}, {360, 380}, {280, 380}};
    DrawQuad(quads, trapezoid, 0.0f, KitRect{0, 0, 4, 4}, 0xFFFF8080u, KIT_BLEND_ALPHA);
    Begin2DPrimitive(1);
    FillRect2D(KitRect{20, 400, 200, 460}, 0x80FF00FFu);
    End2DPrimitive();
    SetRenderState(KIT_RS_ALPHABLENDENABLE, 0);
    Draw(opaque, KitRect{400, 400, 480, 470}, 0.0f, KitRect{0, 0, 8, 8}, 0x40FFFFFFu, KIT_BLEND_ALPHA);
    SetRenderState(KIT_RS_ALPHABLENDENABLE, 1);
    Blit(ramp, 600, 10, 0, 0, 8, 8);
    path.Target("sprites");
    path.Window("sprites", 640, 480);
    EndFrame();
    Release(disc);
    Release(quads);
    Release(opaque);
    Release(ramp);
}

// A lit, textured, fogged cube and a plane, drawn with the game's 3D
// states.
struct Background {
    KitCamera camera;
    KitModel cube;
    KitModel plane;

    Background()
    {
        camera = CreateCamera();
        SetProjection(camera, 30, 1, 2000, 0);
        ResetOrientation(camera);
        LookAt(camera, KitVector3{0, 100, -800}, KitVector3{}, nullptr);
        UpdateView(camera);
        Apply(camera);
        KitTexture quads = CreateTexture("gf\\path.dat", "quads", 1, nullptr);
        cube = CreateModelCube(200, 200, 200, nullptr);
        SetTexture(cube, 0, quads, -1, -1);
        plane = CreateModelPlaneXZ(2000, 2000, 4, 4, 4, nullptr);
        SetTexture(plane, 0, quads, -1, -1);
        Release(quads);
        for (KitModel model : {cube, plane}) {
            SetLightType(model, KIT_LIGHT_DEFAULT, -1);
            SetMaterialColor(model, 1, 1, 1, 1, -1);
            SetFogType(model, KIT_FOG_LINEAR, -1);
            BuildShader(model, -1);
            ApplyShaderConstants(model, -1);
        }
        SetAmbientLevel(0.3f);
        SetLightColor(0, 1, 1, 1);
        SetLightDirection(0, KitVector3{-1, -2, 1});
        SetLightEnable(0, 1);
        SetFog(500, 1500, 0xFF8090A0u);
    }

    void Draw(float cubeX, int32_t turn)
    {
        SetRenderState(KIT_RS_FOGENABLE, 1);
        ResetTransform(plane);
        SetPosition(plane, 0, -100, 0);
        UpdateTransform(plane, 0);
        Render(plane);
        ResetTransform(cube);
        RotateY(cube, turn);
        SetPosition(cube, cubeX, 0, 0);
        UpdateTransform(cube, 0);
        Render(cube);
        SetRenderState(KIT_RS_FOGENABLE, 0);
    }
};

void TwoDOverAndUnder3D(PathKit& path)
{
    KitTexture disc = CreateTexture("gf\\path.dat", "disc", 1, nullptr);
    Background background;
    StartFrame();
    background.Draw(0, 1000);
    // The far end of the 2D depths falls behind the models; 100 lies nearer
    // than any 3D depth; depth 0 passes over everything.
    Sprites(disc, 150, 65535.0f, 4);
    Sprites(disc, 150, 100.0f, 3);
    Sprites(disc, 150, 0.0f, 2);
    path.Target("2D over 3D");
    // The quads drawn so far hide a model drawn after them where they lie
    // nearer, so their depth must be in the buffer by then.
    background.Draw(150, 9000);
    Sprites(disc, 100, 0.0f, 5);
    path.Target("3D after 2D");
    EndFrame();
    Release(disc);
}

void TwoDAtSeveralDepths(PathKit& path)
{
    KitTexture disc = CreateTexture("gf\\path.dat", "disc", 1, nullptr);
    KitTexture white = CreateTexture("gf\\path.dat", "white", 1, nullptr);
    struct Step {
        float depth;
        bool test;
        bool write;
    };
    // In and out of order, with the test or the writes off in between.
    const Step steps[] = {
        {300, true, true},   {100, true, true},   {300, true, true},    {0, true, true},   {200, true, false},
        {50, false, true},   {300, true, true},   {0, true, false},     {100, true, true}, {32768, true, true},
        {32768, true, true}, {65535, true, true}, {40000, true, false},
    };
    for (float clear : {1.0f, 0.5f, 0.0f, 0.00305f}) {
        StartFrame(0xFF102030u);
        ClearDepth(clear);
        int i = 0;
        for (const Step& step : steps) {
            SetRenderState(KIT_RS_ZENABLE, step.test ? 1 : 0);
            SetRenderState(KIT_RS_ZWRITEENABLE, step.write ? 1 : 0);
            Sprites(disc, 40, step.depth, 10 + i);
            Draw(white, KitRect{i * 45, 0, i * 45 + 70, 470}, step.depth, KitRect{0, 0, 4, 4},
                 0x40000000u | (static_cast<uint32_t>(i) * 0x131F17u & 0xFFFFFFu), KIT_BLEND_ALPHA);
            i += 1;
        }
        char label[64];
        snprintf(label, sizeof label, "several depths, cleared to %g", static_cast<double>(clear));
        path.Target(label);
        EndFrame();
    }
    Release(disc);
    Release(white);
}

// The depth a frame writes stays for the next when that one clears only
// the colour.
void FramesWithoutADepthClear(PathKit& path)
{
    KitTexture disc = CreateTexture("gf\\path.dat", "disc", 1, nullptr);
    Background background;
    StartFrame();
    Sprites(disc, 200, 200.0f, 20);
    Sprites(disc, 200, 0.0f, 21);
    EndFrame();
    ASSERT_TRUE(BeginScene());
    ClearTarget(BLACK);
    Sprites(disc, 300, 300.0f, 22);
    Sprites(disc, 100, 200.0f, 23);
    path.Target("second frame, 2D");
    background.Draw(-100, 20000);
    path.Target("second frame, 3D");
    EndFrame();
    // Clears in a frame, after depth was written and after nothing changed
    // the buffer; in each stretch a farther depth reads what the nearer
    // ones wrote.
    StartFrame();
    Sprites(disc, 200, 100.0f, 24);
    Sprites(disc, 200, 300.0f, 25);
    ClearDepth(1.0f);
    Sprites(disc, 200, 300.0f, 26);
    Sprites(disc, 200, 350.0f, 27);
    ClearDepth(1.0f);
    ClearDepth(0.25f);
    Sprites(disc, 200, 300.0f, 28);
    Sprites(disc, 100, 0.0f, 29);
    Sprites(disc, 100, 65535.0f, 30);
    // Just nearer than the clear value: the test runs and writes depths the
    // next clear must wipe.
    ClearDepth(0.5f);
    Sprites(disc, 200, 32767.95f, 33);
    ClearDepth(0.5f);
    Sprites(disc, 200, 32768.0f, 34);
    path.Target("clears in the frame");
    EndFrame();
    Release(disc);
}

void TextAndTheAfterimage(PathKit& path)
{
    KitTexture disc = CreateTexture("gf\\path.dat", "disc", 1, nullptr);
    KitTexture screen = CreateTextureScreen(1024, 512);
    KitFont font = CreateFont("ＭＳ ゴシック", 24, false, false);
    StartFrame(0xFF304050u);
    Sprites(disc, 200, 0.0f, 31);
    // No Japanese face is no reason to skip the rest: both paths lack it.
    if (Begin(font)) {
        SetTarget(font, KIT_FONT_TARGET_SCREEN, KitTexture{});
        DrawText(font, 20, 20, WHITE, "日本語のテキスト 123");
        DrawTextSmooth(font, 20, 60, 0xFFFFC040u, "滑らかな文字\n二行目");
        End(font);
    }
    EndFrame();
    ASSERT_TRUE(BeginScene());
    CopyFromBackBuffer(screen, 0, 0, KitRect{0, 0, 640, 480});
    ClearTarget(0xFF000040u);
    ClearDepth(1.0f);
    DrawRotate(screen, KitRect{0, 0, 640, 480}, 0.0f, KitRect{0, 0, 640, 480}, 300, 0xA0FFFFFFu, KIT_BLEND_ALPHA);
    Sprites(disc, 100, 0.0f, 32);
    path.Target("text and the afterimage");
    // Full screen on a wide display: scaled, letterboxed.
    path.Window("text and the afterimage, scaled", 1000, 500);
    EndFrame();
    Release(disc);
    Release(screen);
    Release(font);
}

struct PathScene {
    const char* label;
    void (*draw)(PathKit& path);
};

const PathScene SCENES[] = {
    {"sprites with stage states", SpritesWithStageStates},
    {"one colour a batch", OneColorBatches},
    {"2D over and under 3D", TwoDOverAndUnder3D},
    {"2D at several depths", TwoDAtSeveralDepths},
    {"frames without a depth clear", FramesWithoutADepthClear},
    {"text and the afterimage", TextAndTheAfterimage},
};

// Every scene's pictures on one path, in a back end of its own.
std::vector<Pictures> DrawScenes(GlRenderPath renderPath)
{
    GlSetRenderPath(renderPath);
    std::vector<Pictures> all;
    {
        GlKit kit;
        GlSetRenderPath(GlRenderPath::Elided);
        if (!kit.IsOpen()) return all;
        SetImageLoader(PathImages);
        for (const PathScene& scene : SCENES) {
            all.emplace_back();
            PathKit path{kit, all.back()};
            scene.draw(path);
        }
    }
    return all;
}

TEST(GlRenderPath, ElidedAndStateByStateDrawTheSamePixels)
{
    std::vector<Pictures> elided = DrawScenes(GlRenderPath::Elided);
    std::vector<Pictures> everyState = DrawScenes(GlRenderPath::StateByState);
    ASSERT_EQ(elided.size(), std::size(SCENES)) << "no OpenGL 3.3 context on this driver";
    ASSERT_EQ(everyState.size(), elided.size());
    for (size_t s = 0; s < elided.size(); ++s) {
        // A scene that stopped early reads fewer pictures.
        ASSERT_EQ(elided[s].images.size(), everyState[s].images.size()) << SCENES[s].label;
        for (size_t i = 0; i < elided[s].images.size(); ++i) {
            const KitImage& a = elided[s].images[i];
            const KitImage& b = everyState[s].images[i];
            const std::string& label = elided[s].labels[i];
            ASSERT_EQ(a.width, b.width) << label;
            ASSERT_EQ(a.height, b.height) << label;
            int differing = 0;
            size_t first = 0;
            for (size_t p = 0; p < a.pixels.size(); ++p) {
                if (a.pixels[p] == b.pixels[p]) continue;
                if (differing == 0) first = p;
                differing += 1;
            }
            char where[128] = {};
            if (differing > 0) {
                snprintf(where, sizeof where, "first at (%d, %d): 0x%08X, state by state 0x%08X",
                         static_cast<int>(first % a.width), static_cast<int>(first / a.width), a.pixels[first],
                         b.pixels[first]);
            }
            EXPECT_EQ(differing, 0) << label << ": " << where;
        }
    }
}

// Stage play draws every 2D quad at depth 0 with the test and writes on:
// the elided path draws them without touching depth, and writes their depth
// only once another renderer draws.
TEST(GlRenderPath, DepthZeroQuadsLeaveDepthAloneUntilA3DDraw)
{
    GlKit kit;
    ASSERT_TRUE(kit.IsOpen()) << "no OpenGL 3.3 context on this driver";
    SetImageLoader(PathImages);
    KitTexture disc = CreateTexture("gf\\path.dat", "disc", 1, nullptr);
    KitTexture white = CreateTexture("gf\\path.dat", "white", 1, nullptr);
    StartFrame();
    GlFlush2D();
    GlResetStats();
    for (int i = 0; i < 500; ++i) {
        DrawRotate(disc, KitRect{i, i % 400, i + 32, i % 400 + 32}, 0.0f, KitRect{0, 0, 32, 32}, i * 100, 0xC0FFFFFFu,
                   KIT_BLEND_ALPHA);
    }
    EndScene();
    Present();
    EXPECT_EQ(GlGetStats().drawCalls, 1);
    EXPECT_EQ(GlGetStats().depthWrites, 0);
    ASSERT_TRUE(BeginScene());
    GlFlush2D();
    EXPECT_EQ(GlGetStats().depthWrites, 1);
    // A quad behind the written depth shows only where no disc's square lay.
    Draw(white, KitRect{0, 0, 640, 480}, 100.0f, KitRect{0, 0, 4, 4}, WHITE, KIT_BLEND_OPAQUE);
    EndScene();
    KitImage frame = kit.ReadFrame();
    EXPECT_EQ(PixelAt(frame, 600, 10), WHITE);
    EXPECT_NE(PixelAt(frame, 16, 16), WHITE);
    EXPECT_NE(PixelAt(frame, 400, 16), WHITE);
    Release(disc);
    Release(white);
}

}  // namespace
