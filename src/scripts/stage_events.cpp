/*
 * Runs the script of the current stage and supplies the steps the scripts share, along with the
 * standard script that a row and a set of hooks adapt to a stage. Control passes through
 * StagePhase: the handler for the current phase may set the next one, which is acted on at the
 * following call. StageEventFlags keeps a one-time event from repeating when its phase is entered
 * again, and the stage clock is stopped when a conversation starts and restarted on resuming. The
 * standard script keeps its rival in slot 0 of Actors.
 */
#include "scripts/stage_events.h"

#include "enemies/stage_data.h"
#include "rivals/actor_pool.h"
#include "scripts/conversations.h"
#include "shell/fade.h"
#include "shell/music.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/shots/heavy_shots.h"

void UpdateStageEvents()
{
    if (PlayerState.state == PLAYER_DYING) return;
    // StageIndex counts from 0, so index 4 runs the script of stage 5.
    switch (StageIndex) {
        case 0: UpdateStage1Events(); break;
        case 1: UpdateStage2Events(); break;
        case 2: UpdateStage3Events(); break;
        case 3: UpdateStage4Events(); break;
        case 4: UpdateStage5Events(); break;
        case 5: UpdateStage6Events(); break;
        case 6: UpdateStage7Events(); break;
        default: break;
    }
}

void StartStageConversation(int32_t n, int32_t flag, int32_t phase, bool freeHeroine)
{
    StartConversation(n);
    StageEventFlags |= flag;
    StagePhase = phase;
    if (freeHeroine) PlayerState.state = PLAYER_FREE;
    StageClockRunning = 0;
}

// A state of 0 or above counts as still talking. Success changes the phase, so a caller switching
// on StagePhase can hang one-time work, such as a music request, on the true result.
bool ResumeAfterConversation(int32_t phase)
{
    if (Conversation.state >= 0) return false;
    StagePhase = phase;
    StageClockRunning = 1;
    return true;
}

void StartPhaseWait()
{
    PhaseTimer.active = 1;
    PhaseTimer.type = 1;
    PhaseTimer.age = 0;
}

// Sets only the fields named here: the slot keeps the rest (heading, facing,
// speed, the list) from its earlier occupant, or 0 after the stage start.
ActorSlot& FillRivalSlot(int32_t slot, const RivalFill& fill)
{
    ActorSlot& actor = Actors[slot];
    actor.active = 1;
    actor.type = fill.type;
    actor.lifeFrame = 0;
    actor.actionIndex = 0;
    actor.targetable = 0;
    actor.action = fill.action;
    actor.actionFrame = 0;
    actor.x = fill.x;
    actor.y = fill.y;
    actor.hitMode = fill.hitMode;
    actor.hitShape = HitShape{0.0f, 0.0f, 0.0f};
    // All three start equal, at 9000 unless the fill gives hp. A caller needing other values
    // writes them through the returned reference, as stage 6 does with maxHp 1000.
    actor.maxHp = fill.hp;
    actor.hp = fill.hp;
    actor.hpBar = fill.hp;
    return actor;
}

void RunFadeOutEnd()
{
    switch (StagePhase) {
        case STAGE_PHASE_RIVAL_DOWN:
            // Only a running timer holds this phase; if no wait was started, the fade begins on
            // the first call.
            if (PhaseTimer.active != 0) return;
            StartFade(FADE_COVER_WIPE, 0.01f);
            StagePhase = STAGE_PHASE_CLOSING;
            break;
        case STAGE_PHASE_CLOSING:
            if (FadeState.mode == FADE_NONE) StageEndFlag = 1;
            break;
        default: break;
    }
}

namespace {

void Call(void (*step)())
{
    if (step != nullptr) step();
}

// The mid conversation, then the end of the waves. Any valid word but 1
// ends the timeline, as it ends the spawner.
// KEPT: when both come in one frame the conversation is never shown (phase
// 4 replaces its phase), yet the heroine has been freed and the clock stays
// stopped until the boss conversation ends, as the steps in this order do.
void RunWaves(const StandardScriptRow& row, const StandardScriptSteps& steps)
{
    // SpawnCursor can still exceed midCursor when the stage returns to this phase, so the flag
    // prevents a second start. With midCursor 1, a cursor of 2 is enough.
    if ((StageEventFlags & EVENT_MID_TALK_STARTED) == 0 && SpawnCursor > row.midCursor) {
        StartStageConversation(row.midConversation, EVENT_MID_TALK_STARTED, STAGE_PHASE_MID_TALK);
    }
    if (IsSpawnTimelineOver()) {
        StartPhaseWait();
        StagePhase = STAGE_PHASE_RIVAL_ENTRY;
        Call(steps.wavesOver);
    }
}

void RunRivalEntry(const StandardScriptRow& row, const StandardScriptSteps& steps)
{
    if (PhaseTimer.active != 0) return;
    ActorSlot& rival = FillRivalSlot(0, row.rival);
    // Comes before the action list so that its routine sees the stage's changes to the slot.
    if (steps.rivalFilled != nullptr) steps.rivalFilled(rival);
    if (row.actionList != nullptr) row.actionList(&rival);
    PlayerState.bossPresent = 1;
    StagePhase = STAGE_PHASE_RIVAL;
    Call(steps.rivalEntered);
}

void RunFight(const StandardScriptRow& row, const StandardScriptSteps& steps)
{
    if ((StageEventFlags & EVENT_BOSS_TALK_STARTED) == 0 && row.bossTrigger != nullptr && row.bossTrigger(Actors[0])) {
        StartStageConversation(row.bossConversation, EVENT_BOSS_TALK_STARTED, STAGE_PHASE_BOSS_TALK);
        if (row.bossTrackTime == TRACK_AT_TALK_START) RequestBgm(row.bossTrack);
        Call(steps.bossTalkStarted);
    }
    if (Actors[0].active == 0) {
        StartPhaseWait();
        StagePhase = STAGE_PHASE_RIVAL_DOWN;
        ClearAllShots();
    }
    // StagePhase may already have moved on above, so this hook can run once with the talk or
    // rival-down phase set.
    Call(steps.fightFrame);
}

}  // namespace

void RunStandardScript(const StandardScriptRow& row, const StandardScriptSteps& steps)
{
    switch (StagePhase) {
        case STAGE_PHASE_WAVES: RunWaves(row, steps); break;
        case STAGE_PHASE_RIVAL_ENTRY: RunRivalEntry(row, steps); break;
        case STAGE_PHASE_RIVAL: RunFight(row, steps); break;
        case STAGE_PHASE_RIVAL_DOWN:
        case STAGE_PHASE_CLOSING: RunFadeOutEnd(); break;
        case STAGE_PHASE_BOSS_TALK:
            if (ResumeAfterConversation(STAGE_PHASE_RIVAL)) {
                // The other setting was already served in RunFight, when the conversation opened.
                if (row.bossTrackTime == TRACK_AFTER_TALK) RequestBgm(row.bossTrack);
                Call(steps.bossTalkOver);
            }
            break;
        case STAGE_PHASE_MID_TALK: ResumeAfterConversation(STAGE_PHASE_WAVES); break;
        default: break;
    }
}
