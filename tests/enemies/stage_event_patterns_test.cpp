// The stage events of ids 1 to 69: flashes and the line shot, one-shot
// effects, the scenery numbers they write on their fixed frames (and only
// there), and the sky of the stage-3 background with the kit's reference
// counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/pattern_fixture.h"
#include "kit/context.h"
#include "scenery/scenery.h"
#include "scenery/stage2_scenery.h"
#include "scenery/stage3_scenery.h"
#include "scenery/stage5_scenery.h"
#include "scenery/stage6_scenery.h"
#include "shell/geometry.h"
#include "shell/main.h"
#include "stage/hits.h"
#include "support/scenery_fixture.h"

namespace {

class StageEventPatterns : public PatternTest {
public:
    static int ActiveFlashes()
    {
        int n = 0;
        for (const FlashSlot& flash : Flashes) n += flash.active == 1;
        return n;
    }

    // Template 1 carries `id` on part 0 of a first step of `duration`
    // frames, then ends; spawned, then updated through the pool until it
    // is gone.
    void RunThroughStep(int32_t id, int32_t duration)
    {
        const int t = TEMPLATE_BASE + 1;
        Set(t, "duration[0]", duration);
        Set(t, "body[0]", TEST_BODY_PLAIN);
        Set(t, "motion[0]", TEST_MOTION_STILL);
        Set(t, "pattern[0][0]", id);
        Set(t, "hp", 10);
        Load();
        ResetEnemies();
        const int32_t slot = SpawnChildEnemy(1, 320, 240, 0, 0);
        ASSERT_GE(slot, 0);
        for (int frame = 0; frame < duration + 10 && Enemies[slot].state == ENEMY_STATE_ACTIVE; ++frame) {
            UpdateEnemies();
        }
        ASSERT_EQ(Enemies[slot].state, ENEMY_STATE_FREE);
    }
};

// ---- 31: flashes and the line shot -------------------------------------

TEST_F(StageEventPatterns, TenFlashesAndTheLineShotAtFrame99)
{
    float muzzle[2] = {400, -8};
    RotateVector(muzzle, kPartAngle);
    const Spawned line = {153, kPartX + static_cast<double>(muzzle[0]), kPartY + static_cast<double>(muzzle[1]),
                          kPartAngle};
    for (int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        std::vector<int32_t> flashes;
        for (int32_t f = 0; f <= 130; ++f) {
            SCOPED_TRACE(std::to_string(difficulty) + " frame " + std::to_string(f));
            Reset(difficulty, f);
            EXPECT_EQ(Run(31), 0);
            if (ActiveFlashes() > 0) flashes.push_back(f);
            EXPECT_LE(ActiveFlashes(), 1);
            if (f == 10) {
                ExpectEffects({{99, 615, 165, -kPi / 2}, {99, 615, 315, -kPi / 2}});
            } else {
                ExpectEffects({});
            }
            ExpectShots("shot", Shots, f == 99 ? std::vector<Spawned>{line} : std::vector<Spawned>{});
            EXPECT_EQ(PlayedSounds(), f == 99 ? std::vector<int32_t>{23} : std::vector<int32_t>{});
        }
        EXPECT_EQ(flashes, (std::vector<int32_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    }
}

// ---- Effects on their frames -------------------------------------------

TEST_F(StageEventPatterns, OneShotEffectsOnTheirFrames)
{
    std::vector<Spawned> burst;
    const std::pair<double, int32_t> puffs[] = {{3.0, 0},   {1.2, -5},  {2.0, -10}, {0.4, -15},
                                                {1.7, -20}, {0.1, -25}, {0.5, -20}, {2.5, -30}};
    for (const auto& [angle, age] : puffs) burst.push_back({22, kPartX, kPartY, angle, age});
    burst.push_back({23, kPartX, kPartY, 1.5707951f, -60});
    struct Case {
        int32_t id;
        int32_t frame;  // the one frame it acts on
        std::vector<Spawned> effects;
    } cases[] = {
        {45, 100, burst},
        {48, 10, {{29, 0, 0, 0}}},
        {49, 10, {{29, 0, 0, 0}}},
        {63, 1, {{32, kPartX, kPartY, kPartAngle}}},
        {66, 1, {{33, kPartX, kPartY, kPartAngle}}},
        {68, 10, {{35, -480, 550, 0}}},
        {69, 10, {{37, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        for (int32_t f : {0, 1, 2, 9, 10, 11, 99, 100, 101}) {
            SCOPED_TRACE("id " + std::to_string(c.id) + " frame " + std::to_string(f));
            Reset(DIFFICULTY_HARD, f);
            EXPECT_EQ(Run(c.id), 0);
            ExpectEffects(f == c.frame ? c.effects : std::vector<Spawned>{});
        }
    }
    // The burst's last effect is just short of pi / 2, as stored.
    Reset(DIFFICULTY_NORMAL, 100);
    Run(45);
    EXPECT_NE(Effects[8].angle, static_cast<float>(kPi / 2));
}

// ---- Scenery numbers --------------------------------------------------

TEST_F(StageEventPatterns, SceneryNumbersAreWrittenOnTheirFrameOnly)
{
    struct Case {
        int32_t id;
        int32_t frame;
        float cameraTarget;  // stage 2
        float cameraStep;
        int32_t swayOn;  // stage 6
        float yawTarget;
    } cases[] = {
        {39, 1, -50, 0.5f, 7, 9},
        {40, 1, 150, 0.5f, 7, 9},
        {43, 1, 50, 0.5f, 7, 9},
        {60, 1, 3, 4, 0, 0},
        {61, 1, 3, 4, 1, static_cast<float>(kPi / 2)},
    };
    for (const Case& c : cases) {
        for (int32_t f : {0, 1, 2, 61}) {
            SCOPED_TRACE("id " + std::to_string(c.id) + " frame " + std::to_string(f));
            Reset(DIFFICULTY_EASY, f);
            Stage2Scenery.cameraTarget = 3;
            Stage2Scenery.cameraStep = 4;
            Stage6Scenery.swayOn = 7;
            Stage6Scenery.yawTarget = 9;
            EXPECT_EQ(Run(c.id), 0);
            const bool now = f == c.frame;
            EXPECT_EQ(Stage2Scenery.cameraTarget, now ? c.cameraTarget : 3);
            EXPECT_EQ(Stage2Scenery.cameraStep, now ? c.cameraStep : 4);
            EXPECT_EQ(Stage6Scenery.swayOn, now ? c.swayOn : 7);
            EXPECT_FLOAT_EQ(Stage6Scenery.yawTarget, now ? c.yawTarget : 9);
        }
    }
}

TEST_F(StageEventPatterns, Stage5OrbitAndTheShotPoolsEmptied)
{
    Reset(DIFFICULTY_NORMAL, 61);
    Stage5Scenery = Stage5SceneryData{};
    Stage5Scenery.phase = STAGE5_FLIGHT;
    Stage5Scenery.cloudOffset = 12;
    ASSERT_GE(SpawnShot(50, 100, 100, 0, 3, 0, -1), 0);
    ASSERT_GE(SpawnHeavyShot(50, 100, 100, 0, 3, 0, -1), 0);
    ASSERT_GE(SpawnShot(20, 100, 100, 0, OWNER_HEROINE, 0, -1), 0);
    EXPECT_EQ(Run(69), 0);
    const Stage5SceneryData& s = Stage5Scenery;
    EXPECT_EQ(s.phase, 10);
    EXPECT_EQ(s.orbitAngle, 0.0f);
    EXPECT_EQ(s.turnSpeed, 0.001f);
    EXPECT_EQ(s.height, -50.0f);
    EXPECT_EQ(s.radius, 600.0f);
    EXPECT_EQ(s.lookAtHeight, 300.0f);
    EXPECT_EQ(s.scrollLower, 0.0f);
    EXPECT_EQ(s.scrollUpper, 0.0f);
    EXPECT_EQ(s.swayAmplitude, 1.0f);
    EXPECT_EQ(s.swayPhase, PI_F);
    EXPECT_EQ(s.cloudOffset, 12.0f);  // not its to write
    // Every shot and heavy shot, the heroine's too.
    EXPECT_TRUE(Active(Shots).empty());
    EXPECT_TRUE(Active(HeavyShots).empty());
}

// A step that ends before frame 61 never reaches the writes of 48, 49 and
// 69; one of 61 frames does, once.
TEST_F(StageEventPatterns, FrameSixtyOneNeedsAStepThatLong)
{
    for (int32_t id : {48, 49, 69}) {
        for (int32_t duration : {60, 61}) {
            SCOPED_TRACE("id " + std::to_string(id) + " duration " + std::to_string(duration));
            Stage3Scenery.mode = 7;
            Stage5Scenery.phase = STAGE5_FLIGHT;
            GameState.GameStateTextures.clearColor = 0x12345678u;
            ResetShots();
            ASSERT_GE(SpawnShot(50, 100, 100, 0, 3, 0, -1), 0);
            RunThroughStep(id, duration);
            const bool written = duration == 61;
            const bool stage3 = id != 69;
            EXPECT_EQ(Stage3Scenery.mode, written && stage3 ? (id == 48 ? STAGE3_FLAT : STAGE3_ORBIT) : 7);
            EXPECT_EQ(GameState.GameStateTextures.clearColor,
                      written && stage3 ? (id == 48 ? 0xFF0A0A0Au : 0xFFCD8173u) : 0x12345678u);
            EXPECT_EQ(Stage5Scenery.phase, written && !stage3 ? STAGE5_CLOSING_IN : STAGE5_FLIGHT);
            EXPECT_EQ(Active(Shots).empty(), written && !stage3);
        }
    }
}

// ---- 48, 49: the stage-3 modes, the fog and the second sky ----------

TEST_F(StageEventPatterns, Stage3ModesSetModeColourAndFog)
{
    struct Case {
        int32_t id;
        int32_t mode;
        uint32_t colour;
        float fogStart;
        float fogEnd;
    } cases[] = {{48, STAGE3_FLAT, 0xFF0A0A0Au, 100, 500}, {49, STAGE3_ORBIT, 0xFFCD8173u, 0, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // No stage-3 background: the numbers are still written, and 49 makes
        // no texture.
        Stage3Scenery = Stage3SceneryData{};
        Stage3Scenery.mode = 7;
        const size_t textures = Kit().textures.Count();
        Reset(DIFFICULTY_NORMAL, 61);
        EXPECT_EQ(Run(c.id), 0);
        EXPECT_EQ(Stage3Scenery.mode, c.mode);
        EXPECT_EQ(GameState.GameStateTextures.clearColor, c.colour);
        const KitFog& fog = Kit().scene3d.fog;
        EXPECT_EQ(fog.start, c.fogStart);
        EXPECT_EQ(fog.end, c.fogEnd);
        EXPECT_EQ(fog.color, c.colour);
        EXPECT_EQ(Kit().textures.Count(), textures);
    }
}

// The model holds the newest sky alone; each creation reference is dropped
// at once. Once the background is released, its handle is clear and 49
// makes nothing.
TEST_F(StageEventPatterns, SecondSkyHeldOnlyByTheModel)
{
    WriteSceneryFixture(kit.Folder());
    SetImageLoader(LoadKitImage);
    StageIndex = 2;
    GameState.camera = KitCamera{};
    CreateStageScenery();
    ASSERT_TRUE(Stage3Scenery.skyBillboard);
    auto skyOfModel = [] {
        const ModelObject* model = Kit().models.Find(Stage3Scenery.skyBillboard.id);
        EXPECT_NE(model, nullptr);
        return model == nullptr || model->materials.empty() ? KitTexture{} : model->materials[0].texture;
    };
    const KitTexture first = skyOfModel();
    const size_t textures = Kit().textures.Count();

    Reset(DIFFICULTY_NORMAL, 61);
    Run(49);
    const KitTexture second = skyOfModel();
    EXPECT_NE(second.id, first.id);
    const TextureObject* sky = Kit().textures.Find(second.id);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->name, "gf\\3dbg.dat|st03_sky2");
    EXPECT_EQ(Kit().textures.RefCount(second.id), 1);
    EXPECT_EQ(Kit().textures.RefCount(first.id), 0);

    Reset(DIFFICULTY_NORMAL, 61);
    Run(49);
    const KitTexture third = skyOfModel();
    EXPECT_NE(third.id, second.id);
    EXPECT_EQ(Kit().textures.RefCount(second.id), 0);
    EXPECT_EQ(Kit().textures.RefCount(third.id), 1);
    EXPECT_EQ(Kit().textures.Count(), textures);

    ReleaseStageScenery();
    EXPECT_FALSE(Stage3Scenery.skyBillboard);
    const size_t left = Kit().textures.Count();
    Reset(DIFFICULTY_NORMAL, 61);
    Run(49);
    EXPECT_EQ(Kit().textures.Count(), left);
    EXPECT_EQ(Stage3Scenery.mode, STAGE3_ORBIT);
}

}  // namespace
