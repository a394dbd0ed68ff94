// The boundary between the kit core's 3D side and its back ends. The core
// keeps cameras, lights, fog and the CPU copy of every model mesh; at each
// Render it resolves the model's states into one KitModelRender that a back
// end draws (gl) or keeps (headless). Game code never includes this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/graphics.h"
#include "kit/scene3d.h"
#include "kit/scene_math.h"
#include "kit/types.h"

class BackendTexture;

enum class KitModelKind { None, PlaneXZ, PlaneXY, Sphere, Cube, Billboard, HeightField, XFile };

// One vertex of a model mesh in the model's own frame; colour 0xAARRGGBB.
struct KitMeshVertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 1, nz = 0;
    float u = 0, v = 0;
    uint32_t color = 0xFFFFFFFF;
};

// A triangle list.
struct KitMeshData {
    std::vector<KitMeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per face
};

// The device copy of a mesh's vertex data, made once at model creation so
// that one model can be rendered many times a frame.
class BackendMesh {
public:
    virtual ~BackendMesh() = default;
};

// The camera that Apply made current.
struct KitCameraState {
    bool applied = false;  // false: no Apply yet (identity view and projection)
    KitVector3 eye;
    KitMatrix view;
    KitMatrix projection;
};

struct KitLight {
    bool enabled = false;
    float r = 1, g = 1, b = 1;
    KitVector3 direction{0, 0, 1};  // unit vector, the way the light travels
};

struct KitLighting {
    float ambient = 0;  // SetAmbientLevel: white at this level
    KitLight lights[4];
};

struct KitFog {
    float start = 0;
    float end = 1;
    uint32_t color = 0;
};

// One mesh of a render with its resolved material.
struct KitMeshDraw {
    const KitMeshData* data = nullptr;  // valid only during Render
    BackendMesh* device = nullptr;      // valid only during Render
    int vertices = 0;
    int faces = 0;
    uint32_t lightType = KIT_LIGHT_DEFAULT;
    uint32_t fogType = KIT_FOG_LINEAR;
    float a = 1, r = 1, g = 1, b = 1;  // material colour
    // The material's texture; none (or not loaded) renders untextured.
    std::string textureName;  // "archive|entry" or the file's path
    bool textureLoaded = false;
    BackendTexture* texture = nullptr;  // valid only during Render
    float scrollU = 0;
    float scrollV = 0;
};

// One Render call, resolved: what to draw and every state it is drawn with.
struct KitModelRender {
    int frame = 0;           // KitFrameNumber() at the call
    size_t drawsBefore = 0;  // headless: 2D draw records made before this render
    uint32_t model = 0;      // model id
    KitModelKind kind = KitModelKind::None;
    std::string name;        // the .x file's path; empty for built models
    KitMatrix world;         // model to world (the camera-facing turn included for billboards)
    KitRenderStates states;  // render states and blend type in force
    bool cull = true;        // false: both sides always drawn (spheres)
    KitCameraState camera;
    KitLighting lighting;
    KitFog fog;
    std::vector<KitMeshDraw> meshes;
};

class SceneBackend {
public:
    virtual ~SceneBackend() = default;
    virtual std::unique_ptr<BackendMesh> CreateMesh(const KitMeshData& data) = 0;
    virtual void Render(const KitModelRender& render) = 0;
};
