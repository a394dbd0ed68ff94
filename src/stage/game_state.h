// The stage variables, the game state object and the globals beside it.
// They live for the whole run; the stage start resets them.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/kit.h"

// Stages 1..7 are StageIndex 0..6.
constexpr int32_t STAGE_COUNT = 7;

enum GameModeValue : int32_t {
    MODE_ARCADE = 0,  // values 0..9 are live play
    MODE_PRACTICE = 1,
    MODE_REPLAY = 11,  // values from 10 up are playback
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
// SlowMotionCounter (the patterns reset it to 0 whenever they set or clear
// SlowMotion).
extern uint8_t SlowMotion;
extern int32_t SlowMotionCounter;

enum PauseMenuState : int32_t {
    PAUSE_SHOWN = 10,    // drawing in, then taking input once fully drawn
    PAUSE_CLOSING = 99,  // the wipe runs backwards
};

enum PauseCursor : int32_t { PAUSE_CURSOR_QUIT = 0, PAUSE_CURSOR_CONTINUE = 1, PAUSE_CURSOR_RETRY = 2 };

struct PauseStateData {
    int32_t PauseOpen = 0;  // 1 while the menu is open
    int32_t state = 0;      // PauseMenuState
    float alpha = 0;        // 0..1: how far the menu is drawn in
    float alphaStep = 0;    // +0.02 opening or shown, -0.02 closing
    int32_t cursor = 0;     // PauseCursor
};

extern PauseStateData PauseState;

// 1 while the current stage frame has run its update chain (it is neither
// paused nor the frame in which the pause menu closed); also 1 in phases 1
// and 12, whose chain is empty but which are unpaused frames of the stage.
// The stage backgrounds advance their scrolling and draw random numbers
// only then, so that live play and playback draw the same numbers whatever
// was paused.
extern uint8_t StageUpdateRan;
