/*
 * Builds archive images in memory for tests. The writer keeps a head and a body: entries and loose
 * bytes join the body in call order, and Bytes puts the head in front. Compressed entries pass
 * through the raw path, which passes through AddEntry with the true data size. Integers are
 * written low byte first whatever the host's byte order.
 */
#include "support/lag_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

void AppendU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void AppendU16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

// Greedy encoder over a 4096-byte ring that starts zeroed, with writing from 4080. Each flag byte
// leads up to eight items, lowest bit first: a set bit is a literal, a clear one a two-byte
// reference. Empty input gives empty output.
std::vector<uint8_t> LzssEncode(const std::vector<uint8_t>& data)
{
    constexpr int ringSize = 4096;
    constexpr int mask = ringSize - 1;
    uint8_t ring[ringSize] = {};
    int r = ringSize - 16;
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < data.size()) {
        // An index, not a pointer, since the pushes below may move the buffer.
        size_t flagAt = out.size();
        out.push_back(0);
        uint8_t flags = 0;
        for (int bit = 0; bit < 8 && i < data.size(); ++bit) {
            // The length field has four bits and holds length minus 3, so a reference spans 3 to
            // 18 bytes.
            int maxLength = static_cast<int>(std::min<size_t>(18, data.size() - i));
            int bestLength = 0;
            int bestPosition = 0;
            for (int p = 0; p < ringSize && maxLength >= 3; ++p) {
                int length = 0;
                while (length < maxLength) {
                    // The decoder fetches ring[(p + length) & mask] after it
                    // has written `length` bytes of this reference from r on.
                    int q = (p + length) & mask;
                    int written = (q - r) & mask;
                    // This lets a reference overlap its own output. Five bytes 0x41 become a
                    // literal at 4080 and a reference to 4080 of length 4, whose later bytes
                    // repeat those it has just written: 01 41 F0 F1.
                    uint8_t c = written < length ? data[i + written] : ring[q];
                    if (c != data[i + length]) break;
                    ++length;
                }
                if (length > bestLength) {
                    bestLength = length;
                    bestPosition = p;
                    if (length == maxLength) break;
                }
            }
            if (bestLength >= 3) {
                out.push_back(static_cast<uint8_t>(bestPosition & 0xFF));
                // The position's upper four bits share this byte with the length: 4080 is 0xFF0,
                // so length 4 gives F0, then F1.
                out.push_back(static_cast<uint8_t>(((bestPosition >> 4) & 0xF0) | (bestLength - 3)));
                // The ring must advance exactly as the decoder's will, or later references would
                // point at other bytes.
                for (int k = 0; k < bestLength; ++k) {
                    ring[r] = data[i + k];
                    r = (r + 1) & mask;
                }
                i += static_cast<size_t>(bestLength);
            } else {
                flags = static_cast<uint8_t>(flags | 1 << bit);
                out.push_back(data[i]);
                ring[r] = data[i];
                r = (r + 1) & mask;
                ++i;
            }
        }
        out[flagAt] = flags;
    }
    return out;
}

std::vector<uint8_t> LagPixel16(uint32_t blue, uint32_t green, uint32_t red, uint32_t alpha)
{
    std::vector<uint8_t> out;
    // Blue takes the top nibble: the values 1, 2, 3, 4 make 0x1234, stored as 34 12.
    AppendU16(out, (blue & 0xF) << 12 | (green & 0xF) << 8 | (red & 0xF) << 4 | (alpha & 0xF));
    return out;
}

std::vector<uint8_t> LagPixel32(uint8_t blue, uint8_t green, uint8_t red, uint8_t alpha)
{
    return {blue, green, red, alpha};
}

std::vector<uint8_t> LagPixel64(uint16_t blue, uint16_t green, uint16_t red, uint16_t alpha)
{
    std::vector<uint8_t> out;
    for (uint16_t v : {blue, green, red, alpha}) AppendU16(out, v);
    return out;
}

std::vector<uint8_t> LagPixel128(float blue, float green, float red, float alpha)
{
    std::vector<uint8_t> out;
    for (float v : {blue, green, red, alpha}) AppendU32(out, std::bit_cast<uint32_t>(v));
    return out;
}

LagWriter& LagWriter::Reserved(const uint8_t bytes[4])
{
    // Overwrites head bytes 4 to 7, so the head must hold at least eight; a later Head call
    // replaces them.
    std::copy(bytes, bytes + 4, head_.begin() + 4);
    return *this;
}

LagWriter& LagWriter::Head(const std::vector<uint8_t>& head)
{
    head_ = head;
    return *this;
}

LagWriter& LagWriter::AddRaw(const std::string& name, int32_t width, int32_t height, int32_t format,
                             const std::vector<uint8_t>& data)
{
    return AddEntry(name, static_cast<uint32_t>(width), static_cast<uint32_t>(height), static_cast<uint32_t>(format),
                    static_cast<uint32_t>(data.size()), data);
}

LagWriter& LagWriter::AddLzss(const std::string& name, int32_t width, int32_t height, int32_t format,
                              const std::vector<uint8_t>& pixels)
{
    return AddRaw(name, width, height, format, LzssEncode(pixels));
}

LagWriter& LagWriter::AddEntry(const std::string& name, uint32_t width, uint32_t height, uint32_t format,
                               uint32_t storedSize, const std::vector<uint8_t>& data)
{
    // Short names are padded with zeros; longer ones are cut at 16 bytes, and a name of 16 or more
    // has no terminator.
    uint8_t field[16] = {};
    memcpy(field, name.data(), std::min<size_t>(name.size(), sizeof field));
    body_.insert(body_.end(), field, field + sizeof field);
    AppendU32(body_, width);
    AppendU32(body_, height);
    AppendU32(body_, format);
    // Written as given, without comparing it to the data, so an entry can state a size that does
    // not match.
    AppendU32(body_, storedSize);
    body_.insert(body_.end(), data.begin(), data.end());
    return *this;
}

LagWriter& LagWriter::Tail(const std::vector<uint8_t>& bytes)
{
    // Added without an entry header; entries added afterwards follow these bytes.
    body_.insert(body_.end(), bytes.begin(), bytes.end());
    return *this;
}

std::vector<uint8_t> LagWriter::Bytes() const
{
    std::vector<uint8_t> out = head_;
    out.insert(out.end(), body_.begin(), body_.end());
    return out;
}
