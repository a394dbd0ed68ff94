// Pixel tests of the gl back end's 3D renderer on the display-less SDL
// driver: lighting modes, material alpha, fog, billboards, projection,
// culling, texture scroll and the order of 3D renders among 2D draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "support/gl_kit.h"

namespace {

constexpr uint32_t BLACK = 0xFF000000u;
constexpr uint32_t WHITE = 0xFFFFFFFFu;
constexpr uint32_t RED = 0xFFFF0000u;
constexpr uint32_t GREEN = 0xFF00FF00u;
constexpr uint32_t BLUE = 0xFF0000FFu;

// "quads": 4 x 4, red top-left, green top-right, blue bottom-left, white
// bottom-right; "white": opaque white; "sky": a blue gradient; "ground": a
// grey checker; "sun": a yellow disc; "missing" fails.
const char* SceneImages(KitImage& image, const char*, const char* entry, KitProgressCallback)
{
    if (strcmp(entry, "missing") == 0) return "Can't Load LAG File";
    int size = strcmp(entry, "quads") == 0 || strcmp(entry, "white") == 0 ? 4 : 64;
    image.width = size;
    image.height = size;
    image.pixels.assign(static_cast<size_t>(size) * size, WHITE);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint32_t& pixel = image.pixels[static_cast<size_t>(y) * size + x];
            if (strcmp(entry, "quads") == 0) {
                pixel = y < 2 ? (x < 2 ? RED : GREEN) : (x < 2 ? BLUE : WHITE);
            } else if (strcmp(entry, "sky") == 0) {
                uint32_t t = static_cast<uint32_t>(y * 4);
                pixel = 0xFF000000u | (40 + t / 2) << 16 | (80 + t / 2) << 8 | 255;
            } else if (strcmp(entry, "ground") == 0) {
                pixel = ((x / 8 + y / 8) % 2) ? 0xFF70A050u : 0xFF305020u;
            } else if (strcmp(entry, "sun") == 0) {
                int dx = x - 32, dy = y - 32;
                pixel = dx * dx + dy * dy < 28 * 28 ? 0xFFFFE060u : 0x00000000u;
            }
        }
    }
    return nullptr;
}

::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 3)
{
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

uint32_t Grey(int level)
{
    uint32_t v = static_cast<uint32_t>(level);
    return 0xFF000000u | v << 16 | v << 8 | v;
}

class GlScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kit_.IsOpen()) << "no OpenGL 3.3 context on this driver";
        SetImageLoader(SceneImages);
        SetRenderState(KIT_RS_ALPHABLENDENABLE, 1);
        SetRenderState(KIT_RS_ZENABLE, 1);
        SetRenderState(KIT_RS_ZWRITEENABLE, 1);
        SetRenderState(KIT_RS_CULLMODE, 1);
        SetBlendingType(KIT_BLEND_ALPHA);
        camera_ = CreateCamera();
        SetProjection(camera_, 30, 1, 2000, 0);
        Look(KitVector3{0, 0, -800}, KitVector3{});
        ASSERT_TRUE(BeginScene());
        Clear(BLACK);
    }

    void Look(const KitVector3& eye, const KitVector3& target, int32_t yaw = 0)
    {
        ResetOrientation(camera_);
        LookAt(camera_, eye, target, nullptr);
        RotateY(camera_, yaw);
        UpdateView(camera_);
        Apply(camera_);
    }

    static void Clear(uint32_t color)
    {
        ClearTarget(color);
        ClearDepth(1.0f);
    }

    static void Place(KitModel model, float x, float y, float z)
    {
        ResetTransform(model);
        SetPosition(model, x, y, z);
        UpdateTransform(model, 0);
    }

    static void Plain(KitModel model, uint32_t light, float a, float r, float g, float b, uint32_t fog)
    {
        SetLightType(model, light, -1);
        SetMaterialColor(model, a, r, g, b, -1);
        SetFogType(model, fog, -1);
        BuildShader(model, -1);
        ApplyShaderConstants(model, -1);
    }

    uint32_t Pixel(int x, int y) { return PixelAt(kit_.ReadFrame(), x, y); }

    GlKit kit_;
    KitCamera camera_;
};

TEST_F(GlScene, DefaultModeShadesByLightDirectionOthersIgnoreLights)
{
    KitModel cube = CreateModelCube(200, 200, 200, nullptr);
    SetAmbientLevel(0.25f);
    SetLightEnable(0, 1);
    struct Case {
        const char* label;
        uint32_t lightType;
        KitVector3 direction;  // the way the light travels; the face looks to -z
        float r, g, b;         // light colour
        uint32_t expected;
    };
    const Case cases[] = {
        {"lit head-on", KIT_LIGHT_DEFAULT, {0, 0, 1}, 1, 1, 1, WHITE},
        {"lit from behind: ambient only", KIT_LIGHT_DEFAULT, {0, 0, -1}, 1, 1, 1, Grey(64)},
        {"lit at 60 degrees", KIT_LIGHT_DEFAULT, {0, -1.7320508f, 1}, 1, 1, 1, Grey(191)},
        {"red light", KIT_LIGHT_DEFAULT, {0, 0, 1}, 1, 0, 0, 0xFFFF4040u},
        {"white mode ignores the lights", KIT_LIGHT_WHITE, {0, 0, -1}, 0, 0, 0, 0xFFFF8040u},
        {"vertex mode ignores the lights", KIT_LIGHT_VERTEX, {0, 0, -1}, 0, 0, 0, 0xFFFF8040u},
    };
    for (const Case& c : cases) {
        Clear(BLACK);
        SetLightDirection(0, c.direction);
        SetLightColor(0, c.r, c.g, c.b);
        bool lit = c.lightType == KIT_LIGHT_DEFAULT;
        Plain(cube, c.lightType, 1, 1, lit ? 1 : 0.5f, lit ? 1 : 0.25f, KIT_FOG_NONE);
        Place(cube, 0, 0, 0);
        Render(cube);
        EXPECT_TRUE(Near(Pixel(320, 240), c.expected)) << c.label;
        EXPECT_TRUE(Near(Pixel(5, 5), BLACK)) << c.label;
    }
}

TEST_F(GlScene, VertexColoursTimesMaterialWithHalfCoverage)
{
    // One quad with every vertex coloured (1, 0.5, 0.25).
    kit_.Folder().Write("quad.x", std::string(R"(xof 0303txt 0032
Mesh Quad {
 4;
 -100.0;-100.0;0.0;,
 -100.0;100.0;0.0;,
 100.0;100.0;0.0;,
 100.0;-100.0;0.0;;
 1;
 4;0,1,2,3;;
 MeshVertexColors {
  4;
  0;1.0;0.5;0.25;1.0;;,
  1;1.0;0.5;0.25;1.0;;,
  2;1.0;0.5;0.25;1.0;;,
  3;1.0;0.5;0.25;1.0;;;
 }
}
)"));
    KitModel quad = CreateModelFromX("quad.x", nullptr);
    Plain(quad, KIT_LIGHT_VERTEX, 0.5f, 1, 1, 1, KIT_FOG_NONE);
    Clear(BLUE);
    Place(quad, 0, 0, 0);
    Render(quad);
    // Half of (255, 128, 64) over half of the blue.
    EXPECT_TRUE(Near(Pixel(320, 240), 0xFF8040A0u));
    Plain(quad, KIT_LIGHT_VERTEX, 1, 0.5f, 1, 1, KIT_FOG_NONE);
    Render(quad);
    EXPECT_TRUE(Near(Pixel(320, 240), 0xFF808040u));
}

TEST_F(GlScene, LinearFogInViewDepth)
{
    KitModel quad = CreateModelPlaneXY(100, 100, 2, 2, 1, nullptr);
    SetFog(100, 300, BLUE);
    struct Case {
        const char* label;
        float depth;
        uint32_t fogType;
        bool fogOn;
        uint32_t expected;
    };
    const Case cases[] = {
        {"before the start", 50, KIT_FOG_LINEAR, true, WHITE},   {"half way", 200, KIT_FOG_LINEAR, true, 0xFF8080FFu},
        {"past the end", 400, KIT_FOG_LINEAR, true, BLUE},       {"unfogged model", 200, KIT_FOG_NONE, true, WHITE},
        {"fog switched off", 200, KIT_FOG_LINEAR, false, WHITE},
    };
    for (const Case& c : cases) {
        Clear(BLACK);
        SetRenderState(KIT_RS_FOGENABLE, c.fogOn ? 1 : 0);
        Plain(quad, KIT_LIGHT_WHITE, 1, 1, 1, 1, c.fogType);
        Place(quad, 0, 0, c.depth - 800);
        Render(quad);
        EXPECT_TRUE(Near(Pixel(320, 240), c.expected)) << c.label;
    }
}

TEST_F(GlScene, BillboardFacesTheCameraAndProjectionMatchesScreenPosition)
{
    KitModel board = CreateModelBillboard(100, 100, nullptr);
    KitTexture quads = CreateTexture("gf\\3dbg.dat", "quads", 1, nullptr);
    SetTexture(board, 0, quads, -1, -1);
    Release(quads);
    Plain(board, KIT_LIGHT_WHITE, 1, 1, 1, 1, KIT_FOG_NONE);
    // Turned 40 degrees right, the camera sees the board straight on.
    Look(KitVector3{0, 0, -800}, KitVector3{}, DegreeToAngle(40));
    double turn = 40 * M_PI / 180;
    Place(board, static_cast<float>(800 * std::sin(turn)), 0, static_cast<float>(800 * std::cos(turn) - 800));
    Render(board);
    KitPoint centre;
    ASSERT_TRUE(GetScreenPosition(board, centre, nullptr));
    EXPECT_NEAR(centre.x, 320, 0.5);
    EXPECT_NEAR(centre.y, 240, 0.5);
    // 100 units at 800 fill 100 / (2 * 800 * tan 15) of the 480 rows.
    int half = static_cast<int>(100 / (2 * 800 * std::tan(M_PI / 12)) * 480 / 2);
    // Upright and unmirrored: the quarters' middles (texels blend toward
    // the edges, which wrap).
    KitImage frame = kit_.ReadFrame();
    int q = half / 2;
    EXPECT_TRUE(Near(PixelAt(frame, 320 - q, 240 - q), RED));
    EXPECT_TRUE(Near(PixelAt(frame, 320 + q, 240 - q), GREEN));
    EXPECT_TRUE(Near(PixelAt(frame, 320 - q, 240 + q), BLUE));
    EXPECT_TRUE(Near(PixelAt(frame, 320 + q, 240 + q), WHITE));
    EXPECT_TRUE(Near(PixelAt(frame, 320 - half - 3, 240), BLACK));
    EXPECT_TRUE(Near(PixelAt(frame, 320, 240 + half + 3), BLACK));
    EXPECT_FALSE(Near(PixelAt(frame, 320 - half + 3, 240), BLACK));
    EXPECT_FALSE(Near(PixelAt(frame, 320, 240 + half - 3), BLACK));

    // Off-centre: the renderer draws where GetScreenPosition says.
    Clear(BLACK);
    Look(KitVector3{0, 50, -800}, KitVector3{});
    KitModel cube = CreateModelCube(10, 10, 10, nullptr);
    Plain(cube, KIT_LIGHT_WHITE, 1, 0, 1, 0, KIT_FOG_NONE);
    Place(cube, 120, 80, 100);
    Render(cube);
    KitPoint spot;
    ASSERT_TRUE(GetScreenPosition(cube, spot, nullptr));
    EXPECT_TRUE(Near(Pixel(static_cast<int>(spot.x), static_cast<int>(spot.y)), GREEN));
    EXPECT_GT(spot.x, 320);
    EXPECT_LT(spot.y, 240);
}

TEST_F(GlScene, CullingScrollAndOrderAmongTwoDDraws)
{
    // A plane seen from below: culled as a back face in mode 3, drawn in
    // mode 1; a sphere is drawn from inside in any mode.
    Look(KitVector3{0, -200, -800}, KitVector3{0, -200, 0});
    KitModel plane = CreateModelPlaneXZ(4000, 4000, 2, 2, 1, nullptr);
    Plain(plane, KIT_LIGHT_WHITE, 1, 1, 1, 1, KIT_FOG_NONE);
    Place(plane, 0, 0, 0);
    SetRenderState(KIT_RS_CULLMODE, 3);
    Render(plane);
    EXPECT_TRUE(Near(Pixel(320, 10), BLACK));
    SetRenderState(KIT_RS_CULLMODE, 1);
    Render(plane);
    EXPECT_TRUE(Near(Pixel(320, 10), WHITE));
    Clear(BLACK);
    SetRenderState(KIT_RS_CULLMODE, 3);
    KitModel sky = CreateModelSphere(990, 990, 990, 8, 16, nullptr);
    Plain(sky, KIT_LIGHT_WHITE, 1, 0, 0, 1, KIT_FOG_NONE);
    Look(KitVector3{0, 0, -500}, KitVector3{});
    Place(sky, 0, 0, 0);
    Render(sky);
    EXPECT_TRUE(Near(Pixel(320, 240), BLUE));
    SetRenderState(KIT_RS_CULLMODE, 1);

    // Texture scroll wraps: half a turn brings the right half to the left.
    Clear(BLACK);
    Look(KitVector3{0, 0, -800}, KitVector3{});
    KitModel board = CreateModelBillboard(200, 200, nullptr);
    KitTexture quads = CreateTexture("gf\\3dbg.dat", "quads", 1, nullptr);
    SetTexture(board, 0, quads, -1, -1);
    Plain(board, KIT_LIGHT_WHITE, 1, 1, 1, 1, KIT_FOG_NONE);
    SetTextureScrollU(board, 0.5f, -1);
    Place(board, 0, 0, 0);
    Render(board);
    EXPECT_TRUE(Near(Pixel(264, 184), GREEN));
    EXPECT_TRUE(Near(Pixel(376, 184), RED));
    EXPECT_TRUE(Near(Pixel(264, 296), WHITE));

    // Call order: a 2D quad, a 3D model over it, a 2D quad over that.
    Clear(BLACK);
    SetRenderState(KIT_RS_ZENABLE, 0);
    KitTexture white = CreateTexture("gf\\3dbg.dat", "white", 1, nullptr);
    Draw(white, KitRect{0, 0, 640, 480}, 0, KitRect{0, 0, 4, 4}, RED, KIT_BLEND_ALPHA);
    SetTextureScrollU(board, 0, -1);
    SetMaterialColor(board, 1, 0, 0, 1, -1);
    SetTexture(board, 0, white, -1, -1);
    Render(board);
    Draw(white, KitRect{310, 230, 330, 250}, 0, KitRect{0, 0, 4, 4}, GREEN, KIT_BLEND_ALPHA);
    EXPECT_TRUE(Near(Pixel(320, 240), GREEN));
    EXPECT_TRUE(Near(Pixel(290, 240), BLUE));
    EXPECT_TRUE(Near(Pixel(10, 10), RED));

    // With the depth test on, a depth-0 quad passes over a model drawn
    // before it; a quad at the far end of the 2D depths stays behind it.
    Clear(BLACK);
    SetRenderState(KIT_RS_ZENABLE, 1);
    SetRenderState(KIT_RS_ZWRITEENABLE, 1);
    Render(board);
    Draw(white, KitRect{310, 230, 330, 250}, 0, KitRect{0, 0, 4, 4}, GREEN, KIT_BLEND_ALPHA);
    Draw(white, KitRect{250, 230, 270, 250}, 65535, KitRect{0, 0, 4, 4}, RED, KIT_BLEND_ALPHA);
    Draw(white, KitRect{0, 0, 20, 20}, 65535, KitRect{0, 0, 4, 4}, RED, KIT_BLEND_ALPHA);
    EXPECT_TRUE(Near(Pixel(320, 240), GREEN));
    EXPECT_TRUE(Near(Pixel(260, 240), BLUE));
    EXPECT_TRUE(Near(Pixel(10, 10), RED));  // nothing in front of it there
    Release(quads);
    Release(white);
}

// The sample scene: a sky sphere, a fogged ground plane, a sun billboard
// added over them and a model from a .x file, under a camera pitched like
// the first stage's. With SCENE_SAMPLE_BMP set, the frame is also saved
// there for a person to look at.
TEST_F(GlScene, SampleScene)
{
    const uint32_t fogColor = 0xFF829AFAu;
    Clear(fogColor);
    SetRenderState(KIT_RS_FOGENABLE, 1);
    SetFog(400, 1000, fogColor);
    SetProjection(camera_, 30, 1, 2000, 0);
    ResetOrientation(camera_);
    LookAt(camera_, KitVector3{0, 50, -800}, KitVector3{}, nullptr);
    RotateX(camera_, RadianToAngle(-0.2));
    UpdateView(camera_);
    Apply(camera_);

    auto textured = [](KitModel model, const char* entry, uint32_t light, uint32_t fog) {
        KitTexture texture = CreateTexture("gf\\3dbg.dat", entry, 1, nullptr);
        SetTexture(model, 0, texture, -1, -1);
        Release(texture);
        Plain(model, light, 1, 1, 1, 1, fog);
    };
    KitModel sky = CreateModelSphere(990, 990, 990, 4, 10, nullptr);
    textured(sky, "sky", KIT_LIGHT_VERTEX, KIT_FOG_NONE);
    KitModel ground = CreateModelPlaneXZ(2000, 2000, 20, 20, 20, nullptr);
    textured(ground, "ground", KIT_LIGHT_VERTEX, KIT_FOG_LINEAR);
    KitModel sun = CreateModelBillboard(200, 200, nullptr);
    textured(sun, "sun", KIT_LIGHT_VERTEX, KIT_FOG_NONE);

    // A lit pyramid with a red and a yellow material.
    kit_.Folder().Write("gf/ship.x", std::string(R"(xof 0303txt 0032
Frame Ship {
 FrameTransformMatrix {
  1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,20.0,0.0,1.0;;
 }
 Mesh Pyramid {
  5;
  0.0;60.0;0.0;, -50.0;0.0;-50.0;, 50.0;0.0;-50.0;, 50.0;0.0;50.0;, -50.0;0.0;50.0;;
  4;
  3;0,2,1;, 3;0,3,2;, 3;0,4,3;, 3;0,1,4;;
  MeshMaterialList {
   2; 4; 0, 1, 0, 1;;
   Material { 1.0;0.2;0.2;1.0;; 8.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
   Material { 1.0;0.9;0.2;1.0;; 8.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
  }
 }
}
)"));
    KitModel ship = CreateModelFromX("gf\\ship.x", nullptr);
    SetAmbientLevel(0.3f);
    SetLightColor(0, 1, 1, 1);
    SetLightDirection(0, KitVector3{-8, -20, 8});
    SetLightEnable(0, 1);

    Place(sky, 0, 0, 0);
    Render(sky);
    SetBlendingType(KIT_BLEND_ADD);
    Place(sun, -150, 330, 5);
    Render(sun);
    SetBlendingType(KIT_BLEND_ALPHA);
    Place(ground, 0, 0, 0);
    Render(ground);
    ResetTransform(ship);
    RotateY(ship, DegreeToAngle(30));
    SetPosition(ship, 120, 60, -300);
    SetScale(ship, 1.5f, 1.5f, 1.5f);
    UpdateTransform(ship, 0);
    Render(ship);
    SetRenderState(KIT_RS_FOGENABLE, 0);

    KitImage frame = kit_.ReadFrame();
    if (const char* path = getenv("SCENE_SAMPLE_BMP")) SaveScreenshot(path);
    // The sky above, the ground near the camera below, fog toward the
    // horizon, the sun and the model where the camera projects them.
    uint32_t top = PixelAt(frame, 320, 5);
    EXPECT_GT(top & 0xFF, 200u) << std::hex << top;
    uint32_t near = PixelAt(frame, 320, 470);
    EXPECT_GT((near >> 8) & 0xFF, (near >> 16) & 0xFF) << std::hex << near;  // green ground
    KitPoint point;
    ASSERT_TRUE(GetScreenPosition(sun, point, nullptr));
    uint32_t sunPixel = PixelAt(frame, static_cast<int>(point.x), static_cast<int>(point.y));
    EXPECT_GT((sunPixel >> 16) & 0xFF, 240u) << std::hex << sunPixel;
    KitVector3 apex{0, 40, 0};
    ASSERT_TRUE(GetScreenPosition(ship, point, &apex));
    uint32_t shipPixel = PixelAt(frame, static_cast<int>(point.x), static_cast<int>(point.y));
    EXPECT_GT((shipPixel >> 16) & 0xFF, 2 * (shipPixel & 0xFF)) << std::hex << shipPixel;  // red or yellow
}

}  // namespace
