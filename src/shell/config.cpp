// config.dat.
#include "shell/config.h"

#include <cstring>
#include <vector>

#include "kit/kit.h"
#include "shell/bytes.h"

// Zero-filled until LoadConfigFile runs, as static storage is; the defaults are not in it before
// then.
ConfigRecordData ConfigRecord;

ConfigRecordData DefaultConfigRecord()
{
    ConfigRecordData record{};
    record.fullScreen = 1;
    record.color32 = 1;
    record.soundOff = 0;
    record.showFps = 0;
    record.unused4 = 300;
    record.axisThreshold = 300;
    // By the formula in the header, 300 puts the limit at 65536 - 20 * 300 = 59536.
    record.unused12 = 0;
    record.unused16 = 1;
    const uint32_t buttons[7] = {0, 1, 2, 3, 4, 5, 7};
    memcpy(record.padButton, buttons, sizeof buttons);
    return record;
}

void EncodeConfigRecord(const ConfigRecordData& record, uint8_t out[CONFIG_FILE_SIZE])
{
    out[0] = record.fullScreen;
    out[1] = record.color32;
    out[2] = record.soundOff;
    out[3] = record.showFps;
    PutU32(out + 4, record.unused4);
    PutU32(out + 8, record.axisThreshold);
    PutU32(out + 12, record.unused12);
    PutU32(out + 16, record.unused16);
    // The last button lands at 20 + 4 * 6 = 44 and fills the image to its 48th byte. The caller
    // must supply all 48, since the array parameter is only a pointer.
    for (int i = 0; i < 7; ++i) PutU32(out + 20 + 4 * i, record.padButton[i]);
}

void DecodeConfigRecord(const uint8_t* bytes, size_t size, ConfigRecordData& record)
{
    // Decode over the record's current image so that a short file changes
    // only the bytes it holds.
    uint8_t image[CONFIG_FILE_SIZE];
    EncodeConfigRecord(record, image);
    // Null or empty input leaves the record unchanged, and bytes past 48 are ignored. A 10-byte
    // file replaces the flags, unused4 and the low two bytes of axisThreshold.
    if (bytes && size > 0) memcpy(image, bytes, size < sizeof image ? size : sizeof image);
    auto u32 = [&](int at) {
        return static_cast<uint32_t>(image[at]) | static_cast<uint32_t>(image[at + 1]) << 8 |
               static_cast<uint32_t>(image[at + 2]) << 16 | static_cast<uint32_t>(image[at + 3]) << 24;
    };
    record.fullScreen = image[0];
    record.color32 = image[1];
    record.soundOff = image[2];
    record.showFps = image[3];
    record.unused4 = u32(4);
    record.axisThreshold = u32(8);
    record.unused12 = u32(12);
    record.unused16 = u32(16);
    for (int i = 0; i < 7; ++i) record.padButton[i] = u32(20 + 4 * i);
}

void LoadConfigFile()
{
    std::vector<uint8_t> bytes;
    KitOpenStatus status = KitOpenStatus::Ok;
    if (KitReadFile("config.dat", bytes, &status)) {
        DecodeConfigRecord(bytes.data(), bytes.size(), ConfigRecord);
        return;
    }
    ConfigRecord = DefaultConfigRecord();
    // The defaults are already in force here; only a missing file goes on to be created.
    if (status != KitOpenStatus::Missing) return;
    uint8_t image[CONFIG_FILE_SIZE];
    EncodeConfigRecord(ConfigRecord, image);
    KitSaveFile("config.dat", image, sizeof image);
}
