// The kit's 3D side on the headless back end: camera maths, transforms,
// built models, set-up states and the render records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "kit/context.h"
#include "kit/kit.h"
#include "kit/scene_math.h"
#include "support/headless_game.h"

namespace {

// A camera at `eye` looking at the origin, applied.
KitCamera AppliedCamera(const KitVector3& eye)
{
    KitCamera camera = CreateCamera();
    SetProjection(camera, 30, 1, 2000, 0);
    ResetOrientation(camera);
    LookAt(camera, eye, KitVector3{}, nullptr);
    UpdateView(camera);
    Apply(camera);
    return camera;
}

KitPoint ScreenOf(KitModel model, const KitVector3& point)
{
    KitPoint out{-1, -1};
    EXPECT_TRUE(GetScreenPosition(model, out, &point));
    return out;
}

// 3 x 2 height map: brightness 0, 255 and 51 along the top row.
const char* HeightLoader(KitImage& image, const char*, const char* entry, KitProgressCallback)
{
    if (strcmp(entry, "land") != 0) return "Can't Load LAG File";
    image.width = 3;
    image.height = 2;
    image.pixels = {0xFF000000, 0xFFFFFFFF, 0xFF333333, 0xFF000000, 0xFFFFFFFF, 0xFF333333};
    return nullptr;
}

TEST(Scene3d, ScreenPositionThroughTheAppliedCamera)
{
    HeadlessKit kit;
    AppliedCamera(KitVector3{0, 0, -800});
    KitModel marker = CreateModelCube(1, 1, 1, nullptr);
    KitPoint centre = ScreenOf(marker, KitVector3{});
    EXPECT_NEAR(centre.x, 320, 1e-3);
    EXPECT_NEAR(centre.y, 240, 1e-3);
    // +x is right and +y up on screen; the vertical field of view is 30
    // degrees, so a point at tan(15) x 800 above the centre is at the top.
    EXPECT_GT(ScreenOf(marker, KitVector3{100, 0, 0}).x, 320);
    EXPECT_NEAR(ScreenOf(marker, KitVector3{0, static_cast<float>(800 * std::tan(M_PI / 12)), 0}).y, 0, 1e-2);
    KitPoint out;
    KitVector3 onEyePlane{50, 0, -800};
    KitVector3 behind{0, 0, -900};
    EXPECT_FALSE(GetScreenPosition(marker, out, &onEyePlane));
    EXPECT_FALSE(GetScreenPosition(marker, out, &behind));
    // Without a point: the model's position.
    ResetTransform(marker);
    SetPosition(marker, 0, 0, -1000);
    UpdateTransform(marker, 0);
    EXPECT_FALSE(GetScreenPosition(marker, out, nullptr));
}

TEST(Scene3d, CameraRotationsTurnAboutTheCamerasOwnAxes)
{
    HeadlessKit kit;
    KitModel marker = CreateModelCube(1, 1, 1, nullptr);
    KitCamera camera = AppliedCamera(KitVector3{0, 0, -800});
    struct Case {
        const char* label;
        void (*rotate)(KitCamera, int32_t);
        int32_t angle;
        float dx, dy;  // sign of the origin's move on screen
    };
    const Case cases[] = {
        {"positive x pitches down", RotateX, 1000, 0, -1},
        {"negative x pitches up", RotateX, -1000, 0, 1},
        {"positive y turns right", RotateY, 1000, -1, 0},
    };
    for (const Case& c : cases) {
        ResetOrientation(camera);
        LookAt(camera, KitVector3{0, 0, -800}, KitVector3{}, nullptr);
        c.rotate(camera, c.angle);
        UpdateView(camera);
        Apply(camera);
        KitPoint p = ScreenOf(marker, KitVector3{});
        float mx = p.x - 320;
        float my = p.y - 240;
        EXPECT_TRUE(c.dx == 0 ? std::fabs(mx) < 1e-2f : mx * c.dx > 10) << c.label << " x " << mx;
        EXPECT_TRUE(c.dy == 0 ? std::fabs(my) < 1e-2f : my * c.dy > 10) << c.label << " y " << my;
    }
    // A roll about the view axis after a yaw turns about the new view axis:
    // the point the camera looks at stays at the centre.
    ResetOrientation(camera);
    LookAt(camera, KitVector3{0, 0, -800}, KitVector3{}, nullptr);
    RotateY(camera, 16384);
    RotateZ(camera, 5000);
    UpdateView(camera);
    Apply(camera);
    KitPoint ahead = ScreenOf(marker, KitVector3{800, 0, -800});
    EXPECT_NEAR(ahead.x, 320, 1e-2);
    EXPECT_NEAR(ahead.y, 240, 1e-2);
}

TEST(Scene3d, DegenerateLookAtKeepsTheLastGoodView)
{
    HeadlessKit kit;
    KitCamera camera = CreateCamera();
    // Never a good view: the eye is kept, looking along +z.
    LookAt(camera, KitVector3{1, 2, 3}, KitVector3{1, 2, 3}, nullptr);
    UpdateView(camera);
    CameraObject* object = Kit().cameras.Find(camera.id);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->view, KitMatrixTranslation(-1, -2, -3));

    LookAt(camera, KitVector3{0, 50, -800}, KitVector3{}, nullptr);
    UpdateView(camera);
    KitMatrix good = object->view;
    const KitVector3 up{0, 1, 0};
    const KitVector3 nan{NAN, 0, 0};
    struct Case {
        const char* label;
        KitVector3 eye, target;
        const KitVector3* up;
    };
    const Case cases[] = {
        {"eye on the target", {5, 5, 5}, {5, 5, 5}, nullptr},
        {"up along the view", {0, 100, 0}, {0, 0, 0}, &up},
        {"not a number", nan, {0, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        ResetOrientation(camera);
        LookAt(camera, c.eye, c.target, c.up);
        UpdateView(camera);
        EXPECT_EQ(object->view, good) << c.label;
    }
}

TEST(Scene3d, TransformIsScaleThenRotationsInCallOrderThenPosition)
{
    HeadlessKit kit;
    KitModel model = CreateModelCube(1, 1, 1, nullptr);
    ResetTransform(model);
    RotateX(model, DegreeToAngle(90));
    RotateY(model, DegreeToAngle(90));
    SetPosition(model, 10, 0, 0);
    SetScale(model, 2, 1, 1);
    UpdateTransform(model, 0);
    Render(model);
    ResetTransform(model);  // a render right after draws at identity
    Render(model);
    ASSERT_EQ(kit.Record().renders.size(), 2u);
    const KitMatrix& world = kit.Record().renders[0].world;
    auto near = [](const KitVector3& a, const KitVector3& b) {
        return std::fabs(a.x - b.x) < 1e-4 && std::fabs(a.y - b.y) < 1e-4 && std::fabs(a.z - b.z) < 1e-4;
    };
    // x: scaled to 2, unmoved by the x turn, carried to -z by the y turn.
    EXPECT_TRUE(near(KitTransformPoint(KitVector3{1, 0, 0}, world), KitVector3{10, 0, -2}));
    // y: to +z by the x turn, then to +x by the y turn.
    EXPECT_TRUE(near(KitTransformPoint(KitVector3{0, 1, 0}, world), KitVector3{11, 0, 0}));
    EXPECT_EQ(kit.Record().renders[1].world, KitMatrix{});
}

TEST(Scene3d, BillboardFacesTheCamera)
{
    HeadlessKit kit;
    KitCamera camera = CreateCamera();
    LookAt(camera, KitVector3{0, 50, -800}, KitVector3{}, nullptr);
    RotateY(camera, 5000);
    RotateX(camera, -3000);
    UpdateView(camera);
    Apply(camera);
    KitModel sun = CreateModelBillboard(200, 100, nullptr);
    ResetTransform(sun);
    RotateZ(sun, 12345);  // a billboard keeps facing the camera
    SetPosition(sun, 0, 500, 5);
    SetScale(sun, 0.5f, 0.5f, 0.5f);
    UpdateTransform(sun, 0);
    Render(sun);
    const KitModelRender& render = kit.Record().renders.back();
    EXPECT_EQ(render.kind, KitModelKind::Billboard);
    const KitMatrix& view = render.camera.view;
    // In view space the quad's corners keep their offsets from its centre:
    // no turn, no depth.
    KitVector3 centre = KitTransformPoint(KitTransformPoint(KitVector3{}, render.world), view);
    KitVector3 corner = KitTransformPoint(KitTransformPoint(KitVector3{-100, 50, 0}, render.world), view);
    EXPECT_NEAR(corner.x - centre.x, -50, 1e-2);
    EXPECT_NEAR(corner.y - centre.y, 25, 1e-2);
    EXPECT_NEAR(corner.z - centre.z, 0, 1e-2);
    EXPECT_NEAR(render.world.m[3][1], 500, 1e-4);
}

TEST(Scene3d, BuiltModelsHaveTheirGridsAndFrontFaces)
{
    HeadlessKit kit;
    struct Case {
        const char* label;
        KitModel model;
        size_t vertices, faces;
        KitVector3 front;  // normal of the first face, from its winding
    };
    const Case cases[] = {
        {"plane xz", CreateModelPlaneXZ(2000, 2000, 20, 20, 40, nullptr), 400, 722, {0, 1, 0}},
        {"plane xy", CreateModelPlaneXY(30, 1000, 40, 40, 1, nullptr), 1600, 39 * 39 * 2, {0, 0, -1}},
        {"plane of one vertex a side", CreateModelPlaneXZ(10, 10, 1, 0, 1, nullptr), 4, 2, {0, 1, 0}},
        {"sphere", CreateModelSphere(990, 990, 990, 4, 10, nullptr), 55, 80, {0, 0, 0}},
        {"cube", CreateModelCube(30, 30, 30, nullptr), 24, 12, {0, 0, -1}},
        {"billboard", CreateModelBillboard(10, 10, nullptr), 4, 2, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        ModelObject* model = Kit().models.Find(c.model.id);
        ASSERT_NE(model, nullptr) << c.label;
        ASSERT_EQ(model->meshes.size(), 1u) << c.label;
        const KitMeshData& mesh = model->meshes[0].data;
        EXPECT_EQ(mesh.vertices.size(), c.vertices) << c.label;
        EXPECT_EQ(mesh.indices.size() / 3, c.faces) << c.label;
        if (c.front == KitVector3{}) continue;
        const KitMeshVertex& a = mesh.vertices[mesh.indices[0]];
        const KitMeshVertex& b = mesh.vertices[mesh.indices[1]];
        const KitMeshVertex& d = mesh.vertices[mesh.indices[2]];
        KitVector3 n =
            KitCross(KitVector3{b.x - a.x, b.y - a.y, b.z - a.z}, KitVector3{d.x - a.x, d.y - a.y, d.z - a.z});
        ASSERT_TRUE(KitNormalize(n)) << c.label;
        EXPECT_GT(KitDot(n, c.front), 0.99) << c.label;
        EXPECT_GT(KitDot(KitVector3{a.nx, a.ny, a.nz}, c.front), 0.99) << c.label;
    }
    // The plane's texture repeats across it; the sphere is never culled.
    const KitMeshData& plane = Kit().models.Find(cases[0].model.id)->meshes[0].data;
    EXPECT_FLOAT_EQ(plane.vertices.back().u, 40.0f);
    EXPECT_FLOAT_EQ(plane.vertices.back().v, 40.0f);
    Render(cases[3].model);
    Render(cases[4].model);
    EXPECT_FALSE(kit.Record().renders[0].cull);
    EXPECT_TRUE(kit.Record().renders[1].cull);
}

TEST(Scene3d, HeightFieldFollowsTheMapsBrightness)
{
    HeadlessKit kit;
    SetImageLoader(HeightLoader);
    KitSurface map = CreateSurface("gf\\3dbg.dat", "land", KIT_SURFACE_HEIGHTMAP, nullptr);
    KitModel terrain = CreateModelHeightField(map, 2, 300, 100, 100, 10, nullptr);
    Release(map);  // the model keeps no reference to its map
    ModelObject* model = Kit().models.Find(terrain.id);
    ASSERT_NE(model, nullptr);
    // 3 x 2 vertices, 2 x 1 cells: two meshes across, one down.
    ASSERT_EQ(model->meshes.size(), 2u);
    const KitMeshData& left = model->meshes[0].data;
    ASSERT_EQ(left.vertices.size(), 4u);
    EXPECT_EQ(left.indices.size(), 6u);
    EXPECT_FLOAT_EQ(left.vertices[0].x, -150.0f);
    EXPECT_FLOAT_EQ(left.vertices[0].z, 50.0f);  // the map's top row is far
    EXPECT_FLOAT_EQ(left.vertices[0].y, 0.0f);
    EXPECT_FLOAT_EQ(left.vertices[1].y, 100.0f);
    EXPECT_FLOAT_EQ(model->meshes[1].data.vertices[1].y, 20.0f);
    EXPECT_FLOAT_EQ(left.vertices[1].u, 5.0f);
    // The low corner's normal leans away from the high middle.
    EXPECT_LT(left.vertices[0].nx, 0.0f);
    EXPECT_GT(left.vertices[0].ny, 0.0f);

    KitSurface missing = CreateSurface("gf\\3dbg.dat", "none", KIT_SURFACE_HEIGHTMAP, nullptr);
    KitModel flat = CreateModelHeightField(missing, 16, 3000, 3000, 300, 10, nullptr);
    Render(flat);
    EXPECT_TRUE(kit.Record().renders.back().meshes.empty());
}

TEST(Scene3d, RenderRecordsCarryTheResolvedStates)
{
    HeadlessKit kit;
    SetImageLoader(HeightLoader);
    KitCamera camera = AppliedCamera(KitVector3{0, 0, -800});
    SetAmbientLevel(0.5f);
    SetLightColor(0, 1, 0.5f, 0.25f);
    SetLightDirection(0, KitVector3{0, -3, 4});
    SetLightDirection(0, KitVector3{0, 0, 0});  // ignored
    SetLightEnable(0, 1);
    SetLightEnable(4, 1);  // no such light
    SetFog(400, 1000, 0xFF829AFA);

    KitModel plane = CreateModelPlaneXZ(100, 100, 2, 2, 1, nullptr);
    KitTexture texture = CreateTexture("gf\\3dbg.dat", "land", 1, nullptr);
    SetTexture(plane, 0, texture, -1, -1);
    SetTexture(plane, 1, KitTexture{}, -1, -1);  // other stages are ignored
    Release(texture);
    // Shader calls may come in either order: all is resolved at Render.
    ApplyShaderConstants(plane, -1);
    SetLightType(plane, KIT_LIGHT_VERTEX, -1);
    SetMaterialColor(plane, 0.5f, 0.25f, 0.75f, 1.0f, -1);
    SetFogType(plane, KIT_FOG_NONE, -1);
    BuildShader(plane, -1);
    SetTextureScrollU(plane, 0.25f, -1);
    SetTextureScrollV(plane, 0.5f, 3);  // no such mesh

    // The model's reference keeps the texture alive for 2D draws too.
    Draw(texture, KitRect{0, 0, 1, 1}, 0, KitRect{0, 0, 1, 1}, 0xFFFFFFFF, 1);
    KitTexture flare = CreateTexture("gf\\3dbg.dat", "land", 1, nullptr);
    Draw(flare, KitRect{0, 0, 1, 1}, 0, KitRect{0, 0, 1, 1}, 0xFFFFFFFF, 1);
    SetBlendingType(KIT_BLEND_ADD);
    SetRenderState(KIT_RS_FOGENABLE, 1);
    Render(plane);
    Draw(flare, KitRect{0, 0, 1, 1}, 0, KitRect{0, 0, 1, 1}, 0xFFFFFFFF, 1);

    ASSERT_EQ(kit.Record().renders.size(), 1u);
    const KitModelRender& render = kit.Record().renders[0];
    EXPECT_EQ(render.drawsBefore, 2u);
    EXPECT_EQ(render.kind, KitModelKind::PlaneXZ);
    EXPECT_EQ(render.states.blendType, KIT_BLEND_ADD);
    EXPECT_TRUE(render.states.fog);
    EXPECT_TRUE(render.camera.applied);
    EXPECT_FLOAT_EQ(render.camera.eye.z, -800.0f);
    EXPECT_FLOAT_EQ(render.lighting.ambient, 0.5f);
    EXPECT_TRUE(render.lighting.lights[0].enabled);
    EXPECT_FALSE(render.lighting.lights[1].enabled);
    EXPECT_FLOAT_EQ(render.lighting.lights[0].g, 0.5f);
    EXPECT_FLOAT_EQ(render.lighting.lights[0].direction.y, -0.6f);
    EXPECT_FLOAT_EQ(render.lighting.lights[0].direction.z, 0.8f);
    EXPECT_FLOAT_EQ(render.fog.start, 400.0f);
    EXPECT_EQ(render.fog.color, 0xFF829AFAu);
    ASSERT_EQ(render.meshes.size(), 1u);
    const KitMeshDraw& mesh = render.meshes[0];
    EXPECT_EQ(mesh.vertices, 4);
    EXPECT_EQ(mesh.faces, 2);
    EXPECT_EQ(mesh.lightType, KIT_LIGHT_VERTEX);
    EXPECT_EQ(mesh.fogType, KIT_FOG_NONE);
    EXPECT_FLOAT_EQ(mesh.a, 0.5f);
    EXPECT_FLOAT_EQ(mesh.r, 0.25f);
    EXPECT_FLOAT_EQ(mesh.g, 0.75f);
    EXPECT_FLOAT_EQ(mesh.b, 1.0f);
    EXPECT_EQ(mesh.textureName, "gf\\3dbg.dat|land");
    EXPECT_TRUE(mesh.textureLoaded);
    EXPECT_FLOAT_EQ(mesh.scrollU, 0.25f);
    EXPECT_FLOAT_EQ(mesh.scrollV, 0.0f);
    // A model with nothing set keeps the defaults: lit, fogged, white.
    KitModel cube = CreateModelCube(1, 1, 1, nullptr);
    Render(cube);
    const KitMeshDraw& plain = kit.Record().renders.back().meshes[0];
    EXPECT_EQ(plain.lightType, KIT_LIGHT_DEFAULT);
    EXPECT_EQ(plain.fogType, KIT_FOG_LINEAR);
    EXPECT_FLOAT_EQ(plain.a, 1.0f);
    EXPECT_TRUE(plain.textureName.empty());
    Release(camera);
    Render(cube);  // the applied camera outlives its object
    EXPECT_TRUE(kit.Record().renders.back().camera.applied);
}

TEST(Scene3d, ModelsHoldTheirOwnTextureReferences)
{
    HeadlessKit kit;
    SetImageLoader(HeightLoader);
    KitTexture clouds = CreateTexture("gf\\3dbg.dat", "land", 1, nullptr);
    KitModel lower = CreateModelPlaneXZ(2000, 2000, 20, 20, 20, nullptr);
    KitModel upper = CreateModelPlaneXZ(2000, 2000, 20, 20, 10, nullptr);
    SetTexture(lower, 0, clouds, -1, -1);
    SetTexture(upper, 0, clouds, -1, -1);
    SetTexture(upper, 0, clouds, -1, -1);  // setting it again takes no more
    Release(clouds);
    EXPECT_TRUE(IsTextureLoaded(clouds));
    Release(lower);
    EXPECT_TRUE(IsTextureLoaded(clouds));
    Release(upper);
    EXPECT_FALSE(IsTextureLoaded(clouds));

    // Replacing a model's texture drops the one it held.
    KitTexture first = CreateTexture("gf\\3dbg.dat", "land", 1, nullptr);
    KitTexture second = CreateTexture("gf\\3dbg.dat", "land", 1, nullptr);
    KitModel sky = CreateModelSphere(990, 990, 990, 4, 10, nullptr);
    SetTexture(sky, 0, first, -1, -1);
    SetTexture(sky, 0, second, -1, -1);
    EXPECT_EQ(Kit().textures.RefCount(first.id), 1);
    EXPECT_EQ(Kit().textures.RefCount(second.id), 2);
    // Shut-down frees models before textures.
    KitReleaseAllObjects();
    EXPECT_EQ(Kit().textures.Count(), 0u);
    EXPECT_EQ(Kit().models.Count(), 0u);
}

}  // namespace
