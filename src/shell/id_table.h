// Sparse kind tables: {id, routine} rows for the kinds whose ids leave
// gaps (pattern ids, shot types, effect kinds, actor types), turned at
// compile time into a dense array indexed by id. The builder rejects a row
// whose id lies outside the table and a second row for an id: the build
// fails, naming one of the two routines below. (It compares no routine: a
// function's address is no constant under GCC's UBSan.)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

template <typename Routine>
struct IdRow {
    int32_t id;
    Routine routine;
};

// Not constexpr on purpose: a table build that reaches one of them is not
// a constant expression, and the compiler's error names the fault.
inline void IdTableIdOutsideTheTable() {}
inline void IdTableDuplicateId() {}

// The dense table of ids 0 .. Limit - 1; ids without a row hold Routine{}.
template <int32_t Limit, typename Routine, std::size_t N>
consteval std::array<Routine, Limit> BuildIdTable(const std::array<IdRow<Routine>, N>& rows)
{
    std::array<Routine, Limit> table{};
    std::array<bool, Limit> taken{};
    for (const IdRow<Routine>& row : rows) {
        if (row.id < 0 || row.id >= Limit) {
            IdTableIdOutsideTheTable();
            continue;
        }
        if (taken[static_cast<std::size_t>(row.id)]) IdTableDuplicateId();
        taken[static_cast<std::size_t>(row.id)] = true;
        table[static_cast<std::size_t>(row.id)] = row.routine;
    }
    return table;
}

// The routine of an id, or Routine{} for an id without a row or outside
// the table (any 64-bit value may be asked for).
template <typename Routine, std::size_t Limit>
constexpr Routine FindIdRoutine(const std::array<Routine, Limit>& table, int64_t id)
{
    if (id < 0 || id >= static_cast<int64_t>(Limit)) return Routine{};
    return table[static_cast<std::size_t>(id)];
}
