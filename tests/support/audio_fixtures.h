// Fixture builders for sound files: RIFF WAVE images (well formed, or put
// together chunk by chunk to make broken ones) and Ogg Vorbis files encoded
// with libvorbisenc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The 16-byte PCM format record of a "fmt " chunk.
std::vector<uint8_t> PcmFormatRecord(int channels, int rate, int bits, uint16_t tag = 1);
// A wave-format block as the kit takes it: the PCM record, extra size 0.
std::vector<uint8_t> PcmFormatBlock(int channels, int rate, int bits);
// The "fmt " body of an extensible format (tag 0xFFFE, 22 extra bytes)
// with the PCM sub-format, or the IEEE float one when `pcm` is false.
std::vector<uint8_t> ExtensibleFormatRecord(int channels, int rate, int bits, int validBits, bool pcm = true);

// A RIFF "WAVE" file put together from chunks. Chunks are padded to an even
// size as they are added; the form's size is worked out unless set.
class WaveBuilder {
public:
    // Adds a chunk; `declaredSize` (when >= 0) is written instead of the
    // body's real size, and no padding is added then.
    WaveBuilder& Chunk(const char id[4], const std::vector<uint8_t>& body, int64_t declaredSize = -1);
    WaveBuilder& FormSize(uint32_t size);
    std::vector<uint8_t> Bytes() const;

private:
    std::vector<uint8_t> chunks_;
    int64_t formSize_ = -1;
};

// Interleaved samples of a sine tone at `level` of full scale, in the
// file's sample encoding (8-bit unsigned, 16/32-bit signed little endian).
std::vector<uint8_t> ToneSamples(int channels, int rate, int bits, double seconds, double hertz = 440.0,
                                 double level = 0.5);
// A plain PCM WAV file of a tone.
std::vector<uint8_t> ToneWave(int channels, int rate, int bits, double seconds, double hertz = 440.0);

// An Ogg Vorbis file of a tone (libvorbisenc, quality 0.1).
std::vector<uint8_t> ToneOgg(int channels, int rate, double seconds, double hertz = 440.0, double level = 0.5);
