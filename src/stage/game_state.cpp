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
PauseStateData PauseState;
uint8_t StageUpdateRan = 0;
