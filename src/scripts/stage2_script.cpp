// The stage-2 script: the standard script with the pool's row, and the
// camera's climb back above the water once pel is weakened.
#include "rivals/actor_pool.h"
#include "rivals/stage2_rival.h"
#include "scenery/stage2_scenery.h"
#include "scripts/stage_events.h"

namespace {

// The boss conversation starts on the first frame at which her actionFrame
// is 49 or more, in any action.
bool PelTalkTrigger(const ActorSlot& rival)
{
    return rival.actionFrame >= 49;
}

// Below this many hit points the camera climbs to the height above the
// water that the stage started at.
constexpr int32_t CLIMB_BELOW_HP = 2000;
constexpr float CLIMB_TARGET = 50.0f;
constexpr float CLIMB_STEP = 0.2f;

// Every fight frame, the frame of her fall included (her hp is 0 then).
void PelFightFrame()
{
    if (Actors[0].hp < CLIMB_BELOW_HP && Stage2Scenery.cameraTarget != CLIMB_TARGET) {
        Stage2Scenery.cameraTarget = CLIMB_TARGET;
        Stage2Scenery.cameraStep = CLIMB_STEP;
    }
}

constexpr StandardScriptRow Stage2Row = {
    .midCursor = 8,
    .midConversation = 4,
    .rival = {.type = ACTOR_PEL, .action = ACTION_FLY_IN, .x = 700.0f, .y = 240.0f, .hitMode = 1},
    .actionList = SetActionListPel,
    .bossTrigger = PelTalkTrigger,
    .bossConversation = 3,
    .bossTrack = 5,
    .bossTrackTime = TRACK_AFTER_TALK,
};

constexpr StandardScriptSteps Stage2Steps = {
    .wavesOver = nullptr,
    .rivalFilled = nullptr,
    .rivalEntered = nullptr,
    .bossTalkStarted = nullptr,
    .fightFrame = PelFightFrame,
    .bossTalkOver = nullptr,
};

}  // namespace

void UpdateStage2Events()
{
    RunStandardScript(Stage2Row, Stage2Steps);
}
