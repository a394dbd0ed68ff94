// PNG through libpng's simplified reader, JPEG through libjpeg with an
// error handler that returns instead of exiting.
#include "kit/image_decode.h"

#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace {

// Bounds the pixel buffer: 8192 x 8192 at 4 bytes a pixel is 256 MiB.
constexpr uint32_t kMaxSide = 8192;

// Decodes into a local buffer and fills `image` only at the end, so a failure leaves the caller's
// picture as it was.
bool DecodePng(const std::vector<uint8_t>& data, KitImage& image)
{
    png_image png;
    memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data.data(), data.size())) return false;
    if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
        png_image_free(&png);
        return false;
    }
    // Blue, green, red, alpha bytes: the kit's 0xAARRGGBB words.
    png.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(static_cast<size_t>(png.width) * png.height);
    // A row stride of 0 means tightly packed rows, which is what a buffer of exactly width *
    // height words needs.
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    image.width = static_cast<int32_t>(png.width);
    image.height = static_cast<int32_t>(png.height);
    image.pixels = std::move(pixels);
    return true;
}

// `manager` must stay the first member: JpegFail gets a pointer to it and casts that back to the
// whole struct to reach `jump`.
struct JpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// libjpeg requires that error_exit never returns to it, so this jumps back to the setjmp in
// ReadJpeg.
void JpegFail(j_common_ptr info)
{
    longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void JpegQuiet(j_common_ptr) {}

// Kept apart from DecodeJpeg: after setjmp this frame holds no object with
// a destructor (the row buffer belongs to libjpeg), so a longjmp back here
// leaks nothing.
bool ReadJpeg(jpeg_decompress_struct& info, JpegError& error, const std::vector<uint8_t>& data,
              std::vector<uint32_t>& pixels, uint32_t& width, uint32_t& height)
{
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.output_message = JpegQuiet;
    // The first pass returns 0 and goes on; after JpegFail's jump it returns 1, and the decoder is
    // torn down here.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // Has to stand between the header read, which sets the default, and the start, which uses it.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = info.output_width;
    height = info.output_height;
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    pixels.resize(static_cast<size_t>(width) * height);
    JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, width * 3, 1);
    while (info.output_scanline < height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        uint32_t y = info.output_scanline;
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* rgb = &rows[0][static_cast<size_t>(x) * 3];
            // Red 0x12, green 0x34, blue 0x56 become 0xFF123456; JPEG has no alpha, so it is set
            // opaque.
            pixels[static_cast<size_t>(y) * width + x] =
                0xFF000000u | (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool DecodeJpeg(const std::vector<uint8_t>& data, KitImage& image)
{
    jpeg_decompress_struct info;
    JpegError error;
    std::vector<uint32_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    if (!ReadJpeg(info, error, data, pixels, width, height)) return false;
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    image.pixels = std::move(pixels);
    return true;
}

}  // namespace

// Each size test comes before the bytes are looked at, so empty or very short data falls through
// to false.
bool KitDecodeImageFile(const std::vector<uint8_t>& data, KitImage& image)
{
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data.size() >= 8 && memcmp(data.data(), kPng, 8) == 0) return DecodePng(data, image);
    if (data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return DecodeJpeg(data, image);
    return false;
}
