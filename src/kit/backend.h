// The boundary between the kit core and its back ends. The core keeps the
// objects, reference counts and render states and turns every 2D call into a
// draw record; a back end renders the records (gl) or keeps them (headless).
// Game code never includes this header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/graphics.h"
#include "kit/input.h"
#include "kit/log.h"
#include "kit/scene_backend.h"
#include "kit/types.h"

struct KitBootOptions {
    std::string applicationName;
    int screenWidth = 640;
    int screenHeight = 480;
    int frameRate = 60;
    bool windowed = true;
    bool showCursor = true;
    bool titleInfo = false;
    uint32_t initFlags = 0;
    bool bootLog = false;
    bool prefer32BitDisplay = false;
    bool prefer32BitTextures = false;
};

// A device texture owned by a kit texture object.
class BackendTexture {
public:
    virtual ~BackendTexture() = default;
    // Replaces the whole picture (image size = the texture's size).
    virtual void Upload(const KitImage& image) = 0;
};

// A device font owned by a kit font object.
class BackendFont {
public:
    virtual ~BackendFont() = default;
    // Draws into `target` (the backup image of a texture) when given, else
    // into the frame. `smooth` = anti-aliased, LF starts a new line.
    virtual void DrawText(int x, int y, uint32_t color, const std::string& text, bool smooth, KitImage* target) = 0;
};

enum class KitDrawOp {
    ClearTarget,
    ClearDepth,
    Draw,      // Draw, DrawRotate and DrawQuad: a textured quad
    FillRect,  // FillRect2D
    Blit,      // surface copy, no blending, no depth
    Text,      // font text into the frame or a texture backup
    // CopyFromBackBuffer: kept by the headless back end's log only, so that
    // a test sees where the copy falls among the draws; never submitted.
    CopyFromBackBuffer,
};

// One textured or plain quad corner: position in field pixels, texture
// coordinates in 0..1 of the image.
struct KitVertex {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
};

// One recorded 2D call with everything it was given and what the core
// worked out of it.
struct KitDrawRecord {
    KitDrawOp op = KitDrawOp::Draw;
    int frame = 0;          // KitFrameNumber() when it was made
    const char* call = "";  // "Draw", "DrawRotate", "DrawQuad", ...
    uint32_t object = 0;    // texture, surface or font id
    std::string name;       // "archive|entry" of the texture or surface
    bool loaded = false;    // false: the object failed to load and draws nothing
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    KitRect dst;          // Draw and DrawRotate destination, FillRect rectangle
    KitRect src;          // source rectangle in image pixels (Blit too)
    KitPoint corners[4];  // DrawQuad's corners as given
    int32_t angle = 0;    // DrawRotate
    float depth = 0;
    uint32_t color = 0;  // draw colour, clear colour or fill colour
    int blend = 0;
    KitRenderStates states;
    KitVertex quad[4];  // TL, TR, BR, BL after rotation (Draw ops)
    int x = 0;          // Blit and Text position; CopyFromBackBuffer destination
    int y = 0;
    float clearDepth = 0;
    std::string text;        // Text
    bool smooth = false;     // Text
    bool toTexture = false;  // Text drawn into a texture backup
    // Resources for the renderer; valid only during Submit.
    BackendTexture* texture = nullptr;  // Draw: the texture; Blit: the surface picture
    const KitImage* surface = nullptr;
    BackendFont* font = nullptr;
    KitImage* targetImage = nullptr;
};

class VideoBackend {
public:
    virtual ~VideoBackend() = default;

    // Creates the window and device. False ends the program.
    virtual bool Open(const KitBootOptions& options) = 0;
    virtual void Close() = 0;
    // Folder where the single-instance lock lives.
    virtual std::string LockFolder() = 0;

    // Handles pending events; appends the key-down codes (auto-repeats
    // included) in order. Returns false once the window was closed.
    virtual bool PumpEvents(std::vector<uint32_t>& keyDowns) = 0;
    // Waits for the next frame's deadline (and while the window is inactive).
    virtual void PaceFrame() = 0;
    // Keyboard state by virtual-key code (256 entries) and joystick 0.
    virtual void ReadKeys(bool down[256]) = 0;
    virtual bool ReadJoystick(int index, KitJoystickState& state) = 0;
    virtual void ToggleScreenMode() = 0;
    virtual void ShowMessageBox(const std::string& text, const std::string& caption, KitMessageBoxKind kind) = 0;
    virtual int GetFps() = 0;

    virtual std::unique_ptr<BackendTexture> CreateTexture(int width, int height) = 0;
    virtual std::unique_ptr<BackendFont> CreateFont(const std::string& face, int height, bool italic, bool bold) = 0;
    virtual bool BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual void Present() = 0;
    virtual void Submit(const KitDrawRecord& record) = 0;
    virtual void CopyFromBackBuffer(BackendTexture* texture, int x, int y, const KitRect& src) = 0;
    // The last presented frame, 0xAARRGGBB rows top down (for screenshots).
    virtual void ReadFrame(KitImage& image) = 0;
    // The 3D renderer, or none: models are then built but never drawn.
    virtual SceneBackend* Scene() { return nullptr; }
};
