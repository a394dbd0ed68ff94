// The stage-4 formation and vem's line attack drawn on the gl back end
// from fixture sheets, after some frames of the actor and pool updates, in
// the stage draw's order of layers. Set STAGE4_GL_SAMPLE_DIR to a folder to
// keep each frame as a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "rivals/stage4_midboss.h"
#include "rivals/stage4_rival.h"
#include "scenery/stage6_scenery.h"
#include "shell/lag.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"
#include "support/gl_kit.h"
#include "support/lag_writer.h"
#include "support/stage4_placement.h"
#include "support/stage_reset.h"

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
constexpr uint32_t BACKGROUND = 0xFF101828u;

void Push(std::vector<uint8_t>& bytes, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    for (uint8_t channel : {b, g, r, a}) bytes.push_back(channel);
}

// The enemy sheet: the core's 200-pixel cell a ring with spokes, the
// satellite's 130 x 150 cell a plate with a nose to its right.
std::vector<uint8_t> EnemySheetPixels()
{
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(kSheetSide) * kSheetSide * 4);
    for (int y = 0; y < kSheetSide; ++y) {
        for (int x = 0; x < kSheetSide; ++x) {
            uint8_t r = 0, g = 0, b = 0, a = 0;
            if (x < 200 && y < 200) {
                const double dx = x - 99.5;
                const double dy = y - 99.5;
                const double d = std::hypot(dx, dy);
                const bool spoke = std::abs(dx) < 6 || std::abs(dy) < 6;
                if ((d > 60 && d < 95) || (d < 95 && spoke)) {
                    r = 120;
                    g = static_cast<uint8_t>(spoke ? 240 : 160);
                    b = 255;
                    a = 255;
                }
            } else if (x < 130 && y >= 200 && y < 350) {
                const int cx = x - 65;
                const int cy = y - 275;
                if ((std::abs(cx) < 50 && std::abs(cy) < 25) || (cx >= 50 && std::abs(cy) < 8)) {
                    r = 255;
                    g = 190;
                    b = 80;
                    a = 255;
                }
            }
            Push(bytes, r, g, b, a);
        }
    }
    return bytes;
}

// The rival sheet: a figure in every 70-pixel cell of the top 280 rows
// (the poses), pointing left; the laser line's cell (240, 480)-(489, 509)
// a bright bar, soft toward its edges.
std::vector<uint8_t> RivalSheetPixels()
{
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(kSheetSide) * kSheetSide * 4);
    for (int y = 0; y < kSheetSide; ++y) {
        for (int x = 0; x < kSheetSide; ++x) {
            uint8_t r = 0, g = 0, b = 0, a = 0;
            if (y < 280 && x < 490) {
                const int cx = x % 70 - 35;
                const int cy = y % 70 - 35;
                if (cx * cx + cy * cy < 22 * 22 || (cx < 0 && cx > -33 && std::abs(cy) < 6)) {
                    r = 230;
                    g = static_cast<uint8_t>(120 + 20 * (y / 70));
                    b = 255;
                    a = 255;
                }
            } else if (y >= 480 && y <= 509 && x >= 240 && x <= 489) {
                const int edge = std::abs(y - 494);
                const uint8_t v = static_cast<uint8_t>(255 - edge * 12);
                r = v;
                g = static_cast<uint8_t>(v / 2);
                b = static_cast<uint8_t>(v / 3);
                a = 255;
            }
            Push(bytes, r, g, b, a);
        }
    }
    return bytes;
}

std::vector<uint8_t> DotSheetPixels()
{
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(kSheetSide) * kSheetSide * 4);
    for (int y = 0; y < kSheetSide; ++y) {
        for (int x = 0; x < kSheetSide; ++x) {
            const int cx = x % 16 - 8;
            const int cy = y % 16 - 8;
            const int d = cx * cx + cy * cy;
            Push(bytes, 255, 240, 200, d < 36 ? static_cast<uint8_t>(255 - d * 6) : 0);
        }
    }
    return bytes;
}

class Stage4Gl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kit_.IsOpen()) << "no OpenGL 3.3 context on this driver";
        SetImageLoader(LagImages);
        kit_.Folder().Write("gf\\enemy.dat",
                            LagWriter()
                                .AddRaw("enemy04", kSheetSide, kSheetSide, LAG_FORMAT_32, EnemySheetPixels())
                                .AddRaw("vem", kSheetSide, kSheetSide, LAG_FORMAT_32, RivalSheetPixels())
                                .Bytes());
        kit_.Folder().Write("gf\\system.dat",
                            LagWriter()
                                .AddRaw("effect", kSheetSide, kSheetSide, LAG_FORMAT_32, DotSheetPixels())
                                .AddRaw("perticle", kSheetSide, kSheetSide, LAG_FORMAT_32, DotSheetPixels())
                                .Bytes());
        ResetStagePools();
        ResetShots();
        ResetParticles();
        ResetHeavyShots();
        ResetBeams();
        ResetEffects();
        ResetFlashes();
        PlayerState = PlayerStateData{};
        PlayerState.active = 1;
        PlayerState.x = 120;
        PlayerState.y = 300;
        Difficulty = DIFFICULTY_NORMAL;
        StagePhase = STAGE_PHASE_MIDBOSS;
        StageFrame = 0;
        RandomSeed(0);
        GameStateTexturesData& t = GameState.GameStateTextures;
        t.effectSheet = CreateTexture("gf\\system.dat", "effect", 1, nullptr);
        t.particleSheet = CreateTexture("gf\\system.dat", "perticle", 1, nullptr);
        t.enemySheet = CreateTexture("gf\\enemy.dat", "enemy04", 1, nullptr);
        t.rivalSheet = CreateTexture("gf\\enemy.dat", "vem", 1, nullptr);
        ASSERT_TRUE(IsTextureLoaded(t.enemySheet));
        ASSERT_TRUE(IsTextureLoaded(t.rivalSheet));
        Stage6Scenery.Harvo2Sheet = KitTexture{};
    }
    void TearDown() override
    {
        GameState.GameStateTextures = GameStateTexturesData{};
        ResetShots();
        ResetHeavyShots();
        ResetBeams();
        ResetEffects();
        ResetParticles();
        ResetStagePools();
    }

    // The world's frames without the heroine, the stage objects and the
    // hit pass.
    static void RunFrames(int frames)
    {
        for (int f = 0; f < frames; ++f) {
            StageFrame += 1;
            ClearBeams();
            UpdateActors();
            UpdateEffects();
            UpdateHeavyShots();
            UpdateShots();
            UpdateParticles();
            UpdateFlashes();
        }
    }

    KitImage DrawFrame(const char* sample)
    {
        EXPECT_TRUE(BeginScene());
        ClearTarget(BACKGROUND);
        SetRenderState(KIT_RS_ZENABLE, 0);
        SetRenderState(KIT_RS_FOGENABLE, 0);
        SetBlendingType(KIT_BLEND_ALPHA);
        {
            RandomLockScope noDraws;
            for (int32_t i = 0; i < EFFECT_COUNT; ++i) {
                if (Effects[i].active == 1 && Effects[i].age >= 0 && Effects[i].layer == 1) DrawEffect(i);
            }
            DrawActorsUnderEnemies();
            DrawActorsOverEnemies();
            for (int32_t i = 0; i < SHOT_COUNT; ++i) {
                if (Shots[i].active == 1 && Shots[i].age >= 0) DrawShot(i);
            }
            for (int32_t i = 0; i < BEAM_COUNT; ++i) {
                if (Beams[i].active == 1) DrawBeam(i);
            }
            for (int32_t i = 0; i < HEAVY_SHOT_COUNT; ++i) {
                if (HeavyShots[i].active == 1 && HeavyShots[i].age >= 0) DrawHeavyShot(i);
            }
            for (int32_t i = 0; i < EFFECT_COUNT; ++i) {
                if (Effects[i].active == 1 && Effects[i].age >= 0 && Effects[i].layer == 0) DrawEffect(i);
            }
        }
        KitImage frame = kit_.ReadFrame();
        EndScene();
        Present();
        if (const char* dir = std::getenv("STAGE4_GL_SAMPLE_DIR")) {
            kit_.Folder().MakeFolder("screen");
            EXPECT_TRUE(SaveScreenshot("screen\\sample.bmp"));
            std::vector<uint8_t> bmp = kit_.Folder().Read("screen/sample.bmp");
            const std::string path = std::string(dir) + "/" + sample + ".bmp";
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), bmp.size());
        }
        return frame;
    }

    GlKit kit_;
};

bool Lit(uint32_t pixel)
{
    return pixel != BACKGROUND;
}

// The shielded core turned by its spin with two satellites left, their
// heavy shots and the core's rings.
TEST_F(Stage4Gl, Formation)
{
    PlaceMidbossFormation();
    RunFrames(140);
    Actors[2].active = 0;
    RunFrames(20);
    const ActorSlot& core = Actors[MIDBOSS_CORE_SLOT];
    const ActorSlot& satellite = Actors[1];
    const KitImage frame = DrawFrame("stage4_formation");
    // The ring of the core (at 80 pixels from its centre along a spoke)
    // and the satellite's plate.
    const double a = core.facing;
    EXPECT_TRUE(
        Lit(PixelAt(frame, static_cast<int>(core.x + 80 * std::cos(a)), static_cast<int>(core.y + 80 * std::sin(a)))));
    EXPECT_TRUE(Lit(PixelAt(frame, static_cast<int>(satellite.x), static_cast<int>(satellite.y))));
    // The lost satellite leaves nothing where it stood: the core's hollow
    // between spokes is clear.
    const double hollow = a + M_PI / 4;
    EXPECT_EQ(PixelAt(frame, static_cast<int>(core.x + 35 * std::cos(hollow)),
                      static_cast<int>(core.y + 35 * std::sin(hollow))),
              BACKGROUND);
}

// Vem's line attack on NORMAL: eight warning lines across the field, vem
// and her seven clones gliding to the lines' starts, then the dash.
TEST_F(Stage4Gl, LineAttack)
{
    StagePhase = STAGE_PHASE_RIVAL;
    PlaceVem();
    ActorSlot& vem = Actors[0];
    vem.x = 420;
    vem.y = 220;
    vem.action = VEM_LINE_ATTACK_8;
    vem.actionIndex = 22;
    vem.targetable = 1;
    vem.hitMode = 1;
    vem.hitShape.radius = 40;
    RunFrames(30);
    const KitImage lines = DrawFrame("stage4_line_attack");
    // The middle of line 12 (steep, through the middle row) adds light.
    const ActorSlot& line = Actors[12];
    const uint32_t onLine = PixelAt(lines, static_cast<int>(line.x), static_cast<int>(line.y));
    EXPECT_GT((onLine >> 16) & 0xFF, (BACKGROUND >> 16) & 0xFF);
    RunFrames(28);
    DrawFrame("stage4_line_dash");
    EXPECT_EQ(vem.actionFrame, 58);
}

}  // namespace
