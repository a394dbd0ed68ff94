// Cameras, lights, fog, model set-up, transforms and rendering.
#include "kit/scene3d.h"

#include <cmath>

#include "kit/boot.h"
#include "kit/context.h"
#include "kit/scene3d_internal.h"

namespace {

// The viewport of every 3D render: the 640 x 480 off-screen target.
constexpr double kViewportWidth = 640.0;
constexpr double kViewportHeight = 480.0;

// Null for a released or unknown handle. The callers test for it, so a stale handle makes their
// call do nothing. The table keeps ownership of the object.
CameraObject* FindCamera(KitCamera handle)
{
    return Kit().cameras.Find(handle.id);
}

ModelObject* FindModel(KitModel handle)
{
    return Kit().models.Find(handle.id);
}

void BuildProjection(CameraObject& camera)
{
    // An aspect of 0 or less (or NaN) selects the viewport's own, 640 / 480 = 1.333.
    double aspect = camera.aspect > 0 ? camera.aspect : kViewportWidth / kViewportHeight;
    double fov = camera.fovDegrees * M_PI / 180.0;
    KitMatrix projection = KitMatrixPerspective(fov, aspect, camera.nearZ, camera.farZ);
    // A field of view of 0 or 180 degrees, or near = far, has no projection:
    // keep the last one rather than send infinities to the device.
    for (auto& row : projection.m) {
        for (float value : row) {
            if (!std::isfinite(value)) return;
        }
    }
    camera.projection = projection;
}

// Each row is one camera axis in world space, so with row vectors the matrix turns camera space
// into world space. Only the upper 3 x 3 is written.
KitMatrix OrientationFromAxes(const KitVector3& right, const KitVector3& up, const KitVector3& forward)
{
    KitMatrix out;
    const KitVector3* axes[3] = {&right, &up, &forward};
    for (int r = 0; r < 3; ++r) {
        out.m[r][0] = axes[r]->x;
        out.m[r][1] = axes[r]->y;
        out.m[r][2] = axes[r]->z;
    }
    return out;
}

// The new turn is the left factor, so it applies before the present orientation: the camera turns
// about its own axes. Swapping the factors would turn it about the world's.
void RotateCamera(KitCamera handle, const KitMatrix& local)
{
    CameraObject* camera = FindCamera(handle);
    if (camera) camera->orientation = KitMatrixMultiply(local, camera->orientation);
}

// The reverse order of RotateCamera: the new turn applies after those already made, about the
// fixed axes. RotateX then RotateY therefore differs from RotateY then RotateX.
void RotateModel(KitModel handle, const KitMatrix& rotation)
{
    ModelObject* model = FindModel(handle);
    if (model) model->rotation = KitMatrixMultiply(model->rotation, rotation);
}

// The meshes a mesh argument names: -1 all, else the one index.
template <class F>
void ForMeshes(ModelObject& model, int mesh, F&& action)
{
    // Any negative index selects all the meshes; an index past the end selects none.
    for (size_t i = 0; i < model.meshes.size(); ++i) {
        if (mesh < 0 || static_cast<size_t>(mesh) == i) action(model.meshes[i]);
    }
}

// The materials of the named meshes, each once; `material` >= 0 keeps only
// that material.
template <class F>
void ForMaterials(ModelObject& model, int mesh, int material, F&& action)
{
    // Marks first and acts later, so a material shared by two meshes gets the action once. Meshes
    // whose material index is out of range add nothing.
    std::vector<bool> chosen(model.materials.size(), false);
    ForMeshes(model, mesh, [&](ModelMesh& m) {
        if (m.material >= 0 && static_cast<size_t>(m.material) < chosen.size()) {
            chosen[static_cast<size_t>(m.material)] = true;
        }
    });
    for (size_t i = 0; i < chosen.size(); ++i) {
        if (chosen[i] && (material < 0 || static_cast<size_t>(material) == i)) action(model.materials[i]);
    }
}

// The model's world transform for a render through `camera`: billboards
// take the camera's turn in place of their own rotations.
KitMatrix RenderWorld(const ModelObject& model, const KitCameraState& camera)
{
    // Other kinds use the matrix that the last UpdateTransform stored.
    if (model.kind != KitModelKind::Billboard) return model.world;
    // The view's upper 3 x 3 is the transpose of the camera's orientation.
    KitMatrix facing;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) facing.m[r][c] = camera.view.m[c][r];
    }
    KitMatrix scale = KitMatrixScaling(model.scale.x, model.scale.y, model.scale.z);
    KitMatrix out = KitMatrixMultiply(scale, facing);
    // The place comes from the stored world matrix but the scale from the model's field. For a
    // billboard SetScale therefore shows at once, while SetPosition waits for UpdateTransform.
    out.m[3][0] = model.world.m[3][0];
    out.m[3][1] = model.world.m[3][1];
    out.m[3][2] = model.world.m[3][2];
    return out;
}

// Null when there is no video back end or it offers no 3D scene; callers must allow for both.
SceneBackend* Scene()
{
    KitContext& kit = Kit();
    return kit.video ? kit.video->Scene() : nullptr;
}

}  // namespace

// Gives back the reference that each material holds on its texture. An id that is not in the table
// is ignored, so materials without a texture need no test.
ModelObject::~ModelObject()
{
    for (ModelMaterial& material : materials) Kit().textures.Release(material.texture.id);
}

KitModel KitAddModel(std::unique_ptr<ModelObject> model)
{
    // Device meshes are made while the model is still owned here, before the move into the table.
    // With no scene they are skipped, and Render returns early as well.
    if (SceneBackend* scene = Scene()) {
        for (ModelMesh& mesh : model->meshes) mesh.device = scene->CreateMesh(mesh.data);
    }
    return KitModel{Kit().models.Add(std::move(model))};
}

KitCamera CreateCamera()
{
    auto camera = std::make_unique<CameraObject>();
    // Gives a camera that is applied before any SetProjection call a matrix built from its default
    // fields.
    BuildProjection(*camera);
    return KitCamera{Kit().cameras.Add(std::move(camera))};
}

void SetProjection(KitCamera handle, float fovDegrees, float nearZ, float farZ, float aspect)
{
    CameraObject* camera = FindCamera(handle);
    if (!camera) return;
    camera->fovDegrees = fovDegrees;
    camera->nearZ = nearZ;
    camera->farZ = farZ;
    camera->aspect = aspect;
    // The fields keep the new values even when BuildProjection rejects them; only the matrix stays
    // as it was.
    BuildProjection(*camera);
}

// Leaves the stored view and LookAt's remembered good view alone, so the reset reaches rendering
// only through UpdateView and Apply.
void ResetOrientation(KitCamera handle)
{
    CameraObject* camera = FindCamera(handle);
    if (!camera) return;
    camera->eye = KitVector3{};
    camera->orientation = KitMatrix{};
}

void LookAt(KitCamera handle, const KitVector3& eye, const KitVector3& target, const KitVector3* up)
{
    CameraObject* camera = FindCamera(handle);
    if (!camera) return;
    KitVector3 forward = KitSub(target, eye);
    KitVector3 upward = up ? *up : KitVector3{0, 1, 0};
    // With up = +y and forward = +z this gives right = +x. The lengths do not matter yet, because
    // both vectors are normalised next.
    KitVector3 right = KitCross(upward, forward);
    // Fails when the target equals the eye (no forward) or when up is parallel to forward, which
    // makes the cross product zero.
    bool good = KitNormalize(forward) && KitNormalize(right);
    if (!good) {
        // No direction to look along, or no way to tell up: keep the last
        // view that could be built (or look along +z from the eye).
        if (camera->hasGoodView) {
            camera->eye = camera->goodEye;
            camera->orientation = camera->goodOrientation;
        } else {
            bool finite = std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z);
            camera->eye = finite ? eye : KitVector3{};
            camera->orientation = KitMatrix{};
        }
        return;
    }
    // Recomputed because the given up vector need not be perpendicular to forward. The cross
    // product of two perpendicular unit vectors is already of unit length.
    KitVector3 trueUp = KitCross(forward, right);
    camera->eye = eye;
    camera->orientation = OrientationFromAxes(right, trueUp, forward);
    // Remembers the view as built here. Later RotateX, RotateY or RotateZ calls change only the
    // live orientation, so the fallback returns to the view without them.
    camera->hasGoodView = true;
    camera->goodEye = camera->eye;
    camera->goodOrientation = camera->orientation;
}

void RotateX(KitCamera camera, int32_t angle)
{
    RotateCamera(camera, KitMatrixRotationX(KitAngleToRadians(angle)));
}
void RotateY(KitCamera camera, int32_t angle)
{
    RotateCamera(camera, KitMatrixRotationY(KitAngleToRadians(angle)));
}
void RotateZ(KitCamera camera, int32_t angle)
{
    RotateCamera(camera, KitMatrixRotationZ(KitAngleToRadians(angle)));
}

// Turns the eye and orientation into the view matrix. Call it after LookAt or the rotations and
// before Apply, which copies the stored view without rebuilding it.
void UpdateView(KitCamera handle)
{
    CameraObject* camera = FindCamera(handle);
    if (!camera) return;
    // View = translate by -eye, then project on the camera's axes.
    KitMatrix axes;
    // For perpendicular unit axes the transpose is the inverse, so this turns world directions
    // into camera directions.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) axes.m[r][c] = camera->orientation.m[c][r];
    }
    // The translation has to come first: with the eye at (0, 0, -10) and no turn, the world origin
    // lands at view z = 10.
    camera->view = KitMatrixMultiply(KitMatrixTranslation(-camera->eye.x, -camera->eye.y, -camera->eye.z), axes);
}

// Copies the matrices into the shared scene state, which Render and GetScreenPosition read. Later
// changes to the camera have no effect until it is applied again, and releasing it does not
// disturb the copy.
void Apply(KitCamera handle)
{
    CameraObject* camera = FindCamera(handle);
    if (!camera) return;
    KitCameraState& applied = Kit().scene3d.camera;
    applied.applied = true;
    applied.eye = camera->eye;
    applied.view = camera->view;
    applied.projection = camera->projection;
}

void AddRef(KitCamera camera)
{
    Kit().cameras.AddRef(camera.id);
}
void Release(KitCamera camera)
{
    Kit().cameras.Release(camera.id);
}

void SetAmbientLevel(float level)
{
    Kit().scene3d.lighting.ambient = level;
}

void SetLightColor(int index, float r, float g, float b)
{
    // There are four lights, 0 to 3; calls for other indices are ignored.
    if (index < 0 || index >= 4) return;
    KitLight& light = Kit().scene3d.lighting.lights[index];
    light.r = r;
    light.g = g;
    light.b = b;
}

void SetLightDirection(int index, const KitVector3& direction)
{
    if (index < 0 || index >= 4) return;
    KitVector3 unit = direction;
    // Works on a copy, and a direction that cannot be normalised keeps the light's previous one.
    if (KitNormalize(unit)) Kit().scene3d.lighting.lights[index].direction = unit;
}

void SetLightEnable(int index, int enable)
{
    if (index < 0 || index >= 4) return;
    Kit().scene3d.lighting.lights[index].enabled = enable != 0;
}

void SetFog(float start, float end, uint32_t argb)
{
    KitFog& fog = Kit().scene3d.fog;
    fog.start = start;
    fog.end = end;
    fog.color = argb;
}

void SetModelTextureArchive(const char* archive)
{
    Kit().scene3d.modelTextureArchive = archive ? archive : "";
}

void SetTexture(KitModel handle, int stage, KitTexture texture, int mesh, int material)
{
    ModelObject* model = FindModel(handle);
    // Only stage 0 exists here; calls for other stages change nothing.
    if (!model || stage != 0) return;
    ForMaterials(*model, mesh, material, [&](ModelMaterial& m) {
        // Take the new reference before dropping the old: they may be the
        // same texture.
        Kit().textures.AddRef(texture.id);
        Kit().textures.Release(m.texture.id);
        // A stale handle took no reference above, so the material is left with an empty one
        // instead of an id it does not hold.
        m.texture = Kit().textures.Find(texture.id) ? texture : KitTexture{};
    });
}

void SetLightType(KitModel handle, uint32_t type, int mesh)
{
    ModelObject* model = FindModel(handle);
    if (model) ForMeshes(*model, mesh, [&](ModelMesh& m) { m.lightType = type; });
}

void SetMaterialColor(KitModel handle, float a, float r, float g, float b, int mesh)
{
    ModelObject* model = FindModel(handle);
    if (!model) return;
    // The colour belongs to the material, so naming one mesh also recolours the other meshes that
    // share its material.
    ForMaterials(*model, mesh, -1, [&](ModelMaterial& m) {
        m.a = a;
        m.r = r;
        m.g = g;
        m.b = b;
    });
}

void SetFogType(KitModel handle, uint32_t type, int mesh)
{
    ModelObject* model = FindModel(handle);
    if (model) ForMeshes(*model, mesh, [&](ModelMesh& m) { m.fogType = type; });
}

void BuildShader(KitModel, int) {}
void ApplyShaderConstants(KitModel, int) {}

void SetTextureScrollU(KitModel handle, float offset, int mesh)
{
    ModelObject* model = FindModel(handle);
    if (model) ForMeshes(*model, mesh, [&](ModelMesh& m) { m.scrollU = offset; });
}

void SetTextureScrollV(KitModel handle, float offset, int mesh)
{
    ModelObject* model = FindModel(handle);
    if (model) ForMeshes(*model, mesh, [&](ModelMesh& m) { m.scrollV = offset; });
}

// Resets the world matrix too, so it takes effect without an UpdateTransform call, unlike the
// setters and rotations below.
void ResetTransform(KitModel handle)
{
    ModelObject* model = FindModel(handle);
    if (!model) return;
    model->position = KitVector3{};
    model->scale = KitVector3{1, 1, 1};
    model->rotation = KitMatrix{};
    model->world = KitMatrix{};
}

void RotateX(KitModel model, int32_t angle)
{
    RotateModel(model, KitMatrixRotationX(KitAngleToRadians(angle)));
}
void RotateY(KitModel model, int32_t angle)
{
    RotateModel(model, KitMatrixRotationY(KitAngleToRadians(angle)));
}
void RotateZ(KitModel model, int32_t angle)
{
    RotateModel(model, KitMatrixRotationZ(KitAngleToRadians(angle)));
}

// Stores the position only; the world matrix follows at the next UpdateTransform.
void SetPosition(KitModel handle, float x, float y, float z)
{
    ModelObject* model = FindModel(handle);
    if (model) model->position = KitVector3{x, y, z};
}

void SetScale(KitModel handle, float x, float y, float z)
{
    ModelObject* model = FindModel(handle);
    if (model) model->scale = KitVector3{x, y, z};
}

void UpdateTransform(KitModel handle, int)
{
    ModelObject* model = FindModel(handle);
    if (!model) return;
    // Scale, then rotation, then translation. With scale 2, no rotation and position x = 5, a
    // vertex at x = 1 ends at 7; translating first would give 12.
    KitMatrix scaled =
        KitMatrixMultiply(KitMatrixScaling(model->scale.x, model->scale.y, model->scale.z), model->rotation);
    model->world =
        KitMatrixMultiply(scaled, KitMatrixTranslation(model->position.x, model->position.y, model->position.z));
}

// Gathers the model, the applied camera, the lights, the fog and the kit's states into one
// description and hands it to the scene back end. Later changes to any of them affect only later
// renders.
void Render(KitModel handle)
{
    ModelObject* model = FindModel(handle);
    SceneBackend* scene = Scene();
    if (!model || !scene) return;
    KitContext& kit = Kit();
    KitModelRender render;
    render.frame = KitFrameNumber();
    render.model = handle.id;
    render.kind = model->kind;
    render.name = model->name;
    render.states = kit.states;
    // Culling is on for all kinds but spheres.
    render.cull = model->kind != KitModelKind::Sphere;
    render.camera = kit.scene3d.camera;
    render.lighting = kit.scene3d.lighting;
    render.fog = kit.scene3d.fog;
    // Uses the camera copy in this same description, so a billboard faces the view it is drawn
    // with.
    render.world = RenderWorld(*model, render.camera);
    render.meshes.reserve(model->meshes.size());
    for (ModelMesh& mesh : model->meshes) {
        KitMeshDraw draw;
        // Points into the model, which keeps ownership; a back end that stores the description
        // must drop these pointers.
        draw.data = &mesh.data;
        draw.device = mesh.device.get();
        draw.vertices = static_cast<int>(mesh.data.vertices.size());
        // Three indices make a face: 36 indices count as 12.
        draw.faces = static_cast<int>(mesh.data.indices.size() / 3);
        draw.lightType = mesh.lightType;
        draw.fogType = mesh.fogType;
        draw.scrollU = mesh.scrollU;
        draw.scrollV = mesh.scrollV;
        // A mesh without a valid material keeps the default colour of KitMeshDraw and has no
        // texture.
        if (mesh.material >= 0 && static_cast<size_t>(mesh.material) < model->materials.size()) {
            const ModelMaterial& material = model->materials[static_cast<size_t>(mesh.material)];
            draw.a = material.a;
            draw.r = material.r;
            draw.g = material.g;
            draw.b = material.b;
            if (TextureObject* texture = kit.textures.Find(material.texture.id)) {
                draw.textureName = texture->name;
                draw.textureLoaded = texture->loaded;
                // A texture that did not load still reports its name, but its device pointer stays
                // null.
                draw.texture = texture->loaded ? texture->device.get() : nullptr;
            }
        }
        render.meshes.push_back(std::move(draw));
    }
    scene->Render(render);
}

// Projects a point of the model through the last applied camera to viewport pixels. It returns
// false and leaves `out` alone when the point cannot be projected; a point outside the 640 x 480
// area still succeeds.
bool GetScreenPosition(KitModel handle, KitPoint& out, const KitVector3* point)
{
    ModelObject* model = FindModel(handle);
    if (!model) return false;
    const KitCameraState& camera = Kit().scene3d.camera;
    // Without a point, the model's own origin is used.
    KitVector3 world = KitTransformPoint(point ? *point : KitVector3{}, RenderWorld(*model, camera));
    KitVector3 view = KitTransformPoint(world, camera.view);
    // Rejects points at or behind the eye; written as a negation so that NaN is rejected as well.
    if (!(view.z > 0)) return false;
    float w = 1;
    KitVector3 clip = KitTransformPoint(view, camera.projection, &w);
    if (!(w > 0) || !std::isfinite(clip.x) || !std::isfinite(clip.y)) return false;
    // Maps -1..1 to pixels: 0.5 on both axes gives x = 1.5 * 320 = 480 and y = 0.5 * 240 = 120.
    // The y axis is flipped because screen rows run downwards.
    double x = (static_cast<double>(clip.x) / w + 1.0) * (kViewportWidth / 2.0);
    double y = (1.0 - static_cast<double>(clip.y) / w) * (kViewportHeight / 2.0);
    out = KitPoint{static_cast<float>(x), static_cast<float>(y)};
    return true;
}

void AddRef(KitModel model)
{
    Kit().models.AddRef(model.id);
}
// The last release destroys the model, and its destructor then releases the textures of its
// materials.
void Release(KitModel model)
{
    Kit().models.Release(model.id);
}
