// The end-to-end determinism check: a stage played live with scripted
// input, its input words saved as a replay file the way the result scene
// saves them, the file loaded again and played back, and the stage state
// compared frame by frame, part by part. Generic over the stage, the mode,
// the weapons and option, the input script and the number of frames.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/headless/headless.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "support/headless_game.h"
#include "support/state_hash.h"
#include "support/temp_folder.h"

// The stage state after each processed stage frame, by StageFrame. Frames
// that process nothing (dropped in slow motion, paused) leave the state of
// the processed frame before them.
using StageTrace = std::map<int32_t, std::vector<StateHashPart>>;

struct ReplayRun {
    int32_t stage = 0;                       // StageIndex
    int32_t mode = MODE_PRACTICE;            // the live mode
    int32_t difficulty = DIFFICULTY_NORMAL;  // saved in the file; playback takes it from there
    int32_t weaponA = WEAPON_BEAM_RIFLE;     // action states
    int32_t weaponB = WEAPON_BAZOOKA;
    int32_t option = 0;
    int32_t frames = 600;  // stage frames played live, then saved and played back
    // Live: saved once the stage has released itself (its scene left), at
    // most `frames` stage frames in; playback then plays the stage frames
    // the live run played.
    bool untilStageEnd = false;
    // With untilStageEnd, once the stage has released itself: kit frames
    // the live run goes on in the scene that follows, after the replay is
    // saved (onLiveFrame still sees each of them); 0 exits at once.
    int32_t afterStageFrames = 0;
    int32_t liveFrameLimit = 0;  // kit frames the live run may take; 0 = 3 * frames + 300
    // Playback may release the stage before the live run's last word (the
    // last stage plays no ending back): it then stops there, finished.
    bool playbackMayEndFirst = false;
    // Files both runs find in the program folder (stg.dat, archives).
    std::function<void(TempFolder&)> files;
    // The live input: keys held by kit frame on the runner (which records
    // no draws unless this asks for them with RecordFrames).
    std::function<void(HeadlessGame&)> input;
    // Once in both runs, after start-up and before the stage starts (the
    // tests' sprite tables, say).
    std::function<void()> setUp;
    // In both runs, once when StageFrame first reaches each value, before
    // the next stage frame runs: what the test plays in place of a pattern
    // (slow motion, say). It must act on StageFrame alone.
    std::function<void(int32_t stageFrame)> atStageFrame;
    // Live only, before every kit frame after the first: may change the
    // frame's keys (a pause) and look at the state.
    std::function<void(int kitFrame, HeadlessFrameInput& input)> onLiveFrame;
};

struct ReplayPlay {
    StageTrace trace;
    int kitFrames = 0;                 // kit frames the stage ran (the start-up frame not counted)
    bool finished = false;             // live: saved after `frames` words; playback: loaded and played `frames` words
    int32_t stageFrames = 0;           // live: the words saved; playback: the words played
    bool releasedEarly = false;        // playback: the stage released itself before the last word
    std::vector<uint8_t> replayFile;   // live: the file saved
    std::vector<KitDrawRecord> draws;  // live: the draws of the frames the input asked to record
};

// The game path the live run saves to and playback loads from.
extern const char* const REPLAY_CHECK_PATH;

ReplayPlay PlayLiveStage(const ReplayRun& run);
// Plays the stage back from `replayFile` for exactly frames + 1 kit
// frames (the first starts the stage): playback drops no frame, so every
// frame takes one word.
ReplayPlay PlayBackStage(const ReplayRun& run, const std::vector<uint8_t>& replayFile);

// The first stage frame at which the traces differ, with the part that
// differs first ("missing frame" when b lacks a frame of a); 0 when they
// agree. Parts named in `ignored` are not compared.
int32_t FirstDifference(const StageTrace& a, const StageTrace& b, std::string& part,
                        const std::set<std::string>& ignored = {});

struct ReplayCheckResult {
    ReplayPlay live;
    ReplayPlay playback;
    int32_t firstDifference = 0;  // stage frame; 0 = none
    std::string part;             // the part that differs there
};

// Live, save, load, playback and the comparison.
ReplayCheckResult CheckReplay(const ReplayRun& run, const std::set<std::string>& ignored = {});
