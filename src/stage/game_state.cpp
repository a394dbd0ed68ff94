/*
 * Defines the stage state that other code, such as the hit pass, reads and writes directly, with
 * mode tests and resets over it.
 */
#include "stage/game_state.h"

int32_t Difficulty = 0;
int32_t StageIndex = 0;
int32_t StageEventFlags = 0;
int32_t StagePhase = 0;
int32_t SpawnTimer = 0;
int32_t SpawnCursor = 0;
uint8_t StageEndFlag = 0;
int32_t Score = 0;
int32_t DisplayedScore = 0;
int32_t GameMode = 0;
int32_t ComboTimer = 0;
int32_t ComboDamage = 0;
int32_t MaxCombo = 0;
int32_t StageFrame = 0;

std::vector<uint32_t> StageInputLog;

GameStateData GameState;

int32_t StageClock = 0;
uint8_t StageClockRunning = 0;
int32_t KillCount = 0;
uint8_t SlowMotion = 0;
int32_t SlowMotionCounter = 0;
uint8_t StageUpdateRan = 0;

// An exit code such as -20 fails both this test and IsPlayback, so neither is the other's
// opposite.
bool IsLivePlay()
{
    return GameMode >= MODE_ARCADE && GameMode < MODE_FIRST_PLAYBACK;
}

bool IsPlayback()
{
    return GameMode >= MODE_FIRST_PLAYBACK;
}

void SetSlowMotion(uint8_t on)
{
    SlowMotion = on;
    SlowMotionCounter = 0;
}

void ResetStageVariables()
{
    SpawnTimer = 0;
    SpawnCursor = 0;
    StageEndFlag = 0;
    Score = 0;
    DisplayedScore = 0;
    StageFrame = 0;
    // clear() could keep the capacity; the swapped temporary takes the old buffer and frees it.
    std::vector<uint32_t>().swap(StageInputLog);
    StageEventFlags = 0;
    StageClock = 0;
    StageClockRunning = 1;
    KillCount = 0;
    // Not above 0, so no combo runs and the first hit starts the sum afresh.
    ComboTimer = -100;
    ComboDamage = 0;
    MaxCombo = 0;
}
