// A compile-time index from sparse kind numbers to rows of a table. Rows
// name a range of kinds {first, last}; they must be sorted, must not
// overlap and must lie inside [0, LIMIT): any other table fails to compile,
// so a duplicate row can never silently win.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

template <int32_t LIMIT, class Row, size_t N>
constexpr std::array<int16_t, LIMIT> BuildKindIndex(const std::array<Row, N>& rows)
{
    static_assert(N < 32768, "row numbers are 16-bit");
    std::array<int16_t, LIMIT> index{};
    for (int16_t& entry : index) entry = -1;
    for (size_t r = 0; r < N; ++r) {
        const Row& row = rows[r];
        if (row.first < 0 || row.last >= LIMIT || row.first > row.last) throw "kind row out of range";
        if (r > 0 && row.first <= rows[r - 1].last) throw "kind rows unsorted or overlapping";
        for (int32_t kind = row.first; kind <= row.last; ++kind)
            index[static_cast<size_t>(kind)] = static_cast<int16_t>(r);
    }
    return index;
}

// The row of a kind, or none for a kind without one (any number outside
// the index too).
template <class Row, size_t N, size_t LIMIT>
const Row* FindKindRow(const std::array<Row, N>& rows, const std::array<int16_t, LIMIT>& index, int32_t kind)
{
    if (kind < 0 || static_cast<size_t>(kind) >= LIMIT) return nullptr;
    int16_t r = index[static_cast<size_t>(kind)];
    return r < 0 ? nullptr : &rows[static_cast<size_t>(r)];
}
