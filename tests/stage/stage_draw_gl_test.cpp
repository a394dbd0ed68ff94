// A whole stage frame on the gl back end from generated sheets read through
// the game's LAG reader: every pool, the heroine, the rival's gauge, a
// combo, slow motion's afterimage, the fade and the pause menu drawing in,
// over stage 1's forest.
// Set STAGE_DRAW_SAMPLE_BMP to a file path to keep the frame as a picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "kit/kit.h"
#include "shell/fade.h"
#include "shell/main.h"
#include "stage/game_state.h"
#include "stage/pause.h"
#include "stage/player.h"
#include "stage/shots/energy_shots.h"
#include "stage/stage_draw.h"
#include "stage/stage_scene.h"
#include "support/gl_kit.h"
#include "support/stage_sheets.h"

namespace {

int32_t Red(uint32_t p)
{
    return static_cast<int32_t>((p >> 16) & 0xFF);
}
int32_t Green(uint32_t p)
{
    return static_cast<int32_t>((p >> 8) & 0xFF);
}
int32_t Blue(uint32_t p)
{
    return static_cast<int32_t>(p & 0xFF);
}

TEST(StageDrawGl, BusyFrameInSlowMotion)
{
    GlKit kit;
    ASSERT_TRUE(kit.IsOpen()) << "no OpenGL 3.3 context on this driver";
    WriteStageSheets(kit.Folder());
    SetImageLoader(LoadKitImage);
    LoadFadeTexture();
    PlayerState.weaponA = WEAPON_BEAM_RIFLE;
    PlayerState.weaponB = WEAPON_SWORD;
    StageIndex = 0;
    GameMode = MODE_PRACTICE;
    StageInit();
    ASSERT_TRUE(IsTextureLoaded(GameState.GameStateTextures.systemSheet));
    ASSERT_TRUE(IsTextureLoaded(GameState.GameStateTextures.playerSheet));
    FillBusyStage(BusyStageSize{36, 10, 40, 20, 6, 10, 3});
    // The forest stands still: no update chain ran.
    StageUpdateRan = 0;
    // One frame with the heroine at x.
    auto drawFrame = [&](uint8_t slowMotion, float x) {
        PlayerState.x = x;
        SetSlowMotion(slowMotion);
        PauseState.alpha = 0.5f;
        StageDraw();
        return kit.ReadFrame();
    };
    // This frame alone, then the frame before it (the heroine 60 px to the
    // left) and this frame in slow motion over it; no fade, no menu.
    FadeState.mode = FADE_NONE;
    const KitImage alone = drawFrame(0, 200);
    const KitImage before = drawFrame(0, 140);
    const KitImage frame = drawFrame(1, 200);
    // The picture: the same with the opening wipe nearly over (small tiles
    // on the left) and the pause menu half drawn in, both of which lie
    // over the afterimage.
    FadeState.mode = FADE_UNCOVER_WIPE;
    FadeState.alpha = 0.12f;
    OpenPause();
    drawFrame(0, 140);
    const KitImage picture = drawFrame(1, 200);
    if (const char* path = std::getenv("STAGE_DRAW_SAMPLE_BMP")) {
        kit.Folder().MakeFolder("screen");
        ASSERT_TRUE(SaveScreenshot("screen\\stage.bmp"));
        std::vector<uint8_t> bmp = kit.Folder().Read("screen/stage.bmp");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), bmp.size());
    }
    ASSERT_EQ(frame.width, 640);

    // The heroine's gauge: its green bar from x 30 to 170 of 200 (hp 700).
    const uint32_t bar = PixelAt(frame, 100, 38);
    EXPECT_GT(Green(bar), Red(bar));
    EXPECT_GT(Green(bar), Blue(bar));
    // The rival's orange bar 2 (hp 4500) over the grey full bar 1.
    const uint32_t rivalBar = PixelAt(frame, 450, 34);
    EXPECT_GT(Red(rivalBar), Blue(rivalBar) + 60);
    // The previous frame lies over this one at 160 of 255, everywhere below
    // the HUD (whose pulses move from frame to frame).
    int differing = 0;
    for (int y = 140; y < 480; y += 8) {
        for (int x = 0; x < 640; x += 8) {
            const uint32_t p = PixelAt(before, x, y);
            const uint32_t q = PixelAt(alone, x, y);
            const uint32_t s = PixelAt(frame, x, y);
            if (x >= 530 && y >= 440) continue;  // the frame-rate figure
            for (int shift : {16, 8, 0}) {
                const int mixed =
                    (160 * static_cast<int>((p >> shift) & 0xFF) + 95 * static_cast<int>((q >> shift) & 0xFF) + 127) /
                    255;
                const int drawn = static_cast<int>((s >> shift) & 0xFF);
                EXPECT_NEAR(drawn, mixed, 3) << x << ", " << y;
            }
            differing += p != q ? 1 : 0;
        }
    }
    EXPECT_GT(differing, 20) << "the heroine and her shield moved between the frames";
    // The menu's wipe darkens the picture where its first tile of the third
    // row lies.
    EXPECT_LT(Red(PixelAt(picture, 12, 252)) + 5, Red(PixelAt(frame, 12, 252)));
}

}  // namespace
