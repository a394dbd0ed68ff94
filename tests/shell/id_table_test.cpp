/*
 * Builds a 100-slot table of routines at compile time from three unsorted rows, then checks that a
 * lookup by 64-bit id gives the listed routine, and null for unlisted ids and ids outside the
 * table.
 */
#include "shell/id_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

int32_t Seven()
{
    return 7;
}
int32_t Nine()
{
    return 9;
}

using Routine = int32_t (*)();

// Rows in any order; the ends of the table included.
constexpr std::array<IdRow<Routine>, 3> Rows{{{99, Nine}, {0, Seven}, {42, Nine}}};
constexpr std::array<Routine, 100> Table = BuildIdTable<100>(Rows);

TEST(IdTable, RowsLandOnTheirIdsAndEveryOtherIdHasNone)
{
    struct Case {
        int64_t id;
        int32_t result;  // 0 = no routine
    };
    const Case cases[] = {
        {0, 7},
        {42, 9},
        {99, 9},
        {1, 0},
        {98, 0},
        {100, 0},
        {-1, 0},
        {std::numeric_limits<int64_t>::max(), 0},
        {std::numeric_limits<int64_t>::min(), 0},
        {int64_t{1} << 32, 0},  // would be 0 if cut to 32 bits
    };
    for (const Case& c : cases) {
        Routine routine = FindIdRoutine(Table, c.id);
        EXPECT_EQ(routine == nullptr ? 0 : routine(), c.result) << c.id;
    }
    int rows = 0;
    // The lookups above only sample the gaps; counting the filled slots of the whole table shows
    // that no stray routine landed elsewhere.
    for (Routine routine : Table) rows += routine != nullptr;
    EXPECT_EQ(rows, 3);
}

}  // namespace
