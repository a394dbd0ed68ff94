// A fixed schedule of heavy shots for the end-to-end replay tests, while
// nothing in the game fires them yet: beam carriers, mines, traps, pods,
// crawlers and the types that burst, split or turn into others. It is keyed
// on StageFrame and spawns once per value, so live play (whose paused
// frames repeat a value) and playback spawn the same shots before the same
// stage frames.
#pragma once

#include <cstdint>

struct HeavyShotScheduleData {
    int32_t lastFrame = -1;  // the last StageFrame value served
    int32_t spawned = 0;
    int32_t mostShots = 0;  // active heavy shots, at most, before a frame
    int32_t mostBeams = 0;  // beams listed, at most, before a frame
};

// Call before every stage frame, before its state is hashed; a new run
// starts with a fresh record.
void RunHeavyShotSchedule(HeavyShotScheduleData& schedule);
