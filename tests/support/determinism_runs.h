// The scripted runs of the cross-build determinism check: each boots the
// game headless over a fixture stg.dat, flies a stage live with scripted
// input, saves the replay, plays it back and checks that playback goes
// through the live states (tests/support/replay_check). The trace of a run
// (the state hash by part and the generator state after every stage frame,
// the input words, the replay file's bytes) must be the same, line for
// line, in every build:
// scripts/determinism.sh builds tools/determinism in several compilers and
// optimisation levels and compares the traces.
//
// The state hash is HashStageStateParts: a pool or stage variable that
// joins it joins the traces. A new run is one more row of ScriptedRuns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/stg_writer.h"

// A pause of live play: F2 opens the menu on kit frame `open`; X closes it
// on kit frame `close`, which must leave room for its slide-in.
struct ScriptedPause {
    int open;
    int close;
};

struct ScriptedRun {
    const char* name;  // one word: it starts the run's trace lines
    int32_t stage;     // StageIndex: block of the fixture stg.dat
    int32_t mode;      // a live GameModeValue
    int32_t difficulty;
    int32_t weaponA;  // WeaponIndex of Z
    int32_t weaponB;  // WeaponIndex of X
    int32_t option;
    int32_t stageFrames;  // stage frames flown live, then played back
    uint32_t inputSeed;   // seeds the walk through the controls
    std::vector<ScriptedPause> pauses;
    // Called once per stage frame before the frame's state is traced, in
    // live play and in playback alike: spawns what nothing in the game
    // spawns yet, or fills what nothing fills yet (none: nullptr). It must
    // act on the stage frame alone.
    void (*spawns)(int32_t stageFrame);
};

// A fixed schedule of energy shots of both sides: ring emitters, rebounds,
// random turns and spins, mines, trails and their particles.
void SpawnShotSchedule(int32_t stageFrame);

// The same, and the fixed schedule of heavy shots of the end-to-end replay
// tests (support/heavy_shot_schedule): carriers, mines, traps, pods,
// crawlers, splitters and the beams they register.
void SpawnShotAndHeavyShotSchedules(int32_t stageFrame);

// Fills the hyper gauge every 150 stage frames, so that the V presses of
// the walk fire the hypers.
void TopUpHyperGauge(int32_t stageFrame);

// The runs of the check, in trace order.
const std::vector<ScriptedRun>& ScriptedRuns();

// The fixture's sprite, body and motion tables (multi-part bodies, a solid
// body of every solid type) and its stg.dat image, whose stage blocks 0
// and 1 hold moving solids and waves of lock-on targets. The writer, for
// a test that alters a record before it writes the file.
void SetScriptedRunTables();
StgWriter ScriptedRunStages();
std::vector<uint8_t> ScriptedRunStageData();

// Plays one run live and back and appends its trace lines to `lines`.
// Returns false, with the reason in `error`, when playback leaves the live
// states or the run no longer covers what it is meant to.
bool TraceScriptedRun(const ScriptedRun& run, std::vector<std::string>& lines, std::string& error);

// Where two traces part: "" when they are the same, otherwise the first
// line that differs told as run, frame and part (or input word, or replay
// file offset).
std::string FirstTraceDifference(const std::vector<std::string>& a, const std::vector<std::string>& b);
