// One frame of 2000 rotated, alpha-blended 32 x 32 sprites from one texture:
// through the kit on the gl back end, and through SDL2's own 2D renderer
// (SDL_RenderCopyEx) in a window of its own. Each frame is cleared,
// drawn, presented and finished (glFinish) so that the device's work is
// counted too. Prints both times and their ratios. Runs on the display-less
// SDL driver unless SDL_VIDEODRIVER names another.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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
        sprite.x = static_cast<int>(next() % (640 - SPRITE_SIZE));
        sprite.y = static_cast<int>(next() % (480 - SPRITE_SIZE));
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

void KitSprites(benchmark::State& state)
{
    GlKit kit;
    if (!kit.IsOpen()) {
        state.SkipWithError("the gl back end does not open");
        return;
    }
    SetImageLoader(SpriteImage);
    KitTexture texture = CreateTexture("bench", "sprite", 1, nullptr);
    std::vector<Sprite> sprites = MakeSprites();
    SetRenderState(KIT_RS_ALPHABLENDENABLE, 1);
    SetRenderState(KIT_RS_ZENABLE, 0);
    GlResetStats();
    for (auto _ : state) {
        if (!BeginScene()) continue;
        ClearTarget(0xFF000000u);
        ClearDepth(1.0f);
        for (const Sprite& s : sprites) {
            DrawRotate(texture, KitRect{s.x, s.y, s.x + SPRITE_SIZE, s.y + SPRITE_SIZE}, 0.0f,
                       KitRect{0, 0, SPRITE_SIZE, SPRITE_SIZE}, s.angle, SPRITE_COLOR, KIT_BLEND_ALPHA);
        }
        EndScene();
        Present();
        glFinish();
    }
    state.counters["drawCalls/frame"] =
        static_cast<double>(GlGetStats().drawCalls) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    Release(texture);
}

void SdlRendererSprites(benchmark::State& state)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window =
        SDL_CreateWindow("sdl renderer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480, 0);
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
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Sprite& s : sprites) {
            SDL_Rect destination{s.x, s.y, SPRITE_SIZE, SPRITE_SIZE};
            SDL_RenderCopyEx(renderer, texture, &source, &destination, s.angle * (360.0 / KIT_ANGLE_TURN), nullptr,
                             SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer);
        if (usesGl) glFinish();
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

BENCHMARK(KitSprites)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SdlRendererSprites)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each benchmark's real and CPU time per frame for the closing
// ratios. On a software rasteriser the real time is the rasteriser's; the
// CPU time of the drawing thread is what batching saves.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions the median stands for the benchmark.
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median) {
                times_[run.run_name.function_name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio() const
    {
        auto kit = times_.find("KitSprites");
        auto sdl = times_.find("SdlRendererSprites");
        if (kit == times_.end() || sdl == times_.end() || kit->second.real <= 0 || kit->second.cpu <= 0) return;
        printf("per frame: kit %.3f ms (CPU %.3f ms), SDL renderer %.3f ms (CPU %.3f ms)\n", kit->second.real,
               kit->second.cpu, sdl->second.real, sdl->second.cpu);
        printf("SDL renderer / kit: %.2fx the time, %.2fx the CPU time\n", sdl->second.real / kit->second.real,
               sdl->second.cpu / kit->second.cpu);
    }

private:
    struct Times {
        double real = 0;
        double cpu = 0;
    };
    std::map<std::string, Times> times_;
};

}  // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}
