// Drawing of the heavy shots: one sprite each, by type. It only reads the
// slot and draws no random numbers.
#include <array>

#include "kit/kit.h"
#include "scenery/stage6_scenery.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/shots/heavy_shot_id_table.h"
#include "stage/shots/heavy_shots.h"

namespace {

// Turns one heavy-shot slot into one sprite draw. Small compile-time helpers build a row for each
// drawable type, starting from a common recipe and replacing single fields, and the rows become a
// lookup table by type. DrawHeavyShot finds the row, then works out size, picture cell, colour,
// sheet and rotation from the row and the slot's age, position and angle. Nothing is stored
// between calls, so each animation is a pure function of age. Several size and fade curves are
// timed to the ages at which the motion routines change hit shapes or remove the shot, so the two
// must change together.
enum ShotSheet : uint8_t { SHEET_WEAPON, SHEET_ENEMY, SHEET_RIVAL, SHEET_HARVO2 };

// Distances from the shot's centre to the sprite's edges, in pixels: {24, 24} draws a picture
// about 48 by 48.
struct HalfSize {
    int32_t w;
    int32_t h;
};

// Truncation toward zero, held to the i32 range (0 for a value that is not
// a number).
int32_t Truncate(double value)
{
    // Written as a negated test so that NaN, which fails every comparison, lands here too; value
    // != value then tells it from a low value. Casting either one directly would be undefined
    // behaviour.
    if (!(value > -2147483648.0)) return value != value ? 0 : INT32_MIN;
    if (value >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(value);
}

// The sizes that change with age. The constants are the f32 values,
// widened.
constexpr double F_0_05 = 0.05f;

// Grows by 1.5 a frame to 30 at age 20, holds to age 200, then shrinks at the same rate: age 210
// gives 15 and age 219 gives 1. HoldTrap removes the trap once its age passes 219, just as the
// size reaches 0.
HalfSize TrapSize(int32_t age)
{
    int32_t s = 30;
    if (age < 20) s = Truncate(age * 1.5);
    if (age > 200) s = Truncate(30 - (age - 200) * 1.5);
    return {s, s};
}

// The jump comes at age 10, the same age at which FlyVulcanHyperBullet sets the 16 by 8 hit shape.
HalfSize VulcanHyperSize(int32_t age)
{
    return age < 10 ? HalfSize{6, 3} : HalfSize{20, 10};
}

// Only the height grows, from 0 at age 0 to 20 at age 10.
HalfSize JetMissileSize(int32_t age)
{
    return {35, age < 10 ? age * 2 : 20};
}

// Stays ahead of the hit box, which FlyBlast grows by 2.5 a frame: at age 20 the picture reaches
// 70 and the box 50.
HalfSize BlastSize(int32_t age)
{
    return {age * 3 + 10, age * 3 + 10};
}

HalfSize SmallBlastSize(int32_t age)
{
    return {age * 2 + 10, age * 2 + 10};
}

// Starts at 70, the fixed size of the crawler heads. It would turn negative after age 70, but
// HoldCrawlerTrail ends the trail at age 50.
HalfSize TrailSize(int32_t age)
{
    return {70 - age, 70 - age};
}

HalfSize OrbSize(int32_t age)
{
    const int32_t s = age < 10 ? age + 14 : 24;
    return {s, s};
}

// Both branches meet at age 10: 15 + 2 x 10 = 35 and 10 + 5 = 15, so the sprite doesn't jump.
HalfSize RivalBombSize(int32_t age)
{
    return age < 10 ? HalfSize{15 + 2 * age, age + 5} : HalfSize{35, 15};
}

HalfSize RivalMineSize(int32_t age)
{
    const int32_t s = age < 10 ? Truncate(age * 3.5) : 35;
    return {s, s};
}

// Widens by 1 and shortens by 5 a frame, from 0 by 145 to 19 by 50, then settles at 20 by 45. Age
// 20 is also when GrowPillarShapes sets the hit shapes.
HalfSize PillarSize(int32_t age)
{
    return age < 20 ? HalfSize{age, (29 - age) * 5} : HalfSize{20, 45};
}

// A tall thin column that sinks into the orb: age 25 gives 15 by 115, and age 50 reaches 30 by 40.
// FlyRisingOrb sets the hit radius at that same age.
HalfSize OrbRiseSize(int32_t age)
{
    return age < 50 ? HalfSize{Truncate(age * static_cast<double>(0.6f)), 190 - 3 * age} : HalfSize{30, 40};
}

HalfSize GreatOrbRiseSize(int32_t age)
{
    return age < 50 ? HalfSize{Truncate(age * static_cast<double>(1.2f)), 380 - 6 * age} : HalfSize{60, 80};
}

HalfSize ChargeSize(int32_t age)
{
    const int32_t s = age < 10 ? 15 + 3 * age : 45;
    return {s, s};
}

// A long thin line that shortens and thickens to its final size over its
// first 20 frames.
HalfSize Thinning(int32_t age, int32_t length, int32_t shortening, int32_t thickness, HalfSize final)
{
    // The final size has to equal {length - shortening, thickness}, or the line jumps at age 20.
    if (age >= 20) return final;
    const double f = age * F_0_05;
    // For the lance at age 10, f is about 0.5, giving 450 - 150 = 300 by 15. At age 0 the
    // thickness is 0.
    return {length - Truncate(shortening * f), Truncate(thickness * f)};
}

HalfSize LanceSize(int32_t age)
{
    return Thinning(age, 450, 300, 30, {150, 30});
}

HalfSize BentNeedleSize(int32_t age)
{
    return Thinning(age, 410, 300, 15, {110, 15});
}

HalfSize NeedleSize(int32_t age)
{
    return Thinning(age, 510, 400, 15, {110, 15});
}

HalfSize SparkSize(int32_t age)
{
    return Thinning(age, 130, 100, 12, {30, 12});
}

// Loses one pixel of half height a frame: 10 at age 10 and 0 at age 20. HoldStreakTrail removes
// the trail after that, before the value can go negative.
HalfSize StreakTrailSize(int32_t age)
{
    return {60, 20 - Truncate(age * F_0_05 * 20)};
}

using SizeRule = HalfSize (*)(int32_t age);

// TURN_NONE and NOT_TURNED both mean angle 0 but lead to different kit calls; DrawHeavyShot tests
// for NOT_TURNED alone.
enum RotationRule : uint8_t {
    TURN_ANGLE,             // the shot's angle
    TURN_SPIN,              // DegreeToAngle(age x spin)
    TURN_SPIN_THEN_ANGLE,   // spin up to age 60, then the shot's angle
    TURN_ANGLE_PLUS_HALF,   // angle + pi/2
    TURN_ANGLE_MINUS_HALF,  // angle - pi/2
    TURN_BY_AGE,            // 0.05 rad per frame of age
    TURN_NONE,              // DrawRotate at angle 0
    NOT_TURNED,             // Draw
};

enum AlphaRule : uint8_t {
    ALPHA_FULL,
    ALPHA_BLAST_FADE,  // 255 up to age 20, then 255 - trunc((age - 20) x 25.5)
    ALPHA_TRAIL_FADE,  // 255 - trunc(age x 5.1)
    ALPHA_RISE,        // trunc(age x 5.1) before age 50, then 255
};

// An animated cell: frame k = (age / frameAge) mod frames, shifted right
// by k x stride pixels.
struct CellRow {
    // The first frame's rectangle. Its right and bottom edges name the last pixel, so a cell from
    // 250 to 329 goes with a stride of 80.
    KitRect cell;
    int32_t frameAge;
    int32_t frames;
    int32_t stride;
};

constexpr CellRow Cell(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return CellRow{{left, top, right, bottom}, 1, 1, 0};
}

// Keeps only the rectangle of the given row and replaces its timing. frameAge must not be 0,
// because DrawHeavyShot divides by it.
constexpr CellRow Frames(CellRow row, int32_t frameAge, int32_t frames, int32_t stride)
{
    return CellRow{row.cell, frameAge, frames, stride};
}

struct HeavyDrawRow {
    // The heavy-shot type. Rows must stand in ascending order of id, or RowsById stops the build.
    int32_t id;
    ShotSheet sheet;
    int32_t weapon;  // SHEET_WEAPON: the weapon state that fires the type
    HalfSize size;   // when sizeRule is none
    // When set, it takes the place of size, which such rows leave empty.
    SizeRule sizeRule;
    CellRow cell;
    RotationRule rotation;
    // Read only by TURN_SPIN and TURN_SPIN_THEN_ANGLE.
    int32_t spin;  // degrees per frame of age
    int32_t blend;
    AlphaRule alpha;
    bool flickers;  // 251: pink on odd frame pairs
};

// The common recipe: the shot's angle, white, blend 1.
constexpr HeavyDrawRow Common(int32_t id, ShotSheet sheet, HalfSize size, CellRow cell)
{
    return HeavyDrawRow{id, sheet, 0, size, nullptr, cell, TURN_ANGLE, 0, KIT_BLEND_ALPHA, ALPHA_FULL, false};
}

constexpr HeavyDrawRow Weapon(int32_t id, int32_t weapon, HalfSize size, CellRow cell, int32_t blend = KIT_BLEND_ALPHA)
{
    return HeavyDrawRow{id, SHEET_WEAPON, weapon, size, nullptr, cell, TURN_ANGLE, 0, blend, ALPHA_FULL, false};
}

// Works on a copy and returns it, as Turned and Additive do, so the helpers can be nested inside
// one constant row.
constexpr HeavyDrawRow Sized(HeavyDrawRow row, SizeRule rule)
{
    row.sizeRule = rule;
    return row;
}

// With TURN_SPIN the spin has to be passed as well; the default of 0 would leave the sprite still.
constexpr HeavyDrawRow Turned(HeavyDrawRow row, RotationRule rotation, int32_t spin = 0)
{
    row.rotation = rotation;
    row.spin = spin;
    return row;
}

// Sets the alpha rule along with the blend, so leaving out the second argument puts the row back
// to full alpha.
constexpr HeavyDrawRow Additive(HeavyDrawRow row, AlphaRule alpha = ALPHA_FULL)
{
    row.blend = KIT_BLEND_ADD;
    row.alpha = alpha;
    return row;
}

constexpr HalfSize Half(int32_t w, int32_t h)
{
    return HalfSize{w, h};
}

// Each of the two cells shows for two frames: ages 0 and 1 the first, 2 and 3 the second, then the
// first again.
constexpr CellRow BLAST_CELL = Frames(Cell(250, 0, 329, 79), 2, 2, 80);
constexpr CellRow TRAIL_CELL = Frames(Cell(250, 80, 329, 159), 2, 2, 80);
constexpr CellRow ROCKET_CELL = Frames(Cell(0, 450, 63, 489), 2, 3, 64);
constexpr CellRow PILLAR_CELL = Frames(Cell(300, 80, 339, 169), 2, 3, 40);
constexpr CellRow ORB_CELL = Frames(Cell(0, 410, 59, 489), 2, 3, 60);
constexpr CellRow NEEDLE_CELL = Cell(0, 426, 219, 455);

// Types 0, 2 and 11 have no picture, and neither has a type without a row.
constexpr std::array HeavyDrawRows{
    /* HEAVY_BAZOOKA_SHELL */ Weapon(1, PLAYER_BAZOOKA, Half(24, 24), Cell(0, 130, 47, 177)),
    /* HEAVY_VULCAN_BULLET */ Weapon(13, PLAYER_VULCAN, Half(12, 12), Cell(24, 60, 47, 83), KIT_BLEND_ADD),
    /* HEAVY_HOMING_SHELL */ Weapon(15, PLAYER_BAZOOKA, Half(24, 24), Cell(0, 130, 47, 177)),
    /* HEAVY_TRAP */ Sized(Weapon(23, PLAYER_TRAP, {}, Frames(Cell(0, 50, 59, 109), 4, 2, 60)), TrapSize),
    /* HEAVY_VULCAN_HYPER_BULLET */
    Sized(Weapon(24, PLAYER_VULCAN, {}, Cell(48, 60, 95, 107), KIT_BLEND_ADD), VulcanHyperSize),
    /* HEAVY_MISSILE_POD */ Weapon(25, PLAYER_MISSILE, Half(25, 15), Frames(Cell(0, 50, 49, 79), 4, 3, 50)),
    /* HEAVY_FIRING_POD */ Weapon(26, PLAYER_MISSILE, Half(25, 15), Frames(Cell(0, 50, 49, 79), 4, 3, 50)),
    /* HEAVY_SLOW_MISSILE */ Common(50, SHEET_ENEMY, Half(24, 24), Cell(400, 0, 447, 47)),
    /* HEAVY_BRAKING_SHELL */ Common(51, SHEET_ENEMY, Half(24, 24), Cell(400, 0, 447, 47)),
    /* HEAVY_QUICK_MISSILE */ Common(52, SHEET_ENEMY, Half(24, 24), Cell(400, 0, 447, 47)),
    /* HEAVY_ACCELERATING_SHELL */ Common(53, SHEET_ENEMY, Half(24, 24), Cell(360, 0, 407, 47)),
    /* HEAVY_RISING_BOMB */ Turned(Common(54, SHEET_ENEMY, Half(24, 24), Cell(456, 48, 503, 95)), TURN_SPIN, 1),
    /* HEAVY_FALLING_BOMB */ Turned(Common(55, SHEET_ENEMY, Half(24, 24), Cell(456, 48, 503, 95)), TURN_SPIN, 1),
    /* HEAVY_DRIFTING_MINE */
    Turned(Common(56, SHEET_ENEMY, Half(25, 25), Frames(Cell(0, 460, 49, 509), 2, 5, 50)), NOT_TURNED),
    /* HEAVY_SMOKING_MISSILE */ Common(57, SHEET_ENEMY, Half(24, 24), Cell(360, 0, 407, 47)),
    /* HEAVY_SLOW_MISSILE_B */ Common(58, SHEET_ENEMY, Half(24, 24), Cell(360, 0, 407, 47)),
    /* HEAVY_CLUSTER_ROCKET */ Common(60, SHEET_ENEMY, Half(32, 20), ROCKET_CELL),
    /* HEAVY_CLUSTER_BOMB */ Common(61, SHEET_ENEMY, Half(40, 40), Cell(0, 270, 99, 369)),
    /* HEAVY_BURSTING_ROCKET */ Common(62, SHEET_ENEMY, Half(40, 25), ROCKET_CELL),
    /* HEAVY_SPINNING_MISSILE */
    Turned(Common(63, SHEET_ENEMY, Half(25, 20), Cell(160, 370, 209, 409)), TURN_SPIN_THEN_ANGLE, 5),
    /* HEAVY_JET_MISSILE */ Sized(Common(64, SHEET_ENEMY, {}, Cell(330, 108, 399, 147)), JetMissileSize),
    /* HEAVY_BLAST */
    Additive(Turned(Sized(Common(65, SHEET_ENEMY, {}, BLAST_CELL), BlastSize), NOT_TURNED), ALPHA_BLAST_FADE),
    /* HEAVY_JET_MISSILE_B */ Common(66, SHEET_ENEMY, Half(24, 24), Cell(430, 48, 477, 95)),
    /* HEAVY_LATE_MISSILE */ Common(67, SHEET_ENEMY, Half(25, 20), Cell(430, 96, 479, 135)),
    /* HEAVY_STOPPING_MISSILE */ Common(68, SHEET_ENEMY, Half(24, 24), Cell(450, 60, 497, 107)),
    /* HEAVY_SWERVING_MISSILE */ Common(69, SHEET_ENEMY, Half(24, 24), Cell(426, 60, 472, 107)),
    /* HEAVY_CRAWLER_TRAIL */
    Additive(Sized(Common(70, SHEET_ENEMY, {}, TRAIL_CELL), TrailSize), ALPHA_TRAIL_FADE),
    /* HEAVY_CRAWLER_HEAD */ Additive(Common(71, SHEET_ENEMY, Half(70, 70), TRAIL_CELL)),
    /* HEAVY_CRAWLER_RIGHT */
    Additive(Turned(Common(72, SHEET_ENEMY, Half(70, 70), TRAIL_CELL), TURN_ANGLE_PLUS_HALF)),
    /* HEAVY_CRAWLER_LEFT */
    Additive(Turned(Common(73, SHEET_ENEMY, Half(70, 70), TRAIL_CELL), TURN_ANGLE_MINUS_HALF)),
    /* HEAVY_SMALL_BLAST */
    Additive(Turned(Sized(Common(74, SHEET_ENEMY, {}, BLAST_CELL), SmallBlastSize), NOT_TURNED), ALPHA_BLAST_FADE),
    /* HEAVY_HUNTER_MISSILE */ Common(75, SHEET_ENEMY, Half(24, 24), Cell(410, 96, 457, 143)),
    /* HEAVY_PARTNER_ORB */
    Turned(Sized(Common(118, SHEET_RIVAL, {}, Cell(248, 300, 295, 347)), OrbSize), TURN_SPIN, 5),
    /* HEAVY_RIVAL2_MISSILE */ Common(150, SHEET_RIVAL, Half(24, 24), Cell(400, 300, 447, 347)),
    /* HEAVY_RIVAL2_CHARGE */
    Turned(Sized(Common(151, SHEET_RIVAL, {}, Cell(450, 388, 497, 435)), OrbSize), TURN_SPIN, 5),
    /* HEAVY_RIVAL2_BOLT */ Common(152, SHEET_RIVAL, Half(24, 24), Cell(450, 436, 497, 483)),
    /* HEAVY_RIVAL2_SHELL */ Common(153, SHEET_RIVAL, Half(30, 15), Cell(300, 450, 359, 479)),
    /* HEAVY_RIVAL1_BOMB */
    Turned(Sized(Common(200, SHEET_RIVAL, {}, Cell(236, 0, 305, 29)), RivalBombSize), TURN_SPIN, 5),
    /* HEAVY_RIVAL1_MISSILE */ Common(201, SHEET_RIVAL, Half(24, 24), Cell(306, 0, 353, 47)),
    /* HEAVY_RIVAL1_MINE */
    Turned(Sized(Common(202, SHEET_RIVAL, {}, Cell(420, 70, 489, 139)), RivalMineSize), TURN_BY_AGE),
    /* HEAVY_RIVAL5_SPIKE */
    HeavyDrawRow{251, SHEET_RIVAL, 0, Half(40, 15), nullptr, Cell(96, 420, 195, 449), TURN_ANGLE, 0, KIT_BLEND_ADD,
                 ALPHA_FULL, true},
    /* HEAVY_RIVAL5_PILLAR */ Additive(Sized(Common(252, SHEET_ENEMY, {}, PILLAR_CELL), PillarSize)),
    /* HEAVY_RIVAL5_ORB */
    Additive(Turned(Sized(Common(253, SHEET_ENEMY, {}, ORB_CELL), OrbRiseSize), TURN_NONE), ALPHA_RISE),
    /* HEAVY_RIVAL5_GREAT_ORB */
    Additive(Turned(Sized(Common(254, SHEET_ENEMY, {}, ORB_CELL), GreatOrbRiseSize), TURN_NONE), ALPHA_RISE),
    /* HEAVY_RIVAL5_RING */ Additive(Sized(Common(255, SHEET_ENEMY, {}, PILLAR_CELL), PillarSize)),
    /* HEAVY_RIVAL4_BOUNCER */ Common(280, SHEET_RIVAL, Half(35, 15), Cell(0, 370, 69, 399)),
    /* HEAVY_RIVAL6_MISSILE */ Common(351, SHEET_HARVO2, Half(24, 24), Cell(298, 150, 345, 197)),
    /* HEAVY_RIVAL6_CHARGE */
    Turned(Sized(Common(352, SHEET_HARVO2, {}, Cell(180, 230, 269, 319)), ChargeSize), TURN_SPIN, 5),
    /* HEAVY_RIVAL6_WHEEL */ Turned(Common(353, SHEET_HARVO2, Half(40, 40), Cell(350, 150, 429, 229)), TURN_SPIN, 3),
    /* HEAVY_RIVAL6_TORPEDO */ Common(354, SHEET_HARVO2, Half(40, 25), Cell(120, 350, 199, 399)),
    /* HEAVY_RIVAL7_RAY */ Common(401, SHEET_ENEMY, Half(40, 24), Cell(144, 0, 223, 47)),
    /* HEAVY_RIVAL7_RAY_TRAIL */ Common(402, SHEET_ENEMY, Half(24, 24), Cell(96, 48, 143, 95)),
    /* HEAVY_RIVAL7_HOMING_RAY */ Common(403, SHEET_ENEMY, Half(40, 24), Cell(144, 0, 223, 47)),
    /* HEAVY_RIVAL7_TURNING_RAY */ Common(404, SHEET_ENEMY, Half(40, 24), Cell(144, 0, 223, 47)),
    /* HEAVY_RIVAL7_LANCE */ Additive(Sized(Common(430, SHEET_ENEMY, {}, Cell(0, 196, 299, 295)), LanceSize)),
    /* HEAVY_RIVAL7_BACK_LANCE */ Additive(Sized(Common(431, SHEET_ENEMY, {}, Cell(0, 196, 299, 295)), LanceSize)),
    /* HEAVY_RIVAL7_BENT_NEEDLE */ Additive(Sized(Common(432, SHEET_ENEMY, {}, NEEDLE_CELL), BentNeedleSize)),
    /* HEAVY_RIVAL7_NEEDLE */ Additive(Sized(Common(433, SHEET_ENEMY, {}, NEEDLE_CELL), NeedleSize)),
    /* HEAVY_RIVAL7_STREAK */ Additive(Common(434, SHEET_ENEMY, Half(110, 15), NEEDLE_CELL)),
    /* HEAVY_RIVAL7_STREAK_TRAIL */
    Additive(Sized(Common(435, SHEET_ENEMY, {}, Cell(120, 481, 239, 500)), StreakTrailSize)),
    /* HEAVY_RIVAL7_RING_SPARK */ Additive(Sized(Common(441, SHEET_ENEMY, {}, Cell(60, 456, 119, 479)), SparkSize)),
    /* HEAVY_RIVAL7_SPARK */ Additive(Sized(Common(442, SHEET_ENEMY, {}, Cell(60, 456, 119, 479)), SparkSize)),
};
// Holds pointers into HeavyDrawRows, so that array must keep its static lifetime.
constexpr auto HeavyDrawTable = BuildIdTable<HEAVY_SHOT_TYPE_LIMIT>(RowsById(HeavyDrawRows));

KitTexture SheetOf(const HeavyDrawRow& row)
{
    const GameStateTexturesData& textures = GameState.GameStateTextures;
    switch (row.sheet) {
        // Each of the two weapon slots has its own sheet. A row whose weapon isn't in slot A takes
        // the B sheet without a further test.
        case SHEET_WEAPON: return PlayerState.weaponA == row.weapon ? textures.weaponASheet : textures.weaponBSheet;
        case SHEET_ENEMY: return textures.enemySheet;
        case SHEET_RIVAL: return textures.rivalSheet;
        case SHEET_HARVO2: return Stage6Scenery.Harvo2Sheet;  // none outside stage 6: nothing drawn
    }
    return KitTexture{};
}

constexpr double HALF_PI_F = 1.57079637f;

int32_t RotationOf(const HeavyDrawRow& row, const HeavyShotSlot& shot)
{
    switch (row.rotation) {
        case TURN_ANGLE: return RadianToAngle(shot.angle);
        case TURN_SPIN: return DegreeToAngle(static_cast<double>(shot.age) * row.spin);
        case TURN_SPIN_THEN_ANGLE:
            // At 5 degrees a frame the spin has reached 300 degrees at age 60, when
            // FlySpinningMissile stops the shot. From 61 it homes, and the sprite points along its
            // flight.
            return shot.age <= 60 ? DegreeToAngle(static_cast<double>(shot.age) * row.spin) : RadianToAngle(shot.angle);
        // The same quarter turn that FlyCrawlerRight gives the trails it drops, so head and trail
        // line up; the minus case matches FlyCrawlerLeft.
        case TURN_ANGLE_PLUS_HALF: return RadianToAngle(static_cast<double>(shot.angle) + HALF_PI_F);
        case TURN_ANGLE_MINUS_HALF: return RadianToAngle(static_cast<double>(shot.angle) - HALF_PI_F);
        case TURN_BY_AGE: return RadianToAngle(shot.age * F_0_05);
        case TURN_NONE:
        case NOT_TURNED: return 0;
    }
    return 0;
}

int32_t AlphaOf(AlphaRule rule, int32_t age)
{
    switch (rule) {
        case ALPHA_FULL: return 255;
        // Age 25 gives 255 - 127 = 128. The fade reaches 0 at age 30, when FlyGrowingBlast removes
        // the shot.
        case ALPHA_BLAST_FADE: return age <= 20 ? 255 : 255 - Truncate((age - 20) * 25.5);
        // Falls to 1 at age 50 and is negative from 51, which would spoil the colour's top byte.
        // The trail must therefore end by age 50, as HoldCrawlerTrail sees to.
        case ALPHA_TRAIL_FADE: return 255 - Truncate(age * static_cast<double>(5.1f));
        case ALPHA_RISE: return age < 50 ? Truncate(age * static_cast<double>(5.1f)) : 255;
    }
    return 255;
}

}  // namespace

// Checks the slot number and the type but neither the active flag nor the age, so the caller
// chooses which slots to draw.
void DrawHeavyShot(int32_t slot)
{
    if (slot < 0 || slot >= HEAVY_SHOT_COUNT) return;
    const HeavyShotSlot& shot = HeavyShots[slot];
    const HeavyDrawRow* row = FindIdRoutine(HeavyDrawTable, shot.type);
    if (row == nullptr) return;

    const HalfSize size = row->sizeRule != nullptr ? row->sizeRule(shot.age) : row->size;
    // Each edge is truncated toward zero on its own, so the width can vary by a pixel across the
    // left border: x = 10.5 with w = 24 gives -13 to 34, 47 wide instead of 48.
    const KitRect dst{Truncate(static_cast<double>(shot.x) - size.w), Truncate(static_cast<double>(shot.y) - size.h),
                      Truncate(static_cast<double>(shot.x) + size.w), Truncate(static_cast<double>(shot.y) + size.h)};
    const CellRow& cell = row->cell;
    // For the rocket cell (2 frames each, 3 cells, stride 64), age 5 gives 5 / 2 = 2, so the
    // source moves right by 128.
    const int32_t frame = cell.frames > 1 ? (shot.age / cell.frameAge) % cell.frames : 0;
    const int32_t shift = frame * cell.stride;
    const KitRect src{cell.cell.left + shift, cell.cell.top, cell.cell.right + shift, cell.cell.bottom};

    // Alpha fills the top byte over white, which leaves the sheet's own colours unchanged.
    uint32_t colour = static_cast<uint32_t>(AlphaOf(row->alpha, shot.age)) << 24 | 0xFFFFFFu;
    // Holds for ages 2 and 3, 6 and 7, and so on. It replaces the whole colour, so a flickering
    // row's alpha rule has no effect on those frames.
    if (row->flickers && (shot.age / 2) % 2 == 1) colour = 0xFF80FFFFu;

    const KitTexture sheet = SheetOf(*row);
    if (row->rotation == NOT_TURNED) {
        Draw(sheet, dst, 0, src, colour, row->blend);
    } else {
        DrawRotate(sheet, dst, 0, src, RotationOf(*row, shot), colour, row->blend);
    }
}
