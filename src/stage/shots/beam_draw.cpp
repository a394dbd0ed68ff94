// Drawing of the beam list: one additive, rotated cell per layer, stretched
// over the beam's length and thickness.
#include <array>
#include <cmath>

#include "kit/kit.h"
#include "scenery/stage6_scenery.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/shots/beams.h"
#include "stage/shots/heavy_shot_id_table.h"

namespace {

// Draws one beam from the shared Beams list, driven by a constant table. The beam's kind selects a
// row, which names a texture sheet, a source cell and one or two layers. For each layer the half
// extents are worked out from the beam's drawScale, laid out as an upright rectangle around the
// beam's position, turned by the beam's angle and added to the picture. The sheet is looked up at
// draw time from the loaded textures and the weapon the player holds. Nothing is written back to
// the beam, so its motion, scale and fading have to be set elsewhere before the draw.
enum BeamSheet : uint8_t { SHEET_WEAPON, SHEET_ENEMY, SHEET_EFFECT, SHEET_RIVAL, SHEET_HARVO2 };

// A half extent: a fixed number of pixels, or trunc(value x drawScale).
struct BeamLength {
    // Counts from the centre to one edge, so a value of 480 covers 960 pixels.
    int32_t value;
    bool scaled;
};

// For an extent that must ignore drawScale. A row with Px(480) along and Scaled(60) across gets
// thinner as drawScale falls, but never shorter.
constexpr BeamLength Px(int32_t value)
{
    return BeamLength{value, false};
}

constexpr BeamLength Scaled(int32_t value)
{
    // With drawScale 0.5, Scaled(60) gives 30, a beam 60 pixels thick; with drawScale 0 the extent
    // vanishes.
    return BeamLength{value, true};
}

constexpr uint32_t WHITE = 0xFFFFFFu;
constexpr uint32_t PINK = 0xFFC8C8u;
// Lies outside 0..255, so it cannot be confused with a fixed alpha.
constexpr int32_t ALPHA_OF_BEAM = -1;  // trunc(drawAlpha x 255)

// a along the beam, b across it.
struct BeamLayer {
    BeamLength a;
    BeamLength b;
    // The top byte must stay 0, because DrawBeam puts the alpha there with a plain OR.
    uint32_t rgb;
    int32_t alpha;  // 0..255, or ALPHA_OF_BEAM
};

struct BeamDrawRow {
    // Compared with BeamSlot.kind, so it must equal the number in the BEAM_ constant named beside
    // the row.
    int32_t id;
    BeamSheet sheet;
    int32_t weapon;  // SHEET_WEAPON: the WeaponId whose sheet it is
    // Both corners belong to the cell: {0, 104, 249, 143} is 250 x 40 pixels. It is stretched to
    // the layer's extents, so the cell's own size does not set the beam's size.
    KitRect source;
    // At most 2, the size of layers. An entry at or beyond the count is left zeroed and is not
    // read.
    int32_t layerCount;
    BeamLayer layers[2];
};

constexpr BeamDrawRow Weapon(int32_t id, int32_t weapon, BeamLength a, BeamLength b, KitRect source,
                             int32_t alpha = 255)
{
    // The empty second layer only fills the array; the count of 1 keeps DrawBeam away from it.
    return BeamDrawRow{id, SHEET_WEAPON, weapon, source, 1, {{a, b, WHITE, alpha}, {}}};
}

constexpr BeamDrawRow Sheet(int32_t id, BeamSheet sheet, BeamLength a, BeamLength b, KitRect source,
                            int32_t alpha = 255)
{
    // The weapon field is 0 as a filler, since SheetOf reads it only for SHEET_WEAPON.
    return BeamDrawRow{id, sheet, 0, source, 1, {{a, b, WHITE, alpha}, {}}};
}

constexpr KitRect EXHAUST_CELL{288, 360, 367, 399};

// White under pink, or pink alone.
constexpr BeamDrawRow Exhaust(int32_t id, int32_t length, bool twoLayers)
{
    // Half as thick as the white layer but equally long, so it brightens the core of the flame. At
    // drawScale 0.8, the default these kinds are registered with, a length of 30 gives 24 along,
    // with 16 across for white and 8 for pink.
    const BeamLayer pink{Scaled(length), Scaled(10), PINK, 255};
    if (!twoLayers) return BeamDrawRow{id, SHEET_EFFECT, 0, EXHAUST_CELL, 1, {pink, {}}};
    return BeamDrawRow{id, SHEET_EFFECT, 0, EXHAUST_CELL, 2, {{Scaled(length), Scaled(20), WHITE, 255}, pink}};
}

// The kinds without a row are not drawn here: 0, 1, 4, 5, 6, 10, 27, 29 to
// 34, 38, 47, 52, 251, 353, 357 and 358 (their emitters or other pools show
// them, or they are invisible).
constexpr std::array BeamDrawRows{
    /* BEAM_HIGHMAT_HYPER_A */ Weapon(21, WEAPON_HIGHMAT, Px(480), Scaled(60), {0, 104, 249, 143}),
    /* BEAM_HIGHMAT_HYPER_B */ Weapon(22, WEAPON_HIGHMAT, Px(480), Scaled(60), {0, 144, 249, 183}),
    /* BEAM_TRAP_FIELD */ Weapon(23, WEAPON_TRAP, Px(120), Px(120), {0, 110, 99, 209}),
    /* BEAM_TRAP_FIELD_OFF */ Weapon(24, WEAPON_TRAP, Px(120), Px(120), {100, 110, 199, 209}),
    /* BEAM_BAZOOKA_HYPER_A */ Weapon(25, WEAPON_BEAM_BAZOOKA, Scaled(50), Scaled(50), {30, 140, 129, 239}),
    /* BEAM_BAZOOKA_HYPER_B */ Weapon(26, WEAPON_BEAM_BAZOOKA, Scaled(50), Scaled(50), {130, 140, 229, 239}),
    /* BEAM_VULCAN_FLASH */ Weapon(28, WEAPON_VULCAN, Px(30), Px(30), {120, 0, 179, 59}),
    /* BEAM_PATTERN_35 */ Sheet(35, SHEET_ENEMY, Px(480), Scaled(60), {0, 330, 249, 369}),
    /* BEAM_PATTERN_36 */ Sheet(36, SHEET_ENEMY, Px(480), Scaled(60), {0, 370, 249, 409}),
    /* BEAM_PATTERN_37 */ Sheet(37, SHEET_ENEMY, Px(100), Px(20), {0, 450, 199, 489}, 150),
    /* BEAM_BLADE_EVEN */ Weapon(39, WEAPON_BLADE, Px(160), Px(120), {0, 100, 149, 199}, 160),
    /* BEAM_BLADE_ODD */ Weapon(40, WEAPON_BLADE, Px(160), Px(100), {0, 0, 149, 99}, 200),
    /* BEAM_PATTERN_45 */ Sheet(45, SHEET_RIVAL, Scaled(100), Scaled(100), {200, 0, 299, 99}, 200),
    /* BEAM_PATTERN_46 */ Sheet(46, SHEET_RIVAL, Scaled(100), Scaled(100), {300, 0, 399, 99}, 150),
    /* BEAM_HYPER_RIFLE_A */ Weapon(48, WEAPON_HYPER_RIFLE, Px(480), Scaled(30), {0, 150, 249, 189}),
    /* BEAM_HYPER_RIFLE_B */ Weapon(49, WEAPON_HYPER_RIFLE, Px(480), Scaled(30), {0, 190, 249, 229}),
    /* BEAM_POD_A */ Weapon(50, WEAPON_MISSILE, Px(480), Scaled(20), {0, 104, 249, 143}),
    /* BEAM_POD_B */ Weapon(51, WEAPON_MISSILE, Px(480), Scaled(20), {0, 144, 249, 183}),
    /* BEAM_PATTERN_EXHAUST_A */ Exhaust(96, 30, true),
    /* BEAM_PATTERN_EXHAUST_B */ Exhaust(97, 30, false),
    /* BEAM_EXHAUST_A */ Exhaust(98, 40, true),
    /* BEAM_EXHAUST_B */ Exhaust(99, 40, false),
    /* BEAM_MINE_RING_A */ Sheet(101, SHEET_RIVAL, Px(24), Px(24), {354, 0, 401, 47}),
    /* BEAM_MINE_RING_B */ Sheet(102, SHEET_RIVAL, Px(24), Px(24), {402, 0, 449, 47}),
    /* BEAM_MINE_FIELD_A */ Sheet(152, SHEET_ENEMY, Scaled(80), Scaled(80), {320, 300, 419, 399}),
    /* BEAM_MINE_FIELD_B */ Sheet(153, SHEET_ENEMY, Scaled(80), Scaled(80), {320, 400, 419, 499}),
    /* BEAM_RIVAL3_201 */ Sheet(201, SHEET_RIVAL, Scaled(32), Scaled(32), {296, 284, 359, 347}),
    /* BEAM_RIVAL3_202 */ Sheet(202, SHEET_RIVAL, Px(480), Scaled(40), {200, 348, 449, 387}),
    /* BEAM_RIVAL3_203 */ Sheet(203, SHEET_RIVAL, Px(480), Scaled(40), {200, 388, 449, 427}),
    /* BEAM_RIVAL3_204 */ Sheet(204, SHEET_RIVAL, Px(75), Px(37), {200, 428, 349, 502}, 200),
    /* BEAM_RIVAL3_205 */ Sheet(205, SHEET_RIVAL, Px(75), Px(37), {350, 428, 499, 502}),
    /* BEAM_BOUNCER */ Sheet(250, SHEET_RIVAL, Px(60), Px(20), {0, 480, 239, 509}, 200),
    /* BEAM_RIVAL4_252 */ Sheet(252, SHEET_RIVAL, Px(120), Px(60), {0, 480, 239, 509}, 200),
    /* BEAM_RIVAL4_253 */ Sheet(253, SHEET_RIVAL, Px(250), Px(40), {0, 480, 239, 509}, 200),
    /* BEAM_RIVAL5_ORBITER */ Sheet(302, SHEET_RIVAL, Scaled(100), Px(20), {0, 462, 199, 511}),
    /* BEAM_RIVAL6_351 */ Sheet(351, SHEET_HARVO2, Px(480), Scaled(180), {0, 150, 150, 189}, 200),
    /* BEAM_RIVAL6_352 */ Sheet(352, SHEET_HARVO2, Px(480), Scaled(180), {0, 190, 150, 229}),
    /* BEAM_RIVAL6_354 */ Sheet(354, SHEET_HARVO2, Px(480), Scaled(100), {0, 150, 150, 189}, 200),
    /* BEAM_RIVAL6_355 */ Sheet(355, SHEET_HARVO2, Px(480), Scaled(100), {0, 190, 200, 229}),
    /* BEAM_RIVAL6_356 */ Sheet(356, SHEET_HARVO2, Scaled(240), Scaled(240), {270, 230, 369, 329}, 200),
    /* BEAM_RIVAL7_401 */ Sheet(401, SHEET_ENEMY, Scaled(150), Scaled(50), {0, 96, 299, 195}, ALPHA_OF_BEAM),
    /* BEAM_RIVAL7_402 */ Sheet(402, SHEET_ENEMY, Scaled(150), Scaled(50), {0, 196, 299, 295}, ALPHA_OF_BEAM),
    /* BEAM_RIVAL7_403 */ Sheet(403, SHEET_ENEMY, Px(1000), Scaled(50), {300, 96, 499, 195}, ALPHA_OF_BEAM),
    /* BEAM_RIVAL7_404 */ Sheet(404, SHEET_ENEMY, Px(1000), Scaled(50), {300, 196, 499, 295}, ALPHA_OF_BEAM),
    /* BEAM_RIVAL7_405 */ Sheet(405, SHEET_ENEMY, Px(1000), Scaled(50), {300, 296, 499, 395}, ALPHA_OF_BEAM),
    /* BEAM_RIVAL7_406 */ Sheet(406, SHEET_ENEMY, Px(1000), Scaled(50), {300, 396, 499, 495}, ALPHA_OF_BEAM),
    /* BEAM_RIVAL7_411 */ Sheet(411, SHEET_RIVAL, Scaled(60), Scaled(75), {120, 350, 209, 499}),
    /* BEAM_RIVAL7_412 */ Sheet(412, SHEET_RIVAL, Scaled(60), Scaled(75), {210, 350, 299, 499}),
    /* BEAM_RIVAL7_413 */ Sheet(413, SHEET_RIVAL, Scaled(60), Scaled(75), {300, 350, 389, 499}),
    /* BEAM_RIVAL7_414 */ Sheet(414, SHEET_RIVAL, Scaled(60), Scaled(75), {390, 350, 479, 499}),
    /* BEAM_RIVAL7_421 */ Sheet(421, SHEET_ENEMY, Px(350), Scaled(80), {0, 96, 299, 195}, ALPHA_OF_BEAM),
    /* BEAM_RIVAL7_422 */ Sheet(422, SHEET_ENEMY, Px(350), Scaled(80), {0, 196, 299, 295}, ALPHA_OF_BEAM),
    /* BEAM_COMPANION_A */ Sheet(423, SHEET_RIVAL, Px(480), Scaled(100), {250, 400, 499, 439}, 200),
    /* BEAM_COMPANION_B */ Sheet(424, SHEET_RIVAL, Px(480), Scaled(100), {250, 440, 499, 479}),
};
// Built at compile time, with BEAM_KIND_LIMIT as its bound. A new kind needs a row in the list
// above to become visible here, apart from its defaults and its impact row in beams.cpp.
constexpr auto BeamDrawTable = BuildIdTable<BEAM_KIND_LIMIT>(RowsById(BeamDrawRows));

KitTexture SheetOf(const BeamDrawRow& row)
{
    const GameStateTexturesData& textures = GameState.GameStateTextures;
    switch (row.sheet) {
        // Weapon B is the fallback and is not compared. The test uses the weapon held now, not the
        // one held at firing, so a beam still in the list changes its sheet if weaponA changes.
        case SHEET_WEAPON: return PlayerState.weaponA == row.weapon ? textures.weaponASheet : textures.weaponBSheet;
        case SHEET_ENEMY: return textures.enemySheet;
        case SHEET_EFFECT: return textures.effectSheet;
        case SHEET_RIVAL: return textures.rivalSheet;
        case SHEET_HARVO2: return Stage6Scenery.Harvo2Sheet;  // none outside stage 6: nothing drawn
    }
    // Reached only for a value outside the enum; the empty texture gives every path a result.
    return KitTexture{};
}

// Truncation toward zero, held to the i32 range (0 for a value that is not
// a number), so that no beam an emitter placed or scaled oddly reaches an
// undefined conversion.
int32_t Truncate(double value)
{
    // Written as a negated comparison because a NaN fails every ordered comparison and so lands
    // here too, where value != value singles it out. Examples: -3e9 gives INT32_MIN, 3e9 gives
    // INT32_MAX and -2.7 gives -2.
    if (!(value > -2147483648.0)) return value != value ? 0 : INT32_MIN;
    if (value >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(value);
}

int32_t LengthOf(BeamLength length, float scale)
{
    // The product is formed in double and cut afterwards: 75 at scale 0.5 is 37.5 and gives 37. A
    // fixed length skips the conversion.
    return length.scaled ? Truncate(length.value * static_cast<double>(scale)) : length.value;
}

}  // namespace

void DrawBeam(int32_t slot)
{
    // active is not checked. ClearBeams leaves the kind in place, so a cleared slot would still
    // find its row here; the caller has to pass slots that are in use.
    if (slot < 0 || slot >= BEAM_COUNT) return;
    const BeamSlot& beam = Beams[slot];
    const BeamDrawRow* row = FindIdRoutine(BeamDrawTable, beam.kind);
    if (row == nullptr) return;
    const KitTexture sheet = SheetOf(*row);
    // One angle serves both layers, which keeps them lined up on the beam's axis.
    const int32_t angle = RadianToAngle(beam.angle);
    for (int32_t i = 0; i < row->layerCount; ++i) {
        const BeamLayer& layer = row->layers[i];
        const int32_t a = LengthOf(layer.a, beam.drawScale);
        const int32_t b = LengthOf(layer.b, beam.drawScale);
        // The edges are computed in double, so an extent already held at INT32_MAX cannot overflow
        // an integer sum. Each edge is cut on its own: x 100.5 with a 30 gives 70 and 130, while x
        // 10.5 gives -19 and 40, one pixel narrower because truncation goes toward zero on both
        // sides.
        const KitRect dst{Truncate(static_cast<double>(beam.x) - a), Truncate(static_cast<double>(beam.y) - b),
                          Truncate(static_cast<double>(beam.x) + a), Truncate(static_cast<double>(beam.y) + b)};
        // drawAlpha is meant to run from 0 to 1: 0.5 gives 127. Truncate guards only the
        // conversion and does not clamp to 255, and the shift below keeps just the low eight bits.
        const int32_t alpha = layer.alpha == ALPHA_OF_BEAM ? Truncate(beam.drawAlpha * 255.0) : layer.alpha;
        // Alpha 255 with the pink tint gives 0xFFFFC8C8. The cast to unsigned keeps the shift away
        // from the sign bit.
        const uint32_t colour = static_cast<uint32_t>(alpha) << 24 | layer.rgb;
        // Additive blending lets the layers brighten each other where they overlap, instead of the
        // second covering the first.
        DrawRotate(sheet, dst, 0, row->source, angle, colour, KIT_BLEND_ADD);
    }
}
