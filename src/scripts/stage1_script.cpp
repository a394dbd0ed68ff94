// The stage-1 script: the standard script with the forest's row, the hold
// on the heroine's entry, and the camera's cues for the stage-1 background.
#include "rivals/actor_pool.h"
#include "rivals/stage1_rival.h"
#include "scenery/stage1_scenery.h"
#include "scripts/stage_events.h"
#include "shell/geometry.h"
#include "stage/game_state.h"
#include "stage/player.h"

namespace {

// The boss conversation starts on the first frame at which her actionFrame
// is 99 or more, in any action.
bool TamoTalkTrigger(const ActorSlot& rival)
{
    return rival.actionFrame >= 99;
}

// She enters from above the right of the field facing left, standing.
void TamoFilled(ActorSlot& rival)
{
    rival.heading = PI_F;
    rival.facing = PI_F;
    rival.speed = 0.0f;
}

void TamoEntered()
{
    StageEventFlags |= STAGE1_RIVAL_IN;
    Stage1Scenery.yawStep = 0.006f;
}

constexpr StandardScriptRow Stage1Row = {
    .midCursor = 3,
    .midConversation = 2,
    .rival = {.type = ACTOR_TAMO, .action = ACTION_FLY_IN, .x = 500.0f, .y = -40.0f, .hitMode = 1},
    .actionList = SetActionListTamo,
    .bossTrigger = TamoTalkTrigger,
    .bossConversation = 1,
    .bossTrack = 3,
    .bossTrackTime = TRACK_AT_TALK_START,
};

constexpr StandardScriptSteps Stage1Steps = {
    .wavesOver = nullptr,
    .rivalFilled = TamoFilled,
    .rivalEntered = TamoEntered,
    .bossTalkStarted = nullptr,
    .fightFrame = nullptr,
    .bossTalkOver = nullptr,
};

// The camera starts to rise after frame 200.
constexpr int32_t PITCH_RISE_FRAME = 200;
// Until frame 350 the heroine's entry flight holds at its start.
constexpr int32_t ENTRY_HOLD_FRAMES = 350;

}  // namespace

void UpdateStage1Events()
{
    if (StagePhase == STAGE_PHASE_WAVES) {
        if (StageFrame > PITCH_RISE_FRAME) StageEventFlags |= STAGE1_PITCH_RISING;
        if (StageFrame < ENTRY_HOLD_FRAMES) PlayerState.stateTimer = 0;
    }
    RunStandardScript(Stage1Row, Stage1Steps);
}
