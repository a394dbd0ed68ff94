// Heavy shots and beams drawn on the gl back end from fixture sheets read
// through the game's LAG reader. Set HEAVY_SHOTS_SAMPLE_BMP to a file path
// to keep the frame as a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "heavy_shot_fixture.h"
#include "kit/kit.h"
#include "scenery/stage6_scenery.h"
#include "shell/lag.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/shots/beams.h"
#include "stage/shots/heavy_shots.h"
#include "support/gl_kit.h"
#include "support/lag_writer.h"

namespace {

const char* LagImages(KitImage& image, const char* archive, const char* entry, KitProgressCallback callback)
{
    LagImage picture;
    const char* error = LoadImageFromLag(picture, archive, entry, callback);
    if (error) return error;
    image.width = picture.width;
    image.height = picture.height;
    image.pixels = std::move(picture.pixels);
    return nullptr;
}

constexpr int kSheetSide = 512;

// A 512 x 512 sheet in one tint: brighter toward the right of every 50
// pixels, a dark line every 10, so that turns and stretches show.
std::vector<uint8_t> SheetPixels(uint8_t red, uint8_t green, uint8_t blue)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(kSheetSide) * kSheetSide * 4);
    for (int y = 0; y < kSheetSide; ++y) {
        for (int x = 0; x < kSheetSide; ++x) {
            const bool line = x % 10 == 0 || y % 10 == 0;
            const int shade = line ? 60 : 150 + (x % 50) * 2;
            for (uint8_t channel : {blue, green, red}) bytes.push_back(static_cast<uint8_t>(channel * shade / 255));
            bytes.push_back(255);
        }
    }
    return bytes;
}

constexpr uint32_t BACKGROUND = 0xFF101828u;

class HeavyShotGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kit_.IsOpen()) << "no OpenGL 3.3 context on this driver";
        SetImageLoader(LagImages);
        kit_.Folder().Write("gf\\player.dat",
                            LagWriter()
                                .AddRaw("ply_bazooka", kSheetSide, kSheetSide, LAG_FORMAT_32, SheetPixels(80, 220, 255))
                                .AddRaw("ply_trap", kSheetSide, kSheetSide, LAG_FORMAT_32, SheetPixels(120, 255, 120))
                                .Bytes());
        kit_.Folder().Write("gf\\enemy.dat",
                            LagWriter()
                                .AddRaw("enemy05", kSheetSide, kSheetSide, LAG_FORMAT_32, SheetPixels(255, 150, 60))
                                .AddRaw("lisent", kSheetSide, kSheetSide, LAG_FORMAT_32, SheetPixels(200, 110, 255))
                                .Bytes());
        kit_.Folder().Write(
            "gf\\system.dat",
            LagWriter().AddRaw("effect", kSheetSide, kSheetSide, LAG_FORMAT_32, SheetPixels(255, 255, 255)).Bytes());
        GameStateTexturesData& t = GameState.GameStateTextures;
        t.weaponASheet = CreateTexture("gf\\player.dat", "ply_Bazooka", 1, nullptr);
        t.weaponBSheet = CreateTexture("gf\\player.dat", "ply_Trap", 1, nullptr);
        t.enemySheet = CreateTexture("gf\\enemy.dat", "enemy05", 1, nullptr);
        t.rivalSheet = CreateTexture("gf\\enemy.dat", "lisent", 1, nullptr);
        t.effectSheet = CreateTexture("gf\\system.dat", "effect", 1, nullptr);
        ASSERT_TRUE(IsTextureLoaded(t.enemySheet));
        Stage6Scenery.Harvo2Sheet = KitTexture{};
        PlayerState.weaponA = WEAPON_BAZOOKA;
        PlayerState.weaponB = WEAPON_TRAP;
        ClearShotPools();
    }
    void TearDown() override
    {
        GameState.GameStateTextures = GameStateTexturesData{};
        ClearShotPools();
    }

    static void Place(int32_t type, float x, float y, float angle, int32_t age)
    {
        const int32_t slot = SpawnHeavyShot(type, x, y, angle, type < 30 ? -1 : 0, age, -1);
        ASSERT_GE(slot, 0);
    }

    static void Beam(int32_t kind, float x, float y, float angle, float scale = -1, float alpha = -1)
    {
        const int32_t slot = RegisterBeam(kind, x, y, angle, 0);
        ASSERT_GE(slot, 0);
        if (scale >= 0) Beams[slot].drawScale = scale;
        if (alpha >= 0) Beams[slot].drawAlpha = alpha;
    }

    GlKit kit_;
};

TEST_F(HeavyShotGl, ShotsAndBeamsOnTheirLayers)
{
    // Heavy shots of both sides, a few of each drawing rule.
    Place(HEAVY_BAZOOKA_SHELL, 70, 70, 0.5f, 5);
    Place(HEAVY_TRAP, 170, 70, 0, 30);
    Place(HEAVY_MISSILE_POD, 270, 60, -0.4f, 6);
    Place(HEAVY_RIVAL2_MISSILE, 360, 70, 2.0f, 5);
    Place(HEAVY_RISING_BOMB, 440, 70, 0, 45);
    Place(HEAVY_CRAWLER_TRAIL, 560, 80, 0.2f, 20);
    Place(HEAVY_BLAST, 90, 210, 0, 12);
    Place(HEAVY_RIVAL5_PILLAR, 210, 220, 0, 8);
    Place(HEAVY_RIVAL7_LANCE, 420, 200, 0.3f, 12);
    Place(HEAVY_RIVAL5_ORB, 570, 230, 0, 40);
    Place(HEAVY_RIVAL5_SPIKE, 320, 290, -0.2f, 3);
    Place(HEAVY_DRIFTING_MINE, 60, 330, 1.0f, 4);
    Place(HEAVY_RIVAL6_WHEEL, 600, 420, 0, 5);  // its sheet does not exist: not drawn
    Place(HEAVY_ROCKET, 600, 360, 0, 5);        // no picture
    // Beams: an exhaust of two layers, a mine's ring, the pods' beam, a
    // half-faded field.
    Beam(BEAM_EXHAUST_A, 190, 340, 0.1f);
    for (int32_t k = 0; k < 6; ++k) {
        const double a = 0.4 + k * 1.0471976;
        Beam(k % 2 == 0 ? BEAM_MINE_RING_A : BEAM_MINE_RING_B, static_cast<float>(330 + 34 * std::cos(a)),
             static_cast<float>(380 + 34 * std::sin(a)), static_cast<float>(a));
    }
    Beam(BEAM_POD_B, 320, 455, 0, 0.6f);
    Beam(BEAM_RIVAL7_401, 480, 350, -0.5f, 0.5f, 0.5f);

    ASSERT_TRUE(BeginScene());
    ClearTarget(BACKGROUND);
    SetRenderState(KIT_RS_ZENABLE, 0);
    SetRenderState(KIT_RS_FOGENABLE, 0);
    {
        RandomLockScope noDraws;
        for (int32_t i = 0; i < BEAM_COUNT; ++i) {
            if (Beams[i].active == 1) DrawBeam(i);
        }
        for (int32_t i = 0; i < HEAVY_SHOT_COUNT; ++i) {
            if (HeavyShots[i].active == 1 && HeavyShots[i].age >= 0) DrawHeavyShot(i);
        }
    }
    const KitImage frame = kit_.ReadFrame();
    EndScene();
    Present();
    if (const char* path = std::getenv("HEAVY_SHOTS_SAMPLE_BMP")) {
        kit_.Folder().MakeFolder("screen");
        ASSERT_TRUE(SaveScreenshot("screen\\heavy.bmp"));
        std::vector<uint8_t> bmp = kit_.Folder().Read("screen/heavy.bmp");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), bmp.size());
    }

    // The bazooka shell in weapon A's tint, alpha blended over the clear.
    const uint32_t shell = PixelAt(frame, 70, 70);
    EXPECT_GT(shell & 0xFF, 0x80u);
    EXPECT_LT((shell >> 16) & 0xFF, shell & 0xFF);
    // The pods' beam adds to what lies under it: the clear's blue shows
    // through, raised.
    const uint32_t beam = PixelAt(frame, 100, 455);
    EXPECT_GT(beam & 0xFF, BACKGROUND & 0xFF);
    EXPECT_GT((beam >> 8) & 0xFF, (BACKGROUND >> 8) & 0xFF);
    // Neither the wheel without its sheet nor the rocket without a picture
    // leaves a mark.
    EXPECT_EQ(PixelAt(frame, 600, 420), BACKGROUND);
    EXPECT_EQ(PixelAt(frame, 600, 360), BACKGROUND);
}

}  // namespace
