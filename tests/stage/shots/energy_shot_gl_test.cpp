// Shots and particles on the gl back end, drawn from sheets that the LAG
// writer builds: the additive shots brighten what lies below, the mine
// (blend 1) covers it. With SHOTS_SAMPLE_BMP set, the frame is also saved
// there for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "kit/kit.h"
#include "shell/lag.h"
#include "shell/main.h"
#include "stage/game_state.h"
#include "stage/particles.h"
#include "stage/shots/energy_shots.h"
#include "support/gl_kit.h"
#include "support/lag_writer.h"

namespace {

// A 32-bit sheet painted cell by cell, stored as a raw LAG entry.
class Sheet {
public:
    Sheet(int32_t width, int32_t height) : width_(width), height_(height), pixels_(width * height, 0) {}

    // A soft disc filling the cell: full alpha in the middle, none at the
    // rim; `alpha` scales it.
    void Disc(const KitRect& cell, uint32_t rgb, double alpha = 1.0)
    {
        Paint(cell, rgb, alpha, [](double dx, double dy) { return 1.0 - (dx * dx + dy * dy); });
    }

    // A bar along the cell's width, fading toward its long edges and ends.
    void Bar(const KitRect& cell, uint32_t rgb)
    {
        Paint(cell, rgb, 1.0,
              [](double dx, double dy) { return (1.0 - dy * dy) * (1.0 - std::pow(std::fabs(dx), 6)); });
    }

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> bytes;
        for (uint32_t pixel : pixels_) {
            for (int shift : {0, 8, 16, 24}) bytes.push_back(static_cast<uint8_t>(pixel >> shift));
        }
        return bytes;
    }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

private:
    template <class Shape>
    void Paint(const KitRect& cell, uint32_t rgb, double alpha, Shape shape)
    {
        const double cx = (cell.left + cell.right) / 2.0;
        const double cy = (cell.top + cell.bottom) / 2.0;
        const double rx = (cell.right - cell.left + 1) / 2.0;
        const double ry = (cell.bottom - cell.top + 1) / 2.0;
        for (int y = cell.top; y <= cell.bottom; ++y) {
            for (int x = cell.left; x <= cell.right; ++x) {
                double a = shape((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry) * alpha;
                a = a < 0 ? 0 : a > 1 ? 1 : a;
                pixels_[static_cast<size_t>(y) * width_ + x] = static_cast<uint32_t>(a * 255) << 24 | rgb;
            }
        }
    }

    int32_t width_;
    int32_t height_;
    std::vector<uint32_t> pixels_;
};

void WriteSheets(const TempFolder& folder)
{
    Sheet enemy(512, 512);
    enemy.Disc({448, 48, 495, 95}, 0x40A0FF);      // 50, 52
    enemy.Disc({400, 48, 447, 95}, 0xFF4060);      // 51
    enemy.Bar({424, 96, 487, 119}, 0xFFA020);      // 55
    enemy.Disc({148, 294, 195, 341}, 0x60FF60);    // 60
    enemy.Disc({96, 0, 143, 47}, 0x00FF00, 0.55);  // 405, drawn with alpha blending
    enemy.Bar({144, 48, 223, 95}, 0xFF60FF);       // 420
    enemy.Bar({0, 96, 299, 195}, 0x80FFFF);        // 430
    enemy.Bar({0, 456, 59, 479}, 0xFFFF60);        // 441
    Sheet particle(256, 256);
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 8; ++c) particle.Disc({12 * c, 24 * r, 12 * c + 23, 24 * r + 23}, 0xB0B0B0, 0.5);
    }
    const uint32_t sparks[] = {0xFFFFFF, 0xFFE040, 0xFF8040, 0x40C0FF, 0x80FF80, 0xFF60C0};
    for (int d = 1; d <= 6; ++d) particle.Disc({24 * d - 24, 168, 24 * d - 1, 191}, sparks[d - 1]);
    folder.Write("gf\\enemy.dat", LagWriter().AddRaw("enemy01", 512, 512, LAG_FORMAT_32, enemy.Bytes()).Bytes());
    folder.Write("gf\\system.dat", LagWriter().AddRaw("perticle", 256, 256, LAG_FORMAT_32, particle.Bytes()).Bytes());
}

struct Placed {
    int32_t type;
    float x, y, angle;
    int32_t age;
};

// The stage's sheets name objects of this test's kit only.
struct ForgetSheets {
    ~ForgetSheets() { GameState.GameStateTextures = GameStateTexturesData{}; }
};

TEST(ShotGl, BothBlendsAndParticles)
{
    ForgetSheets forget;
    GlKit kit;
    ASSERT_TRUE(kit.IsOpen()) << "no OpenGL 3.3 context on this driver";
    WriteSheets(kit.Folder());
    SetImageLoader(LoadKitImage);
    GameStateTexturesData& textures = GameState.GameStateTextures;
    textures.enemySheet = CreateTexture("gf\\enemy.dat", "enemy01", 1, nullptr);
    textures.particleSheet = CreateTexture("gf\\system.dat", "perticle", 1, nullptr);
    ASSERT_TRUE(IsTextureLoaded(textures.enemySheet));
    ASSERT_TRUE(IsTextureLoaded(textures.particleSheet));
    KitTexture grey = CreateTextureBlank(8, 8, 1);
    FillColor(grey, 0xFF606060u);
    UploadBackup(grey);

    ResetShots();
    ResetParticles();
    RandomSeed(0);
    const Placed placed[] = {
        {50, 80, 80, 0, 10},      {52, 180, 80, 0, 10},      {51, 280, 80, 0, 3},        {60, 380, 80, 0, 10},
        {55, 500, 80, 0.3f, 0},   {420, 560, 170, -0.4f, 0}, {430, 320, 200, 0.15f, 20}, {441, 120, 200, 2.5f, 20},
        {441, 160, 220, 2.6f, 8}, {50, 200, 330, 0, 10},     {405, 260, 330, 0, 0},      {405, 440, 330, 0.8f, 0},
        {50, 500, 330, 0, 10},
    };
    for (const Placed& p : placed) {
        const int32_t slot = SpawnShot(p.type, p.x, p.y, p.angle, 0, 0, -1);
        ASSERT_GE(slot, 0);
        Shots[slot].age = p.age;
    }
    SpawnParticles(0, 30, 100, 420, 0);
    SpawnParticles(23, 20, 230, 420, 3.14159274f);
    SpawnParticles(34, 20, 330, 420, -1.5707964f);
    SpawnParticles(45, 30, 450, 420, 0);
    SpawnParticles(56, 30, 570, 420, 0);
    for (int i = 0; i < 12; ++i) UpdateParticles();

    SetRenderState(KIT_RS_ALPHABLENDENABLE, 1);
    SetRenderState(KIT_RS_ZENABLE, 0);
    SetRenderState(KIT_RS_FOGENABLE, 0);
    ASSERT_TRUE(BeginScene());
    ClearTarget(0xFF101828u);
    ClearDepth(1.0f);
    // A grey band under the lower row shows the two blends apart.
    Draw(grey, KitRect{160, 290, 540, 370}, 0, KitRect{0, 0, 7, 7}, 0xFFFFFFFFu, KIT_BLEND_ALPHA);
    {
        RandomLockScope noDraws;
        for (int32_t i = 0; i < SHOT_COUNT; ++i) {
            if (Shots[i].active == 1 && Shots[i].age >= 0) DrawShot(i);
        }
        for (int32_t i = 0; i < PARTICLE_COUNT; ++i) {
            if (Particles[i].active == 1 && Particles[i].age >= 0) DrawParticle(i);
        }
    }
    const KitImage frame = kit.ReadFrame();
    EndScene();
    if (const char* path = getenv("SHOTS_SAMPLE_BMP")) SaveScreenshot(path);

    auto channel = [](uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); };
    // The additive ball over the band: brighter than the band in every channel.
    const uint32_t added = PixelAt(frame, 200, 330);
    for (int shift : {0, 8, 16}) EXPECT_GT(channel(added, shift), 0x60 + 8) << std::hex << added;
    // The alpha-blended mine covers the band: less red and blue than the
    // band, more green.
    const uint32_t covered = PixelAt(frame, 260, 330);
    EXPECT_LT(channel(covered, 16), 0x60 - 16) << std::hex << covered;
    EXPECT_LT(channel(covered, 0), 0x60 - 16) << std::hex << covered;
    EXPECT_GT(channel(covered, 8), 0x60 + 16) << std::hex << covered;
    // A ball on the dark background shows its blue.
    EXPECT_GT(channel(PixelAt(frame, 80, 80), 0), 0x80);
    // The particles lit the bottom row.
    int lit = 0;
    for (int x = 0; x < 640; x += 2) {
        for (int y = 380; y < 470; y += 2) lit += channel(PixelAt(frame, x, y), 8) > 0x40 ? 1 : 0;
    }
    EXPECT_GT(lit, 100);
}

}  // namespace
