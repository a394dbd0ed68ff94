// The stage-6 script: after the waves the opening form enters at once and
// the enemy sheet is swapped; when it falls, the stage object that
// pictured it is replaced, its sub-actors are sent away and the second
// form's body enters; the stage ends once the second form is complete and
// its anchor has gone.
#include "enemies/enemy_pool.h"
#include "enemies/stage_data.h"
#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "rivals/stage6_rival.h"
#include "scenery/stage6_scenery.h"
#include "scripts/stage_events.h"
#include "shell/fade.h"
#include "shell/geometry.h"
#include "shell/music.h"
#include "stage/game_state.h"

namespace {

constexpr int32_t MID_CURSOR = 1;
constexpr int32_t MID_CONVERSATION = 15;
constexpr int32_t BOSS_CONVERSATION = 11;
constexpr int32_t BOSS_TRACK = 13;
constexpr int32_t BOSS_TALK_FRAME = 249;
// The first form has fallen and the second is on its way.
constexpr int32_t FIRST_FORM_DOWN = 0x04;

// The stage object of template 22 that the opening form's entry makes
// pictures it; template 23 is what remains of it.
constexpr int32_t PICTURE_TYPE = TEMPLATE_BASE + 22;
constexpr int32_t WRECK_TEMPLATE = 23;

constexpr RivalFill OpeningFill = {
    .type = ACTOR_HARVO_OPENING, .action = ACTION_FLY_IN, .x = 800.0f, .y = 240.0f, .hitMode = 0};
constexpr RivalFill BodyFill = {
    .type = ACTOR_HARVO_BODY, .action = ACTION_FLY_IN, .x = 800.0f, .y = 240.0f, .hitMode = 0};
constexpr int32_t BODY_MAX_HP = 1000;

// The sub-actors of the opening form that leave when it falls: the arm
// and the drones of slots 3 to 5 (slot 2 takes the body; slot 6 is not
// told).
constexpr int32_t LeavingSlots[] = {1, 3, 4, 5};

void RunWaves()
{
    if ((StageEventFlags & EVENT_MID_TALK_STARTED) == 0 && SpawnCursor > MID_CURSOR) {
        StartStageConversation(MID_CONVERSATION, EVENT_MID_TALK_STARTED, STAGE_PHASE_MID_TALK);
    }
    if (!IsSpawnTimelineOver()) return;
    // No wait, and no boss-present flag: the body's entry sets it.
    ActorSlot& rival = FillRivalSlot(0, OpeningFill);
    SetActionListHarvoOpening(&rival);
    StagePhase = STAGE_PHASE_RIVAL;
    KitTexture& sheet = GameState.GameStateTextures.enemySheet;
    if (sheet) Release(sheet);
    sheet = CreateTexture("gf\\enemy.dat", "enemy06b", 1, nullptr);
}

// The wreck of the first form where its picture was last, even when that
// object had already gone; with no such object at all nothing is removed
// and the wreck falls where the first form stood.
void ReplacePicture()
{
    for (EnemySlot& enemy : Enemies) {
        if (enemy.type != PICTURE_TYPE) continue;
        enemy.state = 0;
        SpawnChildEnemy(WRECK_TEMPLATE, enemy.x, enemy.y, PI_F, 0);
        return;
    }
    SpawnChildEnemy(WRECK_TEMPLATE, Actors[0].x, Actors[0].y, PI_F, 0);
}

void HandOver()
{
    Stage6Scenery.swayOn = 0;
    Stage6Scenery.yawTarget = -PI_F / 2.0f;
    ReplacePicture();
    for (int32_t s : LeavingSlots) {
        ActorSlot& part = Actors[s];
        if (part.active == 0) continue;
        part.actionFrame = 0;
        part.action = ACTION_FLY_IN;
    }
    StageEventFlags |= FIRST_FORM_DOWN;
    ActorSlot& body = FillRivalSlot(HARVO_BODY_SLOT, BodyFill);
    body.maxHp = BODY_MAX_HP;
    body.hp = Actors[0].maxHp;
    body.hpBar = Actors[0].maxHp;
    SetActionListHarvoBody(&body);
}

void RunFight()
{
    const ActorSlot& first = Actors[0];
    if ((StageEventFlags & EVENT_BOSS_TALK_STARTED) == 0 && first.action == ACTION_FLY_IN &&
        first.actionFrame == BOSS_TALK_FRAME) {
        StartStageConversation(BOSS_CONVERSATION, EVENT_BOSS_TALK_STARTED, STAGE_PHASE_BOSS_TALK);
    }
    if (first.active == 0 && (StageEventFlags & FIRST_FORM_DOWN) == 0) HandOver();
    // The fade waits for nothing and clears no shots.
    if ((StageEventFlags & HARVO_ASSEMBLED_FLAG) != 0 && Actors[HARVO_ANCHOR_SLOT].active == 0) {
        StartFade(FADE_COVER_WIPE, 0.01f);
        StagePhase = STAGE_PHASE_CLOSING;
    }
}

}  // namespace

void UpdateStage6Events()
{
    switch (StagePhase) {
        case STAGE_PHASE_WAVES: RunWaves(); break;
        case STAGE_PHASE_RIVAL: RunFight(); break;
        case STAGE_PHASE_BOSS_TALK:
            if (ResumeAfterConversation(STAGE_PHASE_RIVAL)) {
                RequestBgm(BOSS_TRACK);
                ActorSlot& rival = Actors[0];
                rival.hitShape = HitShape{0.0f, 0.0f, 40.0f};
                rival.targetable = 1;
                rival.hitMode = 1;
            }
            break;
        case STAGE_PHASE_MID_TALK: ResumeAfterConversation(STAGE_PHASE_WAVES); break;
        case STAGE_PHASE_CLOSING: RunFadeOutEnd(); break;
        default: break;  // phases 4 and 5 do nothing
    }
}
