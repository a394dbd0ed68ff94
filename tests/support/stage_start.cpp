/*
 * Stores the stage choice and raises the init flag, without running any scene code.
 */
#include "support/stage_start.h"

#include "shell/scene.h"
#include "stage/game_state.h"

void EnterStage(int32_t stageIndex, int32_t gameMode, int32_t difficulty)
{
    StageIndex = stageIndex;
    GameMode = gameMode;
    Difficulty = difficulty;
    CurrentScene = SCENE_STAGE;
    SceneInitFlag = 1;
}
