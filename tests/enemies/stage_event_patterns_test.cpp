// The stage events: flashes and the line shot, one-shot effects, the
// scenery numbers they write on their fixed frames (and only there), the
// sky of the stage-3 background with the kit's reference counts; the
// actors they place (the formation's fly-through, the last rival and her
// sheets, the companion sent off), the gates and the corridor's turn.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "enemies/pattern_fixture.h"
#include "enemies/stage_data.h"
#include "kit/context.h"
#include "rivals/actor_pool.h"
#include "rivals/stage4_midboss.h"
#include "rivals/stage7_rival_lists.h"
#include "scenery/scenery.h"
#include "scenery/stage2_scenery.h"
#include "scenery/stage3_scenery.h"
#include "scenery/stage4_scenery.h"
#include "scenery/stage5_scenery.h"
#include "scenery/stage6_scenery.h"
#include "scenery/stage7_scenery.h"
#include "shell/geometry.h"
#include "shell/main.h"
#include "stage/hits.h"
#include "support/scenery_fixture.h"

namespace {

// Offers two ways to drive a pattern. Reset(difficulty, frame) followed by Run(id) plays a single
// frame in isolation, so a test can go straight to frame 999 or visit frame 0 twice.
// RunThroughStep instead lets the enemy pool count the frames of a real step, which shows whether
// a given frame is reached at all. State outside the enemy, such as the scenery structs, is preset
// by each test with values the pattern would not write.
class StageEventPatterns : public PatternTest {
public:
    // Every field of two actor slots alike.
    static void ExpectSameActor(const ActorSlot& a, const ActorSlot& b, int32_t slot)
    {
        SCOPED_TRACE("slot " + std::to_string(slot));
        EXPECT_EQ(a.active, b.active);
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.lifeFrame, b.lifeFrame);
        EXPECT_EQ(a.action, b.action);
        EXPECT_EQ(a.actionFrame, b.actionFrame);
        EXPECT_EQ(a.hp, b.hp);
        EXPECT_EQ(a.maxHp, b.maxHp);
        EXPECT_EQ(a.hpBar, b.hpBar);
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.heading, b.heading);
        EXPECT_EQ(a.facing, b.facing);
        EXPECT_EQ(a.speed, b.speed);
        EXPECT_EQ(a.hitShape.halfWidth, b.hitShape.halfWidth);
        EXPECT_EQ(a.hitShape.halfHeight, b.hitShape.halfHeight);
        EXPECT_EQ(a.hitShape.radius, b.hitShape.radius);
        EXPECT_EQ(a.hitMode, b.hitMode);
        // Through the reference, sizeof still gives the size of the whole array, so the full list
        // is compared and not just the entry in use.
        EXPECT_EQ(std::memcmp(a.actionList, b.actionList, sizeof a.actionList), 0);
        EXPECT_EQ(a.actionIndex, b.actionIndex);
        EXPECT_EQ(a.targetable, b.targetable);
    }

    static int ActiveFlashes()
    {
        int n = 0;
        // The comparison adds 1 for a slot whose flag is exactly 1.
        for (const FlashSlot& flash : Flashes) n += flash.active == 1;
        return n;
    }

    // Template 1 carries `id` on part 0 of a first step of `duration`
    // frames, then ends; spawned, then updated through the pool until it
    // is gone.
    void RunThroughStep(int32_t id, int32_t duration)
    {
        // Child template 1 lives in record TEMPLATE_BASE + 1. The record is set by the full index,
        // while SpawnChildEnemy below takes the bare 1.
        const int t = TEMPLATE_BASE + 1;
        Set(t, "duration[0]", duration);
        Set(t, "body[0]", TEST_BODY_PLAIN);
        Set(t, "motion[0]", TEST_MOTION_STILL);
        Set(t, "pattern[0][0]", id);
        Set(t, "hp", 10);
        Load();
        // The pool is emptied before the spawn; the other way round the new enemy would be wiped.
        ResetEnemies();
        const int32_t slot = SpawnChildEnemy(1, 320, 240, 0, 0);
        // A failed ASSERT returns from this helper only; the calling test carries on with its own
        // checks.
        ASSERT_GE(slot, 0);
        // The ten spare frames bound the loop if the step never ends; the ASSERT after it then
        // reports the enemy still in its slot.
        for (int frame = 0; frame < duration + 10 && Enemies[slot].state == ENEMY_STATE_ACTIVE; ++frame) {
            UpdateEnemies();
        }
        ASSERT_EQ(Enemies[slot].state, ENEMY_STATE_FREE);
    }
};

// ---- 31: flashes and the line shot -------------------------------------

TEST_F(StageEventPatterns, TenFlashesAndTheLineShotAtFrame99)
{
    // The muzzle offset is in the part's own axes. RotateVector turns it in place by the part's
    // angle, and adding the part's position gives the point where the line shot must appear, with
    // the part's angle as its heading.
    float muzzle[2] = {400, -8};
    RotateVector(muzzle, kPartAngle);
    const Spawned line = {153, kPartX + static_cast<double>(muzzle[0]), kPartY + static_cast<double>(muzzle[1]),
                          kPartAngle};
    for (int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        std::vector<int32_t> flashes;
        // Each frame is played alone after its own Reset, so what is counted below belongs to this
        // frame and nothing carries over from the one before.
        for (int32_t f = 0; f <= 130; ++f) {
            SCOPED_TRACE(std::to_string(difficulty) + " frame " + std::to_string(f));
            Reset(difficulty, f);
            EXPECT_EQ(Run(31), 0);
            // The frames are collected rather than checked one by one, so the comparison after the
            // loop covers both ends: no flash on 0, the last on 100, none on 110, 120 or 130.
            if (ActiveFlashes() > 0) flashes.push_back(f);
            EXPECT_LE(ActiveFlashes(), 1);
            if (f == 10) {
                ExpectEffects({{99, 615, 165, -kPi / 2}, {99, 615, 315, -kPi / 2}});
            } else {
                ExpectEffects({});
            }
            // Frame 99 fires the shot with sound 23, one frame before the tenth flash. The other
            // frames must leave both lists empty.
            ExpectShots("shot", Shots, f == 99 ? std::vector<Spawned>{line} : std::vector<Spawned>{});
            EXPECT_EQ(PlayedSounds(), f == 99 ? std::vector<int32_t>{23} : std::vector<int32_t>{});
        }
        EXPECT_EQ(flashes, (std::vector<int32_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    }
}

// ---- Effects on their frames -------------------------------------------

TEST_F(StageEventPatterns, OneShotEffectsOnTheirFrames)
{
    // The expected burst is in slot order: eight effects of kind 22 with their own angles and
    // ages, then one of kind 23, which therefore lands in slot 8. The ages are zero or negative,
    // so the effects start staggered.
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
        // The list holds the acting frames 1, 10 and 100 with a neighbour on each side, so an
        // effect one frame early or late fails.
        for (int32_t f : {0, 1, 2, 9, 10, 11, 99, 100, 101}) {
            SCOPED_TRACE("id " + std::to_string(c.id) + " frame " + std::to_string(f));
            Reset(DIFFICULTY_HARD, f);
            EXPECT_EQ(Run(c.id), 0);
            ExpectEffects(f == c.frame ? c.effects : std::vector<Spawned>{});
        }
    }
    // The burst's last effect is just short of pi / 2, as stored.
    Reset(DIFFICULTY_NORMAL, 100);
    // The eight puffs fill slots 0 to 7, so Effects[8] is the kind 23 effect. The stored
    // 1.5707951f lies about 0.0000013 below pi / 2, a gap that a comparison with a tolerance could
    // miss, hence the exact inequality.
    Run(45);
    EXPECT_NE(Effects[8].angle, static_cast<float>(kPi / 2));
}

// ---- Scenery numbers --------------------------------------------------

TEST_F(StageEventPatterns, SceneryNumbersAreWrittenOnTheirFrameOnly)
{
    // A column that repeats the preset value marks a field the pattern must leave alone. Rows 39,
    // 40 and 43 carry 7 and 9 for stage 6, so only the camera may move; rows 60 and 61 carry 3 and
    // 4 for stage 2, so only sway and yaw may change.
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
        // Frame 61 is tried as well because other events write their scenery then; these must stay
        // quiet on it.
        for (int32_t f : {0, 1, 2, 61}) {
            SCOPED_TRACE("id " + std::to_string(c.id) + " frame " + std::to_string(f));
            Reset(DIFFICULTY_EASY, f);
            // The presets 3, 4, 7 and 9 match none of the values written by the cases, so a field
            // that keeps its preset was really not touched.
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
    // The struct is cleared and then given a phase and a cloud offset. The phase must be
    // overwritten, the offset of 12 must come through unchanged.
    Stage5Scenery = Stage5SceneryData{};
    Stage5Scenery.phase = STAGE5_FLIGHT;
    Stage5Scenery.cloudOffset = 12;
    // One shot and one heavy shot with owner 3 and one shot of the heroine's. The spawns are
    // asserted because pools that were empty from the start would pass the checks at the end.
    ASSERT_GE(SpawnShot(50, 100, 100, 0, 3, 0, -1), 0);
    ASSERT_GE(SpawnHeavyShot(50, 100, 100, 0, 3, 0, -1), 0);
    ASSERT_GE(SpawnShot(20, 100, 100, 0, OWNER_HEROINE, 0, -1), 0);
    EXPECT_EQ(Run(69), 0);
    const Stage5SceneryData& s = Stage5Scenery;
    // The same write appears in the next test under its name, STAGE5_CLOSING_IN.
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
        // The pattern still runs on the frame equal to the step's duration. A step of 60 frames
        // therefore shows it frames 0 to 60 and misses the writes by one, while a step of 61
        // reaches frame 61 just before it ends.
        for (int32_t duration : {60, 61}) {
            SCOPED_TRACE("id " + std::to_string(id) + " duration " + std::to_string(duration));
            // The three values stand for "not written": mode 7, the flight phase and an arbitrary
            // colour. They are set again on each pass because a pass of 61 frames overwrites some
            // of them.
            Stage3Scenery.mode = 7;
            Stage5Scenery.phase = STAGE5_FLIGHT;
            GameState.GameStateTextures.clearColor = 0x12345678u;
            ResetShots();
            // RunThroughStep updates the enemies and not the shots, so this shot can disappear
            // only if the pattern clears the pool.
            ASSERT_GE(SpawnShot(50, 100, 100, 0, 3, 0, -1), 0);
            RunThroughStep(id, duration);
            const bool written = duration == 61;
            // The ids split in two groups: 48 and 49 write mode and clear colour, 69 writes the
            // stage-5 phase and empties the shots. Each check also proves that the other group
            // keeps its hands off.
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
    // The one colour of a row is expected twice, as the clear colour and as the fog colour. If
    // they differed, distant scenery would fade into a tint other than the background's.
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
        // The count is taken before Run, so any texture made and kept by the pattern shows as a
        // difference.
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
    // The order matters: the files and the image loader must be in place before
    // CreateStageScenery, which reads them for the stage in StageIndex. The index counts from 0,
    // so 2 is stage 3.
    WriteSceneryFixture(kit.Folder());
    SetImageLoader(LoadKitImage);
    StageIndex = 2;
    GameState.camera = KitCamera{};
    CreateStageScenery();
    ASSERT_TRUE(Stage3Scenery.skyBillboard);
    // Follows the billboard's handle to its model and returns the texture of the first material. A
    // missing model or an empty material list gives an empty handle instead of a bad access. It
    // looks the handle up on each call, so it reports the sky held at that moment.
    auto skyOfModel = [] {
        const ModelObject* model = Kit().models.Find(Stage3Scenery.skyBillboard.id);
        EXPECT_NE(model, nullptr);
        return model == nullptr || model->materials.empty() ? KitTexture{} : model->materials[0].texture;
    };
    const KitTexture first = skyOfModel();
    // Counted with the first sky in place. After two replacements the total must be the same: each
    // new sky costs one texture and frees one.
    const size_t textures = Kit().textures.Count();

    Reset(DIFFICULTY_NORMAL, 61);
    Run(49);
    const KitTexture second = skyOfModel();
    EXPECT_NE(second.id, first.id);
    const TextureObject* sky = Kit().textures.Find(second.id);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->name, "gf\\3dbg.dat|st03_sky2");
    // One reference, the model's. A 2 would mean that the creation reference was kept, and the
    // texture would outlive the model. The first sky drops to 0 because the model was its last
    // holder.
    EXPECT_EQ(Kit().textures.RefCount(second.id), 1);
    EXPECT_EQ(Kit().textures.RefCount(first.id), 0);

    // A second visit makes another texture even though the same picture is already shown, so the
    // id must change again.
    Reset(DIFFICULTY_NORMAL, 61);
    Run(49);
    const KitTexture third = skyOfModel();
    EXPECT_NE(third.id, second.id);
    EXPECT_EQ(Kit().textures.RefCount(second.id), 0);
    EXPECT_EQ(Kit().textures.RefCount(third.id), 1);
    EXPECT_EQ(Kit().textures.Count(), textures);

    ReleaseStageScenery();
    EXPECT_FALSE(Stage3Scenery.skyBillboard);
    // Counted anew, since releasing the scenery also frees its textures. From here 49 must add
    // none but still write the mode, which does not depend on the model.
    const size_t left = Kit().textures.Count();
    Reset(DIFFICULTY_NORMAL, 61);
    Run(49);
    EXPECT_EQ(Kit().textures.Count(), left);
    EXPECT_EQ(Stage3Scenery.mode, STAGE3_ORBIT);
}

// ---- 86: slot 0 follows the part ----------------------------------------

TEST_F(StageEventPatterns, SlotZeroStandsAtThePartOnEveryFrame)
{
    // There is no acting frame here: the first frame, a late one and two between must all move the
    // slot.
    for (int32_t f : {0, 1, 61, 999}) {
        SCOPED_TRACE(f);
        Reset(DIFFICULTY_EASY, f);
        ResetActors();
        Actors[0].type = ACTOR_HARVO_OPENING;
        Actors[0].active = 1;
        // The heading is preset to show that only the position follows the part. Actors[1] is
        // checked for the same reason, as a neighbour that must stay at 0.
        Actors[0].heading = 2.5f;
        EXPECT_EQ(Run(86), 0);
        EXPECT_EQ(Actors[0].x, kPartX);
        EXPECT_EQ(Actors[0].y, kPartY);
        EXPECT_EQ(Actors[0].heading, 2.5f);
        EXPECT_EQ(Actors[1].x, 0.0f);
    }
}

// ---- 88, 89, 93 to 95: tunnel and roll ---------------------------------

TEST_F(StageEventPatterns, TunnelAndRollNumbersOnTheirFramesOnly)
{
    // Each row lists what the fields hold after the acting frame, so a value equal to the preset
    // below means "untouched". Row 88 zeroes sway and yaw and sets speed 0.5; row 89 changes the
    // speed alone but clears the enemies too; rows 93 to 95 write nothing but the roll target.
    struct Case {
        int32_t id;
        int32_t frame;  // the frame of the writes
        float speed;    // what each field holds afterwards
        int32_t swayOn;
        float swayPhase;
        float yaw;
        float yawTarget;
        float rollTarget;
        bool shotsCleared;
        bool enemiesCleared;
    } cases[] = {
        {88, 61, 0.5f, 0, 0, 0, 0, 7, true, false},  {89, 61, 4.0f, 1, 3, 2, 1, 7, true, true},
        {93, 0, 9, 1, 3, 2, 1, -0.6f, false, false}, {94, 0, 9, 1, 3, 2, 1, 0, false, false},
        {95, 0, 9, 1, 3, 2, 1, 0.6f, false, false},
    };
    for (const Case& c : cases) {
        // Covers frame 0, when 93 to 95 write, frame 10, when 88 and 89 flash, and frame 61 with
        // both neighbours.
        for (int32_t f : {0, 1, 10, 60, 61, 62}) {
            SCOPED_TRACE("id " + std::to_string(c.id) + " frame " + std::to_string(f));
            Reset(DIFFICULTY_HARD, f);
            // Reset leaves the emitter active and this child is the second enemy, hence the live
            // count of 2 further down.
            ASSERT_GE(SpawnChildEnemy(1, 100, 100, 0, 0), 0);
            ASSERT_GE(SpawnShot(50, 100, 100, 0, 3, 0, -1), 0);
            Stage6Scenery.speed = 9;
            Stage6Scenery.swayOn = 1;
            Stage6Scenery.swayPhase = 3;
            Stage6Scenery.yaw = 2;
            Stage6Scenery.yawTarget = 1;
            Stage4Scenery.rollTarget = 7;
            EXPECT_EQ(Run(c.id), 0);
            const bool now = f == c.frame;
            EXPECT_EQ(Stage6Scenery.speed, now ? c.speed : 9.0f);
            EXPECT_EQ(Stage6Scenery.swayOn, now ? c.swayOn : 1);
            EXPECT_EQ(Stage6Scenery.swayPhase, now ? c.swayPhase : 3.0f);
            EXPECT_EQ(Stage6Scenery.yaw, now ? c.yaw : 2.0f);
            EXPECT_EQ(Stage6Scenery.yawTarget, now ? c.yawTarget : 1.0f);
            EXPECT_EQ(Stage4Scenery.rollTarget, now ? c.rollTarget : 7.0f);
            EXPECT_EQ(Active(Shots).empty(), now && c.shotsCleared);
            // The emitter and the other object both go, or neither.
            int live = 0;
            for (const EnemySlot& e : Enemies) live += e.state == ENEMY_STATE_ACTIVE;
            // 89 removes the emitter along with the rest, although the pattern is being run for
            // it. A count of 1 would mean that the sweep spared one of them.
            EXPECT_EQ(live, now && c.enemiesCleared ? 0 : 2);
            const bool flash = (c.id == 88 || c.id == 89) && f == 10;
            ExpectEffects(flash ? std::vector<Spawned>{{29, 0, 0, 0}} : std::vector<Spawned>{});
        }
    }
}

// ---- 112, 113: the formation's fly-through -------------------------------

TEST_F(StageEventPatterns, FlyThroughRefillsSlotsOneToFourKeepingTheSatellitesMotion)
{
    // The two ids mirror each other about y = 240: 480 - (-200) = 680, and the heading 1.0 becomes
    // 2 pi - 1.0, stored as 5.2831855.
    struct Case {
        int32_t id;
        float coreY;
        float coreHeading;
    } cases[] = {{112, -200, 1.0f}, {113, 680, 5.2831855f}};
    for (const Case& c : cases) {
        // The step's first frame and a later visit of it both fill; other
        // frames leave the slots alone.
        for (int32_t f : {0, 1, 0}) {
            SCOPED_TRACE("id " + std::to_string(c.id) + " frame " + std::to_string(f));
            Reset(DIFFICULTY_NORMAL, f);
            ResetActors();
            // Whatever the slots held: a worn satellite, a free slot, a
            // different actor, an exposed core.
            for (int32_t s = 0; s <= 5; ++s) {
                ActorSlot& a = Actors[s];
                a.active = s == 2 ? 0 : 1;
                a.type = s == 3 ? ACTOR_VEM_CLONE : (s == 4 ? ACTOR_MIDBOSS_CORE_EXPOSED : ACTOR_MIDBOSS_SATELLITE);
                a.lifeFrame = 500 + s;
                a.action = 7;
                a.actionFrame = 44;
                a.actionIndex = 9;
                a.hp = 3;
                a.maxHp = 5;
                a.hpBar = 4;
                a.x = 11;
                a.y = 12;
                // Heading, facing and speed differ from slot to slot, so a value copied from a
                // neighbour would not pass for the slot's own.
                a.heading = 0.1f * static_cast<float>(s);
                a.facing = 0.2f * static_cast<float>(s);
                a.speed = 0.3f * static_cast<float>(s);
                a.hitShape = HitShape{1, 2, 3};
                a.hitMode = 2;
                a.targetable = 5;
                a.actionList[0] = 77;
            }
            // Copies, not references: they keep the state from before the run for the untouched
            // slots and for the satellites' motion.
            const ActorSlot before[6] = {Actors[0], Actors[1], Actors[2], Actors[3], Actors[4], Actors[5]};
            EXPECT_EQ(Run(c.id), 0);
            for (int32_t s : {0, 5}) ExpectSameActor(Actors[s], before[s], s);
            // Off frame 0 the four slots must match their snapshots field by field, and nothing
            // remains to check.
            if (f != 0) {
                for (int32_t s = 1; s <= 4; ++s) ExpectSameActor(Actors[s], before[s], s);
                continue;
            }
            // The core gets everything anew, including heading, facing and speed, which set its
            // course. Hit mode, hit shape and target flag all go to 0, whatever the slot held
            // before.
            const ActorSlot& core = Actors[MIDBOSS_CORE_SLOT];
            EXPECT_EQ(core.active, 1);
            EXPECT_EQ(core.type, ACTOR_MIDBOSS_CORE);
            EXPECT_EQ(core.lifeFrame, 0);
            EXPECT_EQ(core.actionIndex, 0);
            EXPECT_EQ(core.action, MIDBOSS_FLY_THROUGH);
            EXPECT_EQ(core.actionFrame, 0);
            EXPECT_EQ(core.hitMode, 0);
            EXPECT_EQ(core.maxHp, 4000);
            EXPECT_EQ(core.hp, 4000);
            EXPECT_EQ(core.hpBar, 4000);
            EXPECT_EQ(core.targetable, 0);
            EXPECT_EQ(core.x, 0.0f);
            EXPECT_EQ(core.y, c.coreY);
            EXPECT_EQ(core.heading, c.coreHeading);
            EXPECT_EQ(core.facing, c.coreHeading);
            EXPECT_EQ(core.speed, 4.0f);
            EXPECT_EQ(core.hitShape.halfWidth, 0.0f);
            EXPECT_EQ(core.hitShape.halfHeight, 0.0f);
            EXPECT_EQ(core.hitShape.radius, 0.0f);
            EXPECT_EQ(core.actionList[0], 77);  // no list is written
            // Satellites get position, health, hit shape and flags but no motion. Slot 2 was
            // inactive and slot 3 held another type, so the result must not depend on the former
            // occupant.
            for (int32_t s = MIDBOSS_FIRST_SATELLITE; s <= MIDBOSS_LAST_SATELLITE; ++s) {
                SCOPED_TRACE("satellite " + std::to_string(s));
                const ActorSlot& a = Actors[s];
                EXPECT_EQ(a.active, 1);
                EXPECT_EQ(a.type, ACTOR_MIDBOSS_SATELLITE);
                EXPECT_EQ(a.lifeFrame, 0);
                EXPECT_EQ(a.actionIndex, 0);
                EXPECT_EQ(a.action, 1);
                EXPECT_EQ(a.actionFrame, 0);
                EXPECT_EQ(a.targetable, 1);
                EXPECT_EQ(a.x, 100.0f);
                EXPECT_EQ(a.y, 600.0f);
                EXPECT_EQ(a.hitMode, 1);
                EXPECT_EQ(a.hitShape.halfWidth, 50.0f);
                EXPECT_EQ(a.hitShape.halfHeight, 25.0f);
                EXPECT_EQ(a.hitShape.radius, 0.0f);
                EXPECT_EQ(a.maxHp, 10000);
                EXPECT_EQ(a.hp, 10000);
                EXPECT_EQ(a.hpBar, 10000);
                // Their motion is their own update's.
                EXPECT_EQ(a.heading, before[s].heading);
                EXPECT_EQ(a.facing, before[s].facing);
                EXPECT_EQ(a.speed, before[s].speed);
                EXPECT_EQ(a.actionList[0], 77);
            }
        }
    }
}

// ---- 115, 116: gates ---------------------------------------------------

TEST_F(StageEventPatterns, GatesJumpOnceNoGuardIsNearTheirHeight)
{
    constexpr int32_t kGuard = TEMPLATE_BASE + 5;   // step 0 shown in body 64
    constexpr int32_t kLater = TEMPLATE_BASE + 6;   // body 64 only in a later step
    constexpr int32_t kCaller = TEMPLATE_BASE + 7;  // the gate's own record
    struct Other {
        int32_t type;
        int32_t state;
        float y;  // the caller stands at kSlotY
    };
    // The expected rule: an object is a guard if it is in the active state and its record shows
    // body 64 in step 0, whatever later steps show. It holds the gate while its height differs
    // from the caller's by less than 100, so 99.5 blocks and exactly 100 does not. The caller is
    // not exempt: with body 64 in its own record its distance is 0, and the gate never jumps.
    struct Case {
        const char* name;
        std::vector<Other> others;
        int32_t callerBody;
        bool jumps;
    } cases[] = {
        {"no other object", {}, 3, true},
        {"a guard 99 above", {{kGuard, ENEMY_STATE_ACTIVE, kSlotY - 99}}, 3, false},
        {"a guard 99.5 below", {{kGuard, ENEMY_STATE_ACTIVE, kSlotY + 99.5f}}, 3, false},
        {"a guard 100 away", {{kGuard, ENEMY_STATE_ACTIVE, kSlotY + 100}}, 3, true},
        {"a guard in another state", {{kGuard, 2, kSlotY}}, 3, true},
        {"body 64 only in a later step", {{kLater, ENEMY_STATE_ACTIVE, kSlotY}}, 3, true},
        {"far guard and near guard",
         {{kGuard, ENEMY_STATE_ACTIVE, kSlotY + 300}, {kGuard, ENEMY_STATE_ACTIVE, kSlotY - 1}},
         3,
         false},
        {"the caller is its own guard", {}, 64, false},
    };
    for (int32_t id : {115, 116}) {
        // The frame each gate jumps to: 390 for 115, 590 for 116.
        const int32_t gate = id == 115 ? 390 : 590;
        for (const Case& c : cases) {
            for (int32_t f : {0, 200, gate - 1, gate, gate + 5}) {
                SCOPED_TRACE(std::to_string(id) + " " + c.name + " frame " + std::to_string(f));
                Reset(DIFFICULTY_EASY, f);
                // The records are written straight into a cleared table, after Reset so that its
                // own setup does not interfere. In cleared records step 0 holds body 0, which is
                // no guard.
                std::memset(&StageTable, 0, sizeof StageTable);
                StageTable.records[kGuard].body[0] = 64;
                StageTable.records[kLater].body[0] = 3;
                StageTable.records[kLater].body[1] = 64;
                StageTable.records[kCaller].body[0] = c.callerBody;
                Enemies[kSlot].type = kCaller;
                // The other objects go into slots from 20 up, and only the three fields the rule
                // looks at are filled.
                int32_t i = 20;
                for (const Other& o : c.others) {
                    Enemies[i].state = o.state;
                    Enemies[i].type = o.type;
                    Enemies[i].y = o.y;
                    ++i;
                }
                EXPECT_EQ(Run(id), 0);
                // The jump only goes forward. Before the gate frame a free gate lands exactly on
                // it, from 0 or from gate - 1 alike; on the gate frame or five later the counter
                // is left alone, otherwise the step would never run out.
                EXPECT_EQ(Enemies[kSlot].frame, f < gate && c.jumps ? gate : f);
            }
        }
    }
}

// Through the pool: a gate step of 400 frames with no guard about moves to
// frame 390 on its first update and ends on its eleventh.
TEST_F(StageEventPatterns, GateWithoutGuardsEndsItsStepSoon)
{
    const int t = TEMPLATE_BASE + 1;
    Set(t, "duration[0]", 400).Set(t, "body[0]", TEST_BODY_PLAIN).Set(t, "motion[0]", TEST_MOTION_STILL);
    Set(t, "pattern[0][0]", 115).Set(t, "hp", 10);
    Load();
    ResetEnemies();
    const int32_t slot = SpawnChildEnemy(1, 320, 240, 0, 0);
    ASSERT_GE(slot, 0);
    UpdateEnemies();  // a child made this frame is first updated in the next
    ASSERT_EQ(Enemies[slot].frame, 0);
    UpdateEnemies();
    // The pattern sees frame 0 and jumps to 390, then the pool's own count adds 1.
    EXPECT_EQ(Enemies[slot].frame, 391);
    // Starts at 1 for the update that jumped. After update n the frame is 390 + n, so update 10
    // leaves 400, which is still within the step, and update 11 passes it and ends the enemy. The
    // limit of 50 only stops the loop if that fails.
    int updates = 1;
    while (Enemies[slot].state == ENEMY_STATE_ACTIVE && updates < 50) {
        UpdateEnemies();
        ++updates;
    }
    EXPECT_EQ(updates, 11);
}

// ---- 120: the last rival -------------------------------------------------

TEST_F(StageEventPatterns, LastRivalReplacesBothSheetsEvenWithTheSameEntries)
{
    // The second case matters most: the wanted entries are already loaded, and the pattern must
    // still make new textures and release the old ones instead of keeping what it finds.
    struct Case {
        const char* name;
        bool sheetsBefore;  // both already loaded, from the same entries
    } cases[] = {{"no sheets", false}, {"the same sheets", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset(DIFFICULTY_HARD, 61);
        ResetActors();
        GameStateTexturesData& sheets = GameState.GameStateTextures;
        sheets.rivalSheet = {};
        sheets.enemySheet = {};
        if (c.sheetsBefore) {
            sheets.rivalSheet = CreateTexture("gf\\enemy.dat", "tilia", 1, nullptr);
            sheets.enemySheet = CreateTexture("gf\\enemy.dat", "enemy07b", 1, nullptr);
        }
        // The old handles are kept aside, because the pattern overwrites the fields and their
        // reference counts are needed afterwards.
        const KitTexture oldRival = sheets.rivalSheet;
        const KitTexture oldEnemy = sheets.enemySheet;
        ActorSlot& slot0 = Actors[0];
        slot0.active = 1;
        slot0.type = ACTOR_TILIA_ALLY;
        // Heading, facing and speed get odd values since they must survive the change of actor.
        // The other fields set here must be overwritten.
        slot0.heading = 1.25f;
        slot0.facing = 2.5f;
        slot0.speed = 3.75f;
        slot0.lifeFrame = 77;
        slot0.actionIndex = 8;
        slot0.targetable = 1;
        slot0.hitShape = HitShape{5, 6, 7};
        for (int32_t& entry : slot0.actionList) entry = 55;
        // The list routine's own result from the same slot.
        ActorSlot expectList = slot0;
        SetActionListTilia1(&expectList);
        Stage7Scenery.state = STAGE7_CORRIDOR;
        Stage7Scenery.rotationMode = STAGE7_CAMERA_SWAY;
        Stage7Scenery.yawPhase = 1;
        Stage7Scenery.pitchPhase = 1;
        // Preset to show that the corridor's yaw is left alone while the state and both phases
        // around it change.
        Stage7Scenery.corridorYaw = 1.5f;
        StagePhase = STAGE_PHASE_WAVES;
        PlayerState.bossPresent = 0;
        ASSERT_GE(SpawnShot(50, 100, 100, 0, 3, 0, -1), 0);
        ASSERT_GE(SpawnHeavyShot(50, 100, 100, 0, 3, 0, -1), 0);

        EXPECT_EQ(Run(120), 0);
        EXPECT_EQ(Stage7Scenery.state, STAGE7_NIGHT_SKY);
        EXPECT_EQ(sheets.clearColor, 0xFF001CB4u);
        // As with the stage-3 modes, the fog takes the clear colour.
        const KitFog& fog = Kit().scene3d.fog;
        EXPECT_EQ(fog.start, 0.0f);
        EXPECT_EQ(fog.end, 1000.0f);
        EXPECT_EQ(fog.color, 0xFF001CB4u);
        EXPECT_EQ(StagePhase, 3);
        EXPECT_EQ(Stage7Scenery.rotationMode, STAGE7_CAMERA_STILL);
        EXPECT_EQ(Stage7Scenery.yawPhase, 0.0f);
        EXPECT_EQ(Stage7Scenery.pitchPhase, -static_cast<float>(kPi / 2));
        EXPECT_EQ(Stage7Scenery.corridorYaw, 1.5f);
        EXPECT_EQ(slot0.active, 1);
        EXPECT_EQ(slot0.lifeFrame, 0);
        EXPECT_EQ(slot0.actionIndex, 0);
        EXPECT_EQ(slot0.type, ACTOR_TILIA);
        EXPECT_EQ(slot0.targetable, 0);
        EXPECT_EQ(slot0.action, 98);
        EXPECT_EQ(slot0.actionFrame, 0);
        EXPECT_EQ(slot0.x, 800.0f);
        EXPECT_EQ(slot0.y, 240.0f);
        EXPECT_EQ(slot0.hitMode, 1);
        EXPECT_EQ(slot0.hitShape.halfWidth, 0.0f);
        EXPECT_EQ(slot0.hitShape.halfHeight, 0.0f);
        EXPECT_EQ(slot0.hitShape.radius, 0.0f);
        // All three health fields start equal, so the bar is full at once.
        EXPECT_EQ(slot0.maxHp, 9000);
        EXPECT_EQ(slot0.hp, 9000);
        EXPECT_EQ(slot0.hpBar, 9000);
        EXPECT_EQ(slot0.heading, 1.25f);
        EXPECT_EQ(slot0.facing, 2.5f);
        EXPECT_EQ(slot0.speed, 3.75f);
        EXPECT_EQ(std::memcmp(slot0.actionList, expectList.actionList, sizeof slot0.actionList), 0);
        EXPECT_EQ(PlayerState.bossPresent, 1);
        EXPECT_TRUE(Active(Shots).empty());
        EXPECT_TRUE(Active(HeavyShots).empty());

        // New textures of the named entries; the old ones are gone.
        const struct {
            // Pairs each new handle with the one it replaced, so both sheets go through the same
            // checks.
            KitTexture now;
            KitTexture old;
            const char* name;
        } replaced[] = {{sheets.rivalSheet, oldRival, "gf\\enemy.dat|tilia"},
                        {sheets.enemySheet, oldEnemy, "gf\\enemy.dat|enemy07b"}};
        for (const auto& r : replaced) {
            SCOPED_TRACE(r.name);
            ASSERT_TRUE(r.now);
            // The names are equal in the second case, so only the id can tell a new texture from a
            // reused one.
            EXPECT_NE(r.now.id, r.old.id);
            const TextureObject* texture = Kit().textures.Find(r.now.id);
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->name, r.name);
            // The sheet field is the only holder; a leftover creation reference would make this 2.
            EXPECT_EQ(Kit().textures.RefCount(r.now.id), 1);
            // In the first case there was no old sheet, and so no count to look up.
            if (r.old) {
                EXPECT_EQ(Kit().textures.RefCount(r.old.id), 0);
            }
        }
        // The sheets live in the global game state and the next case starts by blanking the
        // handles. Without a release here the textures would stay behind with no owner.
        Release(sheets.rivalSheet);
        Release(sheets.enemySheet);
        sheets.rivalSheet = {};
        sheets.enemySheet = {};
    }
}

// Only frame 10's flash and frame 61's writes; nothing else on any frame.
TEST_F(StageEventPatterns, LastRivalActsOnFramesTenAndSixtyOneOnly)
{
    // Frame 61 is left out because the test above covers its writes; 60 and 62 check that they do
    // not spill over.
    for (int32_t f : {0, 1, 10, 60, 62, 200}) {
        SCOPED_TRACE(f);
        Reset(DIFFICULTY_NORMAL, f);
        ResetActors();
        StagePhase = STAGE_PHASE_WAVES;
        Stage7Scenery.state = STAGE7_CORRIDOR;
        const size_t textures = Kit().textures.Count();
        EXPECT_EQ(Run(120), 0);
        ExpectEffects(f == 10 ? std::vector<Spawned>{{37, 0, 0, 0}} : std::vector<Spawned>{});
        EXPECT_EQ(StagePhase, STAGE_PHASE_WAVES);
        EXPECT_EQ(Stage7Scenery.state, STAGE7_CORRIDOR);
        // ResetActors left slot 0 free, so an active slot would mean that the rival had been
        // placed early or late.
        EXPECT_EQ(Actors[0].active, 0);
        EXPECT_EQ(Kit().textures.Count(), textures);
    }
}

// ---- 122: the companion and the heroine leave, the corridor opens --------

class CorridorTurn : public StageEventPatterns {
public:
    // What one run of the pattern left behind: the frame number, the active effects in slot order
    // and the sounds.
    struct Frame {
        int32_t f;
        std::vector<Spawned> effects;
        std::vector<int32_t> sounds;
    };

    // Runs 122 on frames 0 .. last from the yaw `start`; returns every
    // frame that spawned or sounded something, checking each frame's draws
    // against its sparks (one RandomInt per spark, in order).
    std::vector<Frame> Turn(float start, int32_t last)
    {
        Stage7Scenery.corridorYaw = start;
        std::vector<Frame> frames;
        // Measured before seeding, because the measurement itself draws from the generator. After
        // RandomSeed it would shift the sequence, and the sparks that the tests rebuild from the
        // same seed would no longer match.
        const int perSpark = ResultsPerRandomInt();
        RandomSeed(kSeed);
        for (int32_t f = 0; f <= last; ++f) {
            // Effects and sounds start empty on each frame, but the yaw and the generator must run
            // on: the turn adds up over the whole loop, and the tests replay one unbroken random
            // sequence.
            Reset(DIFFICULTY_HARD, f);
            const uint64_t before = RandomResultCount();
            RunPartPattern(kSlot, kPart, 122);
            const int draws = static_cast<int>(RandomResultCount() - before);
            Frame frame{f, {}, PlayedSounds()};
            int sparks = 0;
            for (const EffectSlot& e : Effects) {
                if (e.active != 1) continue;
                frame.effects.push_back({e.kind, e.x, e.y, e.angle, e.age});
                // Kind 422 is the one effect counted as a spark, so the others must come without a
                // draw.
                sparks += e.kind == 422;
            }
            // Frames without sparks must draw nothing. One stray draw would shift the delays of
            // later sparks and make their failures hard to trace.
            EXPECT_EQ(draws, sparks * perSpark) << "frame " << f;
            if (!frame.effects.empty() || !frame.sounds.empty()) frames.push_back(frame);
        }
        return frames;
    }

    // Generator results taken by one RandomInt call.
    static int ResultsPerRandomInt()
    {
        // One RandomInt may use more than one result of the generator, so the cost is measured and
        // not assumed to be 1.
        const uint64_t before = RandomResultCount();
        RandomInt(0, 5);
        return static_cast<int>(RandomResultCount() - before);
    }

    // The sparks of a burst of `count` from the generator as it stood.
    static std::vector<Spawned> Sparks(int32_t count, double step, int32_t maxDelay)
    {
        std::vector<Spawned> out;
        // The sparks are spread evenly over the circle: 20 with step 0.05 stand 18 degrees apart,
        // 10 with step 0.1 stand 36 degrees apart. A delay becomes a negative age, so a drawn 3
        // gives age -3. One draw is used per spark, so the calls must follow the order in which
        // the pattern made its bursts.
        for (int32_t k = 0; k < count; ++k) {
            const int32_t delay = RandomInt(0, maxDelay);
            out.push_back({422, 320, 240, static_cast<float>(k * step * 2 * kPi), -delay});
        }
        return out;
    }

    static void ExpectFrame(const Frame& got, int32_t f, const std::vector<Spawned>& effects,
                            const std::vector<int32_t>& sounds)
    {
        SCOPED_TRACE("frame " + std::to_string(got.f));
        EXPECT_EQ(got.f, f);
        EXPECT_EQ(got.sounds, sounds);
        // ASSERT, since the loop below indexes both lists by the expected size.
        ASSERT_EQ(got.effects.size(), effects.size());
        for (size_t n = 0; n < effects.size(); ++n) {
            EXPECT_EQ(got.effects[n].kind, effects[n].kind) << n;
            EXPECT_EQ(got.effects[n].x, effects[n].x) << n;
            EXPECT_EQ(got.effects[n].y, effects[n].y) << n;
            // Only the angle gets a tolerance, as it may be rounded differently on the two sides.
            // Position and age must match exactly.
            EXPECT_NEAR(got.effects[n].angle, effects[n].angle, 1e-6) << n;
            EXPECT_EQ(got.effects[n].age, effects[n].age) << n;
        }
    }
};

TEST_F(CorridorTurn, FromStraightAheadItBurstsAtFrame157ThenSparksEveryTen)
{
    // The yaw grows by 0.01 a frame. Frames 0 to 156 bring it to about 1.57, just short of
    // 1.5707964, and frame 157 takes it past. Running to 185 leaves room for the sparks of 160,
    // 170 and 180: four frames in all, as 150 still belongs to the turn and stays silent.
    const std::vector<Frame> frames = Turn(0, 185);
    // ASSERT: the frames are read by index below.
    ASSERT_EQ(frames.size(), 4u);
    // Same seed as in Turn, so the bursts rebuilt below draw the same delays as long as they are
    // asked for in frame order.
    RandomSeed(kSeed);
    ExpectFrame(frames[0], 157, Sparks(20, 0.05, 3) + std::vector<Spawned>{{19, 320, 240, 0}}, {17});
    // The yaw is held at the quarter turn and not at the 1.58 that the last step would give.
    EXPECT_EQ(Stage7Scenery.corridorYaw, 1.5707964f);
    for (int32_t n = 1; n < 4; ++n) ExpectFrame(frames[n], 150 + 10 * n, Sparks(10, 0.1, 5), {});
}

TEST_F(CorridorTurn, AtAQuarterTurnItSparksEveryTenFramesWithoutTheSound)
{
    // Exactly a quarter turn and a yaw beyond it both count as already open. Sparks then start at
    // frame 0, and the burst with effect 19 and sound 17 does not come.
    for (float start : {1.5707964f, 2.0f}) {
        SCOPED_TRACE(start);
        const std::vector<Frame> frames = Turn(start, 45);
        ASSERT_EQ(frames.size(), 5u);
        RandomSeed(kSeed);
        for (int32_t n = 0; n < 5; ++n) ExpectFrame(frames[n], 10 * n, Sparks(10, 0.1, 5), {});
        // A start of 2.0 stays 2.0: the limit is applied while turning and does not pull a larger
        // yaw back.
        EXPECT_EQ(Stage7Scenery.corridorYaw, start);
    }
}

// Frame 0 sends the heroine off and writes action 20 into slot 0 whatever
// it holds; later frames leave both alone.
TEST_F(CorridorTurn, FrameZeroSendsTheHeroineAndSlotZeroOff)
{
    for (int32_t f : {0, 1, 30}) {
        for (int32_t type : {ACTOR_TILIA_ALLY, ACTOR_VEM}) {
            SCOPED_TRACE("frame " + std::to_string(f) + " type " + std::to_string(type));
            Reset(DIFFICULTY_NORMAL, f);
            ResetActors();
            Stage7Scenery.corridorYaw = 0.3f;
            // The second type is paired with an inactive slot, so action 20 must be written
            // without a look at either the type or the active flag.
            Actors[0].active = type == ACTOR_VEM ? 0 : 1;
            Actors[0].type = type;
            Actors[0].action = 5;
            Actors[0].actionFrame = 12;
            PlayerState.state = PLAYER_FREE;
            PlayerState.stateTimer = 33;
            Run(122);
            // Starting the exit also restarts the state timer; on later frames the preset 33 must
            // survive, or the exit would begin again each frame.
            EXPECT_EQ(PlayerState.state, f == 0 ? PLAYER_EXIT_RIGHT : PLAYER_FREE);
            EXPECT_EQ(PlayerState.stateTimer, f == 0 ? 0 : 33);
            EXPECT_EQ(Actors[0].action, f == 0 ? 20 : 5);
            EXPECT_EQ(Actors[0].actionFrame, f == 0 ? 0 : 12);
            EXPECT_EQ(Actors[0].type, type);
            // The turn itself is not tied to frame 0: one step of 0.01 is added on each frame
            // tried.
            EXPECT_EQ(Stage7Scenery.corridorYaw, 0.3f + 0.01f);
        }
    }
}

}  // namespace
