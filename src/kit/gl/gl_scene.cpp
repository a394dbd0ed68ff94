// One GLSL program draws every model: vertex lighting for the default mode
// (four directional lights and the ambient level), plain white or vertex
// colour otherwise, times the material colour and the texel, then linear
// fog in view depth. Every state is set from the render's record.
#include "kit/gl/gl_scene.h"

#include <cmath>
#include <cstddef>
#include <cstdio>

#include "kit/gl/gl_internal.h"

namespace {

// The C++ side stores its matrices for row vectors and uploads them untransposed, so GLSL sees
// them transposed and the products here apply world, view, then clip. uLightDirection points away
// from the light, hence the minus sign, and is not normalised, so its length scales the light.
// With ambient 0.25 and one light of colour 0.5 falling straight on the surface, light is 0.75;
// the clamp caps stronger sums at 1.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uWorld;
uniform mat3 uNormalMatrix;
uniform mat4 uView;
uniform mat4 uClip;
uniform vec2 uScroll;
uniform int uLightType;
uniform vec4 uMaterial;
uniform float uAmbient;
uniform int uLightOn[4];
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
out vec4 vColor;
out vec2 vUv;
out float vDepth;
void main()
{
    vec4 view = uView * (uWorld * vec4(aPosition, 1.0));
    gl_Position = uClip * view;
    vDepth = view.z;
    vUv = aUv + uScroll;
    vec4 color = uMaterial;
    if (uLightType == 0x200) {
        color *= aColor;
    } else if (uLightType != 0x100) {
        vec3 normal = normalize(uNormalMatrix * aNormal);
        vec3 light = vec3(uAmbient);
        for (int i = 0; i < 4; ++i) {
            if (uLightOn[i] != 0) light += uLightColor[i] * max(dot(normal, -uLightDirection[i]), 0.0);
        }
        color.rgb *= clamp(light, 0.0, 1.0);
    }
    vColor = color;
}
)";

// keep is the share of the model's own colour: with fog from 10 to 30, depth 10 gives 1, depth 20
// gives 0.5 and depth 30 gives 0. When the end is not beyond the start, the division is avoided
// and the fog becomes a hard step at uFogStart. Alpha is left out of the fog.
const char* const kFragmentShader = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
in float vDepth;
uniform sampler2D uTexture;
uniform int uFog;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uFogColor;
out vec4 outColor;
void main()
{
    vec4 color = vColor * texture(uTexture, vUv);
    if (uFog != 0) {
        float range = uFogEnd - uFogStart;
        float keep = range > 0.0 ? clamp((uFogEnd - vDepth) / range, 0.0, 1.0) : (vDepth < uFogStart ? 1.0 : 0.0);
        color.rgb = mix(uFogColor, color.rgb, keep);
    }
    outColor = color;
}
)";

// Owns one vertex array and its two buffers, filled once and drawn whole. A mesh without indices,
// or one made while GL is closed, keeps array_ at 0 and then draws and frees nothing. Copying is
// barred because two objects would delete the same GL names.
class GlMesh : public BackendMesh {
public:
    explicit GlMesh(const KitMeshData& data)
    {
        if (!GlIsOpen() || data.indices.empty()) return;
        count_ = static_cast<GLsizei>(data.indices.size());
        glGenVertexArrays(1, &array_);
        glGenBuffers(1, &vertices_);
        glGenBuffers(1, &indices_);
        // The vertex array must be bound before the rest: it records the index buffer binding and,
        // at each glVertexAttribPointer call, the buffer then bound to GL_ARRAY_BUFFER. Draw
        // therefore needs to bind nothing else.
        glBindVertexArray(array_);
        glBindBuffer(GL_ARRAY_BUFFER, vertices_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(KitMeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        GLsizei stride = sizeof(KitMeshVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(KitMeshVertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(KitMeshVertex, nx)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(KitMeshVertex, u)));
        // 0xAARRGGBB words are blue, green, red, alpha bytes.
        glEnableVertexAttribArray(3);
        // GL_BGRA in place of a component count makes GL reorder the channels, and it is valid
        // only for normalised values, so GL_TRUE is required. A byte of 255 reaches aColor as 1.0.
        glVertexAttribPointer(3, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(KitMeshVertex, color)));
        glBindVertexArray(0);
    }
    ~GlMesh() override
    {
        if (!GlIsOpen() || !array_) return;
        glDeleteBuffers(1, &vertices_);
        glDeleteBuffers(1, &indices_);
        glDeleteVertexArrays(1, &array_);
    }
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    void Draw() const
    {
        if (!array_) return;
        glBindVertexArray(array_);
        glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
    }

private:
    GLuint array_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
    GLsizei count_ = 0;
};

// Locations in the linked program, looked up once by Prepare and valid for that program alone. GL
// gives -1 for a uniform that is not active and ignores writes to it, so the entries need no
// check.
struct Uniforms {
    GLint world, normalMatrix, view, clip, scroll, lightType, material, ambient;
    GLint lightOn[4], lightDirection[4], lightColor[4];
    GLint texture, fog, fogStart, fogEnd, fogColor;
};

// The inverse transpose of the world's 3 x 3 part (normals stay
// perpendicular under a non-uniform scale), column-major for GL.
void NormalMatrix(const KitMatrix& world, float out[9])
{
    const float(*m)[4] = world.m;
    double cofactor[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Taking the next two rows and columns cyclically gives each cofactor its sign, so no
            // alternating factor is needed. For r = 1, c = 0 the rows are 2, 0 and the columns 1,
            // 2.
            int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cofactor[r][c] = static_cast<double>(m[r1][c1]) * m[r2][c2] - static_cast<double>(m[r1][c2]) * m[r2][c1];
        }
    }
    double det = m[0][0] * cofactor[0][0] + m[0][1] * cofactor[0][1] + m[0][2] * cofactor[0][2];
    // A world squashed flat has no inverse; the bare cofactors serve then, as the shader
    // normalises the result and only its direction counts. A scale of (2, 1, 1) has cofactors 1,
    // 2, 2 on the diagonal and det 2, which gives 0.5, 1, 1.
    double scale = std::fabs(det) > 1e-20 ? 1.0 / det : 1.0;
    // Row vectors: n' = n * (W^-1)^T, whose matrix is cofactor / det; GL's
    // column-major M * n with M = that matrix transposed.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) out[r * 3 + c] = static_cast<float>(cofactor[r][c] * scale);
    }
}

// Render has Prepare build the shared GL objects once, then sets the states and uniforms that hold
// for the whole call, and last loops over the meshes, changing only texture, material, scroll,
// light type and fog switch.
class GlScene : public SceneBackend {
public:
    ~GlScene() override
    {
        if (!GlIsOpen()) return;
        if (program_) glDeleteProgram(program_);
        if (sampler_) glDeleteSamplers(1, &sampler_);
        if (white_) glDeleteTextures(1, &white_);
    }

    std::unique_ptr<BackendMesh> CreateMesh(const KitMeshData& data) override { return std::make_unique<GlMesh>(data); }

    void Render(const KitModelRender& render) override
    {
        if (render.meshes.empty() || !GlIsOpen() || !Prepare()) return;
        // Quads queued before this call have to reach the target first, or they would land on top
        // of the models.
        GlFlush2D();
        GlBindTarget();
        glUseProgram(program_);
        SetStates(render);

        // Direct3D's clip depth 0..w becomes GL's -w..w (z' = 2z - w), and
        // the picture is flipped to land top row first in the target.
        KitMatrix toGl;
        toGl.m[2][2] = 2;
        toGl.m[3][2] = -1;
        // With row vectors this applies the projection first and the depth change second. A point
        // at z = 0 ends at -w, and one at z = w stays at w.
        KitMatrix clip = KitMatrixMultiply(render.camera.projection, toGl);
        // The flip also reverses the winding of the triangles, which SetStates allows for when it
        // culls.
        GlFlipClipY(&clip.m[0][0]);
        float normal[9];
        NormalMatrix(render.world, normal);
        glUniformMatrix4fv(uniforms_.world, 1, GL_FALSE, &render.world.m[0][0]);
        glUniformMatrix3fv(uniforms_.normalMatrix, 1, GL_FALSE, normal);
        glUniformMatrix4fv(uniforms_.view, 1, GL_FALSE, &render.camera.view.m[0][0]);
        glUniformMatrix4fv(uniforms_.clip, 1, GL_FALSE, &clip.m[0][0]);
        glUniform1f(uniforms_.ambient, render.lighting.ambient);
        for (int i = 0; i < 4; ++i) {
            const KitLight& light = render.lighting.lights[i];
            glUniform1i(uniforms_.lightOn[i], light.enabled ? 1 : 0);
            glUniform3f(uniforms_.lightDirection[i], light.direction.x, light.direction.y, light.direction.z);
            glUniform3f(uniforms_.lightColor[i], light.r, light.g, light.b);
        }
        // Red is in bits 16 to 23, green in 8 to 15, blue in 0 to 7; the top byte is not used.
        // 0xFF8000 becomes 1.0, 0.502, 0.0.
        uint32_t fog = render.fog.color;
        glUniform3f(uniforms_.fogColor, ((fog >> 16) & 0xFF) / 255.0f, ((fog >> 8) & 0xFF) / 255.0f,
                    (fog & 0xFF) / 255.0f);
        glUniform1f(uniforms_.fogStart, render.fog.start);
        glUniform1f(uniforms_.fogEnd, render.fog.end);
        glUniform1i(uniforms_.texture, 0);
        glActiveTexture(GL_TEXTURE0);
        // A bound sampler overrides the texture's own wrap and filter settings on unit 0, so it is
        // unbound after the loop; otherwise later draws on that unit would inherit it.
        glBindSampler(0, sampler_);

        for (const KitMeshDraw& mesh : render.meshes) {
            // The cast is unchecked: a mesh's device must come from this class's CreateMesh. A
            // null device is skipped.
            const GlMesh* device = static_cast<const GlMesh*>(mesh.device);
            if (!device) continue;
            // A mesh without a texture, or whose texture has name 0, samples the white texel,
            // which leaves the vertex colour unchanged.
            GLuint texture = mesh.texture ? GlTextureName(mesh.texture) : 0;
            glBindTexture(GL_TEXTURE_2D, texture ? texture : white_);
            glUniform1i(uniforms_.lightType, static_cast<GLint>(mesh.lightType));
            glUniform4f(uniforms_.material, mesh.r, mesh.g, mesh.b, mesh.a);
            glUniform2f(uniforms_.scroll, mesh.scrollU, mesh.scrollV);
            glUniform1i(uniforms_.fog, render.states.fog && mesh.fogType != KIT_FOG_NONE ? 1 : 0);
            device->Draw();
        }
        glBindVertexArray(0);
        glBindSampler(0, 0);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }

private:
    // The program, the sampler (wrap addressing, linear filters) and the
    // white texture of untextured materials, made on first use.
    bool Prepare()
    {
        if (program_) return true;
        // A failed compile is remembered, so the program is not compiled again on every Render.
        if (failed_) return false;
        program_ = GlCompileProgram("model", kVertexShader, kFragmentShader);
        if (!program_) {
            failed_ = true;
            return false;
        }
        auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
        uniforms_.world = at("uWorld");
        uniforms_.normalMatrix = at("uNormalMatrix");
        uniforms_.view = at("uView");
        uniforms_.clip = at("uClip");
        uniforms_.scroll = at("uScroll");
        uniforms_.lightType = at("uLightType");
        uniforms_.material = at("uMaterial");
        uniforms_.ambient = at("uAmbient");
        for (int i = 0; i < 4; ++i) {
            // snprintf rather than string concatenation, over which GCC 12's
            // optimiser warns falsely (-Wrestrict) in release builds.
            char name[32];
            snprintf(name, sizeof name, "uLightOn[%d]", i);
            uniforms_.lightOn[i] = at(name);
            snprintf(name, sizeof name, "uLightDirection[%d]", i);
            uniforms_.lightDirection[i] = at(name);
            snprintf(name, sizeof name, "uLightColor[%d]", i);
            uniforms_.lightColor[i] = at(name);
        }
        uniforms_.texture = at("uTexture");
        uniforms_.fog = at("uFog");
        uniforms_.fogStart = at("uFogStart");
        uniforms_.fogEnd = at("uFogEnd");
        uniforms_.fogColor = at("uFogColor");

        glGenSamplers(1, &sampler_);
        glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const uint32_t white = 0xFFFFFFFF;
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        return true;
    }

    static void SetStates(const KitModelRender& render)
    {
        const KitRenderStates& states = render.states;
        if (states.depthTest) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        // With the depth test disabled GL writes no depth, whatever this mask says.
        glDepthMask(states.depthWrite ? GL_TRUE : GL_FALSE);
        if (!states.alphaBlend || states.blendType == KIT_BLEND_OPAQUE) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            glBlendEquation(GL_FUNC_ADD);
            // Both modes weight the source by its alpha. At alpha 0.25, additive blending gives a
            // quarter of the source plus the whole destination; the other gives a quarter of the
            // source plus 0.75 of the destination.
            glBlendFunc(GL_SRC_ALPHA, states.blendType == KIT_BLEND_ADD ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        }
        // Faces are clockwise on screen from their front; the flipped
        // target makes that counter-clockwise in GL. Cull mode 2 culls
        // clockwise faces (fronts), 3 counter-clockwise ones (backs).
        if (render.cull && (states.cullMode == 2 || states.cullMode == 3)) {
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CCW);
            glCullFace(states.cullMode == 2 ? GL_FRONT : GL_BACK);
        } else {
            glDisable(GL_CULL_FACE);
        }
        glPolygonMode(GL_FRONT_AND_BACK, states.fillMode == 2 ? GL_LINE : states.fillMode == 1 ? GL_POINT : GL_FILL);
    }

    GLuint program_ = 0;
    GLuint sampler_ = 0;
    GLuint white_ = 0;
    bool failed_ = false;
    Uniforms uniforms_{};
};

}  // namespace

std::unique_ptr<SceneBackend> CreateGlScene()
{
    return std::make_unique<GlScene>();
}
