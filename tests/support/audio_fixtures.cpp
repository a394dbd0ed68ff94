/*
 * Builds WAV and Ogg Vorbis files in memory as byte vectors. The WAV side appends little-endian
 * fields to a growing vector: format records and samples become chunk bodies, and the builder
 * collects the chunks and puts the RIFF header in front at the end. The Ogg side drives libvorbis
 * from samples to packets and libogg from packets to pages, feeding blocks until the page marked
 * as the last comes out.
 */
#include "support/audio_fixtures.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// Only the low 16 bits are kept, low byte first whatever the host's order: 0x1234 becomes 34 12.
void PutU16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8 & 0xFF));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// Copies exactly four characters without a terminator, so the trailing space of "fmt " counts.
void PutId(std::vector<uint8_t>& out, const char id[4])
{
    out.insert(out.end(), id, id + 4);
}

}  // namespace

std::vector<uint8_t> PcmFormatRecord(int channels, int rate, int bits, uint16_t tag)
{
    std::vector<uint8_t> out;
    // Bytes per frame over all channels: stereo at 16 bits gives 4, and at 22050 Hz a byte rate of
    // 88200.
    uint32_t block = static_cast<uint32_t>(channels * bits / 8);
    PutU16(out, tag);
    PutU16(out, static_cast<uint32_t>(channels));
    PutU32(out, static_cast<uint32_t>(rate));
    PutU32(out, static_cast<uint32_t>(rate) * block);
    PutU16(out, block);
    PutU16(out, static_cast<uint32_t>(bits));
    return out;
}

std::vector<uint8_t> PcmFormatBlock(int channels, int rate, int bits)
{
    std::vector<uint8_t> out = PcmFormatRecord(channels, rate, bits);
    PutU16(out, 0);
    return out;
}

std::vector<uint8_t> ExtensibleFormatRecord(int channels, int rate, int bits, int validBits, bool pcm)
{
    std::vector<uint8_t> out = PcmFormatRecord(channels, rate, bits, 0xFFFE);
    // The extra size counts what follows it: 2 bytes of valid bits, 4 of speaker mask and 16 of
    // sub-format. The record is 40 bytes in all.
    PutU16(out, 22);
    PutU16(out, static_cast<uint32_t>(validBits));
    PutU32(out, channels == 1 ? 0x4 : 0x3);  // front centre / front left + right
    // KSDATAFORMAT_SUBTYPE_PCM or _IEEE_FLOAT.
    const uint8_t guid[16] = {static_cast<uint8_t>(pcm ? 0x01 : 0x03),
                              0x00,
                              0x00,
                              0x00,
                              0x00,
                              0x00,
                              0x10,
                              0x00,
                              0x80,
                              0x00,
                              0x00,
                              0xAA,
                              0x00,
                              0x38,
                              0x9B,
                              0x71};
    out.insert(out.end(), guid, guid + 16);
    return out;
}

WaveBuilder& WaveBuilder::Chunk(const char id[4], const std::vector<uint8_t>& body, int64_t declaredSize)
{
    PutId(chunks_, id);
    PutU32(chunks_, static_cast<uint32_t>(declaredSize >= 0 ? declaredSize : static_cast<int64_t>(body.size())));
    chunks_.insert(chunks_.end(), body.begin(), body.end());
    // The pad byte is not part of the written size: a 3-byte body is stored as size 3 followed by
    // four bytes.
    if (declaredSize < 0 && body.size() % 2 == 1) chunks_.push_back(0);
    return *this;
}

WaveBuilder& WaveBuilder::FormSize(uint32_t size)
{
    // The 64-bit signed field holds every 32-bit size, even 0xFFFFFFFF, apart from the -1 that
    // means unset.
    formSize_ = size;
    return *this;
}

std::vector<uint8_t> WaveBuilder::Bytes() const
{
    std::vector<uint8_t> out;
    PutId(out, "RIFF");
    // The 4 counts the "WAVE" id; the form's own id and size field are left out, so the value is
    // the file length less 8.
    PutU32(out, formSize_ >= 0 ? static_cast<uint32_t>(formSize_) : static_cast<uint32_t>(4 + chunks_.size()));
    PutId(out, "WAVE");
    out.insert(out.end(), chunks_.begin(), chunks_.end());
    return out;
}

std::vector<uint8_t> ToneSamples(int channels, int rate, int bits, double seconds, double hertz, double level)
{
    std::vector<uint8_t> out;
    int frames = static_cast<int>(seconds * rate);
    for (int i = 0; i < frames; ++i) {
        double value = level * std::sin(2.0 * M_PI * hertz * i / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                // 8-bit samples are unsigned with silence at 128; a level of 1 spans 1 to 255.
                out.push_back(static_cast<uint8_t>(std::lround(128 + value * 127)));
            } else if (bits == 16) {
                PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(value * 32767))));
            } else {
                // The factor must be a double: as a float it would round up to 2147483648, one
                // past the largest sample.
                PutU32(out, static_cast<uint32_t>(static_cast<int32_t>(std::lround(value * 2147483647.0))));
            }
        }
    }
    return out;
}

std::vector<uint8_t> ToneWave(int channels, int rate, int bits, double seconds, double hertz)
{
    return WaveBuilder()
        .Chunk("fmt ", PcmFormatRecord(channels, rate, bits))
        .Chunk("data", ToneSamples(channels, rate, bits, seconds, hertz))
        .Bytes();
}

std::vector<uint8_t> ToneOgg(int channels, int rate, double seconds, double hertz, double level)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.1f) != 0) {
        // Only the info structure exists at this point, so it is all there is to release before
        // throwing.
        vorbis_info_clear(&info);
        throw std::runtime_error("vorbis_encode_init_vbr failed");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::vector<uint8_t> out;
    // A page points into memory owned by the stream, so its bytes are copied out before the next
    // libogg call.
    auto emit = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing forces the headers out without waiting for a full page, so that audio starts on a
    // fresh page as Vorbis requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) emit(page);

    int frames = static_cast<int>(seconds * rate);
    int done = 0;
    bool ended = false;
    while (!ended) {
        // 33075 frames go in as 32 blocks of 1024 and one of 307; the next pass finds 0 left and
        // signals the end.
        int count = std::min(1024, frames - done);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, count);
            for (int i = 0; i < count; ++i) {
                // The phase runs on from the frames already done, so there is no jump between
                // blocks.
                float value = static_cast<float>(level * std::sin(2.0 * M_PI * hertz * (done + i) / rate));
                for (int c = 0; c < channels; ++c) buffer[c][i] = value;
            }
            vorbis_analysis_wrote(&dsp, count);
            done += count;
        } else {
            // Without this call no packet would carry the end mark and the outer loop would not
            // finish.
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
        }
        // The encoder looks ahead, so one write may yield no block or several.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                // Pages come out as they fill; the packet with the end mark also pushes out the
                // last, partly filled one.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    emit(page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }
    // The block goes before the encoder state it belongs to, and the info goes last because that
    // state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
