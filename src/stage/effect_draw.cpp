// Effect drawing: one row per kind (sheet, source, half size, rotation,
// colour, blend), and a routine for the kinds of several quads or of a
// shape that changes. Reads the slot and a few globals; draws no number.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "kit/kit.h"
#include "scenery/stage6_scenery.h"
#include "shell/fade.h"
#include "shell/geometry.h"
#include "stage/effect_rows.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/player.h"

namespace {

// The wrecks of the enemy sheet flip top to bottom when they face left.
constexpr float FACING_LEFT = 1.57079637f;

// Truncation toward zero, held to the i32 range (NaN gives 0).
int32_t Trunc(double value)
{
    // NaN compares false with both limits below, so without this test it would reach the cast,
    // whose result is undefined for it.
    if (std::isnan(value)) return 0;
    double t = std::trunc(value);
    // The limits are tested on the truncated value, in double, where both are exact. 2147483647.5
    // truncates to 2147483647 and still comes out right, and the infinities end at the two limits
    // instead of in an undefined cast.
    if (t >= 2147483647.0) return INT32_MAX;
    if (t <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(t);
}

// s.k: trunc(scale x k), an integer before it is used.
int32_t Scaled(const EffectSlot& e, int32_t k)
{
    // The product is cut toward zero, not rounded: scale 0.5 with k 25 gives 12.5 and so 12. A
    // negative k is cut toward zero as well, so k and -k give results of equal size, which
    // DrawBodyFadeIn needs for its paired pieces.
    return Trunc(static_cast<double>(e.scale) * k);
}

// Truncates first and clamps afterwards, so 254.9 gives 254, 400 gives 255 and -3 gives 0. The
// clamp matters because callers shift the result into a colour word: a plain cast to a byte would
// wrap 256 round to 0, and a full brightness would turn black or invisible.
uint8_t AlphaByte(double value)
{
    int32_t byte = Trunc(value);
    if (byte < 0) return 0;
    if (byte > 255) return 255;
    return static_cast<uint8_t>(byte);
}

// Packs the four parts without masking them, so each must already lie in 0..255; a larger one
// would spill into the channel above it. Argb(50, 255, 255, 255) gives 0x32FFFFFF.
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// The draw rows are compile-time constants and cannot hold a texture loaded at run time, so they
// hold one of these values and SheetOf looks up the texture at each draw.
enum EffectSheet : int32_t {
    SHEET_EFFECT,
    SHEET_SYSTEM,
    SHEET_PLAYER,
    SHEET_WEAPON_A,
    SHEET_WEAPON_B,
    SHEET_WEAPON_OF_STATE,  // sheet A when weapon A is the row's weapon state, else B
    SHEET_ENEMY,
    SHEET_RIVAL,
    SHEET_HEROINE_CUT_IN,
    SHEET_RIVAL_CUT_IN,
    SHEET_FADE,
    SHEET_HARVO2,
};

// Looks the texture up anew at every call, so a sheet that is reloaded or released between frames
// needs no change in the rows. The weaponState argument matters for SHEET_WEAPON_OF_STATE alone;
// the other rows pass 0.
KitTexture SheetOf(EffectSheet sheet, int32_t weaponState)
{
    const GameStateTexturesData& t = GameState.GameStateTextures;
    switch (sheet) {
        case SHEET_EFFECT: return t.effectSheet;
        case SHEET_SYSTEM: return t.systemSheet;
        case SHEET_PLAYER: return t.playerSheet;
        case SHEET_WEAPON_A: return t.weaponASheet;
        case SHEET_WEAPON_B: return t.weaponBSheet;
        // Only weapon A is compared. Kind 11 carries state 8: with weapon A in state 8 it draws
        // from sheet A, and in every other case from sheet B, without checking that weapon B is
        // the one in state 8.
        case SHEET_WEAPON_OF_STATE: return PlayerState.weaponA == weaponState ? t.weaponASheet : t.weaponBSheet;
        case SHEET_ENEMY: return t.enemySheet;
        case SHEET_RIVAL: return t.rivalSheet;
        case SHEET_HEROINE_CUT_IN: return t.heroineCutIn;
        case SHEET_RIVAL_CUT_IN: return t.rivalCutIn;
        case SHEET_FADE: return FadeState.texture;
        case SHEET_HARVO2: return Stage6Scenery.Harvo2Sheet;
    }
    // Reached only by a value outside the enum, since each named sheet returns above.
    return KitTexture{};
}

// --- Sources ------------------------------------------------------------------

// A / B: the first cell while trunc(age / 2) is even.
bool FirstCell(const EffectSlot& e)
{
    // Integer division holds each cell for two frames: ages 0 and 1 show the first cell, 2 and 3
    // the second, 4 and 5 the first again.
    return (e.age / 2) % 2 == 0;
}

// The ring grid of the effect sheet: 60 x 180 cells, the variant v in the
// column, the stage f (by age) spread over the columns and rows.
KitRect RingCell(const EffectSlot& e, int32_t v)
{
    // The stage f stays 0 up to age 14, is 1 for ages 15 to 17, 2 for 18 to 20, and 3 from age 21
    // on, where std::min holds it. Odd stages use the right four columns and stages 2 and 3 the
    // lower row. With v = 2 at age 16, f is 1, c is 6 and r is 0, which gives {360, 0, 419, 179}.
    // The variant must be 0..3, or it would run into the columns of the next stage.
    const int32_t f = e.age < 12 ? 0 : std::min((e.age - 12) / 3, 3);
    const int32_t c = v + 4 * (f % 2);
    const int32_t r = f / 2;
    return KitRect{60 * c, 180 * r, 60 * c + 59, 180 * r + 179};
}

// The remainder by 100 turns kinds 0, 100..103 and 400..403 into variants 0..3, the range RingCell
// needs. A new kind on this source must also end in 00 to 03.
KitRect RingByKind(const EffectSlot& e)
{
    return RingCell(e, e.kind % 100);
}

// The variant changes every frame while the same age slowly advances the stage: age 13 gives
// variant 1 of stage 0, age 18 variant 2 of stage 2.
KitRect RingByAge(const EffectSlot& e)
{
    return RingCell(e, e.age % 4);
}

// Eight cells of 64 pixels along the bottom of the sheet, five frames each, repeating after 40
// frames. Age 37 gives n = 7 and the columns 448 to 511; age 40 is back at the first cell.
KitRect ExplosionStrip(const EffectSlot& e)
{
    const int32_t n = (e.age / 5) % 8;
    return KitRect{64 * n, 448, 64 * n + 63, 511};
}

// Ten strips of 50 pixels fill the height 0 to 499. The remainder restarts at the top strip after
// ten kinds, which lets the kinds drawn from weapon sheet B share this routine with those of sheet
// A.
KitRect StripRow(const EffectSlot& e)
{
    const int32_t m = (e.kind - EFFECT_STRIP_FIRST) % 10;
    return KitRect{0, 50 * m, 499, 50 * m + 49};
}

KitRect CaptionRow(const EffectSlot& e)
{
    const int32_t m = e.kind - EFFECT_CAPTION_FIRST;
    return KitRect{0, 80 * m, 249, 80 * m + 79};
}

KitRect TallCaption(const EffectSlot& e)
{
    const int32_t m = e.kind - 707;
    return KitRect{250, 220 * m, 499, 220 * m + 219};
}

// 60 x 50 cells, four to a row, eight frames of two steps each.
KitRect CirclerCell(const EffectSlot& e)
{
    // The two kinds that use this source read different sheets, and their grids start at different
    // heights. The cell step is the same for both: at age 11, g is 5, so c and r are 1 and the
    // cell starts at x 60, 50 lines below top.
    const int32_t top = e.kind == EFFECT_CIRCLER_LEFT ? 100 : 60;
    const int32_t g = (e.age / 2) % 8;
    const int32_t c = g % 4;
    const int32_t r = g / 4;
    return KitRect{60 * c, top + 50 * r, 60 * c + 59, top + 50 * r + 49};
}

// Three cells of four frames each, repeating after 12 frames. Age 9 gives f = 2 and the columns
// 350 to 399.
KitRect EndingFigureCell(const EffectSlot& e)
{
    const int32_t f = (e.age / 4) % 3;
    return KitRect{250 + 50 * f, 100, 299 + 50 * f, 149};
}

// Two cells of four frames each. They are 60 lines high, not 50, which is why the row of this kind
// has a half height of 30 where the other ending figures have 25.
KitRect EndingFigure2Cell(const EffectSlot& e)
{
    const int32_t f = (e.age / 4) % 2;
    return KitRect{350 + 50 * f, 0, 399 + 50 * f, 59};
}

// Two cells side by side, four frames each: age 6 gives f = 1 and the cell {50, 50, 99, 99}.
KitRect FallingFigureCell(const EffectSlot& e)
{
    const int32_t f = (e.age / 4) % 2;
    return KitRect{50 * f, 50, 50 * f + 49, 99};
}

// Six frames once from age 100, then frames 2..5 in a loop.
KitRect LandingCell(const EffectSlot& e)
{
    // Before age 100 the figure holds the first cell; the test also keeps the subtraction below
    // from giving a negative frame.
    int32_t f = 0;
    if (e.age >= 100) {
        const int32_t n = (e.age - 100) / 3;
        // Ages 100 to 117 play n = 0 to 5 once. From age 118 n is 6 or more, and the remainder
        // runs through 2, 3, 4, 5, three frames each: age 118 gives 2, age 127 gives 5 and age 130
        // gives 2 again. Frames 0 and 1 do not return.
        f = n <= 5 ? n : 2 + (n - 6) % 4;
    }
    const int32_t c = f % 2;
    const int32_t r = f / 2;
    return KitRect{400 + 50 * c, 50 * r, 449 + 50 * c, 50 * r + 49};
}

KitRect FlickerCell(const EffectSlot& e)
{
    const int32_t top = 80 * (e.age % 2);
    return KitRect{0, top, 199, top + 79};
}

using EffectSource = KitRect (*)(const EffectSlot& e);

// --- Rows ---------------------------------------------------------------------

enum HalfForm : int32_t {
    HALF_FIXED,   // k pixels
    HALF_SCALED,  // s.k
    HALF_FIELD,   // the destination is the whole field
};

// Half of a destination's width or height, as DrawByRow lays the quad out from its centre. HalfOf
// turns it into pixels at draw time, because the scaled form depends on the slot.
struct Half {
    HalfForm form;
    int32_t k;
};

constexpr Half Px(int32_t k)
{
    return Half{HALF_FIXED, k};
}
constexpr Half S(int32_t k)
{
    return Half{HALF_SCALED, k};
}
// DrawByRow tests the width alone for this form, so a row must give FIELD for both sizes. Given
// for the height only, it would pass through HalfOf as k = 0 and leave a quad without height.
constexpr Half FIELD{HALF_FIELD, 0};

// Besides the angle, this selects the kit call: DrawCell uses the unrotated Draw for TURN_NONE,
// while a turn that comes to angle 0, as in the row of kind 502, still goes through DrawRotate.
enum EffectTurn : int32_t {
    TURN_NONE,     // the kit's unrotated Draw
    TURN_ANGLE,    // DrawRotate by the slot's angle
    TURN_QUARTER,  // DrawRotate by a quarter turn
    TURN_FIXED,    // DrawRotate by the row's kit angle
};

// The row's rgb counts for TINT_ALPHA and TINT_OPAQUE alone and alphaFactor for TINT_ALPHA alone;
// the other tints work out their whole colour, so their rows leave 0 or an ignored value in those
// columns.
enum EffectTint : int32_t {
    TINT_ALPHA,   // trunc(alpha x m) over the row's colour
    TINT_OPAQUE,  // the row's colour, alpha 255
    TINT_GREY,    // opaque, brightening from black with alpha
    TINT_SMOKE,   // opaque grey min(2 age, 255)
    TINT_FLASH,   // the full-field flashes, alpha by age
};

// Row colours keep the top byte 0, because the alpha is added with a bitwise or. Bits set there
// would mix into the alpha and make the sprite more opaque than asked.
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t WRECK_RED = 0x803232;  // (128, 50, 50)

// These are bits and may be combined in one row; DrawByRow tests each with a mask.
enum EffectDrawFlags : uint8_t {
    DRAW_PLAIN = 0,
    DRAW_MIRRORED = 1,   // left and right exchanged
    DRAW_FLIP_LEFT = 2,  // top and bottom exchanged when |angle| >= pi / 2
};

// One line of the table below, serving the kinds first to last, both included. The rows are filled
// by position, so a field added or moved here must be added or moved in every row, and several
// neighbours are plain integers that would change places without a compile error.
struct EffectDrawRow {
    int32_t first;
    int32_t last;
    EffectSheet sheet;
    int32_t weaponState;  // SHEET_WEAPON_OF_STATE only
    // A source routine takes precedence: when one is set, DrawByRow looks at neither cell.
    EffectSource source;  // none: cellA, or cellA / cellB when cellB is set
    KitRect cellA;
    KitRect cellB;
    Half w;
    Half h;
    EffectTurn turn;
    int32_t fixedAngle;
    EffectTint tint;
    int32_t alphaFactor;  // m of TINT_ALPHA
    uint32_t rgb;
    int32_t blend;
    uint8_t flags;
};

// In the cellB column this value is a marker: DrawByRow compares with it to decide whether the
// kind alternates between two cells. In cellA it is just a filler beside a source routine.
constexpr KitRect NO_CELL{0, 0, 0, 0};

// clang-format off
constexpr std::array EffectDrawRows = {
    //            kinds     sheet                  st  source             cell A                cell B                W        H        rotation      angle  colour       m    rgb        b  flags
    EffectDrawRow{0,   0,   SHEET_EFFECT,          0,  RingByKind,        NO_CELL,              NO_CELL,              Px(30),  S(80),   TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{1,   1,   SHEET_EFFECT,          0,  ExplosionStrip,    NO_CELL,              NO_CELL,              S(32),   S(32),   TURN_ANGLE,   0,     TINT_ALPHA,  180, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{2,   2,   SHEET_EFFECT,          0,  ExplosionStrip,    NO_CELL,              NO_CELL,              S(32),   S(32),   TURN_ANGLE,   0,     TINT_ALPHA,  128, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{3,   3,   SHEET_EFFECT,          0,  RingByAge,         NO_CELL,              NO_CELL,              Px(30),  S(80),   TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{4,   4,   SHEET_EFFECT,          0,  nullptr,           {0, 360, 47, 407},    NO_CELL,              S(32),   S(32),   TURN_ANGLE,   0,     TINT_ALPHA,  128, WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{6,   6,   SHEET_SYSTEM,          0,  nullptr,           {240, 200, 439, 399}, NO_CELL,              S(100),  S(100),  TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{7,   7,   SHEET_EFFECT,          0,  RingByAge,         NO_CELL,              NO_CELL,              Px(30),  S(80),   TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{11,  11,  SHEET_WEAPON_OF_STATE, 8,  nullptr,           {0, 480, 499, 511},   NO_CELL,              Px(800), S(32),   TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{12,  12,  SHEET_RIVAL,           0,  nullptr,           {0, 300, 199, 499},   NO_CELL,              S(100),  S(100),  TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{13,  13,  SHEET_WEAPON_OF_STATE, 23, nullptr,           {0, 140, 29, 239},    NO_CELL,              S(18),   S(50),   TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{14,  14,  SHEET_PLAYER,          0,  nullptr,           {0, 250, 119, 449},   NO_CELL,              S(60),   S(100),  TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{15,  15,  SHEET_PLAYER,          0,  nullptr,           {250, 200, 349, 299}, NO_CELL,              S(50),   S(50),   TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{17,  17,  SHEET_WEAPON_OF_STATE, 6,  nullptr,           {48, 130, 147, 229},  {148, 130, 247, 229}, S(80),   S(80),   TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{18,  18,  SHEET_ENEMY,           0,  nullptr,           {140, 360, 289, 509}, NO_CELL,              Px(75),  Px(75),  TURN_ANGLE,   0,     TINT_ALPHA,  255, WRECK_RED, 1, DRAW_FLIP_LEFT},
    EffectDrawRow{19,  19,  SHEET_PLAYER,          0,  nullptr,           {250, 200, 349, 299}, NO_CELL,              S(50),   S(50),   TURN_ANGLE,   0,     TINT_ALPHA,  255, 0xFF8040,  2, DRAW_PLAIN},
    EffectDrawRow{21,  21,  SHEET_EFFECT,          0,  ExplosionStrip,    NO_CELL,              NO_CELL,              S(32),   S(32),   TURN_ANGLE,   0,     TINT_ALPHA,  192, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{22,  22,  SHEET_ENEMY,           0,  nullptr,           {0, 430, 59, 489},    NO_CELL,              S(30),   S(30),   TURN_QUARTER, 0,     TINT_SMOKE,  0,   0,         1, DRAW_PLAIN},
    EffectDrawRow{23,  23,  SHEET_ENEMY,           0,  nullptr,           {320, 200, 439, 319}, NO_CELL,              S(60),   S(60),   TURN_QUARTER, 0,     TINT_SMOKE,  0,   0,         1, DRAW_PLAIN},
    EffectDrawRow{24,  24,  SHEET_SYSTEM,          0,  nullptr,           {240, 0, 439, 199},   NO_CELL,              S(100),  S(100),  TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{25,  25,  SHEET_SYSTEM,          0,  nullptr,           {440, 0, 450, 10},    NO_CELL,              FIELD,   FIELD,   TURN_NONE,    0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{26,  26,  SHEET_EFFECT,          0,  nullptr,           {248, 360, 287, 399}, NO_CELL,              S(20),   S(20),   TURN_NONE,    0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{28,  28,  SHEET_PLAYER,          0,  nullptr,           {300, 375, 399, 474}, {400, 375, 499, 474}, S(60),   S(60),   TURN_ANGLE,   0,     TINT_ALPHA,  200, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{29,  29,  SHEET_FADE,            0,  nullptr,           {0, 0, 29, 29},       NO_CELL,              FIELD,   FIELD,   TURN_NONE,    0,     TINT_FLASH,  0,   WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{30,  30,  SHEET_ENEMY,           0,  nullptr,           {240, 200, 439, 509}, NO_CELL,              Px(100), Px(155), TURN_NONE,    0,     TINT_ALPHA,  255, WRECK_RED, 1, DRAW_MIRRORED},
    EffectDrawRow{31,  31,  SHEET_SYSTEM,          0,  nullptr,           {440, 0, 450, 10},    NO_CELL,              FIELD,   FIELD,   TURN_NONE,    0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{32,  33,  SHEET_ENEMY,           0,  nullptr,           {100, 60, 169, 129},  NO_CELL,              S(35),   S(35),   TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{34,  34,  SHEET_PLAYER,          0,  nullptr,           {300, 375, 399, 474}, {400, 375, 499, 474}, S(60),   S(60),   TURN_ANGLE,   0,     TINT_ALPHA,  200, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{35,  35,  SHEET_ENEMY,           0,  nullptr,           {0, 0, 119, 69},      NO_CELL,              S(60),   S(35),   TURN_ANGLE,   0,     TINT_OPAQUE, 0,   WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{36,  36,  SHEET_EFFECT,          0,  nullptr,           {0, 360, 47, 407},    NO_CELL,              S(32),   S(32),   TURN_ANGLE,   0,     TINT_ALPHA,  192, WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{37,  37,  SHEET_FADE,            0,  nullptr,           {32, 0, 63, 31},      NO_CELL,              FIELD,   FIELD,   TURN_NONE,    0,     TINT_FLASH,  0,   WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{38,  38,  SHEET_EFFECT,          0,  nullptr,           {0, 360, 47, 407},    NO_CELL,              S(40),   S(40),   TURN_ANGLE,   0,     TINT_ALPHA,  160, WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{39,  39,  SHEET_ENEMY,           0,  nullptr,           {0, 230, 219, 449},   NO_CELL,              Px(110), Px(110), TURN_ANGLE,   0,     TINT_ALPHA,  255, WRECK_RED, 1, DRAW_FLIP_LEFT},
    EffectDrawRow{40,  40,  SHEET_FADE,            0,  nullptr,           {0, 32, 29, 61},      NO_CELL,              FIELD,   FIELD,   TURN_NONE,    0,     TINT_FLASH,  0,   WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{41,  41,  SHEET_ENEMY,           0,  nullptr,           {0, 0, 199, 199},     NO_CELL,              Px(100), Px(100), TURN_ANGLE,   0,     TINT_OPAQUE, 0,   WRECK_RED, 1, DRAW_PLAIN},
    EffectDrawRow{42,  42,  SHEET_RIVAL,           0,  FlickerCell,       NO_CELL,              NO_CELL,              Px(240), S(180),  TURN_ANGLE,   0,     TINT_OPAQUE, 0,   WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{43,  43,  SHEET_PLAYER,          0,  nullptr,           {0, 450, 149, 499},   {150, 450, 299, 499}, Px(75),  S(25),   TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{44,  44,  SHEET_WEAPON_OF_STATE, 18, nullptr,           {0, 184, 29, 283},    NO_CELL,              S(40),   S(100),  TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{45,  45,  SHEET_SYSTEM,          0,  nullptr,           {440, 0, 450, 10},    NO_CELL,              FIELD,   FIELD,   TURN_NONE,    0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{99,  99,  SHEET_PLAYER,          0,  nullptr,           {0, 450, 149, 499},   {150, 450, 299, 499}, Px(75),  S(25),   TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{100, 103, SHEET_EFFECT,          0,  RingByKind,        NO_CELL,              NO_CELL,              Px(30),  S(80),   TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{150, 150, SHEET_RIVAL,           0,  nullptr,           {420, 360, 449, 459}, NO_CELL,              S(18),   S(50),   TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{151, 151, SHEET_RIVAL,           0,  nullptr,           {300, 60, 479, 239},  NO_CELL,              S(100),  S(100),  TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{152, 152, SHEET_RIVAL,           0,  nullptr,           {420, 360, 449, 459}, NO_CELL,              S(18),   S(50),   TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{153, 153, SHEET_RIVAL,           0,  nullptr,           {420, 0, 479, 59},    {240, 60, 299, 119},  Px(32),  Px(32),  TURN_NONE,    0,     TINT_OPAQUE, 0,   WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{200, 200, SHEET_RIVAL,           0,  nullptr,           {240, 280, 439, 479}, NO_CELL,              S(100),  S(100),  TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{201, 201, SHEET_RIVAL,           0,  nullptr,           {70, 0, 139, 69},     {240, 210, 309, 279}, Px(35),  Px(35),  TURN_NONE,    0,     TINT_OPAQUE, 0,   WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{251, 251, SHEET_RIVAL,           0,  nullptr,           {360, 0, 419, 59},    {420, 0, 479, 59},    Px(32),  Px(32),  TURN_NONE,    0,     TINT_OPAQUE, 0,   WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{301, 301, SHEET_RIVAL,           0,  nullptr,           {70, 0, 139, 69},     {140, 0, 209, 69},    Px(40),  Px(40),  TURN_NONE,    0,     TINT_OPAQUE, 0,   WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{302, 302, SHEET_RIVAL,           0,  nullptr,           {0, 480, 239, 509},   NO_CELL,              Px(150), S(35),   TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{303, 303, SHEET_RIVAL,           0,  nullptr,           {330, 280, 359, 379}, NO_CELL,              S(18),   S(50),   TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{304, 304, SHEET_RIVAL,           0,  nullptr,           {0, 480, 239, 509},   NO_CELL,              Px(120), Px(60),  TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{305, 305, SHEET_RIVAL,           0,  nullptr,           {130, 280, 329, 479}, NO_CELL,              S(100),  S(100),  TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{307, 307, SHEET_RIVAL,           0,  nullptr,           {0, 480, 239, 509},   NO_CELL,              Px(250), S(80),   TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{350, 350, SHEET_RIVAL,           0,  nullptr,           {420, 70, 489, 139},  {420, 140, 489, 209}, Px(35),  Px(35),  TURN_NONE,    0,     TINT_OPAQUE, 0,   WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{352, 352, SHEET_RIVAL,           0,  nullptr,           {312, 312, 511, 511}, NO_CELL,              S(100),  S(100),  TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{382, 382, SHEET_HARVO2,          0,  nullptr,           {0, 350, 119, 449},   NO_CELL,              S(30),   S(25),   TURN_ANGLE,   0,     TINT_OPAQUE, 0,   WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{383, 383, SHEET_HARVO2,          0,  nullptr,           {250, 198, 281, 229}, NO_CELL,              S(16),   S(16),   TURN_ANGLE,   0,     TINT_OPAQUE, 0,   WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{400, 403, SHEET_EFFECT,          0,  RingByKind,        NO_CELL,              NO_CELL,              Px(30),  S(80),   TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{420, 420, SHEET_PLAYER,          0,  CirclerCell,       NO_CELL,              NO_CELL,              S(30),   S(25),   TURN_ANGLE,   0,     TINT_GREY,   0,   0,         1, DRAW_PLAIN},
    EffectDrawRow{421, 421, SHEET_RIVAL,           0,  CirclerCell,       NO_CELL,              NO_CELL,              S(30),   S(25),   TURN_ANGLE,   0,     TINT_GREY,   0,   0,         1, DRAW_MIRRORED},
    EffectDrawRow{422, 422, SHEET_EFFECT,          0,  ExplosionStrip,    NO_CELL,              NO_CELL,              S(32),   S(32),   TURN_ANGLE,   0,     TINT_ALPHA,  128, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{423, 423, SHEET_RIVAL_CUT_IN,    0,  nullptr,           {0, 0, 511, 511},     NO_CELL,              S(256),  S(256),  TURN_NONE,    0,     TINT_OPAQUE, 0,   WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{424, 424, SHEET_FADE,            0,  nullptr,           {34, 0, 60, 30},      NO_CELL,              S(640),  Px(250), TURN_NONE,    0,     TINT_OPAQUE, 0,   WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{501, 501, SHEET_PLAYER,          0,  EndingFigureCell,  NO_CELL,              NO_CELL,              Px(25),  Px(25),  TURN_FIXED,   -2000, TINT_OPAQUE, 0,   0x9696C8,  1, DRAW_PLAIN},
    EffectDrawRow{502, 502, SHEET_RIVAL,           0,  EndingFigure2Cell, NO_CELL,              NO_CELL,              Px(25),  Px(30),  TURN_FIXED,   0,     TINT_OPAQUE, 0,   0x9696C8,  1, DRAW_PLAIN},
    EffectDrawRow{503, 503, SHEET_PLAYER,          0,  FallingFigureCell, NO_CELL,              NO_CELL,              Px(25),  Px(25),  TURN_QUARTER, 0,     TINT_OPAQUE, 0,   WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{504, 504, SHEET_PLAYER,          0,  LandingCell,       NO_CELL,              NO_CELL,              Px(25),  Px(25),  TURN_NONE,    0,     TINT_OPAQUE, 0,   WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{505, 505, SHEET_SYSTEM,          0,  nullptr,           {240, 200, 439, 399}, NO_CELL,              S(50),   S(200),  TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{507, 507, SHEET_EFFECT,          0,  RingByAge,         NO_CELL,              NO_CELL,              Px(30),  S(80),   TURN_ANGLE,   0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{510, 510, SHEET_WEAPON_A,        0,  nullptr,           {0, 0, 511, 511},     NO_CELL,              S(255),  S(255),  TURN_NONE,    0,     TINT_ALPHA,  255, WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{511, 511, SHEET_WEAPON_B,        0,  nullptr,           {0, 0, 511, 511},     NO_CELL,              S(255),  S(255),  TURN_NONE,    0,     TINT_ALPHA,  255, WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{512, 512, SHEET_HEROINE_CUT_IN,  0,  nullptr,           {0, 0, 511, 511},     NO_CELL,              S(255),  S(255),  TURN_NONE,    0,     TINT_ALPHA,  255, WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{513, 513, SHEET_RIVAL_CUT_IN,    0,  nullptr,           {260, 80, 509, 159},  NO_CELL,              Px(156), Px(50),  TURN_NONE,    0,     TINT_ALPHA,  255, WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{514, 514, SHEET_RIVAL_CUT_IN,    0,  nullptr,           {260, 160, 509, 239}, NO_CELL,              Px(156), Px(50),  TURN_NONE,    0,     TINT_ALPHA,  255, WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{515, 515, SHEET_RIVAL_CUT_IN,    0,  nullptr,           {0, 0, 249, 79},      NO_CELL,              Px(156), Px(50),  TURN_NONE,    0,     TINT_ALPHA,  255, WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{516, 516, SHEET_RIVAL_CUT_IN,    0,  nullptr,           {0, 80, 249, 159},    NO_CELL,              Px(156), Px(50),  TURN_NONE,    0,     TINT_ALPHA,  255, WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{517, 517, SHEET_RIVAL_CUT_IN,    0,  nullptr,           {0, 160, 249, 239},   NO_CELL,              Px(156), Px(50),  TURN_NONE,    0,     TINT_ALPHA,  255, WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{518, 518, SHEET_RIVAL_CUT_IN,    0,  nullptr,           {260, 0, 509, 79},    NO_CELL,              Px(125), Px(40),  TURN_NONE,    0,     TINT_ALPHA,  255, WHITE,     1, DRAW_PLAIN},
    EffectDrawRow{601, 610, SHEET_WEAPON_A,        0,  StripRow,          NO_CELL,              NO_CELL,              Px(250), Px(25),  TURN_NONE,    0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{611, 613, SHEET_WEAPON_B,        0,  StripRow,          NO_CELL,              NO_CELL,              Px(250), Px(25),  TURN_NONE,    0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{701, 706, SHEET_HEROINE_CUT_IN,  0,  CaptionRow,        NO_CELL,              NO_CELL,              Px(125), Px(40),  TURN_NONE,    0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{707, 708, SHEET_HEROINE_CUT_IN,  0,  TallCaption,       NO_CELL,              NO_CELL,              Px(125), Px(110), TURN_NONE,    0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
    EffectDrawRow{709, 709, SHEET_HEROINE_CUT_IN,  0,  nullptr,           {250, 440, 499, 499}, NO_CELL,              Px(125), Px(30),  TURN_NONE,    0,     TINT_ALPHA,  255, WHITE,     2, DRAW_PLAIN},
};
// clang-format on
constexpr auto EffectDrawTable = BuildKindTable<EFFECT_KIND_LIMIT, EffectDrawRows>();

// --- Quads ----------------------------------------------------------------------

// The destination centred on (cx, cy) with half sizes w and h, each edge
// truncated from the float sum; mirrored exchanges left and right, flipped
// top and bottom.
KitRect Destination(double cx, double cy, int32_t w, int32_t h, bool mirrored, bool flipped)
{
    // Each edge is cut on its own after the sum, so a quad across coordinate 0 can lose a pixel:
    // cx = 10.5 with w = 2 gives 8 to 12, but cx = 0.5 gives -1 to 2. Computing the centre first
    // and adding whole sizes would place some sprites a pixel away from this.
    KitRect dst{Trunc(cx - w), Trunc(cy - h), Trunc(cx + w), Trunc(cy + h)};
    // The edges are exchanged after truncation, so a mirrored or flipped quad covers the same
    // pixels as the plain one. Left may then be greater than right, or top greater than bottom, in
    // the result.
    if (mirrored) std::swap(dst.left, dst.right);
    if (flipped) std::swap(dst.top, dst.bottom);
    return dst;
}

bool FacesLeft(const EffectSlot& e)
{
    // The absolute value catches both directions of turn, and exactly a quarter turn counts as
    // left. The angle is not wrapped first, so the answer fits angles kept within -pi to pi: a
    // full turn of 6.28 would also count as left.
    return std::fabs(e.angle) >= FACING_LEFT;
}

int32_t HalfOf(const EffectSlot& e, Half half)
{
    // HALF_FIELD would also fall to the plain k here, but DrawByRow handles it before calling.
    return half.form == HALF_SCALED ? Scaled(e, half.k) : half.k;
}

uint32_t Alpha(const EffectSlot& e, int32_t factor, uint32_t rgb)
{
    // With alpha 0.5 and factor 180 the byte is 90, and over WHITE the result is 0x5AFFFFFF. The
    // cast to uint32_t comes before the shift because a uint8_t would be promoted to a signed int,
    // and a byte of 128 or more shifted by 24 does not fit there.
    return static_cast<uint32_t>(AlphaByte(static_cast<double>(e.alpha) * factor)) << 24 | rgb;
}

uint32_t Grey(const EffectSlot& e)
{
    // The slot's alpha becomes brightness and the quad stays opaque: alpha 0 gives solid black,
    // 0.5 gives 0xFF7F7F7F and 1 the sheet's own colours. It therefore hides what lies behind it
    // from the first frame, unlike a fade by TINT_ALPHA.
    const uint32_t v = AlphaByte(static_cast<double>(e.alpha) * 255);
    return Argb(255, v, v, v);
}

// The full-field flashes rise by 5 a frame and fall to 0 in their last
// drawn frame: 29 and 37 peak at 255 at age 51, 40 at 125 at age 25.
uint32_t FlashColor(const EffectSlot& e)
{
    // Signed, because the falling formulas go below 0 once the age passes their end; AlphaByte
    // then holds the result at 0.
    int32_t byte = 0;
    switch (e.kind) {
        // Rise and fall have the same slope: 255 at age 51, 250 at 52 and 0 at 102.
        case EFFECT_FLASH: byte = e.age <= 51 ? 5 * e.age : 5 * (102 - e.age); break;
        // Rises like the flash above but falls by only 1 a frame: 254 at age 52 and 0 at age 306.
        case EFFECT_LONG_FLASH: byte = e.age <= 51 ? 5 * e.age : 306 - e.age; break;
        // 125 at age 25, 120 at 26 and 0 at 50. As the default case, this curve also applies to
        // any other kind whose row is given TINT_FLASH.
        default: byte = e.age <= 25 ? 5 * e.age : 5 * (50 - e.age); break;  // EFFECT_SHORT_FLASH
    }
    return static_cast<uint32_t>(AlphaByte(byte)) << 24 | WHITE;
}

// Decides which part of the slot drives the fade: TINT_ALPHA and TINT_GREY follow its alpha,
// TINT_SMOKE and TINT_FLASH its age, and TINT_OPAQUE neither, so a kind with that tint does not
// fade however its alpha changes.
uint32_t ColorOf(const EffectSlot& e, const EffectDrawRow& row)
{
    switch (row.tint) {
        case TINT_ALPHA: return Alpha(e, row.alphaFactor, row.rgb);
        case TINT_OPAQUE: return 0xFF000000u | row.rgb;
        case TINT_GREY: return Grey(e);
        case TINT_SMOKE: {
            // Age 60 gives a grey of 120; from age 128 on the doubled age is over 255 and the
            // clamp keeps the sprite at full brightness.
            const uint32_t v = AlphaByte(2.0 * e.age);
            return Argb(255, v, v, v);
        }
        case TINT_FLASH: return FlashColor(e);
    }
    return 0;
}

// Everything returned here is in the kit's angle unit. Slot angles are radians and must be
// converted, while fixedAngle, such as the -2000 of kind 501, is already in that unit and passes
// through unchanged. The 0 for TURN_NONE is ignored by DrawCell.
int32_t KitAngleOf(const EffectSlot& e, EffectTurn turn, int32_t fixedAngle)
{
    switch (turn) {
        case TURN_ANGLE: return RadianToAngle(e.angle);
        case TURN_QUARTER: return DegreeToAngle(90);
        case TURN_FIXED: return fixedAngle;
        case TURN_NONE: break;
    }
    return 0;
}

// The choice rests on the turn and not on the value of the angle, so a kind keeps the same kit
// call for its whole life, even in frames where its angle happens to be 0.
void DrawCell(KitTexture texture, const KitRect& dst, const KitRect& src, EffectTurn turn, int32_t angle,
              uint32_t color, int32_t blend)
{
    if (turn == TURN_NONE) {
        Draw(texture, dst, 0.0f, src, color, blend);
    } else {
        DrawRotate(texture, dst, 0.0f, src, angle, color, blend);
    }
}

// Draws the single quad of a table kind: the row names the sheet, the source, the size and the
// colour rule, and the slot supplies position, scale, angle, alpha and age. Nothing is written
// back to the slot.
void DrawByRow(const EffectSlot& e, const EffectDrawRow& row)
{
    const KitTexture texture = SheetOf(row.sheet, row.weaponState);
    if (row.sheet == SHEET_HARVO2 && !texture) return;  // the sheet exists only in stage 6
    KitRect src = row.cellA;
    // Three cases in order: a source routine picks the cell; without one, a row with a second cell
    // alternates through FirstCell; otherwise cellA, set above, stays.
    if (row.source != nullptr) {
        src = row.source(e);
    } else if (!(row.cellB == NO_CELL) && !FirstCell(e)) {
        src = row.cellB;
    }
    // The whole 640 x 480 field, kept for rows of the FIELD form; the slot's position and scale
    // play no part for them.
    KitRect dst{0, 0, 640, 480};
    if (row.w.form != HALF_FIELD) {
        // The slot's angle is asked only for rows that carry the flag, the wrecks of kinds 18 and
        // 39. Other kinds turn past a quarter without being flipped. Mirroring, in contrast, does
        // not depend on the angle.
        const bool flipped = (row.flags & DRAW_FLIP_LEFT) != 0 && FacesLeft(e);
        dst = Destination(e.x, e.y, HalfOf(e, row.w), HalfOf(e, row.h), (row.flags & DRAW_MIRRORED) != 0, flipped);
    }
    DrawCell(texture, dst, src, row.turn, KitAngleOf(e, row.turn, row.fixedAngle), ColorOf(e, row), row.blend);
}

// --- Kinds of several quads or of a changing shape ------------------------------

// The slash: wide and flattening as it grows.
void DrawSlash(const EffectSlot& e)
{
    // The half height shrinks as the scale grows while the half width grows with it: scale 1 gives
    // 160 by 56, scale 2 gives 320 by 16, and at scale 2.4 no height is left.
    const int32_t h = Trunc((2.4f - static_cast<double>(e.scale)) * 40);
    const KitRect dst = Destination(e.x, e.y, Scaled(e, 160), h, false, false);
    DrawRotate(GameState.GameStateTextures.effectSheet, dst, 0.0f, KitRect{48, 360, 247, 409}, RadianToAngle(e.angle),
               Alpha(e, 255, WHITE), 2);
}

// A wreck in two halves, each 55 pixels out along the angle.
void DrawWreckHalves(const EffectSlot& e)
{
    const KitTexture sheet = GameState.GameStateTextures.enemySheet;
    const KitRect sources[2] = {{0, 0, 119, 199}, {120, 0, 239, 199}};
    // Each half is 120 pixels wide but its centre lies only 55 from the slot's position, so the
    // two overlap by 10 pixels along the seam. At angle 0 the first source spans x - 5 to x + 115
    // and the second x - 115 to x + 5.
    const float offsets[2] = {55.0f, -55.0f};
    for (int i = 0; i < 2; ++i) {
        // Built anew in each pass because RotateVector changes the vector in place.
        float offset[2] = {offsets[i], 0.0f};
        RotateVector(offset, e.angle);
        // The centres turn with the angle, and DrawRotate turns each half by the same angle, so
        // the halves stay lined up. The size ignores the slot's scale. Past a quarter turn both
        // halves are flipped, since the rotation alone would show the wreck upside down.
        const KitRect dst = Destination(static_cast<double>(e.x) + offset[0], static_cast<double>(e.y) + offset[1], 60,
                                        100, false, FacesLeft(e));
        DrawRotate(sheet, dst, 0.0f, sources[i], RadianToAngle(e.angle), Alpha(e, 255, WRECK_RED), 1);
    }
}

// A slash of the rival that narrows and stretches until it ends at age 20.
void DrawRivalSlash(const EffectSlot& e)
{
    // The third cell is the default, for ages from 6 on; ages 0 to 2 and 3 to 5 replace it with
    // the first and second cell of the same line.
    KitRect src{140, 140, 209, 209};
    if (e.age < 3) {
        src = KitRect{0, 140, 69, 209};
    } else if (e.age < 6) {
        src = KitRect{70, 140, 139, 209};
    }
    int32_t w = 40;
    int32_t h = 40;
    // At age 10 both formulas would give 40, the fixed size, so the change starts without a jump.
    // Age 11 gives 36 by 48, age 15 gives 20 by 80 and age 20 gives 0 by 120. Changing one of the
    // constants alone would break that join.
    if (e.age > 10) {
        w = (20 - e.age) * 4;
        h = 8 * e.age - 40;
    }
    // This slash is mirrored at every angle and flipped only when it faces left. Its red tint is
    // fully opaque, so the slot's alpha has no effect; it vanishes by its width reaching 0.
    const KitRect dst = Destination(e.x, e.y, w, h, true, FacesLeft(e));
    DrawRotate(GameState.GameStateTextures.rivalSheet, dst, 0.0f, src, RadianToAngle(e.angle), Argb(255, 255, 100, 100),
               2);
}

// A body fading in from black, in four pieces; the last one is the third
// read from right to left.
void DrawBodyFadeIn(const EffectSlot& e)
{
    struct Piece {
        KitRect src;
        int32_t w, h;    // half size, times the scale
        int32_t dx, dy;  // centre offset, times the scale
    };
    // Drawn in this order, so later pieces land over earlier ones. Each half size is half of its
    // source cell, so at scale 1 the pieces appear at the size of the sheet. The last source has
    // left 200 and right 1, which makes the right-hand piece a mirror image of the left-hand one.
    const Piece pieces[4] = {
        {{0, 0, 359, 249}, 180, 125, 0, 0},
        {{360, 0, 509, 149}, 75, 75, 0, -10},
        {{0, 250, 199, 409}, 100, 80, -150, 40},
        {{200, 250, 1, 409}, 100, 80, 150, 40},
    };
    const KitTexture sheet = GameState.GameStateTextures.rivalSheet;
    const int32_t angle = RadianToAngle(e.angle);
    const uint32_t color = Grey(e);
    for (const Piece& p : pieces) {
        // The offset is cut to whole pixels before the position is added. At scale 0.25 the
        // offsets -150 and 150 become -37 and 37, so the side pieces stay equally far from the
        // centre. Offsets follow the scale but not the angle: a turn is applied to each piece and
        // does not move their centres.
        const double cx = static_cast<double>(e.x) + Scaled(e, p.dx);
        const double cy = static_cast<double>(e.y) + Scaled(e, p.dy);
        const KitRect dst = Destination(cx, cy, Scaled(e, p.w), Scaled(e, p.h), false, false);
        DrawRotate(sheet, dst, 0.0f, p.src, angle, color, 1);
    }
}

// The landing's glow: a veil over the field, then a band of four frames.
void DrawLandingGlow(const EffectSlot& e)
{
    const GameStateTexturesData& t = GameState.GameStateTextures;
    // Drawn first so that the band lies over the veil. Its alpha is a fixed 50 of 255, so the
    // slot's alpha and age do not change it.
    Draw(t.systemSheet, KitRect{0, 0, 640, 480}, 0.0f, KitRect{440, 0, 450, 10}, Argb(50, 255, 255, 255), 2);
    const int32_t g = (e.age / 2) % 4;
    const KitRect src{300, 96 + 100 * g, 499, 195 + 100 * g};
    // The half width is a fixed 400, so a band centred at x 320 runs from -80 to 720 and reaches
    // past both sides of the field. Only its height follows the scale.
    const KitRect dst = Destination(e.x, e.y, 400, Scaled(e, 100), false, false);
    DrawRotate(t.enemySheet, dst, 0.0f, src, RadianToAngle(e.angle), Argb(120, 255, 255, 255), 2);
}

using EffectDrawRoutine = void (*)(const EffectSlot& e);

// Names its range first and last like EffectDrawRow, so the same BuildKindTable and FindKindRow
// serve both row types.
struct EffectDrawRoutineRow {
    int32_t first;
    int32_t last;
    EffectDrawRoutine draw;
};

// A new routine kind needs a line here and must have no line in EffectDrawRows; the check below
// stops the build otherwise.
constexpr std::array EffectDrawRoutineRows = {
    /* EFFECT_SLASH */ EffectDrawRoutineRow{EFFECT_SLASH, EFFECT_SLASH, DrawSlash},
    /* EFFECT_WRECK_HALVES */ EffectDrawRoutineRow{EFFECT_WRECK_HALVES, EFFECT_WRECK_HALVES, DrawWreckHalves},
    /* EFFECT_RIVAL_SLASH */ EffectDrawRoutineRow{EFFECT_RIVAL_SLASH, EFFECT_RIVAL_SLASH, DrawRivalSlash},
    /* EFFECT_BODY_FADE_IN */ EffectDrawRoutineRow{EFFECT_BODY_FADE_IN, EFFECT_BODY_FADE_IN, DrawBodyFadeIn},
    /* EFFECT_LANDING_GLOW */ EffectDrawRoutineRow{EFFECT_LANDING_GLOW, EFFECT_LANDING_GLOW, DrawLandingGlow},
};
constexpr auto EffectDrawRoutineTable = BuildKindTable<EFFECT_KIND_LIMIT, EffectDrawRoutineRows>();

// Runs at compile time over both tables with one index, which works because both are built with
// EFFECT_KIND_LIMIT. DrawEffect asks the row table first, so without this check a kind listed in
// both would quietly be drawn by its row and its routine would not run.
constexpr bool DrawTablesAreApart()
{
    for (size_t k = 0; k < EffectDrawTable.size(); ++k) {
        if (EffectDrawTable[k] != nullptr && EffectDrawRoutineTable[k] != nullptr) return false;
    }
    return true;
}
static_assert(DrawTablesAreApart(), "a kind is drawn both by a row and by a routine");

}  // namespace

// Draws one slot by its kind, first from the row table and then from the routine table. A kind
// found in neither draws nothing, and a slot number out of range is ignored. Whether the slot is
// in use is not tested here; its kind alone decides.
void DrawEffect(int32_t slot)
{
    if (slot < 0 || slot >= EFFECT_COUNT) return;
    const EffectSlot& e = Effects[slot];
    if (const EffectDrawRow* row = FindKindRow(EffectDrawTable, e.kind)) {
        DrawByRow(e, *row);
    } else if (const EffectDrawRoutineRow* routine = FindKindRow(EffectDrawRoutineTable, e.kind)) {
        routine->draw(e);
    }
}
