// The LAG image archive reader.
#include "shell/lag.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "shell/bytes.h"

static_assert(std::endian::native == std::endian::little, "pictures are written as little-endian words");

const char* const LAG_ERROR_LOAD = "Can't Load LAG File";
const char* const LAG_ERROR_MEMORY = "メモリ確保に失敗 空きメモリが不足している可能性があります";

namespace {

constexpr int LZSS_RING_SIZE = 4096;
constexpr int LZSS_RING_MASK = LZSS_RING_SIZE - 1;
constexpr int LZSS_START = LZSS_RING_SIZE - 16;

// One ring for every decode: the game loads from one place at a time.
uint8_t LzssRing[LZSS_RING_SIZE];

void Notify(KitProgressCallback callback)
{
    if (callback) callback();
}

// Bytes per pixel of a layout (format & 3).
constexpr int LayoutBytes[4] = {2, 4, 8, 16};
// Full value of an integer channel of a layout; the float layout has none.
constexpr uint32_t LayoutMax[4] = {15, 255, 65535, 0};

// The name held by a 16-byte field: up to its first zero byte, or all 16
// bytes when it has none.
bool NameFieldEquals(const uint8_t* field, const std::string& name)
{
    size_t length = 0;
    while (length < LAG_NAME_SIZE && field[length] != 0) ++length;
    return name.size() == length && memcmp(field, name.data(), length) == 0;
}

// One channel of a pixel: an integer of the layout's range or a float.
struct Channel {
    uint32_t value = 0;
    float real = 0;
};

// Channels in the order blue, green, red, alpha.
void ReadPixel(int layout, const uint8_t* at, Channel channels[4])
{
    switch (layout) {
        case LAG_FORMAT_16: {
            uint32_t word = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8;
            channels[0].value = (word >> 12) & 0xF;
            channels[1].value = (word >> 8) & 0xF;
            channels[2].value = (word >> 4) & 0xF;
            channels[3].value = word & 0xF;
            break;
        }
        case LAG_FORMAT_32:
            for (int c = 0; c < 4; ++c) channels[c].value = at[c];
            break;
        case LAG_FORMAT_64:
            for (int c = 0; c < 4; ++c) {
                channels[c].value = static_cast<uint32_t>(at[2 * c]) | static_cast<uint32_t>(at[2 * c + 1]) << 8;
            }
            break;
        default:
            for (int c = 0; c < 4; ++c) channels[c].real = std::bit_cast<float>(GetU32(at + 4 * c));
            break;
    }
}

void WritePixel(int layout, uint8_t* at, const Channel channels[4])
{
    switch (layout) {
        case LAG_FORMAT_16: {
            uint32_t word = (channels[0].value & 0xF) << 12 | (channels[1].value & 0xF) << 8 |
                            (channels[2].value & 0xF) << 4 | (channels[3].value & 0xF);
            at[0] = static_cast<uint8_t>(word);
            at[1] = static_cast<uint8_t>(word >> 8);
            break;
        }
        case LAG_FORMAT_32:
            for (int c = 0; c < 4; ++c) at[c] = static_cast<uint8_t>(channels[c].value);
            break;
        case LAG_FORMAT_64:
            for (int c = 0; c < 4; ++c) {
                at[2 * c] = static_cast<uint8_t>(channels[c].value);
                at[2 * c + 1] = static_cast<uint8_t>(channels[c].value >> 8);
            }
            break;
        default:
            for (int c = 0; c < 4; ++c) {
                uint32_t bits = std::bit_cast<uint32_t>(channels[c].real);
                for (int b = 0; b < 4; ++b) at[4 * c + b] = static_cast<uint8_t>(bits >> (8 * b));
            }
            break;
    }
}

// The truncation of f * maxTarget, keeping the field's low bits. A value
// that is not a number or does not fit 32 bits gives 0 (the low bits of the
// "integer indefinite" an x86 conversion yields).
uint32_t FloatToField(float f, uint32_t maxTarget)
{
    double x = static_cast<double>(f) * maxTarget;
    if (!(x > -2147483649.0 && x < 2147483648.0)) return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(x)) & maxTarget;
}

void ConvertChannel(int from, int to, const Channel& in, Channel& out)
{
    bool fromFloat = from == LAG_FORMAT_128;
    bool toFloat = to == LAG_FORMAT_128;
    if (fromFloat && toFloat) {
        out.real = in.real;
    } else if (fromFloat) {
        out.value = FloatToField(in.real, LayoutMax[to]);
    } else if (toFloat) {
        float scale = 1.0f / static_cast<float>(LayoutMax[from]);
        out.real = static_cast<float>(static_cast<double>(in.value) * scale);
    } else {
        out.value = static_cast<uint32_t>(static_cast<uint64_t>(in.value) * LayoutMax[to] / LayoutMax[from]);
    }
}

}  // namespace

int64_t GetLagDecodedSize(int32_t width, int32_t height, int32_t format)
{
    if (format < 0 || format > 7) return 0;
    if (width <= 0 || height <= 0 || width > LAG_MAX_SIDE || height > LAG_MAX_SIDE) return 0;
    int64_t size = static_cast<int64_t>(width) * height * LayoutBytes[format & 3];
    return size <= LAG_MAX_DECODED_SIZE ? size : 0;
}

bool IsLagFormatCompressed(int32_t format)
{
    return format >= LAG_FORMAT_16_LZSS && format <= LAG_FORMAT_128_LZSS;
}

int DecodeLzss(const uint8_t* source, size_t sourceSize, uint8_t* destination, int64_t size,
               KitProgressCallback callback)
{
    if (size <= 0) return 0;
    memset(LzssRing, 0, sizeof LzssRing);
    int r = LZSS_START;
    uint32_t flags = 0;
    size_t in = 0;
    int64_t written = 0;
    uint32_t copied = 0;
    Notify(callback);
    for (;;) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            if (in >= sourceSize) return 0;
            flags = source[in++] | 0xFF00u;
        }
        if (flags & 1) {
            if (in >= sourceSize) return 0;
            uint8_t c = source[in++];
            destination[written++] = c;
            if (written == size) return 1;
            LzssRing[r] = c;
            r = (r + 1) & LZSS_RING_MASK;
        } else {
            if (sourceSize - in < 2) return 0;
            uint32_t b1 = source[in++];
            uint32_t b2 = source[in++];
            uint32_t position = b1 | (b2 & 0xF0) << 4;
            uint32_t length = (b2 & 0x0F) + 3;
            // Each byte enters the ring before the next is fetched, so an
            // overlapping reference repeats what it has just written.
            for (uint32_t k = 0; k < length; ++k) {
                uint8_t c = LzssRing[(position + k) & LZSS_RING_MASK];
                destination[written++] = c;
                if (written == size) return 1;
                LzssRing[r] = c;
                r = (r + 1) & LZSS_RING_MASK;
                if (++copied == 65536) {
                    copied = 0;
                    Notify(callback);
                }
            }
        }
        Notify(callback);
    }
}

void ConvertPixelFormat(int32_t width, int32_t height, int32_t sourceFormat, const uint8_t* source,
                        int32_t targetFormat, uint8_t* target, KitProgressCallback callback)
{
    if (sourceFormat < 0 || sourceFormat > 7 || targetFormat < 0 || targetFormat > 7) return;
    if (width <= 0 || height <= 0) return;
    int from = sourceFormat & 3;
    int to = targetFormat & 3;
    int64_t count = static_cast<int64_t>(width) * height;
    if (from == to && !callback) {
        memcpy(target, source, static_cast<size_t>(count * LayoutBytes[from]));
        return;
    }
    const int inStep = LayoutBytes[from];
    const int outStep = LayoutBytes[to];
    for (int64_t i = 0; i < count; ++i) {
        Channel in[4];
        Channel out[4];
        ReadPixel(from, source + i * inStep, in);
        for (int c = 0; c < 4; ++c) {
            if (from == to) {
                out[c] = in[c];
            } else {
                ConvertChannel(from, to, in[c], out[c]);
            }
        }
        WritePixel(to, target + i * outStep, out);
        if ((i + 1) % 2048 == 0) Notify(callback);
    }
}

int64_t ReadLagEntry(const char* archive, const char* name, int32_t& width, int32_t& height, uint8_t* data,
                     int64_t capacity, int32_t& format, KitProgressCallback callback)
{
    FILE* file = KitOpenFile(archive ? archive : "", "rb");
    if (!file) return 0;
    // The file's length bounds every skip and every read of stored bytes.
    int64_t fileSize = -1;
    if (fseek(file, 0, SEEK_END) == 0) fileSize = ftell(file);
    if (fileSize < 0 || fseek(file, 0, SEEK_SET) != 0) {
        fclose(file);
        return 0;
    }
    uint8_t magic[LAG_MAGIC_SIZE] = {};
    if (fread(magic, 1, sizeof magic, file) < 4 || memcmp(magic, "LAG", 4) != 0) {
        fclose(file);
        return 0;
    }
    const std::string wanted = name ? name : "";
    Notify(callback);
    for (;;) {
        uint8_t header[LAG_HEADER_SIZE] = {};
        if (fread(header, 1, sizeof header, file) < sizeof header) break;
        uint32_t storedSize = GetU32(header + LAG_STORED_SIZE_OFFSET);
        int64_t position = ftell(file);
        if (!NameFieldEquals(header, wanted)) {
            // A size pointing past the end of the file ends the scan.
            if (position < 0 || position + static_cast<int64_t>(storedSize) > fileSize ||
                fseek(file, static_cast<long>(position + storedSize), SEEK_SET) != 0) {
                break;
            }
            Notify(callback);
            continue;
        }
        width = static_cast<int32_t>(GetU32(header + LAG_WIDTH_OFFSET));
        height = static_cast<int32_t>(GetU32(header + LAG_HEIGHT_OFFSET));
        format = static_cast<int32_t>(GetU32(header + LAG_FORMAT_OFFSET));
        int64_t result = GetLagDecodedSize(width, height, format);
        Notify(callback);
        if (!data || result == 0) {
            fclose(file);
            return result;
        }
        int64_t readBytes = result < capacity ? result : capacity;
        if (IsLagFormatCompressed(format)) {
            // Only the stored bytes that the file really holds.
            int64_t held = fileSize - position;
            if (held > static_cast<int64_t>(storedSize)) held = storedSize;
            if (held < 0) held = 0;
            std::vector<uint8_t> packed(static_cast<size_t>(held));
            size_t got = fread(packed.data(), 1, packed.size(), file);
            Notify(callback);
            DecodeLzss(packed.data(), got, data, readBytes, nullptr);
        } else if (readBytes > 0) {
            // The decoded size, not storedSize; a short entry leaves zeros.
            size_t got = fread(data, 1, static_cast<size_t>(readBytes), file);
            (void)got;
        }
        Notify(callback);
        fclose(file);
        return result;
    }
    fclose(file);
    return 0;
}

const char* LoadImageFromLag(LagImage& image, const char* archive, const char* entry, KitProgressCallback callback)
{
    std::string name = entry ? entry : "";
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    // Archive paths are relative to the program's folder: the kit's file
    // layer resolves them there.
    int32_t width = 0;
    int32_t height = 0;
    int32_t format = 0;
    int64_t size = ReadLagEntry(archive, name.c_str(), width, height, nullptr, 0, format, callback);
    if (size == 0) return LAG_ERROR_LOAD;

    std::unique_ptr<uint8_t[]> decoded(new (std::nothrow) uint8_t[static_cast<size_t>(size)]());
    if (!decoded) return LAG_ERROR_MEMORY;
    Notify(callback);

    // The archive is opened and searched again; should it have changed in
    // between, the entry is refused rather than read into a wrong buffer.
    int32_t width2 = 0;
    int32_t height2 = 0;
    int32_t format2 = 0;
    int64_t size2 = ReadLagEntry(archive, name.c_str(), width2, height2, decoded.get(), size, format2, nullptr);
    if (size2 != size || width2 != width || height2 != height || format2 != format) return LAG_ERROR_LOAD;
    Notify(callback);

    std::vector<uint32_t> pixels;
    try {
        pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    } catch (const std::bad_alloc&) {
        return LAG_ERROR_MEMORY;
    }
    Notify(callback);

    ConvertPixelFormat(width, height, format, decoded.get(), LAG_FORMAT_32, reinterpret_cast<uint8_t*>(pixels.data()),
                       nullptr);
    Notify(callback);

    image.width = width;
    image.height = height;
    image.pitch = width * 4;
    image.pixels = std::move(pixels);
    return nullptr;
}
