#include "stage/stage_scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "enemies/enemy_pool.h"
#include "enemies/sprites.h"
#include "kit/context.h"
#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "scenery/stage2_scenery.h"
#include "scripts/conversations.h"
#include "shell/fade.h"
#include "shell/frontend/lobby.h"
#include "shell/input.h"
#include "shell/main.h"
#include "shell/music.h"
#include "shell/replay.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/hud.h"
#include "stage/lockon.h"
#include "stage/particles.h"
#include "stage/pause.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"
#include "stage/stage_draw.h"
#include "support/headless_game.h"
#include "support/kit_print.h"
#include "support/sprite_tables.h"
#include "support/stage_runner.h"
#include "support/stage_start.h"
#include "support/state_hash.h"
#include "support/stg_writer.h"

namespace {

std::string TextureName(KitTexture texture)
{
    TextureObject* object = Kit().textures.Find(texture.id);
    return object == nullptr ? std::string() : object->name;
}

// Fills every byte of a record with a non-zero pattern.
template <class T>
void Dirty(T& record)
{
    auto* bytes = reinterpret_cast<unsigned char*>(&record);
    for (size_t i = 0; i < sizeof record; ++i) bytes[i] = 0x5A;
}

template <class T>
bool IsZero(const T& record)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    for (size_t i = 0; i < sizeof record; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

TEST(StageInit, ResetsTheStage)
{
    HeadlessKit kit;
    StgWriter stg;
    stg.Set(2, 5, "hp", 1234).Set(2, 5, "valid", 1);
    stg.WriteTo(kit.Folder());

    for (EnemySlot& enemy : Enemies) Dirty(enemy);
    for (ActorSlot& actor : Actors) Dirty(actor);
    for (EffectSlot& effect : Effects) Dirty(effect);
    for (HeavyShotSlot& shot : HeavyShots) Dirty(shot);
    for (BeamSlot& beam : Beams) Dirty(beam);
    for (ShotSlot& shot : Shots) Dirty(shot);
    for (ParticleSlot& particle : Particles) Dirty(particle);
    for (FlashSlot& flash : Flashes) flash = FlashSlot{1, 40};
    for (CutInSlot& cutIn : CutIns) cutIn = CutInSlot{1, 20, 1, 2, 3};
    PhaseTimer = PhaseTimerData{1, 1, 100};
    Popups[3] = PopupSlot{1, POPUP_HIT, 12, 50, 60, 7};
    Dirty(PlayerState);
    PlayerState.weaponA = WEAPON_SWORD;
    PlayerState.weaponB = WEAPON_TRAP;
    PlayerState.option = 2;
    LockList.assign(50, 3);
    PauseState = PauseStateData{1, PAUSE_CLOSING, 0.5f, -0.02f, 2};
    SceneInitFlag = 1;
    SlowMotion = 1;
    SlowMotionCounter = 9;
    SpawnTimer = SpawnCursor = Score = DisplayedScore = StageFrame = 11;
    StageEventFlags = StageClock = KillCount = ComboTimer = ComboDamage = MaxCombo = 11;
    StageEndFlag = 1;
    StageClockRunning = 0;
    StagePhase = 12;
    StageInputLog.assign(100, 7u);
    InputTable[INPUT_Z] = KEY_HELD;
    StageIndex = 2;
    Difficulty = DIFFICULTY_HARD;
    GameMode = MODE_PRACTICE;
    RandomSeed(4321);
    RandomInt(0, 10);

    StageInit();

    EXPECT_EQ(SceneInitFlag, 0);
    // The heroine enters from the left; her weapons and option are kept.
    EXPECT_EQ(PlayerState.state, PLAYER_ENTRY);
    EXPECT_EQ(PlayerState.x, -100.0f);
    EXPECT_EQ(PlayerState.hp, 1000);
    EXPECT_EQ(PlayerState.weaponA, WEAPON_SWORD);
    EXPECT_EQ(PlayerState.weaponB, WEAPON_TRAP);
    EXPECT_EQ(PlayerState.option, 2);
    EXPECT_TRUE(LockList.empty());
    EXPECT_EQ(LockList.capacity(), 0u);
    EXPECT_EQ(SlowMotion, 0);
    EXPECT_EQ(SlowMotionCounter, 0);
    for (const EnemySlot& enemy : Enemies) ASSERT_TRUE(IsZero(enemy));
    for (const ActorSlot& actor : Actors) ASSERT_TRUE(IsZero(actor));
    for (const EffectSlot& effect : Effects) ASSERT_TRUE(IsZero(effect));
    for (const HeavyShotSlot& shot : HeavyShots) ASSERT_TRUE(IsZero(shot));
    for (const BeamSlot& beam : Beams) ASSERT_TRUE(IsZero(beam));
    for (const ShotSlot& shot : Shots) ASSERT_TRUE(IsZero(shot));
    for (const ParticleSlot& particle : Particles) ASSERT_TRUE(IsZero(particle));
    for (const FlashSlot& flash : Flashes) EXPECT_TRUE(IsZero(flash));
    for (const CutInSlot& cutIn : CutIns) EXPECT_TRUE(IsZero(cutIn));
    EXPECT_TRUE(IsZero(PhaseTimer));
    // The popups of the previous stage end by their own age.
    EXPECT_EQ(Popups[3].active, 1);
    EXPECT_EQ(Popups[3].age, 12);
    EXPECT_EQ(StageTable.records[5].hp, 1234);  // block 2 of stg.dat

    struct Variable {
        const char* name;
        int64_t value;
        int64_t expected;
    };
    const Variable variables[] = {
        {"SpawnTimer", SpawnTimer, 0},
        {"SpawnCursor", SpawnCursor, 0},
        {"StageEndFlag", StageEndFlag, 0},
        {"Score", Score, 0},
        {"DisplayedScore", DisplayedScore, 0},
        {"StageFrame", StageFrame, 0},
        {"StageEventFlags", StageEventFlags, 0},
        {"StageClock", StageClock, 0},
        {"StageClockRunning", StageClockRunning, 1},
        {"KillCount", KillCount, 0},
        {"ComboTimer", ComboTimer, -100},
        {"ComboDamage", ComboDamage, 0},
        {"MaxCombo", MaxCombo, 0},
        {"StagePhase", StagePhase, 0},
        {"PauseOpen", PauseState.PauseOpen, 0},
        {"input Z", InputTable[INPUT_Z], KEY_FREE},
        // Whoever started the stage set these; the set-up keeps them.
        {"StageIndex", StageIndex, 2},
        {"Difficulty", Difficulty, DIFFICULTY_HARD},
        {"GameMode", GameMode, MODE_PRACTICE},
    };
    for (const Variable& v : variables) EXPECT_EQ(v.value, v.expected) << v.name;
    EXPECT_TRUE(StageInputLog.empty());
    EXPECT_EQ(StageInputLog.capacity(), 0u);

    // Seeded with 0 and nothing drawn since.
    RandomSeed(0);
    uint32_t seeded = RandomState();
    RandomSeed(4321);
    StageInit();
    EXPECT_EQ(RandomState(), seeded);

    // The opening wipe uncovers in about 100 frames.
    EXPECT_EQ(FadeState.mode, FADE_UNCOVER_WIPE);
    EXPECT_EQ(FadeState.alpha, 1.0f);
    EXPECT_EQ(FadeState.step, -0.01f);

    KitRenderStates states = GetRenderStates();
    EXPECT_TRUE(states.alphaBlend);
    EXPECT_TRUE(states.depthTest);
    EXPECT_TRUE(states.depthWrite);
    EXPECT_TRUE(states.fog);
    EXPECT_EQ(states.cullMode, 1);
    EXPECT_EQ(states.fillMode, 3);
}

TEST(StageInit, LoadsTheSheetsOfTheStage)
{
    struct Case {
        int32_t stage;
        const char* rival;
        const char* enemy;
        int32_t track;  // -1: no request
        const char* portrait;
    };
    const Case cases[] = {
        {0, "gf\\enemy.dat|tamo", "gf\\enemy.dat|enemy01", 2, "gf\\stand.dat|stand_tamo"},
        {1, "gf\\enemy.dat|pel", "gf\\enemy.dat|enemy02", 4, "gf\\stand.dat|stand_pel"},
        {2, "gf\\enemy.dat|rusami", "gf\\enemy.dat|enemy03", 6, "gf\\stand.dat|stand_rusami"},
        {3, "gf\\enemy.dat|enemy04b", "gf\\enemy.dat|enemy04", 8, "gf\\stand.dat|stand_vem"},
        {4, "gf\\enemy.dat|lisent", "gf\\enemy.dat|enemy05", 10, "gf\\stand.dat|stand_lisent"},
        {5, "gf\\enemy.dat|harvo", "gf\\enemy.dat|enemy06", 12, "gf\\stand.dat|stand_harvo"},
        {6, "gf\\enemy.dat|tilia_pole", "gf\\enemy.dat|enemy07", 0, "gf\\stand.dat|stand_harvo"},  // silence
        {7, "", "", -1, ""},
        {-1, "", "", -1, ""},
    };
    for (const Case& c : cases) {
        HeadlessKit kit;
        GameState = GameStateData{};
        MusicState.available = 1;
        MusicState.requested = -1;
        StageIndex = c.stage;
        StageInit();
        EXPECT_EQ(MusicState.requested, c.track) << c.stage;
        const GameStateTexturesData& t = GameState.GameStateTextures;
        EXPECT_EQ(TextureName(t.playerSheet), "gf\\player.dat|player");
        EXPECT_EQ(TextureName(t.effectSheet), "gf\\system.dat|effect");
        EXPECT_EQ(TextureName(t.systemSheet), "gf\\system.dat|System");
        EXPECT_EQ(TextureName(t.particleSheet), "gf\\system.dat|perticle");
        EXPECT_EQ(TextureName(t.heroineCutIn), "gf\\system.dat|cutin00");
        EXPECT_EQ(TextureName(t.screenCopy), "screen");
        EXPECT_EQ(TextureName(t.rivalSheet), c.rival) << c.stage;
        EXPECT_EQ(TextureName(t.enemySheet), c.enemy) << c.stage;
        // A stage outside 0..6 loads no per-stage sheet.
        EXPECT_EQ(TextureName(t.rivalCutIn), c.rival[0] ? "gf\\system.dat|cutin01" : "") << c.stage;
        // The conversation's four, each in its place among the others (ids
        // count up as objects are made).
        const ConversationData& talk = Conversation;
        EXPECT_EQ(TextureName(talk.heroineSheet), "gf\\stand.dat|stand_nerika");
        EXPECT_EQ(TextureName(talk.rivalSheet), c.portrait) << c.stage;
        EXPECT_EQ(TextureName(talk.textTexture), "blank");
        EXPECT_EQ(Kit().textures.Find(talk.textTexture.id)->width, 256);
        EXPECT_EQ(Kit().textures.Find(talk.textTexture.id)->height, 256);
        ASSERT_NE(Kit().fonts.Find(talk.font.id), nullptr);
        EXPECT_LT(t.heroineCutIn.id, talk.heroineSheet.id);
        if (c.rival[0]) {
            EXPECT_LT(talk.heroineSheet.id, t.rivalSheet.id);
            EXPECT_LT(t.rivalCutIn.id, talk.rivalSheet.id);
            EXPECT_LT(talk.rivalSheet.id, t.enemySheet.id);
            EXPECT_LT(t.enemySheet.id, talk.textTexture.id);
        }
        EXPECT_LT(talk.textTexture.id, talk.font.id);
        EXPECT_LT(talk.font.id, t.screenCopy.id);
        StageRelease();
        EXPECT_FALSE(talk.heroineSheet);
        EXPECT_FALSE(talk.rivalSheet);
        EXPECT_FALSE(talk.textTexture);
        EXPECT_FALSE(talk.font);
        EXPECT_EQ(Kit().fonts.Count(), 0u);
    }
}

TEST(StageInit, LoadsTheWeaponSheets)
{
    struct Case {
        int32_t weaponId;
        const char* sheet;  // "" = none loaded
    };
    const Case cases[] = {
        {WEAPON_BEAM_RIFLE, "gf\\player.dat|ply_Brifle"},
        {WEAPON_BAZOOKA, "gf\\player.dat|ply_Bazooka"},
        {WEAPON_SWORD, "gf\\player.dat|ply_Sword"},
        {WEAPON_VULCAN, "gf\\player.dat|ply_Barukan"},
        {15, "gf\\player.dat|ply_Kick"},
        {16, "gf\\player.dat|ply_Hand"},
        {WEAPON_HIGHMAT, "gf\\player.dat|ply_Highmat"},
        {WEAPON_SPREAD, "gf\\player.dat|ply_SpreadBrifle"},
        {WEAPON_BEAM_BAZOOKA, "gf\\player.dat|ply_BeamBazooka"},
        {WEAPON_HYPER_RIFLE, "gf\\player.dat|ply_Super"},
        {WEAPON_MISSILE, "gf\\player.dat|ply_Bit"},
        {30, "gf\\player.dat|ply_HMissile"},
        {WEAPON_TRAP, "gf\\player.dat|ply_Trap"},
        {WEAPON_FLAME, "gf\\player.dat|ply_Fire"},
        {WEAPON_BLADE, "gf\\player.dat|ply_Blade"},
        // Ids without a sheet load nothing instead of reading past the table.
        {0, ""},
        {4, ""},
        {36, ""},
        {-1, ""},
        {1000000, ""},
    };
    for (const Case& c : cases) {
        HeadlessKit kit;
        PlayerState.weaponA = c.weaponId;
        PlayerState.weaponB = WEAPON_BLADE;
        StageIndex = 0;
        StageInit();
        EXPECT_EQ(TextureName(GameState.GameStateTextures.weaponASheet), c.sheet) << c.weaponId;
        EXPECT_EQ(TextureName(GameState.GameStateTextures.weaponBSheet), "gf\\player.dat|ply_Blade");
        GameMode = MODE_PRACTICE;
        StageRelease();
        EXPECT_FALSE(GameState.GameStateTextures.weaponASheet);
    }
}

TEST(StageRelease, NextSceneByGameMode)
{
    struct Case {
        int32_t mode;
        int32_t stage;
        uint32_t scene;
        int32_t modeAfter;
        int32_t stageAfter;
        bool replayCleared;
        int32_t entry;  // LobbyState.entry after; 77 = left as it was
    };
    const Case cases[] = {
        {MODE_ARCADE, 3, SCENE_RESULT, MODE_ARCADE, 3, false, 77},
        {MODE_PRACTICE, 3, SCENE_RESULT, MODE_PRACTICE, 3, false, 77},
        {MODE_REPLAY, 3, SCENE_RESULT, MODE_REPLAY, 3, false, 77},
        {20, 3, SCENE_RESULT, 20, 3, false, 77},                   // a positive code is no exit code
        {-11, 3, SCENE_LOBBY, -11, 3, false, LOBBY_ENTRY_REPLAY},  // the replay's stage choice
        {-20, 3, SCENE_LOBBY, -20, 3, false, LOBBY_ENTRY_MENU},
        {-21, 3, SCENE_LOBBY, -21, 3, false, LOBBY_ENTRY_MENU},
        {-30, 3, SCENE_STAGE, MODE_ARCADE, 0, true, 77},  // the run starts again from stage 1
        {-31, 3, SCENE_STAGE, MODE_PRACTICE, 3, true, 77},
        {-5, 3, SCENE_LOBBY, -5, 3, false, 77},
    };
    for (const Case& c : cases) {
        HeadlessKit kit;
        ReplayBuffer.played[2] = 1;
        ReplayBuffer.score[2] = 5000;
        ReplayBuffer.input[2].assign(10, 1u);
        MusicState.available = 1;
        size_t before = Kit().textures.Count();
        StageIndex = c.stage;
        StageInit();
        EXPECT_GT(Kit().textures.Count(), before);
        GameMode = c.mode;
        CurrentScene = SCENE_STAGE;
        MusicState.requested = 9;
        LobbyState.entry = 77;
        StageRelease();
        EXPECT_EQ(LobbyState.entry, c.entry) << c.mode;
        EXPECT_EQ(MusicState.requested, c.mode < 0 ? 0 : 9) << c.mode;  // silence when leaving
        EXPECT_EQ(CurrentScene, c.scene) << c.mode;
        EXPECT_EQ(SceneInitFlag, 1);
        EXPECT_EQ(GameMode, c.modeAfter) << c.mode;
        EXPECT_EQ(StageIndex, c.stageAfter) << c.mode;
        EXPECT_EQ(ReplayBuffer.played[2], c.replayCleared ? 0 : 1) << c.mode;
        EXPECT_EQ(ReplayBuffer.score[2], c.replayCleared ? 0 : 5000) << c.mode;
        EXPECT_EQ(ReplayBuffer.input[2].size(), c.replayCleared ? 0u : 10u) << c.mode;
        // Every texture of the stage is released and its member cleared.
        EXPECT_EQ(Kit().textures.Count(), before) << c.mode;
        EXPECT_FALSE(GameState.GameStateTextures.screenCopy);
        EXPECT_FALSE(GameState.GameStateTextures.playerSheet);
    }
}

TEST(StageScene, SlowMotionDropsEveryEvenLiveFrameWhole)
{
    struct Case {
        int32_t mode;
        int32_t counter;  // before the frame
        bool paused;      // slow motion goes on under the pause menu
        bool processed;
    };
    const Case cases[] = {
        {MODE_ARCADE, 0, false, true},
        {MODE_ARCADE, 1, false, false},
        {MODE_PRACTICE, 2, false, true},
        {MODE_PRACTICE, 5, false, false},
        {MODE_REPLAY, 0, false, true},
        {MODE_REPLAY, 1, false, true},
        {-21, 1, false, false},
        {-21, 2, false, true},
        {9, 1, false, false},
        {10, 1, false, true},
        {MODE_PRACTICE, 1, true, false},
        {MODE_PRACTICE, 2, true, true},
        {MODE_REPLAY, 1, true, true},
    };
    for (const Case& c : cases) {
        HeadlessKit kit;
        ReplayBuffer.input[0].assign(10, 0x300u);  // Z pressed, for playback
        StartStageDirect(kit, 0, c.mode);
        if (c.paused) OpenPause();
        SlowMotion = 1;
        SlowMotionCounter = c.counter;
        InputTable[INPUT_X] = KEY_HELD;  // X is up: a poll would release it
        int32_t frameBefore = StageFrame;
        float fadeBefore = FadeState.alpha;
        float pauseBefore = PauseState.alpha;
        MusicState.available = 1;
        MusicState.current = 2;
        MusicState.requested = 5;
        MusicState.volume = 200;
        int32_t clockBefore = StageClock;
        int presentsBefore = kit.Record().presents;
        size_t drawsBefore = kit.Draws().size();
        for (SoundIdEntry& entry : SEBank.ids) entry.mayPlay = 0;

        RunFrame(kit);

        EXPECT_EQ(SlowMotionCounter, c.counter + 1);
        EXPECT_EQ(SEBank.ids[SE_CURSOR].mayPlay, c.processed ? 1 : 0) << "sound re-arm";
        EXPECT_EQ(MusicState.volume, c.processed ? 196.0f : 200.0f) << "music step";
        EXPECT_EQ(kit.Record().presents - presentsBefore, c.processed ? 1 : 0) << c.mode << " " << c.counter;
        if (c.processed && c.paused) {
            EXPECT_GT(PauseState.alpha, pauseBefore);  // the menu ran and was drawn
            EXPECT_GT(kit.Draws().size(), drawsBefore);
        } else if (c.processed) {
            EXPECT_NE(FadeState.alpha, fadeBefore);
            EXPECT_EQ(StageClock, clockBefore + 1);
            EXPECT_GT(kit.Draws().size(), drawsBefore);
            if (c.mode >= 0) {
                EXPECT_EQ(StageFrame, frameBefore + 1);  // one word recorded or played
            }
        } else {
            EXPECT_EQ(PauseState.alpha, pauseBefore);
            EXPECT_EQ(InputTable[INPUT_X], KEY_HELD) << "no input poll";
            EXPECT_EQ(StageFrame, frameBefore);
            EXPECT_EQ(FadeState.alpha, fadeBefore) << "no fade step";
            EXPECT_EQ(StageClock, clockBefore);
            EXPECT_EQ(kit.Draws().size(), drawsBefore) << "no drawing";
        }
    }
}

TEST(StageScene, UpdateChainByPhase)
{
    enum Chain { NONE, FULL, CONVERSATION };
    struct Case {
        int32_t phase;
        Chain chain;
    };
    const Case cases[] = {
        {0, FULL},          {1, NONE},          {2, FULL},         {3, FULL},         {4, FULL},
        {5, FULL},          {6, CONVERSATION},  {7, CONVERSATION}, {8, CONVERSATION}, {9, CONVERSATION},
        {10, CONVERSATION}, {11, CONVERSATION}, {12, NONE},        {13, FULL},        {14, FULL},
        {15, FULL},         {16, FULL},         {17, FULL},        {18, NONE},        {-1, NONE},
    };
    for (const Case& c : cases) {
        HeadlessKit kit;
        StartStageDirect(kit, STAGE_WITHOUT_SCRIPT, MODE_PRACTICE);
        StagePhase = c.phase;
        // The stage-1 rival (type below 100: over the enemies), with active 2:
        // drawn, never updated.
        Actors[1] = ActorSlot{};
        Actors[1].active = 2;
        Actors[1].type = ACTOR_TAMO;
        Actors[1].x = 560;
        Actors[1].y = 420;
        for (PopupSlot& popup : Popups) popup = PopupSlot{};  // the stage start keeps them
        SpawnPopup(POPUP_HIT, 0, 100, 100);
        StartFlash();
        StartCutIn(CUT_IN_RIVAL, 1, 2, 0);
        PhaseTimer = PhaseTimerData{1, 0, 0};
        ASSERT_EQ(SpawnShot(61, 100, 100, 0, 0, 0, -1), 0);  // a resting shot
        Particles[0] = ParticleSlot{1, 31, 0, 200, 200, 0, 0, 0, 0, 0, 1, -0.02f, 1, 0};
        // A heavy shot that only waits, and a beam of the last frame.
        HeavyShots[0] = HeavyShotSlot{};
        HeavyShots[0].active = 1;
        HeavyShots[0].type = HEAVY_CRAWLER_TRAIL;
        RegisterBeam(BEAM_SHOT_TRAIL_A, 0, 0, 0, 0);
        Score = 100;
        ComboTimer = 30;
        int32_t clock = StageClock;
        // A live object whose first step lasts long.
        StageTable.records[0].duration[0] = 1000;
        Enemies[5] = EnemySlot{};
        Enemies[5].state = ENEMY_STATE_ACTIVE;
        int32_t spawnTimer = SpawnTimer;
        int32_t playerFrames = PlayerState.frameCounter;
        int32_t entryTimer = PlayerState.stateTimer;
        ASSERT_EQ(PlayerState.state, PLAYER_ENTRY);
        // An effect, and an enemy shot whose path of this frame crosses a
        // dash ring: only the hit pass counts the crossing.
        SpawnEffect(EFFECT_BLAST, 20, 20, 0, 0);
        Effects[7] = EffectSlot{1, 5, EFFECT_RING_0, 0, 320, 240, 0, 1, 1};
        ASSERT_EQ(SpawnShot(55, 300, 250, 0, 0, 0, -1), 1);
        Shots[1].speed = 40;  // flies from 300 to 340 across the ring's chord
        PlayerState.invulnerability = 0;

        RunFrame(kit);

        // The spawner runs in phase 0 only; the heroine flies in the full
        // chain and stands in a conversation (her entry holds still there),
        // the enemies move only in the full chain.
        EXPECT_EQ(SpawnTimer - spawnTimer, c.phase == 0 ? 1 : 0) << c.phase;
        EXPECT_EQ(PlayerState.frameCounter - playerFrames, c.chain == NONE ? 0 : 1) << c.phase;
        EXPECT_EQ(PlayerState.stateTimer - entryTimer, c.chain == FULL ? 1 : 0) << c.phase;
        EXPECT_EQ(Enemies[5].frame, c.chain == FULL ? 1 : 0) << c.phase;
        int32_t aged = c.chain == NONE ? 0 : 1;
        EXPECT_EQ(Popups[0].age, aged) << c.phase;
        EXPECT_EQ(Flashes[0].age, aged) << c.phase;
        EXPECT_EQ(CutIns[CUT_IN_RIVAL].age, aged) << c.phase;
        EXPECT_EQ(PhaseTimer.age, aged) << c.phase;
        EXPECT_EQ(Shots[0].age, aged) << c.phase;
        EXPECT_EQ(Particles[0].age, aged) << c.phase;
        EXPECT_EQ(HeavyShots[0].age, aged) << c.phase;
        // The beam list is emptied before every unpaused chain, an empty
        // one too.
        EXPECT_EQ(Beams[0].active, 0) << c.phase;
        EXPECT_EQ(Effects[0].age, aged) << c.phase;
        const bool hits = c.chain == FULL && c.phase != 5 && c.phase != STAGE_PHASE_CLOSING;
        EXPECT_EQ(Shots[1].ringCrossed, hits ? 1 : 0) << c.phase;
        // The counters run in every phase.
        EXPECT_EQ(DisplayedScore, 10) << c.phase;
        EXPECT_EQ(ComboTimer, hits ? 119 : 29) << c.phase;  // the crossing renews the combo
        EXPECT_EQ(StageClock, clock + 1) << c.phase;
        EXPECT_EQ(StageUpdateRan, 1) << c.phase;
        EXPECT_EQ(StagePhase, c.phase);
    }
}

TEST(StageScene, CountersFollowTheirRules)
{
    HeadlessKit kit;
    StartStageDirect(kit, 0, MODE_PRACTICE);
    struct Case {
        int32_t score, shown, shownAfter;
        int32_t combo, comboAfter;
        uint8_t clockRunning;
        int32_t clockStep;
    };
    const Case cases[] = {
        {100, 89, 99, 1, 0, 1, 1},         {100, 90, 91, 0, -1, 0, 0},        {100, 99, 100, -99, -100, 1, 1},
        {100, 100, 100, -100, -100, 1, 1}, {100, 120, 120, -150, -150, 0, 0},
    };
    for (const Case& c : cases) {
        Score = c.score;
        DisplayedScore = c.shown;
        ComboTimer = c.combo;
        StageClockRunning = c.clockRunning;
        int32_t clock = StageClock;
        RunFrame(kit);
        EXPECT_EQ(DisplayedScore, c.shownAfter) << c.shown;
        EXPECT_EQ(ComboTimer, c.comboAfter) << c.combo;
        EXPECT_EQ(StageClock, clock + c.clockStep);
    }
}

// The layer of a draw record of the busy frame below.
std::string LayerOf(const KitDrawRecord& d)
{
    switch (d.op) {
        case KitDrawOp::CopyFromBackBuffer: return "copy";
        case KitDrawOp::ClearTarget: return "clear";
        case KitDrawOp::ClearDepth: return "clear depth";
        default: break;
    }
    if (d.name == "gf\\enemy.dat|enemy01") return d.dst.left < 200 ? "enemies front" : "enemies back";
    // The rival sheet: the energy shot draws additively, the heavy shot
    // alpha blended.
    if (d.name == "gf\\enemy.dat|tamo") {
        if (d.blend == KIT_BLEND_ADD) return "shots";
        return d.dst.top > 350 ? "actors over" : "heavy shots";  // the rival stands low
    }
    // The effect sheet: the beam's cell, the glow (layer 1), the blast
    // (layer 0).
    if (d.name == "gf\\system.dat|effect") {
        if (d.src.left == 288) return "beams";
        return d.src.top == 360 ? "effects under" : "effects over";
    }
    if (d.name == "gf\\system.dat|cutin01") return "cut-ins";
    if (d.name == "gf\\system.dat|perticle") return "particles";
    if (d.name == "gf\\3dbg.dat|st01_lens") return "background";
    if (d.name == "gf\\system.dat|System") return "hud";
    if (d.name == "screen") return "afterimage";
    if (d.name == "gf\\player.dat|player") {
        if (d.src == KitRect{250, 300, 369, 329}) return "popups";
        return "heroine";
    }
    // The conversation: both portraits, then the open window's panel and
    // its text in two bands.
    if (d.name.starts_with("gf\\stand.dat|")) return "portraits";
    if (d.name == "blank" || (d.op == KitDrawOp::FillRect && d.dst == KitRect{0, 359, 640, 459})) {
        return "conversation window";
    }
    if (d.name == "gf\\system.dat|black") {
        if (d.src == KitRect{0, 0, 29, 29}) return "flash";
        return d.src == KitRect{0, 0, 20, 20} ? "pause" : "fade";
    }
    return d.name;
}

// One stage frame with something in every layer there is: the background,
// a flash, a cut-in, effects of both layers (a waiting one and one of
// layer 2 beside them), stage objects in both passes (one with state 2,
// one of a layer that is never drawn), the rival over them, a shot (with
// a delayed one and one of active 2 beside it), the heroine, a particle, a beam, heavy shots, a
// popup, the conversation (its portraits and open window, drawn in the
// conversation phases only), the HUD and the fade.
struct BusyFrame {
    std::vector<std::string> layers;  // in drawing order, each run of one layer once
    int shots = 0;
    int heavyShots = 0;
    int enemies = 0;
    int effects = 0;
};

BusyFrame DrawBusyFrame(HeadlessKit& kit, bool paused, uint8_t slowMotion, int32_t phase)
{
    LoadFadeTexture();
    StartStageDirect(kit, 0, MODE_PRACTICE);
    ClearSpriteTables();
    SetBodyPart(1, 0, 1, -1);
    SpriteDefs[1].width = 20;
    SpriteDefs[1].height = 10;
    MotionDefs[1].frames = 1;
    // Record 0 in front, 1 behind, 2 in a layer of its own; all stay in
    // their first step.
    for (int32_t r = 0; r < 3; ++r) {
        StageTable.records[r] = StageRecord{};
        StageTable.records[r].duration[0] = 1000;
        StageTable.records[r].body[0] = 1;
        StageTable.records[r].motion[0] = 1;
        StageTable.records[r].backLayer[0] = r;
    }
    SpawnCursor = -1;  // no timeline spawns
    const struct {
        int32_t state;
        int32_t type;
        float x;
    } objects[] = {
        {ENEMY_STATE_ACTIVE, 0, 100}, {ENEMY_STATE_ACTIVE, 1, 300}, {ENEMY_STATE_ACTIVE, 2, 150}, {2, 0, 120}};
    for (int i = 0; i < 4; ++i) {
        Enemies[i] = EnemySlot{};
        Enemies[i].state = objects[i].state;
        Enemies[i].type = objects[i].type;
        Enemies[i].backLayer = StageTable.records[objects[i].type].backLayer[0];
        Enemies[i].x = Enemies[i].partX[0] = objects[i].x;
    }
    // The stage-1 rival (type below 100: over the enemies), with active 2:
    // drawn, never updated.
    Actors[1] = ActorSlot{};
    Actors[1].active = 2;
    Actors[1].type = ACTOR_TAMO;
    Actors[1].x = 560;
    Actors[1].y = 420;
    for (PopupSlot& popup : Popups) popup = PopupSlot{};
    SpawnPopup(POPUP_HIT, 0, 200, 200);
    StartFlash();
    Flashes[0].age = 30;
    StartCutIn(CUT_IN_RIVAL, 320, 240, 0);
    // Effects under the sprites (layer 1) and over them (layer 0); one
    // waiting (age -1 when drawn), one of another layer: neither is drawn.
    Effects[0] = EffectSlot{1, 0, EFFECT_BLAST, 0, 320, 240, 0, 1, 1};
    Effects[1] = EffectSlot{1, 0, EFFECT_GLOW, 1, 320, 240, 0, 1, 1};
    Effects[2] = EffectSlot{1, paused ? -1 : -2, EFFECT_BLAST, 0, 320, 240, 0, 1, 1};
    Effects[3] = EffectSlot{1, 0, EFFECT_BLAST, 2, 320, 240, 0, 1, 1};
    SpawnShot(121, 400, 300, 0, 0, 0, -1);  // a rival-sheet shot
    // Waiting: age -1 when drawn (an unpaused frame ages it first).
    SpawnShot(121, 450, 300, 0, 0, paused ? -1 : -2, -1);
    const int32_t inactive = SpawnShot(121, 500, 300, 0, 0, 0, -1);
    Shots[inactive].active = 2;
    Particles[4] = ParticleSlot{1, 31, 0, 200, 200, 0, 0, 0, 0, 0, 1, -0.02f, 1, 0};
    // A beam registered in the last frame: drawn under the menu, gone from
    // an unpaused frame, which empties the list before its update (no
    // emitter registers it again). A heavy shot above it, a delayed one not
    // drawn.
    RegisterBeam(BEAM_EXHAUST_B, 100, 100, 0, 0);
    SpawnHeavyShot(HEAVY_RIVAL2_MISSILE, 100, 100, 0, 0, 3, -1);
    SpawnHeavyShot(HEAVY_RIVAL2_MISSILE, 300, 100, 0, 0, -5, -1);
    // A conversation with its window open and both portraits shown; the
    // frame's own update may move them by a step.
    StartConversation(2);
    Conversation.page = 0;
    Conversation.pages[0].leftPortrait = 0;
    Conversation.pages[0].rightPortrait = 0;
    Conversation.rivalLayout = 1;
    Conversation.portraitAlpha[SIDE_LEFT] = 255;
    Conversation.portraitAlpha[SIDE_RIGHT] = 255;
    Conversation.openAmount = 1.0f;
    Conversation.openRate = 0.0f;
    if (paused) OpenPause();  // the pools stand still under the menu and are drawn
    SetSlowMotion(slowMotion);
    StagePhase = phase;
    GameState.GameStateTextures.clearColor = 0xFF102030u;
    kit.Record().draws.clear();
    kit.Record().renders.clear();
    RunFrame(kit);

    BusyFrame frame;
    std::vector<std::string>& layers = frame.layers;
    for (const KitDrawRecord& d : kit.Draws()) {
        const std::string layer = LayerOf(d);
        frame.shots += layer == "shots" ? 1 : 0;
        frame.heavyShots += layer == "heavy shots" ? 1 : 0;
        frame.enemies += layer.starts_with("enemies") ? 1 : 0;
        // The fixture's effects, at the centre (a running frame adds the
        // heavy shot's glows).
        const bool centred = d.dst.left + d.dst.right == 640 && d.dst.top + d.dst.bottom == 480;
        frame.effects += layer.starts_with("effects") && centred ? 1 : 0;
        if (layers.empty() || layers.back() != layer) layers.push_back(layer);
        if (d.op == KitDrawOp::ClearTarget) {
            EXPECT_EQ(d.color, 0xFF102030u);
        }
        // 2D from the flash on: no depth test, no fog.
        if (d.op == KitDrawOp::Draw && layer != "background") {
            EXPECT_FALSE(d.states.depthTest) << layer;
            EXPECT_FALSE(d.states.fog) << layer;
        }
    }
    return frame;
}

TEST(StageScene, DrawsItsLayersInOrder)
{
    struct Case {
        bool paused;
        uint8_t slowMotion;
        int32_t phase;
    };
    std::vector<Case> cases;
    for (bool paused : {false, true}) {
        for (uint8_t slowMotion : {0, 1}) {
            for (int32_t phase : {0, 6, 9, 13, 16}) cases.push_back(Case{paused, slowMotion, phase});
        }
    }
    for (const Case& c : cases) {
        const std::string name = std::string(c.paused ? "paused" : "running") + (c.slowMotion ? ", slow" : "") +
                                 ", phase " + std::to_string(c.phase);
        HeadlessKit kit;
        const BusyFrame frame = DrawBusyFrame(kit, c.paused, c.slowMotion, c.phase);
        std::vector<std::string> expected;
        // The copy takes the previous frame before the clear.
        if (c.slowMotion) expected.push_back("copy");
        // The background's lens flare over its 3D models.
        for (const char* layer : {"clear", "clear depth", "background", "flash", "cut-ins", "effects under",
                                  "enemies back", "enemies front", "actors over", "shots", "heroine", "particles"}) {
            expected.push_back(layer);
        }
        if (c.paused) expected.push_back("beams");
        expected.push_back("heavy shots");
        expected.push_back("effects over");
        expected.push_back("popups");
        // The conversation phases, paused or not.
        if (c.phase == 6 || c.phase == 9) {
            expected.push_back("portraits");
            expected.push_back("conversation window");
        }
        if (c.phase != 9 && c.phase != 13) expected.push_back("hud");
        // The afterimage lies over the HUD and under the fade.
        if (c.slowMotion) expected.push_back("afterimage");
        expected.push_back("fade");
        if (c.paused) expected.push_back("pause");  // above everything
        EXPECT_EQ(frame.layers, expected) << name;
        // The shots of age 0 only; the object with state 2 too, the one of
        // layer 2 never.
        EXPECT_EQ(frame.shots, 1) << name;
        EXPECT_EQ(frame.heavyShots, 1) << name;
        EXPECT_EQ(frame.enemies, 3) << name;
        EXPECT_EQ(frame.effects, 2) << name;  // layers 0 and 1, of age 0 or more
        // The background renders its models after the clears, before any
        // 2D draw.
        ASSERT_FALSE(kit.Record().renders.empty()) << name;
        for (const KitModelRender& render : kit.Record().renders) {
            EXPECT_EQ(render.drawsBefore, c.slowMotion ? 3u : 2u) << name;
        }
    }
}

TEST(StageScene, AfterimageOfThePreviousFrame)
{
    HeadlessKit kit;
    DrawBusyFrame(kit, false, 1, 0);
    const std::vector<KitDrawRecord>& draws = kit.Draws();
    ASSERT_FALSE(draws.empty());
    EXPECT_STREQ(draws[0].call, "CopyFromBackBuffer");
    EXPECT_EQ(draws[0].src, (KitRect{0, 0, 640, 480}));
    EXPECT_EQ(draws[0].x, 0);
    EXPECT_EQ(draws[0].y, 0);
    int afterimages = 0;
    for (const KitDrawRecord& d : draws) {
        if (d.name != "screen") continue;
        afterimages += 1;
        EXPECT_STREQ(d.call, "DrawRotate");
        EXPECT_EQ(d.dst, (KitRect{0, 0, 640, 480}));
        EXPECT_EQ(d.src, (KitRect{0, 0, 640, 480}));
        EXPECT_EQ(d.depth, 0.0f);
        EXPECT_EQ(d.angle, 0);
        EXPECT_EQ(d.color, 0xA0FFFFFFu);
        EXPECT_EQ(d.blend, KIT_BLEND_ALPHA);
        EXPECT_EQ(d.states.blendType, KIT_BLEND_ALPHA);
    }
    EXPECT_EQ(afterimages, 1);
}

// The stage draw changes no game state; with the menu open only the menu's
// alpha steps (it advances as it is drawn). The stage background of step 5
// advances itself in frames that ran an update chain (stage 1's draws no
// number). The HUD's pulses are drawing state, outside the hash.
TEST(StageDraw, ChangesNoStateButThePauseMenusAlpha)
{
    struct Case {
        const char* name;
        bool paused;
        uint8_t updateRan;
        const char* changed;  // the one part that changes, "" none
    };
    const Case cases[] = {
        {"after an update", false, 1, "scenery"},
        {"the frame the menu closed", false, 0, ""},
        {"paused", true, 0, "pause menu"},
    };
    for (const Case& c : cases) {
        HeadlessKit kit;
        DrawBusyFrame(kit, c.paused, 1, 0);
        StageUpdateRan = c.updateRan;
        PlayerState.lockTarget = 1000;
        Actors[0].active = 1;
        PlayerState.hyper = 2.5f;
        ComboTimer = 90;
        ComboDamage = 77;
        const std::vector<StateHashPart> before = HashStageStateParts();
        const uint64_t draws = RandomResultCount();
        const uint32_t random = RandomState();
        const float alpha = PauseState.alpha;
        kit.Record().draws.clear();
        StageDraw();
        EXPECT_GT(kit.Draws().size(), 500u) << "a busy frame";
        EXPECT_EQ(RandomResultCount(), draws) << c.name;
        EXPECT_EQ(RandomState(), random) << c.name;
        const std::vector<StateHashPart> after = HashStageStateParts();
        ASSERT_EQ(before.size(), after.size());
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(before[i].hash != after[i].hash, before[i].name == c.changed) << before[i].name << ", " << c.name;
        }
        EXPECT_EQ(PauseState.alpha, c.paused ? alpha + 0.02f : alpha) << c.name;
    }
}

// Only the background draws numbers, before the generator is locked for
// the 2D layers: stage 2's diving camera spawns two bubbles a frame, two
// draws each, in frames that ran an update chain.
TEST(StageDraw, OnlyTheBackgroundDrawsNumbers)
{
    for (uint8_t updateRan : {0, 1}) {
        HeadlessKit kit;
        StartStageDirect(kit, 1, MODE_PRACTICE);
        Stage2Scenery.cameraHeight = -50;
        Stage2Scenery.cameraTarget = -100;
        StageUpdateRan = updateRan;
        const uint64_t draws = RandomResultCount();
        StageDraw();
        EXPECT_EQ(RandomResultCount() - draws, updateRan ? 4u : 0u);
    }
}

TEST(StageDraw, FailedBeginSceneOnlyPresents)
{
    HeadlessKit kit;
    DrawBusyFrame(kit, true, 1, 0);
    kit.Video().SetBeginSceneFails(true);
    kit.Record().draws.clear();
    const int presents = kit.Record().presents;
    const float alpha = PauseState.alpha;
    const HudStateData hud = HudState;
    StageDraw();
    EXPECT_TRUE(kit.Draws().empty());
    EXPECT_EQ(kit.Record().presents, presents + 1);
    EXPECT_EQ(PauseState.alpha, alpha);  // the menu moves only when drawn
    EXPECT_EQ(HudState.lockPhase, hud.lockPhase);
}

TEST(StageScene, QuitRetryAndEnd)
{
    enum Ending { MENU, END_FLAG, DEATH };
    struct Case {
        const char* name;
        int32_t mode;
        int32_t stage;
        Ending ending;
        int cursorKey;  // MENU: the item beside continue
        int releasedAt;
        uint32_t scene;
        int32_t modeAfter;
        int32_t stageAfter;
    };
    // The menu's quit at frame 67 starts a 51-frame fade from frame 68; the
    // stage's script ends the closing phase in the frame the fade ends (the
    // last stage's too, from its opening). The heroine dying from frame 20
    // starts her fade at frame 120; it takes 101 frames.
    const Case cases[] = {
        {"practice quit", MODE_PRACTICE, 6, MENU, KIT_VK_LEFT, 68 + 50, SCENE_LOBBY, -21, 6},
        {"arcade quit", MODE_ARCADE, 6, MENU, KIT_VK_LEFT, 68 + 50, SCENE_LOBBY, -20, 6},
        {"replay quit", MODE_REPLAY, 6, MENU, KIT_VK_LEFT, 68 + 50, SCENE_LOBBY, -11, 6},
        {"practice quit, stage 3's script", MODE_PRACTICE, 2, MENU, KIT_VK_LEFT, 68 + 50, SCENE_LOBBY, -21, 2},
        {"replay quit, stage 2's script", MODE_REPLAY, 1, MENU, KIT_VK_LEFT, 68 + 50, SCENE_LOBBY, -11, 1},
        {"arcade retry", MODE_ARCADE, 3, MENU, KIT_VK_RIGHT, 68 + 50, SCENE_STAGE, MODE_ARCADE, 0},
        {"practice retry", MODE_PRACTICE, 3, MENU, KIT_VK_RIGHT, 68 + 50, SCENE_STAGE, MODE_PRACTICE, 3},
        {"practice end", MODE_PRACTICE, 4, END_FLAG, 0, 30, SCENE_RESULT, MODE_PRACTICE, 4},
        {"replay end", MODE_REPLAY, 4, END_FLAG, 0, 30, SCENE_RESULT, MODE_REPLAY, 4},
        {"arcade death", MODE_ARCADE, 1, DEATH, 0, 120 + 100, SCENE_RESULT, MODE_ARCADE, 1},
        {"practice death", MODE_PRACTICE, 1, DEATH, 0, 120 + 100, SCENE_RESULT, MODE_PRACTICE, 1},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        if (c.ending == MENU) {
            game.Hold(KIT_VK_I, 10, 11);
            game.Hold(c.cursorKey, 65, 66);
            game.Hold(KIT_VK_Z, 67, 68);
        }
        int releasedAt = -1;
        int32_t frameAtRelease = -1;
        uint32_t sceneAtRelease = 0;
        RunStage(game, 300, c.mode, c.stage, [&](int frame, HeadlessFrameInput&) {
            if (c.ending == END_FLAG && frame == 30) StageEndFlag = 1;
            if (c.ending == DEATH && frame == 20) {
                PlayerState.state = PLAYER_DYING;
                PlayerState.stateTimer = 0;
            }
            if (releasedAt < 0 && frame > 0 && SceneInitFlag == 1) {
                releasedAt = frame - 1;
                frameAtRelease = StageFrame;
                sceneAtRelease = CurrentScene;
                // Stop the next scene from running on (a retried stage would
                // start again, a result would move on): the test looks at
                // what the release left.
                CurrentScene = 99;
            }
        });
        EXPECT_EQ(releasedAt, c.releasedAt) << c.name;
        EXPECT_EQ(GameMode, c.modeAfter) << c.name;
        EXPECT_EQ(StageIndex, c.stageAfter) << c.name;
        EXPECT_EQ(sceneAtRelease, c.scene) << c.name;
        if (c.mode < 10) {
            EXPECT_EQ(frameAtRelease, static_cast<int32_t>(StageInputLog.size())) << c.name;
        } else {
            EXPECT_TRUE(StageInputLog.empty()) << c.name;
        }
    }
}

TEST(StageScene, RetryStartsTheStageAgain)
{
    HeadlessGame game;
    game.Hold(KIT_VK_I, 10, 11);
    game.Hold(KIT_VK_RIGHT, 65, 66);
    game.Hold(KIT_VK_Z, 67, 68);
    // A timeline that runs on: the stage-6 script keeps the waves' phase.
    StgWriter().Set(5, 0, "valid", 1).Set(5, 0, "delay", 5000).WriteTo(game.Folder());
    StageRunTrace trace = RunStage(game, 140, MODE_PRACTICE, 5);
    // Released at frame 118 (the stage-6 script ends the stage itself, a
    // frame before the runner's stand-in would); frame 119 runs the stage's
    // init again.
    EXPECT_EQ(trace.scene[118], SCENE_STAGE);
    EXPECT_EQ(trace.gameMode[118], MODE_PRACTICE);
    EXPECT_EQ(trace.words[118], 11);
    EXPECT_EQ(trace.words[119], 1);
    EXPECT_EQ(StageIndex, 5);
    EXPECT_EQ(StagePhase, 0);
    EXPECT_EQ(StageFrame, 140 - 119 + 1);
}

TEST(StageScene, RecordsOneWordPerLiveProcessedFrame)
{
    HeadlessGame game;
    game.Hold(KIT_VK_Z, 5, 8);
    game.Hold(KIT_VK_RIGHT, 6, 40);
    // Slow motion from frame 200 as a pattern sets it.
    StageRunTrace trace = RunStage(game, 300, MODE_ARCADE, 0, [](int frame, HeadlessFrameInput&) {
        if (frame == 200) {
            SetSlowMotion(1);
        }
    });
    ASSERT_EQ(StageInputLog.size(), static_cast<size_t>(StageFrame));
    EXPECT_EQ(StageInputLog[4], 0u);
    EXPECT_EQ(StageInputLog[5], uint32_t{KEY_PRESSED} << 8);
    EXPECT_EQ(StageInputLog[6], uint32_t{KEY_HELD} << 8 | uint32_t{KEY_PRESSED} << 6);
    EXPECT_EQ(StageInputLog[7], uint32_t{KEY_HELD} << 8 | uint32_t{KEY_HELD} << 6);
    // Live frames 200..299 in slow motion: 50 processed, 50 dropped.
    EXPECT_EQ(trace.words[299] - trace.words[199], 50);
    int presented = 0;
    for (int frame = 200; frame < 300; ++frame) presented += game.DrawsOfFrame(frame).empty() ? 0 : 1;
    EXPECT_EQ(presented, 50);
}

TEST(StageScene, PlaybackTakesOneWordPerFrameAndDropsNone)
{
    HeadlessGame game;
    ReplayBuffer = ReplayBufferData{};
    for (uint32_t i = 0; i < 300; ++i) ReplayBuffer.input[1].push_back(i % 4);  // Up cycles its states
    std::vector<int32_t> up;
    RunStage(game, 200, MODE_REPLAY, 1, [&](int frame, HeadlessFrameInput&) {
        if (frame == 100) {
            SetSlowMotion(1);
        }
        if (frame > 0) up.push_back(InputTable[INPUT_UP]);
    });
    EXPECT_EQ(StageFrame, 201);  // frames 0..200
    EXPECT_TRUE(StageInputLog.empty());
    for (int frame = 0; frame < 199; ++frame) EXPECT_EQ(up[static_cast<size_t>(frame)], frame % 4) << frame;
}

}  // namespace
