// Any bytes as a sound-effect file: read by the WAV reader, checked by the
// kit and loaded into the bank on the headless audio back end.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz_folder.h"
#include "kit/audio_backend.h"
#include "kit/entry.h"
#include "kit/headless/headless_audio.h"
#include "shell/sound.h"

namespace {

void Put(std::vector<uint8_t>& out, const char* text)
{
    out.insert(out.end(), text, text + 4);
}

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A RIFF WAVE image with a "fmt " body and some sample bytes.
std::vector<uint8_t> Wave(const std::vector<uint8_t>& fmt, size_t samples)
{
    std::vector<uint8_t> out;
    Put(out, "RIFF");
    PutLe(out, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + samples), 4);
    Put(out, "WAVE");
    Put(out, "fmt ");
    PutLe(out, static_cast<uint32_t>(fmt.size()), 4);
    out.insert(out.end(), fmt.begin(), fmt.end());
    Put(out, "data");
    PutLe(out, static_cast<uint32_t>(samples), 4);
    for (size_t i = 0; i < samples; ++i) out.push_back(static_cast<uint8_t>(i * 37));
    return out;
}

std::vector<uint8_t> Fmt(uint16_t tag, int channels, int rate, int bits)
{
    std::vector<uint8_t> out;
    PutLe(out, tag, 2);
    PutLe(out, static_cast<uint32_t>(channels), 2);
    PutLe(out, static_cast<uint32_t>(rate), 4);
    PutLe(out, static_cast<uint32_t>(rate * channels * bits / 8), 4);
    PutLe(out, static_cast<uint32_t>(channels * bits / 8), 2);
    PutLe(out, static_cast<uint32_t>(bits), 2);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    std::vector<uint8_t> extensible = Fmt(0xFFFE, 2, 44100, 16);
    PutLe(extensible, 22, 2);
    PutLe(extensible, 16, 2);
    PutLe(extensible, 3, 4);
    const uint8_t pcm[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    extensible.insert(extensible.end(), pcm, pcm + 16);
    PlantSeeds(*argc, *argv, {Wave(Fmt(1, 1, 11025, 8), 64), Wave(Fmt(1, 2, 22050, 16), 64), Wave(extensible, 64)});
    EnterFuzzFolder();
    auto audio = std::make_unique<HeadlessAudio>();
    audio->SetRecording(false);
    KitBackends backends;
    backends.audio = std::move(audio);
    KitAttach(".", std::move(backends));
    LoadSoundBank();  // no file of the table here: an empty bank
    if (!SEBank.available) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WaveData wave;
    if (ParseWaveFile(data, size, wave)) {
        // The block is the 16-byte record, its extra size and that many bytes.
        if (wave.format.size() < 18) abort();
        if (wave.format.size() != 18u + (wave.format[16] | wave.format[17] << 8)) abort();
        if (wave.sample.size() > size) abort();
        KitPcmFormat pcm;
        KitParseWaveFormat(wave.format.data(), wave.format.size(), pcm);
    }
    WriteFuzzFile("test.wav", data, size);
    int32_t slot = LoadSE("\\test.wav", 2);
    if (slot != SE_NO_SLOT) {
        if (SEBank.slots[slot].bufferCount != 2) abort();
        FreeSoundSlot(slot);
    }
    if (SEBank.slots[0].inUse) abort();  // every load leaves the bank empty again
    return 0;
}
