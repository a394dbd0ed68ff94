// Compile-time index of sparse data rows by id (spawn values, reactions,
// drawings of the heavy shots and beams; their routine tables go through
// shell/id_table.h): rows are written sorted by id, and a duplicate, an
// unsorted or an out-of-range id fails to compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

template <int32_t Limit, typename Row, std::size_t N>
constexpr std::array<int16_t, Limit> BuildIdIndex(const std::array<Row, N>& rows)
{
    static_assert(N < 32768, "row numbers are 16 bits");
    std::array<int16_t, Limit> index{};
    for (int16_t& entry : index) entry = -1;
    for (std::size_t i = 0; i < N; ++i) {
        const int32_t id = rows[i].id;
        if (id < 0 || id >= Limit) throw "row id out of range";
        if (i > 0 && rows[i - 1].id >= id) throw "rows must be sorted by id, without duplicates";
        index[static_cast<std::size_t>(id)] = static_cast<int16_t>(i);
    }
    return index;
}

// The row of an id, or none (any id outside the table too).
template <typename Row, std::size_t N, std::size_t Limit>
const Row* FindIdRow(const std::array<Row, N>& rows, const std::array<int16_t, Limit>& index, int32_t id)
{
    if (id < 0 || static_cast<std::size_t>(id) >= Limit) return nullptr;
    const int16_t row = index[static_cast<std::size_t>(id)];
    return row < 0 ? nullptr : &rows[static_cast<std::size_t>(row)];
}
