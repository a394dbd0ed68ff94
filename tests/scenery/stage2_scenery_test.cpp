// The stage-2 background: the water crossing, the dive and the bubbles.
#include "scenery/stage2_scenery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "scenery_frames.h"
#include "shell/config.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/player.h"

namespace {

// One drawn frame; true when it played the splash.
bool SplashFrame(bool updateRan = true)
{
    RearmSoundEffects();
    DrawSceneryFrame(updateRan);
    return SEBank.ids[STAGE2_SPLASH_SOUND].mayPlay == 0;
}

TEST(Stage2Water, OneSplashPerCrossingEachWay)
{
    SceneryKit kit;
    kit.Video().SetRecording(false);
    ConfigRecord.soundOff = 0;
    CreateScenery(1);
    Stage2SceneryData& s = Stage2Scenery;
    s.cameraTarget = -50;  // as a pattern sends the camera under
    s.cameraStep = 0.5f;

    // Down: 150 to 0 takes 300 updates; the frame after the 300th draws
    // the underwater colour and plays the splash, once.
    std::vector<int> splashes;
    for (int frame = 1; frame <= 450; ++frame) {
        const float drawnHeight = s.cameraHeight;
        if (SplashFrame()) splashes.push_back(frame);
        const uint32_t expected = drawnHeight > 0 ? STAGE2_AIR_COLOR : STAGE2_WATER_COLOR;
        ASSERT_EQ(GameState.GameStateTextures.clearColor, expected) << frame;
    }
    EXPECT_EQ(splashes, std::vector<int>{301});
    EXPECT_EQ(s.cameraHeight, -50.0f);

    // Paused below the water: nothing moves, nothing sounds, nothing is
    // drawn from the generator.
    const uint32_t random = RandomState();
    for (int frame = 0; frame < 100; ++frame) EXPECT_FALSE(SplashFrame(false)) << frame;
    EXPECT_EQ(s.cameraHeight, -50.0f);
    EXPECT_EQ(RandomState(), random);

    // Up again: one splash on the way out.
    s.cameraTarget = 150;
    splashes.clear();
    for (int frame = 1; frame <= 450; ++frame) {
        if (SplashFrame()) splashes.push_back(frame);
    }
    EXPECT_EQ(splashes, std::vector<int>{102});  // -50 to 0.5 in 101 updates
    EXPECT_EQ(GameState.GameStateTextures.clearColor, STAGE2_AIR_COLOR);

    // The last update before a pause crosses: the paused frame finishes the
    // crossing, and the frames after it make no second sound.
    s.cameraHeight = 0.5f;
    s.cameraTarget = -50;
    EXPECT_FALSE(SplashFrame());  // drawn at 0.5, moved to 0
    EXPECT_TRUE(SplashFrame(false));
    EXPECT_EQ(GameState.GameStateTextures.clearColor, STAGE2_WATER_COLOR);
    EXPECT_FALSE(SplashFrame(false));
    EXPECT_FALSE(SplashFrame());

    // A colour of neither side (a pattern's) is left alone.
    GameState.GameStateTextures.clearColor = 0xFF123456u;
    EXPECT_FALSE(SplashFrame());
    EXPECT_EQ(GameState.GameStateTextures.clearColor, 0xFF123456u);
}

TEST(Stage2Water, FogAndModelsFollowTheHeight)
{
    struct Case {
        float height;
        float skyY;
        const char* plane;
        uint32_t fogColor;
    };
    const Case cases[] = {
        {150, 0, "gf\\3dbg.dat|st02_pool", STAGE2_AIR_COLOR},
        {0.5f, 0, "gf\\3dbg.dat|st02_pool", STAGE2_AIR_COLOR},
        {0, 0, "gf\\3dbg.dat|st02_surface", STAGE2_WATER_COLOR},
        {-0.5f, 10, "gf\\3dbg.dat|st02_surface", STAGE2_WATER_COLOR},
        {-50, 10, "gf\\3dbg.dat|st02_surface", STAGE2_WATER_COLOR},
    };
    for (const Case& c : cases) {
        SceneryKit kit;
        CreateScenery(1);
        Stage2Scenery.cameraHeight = c.height;
        Stage2Scenery.cameraTarget = c.height;
        DrawSceneryFrame();
        const std::vector<KitModelRender> renders = RendersOfFrame(kit.Record(), KitFrameNumber());
        ASSERT_EQ(renders.size(), 2u) << c.height;
        EXPECT_EQ(RenderPosition(renders[0]), (KitVector3{0, c.skyY, 0})) << c.height;
        EXPECT_EQ(renders[1].meshes[0].textureName, c.plane) << c.height;
        EXPECT_EQ(renders[1].fog.color, c.fogColor) << c.height;
        EXPECT_EQ(renders[0].camera.eye, (KitVector3{0, c.height, -500})) << c.height;
    }
}

TEST(Stage2Bubbles, DrawsByHeightTargetAndFrame)
{
    // Updates numbered from 1, StageFrame = the update's number. In each
    // segment every update makes `draws` numbers, or only those on a
    // multiple of 8 when `eighth` is set (two per bubble).
    struct Segment {
        int from;
        int to;
        int draws;
        bool eighth;
    };
    struct Case {
        const char* name;
        float height;
        float target;
        float step;
        std::vector<Segment> segments;
    };
    const Case cases[] = {
        // Diving by 0.5 toward -50: two bubbles while above -40, then one
        // every eighth frame, also once at rest.
        {"dive", -5, -50, 0.5f, {{1, 69, 4, false}, {70, 200, 2, true}}},
        {"from the surface: no bubble at 0", 0.5f, -50, 0.5f, {{1, 1, 0, false}, {2, 70, 4, false}}},
        {"above the water", 100, -50, 0.5f, {{1, 200, 0, false}, {201, 260, 4, false}}},
        {"target at the surface", -100, 0, 0.5f, {{1, 300, 0, false}}},
        {"target above the water", -100, 50, 0.5f, {{1, 300, 0, false}}},
        {"already at the target", -50, -50, 0.1f, {{1, 64, 2, true}}},
    };
    for (const Case& c : cases) {
        SceneryKit kit;
        kit.Video().SetRecording(false);
        CreateScenery(1);
        Stage2Scenery.cameraHeight = c.height;
        Stage2Scenery.cameraTarget = c.target;
        Stage2Scenery.cameraStep = c.step;
        for (const Segment& segment : c.segments) {
            for (int update = segment.from; update <= segment.to; ++update) {
                StageFrame = update;
                const uint32_t before = RandomState();
                DrawSceneryFrame();
                const int expected = segment.eighth ? (update % 8 == 0 ? segment.draws : 0) : segment.draws;
                ASSERT_EQ(DrawsBetween(before, RandomState()), expected) << c.name << " update " << update;
            }
        }
        // No number is drawn while paused, however the camera stands.
        const uint32_t before = RandomState();
        for (int frame = 0; frame < 16; ++frame) {
            StageFrame = 8 * frame;
            DrawSceneryFrame(false);
        }
        EXPECT_EQ(RandomState(), before) << c.name;
    }
}

// Each bubble draws its y offset, then its x offset, and the second bubble
// draws after the first is spawned: compared with the same calls made from
// the same seed.
TEST(Stage2Bubbles, EachDrawsYThenX)
{
    SceneryKit kit;
    CreateScenery(1);
    Stage2Scenery.cameraHeight = -5;
    Stage2Scenery.cameraTarget = -50;
    Stage2Scenery.cameraStep = 0.5f;
    PlayerState.x = 100;
    PlayerState.y = 200;
    ClearEffects();
    const std::vector<EffectSlot> before(Effects, Effects + EFFECT_COUNT);
    RandomSeed(1234);
    DrawSceneryFrame();  // diving: two bubbles
    const uint32_t state = RandomState();
    const std::vector<EffectSlot> bubbles(Effects, Effects + EFFECT_COUNT);

    std::copy(before.begin(), before.end(), Effects);
    RandomSeed(1234);
    for (int k = 0; k < 2; ++k) {
        const float dy = RandomFloat(-20, 20);
        const float dx = RandomFloat(-30, 30);
        SpawnEffect(STAGE2_BUBBLE_EFFECT, 100 + dx, 200 + dy, 0, 0);
    }
    EXPECT_EQ(RandomState(), state);
    EXPECT_EQ(std::memcmp(Effects, bubbles.data(), sizeof Effects), 0);
}

}  // namespace
