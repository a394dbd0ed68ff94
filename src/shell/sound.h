// The sound-effect bank: every sound is read once at start-up from a WAV
// file into static buffers and stays until shut-down. A sound starts by its
// id through PlaySE, at most once per id per frame; overlapping copies of
// one sound take the buffers of its bank slot in turn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/kit.h"

// The sound-effect ids (the callers' numbers); most are named after their
// files. 11, 12, 13 and 26 have no sound.
enum SoundEffectId : int32_t {
    SE_CURSOR = 0,
    SE_DECIDE = 1,
    SE_CANCEL = 2,
    SE_ERROR = 3,
    SE_AIR01 = 4,
    SE_SWORD3 = 5,
    SE_SWORD2 = 6,
    SE_HIT_S03_E = 7,
    SE_CRASH16_C = 8,
    SE_NOISE21_SHOOT09 = 9,
    SE_GUN23 = 10,
    SE_PI2 = 14,
    SE_BURST00 = 15,
    SE_BOM35 = 16,
    SE_DON06 = 17,
    SE_BOM06 = 18,
    SE_GUN12 = 19,
    SE_DON11 = 20,
    SE_POWER36 = 21,
    SE_BOM26_A = 22,
    SE_GUN11_R = 23,
    SE_GUN25 = 24,
    SE_DON16 = 25,
    SE_UP01 = 27,
    SE_MIZU08 = 28,
    SE_PIKO = 29,
    SE_CRASH17 = 30,
};

constexpr int SE_ID_COUNT = 31;
constexpr int SE_SLOT_COUNT = 70;
constexpr int SE_MAX_BUFFERS = 10;
constexpr int32_t SE_NO_SLOT = -1;

// One row of the id table: the file (relative to the application folder,
// beginning with a backslash) and the number of copies that can sound at
// once; no file for the ids without a sound.
struct SoundEffectDef {
    const char* file;
    int32_t buffers;
};
extern const SoundEffectDef SoundEffectTable[SE_ID_COUNT];

struct SoundSlot {
    int32_t inUse = 0;        // 1 while the slot holds a sound
    int32_t bufferCount = 1;  // 1 to 10 (1 while free)
    int32_t nextBuffer = 0;   // the buffer the next start uses
    KitSound buffers[SE_MAX_BUFFERS];
};

struct SoundIdEntry {
    int32_t slot = SE_NO_SLOT;  // bank slot of the id's sound
    uint8_t mayPlay = 0;        // the per-frame gate: 1 = may start this frame
};

struct SEBankData {
    uint8_t available = 0;  // the sound device is open
    std::string folder;     // the application folder, no trailing separator
    SoundSlot slots[SE_SLOT_COUNT];
    SoundIdEntry ids[SE_ID_COUNT];
};

extern SEBankData SEBank;

// A wave file as read: the wave-format block (the 16-byte PCM format
// record, the 2-byte extra size, then the extra bytes) and the data chunk.
struct WaveData {
    std::vector<uint8_t> format;
    std::vector<uint8_t> sample;
};

// Start-up: opens the device and loads every sound of the id table.
void LoadSoundBank();
// Opens the sound device; 1 on success, 0 when there is none.
int InitSound();
// Loads one sound into the first free slot with |count| buffers; the slot
// or SE_NO_SLOT.
int32_t LoadSE(const char* name, int32_t count);
// Reads a RIFF WAVE file; false when it cannot be read or is malformed.
bool ReadWaveFile(const std::string& path, WaveData& wave);
// The same on a file image in memory.
bool ParseWaveFile(const uint8_t* bytes, size_t size, WaveData& wave);
// Starts the sound of an id, at most once per id per frame.
void PlaySE(int32_t id);
// Starts the next buffer of a bank slot (PlaySE only).
void PlaySoundSlot(int32_t slot);
// Opens the gate of every id; every scene routine calls it once per frame,
// after its state machine and before drawing.
void RearmSoundEffects();
// Quit: frees every id's slot, then the whole bank and the device.
void ShutdownSound();
void FreeSoundSlot(int32_t slot);
void ReleaseAllSounds();
