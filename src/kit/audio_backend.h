// The boundary between the kit's audio and its back ends. The core keeps
// the handles, the device's users and the check of sample formats; a back
// end plays (gl: SDL2_mixer) or records (headless). Game code never
// includes this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A sample format the core has accepted: little-endian integer PCM,
// 8-bit unsigned or 16/32-bit signed, channels interleaved.
struct KitPcmFormat {
    int rate = 0;      // sample frames per second, 100 to 200000
    int channels = 0;  // 1 to 8
    int bits = 0;      // 8, 16 or 32 (the container size)
    friend bool operator==(const KitPcmFormat&, const KitPcmFormat&) = default;
};

// Reads a wave-format block (see CreateSoundBuffer). False when the block
// is too short for what it declares or the format is not one the kit plays.
bool KitParseWaveFormat(const uint8_t* format, size_t formatSize, KitPcmFormat& pcm);

// A static buffer on its own mixer channel.
class BackendSound {
public:
    virtual ~BackendSound() = default;  // stops it
    virtual void Play() = 0;            // from the beginning, once
    virtual void Stop() = 0;
};

// One opened music track.
class BackendMusic {
public:
    virtual ~BackendMusic() = default;         // stops it when it plays
    virtual void Play() = 0;                   // from the beginning, repeating
    virtual void SetVolume(float volume) = 0;  // 0 to 200
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Opens the audio device. False: there is none.
    virtual bool Open() = 0;
    // Closes it; every sound and track has been destroyed before.
    virtual void Close() = 0;

    // A buffer holding the sample (whole frames of `format`, at least one),
    // or none when the device cannot take it. `id` is the kit handle's.
    virtual std::unique_ptr<BackendSound> CreateSound(uint32_t id, const KitPcmFormat& format, const uint8_t* sample,
                                                      size_t size) = 0;
    // A track from a file, or none when it cannot be opened. `name` is the
    // game path as given, `hostPath` the file it maps to.
    virtual std::unique_ptr<BackendMusic> OpenMusic(uint32_t id, const std::string& name,
                                                    const std::string& hostPath) = 0;
};

// Hands the back end to the kit (KitMain, KitAttach); none means there is
// no audio device.
void KitAudioAttach(std::unique_ptr<AudioBackend> backend);
// Frees every sound and track, closes the device when open and destroys
// the back end (shut-down, KitDetach).
void KitAudioDetach();
