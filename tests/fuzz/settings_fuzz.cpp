// Any bytes as system.dat: loaded, stepped through the weapon choice and
// encoded again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_folder.h"
#include "shell/settings.h"

namespace {

// What every later reader relies on.
void CheckRecord()
{
    if (!IsWeaponChoosable(GetWeaponIndex(SystemRecord.weaponA))) abort();
    if (!IsWeaponChoosable(GetWeaponIndex(SystemRecord.weaponB))) abort();
    if (SystemRecord.option < 0 || SystemRecord.option > 3) abort();
    if (SystemRecord.difficulty < 0 || SystemRecord.difficulty > 2) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    std::vector<uint8_t> seed(SYSTEM_FILE_SIZE);
    EncodeSystemRecord(DefaultSystemRecord(), seed.data());
    PlantSeeds(*argc, *argv, {seed});
    EnterFuzzFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFuzzFile("system.dat", data, size);
    LoadSystemRecord();
    CheckRecord();
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t direction : {1, -1, 1, 1}) {
            CycleWeaponChoice(side, direction);
            CheckRecord();
        }
    }
    // The file image goes back and forth unchanged.
    uint8_t image[SYSTEM_FILE_SIZE];
    EncodeSystemRecord(SystemRecord, image);
    SystemRecordData back{};
    DecodeSystemRecord(image, sizeof image, back);
    uint8_t again[SYSTEM_FILE_SIZE];
    EncodeSystemRecord(back, again);
    if (memcmp(image, again, sizeof image) != 0) abort();
    return 0;
}
