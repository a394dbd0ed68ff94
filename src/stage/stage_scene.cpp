// The stage-play scene: set-up, the frame with its update chains by phase,
// slow motion, the end of the stage and the choice of the next scene.
#include "stage/stage_scene.h"

#include <iterator>

#include "enemies/enemy_pool.h"
#include "enemies/sprites.h"
#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "scenery/scenery.h"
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
            break;
        case UpdateChain::NONE: break;
    }
}

namespace {

// The stage objects: the back layer, then the front layer, each in slot
// order; slots of any other layer are not drawn.
void DrawEnemyLayers()
{
    for (int32_t layer : {ENEMY_LAYER_BACK, ENEMY_LAYER_FRONT}) {
        for (EnemySlot& enemy : Enemies) {
            if (enemy.state != ENEMY_STATE_FREE && enemy.backLayer == layer) DrawEnemy(enemy);
        }
    }
}

// The effects of one layer (1 under the sprites, 0 over them) in slot
// order; waiting effects are not drawn.
void DrawEffectLayer(int32_t layer)
{
    for (int32_t i = 0; i < EFFECT_COUNT; ++i) {
        const EffectSlot& effect = Effects[i];
        if (effect.active == 1 && effect.age >= 0 && effect.layer == layer) DrawEffect(i);
    }
}

// The frame's drawing, in the order of the stage's layers, of the layers
// that exist so far: the 3D background, flashes and cut-ins, the lower
// effects, the actors of the under pass, the stage objects, the actors of
// the over pass, the shots, the particles, the beams, the heavy shots, the
// upper effects, popups, the fade, and the pause menu above the fade.
void DrawStageFrame()
{
    if (!BeginScene()) {
        Present();
        return;
    }
    ClearTarget(GameState.GameStateTextures.clearColor);
    ClearDepth(1.0f);
    SetRenderState(KIT_RS_ALPHABLENDENABLE, 1);
    SetRenderState(KIT_RS_ZENABLE, 1);
    SetRenderState(KIT_RS_ZWRITEENABLE, 1);
    SetRenderState(KIT_RS_FOGENABLE, 1);
    SetBlendingType(KIT_BLEND_ALPHA);
    // Outside the generator lock: the backgrounds of stages 2 and 7 draw
    // numbers.
    DrawStageScenery();
    SetRenderState(KIT_RS_FOGENABLE, 0);
    SetRenderState(KIT_RS_ZENABLE, 0);
    {
        RandomLockScope noDraws;
        DrawFlash();
        DrawCutIns();
        DrawEffectLayer(1);
        DrawActorsUnderEnemies();
        DrawEnemyLayers();
        DrawActorsOverEnemies();
        DrawActorRedraw();
        for (int32_t i = 0; i < SHOT_COUNT; ++i) {
            if (Shots[i].active == 1 && Shots[i].age >= 0) DrawShot(i);
        }
        for (int32_t i = 0; i < PARTICLE_COUNT; ++i) {
            if (Particles[i].active == 1 && Particles[i].age >= 0) DrawParticle(i);
        }
        for (int32_t i = 0; i < BEAM_COUNT; ++i) {
            if (Beams[i].active == 1) DrawBeam(i);
        }
        for (int32_t i = 0; i < HEAVY_SHOT_COUNT; ++i) {
            if (HeavyShots[i].active == 1 && HeavyShots[i].age >= 0) DrawHeavyShot(i);
        }
        DrawEffectLayer(0);
        for (int32_t i = 0; i < POPUP_COUNT; ++i) {
            if (Popups[i].active == 1) DrawPopup(i);
        }
        SetBlendingType(KIT_BLEND_ALPHA);
        DrawFade();
        if (PauseState.PauseOpen) DrawPause();
    }
    EndScene();
    Present();
}

}  // namespace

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
        DrawStageFrame();
        BgmStep();
        return;
    }

    ClearBeams();
    RunUpdateChain();
    StageUpdateRan = 1;
    DrawStageFrame();
    StepFade();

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
    if (StageIndex >= 0 && StageIndex < STAGE_COUNT) {
        const StageResources& stage = StageResourceTable[StageIndex];
        textures.rivalSheet = LoadSheet("gf\\enemy.dat", stage.rivalSheet);
        textures.rivalCutIn = LoadSheet("gf\\system.dat", "cutin01");
        textures.enemySheet = LoadSheet("gf\\enemy.dat", stage.enemySheet);
        RequestBgm(stage.track);
    }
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
