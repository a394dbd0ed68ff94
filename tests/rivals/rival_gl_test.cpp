// Pel's special and rusami's partners with their beams drawn on the gl back
// end from fixture sheets, after some frames of the actor, shot, effect and
// particle updates, in the stage draw's order of layers. Set
// RIVAL_GL_SAMPLE_DIR to a folder to keep each frame as a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "rivals/stage2_rival.h"
#include "rivals/stage3_rival.h"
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
#include "support/rival_bench.h"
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

// A rival sheet: a disc in every 60-pixel cell of the top 300 rows (the
// poses), its hue by column, a notch to its right so that turns show;
// below, opaque bands brighter toward the right (shots and beams).
std::vector<uint8_t> RivalSheetPixels(uint8_t red, uint8_t green, uint8_t blue)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(kSheetSide) * kSheetSide * 4);
    for (int y = 0; y < kSheetSide; ++y) {
        for (int x = 0; x < kSheetSide; ++x) {
            uint8_t b = 0, g = 0, r = 0, a = 0;
            if (y < 300) {
                const int cx = x % 60 - 30;
                const int cy = y % 60 - 30;
                const int column = x / 60;
                if (cx * cx + cy * cy < 24 * 24 || (cx > 0 && cx < 29 && std::abs(cy) < 5)) {
                    r = static_cast<uint8_t>(red * (4 + column % 4) / 7);
                    g = static_cast<uint8_t>(green * (7 - column % 4) / 7);
                    b = blue;
                    a = 255;
                }
            } else {
                const int shade = 120 + (x % 50) * 2;
                r = static_cast<uint8_t>(255 * shade / 255);
                g = static_cast<uint8_t>(200 * shade / 255);
                b = static_cast<uint8_t>(90 * shade / 255);
                a = (y % 10 == 0) ? 120 : 230;
            }
            for (uint8_t channel : {b, g, r, a}) bytes.push_back(channel);
        }
    }
    return bytes;
}

// A plain sheet of soft white dots on a 16-pixel grid (effects, particles).
std::vector<uint8_t> DotSheetPixels()
{
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(kSheetSide) * kSheetSide * 4);
    for (int y = 0; y < kSheetSide; ++y) {
        for (int x = 0; x < kSheetSide; ++x) {
            const int cx = x % 16 - 8;
            const int cy = y % 16 - 8;
            const int d = cx * cx + cy * cy;
            const uint8_t a = d < 36 ? static_cast<uint8_t>(255 - d * 6) : 0;
            for (uint8_t channel : {uint8_t{255}, uint8_t{240}, uint8_t{200}, a}) bytes.push_back(channel);
        }
    }
    return bytes;
}

class RivalGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kit_.IsOpen()) << "no OpenGL 3.3 context on this driver";
        SetImageLoader(LagImages);
        kit_.Folder().Write(
            "gf\\enemy.dat",
            LagWriter()
                .AddRaw("pel", kSheetSide, kSheetSide, LAG_FORMAT_32, RivalSheetPixels(255, 120, 200))
                .AddRaw("rusami", kSheetSide, kSheetSide, LAG_FORMAT_32, RivalSheetPixels(120, 255, 160))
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
        Difficulty = DIFFICULTY_NORMAL;
        StagePhase = STAGE_PHASE_RIVAL;
        StageFrame = 0;
        RandomSeed(0);
        GameStateTexturesData& t = GameState.GameStateTextures;
        t.effectSheet = CreateTexture("gf\\system.dat", "effect", 1, nullptr);
        t.particleSheet = CreateTexture("gf\\system.dat", "perticle", 1, nullptr);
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

    void UseRivalSheet(const char* entry)
    {
        GameState.GameStateTextures.rivalSheet = CreateTexture("gf\\enemy.dat", entry, 1, nullptr);
        ASSERT_TRUE(IsTextureLoaded(GameState.GameStateTextures.rivalSheet));
    }

    // The world's frames without the heroine, the stage objects and the
    // hit pass: the beam list emptied, then the actors and the pools.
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

    // The stage draw's layers from the lower effects to the upper ones.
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
            for (int32_t i = 0; i < PARTICLE_COUNT; ++i) {
                if (Particles[i].active == 1 && Particles[i].age >= 0) DrawParticle(i);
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
        if (const char* dir = std::getenv("RIVAL_GL_SAMPLE_DIR")) {
            kit_.Folder().MakeFolder("screen");
            EXPECT_TRUE(SaveScreenshot("screen\\rival.bmp"));
            std::vector<uint8_t> bmp = kit_.Folder().Read("screen/rival.bmp");
            std::ofstream(std::string(dir) + "/" + sample + ".bmp", std::ios::binary)
                .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
        }
        return frame;
    }

    GlKit kit_;
};

bool Lit(uint32_t pixel)
{
    return pixel != BACKGROUND && pixel != 0;
}

// Pel turning after the heroine, 12 frames into her fans: her turned pose
// (flipped, as she points right), the fans of heavy shots opening about
// the heading with the gap shots, and the large shot ahead.
TEST_F(RivalGl, PelsSpecial)
{
    UseRivalSheet("pel");
    PlacePel();
    ActorSlot& pel = Actors[0];
    pel.x = 200;
    pel.y = 240;
    pel.action = PEL_SPECIAL;
    pel.actionFrame = 0;
    pel.actionIndex = 11;
    pel.hp = 3000;
    pel.hitShape.radius = 40;
    PlayerState.x = 560;
    PlayerState.y = 300;
    RunFrames(62);
    ASSERT_EQ(pel.action, PEL_SPECIAL);
    int heavy = 0;
    for (const HeavyShotSlot& s : HeavyShots) heavy += s.active == 1 ? 1 : 0;
    EXPECT_GT(heavy, 20);
    const KitImage frame = DrawFrame("pel_special");
    EXPECT_TRUE(Lit(PixelAt(frame, 200, 240))) << "her pose";
    // The large shot lies along her heading, 400 pixels ahead.
    const double h = pel.heading;
    EXPECT_TRUE(
        Lit(PixelAt(frame, static_cast<int>(200 + 300 * std::cos(h)), static_cast<int>(240 + 300 * std::sin(h)))));
    EXPECT_EQ(PixelAt(frame, 20, 20), BACKGROUND) << "behind her nothing is drawn";
}

// Rusami's partners in the beam formation, some charging, some firing
// their long beams at the heroine, the rest turning back to circling.
TEST_F(RivalGl, RusamisPartnersWithBeams)
{
    UseRivalSheet("rusami");
    PlaceRusami();
    ActorSlot& rusami = Actors[0];
    rusami.x = 470;
    rusami.y = 240;
    rusami.action = RUSAMI_SUMMON;
    rusami.actionIndex = 1;
    rusami.hitShape.radius = 40;
    PlayerState.x = 120;
    PlayerState.y = 260;
    RunFrames(160);  // the summoning, the fan-out, the first circling
    rusami.action = RUSAMI_BEAMS;
    rusami.actionFrame = 55;
    RunFrames(128);
    int beams = 0;
    for (const BeamSlot& b : Beams) beams += b.active == 1 && (b.kind == 202 || b.kind == 203) ? 1 : 0;
    EXPECT_GE(beams, 2);
    const KitImage frame = DrawFrame("rusami_partners_beams");
    EXPECT_TRUE(Lit(PixelAt(frame, static_cast<int>(rusami.x), static_cast<int>(rusami.y))));
    for (int32_t s = 1; s <= 7; ++s) {
        const ActorSlot& p = Actors[s];
        EXPECT_TRUE(Lit(PixelAt(frame, static_cast<int>(p.x), static_cast<int>(p.y)))) << s;
    }
}

}  // namespace
