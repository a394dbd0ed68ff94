/*
 * Paints the sheets and fills the pools for a crowded stage frame. Small painters draw on a
 * Canvas, the sheet functions compose them at fixed cells, and WriteStageSheets turns each Canvas
 * into bytes and writes the archives. FillBusyStage is a separate step that works on the game's
 * global pools; it draws places, kinds and ages from one local generator with a fixed seed. The
 * cells painted and the types and frames chosen for the pools have to stay in step, or an object
 * shows an empty part of its sheet.
 */
#include "support/stage_sheets.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "enemies/enemy_pool.h"
#include "enemies/sprites.h"
#include "rivals/actor_pool.h"
#include "shell/config.h"
#include "shell/lag.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"
#include "support/lag_writer.h"
#include "support/scenery_fixture.h"
#include "support/sprite_tables.h"

namespace {

// A picture being painted, 0xAARRGGBB, transparent to start with.
struct Canvas {
    int32_t width;
    int32_t height;
    // Row by row, each row `width` long: on a 512-wide sheet the point (3, 2) is element 2 * 512 +
    // 3 = 1027.
    std::vector<uint32_t> pixels;

    Canvas(int32_t w, int32_t h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}

    // Points outside the picture are dropped, so a painter may scan a whole bounding square that
    // hangs over an edge. The old pixel is replaced, alpha included.
    void Put(int32_t x, int32_t y, uint32_t argb)
    {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        pixels[static_cast<size_t>(y) * width + x] = argb;
    }
    // The stronger of the two alphas wins.
    void Blend(int32_t x, int32_t y, uint32_t argb)
    {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint32_t& pixel = pixels[static_cast<size_t>(y) * width + x];
        // The two colours are not mixed: the pixel is kept or replaced whole, and on equal alpha
        // the later paint wins. The order of painting therefore matters where two glows tie.
        if ((argb >> 24) >= (pixel >> 24)) pixel = argb;
    }
    // [left, right) x [top, bottom).
    void Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t argb)
    {
        // An empty or reversed range paints nothing.
        for (int32_t y = top; y < bottom; ++y) {
            for (int32_t x = left; x < right; ++x) Put(x, y, argb);
        }
    }
};

// Sets the top byte and keeps the colour, so an alpha already in `rgb` is lost. The fraction is
// cut off: 0.5 * 255 = 127.5 gives 127.
uint32_t WithAlpha(uint32_t rgb, double alpha)
{
    const double a = std::clamp(alpha, 0.0, 1.0);
    return static_cast<uint32_t>(a * 255) << 24 | (rgb & 0xFFFFFFu);
}

// Scales each channel by `k` and returns an opaque colour. The clamp keeps a channel from spilling
// into its neighbour when k is above 1: 0xF0 * 1.2 = 288 becomes 255. A negative k gives black.
uint32_t Shade(uint32_t rgb, double k)
{
    auto channel = [&](int shift) {
        const double v = std::clamp(((rgb >> shift) & 0xFF) * k, 0.0, 255.0);
        return static_cast<uint32_t>(v) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// A soft round glow, brightest in the middle.
void Glow(Canvas& c, double cx, double cy, double radius, uint32_t rgb)
{
    // Scans the square around the circle. Distances are taken from pixel centres (the 0.5) and
    // measured in radii, so d is 1 on the rim.
    for (int32_t y = static_cast<int32_t>(cy - radius); y <= static_cast<int32_t>(cy + radius); ++y) {
        for (int32_t x = static_cast<int32_t>(cx - radius); x <= static_cast<int32_t>(cx + radius); ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
            // White inside 0.35 of the radius, the given colour outside it; the alpha is about
            // 0.44 at half the radius. The test d < 1 also keeps a negative base away from pow,
            // which would give NaN.
            if (d < 1) c.Blend(x, y, WithAlpha(d < 0.35 ? 0xFFFFFF : rgb, std::pow(1 - d, 1.2)));
        }
    }
}

void Ring(Canvas& c, double cx, double cy, double inner, double outer, uint32_t rgb)
{
    for (int32_t y = static_cast<int32_t>(cy - outer); y <= static_cast<int32_t>(cy + outer); ++y) {
        for (int32_t x = static_cast<int32_t>(cx - outer); x <= static_cast<int32_t>(cx + outer); ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d >= inner && d <= outer) {
                // `edge` is 0 on both rims and 1 in the middle of the band: for radii 40 and 49 it
                // peaks at 44.5. The alpha thus runs from 0.4 to 1. `outer` must exceed `inner`,
                // as half the thickness is the divisor.
                const double edge = std::min(d - inner, outer - d) / ((outer - inner) / 2);
                c.Blend(x, y, WithAlpha(rgb, 0.4 + 0.6 * edge));
            }
        }
    }
}

// A bordered tag with a lighter top half.
void Tag(Canvas& c, int32_t left, int32_t top, int32_t w, int32_t h, uint32_t rgb)
{
    // The dark fill covers the whole tag and stays visible as a 2-pixel border once the halves are
    // laid over it. At h = 25 the light half takes rows 2 to 11 and the darker one rows 12 to 22.
    c.Fill(left, top, left + w, top + h, Shade(rgb, 0.45));
    c.Fill(left + 2, top + 2, left + w - 2, top + h / 2, Shade(rgb, 1.0));
    c.Fill(left + 2, top + h / 2, left + w - 2, top + h - 2, Shade(rgb, 0.8));
}

// A bar shaded from dark at the left to bright at the right.
void Bar(Canvas& c, int32_t left, int32_t top, int32_t w, int32_t h, uint32_t rgb)
{
    for (int32_t x = 0; x < w; ++x) {
        // With w = 100 the factor goes from 0.55 at x = 0 to 1.0 at x = 99. The max avoids a
        // division by zero for a bar one pixel wide.
        const uint32_t colour = Shade(rgb, 0.55 + 0.45 * x / std::max(1, w - 1));
        c.Fill(left + x, top + 2, left + x + 1, top + h - 2, colour);
        // Two highlight rows along the top. The last two rows are left unpainted: a bar 20 high is
        // coloured down to row 17.
        c.Fill(left + x, top, left + x + 1, top + 2, Shade(rgb, 1.2));
    }
}

// A seven-segment digit in a w x h cell.
void Digit(Canvas& c, int32_t left, int32_t top, int32_t w, int32_t h, int32_t d, uint32_t rgb)
{
    // Segments a b c d e f g, as bits of each digit.
    static const uint8_t SEGMENTS[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // Stroke width, at least 2 so that narrow cells stay readable. A 20 x 25 cell gets 2-pixel
    // strokes inside a margin of 3 at the sides and 2 above and below.
    const int32_t s = std::max(2, w / 7);
    const int32_t l = left + 3;
    const int32_t r = left + w - 3;
    const int32_t t = top + 2;
    const int32_t b = top + h - 2;
    const int32_t m = (t + b) / 2;
    const uint32_t colour = 0xFF000000u | rgb;
    // The remainder keeps the index inside the table for d >= 0; a negative d is not allowed.
    const uint8_t bits = SEGMENTS[d % 10];
    if (bits & 0x01) c.Fill(l, t, r, t + s, colour);
    if (bits & 0x02) c.Fill(r - s, t, r, m, colour);
    if (bits & 0x04) c.Fill(r - s, m, r, b, colour);
    if (bits & 0x08) c.Fill(l, b - s, r, b, colour);
    if (bits & 0x10) c.Fill(l, m, l + s, b, colour);
    if (bits & 0x20) c.Fill(l, t, l + s, m, colour);
    // The two roundings make the middle stroke exactly `s` rows thick for odd widths too: s = 3
    // gives 1 row above m and 2 from m down.
    if (bits & 0x40) c.Fill(l, m - s / 2, r, m + (s + 1) / 2, colour);
}

// The heroine in a w x h cell, facing right: body, head and an arrow on
// her facing side, so that turns and mirrors show.
void Figure(Canvas& c, int32_t left, int32_t top, int32_t w, int32_t h, uint32_t rgb)
{
    const double cx = left + w / 2.0;
    const double cy = top + h / 2.0;
    for (int32_t y = top; y < top + h; ++y) {
        for (int32_t x = left; x < left + w; ++x) {
            // The body is an ellipse with half-axes of 32% of the width and 22% of the height, 16
            // and 11 pixels in a 50 x 50 cell. Its brightness falls from 1.0 at the top to 0.4 at
            // the bottom.
            const double dx = (x + 0.5 - cx) / (w * 0.32);
            const double dy = (y + 0.5 - cy) / (h * 0.22);
            if (dx * dx + dy * dy <= 1) c.Put(x, y, Shade(rgb, 0.7 + 0.3 * -dy));
        }
    }
    Glow(c, cx - w * 0.05, cy - h * 0.28, h * 0.16, 0xFFE0C8);
    // The arrow is built of one-pixel columns that shrink to the right. For w = 50 there are ten,
    // the first 11 rows high and the last a single row.
    for (int32_t i = 0; i < w / 5; ++i) {
        const int32_t x = static_cast<int32_t>(cx + w * 0.2) + i;
        c.Fill(x, static_cast<int32_t>(cy) - (w / 5 - i) / 2, x + 1, static_cast<int32_t>(cy) + (w / 5 - i) / 2 + 1,
               0xFFFFFFFFu);
    }
}

// An elliptic glow filling a cell {left, top, right, bottom} (inclusive).
void CellGlow(Canvas& c, const int32_t (&cell)[4], uint32_t rgb)
{
    // The corners are inclusive, so 1 is added before halving: a cell from 0 to 79 has its centre
    // at 40 and a radius of 40. Both axes are divided by their own radius, which makes d = 1 the
    // ellipse that touches the cell's sides.
    const double cx = (cell[0] + cell[2] + 1) / 2.0;
    const double cy = (cell[1] + cell[3] + 1) / 2.0;
    const double rx = (cell[2] - cell[0] + 1) / 2.0;
    const double ry = (cell[3] - cell[1] + 1) / 2.0;
    for (int32_t y = cell[1]; y <= cell[3]; ++y) {
        for (int32_t x = cell[0]; x <= cell[2]; ++x) {
            const double d = std::hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry);
            if (d < 1) c.Blend(x, y, WithAlpha(d < 0.3 ? 0xFFFFFF : rgb, std::pow(1 - d, 0.8)));
        }
    }
}

// Glows on a grid: the cells of shots, beams, effects and particles.
void GlowGrid(Canvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t pitch, uint32_t rgb)
{
    // Paints whole cells and leaves out a remainder smaller than `pitch`. The radius of 0.48
    // pitches keeps neighbours apart: 11.52 pixels in a cell of 24.
    for (int32_t y = top; y + pitch <= bottom; y += pitch) {
        for (int32_t x = left; x + pitch <= right; x += pitch)
            Glow(c, x + pitch / 2.0, y + pitch / 2.0, pitch * 0.48, rgb);
    }
}

// Writes each pixel low byte first, so 0xAARRGGBB comes out as blue, green, red, alpha whatever
// the byte order of the machine.
std::vector<uint8_t> Bytes32(const Canvas& c)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(c.pixels.size() * 4);
    for (uint32_t p : c.pixels) {
        bytes.push_back(static_cast<uint8_t>(p));
        bytes.push_back(static_cast<uint8_t>(p >> 8));
        bytes.push_back(static_cast<uint8_t>(p >> 16));
        bytes.push_back(static_cast<uint8_t>(p >> 24));
    }
    return bytes;
}

Canvas SystemSheet()
{
    Canvas c(512, 512);
    // The gauges: frame, the heroine's bar, the rival's three bars, the trail.
    c.Fill(0, 20, 100, 40, 0xFFC0C8D8u);
    c.Fill(2, 22, 98, 38, 0xFF283040u);
    Bar(c, 0, 40, 100, 20, 0x50F070);
    Bar(c, 100, 0, 100, 20, 0xF0D040);
    Bar(c, 100, 20, 100, 20, 0xF08030);
    Bar(c, 100, 40, 100, 20, 0xF03050);
    c.Fill(100, 60, 200, 80, 0xD0FFB0B0u);
    for (int32_t d = 0; d < 10; ++d) {
        Digit(c, 20 * d, 80, 20, 25, d, 0xFFFFFF);   // the HUD's digits
        Digit(c, 20 * d, 400, 20, 25, d, 0xFFE070);  // the combo's
    }
    Tag(c, 0, 105, 80, 25, 0x60C0FF);   // score
    Tag(c, 80, 105, 60, 25, 0xFFFFFF);  // heat, tinted by the draw
    // Two squares and a falling diagonal of 18 small steps form a percent sign to the right of the
    // heat tag.
    c.Fill(144, 110, 150, 116, 0xFFFFFFFFu);
    c.Fill(156, 122, 162, 128, 0xFFFFFFFFu);
    for (int32_t i = 0; i < 18; ++i) c.Fill(160 - i, 108 + i, 162 - i, 110 + i, 0xFFFFFFFFu);
    Tag(c, 165, 105, 50, 25, 0xC0C0C0);  // frame rate
    // The dial's strips: the background, then layers 1 to 3.
    const uint32_t strips[4] = {0x00D0FF, 0xFFD040, 0xFF4090, 0x505868};
    for (int32_t layer = 0; layer < 4; ++layer) {
        for (int32_t y = 130; y < 232; ++y) {
            for (int32_t x = 0; x < 60; ++x) {
                // `rim` is near 0 in the middle of the 60-pixel strip and near 1 at its sides, so
                // the strip is darkest along its centre line.
                const double rim = std::abs(x - 29.5) / 30;
                c.Put(60 * layer + x, y, Shade(strips[layer], 0.6 + 0.4 * rim));
            }
        }
    }
    for (int32_t n = 1; n <= 3; ++n) {
        // Badge n is centred at y = 24n - 12, in the middle of the digit's 24-pixel cell: badge 2
        // at 36, its digit from 24 to 48.
        Glow(c, 212, 24 * n - 12, 12, 0xFFB000);
        Digit(c, 202, 24 * n - 24, 20, 24, n, 0x402000);
    }
    // The pause menu: the title and a row per cursor place.
    Tag(c, 0, 240, 160, 50, 0xE0E0F0);
    for (int32_t cursor = 0; cursor < 3; ++cursor) {
        for (int32_t item = 0; item < 3; ++item) {
            // The bright tag moves along the diagonal: row 1 highlights item 1 and leaves items 0
            // and 2 dull.
            Tag(c, 80 * item, 290 + 25 * cursor, 80, 25, item == cursor ? 0xFFD040 : 0x8080A0);
        }
    }
    Tag(c, 0, 370, 90, 30, 0x40FF80);   // lock-on
    Tag(c, 90, 370, 90, 30, 0xFF6040);  // combo
    // The area is exactly one pitch in size, so this is a single large glow centred at (340, 300).
    GlowGrid(c, 240, 200, 440, 400, 200, 0xFFA0FF);
    return c;
}

Canvas PlayerSheet()
{
    Canvas c(512, 512);
    const uint32_t body = 0xF080B0;
    for (int32_t k = 0; k < 4; ++k) Figure(c, 50 * k, 0, 50, 50, body);                             // neutral
    for (int32_t k = 0; k < 3; ++k) Figure(c, 250 + 50 * k, 0, 50, 50, 0xE070C0);                   // rival fight
    for (int32_t k = 0; k < 2; ++k) Figure(c, 50 * k, 50, 50, 50, 0xC090F0);                        // back pose
    for (int32_t k = 0; k < 3; ++k) Figure(c, 100 + 50 * k, 50, 50, 50, 0x808080);                  // stun
    for (int32_t k = 0; k < 3; ++k) Figure(c, 250 + 50 * k, 50, 50, 50, 0xF0A070);                  // toward
    // Eight cells in two rows of four, 60 wide unlike the 50 of the other poses: f = 5 lands at
    // (60, 150).
    for (int32_t f = 0; f < 8; ++f) Figure(c, 60 * (f % 4), 100 + 50 * (f / 4), 60, 50, 0xFF9090);  // dash
    for (int32_t k = 0; k < 3; ++k) Figure(c, 250 + 50 * k, 100, 50, 50, 0xA0A0F0);                 // away, sink
    for (int32_t k = 0; k < 4; ++k) Figure(c, 50 * k, 200, 50, 50, 0xF0C0D0);                       // up, down
    Ring(c, 300, 250, 40, 49, 0xFFFFFF);                                                            // shield
    Ring(c, 160, 290, 30, 38, 0xFFFFFF);                                                            // lock marker
    // Two ticks start at the ring's outer rim (y 252 and 328) and reach 4 pixels inside it, which
    // makes a turn of the otherwise round marker visible.
    c.Fill(158, 252, 162, 264, 0xFFFFFFFFu);
    c.Fill(158, 316, 162, 328, 0xFFFFFFFFu);
    Glow(c, 275, 385, 25, 0xFFFFFF);  // the dying flash
    Tag(c, 250, 300, 120, 30, 0xFF5050);
    Tag(c, 250, 330, 120, 30, 0x50A0FF);
    for (int32_t stage = 0; stage < 7; ++stage) Tag(c, 370, 200 + 25 * stage, 120, 25, 0xB070FF);
    return c;
}

// A weapon sheet: the heroine holding it in the weapon's cells, its shots
// below.
Canvas WeaponSheet(int32_t cell, uint32_t tint)
{
    Canvas c(512, 512);
    // A cell of 120 gives two rows of four. The figure takes the middle half of the cell, and the
    // weapon is a 4-pixel bar from the centre to 8 pixels short of the right side.
    for (int32_t y = 0; y + cell <= 240; y += cell) {
        for (int32_t x = 0; x + cell <= 480; x += cell) {
            Figure(c, x + cell / 4, y + cell / 4, cell / 2, cell / 2, 0xF080B0);
            c.Fill(x + cell / 2, y + cell / 2 - 2, x + cell - 8, y + cell / 2 + 2, 0xFF000000u | tint);
        }
    }
    // Shots start below the poses, at y 240: 20 columns by 8 rows of 24-pixel glows.
    GlowGrid(c, 0, 240, 480, 432, 24, tint);
    return c;
}

// The stage-1 enemies' sheet: the cells of the shots and heavy shots the
// busy world fires.
Canvas EnemySheet()
{
    Canvas c(512, 512);
    for (int32_t y = 0; y < 160; y += 80) {
        for (int32_t x = 250; x < 410; x += 80) CellGlow(c, {x, y, x + 79, y + 79}, 0xFF8030);  // blasts
    }
    // Some of the shot cells overlap the blast cells or each other. Where they do, the stronger
    // alpha shows, so a shot's cell can hold parts of a neighbour's glow.
    CellGlow(c, {448, 48, 495, 95}, 0xFF5050);
    CellGlow(c, {360, 48, 407, 95}, 0xFFC040);
    CellGlow(c, {330, 60, 377, 107}, 0x40FF90);
    CellGlow(c, {378, 60, 427, 107}, 0xFFFF60);
    CellGlow(c, {100, 294, 147, 341}, 0xFF70FF);
    // The tests' target body: two hull cells and the hanging part.
    for (int32_t frame = 0; frame < 2; ++frame) {
        for (int32_t y = 0; y < 20; ++y) {
            for (int32_t x = 0; x < 40; ++x) {
                const double dx = (x - 19.5) / 20;
                const double dy = (y - 9.5) / 10;
                // The second hull cell is 0.2 brighter than the first, so the two animation frames
                // can be told apart.
                if (dx * dx + dy * dy <= 1) c.Put(40 * frame + x, y, Shade(0x70A0D0, 0.6 + 0.4 * -dy + 0.2 * frame));
            }
        }
    }
    Glow(c, 50, 30, 10, 0x60FF60);
    return c;
}

// The stage-1 rival's sheet: her shots, missiles and bombs.
Canvas RivalSheet()
{
    Canvas c(512, 512);
    CellGlow(c, {0, 0, 69, 69}, 0xE04080);  // the rival standing
    CellGlow(c, {140, 0, 187, 47}, 0xFFA040);
    CellGlow(c, {188, 0, 235, 47}, 0xFFA040);
    CellGlow(c, {354, 0, 401, 47}, 0xFF40C0);
    CellGlow(c, {402, 0, 449, 47}, 0x60C0FF);
    CellGlow(c, {236, 0, 305, 29}, 0xC0FF40);
    CellGlow(c, {306, 4, 353, 43}, 0xFFFFFF);
    CellGlow(c, {400, 300, 447, 347}, 0x60FF60);
    return c;
}

// The particles: smoke rows stepped through by 12-pixel windows, sparks
// in 24-pixel cells.
Canvas ParticleSheet()
{
    Canvas c(256, 256);
    // Seven smoke rows and, below them, six sparks: the same counts as the two ranges of frames
    // that FillBusyStage picks from. The smoke glows are 12 pixels apart with a radius of 10, so
    // they run into one another.
    for (int32_t row = 0; row < 7; ++row) {
        for (int32_t x = 0; x < 8; ++x) Glow(c, 12 * x + 12, 24 * row + 12, 10, 0x9098A8);
    }
    for (int32_t d = 1; d <= 6; ++d) Glow(c, 24 * d - 12, 180, 11, 0xFFE060);
    return c;
}

// The effects' sheet: glows, and the heavy shots' exhaust cell.
Canvas EffectSheet()
{
    Canvas c(512, 512);
    GlowGrid(c, 0, 0, 512, 512, 64, 0xFFC060);
    // Laid over the grid of glows; the stronger alpha decides each pixel.
    CellGlow(c, {288, 360, 367, 399}, 0xFF80C0);
    return c;
}

Canvas CutInSheet(uint32_t rgb)
{
    Canvas c(512, 512);
    // A half-transparent backdrop, from 0.4 brightness at the top to full at the bottom. WithAlpha
    // has to come last, since Shade returns an opaque colour. The figure's body then replaces it
    // outright.
    for (int32_t y = 0; y < 512; ++y) c.Fill(0, y, 512, y + 1, WithAlpha(Shade(rgb, 0.4 + 0.6 * y / 511), 0.5));
    Figure(c, 96, 96, 320, 320, rgb);
    return c;
}

// The local generator of the busy world (never the game's).
struct Scatter {
    // The fixed seed makes every call of FillBusyStage draw the same sequence.
    uint32_t state = 20240601u;
    uint32_t Next()
    {
        // Unsigned overflow wraps by definition, so the sequence is the same on every platform.
        // The low 8 bits are dropped because the low bits of such a generator repeat after short
        // periods.
        state = state * 1103515245u + 12345u;
        return state >> 8;
    }
    // Works in steps of a ten-thousandth of the range and stops one step short of `hi`: Range(0,
    // 640) ends at about 639.94.
    float Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() % 10000) / 10000.0f; }
    // Gives 0 to n - 1; n must be above 0, or the remainder divides by zero.
    int32_t Pick(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint32_t>(n)); }
    // A place on the field away from the heroine's, so that she and the
    // place she comes from stay in view.
    void Place(float& x, float& y, float top = 0, float bottom = 480)
    {
        // Draws again while the point falls in the box around the heroine's place. The loop can
        // end for any top and bottom, since x alone can leave the box. The number of draws varies,
        // which shifts all later ones.
        do {
            x = Range(0, 640);
            y = Range(top, bottom);
        } while (x > 40 && x < 300 && y > 200 && y < 400);
    }
};

}  // namespace

void WriteStageSheets(const TempFolder& folder)
{
    folder.Write("gf\\3dbg.dat", SceneryArchive());
    // The sizes given to AddRaw repeat those of the canvases and must agree with them: 512 x 512
    // at 4 bytes is 1048576 bytes.
    folder.Write("gf\\player.dat",
                 LagWriter()
                     .AddRaw("player", 512, 512, LAG_FORMAT_32, Bytes32(PlayerSheet()))
                     .AddRaw("ply_brifle", 512, 512, LAG_FORMAT_32, Bytes32(WeaponSheet(120, 0x60E0FF)))
                     .AddRaw("ply_sword", 512, 512, LAG_FORMAT_32, Bytes32(WeaponSheet(120, 0xFFFFA0)))
                     .Bytes());
    Canvas black(64, 32);
    // A new Canvas is transparent, so the black picture has to be filled to be opaque.
    black.Fill(0, 0, 64, 32, 0xFF000000u);
    folder.Write("gf\\system.dat", LagWriter()
                                       .AddRaw("system", 512, 512, LAG_FORMAT_32, Bytes32(SystemSheet()))
                                       .AddRaw("effect", 512, 512, LAG_FORMAT_32, Bytes32(EffectSheet()))
                                       .AddRaw("perticle", 256, 256, LAG_FORMAT_32, Bytes32(ParticleSheet()))
                                       .AddRaw("cutin00", 512, 512, LAG_FORMAT_32, Bytes32(CutInSheet(0xF080B0)))
                                       .AddRaw("cutin01", 512, 512, LAG_FORMAT_32, Bytes32(CutInSheet(0xB070FF)))
                                       .AddRaw("black", 64, 32, LAG_FORMAT_32, Bytes32(black))
                                       .Bytes());
    folder.Write("gf\\enemy.dat", LagWriter()
                                      .AddRaw("tamo", 512, 512, LAG_FORMAT_32, Bytes32(RivalSheet()))
                                      .AddRaw("enemy01", 512, 512, LAG_FORMAT_32, Bytes32(EnemySheet()))
                                      .Bytes());
}

// Fills the pools one after another from a single generator, so adding or removing a draw, or
// changing one pool's count, moves everything filled after it. Counts above a pool's capacity are
// cut to it; slots past the count are not touched.
void FillBusyStage(const BusyStageSize& size)
{
    Scatter r;
    // The stage start keeps the popups and the effects (they end by their
    // own age); the busy world starts from none.
    ResetPopups();
    ClearEffects();
    SetTargetAndBoxTables();
    // One record, rebuilt from its defaults, carries the test body and its swing. Its first
    // duration is far beyond the starting frames of 0 to 29 given to the enemies. It is set up
    // before the loop that poses them.
    StageTable.records[0] = StageRecord{};
    StageTable.records[0].duration[0] = 100000;
    StageTable.records[0].body[0] = TEST_BODY_TARGET;
    StageTable.records[0].motion[0] = TEST_MOTION_SWING;
    StageTable.records[0].valid = 0;  // the timeline ends at once
    SpawnCursor = -1;

    for (int32_t i = 0; i < size.enemies && i < ENEMY_COUNT; ++i) {
        EnemySlot& e = Enemies[i];
        e = EnemySlot{};
        e.state = ENEMY_STATE_ACTIVE;
        r.Place(e.x, e.y, 60, 420);
        e.angle = r.Range(-3.1f, 3.1f);
        e.frame = r.Pick(30);
        // Slots 0, 4, 8 and so on go to the back layer, so both enemy layers have something to
        // draw.
        e.backLayer = i % 4 == 0 ? ENEMY_LAYER_BACK : ENEMY_LAYER_FRONT;
        e.hp = 100;
        PoseEnemy(e);
    }

    // Energy shots of both sides: the heroine's rifle beams from weapon A,
    // the enemies' and the rival's from their sheets.
    const int32_t shotTypes[] = {SHOT_BEAM_RIFLE, 50, 54, 64, 70, 121, 122, 116, 61};
    for (int32_t i = 0; i < size.shots && i < SHOT_COUNT; ++i) {
        const int32_t type = shotTypes[r.Pick(static_cast<int32_t>(std::size(shotTypes)))];
        ShotSlot& s = Shots[i];
        s = ShotSlot{};
        s.active = 1;
        s.type = type;
        s.age = r.Pick(40);
        // Rifle beams get owner -1 and fly level; the other types get owner 0 and a random
        // direction.
        s.owner = type == SHOT_BEAM_RIFLE ? -1 : 0;
        r.Place(s.x, s.y);
        s.angle = type == SHOT_BEAM_RIFLE ? 0.0f : r.Range(-3.1f, 3.1f);
        s.speed = 4;
    }
    // Three kinds are listed twice, which gives each of them 2 chances in 7 and the blast 1.
    const int32_t heavyTypes[] = {HEAVY_RIVAL1_BOMB,    HEAVY_RIVAL1_MISSILE, HEAVY_RIVAL2_MISSILE, HEAVY_RIVAL1_BOMB,
                                  HEAVY_RIVAL1_MISSILE, HEAVY_RIVAL2_MISSILE, HEAVY_BLAST};
    for (int32_t i = 0; i < size.heavyShots && i < HEAVY_SHOT_COUNT; ++i) {
        HeavyShotSlot& s = HeavyShots[i];
        s = HeavyShotSlot{};
        s.active = 1;
        s.type = heavyTypes[r.Pick(static_cast<int32_t>(std::size(heavyTypes)))];
        s.age = 5 + r.Pick(20);
        s.owner = 0;
        r.Place(s.x, s.y);
        s.angle = r.Range(-3.1f, 3.1f);
        s.speed = 3;
        s.hp = 10;
    }
    for (int32_t i = 0; i < size.particles && i < PARTICLE_COUNT; ++i) {
        ParticleSlot& p = Particles[i];
        p = ParticleSlot{};
        p.active = 1;
        // Even slots take frames 100 to 106, odd slots 21 to 26, so both kinds of particle appear
        // in equal numbers.
        p.frame = i % 2 == 0 ? 100 + r.Pick(7) : 21 + r.Pick(6);
        p.age = r.Pick(8);
        r.Place(p.x, p.y);
        p.spin = r.Range(0, 6.2f);
        p.scale = r.Range(0.6f, 2.0f);
        p.scaleStep = -0.02f;
        p.alpha = r.Range(0.4f, 0.9f);
    }
    const int32_t beamKinds[] = {BEAM_EXHAUST_A, BEAM_EXHAUST_B, BEAM_MINE_RING_A, BEAM_MINE_RING_B};
    ClearBeams();
    for (int32_t i = 0; i < size.beams && i < BEAM_COUNT; ++i) {
        float x = 0;
        float y = 0;
        r.Place(x, y);
        const float angle = r.Range(-3.1f, 3.1f);
        RegisterBeam(beamKinds[r.Pick(static_cast<int32_t>(std::size(beamKinds)))], x, y, angle, 0);
    }
    // Explosions, glows and smoke, each in its kind's layer.
    const int32_t effectKinds[] = {EFFECT_BLAST,         EFFECT_EXPLOSION, EFFECT_GLOW,
                                   EFFECT_BIG_EXPLOSION, EFFECT_SMOKE,     EFFECT_BLAST_GLOW};
    for (int32_t i = 0; i < size.effects && i < EFFECT_COUNT; ++i) {
        float x = 0;
        float y = 0;
        r.Place(x, y);
        const int32_t kind = effectKinds[r.Pick(static_cast<int32_t>(std::size(effectKinds)))];
        // Kind and age are drawn in statements of their own, which leaves one draw among the
        // arguments below. C++ does not fix the order in which arguments are evaluated, so two
        // draws in one call could differ between compilers.
        const int32_t age = r.Pick(12);
        SpawnEffect(kind, x, y, r.Range(-3.1f, 3.1f), 0);
        // Relies on ClearEffects above: with the pool empty at the start, the i-th spawn is
        // expected in slot i.
        Effects[i].age = age;
    }
    for (int32_t i = 0; i < size.popups && i < POPUP_COUNT; ++i) {
        // Several draws are fine here, because the items of a braced list are evaluated from left
        // to right.
        Popups[i] =
            PopupSlot{1, i % 2 == 0 ? POPUP_HIT : POPUP_RING, r.Pick(20), r.Range(60, 580), r.Range(60, 420), 0};
    }
    StartFlash();
    Flashes[0].age = 90;
    StartCutIn(CUT_IN_RIVAL, 470, 330, 0);
    CutIns[CUT_IN_RIVAL].age = 25;

    // The rival in bar 2 with a trail, locked on.
    ActorSlot& rival = Actors[0];
    rival.active = 1;
    rival.type = ACTOR_TAMO;
    rival.hp = 4500;
    // Kept above hp, so that the gauge has a trail of 700 to show.
    rival.hpBar = 5200;
    rival.x = 500;
    rival.y = 150;
    rival.targetable = 1;

    PlayerStateData& p = PlayerState;
    p.active = 1;
    p.state = PLAYER_BEAM_RIFLE;
    p.stateTimer = 5;
    p.x = 200;
    p.y = 300;
    p.aim = -0.3f;
    p.hp = 700;
    // The shown value lags hp by 120, for the trail on the heroine's bar.
    p.shownHp = 820;
    p.maxHp = 1000;
    p.heat = 1.25f;
    p.hyper = 2.4f;
    p.lockMode = 1;
    // The first actor target, which is the rival put in Actors[0] above.
    p.lockTarget = ACTOR_TARGET_BASE;
    p.markerTimer = 3;
    p.invulnerability = 60;
    p.bossPresent = 1;
    // Both scores are equal, so the display has nothing left to count up.
    DisplayedScore = Score = 42150;
    ComboTimer = 100;
    ComboDamage = 4321;
    ConfigRecord.showFps = 1;
}
