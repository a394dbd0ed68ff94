// The backgrounds' dispatch, the routines they share, their create
// sequences as the first stage frame records them, and their releases.
#include "scenery/scenery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "scenery/stage1_scenery.h"
#include "scenery/stage2_scenery.h"
#include "scenery/stage3_scenery.h"
#include "scenery/stage4_scenery.h"
#include "scenery/stage5_scenery.h"
#include "scenery/stage6_scenery.h"
#include "scenery/stage7_scenery.h"
#include "scenery_frames.h"
#include "stage/stage_scene.h"
#include "support/stage_start.h"

namespace {

// Runs each motion helper a given number of times from a start value and compares the result
// exactly. The table pins the edges where a moving value stops: at the target, within one step of
// it, beyond it after an overshoot, and at a scroll bound.
TEST(SceneryMotion, ApproachesAndScrolls)
{
    // Selects the helper a case calls. The two scroll forms run the same call; the bound itself
    // comes from the case's target, so the names only label the rows.
    enum Form { FIXED, SIGNED, SCROLL_500, SCROLL_200 };
    struct Case {
        const char* name;
        Form form;
        float value;
        float target;  // the bound for scrolls
        // Kept as a double because the helpers mix a float value with this step. The expected
        // value of the row starting at -0.05f is written as the same double sum narrowed to float,
        // so the exact comparison can hold.
        double step;
        int steps;
        float expected;
    };
    const Case cases[] = {
        {"fixed: up", FIXED, 0, 1, 0.25, 2, 0.5f},
        {"fixed: down", FIXED, 1, 0, 0.25, 2, 0.5f},
        {"fixed: within a step above rests", FIXED, 0.05f, 0, 0.1, 9, 0.05f},
        {"fixed: within a step below moves up once, then rests", FIXED, -0.05f, 0, 0.1, 9,
         static_cast<float>(-0.05f + 0.1)},
        {"fixed: on the target", FIXED, 3, 3, 0.1, 5, 3},
        {"signed: up", SIGNED, 0, 10, 2, 3, 6},
        {"signed: an overshoot stops beyond the target", SIGNED, 9, 10, 2, 5, 11},
        {"signed: down, overshooting", SIGNED, 1, 0, -2, 5, -1},
        {"signed: a positive step above the target stays", SIGNED, 11, 10, 2, 5, 11},
        {"signed: a negative step below the target stays", SIGNED, 0, 10, -2, 5, 0},
        {"signed: a zero step stays", SIGNED, 5, 10, 0, 5, 5},
        {"scroll: reaching the bound stays", SCROLL_500, 499, 500, 1, 1, 500},
        {"scroll: passing the bound loses twice it", SCROLL_500, 499.5f, 500, 1, 1, -499.5f},
        {"scroll: 1000 steps of 1 come round", SCROLL_500, -500, 500, 1, 1000, 500},
        {"scroll: bound 200", SCROLL_200, 198, 200, 4, 1, -198},
    };
    // Traces of the less obvious rows: signed 9 toward 10 by 2 becomes 11 on the first step and
    // stays there for the other four; a scroll of 499.5 plus 1 is 500.5, which is above 500 and
    // loses 1000 to give -499.5; with bound 200, 198 plus 4 is 202 and loses 400 to give -198.
    for (const Case& c : cases) {
        float v = c.value;
        for (int i = 0; i < c.steps; ++i) {
            switch (c.form) {
                case FIXED: ApproachByFixedStep(v, c.target, c.step); break;
                case SIGNED: ApproachBySignedStep(v, c.target, c.step); break;
                case SCROLL_500:
                case SCROLL_200: AdvanceSceneryScroll(v, c.step, c.target); break;
            }
        }
        // Exact equality is deliberate: a helper that crept on by a rounding error after coming to
        // rest, or that snapped to the target, would fail here.
        EXPECT_EQ(v, c.expected) << c.name;
    }

    // 2 pi itself is kept; just above it the angle comes round.
    float angle = SCENERY_TWO_PI;
    // The wrap must use a strict comparison. If it also wrapped at equality, this angle would drop
    // to 0.
    WrapSceneryAngle(angle);
    EXPECT_EQ(angle, SCENERY_TWO_PI);
    angle = SCENERY_TWO_PI + 0.5f;
    WrapSceneryAngle(angle);
    // Adding 0.5 to a value above 6 rounds to a coarser float spacing than that of 0.5 itself, so
    // the difference is compared within a few units in the last place and not exactly.
    EXPECT_FLOAT_EQ(angle, 0.5f);
}

// A material colour, alpha first.
struct Material {
    // The order matters when reading the tables: {0.5f, 1, 1, 1} is white at half alpha, while
    // {0.5f, 0.5f, 0.5f, 1} is half alpha with red and green halved and blue full.
    float a, r, g, b;
};
constexpr Material WHITE = {1, 1, 1, 1};

// One render the first stage frame must make.
struct ExpectedRender {
    // The kind, position and blend are compared once per render; the texture, light, fog and
    // material are compared for each mesh the render draws, so all meshes of a model must agree.
    KitModelKind kind;
    const char* texture;  // "archive|entry"
    uint32_t light;
    // The fog type set on the model's meshes. It is separate from the device's fog state, which
    // the test expects to be on for every render, even of models with KIT_FOG_NONE.
    uint32_t fog;
    Material material;
    // Compared with the translation row of the recorded world matrix, so it says nothing about
    // rotation or scale.
    KitVector3 position;
    int blend;
};

// What one stage's first frame must show: the camera's far distance, the colours, fog and light
// shared by all its renders, and the renders themselves in drawing order.
struct ExpectedWorld {
    int32_t stage;
    float farDistance;
    // One colour with three uses: the stage's clear colour, the colour of the frame's first clear,
    // and the fog colour of each render. Fogged models can then fade into the background without
    // an edge.
    uint32_t color;
    float fogStart;
    float fogEnd;
    float ambient;
    KitVector3 lightColor;
    // Written unnormalised for legibility; the test scales it to unit length before comparing.
    KitVector3 lightDirection;
    std::vector<ExpectedRender> renders;
};

// Builds the expectation table, one entry per stage index from 0 to 6. The entry for index 6 must
// stay last, because the ring of blocks is appended to whatever entry is at the back.
std::vector<ExpectedWorld> ExpectedFirstFrames()
{
    // The backdrop's place on a circle of radius 1500 - 990 = 510 at an angle of 0.5 radians,
    // which gives x of about 447.6 and z of about 244.5.
    const float skyX = static_cast<float>((1500 - 990.0) * std::cos(0.5));
    const float skyZ = static_cast<float>((1500 - 990.0) * std::sin(0.5));
    const KitVector3 white{1, 1, 1};
    const KitVector3 sun{-8, -20, 8};
    const Material wall = {0.5f, 1, 1, 1};
    using K = KitModelKind;
    std::vector<ExpectedWorld> worlds = {
        {0,
         2000,
         0xFF829AFAu,
         400,
         1000,
         1.0f,
         white,
         sun,
         {
             {K::Sphere, "gf\\3dbg.dat|st01_sky", KIT_LIGHT_VERTEX, KIT_FOG_NONE, WHITE, {0, 0, 0}, KIT_BLEND_ALPHA},
             {K::Billboard, "gf\\3dbg.dat|st01_sun", KIT_LIGHT_VERTEX, KIT_FOG_NONE, WHITE, {0, 500, 5}, KIT_BLEND_ADD},
             {K::PlaneXZ,
              "gf\\3dbg.dat|st01_forest",
              KIT_LIGHT_VERTEX,
              KIT_FOG_LINEAR,
              WHITE,
              {500, 0, 0},
              KIT_BLEND_ALPHA},
             {K::PlaneXZ,
              "gf\\3dbg.dat|st01_clowd",
              KIT_LIGHT_VERTEX,
              KIT_FOG_LINEAR,
              WHITE,
              {500, 40, 0},
              KIT_BLEND_ALPHA},
         }},
        {1,
         2000,
         0xFF32C8FFu,
         0,
         1000,
         1.0f,
         white,
         sun,
         {
             {K::Sphere, "gf\\3dbg.dat|st02_sky", KIT_LIGHT_VERTEX, KIT_FOG_NONE, WHITE, {0, 0, 0}, KIT_BLEND_ALPHA},
             {K::PlaneXZ,
              "gf\\3dbg.dat|st02_pool",
              KIT_LIGHT_VERTEX,
              KIT_FOG_LINEAR,
              WHITE,
              {500, 0, 0},
              KIT_BLEND_ALPHA},
         }},
        {2,
         1000,
         0xFFAAA096u,
         0,
         1000,
         0.5f,
         white,
         {-1, -1, 2},
         {
             {K::HeightField,
              "gf\\3dbg.dat|st03_skin",
              KIT_LIGHT_DEFAULT,
              KIT_FOG_LINEAR,
              WHITE,
              {0, 0, 0},
              KIT_BLEND_ALPHA},
             {K::Billboard,
              "gf\\3dbg.dat|st03_sky",
              KIT_LIGHT_VERTEX,
              KIT_FOG_NONE,
              WHITE,
              {skyX, 300, skyZ},
              KIT_BLEND_ALPHA},
         }},
        {3,
         2000,
         0xFF3C1450u,
         500,
         1000,
         1.0f,
         white,
         sun,
         {
             {K::PlaneXZ,
              "gf\\3dbg.dat|st04_clowd",
              KIT_LIGHT_VERTEX,
              KIT_FOG_NONE,
              {0.5f, 0.5f, 0.5f, 1},
              {500, 0, 0},
              KIT_BLEND_ALPHA},
             {K::PlaneXZ,
              "gf\\3dbg.dat|st04_clowd",
              KIT_LIGHT_VERTEX,
              KIT_FOG_NONE,
              {0.5f, 0.5f, 0.5f, 1},
              {500, 50, 0},
              KIT_BLEND_ALPHA},
         }},
        {4,
         2000,
         0xFF001432u,
         0,
         1000,
         0,
         {0.2f, 0.2f, 0.3f},
         sun,
         {
             // The flight: the cloud layer twice, no sky, no model.
             {K::PlaneXZ,
              "gf\\3dbg.dat|st05_clowd",
              KIT_LIGHT_WHITE,
              KIT_FOG_LINEAR,
              WHITE,
              {0, 0, 0},
              KIT_BLEND_ALPHA},
             {K::PlaneXZ,
              "gf\\3dbg.dat|st05_clowd",
              KIT_LIGHT_WHITE,
              KIT_FOG_LINEAR,
              WHITE,
              {0, 50, 0},
              KIT_BLEND_ALPHA},
         }},
        {5,
         1200,
         0xFF000000u,
         0,
         1000,
         1.0f,
         white,
         sun,
         {
             {K::PlaneXZ,
              "gf\\3dbg.dat|st06_wall",
              KIT_LIGHT_VERTEX,
              KIT_FOG_LINEAR,
              wall,
              {800, -100, 0},
              KIT_BLEND_ALPHA},
             {K::PlaneXZ,
              "gf\\3dbg.dat|st06_wall",
              KIT_LIGHT_VERTEX,
              KIT_FOG_LINEAR,
              wall,
              {800, 100, 0},
              KIT_BLEND_ALPHA},
             {K::PlaneXZ,
              "gf\\3dbg.dat|st06_wall",
              KIT_LIGHT_VERTEX,
              KIT_FOG_LINEAR,
              wall,
              {800, 0, -100},
              KIT_BLEND_ALPHA},
             {K::PlaneXZ,
              "gf\\3dbg.dat|st06_wall",
              KIT_LIGHT_VERTEX,
              KIT_FOG_LINEAR,
              wall,
              {800, 0, 100},
              KIT_BLEND_ALPHA},
         }},
        {6,
         1200,
         0xFF000000u,
         0,
         1000,
         1.0f,
         white,
         sun,
         {
             {K::Sphere, "gf\\3dbg.dat|st07_seal", KIT_LIGHT_VERTEX, KIT_FOG_NONE, WHITE, {0, 0, 0}, KIT_BLEND_ALPHA},
         }},
    };
    // The seal's ring: 8 columns of 7 blocks at radius 250.
    for (int i = 0; i < 8; ++i) {
        // An eighth of a turn per column: column 0 stands at (250, y, 0), column 1 at 45 degrees,
        // and column 2 at about (0, y, 250).
        const double a = i * 0.125 * SCENERY_TWO_PI;
        // Seven rows centred on the middle, from y = -120 to y = 120 in steps of 40.
        for (int j = -3; j <= 3; ++j) {
            // Renders are compared by index, so the nesting here, columns outside and rows inside,
            // has to match the order in which the blocks are drawn. With the sphere, the entry
            // ends up with 1 + 8 * 7 = 57 renders.
            worlds.back().renders.push_back({K::Cube,
                                             "gf\\3dbg.dat|st07_block",
                                             KIT_LIGHT_VERTEX,
                                             KIT_FOG_LINEAR,
                                             wall,
                                             {static_cast<float>(250 * std::cos(a)), static_cast<float>(40 * j),
                                              static_cast<float>(250 * std::sin(a))},
                                             KIT_BLEND_ALPHA});
        }
    }
    return worlds;
}

// Goes through the real stage start and stage frame, not the direct calls of the helpers, so it
// also covers the state the stage code sets around the background. The recorded renders are then
// matched one by one against the table.
TEST(SceneryCreate, FirstFrameOfEachStage)
{
    for (const ExpectedWorld& w : ExpectedFirstFrames()) {
        // A new kit for each stage keeps the record free of earlier stages' draws; the checks
        // below read the first draw and the whole render list.
        SceneryKit kit;
        EnterStage(w.stage, MODE_PRACTICE, DIFFICULTY_NORMAL);
        FramePump();
        StageScene();
        const std::string stage = "stage index " + std::to_string(w.stage);

        EXPECT_EQ(CameraFarDistance(), w.farDistance) << stage;
        EXPECT_EQ(GameState.GameStateTextures.clearColor, w.color) << stage;
        // Stops before the first element of an empty record is read.
        ASSERT_FALSE(kit.Draws().empty()) << stage;
        EXPECT_EQ(kit.Draws()[0].op, KitDrawOp::ClearTarget) << stage;
        EXPECT_EQ(kit.Draws()[0].color, w.color) << stage;

        const std::vector<KitModelRender>& renders = kit.Record().renders;
        // Must be fatal: the loop below uses one index for both lists, and a surplus render would
        // read past the end of the expected ones.
        ASSERT_EQ(renders.size(), w.renders.size()) << stage;
        // A copy, since the table is const and the normalising happens in place. For {-8, -20, 8}
        // the length is the root of 528, about 22.98, so the direction becomes about (-0.348,
        // -0.870, 0.348).
        KitVector3 direction = w.lightDirection;
        ASSERT_TRUE(KitNormalize(direction));
        for (size_t i = 0; i < renders.size(); ++i) {
            const KitModelRender& r = renders[i];
            const ExpectedRender& e = w.renders[i];
            const std::string what = stage + " render " + std::to_string(i) + " " + e.texture;
            EXPECT_EQ(r.kind, e.kind) << what;
            EXPECT_EQ(r.states.blendType, e.blend) << what;
            EXPECT_TRUE(r.states.fog) << what;
            EXPECT_TRUE(r.camera.applied) << what;
            const KitVector3 p = RenderPosition(r);
            // A small tolerance, because positions such as those on the ring come from sines and
            // cosines that may be rounded differently on the two sides; at column 2, for example,
            // the cosine is tiny but not exactly 0.
            EXPECT_NEAR(p.x, e.position.x, 1e-3) << what;
            EXPECT_NEAR(p.y, e.position.y, 1e-3) << what;
            EXPECT_NEAR(p.z, e.position.z, 1e-3) << what;
            EXPECT_EQ(r.fog.start, w.fogStart) << what;
            EXPECT_EQ(r.fog.end, w.fogEnd) << what;
            EXPECT_EQ(r.fog.color, w.color) << what;
            EXPECT_EQ(r.lighting.ambient, w.ambient) << what;
            const KitLight& light = r.lighting.lights[0];
            EXPECT_TRUE(light.enabled) << what;
            // The extra parentheses keep the macro from taking the commas inside the braces as
            // separators of its own arguments.
            EXPECT_EQ((KitVector3{light.r, light.g, light.b}), w.lightColor) << what;
            EXPECT_EQ(light.direction, direction) << what;
            // Without this, a model that drew no mesh would skip the loop and pass unchecked.
            ASSERT_FALSE(r.meshes.empty()) << what;
            for (const KitMeshDraw& mesh : r.meshes) {
                EXPECT_EQ(mesh.textureName, e.texture) << what;
                // Checked beside the name, so that a texture which is correctly named but whose
                // picture did not load still fails.
                EXPECT_TRUE(mesh.textureLoaded) << what;
                EXPECT_EQ(mesh.lightType, e.light) << what;
                EXPECT_EQ(mesh.fogType, e.fog) << what;
                EXPECT_EQ((KitVector3{mesh.r, mesh.g, mesh.b}), (KitVector3{e.material.r, e.material.g, e.material.b}))
                    << what;
                EXPECT_EQ(mesh.a, e.material.a) << what;
            }
        }
    }
}

// The set-up of every model of a block, drawn in the first frame or not.
TEST(SceneryCreate, EveryModelsSetUp)
{
    struct Case {
        int32_t stage;
        // Points at the field in the stage's global block and not at a handle, because the handle
        // exists only after CreateScenery has run; it is read through the pointer afterwards.
        KitModel* model;
        KitModelKind kind;
        const char* texture;
        uint32_t light;
        uint32_t fog;
        Material material;
        // For example, 2 for the lower clouds of stage index 3, whose texture the upper layer
        // shares, and 1 where the model is the sole holder.
        int textureRefs;  // the model's own, and any other holder's
    };
    using K = KitModelKind;
    Stage5SceneryData& s5 = Stage5Scenery;
    Stage6SceneryData& s6 = Stage6Scenery;
    Stage7SceneryData& s7 = Stage7Scenery;
    const Material wall = {0.5f, 1, 1, 1};
    const Case cases[] = {
        {2, &Stage3Scenery.plane, K::PlaneXZ, "gf\\3dbg.dat|st03_skin", KIT_LIGHT_VERTEX, KIT_FOG_LINEAR, WHITE, 2},
        {2, &Stage3Scenery.terrain, K::HeightField, "gf\\3dbg.dat|st03_skin", KIT_LIGHT_DEFAULT, KIT_FOG_LINEAR, WHITE,
         1},
        {3,
         &Stage4Scenery.lowerClouds,
         K::PlaneXZ,
         "gf\\3dbg.dat|st04_clowd",
         KIT_LIGHT_VERTEX,
         KIT_FOG_NONE,
         {0.5f, 0.5f, 0.5f, 1},
         2},
        // The model file names its image, which the kit takes from the
        // background archive: no SetTexture replaced it.
        {4, &s5.ufoModel, K::XFile, "gf\\3dbg.dat|ufo_hull", KIT_LIGHT_VERTEX, KIT_FOG_NONE, {0.5f, 0.5f, 0.8f, 1}, 1},
        {4, &s5.skySphere, K::Sphere, "gf\\3dbg.dat|st05_sky", KIT_LIGHT_WHITE, KIT_FOG_NONE, WHITE, 1},
        {4, &s5.cloudPlane, K::PlaneXZ, "gf\\3dbg.dat|st05_clowd", KIT_LIGHT_WHITE, KIT_FOG_LINEAR, WHITE, 1},
        {5, &s6.wallPlane2, K::PlaneXZ, "gf\\3dbg.dat|st06_wall2", KIT_LIGHT_VERTEX, KIT_FOG_LINEAR, wall, 1},
        {6, &s7.wallPlane, K::PlaneXZ, "gf\\3dbg.dat|st07_wall", KIT_LIGHT_VERTEX, KIT_FOG_LINEAR, wall, 1},
        {6, &s7.cloudPlane, K::PlaneXZ, "gf\\3dbg.dat|st07_clowd", KIT_LIGHT_WHITE, KIT_FOG_LINEAR, WHITE, 1},
        {6, &s7.cloudPlane2, K::PlaneXZ, "gf\\3dbg.dat|st01_clowd", KIT_LIGHT_WHITE, KIT_FOG_LINEAR, WHITE, 1},
        {6, &s7.skySphere, K::Sphere, "gf\\3dbg.dat|st07_sky", KIT_LIGHT_VERTEX, KIT_FOG_NONE, WHITE, 1},
        {6, &s7.moonBillboard, K::Billboard, "gf\\3dbg.dat|st07_moon", KIT_LIGHT_VERTEX, KIT_FOG_NONE, WHITE, 1},
        {6, &s7.starBillboard, K::Billboard, "gf\\3dbg.dat|st07_star", KIT_LIGHT_WHITE, KIT_FOG_NONE, WHITE, 1},
    };
    for (const Case& c : cases) {
        // Each row gets its own kit and its own creation, even when several rows name the same
        // stage. Nothing is drawn, so models that appear only later in a stage can be inspected
        // directly in the kit's tables.
        SceneryKit kit;
        CreateScenery(c.stage);
        const std::string what = std::string("stage index ") + std::to_string(c.stage) + " " + c.texture;
        const ModelObject* model = Kit().models.Find(c.model->id);
        ASSERT_NE(model, nullptr) << what;
        EXPECT_EQ(model->kind, c.kind) << what;
        // Guards the loop below, which would check nothing for a model without meshes.
        ASSERT_FALSE(model->meshes.empty()) << what;
        for (const ModelMesh& mesh : model->meshes) {
            EXPECT_EQ(mesh.lightType, c.light) << what;
            EXPECT_EQ(mesh.fogType, c.fog) << what;
            // Each mesh names its material by index, so the colour and texture are looked up per
            // mesh and not taken from the first material.
            const ModelMaterial& m = model->materials[static_cast<size_t>(mesh.material)];
            EXPECT_EQ(m.a, c.material.a) << what;
            EXPECT_EQ((KitVector3{m.r, m.g, m.b}), (KitVector3{c.material.r, c.material.g, c.material.b})) << what;
            const TextureObject* texture = Kit().textures.Find(m.texture.id);
            ASSERT_NE(texture, nullptr) << what;
            EXPECT_EQ(texture->name, c.texture) << what;
            EXPECT_TRUE(texture->loaded) << what;
            // Catches a creation routine that keeps an extra reference after handing the texture
            // to the model, which would outlive the model's release.
            EXPECT_EQ(Kit().textures.RefCount(m.texture.id), c.textureRefs) << what;
        }
    }
}

// Checks the order of creation and who holds each texture. Order is read from the handle ids, on
// the basis that something created later has a larger id; stages are created one after another in
// a single kit.
TEST(SceneryCreate, ModelsHoldTheirOwnTextures)
{
    SceneryKit kit;
    // Stage 1: models in the order forest, cloud, sky, sun, then the lens
    // sheet; each model's texture is held by the model alone.
    CreateScenery(0);
    const Stage1SceneryData& s1 = Stage1Scenery;
    const uint32_t order[] = {s1.forestPlane.id, s1.cloudPlane.id, s1.skySphere.id, s1.sunBillboard.id,
                              s1.lensTexture.id};
    // Starts at 1 so that each id is compared with its predecessor; the last comparison sets the
    // lens texture against the sun's model.
    for (size_t i = 1; i < std::size(order); ++i) EXPECT_LT(order[i - 1], order[i]) << i;
    for (KitModel model : {s1.forestPlane, s1.cloudPlane, s1.skySphere, s1.sunBillboard}) {
        EXPECT_EQ(ModelTextureRefs(model), 1);
    }
    EXPECT_EQ(Kit().textures.RefCount(s1.lensTexture.id), 1);
    EXPECT_TRUE(IsTextureLoaded(s1.lensTexture));
    // No frame has been drawn yet, so these are the values the creation leaves, before any
    // advance.
    EXPECT_EQ(s1.scroll, -500.0f);
    EXPECT_EQ(s1.amplitude, 0.3f);
    EXPECT_EQ(s1.pitchBase, -0.6f);
    // The kit is shared by the stages of this test, so each is released before the next is
    // created, while StageIndex still names it.
    ReleaseStageScenery();

    CreateScenery(1);
    const Stage2SceneryData& s2 = Stage2Scenery;
    EXPECT_LT(s2.poolPlane.id, s2.surfacePlane.id);
    EXPECT_LT(s2.surfacePlane.id, s2.skySphere.id);
    for (KitModel model : {s2.poolPlane, s2.surfacePlane, s2.skySphere}) EXPECT_EQ(ModelTextureRefs(model), 1);
    ReleaseStageScenery();

    // Stage 3: the plane's texture is also kept in planeTexture; the height
    // map is released once the terrain is built.
    CreateScenery(2);
    const Stage3SceneryData& s3 = Stage3Scenery;
    EXPECT_LT(s3.terrain.id, s3.plane.id);
    EXPECT_LT(s3.plane.id, s3.skyBillboard.id);
    EXPECT_EQ(ModelTextureRefs(s3.terrain), 1);
    EXPECT_EQ(ModelTextureRefs(s3.plane), 2);
    // The same two references seen from the other holder: the handle kept in the block and the
    // model's material lead to one texture.
    EXPECT_EQ(Kit().textures.RefCount(s3.planeTexture.id), 2);
    EXPECT_EQ(ModelTextureRefs(s3.skyBillboard), 1);
    // The height map was the only surface this creation needed, so none may be left.
    EXPECT_EQ(Kit().surfaces.Count(), 0u);
    const ModelObject* terrain = Kit().models.Find(s3.terrain.id);
    ASSERT_NE(terrain, nullptr);
    // That makes 256 meshes for the one terrain model.
    EXPECT_EQ(terrain->meshes.size(), 16u * 16u);  // a 65 x 65 map in 16 x 16 meshes
    EXPECT_EQ(terrain->meshes[0].lightType, KIT_LIGHT_DEFAULT);
    const ModelObject* plane = Kit().models.Find(s3.plane.id);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->meshes[0].lightType, KIT_LIGHT_VERTEX);
    EXPECT_EQ(plane->meshes[0].fogType, KIT_FOG_LINEAR);
}

// Creates each stage, releases it and checks that the handles are cleared and the kit is empty,
// then releases twice more beside unrelated objects. A handle left set would make a later release
// free something a second time.
TEST(SceneryRelease, EveryHandleOnceThenCleared)
{
    struct Case {
        int32_t stage;
        // Pointers to the block's fields, so the same row can show that each handle was set before
        // the release and cleared after it.
        std::vector<KitModel*> models;
        std::vector<KitTexture*> textures;
    };
    Stage1SceneryData& s1 = Stage1Scenery;
    Stage2SceneryData& s2 = Stage2Scenery;
    Stage3SceneryData& s3 = Stage3Scenery;
    Stage4SceneryData& s4 = Stage4Scenery;
    Stage5SceneryData& s5 = Stage5Scenery;
    Stage6SceneryData& s6 = Stage6Scenery;
    Stage7SceneryData& s7 = Stage7Scenery;
    const Case cases[] = {
        {0, {&s1.cloudPlane, &s1.forestPlane, &s1.skySphere, &s1.sunBillboard}, {&s1.lensTexture}},
        {1, {&s2.poolPlane, &s2.surfacePlane, &s2.skySphere}, {}},
        {2, {&s3.terrain, &s3.plane, &s3.skyBillboard}, {&s3.planeTexture}},
        {3, {&s4.lowerClouds, &s4.upperClouds}, {}},
        {4, {&s5.ufoModel, &s5.skySphere, &s5.cloudPlane}, {}},
        {5, {&s6.wallPlane, &s6.wallPlane2}, {&s6.Harvo2Sheet}},
        {6,
         {&s7.sealSphere, &s7.blockCube, &s7.wallPlane, &s7.skySphere, &s7.cloudPlane, &s7.cloudPlane2,
          &s7.moonBillboard, &s7.starBillboard},
         {}},
    };
    for (const Case& c : cases) {
        SceneryKit kit;
        CreateScenery(c.stage);
        // The release clears the slot, so the handle is copied first; its id is needed to look for
        // the camera afterwards.
        KitCamera camera = GameState.camera;
        ASSERT_TRUE(camera) << c.stage;
        // A handle that was never set would make the check after the release pass for nothing.
        for (KitModel* model : c.models) ASSERT_TRUE(*model) << c.stage;
        ReleaseStageScenery();
        for (KitModel* model : c.models) EXPECT_FALSE(*model) << c.stage;
        for (KitTexture* texture : c.textures) EXPECT_FALSE(*texture) << c.stage;
        EXPECT_FALSE(GameState.camera) << c.stage;
        EXPECT_EQ(Kit().cameras.Find(camera.id), nullptr) << c.stage;
        // Counting the whole kit also catches a model that the stage creates but the row does not
        // list.
        EXPECT_EQ(Kit().models.Count(), 0u) << c.stage;
        EXPECT_EQ(Kit().textures.Count(), 0u) << c.stage;

        // A second release, and one after a stage start that made other
        // objects, finds no handle of its own and frees nothing else.
        KitTexture other = CreateTexture("gf\\3dbg.dat", "st01_sky", 1, nullptr);
        GameState.camera = CreateCamera();
        KitCamera otherCamera = GameState.camera;
        // The block's handles are empty by now, so of the two new objects only the camera placed
        // in the slot may go.
        ReleaseStageScenery();
        EXPECT_EQ(Kit().textures.RefCount(other.id), 1) << c.stage;
        EXPECT_FALSE(GameState.camera) << c.stage;  // the camera slot is the stage's, whoever filled it
        EXPECT_EQ(Kit().cameras.Find(otherCamera.id), nullptr) << c.stage;
        // Now the camera slot is empty as well, so this release has no handle at all to work on.
        ReleaseStageScenery();
        EXPECT_EQ(Kit().textures.RefCount(other.id), 1) << c.stage;
    }
}

// Fills three handles of the stage 7 block that do not come from CreateScenery, and checks that
// the ordinary release frees them along with the background's own models.
TEST(SceneryRelease, TheEndingsModelsGoWithStage7)
{
    SceneryKit kit;
    CreateScenery(6);
    // What the ending creates.
    Stage7Scenery.ufoModel2 = CreateModelCube(10, 10, 10, nullptr);
    Stage7Scenery.ufoModel3 = CreateModelCube(10, 10, 10, nullptr);
    Stage7Scenery.swordPlane = CreateModelPlaneXY(10, 10, 2, 2, 1, nullptr);
    ReleaseStageScenery();
    EXPECT_FALSE(Stage7Scenery.ufoModel2);
    EXPECT_FALSE(Stage7Scenery.ufoModel3);
    EXPECT_FALSE(Stage7Scenery.swordPlane);
    // Covers the stage's own models and the three added here together.
    EXPECT_EQ(Kit().models.Count(), 0u);
}

// Follows one texture held by two models down from 2 references to 1 to 0, so that neither release
// frees it too early or leaves it behind.
TEST(SceneryRelease, Stage4SharedTextureGoesWithTheSecondLayer)
{
    SceneryKit kit;
    CreateScenery(3);
    const ModelObject* lower = Kit().models.Find(Stage4Scenery.lowerClouds.id);
    ASSERT_NE(lower, nullptr);
    // Taken by value before anything is released, because the model object that `lower` points to
    // does not outlive the release of its model.
    const KitTexture shared = lower->materials[0].texture;
    EXPECT_EQ(Kit().models.Find(Stage4Scenery.upperClouds.id)->materials[0].texture, shared);
    EXPECT_EQ(Kit().textures.RefCount(shared.id), 2);
    // Releases one layer by hand and clears its handle, so the full release below must skip it and
    // drop only the upper layer's reference. If the handle stayed set, the texture could be
    // released twice.
    ReleaseSceneryModel(Stage4Scenery.lowerClouds);
    EXPECT_EQ(Kit().textures.RefCount(shared.id), 1);
    ReleaseStageScenery();
    EXPECT_EQ(Kit().textures.RefCount(shared.id), 0);
}

// Frames that ran no update chain (paused, or the pause closing) draw the
// same picture and move nothing of the block, on every stage.
TEST(SceneryPause, StillFramesMoveNothing)
{
    struct Case {
        int32_t stage;
        // The block is viewed as plain bytes, which lets one loop compare seven different types
        // and makes a change in any field count, not just in chosen ones.
        const void* block;
        size_t size;
    };
    const Case cases[] = {
        {0, &Stage1Scenery, sizeof Stage1Scenery}, {1, &Stage2Scenery, sizeof Stage2Scenery},
        {2, &Stage3Scenery, sizeof Stage3Scenery}, {3, &Stage4Scenery, sizeof Stage4Scenery},
        {4, &Stage5Scenery, sizeof Stage5Scenery}, {5, &Stage6Scenery, sizeof Stage6Scenery},
        {6, &Stage7Scenery, sizeof Stage7Scenery},
    };
    for (const Case& c : cases) {
        SceneryKit kit;
        CreateScenery(c.stage);
        // Moving values on every stage: a dive, a close-in, a roll, an
        // orbit, the sway and the yaw, the corridor.
        StageEventFlags = 0x30;
        // These are set after the creation, which would otherwise overwrite them. Fields of the
        // other stages' blocks are set too; they have no part in the stage being drawn.
        Stage2Scenery.cameraTarget = -50;
        Stage3Scenery.radiusStep = -2;
        Stage3Scenery.radiusTarget = 500;
        Stage4Scenery.rollTarget = 0.6f;
        Stage5Scenery.phase = STAGE5_CLOSING_IN;
        Stage5Scenery.radius = 600;
        Stage5Scenery.turnSpeed = 0.001f;
        Stage7Scenery.rotationMode = STAGE7_CAMERA_SWAY;
        // A few advancing frames first, so the still frames begin in the middle of the motion and
        // not from the values of the creation.
        for (int i = 0; i < 3; ++i) DrawSceneryFrame();
        std::vector<unsigned char> before(c.size);
        std::memcpy(before.data(), c.block, c.size);
        // The generator is kept apart from the block: a still frame that drew a random number
        // would shift later results even if the picture looked the same.
        const uint32_t random = RandomState();
        const uint32_t clear = GameState.GameStateTextures.clearColor;
        DrawSceneryFrame(false);
        // Picks renders by the current frame number, so it has to be read right after the draw and
        // before the next one.
        const std::vector<KitModelRender> first = RendersOfFrame(kit.Record(), KitFrameNumber());
        DrawSceneryFrame(false);
        const std::vector<KitModelRender> second = RendersOfFrame(kit.Record(), KitFrameNumber());
        // Compared after two still frames, so a change made by either of them shows.
        EXPECT_EQ(std::memcmp(before.data(), c.block, c.size), 0) << c.stage;
        EXPECT_EQ(RandomState(), random) << c.stage;
        EXPECT_EQ(GameState.GameStateTextures.clearColor, clear) << c.stage;
        ASSERT_FALSE(first.empty()) << c.stage;
        // Fatal, since the loop indexes both lists with the size of the first.
        ASSERT_EQ(first.size(), second.size()) << c.stage;
        for (size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(first[i].model, second[i].model) << c.stage << " render " << i;
            EXPECT_EQ(first[i].world, second[i].world) << c.stage << " render " << i;
            // Model, world matrix and view matrix together fix what is drawn, where and from which
            // viewpoint. The two still frames are compared with each other, not with the last
            // advancing one.
            EXPECT_EQ(first[i].camera.view, second[i].camera.view) << c.stage << " render " << i;
        }
        // And an unpaused frame moves again.
        DrawSceneryFrame();
        // Shows that the earlier equality means something: a stage whose block never moved would
        // pass the still checks but fail here.
        EXPECT_NE(std::memcmp(before.data(), c.block, c.size), 0) << c.stage;
    }
}

TEST(SceneryDispatch, StagesOutsideTheTableHaveNoBackground)
{
    // -1 and 7 lie just outside the valid indices 0 to 6, and 100 lies far beyond them.
    for (int32_t stage : {-1, 7, 100}) {
        SceneryKit kit;
        CreateScenery(stage);
        EXPECT_FALSE(GameState.camera) << stage;
        EXPECT_EQ(Kit().models.Count(), 0u) << stage;
        // The seed was 0 and a single result would have moved the state to 0 * 214013 + 2531011 =
        // 2531011, so 0 means the generator was not used.
        EXPECT_EQ(RandomState(), 0u) << stage;
        DrawSceneryFrame();
        EXPECT_TRUE(kit.Record().renders.empty()) << stage;
        // Must cope with a stage that created nothing, just as the draw above has to cope with the
        // empty camera slot.
        ReleaseStageScenery();
    }
}

// The stage start creates the background after the seeding and before the
// fade, the stage frame draws it first, and the stage release frees it
// after the stage's own camera release.
TEST(SceneryStageFrame, CreatedByTheStartAndReleasedByTheRelease)
{
    SceneryKit kit;
    EnterStage(1, MODE_PRACTICE, DIFFICULTY_NORMAL);
    FramePump();
    StageScene();
    EXPECT_TRUE(Stage2Scenery.poolPlane);
    EXPECT_EQ(Stage2Scenery.scroll, -498.0f);  // the first frame advanced
    EXPECT_EQ(RandomState(), 0u);              // above the water: no bubble
    // Keeps the loop from passing on an empty list.
    ASSERT_FALSE(kit.Record().renders.empty());
    for (const KitModelRender& r : kit.Record().renders) {
        EXPECT_EQ(r.drawsBefore, 2u);  // after the clears, before any 2D draw
        EXPECT_TRUE(r.states.depthTest);
        EXPECT_TRUE(r.states.depthWrite);
    }
    // The whole stage release runs here, not ReleaseStageScenery alone. The stage frees its camera
    // first, so the background's release meets an already empty slot and must accept it.
    StageRelease();
    EXPECT_FALSE(Stage2Scenery.poolPlane);
    EXPECT_FALSE(Stage2Scenery.skySphere);
    EXPECT_FALSE(GameState.camera);
    EXPECT_EQ(Kit().models.Count(), 0u);
}

}  // namespace
