// Scrolling terrain laid from built-in tile maps: a hill (46), a hill under
// a ceiling (55) and a corridor (62). A map row lists the ten cells of one
// screen column from top to bottom; a cell value t > 0 is template t of
// the current stage, 0 an empty cell. How a piece moves is its template's
// own program.
#pragma once

#include <cstdint>

#include "enemies/stage_data.h"

constexpr int32_t TERRAIN_COLUMN_CELLS = ENEMY_PART_COUNT;
constexpr int32_t HILL_TERRAIN_ROWS = 15;
constexpr int32_t HILL_CEILING_TERRAIN_ROWS = 21;

using TerrainRow = int32_t[TERRAIN_COLUMN_CELLS];

extern const TerrainRow HillTerrainMap[HILL_TERRAIN_ROWS];
extern const TerrainRow HillCeilingTerrainMap[HILL_CEILING_TERRAIN_ROWS];
// The corridor's one row, laid by patterns 62 and 75.
extern const TerrainRow CorridorTerrainRow;

// One column at x: cell k at y = 60 k - 30, k = 0 .. 9 in order, each a
// child object of its template with angle pi, not targetable; empty cells
// are skipped. A full enemy pool drops what does not fit.
void SpawnTerrainColumn(const TerrainRow& row, float x);

void Pattern46(int32_t slot, int32_t part);
void Pattern55(int32_t slot, int32_t part);
void Pattern62(int32_t slot, int32_t part);
