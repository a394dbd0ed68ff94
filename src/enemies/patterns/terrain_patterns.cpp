// Terrain patterns 46, 55, 62 and 75 to 80 and their maps. Each reads its frame
// before its first spawn: a child may take the emitter's own slot once the
// emitter has been freed.
#include "enemies/patterns/terrain_patterns.h"

#include "enemies/enemy_pool.h"
#include "shell/geometry.h"
#include "stage/player.h"

// clang-format off
const TerrainRow HillTerrainMap[HILL_TERRAIN_ROWS] = {
    /*  0 */ {0, 0, 0, 0, 0, 0, 0, 0,  7, 0},
    /*  1 */ {0, 0, 0, 0, 0, 0, 0, 0,  7, 0},
    /*  2 */ {0, 0, 0, 0, 0, 0, 0, 3, 19, 0},
    /*  3 */ {0, 0, 0, 0, 0, 0, 0, 7, 20, 0},
    /*  4 */ {0, 0, 0, 0, 0, 0, 3, 20, 2, 0},
    /*  5 */ {0, 0, 0, 0, 0, 0, 7, 2,  2, 0},
    /*  6 */ {0, 0, 0, 0, 0, 3, 20, 2, 2, 0},
    /*  7 */ {0, 0, 0, 0, 0, 7, 2, 2,  2, 0},
    /*  8 */ {0, 0, 0, 0, 0, 7, 2, 2,  2, 0},
    /*  9 */ {0, 0, 0, 0, 0, 4, 20, 2, 2, 0},
    /* 10 */ {0, 0, 0, 0, 0, 0, 7, 2,  2, 0},
    /* 11 */ {0, 0, 0, 0, 0, 0, 4, 20, 2, 0},
    /* 12 */ {0, 0, 0, 0, 0, 0, 0, 7, 20, 0},
    /* 13 */ {0, 0, 0, 0, 0, 0, 0, 4, 19, 0},
    /* 14 */ {0, 0, 0, 0, 0, 0, 0, 0,  7, 0},
};

// The lower mass peaks in row 5 and is back to a single cell by row 11. The upper mass enters in
// row 9, is deepest around row 15 and ends in row 20, so rows 9 and 10 carry both. Pattern 55
// wraps from row 20 to row 0, and those two rows must therefore stay fit to stand side by side.
const TerrainRow HillCeilingTerrainMap[HILL_CEILING_TERRAIN_ROWS] = {
    /*  0 */ { 0,  0,  0,  0,  0, 0, 0, 3, 19, 0},
    /*  1 */ { 0,  0,  0,  0,  0, 0, 3, 20, 20, 0},
    /*  2 */ { 0,  0,  0,  0,  0, 3, 20, 2, 2, 0},
    /*  3 */ { 0,  0,  0,  0,  3, 20, 2, 2, 2, 0},
    /*  4 */ { 0,  0,  0,  3, 20, 2, 2, 2, 2, 0},
    /*  5 */ { 0,  0,  0,  7,  2, 2, 2, 2, 2, 0},
    /*  6 */ { 0,  0,  0,  4, 20, 2, 2, 2, 2, 0},
    /*  7 */ { 0,  0,  0,  0,  4, 20, 2, 2, 2, 0},
    /*  8 */ { 0,  0,  0,  0,  0, 4, 20, 2, 2, 0},
    /*  9 */ { 8,  0,  0,  0,  0, 0, 4, 20, 20, 0},
    /* 10 */ {19,  5,  0,  0,  0, 0, 0, 4, 19, 0},
    /* 11 */ {20, 20,  5,  0,  0, 0, 0, 0, 7, 0},
    /* 12 */ { 2,  2, 20,  5,  0, 0, 0, 0, 7, 0},
    /* 13 */ { 2,  2,  2, 20,  5, 0, 0, 0, 7, 0},
    /* 14 */ { 2,  2,  2,  2, 20, 5, 0, 0, 7, 0},
    /* 15 */ { 2,  2,  2,  2,  2, 8, 0, 0, 7, 0},
    /* 16 */ { 2,  2,  2,  2, 21, 6, 0, 0, 7, 0},
    /* 17 */ { 2,  2,  2, 21,  6, 0, 0, 0, 7, 0},
    /* 18 */ { 2,  2, 21,  6,  0, 0, 0, 0, 7, 0},
    /* 19 */ {20, 21,  6,  0,  0, 0, 0, 0, 7, 0},
    /* 20 */ {19,  6,  0,  0,  0, 0, 0, 0, 7, 0},
};

// With cell k at y = 60 k - 30, the walls lie at 30, 90 and 390, 450. Cells 3 to 6 stay open, and
// their middle is y = 240, the height pattern 62 gives the heroine.
const TerrainRow CorridorTerrainRow = {0, 15, 15, 0, 0, 0, 0, 15, 15, 0};

// The first row equals CorridorTerrainRow and the last equals the first row of
// HighToLowTerrainMap, so the maps join without a step when laid one after another. Keep these end
// rows equal when editing either side.
const TerrainRow MidToHighTerrainMap[MID_TO_HIGH_TERRAIN_ROWS] = {
    {0, 15, 15, 0, 0,  0,  0, 15, 15, 0},
    {0, 15, 14, 0, 0,  0,  0, 15, 15, 0},
    {0, 15,  0, 0, 0,  0, 11, 15, 15, 0},
    {0, 15,  0, 0, 0, 11, 15, 15, 15, 0},
    {0, 15,  0, 0, 0, 15, 15, 15, 15, 0},
};

// Three empty cells remain between the walls in every row while the opening slides from cells 2 to
// 4 down to cells 5 to 7. The last row is also the first of LowToHighTerrainMap and
// LowToMidTerrainMap.
const TerrainRow HighToLowTerrainMap[HIGH_TO_LOW_TERRAIN_ROWS] = {
    {0, 15,  0,  0,  0, 15, 15, 15, 15, 0},
    {0, 15,  0,  0,  0, 12, 15, 15, 15, 0},
    {0, 15, 13,  0,  0,  0, 12, 15, 15, 0},
    {0, 15, 15, 13,  0,  0,  0, 12, 15, 0},
    {0, 15, 15, 15, 13,  0,  0,  0, 15, 0},
    {0, 15, 15, 15, 15,  0,  0,  0, 15, 0},
};

// The way back up: the opening goes from cells 5 to 7 to cells 2 to 4, again three cells high in
// every row. Its last row matches the start of HighToLowTerrainMap, so the two can alternate.
const TerrainRow LowToHighTerrainMap[LOW_TO_HIGH_TERRAIN_ROWS] = {
    {0, 15, 15, 15, 15,  0,  0,  0, 15, 0},
    {0, 15, 15, 15, 14,  0,  0,  0, 15, 0},
    {0, 15, 15, 14,  0,  0,  0, 11, 15, 0},
    {0, 15, 14,  0,  0,  0, 11, 15, 15, 0},
    {0, 15,  0,  0,  0, 11, 15, 15, 15, 0},
    {0, 15,  0,  0,  0, 15, 15, 15, 15, 0},
};

// Starts like LowToHighTerrainMap but ends on the corridor's own row, with four open cells.
const TerrainRow LowToMidTerrainMap[LOW_TO_MID_TERRAIN_ROWS] = {
    {0, 15, 15, 15, 15,  0,  0,  0, 15, 0},
    {0, 15, 15, 15, 14,  0,  0,  0, 15, 0},
    {0, 15, 15, 14,  0,  0,  0, 11, 15, 0},
    {0, 15, 15,  0,  0,  0,  0, 15, 15, 0},
};

// Starts on the corridor's row and ends with only cells 0 and 9 filled, at y = -30 and 510. That
// leaves cells 1 to 8 open.
const TerrainRow MidToOpenTerrainMap[MID_TO_OPEN_TERRAIN_ROWS] = {
    { 0, 15, 15, 0, 0, 0, 0, 15, 15,  0},
    { 0, 15, 14, 0, 0, 0, 0, 12, 15,  0},
    { 0, 15,  0, 0, 0, 0, 0,  0, 15,  0},
    {15, 14,  0, 0, 0, 0, 0,  0, 12, 15},
    {15,  0,  0, 0, 0, 0, 0,  0,  0, 15},
};
// clang-format on

namespace {

constexpr int32_t FLOOR_TEMPLATE = 7;
// The height of cell 8 (60 * 8 - 30), so the floor lines up with the 7s in that cell of the hill's
// outer rows.
constexpr float FLOOR_Y = 450;
constexpr float HILL_CEILING_Y = 419;  // pattern 46 lifts a heroine lower than this
constexpr float CORRIDOR_HEROINE_Y = 240;
constexpr float NEW_COLUMN_X = 700;  // just beyond the right edge
// The screen's columns at f = 0: x = 640, 580, ..., -80.
constexpr int32_t SCREEN_COLUMNS = 13;
constexpr float FIRST_SCREEN_COLUMN_X = 640;
// Equal to the cell height, and also the distance from the first screen column at 640 to
// NEW_COLUMN_X at 700, so a new column continues the ones already laid.
constexpr float COLUMN_SPACING = 60;

float ScreenColumnX(int32_t i)
{
    return FIRST_SCREEN_COLUMN_X - COLUMN_SPACING * static_cast<float>(i);
}

// The corridor's pieces that can be shot, entering with the walls.
constexpr int32_t UPPER_PIECE_TEMPLATE = 24;
constexpr int32_t LOWER_PIECE_TEMPLATE = 25;

// Heights of the two pieces. They are read only when the period passed along with them is above 0.
struct ExtraPieces {
    float upperY;
    float lowerY;
};

constexpr ExtraPieces NO_EXTRA_PIECES = {0, 0};
// Centred on y = 150, the middle of the opening in cells 2 to 4 where maps 76 and 78 end.
constexpr ExtraPieces HIGH_EXTRA_PIECES = {70, 230};
// Centred on y = 330, the middle of the opening in cells 5 to 7 where map 77 ends.
constexpr ExtraPieces LOW_EXTRA_PIECES = {250, 410};
constexpr int32_t NO_PIECE_PERIOD = 0;
constexpr int32_t PIECE_PERIOD_NORMAL = 70;
constexpr int32_t PIECE_PERIOD_EASY = 100;
constexpr int32_t PIECE_PERIOD_HARD = 50;

// Every 10 frames the column of row min(f / 10, last row); then, with a
// period T > 0, from f = T the lower piece on odd multiples of T and the
// upper one on even multiples.
void LayTerrainMap(int32_t slot, const TerrainRow* map, int32_t rows, ExtraPieces pieces, int32_t period)
{
    const int32_t f = Enemies[slot].frame;
    if (f % 10 == 0) {
        int32_t row = f / 10;
        // Holding the last row keeps the walls going for as long as the emitter lives: with 5
        // rows, f = 40 and f = 70 both lay row 4.
        if (row > rows - 1) row = rows - 1;
        SpawnTerrainColumn(map[row], NEW_COLUMN_X);
    }
    // A period of 0 has to leave here, before it becomes a divisor. The second test keeps out f =
    // 0, which would otherwise count as an even multiple and spawn the upper piece at once.
    if (period <= 0 || f < period) return;
    // Even multiples are tested first because they are multiples of T as well. With T = 70 the
    // lower piece comes at 70 and 210, the upper one at 140 and 280.
    if (f % (2 * period) == 0) {
        SpawnChildEnemy(UPPER_PIECE_TEMPLATE, NEW_COLUMN_X, pieces.upperY, PI_F, 1);
    } else if (f % period == 0) {
        SpawnChildEnemy(LOWER_PIECE_TEMPLATE, NEW_COLUMN_X, pieces.lowerY, PI_F, 1);
    }
}

}  // namespace

void SpawnTerrainColumn(const TerrainRow& row, float x)
{
    for (int32_t k = 0; k < TERRAIN_COLUMN_CELLS; ++k) {
        if (row[k] <= 0) continue;
        SpawnChildEnemy(row[k], x, static_cast<float>(60 * k - 30), PI_F, 0);
    }
}

// At f = 0 a floor of template 7 across the screen, and the heroine lifted
// above it; every 30 frames the next column of the hill.
void Pattern46(int32_t slot, int32_t part)
{
    (void)part;
    const int32_t f = Enemies[slot].frame;
    if (f == 0) {
        for (int32_t i = 0; i < SCREEN_COLUMNS; ++i)
            SpawnChildEnemy(FLOOR_TEMPLATE, ScreenColumnX(i), FLOOR_Y, PI_F, 0);
        // y grows downward, so this only ever raises her; a heroine already higher keeps her
        // place.
        if (PlayerState.y > HILL_CEILING_Y) PlayerState.y = HILL_CEILING_Y;
    }
    // Also runs at f = 0, putting row 0 right behind the floor's column at 640. The map repeats
    // after 15 * 30 = 450 frames.
    if (f % 30 == 0) SpawnTerrainColumn(HillTerrainMap[(f / 30) % HILL_TERRAIN_ROWS], NEW_COLUMN_X);
}

// Every 30 frames the next column of the hill and ceiling.
void Pattern55(int32_t slot, int32_t part)
{
    (void)part;
    const int32_t f = Enemies[slot].frame;
    // The map repeats after 21 * 30 = 630 frames: f = 600 lays row 20, f = 630 row 0. Nothing
    // fills the screen at f = 0, so the terrain scrolls in from the right.
    if (f % 30 == 0) SpawnTerrainColumn(HillCeilingTerrainMap[(f / 30) % HILL_CEILING_TERRAIN_ROWS], NEW_COLUMN_X);
}

// At f = 0 the corridor across the whole screen and the heroine moved to
// its middle, whatever she is doing; every 10 frames one more column.
void Pattern62(int32_t slot, int32_t part)
{
    (void)part;
    const int32_t f = Enemies[slot].frame;
    if (f == 0) {
        for (int32_t i = 0; i < SCREEN_COLUMNS; ++i) SpawnTerrainColumn(CorridorTerrainRow, ScreenColumnX(i));
        // Set without a comparison, unlike pattern 46: the walls appear around her at once, and
        // she could be inside either of them.
        PlayerState.y = CORRIDOR_HEROINE_Y;
    }
    if (f % 10 == 0) SpawnTerrainColumn(CorridorTerrainRow, NEW_COLUMN_X);
}

// 75: the corridor's one row, every 10 frames.
void Pattern75(int32_t slot, int32_t part)
{
    (void)part;
    // The address of the single row serves as a map of one row; the clamp in LayTerrainMap then
    // picks row 0 each time.
    LayTerrainMap(slot, &CorridorTerrainRow, 1, NO_EXTRA_PIECES, NO_PIECE_PERIOD);
}

// The last row is reached at f = 40, so the first piece, at f = 70, enters once the opening has
// settled.
void Pattern76Normal(int32_t slot, int32_t part)
{
    (void)part;
    LayTerrainMap(slot, MidToHighTerrainMap, MID_TO_HIGH_TERRAIN_ROWS, HIGH_EXTRA_PIECES, PIECE_PERIOD_NORMAL);
}

void Pattern76Easy(int32_t slot, int32_t part)
{
    (void)part;
    LayTerrainMap(slot, MidToHighTerrainMap, MID_TO_HIGH_TERRAIN_ROWS, HIGH_EXTRA_PIECES, PIECE_PERIOD_EASY);
}

// The shortest period: lower pieces at f = 50, 150, ..., upper ones at 100, 200, ...
void Pattern76Hard(int32_t slot, int32_t part)
{
    (void)part;
    LayTerrainMap(slot, MidToHighTerrainMap, MID_TO_HIGH_TERRAIN_ROWS, HIGH_EXTRA_PIECES, PIECE_PERIOD_HARD);
}

void Pattern77Normal(int32_t slot, int32_t part)
{
    (void)part;
    LayTerrainMap(slot, HighToLowTerrainMap, HIGH_TO_LOW_TERRAIN_ROWS, LOW_EXTRA_PIECES, PIECE_PERIOD_NORMAL);
}

void Pattern77Easy(int32_t slot, int32_t part)
{
    (void)part;
    LayTerrainMap(slot, HighToLowTerrainMap, HIGH_TO_LOW_TERRAIN_ROWS, LOW_EXTRA_PIECES, PIECE_PERIOD_EASY);
}

// Here the first piece and the map's last row fall on the same frame, f = 50; the column is
// spawned before the piece.
void Pattern77Hard(int32_t slot, int32_t part)
{
    (void)part;
    LayTerrainMap(slot, HighToLowTerrainMap, HIGH_TO_LOW_TERRAIN_ROWS, LOW_EXTRA_PIECES, PIECE_PERIOD_HARD);
}

// Takes the high pieces, since the heights follow the opening the map ends on and not the one it
// starts from.
void Pattern78Normal(int32_t slot, int32_t part)
{
    (void)part;
    LayTerrainMap(slot, LowToHighTerrainMap, LOW_TO_HIGH_TERRAIN_ROWS, HIGH_EXTRA_PIECES, PIECE_PERIOD_NORMAL);
}

void Pattern78Easy(int32_t slot, int32_t part)
{
    (void)part;
    LayTerrainMap(slot, LowToHighTerrainMap, LOW_TO_HIGH_TERRAIN_ROWS, HIGH_EXTRA_PIECES, PIECE_PERIOD_EASY);
}

void Pattern78Hard(int32_t slot, int32_t part)
{
    (void)part;
    LayTerrainMap(slot, LowToHighTerrainMap, LOW_TO_HIGH_TERRAIN_ROWS, HIGH_EXTRA_PIECES, PIECE_PERIOD_HARD);
}

// From f = 30 on the repeated last row makes this the same terrain as pattern 75.
void Pattern79(int32_t slot, int32_t part)
{
    (void)part;
    LayTerrainMap(slot, LowToMidTerrainMap, LOW_TO_MID_TERRAIN_ROWS, NO_EXTRA_PIECES, NO_PIECE_PERIOD);
}

// From f = 40 on only the two outermost cells are laid.
void Pattern80(int32_t slot, int32_t part)
{
    (void)part;
    LayTerrainMap(slot, MidToOpenTerrainMap, MID_TO_OPEN_TERRAIN_ROWS, NO_EXTRA_PIECES, NO_PIECE_PERIOD);
}
