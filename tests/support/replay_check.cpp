/*
 * Plays one stage twice, from scripted input and then from the replay file that run saved, and
 * compares the hashes of the stage state. Each run sets up its own headless game and does its work
 * in a frame callback: frame 0 starts the stage, later frames add to a trace keyed by StageFrame.
 * The live callback also fills the replay buffer and saves it; playback takes difficulty, weapons
 * and option from that file and not from the run. The stage state is global, so the runs must
 * follow one another.
 */
#include "support/replay_check.h"

#include <gtest/gtest.h>

#include "kit/kit.h"
#include "scripts/conversations.h"
#include "shell/replay.h"
#include "shell/scene.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/weapons/weapon_tables.h"
#include "support/stage_start.h"

const char* const REPLAY_CHECK_PATH = "replay\\nkrpl000.rpl";

namespace {

// Calls atStageFrame once for each new StageFrame value.
struct StageFrameWatch {
    int32_t last = -1;
    void Step(const ReplayRun& run)
    {
        // A kit frame that leaves StageFrame where it was does not call again. Starting from -1
        // lets a StageFrame of 0 count as new.
        if (StageFrame == last) return;
        last = StageFrame;
        if (run.atStageFrame) run.atStageFrame(StageFrame);
    }
};

// Whatever a stage start keeps from an earlier stage (the popups, the
// conversation) is cleared, so that both runs start from the same world.
void StartRun(const ReplayRun& run, int32_t mode, int32_t difficulty, int32_t weaponA, int32_t weaponB, int32_t option)
{
    ResetPopups();
    ResetConversation();
    // Set before EnterStage, which is handed only the stage, mode and difficulty.
    PlayerState.weaponA = weaponA;
    PlayerState.weaponB = weaponB;
    PlayerState.option = option;
    EnterStage(run.stage, mode, difficulty);
}

}  // namespace

ReplayPlay PlayLiveStage(const ReplayRun& run)
{
    const uint32_t name[REPLAY_NAME_LENGTH] = {1, 2, 3, 4, 5, 6, 7, 8};
    ReplayPlay play;
    HeadlessGame game;
    game.RecordFrames(0, 0);  // no draw records: the runs are long
    if (run.files) run.files(game.Folder());
    if (run.input) run.input(game);
    StageFrameWatch watch;
    bool goOn = false;       // into the scene after the stage
    int32_t afterStage = 0;  // kit frames run after the save
    game.OnFrame([&](int frame, HeadlessFrameInput& input) {
        if (frame == 0) {
            if (run.setUp) run.setUp();
            StartRun(run, run.mode, run.difficulty, run.weaponA, run.weaponB, run.option);
            return;
        }
        // Once the replay is saved nothing more is traced; the frames that follow only serve
        // onLiveFrame until the requested number has run.
        if (play.finished) {
            if (goOn && afterStage < run.afterStageFrames) {
                if (run.onLiveFrame) run.onLiveFrame(frame, input);
                afterStage += 1;
                if (afterStage == run.afterStageFrames) RequestExit();
            }
            return;
        }
        if (run.onLiveFrame) run.onLiveFrame(frame, input);
        watch.Step(run);
        play.kitFrames = frame;
        // Assigned, not inserted: when several kit frames share one StageFrame, the last state
        // seen replaces the earlier ones.
        play.trace[StageFrame] = HashStageStateParts();
        if (StageFrame == run.frames || (run.untilStageEnd && CurrentScene != SCENE_STAGE)) {
            // What the result scene keeps of the stage, saved as the player
            // would save it.
            play.finished = true;
            play.stageFrames = StageFrame;
            goOn = run.untilStageEnd && CurrentScene != SCENE_STAGE && run.afterStageFrames > 0;
            if (!goOn) RequestExit();
            ClearReplayBuffer();
            ReplayBuffer.played[run.stage] = 1;
            // The run holds weapons as action states, but the file holds indexes. Playback turns
            // them back with GetWeaponState.
            ReplayBuffer.weapons[run.stage] = {GetWeaponIndex(run.weaponA), GetWeaponIndex(run.weaponB)};
            ReplayBuffer.option[run.stage] = run.option;
            ReplayBuffer.input[run.stage] = StageInputLog;
            SaveReplay(0, name);
        }
    });
    // The default leaves room for dropped or paused frames: 600 stage frames allow 3 * 600 + 300 =
    // 2100 kit frames.
    game.Run(run.liveFrameLimit > 0 ? run.liveFrameLimit : 3 * run.frames + 300);
    if (play.finished) play.replayFile = game.Folder().Read(REPLAY_CHECK_PATH);
    play.draws = game.Draws();
    return play;
}

ReplayPlay PlayBackStage(const ReplayRun& run, const std::vector<uint8_t>& replayFile)
{
    ReplayPlay play;
    ClearReplayBuffer();
    HeadlessGame game;
    game.RecordFrames(0, 0);
    game.WriteFile(REPLAY_CHECK_PATH, replayFile);
    if (run.files) run.files(game.Folder());
    StageFrameWatch watch;
    bool loaded = false;
    bool stopped = false;
    game.OnFrame([&](int frame, HeadlessFrameInput&) {
        if (stopped) return;
        if (frame == 0) {
            if (run.setUp) run.setUp();
            loaded = LoadReplay(REPLAY_CHECK_PATH);
            // The lobby starts a replay with the header's difficulty.
            ReplayHeader header{};
            // The header follows the four-byte version word. A file too short to hold it leaves
            // the header zeroed instead of reading past the end.
            if (replayFile.size() >= static_cast<size_t>(REPLAY_WORDS_OFFSET)) {
                DecodeReplayHeader(replayFile.data() + 4, header);
            }
            const ReplayWeapons weapons = ReplayBuffer.weapons[run.stage];
            StartRun(run, MODE_REPLAY, header.difficulty, GetWeaponState(weapons.weaponA),
                     GetWeaponState(weapons.weaponB), ReplayBuffer.option[run.stage]);
            return;
        }
        watch.Step(run);
        play.kitFrames = frame;
        play.trace[StageFrame] = HashStageStateParts();
        if (run.playbackMayEndFirst && CurrentScene != SCENE_STAGE) {
            stopped = true;
            // Leaving the scene on the very last word still counts as a full playback, not as an
            // early release.
            play.releasedEarly = StageFrame < run.frames;
            RequestExit();
        }
    });
    // One frame more than the words, since frame 0 only starts the stage: 600 words take 601 kit
    // frames.
    game.Run(run.frames + 1);
    EXPECT_EQ(GameMode, MODE_REPLAY);
    EXPECT_TRUE(StageInputLog.empty()) << "playback records nothing";
    play.stageFrames = StageFrame;
    play.finished = loaded && (StageFrame == run.frames || play.releasedEarly);
    return play;
}

int32_t FirstDifference(const StageTrace& a, const StageTrace& b, std::string& part,
                        const std::set<std::string>& ignored)
{
    // Takes the parts by value, so dropping the ignored ones leaves both traces untouched.
    auto without = [&](std::vector<StateHashPart> parts) {
        std::erase_if(parts, [&](const StateHashPart& p) { return ignored.count(p.name) > 0; });
        return parts;
    };
    part.clear();
    // The map yields frames in ascending order, so the first mismatch is the earliest one. Only
    // the frames of a are walked; extra frames in b are not reported.
    for (const auto& [frame, parts] : a) {
        auto other = b.find(frame);
        if (other == b.end()) {
            part = "missing frame";
            return frame;
        }
        part = FirstDifferingPart(without(parts), without(other->second));
        if (!part.empty()) return frame;
    }
    return 0;
}

ReplayCheckResult CheckReplay(const ReplayRun& run, const std::set<std::string>& ignored)
{
    ReplayCheckResult result;
    result.live = PlayLiveStage(run);
    EXPECT_TRUE(result.live.finished) << "the live run did not reach stage frame " << run.frames;
    // Without a finished live run no file was read back, so there is nothing to play.
    if (!result.live.finished) return result;
    ReplayRun playback = run;
    // With untilStageEnd the stage may end below the limit: if it stops at 3200 of 5000 frames,
    // playback must aim for 3200.
    playback.frames = result.live.stageFrames;
    result.playback = PlayBackStage(playback, result.live.replayFile);
    EXPECT_TRUE(result.playback.finished) << "playback did not load or did not reach stage frame " << run.frames;
    result.firstDifference = FirstDifference(result.live.trace, result.playback.trace, result.part, ignored);
    return result;
}
