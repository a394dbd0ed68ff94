// Cameras, lights, fog and models.
//
// The world is left-handed as Direct3D's: x right, y up, +z into the
// screen. Angles are kit angles (65536 units a turn, negative values taken
// modulo a turn). Every creation returns an object, also when its data is
// missing: such a model renders nothing, and every call on it, on a
// released object or on a none handle is a safe no-op. A `mesh` (or
// `material`) argument of -1 means all of them.
#pragma once

#include <cstdint>

#include "kit/types.h"

// Light types of SetLightType and fog types of SetFogType.
enum : uint32_t {
    KIT_LIGHT_DEFAULT = 0,      // lit by the four directional lights and the ambient level
    KIT_LIGHT_WHITE = 0x100,    // plain white: lights ignored
    KIT_LIGHT_VERTEX = 0x200,   // vertex colour: lights ignored
    KIT_FOG_NONE = 0x10000000,  // never fogged
    KIT_FOG_LINEAR = 0x20000000,
};

// Cameras. Per frame: ResetOrientation, LookAt, rotations, UpdateView, Apply.
KitCamera CreateCamera();
// Vertical field of view in degrees, near and far view depth; aspect 0 is
// the viewport's (640 / 480).
void SetProjection(KitCamera camera, float fovDegrees, float nearZ, float farZ, float aspect);
// Back to the eye at the origin looking along +z, up +y.
void ResetOrientation(KitCamera camera);
// Places the eye and turns it toward the target; up none = +y. An eye on
// the target or an up along the view keeps the last good view.
void LookAt(KitCamera camera, const KitVector3& eye, const KitVector3& target, const KitVector3* up);
// Turns the camera about its own current axis: a positive x angle pitches
// the view down, a positive y angle turns it right.
void RotateX(KitCamera camera, int32_t angle);
void RotateY(KitCamera camera, int32_t angle);
void RotateZ(KitCamera camera, int32_t angle);
// Builds the view from the eye and orientation.
void UpdateView(KitCamera camera);
// Makes the camera's view and projection the ones models render with.
void Apply(KitCamera camera);
void AddRef(KitCamera camera);
void Release(KitCamera camera);

// Four directional lights and an ambient level; they shade only models in
// the default lit mode.
void SetAmbientLevel(float level);
void SetLightColor(int index, float r, float g, float b);
// The way the light travels; normalised here (a zero vector is ignored).
void SetLightDirection(int index, const KitVector3& direction);
void SetLightEnable(int index, int enable);
// Linear fog in view depth from start (none) to end (all fog colour). Render
// state 28 switches it; a model's fog type picks whether it takes it.
void SetFog(float start, float end, uint32_t argb);

// Model creation. Planes and billboards are centred on the origin; plane
// vertices are counted per side (at least 2) and the texture repeats
// uvRepeat times across.
KitModel CreateModelPlaneXZ(float sizeX, float sizeZ, int verticesX, int verticesZ, float uvRepeat,
                            KitProgressCallback callback);
KitModel CreateModelPlaneXY(float sizeX, float sizeY, int verticesX, int verticesY, float uvRepeat,
                            KitProgressCallback callback);
// An ellipsoid seen from outside and inside (never culled).
KitModel CreateModelSphere(float radiusX, float radiusY, float radiusZ, int rings, int segments,
                           KitProgressCallback callback);
KitModel CreateModelCube(float sizeX, float sizeY, float sizeZ, KitProgressCallback callback);
// A quad that always faces the camera, centred on the model's position.
KitModel CreateModelBillboard(float width, float height, KitProgressCallback callback);
// A terrain from a height-map surface (kind 4): one vertex per map pixel
// (at most 257 a side), split into meshesPerSide x meshesPerSide meshes,
// heights 0..maxHeight by brightness, centred on the origin.
KitModel CreateModelHeightField(KitSurface heightMap, int meshesPerSide, float sizeX, float sizeZ, float maxHeight,
                                float uvRepeat, KitProgressCallback callback);
// Where CreateModelFromX takes the images its materials name.
void SetModelTextureArchive(const char* archive);
// A DirectX .x file (text, binary or compressed), in its own left-handed
// frame. A material's image is a file of that name beside the model (PNG or
// JPEG) or else an entry of the model texture archive.
KitModel CreateModelFromX(const char* path, KitProgressCallback callback);

// Model set-up. Texture stage 0 only; the model holds its own reference.
void SetTexture(KitModel model, int stage, KitTexture texture, int mesh, int material);
// KIT_LIGHT_WHITE (0x100), KIT_LIGHT_VERTEX (0x200), anything else lit.
void SetLightType(KitModel model, uint32_t type, int mesh);
// Alpha first; the colour multiplies the texel, alpha included.
void SetMaterialColor(KitModel model, float a, float r, float g, float b, int mesh);
// KIT_FOG_NONE (0x10000000) or KIT_FOG_LINEAR (0x20000000, the default).
void SetFogType(KitModel model, uint32_t type, int mesh);
// Kept for the set-up sequence: every state is resolved at Render, so these
// may come in either order, or not at all.
void BuildShader(KitModel model, int mesh);
void ApplyShaderConstants(KitModel model, int mesh);
// Texture coordinate offsets; textures wrap.
void SetTextureScrollU(KitModel model, float offset, int mesh);
void SetTextureScrollV(KitModel model, float offset, int mesh);

// Per frame: ResetTransform, rotations, SetPosition, SetScale,
// UpdateTransform, Render. ResetTransform also makes the world transform
// the identity.
void ResetTransform(KitModel model);
// Rotations about the world axes, applied in call order.
void RotateX(KitModel model, int32_t angle);
void RotateY(KitModel model, int32_t angle);
void RotateZ(KitModel model, int32_t angle);
void SetPosition(KitModel model, float x, float y, float z);
void SetScale(KitModel model, float x, float y, float z);
// World = scale, then the rotations, then the position. `flags` is unused.
void UpdateTransform(KitModel model, int flags);
// Draws the model with the current blend type, render states, lights, fog
// and applied camera, in call order with the 2D draws.
void Render(KitModel model);
// Screen position (field pixels, y down) of a point of the model (none =
// its origin) through the applied camera. False for a point at or behind
// the eye plane.
bool GetScreenPosition(KitModel model, KitPoint& out, const KitVector3* point);
void AddRef(KitModel model);
void Release(KitModel model);
