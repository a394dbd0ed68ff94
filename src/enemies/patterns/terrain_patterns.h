// Scrolling terrain laid from built-in tile maps: a hill (46), a hill under
// a ceiling (55), a corridor (62, 75) and the corridor's changes of height
// (76 to 80). A map row lists the ten cells of one
// screen column from top to bottom; a cell value t > 0 is template t of
// the current stage, 0 an empty cell. How a piece moves is its template's
// own program.
#pragma once

#include <cstdint>

#include "enemies/stage_data.h"

constexpr int32_t TERRAIN_COLUMN_CELLS = ENEMY_PART_COUNT;
constexpr int32_t HILL_TERRAIN_ROWS = 15;
constexpr int32_t HILL_CEILING_TERRAIN_ROWS = 21;
constexpr int32_t MID_TO_HIGH_TERRAIN_ROWS = 5;
constexpr int32_t HIGH_TO_LOW_TERRAIN_ROWS = 6;
constexpr int32_t LOW_TO_HIGH_TERRAIN_ROWS = 6;
constexpr int32_t LOW_TO_MID_TERRAIN_ROWS = 4;
constexpr int32_t MID_TO_OPEN_TERRAIN_ROWS = 5;

using TerrainRow = int32_t[TERRAIN_COLUMN_CELLS];

extern const TerrainRow HillTerrainMap[HILL_TERRAIN_ROWS];
extern const TerrainRow HillCeilingTerrainMap[HILL_CEILING_TERRAIN_ROWS];
// The corridor's one row, laid by patterns 62 and 75.
extern const TerrainRow CorridorTerrainRow;
// The corridor's walls moving: laid by 76 to 80, one row each 10 frames,
// the last row repeating.
extern const TerrainRow MidToHighTerrainMap[MID_TO_HIGH_TERRAIN_ROWS];
extern const TerrainRow HighToLowTerrainMap[HIGH_TO_LOW_TERRAIN_ROWS];
extern const TerrainRow LowToHighTerrainMap[LOW_TO_HIGH_TERRAIN_ROWS];
extern const TerrainRow LowToMidTerrainMap[LOW_TO_MID_TERRAIN_ROWS];
extern const TerrainRow MidToOpenTerrainMap[MID_TO_OPEN_TERRAIN_ROWS];

// One column at x: cell k at y = 60 k - 30, k = 0 .. 9 in order, each a
// child object of its template with angle pi, not targetable; empty cells
// are skipped. A full enemy pool drops what does not fit.
void SpawnTerrainColumn(const TerrainRow& row, float x);

void Pattern46(int32_t slot, int32_t part);
void Pattern55(int32_t slot, int32_t part);
void Pattern62(int32_t slot, int32_t part);
// 75 to 80: every 10 frames a column at the right edge from row
// min(f / 10, last row) of the pattern's map; 76, 77 and 78 add two
// targetable pieces on a period T of the bank (N 70, E 100, H 50).
void Pattern75(int32_t slot, int32_t part);
void Pattern76Normal(int32_t slot, int32_t part);
void Pattern76Easy(int32_t slot, int32_t part);
void Pattern76Hard(int32_t slot, int32_t part);
void Pattern77Normal(int32_t slot, int32_t part);
void Pattern77Easy(int32_t slot, int32_t part);
void Pattern77Hard(int32_t slot, int32_t part);
void Pattern78Normal(int32_t slot, int32_t part);
void Pattern78Easy(int32_t slot, int32_t part);
void Pattern78Hard(int32_t slot, int32_t part);
void Pattern79(int32_t slot, int32_t part);
void Pattern80(int32_t slot, int32_t part);
