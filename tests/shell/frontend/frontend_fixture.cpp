#include "frontend_fixture.h"

#include "shell/frontend/lobby.h"
#include "shell/records.h"
#include "shell/replay.h"
#include "shell/settings.h"
#include "stage/game_state.h"
#include "stage/player.h"

void ResetFrontEndGlobals()
{
    SystemRecord = DefaultSystemRecord();
    RecordImage = DefaultRecordImage();
    LobbyState = LobbyStateData{};
    LobbyState.rankingHighlight = LOBBY_NO_HIGHLIGHT;
    ClearReplayBuffer();
    GameState.camera = KitCamera{};
    GameMode = MODE_PRACTICE;
    Difficulty = DIFFICULTY_NORMAL;
    StageIndex = 0;
    PlayerState.weaponA = SystemRecord.weaponA;
    PlayerState.weaponB = SystemRecord.weaponB;
    PlayerState.option = SystemRecord.option;
}

void EnterLobby(FrontEndKit& kit, int32_t entry)
{
    LobbyState.entry = entry;
    CurrentScene = SCENE_LOBBY;
    SceneInitFlag = 1;
    kit.Frame(LobbyScene);
}
