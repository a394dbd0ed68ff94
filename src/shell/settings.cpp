// system.dat and the weapon index tables.
#include "shell/settings.h"

#include <cstring>
#include <vector>

#include "kit/kit.h"
#include "shell/bytes.h"
#include "shell/saved_file.h"

SystemRecordData SystemRecord;

namespace {

constexpr int32_t DEFAULT_WEAPON_A = WEAPON_BEAM_RIFLE;
constexpr int32_t DEFAULT_WEAPON_B = WEAPON_BAZOOKA;
constexpr int32_t DEFAULT_OPTION = 0;
constexpr int32_t DEFAULT_DIFFICULTY = 1;

// Set when the last load found a system.dat it could not read.
bool systemFileKept = false;

// A weapon as stored in the record: the state of a choosable weapon.
bool IsChoosableWeaponState(int32_t state)
{
    return IsWeaponChoosable(GetWeaponIndex(state));
}

}  // namespace

SystemRecordData DefaultSystemRecord()
{
    SystemRecordData record{};
    record.weaponA = DEFAULT_WEAPON_A;
    record.weaponB = DEFAULT_WEAPON_B;
    record.option = DEFAULT_OPTION;
    for (int index : {1, 3, 4, 7, 8, 9, 10, 12, 15}) record.weaponAvailable[index] = 1;
    for (uint8_t& available : record.optionAvailable) available = 1;
    record.difficulty = DEFAULT_DIFFICULTY;
    record.resultsCount = 0;
    return record;
}

void EncodeSystemRecord(const SystemRecordData& record, uint8_t out[SYSTEM_FILE_SIZE])
{
    PutI32(out + 0x00, record.weaponA);
    PutI32(out + 0x04, record.weaponB);
    PutI32(out + 0x08, record.option);
    PutI32(out + 0x0C, record.unused0C);
    for (int i = 0; i < 3; ++i) PutI32(out + 0x10 + 4 * i, record.progress[i]);
    memcpy(out + 0x1C, record.weaponAvailable, WEAPON_AVAILABLE_COUNT);
    memcpy(out + 0x3A, record.optionAvailable, OPTION_COUNT);
    memcpy(out + 0x3E, record.padding, 2);
    PutI32(out + 0x40, record.difficulty);
    PutI32(out + 0x44, record.unused44);
    PutI32(out + 0x48, record.resultsCount);
}

void DecodeSystemRecord(const uint8_t* bytes, size_t size, SystemRecordData& record)
{
    uint8_t image[SYSTEM_FILE_SIZE];
    EncodeSystemRecord(record, image);
    if (size > 0) memcpy(image, bytes, size < sizeof image ? size : sizeof image);
    record.weaponA = GetI32(image + 0x00);
    record.weaponB = GetI32(image + 0x04);
    record.option = GetI32(image + 0x08);
    record.unused0C = GetI32(image + 0x0C);
    for (int i = 0; i < 3; ++i) record.progress[i] = GetI32(image + 0x10 + 4 * i);
    memcpy(record.weaponAvailable, image + 0x1C, WEAPON_AVAILABLE_COUNT);
    memcpy(record.optionAvailable, image + 0x3A, OPTION_COUNT);
    memcpy(record.padding, image + 0x3E, 2);
    record.difficulty = GetI32(image + 0x40);
    record.unused44 = GetI32(image + 0x44);
    record.resultsCount = GetI32(image + 0x48);
}

void LoadSystemRecord()
{
    std::vector<uint8_t> bytes;
    if (!ReadSavedFile("system.dat", bytes, systemFileKept)) {
        SystemRecord = DefaultSystemRecord();
        return;
    }
    SystemRecord = SystemRecordData{};
    DecodeSystemRecord(bytes.data(), bytes.size(), SystemRecord);
    // The weapons become the player's action states and the option and
    // difficulty index tables: values no choice could have made fall back.
    // A weapon falls back to its side's default, or to the other side's
    // when the other button already holds its own: the two buttons never
    // end up with the same weapon by a fallback.
    if (!IsChoosableWeaponState(SystemRecord.weaponA)) {
        SystemRecord.weaponA = SystemRecord.weaponB == DEFAULT_WEAPON_A ? DEFAULT_WEAPON_B : DEFAULT_WEAPON_A;
    }
    if (!IsChoosableWeaponState(SystemRecord.weaponB)) {
        SystemRecord.weaponB = SystemRecord.weaponA == DEFAULT_WEAPON_B ? DEFAULT_WEAPON_A : DEFAULT_WEAPON_B;
    }
    if (SystemRecord.option < 0 || SystemRecord.option >= OPTION_COUNT) SystemRecord.option = DEFAULT_OPTION;
    if (SystemRecord.difficulty < 0 || SystemRecord.difficulty > 2) SystemRecord.difficulty = DEFAULT_DIFFICULTY;
}

void SaveSystemRecord()
{
    if (systemFileKept) return;
    uint8_t image[SYSTEM_FILE_SIZE];
    EncodeSystemRecord(SystemRecord, image);
    KitSaveFile("system.dat", image, sizeof image);
}

void CycleWeaponChoice(int32_t side, int32_t direction)
{
    int32_t& weapon = side == 0 ? SystemRecord.weaponA : SystemRecord.weaponB;
    int32_t other = GetWeaponIndex(side == 0 ? SystemRecord.weaponB : SystemRecord.weaponA);
    int32_t i = GetWeaponIndex(weapon);
    for (int step = 0; step < WEAPON_AVAILABLE_COUNT; ++step) {
        if (direction > 0) {
            i = i + 1 == WEAPON_AVAILABLE_COUNT ? 0 : i + 1;
        } else {
            i = i == 0 ? WEAPON_AVAILABLE_COUNT - 1 : i - 1;
        }
        // An index whose state has no routine is never offered, whatever
        // its availability byte says.
        if (SystemRecord.weaponAvailable[i] == 1 && i != other && IsWeaponChoosable(i)) {
            weapon = GetWeaponState(i);
            return;
        }
    }
}
