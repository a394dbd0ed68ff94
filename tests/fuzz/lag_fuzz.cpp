// Any bytes as a LAG archive. The first byte gives the length (0..31) of
// the entry name that follows; the rest is the archive.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_folder.h"
#include "shell/lag.h"
#include "support/lag_writer.h"

namespace {

// Decoded pictures above this are only searched and partly decoded: the
// reader accepts up to 64 MiB, more than a fuzzing run should hold.
constexpr int64_t FULL_LOAD_LIMIT = 4 << 20;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 64; ++i) pixels.push_back(static_cast<uint8_t>(i < 32 ? i % 5 : i));
    std::vector<uint8_t> archive = LagWriter()
                                       .AddRaw("raw", 2, 2, LAG_FORMAT_32, std::vector<uint8_t>(16, 0x80))
                                       .AddLzss("packed", 4, 8, LAG_FORMAT_16_LZSS, pixels)
                                       .AddLzss("float", 1, 4, LAG_FORMAT_128_LZSS, pixels)
                                       .AddRaw("wide", 2, 4, LAG_FORMAT_64, pixels)
                                       .Bytes();
    std::vector<std::vector<uint8_t>> seeds;
    for (std::string name : {"raw", "PACKED", "float", "wide"}) {
        std::vector<uint8_t> seed = {static_cast<uint8_t>(name.size())};
        seed.insert(seed.end(), name.begin(), name.end());
        seed.insert(seed.end(), archive.begin(), archive.end());
        seeds.push_back(seed);
    }
    PlantSeeds(*argc, *argv, seeds);
    EnterFuzzFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    size_t nameLength = data[0] & 31;
    if (size < 1 + nameLength) return 0;
    std::string name(reinterpret_cast<const char*>(data + 1), nameLength);
    const uint8_t* archive = data + 1 + nameLength;
    size_t archiveSize = size - 1 - nameLength;
    WriteFuzzFile("fuzz.lag", archive, archiveSize);

    int32_t width = 0, height = 0, format = 0;
    int64_t decoded = ReadLagEntry("fuzz.lag", name.c_str(), width, height, nullptr, 0, format, nullptr);
    if (decoded != 0 && decoded != GetLagDecodedSize(width, height, format)) abort();
    if (decoded > 0 && decoded <= FULL_LOAD_LIMIT) {
        LagImage image;
        if (!LoadImageFromLag(image, "fuzz.lag", name.c_str(), nullptr)) {
            if (image.width <= 0 || image.height <= 0 || image.width > LAG_MAX_SIDE || image.height > LAG_MAX_SIDE) {
                abort();
            }
            if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) abort();
            if (image.pitch != image.width * 4) abort();
        }
    } else if (decoded > 0) {
        // A part of a big entry, through a buffer smaller than its size.
        std::vector<uint8_t> part(4096);
        ReadLagEntry("fuzz.lag", name.c_str(), width, height, part.data(), static_cast<int64_t>(part.size()), format,
                     nullptr);
    }

    // The decoder straight on the archive bytes, and every conversion.
    std::vector<uint8_t> out(8192);
    DecodeLzss(archive, archiveSize, out.data(), static_cast<int64_t>(out.size()), nullptr);
    for (int32_t from = 0; from < 4; ++from) {
        int32_t pixels = static_cast<int32_t>(archiveSize / (static_cast<size_t>(2) << from));
        if (pixels == 0) continue;
        std::vector<uint8_t> target(static_cast<size_t>(pixels) * 16);
        for (int32_t to = 0; to < 4; ++to) ConvertPixelFormat(pixels, 1, from, archive, to, target.data(), nullptr);
    }
    return 0;
}
