// The effect kinds' tables (start values, steps, pictures) are rows over a
// range of kinds {first, last}. RowsByKind gives one {kind, row} entry per
// kind for the shared id-table builder, which refuses a kind named twice
// or outside the table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "shell/id_table.h"

template <class Row, std::size_t N>
consteval std::size_t KindsOf(const std::array<Row, N>& rows)
{
    std::size_t kinds = 0;
    for (const Row& row : rows) kinds += row.last >= row.first ? static_cast<std::size_t>(row.last - row.first + 1) : 0;
    return kinds;
}

template <std::size_t KINDS, class Row, std::size_t N>
consteval std::array<IdRow<const Row*>, KINDS> RowsByKind(const std::array<Row, N>& rows)
{
    std::array<IdRow<const Row*>, KINDS> entries{};
    std::size_t at = 0;
    for (const Row& row : rows) {
        for (int32_t kind = row.first; kind <= row.last; ++kind) entries[at++] = IdRow<const Row*>{kind, &row};
    }
    return entries;
}

// The dense table of kinds 0 .. LIMIT - 1 of a kind table: the row of each
// kind, none for a kind without one.
template <int32_t LIMIT, const auto& ROWS>
consteval auto BuildKindTable()
{
    return BuildIdTable<LIMIT>(RowsByKind<KindsOf(ROWS)>(ROWS));
}

// The row of a kind, or none (any number outside the table too).
template <class Row, std::size_t LIMIT>
const Row* FindKindRow(const std::array<const Row*, LIMIT>& table, int32_t kind)
{
    return FindIdRoutine(table, kind);
}
