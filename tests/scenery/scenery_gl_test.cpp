// The backgrounds drawn by the stage frame on the gl back end, with the
// fixture pictures: a few pixels of each, where the sky, the fogged planes
// and the additive flare must show. With SCENERY_SHOTS naming a folder,
// each frame is also written there as a PPM picture to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/kit.h"
#include "scenery/scenery.h"
#include "scenery/stage1_scenery.h"
#include "scenery/stage2_scenery.h"
#include "scenery/stage3_scenery.h"
#include "scenery/stage4_scenery.h"
#include "scenery/stage5_scenery.h"
#include "scenery/stage6_scenery.h"
#include "scenery/stage7_scenery.h"
#include "shell/main.h"
#include "stage/game_state.h"
#include "stage/stage_scene.h"
#include "support/gl_kit.h"
#include "support/scenery_fixture.h"
#include "support/stage_start.h"

namespace {

void WriteShot(const KitImage& image, const char* name)
{
    const char* folder = getenv("SCENERY_SHOTS");
    if (!folder) return;
    const std::string path = std::string(folder) + "/" + name + ".ppm";
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return;
    fprintf(file, "P6\n%d %d\n255\n", image.width, image.height);
    for (uint32_t p : image.pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p)};
        fwrite(rgb, 1, 3, file);
    }
    fclose(file);
}

int Channel(uint32_t color, int shift)
{
    return static_cast<int>((color >> shift) & 0xFF);
}

::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift : {16, 8, 0}) {
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance) {
            char text[64];
            snprintf(text, sizeof text, "0x%08X, expected about 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

class SceneryGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kit_.IsOpen()) << "no OpenGL 3.3 context on this driver";
        WriteSceneryFixture(kit_.Folder());
        SetImageLoader(LoadKitImage);
    }

    // Starts the stage and runs its first frame.
    void Start(int32_t stage)
    {
        EnterStage(stage, MODE_PRACTICE, DIFFICULTY_NORMAL);
        StageScene();
    }

    // The background alone, drawn as the stage draw does, not advancing.
    KitImage DrawStill()
    {
        EXPECT_TRUE(BeginScene());
        ClearTarget(GameState.GameStateTextures.clearColor);
        ClearDepth(1.0f);
        SetRenderState(KIT_RS_ALPHABLENDENABLE, 1);
        SetRenderState(KIT_RS_ZENABLE, 1);
        SetRenderState(KIT_RS_ZWRITEENABLE, 1);
        SetRenderState(KIT_RS_FOGENABLE, 1);
        SetBlendingType(KIT_BLEND_ALPHA);
        StageUpdateRan = 0;
        DrawStageScenery();
        EndScene();
        Present();
        return kit_.ReadFrame();
    }

    GlKit kit_;
};

TEST_F(SceneryGl, Stage1OpensOnTheSunAndItsFlare)
{
    Start(0);
    const KitImage frame = kit_.ReadFrame();
    WriteShot(frame, "stage1_opening");
    // Looking up at the sky: no fog on the dome, blue above.
    const uint32_t sky = PixelAt(frame, 40, 20);
    EXPECT_GT(Channel(sky, 0), Channel(sky, 16) + 60) << std::hex << sky;

    // The same picture again without the flare, drawn with the background
    // standing still: every flare pixel only adds.
    const KitImage again = DrawStill();
    KitTexture lens = Stage1Scenery.lensTexture;
    Stage1Scenery.lensTexture = KitTexture{};
    const KitImage bare = DrawStill();
    Stage1Scenery.lensTexture = lens;
    KitPoint sun;
    ASSERT_TRUE(GetScreenPosition(Stage1Scenery.sunBillboard, sun, nullptr));
    LensFlareQuad quads[LENS_FLARE_QUADS];
    ASSERT_EQ(BuildLensFlare(sun, quads), LENS_FLARE_QUADS);
    int brighter = 0;
    for (const LensFlareQuad& q : quads) {
        const int x = (q.dst.left + q.dst.right) / 2;
        const int y = (q.dst.top + q.dst.bottom) / 2;
        if (x < 0 || x >= 640 || y < 0 || y >= 480) continue;
        const uint32_t with = PixelAt(again, x, y);
        const uint32_t without = PixelAt(bare, x, y);
        int gain = 0;
        for (int shift : {16, 8, 0}) {
            EXPECT_GE(Channel(with, shift), Channel(without, shift)) << x << ", " << y;
            gain += Channel(with, shift) - Channel(without, shift);
        }
        if (gain > 30) brighter += 1;
    }
    EXPECT_GE(brighter, 2);
    // The sun itself, added over the sky: bright and warm.
    const uint32_t sunPixel = PixelAt(bare, static_cast<int>(sun.x), static_cast<int>(sun.y));
    EXPECT_GT(Channel(sunPixel, 16), 230) << std::hex << sunPixel;
}

TEST_F(SceneryGl, Stage1ForestUnderFog)
{
    Start(0);
    Stage1Scenery.pitchBase = 0;  // as once the script's rise has ended
    Stage1Scenery.scroll = 0;
    StageScene();
    const KitImage frame = kit_.ReadFrame();
    WriteShot(frame, "stage1_forest");
    // Row 40 looks through the near clouds at forest beyond the fog's end:
    // where the clouds are clear the fog colour shows, and the clouds only
    // whiten it.
    const uint32_t fog = 0xFF829AFAu;
    bool fogShows = false;
    for (int x = 0; x < 640; ++x) {
        const uint32_t p = PixelAt(frame, x, 40);
        fogShows = fogShows || Near(p, fog, 4);
        for (int shift : {16, 8, 0}) ASSERT_GE(Channel(p, shift), Channel(fog, shift) - 4) << x;
    }
    EXPECT_TRUE(fogShows);
    // Near the camera the forest shows unfogged: green.
    int green = 0;
    for (int x = 0; x < 640; ++x) {
        const uint32_t p = PixelAt(frame, x, 475);
        if (Channel(p, 8) > Channel(p, 16) + 40 && Channel(p, 8) > Channel(p, 0) + 40) green += 1;
    }
    EXPECT_GT(green, 100);
}

TEST_F(SceneryGl, Stage2AboveAndBelowTheWater)
{
    Start(1);
    const KitImage above = kit_.ReadFrame();
    WriteShot(above, "stage2_above");
    // The far pool is fogged to the air colour; the near one shows its tiles.
    EXPECT_TRUE(Near(PixelAt(above, 320, 170), STAGE2_AIR_COLOR, 8));
    const uint32_t sky = PixelAt(above, 320, 20);  // the dome takes no fog
    EXPECT_FALSE(Near(sky, STAGE2_AIR_COLOR, 20)) << std::hex << sky;
    const uint32_t near = PixelAt(above, 330, 470);
    EXPECT_FALSE(Near(near, STAGE2_AIR_COLOR, 30)) << std::hex << near;

    Stage2Scenery.cameraHeight = -50;
    Stage2Scenery.cameraTarget = -50;
    StageScene();
    const KitImage below = kit_.ReadFrame();
    WriteShot(below, "stage2_below");
    EXPECT_EQ(GameState.GameStateTextures.clearColor, STAGE2_WATER_COLOR);
    // Under the surface the fog is the water's colour.
    const uint32_t surface = PixelAt(below, 320, 10);
    EXPECT_LT(Channel(surface, 16), 60) << std::hex << surface;
}

TEST_F(SceneryGl, Stage3OrbitAndFlatPlane)
{
    Start(2);
    const KitImage orbit = kit_.ReadFrame();
    WriteShot(orbit, "stage3_orbit");
    // The backdrop above the terrain is unfogged; the terrain is lit and
    // fogged toward 0xFFAAA096.
    const uint32_t sky = PixelAt(orbit, 320, 10);
    EXPECT_FALSE(Near(sky, 0xFFAAA096u, 10)) << std::hex << sky;
    // Light 0 shades the terrain alone: without it the near terrain darkens
    // to the ambient level and the backdrop stays as it was.
    const KitImage lit = DrawStill();
    SetLightEnable(0, 0);
    const KitImage ambient = DrawStill();
    SetLightEnable(0, 1);
    EXPECT_EQ(PixelAt(ambient, 320, 10), PixelAt(lit, 320, 10));
    const uint32_t near = PixelAt(lit, 320, 470);
    const uint32_t dark = PixelAt(ambient, 320, 470);
    for (int shift : {16, 8, 0}) EXPECT_LT(Channel(dark, shift) + 10, Channel(near, shift)) << shift;

    Stage3Scenery.mode = STAGE3_FLAT;
    StageScene();
    const KitImage flat = kit_.ReadFrame();
    WriteShot(flat, "stage3_flat");

    Stage3Scenery.mode = 2;
    StageScene();
    const KitImage none = kit_.ReadFrame();
    EXPECT_EQ(PixelAt(none, 320, 240), 0xFFAAA096u);  // only the clear colour
}

// Whether some pixel of the frame is the colour (within 2) and some is not
// near it at all.
struct ColourShare {
    int matching = 0;
    int other = 0;
};

ColourShare ShareOf(const KitImage& frame, uint32_t color)
{
    ColourShare share;
    for (int y = 0; y < frame.height; y += 4) {
        for (int x = 0; x < frame.width; x += 4) {
            const uint32_t p = PixelAt(frame, x, y);
            if (Near(p, color, 2)) share.matching += 1;
            if (!Near(p, color, 40)) share.other += 1;
        }
    }
    return share;
}

TEST_F(SceneryGl, Stage4CloudLayersOverTheClearColour)
{
    Start(3);
    const KitImage frame = kit_.ReadFrame();
    WriteShot(frame, "stage4");
    // Where both layers are clear the bare clear colour shows (the clouds
    // take no fog); elsewhere the clouds lighten it.
    const ColourShare share = ShareOf(frame, 0xFF3C1450u);
    EXPECT_GT(share.matching, 100);
    EXPECT_GT(share.other, 100);
}

TEST_F(SceneryGl, Stage5FlightAndOrbit)
{
    Start(4);
    const KitImage flight = kit_.ReadFrame();
    WriteShot(flight, "stage5_flight");
    const ColourShare share = ShareOf(flight, 0xFF001432u);
    EXPECT_GT(share.matching, 100);  // the night between the clouds
    EXPECT_GT(share.other, 100);

    // Circling the model as phase 30 does.
    Stage5SceneryData& s = Stage5Scenery;
    s.phase = STAGE5_CIRCLING;
    s.radius = 600;
    s.height = 100;
    s.lookAtHeight = 300;
    s.orbitAngle = 0.8f;
    s.swayAmplitude = 0.2f;
    const KitImage orbit = DrawStill();
    WriteShot(orbit, "stage5_orbit");
    // The model sits at the centre of the view, tinted by its material.
    const uint32_t hull = PixelAt(orbit, 320, 240);
    EXPECT_GT(Channel(hull, 0), Channel(hull, 16)) << std::hex << hull;
    Stage5SceneryData saved = s;
    KitModel ufo = s.ufoModel;
    s.ufoModel = KitModel{};
    const KitImage empty = DrawStill();
    s = saved;
    s.ufoModel = ufo;
    EXPECT_FALSE(Near(PixelAt(empty, 320, 240), hull, 10)) << std::hex << PixelAt(empty, 320, 240);
}

TEST_F(SceneryGl, Stage6TunnelFacesAndDepth)
{
    Start(5);
    const KitImage wall = kit_.ReadFrame();
    WriteShot(wall, "stage6_wall");
    // Yaw 0 faces the wall 110 away: its panels, lightly fogged.
    EXPECT_GT(ShareOf(wall, 0xFF000000u).other, 1000);

    Stage6Scenery.yaw = 1.5707964f;
    Stage6Scenery.swayPhase = 0;
    const KitImage along = DrawStill();
    WriteShot(along, "stage6_tunnel");
    // Down the tunnel the far end lies beyond the fog: black, the clear and
    // fog colour; the faces close by are lit panels.
    EXPECT_EQ(PixelAt(along, 320, 240), 0xFF000000u);
    EXPECT_GT(ShareOf(along, 0xFF000000u).other, 200);
}

TEST_F(SceneryGl, Stage7SealCorridorAndNightSky)
{
    Start(6);
    Stage7SceneryData& s = Stage7Scenery;
    s.ringAngle = 0.3f;
    const KitImage seal = DrawStill();
    WriteShot(seal, "stage7_seal");
    // Inside the seal: its rings and the block ring cover the whole view.
    EXPECT_LT(ShareOf(seal, 0xFF000000u).matching, 10);

    s.state = STAGE7_CORRIDOR;
    s.corridorYaw = 1.5707964f;
    s.corridorScroll = 50;
    const KitImage corridor = DrawStill();
    WriteShot(corridor, "stage7_corridor");
    EXPECT_EQ(PixelAt(corridor, 320, 240), 0xFF000000u);
    EXPECT_GT(ShareOf(corridor, 0xFF000000u).other, 1000);  // the walls, dim at half alpha

    // Pattern 120's night: the moon framed above, added over the sky.
    s.state = STAGE7_NIGHT_SKY;
    s.yawPhase = 0;
    s.pitchPhase = -1.5707964f;
    GameState.GameStateTextures.clearColor = 0xFF001CB4u;
    SetFog(0, 1000, 0xFF001CB4u);
    const KitImage night = DrawStill();
    WriteShot(night, "stage7_night");
    KitPoint moon;
    ASSERT_TRUE(GetScreenPosition(s.moonBillboard, moon, nullptr));
    EXPECT_GT(moon.y, 0);
    EXPECT_LT(moon.y, 240);
    const KitModel moonModel = s.moonBillboard;
    s.moonBillboard = KitModel{};
    const KitImage moonless = DrawStill();
    s.moonBillboard = moonModel;
    const int mx = static_cast<int>(moon.x);
    const int my = static_cast<int>(moon.y);
    const uint32_t lit = PixelAt(night, mx, my);
    const uint32_t bare = PixelAt(moonless, mx, my);
    for (int shift : {16, 8, 0}) EXPECT_GE(Channel(lit, shift), Channel(bare, shift)) << shift;
    EXPECT_GT(Channel(lit, 16), Channel(bare, 16) + 150) << std::hex << lit << " over " << bare;
}

}  // namespace
