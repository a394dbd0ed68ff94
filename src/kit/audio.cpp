// Sound buffers and music tracks: handles, the device's two users and the
// check of sample formats.
#include "kit/audio.h"

#include <cmath>
#include <cstring>

#include "kit/audio_backend.h"
#include "kit/files.h"
#include "kit/log.h"
#include "kit/objects.h"

namespace {

// Maps sound and music handles to back-end objects and shares one audio device between two users.
// A back end is attached first, then a user opens the device, and only then can that user's
// buffers or tracks be made; playing and stopping look the handle up and pass the call on. All
// state sits in the single AudioState from Audio(). Whatever shuts down, objects are cleared
// before the device closes, and the device closes before the back end is destroyed.
struct SoundObject {
    std::unique_ptr<BackendSound> device;
};

struct MusicObject {
    std::unique_ptr<BackendMusic> device;
};

struct AudioState {
    // Declared before the tables so that it is destroyed after them: the sounds and tracks go
    // first when the state itself is destroyed.
    std::unique_ptr<AudioBackend> backend;
    bool deviceOpen = false;
    bool soundUser = false;  // between OpenSoundDevice and CloseSoundDevice
    bool musicUser = false;  // between StartMusicPlayer and StopMusicPlayer
    KitObjectTable<SoundObject> sounds;
    KitObjectTable<MusicObject> tracks;
};

AudioState& Audio()
{
    static AudioState state;
    return state;
}

// The second user finds the device open and shares it. A failed open leaves deviceOpen false, so
// the next call tries again.
bool OpenDevice()
{
    AudioState& audio = Audio();
    if (audio.deviceOpen) return true;
    if (!audio.backend) return false;
    audio.deviceOpen = audio.backend->Open();
    return audio.deviceOpen;
}

// Closes the device once neither user holds it.
void CloseDeviceWhenUnused()
{
    AudioState& audio = Audio();
    // Callers clear their own table and flag before coming here; if the other user is still
    // active, the device stays open for it.
    if (audio.soundUser || audio.musicUser || !audio.deviceOpen) return;
    audio.backend->Close();
    audio.deviceOpen = false;
}

uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t U32(const uint8_t* p)
{
    // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more never lands
    // in the sign bit of an int.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
// KSDATAFORMAT_SUBTYPE_PCM as it is stored.
constexpr uint8_t PCM_SUBFORMAT[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

}  // namespace

// Fills pcm only once every check has passed; on false it is left unchanged.
bool KitParseWaveFormat(const uint8_t* format, size_t formatSize, KitPcmFormat& pcm)
{
    if (!format || formatSize < 16) return false;
    uint16_t tag = U16(format);
    uint16_t channels = U16(format + 2);
    uint32_t rate = U32(format + 4);
    uint16_t blockAlign = U16(format + 12);
    uint16_t bits = U16(format + 14);
    if (tag == WAVE_FORMAT_EXTENSIBLE) {
        // Extra size, then valid bits, channel mask and the sub-format.
        if (formatSize < 18 + 22) return false;
        uint16_t extraSize = U16(format + 16);
        if (extraSize < 22) return false;
        uint16_t validBits = U16(format + 18);
        // Fewer valid bits than the container are accepted, such as 24 in 32, and the sample is
        // then handled at the container size.
        if (validBits > bits) return false;
        if (memcmp(format + 24, PCM_SUBFORMAT, sizeof PCM_SUBFORMAT) != 0) return false;
    } else if (tag != WAVE_FORMAT_PCM) {
        return false;
    }
    if (bits != 8 && bits != 16 && bits != 32) return false;
    if (channels < 1 || channels > 8) return false;
    if (rate < 100 || rate > 200000) return false;
    // Must equal the frame size CreateSoundBuffer works out itself: 16-bit stereo needs 2 * 16 / 8
    // = 4.
    if (blockAlign != channels * bits / 8) return false;
    pcm.rate = static_cast<int>(rate);
    pcm.channels = channels;
    pcm.bits = bits;
    return true;
}

void KitAudioAttach(std::unique_ptr<AudioBackend> backend)
{
    // The old back end's sounds, tracks and open device must be gone before it is replaced.
    KitAudioDetach();
    Audio().backend = std::move(backend);
}

void KitAudioDetach()
{
    AudioState& audio = Audio();
    audio.tracks.Clear();
    audio.sounds.Clear();
    audio.soundUser = false;
    audio.musicUser = false;
    if (audio.deviceOpen && audio.backend) audio.backend->Close();
    audio.deviceOpen = false;
    audio.backend.reset();
}

bool OpenSoundDevice()
{
    if (!OpenDevice()) return false;
    Audio().soundUser = true;
    return true;
}

void CloseSoundDevice()
{
    AudioState& audio = Audio();
    if (!audio.soundUser) return;
    audio.sounds.Clear();
    audio.soundUser = false;
    CloseDeviceWhenUnused();
}

KitSound CreateSoundBuffer(const uint8_t* format, size_t formatSize, const uint8_t* sample, size_t sampleSize)
{
    AudioState& audio = Audio();
    // soundUser is set only after a successful open and cleared on detach, so past this line the
    // back end exists. A device opened by the music player alone is not enough.
    if (!audio.soundUser) return KitSound{};
    KitPcmFormat pcm;
    if (!KitParseWaveFormat(format, formatSize, pcm)) {
        KitLog("sound buffer: unsupported wave format");
        return KitSound{};
    }
    size_t frameSize = static_cast<size_t>(pcm.channels) * static_cast<size_t>(pcm.bits / 8);
    // With 4-byte frames, 4003 bytes are cut to 4000, and 3 bytes to 0, which gives none.
    size_t size = sample ? sampleSize - sampleSize % frameSize : 0;
    if (size == 0) return KitSound{};
    auto object = std::make_unique<SoundObject>();
    SoundObject* raw = object.get();
    // The back end needs the id, so the object is registered before its device part exists; raw
    // stays valid because only ownership moves. On failure the entry is released again, since
    // PlaySound and StopSound use device without testing it.
    uint32_t id = audio.sounds.Add(std::move(object));
    raw->device = audio.backend->CreateSound(id, pcm, sample, size);
    if (!raw->device) {
        audio.sounds.Release(id);
        return KitSound{};
    }
    return KitSound{id};
}

void PlaySound(KitSound sound)
{
    if (SoundObject* object = Audio().sounds.Find(sound.id)) object->device->Play();
}

void StopSound(KitSound sound)
{
    if (SoundObject* object = Audio().sounds.Find(sound.id)) object->device->Stop();
}

void Release(KitSound sound)
{
    Audio().sounds.Release(sound.id);
}

bool StartMusicPlayer()
{
    if (!OpenDevice()) return false;
    Audio().musicUser = true;
    return true;
}

void StopMusicPlayer()
{
    AudioState& audio = Audio();
    if (!audio.musicUser) return;
    audio.tracks.Clear();
    audio.musicUser = false;
    CloseDeviceWhenUnused();
}

KitMusic OpenMusic(const char* path)
{
    AudioState& audio = Audio();
    if (!audio.musicUser || !path || !*path) return KitMusic{};
    auto object = std::make_unique<MusicObject>();
    MusicObject* raw = object.get();
    uint32_t id = audio.tracks.Add(std::move(object));
    // Same order as in CreateSoundBuffer: register, create, and withdraw the id on failure.
    raw->device = audio.backend->OpenMusic(id, path, KitHostPath(path));
    if (!raw->device) {
        audio.tracks.Release(id);
        return KitMusic{};
    }
    return KitMusic{id};
}

void PlayMusic(KitMusic music)
{
    if (MusicObject* object = Audio().tracks.Find(music.id)) object->device->Play();
}

void SetMusicVolume(KitMusic music, float volume)
{
    MusicObject* object = Audio().tracks.Find(music.id);
    if (!object) return;
    // NaN fails both range comparisons, so it is tested by name and becomes silence.
    if (std::isnan(volume) || volume < 0) volume = 0;
    if (volume > 200) volume = 200;
    object->device->SetVolume(volume);
}

void Release(KitMusic music)
{
    Audio().tracks.Release(music.id);
}
