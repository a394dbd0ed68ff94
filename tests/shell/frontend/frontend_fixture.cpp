/*
 * Puts the front end's globals into a known state and enters a scene the way the game does, by
 * setting CurrentScene and SceneInitFlag and then running one frame. ResetFrontEndGlobals comes
 * first in a test, since SetOutcome and the Enter functions change just part of that state.
 */
#include "frontend_fixture.h"

#include "shell/frontend/lobby.h"
#include "shell/frontend/result.h"
#include "shell/records.h"
#include "shell/replay.h"
#include "shell/settings.h"
#include "stage/game_state.h"
#include "stage/pause.h"
#include "stage/player.h"

void ResetFrontEndGlobals()
{
    SystemRecord = DefaultSystemRecord();
    RecordImage = DefaultRecordImage();
    LobbyState = LobbyStateData{};
    // Needed after the clearing above, because 0 is a real row: the highlight is 10 times the
    // difficulty plus the row.
    LobbyState.rankingHighlight = LOBBY_NO_HIGHLIGHT;
    ResultState = ResultStateData{};
    PauseState = PauseStateData{};
    ClearReplayBuffer();
    GameState.camera = KitCamera{};
    GameMode = MODE_PRACTICE;
    Difficulty = DIFFICULTY_NORMAL;
    StageIndex = 0;
    StageFrame = 0;
    PlayerState.weaponA = SystemRecord.weaponA;
    PlayerState.weaponB = SystemRecord.weaponB;
    PlayerState.option = SystemRecord.option;
}

void EnterLobby(FrontEndKit& kit, int32_t entry)
{
    // Set before the frame runs, because the scene's init happens in it.
    LobbyState.entry = entry;
    CurrentScene = SCENE_LOBBY;
    SceneInitFlag = 1;
    kit.Frame(LobbyScene);
}

void SetOutcome(const StageOutcome& outcome)
{
    GameMode = outcome.mode;
    StageIndex = outcome.stage;
    PlayerState.hp = outcome.hp;
    PlayerState.maxHp = outcome.maxHp;
    StageClock = outcome.clock;
    KillCount = outcome.kills;
    MaxCombo = outcome.combo;
    Score = outcome.score;
    StageInputLog = {7, 8, 9};
}

void EnterResult(FrontEndKit& kit)
{
    CurrentScene = SCENE_RESULT;
    SceneInitFlag = 1;
    kit.Frame(ResultScene);
}
