// The kit core's state: one object for the whole process, reset by KitMain.
// Internal to the kit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/boot.h"
#include "kit/graphics.h"
#include "kit/input.h"
#include "kit/objects.h"
#include "kit/scene3d_objects.h"

struct TextureObject {
    std::string name;  // "archive|entry", or "blank" / "screen"
    int32_t width = 0;
    int32_t height = 0;
    bool loaded = false;
    int alphaFormat = 1;
    bool hasBackup = false;
    KitImage backup;  // blank textures: the CPU-side picture
    std::unique_ptr<BackendTexture> device;
};

enum class SurfaceKind { Picture, HeightMap, Depth, Other };

struct SurfaceObject {
    std::string name;
    SurfaceKind kind = SurfaceKind::Other;
    bool loaded = false;
    KitImage image;
    std::unique_ptr<BackendTexture> device;  // pictures: what Blit copies from
};

struct FontObject {
    std::string face;
    int height = 0;
    bool italic = false;
    bool bold = false;
    bool begun = false;
    int targetKind = KIT_FONT_TARGET_SCREEN;
    KitTexture target;
    std::unique_ptr<BackendFont> device;
};

struct KitMessageHandlerEntry {
    uint32_t message = 0;
    KitMessageHandler handler = nullptr;
};

struct KitContext {
    KitBootOptions options;
    std::string programFolder;
    std::unique_ptr<VideoBackend> video;
    std::vector<KitMessageHandlerEntry> handlers;
    KitImageLoader imageLoader = nullptr;

    bool running = false;  // between Open and Close
    bool exitRequested = false;
    bool windowClosed = false;
    bool firstPump = true;
    int frameNumber = -1;
    std::vector<uint32_t> pendingKeyDowns;

    bool keys[256] = {};
    KitJoystickState joystick;
    bool joystickPresent = false;

    KitRenderStates states;
    uint32_t textureStageStates[KIT_TEXTURE_STAGES][KIT_TEXTURE_STAGE_TYPES] = {};
    bool inScene = false;

    KitObjectTable<TextureObject> textures;
    KitObjectTable<SurfaceObject> surfaces;
    KitObjectTable<FontObject> fonts;
    KitObjectTable<CameraObject> cameras;
    KitObjectTable<ModelObject> models;

    KitScene3dState scene3d;
};

KitContext& Kit();

// Frees every kit object (shut-down and tests).
void KitReleaseAllObjects();

// A loaded texture from a picture the kit decoded itself (model images);
// `name` is what draw and render records show.
KitTexture KitCreateTextureFromImage(const std::string& name, const KitImage& image);

// Hands a record to the video back end, stamped with the frame and the
// render states in force.
void KitSubmit(KitDrawRecord& record);
