// The sound-effect bank: the cost of loading the whole bank at start-up,
// and the game thread's cost of a frame that starts every sound effect
// (each id at most once a frame), on the headless back end and on
// SDL2_mixer (SDL's dummy driver unless SDL_AUDIODRIVER says otherwise).
// "frame_%" is the share of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "kit/entry.h"
#include "kit/gl/sdl_audio.h"
#include "shell/config.h"
#include "shell/sound.h"
#include "support/audio_fixtures.h"
#include "support/headless_game.h"

namespace {

// The bank's files: one second each, alternately 44.1 kHz 16-bit stereo
// (the device's own format) and 22.05 kHz 8-bit mono (converted).
void WriteBank(TempFolder& folder)
{
    std::vector<uint8_t> stereo = ToneWave(2, 44100, 16, 1.0);
    std::vector<uint8_t> mono = ToneWave(1, 22050, 8, 1.0);
    int i = 0;
    for (const SoundEffectDef& def : SoundEffectTable) {
        if (!def.file) continue;
        folder.Write(def.file + 1, (i++ % 2 == 0) ? stereo : mono);
    }
}

// Attaches the kit to the chosen audio back end in a folder holding the
// bank, for the lifetime of the object.
class BankKit {
public:
    explicit BankKit(bool sdl)
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::unique_ptr<AudioBackend> audio;
        if (sdl) {
            audio = CreateSdlAudioBackend();
        } else {
            auto headless = std::make_unique<HeadlessAudio>();
            headless->SetRecording(false);
            audio = std::move(headless);
        }
        WriteBank(folder_);
        KitBackends backends;
        backends.audio = std::move(audio);
        KitAttach(folder_.Path(), std::move(backends));
        SEBank = SEBankData{};
        ConfigRecord = DefaultConfigRecord();
    }
    ~BankKit() { KitDetach(); }

private:
    TempFolder folder_;
};

// Time per iteration as a percentage of a 60 Hz frame.
void SetFrameShare(benchmark::State& state, std::chrono::steady_clock::duration elapsed)
{
    double perIteration = std::chrono::duration<double>(elapsed).count() / static_cast<double>(state.iterations());
    state.counters["frame_%"] = perIteration * 60.0 * 100.0;
}

void BM_LoadSoundBank(benchmark::State& state)
{
    BankKit kit(state.range(0) != 0);
    for (auto _ : state) {
        LoadSoundBank();
        state.PauseTiming();
        if (!SEBank.available) {
            state.SkipWithError("no audio device");
            break;
        }
        ShutdownSound();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSoundBank)->ArgName("sdl")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FrameStartingEverySound(benchmark::State& state)
{
    BankKit kit(state.range(0) != 0);
    LoadSoundBank();
    if (!SEBank.available) {
        state.SkipWithError("no audio device");
        return;
    }
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        RearmSoundEffects();
        // Every id twice, as busy frames ask: the gate lets each start once.
        for (int pass = 0; pass < 2; ++pass) {
            for (int32_t id = 0; id < SE_ID_COUNT; ++id) PlaySE(id);
        }
    }
    SetFrameShare(state, std::chrono::steady_clock::now() - start);
    ShutdownSound();
}
BENCHMARK(BM_FrameStartingEverySound)->ArgName("sdl")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
