// Kit-internal records of cameras and models, and the 3D state of the kit
// (applied camera, lights, fog, model texture archive).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/scene_backend.h"
#include "kit/scene_math.h"
#include "kit/types.h"

struct CameraObject {
    float fovDegrees = 45;
    float nearZ = 1;
    float farZ = 1000;
    float aspect = 0;
    KitMatrix projection;
    KitVector3 eye;
    // Orientation: rows are the camera's right, up and forward axes in world
    // space (camera to world, without the translation).
    KitMatrix orientation;
    KitMatrix view;
    // The last view LookAt could build, kept for the degenerate cases.
    bool hasGoodView = false;
    KitVector3 goodEye;
    KitMatrix goodOrientation;
};

// One material of a model: its colour and texture. The model holds one
// reference on each material's texture.
struct ModelMaterial {
    float a = 1, r = 1, g = 1, b = 1;
    std::string textureFile;  // the name a .x file gives, or empty
    KitTexture texture;
};

struct ModelMesh {
    KitMeshData data;
    int material = 0;  // index into the model's materials
    uint32_t lightType = KIT_LIGHT_DEFAULT;
    uint32_t fogType = KIT_FOG_LINEAR;
    float scrollU = 0;
    float scrollV = 0;
    std::unique_ptr<BackendMesh> device;
};

struct ModelObject {
    ModelObject() = default;
    ModelObject(const ModelObject&) = delete;
    ModelObject& operator=(const ModelObject&) = delete;
    ~ModelObject();  // drops the texture references

    KitModelKind kind = KitModelKind::None;
    std::string name;
    std::vector<ModelMesh> meshes;  // empty: renders nothing
    std::vector<ModelMaterial> materials;

    // Transform parts, combined by UpdateTransform.
    KitVector3 position;
    KitVector3 scale{1, 1, 1};
    KitMatrix rotation;
    KitMatrix world;
};

struct KitScene3dState {
    KitCameraState camera;
    KitLighting lighting;
    KitFog fog;
    std::string modelTextureArchive;
};
