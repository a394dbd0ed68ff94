/*
 * Checks the lookups between weapon indexes, action states and sheet names, and the table rows
 * behind them. The first test holds the mapping to a literal list in both directions, the second
 * filters the rows with the choosable check and compares their states with the weapon ids, and the
 * third looks up sheets by state. A number without a match gives 0 and a sheet without a match
 * gives null. The tests share no state, so their order is free.
 */
#include "stage/weapons/weapon_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(WeaponTables, IndexAndStateTranslateBothWays)
{
    const int32_t states[16] = {0, 3, 16, 6, 13, 23, 20, 25, 18, 28, 33, 31, 8, 0, 0, 35};
    for (int32_t index = 0; index < 16; ++index) {
        EXPECT_EQ(GetWeaponState(index), states[index]) << index;
        // Indexes 0, 13 and 14 all hold state 0, so 0 has no unique way back. The others must
        // return exactly, as 4 to 13 to 4.
        if (states[index] != 0) {
            EXPECT_EQ(GetWeaponIndex(states[index]), index) << index;
        }
    }
    for (int32_t index : {-1, 16, 29, 30, 1000}) EXPECT_EQ(GetWeaponState(index), 0) << index;
    for (int32_t state : {0, 1, 2, 4, 5, 9, 15, 17, 30, 36, 37, 41, -3}) EXPECT_EQ(GetWeaponIndex(state), 0) << state;
    for (int32_t index = -1; index <= 30; ++index) {
        // A non-zero state is not enough: index 2 has state 16 and still can't be chosen.
        bool choosable = index == 1 || (index >= 3 && index <= 12) || index == 15;
        EXPECT_EQ(IsWeaponChoosable(index), choosable) << index;
    }
}

// Every weapon with a routine has its hyper form in the next state, and
// the twelve WeaponIds are exactly the action states of the choosable rows.
TEST(WeaponTables, RowsAgreeWithTheActionStates)
{
    std::set<int32_t> choosable;
    for (int32_t index = 0; index < WEAPON_INDEX_COUNT; ++index) {
        const WeaponDef& row = WeaponDefs[index];
        if (!IsWeaponChoosable(index)) continue;
        choosable.insert(row.actionState);
        EXPECT_EQ(row.hyperState, row.actionState + 1) << index;
        EXPECT_NE(row.picture, nullptr) << index;
    }
    const std::set<int32_t> weaponIds = {WEAPON_BEAM_RIFLE, WEAPON_BAZOOKA, WEAPON_SWORD,        WEAPON_VULCAN,
                                         WEAPON_HIGHMAT,    WEAPON_SPREAD,  WEAPON_BEAM_BAZOOKA, WEAPON_HYPER_RIFLE,
                                         WEAPON_MISSILE,    WEAPON_TRAP,    WEAPON_FLAME,        WEAPON_BLADE};
    // Set equality catches a missing row as well as an extra one.
    EXPECT_EQ(choosable, weaponIds);
}

TEST(WeaponTables, SheetsByActionState)
{
    struct Case {
        int32_t state;
        const char* sheet;  // nullptr = none
    };
    const Case cases[] = {
        {WEAPON_BEAM_RIFLE, "ply_Brifle"},
        {PLAYER_UNUSED_15, "ply_Kick"},
        {PLAYER_UNUSED_30, "ply_HMissile"},
        {WEAPON_BLADE, "ply_Blade"},
        {0, nullptr},
        {PLAYER_BEAM_RIFLE_HYPER, nullptr},
        {-1, nullptr},
        {1000000, nullptr},
    };
    for (const Case& c : cases) {
        const char* sheet = FindWeaponSheetName(c.state);
        if (c.sheet == nullptr) {
            EXPECT_EQ(sheet, nullptr) << c.state;
        } else {
            EXPECT_STREQ(sheet, c.sheet) << c.state;
        }
    }
}

}  // namespace
