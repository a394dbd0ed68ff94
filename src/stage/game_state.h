// The stage variables, the game state object and the globals beside it.
// They live for the whole run; the stage start resets them.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/kit.h"

// Stages 1..7 are StageIndex 0..6.
constexpr int32_t STAGE_COUNT = 7;

// GameMode: values 0..9 are live play, values from 10 up playback, and a
// negative value is one of the exit codes below while the stage is left.
enum GameModeValue : int32_t {
    MODE_ARCADE = 0,           // an arcade run: live input, recorded
    MODE_PRACTICE = 1,         // stage practice: live input, recorded
    MODE_FIRST_PLAYBACK = 10,  // the lowest playback value
    MODE_REPLAY = 11,          // replay playback
};

// The exit codes the pause menu stores in GameMode; StageRelease picks the
// next scene from them. Live play stores the base minus the mode (quit -20,
// retry -30); playback stores -GameMode for both.
enum StageExitCode : int32_t {
    EXIT_REPLAY_LEFT = -11,     // a replay quit or retried: back to its stage choice
    EXIT_ARCADE_QUIT = -20,     // to the lobby's menu; also the base of every quit code
    EXIT_PRACTICE_QUIT = -21,   // to the lobby's menu
    EXIT_ARCADE_RETRY = -30,    // the run again from the first stage; the base of every retry code
    EXIT_PRACTICE_RETRY = -31,  // the same stage again
};

// StagePhase: what the update chain of a stage frame runs (stage_scene)
// and where the stage scripts stand. 6..11 are conversations: only the
// heroine, the effect and shot pools and the conversation run.
enum StagePhaseValue : int32_t {
    STAGE_PHASE_WAVES = 0,           // the timeline spawns; full chain (stage 7: its opening set-up first)
    STAGE_PHASE_STILL_1 = 1,         // nothing is updated
    STAGE_PHASE_RIVAL = 2,           // the rival fight (stage 7: the scripted opening); full chain
    STAGE_PHASE_MIDBOSS = 3,         // stage 4: the mid-boss formation; stage 7: the last rival; full chain
    STAGE_PHASE_RIVAL_ENTRY = 4,     // waves over: the phase timer runs, then the rival enters; full chain
    STAGE_PHASE_RIVAL_DOWN = 5,      // the rival has fallen: wait, then fade out; full chain without hits
    STAGE_PHASE_BOSS_TALK = 6,       // the conversation before the fight (stage 7: conversation 8)
    STAGE_PHASE_MID_TALK = 7,        // the mid-stage conversation (stage 7: conversation 9)
    STAGE_PHASE_ENDING_TALK = 8,     // stage 7: conversation 10, then the ending starts
    STAGE_PHASE_OPENING_TALK = 9,    // stage 7: conversation 16; no pause
    STAGE_PHASE_ENDING_TALK_2 = 10,  // stage 7: conversation 18, set by the ending scenery; no pause
    STAGE_PHASE_ENDING_TALK_3 = 11,  // stage 7: conversation 17; no pause
    STAGE_PHASE_STILL_12 = 12,       // nothing is updated
    STAGE_PHASE_CLASH = 13,          // stage 7: the ending clash; full chain
    STAGE_PHASE_ENDING = 14,         // stage 7: the ending cinematic; full chain, no pause
    STAGE_PHASE_FINAL_FADE = 15,     // stage 7: the final fade; full chain, no pause
    STAGE_PHASE_16 = 16,             // no script sets it; full chain, no pause
    STAGE_PHASE_CLOSING = 17,        // fade-out, then the stage ends; the pause menu's quit and retry lead here
    STAGE_PHASE_COUNT = 18,
};

enum DifficultyValue : int32_t { DIFFICULTY_EASY = 0, DIFFICULTY_NORMAL = 1, DIFFICULTY_HARD = 2 };

extern int32_t Difficulty;       // 0 EASY, 1 NORMAL, 2 HARD
extern int32_t StageIndex;       // 0..6 for stages 1..7
extern int32_t StageEventFlags;  // bit set of the stage's scripted events
extern int32_t StagePhase;       // 0..17: picks the update chain
extern int32_t SpawnTimer;       // frames since the last timeline spawn
extern int32_t SpawnCursor;      // next spawn-timeline record
extern uint8_t StageEndFlag;     // 1 = leave the stage at the end of this frame
extern int32_t Score;
extern int32_t DisplayedScore;
extern int32_t GameMode;  // MODE_*; negative = exit code while leaving
extern int32_t ComboTimer;
extern int32_t ComboDamage;
extern int32_t MaxCombo;
extern int32_t StageFrame;  // input words recorded or played this stage

// GameMode 0..9: live input, recorded.
bool IsLivePlay();
// GameMode 10 and above: replay playback.
bool IsPlayback();

// One input word per live, unpaused, processed stage frame.
extern std::vector<uint32_t> StageInputLog;

// The stage's sprite sheets and screen copy: created by the stage's loading
// and released by the stage release, except where a member says otherwise.
struct GameStateTexturesData {
    KitTexture playerSheet;    // "player" of gf\player.dat
    KitTexture weaponASheet;   // the first weapon's sheet; the ending replaces it
    KitTexture weaponBSheet;   // the second weapon's sheet; the ending replaces it
    KitTexture effectSheet;    // "effect" of gf\system.dat
    KitTexture enemySheet;     // the stage's enemy sheet; scripts and patterns may replace it
    KitTexture rivalSheet;     // the stage rival's sheet; scripts and patterns may replace it
    KitTexture systemSheet;    // "System" of gf\system.dat
    KitTexture particleSheet;  // "perticle" of gf\system.dat
    KitTexture heroineCutIn;   // "cutin00" of gf\system.dat
    KitTexture rivalCutIn;     // "cutin01" of gf\system.dat
    KitTexture screenCopy;     // 1024 x 1024 screen texture: the slow-motion afterimage
    // The colour the stage draw clears to; set by the stage background, its
    // patterns and one actor, and by the lobby.
    uint32_t clearColor = 0;
};

struct GameStateData {
    // The camera of the current 3D scene: the stage background's, or the
    // lobby's while the lobby runs.
    KitCamera camera;
    GameStateTexturesData GameStateTextures;
};

extern GameStateData GameState;

// Frames counted while StageClockRunning is set (the result's time bonus).
extern int32_t StageClock;
extern uint8_t StageClockRunning;
// Enemies destroyed by the heroine's own shots this stage.
extern int32_t KillCount;
// 1 = slow motion: every second live frame is dropped, by the parity of
// SlowMotionCounter, which counts the stage frames while it is set (live,
// the dropped ones too). Set both through SetSlowMotion.
extern uint8_t SlowMotion;
extern int32_t SlowMotionCounter;

// Sets or clears slow motion and restarts its counter at 0, as the stage
// start and the patterns do whenever they change it.
void SetSlowMotion(uint8_t on);

// The stage start's reset of the stage variables: the timeline's counters,
// the end flag, the score, the frame count and the input log (its storage
// freed), the event flags, the clock, the kills and the combo. StageIndex,
// Difficulty, GameMode and StagePhase are not touched.
void ResetStageVariables();

// 1 while the current stage frame has run its update chain (it is neither
// paused nor the frame in which the pause menu closed); also 1 in phases 1
// and 12, whose chain is empty but which are unpaused frames of the stage.
// The stage backgrounds advance their scrolling and draw random numbers
// only then, so that live play and playback draw the same numbers whatever
// was paused.
extern uint8_t StageUpdateRan;
