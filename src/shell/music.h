// Music: one track at a time. Any code asks for a track by number with
// RequestBgm; BgmStep, the last step of every scene routine, fades the
// playing track out by 4 volume units a frame from 200 and at zero starts
// the requested one at full volume, from its beginning (no fade-in).
#pragma once

#include <cstdint>

#include "kit/kit.h"

constexpr int BGM_TRACK_COUNT = 17;
constexpr float BGM_FULL_VOLUME = 200.0f;
constexpr float BGM_FADE_STEP = 4.0f;

// Track files by number, relative to the program's folder; row 0 is
// silence.
extern const char BgmTrackNames[BGM_TRACK_COUNT][256];

struct MusicStateData {
    uint8_t available = 0;  // the music player was started
    KitMusic instance;      // the current track's, or none
    int32_t current = 0;    // the track now playing (0 = silence)
    int32_t requested = 0;  // the track asked for (0 = silence)
    float volume = 0;       // 0 to 200
};

extern MusicStateData MusicState;

// Start-up, right after LoadSoundBank: starts the music player; when it
// cannot start, says so and quits.
void InitBgm();
// Asks for a track (0 to 16, 0 = silence).
void RequestBgm(int32_t track);
// Once per frame, the last step of every scene routine.
void BgmStep();
// Quit, right after ShutdownSound.
void ShutdownBgm();
