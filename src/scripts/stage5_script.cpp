// The stage-5 script: the standard script with the sky station's row; her
// entry starts the background's close orbit.
#include "rivals/actor_pool.h"
#include "rivals/stage5_rival.h"
#include "scenery/stage5_scenery.h"
#include "scripts/stage_events.h"

namespace {

// The boss conversation starts once her entry has stood for 99 frames.
bool LisentTalkTrigger(const ActorSlot& rival)
{
    return rival.action == ACTION_FLY_IN && rival.actionFrame == 99;
}

void LisentEntered()
{
    Stage5Scenery.phase = STAGE5_RIVAL;
}

constexpr StandardScriptRow Stage5Row = {
    .midCursor = 1,
    .midConversation = 14,
    .rival = {.type = ACTOR_LISENT, .action = ACTION_FLY_IN, .x = 800.0f, .y = 240.0f, .hitMode = 1},
    .actionList = SetActionListLisent,
    .bossTrigger = LisentTalkTrigger,
    .bossConversation = 7,
    .bossTrack = 11,
    .bossTrackTime = TRACK_AFTER_TALK,
};

constexpr StandardScriptSteps Stage5Steps = {
    .wavesOver = nullptr,
    .rivalFilled = nullptr,
    .rivalEntered = LisentEntered,
    .bossTalkStarted = nullptr,
    .fightFrame = nullptr,
    .bossTalkOver = nullptr,
};

}  // namespace

void UpdateStage5Events()
{
    RunStandardScript(Stage5Row, Stage5Steps);
}
