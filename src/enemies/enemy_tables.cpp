// The built-in sprite, body and motion tables, written once as data with
// each row labelled by its id. Source rectangles are pixels of the enemy
// sheet the current stage has loaded; angles are radians, lengths pixels.
#include "enemies/enemy_tables.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "enemies/sprites.h"

namespace {

// ---- Sprites ----------------------------------------------------------

// Rows sorted by id, each id inside its table.
template <typename Row, std::size_t N>
constexpr bool IdsAscendWithin(const Row (&rows)[N], int32_t limit)
{
    // Runs at compile time through the static_asserts below, so a bad id stops the build.
    // InitEnemyTables uses row.id as an index without a test of its own, which makes this the
    // guard against a write outside the table.
    for (std::size_t i = 0; i < N; ++i) {
        if (rows[i].id < 0 || rows[i].id >= limit) return false;
        // Comparing with <= also rejects a repeated id: with two rows of one id, the later would
        // silently replace the earlier when the tables are filled. The i > 0 test keeps rows[i -
        // 1] inside the array on the first row.
        if (i > 0 && rows[i].id <= rows[i - 1].id) return false;
    }
    return true;
}

// The initialisers are positional, and top comes before left: sprite 1's {0, 160, 40, 50, ...} is
// a 40 x 50 rectangle at x 160, y 0 of the sheet. Swapping the two still compiles and cuts out the
// wrong picture.
struct SpriteRow {
    int32_t id;
    SpriteDef def;  // srcTop, srcLeft, width, height, frameCount, framePeriod, pivot, mount,
                    // hitShape, solidHalfSize, solidType, flipWhenFacingLeft
};

// In the solid rows solidHalfSize is half the square picture: 30 for the 60-pixel blocks 140 to
// 148, 75 for the 150-pixel sprite 173. Sprite 149 has the picture and hit shape of 148 but half
// size 0 and SOLID_NONE, so it does not block.
constexpr SpriteRow SpriteRows[] = {
    {0, {1, 1, 0, 0, 1, 100, {0, 0}, {0, 0}, {0, 0, 0}, 0, SOLID_NONE, 1}},
    {1, {0, 160, 40, 50, 1, 100, {0, -20}, {0, 50}, {0, 0, 0}, 0, SOLID_NONE, 1}},
    {2, {0, 100, 20, 50, 1, 100, {0, -10}, {0, 20}, {0, 0, 0}, 0, SOLID_NONE, 1}},
    {3, {0, 120, 40, 50, 1, 100, {0, -20}, {0, 20}, {0, 0, 0}, 0, SOLID_NONE, 1}},
    {4, {100, 0, 70, 70, 1, 100, {0, 0}, {0, 0}, {0, 0, 25}, 0, SOLID_NONE, 1}},
    {5, {170, 0, 100, 40, 1, 100, {-35, 0}, {-5, -15}, {0, 0, 25}, 0, SOLID_NONE, 1}},
    {6, {210, 0, 70, 50, 4, 4, {0, 0}, {0, 0}, {30, 20, 0}, 0, SOLID_NONE, 1}},
    {7, {260, 0, 70, 70, 4, 4, {0, 0}, {0, 0}, {30, 30, 0}, 0, SOLID_NONE, 1}},
    {8, {330, 0, 60, 60, 4, 4, {0, 0}, {0, 0}, {30, 30, 0}, 0, SOLID_NONE, 1}},
    {9, {390, 0, 80, 70, 4, 4, {0, 0}, {0, 0}, {30, 30, 0}, 0, SOLID_NONE, 1}},
    {10, {0, 200, 70, 80, 4, 4, {0, 0}, {0, 0}, {50, 50, 0}, 0, SOLID_NONE, 1}},
    {11, {80, 300, 90, 150, 1, 1, {45, 0}, {0, 0}, {0, 0, 0}, 0, SOLID_NONE, 1}},
    {12, {80, 390, 90, 150, 1, 1, {-45, 0}, {0, 0}, {0, 0, 0}, 0, SOLID_NONE, 1}},
    {13, {100, 70, 50, 50, 2, 3, {0, 0}, {0, 0}, {24, 16, 0}, 0, SOLID_NONE, 1}},
    {14, {80, 170, 40, 120, 1, 100, {0, 0}, {0, 0}, {10, 50, 0}, 0, SOLID_NONE, 1}},
    {101, {360, 0, 70, 70, 2, 10, {0, 0}, {0, 0}, {20, 20, 0}, 0, SOLID_NONE, 1}},
    {102, {0, 0, 100, 100, 4, 5, {0, 0}, {0, 0}, {30, 15, 0}, 0, SOLID_NONE, 1}},
    {103, {100, 0, 100, 100, 4, 5, {0, 0}, {0, 0}, {30, 15, 0}, 0, SOLID_NONE, 1}},
    {104, {200, 0, 160, 160, 1, 100, {0, 0}, {0, 0}, {40, 60, 0}, 0, SOLID_NONE, 1}},
    {105, {200, 160, 160, 160, 1, 100, {0, 0}, {0, 0}, {40, 60, 0}, 0, SOLID_NONE, 1}},
    {106, {360, 140, 150, 150, 2, 10, {0, 0}, {0, 0}, {40, 60, 0}, 0, SOLID_NONE, 1}},
    {120, {0, 240, 120, 130, 1, 100, {0, 0}, {0, 0}, {50, 60, 0}, 0, SOLID_NONE, 1}},
    {121, {0, 0, 120, 200, 1, 100, {-55, 0}, {0, 0}, {0, 0, 0}, 0, SOLID_NONE, 1}},
    {122, {0, 120, 120, 200, 1, 100, {55, 0}, {0, 0}, {0, 0, 0}, 0, SOLID_NONE, 1}},
    {123, {200, 0, 100, 100, 4, 2, {0, 0}, {0, 0}, {30, 15, 0}, 0, SOLID_NONE, 1}},
    {124, {130, 240, 70, 70, 2, 4, {0, 0}, {0, 0}, {30, 25, 0}, 0, SOLID_NONE, 1}},
    {125, {300, 0, 160, 160, 1, 100, {0, 0}, {0, 0}, {40, 60, 0}, 0, SOLID_NONE, 1}},
    {126, {300, 160, 160, 160, 1, 100, {0, 0}, {0, 0}, {40, 60, 0}, 0, SOLID_NONE, 1}},
    {135, {60, 0, 150, 140, 3, 4, {0, -30}, {0, 0}, {18, 48, 0}, 0, SOLID_NONE, 1}},
    {136, {200, 0, 80, 70, 3, 5, {0, 0}, {0, 0}, {30, 15, 0}, 0, SOLID_NONE, 1}},
    {137, {370, 0, 80, 80, 1, 100, {0, 0}, {0, 0}, {18, 18, 0}, 0, SOLID_NONE, 1}},
    {138, {370, 80, 80, 80, 1, 100, {0, 0}, {0, 0}, {18, 18, 0}, 0, SOLID_NONE, 1}},
    {139, {200, 240, 200, 310, 1, 100, {0, 0}, {0, 0}, {90, 90, 0}, 0, SOLID_NONE, 1}},
    {140, {0, 0, 60, 60, 1, 100, {0, 0}, {0, 0}, {25, 25, 0}, 30, SOLID_BOX, 1}},
    {141, {0, 60, 60, 60, 1, 100, {0, 0}, {0, 0}, {10, 10, 0}, 30, SOLID_DIAGONAL_UPPER_LEFT, 1}},
    {142, {0, 120, 60, 60, 1, 100, {0, 0}, {0, 0}, {10, 10, 0}, 30, SOLID_DIAGONAL_UPPER_RIGHT, 1}},
    {143, {0, 180, 60, 60, 1, 100, {0, 0}, {0, 0}, {10, 10, 0}, 30, SOLID_DIAGONAL_LOWER_LEFT, 1}},
    {144, {0, 240, 60, 60, 1, 100, {0, 0}, {0, 0}, {10, 10, 0}, 30, SOLID_DIAGONAL_LOWER_RIGHT, 1}},
    {145, {0, 300, 60, 60, 1, 100, {0, 0}, {0, 0}, {25, 25, 0}, 30, SOLID_TOP_BOTTOM, 1}},
    {146, {0, 0, 60, 60, 1, 100, {0, 0}, {0, 0}, {25, 25, 0}, 30, SOLID_LEFT_RIGHT, 1}},
    {147, {0, 360, 60, 60, 1, 100, {0, 0}, {0, 0}, {25, 25, 0}, 30, SOLID_TOP_BOTTOM, 1}},
    {148, {0, 0, 60, 60, 1, 100, {0, 0}, {0, 0}, {25, 25, 0}, 30, SOLID_TOP_BOTTOM, 1}},
    {149, {0, 0, 60, 60, 1, 100, {0, 0}, {0, 0}, {25, 25, 0}, 0, SOLID_NONE, 1}},
    {150, {0, 0, 250, 250, 1, 100, {0, 0}, {0, 0}, {0, 0, 40}, 0, SOLID_NONE, 0}},
    {151, {160, 250, 130, 100, 1, 100, {0, 0}, {0, 0}, {50, 30, 0}, 0, SOLID_NONE, 0}},
    {152, {350, 0, 90, 90, 2, 6, {0, 0}, {0, 0}, {0, 0, 30}, 0, SOLID_NONE, 1}},
    {153, {350, 180, 90, 90, 2, 2, {0, 0}, {0, 0}, {0, 0, 30}, 0, SOLID_NONE, 0}},
    {170, {0, 0, 120, 70, 1, 100, {0, 0}, {0, 0}, {0, 0, 0}, 0, SOLID_NONE, 1}},
    {171, {0, 490, 16, 16, 1, 100, {0, 0}, {0, 0}, {0, 0, 0}, 0, SOLID_NONE, 1}},
    {172, {0, 260, 170, 80, 1, 100, {0, 0}, {0, 0}, {65, 20, 0}, 0, SOLID_NONE, 1}},
    {173, {70, 0, 150, 150, 1, 100, {0, 0}, {0, 0}, {0, 0, 0}, 75, SOLID_TOP_BOTTOM, 1}},
    {174, {0, 120, 140, 60, 1, 100, {0, 0}, {0, 0}, {0, 0, 25}, 0, SOLID_NONE, 0}},
    {175, {80, 150, 150, 150, 1, 100, {0, 0}, {0, 0}, {0, 0, 30}, 0, SOLID_NONE, 1}},
    {176, {230, 0, 120, 100, 1, 100, {0, 0}, {0, 0}, {0, 0, 30}, 0, SOLID_NONE, 1}},
    {177, {230, 120, 120, 100, 1, 100, {0, 0}, {0, 0}, {0, 0, 30}, 0, SOLID_NONE, 1}},
    {178, {230, 240, 120, 100, 1, 100, {0, 0}, {0, 0}, {0, 0, 30}, 0, SOLID_NONE, 1}},
    {190, {60, 100, 70, 70, 1, 100, {0, 0}, {0, 0}, {0, 0, 25}, 0, SOLID_NONE, 0}},
    {191, {60, 0, 100, 100, 1, 100, {0, 0}, {0, 0}, {0, 0, 25}, 0, SOLID_NONE, 0}},
    {192, {60, 0, 1, 1, 1, 100, {0, 0}, {0, 0}, {0, 0, 0}, 0, SOLID_NONE, 0}},
    {193, {160, 0, 80, 70, 4, 4, {0, 0}, {0, 0}, {0, 0, 25}, 0, SOLID_NONE, 1}},
    {194, {60, 170, 80, 80, 1, 100, {0, 0}, {0, 0}, {0, 0, 25}, 0, SOLID_NONE, 1}},
    {195, {230, 0, 220, 220, 1, 100, {0, 0}, {0, 0}, {65, 50, 0}, 0, SOLID_NONE, 1}},
    {197, {230, 220, 180, 180, 1, 100, {0, 0}, {0, 0}, {0, 0, 70}, 0, SOLID_NONE, 0}},
    {198, {230, 400, 40, 70, 1, 100, {0, 0}, {0, 0}, {0, 0, 25}, 0, SOLID_NONE, 1}},
    {200, {0, 0, 360, 340, 1, 100, {0, 0}, {0, 0}, {0, 0, 0}, 0, SOLID_NONE, 1}},
    {201, {0, 360, 152, 130, 1, 100, {0, -40}, {60, 30}, {0, 0, 0}, 0, SOLID_NONE, 1}},
    {202, {130, 360, 150, 90, 1, 100, {-30, 0}, {-10, 20}, {0, 0, 0}, 0, SOLID_NONE, 0}},
    {203, {340, 0, 240, 170, 1, 100, {-110, 0}, {60, 0}, {0, 0, 0}, 0, SOLID_NONE, 0}},
    {204, {340, 240, 240, 170, 1, 100, {-110, 0}, {60, 0}, {0, 0, 0}, 0, SOLID_NONE, 0}},
    {205, {220, 360, 150, 120, 1, 100, {0, 0}, {35, 40}, {0, 0, 0}, 0, SOLID_NONE, 1}},
    {206, {310, 0, 90, 90, 2, 2, {0, 0}, {0, 0}, {0, 0, 30}, 0, SOLID_NONE, 0}},
};
// The array takes its length from the initialisers, so this catches a row lost or doubled in an
// edit. Adding or removing a row means changing the number too.
static_assert(std::size(SpriteRows) == 71);
static_assert(IdsAscendWithin(SpriteRows, SPRITE_DEF_COUNT));

// ---- Bodies -----------------------------------------------------------

constexpr int32_t ROOT = -1;     // parent of a root part
// Has the same value as ROOT but answers another question. InitEnemyTables must test for it before
// indexing, since -1 would write in front of the array.
constexpr int32_t NO_PART = -1;  // no hittable part, no aim part

// One entry of a body's skeleton. The part number is the slot written in BodyDef, not the position
// in the list, so a body can leave parts out.
struct BodyPart {
    int32_t part;
    int32_t sprite;
    // Refers to a part number, not a list position. In body 91 the entry {4, 203, 3} hangs from
    // part 3, which is the third entry of that row because part 1 is skipped.
    int32_t parent;  // ROOT or the part it hangs from
};

// A body's listed parts; the other parts keep the defaults (no sprite,
// parent 0). One part at most is hittable and one is the aim point.
struct BodyRow {
    // Index into BodyDefs. Id 0 has a special effect on timeline spawns: SpawnTimelineEnemy makes
    // an object untargetable when its first step names body 0.
    int32_t id;
    // Must equal the number of entries written in parts. A smaller count drops the last ones; a
    // larger one reads zero-filled entries {0, 0, 0}, which pass the range checks and would
    // overwrite part 0 with sprite 0 and parent 0.
    int32_t partCount;
    BodyPart parts[5];
    // A part number that gets the hittable flag. Body 35 uses part 1 here and as its aim point,
    // because its root shows sprite 0, which has no size.
    int32_t hittablePart;  // NO_PART: nothing can be hit
    int32_t aimPart;       // NO_PART: the lock-on aims at the object's position
    // Below 100, DestroyEnemy also scales the scatter with it: 3 gives three explosions up to 45
    // pixels from the centre on each axis, 5 gives five up to 75, with start ages 0, -10, -20 and
    // so on.
    int32_t destructionKind;
};

// In each row a parent's part number is lower than its child's. Bodies 90 and 92 differ only in
// the sprite of part 4 (203 or 204); body 91 is 90 without part 1, and since that was the aim part
// it has to use NO_PART.
constexpr BodyRow BodyRows[] = {
    {0, 1, {{0, 0, ROOT}}, 0, 0, 3},
    {1, 2, {{0, 4, ROOT}, {1, 5, 0}}, 0, 0, 3},
    {2, 1, {{0, 6, ROOT}}, 0, 0, 3},
    {3, 1, {{0, 7, ROOT}}, 0, 0, 3},
    {4, 1, {{0, 8, ROOT}}, 0, 0, 3},
    {5, 1, {{0, 9, ROOT}}, 0, 0, 3},
    {6, 3, {{0, 10, ROOT}, {1, 11, 0}, {2, 12, 0}}, 0, 0, 3},
    {7, 1, {{0, 13, ROOT}}, 0, 0, 3},
    {8, 1, {{0, 14, ROOT}}, 0, 0, 3},
    {21, 1, {{0, 101, ROOT}}, 0, 0, 3},
    {22, 1, {{0, 102, ROOT}}, 0, 0, 3},
    {23, 1, {{0, 103, ROOT}}, 0, 0, 3},
    {24, 1, {{0, 104, ROOT}}, 0, 0, 5},
    {25, 1, {{0, 105, ROOT}}, 0, 0, 5},
    {26, 1, {{0, 106, ROOT}}, 0, 0, DESTRUCTION_BLAST},
    {30, 3, {{0, 120, ROOT}, {1, 121, 0}, {2, 122, 0}}, 0, 0, DESTRUCTION_WRECK},
    {31, 1, {{0, 123, ROOT}}, 0, 0, 3},
    {32, 1, {{0, 124, ROOT}}, 0, 0, 3},
    {33, 1, {{0, 125, ROOT}}, 0, 0, 3},
    {34, 1, {{0, 126, ROOT}}, 0, 0, 3},
    {35, 2, {{0, 0, ROOT}, {1, 135, 0}}, 1, 1, 3},
    {36, 1, {{0, 136, ROOT}}, 0, 0, 3},
    {37, 1, {{0, 137, ROOT}}, 0, 0, 3},
    {38, 1, {{0, 138, ROOT}}, 0, 0, 3},
    {39, 1, {{0, 139, ROOT}}, 0, 0, DESTRUCTION_SCREEN_CLEAR},
    {40, 1, {{0, 140, ROOT}}, 0, 0, 1},
    {41, 1, {{0, 141, ROOT}}, 0, 0, 1},
    {42, 1, {{0, 142, ROOT}}, 0, 0, 1},
    {43, 1, {{0, 143, ROOT}}, 0, 0, 1},
    {44, 1, {{0, 144, ROOT}}, 0, 0, 1},
    {45, 1, {{0, 145, ROOT}}, 0, 0, 1},
    {46, 1, {{0, 146, ROOT}}, 0, 0, 1},
    {47, 1, {{0, 147, ROOT}}, 0, 0, 1},
    {48, 1, {{0, 148, ROOT}}, 0, 0, 1},
    {49, 1, {{0, 149, ROOT}}, 0, 0, 1},
    {50, 1, {{0, 150, ROOT}}, 0, 0, 1},
    {51, 1, {{0, 151, ROOT}}, 0, 0, 1},
    {52, 1, {{0, 152, ROOT}}, 0, 0, 1},
    {53, 1, {{0, 153, ROOT}}, 0, 0, 1},
    {60, 1, {{0, 170, ROOT}}, 0, 0, 1},
    {61, 1, {{0, 171, ROOT}}, 0, 0, 1},
    {62, 1, {{0, 172, ROOT}}, 0, 0, 5},
    {63, 1, {{0, 173, ROOT}}, NO_PART, 0, 0},
    {64, 1, {{0, 174, ROOT}}, 0, 0, 3},
    {65, 1, {{0, 175, ROOT}}, 0, 0, 3},
    {66, 1, {{0, 176, ROOT}}, 0, 0, 3},
    {67, 1, {{0, 177, ROOT}}, 0, 0, 3},
    {68, 1, {{0, 178, ROOT}}, 0, 0, 3},
    {80, 1, {{0, 190, ROOT}}, 0, 0, 1},
    {81, 1, {{0, 191, ROOT}}, 0, 0, 1},
    {82, 1, {{0, 192, ROOT}}, 0, 0, 1},
    {83, 1, {{0, 193, ROOT}}, 0, 0, 1},
    {84, 1, {{0, 194, ROOT}}, 0, 0, 1},
    {85, 1, {{0, 195, ROOT}}, 0, 0, DESTRUCTION_GIANT_BLAST},
    {86, 1, {{0, 197, ROOT}}, 0, 0, 5},
    {87, 1, {{0, 198, ROOT}}, 0, 0, 1},
    {90, 5, {{0, 200, ROOT}, {1, 201, 0}, {2, 205, 0}, {3, 202, 0}, {4, 203, 3}}, 0, 1, 3},
    {91, 4, {{0, 200, ROOT}, {2, 205, 0}, {3, 202, 0}, {4, 203, 3}}, 0, NO_PART, 3},
    {92, 5, {{0, 200, ROOT}, {1, 201, 0}, {2, 205, 0}, {3, 202, 0}, {4, 204, 3}}, 0, 1, 3},
    {93, 1, {{0, 206, ROOT}}, 0, 0, 1},
};
static_assert(std::size(BodyRows) == 60);
static_assert(IdsAscendWithin(BodyRows, BODY_DEF_COUNT));

// Compile-time check of the indices InitEnemyTables writes through, and of the parents. Sprite ids
// are taken as given, so a new row must name one that exists in SpriteRows.
constexpr bool BodyPartsWithin()
{
    for (const BodyRow& row : BodyRows) {
        // The cast keeps the comparison signed. The upper limit is the length of parts, 5, which
        // bodies 90 and 92 fill completely.
        if (row.partCount < 1 || row.partCount > static_cast<int32_t>(std::size(row.parts))) return false;
        for (int32_t i = 0; i < row.partCount; ++i) {
            const BodyPart& part = row.parts[i];
            if (part.part < 0 || part.part >= ENEMY_PART_COUNT) return false;
            // ROOT is let through first because it is negative itself; any other negative parent,
            // such as -2, fails.
            if (part.parent != ROOT && (part.parent < 0 || part.parent >= ENEMY_PART_COUNT)) return false;
        }
        if (row.hittablePart < NO_PART || row.hittablePart >= ENEMY_PART_COUNT) return false;
        if (row.aimPart < NO_PART || row.aimPart >= ENEMY_PART_COUNT) return false;
    }
    return true;
}
static_assert(BodyPartsWithin());

// ---- Motions ----------------------------------------------------------

// Key angles as the single-precision values they are stored as.
constexpr float KEY_PI_4 = 0.7853982f;                   // pi / 4
constexpr float KEY_PI_2 = 1.5707964f;                   // pi / 2
constexpr float KEY_PI = 3.1415927f;                     // pi
// Left above pi on purpose of the numbers: from pi to this key is a step of 0.6, while the same
// direction wrapped to about -2.54 would lie some 5.68 away from its neighbours in motion 1.
constexpr float KEY_PI_PLUS_0_6 = 3.7415929f;            // pi + 0.6
constexpr float KEY_MINUS_PI_2_MINUS_0_8 = -2.3707964f;  // -pi / 2 - 0.8
constexpr float KEY_MINUS_PI_2_PLUS_0_1 = -1.4707963f;   // -pi / 2 + 0.1
constexpr float KEY_2PI_3 = 2.0943952f;                  // 2 pi / 3

// Selects which of MotionDef's three key arrays a track is written to. A part that both turns and
// shifts needs a separate track for each channel, as part 1 of motion 10 has.
enum MotionChannel : int32_t { KEY_ANGLE, KEY_X, KEY_Y };

// The values of one part's angle, x or y at the motion's keys in order;
// keys past the row's key count stay 0.
struct MotionTrack {
    int32_t part;
    MotionChannel channel;
    // values[k] belongs to the row's keyTime[k]. The length must not fall below that of keyTime,
    // because the key count is checked against keyTime alone and then used to read this array.
    float values[5];
};

// A motion as a list of key times plus only the tracks that are not zero throughout. In each row
// the last key time equals frames, so the keys span the whole motion.
struct MotionRow {
    int32_t id;
    int32_t frames;
    uint8_t loop;
    // Number of entries used in keyTime and in the values of each track. Motion 11 uses 2, so its
    // remaining three key times stay 0 and are not copied.
    int32_t keyCount;
    int32_t keyTime[5];
    // May be 0: motions 6 and 99 run for 100 frames with every angle and offset at zero. An
    // unlisted motion differs from them in having frames 0 as well.
    int32_t trackCount;
    MotionTrack tracks[7];
};

// Every looping row ends on the values it starts with, so the repeat does not jump; only motion 2,
// which turns part 1 from pi to 0, does not loop. In motion 10 part 0 goes through x 0, -10, 0,
// -10, 0 and y 0, 20, 0, -20, 0, so x swings twice for one swing of y.
constexpr MotionRow MotionRows[] = {
    {0,
     40,
     1,
     3,
     {0, 20, 40},
     4,
     {{0, KEY_ANGLE, {0, -KEY_PI_4, 0}},
      {1, KEY_Y, {0, -10, 0}},
      {2, KEY_ANGLE, {0, KEY_PI_2, 0}},
      {3, KEY_ANGLE, {0, KEY_PI, 0}}}},
    {1, 20, 1, 3, {0, 10, 20}, 2, {{0, KEY_ANGLE, {-1, -1, -1}}, {1, KEY_ANGLE, {KEY_PI, KEY_PI_PLUS_0_6, KEY_PI}}}},
    {2, 40, 0, 3, {0, 20, 40}, 1, {{1, KEY_ANGLE, {KEY_PI, -KEY_PI_2, 0}}}},
    {3, 40, 1, 3, {0, 20, 40}, 1, {{0, KEY_ANGLE, {-0.5f, 0.5f, -0.5f}}}},
    {4, 40, 1, 3, {0, 20, 40}, 1, {{0, KEY_ANGLE, {-0.2f, 0.2f, -0.2f}}}},
    {5, 100, 1, 3, {0, 50, 100}, 2, {{1, KEY_X, {0, 20, 0}}, {2, KEY_X, {0, -20, 0}}}},
    {6, 100, 1, 3, {0, 50, 100}, 0, {}},
    {10,
     400,
     1,
     5,
     {0, 100, 200, 300, 400},
     7,
     {{0, KEY_X, {0, -10, 0, -10, 0}},
      {0, KEY_Y, {0, 20, 0, -20, 0}},
      {1, KEY_ANGLE, {0, -0.1f, 0, 0.15f, 0}},
      {1, KEY_X, {0, 15, 0, 0, 0}},
      {1, KEY_Y, {0, 5, 0, 0, 0}},
      {3,
       KEY_ANGLE,
       {KEY_MINUS_PI_2_MINUS_0_8, KEY_MINUS_PI_2_PLUS_0_1, -KEY_PI_4, KEY_MINUS_PI_2_PLUS_0_1,
        KEY_MINUS_PI_2_MINUS_0_8}},
      {4, KEY_ANGLE, {0.5f, KEY_2PI_3, 0.5f, KEY_2PI_3, 0.5f}}}},
    {11,
     100,
     1,
     2,
     {0, 100},
     2,
     {{3, KEY_ANGLE, {KEY_MINUS_PI_2_MINUS_0_8, KEY_MINUS_PI_2_MINUS_0_8}}, {4, KEY_ANGLE, {0.5f, 0.5f}}}},
    {12,
     200,
     1,
     3,
     {0, 100, 200},
     3,
     {{1, KEY_Y, {300, 0, 300}},
      {3, KEY_ANGLE, {KEY_MINUS_PI_2_MINUS_0_8, KEY_MINUS_PI_2_MINUS_0_8, KEY_MINUS_PI_2_MINUS_0_8}},
      {4, KEY_ANGLE, {0.5f, 0.5f, 0.5f}}}},
    {99, 100, 1, 3, {0, 50, 100}, 0, {}},
};
static_assert(std::size(MotionRows) == 11);
static_assert(IdsAscendWithin(MotionRows, MOTION_DEF_COUNT));

// Guards the copy loops of InitEnemyTables: the key count, the track count and each part number
// are used there as limits or indices without another test.
constexpr bool MotionTracksWithin()
{
    for (const MotionRow& row : MotionRows) {
        if (row.keyCount < 1 || row.keyCount > static_cast<int32_t>(std::size(row.keyTime))) return false;
        if (row.trackCount < 0 || row.trackCount > static_cast<int32_t>(std::size(row.tracks))) return false;
        for (int32_t i = 0; i < row.trackCount; ++i) {
            if (row.tracks[i].part < 0 || row.tracks[i].part >= ENEMY_PART_COUNT) return false;
        }
    }
    return true;
}
static_assert(MotionTracksWithin());

}  // namespace

// Fills the three global tables in the same two stages: first defaults in every entry, then the
// listed rows on top. The order matters, since the defaults would wipe out any row written before
// them.
void InitEnemyTables()
{
    for (SpriteDef& sprite : SpriteDefs) {
        sprite = SpriteDef{};
        // Only unlisted ids keep this value. A listed row replaces the whole struct, so sprite 150
        // ends with 0 because its row says so.
        sprite.flipWhenFacingLeft = 1;
    }
    for (const SpriteRow& row : SpriteRows) SpriteDefs[row.id] = row.def;

    for (BodyDef& body : BodyDefs) {
        body = BodyDef{};
        // Zero would not do as the empty mark, because 0 is the id of a listed sprite.
        for (int32_t p = 0; p < ENEMY_PART_COUNT; ++p) body.sprite[p] = -1;
        // A body without a row still dies with three small explosions.
        body.destructionKind = 3;
    }
    for (const BodyRow& row : BodyRows) {
        BodyDef& body = BodyDefs[row.id];
        for (int32_t i = 0; i < row.partCount; ++i) {
            const BodyPart& part = row.parts[i];
            // Indexed by the part number, not by i: the second entry of body 91 goes to part 2,
            // and part 1 keeps sprite -1.
            body.sprite[part.part] = part.sprite;
            body.parent[part.part] = part.parent;
        }
        // Body 63 is the row that skips this, so none of its parts is flagged and it cannot be
        // hit.
        if (row.hittablePart != NO_PART) body.hittable[row.hittablePart] = 1;
        if (row.aimPart != NO_PART) body.aimPoint[row.aimPart] = 1;
        body.destructionKind = row.destructionKind;
    }

    // Unlisted motions are all zero. Cleared here too, so that every call
    // gives the same tables, whatever ran before it.
    for (MotionDef& motion : MotionDefs) motion = MotionDef{};
    for (const MotionRow& row : MotionRows) {
        MotionDef& motion = MotionDefs[row.id];
        motion.frames = row.frames;
        motion.loop = row.loop;
        for (int32_t k = 0; k < row.keyCount; ++k) motion.keyTime[k] = row.keyTime[k];
        for (int32_t i = 0; i < row.trackCount; ++i) {
            const MotionTrack& track = row.tracks[i];
            // Turns the table round: a track lists one part over time, while MotionDef stores all
            // parts for each key. In motion 10, part 4's second value, 2 pi / 3, lands in
            // keyAngle[1][4], whose key time is 100.
            for (int32_t k = 0; k < row.keyCount; ++k) {
                float value = track.values[k];
                // Exactly one of the three tests matches a track. The part's other channels stay 0
                // from the clearing above unless another track sets them; of two tracks for the
                // same part and channel the later would win.
                if (track.channel == KEY_ANGLE) motion.keyAngle[k][track.part] = value;
                if (track.channel == KEY_X) motion.keyX[k][track.part] = value;
                if (track.channel == KEY_Y) motion.keyY[k][track.part] = value;
            }
        }
    }
}
