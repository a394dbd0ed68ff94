/*
 * Computes the background pictures pixel by pixel from small formulas, packs them as raw archive
 * entries and writes them to the program folder beside a text model. Paint turns a rule into an
 * image, and the helpers above SceneryPictures supply colours for those rules. SceneryArchive
 * splits the collected images into bytes for a LagWriter, as SceneryEnemyArchive does for its
 * single sheet. Nothing is random or kept between calls, so the pictures come out the same each
 * time.
 */
#include "support/scenery_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "support/lag_writer.h"

namespace {

using PixelRule = std::function<uint32_t(int x, int y)>;

KitImage Paint(int width, int height, const PixelRule& rule)
{
    KitImage image;
    image.width = width;
    image.height = height;
    // Stored row after row, so pixel (x, y) sits at y * width + x: in a 64-wide picture (3, 2) is
    // element 131.
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.pixels[static_cast<size_t>(y) * width + x] = rule(x, y);
    }
    return image;
}

uint32_t Argb(int a, int r, int g, int b)
{
    // Clamping keeps a value past 255 from spilling into the next channel's bits, and the unsigned
    // cast comes before the shift because 255 << 24 does not fit a signed 32-bit int.
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// From `top` at row 0 to `bottom` at the last row.
PixelRule Gradient(uint32_t top, uint32_t bottom, int height)
{
    return [=](int, int y) {
        // Dividing by height - 1 lets the last row reach t = 1 and so exactly `bottom`; height
        // must be at least 2. In st01_sky red runs from 32 to 160, so row 21 of 64 has t = 1/3 and
        // red 75.
        double t = static_cast<double>(y) / (height - 1);
        auto mix = [&](int shift) {
            double a = (top >> shift) & 0xFF;
            double b = (bottom >> shift) & 0xFF;
            return static_cast<int>(std::lround(a + (b - a) * t));
        };
        return Argb(mix(24), mix(16), mix(8), mix(0));
    };
}

// A disc of `color` with a soft edge from radius `inner` to `outer` about
// (cx, cy); transparent black outside.
uint32_t Disc(int x, int y, double cx, double cy, double inner, double outer, uint32_t color)
{
    // Measured from the pixel's middle, so a centre of 32 in a 64-wide picture is symmetric:
    // columns 31 and 32 both lie 0.5 away.
    double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
    if (d >= outer) return 0;
    // Alpha falls evenly across the soft edge: the sun (inner 18, outer 30) has half of 255 at
    // distance 24, rounded to 128. With inner equal to outer the division is not reached.
    double alpha = ((color >> 24) & 0xFF) * (d <= inner ? 1.0 : (outer - d) / (outer - inner));
    return (color & 0xFFFFFFu) | static_cast<uint32_t>(std::lround(alpha)) << 24;
}

// The lens sheet: a soft disc or ring in each cell the flare uses.
uint32_t LensCell(int x, int y)
{
    struct Cell {
        int left, top, right, bottom;
        uint32_t color;
        bool ring;
    };
    const Cell cells[] = {
        {0, 128, 127, 255, 0xFFFF9040u, true},    {192, 64, 255, 127, 0xFF60FF60u, false},
        {128, 0, 191, 63, 0xFF6080FFu, false},    {128, 64, 191, 127, 0xFFFF60C0u, true},
        {128, 128, 255, 255, 0xFFFFFF80u, false},
    };
    for (const Cell& c : cells) {
        if (x < c.left || x > c.right || y < c.top || y > c.bottom) continue;
        // Cell bounds are inclusive, hence the + 1: 192 to 255 gives centre 224 and radius 32.
        double cx = (c.left + c.right + 1) / 2.0;
        double cy = (c.top + c.bottom + 1) / 2.0;
        double r = (c.right - c.left + 1) / 2.0;
        if (c.ring) {
            uint32_t outer = Disc(x, y, cx, cy, r * 0.8, r, c.color);
            uint32_t inner = Disc(x, y, cx, cy, r * 0.55, r * 0.75, c.color);
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // Three zones by distance. With r = 64: beyond 48 the band, solid to 51.2 and faded
            // out at 64; above 35.2 and up to 48 a clear gap; within that a disc whose alpha 0xFF
            // the mask cuts to 0x40.
            return d > r * 0.75 ? outer : (d > r * 0.55 ? 0 : inner & 0x40FFFFFFu);
        }
        return Disc(x, y, cx, cy, r * 0.5, r, c.color);
    }
    return 0;
}

// Round hills: brightness 0 in the valleys, 255 on the tops.
uint32_t Hills(int x, int y, int size)
{
    // size - 1 puts the last row and column at a full 2 pi, where the formula returns to its value
    // at 0: sin(1.5u) is 0 at both ends. Opposite edges therefore have equal heights, and copies
    // of the map laid side by side join without a step.
    double u = x * 2 * M_PI / (size - 1);
    double v = y * 2 * M_PI / (size - 1);
    double h = 0.5 + 0.3 * std::sin(u * 1.5) * std::cos(v) + 0.2 * std::cos(u * 3 + v * 2);
    int level = static_cast<int>(std::lround(std::clamp(h, 0.0, 1.0) * 255));
    return Argb(255, level, level, level);
}

}  // namespace

std::vector<SceneryPicture> SceneryPictures()
{
    std::vector<SceneryPicture> out;
    auto add = [&](const char* entry, KitImage image) { out.push_back({entry, std::move(image)}); };
    // Stage 1: a forest of two greens, soft white clouds, a blue sky, the sun.
    add("st01_forest", Paint(64, 64, [](int x, int y) {
            return ((x / 8 + y / 8) % 2) ? Argb(255, 30, 110, 40) : Argb(255, 20, 70, 30);
        }));
    add("st01_clowd", Paint(64, 64, [](int x, int y) {
            // The product is positive in half of the 16-pixel squares, which become clouds; max
            // drops the negative half to alpha 0. The waves repeat after 32 pixels, so a 64-pixel
            // picture wraps without a seam.
            double s = std::sin(x * M_PI / 16) * std::sin(y * M_PI / 16);
            return Argb(static_cast<int>(std::max(0.0, s) * 200), 255, 255, 255);
        }));
    add("st01_sky", Paint(64, 64, Gradient(0xFF2050C0u, 0xFFA0C8F0u, 64)));
    add("st01_sun", Paint(64, 64, [](int x, int y) { return Disc(x, y, 32, 32, 18, 30, 0xFFFFF0B0u); }));
    add("st01_lens", Paint(256, 256, LensCell));
    // Stage 2: a tiled pool, a rippled surface seen from below, the sky.
    add("st02_pool", Paint(64, 64, [](int x, int y) {
            return (x % 16 == 0 || y % 16 == 0) ? Argb(255, 30, 120, 160) : Argb(255, 100, 210, 235);
        }));
    add("st02_surface", Paint(64, 64, [](int x, int y) {
            double s = std::sin((x + 2 * std::sin(y * M_PI / 8)) * M_PI / 8);
            return Argb(255, 60 + static_cast<int>(s * 40), 150 + static_cast<int>(s * 50), 230);
        }));
    add("st02_sky", Paint(64, 64, Gradient(0xFF3070E0u, 0xFFC0E8FFu, 64)));
    // Stage 3: the height map, an earthy skin, two dusk skies.
    add("st03_land", Paint(65, 65, [](int x, int y) { return Hills(x, y, 65); }));
    add("st03_skin", Paint(64, 64, [](int x, int y) {
            return ((x / 4 + y / 4) % 2) ? Argb(255, 120, 150, 70) : Argb(255, 150, 120, 80);
        }));
    add("st03_sky", Paint(64, 64, Gradient(0xFF806070u, 0xFFE0B090u, 64)));
    add("st03_sky2", Paint(64, 64, Gradient(0xFF203040u, 0xFF8090A0u, 64)));
    // Stage 4: violet dusk clouds.
    add("st04_clowd", Paint(64, 64, [](int x, int y) {
            double s = std::sin(x * M_PI / 16 + std::sin(y * M_PI / 32) * 2) * std::sin(y * M_PI / 16);
            return Argb(static_cast<int>(std::max(0.0, s) * 255), 230, 200, 255);
        }));
    // Stage 5: a night-blue sky, grey clouds, the floating model's hull.
    add("st05_sky", Paint(64, 64, Gradient(0xFF000820u, 0xFF204070u, 64)));
    add("st05_clowd", Paint(64, 64, [](int x, int y) {
            double s = std::sin(x * M_PI / 16) * std::sin(y * M_PI / 16);
            return Argb(static_cast<int>(std::max(0.0, s) * 220), 150, 160, 190);
        }));
    add("ufo_hull", Paint(64, 64, [](int x, int y) {
            // This striped band covers rows 28 to 35. The saucer's rim uses v = 0.5, row 32 of 64,
            // so the band shows at the rim; change the two together.
            if (y >= 28 && y < 36) return (x / 4) % 2 ? Argb(255, 255, 220, 80) : Argb(255, 60, 60, 70);
            return Argb(255, 170 + y, 175 + y, 190 + y / 2);
        }));
    // Stage 6: two tunnel faces, cyan panels and red panels.
    add("st06_wall", Paint(64, 64, [](int x, int y) {
            return (x % 32 < 2 || y % 32 < 2) ? Argb(255, 60, 230, 255) : Argb(255, 30, 40, 60);
        }));
    add("st06_wall2", Paint(64, 64, [](int x, int y) {
            return (x % 16 < 2 || y % 32 < 2) ? Argb(255, 255, 90, 60) : Argb(255, 60, 25, 30);
        }));
    // Stage 7: the seal's rings, stone blocks, the corridor's bricks, night
    // clouds and sky, the moon and a star.
    add("st07_seal", Paint(128, 128, [](int x, int y) {
            double d = std::hypot(x - 63.5, (y - 63.5) * 2);
            // Adding 128 keeps x - y from going negative, where % would give a negative remainder
            // and pass the < 2 test; as a multiple of 32 it does not move the lines.
            bool ring = std::fmod(d, 16) < 3 || (x + y) % 32 < 2 || (x - y + 128) % 32 < 2;
            return ring ? Argb(255, 230, 190, 80) : Argb(255, 40, 20, 60);
        }));
    add("st07_block", Paint(32, 32, [](int x, int y) {
            return (x < 2 || y < 2 || x > 29 || y > 29) ? Argb(255, 60, 60, 70) : Argb(255, 150, 150, 160);
        }));
    add("st07_wall", Paint(64, 64, [](int x, int y) {
            // Odd courses are shifted by half a brick: upright joints start at x = 0 and 32 in
            // rows 0 to 15, and at 16 and 48 in rows 16 to 31.
            bool mortar = y % 16 < 2 || (x + (y / 16 % 2) * 16) % 32 < 2;
            return mortar ? Argb(255, 40, 40, 60) : Argb(255, 90, 100, 140);
        }));
    add("st07_clowd", Paint(64, 64, [](int x, int y) {
            double s = std::sin(x * M_PI / 32) * std::sin(y * M_PI / 16);
            return Argb(static_cast<int>(std::max(0.0, s) * 180), 60, 70, 110);
        }));
    add("st07_sky", Paint(64, 64, Gradient(0xFF000010u, 0xFF102050u, 64)));
    // A small moon in a faint halo: the billboard is large in the view.
    add("st07_moon", Paint(64, 64, [](int x, int y) {
            uint32_t moon = Disc(x, y, 32, 32, 7, 9, 0xFFFFF4C0u);
            return moon ? moon : Disc(x, y, 32, 32, 9, 30, 0x30FFF4C0u);
        }));
    add("st07_star", Paint(8, 8, [](int x, int y) { return Disc(x, y, 4, 4, 1, 4, 0xFFFFFFFFu); }));
    return out;
}

std::vector<uint8_t> SceneryEnemyArchive()
{
    // The stage-6 rival's second sheet: 256 x 256 in 32-pixel cells, each
    // a different colour.
    KitImage sheet = Paint(256, 256, [](int x, int y) {
        int cell = y / 32 * 8 + x / 32;
        return Argb(255, 40 + cell * 3, 255 - cell * 3, (cell * 37) % 256);
    });
    LagWriter lag;
    std::vector<uint8_t> bytes;
    for (uint32_t p : sheet.pixels) {
        // Lowest byte first: blue, green, red, alpha.
        for (int shift : {0, 8, 16, 24}) bytes.push_back(static_cast<uint8_t>(p >> shift));
    }
    lag.AddRaw("harvo2", sheet.width, sheet.height, 1, bytes);
    return lag.Bytes();
}

std::string SceneryUfoModel(double scale)
{
    // A saucer: a rim of 16 points at radius 300, a lower cone to (0, -60,
    // 0) and a dome through a ring of radius 120 at height 60 to the top at
    // 110, all with the hull image (its light band round the rim).
    constexpr int kSides = 16;
    std::string vertices;
    std::string coords;
    // Both lists grow by one entry per call, so a face's index picks a position and its texture
    // point together. `scale` touches the positions alone.
    auto vertex = [&](double x, double y, double z, double u, double v) {
        char line[96];
        snprintf(line, sizeof line, "%.3f;%.3f;%.3f;,\n", x * scale, y * scale, z * scale);
        vertices += line;
        snprintf(line, sizeof line, "%.3f;%.3f;,\n", u, v);
        coords += line;
    };
    for (int i = 0; i < kSides; ++i) {
        double a = i * 2 * M_PI / kSides;
        vertex(300 * std::cos(a), 0, 300 * std::sin(a), static_cast<double>(i) / kSides, 0.5);
    }
    for (int i = 0; i < kSides; ++i) {
        double a = i * 2 * M_PI / kSides;
        vertex(120 * std::cos(a), 60, 120 * std::sin(a), static_cast<double>(i) / kSides, 0.2);
    }
    vertex(0, -60, 0, 0.5, 1.0);  // 32: the bottom
    vertex(0, 110, 0, 0.5, 0.0);  // 33: the top
    std::string faces;
    int faceCount = 0;
    auto face = [&](int a, int b, int c) {
        char line[64];
        snprintf(line, sizeof line, "3;%d,%d,%d;,\n", a, b, c);
        faces += line;
        faceCount += 1;
    };
    // Each side adds four triangles, 64 in all, and j wraps from 15 to 0 to close the ring.
    // Neighbouring triangles run along their shared edge in opposite directions, so the whole hull
    // faces one way; keep the corner order.
    for (int i = 0; i < kSides; ++i) {
        int j = (i + 1) % kSides;
        face(32, i, j);          // lower cone
        face(i, kSides + i, j);  // upper skirt
        face(j, kSides + i, kSides + j);
        face(33, kSides + j, kSides + i);  // dome
    }
    // Entries end in a comma, but the text format closes a list with a second semicolon, so the
    // final ";," becomes ";;". The list needs at least one entry.
    auto terminate = [](std::string& list) { list.replace(list.size() - 3, 3, ";;\n"); };
    terminate(vertices);
    terminate(coords);
    terminate(faces);
    std::string x = "xof 0303txt 0032\nMesh Saucer {\n" + std::to_string(2 * kSides + 2) + ";\n" + vertices +
                    std::to_string(faceCount) + ";\n" + faces + "MeshMaterialList {\n1;\n" + std::to_string(faceCount) +
                    ";\n";
    for (int i = 0; i < faceCount; ++i) x += i + 1 < faceCount ? "0,\n" : "0;;\n";
    x += "Material {\n1.0;1.0;1.0;1.0;;\n8.0;\n0.0;0.0;0.0;;\n0.0;0.0;0.0;;\n"
         "TextureFilename {\n\"ufo_hull\";\n}\n}\n}\n";
    x += "MeshTextureCoords {\n" + std::to_string(2 * kSides + 2) + ";\n" + coords + "}\n}\n";
    return x;
}

std::vector<uint8_t> SceneryArchive()
{
    LagWriter lag;
    for (const SceneryPicture& picture : SceneryPictures()) {
        std::vector<uint8_t> bytes;
        bytes.reserve(picture.image.pixels.size() * 4);
        for (uint32_t p : picture.image.pixels) {
            for (int shift : {0, 8, 16, 24}) bytes.push_back(static_cast<uint8_t>(p >> shift));
        }
        lag.AddRaw(picture.entry, picture.image.width, picture.image.height, 1, bytes);
    }
    return lag.Bytes();
}

void WriteSceneryFixture(const TempFolder& folder)
{
    folder.Write("gf\\3dbg.dat", SceneryArchive());
    folder.Write("gf\\enemy.dat", SceneryEnemyArchive());
    folder.Write("gf\\ufo.x", SceneryUfoModel());
}
