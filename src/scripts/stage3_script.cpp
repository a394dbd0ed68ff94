// The stage-3 script: the standard script with the hills' row; the end of
// the waves starts the camera's move to its close orbit.
#include "rivals/actor_pool.h"
#include "rivals/stage3_rival.h"
#include "scenery/stage3_scenery.h"
#include "scripts/stage_events.h"

namespace {

// The boss conversation starts in the frame at which her actionFrame is
// exactly 99, in any action.
bool RusamiTalkTrigger(const ActorSlot& rival)
{
    return rival.actionFrame == 99;
}

// The close orbit: radius down to 500 by 2 a frame, elevation up to
// 3 pi / 7 by 0.005. The target is the literal 1.3463969, which as a float
// lies one step above 3 pi / 7 rounded.
void StartCloseOrbit()
{
    Stage3Scenery.radiusStep = -2.0f;
    Stage3Scenery.azimuthStep = 0.01f;
    Stage3Scenery.elevationStep = 0.005f;
    Stage3Scenery.radiusTarget = 500.0f;
    Stage3Scenery.elevationTarget = 1.3463969f;
}

constexpr StandardScriptRow Stage3Row = {
    .midCursor = 1,
    .midConversation = 12,
    .rival = {.type = ACTOR_RUSAMI, .action = ACTION_FLY_IN, .x = 380.0f, .y = -60.0f, .hitMode = 1},
    .actionList = SetActionListRusami,
    .bossTrigger = RusamiTalkTrigger,
    .bossConversation = 5,
    .bossTrack = 7,
    .bossTrackTime = TRACK_AFTER_TALK,
};

constexpr StandardScriptSteps Stage3Steps = {
    .wavesOver = StartCloseOrbit,
    .rivalFilled = nullptr,
    .rivalEntered = nullptr,
    .bossTalkStarted = nullptr,
    .fightFrame = nullptr,
    .bossTalkOver = nullptr,
};

}  // namespace

void UpdateStage3Events()
{
    RunStandardScript(Stage3Row, Stage3Steps);
}
