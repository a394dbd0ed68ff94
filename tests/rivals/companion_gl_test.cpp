// The companion drawn by the stage frame on the gl back end, from the
// generated data set's sheets: the ally's burst spreading out, and the
// clash doubles in their dash with their trails. With RIVAL_SHOTS naming a
// folder, each frame is also written there as a PPM picture to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/kit.h"
#include "rivals/companion.h"
#include "shell/fade.h"
#include "shell/main.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/stage_draw.h"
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

struct Frames {
    KitImage bare;
    KitImage drawn;
};

// The stage's frame without actors, shots and effects, then with them.
Frames DrawWithAndWithoutActors(const GlKit& kit)
{
    StageUpdateRan = 0;  // the background stands still
    FadeState.mode = FADE_NONE;
    auto* actors = new ActorSlot[ACTOR_COUNT];
    auto* shots = new ShotSlot[SHOT_COUNT];
    auto* effects = new EffectSlot[EFFECT_COUNT];
    for (int32_t s = 0; s < ACTOR_COUNT; ++s) {
        actors[s] = Actors[s];
        Actors[s].active = 0;
    }
    for (int32_t s = 0; s < SHOT_COUNT; ++s) {
        shots[s] = Shots[s];
        Shots[s].active = 0;
    }
    for (int32_t s = 0; s < EFFECT_COUNT; ++s) {
        effects[s] = Effects[s];
        Effects[s].active = 0;
    }
    StageDraw();
    Frames frames;
    frames.bare = kit.ReadFrame();
    for (int32_t s = 0; s < ACTOR_COUNT; ++s) Actors[s] = actors[s];
    for (int32_t s = 0; s < SHOT_COUNT; ++s) Shots[s] = shots[s];
    for (int32_t s = 0; s < EFFECT_COUNT; ++s) Effects[s] = effects[s];
    delete[] actors;
    delete[] shots;
    delete[] effects;
    StageDraw();
    frames.drawn = kit.ReadFrame();
    return frames;
}

void FillSlot(int32_t slot, int32_t type, int32_t action, float x, float y)
{
    ActorSlot& a = Actors[slot];
    a = ActorSlot{};
    a.active = 1;
    a.type = type;
    a.action = action;
    a.x = x;
    a.y = y;
    a.hp = 9000;
    a.maxHp = 9000;
    a.hpBar = 9000;
}

class CompanionGlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kit.IsOpen()) << "no OpenGL 3.3 context on this driver";
        InstallDataSet(kit.Folder());
        SetImageLoader(LoadKitImage);
        LoadFadeTexture();
        GameMode = MODE_PRACTICE;
        StageIndex = 6;
        Difficulty = DIFFICULTY_NORMAL;
        StageInit();
        PlayerState.state = PLAYER_FREE;
        PlayerState.x = 120;
        PlayerState.y = 300;
    }

    void TearDown() override { StageRelease(); }

    bool Differs(const Frames& f, int x, int y) const { return PixelAt(f.bare, x, y) != PixelAt(f.drawn, x, y); }

    GlKit kit;
};

// The ally 20 frames after her NORMAL burst: 72 shots in spokes of three.
TEST_F(CompanionGlTest, AllyBurst)
{
    FillSlot(TILIA_ALLY_SLOT, ACTOR_TILIA_ALLY, TILIA_ALLY_BURST, 440, 160);
    SetActionListTiliaAlly(&Actors[TILIA_ALLY_SLOT]);
    Actors[TILIA_ALLY_SLOT].actionIndex = 2;
    for (int frame = 0; frame < 51; ++frame) {
        UpdateTiliaAlly(TILIA_ALLY_SLOT);
        UpdateShots();
    }
    int inFlight = 0;
    const ShotSlot* sample = nullptr;
    for (const ShotSlot& s : Shots) {
        if (s.active != 1 || s.age < 0) continue;
        inFlight += 1;
        if (sample == nullptr && s.x > 20 && s.x < 620 && s.y > 20 && s.y < 460) sample = &s;
    }
    EXPECT_EQ(inFlight, 72);
    ASSERT_NE(sample, nullptr);
    const Frames f = DrawWithAndWithoutActors(kit);
    WriteShot(f.drawn, "companion_burst");
    EXPECT_TRUE(Differs(f, 440, 160)) << "the ally";
    EXPECT_TRUE(Differs(f, static_cast<int>(sample->x), static_cast<int>(sample->y))) << "a burst shot";
}

// The doubles in their 16th dash frame, before the burst, with the trails
// of the dash behind them.
TEST_F(CompanionGlTest, ClashDoublesDash)
{
    FillSlot(TILIA_CLASH_SLOT, ACTOR_TILIA_CLASH, CLASH_FLY_OFF, 400, 200);
    FillSlot(NERIKA_CLASH_SLOT, ACTOR_NERIKA_CLASH, CLASH_FLY_OFF, 120, 300);
    for (int frame = 0; frame < 301 + 16; ++frame) {
        UpdateNerikaClash(NERIKA_CLASH_SLOT);
        UpdateTiliaClash(TILIA_CLASH_SLOT);
        UpdateEffects();
    }
    ASSERT_EQ(Actors[NERIKA_CLASH_SLOT].x, 220.0f);
    ASSERT_EQ(Actors[TILIA_CLASH_SLOT].x, 420.0f);
    const Frames f = DrawWithAndWithoutActors(kit);
    WriteShot(f.drawn, "companion_clash");
    EXPECT_TRUE(Differs(f, 220, 240)) << "the heroine's double";
    EXPECT_TRUE(Differs(f, 420, 240)) << "the companion's double";
}

}  // namespace
