// The common set-up of the actor tests on the gl back end: the lag image
// loader, effect and particle sheets of soft dots, every pool empty, the
// heroine active, NORMAL, seed 0; the world's frames without the heroine,
// the stage objects and the hit pass; and a frame drawn in the stage
// draw's order of layers, kept as a picture when an environment variable
// names a folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "rivals/actor_pool.h"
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
#include "support/stage_reset.h"

inline const char* LagImages(KitImage& image, const char* archive, const char* entry, KitProgressCallback callback)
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

// A plain sheet of soft white dots on a 16-pixel grid (effects, particles).
inline std::vector<uint8_t> DotSheetPixels()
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

class ActorGlTest : public ::testing::Test {
protected:
    // `samples` names the environment variable whose folder keeps each
    // drawn frame as a picture.
    explicit ActorGlTest(const char* samples) : samples_(samples) {}

    void SetUp() override
    {
        ASSERT_TRUE(kit_.IsOpen()) << "no OpenGL 3.3 context on this driver";
        SetImageLoader(LagImages);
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
        if (const char* dir = std::getenv(samples_)) {
            kit_.Folder().MakeFolder("screen");
            EXPECT_TRUE(SaveScreenshot("screen\\sample.bmp"));
            std::vector<uint8_t> bmp = kit_.Folder().Read("screen/sample.bmp");
            std::ofstream(std::string(dir) + "/" + sample + ".bmp", std::ios::binary)
                .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
        }
        return frame;
    }

    GlKit kit_;

private:
    const char* samples_;
};
