// Sound buffers and music tracks on one audio device.
//
// The device is shared by two users, the sound buffers and the music
// player: each opens it (OpenSoundDevice, StartMusicPlayer) and lets it go
// (CloseSoundDevice, StopMusicPlayer); the device closes when both have.
// Unlike textures, a sound buffer or track that cannot be made gives the
// none handle, so the caller can tell; every call on none or on a released
// handle is a safe no-op.
#pragma once

#include <cstddef>
#include <cstdint>

// A static buffer holding one whole sample.
struct KitSound {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const KitSound&, const KitSound&) = default;
};

// One opened music track.
struct KitMusic {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const KitMusic&, const KitMusic&) = default;
};

// Opens the audio device for sound buffers. False when there is no device;
// sound buffers then cannot be made.
bool OpenSoundDevice();
// Stops and releases every sound buffer still alive and lets the device go.
void CloseSoundDevice();

// Makes a buffer holding a copy of a sample, converted once to the device's
// format. `format` is a wave-format block as a RIFF "fmt " chunk stores it
// (little endian: format tag, channels, sample rate, bytes per second,
// block align, bits per sample, extra size, extra bytes). Integer PCM of 8,
// 16 or 32 bits, 1 to 8 channels and 100 to 200000 samples a second is
// taken, plain (tag 1) or extensible (tag 0xFFFE with the PCM sub-format);
// anything else, an empty sample or no open device gives none. A trailing
// partial sample frame is dropped.
KitSound CreateSoundBuffer(const uint8_t* format, size_t formatSize, const uint8_t* sample, size_t sampleSize);
// Starts the buffer from its beginning, once (no looping); a buffer that is
// sounding restarts.
void PlaySound(KitSound sound);
// Stops the buffer; its next start is from the beginning again.
void StopSound(KitSound sound);
void Release(KitSound sound);

// Starts the music player on the audio device. False when the device
// cannot be opened.
bool StartMusicPlayer();
// Stops the player: releases every track still open and lets the device go.
void StopMusicPlayer();

// Opens an Ogg Vorbis track (a game path, relative to the program's
// folder); none when the player is not started or the file cannot be
// opened. Decoding happens on the audio device's own thread while the
// track plays.
KitMusic OpenMusic(const char* path);
// Plays the track from its beginning; it repeats from its beginning when it
// ends. One track sounds at a time: playing one stops any other.
void PlayMusic(KitMusic music);
// Loudness 0 (silent) to 200 (full), linear; values outside are clamped.
// A track starts at 200.
void SetMusicVolume(KitMusic music, float volume);
// Stops the track when it plays and frees it.
void Release(KitMusic music);
