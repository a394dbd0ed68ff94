// Builds LAG archives for tests: raw and LZSS-compressed entries in the
// four pixel layouts, and damaged ones (any header field, any stored bytes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The LZSS coding the reader decodes: 4096-byte ring cleared to zeros,
// write position from 0xFF0, a flag byte per eight items (bit 1 literal,
// bit 0 a reference b1 = position low byte, b2 = position high nibble << 4
// | length - 3). Greedy longest match, overlapping matches included.
std::vector<uint8_t> LzssEncode(const std::vector<uint8_t>& data);

// Pixels in the stored layouts, channels given in the order blue, green,
// red, alpha.
std::vector<uint8_t> LagPixel16(uint32_t blue, uint32_t green, uint32_t red, uint32_t alpha);
std::vector<uint8_t> LagPixel32(uint8_t blue, uint8_t green, uint8_t red, uint8_t alpha);
std::vector<uint8_t> LagPixel64(uint16_t blue, uint16_t green, uint16_t red, uint16_t alpha);
std::vector<uint8_t> LagPixel128(float blue, float green, float red, float alpha);

class LagWriter {
public:
    // Bytes 4..7 of the file, never read by the reader.
    LagWriter& Reserved(const uint8_t bytes[4]);
    // The whole 8-byte file head, to damage the magic.
    LagWriter& Head(const std::vector<uint8_t>& head);

    // An entry stored as given (formats 0..3): storedSize = data size.
    LagWriter& AddRaw(const std::string& name, int32_t width, int32_t height, int32_t format,
                      const std::vector<uint8_t>& data);
    // An entry whose data is LzssEncode(pixels), format 4..7.
    LagWriter& AddLzss(const std::string& name, int32_t width, int32_t height, int32_t format,
                       const std::vector<uint8_t>& pixels);
    // Any header: the name's first 16 bytes go into the field (no zero byte
    // when it has 16 or more), then the four fields as given and the bytes.
    LagWriter& AddEntry(const std::string& name, uint32_t width, uint32_t height, uint32_t format, uint32_t storedSize,
                        const std::vector<uint8_t>& data);
    // Bytes appended after the last entry (a header cut short, say).
    LagWriter& Tail(const std::vector<uint8_t>& bytes);

    std::vector<uint8_t> Bytes() const;

private:
    std::vector<uint8_t> head_ = {'L', 'A', 'G', 0, 0, 0, 0, 0};
    std::vector<uint8_t> body_;
};
