// StageDraw on the gl back end, one whole stage frame per iteration, with
// glFinish after it so that the rasteriser's work is counted too. The frame
// has every pool full (400 shots, 400 heavy shots, 500 particles, 300
// effects, 50 beams, 200 enemies, 30 popups), the whole HUD with the
// rival's gauge and a combo, and slow motion on (the screen copy before the
// clear and the afterimage over the HUD), over stage 1's forest, from
// generated sheets read
// through the game's LAG reader. Prints the time and the draw calls per
// frame beside the rasteriser's thread count (LP_NUM_THREADS), the CPU
// count and the load. The cases after the full frame fill one pool each
// over the same base frame (the flash, the cut-in, the heroine, the HUD,
// slow motion), so that a case's time less the base's is that layer's
// cost; the last two take slow motion and the HUD out of the base. Runs
// on the display-less SDL driver unless SDL_VIDEODRIVER names another.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "kit/gl/gl_internal.h"
#include "kit/kit.h"
#include "shell/fade.h"
#include "shell/main.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/stage_draw.h"
#include "stage/stage_scene.h"
#include "support/gl_kit.h"
#include "support/stage_sheets.h"

namespace {

// The first frames compile the rasteriser's shader variants.
constexpr int WARM_UP_FRAMES = 3;

std::string ThreadCount()
{
    const char* threads = std::getenv("LP_NUM_THREADS");
    return threads && *threads ? threads : "default";
}

std::string LoadAverage()
{
    char text[64] = {};
    FILE* file = std::fopen("/proc/loadavg", "r");
    if (!file) return "?";
    if (!std::fgets(text, sizeof text, file)) text[0] = 0;
    std::fclose(file);
    std::string load(text);
    // The 1, 5 and 15 minute averages.
    size_t end = 0;
    for (int field = 0; field < 3 && end != std::string::npos; ++field) end = load.find(' ', end + (field ? 1 : 0));
    return load.substr(0, end);
}

struct FrameCase {
    const char* name;
    BusyStageSize size;
    uint8_t slowMotion = 1;
    int32_t phase = STAGE_PHASE_WAVES;
};

const FrameCase FRAME_CASES[] = {
    {"full", FULL_STAGE},
    {"base", {0, 0, 0, 0, 0, 0, 0}},
    {"400 shots", {400, 0, 0, 0, 0, 0, 0}},
    {"400 heavy shots", {0, 400, 0, 0, 0, 0, 0}},
    {"500 particles", {0, 0, 500, 0, 0, 0, 0}},
    {"300 effects", {0, 0, 0, 300, 0, 0, 0}},
    {"50 beams", {0, 0, 0, 0, 50, 0, 0}},
    {"200 enemies", {0, 0, 0, 0, 0, 200, 0}},
    {"30 popups", {0, 0, 0, 0, 0, 0, 30}},
    // The base less the copy and the afterimage, and less the HUD (phase 9
    // draws none).
    {"base, no slow motion", {0, 0, 0, 0, 0, 0, 0}, 0},
    {"base, no HUD", {0, 0, 0, 0, 0, 0, 0}, 1, STAGE_PHASE_OPENING_TALK},
};

void StageFrame(benchmark::State& state)
{
    const FrameCase& c = FRAME_CASES[state.range(0)];
    GlKit kit;
    if (!kit.IsOpen()) {
        state.SkipWithError("the gl back end does not open");
        return;
    }
    WriteStageSheets(kit.Folder());
    SetImageLoader(LoadKitImage);
    LoadFadeTexture();
    PlayerState.weaponA = WEAPON_BEAM_RIFLE;
    PlayerState.weaponB = WEAPON_SWORD;
    StageIndex = 0;
    GameMode = MODE_PRACTICE;
    StageInit();
    FillBusyStage(c.size);
    StageUpdateRan = 1;  // the forest scrolls on as in play
    FadeState.mode = FADE_NONE;
    SetSlowMotion(c.slowMotion);
    StagePhase = c.phase;
    auto frame = []() {
        StageDraw();
        glFinish();
    };
    for (int i = 0; i < WARM_UP_FRAMES; ++i) frame();
    GlResetStats();
    for (auto _ : state) frame();
    const double frames = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["drawCalls/frame"] = static_cast<double>(GlGetStats().drawCalls) / frames;
    state.counters["quads/frame"] = static_cast<double>(GlGetStats().quads) / frames;
    state.SetLabel(std::string(c.name) + "; LP_NUM_THREADS " + ThreadCount() + ", " +
                   std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " CPUs, load " + LoadAverage());
    StageRelease();
}

BENCHMARK(StageFrame)
    ->DenseRange(0, static_cast<int>(std::size(FRAME_CASES)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
