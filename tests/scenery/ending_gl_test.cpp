// The ending's states drawn on the gl back end with the fixture pictures: a
// few pixels of each where its picture, sword, sky or wash must show. With
// SCENERY_SHOTS naming a folder, each frame is also written there as a PPM
// picture to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ending_start.h"
#include "kit/kit.h"
#include "scenery/scenery.h"
#include "scripts/ending.h"
#include "shell/fade.h"
#include "shell/main.h"
#include "stage/game_state.h"
#include "support/ending_fixture.h"
#include "support/gl_kit.h"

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

int Red(uint32_t c)
{
    return Channel(c, 16);
}
int Green(uint32_t c)
{
    return Channel(c, 8);
}
int Blue(uint32_t c)
{
    return Channel(c, 0);
}

// Pixels of `a` brighter than `b` by more than `margin` in some channel,
// and whether any is darker.
struct Brighter {
    int count = 0;
    bool darker = false;
};

Brighter CompareFrames(const KitImage& a, const KitImage& b, int margin)
{
    Brighter out;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
        bool more = false;
        for (int shift : {16, 8, 0}) {
            const int d = Channel(a.pixels[i], shift) - Channel(b.pixels[i], shift);
            if (d > margin) more = true;
            if (d < -2) out.darker = true;
        }
        out.count += more;
    }
    return out;
}

class EndingGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kit_.IsOpen()) << "no OpenGL 3.3 context on this driver";
        WriteEndingFixture(kit_.Folder(), 512);
        SetImageLoader(LoadKitImage);
        LoadFadeTexture();
        StartEnding();
    }

    // The background alone, as the stage draw starts it; `step` lets the
    // ending's steps run after the drawing.
    KitImage DrawFrame(bool step = false)
    {
        EXPECT_TRUE(BeginScene());
        ClearTarget(GameState.GameStateTextures.clearColor);
        ClearDepth(1.0f);
        SetRenderState(KIT_RS_ALPHABLENDENABLE, 1);
        SetRenderState(KIT_RS_ZENABLE, 1);
        SetRenderState(KIT_RS_ZWRITEENABLE, 1);
        SetRenderState(KIT_RS_FOGENABLE, 1);
        SetBlendingType(KIT_BLEND_ALPHA);
        StageUpdateRan = step ? 1 : 0;
        DrawStageScenery();
        EndScene();
        Present();
        return kit_.ReadFrame();
    }

    GlKit kit_;
};

TEST_F(EndingGl, NightSceneWithItsTwoPictures)
{
    Stage7SceneryData& s = Stage7Scenery;
    s.orbitAngle = 0.6f;
    const KitImage night = DrawFrame();
    WriteShot(night, "ending10_night");
    // The first picture's blue band, tinted by 0xFF7878A0.
    const uint32_t band = PixelAt(night, 150, 240);
    EXPECT_GT(Blue(band), Red(band) + 60) << std::hex << band;
    EXPECT_LT(Blue(band), 0xA0) << std::hex << band;
    // Its white frame at the picture's left edge, tinted.
    const uint32_t frame = PixelAt(night, 66, 240);
    EXPECT_GT(Blue(frame), 0x80) << std::hex << frame;

    s.state = ENDING_PICTURE;
    s.eyeY = 400;
    s.eyeZ = 300;
    s.ufoDistance = 120;
    const KitImage picture = DrawFrame();
    WriteShot(picture, "ending13_picture");
    // The second picture's green band across the middle strip.
    const uint32_t green = PixelAt(picture, 100, 250);
    EXPECT_GT(Green(green), Red(green) + 60) << std::hex << green;
    // Above the strip the night scene shows: no picture there.
    const KitImage bare = [&] {
        s.state = ENDING_TALK;
        return DrawFrame();
    }();
    EXPECT_EQ(PixelAt(bare, 320, 40), PixelAt(picture, 320, 40));
    EXPECT_NE(PixelAt(bare, 100, 250), PixelAt(picture, 100, 250));
}

TEST_F(EndingGl, TheSwordOverTheSaucer)
{
    Stage7SceneryData& s = Stage7Scenery;
    s.state = ENDING_SWORD;
    s.orbitAngle = 0.4f;
    s.eyeY = 350;
    s.eyeZ = 400;
    s.swordY = 300;
    s.ufoDistance = 200;
    const KitImage sword = DrawFrame();
    WriteShot(sword, "ending20_sword");
    const KitModel plane = s.swordPlane;
    s.swordPlane = KitModel{};
    const KitImage without = DrawFrame();
    s.swordPlane = plane;
    // Added over the scene: a tall bright strip down the middle, nothing
    // darker anywhere.
    const Brighter diff = CompareFrames(sword, without, 40);
    EXPECT_FALSE(diff.darker);
    EXPECT_GT(diff.count, 2000);
    EXPECT_GT(Blue(PixelAt(sword, 320, 100)), Blue(PixelAt(without, 320, 100)) + 60);
    EXPECT_EQ(PixelAt(sword, 40, 240), PixelAt(without, 40, 240));
}

TEST_F(EndingGl, DaybreakStarsWashAndTheWhiteScreen)
{
    Stage7SceneryData& s = Stage7Scenery;
    // State 20's end puts the daybreak on the sky.
    s.state = ENDING_SWORD;
    s.eyeY = 350;
    s.eyeZ = 400;
    s.swordY = 300;
    s.ufoDistance = 385;
    DrawFrame(true);
    ASSERT_EQ(s.state, ENDING_DAYBREAK);
    s.eyeY = 300;
    const KitImage daybreak = DrawFrame();
    WriteShot(daybreak, "ending21_daybreak");
    // The daybreak picture's warm lower rows and pale upper ones fill the
    // view; the stars add to them.
    const uint32_t low = PixelAt(daybreak, 320, 470);
    EXPECT_GT(Red(low), 100) << std::hex << low;
    const KitModel star = s.starBillboard;
    s.starBillboard = KitModel{};
    const KitImage starless = DrawFrame();
    s.starBillboard = star;
    const Brighter stars = CompareFrames(daybreak, starless, 20);
    EXPECT_FALSE(stars.darker);
    EXPECT_GT(stars.count, 50);

    s.state = ENDING_STAFF_ROLL;
    s.eyeY = 160;
    const KitImage wash = DrawFrame();
    WriteShot(wash, "ending22_wash");
    const KitTexture fade = FadeState.texture;
    FadeState.texture = KitTexture{};
    const KitImage unwashed = DrawFrame();
    FadeState.texture = fade;
    // The white cell added at alpha 48: every pixel lighter by about 48.
    const uint32_t a = PixelAt(wash, 320, 240);
    const uint32_t b = PixelAt(unwashed, 320, 240);
    for (int shift : {16, 8, 0}) {
        const int gain = Channel(a, shift) - Channel(b, shift);
        if (Channel(b, shift) < 200) {
            EXPECT_GE(gain, 40) << shift;
            EXPECT_LE(gain, 56) << shift;
        }
    }

    s.state = ENDING_WHITE;
    const KitImage white = DrawFrame();
    WriteShot(white, "ending30_white");
    for (int y : {0, 240, 479}) {
        for (int x : {0, 320, 639}) EXPECT_EQ(PixelAt(white, x, y), 0xFFFFFFFFu) << x << "," << y;
    }
}

}  // namespace
