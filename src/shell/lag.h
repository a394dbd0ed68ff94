// The LAG image archive reader. An archive is the magic "LAG" and a zero
// byte, four bytes nobody reads, then entries back to back: a 32-byte
// header (16-byte name, width, height, format, storedSize; little-endian)
// followed by storedSize data bytes, raw or LZSS-compressed, in one of four
// pixel layouts. The reader hands back 32-bit pictures (blue, green, red,
// alpha bytes; rows top down, no padding).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/kit.h"

// Header field offsets within an entry header.
constexpr int LAG_MAGIC_SIZE = 8;
constexpr int LAG_NAME_SIZE = 16;
constexpr int LAG_HEADER_SIZE = 32;
constexpr int LAG_WIDTH_OFFSET = 0x10;
constexpr int LAG_HEIGHT_OFFSET = 0x14;
constexpr int LAG_FORMAT_OFFSET = 0x18;
constexpr int LAG_STORED_SIZE_OFFSET = 0x1C;

// An entry larger than this is taken for a damaged header and refused: no
// picture of the game exceeds 1024 x 1024, and a damaged header must not
// make the reader allocate and fill gigabytes.
constexpr int32_t LAG_MAX_SIDE = 4096;
constexpr int64_t LAG_MAX_DECODED_SIZE = int64_t{64} << 20;  // 64 MiB

// Pixel layouts; 4..7 are the same layouts LZSS-compressed.
enum LagFormat : int32_t {
    LAG_FORMAT_16 = 0,   // u16: bits 0-3 alpha, 4-7 red, 8-11 green, 12-15 blue
    LAG_FORMAT_32 = 1,   // bytes blue, green, red, alpha
    LAG_FORMAT_64 = 2,   // u16 blue, green, red, alpha; 65535 is full
    LAG_FORMAT_128 = 3,  // f32 blue, green, red, alpha; 1.0 is full
    LAG_FORMAT_16_LZSS = 4,
    LAG_FORMAT_32_LZSS = 5,
    LAG_FORMAT_64_LZSS = 6,
    LAG_FORMAT_128_LZSS = 7,
};

// The two failure texts of LoadImageFromLag.
extern const char* const LAG_ERROR_LOAD;
extern const char* const LAG_ERROR_MEMORY;

struct LagImage {
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;             // bytes per row = width * 4
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, width * height of them
};

// Fills `image` from the named entry of the archive. The entry name is
// matched in lower case (only A-Z are changed). Returns none on success,
// else LAG_ERROR_LOAD or LAG_ERROR_MEMORY with `image` untouched.
const char* LoadImageFromLag(LagImage& image, const char* archive, const char* entry, KitProgressCallback callback);

// Finds the first entry of that exact (lower-case) name and stores its width,
// height and format. With a data buffer of `capacity` bytes, also writes the
// decoded bytes into it (never more than `capacity`): a raw entry cut short
// by the end of the file, or a compressed stream that runs out, leaves the
// rest as it was (zero for a zero-filled buffer). Returns the decoded size,
// or 0 when the archive cannot be opened, the magic is wrong, no entry of
// that name is found or the entry has no decodable size.
int64_t ReadLagEntry(const char* archive, const char* name, int32_t& width, int32_t& height, uint8_t* data,
                     int64_t capacity, int32_t& format, KitProgressCallback callback);

// width * height * bytes per pixel, computed in 64 bits; 0 for a format
// outside 0..7, for a side that is not in 1..LAG_MAX_SIDE and for a size
// above LAG_MAX_DECODED_SIZE (the loader then fails with LAG_ERROR_LOAD).
int64_t GetLagDecodedSize(int32_t width, int32_t height, int32_t format);
bool IsLagFormatCompressed(int32_t format);

// LZSS with a 4096-byte ring cleared to zeros, the write position starting
// at 0xFF0, one flag bit per item (1 literal, 0 a reference of 3..18 bytes).
// Writes `size` bytes and returns 1; returns 0 when size is 0 or the source
// runs out first (the source is never read past `sourceSize`; what was not
// written stays as it was).
int DecodeLzss(const uint8_t* source, size_t sourceSize, uint8_t* destination, int64_t size,
               KitProgressCallback callback);

// Converts width * height pixels between the four layouts (4..7 count as
// 0..3). Integer channels scale by maxTarget / maxSource with integer
// division, integer to float by 1 / maxSource, float to integer by
// truncating f * maxTarget and keeping the field's low bits.
void ConvertPixelFormat(int32_t width, int32_t height, int32_t sourceFormat, const uint8_t* source,
                        int32_t targetFormat, uint8_t* target, KitProgressCallback callback);
