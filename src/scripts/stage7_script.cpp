// The stage-7 script, a relay: the first frame places the heroine and the
// scripted opening in slot 1, whose cues open conversations 8 and 16; the
// waves follow, a stage object brings the last rival (phase 3) and her
// entry opens conversation 9; her fall sets up the clash doubles, and the
// clash's end leads live play into the ending (conversations 10, 17 and
// the cinematic, which I skips) and playback straight to the fade-out.
#include "rivals/actor_pool.h"
#include "scenery/stage7_scenery.h"
#include "scripts/conversations.h"
#include "scripts/stage_events.h"
#include "shell/fade.h"
#include "shell/input.h"
#include "shell/music.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/shots/heavy_shots.h"

namespace {

constexpr int32_t OPENING_CONVERSATION = 8;        // at the opening's action 1
constexpr int32_t LATE_OPENING_CONVERSATION = 16;  // at its action 10
constexpr int32_t RIVAL_CONVERSATION = 9;
constexpr int32_t CLASH_CONVERSATION = 10;
constexpr int32_t ENDING_CONVERSATION = 17;
constexpr int32_t ENDING_TRACK = 15;

// The bits of StageEventFlags beside the shared ones: each conversation
// opens once.
constexpr int32_t RIVAL_TALK_STARTED = 0x04;
constexpr int32_t CLASH_TALK_STARTED = 0x08;
constexpr int32_t LATE_OPENING_TALK_STARTED = 0x10;

constexpr int32_t OPENING_SLOT = 1;
constexpr int32_t RIVAL_DOUBLE_SLOT = 2;
constexpr int32_t HEROINE_DOUBLE_SLOT = 1;

constexpr int32_t OPENING_TALK_ACTION = 1;
constexpr int32_t LATE_OPENING_TALK_ACTION = 10;
constexpr int32_t RIVAL_ENTRY_ACTION = 99;
constexpr int32_t RIVAL_TALK_FRAME = 98;
constexpr int32_t CLASH_END_ACTION = 3;
constexpr int32_t CLASH_END_FRAME = 100;
constexpr int32_t DOUBLE_ACTION = 1;
constexpr int32_t DOUBLE_MAX_HP = 1000;

constexpr RivalFill OpeningFill = {.type = ACTOR_TILIA_INTRO, .action = 0, .x = 320.0f, .y = 240.0f, .hitMode = 1};

// The ending's cues: the scenery states the script sets and what it
// starts with them.
constexpr int32_t ENDING_STATE_AFTER_17 = 11;
constexpr int32_t ENDING_STATE_AFTER_18 = 13;
constexpr float ENDING_FADE_SPEED = 0.01f;

// Where the heroine waits while the ending plays.
constexpr float PARKED_X = -100.0f;
constexpr float PARKED_Y = 240.0f;

// The first frame only: conversation 8 sets the bit, and the frames of
// phase 0 after the opening are the waves'.
void SetUpOpening()
{
    if ((StageEventFlags & EVENT_BOSS_TALK_STARTED) != 0) return;
    PlayerState.state = PLAYER_FREE;
    PlayerState.x = 100.0f;
    PlayerState.y = 240.0f;
    FillRivalSlot(OPENING_SLOT, OpeningFill);  // its routine needs no list
    PlayerState.bossPresent = 1;
    StagePhase = STAGE_PHASE_RIVAL;
}

void RunOpening()
{
    const ActorSlot& opening = Actors[OPENING_SLOT];
    if ((StageEventFlags & EVENT_BOSS_TALK_STARTED) == 0 && opening.action == OPENING_TALK_ACTION) {
        StartStageConversation(OPENING_CONVERSATION, EVENT_BOSS_TALK_STARTED, STAGE_PHASE_BOSS_TALK);
    }
    if ((StageEventFlags & LATE_OPENING_TALK_STARTED) == 0 && opening.action == LATE_OPENING_TALK_ACTION) {
        StartStageConversation(LATE_OPENING_CONVERSATION, LATE_OPENING_TALK_STARTED, STAGE_PHASE_OPENING_TALK);
    }
}

// A clash double: the named fields, its hit points over maxHp 1000.
void FillDouble(int32_t slot, int32_t type, float x, float y, int32_t hp)
{
    ActorSlot& d = FillRivalSlot(slot, RivalFill{.type = type, .action = DOUBLE_ACTION, .x = x, .y = y, .hitMode = 1});
    d.maxHp = DOUBLE_MAX_HP;
    d.hp = hp;
    d.hpBar = hp;
}

void RunLastRival()
{
    const ActorSlot& rival = Actors[0];
    if ((StageEventFlags & RIVAL_TALK_STARTED) == 0 && rival.action == RIVAL_ENTRY_ACTION &&
        rival.actionFrame >= RIVAL_TALK_FRAME) {
        StartStageConversation(RIVAL_CONVERSATION, RIVAL_TALK_STARTED, STAGE_PHASE_MID_TALK);
    }
    if (rival.active != 0) return;
    StagePhase = STAGE_PHASE_CLASH;
    FillDouble(RIVAL_DOUBLE_SLOT, ACTOR_TILIA_CLASH, rival.x, rival.y, rival.maxHp);
    FillDouble(HEROINE_DOUBLE_SLOT, ACTOR_NERIKA_CLASH, PlayerState.x, PlayerState.y, rival.maxHp);
    Stage7Scenery.rotationMode = STAGE7_CAMERA_RETURN;
    ClearAllShots();
}

// Playback never shows the ending: it fades out at once.
void RunClash()
{
    const ActorSlot& rivalDouble = Actors[RIVAL_DOUBLE_SLOT];
    if ((StageEventFlags & CLASH_TALK_STARTED) != 0 || rivalDouble.type != ACTOR_TILIA_CLASH ||
        rivalDouble.action != CLASH_END_ACTION || rivalDouble.actionFrame < CLASH_END_FRAME) {
        return;
    }
    if (IsPlayback()) {
        StagePhase = STAGE_PHASE_RIVAL_DOWN;
    } else {
        // The heroine's state stays as the clash left it.
        StartStageConversation(CLASH_CONVERSATION, CLASH_TALK_STARTED, STAGE_PHASE_ENDING_TALK, false);
    }
}

// Once conversation 10 is over; the stage clock stays stopped to the end.
void StartEnding()
{
    if (Conversation.state >= 0) return;
    StartConversation(ENDING_CONVERSATION);
    StagePhase = STAGE_PHASE_ENDING_TALK_3;
    CreateEndingScenery();
    Stage7SceneryData& s = Stage7Scenery;
    s.state = STAGE7_ENDING_FIRST;
    s.orbitAngle = 0.0f;
    s.orbitStep = 0.0005f;
    s.eyeY = 0.0f;
    s.eyeZ = 400.0f;
    s.ufoDistance = 0.0f;
    s.swordY = 0.0f;
    s.cloudOffset = 0.0f;
    s.counter = 0;
    Actors[1].active = 0;
    Actors[2].active = 0;
    RequestBgm(ENDING_TRACK);
}

void ParkHeroine()
{
    PlayerState.state = PLAYER_ENTRY;
    PlayerState.stateTimer = 0;
    PlayerState.x = PARKED_X;
    PlayerState.y = PARKED_Y;
    PlayerState.prevX = PARKED_X;
    PlayerState.prevY = PARKED_Y;
}

// Phases 10, 11, 14 and 15. The skip sets phase 15, after which only the
// end of the fade is awaited: no second fade, no other phase.
void RunEnding()
{
    ParkHeroine();
    Stage7SceneryData& s = Stage7Scenery;
    const int32_t phase = StagePhase;
    if (phase == STAGE_PHASE_FINAL_FADE) {
        if (FadeState.mode == FADE_NONE) StageEndFlag = 1;
        return;
    }
    if (phase == STAGE_PHASE_ENDING_TALK_3 && Conversation.state < 0) {
        SpawnEffect(EFFECT_PORTRAIT, 320.0f, 100.0f, 0.0f, 0);
        s.state = ENDING_STATE_AFTER_17;
        StagePhase = STAGE_PHASE_ENDING;
        SpawnEffect(EFFECT_GLARE, 320.0f, 240.0f, 0.0f, -100);
        s.counter = 0;
    }
    if (phase == STAGE_PHASE_ENDING_TALK_2 && Conversation.state < 0) {
        s.state = ENDING_STATE_AFTER_18;
        StagePhase = STAGE_PHASE_ENDING;
        s.counter = 0;
        SpawnEffect(EFFECT_STRIP_FIRST, 320.0f, 420.0f, 0.0f, -10);
        SpawnEffect(EFFECT_STRIP_FIRST + 1, 320.0f, 420.0f, 0.0f, -210);
        PlaySE(SE_DON06);
    }
    if (InputTable[INPUT_I] == KEY_PRESSED) {
        StartFade(FADE_COVER, ENDING_FADE_SPEED);
        StagePhase = STAGE_PHASE_FINAL_FADE;
    }
}

}  // namespace

void UpdateStage7Events()
{
    switch (StagePhase) {
        case STAGE_PHASE_WAVES: SetUpOpening(); break;
        case STAGE_PHASE_RIVAL: RunOpening(); break;
        case STAGE_PHASE_BOSS_TALK:
        case STAGE_PHASE_OPENING_TALK: ResumeAfterConversation(STAGE_PHASE_RIVAL); break;
        case STAGE_PHASE_MIDBOSS: RunLastRival(); break;
        case STAGE_PHASE_MID_TALK:
            if (ResumeAfterConversation(STAGE_PHASE_MIDBOSS)) Stage7Scenery.rotationMode = STAGE7_CAMERA_SWAY;
            break;
        case STAGE_PHASE_CLASH: RunClash(); break;
        case STAGE_PHASE_ENDING_TALK: StartEnding(); break;
        case STAGE_PHASE_ENDING_TALK_2:
        case STAGE_PHASE_ENDING_TALK_3:
        case STAGE_PHASE_ENDING:
        case STAGE_PHASE_FINAL_FADE: RunEnding(); break;
        case STAGE_PHASE_RIVAL_DOWN:  // no wait runs on this stage: the fade starts at once
        case STAGE_PHASE_CLOSING: RunFadeOutEnd(); break;
        default: break;
    }
}
