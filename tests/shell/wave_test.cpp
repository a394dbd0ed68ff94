/*
 * Builds small wave files in memory, writes them one after another to a temporary folder and reads
 * them back with ReadWaveFile. A table pairs each file with the expected verdict, format block and
 * sample bytes. It covers plain and extensible formats, unusual chunk orders, and sizes that do
 * not fit the file.
 */
#include <gtest/gtest.h>

#include "shell/sound.h"
#include "support/audio_fixtures.h"
#include "support/headless_game.h"

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> list)
{
    return std::vector<uint8_t>(list);
}

// The first list is taken by value, so pcm16 can be extended for one case and still be whole for
// the next.
std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(WaveReader, ReadsFormatBlockAndSampleOrRefusesTheFile)
{
    std::vector<uint8_t> mono8 = ToneSamples(1, 11025, 8, 0.01);
    std::vector<uint8_t> stereo16 = ToneSamples(2, 22050, 16, 0.01);
    std::vector<uint8_t> pcm16 = PcmFormatRecord(2, 22050, 16);
    std::vector<uint8_t> extensible = ExtensibleFormatRecord(2, 44100, 16, 16);
    std::vector<uint8_t> odd = {1, 2, 3};
    struct Case {
        const char* label;
        std::vector<uint8_t> file;
        bool ok;
        // For PCM this is not a plain copy of the fmt chunk, hence the separate PcmFormatBlock. A
        // refused file expects both lists empty.
        std::vector<uint8_t> format;  // expected block
        std::vector<uint8_t> sample;
    };
    // Several sizes are chosen to miss by little. FormSize(4 + 8 + 16) covers the WAVE tag, the
    // fmt header and its 16 bytes, so the form ends just where the data chunk starts. The
    // truncated case claims two bytes more than follow. 0xFFFFFFF0 would wrap around if added to
    // an offset in 32 bits and then look small enough. The extra size of 40 has two bytes behind
    // it. A three-byte LIST chunk is followed by a pad byte in RIFF, which the search for fmt has
    // to step over.
    const Case cases[] = {
        {"PCM 8-bit mono", WaveBuilder().Chunk("fmt ", PcmFormatRecord(1, 11025, 8)).Chunk("data", mono8).Bytes(), true,
         PcmFormatBlock(1, 11025, 8), mono8},
        {"PCM 16-bit stereo", WaveBuilder().Chunk("fmt ", pcm16).Chunk("data", stereo16).Bytes(), true,
         PcmFormatBlock(2, 22050, 16), stereo16},
        {"extensible: extra bytes kept", WaveBuilder().Chunk("fmt ", extensible).Chunk("data", stereo16).Bytes(), true,
         extensible, stereo16},
        {"PCM with an 18-byte fmt: its extra size is not read",
         WaveBuilder().Chunk("fmt ", Concat(pcm16, Bytes({7, 0}))).Chunk("data", stereo16).Bytes(), true,
         PcmFormatBlock(2, 22050, 16), stereo16},
        {"odd-sized chunk before fmt, data found from the form's start",
         WaveBuilder().Chunk("data", stereo16).Chunk("LIST", odd).Chunk("fmt ", pcm16).Bytes(), true,
         PcmFormatBlock(2, 22050, 16), stereo16},
        {"empty data chunk",
         WaveBuilder().Chunk("fmt ", pcm16).Chunk("data", {}).Bytes(),
         true,
         PcmFormatBlock(2, 22050, 16),
         {}},
        {"form size past the end of the file",
         WaveBuilder().Chunk("fmt ", pcm16).Chunk("data", stereo16).FormSize(1000000).Bytes(), true,
         PcmFormatBlock(2, 22050, 16), stereo16},
        {"truncated data chunk",
         WaveBuilder().Chunk("fmt ", pcm16).Chunk("data", stereo16, static_cast<int64_t>(stereo16.size()) + 2).Bytes(),
         false,
         {},
         {}},
        {"data chunk size near 4 GiB",
         WaveBuilder().Chunk("fmt ", pcm16).Chunk("data", stereo16, 0xFFFFFFF0).Bytes(),
         false,
         {},
         {}},
        {"missing fmt", WaveBuilder().Chunk("data", stereo16).Bytes(), false, {}, {}},
        {"missing data", WaveBuilder().Chunk("fmt ", pcm16).Bytes(), false, {}, {}},
        {"fmt shorter than 16 bytes",
         WaveBuilder()
             .Chunk("fmt ", std::vector<uint8_t>(pcm16.begin(), pcm16.begin() + 14))
             .Chunk("data", stereo16)
             .Bytes(),
         false,
         {},
         {}},
        {"fmt running past the end of the file", WaveBuilder().Chunk("fmt ", pcm16, 64).Bytes(), false, {}, {}},
        {"non-PCM fmt without room for its extra size",
         WaveBuilder().Chunk("fmt ", PcmFormatRecord(1, 22050, 16, 3)).Chunk("data", stereo16).Bytes(),
         false,
         {},
         {}},
        {"extra size larger than the fmt chunk",
         WaveBuilder()
             .Chunk("fmt ", Concat(PcmFormatRecord(1, 22050, 16, 2), Bytes({40, 0, 1, 2})))
             .Chunk("data", stereo16)
             .Bytes(),
         false,
         {},
         {}},
        {"data beyond the form's declared end",
         WaveBuilder().Chunk("fmt ", pcm16).Chunk("data", stereo16).FormSize(4 + 8 + 16).Bytes(),
         false,
         {},
         {}},
        {"not a RIFF file",
         Concat(Bytes({'R', 'I', 'F', 'X', 4, 0, 0, 0}), Bytes({'W', 'A', 'V', 'E'})),
         false,
         {},
         {}},
        {"a RIFF form of another type",
         Concat(Bytes({'R', 'I', 'F', 'F', 4, 0, 0, 0}), Bytes({'A', 'V', 'I', ' '})),
         false,
         {},
         {}},
        {"shorter than a RIFF header", Bytes({'R', 'I', 'F', 'F', 4, 0}), false, {}, {}},
    };
    HeadlessKit kit;
    for (const Case& c : cases) {
        // The next case overwrites the same file. It is written under the game's backslash name
        // and read through the host path.
        kit.Folder().Write("se\\test.wav", c.file);
        WaveData wave;
        // The marker also shows that an accepted file replaces the old format and does not append
        // to it.
        wave.format = {9, 9};  // a refused file leaves nothing behind
        bool ok = ReadWaveFile(kit.Folder().HostPath("se/test.wav"), wave);
        EXPECT_EQ(ok, c.ok) << c.label;
        // Checked for refused files too: a reader that got through fmt and then failed on data
        // must not leave the format filled in.
        EXPECT_EQ(wave.format, c.format) << c.label;
        EXPECT_EQ(wave.sample, c.sample) << c.label;
    }
    WaveData wave;
    // A file that does not exist is an ordinary refusal, reported by the return value.
    EXPECT_FALSE(ReadWaveFile(kit.Folder().HostPath("se/none.wav"), wave));
}

}  // namespace
