// config.dat: the raw 48-byte little-endian image of the configuration
// record. Fields are in file order; the file has no magic, version or
// checksum and the game never rewrites it.
#pragma once

#include <cstddef>
#include <cstdint>

struct ConfigRecordData {
    uint8_t fullScreen;      // 0: nonzero = switch to full screen at start-up
    uint8_t color32;         // 1: nonzero = ask for 32-bit display and textures
    uint8_t soundOff;        // 2: nonzero = no sound effect, no music
    uint8_t showFps;         // 3: nonzero = the HUD shows the frame rate
    uint32_t unused4;        // 4: written as 300, not read
    uint32_t axisThreshold;  // 8: axis pushed beyond 65536 - 20 * value
    uint32_t unused12;       // 12: written as 0, not read
    uint32_t unused16;       // 16: written as 1, not read
    uint32_t padButton[7];   // 20: joystick buttons for Z, X, C, V, A, S, I
};
static_assert(sizeof(ConfigRecordData) == 48);
static_assert(offsetof(ConfigRecordData, unused4) == 4);
static_assert(offsetof(ConfigRecordData, axisThreshold) == 8);
static_assert(offsetof(ConfigRecordData, unused12) == 12);
static_assert(offsetof(ConfigRecordData, unused16) == 16);
static_assert(offsetof(ConfigRecordData, padButton) == 20);

constexpr int CONFIG_FILE_SIZE = 48;

extern ConfigRecordData ConfigRecord;

ConfigRecordData DefaultConfigRecord();
// The little-endian file image of a record, and back. Decoding fills the
// record only as far as the bytes reach.
void EncodeConfigRecord(const ConfigRecordData& record, uint8_t out[CONFIG_FILE_SIZE]);
void DecodeConfigRecord(const uint8_t* bytes, size_t size, ConfigRecordData& record);

// Start-up step: read "config.dat"; when it does not exist, use the
// defaults and write them. A file that exists but cannot be read is never
// overwritten (the defaults then live in memory only).
void LoadConfigFile();
