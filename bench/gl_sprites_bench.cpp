// One frame of 2000 rotated, alpha-blended 32 x 32 sprites from one texture,
// five ways:
// - KitSprites: through the kit on the gl back end, depth test off;
// - KitSpritesStage: the same with the render states stage play draws with
//   (depth test and depth writes on, every sprite at depth 0);
// - KitSpritesStageEveryState: KitSpritesStage on the renderer's
//   state-by-state path (every state set as each draw asks, GL_RGBA8
//   pictures), which draws the same pixels: what the elided path saves,
//   measured in the same run;
// - FloorSprites: the same quads by a minimal GL program of its own (one
//   vertex buffer, one draw call, the same texture and blend, no depth test)
//   into the same kind of target, an off-screen 640 x 480 picture with a
//   depth buffer, shown in its window the way the kit shows its own: what
//   the kit cannot beat on this rasteriser;
// - SdlRendererSprites: SDL2's own 2D renderer (SDL_RenderCopyEx) in a
//   window of its own.
// Each frame is cleared, drawn, presented and finished (glFinish) so that
// the device's work is counted too. The closing table prints each case's
// real time, the drawing thread's CPU time and the CPU time of all threads
// (the rasteriser's included) per frame, with the real time's ratio to the
// floor and SDL's real time over the case's, beside the rasteriser's thread count (LP_NUM_THREADS), the
// machine's CPU count and its load. With --thread_counts=default,8,1 the
// program runs itself once per count and prints the tables together; the
// other arguments go to each run (for example
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true, whose
// medians then stand for the cases). Runs on the display-less SDL driver
// unless SDL_VIDEODRIVER names another.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "kit/gl/gl_internal.h"
#include "kit/kit.h"
#include "support/gl_kit.h"

namespace {

constexpr int SPRITE_COUNT = 2000;
constexpr int SPRITE_SIZE = 32;
constexpr uint32_t SPRITE_COLOR = 0xC0FFFFFFu;
constexpr int FIELD_WIDTH = 640;
constexpr int FIELD_HEIGHT = 480;
// Frames drawn before the timing starts: the first ones compile the
// rasteriser's shader variants, which would otherwise pass for frame time
// when only a few frames are timed.
constexpr int WARM_UP_FRAMES = 3;

struct Sprite {
    int x = 0;
    int y = 0;
    int32_t angle = 0;  // kit units, 65536 a turn
};

// A fixed scatter over the field (a local generator: the workload must not
// depend on the kit's random state).
std::vector<Sprite> MakeSprites()
{
    std::vector<Sprite> sprites(SPRITE_COUNT);
    uint32_t state = 12345;
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (Sprite& sprite : sprites) {
        sprite.x = static_cast<int>(next() % (FIELD_WIDTH - SPRITE_SIZE));
        sprite.y = static_cast<int>(next() % (FIELD_HEIGHT - SPRITE_SIZE));
        sprite.angle = static_cast<int32_t>(next() % KIT_ANGLE_TURN);
    }
    return sprites;
}

// A soft disc with a coloured rim.
std::vector<uint32_t> SpritePixels()
{
    std::vector<uint32_t> pixels(SPRITE_SIZE * SPRITE_SIZE);
    for (int y = 0; y < SPRITE_SIZE; ++y) {
        for (int x = 0; x < SPRITE_SIZE; ++x) {
            int dx = 2 * x - SPRITE_SIZE + 1;
            int dy = 2 * y - SPRITE_SIZE + 1;
            int d2 = dx * dx + dy * dy;
            uint32_t alpha = d2 < SPRITE_SIZE * SPRITE_SIZE ? 255 - static_cast<uint32_t>(d2 * 255 / 1024) : 0;
            pixels[y * SPRITE_SIZE + x] =
                alpha << 24 | static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 8) << 8 | 0xC0;
        }
    }
    return pixels;
}

const char* SpriteImage(KitImage& image, const char*, const char*, KitProgressCallback)
{
    image.width = SPRITE_SIZE;
    image.height = SPRITE_SIZE;
    image.pixels = SpritePixels();
    return nullptr;
}

// The CPU time of every thread of the process (the rasteriser's threads
// with the drawing thread), in milliseconds.
double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Runs the timed frames and counts the CPU time of every thread per
// frame: the work the rasteriser does, which the real time shows only on
// an idle machine.
template <typename Frame>
void TimeFrames(benchmark::State& state, Frame& frame)
{
    double start = ProcessCpuMs();
    for (auto _ : state) frame();
    state.counters["allCpuMs"] =
        (ProcessCpuMs() - start) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// The last frame of each case, to show that the floor draws the kit's
// picture.
std::map<std::string, KitImage> LastFrames;

void RunKitSprites(benchmark::State& state, bool stageStates, GlRenderPath path, const char* name)
{
    GlSetRenderPath(path);
    GlKit kit;
    GlSetRenderPath(GlRenderPath::Elided);
    if (!kit.IsOpen()) {
        state.SkipWithError("the gl back end does not open");
        return;
    }
    SetImageLoader(SpriteImage);
    KitTexture texture = CreateTexture("bench", "sprite", 1, nullptr);
    std::vector<Sprite> sprites = MakeSprites();
    SetRenderState(KIT_RS_ALPHABLENDENABLE, 1);
    SetRenderState(KIT_RS_ZENABLE, stageStates ? 1 : 0);
    SetRenderState(KIT_RS_ZWRITEENABLE, stageStates ? 1 : 0);
    auto frame = [&]() {
        if (!BeginScene()) return;
        ClearTarget(0xFF000000u);
        ClearDepth(1.0f);
        for (const Sprite& s : sprites) {
            DrawRotate(texture, KitRect{s.x, s.y, s.x + SPRITE_SIZE, s.y + SPRITE_SIZE}, 0.0f,
                       KitRect{0, 0, SPRITE_SIZE, SPRITE_SIZE}, s.angle, SPRITE_COLOR, KIT_BLEND_ALPHA);
        }
        EndScene();
        Present();
        glFinish();
    };
    for (int i = 0; i < WARM_UP_FRAMES; ++i) frame();
    GlResetStats();
    TimeFrames(state, frame);
    state.counters["drawCalls/frame"] =
        static_cast<double>(GlGetStats().drawCalls) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    LastFrames[name] = kit.ReadFrame();
    Release(texture);
}

void KitSprites(benchmark::State& state)
{
    RunKitSprites(state, false, GlRenderPath::Elided, "KitSprites");
}

void KitSpritesStage(benchmark::State& state)
{
    RunKitSprites(state, true, GlRenderPath::Elided, "KitSpritesStage");
}

void KitSpritesStageEveryState(benchmark::State& state)
{
    RunKitSprites(state, true, GlRenderPath::StateByState, "KitSpritesStageEveryState");
}

const char* const FLOOR_VERTEX_SOURCE = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texCoord;
uniform vec2 invHalfSize;
out vec2 fragTexCoord;
void main()
{
    gl_Position = vec4(position * invHalfSize - 1.0, 0.0, 1.0);
    fragTexCoord = texCoord;
}
)";

const char* const FLOOR_FRAGMENT_SOURCE = R"(#version 330 core
in vec2 fragTexCoord;
uniform sampler2D image;
uniform vec4 color;
out vec4 outColor;
void main()
{
    outColor = texture(image, fragTexCoord) * color;
}
)";

struct FloorVertex {
    float x, y, u, v;
};

// The corners DrawRotate makes: turned about the destination's centre in
// double, stored as float.
std::vector<FloorVertex> FloorVertices(const std::vector<Sprite>& sprites)
{
    std::vector<FloorVertex> vertices;
    vertices.reserve(sprites.size() * 4);
    for (const Sprite& s : sprites) {
        const double xs[4] = {static_cast<double>(s.x), static_cast<double>(s.x + SPRITE_SIZE),
                              static_cast<double>(s.x + SPRITE_SIZE), static_cast<double>(s.x)};
        const double ys[4] = {static_cast<double>(s.y), static_cast<double>(s.y),
                              static_cast<double>(s.y + SPRITE_SIZE), static_cast<double>(s.y + SPRITE_SIZE)};
        const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f};
        const float vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        double cx = (static_cast<double>(s.x) + (s.x + SPRITE_SIZE)) / 2.0;
        double cy = (static_cast<double>(s.y) + (s.y + SPRITE_SIZE)) / 2.0;
        double theta = static_cast<double>(s.angle & 0xFFFF) * (2.0 * M_PI / KIT_ANGLE_TURN);
        double c = std::cos(theta);
        double sn = std::sin(theta);
        for (int i = 0; i < 4; ++i) {
            double dx = static_cast<double>(static_cast<float>(xs[i])) - cx;
            double dy = static_cast<double>(static_cast<float>(ys[i])) - cy;
            vertices.push_back(FloorVertex{static_cast<float>(cx + dx * c - dy * sn),
                                           static_cast<float>(cy + dx * sn + dy * c), us[i], vs[i]});
        }
    }
    return vertices;
}

GLuint FloorShader(GLenum kind, const char* source)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Unsized RGBA from BGRA bytes, as the kit makes its target and textures:
// the driver keeps the bytes as they come, so the picture's copy into the
// window is a plain copy.
GLuint FloorTexture(int width, int height, const void* pixels, GLint filter)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    return texture;
}

void FloorSprites(benchmark::State& state)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, FIELD_WIDTH,
                                          FIELD_HEIGHT, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        state.SkipWithError(SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(0);

    GLuint program = glCreateProgram();
    GLuint vertexShader = FloorShader(GL_VERTEX_SHADER, FLOOR_VERTEX_SOURCE);
    GLuint fragmentShader = FloorShader(GL_FRAGMENT_SHADER, FLOOR_FRAGMENT_SOURCE);
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "invHalfSize"), 2.0f / FIELD_WIDTH, 2.0f / FIELD_HEIGHT);
    glUniform1i(glGetUniformLocation(program, "image"), 0);
    glUniform4f(glGetUniformLocation(program, "color"), 1.0f, 1.0f, 1.0f,
                static_cast<float>(SPRITE_COLOR >> 24) * (1.0f / 255.0f));

    std::vector<FloorVertex> vertices = FloorVertices(MakeSprites());
    std::vector<uint32_t> indices;
    for (uint32_t q = 0; q < static_cast<uint32_t>(SPRITE_COUNT); ++q) {
        for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + corner);
    }
    GLuint vertexArray = 0;
    GLuint buffers[2] = {};
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(2, buffers);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(FloorVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FloorVertex),
                          reinterpret_cast<const void*>(offsetof(FloorVertex, u)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);

    std::vector<uint32_t> pixels = SpritePixels();
    GLuint texture = FloorTexture(SPRITE_SIZE, SPRITE_SIZE, pixels.data(), GL_LINEAR);
    GLuint target = FloorTexture(FIELD_WIDTH, FIELD_HEIGHT, nullptr, GL_NEAREST);
    // The kit's target has a depth buffer, and this one too: without one,
    // Mesa's llvmpipe takes a path of its own for such simple draws, with
    // less precise blending than the kit's picture.
    GLuint depthBuffer = 0;
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, FIELD_WIDTH, FIELD_HEIGHT);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    if (!linked || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        state.SkipWithError("the floor's program or target is incomplete");
    } else {
        glViewport(0, 0, FIELD_WIDTH, FIELD_HEIGHT);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        auto frame = [&]() {
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glClear(GL_COLOR_BUFFER_BIT);
            // The vertices go out every frame, as any 2D drawing's do.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(FloorVertex)),
                         vertices.data(), GL_STREAM_DRAW);
            glDrawElements(GL_TRIANGLES, SPRITE_COUNT * 6, GL_UNSIGNED_INT, nullptr);
            // Target row 0 is the top row, as the kit keeps it.
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, FIELD_WIDTH, FIELD_HEIGHT, 0, FIELD_HEIGHT, FIELD_WIDTH, 0, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            SDL_GL_SwapWindow(window);
            glFinish();
        };
        for (int i = 0; i < WARM_UP_FRAMES; ++i) frame();
        TimeFrames(state, frame);
        KitImage last;
        last.width = FIELD_WIDTH;
        last.height = FIELD_HEIGHT;
        last.pixels.resize(static_cast<size_t>(FIELD_WIDTH) * FIELD_HEIGHT);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glReadPixels(0, 0, FIELD_WIDTH, FIELD_HEIGHT, GL_BGRA, GL_UNSIGNED_BYTE, last.pixels.data());
        for (uint32_t& pixel : last.pixels) pixel |= 0xFF000000u;
        LastFrames["FloorSprites"] = std::move(last);
    }
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depthBuffer);
    glDeleteTextures(1, &target);
    glDeleteTextures(1, &texture);
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlRendererSprites(benchmark::State& state)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("sdl renderer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, FIELD_WIDTH,
                                          FIELD_HEIGHT, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(std::string("SDL renderer ") + info.name);
    bool usesGl = strncmp(info.name, "opengl", 6) == 0;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, SPRITE_SIZE, SPRITE_SIZE);
    std::vector<uint32_t> pixels = SpritePixels();
    SDL_UpdateTexture(texture, nullptr, pixels.data(), SPRITE_SIZE * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(texture, SPRITE_COLOR >> 24);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    std::vector<Sprite> sprites = MakeSprites();
    const SDL_Rect source{0, 0, SPRITE_SIZE, SPRITE_SIZE};
    auto frame = [&]() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Sprite& s : sprites) {
            SDL_Rect destination{s.x, s.y, SPRITE_SIZE, SPRITE_SIZE};
            SDL_RenderCopyEx(renderer, texture, &source, &destination, s.angle * (360.0 / KIT_ANGLE_TURN), nullptr,
                             SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer);
        if (usesGl) glFinish();
    };
    for (int i = 0; i < WARM_UP_FRAMES; ++i) frame();
    TimeFrames(state, frame);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

BENCHMARK(KitSprites)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(KitSpritesStage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(KitSpritesStageEveryState)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FloorSprites)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SdlRendererSprites)->Unit(benchmark::kMillisecond)->UseRealTime();

const char* const CASES[] = {"KitSprites", "KitSpritesStage", "KitSpritesStageEveryState", "FloorSprites",
                             "SdlRendererSprites"};

std::string ThreadCount()
{
    const char* threads = getenv("LP_NUM_THREADS");
    return threads && *threads ? threads : "default";
}

std::string LoadAverage()
{
    char text[64] = {};
    FILE* file = fopen("/proc/loadavg", "r");
    if (!file) return "?";
    if (!fgets(text, sizeof text, file)) text[0] = 0;
    fclose(file);
    // The 1, 5 and 15 minute averages.
    std::string load(text);
    size_t end = 0;
    for (int field = 0; field < 3 && end != std::string::npos; ++field) end = load.find(' ', end + (field ? 1 : 0));
    return load.substr(0, end);
}

// Counts the pixels where two frames differ, and the largest difference of
// one channel among them.
std::string CompareFrames(const KitImage& a, const KitImage& b)
{
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return "sizes differ";
    int differing = 0;
    int largest = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        if (a.pixels[i] == b.pixels[i]) continue;
        differing += 1;
        for (int shift = 0; shift < 24; shift += 8) {
            int d = std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) -
                             static_cast<int>((b.pixels[i] >> shift) & 0xFF));
            largest = std::max(largest, d);
        }
    }
    char text[96];
    snprintf(text, sizeof text, "%d pixels differ (largest channel difference %d)", differing, largest);
    return text;
}

// Keeps each benchmark's real and CPU times per frame for the closing
// table. On a software rasteriser the real time is the rasteriser's; the
// CPU time of the drawing thread is what batching saves; the CPU time of
// every thread ("all CPU") is the work of the whole frame, which other
// work on the machine stretches much less than the real time.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions the median stands for the benchmark.
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median) {
                auto all = run.counters.find("allCpuMs");
                times_[run.run_name.function_name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime(),
                                                      all != run.counters.end() ? all->second.value : 0.0};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The closing table; each row also goes out as a "row:" line that a run
    // over several thread counts gathers.
    void PrintTable() const
    {
        auto floor = times_.find("FloorSprites");
        auto sdl = times_.find("SdlRendererSprites");
        double floorReal = floor != times_.end() ? floor->second.real : 0;
        printf("\nLP_NUM_THREADS %s, %ld CPUs, load %s\n", ThreadCount().c_str(), sysconf(_SC_NPROCESSORS_ONLN),
               LoadAverage().c_str());
        printf("%-26s %10s %10s %12s %12s %12s\n", "case", "real ms", "CPU ms", "all CPU ms", "/ floor", "SDL / case");
        for (const char* name : CASES) {
            auto it = times_.find(name);
            if (it == times_.end()) continue;
            double real = it->second.real;
            double toFloor = floorReal > 0 ? real / floorReal : 0;
            double sdlOver = sdl != times_.end() && real > 0 ? sdl->second.real / real : 0;
            printf("%-26s %10.3f %10.3f %12.3f %11.2fx %11.2fx\n", name, real, it->second.cpu, it->second.allCpu,
                   toFloor, sdlOver);
            printf("row: %s %s %.3f %.3f %.3f %.3f %.3f\n", ThreadCount().c_str(), name, real, it->second.cpu,
                   it->second.allCpu, toFloor, sdlOver);
        }
        auto kit = LastFrames.find("KitSprites");
        for (const char* name : {"KitSpritesStage", "KitSpritesStageEveryState", "FloorSprites"}) {
            auto other = LastFrames.find(name);
            if (kit == LastFrames.end() || other == LastFrames.end()) continue;
            printf("%s against KitSprites: %s\n", name, CompareFrames(kit->second, other->second).c_str());
        }
    }

private:
    struct Times {
        double real = 0;
        double cpu = 0;
        double allCpu = 0;
    };
    std::map<std::string, Times> times_;
};

// Runs this program once per thread count with the other arguments and
// prints the rows of every run together.
int RunThreadCounts(const std::string& counts, int argc, char** argv)
{
    std::string arguments;
    for (int i = 1; i < argc; ++i) {
        if (strncmp(argv[i], "--thread_counts=", 16) == 0) continue;
        arguments += " '" + std::string(argv[i]) + "'";
    }
    // The program's own path (the child's shell has its own /proc/self).
    char path[4096] = {};
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return 1;
    std::string self(path, static_cast<size_t>(length));
    std::vector<std::string> rows;
    size_t start = 0;
    while (start <= counts.size()) {
        size_t end = counts.find(',', start);
        std::string count = counts.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? counts.size() + 1 : end + 1;
        if (count.empty()) continue;
        if (count == "default") {
            unsetenv("LP_NUM_THREADS");
        } else {
            setenv("LP_NUM_THREADS", count.c_str(), 1);
        }
        std::string command = "'" + self + "'" + arguments;
        FILE* child = popen(command.c_str(), "r");
        if (!child) return 1;
        char line[512];
        while (fgets(line, sizeof line, child)) {
            fputs(line, stdout);
            if (strncmp(line, "row: ", 5) == 0) rows.push_back(line + 5);
        }
        if (pclose(child) != 0) return 1;
    }
    printf("\n%ld CPUs, load %s at the end\n", sysconf(_SC_NPROCESSORS_ONLN), LoadAverage().c_str());
    printf("%-8s %-26s %10s %10s %12s %12s %12s\n", "threads", "case", "real ms", "CPU ms", "all CPU ms", "/ floor",
           "SDL / case");
    for (const std::string& row : rows) {
        char threads[32] = {};
        char name[64] = {};
        double real = 0;
        double cpu = 0;
        double allCpu = 0;
        double toFloor = 0;
        double sdlOver = 0;
        if (sscanf(row.c_str(), "%31s %63s %lf %lf %lf %lf %lf", threads, name, &real, &cpu, &allCpu, &toFloor,
                   &sdlOver) != 7) {
            continue;
        }
        printf("%-8s %-26s %10.3f %10.3f %12.3f %11.2fx %11.2fx\n", threads, name, real, cpu, allCpu, toFloor, sdlOver);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (int i = 1; i < argc; ++i) {
        if (strncmp(argv[i], "--thread_counts=", 16) == 0) return RunThreadCounts(argv[i] + 16, argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    benchmark::Shutdown();
    return 0;
}
