// The lookup shared by the energy-shot tables (spawn values, reactions,
// motion rules, looks): each table is rows sorted by type, and the shared
// id-table builder turns them into a table of row pointers by type number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "shell/id_table.h"
#include "stage/shots/energy_shots.h"

// Not constexpr on purpose: a table whose rows are out of order does not
// build, and the compiler's error names this routine.
inline void ShotRowsOutOfOrder() {}

// The {type, row} pairs of a table's rows, for BuildIdTable.
template <class Row, std::size_t N>
consteval std::array<IdRow<const Row*>, N> ShotRowsByType(const std::array<Row, N>& rows)
{
    std::array<IdRow<const Row*>, N> byType{};
    for (std::size_t r = 0; r < N; ++r) {
        if (r > 0 && rows[r - 1].type >= rows[r].type) ShotRowsOutOfOrder();
        byType[r] = IdRow<const Row*>{rows[r].type, &rows[r]};
    }
    return byType;
}

// The row of every type that has one; a duplicate type or one outside
// 0 .. SHOT_TYPE_LIMIT - 1 fails the build.
template <class Row>
using ShotRowTable = std::array<const Row*, SHOT_TYPE_LIMIT>;

// The row of a type, or none (any type number may be asked for).
template <class Row>
constexpr const Row* FindShotRow(const ShotRowTable<Row>& table, int32_t type)
{
    return FindIdRoutine(table, type);
}
