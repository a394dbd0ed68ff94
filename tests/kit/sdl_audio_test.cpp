// The SDL2_mixer back end on SDL's dummy driver (plays into nothing) and on
// its disk driver (writes the mixed output to a file that the test reads).
#include "kit/gl/sdl_audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "kit/audio.h"
#include "kit/entry.h"
#include "support/audio_fixtures.h"
#include "support/temp_folder.h"

namespace {

// Waits until `done` holds; false after the time limit.
bool WaitFor(const std::function<bool()>& done, int limitMs = 10000)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

long FileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

KitSound MakeSound(const std::vector<uint8_t>& format, const std::vector<uint8_t>& sample)
{
    return CreateSoundBuffer(format.data(), format.size(), sample.data(), sample.size());
}

TEST(SdlAudio, WavesAndAnOggTrackPlayOnTheDummyDriver)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempFolder folder;
    KitBackends backends;
    backends.audio = CreateSdlAudioBackend();
    KitAttach(folder.Path(), std::move(backends));
    ASSERT_TRUE(OpenSoundDevice());
    ASSERT_TRUE(StartMusicPlayer());

    struct Wave {
        int channels, rate, bits;
    };
    const Wave waves[] = {{1, 11025, 8}, {2, 22050, 16}, {1, 44100, 16}, {2, 48000, 32}, {6, 32000, 16}};
    std::vector<KitSound> sounds;
    for (const Wave& w : waves) {
        KitSound sound =
            MakeSound(PcmFormatBlock(w.channels, w.rate, w.bits), ToneSamples(w.channels, w.rate, w.bits, 0.5));
        ASSERT_TRUE(sound) << w.channels << " " << w.rate << " " << w.bits;
        sounds.push_back(sound);
    }
    // More buffers than the mixer's first channel step, each on its own.
    std::vector<uint8_t> format = PcmFormatBlock(1, 22050, 16);
    std::vector<uint8_t> sample = ToneSamples(1, 22050, 16, 0.5);
    while (sounds.size() < 40) sounds.push_back(MakeSound(format, sample));
    for (KitSound sound : sounds) PlaySound(sound);
    EXPECT_EQ(Mix_Playing(-1), 40);
    PlaySound(sounds[0]);  // a restart keeps one channel
    EXPECT_EQ(Mix_Playing(-1), 40);
    StopSound(sounds[1]);
    Release(sounds[2]);
    EXPECT_EQ(Mix_Playing(-1), 38);

    folder.Write("bgm\\bgm01.ogg", ToneOgg(2, 44100, 0.2));
    EXPECT_FALSE(OpenMusic("bgm\\missing.ogg"));
    KitMusic music = OpenMusic("bgm\\BGM01.ogg");
    ASSERT_TRUE(music);
    PlayMusic(music);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    const std::pair<float, int> volumes[] = {{200, MIX_MAX_VOLUME}, {100, 64}, {4, 3}, {0, 0}};
    for (auto [volume, mixer] : volumes) {
        SetMusicVolume(music, volume);
        EXPECT_EQ(Mix_VolumeMusic(-1), mixer) << volume;
    }
    Release(music);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    KitDetach();
}

// The disk driver's output as 10 ms blocks: true where the block is loud.
std::vector<bool> LoudBlocks(const std::vector<uint8_t>& raw, int rate, int channels)
{
    const size_t frame = static_cast<size_t>(channels) * 2;
    const size_t block = static_cast<size_t>(rate / 100) * frame;
    std::vector<bool> loud;
    for (size_t at = 0; at + block <= raw.size(); at += block) {
        int peak = 0;
        for (size_t i = at; i < at + block; i += 2) {
            int value = static_cast<int16_t>(raw[i] | raw[i + 1] << 8);
            peak = std::max(peak, std::abs(value));
        }
        loud.push_back(peak > 2000);
    }
    return loud;
}

// Runs of equal blocks: (loud, length).
std::vector<std::pair<bool, int>> Runs(const std::vector<bool>& blocks)
{
    std::vector<std::pair<bool, int>> runs;
    for (bool b : blocks) {
        if (runs.empty() || runs.back().first != b) runs.emplace_back(b, 0);
        runs.back().second += 1;
    }
    return runs;
}

TEST(SdlAudio, DiskDriverHearsTheConvertedSampleAndTheRepeatingTrack)
{
    TempFolder folder;
    std::string output = folder.HostPath("mix.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "4", 1);  // ms per mix of about 23 ms: faster than real time
    KitBackends backends;
    backends.audio = CreateSdlAudioBackend();
    KitAttach(folder.Path(), std::move(backends));
    ASSERT_TRUE(OpenSoundDevice());
    ASSERT_TRUE(StartMusicPlayer());
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    ASSERT_EQ(format, AUDIO_S16LSB);
    const long bytesPerSecond = static_cast<long>(rate) * channels * 2;

    // A 0.1 s tone of 22050 Hz mono 16-bit, converted to the device format.
    KitSound tone = MakeSound(PcmFormatBlock(1, 22050, 16), ToneSamples(1, 22050, 16, 0.1));
    ASSERT_TRUE(tone);
    long before = FileSize(output);
    ASSERT_TRUE(WaitFor([&] { return FileSize(output) > before + bytesPerSecond / 10; }));
    PlaySound(tone);
    ASSERT_TRUE(WaitFor([] { return Mix_Playing(-1) == 0; }));
    before = FileSize(output);
    ASSERT_TRUE(WaitFor([&] { return FileSize(output) > before + bytesPerSecond / 5; }));

    // A 0.1 s track heard for half a second repeats; at volume 0 it is silent.
    folder.Write("bgm\\tone.ogg", ToneOgg(2, 44100, 0.1));
    KitMusic music = OpenMusic("bgm\\tone.ogg");
    ASSERT_TRUE(music);
    PlayMusic(music);
    before = FileSize(output);
    ASSERT_TRUE(WaitFor([&] { return FileSize(output) > before + bytesPerSecond / 2; }));
    SetMusicVolume(music, 0);
    before = FileSize(output);
    ASSERT_TRUE(WaitFor([&] { return FileSize(output) > before + bytesPerSecond / 2; }));
    KitDetach();

    std::vector<uint8_t> raw = folder.Read("mix.raw");
    std::vector<std::pair<bool, int>> runs = Runs(LoudBlocks(raw, rate, channels));
    // silence, the tone, silence, the track, silence
    ASSERT_GE(runs.size(), 5u);
    EXPECT_FALSE(runs[0].first);
    EXPECT_TRUE(runs[1].first);
    EXPECT_GE(runs[1].second, 10);  // 0.1 s over 10 ms blocks: 10, or 11 across block edges
    EXPECT_LE(runs[1].second, 11);
    EXPECT_FALSE(runs[2].first);
    EXPECT_GE(runs[2].second, 15);
    EXPECT_TRUE(runs[3].first);
    EXPECT_GE(runs[3].second, 40);  // far longer than the track
    EXPECT_FALSE(runs[4].first);
    EXPECT_GE(runs[4].second, 40);
    EXPECT_EQ(runs.size(), 5u);
}

}  // namespace
