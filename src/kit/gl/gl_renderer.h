// The gl back end's renderer: the off-screen target, the 2D batcher, device
// textures, clears, surface copies, screen copies and the present blit.
// Internal to src/kit/gl; expects the back end's GL context to be current.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/backend.h"
#include "kit/gl/gl_internal.h"

// One corner of a batched quad: field pixels, window depth, texture
// coordinates and the colour as bytes R, G, B, A in memory.
struct GlQuadVertex {
    float x = 0;
    float y = 0;
    float z = 0;
    float u = 0;
    float v = 0;
    uint32_t rgba = 0;
};
static_assert(sizeof(GlQuadVertex) == 24);

enum class GlFilter : uint8_t { Linear, Nearest };

// What a batch shares: consecutive quads with equal keys go into one draw.
struct GlBatchKey {
    GLuint texture = 0;
    GlFilter filter = GlFilter::Linear;
    int blend = KIT_BLEND_ALPHA;  // after the alpha-blend render state
    bool depthTest = true;
    bool depthWrite = true;
    friend bool operator==(const GlBatchKey&, const GlBatchKey&) = default;
};

// 0xAARRGGBB to the vertex colour bytes.
inline uint32_t GlVertexColor(uint32_t argb)
{
    return ((argb >> 16) & 0xFFu) | (argb & 0xFF00u) | ((argb & 0xFFu) << 16) | (argb & 0xFF000000u);
}

// The path set by GlSetRenderPath, for the next renderer opened.
GlRenderPath GlNextRenderPath();

class GlRenderer : public std::enable_shared_from_this<GlRenderer> {
public:
    // Makes the target and the GL objects; false (logged) when the device
    // lacks what the renderer needs.
    bool Open(int width, int height, GlRenderPath path = GlRenderPath::Elided);
    // Frees every GL object; later calls do nothing.
    void Close();
    bool IsOpen() const { return open_; }

    const GlTarget& Target() const { return target_; }
    // The internal format of the target and of every texture it makes.
    GLint ColorFormat() const { return colorFormat_; }
    void BindTarget();

    // Renders one kit record (clear, draw, fill, blit; text goes to the font).
    void Submit(const KitDrawRecord& record);
    // Queues one quad (TL, TR, BR, BL).
    void AddQuad(const GlBatchKey& key, const GlQuadVertex corners[4]);
    // Issues the pending batches.
    void Flush();
    // Issues the pending batches before a GL draw of other code (the 3D
    // renderer), which may read and write depth: the depth writes held back
    // go out too, and nothing is known of the depth buffer afterwards.
    void FlushForOtherDraw();
    // Flushes when a pending batch samples `texture` (before it changes).
    void FlushIfUsing(GLuint texture);

    std::unique_ptr<BackendTexture> CreateTexture(int width, int height);
    // A texture made by CreateTexture and later deleted by its owner.
    void DeleteTexture(GLuint texture);

    void CopyToTexture(BackendTexture* texture, int x, int y, const KitRect& src);
    void ReadTarget(KitImage& image);
    // Scales the target, letterboxed, into the current window's default
    // framebuffer of the given size (the caller swaps).
    void PresentTo(int drawableWidth, int drawableHeight);

    GlStats& Stats() { return stats_; }

private:
    struct Batch {
        GlBatchKey key;
        int firstQuad = 0;
        int quadCount = 0;
    };

    void Clear(uint32_t argb);
    void ClearDepth(float depth);
    void DrawTextured(const KitDrawRecord& record, GLuint texture);
    void Blit(const KitDrawRecord& record);
    // The elided path's depth bookkeeping for one quad of window depth z:
    // turns the test and writes off where they cannot change a pixel.
    void ElideDepth(GlBatchKey& key, const GlQuadVertex corners[4]);
    // True when every value the depth buffer holds (with the writes held
    // back) is at or beyond window depth z, so that the less-or-equal test
    // passes everywhere.
    bool DepthTestPasses(float z) const;
    // Writes the held-back depth of earlier quads into the depth buffer.
    void WriteHeldDepth();
    void SendVertices(const GlQuadVertex* vertices, size_t count);
    void DrawBatches();

    bool open_ = false;
    GlRenderPath path_ = GlRenderPath::Elided;
    GLint colorFormat_ = GL_RGBA;
    GlTarget target_;
    GLuint program_ = 0;
    GLint invSizeLocation_ = -1;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint samplers_[2] = {};
    GLuint whiteTexture_ = 0;
    std::vector<GlQuadVertex> vertices_;
    std::vector<Batch> batches_;
    GlStats stats_;

    // What the depth buffer holds since the last depth clear (elided path).
    // The physical buffer: still the clear value everywhere (no write, no
    // other draw since), and that value.
    bool depthUniform_ = false;
    double depthClearValue_ = 1.0;
    // The buffer as drawn: unknown after another renderer's draw; else the
    // clear value and, where 2D quads wrote, their depths, the nearest of
    // which is depthWrittenMin_.
    bool depthUnknown_ = true;
    float depthWrittenMin_ = 0.0f;
    // Quads whose test passed everywhere and whose depth writes are held
    // back until a draw reads depth (corners in call order).
    std::vector<GlQuadVertex> heldDepth_;
};

// The device texture of the gl back end.
class GlTexture : public BackendTexture {
public:
    GlTexture(std::shared_ptr<GlRenderer> renderer, GLuint name, int width, int height);
    ~GlTexture() override;
    void Upload(const KitImage& image) override;
    GLuint Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    std::shared_ptr<GlRenderer> renderer_;
    GLuint name_ = 0;
    int width_ = 0;
    int height_ = 0;
};
