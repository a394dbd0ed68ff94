// The weapons by their two names: the WeaponIndex 1..15 of menus, files and
// availability lists, and the action state of the heroine that fires the
// weapon (its WeaponId; the hyper form is that state + 1). One row per
// index holds everything the game knows of a weapon by index; the sheet
// names go by action state, since two sheets belong to states no index
// leads to.
#pragma once

#include <cstdint>

#include "stage/player.h"

constexpr int32_t WEAPON_INDEX_COUNT = 16;  // rows 0..15
constexpr int32_t WEAPON_SHEET_COUNT = 15;

// One weapon by WeaponIndex.
struct WeaponDef {
    int32_t actionState;  // the action state that fires it; 0 = no weapon
    int32_t hyperState;   // its hyper form's state; 0 = the weapon has no routine and is never chosen
    const char* picture;  // its picture entry in gf\weapon.dat, or none
};
extern const WeaponDef WeaponDefs[WEAPON_INDEX_COUNT];

// The sheet of gf\player.dat a weapon is drawn from, by action state.
struct WeaponSheet {
    int32_t actionState;
    const char* entry;
};
extern const WeaponSheet WeaponSheetNames[WEAPON_SHEET_COUNT];

// The weapon names of the replay file's text summary, by WeaponIndex.
extern const char* const WeaponReplayNames[WEAPON_INDEX_COUNT];

// WeaponIndex -> action state; 0 for an index that names no weapon.
int32_t GetWeaponState(int32_t weaponIndex);
// Action state -> WeaponIndex; 0 for a state that is no weapon's.
int32_t GetWeaponIndex(int32_t state);
// True for the indices whose weapon has a routine: 1, 3..12 and 15.
bool IsWeaponChoosable(int32_t weaponIndex);
// The sheet entry of the weapon fired by `actionState`, or none.
const char* FindWeaponSheetName(int32_t actionState);
