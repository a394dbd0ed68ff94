// The weapon tables.
#include "stage/weapons/weapon_tables.h"

#include <iterator>

// Ties each weapon's index to its action states and names through constant tables, which small
// lookup functions read without changing anything. Going from index to state is a bounds check and
// a direct read, so row position is the key and rows must not be reordered. Going from state to
// index or sheet is a linear scan in which the first match wins. Both zero and a null pointer mean
// no match.
const WeaponDef WeaponDefs[WEAPON_INDEX_COUNT] = {
    /* 0 */ {0, 0, nullptr},
    /* 1 beam rifle */ {PLAYER_BEAM_RIFLE, PLAYER_BEAM_RIFLE_HYPER, "beamrifle"},
    /* 2 hand gun */ {PLAYER_UNUSED_16, 0, "handgun"},  // its state has no routine
    /* 3 bazooka */ {PLAYER_BAZOOKA, PLAYER_BAZOOKA_HYPER, "bazzoka"},
    /* 4 vulcan */ {PLAYER_VULCAN, PLAYER_VULCAN_HYPER, "barukan"},
    /* 5 beam bazooka */ {PLAYER_BEAM_BAZOOKA, PLAYER_BEAM_BAZOOKA_HYPER, "beambazzoka"},
    /* 6 spread beam */ {PLAYER_SPREAD, PLAYER_SPREAD_HYPER, "spread"},
    /* 7 hyper rifle */ {PLAYER_HYPER_RIFLE, PLAYER_HYPER_RIFLE_HYPER, "super"},
    /* 8 highmat */ {PLAYER_HIGHMAT, PLAYER_HIGHMAT_HYPER, "highmat"},
    /* 9 homing missile */ {PLAYER_MISSILE, PLAYER_MISSILE_HYPER, "bit"},
    /* 10 flame */ {PLAYER_FLAME, PLAYER_FLAME_HYPER, "flame"},
    /* 11 trap */ {PLAYER_TRAP, PLAYER_TRAP_HYPER, "trap"},
    /* 12 sword */ {PLAYER_SWORD, PLAYER_SWORD_HYPER, "sword"},
    /* 13 */ {0, 0, nullptr},
    /* 14 */ {0, 0, nullptr},
    /* 15 blade */ {PLAYER_BLADE, PLAYER_BLADE_HYPER, "blade"},
};
static_assert(std::size(WeaponDefs) == WEAPON_INDEX_COUNT);

// Order is free here, since rows are found by state. PLAYER_UNUSED_15 and PLAYER_UNUSED_30 have
// sheets but no row in WeaponDefs.
const WeaponSheet WeaponSheetNames[WEAPON_SHEET_COUNT] = {
    {PLAYER_BEAM_RIFLE, "ply_Brifle"}, {PLAYER_BAZOOKA, "ply_Bazooka"},     {PLAYER_SWORD, "ply_Sword"},
    {PLAYER_VULCAN, "ply_Barukan"},    {PLAYER_UNUSED_15, "ply_Kick"},      {PLAYER_UNUSED_16, "ply_Hand"},
    {PLAYER_HIGHMAT, "ply_Highmat"},   {PLAYER_SPREAD, "ply_SpreadBrifle"}, {PLAYER_BEAM_BAZOOKA, "ply_BeamBazooka"},
    {PLAYER_HYPER_RIFLE, "ply_Super"}, {PLAYER_MISSILE, "ply_Bit"},         {PLAYER_UNUSED_30, "ply_HMissile"},
    {PLAYER_TRAP, "ply_Trap"},         {PLAYER_FLAME, "ply_Fire"},          {PLAYER_BLADE, "ply_Blade"},
};
static_assert(std::size(WeaponSheetNames) == WEAPON_SHEET_COUNT);

// Rows 2 and 4 share one text, so a printed name can't always be turned back into an index.
const char* const WeaponReplayNames[WEAPON_INDEX_COUNT] = {
    /* 0 */ "beamrifle",  // rows 0, 13 and 14 name no weapon and are never printed
    /* 1 */ "ビームライフル",
    /* 2 */ "マシンガン",
    /* 3 */ "バズーカ",
    /* 4 */ "マシンガン",
    /* 5 */ "ビームバズーカ",
    /* 6 */ "スプレッド",
    /* 7 */ "バスター",
    /* 8 */ "４キャノン",
    /* 9 */ "ポッド",
    /* 10 */ "フレイムスロア",
    /* 11 */ "トラップ",
    /* 12 */ "ソード",
    /* 13 */ "sword",
    /* 14 */ "sword",
    /* 15 */ "フォースエッジ",
};
static_assert(std::size(WeaponReplayNames) == WEAPON_INDEX_COUNT);

int32_t GetWeaponState(int32_t weaponIndex)
{
    if (weaponIndex < 0 || weaponIndex >= WEAPON_INDEX_COUNT) return 0;
    return WeaponDefs[weaponIndex].actionState;
}

// Only actionState is compared, so a caller holding a hyper state must first reduce it to the base
// state.
int32_t GetWeaponIndex(int32_t state)
{
    if (state == 0) return 0;
    for (int32_t i = 0; i < WEAPON_INDEX_COUNT; ++i) {
        if (WeaponDefs[i].actionState == state) return i;
    }
    return 0;
}

bool IsWeaponChoosable(int32_t weaponIndex)
{
    if (weaponIndex < 0 || weaponIndex >= WEAPON_INDEX_COUNT) return false;
    const WeaponDef& weapon = WeaponDefs[weaponIndex];
    // Row 2 fails here on its zero hyperState, although GetWeaponState(2) still returns
    // PLAYER_UNUSED_16.
    return weapon.actionState != 0 && weapon.hyperState != 0;
}

const char* FindWeaponSheetName(int32_t actionState)
{
    for (const WeaponSheet& sheet : WeaponSheetNames) {
        if (sheet.actionState == actionState) return sheet.entry;
    }
    // Hyper states have no rows of their own, so callers pass the base state and handle null.
    return nullptr;
}
