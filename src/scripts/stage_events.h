// The stage event scripts: one per stage, leading it through StagePhase
// from its waves through the mid-stage conversation, the wait, the rival's
// entry and conversation, the fight and the wait after the rival's fall to
// the fade-out and the end of the stage. Each script is a switch on
// StagePhase that acts at most once a frame; the phase it sets is seen by
// the next frame's update chain. Stages 1, 2, 3 and 5 follow the standard
// script over a row of their own; every script is built from the common
// steps below.
#pragma once

#include <cstdint>

#include "rivals/actor_pool.h"

// StageEventFlags bits that every script uses to act once (the stage-1
// background's own bits are in stage1_scenery.h).
enum StageEventFlag : int32_t {
    EVENT_MID_TALK_STARTED = 0x01,
    EVENT_BOSS_TALK_STARTED = 0x02,
};

// Once per stage frame that is not paused, after the draw and the fade
// step: nothing while the heroine is dying, otherwise the script of
// StageIndex (other values: nothing).
void UpdateStageEvents();
void UpdateStage1Events();
void UpdateStage2Events();
void UpdateStage3Events();
// Stage 4: the formation after the waves without a wait, then vem.
void UpdateStage4Events();
void UpdateStage5Events();
void UpdateStage6Events();
// Stage 7: the scripted opening, the last rival, the clash and the ending,
// which I skips.
void UpdateStage7Events();

// The common steps.

// StartConversation(n), the flag bit, StagePhase = phase, the heroine's
// action state free (unless freeHeroine is false) and the stage clock
// stopped.
void StartStageConversation(int32_t n, int32_t flag, int32_t phase, bool freeHeroine = true);
// Once the conversation has ended (state below 0): StagePhase = phase and
// the clock running again. True when it resumed.
bool ResumeAfterConversation(int32_t phase);
// The phase timer started: active 1, type 1, age 0 (261 updates).
void StartPhaseWait();

using ActionListRoutine = void (*)(ActorSlot* slot);

// A rival's entry values.
struct RivalFill {
    int32_t type;
    int32_t action;
    float x;
    float y;
    int32_t hitMode;
    int32_t hp = 9000;
};

// Fills the named fields of actor slot `slot` (active, type, lifeFrame,
// actionIndex, targetable, action, actionFrame, position, hitMode, hitShape,
// maxHp, hp, hpBar); every other field keeps its value. The caller runs the
// action-list routine after the stage's own additions.
ActorSlot& FillRivalSlot(int32_t slot, const RivalFill& fill);
// Phase 5: once the wait is over, the covering fade and phase 17. Phase 17:
// once no fade runs, the end of the stage. The pause menu's quit and retry
// lead to phase 17 too.
void RunFadeOutEnd();

// The standard script's per-stage row.
enum BossTrackTime : int32_t {
    TRACK_AT_TALK_START = 0,  // requested as the boss conversation starts
    TRACK_AFTER_TALK = 1,     // requested as the stage resumes after it
};

struct StandardScriptRow {
    int32_t midCursor;        // the mid conversation starts once SpawnCursor exceeds this
    int32_t midConversation;  // conversation number
    RivalFill rival;          // action and hitMode of the entry included
    ActionListRoutine actionList;
    bool (*bossTrigger)(const ActorSlot& rival);  // on slot 0, in phase 2
    int32_t bossConversation;
    int32_t bossTrack;
    int32_t bossTrackTime;  // BossTrackTime
};

// The stage's own additions at the standard script's places; any may be
// none.
struct StandardScriptSteps {
    void (*wavesOver)();                    // phase 0, after StagePhase = 4
    void (*rivalFilled)(ActorSlot& rival);  // phase 4, with the filling, before the action list
    void (*rivalEntered)();                 // phase 4, after StagePhase = 2
    void (*bossTalkStarted)();              // phase 2, after the boss conversation started
    void (*fightFrame)();                   // phase 2, after the phase's standard steps
    void (*bossTalkOver)();                 // phase 6, after resuming into phase 2
};

// Phase 0: the mid conversation, then the end of the waves, which wins
// when both come in one frame. Phase 4: the rival enters once the wait is
// over. Phase 2: the boss conversation, then the wait and phase 5 once the
// rival is down. Phases 5 and 17: the fade-out end. Phase 6 resumes into 2,
// phase 7 into 0.
void RunStandardScript(const StandardScriptRow& row, const StandardScriptSteps& steps);
