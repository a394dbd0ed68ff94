// The determinism guard: a stage played live with scripted input, its input
// words saved as a replay file, loaded again and played back must go
// through exactly the same stage states, frame by frame.
#include "shell/replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "enemies/enemy_pool.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "stage/game_state.h"
#include "stage/lockon.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "support/headless_game.h"
#include "support/stage_start.h"
#include "support/state_hash.h"

namespace {

constexpr int kStageFrames = 2400;
constexpr int32_t kStage = 0;
const char* const kReplayPath = "replay\\nkrpl000.rpl";

// The stage state after each processed stage frame, by StageFrame.
using Trace = std::map<int32_t, std::vector<StateHashPart>>;

struct RunSetup {
    int32_t mode;
    int32_t weaponA;
    int32_t weaponB;
    int32_t option;
};

// Enters the stage scene straight from start-up, as the lobby would.
// Whatever a stage start keeps from an earlier stage (the popups) is
// cleared, so that every run of a test starts from the same world.
void StartRun(const RunSetup& setup)
{
    std::memset(Popups, 0, sizeof Popups);
    PlayerState.weaponA = setup.weaponA;
    PlayerState.weaponB = setup.weaponB;
    PlayerState.option = setup.option;
    EnterStage(kStage, setup.mode, DIFFICULTY_NORMAL);
}

// Lock-on targets, placed by the test before chosen stage frames in the
// same way in every run: three enemies that wander in and out of the lock
// box, so the list gains and loses entries while the heroine flies.
void PlaceTargets(int frame)
{
    if (frame % 150 != 1) return;
    const int step = frame / 150;
    const float spots[][2] = {{100, 100}, {600, 400}, {690, 240}, {320, 40}, {-50, 300}, {500, 200}, {320, 530}};
    for (int32_t slot = 0; slot < 3; ++slot) {
        EnemySlot& enemy = Enemies[slot * 7];
        const float* spot = spots[(step + 2 * slot) % std::size(spots)];
        enemy.state = (step + slot) % 5 == 4 ? ENEMY_STATE_FREE : ENEMY_STATE_ACTIVE;
        enemy.targetable = 1;
        enemy.x = spot[0];
        enemy.y = spot[1];
        enemy.prevX = spot[0];
        enemy.prevY = spot[1];
    }
}

// A fixed walk through the heroine's controls: arrows in every
// combination, dash taps and held boosts, lock-on picks and toggles,
// weapon presses and hyper presses, in segments of 10 to 60 frames.
void ScriptLiveInput(HeadlessGame& game)
{
    uint32_t seed = 20240601;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    // Per axis: one arrow, none, or (rarely) both.
    const int axes[2][2] = {{KIT_VK_LEFT, KIT_VK_RIGHT}, {KIT_VK_UP, KIT_VK_DOWN}};
    for (int start = 1; start < kStageFrames;) {
        const int length = 10 + static_cast<int>(next(51));
        for (const auto& axis : axes) {
            const uint32_t pick = next(8);  // 7: neither
            if (pick < 3 || pick == 6) game.Hold(axis[0], start, start + length);
            if ((pick >= 3 && pick < 6) || pick == 6) game.Hold(axis[1], start, start + length);
        }
        switch (next(8)) {
            case 0:  // dashes in a row
                for (int tap = start; tap < start + length - 1; tap += 6) game.Hold(KIT_VK_C, tap, tap + 1);
                break;
            case 1: game.Hold(KIT_VK_C, start, start + length); break;  // boost
            case 2: game.Hold(KIT_VK_A, start + 2, start + 4); break;   // nearest
            case 3: game.Hold(KIT_VK_S, start + 2, start + 4); break;   // farthest
            case 4:                                                     // toggle
                game.Hold(KIT_VK_A, start, start + 6);
                game.Hold(KIT_VK_S, start + 3, start + 6);
                break;
            case 5: game.Hold(KIT_VK_Z, start + 1, start + 3); break;
            case 6: game.Hold(KIT_VK_X, start + 1, start + length); break;
            default: game.Hold(KIT_VK_V, start + 1, start + 2); break;
        }
        start += length;
    }
}

// What the live run went through, to show the trace covers the controls.
struct Coverage {
    std::set<int32_t> states;
    std::set<int32_t> lockTargets;
    bool lockOff = false;
    float maxHeat = 0;
    float minX = 640;
    float maxX = 0;
};

Trace PlayLive(const RunSetup& setup, std::vector<uint8_t>& replayFile, Coverage& coverage)
{
    const uint32_t name[REPLAY_NAME_LENGTH] = {1, 2, 3, 4, 5, 6, 7, 8};
    Trace trace;
    HeadlessGame game;
    game.RecordFrames(0, 0);  // no draw records: the run is long
    ScriptLiveInput(game);
    game.OnFrame([&](int frame, HeadlessFrameInput&) {
        if (frame == 0) {
            StartRun(setup);
            return;
        }
        trace[StageFrame] = HashStageStateParts();
        const PlayerStateData& p = PlayerState;
        coverage.states.insert(p.state);
        coverage.lockTargets.insert(p.lockTarget);
        coverage.lockOff = coverage.lockOff || p.lockMode == 0;
        coverage.maxHeat = std::max(coverage.maxHeat, p.heat);
        if (p.state != PLAYER_ENTRY) {
            coverage.minX = std::min(coverage.minX, p.x);
            coverage.maxX = std::max(coverage.maxX, p.x);
        }
        if (frame == kStageFrames) {
            // What the result scene keeps of the stage, saved as the player
            // would save it.
            ClearReplayBuffer();
            ReplayBuffer.played[kStage] = 1;
            ReplayBuffer.weapons[kStage] = {GetWeaponIndex(setup.weaponA), GetWeaponIndex(setup.weaponB)};
            ReplayBuffer.option[kStage] = setup.option;
            ReplayBuffer.input[kStage] = StageInputLog;
            SaveReplay(0, name);
            return;
        }
        PlaceTargets(frame);
    });
    game.Run(kStageFrames + 1);
    replayFile = game.Folder().Read(kReplayPath);
    return trace;
}

Trace PlayBack(const std::vector<uint8_t>& replayFile, bool& loaded)
{
    Trace trace;
    ClearReplayBuffer();
    HeadlessGame game;
    game.RecordFrames(0, 0);
    game.WriteFile(kReplayPath, replayFile);
    game.OnFrame([&](int frame, HeadlessFrameInput&) {
        if (frame == 0) {
            loaded = LoadReplay(kReplayPath);
            const ReplayWeapons weapons = ReplayBuffer.weapons[kStage];
            StartRun({MODE_REPLAY, GetWeaponState(weapons.weaponA), GetWeaponState(weapons.weaponB),
                      ReplayBuffer.option[kStage]});
            return;
        }
        trace[StageFrame] = HashStageStateParts();
        if (frame < kStageFrames) PlaceTargets(frame);
    });
    game.Run(kStageFrames + 1);
    EXPECT_EQ(GameMode, MODE_REPLAY);
    EXPECT_TRUE(StageInputLog.empty());  // playback records nothing
    return trace;
}

// The first stage frame whose state differs, with the part that differs;
// 0 when the traces agree.
int32_t FirstDifference(const Trace& a, const Trace& b, std::string& part)
{
    for (const auto& [frame, parts] : a) {
        auto other = b.find(frame);
        if (other == b.end()) {
            part = "missing frame";
            return frame;
        }
        part = FirstDifferingPart(parts, other->second);
        if (!part.empty()) return frame;
    }
    return 0;
}

class Replay : public ::testing::Test {
protected:
    const RunSetup live_ = {MODE_PRACTICE, GetWeaponState(1), GetWeaponState(4), 2};  // beam rifle, vulcan
};

TEST_F(Replay, PlaybackRepeatsTheLiveStage)
{
    std::vector<uint8_t> replayFile;
    Coverage coverage;
    const Trace live = PlayLive(live_, replayFile, coverage);
    // ASSERT: the comparisons below need the whole live trace and its file.
    ASSERT_EQ(live.size(), static_cast<size_t>(kStageFrames));
    ASSERT_EQ(live.begin()->first, 1);
    ASSERT_EQ(replayFile.size() >= REPLAY_WORDS_OFFSET + 4u * kStageFrames, true);

    // The live run went through the heroine's controls.
    for (int32_t state : {PLAYER_ENTRY, PLAYER_FREE, PLAYER_DASH}) EXPECT_EQ(coverage.states.count(state), 1u) << state;
    EXPECT_GT(coverage.lockTargets.size(), 2u);
    EXPECT_TRUE(coverage.lockOff);
    EXPECT_GT(coverage.maxHeat, 1.0f);
    EXPECT_EQ(coverage.minX, 0.0f);  // she flew into both side edges
    EXPECT_EQ(coverage.maxX, 640.0f);

    bool loaded = false;
    const Trace playback = PlayBack(replayFile, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(playback.size(), live.size());
    std::string part;
    const int32_t frame = FirstDifference(live, playback, part);
    EXPECT_EQ(frame, 0) << "playback leaves the live stage at stage frame " << frame << " (" << part << ")";
}

TEST_F(Replay, OneChangedWordIsCaughtOnItsFrame)
{
    std::vector<uint8_t> replayFile;
    Coverage coverage;
    const Trace live = PlayLive(live_, replayFile, coverage);
    ASSERT_GE(replayFile.size(), REPLAY_WORDS_OFFSET + 4u * kStageFrames);

    // Word 900 is the input of stage frame 901: give it a dash press (or
    // take away the one it holds).
    constexpr int kWord = 900;
    uint8_t& cByte = replayFile[REPLAY_WORDS_OFFSET + 4 * kWord + 1];  // C: bits 12-13 of the word
    cByte = (cByte & 0x30) == 0x30 ? cByte & ~0x30 : cByte | 0x30;
    bool loaded = false;
    const Trace playback = PlayBack(replayFile, loaded);
    ASSERT_TRUE(loaded);
    std::string part;
    EXPECT_EQ(FirstDifference(live, playback, part), kWord + 1);
    EXPECT_EQ(part, "player");
}

}  // namespace
