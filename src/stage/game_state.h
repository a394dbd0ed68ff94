// The stage variables and the live stage's input recording. They live for
// the whole run; the stage start resets them.
#pragma once

#include <cstdint>
#include <vector>

// Stages 1..7 are StageIndex 0..6.
constexpr int32_t STAGE_COUNT = 7;

enum GameModeValue : int32_t {
    MODE_ARCADE = 0,  // values 0..9 are live play
    MODE_PRACTICE = 1,
    MODE_REPLAY = 11,  // values from 10 up are playback
};

enum DifficultyValue : int32_t { DIFFICULTY_EASY = 0, DIFFICULTY_NORMAL = 1, DIFFICULTY_HARD = 2 };

extern int32_t Difficulty;       // 0 EASY, 1 NORMAL, 2 HARD
extern int32_t StageIndex;       // 0..6 for stages 1..7
extern int32_t StageEventFlags;  // bit set of the stage's scripted events
extern int32_t StagePhase;       // 0..17: picks the update chain
extern int32_t SpawnTimer;       // frames since the last timeline spawn
extern int32_t SpawnCursor;      // next spawn-timeline record
extern uint8_t StageEndFlag;     // 1 = leave the stage at the end of this frame
extern int32_t Score;
extern int32_t DisplayedScore;
extern int32_t GameMode;  // MODE_*; negative = exit code while leaving
extern int32_t ComboTimer;
extern int32_t ComboDamage;
extern int32_t MaxCombo;
extern int32_t StageFrame;  // input words recorded or played this stage

// One input word per live, unpaused, processed stage frame.
extern std::vector<uint32_t> StageInputLog;
