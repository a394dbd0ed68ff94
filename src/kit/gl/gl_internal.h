// What the gl back end's 2D side shares with the rest of the back end (the
// 3D scene code, the benchmarks, the pixel tests). Internal to src/kit/gl:
// game code never includes it.
//
// Conventions every GL user of the back end keeps:
// - Every frame is drawn into one off-screen target (GlGetTarget): 8-bit
//   colour stored as the kit's BGRA bytes (unsized GL_RGBA made from
//   GL_BGRA bytes, so the driver keeps that byte order: uploads, copies and
//   the present are then plain copies) plus a 24-bit depth renderbuffer,
//   the screen size of the boot options (640 x 480). Present scales it into
//   the window.
// - The target is stored top row first: GL row 0 is the screen's top row,
//   like every kit texture (row 0 = the image's top row, v = 0). A 3D
//   projection must therefore flip clip-space y (GlFlipClipY); the flip
//   mirrors the winding, so a face that is clockwise on screen is
//   counter-clockwise in GL window space: cull with glFrontFace reversed.
// - The target's alpha stays 1 (the back buffer has no alpha): draw with
//   glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE); GlBindTarget sets it.
// - Depth: 0 is nearest, 1 the cleared far value, the test is GL_LEQUAL.
//   A 2D draw of kit depth d lands at window depth GlDepthOf2D(d) =
//   clamp(d / 65536, 0, 1), so depth-0 quads drawn after a 3D background
//   always pass and the lobby's depths 100..300 sort among themselves in
//   front of any 3D scene.
// - Draws must keep call order: 2D draws are batched and issued late, so
//   call GlFlush2D before any GL draw of your own. The 2D renderer holds
//   back depth writes that cannot yet change a pixel; GlFlush2D writes them
//   out, and afterwards the 2D renderer takes nothing for known about the
//   depth buffer. The 2D flush sets every GL state it relies on before
//   drawing and restores none; do the same (program, vertex array, blend,
//   depth, cull, colour mask, textures, samplers).
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "kit/backend.h"

struct GlTarget {
    GLuint framebuffer = 0;
    GLuint colorTexture = 0;  // 8-bit RGBA (see above)
    GLuint depthBuffer = 0;   // GL_DEPTH_COMPONENT24 renderbuffer
    int width = 0;
    int height = 0;
};

// The scale of 2D depth onto window depth (see above).
constexpr float GL_2D_DEPTH_SCALE = 1.0f / 65536.0f;

// True while the gl back end is open (a window and a GL context exist).
bool GlIsOpen();

// Makes the back end's GL context current (after another context, such as
// SDL's own renderer in a benchmark, was used on this thread).
void GlMakeCurrent();

// The off-screen target.
const GlTarget& GlGetTarget();

// Binds the target as the draw framebuffer with a viewport of the whole
// target and alpha writes off.
void GlBindTarget();

// Issues the pending 2D batches and held-back depth writes before a GL
// draw of the caller's own.
void GlFlush2D();

// How the 2D renderer sets its GL state. Elided (the default) leaves out
// the depth test, depth writes and depth clears where they cannot change a
// pixel and keeps pictures in the byte order they come in; StateByState
// sets every state as each draw asks and stores GL_RGBA8, as the renderer
// first did. Both draw the same pixels: the pixel tests compare them. The
// path applies to back ends opened after the call.
enum class GlRenderPath : uint8_t { Elided, StateByState };
void GlSetRenderPath(GlRenderPath path);

// Window depth (0..1) of a 2D draw's kit depth.
float GlDepthOf2D(float depth);

// The GL texture of a kit texture's device object: GL_TEXTURE_2D, 8-bit
// RGBA stored as the target's colour, no mipmaps, linear filters and
// clamp-to-edge set on the texture itself (use a sampler object of your own
// for other wrap modes). 0 when the texture is none or not the gl back
// end's.
GLuint GlTextureName(const BackendTexture* texture);

// Compiles and links a GLSL 330 core program; logs the compiler's text and
// returns 0 on failure. `label` names it in the log.
GLuint GlCompileProgram(const char* label, const char* vertexSource, const char* fragmentSource);

// Negates the y row of a column-major 4 x 4 clip matrix (m[1], m[5], m[9],
// m[13]) so that its picture lands top row first in the target.
void GlFlipClipY(float matrix[16]);

// Work counters since the last GlResetStats (benchmarks and tests).
struct GlStats {
    int64_t drawCalls = 0;    // glDrawElements calls of the 2D batcher
    int64_t quads = 0;        // quads those calls drew
    int64_t depthWrites = 0;  // draws of held-back depth writes
};
const GlStats& GlGetStats();
void GlResetStats();
