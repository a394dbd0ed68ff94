// system.dat: the player's last choices and unlocks, the raw 76-byte
// little-endian image of the settings record (fields in file order, no
// header, version or checksum). The record holds weapons as action states;
// weapon_tables translates them to and from their menu index.
#pragma once

#include <cstddef>
#include <cstdint>

#include "stage/weapons/weapon_tables.h"

constexpr int SYSTEM_FILE_SIZE = 76;
constexpr int WEAPON_AVAILABLE_COUNT = 30;
constexpr int OPTION_COUNT = 4;

struct SystemRecordData {
    int32_t weaponA;                                  // 0x00: weapon of Z, as an action state
    int32_t weaponB;                                  // 0x04: weapon of X, as an action state
    int32_t option;                                   // 0x08: the run option 0..3
    int32_t unused0C;                                 // 0x0C: written back unchanged
    int32_t progress[3];                              // 0x10: by difficulty, written back unchanged
    uint8_t weaponAvailable[WEAPON_AVAILABLE_COUNT];  // 0x1C: by WeaponIndex, 1 = may be chosen
    uint8_t optionAvailable[OPTION_COUNT];            // 0x3A: by option, 1 = may be chosen
    uint8_t padding[2];                               // 0x3E: written back unchanged
    int32_t difficulty;                               // 0x40: last confirmed, 0 EASY .. 2 HARD
    int32_t unused44;                                 // 0x44: written back unchanged
    int32_t resultsCount;                             // 0x48: stage results of live runs so far
};
static_assert(sizeof(SystemRecordData) == SYSTEM_FILE_SIZE);
static_assert(offsetof(SystemRecordData, weaponB) == 0x04);
static_assert(offsetof(SystemRecordData, option) == 0x08);
static_assert(offsetof(SystemRecordData, unused0C) == 0x0C);
static_assert(offsetof(SystemRecordData, progress) == 0x10);
static_assert(offsetof(SystemRecordData, weaponAvailable) == 0x1C);
static_assert(offsetof(SystemRecordData, optionAvailable) == 0x3A);
static_assert(offsetof(SystemRecordData, padding) == 0x3E);
static_assert(offsetof(SystemRecordData, difficulty) == 0x40);
static_assert(offsetof(SystemRecordData, unused44) == 0x44);
static_assert(offsetof(SystemRecordData, resultsCount) == 0x48);

extern SystemRecordData SystemRecord;

SystemRecordData DefaultSystemRecord();
// The file image of a record, and back. Decoding writes only the bytes
// given over the record's current image.
void EncodeSystemRecord(const SystemRecordData& record, uint8_t out[SYSTEM_FILE_SIZE]);
void DecodeSystemRecord(const uint8_t* bytes, size_t size, SystemRecordData& record);

// Start-up: reads "system.dat" (a short file fills what it holds, the rest
// stays zero), or sets the defaults when it does not open (nothing is
// written then). A weapon that is not the state of a choosable weapon with
// a routine, an option outside 0..3 and a difficulty outside 0..2 fall back
// to their defaults (a weapon to the other side's default when its own is
// on the other button).
void LoadSystemRecord();
// Writes "system.dat" whole; a failed write is skipped silently.
void SaveSystemRecord();

// Steps side 0 (weaponA) or side 1 (weaponB) to the next (direction > 0)
// or previous index, wrapping over 0..29, that is available (byte exactly
// 1), has a routine and differs from the other side's weapon. After 30
// steps without one the weapon stays.
void CycleWeaponChoice(int32_t side, int32_t direction);
