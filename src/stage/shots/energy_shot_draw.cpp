// DrawShot: one textured quad per energy shot, by the look of its type.
#include <array>

#include "kit/kit.h"
#include "scenery/stage6_scenery.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/shots/energy_shot_rows.h"
#include "stage/shots/energy_shots.h"

namespace {

// Where a look's picture comes from.
enum class SheetSource : uint8_t {
    WEAPON,  // the weapon A sheet when weapon A is the row's state, else the weapon B sheet
    ENEMY,
    RIVAL,
    SYSTEM,
    HARVO2,  // the stage-6 rival's second sheet; none outside stage 6
};

struct ShotSheet {
    SheetSource source;
    int32_t weaponState = 0;  // WEAPON only
};

constexpr ShotSheet WeaponSheetOf(int32_t state)
{
    return ShotSheet{SheetSource::WEAPON, state};
}

constexpr ShotSheet ENEMY_SHEET{SheetSource::ENEMY};
constexpr ShotSheet RIVAL_SHEET{SheetSource::RIVAL};
constexpr ShotSheet SYSTEM_SHEET{SheetSource::SYSTEM};
constexpr ShotSheet HARVO2_SHEET{SheetSource::HARVO2};

enum class ShotCall : uint8_t {
    ROTATED,    // DrawRotate by the shot's angle
    UNROTATED,  // Draw
    ANGLE_ZERO  // DrawRotate with angle 0
};

// One cell, or two that flicker: the first while (age / 2) is even (ages
// 0, 1, 4, 5, ...), the second while it is odd.
struct ShotCells {
    KitRect first;
    KitRect second;
    bool flickers;
};

constexpr ShotCells Cell(KitRect cell)
{
    return ShotCells{cell, cell, false};
}

constexpr ShotCells Flicker(KitRect first, KitRect second)
{
    return ShotCells{first, second, true};
}

// The half size by age. The constants are f32 values; a product is formed
// from them in double and then truncated (trunc(5 x 1.8f) is 8).
enum class SizeRule : uint8_t {
    FIXED,       // a x b
    GROW,        // square trunc(age x k1 x k2) while age < n, then a; from age m (if set) b
    SHRINK,      // square a - trunc(age x k1) while age < 10, then b
    LINEAR,      // square a + b x age
    BAR_END,     // a x h: h = b through age n, then c x (m - age)
    BAR_GROW,    // a x h: h = trunc(age x k1 x k2) while age < n, then b
    STRETCH,     // while age < 20: (a - trunc(age x 0.05 x b)) x trunc(age x 0.05 x c); then d x e
    FADE_AWAY,   // a x h, or a square when a is 0: h = b - trunc(age x k1 x k2)
    DIFFICULTY,  // square trunc(age x k1 x H) while age < 10, then H: a on EASY, b on NORMAL, c on HARD
    PULSE,       // square a while (age / 2) is even, b while it is odd
};

struct ShotSize {
    SizeRule rule;
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    int32_t d = 0;
    int32_t e = 0;
    int32_t n = 0;
    int32_t m = 0;
    float k1 = 0;
    float k2 = 1;
};

constexpr ShotSize Fixed(int32_t w, int32_t h)
{
    return ShotSize{SizeRule::FIXED, w, h};
}

constexpr ShotSize Square(int32_t s)
{
    return Fixed(s, s);
}

constexpr ShotSize Grow(float k, int32_t full, int32_t until = 10)
{
    return ShotSize{.rule = SizeRule::GROW, .a = full, .n = until, .k1 = k};
}

constexpr ShotSize GrowScaled(float k1, float k2, int32_t full)
{
    return ShotSize{.rule = SizeRule::GROW, .a = full, .n = 10, .k1 = k1, .k2 = k2};
}

constexpr ShotSize GrowThenLate(float k, int32_t full, int32_t until, int32_t lateAge, int32_t late)
{
    return ShotSize{.rule = SizeRule::GROW, .a = full, .b = late, .n = until, .m = lateAge, .k1 = k};
}

constexpr ShotSize Shrink(int32_t from, float by, int32_t to)
{
    return ShotSize{.rule = SizeRule::SHRINK, .a = from, .b = to, .k1 = by};
}

constexpr ShotSize Linear(int32_t base, int32_t perAge)
{
    return ShotSize{SizeRule::LINEAR, base, perAge};
}

constexpr ShotSize BarEnd(int32_t w, int32_t h, int32_t through, int32_t k, int32_t end)
{
    return ShotSize{.rule = SizeRule::BAR_END, .a = w, .b = h, .c = k, .n = through, .m = end};
}

constexpr ShotSize BarGrow(int32_t w, float k1, float k2, int32_t full, int32_t until)
{
    return ShotSize{.rule = SizeRule::BAR_GROW, .a = w, .b = full, .n = until, .k1 = k1, .k2 = k2};
}

constexpr ShotSize Stretch(int32_t w0, int32_t dw, int32_t h, int32_t wEnd, int32_t hEnd)
{
    return ShotSize{SizeRule::STRETCH, w0, dw, h, wEnd, hEnd};
}

constexpr ShotSize FadeAway(int32_t w, int32_t base, float k1, float k2)
{
    return ShotSize{.rule = SizeRule::FADE_AWAY, .a = w, .b = base, .k1 = k1, .k2 = k2};
}

constexpr ShotSize ByDifficulty(float k, int32_t easy, int32_t normal, int32_t hard)
{
    return ShotSize{.rule = SizeRule::DIFFICULTY, .a = easy, .b = normal, .c = hard, .k1 = k};
}

constexpr ShotSize Pulse(int32_t even, int32_t odd)
{
    return ShotSize{SizeRule::PULSE, even, odd};
}

// The colour by age: white with an alpha, or a fixed colour.
enum class TintRule : uint8_t {
    WHITE,
    ALPHA,        // alpha a
    COLOUR,       // the ARGB colour
    FADE_AFTER,   // 255 through age n, then 255 - trunc((age - n) x k1)
    FADE_SCALED,  // 255 - trunc(age x k1 x 255)
    FADE_LATE,    // 255 through age n, then trunc(255 - (age - n) x k1 x 255)
    UNTIL,        // alpha a before age n, then white
    FLICKER,      // alpha a with the first cell, b with the second; after age n (if set)
                  // trunc((1 - (age - n) x k1) x a)
};

struct ShotTint {
    TintRule rule;
    int32_t a = 0;
    int32_t b = 0;
    int32_t n = 0;
    float k1 = 0;
    uint32_t colour = 0;
};

constexpr ShotTint WHITE{TintRule::WHITE};

constexpr ShotTint Alpha(int32_t alpha)
{
    return ShotTint{TintRule::ALPHA, alpha};
}

constexpr ShotTint Colour(uint32_t argb)
{
    return ShotTint{.rule = TintRule::COLOUR, .colour = argb};
}

constexpr ShotTint FadeAfter(int32_t through, float k)
{
    return ShotTint{.rule = TintRule::FADE_AFTER, .n = through, .k1 = k};
}

constexpr ShotTint FadeScaled(float k)
{
    return ShotTint{.rule = TintRule::FADE_SCALED, .k1 = k};
}

constexpr ShotTint FadeLate(int32_t through, float k)
{
    return ShotTint{.rule = TintRule::FADE_LATE, .n = through, .k1 = k};
}

constexpr ShotTint AlphaUntil(int32_t alpha, int32_t age)
{
    return ShotTint{.rule = TintRule::UNTIL, .a = alpha, .n = age};
}

constexpr ShotTint FlickerAlpha(int32_t first, int32_t second, int32_t fadeAfter = 0, float k = 0)
{
    return ShotTint{.rule = TintRule::FLICKER, .a = first, .b = second, .n = fadeAfter, .k1 = k};
}

struct ShotLook {
    int32_t type;
    ShotSheet sheet;
    ShotCall call;
    ShotCells cells;
    ShotSize size;
    ShotTint tint = WHITE;
    int blend = KIT_BLEND_ADD;
};

constexpr ShotCall ROTATED = ShotCall::ROTATED;
constexpr ShotCall UNROTATED = ShotCall::UNROTATED;

// The look of every drawn type, sorted by type; 413 and every type without
// a row draw nothing.
constexpr std::array ShotLooks{
    // The heroine's.
    ShotLook{SHOT_HIGHMAT, WeaponSheetOf(PLAYER_HIGHMAT), ROTATED, Cell({0, 80, 47, 103}), Fixed(32, 18)},
    ShotLook{SHOT_BEAM_BAZOOKA_LIGHT, WeaponSheetOf(PLAYER_BEAM_BAZOOKA), ROTATED,
             Flicker({0, 80, 79, 139}, {80, 80, 159, 139}), Fixed(40, 30)},
    ShotLook{SHOT_SPREAD, WeaponSheetOf(PLAYER_SPREAD), ROTATED, Cell({0, 240, 47, 263}), Fixed(24, 12),
             FadeAfter(18, 25.5f)},
    ShotLook{SHOT_SPREAD_BAR, WeaponSheetOf(PLAYER_SPREAD), ROTATED, Flicker({0, 264, 249, 303}, {0, 304, 249, 343}),
             BarEnd(480, 20, 10, 1, 20), Alpha(200)},
    ShotLook{SHOT_BEAM_RIFLE, WeaponSheetOf(PLAYER_BEAM_RIFLE), ROTATED, Cell({0, 240, 63, 263}), Fixed(48, 20)},
    ShotLook{SHOT_FLAME, WeaponSheetOf(PLAYER_FLAME), UNROTATED, Flicker({0, 80, 79, 159}, {80, 80, 159, 159}),
             Linear(0, 4), FadeAfter(20, 25.5f)},
    ShotLook{SHOT_BEAM_BAZOOKA_BALL, WeaponSheetOf(PLAYER_BEAM_BAZOOKA), UNROTATED,
             Flicker({30, 140, 129, 239}, {130, 140, 229, 239}), Square(150)},
    ShotLook{SHOT_BEAM_RIFLE_BAR, WeaponSheetOf(PLAYER_BEAM_RIFLE), ROTATED,
             Flicker({0, 264, 239, 343}, {0, 344, 239, 423}), BarEnd(400, 80, 30, 8, 40)},
    ShotLook{SHOT_DASH_RIFLE, WeaponSheetOf(PLAYER_BEAM_RIFLE), ROTATED, Cell({0, 240, 63, 263}), Fixed(40, 12)},
    ShotLook{SHOT_HYPER_RIFLE_BLAST, WeaponSheetOf(PLAYER_HYPER_RIFLE), ROTATED, Cell({250, 150, 313, 213}),
             Linear(50, 5), FadeScaled(0.05f)},
    ShotLook{SHOT_MISSILE_POD, WeaponSheetOf(PLAYER_MISSILE), ROTATED, Cell({0, 80, 63, 103}), Fixed(48, 15)},
    ShotLook{SHOT_BEAM_BAZOOKA_FULL, WeaponSheetOf(PLAYER_BEAM_BAZOOKA), ROTATED,
             Flicker({0, 80, 79, 139}, {80, 80, 159, 139}), Fixed(60, 48)},
    // The enemies' and the rivals'.
    ShotLook{50, ENEMY_SHEET, ROTATED, Cell({448, 48, 495, 95}), Shrink(54, 2, 24)},
    ShotLook{51, ENEMY_SHEET, ROTATED, Cell({400, 48, 447, 95}), Shrink(54, 2, 24)},
    ShotLook{52, ENEMY_SHEET, ROTATED, Cell({448, 48, 495, 95}), Shrink(80, 4, 40)},
    ShotLook{54, ENEMY_SHEET, ROTATED, Cell({360, 48, 407, 95}), Shrink(54, 2, 24)},
    ShotLook{55, ENEMY_SHEET, ROTATED, Cell({424, 96, 487, 119}), Fixed(48, 20)},
    ShotLook{56, ENEMY_SHEET, ROTATED, Cell({360, 48, 407, 95}), Shrink(54, 2, 24)},
    ShotLook{57, ENEMY_SHEET, ROTATED, Cell({408, 48, 455, 95}), Shrink(80, 4, 40)},
    ShotLook{58, ENEMY_SHEET, ROTATED, Flicker({420, 300, 499, 379}, {420, 380, 499, 459}), Linear(20, 2)},
    ShotLook{60, ENEMY_SHEET, UNROTATED, Cell({148, 294, 195, 341}), Grow(2.4f, 24)},
    ShotLook{61, ENEMY_SHEET, UNROTATED, Cell({100, 294, 147, 341}), Grow(1.8f, 18)},
    ShotLook{62, ENEMY_SHEET, UNROTATED, Cell({148, 294, 195, 341}), Grow(4, 40)},
    ShotLook{64, ENEMY_SHEET, ROTATED, Cell({330, 60, 377, 107}), Square(24)},
    ShotLook{65, ENEMY_SHEET, ROTATED, Cell({410, 0, 457, 47}), Grow(2.4f, 24)},
    ShotLook{66, ENEMY_SHEET, ROTATED, Cell({410, 48, 457, 95}), Grow(2.4f, 24)},
    ShotLook{67, ENEMY_SHEET, UNROTATED, Cell({430, 0, 477, 47}), Grow(1.8f, 18)},
    ShotLook{68, ENEMY_SHEET, UNROTATED, Cell({430, 0, 477, 47}), Grow(3.6f, 36)},
    ShotLook{69, ENEMY_SHEET, ROTATED, Cell({330, 60, 377, 107}), Square(24)},
    ShotLook{70, ENEMY_SHEET, ROTATED, Cell({378, 60, 427, 107}), Pulse(70, 60), FlickerAlpha(200, 255)},
    ShotLook{71, ENEMY_SHEET, ROTATED, Cell({458, 0, 505, 47}), Shrink(54, 2, 24)},
    ShotLook{72, ENEMY_SHEET, ROTATED, Cell({410, 0, 457, 47}), Grow(2.4f, 24)},
    ShotLook{73, HARVO2_SHEET, ROTATED, Flicker({0, 150, 249, 189}, {0, 190, 249, 229}), BarEnd(400, 150, 20, 10, 35)},
    ShotLook{116, RIVAL_SHEET, ROTATED, Cell({140, 0, 187, 47}), GrowThenLate(0.6f, 24, 40, 200, 36),
             AlphaUntil(128, 200)},
    ShotLook{117, RIVAL_SHEET, ROTATED, Cell({188, 0, 235, 47}), GrowThenLate(0.6f, 24, 40, 200, 36),
             AlphaUntil(128, 200)},
    ShotLook{118, RIVAL_SHEET, ROTATED, Cell({200, 300, 247, 347}), Square(24)},
    ShotLook{119, RIVAL_SHEET, ROTATED, Cell({360, 300, 407, 347}), Grow(2.4f, 24)},
    ShotLook{120, RIVAL_SHEET, ROTATED, Cell({0, 350, 159, 509}), Grow(2.5f, 100, 40)},
    ShotLook{121, RIVAL_SHEET, ROTATED, Cell({354, 0, 401, 47}), Square(24)},
    ShotLook{122, RIVAL_SHEET, ROTATED, Cell({402, 0, 449, 47}), Square(24)},
    ShotLook{150, RIVAL_SHEET, ROTATED, Cell({448, 300, 511, 323}), Fixed(64, 24)},
    ShotLook{151, RIVAL_SHEET, ROTATED, Cell({448, 324, 511, 387}), ByDifficulty(0.1f, 64, 72, 96),
             FadeLate(80, 0.05f)},
    ShotLook{153, RIVAL_SHEET, ROTATED, Flicker({0, 450, 299, 479}, {0, 480, 299, 509}), BarEnd(400, 80, 50, 4, 70),
             Colour(0xFFC8C8C8u)},
    ShotLook{154, RIVAL_SHEET, ROTATED, Cell({448, 300, 511, 323}), Fixed(64, 24)},
    ShotLook{200, RIVAL_SHEET, ShotCall::ANGLE_ZERO, Cell({0, 398, 63, 461}), GrowScaled(0.1f, 32, 32)},
    ShotLook{201, RIVAL_SHEET, ROTATED, Cell({0, 350, 95, 397}), Fixed(48, 24)},
    ShotLook{202, RIVAL_SHEET, ROTATED, Cell({0, 462, 199, 511}), BarGrow(80, 0.1f, 10, 10, 10)},
    ShotLook{251, RIVAL_SHEET, UNROTATED, Cell({0, 420, 47, 467}), Grow(2, 20)},
    ShotLook{254, RIVAL_SHEET, ROTATED, Cell({360, 280, 479, 439}), BarGrow(60, 8, 1, 80, 10)},
    ShotLook{351, HARVO2_SHEET, UNROTATED, Cell({250, 150, 297, 197}), Grow(1.8f, 18)},
    ShotLook{352, HARVO2_SHEET, UNROTATED, Cell({250, 150, 297, 197}), Grow(2.4f, 24)},
    ShotLook{353, HARVO2_SHEET, UNROTATED, Cell({250, 150, 297, 197}), Grow(3, 30)},
    ShotLook{354, HARVO2_SHEET, UNROTATED, Flicker({270, 230, 369, 329}, {370, 230, 469, 329}), Grow(32, 160, 5),
             FlickerAlpha(200, 255, 80, 0.05f)},
    ShotLook{400, ENEMY_SHEET, ROTATED, Cell({0, 0, 47, 47}), Square(24)},
    ShotLook{401, ENEMY_SHEET, ROTATED, Cell({0, 48, 47, 95}), Square(24)},
    ShotLook{402, ENEMY_SHEET, ROTATED, Cell({48, 48, 95, 95}), Square(24)},
    ShotLook{403, ENEMY_SHEET, ROTATED, Cell({0, 48, 47, 95}), Square(24)},
    ShotLook{404, ENEMY_SHEET, ROTATED, Cell({48, 48, 95, 95}), Square(24)},
    ShotLook{405, ENEMY_SHEET, ROTATED, Cell({96, 0, 143, 47}), Square(24), WHITE, KIT_BLEND_ALPHA},
    ShotLook{410, RIVAL_SHEET, ROTATED, Cell({0, 350, 119, 509}), BarGrow(60, 6, 1, 120, 20)},
    ShotLook{411, RIVAL_SHEET, ROTATED, Cell({300, 300, 347, 347}), Square(24)},
    ShotLook{412, RIVAL_SHEET, ROTATED, Cell({348, 300, 395, 347}), Square(24)},
    ShotLook{420, ENEMY_SHEET, ROTATED, Cell({144, 48, 223, 95}), Fixed(40, 24)},
    ShotLook{421, ENEMY_SHEET, ROTATED, Cell({224, 48, 271, 95}), Square(24)},
    ShotLook{422, ENEMY_SHEET, ROTATED, Cell({224, 0, 271, 47}), Square(24)},
    ShotLook{430, ENEMY_SHEET, ROTATED, Cell({0, 96, 299, 195}), Stretch(450, 300, 30, 150, 30)},
    ShotLook{431, ENEMY_SHEET, ROTATED, Cell({0, 96, 299, 195}), Stretch(450, 300, 30, 150, 30)},
    ShotLook{432, ENEMY_SHEET, ROTATED, Cell({0, 396, 219, 425}), Stretch(410, 300, 15, 110, 15)},
    ShotLook{433, ENEMY_SHEET, ROTATED, Cell({0, 396, 219, 425}), Stretch(510, 400, 15, 110, 15)},
    ShotLook{434, ENEMY_SHEET, ROTATED, Cell({0, 396, 219, 425}), Fixed(110, 15)},
    ShotLook{435, ENEMY_SHEET, ROTATED, Cell({0, 481, 119, 500}), FadeAway(60, 20, 0.05f, 20)},
    ShotLook{440, SYSTEM_SHEET, ROTATED, Cell({240, 200, 439, 399}), FadeAway(0, 150, 0.02f, 150)},
    ShotLook{441, ENEMY_SHEET, ROTATED, Cell({0, 456, 59, 479}), Stretch(130, 100, 12, 30, 12)},
    ShotLook{442, ENEMY_SHEET, ROTATED, Cell({0, 456, 59, 479}), Stretch(130, 100, 12, 30, 12)},
};
constexpr auto ShotLookTable = BuildIdTable<SHOT_TYPE_LIMIT>(ShotRowsByType(ShotLooks));

// trunc(age x k1 x k2), the f32 constants widened.
int32_t Scaled(int32_t age, float k1, float k2)
{
    return static_cast<int32_t>(age * static_cast<double>(k1) * static_cast<double>(k2));
}

bool SecondCell(int32_t age)
{
    return (age / 2) % 2 != 0;
}

struct HalfSize {
    int32_t w;
    int32_t h;
};

HalfSize SizeAt(const ShotSize& size, int32_t age)
{
    switch (size.rule) {
        case SizeRule::FIXED: return {size.a, size.b};
        case SizeRule::GROW: {
            int32_t s = age < size.n ? Scaled(age, size.k1, size.k2) : size.a;
            if (size.m > 0 && age >= size.m) s = size.b;
            return {s, s};
        }
        case SizeRule::SHRINK: {
            const int32_t s = age < 10 ? size.a - Scaled(age, size.k1, 1) : size.b;
            return {s, s};
        }
        case SizeRule::LINEAR: {
            const int32_t s = size.a + size.b * age;
            return {s, s};
        }
        case SizeRule::BAR_END: return {size.a, age <= size.n ? size.b : size.c * (size.m - age)};
        case SizeRule::BAR_GROW: return {size.a, age < size.n ? Scaled(age, size.k1, size.k2) : size.b};
        case SizeRule::STRETCH:
            if (age >= 20) return {size.d, size.e};
            return {size.a - Scaled(age, 0.05f, static_cast<float>(size.b)),
                    Scaled(age, 0.05f, static_cast<float>(size.c))};
        case SizeRule::FADE_AWAY: {
            const int32_t h = size.b - Scaled(age, size.k1, size.k2);
            return {size.a == 0 ? h : size.a, h};
        }
        case SizeRule::DIFFICULTY: {
            int32_t full = size.c;  // HARD and any other value
            if (Difficulty == DIFFICULTY_EASY) full = size.a;
            if (Difficulty == DIFFICULTY_NORMAL) full = size.b;
            const int32_t s = age < 10 ? Scaled(age, size.k1, static_cast<float>(full)) : full;
            return {s, s};
        }
        case SizeRule::PULSE: {
            const int32_t s = SecondCell(age) ? size.b : size.a;
            return {s, s};
        }
    }
    return {0, 0};
}

constexpr uint32_t WhiteWithAlpha(int32_t alpha)
{
    return static_cast<uint32_t>(alpha & 0xFF) << 24 | 0xFFFFFFu;
}

uint32_t ColourAt(const ShotTint& tint, int32_t age)
{
    switch (tint.rule) {
        case TintRule::WHITE: return 0xFFFFFFFFu;
        case TintRule::ALPHA: return WhiteWithAlpha(tint.a);
        case TintRule::COLOUR: return tint.colour;
        case TintRule::FADE_AFTER:
            if (age <= tint.n) return 0xFFFFFFFFu;
            return WhiteWithAlpha(255 - static_cast<int32_t>((age - tint.n) * static_cast<double>(tint.k1)));
        case TintRule::FADE_SCALED: return WhiteWithAlpha(255 - Scaled(age, tint.k1, 255));
        case TintRule::FADE_LATE:
            if (age <= tint.n) return 0xFFFFFFFFu;
            return WhiteWithAlpha(static_cast<int32_t>(255 - (age - tint.n) * static_cast<double>(tint.k1) * 255));
        case TintRule::UNTIL: return age < tint.n ? WhiteWithAlpha(tint.a) : 0xFFFFFFFFu;
        case TintRule::FLICKER:
            if (tint.n > 0 && age > tint.n) {
                return WhiteWithAlpha(
                    static_cast<int32_t>((1 - (age - tint.n) * static_cast<double>(tint.k1)) * tint.a));
            }
            return WhiteWithAlpha(SecondCell(age) ? tint.b : tint.a);
    }
    return 0xFFFFFFFFu;
}

KitTexture SheetOf(const ShotSheet& sheet)
{
    const GameStateTexturesData& textures = GameState.GameStateTextures;
    switch (sheet.source) {
        case SheetSource::WEAPON:
            return PlayerState.weaponA == sheet.weaponState ? textures.weaponASheet : textures.weaponBSheet;
        case SheetSource::ENEMY: return textures.enemySheet;
        case SheetSource::RIVAL: return textures.rivalSheet;
        case SheetSource::SYSTEM: return textures.systemSheet;
        case SheetSource::HARVO2: return Stage6Scenery.Harvo2Sheet;
    }
    return KitTexture{};
}

// Each side from the float sum of the position and the half size,
// truncated toward zero.
int32_t Edge(float position, int32_t offset)
{
    return static_cast<int32_t>(position + static_cast<float>(offset));
}

}  // namespace

// A sheet that does not exist (the stage-6 rival's second sheet outside
// stage 6) leaves no draw at all.
void DrawShot(int32_t slot)
{
    if (slot < 0 || slot >= SHOT_COUNT) return;
    const ShotSlot& shot = Shots[slot];
    const ShotLook* look = FindShotRow(ShotLookTable, shot.type);
    if (look == nullptr) return;
    const KitTexture sheet = SheetOf(look->sheet);
    const HalfSize half = SizeAt(look->size, shot.age);
    const KitRect quad{Edge(shot.x, -half.w), Edge(shot.y, -half.h), Edge(shot.x, half.w), Edge(shot.y, half.h)};
    const KitRect& cell = look->cells.flickers && SecondCell(shot.age) ? look->cells.second : look->cells.first;
    const uint32_t colour = ColourAt(look->tint, shot.age);
    switch (look->call) {
        case ShotCall::ROTATED: DrawRotate(sheet, quad, 0, cell, RadianToAngle(shot.angle), colour, look->blend); break;
        case ShotCall::UNROTATED: Draw(sheet, quad, 0, cell, colour, look->blend); break;
        case ShotCall::ANGLE_ZERO: DrawRotate(sheet, quad, 0, cell, 0, colour, look->blend); break;
    }
}
