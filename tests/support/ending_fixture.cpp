#include "support/ending_fixture.h"

#include <cmath>

#include "kit/types.h"
#include "support/lag_writer.h"
#include "support/scenery_fixture.h"

namespace {

constexpr int32_t LAG_FORMAT_32 = 1;

std::vector<uint8_t> Bytes(const std::vector<uint32_t>& pixels)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels.size() * 4);
    for (uint32_t p : pixels) {
        for (int shift : {0, 8, 16, 24}) bytes.push_back(static_cast<uint8_t>(p >> shift));
    }
    return bytes;
}

template <typename Rule>
std::vector<uint32_t> Paint(int32_t width, int32_t height, Rule rule)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = rule(x, y);
    }
    return pixels;
}

// Picture n: a white frame, a diagonal, and a horizontal band in its own
// colour, over a see-through ground of the same hue.
std::vector<uint32_t> EndingPicture(int32_t size, int n)
{
    const uint32_t hues[] = {0xFFE05050u, 0xFF50E050u, 0xFF5050E0u, 0xFFE0E050u, 0xFFE050E0u,
                             0xFF50E0E0u, 0xFFF0A040u, 0xFFA040F0u, 0xFF40F0A0u};
    const uint32_t hue = hues[n % 9];
    const uint32_t ground = 0x40000000u | ((hue >> 2) & 0x3F3F3Fu);
    return Paint(size, size, [=](int32_t x, int32_t y) {
        const int32_t edge = size / 32 + 1;
        if (x < edge || y < edge || x >= size - edge || y >= size - edge) return 0xFFFFFFFFu;
        if (std::abs(x - y) < edge) return 0xFFFFFFFFu;
        if (y > size * 3 / 8 && y < size * 5 / 8) return hue;
        return ground;
    });
}

// The sword: a bright core fading to the edges, with a notch every 100
// rows so its scroll shows.
std::vector<uint32_t> SwordPicture()
{
    return Paint(32, 128, [](int32_t x, int32_t y) {
        const double across = 1 - std::fabs(x - 15.5) / 16;
        const int level = static_cast<int>(255 * across);
        if (y % 32 < 2) return 0xFF000000u | 0x4080FFu;
        return static_cast<uint32_t>(level) << 24 | 0xC0E0FFu;
    });
}

// The daybreak: orange below, pale blue above.
std::vector<uint32_t> DaybreakPicture()
{
    return Paint(64, 64, [](int32_t, int32_t y) {
        const double t = y / 63.0;
        const int r = static_cast<int>(120 + 135 * t);
        const int g = static_cast<int>(170 - 10 * t);
        const int b = static_cast<int>(240 - 160 * t);
        return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
    });
}

}  // namespace

const std::vector<std::string>& EndingPictureNames()
{
    static const std::vector<std::string> names = {"ed_talk1",  "ed_talk2", "ed_miagete", "ed_cut", "ed_staff",
                                                   "ed_nerika", "ed_tilia", "ed_hutari",  "ed_text"};
    return names;
}

void WriteEndingFixture(const TempFolder& folder, int32_t pictureSize)
{
    WriteSceneryFixture(folder);
    LagWriter backgrounds;
    for (const SceneryPicture& picture : SceneryPictures()) {
        backgrounds.AddRaw(picture.entry, picture.image.width, picture.image.height, LAG_FORMAT_32,
                           Bytes(picture.image.pixels));
    }
    backgrounds.AddRaw("st07_sword", 32, 128, LAG_FORMAT_32, Bytes(SwordPicture()));
    backgrounds.AddRaw("st07_daybreak", 64, 64, LAG_FORMAT_32, Bytes(DaybreakPicture()));
    folder.Write("gf\\3dbg.dat", backgrounds.Bytes());

    LagWriter ending;
    int n = 0;
    for (const std::string& name : EndingPictureNames()) {
        ending.AddRaw(name, pictureSize, pictureSize, LAG_FORMAT_32, Bytes(EndingPicture(pictureSize, n++)));
    }
    folder.Write("gf\\ending.dat", ending.Bytes());

    // The fade picture's cells: black at (0, 0)-(30, 30), white at (32, 0)-(62, 30)
    // and the column between them, so that no black bleeds into the white cell.
    LagWriter system;
    system.AddRaw("black", 64, 32, LAG_FORMAT_32,
                  Bytes(Paint(64, 32, [](int32_t x, int32_t) { return x < 31 ? 0xFF000000u : 0xFFFFFFFFu; })));
    system.AddRaw("cutin00", pictureSize, pictureSize, LAG_FORMAT_32, Bytes(EndingPicture(pictureSize, 6)));
    folder.Write("gf\\system.dat", system.Bytes());

    // Drawn at 5 times their size: rims of radius 60 and 40.
    folder.Write("gf\\ufo2.x", SceneryUfoModel(0.04));
    folder.Write("gf\\ufo3.x", SceneryUfoModel(0.027));
}
