// Render states, scene control, textures, surfaces, 2D drawing, fonts and
// screenshots.
//
// Colours are 0xAARRGGBB and multiply the texel, alpha included. Blend 0 is
// opaque, 1 alpha, 2 additive weighted by source alpha. Source rectangles are
// in pixels of the image's own size, mapped edge for edge (u = x / width,
// v = y / height) with no correction. 2D draws carry a depth: 0 is nearest,
// the depth test is less-or-equal.
#pragma once

#include <cstdint>

#include "kit/types.h"

// Direct3D 8 render state numbers the game passes.
enum : int {
    KIT_RS_ZENABLE = 7,
    KIT_RS_FILLMODE = 8,
    KIT_RS_ZWRITEENABLE = 14,
    KIT_RS_CULLMODE = 22,
    KIT_RS_ALPHABLENDENABLE = 27,
    KIT_RS_FOGENABLE = 28,
};

enum : int { KIT_BLEND_OPAQUE = 0, KIT_BLEND_ALPHA = 1, KIT_BLEND_ADD = 2 };

// The render states in force, as every draw record carries them.
struct KitRenderStates {
    bool alphaBlend = true;
    bool depthTest = true;
    bool depthWrite = true;
    bool fog = false;
    int cullMode = 1;                 // 1 none, 2 clockwise, 3 counter-clockwise
    int fillMode = 3;                 // 3 solid
    int blendType = KIT_BLEND_ALPHA;  // SetBlendingType: models and fills
    friend bool operator==(const KitRenderStates&, const KitRenderStates&) = default;
};

void SetRenderState(int state, uint32_t value);
void SetFillMode(int mode);
// Texture stage states (Direct3D 8 numbers) are accepted and kept for
// stages 0..7 and types 0..31, others ignored; the kit always modulates the
// texel by the draw colour in RGB and in alpha, with linear filters.
constexpr int KIT_TEXTURE_STAGES = 8;
constexpr int KIT_TEXTURE_STAGE_TYPES = 32;
void SetTextureStageState(int stage, int type, uint32_t value);
// The value last set, 0 when none was (or outside the kept range).
uint32_t GetTextureStageState(int stage, int type);
void SetBlendingType(int blend);
KitRenderStates GetRenderStates();

// Scene control. BeginScene may fail; the caller then only presents.
bool BeginScene();
void EndScene();
void Present();
void ClearTarget(uint32_t argb);
void ClearDepth(float depth);

// Where textures and surfaces take their pixels: fills `image` from the
// entry of the archive and returns none, or returns the failure text. The
// game registers its image-archive reader through KitGameHooks.
using KitImageLoader = const char* (*)(KitImage& image, const char* archive, const char* entry,
                                       KitProgressCallback callback);
void SetImageLoader(KitImageLoader loader);

// Textures. A failed load still returns an object; it draws nothing.
// alphaFormat 1 keeps the image's alpha; 0 treats it as opaque.
KitTexture CreateTexture(const char* archive, const char* entry, int alphaFormat, KitProgressCallback callback);
// A texture with a CPU-side backup image, cleared to transparent black.
KitTexture CreateTextureBlank(int width, int height, int alphaFormat);
// A texture that receives copies of the presented frame.
KitTexture CreateTextureScreen(int width, int height);
// Fills the backup image with one colour (not yet uploaded).
void FillColor(KitTexture texture, uint32_t argb);
// Sends the backup image to the device.
void UploadBackup(KitTexture texture);
// Copies the src rectangle of the last presented frame to (x, y) of the
// texture.
void CopyFromBackBuffer(KitTexture texture, int x, int y, const KitRect& src);
// Size of the image the texture was made from (0, 0 when not loaded).
int32_t GetTextureWidth(KitTexture texture);
int32_t GetTextureHeight(KitTexture texture);
bool IsTextureLoaded(KitTexture texture);
void AddRef(KitTexture texture);
void Release(KitTexture texture);

void Draw(KitTexture texture, const KitRect& dst, float depth, const KitRect& src, uint32_t color, int blend);
// The same turned by `angle` (65536 units a turn, clockwise on screen) about
// the destination's centre.
void DrawRotate(KitTexture texture, const KitRect& dst, float depth, const KitRect& src, int32_t angle, uint32_t color,
                int blend);
// Four corners: top-left, top-right, bottom-right, bottom-left.
void DrawQuad(KitTexture texture, const KitPoint corners[4], float depth, const KitRect& src, uint32_t color,
              int blend);

// Untextured rectangles, alpha blended.
void Begin2DPrimitive(int mode);
void FillRect2D(const KitRect& rect, uint32_t argb);
void End2DPrimitive();

// Surfaces. Kind 1 is a picture that Blit copies unscaled into the target
// without blending and ignoring depth; kind 4 is a 32-bit picture that feeds
// height fields.
enum : int { KIT_SURFACE_PICTURE = 1, KIT_SURFACE_HEIGHTMAP = 4 };
KitSurface CreateSurface(const char* archive, const char* entry, int kind, KitProgressCallback callback);
KitSurface CreateDepthBuffer(int width, int height, KitProgressCallback callback);
void SetAsDepthBuffer(KitSurface surface);
void Blit(KitSurface surface, int x, int y, int left, int top, int right, int bottom);
// The surface's picture, or none when it is not loaded.
const KitImage* GetSurfaceImage(KitSurface surface);
void Release(KitSurface surface);

// Fonts. "ＭＳ ゴシック" is served by a Japanese gothic face. Texts are
// UTF-8. Begin may fail; then nothing is drawn until the next Begin.
KitFont CreateFont(const char* face, int height, bool italic, bool bold);
bool Begin(KitFont font);
// Target 0 is the back buffer; 1 the backup image of `texture`.
enum : int { KIT_FONT_TARGET_SCREEN = 0, KIT_FONT_TARGET_TEXTURE = 1 };
void SetTarget(KitFont font, int kind, KitTexture texture);
void DrawText(KitFont font, int x, int y, uint32_t color, const char* text);
// Anti-aliased; lines separated by LF, one font height apart.
void DrawTextSmooth(KitFont font, int x, int y, uint32_t color, const char* text);
void End(KitFont font);
void Release(KitFont font);

// 24-bit uncompressed BMP of the off-screen target; a missing folder fails
// silently (false).
bool SaveScreenshot(const char* path);
