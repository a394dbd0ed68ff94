// The lookup shared by the energy-shot tables (spawn values, reactions,
// motion rules, looks): each table is rows sorted by type, and an index by
// type number, built at compile time, finds a type's row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "stage/shots/energy_shots.h"

// Row positions by type number; -1 where a type has no row. Rows out of
// order, repeated or out of range stop the build.
using ShotRowIndex = std::array<int16_t, SHOT_TYPE_LIMIT>;

template <class Row, std::size_t N>
constexpr ShotRowIndex BuildShotRowIndex(const std::array<Row, N>& rows)
{
    ShotRowIndex index{};
    for (int16_t& position : index) position = -1;
    for (std::size_t r = 0; r < N; ++r) {
        const int32_t type = rows[r].type;
        if (type < 0 || type >= SHOT_TYPE_LIMIT) throw "a shot row's type is out of range";
        if (r > 0 && rows[r - 1].type >= type) throw "shot rows must be sorted by type, each type once";
        index[static_cast<std::size_t>(type)] = static_cast<int16_t>(r);
    }
    return index;
}

// The row of a type, or none.
template <class Row, std::size_t N>
constexpr const Row* FindShotRow(const std::array<Row, N>& rows, const ShotRowIndex& index, int32_t type)
{
    if (type < 0 || type >= SHOT_TYPE_LIMIT) return nullptr;
    const int16_t position = index[static_cast<std::size_t>(type)];
    return position < 0 ? nullptr : &rows[static_cast<std::size_t>(position)];
}
