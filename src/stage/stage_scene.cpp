// The stage-play scene: set-up, the frame with its update chains by phase,
// slow motion, the end of the stage and the choice of the next scene.
#include "stage/stage_scene.h"

#include <iterator>

#include "enemies/enemy_pool.h"
#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "scenery/scenery.h"
#include "scripts/conversations.h"
#include "scripts/stage_events.h"
#include "shell/fade.h"
#include "shell/frontend/lobby.h"
#include "shell/input.h"
#include "shell/music.h"
#include "shell/replay.h"
#include "shell/scene.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/hits.h"
#include "stage/lockon.h"
#include "stage/particles.h"
#include "stage/pause.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"
#include "stage/stage_draw.h"
#include "stage/weapons/weapon_tables.h"

namespace {

// The per-stage sheets of gf\enemy.dat and gf\stand.dat and the stage's
// music track.
struct StageResources {
    const char* rivalSheet;
    const char* rivalPortrait;
    const char* enemySheet;
    int32_t track;  // 0 = silence
};

constexpr StageResources StageResourceTable[] = {
    /* stage 1 */ {"tamo", "stand_tamo", "enemy01", 2},
    /* stage 2 */ {"pel", "stand_pel", "enemy02", 4},
    /* stage 3 */ {"rusami", "stand_rusami", "enemy03", 6},
    /* stage 4 */ {"enemy04b", "stand_vem", "enemy04", 8},
    /* stage 5 */ {"lisent", "stand_lisent", "enemy05", 10},
    /* stage 6 */ {"harvo", "stand_harvo", "enemy06", 12},
    /* stage 7 */ {"tilia_pole", "stand_harvo", "enemy07", 0},
};
static_assert(std::size(StageResourceTable) == STAGE_COUNT);

// A weapon id without a sheet (settings or a replay can hold any number)
// loads nothing rather than reading past the table; the weapon then draws
// nothing.
KitTexture LoadWeaponSheet(int32_t weaponId)
{
    const char* entry = FindWeaponSheetName(weaponId);
    return entry != nullptr ? CreateTexture("gf\\player.dat", entry, 1, nullptr) : KitTexture{};
}

KitTexture LoadSheet(const char* archive, const char* entry)
{
    return CreateTexture(archive, entry, 1, nullptr);
}

void ReleaseTexture(KitTexture& texture)
{
    Release(texture);
    texture = KitTexture{};
}

enum class UpdateChain { NONE, FULL, FULL_WITHOUT_HITS, CONVERSATION };

UpdateChain ChainOfPhase(int32_t phase)
{
    switch (phase) {
        case STAGE_PHASE_WAVES:
        case STAGE_PHASE_RIVAL:
        case STAGE_PHASE_MIDBOSS:
        case STAGE_PHASE_RIVAL_ENTRY:
        case STAGE_PHASE_CLASH:
        case STAGE_PHASE_ENDING:
        case STAGE_PHASE_FINAL_FADE:
        case STAGE_PHASE_16: return UpdateChain::FULL;
        case STAGE_PHASE_RIVAL_DOWN:
        case STAGE_PHASE_CLOSING: return UpdateChain::FULL_WITHOUT_HITS;
        case STAGE_PHASE_BOSS_TALK:
        case STAGE_PHASE_MID_TALK:
        case STAGE_PHASE_ENDING_TALK:
        case STAGE_PHASE_OPENING_TALK:
        case STAGE_PHASE_ENDING_TALK_2:
        case STAGE_PHASE_ENDING_TALK_3: return UpdateChain::CONVERSATION;
        default: return UpdateChain::NONE;  // 1, 12 and any other value
    }
}

// The pause key is refused in the ending's phases and one conversation.
bool PauseAllowedInPhase(int32_t phase)
{
    switch (phase) {
        case STAGE_PHASE_OPENING_TALK:
        case STAGE_PHASE_ENDING_TALK_2:
        case STAGE_PHASE_ENDING_TALK_3:
        case STAGE_PHASE_ENDING:
        case STAGE_PHASE_FINAL_FADE:
        case STAGE_PHASE_16: return false;
        default: return true;
    }
}

}  // namespace

// The chain is chosen once, from the phase at its start: a pattern that
// changes the phase during the chain changes the next frame's.
void RunUpdateChain()
{
    const UpdateChain chain = ChainOfPhase(StagePhase);
    switch (chain) {
        case UpdateChain::FULL:
        case UpdateChain::FULL_WITHOUT_HITS:
            if (StagePhase == STAGE_PHASE_WAVES) UpdateSpawnTimeline();
            UpdatePlayer();
            UpdateEnemies();
            UpdateActors();
            UpdateEffects();
            UpdateHeavyShots();
            UpdateShots();
            UpdateParticles();
            UpdatePopups();
            UpdatePhaseTimer();
            UpdateCutIns();
            UpdateFlashes();
            if (chain == UpdateChain::FULL) ResolveStageHits();
            break;
        case UpdateChain::CONVERSATION:
            UpdatePlayerInTalk();
            UpdateEffects();
            UpdateHeavyShots();
            UpdateShots();
            UpdateParticles();
            UpdatePopups();
            UpdatePhaseTimer();
            UpdateCutIns();
            UpdateFlashes();
            UpdateConversation();
            break;
        case UpdateChain::NONE: break;
    }
}

void StageScene()
{
    if (SceneInitFlag) StageInit();

    // Live slow motion drops every frame with an even counter whole: no
    // input, no drawing, no fade or music step. Playback drops none, so each
    // recorded word is one processed frame.
    if (SlowMotion) {
        SlowMotionCounter += 1;
        if (SlowMotionCounter % 2 == 0 && GameMode < MODE_FIRST_PLAYBACK) return;
    }

    if (IsLivePlay() && PauseState.PauseOpen == 0) {
        PollInput();
        RecordInputFrame();
    } else if (IsPlayback() && PauseState.PauseOpen == 0) {
        PollPauseKey();
        PlaybackInputFrame();
    } else if (PauseState.PauseOpen) {
        PollInput();
    } else {
        ClearInput();  // the stage is being left
    }

    RearmSoundEffects();

    if (PauseState.PauseOpen) {
        // The stage stands still: no update, no fade step, no events, no
        // counters. The frame in which the menu closes is drawn with it
        // closed but still runs no update, so the backgrounds must not step.
        StageUpdateRan = 0;
        UpdatePause();
        StageDraw();
        BgmStep();
        return;
    }

    ClearBeams();
    RunUpdateChain();
    StageUpdateRan = 1;
    StageDraw();
    // The conversation window opens and closes with the update, never in a
    // paused frame or the one in which the menu closed: how far it is open
    // decides whether a page may turn, so live play and playback must step
    // it alike.
    if (ChainOfPhase(StagePhase) == UpdateChain::CONVERSATION) StepConversationWindow();
    StepFade();
    // What the script sets is seen by the next frame's update chain.
    UpdateStageEvents();

    // The heroine's death ends the stage once her dying state has passed
    // 100 frames and the fade it started has finished.
    if (PlayerState.state == PLAYER_DYING && PlayerState.stateTimer > 100 && FadeState.mode == FADE_NONE) {
        StageEndFlag = 1;
    }

    if (DisplayedScore + 10 < Score) {
        DisplayedScore += 10;
    } else if (DisplayedScore < Score) {
        DisplayedScore += 1;
    }
    if (ComboTimer > -100) ComboTimer -= 1;
    if (StageClockRunning) StageClock += 1;

    if (StageEndFlag) StageRelease();

    // Held F2 counts on every frame. Never while an exit code is stored: a
    // second quit would turn the code positive and end in the result scene.
    bool pauseKey = InputTable[INPUT_I] == KEY_PRESSED || IsKeyDown(KIT_VK_F2);
    if (pauseKey && PauseAllowedInPhase(StagePhase) && GameMode >= MODE_ARCADE) OpenPause();

    BgmStep();
}

// Each module resets its own pools; the order is the stage start's.
void StageInit()
{
    ResetPlayer();  // the weapons and the option are kept
    SceneInitFlag = 0;
    SetSlowMotion(0);
    ClearLockList();

    LoadStageResources();

    ResetEffects();
    ResetBeams();
    ResetHeavyShots();
    ResetShots();
    ResetParticles();
    ResetFlashes();  // the popups are kept

    LoadStageTable(StageIndex);
    ResetEnemies();
    ResetActors();

    ResetStageVariables();

    RandomSeed(0);

    ResetCutIns();
    ResetPhaseTimer();
    ResetPause();
    StagePhase = STAGE_PHASE_WAVES;
    // The first user of the seeded generator: nothing draws in between.
    CreateStageScenery();

    StartFade(FADE_UNCOVER_WIPE, 0.01f);
    ClearInput();

    SetRenderState(KIT_RS_ALPHABLENDENABLE, 1);
    SetRenderState(KIT_RS_ZENABLE, 1);
    SetRenderState(KIT_RS_ZWRITEENABLE, 1);
    SetRenderState(KIT_RS_FOGENABLE, 1);
    SetRenderState(KIT_RS_CULLMODE, 1);
    SetFillMode(3);
}

void LoadStageResources()
{
    GameStateTexturesData& textures = GameState.GameStateTextures;
    textures.playerSheet = LoadSheet("gf\\player.dat", "player");
    textures.weaponASheet = LoadWeaponSheet(PlayerState.weaponA);
    textures.weaponBSheet = LoadWeaponSheet(PlayerState.weaponB);
    textures.effectSheet = LoadSheet("gf\\system.dat", "effect");
    textures.systemSheet = LoadSheet("gf\\system.dat", "System");
    textures.particleSheet = LoadSheet("gf\\system.dat", "perticle");
    textures.heroineCutIn = LoadSheet("gf\\system.dat", "cutin00");
    Conversation.heroineSheet = LoadSheet("gf\\stand.dat", "stand_nerika");
    if (StageIndex >= 0 && StageIndex < STAGE_COUNT) {
        const StageResources& stage = StageResourceTable[StageIndex];
        textures.rivalSheet = LoadSheet("gf\\enemy.dat", stage.rivalSheet);
        textures.rivalCutIn = LoadSheet("gf\\system.dat", "cutin01");
        Conversation.rivalSheet = LoadSheet("gf\\stand.dat", stage.rivalPortrait);
        textures.enemySheet = LoadSheet("gf\\enemy.dat", stage.enemySheet);
        RequestBgm(stage.track);
    }
    Conversation.textTexture = CreateTextureBlank(256, 256, 1);
    Conversation.font = CreateFont("ＭＳ ゴシック", 24, false, false);
    textures.screenCopy = CreateTextureScreen(1024, 1024);
}

void StageRelease()
{
    SceneInitFlag = 1;

    GameStateTexturesData& textures = GameState.GameStateTextures;
    ReleaseTexture(textures.playerSheet);
    ReleaseTexture(textures.weaponASheet);
    ReleaseTexture(textures.weaponBSheet);
    ReleaseTexture(textures.effectSheet);
    ReleaseTexture(textures.enemySheet);
    ReleaseTexture(textures.systemSheet);
    ReleaseTexture(textures.particleSheet);
    ReleaseTexture(textures.rivalSheet);
    ReleaseTexture(textures.heroineCutIn);
    ReleaseTexture(textures.rivalCutIn);
    ReleaseTexture(textures.screenCopy);
    ReleaseTexture(Conversation.heroineSheet);
    ReleaseTexture(Conversation.rivalSheet);
    ReleaseTexture(Conversation.textTexture);
    Release(Conversation.font);
    Conversation.font = KitFont{};
    if (GameState.camera) {
        Release(GameState.camera);
        GameState.camera = KitCamera{};
    }
    ReleaseStageScenery();

    if (GameMode >= MODE_ARCADE) {
        CurrentScene = SCENE_RESULT;
        return;
    }
    RequestBgm(0);
    switch (GameMode) {
        case EXIT_ARCADE_RETRY:  // the run starts again from the first stage
            CurrentScene = SCENE_STAGE;
            GameMode = MODE_ARCADE;
            StageIndex = 0;
            ClearReplayBuffer();
            break;
        case EXIT_PRACTICE_RETRY:  // the same stage again
            CurrentScene = SCENE_STAGE;
            GameMode = MODE_PRACTICE;
            ClearReplayBuffer();
            break;
        case EXIT_REPLAY_LEFT:  // back to the replay's stage choice
            CurrentScene = SCENE_LOBBY;
            LobbyState.entry = LOBBY_ENTRY_REPLAY;
            break;
        case EXIT_ARCADE_QUIT:
        case EXIT_PRACTICE_QUIT:
            CurrentScene = SCENE_LOBBY;
            LobbyState.entry = LOBBY_ENTRY_MENU;
            break;
        default:  // any other code
            CurrentScene = SCENE_LOBBY;
            break;
    }
}
