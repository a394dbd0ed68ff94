// The lookup of the heavy shots' and beams' data tables (spawn values,
// reactions, drawings): each table is rows sorted by id, and the shared
// id-table builder turns them into a table of row pointers by id.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "shell/id_table.h"

// Not constexpr on purpose: a table whose rows are out of order does not
// build, and the compiler's error names this routine.
inline void DataRowsOutOfOrder() {}

// The {id, row} pairs of a table's rows, for BuildIdTable, which refuses a
// duplicate id and one outside the table.
template <class Row, std::size_t N>
consteval std::array<IdRow<const Row*>, N> RowsById(const std::array<Row, N>& rows)
{
    std::array<IdRow<const Row*>, N> byId{};
    for (std::size_t r = 0; r < N; ++r) {
        if (r > 0 && rows[r - 1].id >= rows[r].id) DataRowsOutOfOrder();
        byId[r] = IdRow<const Row*>{rows[r].id, &rows[r]};
    }
    return byId;
}
