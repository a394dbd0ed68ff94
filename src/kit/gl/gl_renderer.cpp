// The off-screen target, the 2D batcher and the device textures.
#include "kit/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "kit/log.h"

namespace {

// Quads per vertex-buffer fill; a frame of more flushes in the middle.
constexpr int MAX_BATCH_QUADS = 16384;

// How far below a depth clear value other than 1 a quad's depth must lie for
// its test to pass for certain: well beyond the rounding of the vertex
// transform and of the 24-bit buffer.
constexpr double DEPTH_CLEAR_MARGIN = 1.0 / (1 << 20);

GlRenderPath NextPath = GlRenderPath::Elided;

const char* const VERTEX_SOURCE = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texCoord;
layout(location = 2) in vec4 color;
uniform vec2 invHalfSize;
out vec2 fragTexCoord;
// The colour is one per quad.
flat out vec4 fragColor;
void main()
{
    // Field pixels, y down, onto a target stored top row first.
    gl_Position = vec4(position.x * invHalfSize.x - 1.0, position.y * invHalfSize.y - 1.0,
                       position.z * 2.0 - 1.0, 1.0);
    fragTexCoord = texCoord;
    fragColor = color;
}
)";

const char* const FRAGMENT_SOURCE = R"(#version 330 core
in vec2 fragTexCoord;
flat in vec4 fragColor;
uniform sampler2D image;
out vec4 outColor;
void main()
{
    // Texture stage 0 modulates colour and alpha.
    outColor = texture(image, fragTexCoord) * fragColor;
}
)";

GLuint CompileShader(const char* label, GLenum kind, const char* source)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        glGetShaderInfoLog(shader, sizeof text - 1, nullptr, text);
        KitLog("gl: %s %s shader: %s", label, kind == GL_VERTEX_SHADER ? "vertex" : "fragment", text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

void SetTextureDefaults()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

bool ValidImage(const KitImage& image)
{
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
}

}  // namespace

GLuint GlCompileProgram(const char* label, const char* vertexSource, const char* fragmentSource)
{
    GLuint vertex = CompileShader(label, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = CompileShader(label, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        glGetProgramInfoLog(program, sizeof text - 1, nullptr, text);
        KitLog("gl: %s program: %s", label, text);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

float GlDepthOf2D(float depth)
{
    // NaN and negative depths land on the nearest plane.
    double z = static_cast<double>(depth) * GL_2D_DEPTH_SCALE;
    if (!(z > 0.0)) return 0.0f;
    return z >= 1.0 ? 1.0f : static_cast<float>(z);
}

void GlFlipClipY(float matrix[16])
{
    matrix[1] = -matrix[1];
    matrix[5] = -matrix[5];
    matrix[9] = -matrix[9];
    matrix[13] = -matrix[13];
}

GLuint GlTextureName(const BackendTexture* texture)
{
    const GlTexture* gl = dynamic_cast<const GlTexture*>(texture);
    return gl ? gl->Name() : 0;
}

void GlSetRenderPath(GlRenderPath path)
{
    NextPath = path;
}

GlRenderPath GlNextRenderPath()
{
    return NextPath;
}

bool GlRenderer::Open(int width, int height, GlRenderPath path)
{
    if (open_) return true;
    if (epoxy_gl_version() < 33) {
        KitLog("gl: OpenGL 3.3 is needed, the context has %d.%d", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        return false;
    }
    target_.width = width;
    target_.height = height;
    path_ = path;

    glGenTextures(1, &target_.colorTexture);
    glBindTexture(GL_TEXTURE_2D, target_.colorTexture);
    SetTextureDefaults();
    // Unsized RGBA from BGRA bytes lets the driver store the bytes as they
    // come (Mesa: B8G8R8A8), so that texture uploads, copies of the target
    // and the unscaled present are plain copies rather than conversions
    // drawn pixel by pixel. A driver that would store fewer bits gets
    // GL_RGBA8.
    colorFormat_ = path == GlRenderPath::Elided ? GL_RGBA : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, colorFormat_, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    if (colorFormat_ == GL_RGBA) {
        GLint bits[4] = {};
        const GLenum sizes[4] = {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE,
                                 GL_TEXTURE_ALPHA_SIZE};
        for (int i = 0; i < 4; ++i) glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, sizes[i], &bits[i]);
        if (bits[0] != 8 || bits[1] != 8 || bits[2] != 8 || bits[3] != 8) {
            colorFormat_ = GL_RGBA8;
            glTexImage2D(GL_TEXTURE_2D, 0, colorFormat_, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        }
    }
    glGenRenderbuffers(1, &target_.depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, target_.depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &target_.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_.colorTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.depthBuffer);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        KitLog("gl: the off-screen target is incomplete (0x%x)", status);
        open_ = true;
        Close();
        return false;
    }

    program_ = GlCompileProgram("2D", VERTEX_SOURCE, FRAGMENT_SOURCE);
    if (!program_) {
        open_ = true;
        Close();
        return false;
    }
    invSizeLocation_ = glGetUniformLocation(program_, "invHalfSize");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "image"), 0);

    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GlQuadVertex),
                          reinterpret_cast<const void*>(offsetof(GlQuadVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GlQuadVertex),
                          reinterpret_cast<const void*>(offsetof(GlQuadVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlQuadVertex),
                          reinterpret_cast<const void*>(offsetof(GlQuadVertex, rgba)));
    std::vector<uint32_t> indices(static_cast<size_t>(MAX_BATCH_QUADS) * 6);
    for (uint32_t q = 0; q < static_cast<uint32_t>(MAX_BATCH_QUADS); ++q) {
        const uint32_t corner[6] = {0, 1, 2, 0, 2, 3};
        for (int k = 0; k < 6; ++k) indices[q * 6 + k] = q * 4 + corner[k];
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);

    glGenSamplers(2, samplers_);
    for (int i = 0; i < 2; ++i) {
        GLint filter = i == static_cast<int>(GlFilter::Linear) ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    // Untextured fills draw with a white texel so that one program serves all.
    const uint32_t white = 0xFFFFFFFFu;
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    SetTextureDefaults();
    glTexImage2D(GL_TEXTURE_2D, 0, colorFormat_, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
    glBindTexture(GL_TEXTURE_2D, 0);

    vertices_.reserve(static_cast<size_t>(MAX_BATCH_QUADS) * 4);
    heldDepth_.clear();
    depthUniform_ = false;
    depthUnknown_ = true;
    open_ = true;
    // The first frame starts black with a far depth.
    Clear(0xFF000000u);
    ClearDepth(1.0f);
    return true;
}

void GlRenderer::Close()
{
    if (!open_) return;
    open_ = false;
    vertices_.clear();
    batches_.clear();
    heldDepth_.clear();
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
    if (samplers_[0]) glDeleteSamplers(2, samplers_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    if (program_) glDeleteProgram(program_);
    if (target_.framebuffer) glDeleteFramebuffers(1, &target_.framebuffer);
    if (target_.depthBuffer) glDeleteRenderbuffers(1, &target_.depthBuffer);
    if (target_.colorTexture) glDeleteTextures(1, &target_.colorTexture);
    whiteTexture_ = indexBuffer_ = vertexBuffer_ = vertexArray_ = program_ = 0;
    samplers_[0] = samplers_[1] = 0;
    target_ = GlTarget{};
}

void GlRenderer::BindTarget()
{
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    glViewport(0, 0, target_.width, target_.height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

void GlRenderer::Submit(const KitDrawRecord& record)
{
    if (!open_) return;
    switch (record.op) {
        case KitDrawOp::ClearTarget: Clear(record.color); break;
        case KitDrawOp::ClearDepth: ClearDepth(record.clearDepth); break;
        case KitDrawOp::Draw:
            if (record.loaded && record.texture) {
                DrawTextured(record, static_cast<const GlTexture*>(record.texture)->Name());
            }
            break;
        case KitDrawOp::FillRect: DrawTextured(record, whiteTexture_); break;
        case KitDrawOp::Blit: Blit(record); break;
        case KitDrawOp::Text:
            if (record.font) {
                record.font->DrawText(record.x, record.y, record.color, record.text, record.smooth,
                                      record.toTexture ? record.targetImage : nullptr);
            }
            break;
        case KitDrawOp::CopyFromBackBuffer: break;  // copies come through CopyToTexture
    }
}

void GlRenderer::DrawTextured(const KitDrawRecord& record, GLuint texture)
{
    GlBatchKey key;
    key.texture = texture;
    key.filter = GlFilter::Linear;
    key.blend = record.states.alphaBlend ? record.blend : KIT_BLEND_OPAQUE;
    key.depthTest = record.states.depthTest;
    key.depthWrite = record.states.depthWrite;
    float z = GlDepthOf2D(record.depth);
    uint32_t rgba = GlVertexColor(record.color);
    GlQuadVertex corners[4];
    for (int i = 0; i < 4; ++i) {
        corners[i].x = record.quad[i].x;
        corners[i].y = record.quad[i].y;
        corners[i].z = z;
        corners[i].u = record.quad[i].u;
        corners[i].v = record.quad[i].v;
        corners[i].rgba = rgba;
    }
    if (record.op == KitDrawOp::FillRect) {
        for (GlQuadVertex& corner : corners) corner.u = corner.v = 0.5f;
    }
    AddQuad(key, corners);
}

// An unscaled copy of the surface's rectangle, clipped to the picture: no
// blending, no depth, texel for pixel.
void GlRenderer::Blit(const KitDrawRecord& record)
{
    if (!record.loaded || !record.texture || record.imageWidth <= 0 || record.imageHeight <= 0) return;
    int left = std::max(record.src.left, 0);
    int top = std::max(record.src.top, 0);
    int right = std::min(record.src.right, record.imageWidth);
    int bottom = std::min(record.src.bottom, record.imageHeight);
    if (right <= left || bottom <= top) return;
    // Positions in double: a far-off x plus the clip must not overflow.
    double x0 = static_cast<double>(record.x) + (left - record.src.left);
    double y0 = static_cast<double>(record.y) + (top - record.src.top);
    double x1 = x0 + (right - left);
    double y1 = y0 + (bottom - top);
    double w = record.imageWidth;
    double h = record.imageHeight;
    GlBatchKey key;
    key.texture = static_cast<const GlTexture*>(record.texture)->Name();
    key.filter = GlFilter::Nearest;
    key.blend = KIT_BLEND_OPAQUE;
    key.depthTest = false;
    key.depthWrite = false;
    GlQuadVertex corners[4];
    const double xs[4] = {x0, x1, x1, x0};
    const double ys[4] = {y0, y0, y1, y1};
    const int us[4] = {left, right, right, left};
    const int vs[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        corners[i].x = static_cast<float>(xs[i]);
        corners[i].y = static_cast<float>(ys[i]);
        corners[i].z = 0.0f;
        corners[i].u = static_cast<float>(us[i] / w);
        corners[i].v = static_cast<float>(vs[i] / h);
        corners[i].rgba = 0xFFFFFFFFu;
    }
    AddQuad(key, corners);
}

void GlRenderer::AddQuad(const GlBatchKey& requested, const GlQuadVertex corners[4])
{
    if (!open_) return;
    GlBatchKey key = requested;
    if (path_ == GlRenderPath::Elided) ElideDepth(key, corners);
    if (vertices_.size() >= static_cast<size_t>(MAX_BATCH_QUADS) * 4) Flush();
    int quad = static_cast<int>(vertices_.size() / 4);
    vertices_.insert(vertices_.end(), corners, corners + 4);
    if (!batches_.empty() && batches_.back().key == key) {
        batches_.back().quadCount += 1;
    } else {
        batches_.push_back(Batch{key, quad, 1});
    }
}

// A 2D quad's corners share one depth. With the test less-or-equal, a quad
// whose depth lies at or before everything the buffer holds passes
// everywhere: it draws without the test, and its depth writes are held back
// (the buffer stays as it was) until a later draw reads depth, when they go
// out in order with the test always passing. That writes the same values
// the quads' own writes would have. The bookkeeping runs on the depths the
// queued quads ask for, in call order.
void GlRenderer::ElideDepth(GlBatchKey& key, const GlQuadVertex corners[4])
{
    // Without the test GL writes no depth either.
    if (!key.depthTest) return;
    float z = corners[0].z;
    if (!DepthTestPasses(z)) {
        // This quad reads depth: the writes held back go first.
        if (!heldDepth_.empty()) {
            Flush();
            WriteHeldDepth();
        }
        if (key.depthWrite) {
            depthUniform_ = false;
            depthWrittenMin_ = std::min(depthWrittenMin_, z);
        }
        return;
    }
    key.depthTest = false;
    if (key.depthWrite) {
        if (heldDepth_.size() >= static_cast<size_t>(MAX_BATCH_QUADS) * 4) {
            Flush();
            WriteHeldDepth();
        }
        heldDepth_.insert(heldDepth_.end(), corners, corners + 4);
        depthWrittenMin_ = std::min(depthWrittenMin_, z);
    }
    key.depthWrite = false;
}

bool GlRenderer::DepthTestPasses(float z) const
{
    // Nothing is nearer than the near plane.
    if (z == 0.0f) return true;
    if (depthUnknown_ || z > depthWrittenMin_) return false;
    // The clear value is stored as given, the quad's depth after the vertex
    // transform: only a clear to the far plane passes every depth exactly.
    return depthClearValue_ >= 1.0 || static_cast<double>(z) + DEPTH_CLEAR_MARGIN <= depthClearValue_;
}

// The held-back quads draw with colour writes off and the test always
// passing: each writes its depth where it covers, in call order, as its own
// draw would have (the same program, so the same coverage and depths).
void GlRenderer::WriteHeldDepth()
{
    if (!open_ || heldDepth_.empty()) return;
    SendVertices(heldDepth_.data(), heldDepth_.size());
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glBindSampler(0, samplers_[static_cast<int>(GlFilter::Nearest)]);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(heldDepth_.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
    glDepthFunc(GL_LEQUAL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glBindSampler(0, 0);
    glBindVertexArray(0);
    stats_.depthWrites += 1;
    heldDepth_.clear();
    depthUniform_ = false;
}

void GlRenderer::Flush()
{
    if (!open_ || batches_.empty()) return;
    SendVertices(vertices_.data(), vertices_.size());
    DrawBatches();
    vertices_.clear();
    batches_.clear();
}

void GlRenderer::FlushForOtherDraw()
{
    if (!open_) return;
    Flush();
    if (path_ != GlRenderPath::Elided) return;
    WriteHeldDepth();
    depthUnknown_ = true;
    depthUniform_ = false;
}

// Binds the target, the program and the vertex array, and sends the
// vertices of the draws to come.
void GlRenderer::SendVertices(const GlQuadVertex* vertices, size_t count)
{
    BindTarget();
    glUseProgram(program_);
    glUniform2f(invSizeLocation_, 2.0f / static_cast<float>(target_.width), 2.0f / static_cast<float>(target_.height));
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // New storage each time, so the driver need not wait for earlier draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(GlQuadVertex)), vertices, GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDepthFunc(GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0);
}

// Issues the pending batches, each with its states: on the state-by-state
// path every state for every batch, else only what changed.
void GlRenderer::DrawBatches()
{
    bool everyState = path_ == GlRenderPath::StateByState;
    const GlBatchKey* last = nullptr;
    for (const Batch& batch : batches_) {
        const GlBatchKey& key = batch.key;
        if (everyState || !last || key.texture != last->texture) glBindTexture(GL_TEXTURE_2D, key.texture);
        if (everyState || !last || key.filter != last->filter) {
            glBindSampler(0, samplers_[static_cast<int>(key.filter)]);
        }
        if (everyState || !last || key.blend != last->blend) {
            if (key.blend == KIT_BLEND_OPAQUE) {
                glDisable(GL_BLEND);
            } else {
                glEnable(GL_BLEND);
                glBlendEquation(GL_FUNC_ADD);
                // Blend 2 adds the source weighted by its alpha; every other
                // value blends by alpha.
                glBlendFunc(GL_SRC_ALPHA, key.blend == KIT_BLEND_ADD ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        if (everyState || !last || key.depthTest != last->depthTest || key.depthWrite != last->depthWrite) {
            // Without the depth test nothing is written to depth either.
            if (key.depthTest) {
                glEnable(GL_DEPTH_TEST);
                glDepthMask(key.depthWrite ? GL_TRUE : GL_FALSE);
            } else {
                glDisable(GL_DEPTH_TEST);
            }
        }
        last = &key;
        glDrawElements(GL_TRIANGLES, batch.quadCount * 6, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(batch.firstQuad) * 6 * sizeof(uint32_t)));
        stats_.drawCalls += 1;
        stats_.quads += batch.quadCount;
    }
    glBindSampler(0, 0);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void GlRenderer::FlushIfUsing(GLuint texture)
{
    for (const Batch& batch : batches_) {
        if (batch.key.texture == texture) {
            Flush();
            return;
        }
    }
}

void GlRenderer::Clear(uint32_t argb)
{
    Flush();
    BindTarget();
    // The back buffer has no alpha: it is always opaque.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(argb & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

// On the elided path a clear to the value the buffer still holds
// everywhere is left out; held-back writes are dropped either way.
void GlRenderer::ClearDepth(float depth)
{
    double z = depth;
    if (!(z > 0.0)) z = 0.0;
    if (z > 1.0) z = 1.0;
    bool elided = path_ == GlRenderPath::Elided;
    if (!elided || !depthUniform_ || z != depthClearValue_) {
        Flush();
        BindTarget();
        glDepthMask(GL_TRUE);
        glClearDepth(z);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    heldDepth_.clear();
    depthUniform_ = true;
    depthClearValue_ = z;
    depthUnknown_ = false;
    depthWrittenMin_ = std::numeric_limits<float>::infinity();
}

std::unique_ptr<BackendTexture> GlRenderer::CreateTexture(int width, int height)
{
    if (!open_ || width <= 0 || height <= 0) return nullptr;
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    if (width > limit || height > limit) {
        KitLog("gl: texture %d x %d exceeds the device's %d", width, height, limit);
        return nullptr;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    SetTextureDefaults();
    glTexImage2D(GL_TEXTURE_2D, 0, colorFormat_, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    return std::make_unique<GlTexture>(shared_from_this(), name, width, height);
}

void GlRenderer::DeleteTexture(GLuint texture)
{
    if (!open_ || !texture) return;
    FlushIfUsing(texture);
    glDeleteTextures(1, &texture);
}

// Copies a rectangle of the target as it stands (before this frame's first
// clear: the last presented frame) into the texture at (x, y), clipped to
// both.
void GlRenderer::CopyToTexture(BackendTexture* texture, int x, int y, const KitRect& src)
{
    const GlTexture* gl = dynamic_cast<const GlTexture*>(texture);
    if (!open_ || !gl) return;
    int64_t left = src.left;
    int64_t top = src.top;
    int64_t right = std::min<int64_t>(src.right, target_.width);
    int64_t bottom = std::min<int64_t>(src.bottom, target_.height);
    int64_t dx = x;
    int64_t dy = y;
    if (left < 0) dx -= left, left = 0;
    if (top < 0) dy -= top, top = 0;
    if (dx < 0) left -= dx, dx = 0;
    if (dy < 0) top -= dy, dy = 0;
    right = std::min<int64_t>(right, left + (gl->Width() - dx));
    bottom = std::min<int64_t>(bottom, top + (gl->Height() - dy));
    if (right <= left || bottom <= top) return;
    Flush();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer);
    glBindTexture(GL_TEXTURE_2D, gl->Name());
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(dx), static_cast<GLint>(dy), static_cast<GLint>(left),
                        static_cast<GLint>(top), static_cast<GLsizei>(right - left),
                        static_cast<GLsizei>(bottom - top));
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GlRenderer::ReadTarget(KitImage& image)
{
    image = KitImage{};
    if (!open_) return;
    Flush();
    image.width = target_.width;
    image.height = target_.height;
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // BGRA bytes are 0xAARRGGBB words; the target is stored top row first.
    glReadPixels(0, 0, image.width, image.height, GL_BGRA, GL_UNSIGNED_BYTE, image.pixels.data());
    for (uint32_t& pixel : image.pixels) pixel |= 0xFF000000u;
}

void GlRenderer::PresentTo(int drawableWidth, int drawableHeight)
{
    if (!open_ || drawableWidth <= 0 || drawableHeight <= 0) return;
    Flush();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The largest 4:3 (the target's shape) rectangle that fits, centred.
    double scale = std::min(static_cast<double>(drawableWidth) / target_.width,
                            static_cast<double>(drawableHeight) / target_.height);
    int width = std::max(1, static_cast<int>(std::lround(target_.width * scale)));
    int height = std::max(1, static_cast<int>(std::lround(target_.height * scale)));
    int x = (drawableWidth - width) / 2;
    int y = (drawableHeight - height) / 2;
    // Black bars where the picture leaves room.
    if (width != drawableWidth || height != drawableHeight) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer);
    bool unscaled = width == target_.width && height == target_.height;
    // The target's row 0 is the top: flip into the window's bottom-up rows.
    glBlitFramebuffer(0, 0, target_.width, target_.height, x, y + height, x + width, y, GL_COLOR_BUFFER_BIT,
                      unscaled ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

GlTexture::GlTexture(std::shared_ptr<GlRenderer> renderer, GLuint name, int width, int height)
    : renderer_(std::move(renderer)), name_(name), width_(width), height_(height)
{
}

GlTexture::~GlTexture()
{
    renderer_->DeleteTexture(name_);
}

void GlTexture::Upload(const KitImage& image)
{
    if (!renderer_->IsOpen() || !ValidImage(image)) return;
    // Pending draws of the old picture go out first.
    renderer_->FlushIfUsing(name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (image.width == width_ && image.height == height_) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, image.pixels.data());
    } else {
        width_ = image.width;
        height_ = image.height;
        glTexImage2D(GL_TEXTURE_2D, 0, renderer_->ColorFormat(), width_, height_, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     image.pixels.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}
