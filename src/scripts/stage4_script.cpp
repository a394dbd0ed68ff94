// The stage-4 script: after the waves the mid-boss formation without a
// wait; when its satellites are gone the exposed core, and the rival sheet
// swapped for vem's; when the core falls, vem from the side away from its
// wreck with the list of the difficulty.
#include "enemies/stage_data.h"
#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "rivals/stage4_midboss.h"
#include "rivals/stage4_rival.h"
#include "scripts/stage_events.h"
#include "shell/music.h"
#include "stage/game_state.h"
#include "stage/shots/heavy_shots.h"

namespace {

constexpr int32_t MID_CURSOR = 1;
constexpr int32_t MID_CONVERSATION = 13;
constexpr int32_t BOSS_CONVERSATION = 6;
constexpr int32_t BOSS_TRACK = 9;
// Vem's conversation opens at this t of her flight to her post.
constexpr int32_t BOSS_TALK_FRAME = 90;

constexpr int32_t CORE_HP = 4000;
constexpr int32_t SATELLITE_HP = 1200;
constexpr float EXPOSED_CORE_RADIUS = 60.0f;

void SetHp(ActorSlot& actor, int32_t hp)
{
    actor.maxHp = hp;
    actor.hp = hp;
    actor.hpBar = hp;
}

// Sets only the fields named here: heading, speed and facing keep what
// the slots held. No action list: the formation's actors keep none.
void SetUpFormation()
{
    ActorSlot& core = Actors[MIDBOSS_CORE_SLOT];
    core.active = 1;
    core.type = ACTOR_MIDBOSS_CORE;
    core.lifeFrame = 0;
    core.actionIndex = 0;
    core.targetable = 0;
    core.action = MIDBOSS_LEG_RIGHT;
    core.actionFrame = 0;
    core.x = 200;
    core.y = -150;
    core.hitMode = 0;
    core.hitShape = HitShape{0, 0, 0};
    SetHp(core, CORE_HP);
    for (int32_t s = MIDBOSS_FIRST_SATELLITE; s <= MIDBOSS_LAST_SATELLITE; ++s) {
        ActorSlot& satellite = Actors[s];
        satellite.active = 1;
        satellite.type = ACTOR_MIDBOSS_SATELLITE;
        satellite.lifeFrame = 0;
        satellite.actionIndex = 0;
        satellite.targetable = 1;
        satellite.action = 1;
        satellite.actionFrame = 0;
        satellite.x = 100;
        satellite.y = 600;
        satellite.hitMode = 1;
        satellite.hitShape = HitShape{50, 25, 0};
        SetHp(satellite, SATELLITE_HP);
    }
}

// The mid conversation, then the formation once the timeline has ended;
// the formation wins when both come in one frame.
void RunWaves()
{
    if ((StageEventFlags & EVENT_MID_TALK_STARTED) == 0 && SpawnCursor > MID_CURSOR) {
        StartStageConversation(MID_CONVERSATION, EVENT_MID_TALK_STARTED, STAGE_PHASE_MID_TALK);
    }
    if (IsSpawnTimelineOver()) {
        SetUpFormation();
        StagePhase = STAGE_PHASE_MIDBOSS;
    }
}

bool SatellitesGone()
{
    for (int32_t s = MIDBOSS_FIRST_SATELLITE; s <= MIDBOSS_LAST_SATELLITE; ++s) {
        if (Actors[s].active != 0) return false;
    }
    return true;
}

// The list routine of the difficulty; none for another value.
ActionListRoutine VemListOfDifficulty()
{
    switch (Difficulty) {
        case DIFFICULTY_EASY: return SetActionListVemEasy;
        case DIFFICULTY_NORMAL: return SetActionListVemNormal;
        case DIFFICULTY_HARD: return SetActionListVemHard;
        default: return nullptr;
    }
}

// The exposure, then vem's entry once the exposed core has fallen, both
// in one frame if they come together.
void RunFormation()
{
    ActorSlot& core = Actors[MIDBOSS_CORE_SLOT];
    if (SatellitesGone() && core.type == ACTOR_MIDBOSS_CORE) {
        core.type = ACTOR_MIDBOSS_CORE_EXPOSED;
        core.targetable = 1;
        core.hitMode = 1;
        core.hitShape.radius = EXPOSED_CORE_RADIUS;
        // From here on the rival sheet is vem's, so that she is drawn from
        // it from her first frame.
        KitTexture& sheet = GameState.GameStateTextures.rivalSheet;
        if (sheet) Release(sheet);
        sheet = CreateTexture("gf\\enemy.dat", "vem", 1, nullptr);
    }
    if (core.active == 0 && core.type == ACTOR_MIDBOSS_CORE_EXPOSED) {
        // She enters on the side away from the wreck. Her own entry sets
        // the boss-present flag.
        const float x = core.x > 320.0f ? 0.0f : 640.0f;
        ActorSlot& vem =
            FillRivalSlot(0, {.type = ACTOR_VEM, .action = ACTION_ENTRY_SPECIAL, .x = x, .y = -100.0f, .hitMode = 0});
        const ActionListRoutine list = VemListOfDifficulty();
        if (list != nullptr) list(&vem);
        StagePhase = STAGE_PHASE_RIVAL;
    }
}

void RunFight()
{
    const ActorSlot& vem = Actors[0];
    if ((StageEventFlags & EVENT_BOSS_TALK_STARTED) == 0 && vem.action == ACTION_FLY_IN &&
        vem.actionFrame == BOSS_TALK_FRAME) {
        StartStageConversation(BOSS_CONVERSATION, EVENT_BOSS_TALK_STARTED, STAGE_PHASE_BOSS_TALK);
    }
    if (vem.active == 0) {
        StartPhaseWait();
        StagePhase = STAGE_PHASE_RIVAL_DOWN;
        ClearAllShots();
    }
}

}  // namespace

void UpdateStage4Events()
{
    switch (StagePhase) {
        case STAGE_PHASE_WAVES: RunWaves(); break;
        case STAGE_PHASE_MIDBOSS: RunFormation(); break;
        case STAGE_PHASE_RIVAL: RunFight(); break;
        case STAGE_PHASE_BOSS_TALK:
            if (ResumeAfterConversation(STAGE_PHASE_RIVAL)) RequestBgm(BOSS_TRACK);
            break;
        case STAGE_PHASE_MID_TALK: ResumeAfterConversation(STAGE_PHASE_WAVES); break;
        case STAGE_PHASE_RIVAL_DOWN:
        case STAGE_PHASE_CLOSING: RunFadeOutEnd(); break;
        default: break;
    }
}
