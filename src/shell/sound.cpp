// The sound-effect bank and its WAV reader.
#include "shell/sound.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "shell/bytes.h"
#include "shell/config.h"

SEBankData SEBank;

const SoundEffectDef SoundEffectTable[SE_ID_COUNT] = {
    /* SE_CURSOR */ {"\\se\\cursor8.wav", 2},
    /* SE_DECIDE */ {"\\se\\decide11.wav", 1},
    /* SE_CANCEL */ {"\\se\\cancel4.wav", 1},
    /* SE_ERROR */ {"\\se\\error3.wav", 1},
    /* SE_AIR01 */ {"\\se\\air01.wav", 3},
    /* SE_SWORD3 */ {"\\se\\sword3.wav", 1},
    /* SE_SWORD2 */ {"\\se\\sword2.wav", 1},
    /* SE_HIT_S03_E */ {"\\se\\hit_s03_e.wav", 2},
    /* SE_CRASH16_C */ {"\\se\\crash16_c.wav", 1},
    /* SE_NOISE21_SHOOT09 */ {"\\se\\noise21_shoot09.wav", 2},
    /* SE_GUN23 */ {"\\se\\gun23.wav", 2},
    /* 11 */ {nullptr, 0},
    /* 12 */ {nullptr, 0},
    /* 13 */ {nullptr, 0},
    /* SE_PI2 */ {"\\se\\pi2.wav", 1},
    /* SE_BURST00 */ {"\\se\\burst00.wav", 2},
    /* SE_BOM35 */ {"\\se\\bom35.wav", 3},
    /* SE_DON06 */ {"\\se\\don06.wav", 1},
    /* SE_BOM06 */ {"\\se\\bom06.wav", 3},
    /* SE_GUN12 */ {"\\se\\gun12.wav", 3},
    /* SE_DON11 */ {"\\se\\don11.wav", 1},
    /* SE_POWER36 */ {"\\se\\power36.wav", 3},
    /* SE_BOM26_A */ {"\\se\\bom26_a.wav", 1},
    /* SE_GUN11_R */ {"\\se\\gun11_r.wav", 2},
    /* SE_GUN25 */ {"\\se\\gun25.wav", 2},
    /* SE_DON16 */ {"\\se\\don16.wav", 3},
    /* 26 */ {nullptr, 0},
    /* SE_UP01 */ {"\\se\\up01.wav", 1},
    /* SE_MIZU08 */ {"\\se\\mizu08.wav", 1},
    /* SE_PIKO */ {"\\se\\piko.wav", 2},
    /* SE_CRASH17 */ {"\\se\\crash17.wav", 1},
};
static_assert(std::size(SoundEffectTable) == SE_ID_COUNT);

namespace {

struct ChunkSpan {
    uint64_t offset;  // of the chunk's data
    uint64_t size;    // as the chunk header declares it
};

// Finds the first chunk of an id among the chunks that start in [from, end),
// walking them in file order (each padded to an even size).
bool FindChunk(const uint8_t* bytes, uint64_t from, uint64_t end, const char id[4], ChunkSpan& chunk)
{
    uint64_t at = from;
    while (at + 8 <= end) {
        uint64_t size = GetU32(bytes + at + 4);
        if (memcmp(bytes + at, id, 4) == 0) {
            chunk = {at + 8, size};
            return true;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

void EmptySlot(SoundSlot& slot)
{
    for (KitSound& buffer : slot.buffers) {
        StopSound(buffer);
        Release(buffer);
        buffer = KitSound{};
    }
}

}  // namespace

// A RIFF "WAVE" form: a "fmt " chunk of at least 16 bytes (the extra size
// and extra bytes follow when the format is not plain PCM), then, searched
// again from the start of the form, the "data" chunk. A chunk whose size
// runs past the end of the file is refused, so is an extra part that does
// not fit inside "fmt ". A form size past the end of the file only limits
// the search to the bytes that are there.
bool ParseWaveFile(const uint8_t* bytes, size_t size, WaveData& wave)
{
    wave = WaveData{};
    if (!bytes || size < 12) return false;
    if (memcmp(bytes, "RIFF", 4) != 0 || memcmp(bytes + 8, "WAVE", 4) != 0) return false;
    uint64_t formEnd = std::min<uint64_t>(8 + static_cast<uint64_t>(GetU32(bytes + 4)), size);

    ChunkSpan fmt;
    if (!FindChunk(bytes, 12, formEnd, "fmt ", fmt)) return false;
    if (fmt.size < 16 || fmt.offset + fmt.size > size) return false;
    const uint8_t* record = bytes + fmt.offset;
    uint16_t extraSize = 0;
    if (GetU16(record) != 1) {
        if (fmt.size < 18) return false;
        extraSize = GetU16(record + 16);
        if (18 + static_cast<uint64_t>(extraSize) > fmt.size) return false;
    }
    std::vector<uint8_t> format(18 + static_cast<size_t>(extraSize));
    memcpy(format.data(), record, 16);
    format[16] = static_cast<uint8_t>(extraSize & 0xFF);
    format[17] = static_cast<uint8_t>(extraSize >> 8);
    if (extraSize > 0) memcpy(format.data() + 18, record + 18, extraSize);

    ChunkSpan data;
    if (!FindChunk(bytes, 12, formEnd, "data", data)) return false;
    if (data.offset + data.size > size) return false;
    wave.format = std::move(format);
    wave.sample.assign(bytes + data.offset, bytes + data.offset + data.size);
    return true;
}

bool ReadWaveFile(const std::string& path, WaveData& wave)
{
    std::vector<uint8_t> file;
    if (!KitReadFile(path, file)) {
        wave = WaveData{};
        return false;
    }
    return ParseWaveFile(file.data(), file.size(), wave);
}

int InitSound()
{
    if (!OpenSoundDevice()) {
        SEBank.available = 0;
        return 0;
    }
    for (SoundSlot& slot : SEBank.slots) {
        for (KitSound& buffer : slot.buffers) buffer = KitSound{};
    }
    SEBank.available = 1;
    return 1;
}

void LoadSoundBank()
{
    SEBank.folder = GetApplicationDirectory();
    InitSound();
    for (SoundSlot& slot : SEBank.slots) {
        slot.inUse = 0;
        slot.bufferCount = 1;
        slot.nextBuffer = 0;
        for (KitSound& buffer : slot.buffers) buffer = KitSound{};
    }
    for (int id = 0; id < SE_ID_COUNT; ++id) {
        const SoundEffectDef& def = SoundEffectTable[id];
        SEBank.ids[id].slot = def.file ? LoadSE(def.file, def.buffers) : SE_NO_SLOT;
    }
}

// The program holds no sounds of its own, so a file that cannot be read
// leaves the sound without a slot.
int32_t LoadSE(const char* name, int32_t count)
{
    if (!SEBank.available) return SE_NO_SLOT;
    int64_t n = count < 0 ? -static_cast<int64_t>(count) : count;
    if (n > SE_MAX_BUFFERS) {
        ShowMessageBox("ミックス数が多すぎます", "SoundError", KIT_MESSAGE_BOX_PLAIN);
        return SE_NO_SLOT;
    }
    // A count of 0 would leave a slot in use without a buffer to start.
    if (n < 1) return SE_NO_SLOT;
    int32_t found = SE_NO_SLOT;
    for (int32_t i = 0; i < SE_SLOT_COUNT; ++i) {
        if (SEBank.slots[i].inUse == 0) {
            found = i;
            break;
        }
    }
    if (found == SE_NO_SLOT) return SE_NO_SLOT;
    SoundSlot& slot = SEBank.slots[found];

    WaveData wave;
    if (!ReadWaveFile(SEBank.folder + name, wave)) return SE_NO_SLOT;
    for (int64_t i = 0; i < n; ++i) {
        slot.buffers[i] =
            CreateSoundBuffer(wave.format.data(), wave.format.size(), wave.sample.data(), wave.sample.size());
        if (!slot.buffers[i]) {
            // The buffers made so far go too, so the free slot holds none.
            EmptySlot(slot);
            return SE_NO_SLOT;
        }
    }
    slot.bufferCount = static_cast<int32_t>(n);
    slot.nextBuffer = 0;
    slot.inUse = 1;
    return found;
}

void PlaySE(int32_t id)
{
    if (ConfigRecord.soundOff) return;
    if (id < 0 || id >= SE_ID_COUNT) return;
    SoundIdEntry& entry = SEBank.ids[id];
    if (!entry.mayPlay) return;
    if (entry.slot != SE_NO_SLOT) PlaySoundSlot(entry.slot);
    entry.mayPlay = 0;
}

// A sound with k buffers sounds k times at once; the next start cuts the
// oldest copy and restarts it from the beginning.
void PlaySoundSlot(int32_t slot)
{
    if (!SEBank.available || slot < 0 || slot >= SE_SLOT_COUNT) return;
    SoundSlot& s = SEBank.slots[slot];
    KitSound buffer = s.buffers[s.nextBuffer];
    StopSound(buffer);
    PlaySound(buffer);
    s.nextBuffer += 1;
    if (s.nextBuffer >= s.bufferCount) s.nextBuffer = 0;
}

void RearmSoundEffects()
{
    for (SoundIdEntry& entry : SEBank.ids) entry.mayPlay = 1;
}

void FreeSoundSlot(int32_t slot)
{
    if (!SEBank.available || slot < 0 || slot >= SE_SLOT_COUNT) return;
    SoundSlot& s = SEBank.slots[slot];
    if (!s.inUse) return;
    s.inUse = 0;
    EmptySlot(s);
    s.bufferCount = 1;
}

void ReleaseAllSounds()
{
    if (!SEBank.available) return;
    for (SoundSlot& slot : SEBank.slots) {
        if (!slot.inUse) continue;
        EmptySlot(slot);
        slot.inUse = 0;
        slot.bufferCount = 1;
    }
    CloseSoundDevice();
    SEBank.available = 0;
}

void ShutdownSound()
{
    for (const SoundIdEntry& entry : SEBank.ids) {
        if (entry.slot != SE_NO_SLOT) FreeSoundSlot(entry.slot);
    }
    ReleaseAllSounds();
}
