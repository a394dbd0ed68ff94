// Tilia's cut-in special drawn on the gl back end from the generated data
// set's sheets: her pose, the two sets of arms with their sparks, a ring
// just fired and the portrait cut-in. With RIVAL_SHOTS naming a folder, the
// frame is also written there as a PPM picture to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "rivals/stage7_rival_lists.h"
#include "shell/fade.h"
#include "shell/main.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/screen_effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"
#include "stage/stage_scene.h"
#include "support/data_set.h"
#include "support/gl_kit.h"

namespace {

void WriteShot(const KitImage& image, const char* name)
{
    const char* folder = getenv("RIVAL_SHOTS");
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

// The special's layers on black: the beams, the heavy shots, the shots,
// tilia, the cut-in; with or without her and her beams. The stage draws
// the shots over the actors, where the random shots that pile up at her
// centre would hide her; here they go under her so that her pose shows.
KitImage DrawSpecial(const GlKit& kit, bool withTilia)
{
    if (!BeginScene()) return {};
    ClearTarget(0xFF000000);
    if (withTilia) {
        for (int32_t b = 0; b < BEAM_COUNT; ++b) {
            if (Beams[b].active == 1) DrawBeam(b);
        }
    }
    for (int32_t s = 0; s < HEAVY_SHOT_COUNT; ++s) {
        if (HeavyShots[s].active == 1) DrawHeavyShot(s);
    }
    for (int32_t s = 0; s < SHOT_COUNT; ++s) {
        if (Shots[s].active == 1) DrawShot(s);
    }
    if (withTilia) DrawTilia(0);
    DrawCutIns();
    EndScene();
    Present();
    return kit.ReadFrame();
}

TEST(TiliaSpecialGl, CutInSpecialWithBothSetsAndARing)
{
    GlKit kit;
    ASSERT_TRUE(kit.IsOpen()) << "no OpenGL 3.3 context on this driver";
    InstallDataSet(kit.Folder());
    SetImageLoader(LoadKitImage);
    LoadFadeTexture();
    GameMode = MODE_PRACTICE;
    StageIndex = 6;
    Difficulty = DIFFICULTY_NORMAL;
    StageInit();
    Release(GameState.GameStateTextures.rivalSheet);
    GameState.GameStateTextures.rivalSheet = CreateTexture("gf\\enemy.dat", "tilia", 1, nullptr);

    ActorSlot& tilia = Actors[0];
    tilia = ActorSlot{};
    tilia.active = 1;
    tilia.type = ACTOR_TILIA;
    tilia.hp = tilia.maxHp = tilia.hpBar = 9000;
    tilia.x = 320;
    tilia.y = 200;
    tilia.heading = 4.0f;  // as a glide from below and to the right leaves it
    SetActionListTilia3(&tilia);
    tilia.actionIndex = 12;
    tilia.action = 62;
    // t = 245: phase 1 at full size, five frames after a ring.
    while (tilia.actionFrame < 245) {
        ClearBeams();
        TiliaSpecial(0, 62);
        UpdateHeavyShots();
        UpdateShots();
        UpdateCutIns();
    }
    ClearBeams();
    TiliaSpecial(0, 62);
    const KitImage bare = DrawSpecial(kit, false);
    const KitImage drawn = DrawSpecial(kit, true);
    WriteShot(drawn, "tilia_special");
    ASSERT_EQ(drawn.width, 640);
    const auto differs = [&](double x, double y) {
        return PixelAt(bare, static_cast<int>(x), static_cast<int>(y)) !=
               PixelAt(drawn, static_cast<int>(x), static_cast<int>(y));
    };
    EXPECT_TRUE(differs(320, 200)) << "tilia";
    // Each arm of both sets, 120 pixels out along its angle.
    const int32_t n = 4;
    for (int32_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const double a = Beams[2 * i].angle;
        const double b = Beams[2 * (n + i)].angle;
        EXPECT_TRUE(differs(320 + 120 * std::cos(a), 200 + 120 * std::sin(a))) << "set A";
        EXPECT_TRUE(differs(320 + 120 * std::cos(b), 200 + 120 * std::sin(b))) << "set B";
    }
    // The arms and sparks alone.
    ResetShots();
    ResetHeavyShots();
    const KitImage arms = DrawSpecial(kit, true);
    WriteShot(arms, "tilia_special_arms");
    EXPECT_EQ(arms.width, 640);
    StageRelease();
}

}  // namespace
