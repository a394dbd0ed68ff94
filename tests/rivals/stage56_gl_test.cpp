// The stage-5 and stage-6 rivals drawn by the stage frame on the gl back
// end, from the generated data set's sheets: lisent with an orbiter whose
// square has grown, and harvo's assembled second form with a cannon in its
// lunge. With RIVAL_SHOTS naming a folder, each frame is also written there
// as a PPM picture to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/kit.h"
#include "rivals/stage5_rival.h"
#include "rivals/stage6_rival.h"
#include "shell/fade.h"
#include "shell/main.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/shots/beams.h"
#include "stage/stage_draw.h"
#include "stage/stage_scene.h"
#include "stage56_places.h"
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

// The stage's frame without any actor, then with them.
struct Frames {
    KitImage bare;
    KitImage drawn;
};

Frames DrawWithAndWithoutActors(const GlKit& kit)
{
    StageUpdateRan = 0;  // the background stands still
    FadeState.mode = FADE_NONE;
    ActorSlot saved[ACTOR_COUNT];
    for (int32_t s = 0; s < ACTOR_COUNT; ++s) {
        saved[s] = Actors[s];
        Actors[s].active = 0;
    }
    BeamSlot beams[BEAM_COUNT];
    for (int32_t b = 0; b < BEAM_COUNT; ++b) {
        beams[b] = Beams[b];
        Beams[b].active = 0;
    }
    StageDraw();
    Frames frames;
    frames.bare = kit.ReadFrame();
    for (int32_t s = 0; s < ACTOR_COUNT; ++s) Actors[s] = saved[s];
    for (int32_t b = 0; b < BEAM_COUNT; ++b) Beams[b] = beams[b];
    StageDraw();
    frames.drawn = kit.ReadFrame();
    return frames;
}

class RivalGlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kit.IsOpen()) << "no OpenGL 3.3 context on this driver";
        InstallDataSet(kit.Folder());
        SetImageLoader(LoadKitImage);
        LoadFadeTexture();
        GameMode = MODE_PRACTICE;
    }

    void TearDown() override { StageRelease(); }

    bool Differs(const Frames& f, int x, int y) const { return PixelAt(f.bare, x, y) != PixelAt(f.drawn, x, y); }

    GlKit kit;
};

TEST_F(RivalGlTest, LisentWithAGrownOrbiterSquare)
{
    StageIndex = 4;
    StageInit();
    PlaceLisent();
    ActorSlot& lisent = Actors[0];
    lisent.x = 480;
    lisent.y = 240;
    lisent.action = 30;
    lisent.actionFrame = 5;
    lisent.lifeFrame = 12;
    lisent.heading = PI_F;
    SpawnLisentOrbiter(20, 219, 240, 0, 0.3f);
    Actors[20].actionFrame = 3000;  // r = 150
    ClearBeams();
    UpdateLisentOrbiter(20);
    const Frames f = DrawWithAndWithoutActors(kit);
    WriteShot(f.drawn, "lisent_orbiter");
    EXPECT_TRUE(Differs(f, 480, 240)) << "lisent";
    // The side turned by 0.315 lies 150 out from the orbiter's centre.
    EXPECT_TRUE(
        Differs(f, 220 + static_cast<int>(150 * std::cos(0.315)), 240 + static_cast<int>(150 * std::sin(0.315))));
    EXPECT_FALSE(Differs(f, 220, 240)) << "the orbiter itself has no picture";
}

TEST_F(RivalGlTest, AssembledSecondForm)
{
    StageIndex = 5;
    StageInit();
    PlaceHarvoSecondForm();
    for (int call = 0; call < 391; ++call) UpdateHarvoBody(HARVO_BODY_SLOT);
    UpdateHarvoCore(HARVO_CORE_SLOT);
    Actors[HARVO_CANNON_B_SLOT].action = HARVO_CANNON_LUNGE;
    Actors[HARVO_CANNON_B_SLOT].actionFrame = 30;
    const Frames f = DrawWithAndWithoutActors(kit);
    WriteShot(f.drawn, "harvo_second_form");
    EXPECT_TRUE(Differs(f, 320, 240)) << "the anchor and the body";
    EXPECT_TRUE(Differs(f, 170, 280)) << "cannon A";
    EXPECT_TRUE(Differs(f, 470, 280)) << "cannon B, swollen";
}

}  // namespace
