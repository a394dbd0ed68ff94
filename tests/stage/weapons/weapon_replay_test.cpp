// The milestone of stage play: six weapon pairs that together hold all
// twelve weapons, each flown in a long live stage by a scripted player who
// taps and holds the buttons, starts weapons with C held, chains the
// sword's swings at t = 9, dashes out of weapons and fires every hyper.
// Each run is saved as a replay file, played back, and compared frame by
// frame: every pool's state hash and the digest of the generator calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/weapons/weapon_tables.h"
#include "support/determinism_runs.h"
#include "support/headless_game.h"
#include "support/random_call_log.h"
#include "support/replay_check.h"
#include "support/stg_writer.h"
#include "support/temp_folder.h"

namespace {

// Arrows as a mask.
enum : int { ARROW_LEFT = 1, ARROW_RIGHT = 2, ARROW_UP = 4, ARROW_DOWN = 8 };

// One thing the scripted player does with a weapon; it starts from free
// flight or the dash and lasts until she is back in one of them.
struct BotMove {
    enum Kind {
        TAP,         // one press
        HOLD,        // the button held for `frames`
        DASH_START,  // C held for `frames`, the button pressed on its fourth frame
        COMBO,       // one press, then a press whenever a sword swing reaches t = 9
        HYPER,       // V (with X for weapon B) once the gauge holds 1
        CANCEL,      // one press, C pressed `frames` later
    } kind;
    bool x;      // weapon B's button, else weapon A's
    int frames;  //
    int arrows;  // held through the move, from a few frames before it
};

// The same plan for both weapons of every pair.
std::vector<BotMove> Plan()
{
    std::vector<BotMove> plan;
    for (bool x : {false, true}) {
        plan.push_back({BotMove::TAP, x, 0, 0});
        plan.push_back({BotMove::HOLD, x, 90, ARROW_UP});
        plan.push_back({BotMove::DASH_START, x, 60, ARROW_DOWN});
        plan.push_back({BotMove::COMBO, x, 0, ARROW_RIGHT});
        plan.push_back({BotMove::HYPER, x, 0, 0});
        plan.push_back({BotMove::CANCEL, x, 35, ARROW_LEFT});
        plan.push_back({BotMove::TAP, x, 0, ARROW_LEFT | ARROW_UP});
        plan.push_back({BotMove::HYPER, x, 0, ARROW_LEFT});
        plan.push_back({BotMove::HOLD, x, 40, ARROW_DOWN | ARROW_RIGHT});
    }
    return plan;
}

// Flights between the moves, in turn.
constexpr int kWander[] = {ARROW_RIGHT | ARROW_UP,  ARROW_LEFT, ARROW_DOWN, ARROW_UP | ARROW_LEFT, 0, ARROW_RIGHT,
                           ARROW_DOWN | ARROW_LEFT, ARROW_UP};
constexpr int kGapFrames = 14;
constexpr int kMoveTimeout = 400;

// Plays the plan live, reading the heroine's state as a player watches
// the screen; playback feeds the words it left.
class WeaponBot {
public:
    explicit WeaponBot(std::vector<BotMove> plan) : plan_(std::move(plan)) {}

    bool Done() const { return next_ >= plan_.size(); }
    const std::set<int32_t>& StatesSeen() const { return states_; }
    int TimedOut() const { return timedOut_; }

    void Frame(HeadlessFrameInput& input)
    {
        const PlayerStateData& p = PlayerState;
        states_.insert(p.state);
        input.keys = {};
        const bool idle = p.state == PLAYER_FREE || p.state == PLAYER_DASH;
        if (Done()) {
            SetArrows(input, kWander[(frame_++ / 30) % std::size(kWander)]);
            return;
        }
        const BotMove& move = plan_[next_];
        if (!running_) {
            // Between moves: wander, then take the move's arrows so that
            // they are held since an earlier frame when it starts.
            ++gap_;
            const bool ready = gap_ >= kGapFrames && idle &&
                               (move.kind != BotMove::HYPER || (p.hyper >= 1.0f && p.invulnerability < 70));
            SetArrows(input, gap_ + 4 >= kGapFrames ? move.arrows : kWander[next_ % std::size(kWander)]);
            if (gap_ == 3 && next_ % 5 == 1) input.keys[KIT_VK_A] = true;  // the nearest target
            if (gap_ == 3 && next_ % 5 == 3) input.keys[KIT_VK_S] = true;  // the farthest
            if (!ready) return;
            running_ = true;
            left_ = false;
            f_ = 0;
        }
        SetArrows(input, move.arrows);
        const int button = move.x ? KIT_VK_X : KIT_VK_Z;
        switch (move.kind) {
            case BotMove::TAP: input.keys[button] = f_ == 0; break;
            case BotMove::HOLD: input.keys[button] = f_ < move.frames; break;
            case BotMove::DASH_START:
                input.keys[KIT_VK_C] = f_ < move.frames;
                input.keys[button] = f_ == 3;
                break;
            case BotMove::COMBO: {
                const bool swingAtNine =
                    (p.state == PLAYER_SWORD || p.state == PLAYER_SWORD_COMBO2) && p.stateTimer == 9;
                input.keys[button] = f_ == 0 || (swingAtNine && !lastButton_);
                break;
            }
            case BotMove::HYPER:
                input.keys[KIT_VK_V] = f_ == 0;
                input.keys[KIT_VK_X] = f_ == 0 && move.x;
                break;
            case BotMove::CANCEL:
                input.keys[button] = f_ == 0;
                input.keys[KIT_VK_C] = f_ == move.frames;
                break;
        }
        lastButton_ = input.keys[button];
        if (f_ > 0 && !idle) left_ = true;
        ++f_;
        const bool finished = f_ > 4 && left_ && idle && !input.keys[KIT_VK_C];
        if (finished || f_ > kMoveTimeout) {
            timedOut_ += finished ? 0 : 1;
            running_ = false;
            gap_ = 0;
            ++next_;
        }
    }

private:
    static void SetArrows(HeadlessFrameInput& input, int arrows)
    {
        input.keys[KIT_VK_LEFT] = (arrows & ARROW_LEFT) != 0;
        input.keys[KIT_VK_RIGHT] = (arrows & ARROW_RIGHT) != 0;
        input.keys[KIT_VK_UP] = (arrows & ARROW_UP) != 0;
        input.keys[KIT_VK_DOWN] = (arrows & ARROW_DOWN) != 0;
    }

    std::vector<BotMove> plan_;
    size_t next_ = 0;
    bool running_ = false;
    bool left_ = false;  // she left free flight during the move
    bool lastButton_ = false;
    int f_ = 0;
    int gap_ = 0;
    int frame_ = 0;
    int timedOut_ = 0;
    std::set<int32_t> states_;
};

struct WeaponPair {
    const char* name;
    int32_t weaponA;  // WeaponIndex
    int32_t weaponB;
    std::vector<int32_t> states;  // every state of both weapons
};

const WeaponPair Pairs[] = {
    {"RifleAndSword",
     1,
     12,
     {PLAYER_BEAM_RIFLE, PLAYER_BEAM_RIFLE_HYPER, PLAYER_BEAM_RIFLE_FOLLOW, PLAYER_SWORD, PLAYER_SWORD_HYPER,
      PLAYER_SWORD_COMBO2, PLAYER_SWORD_COMBO3, PLAYER_SWORD_ALT}},
    {"SpreadAndVulcan",
     6,
     4,
     {PLAYER_SPREAD, PLAYER_SPREAD_HYPER, PLAYER_SPREAD_FOLLOW, PLAYER_VULCAN, PLAYER_VULCAN_HYPER}},
    {"HyperRifleAndBlade",
     7,
     15,
     {PLAYER_HYPER_RIFLE, PLAYER_HYPER_RIFLE_HYPER, PLAYER_HYPER_RIFLE_FOLLOW, PLAYER_BLADE, PLAYER_BLADE_HYPER}},
    {"HighmatAndMissile", 8, 9, {PLAYER_HIGHMAT, PLAYER_HIGHMAT_HYPER, PLAYER_MISSILE, PLAYER_MISSILE_HYPER}},
    {"BeamBazookaAndTrap", 5, 11, {PLAYER_BEAM_BAZOOKA, PLAYER_BEAM_BAZOOKA_HYPER, PLAYER_TRAP, PLAYER_TRAP_HYPER}},
    {"BazookaAndFlame", 3, 10, {PLAYER_BAZOOKA, PLAYER_BAZOOKA_HYPER, PLAYER_FLAME, PLAYER_FLAME_HYPER}},
};

// The plans take 1100 to 1800 stage frames.
constexpr int32_t kStageFrames = 2000;

class WeaponReplay : public ::testing::TestWithParam<WeaponPair> {};

TEST_P(WeaponReplay, PlaybackRepeatsEveryWeaponAndHyper)
{
    const WeaponPair& pair = GetParam();
    // Stage 2 and its block of the fixture, its ninth record due long after
    // the run (a delay of 10000 or more would wait for an empty field): the
    // spawn cursor never passes 8, so the stage script neither starts the
    // mid conversation nor ends the waves, and nothing stops the plan.
    StgWriter stages = ScriptedRunStages();
    stages.Set(1, 8, "delay", 9000);
    const std::vector<uint8_t> stageData = stages.Bytes();
    WeaponBot bot(Plan());
    RandomCallLog log(false);
    // The generator calls of each stage frame, in live play and playback.
    std::map<int32_t, RandomCallDigest> liveCalls;
    std::map<int32_t, RandomCallDigest> playbackCalls;
    std::map<int32_t, RandomCallDigest>* calls = &liveCalls;

    ReplayRun run;
    run.stage = 1;
    run.mode = MODE_PRACTICE;
    run.weaponA = GetWeaponState(pair.weaponA);
    run.weaponB = GetWeaponState(pair.weaponB);
    run.frames = kStageFrames;
    run.files = [&stageData](TempFolder& folder) { folder.Write("stg.dat", stageData); };
    run.setUp = [&] {
        SetScriptedRunTables();
        log.Clear();
    };
    run.atStageFrame = [&](int32_t stageFrame) {
        (*calls)[stageFrame] = log.TakeDigest();
        // The gauge is topped up here rather than by hits on targets.
        if (stageFrame % 150 == 0) PlayerState.hyper = 3.0f;
    };
    int32_t framesOffTheWaves = 0;
    run.onLiveFrame = [&](int, HeadlessFrameInput& input) {
        framesOffTheWaves += StagePhase != STAGE_PHASE_WAVES;
        bot.Frame(input);
    };

    const ReplayPlay live = PlayLiveStage(run);
    // ASSERT: the playback and the comparisons need the whole live run.
    ASSERT_TRUE(live.finished);
    ASSERT_EQ(live.trace.size(), static_cast<size_t>(kStageFrames));
    calls = &playbackCalls;
    const ReplayPlay playback = PlayBackStage(run, live.replayFile);
    ASSERT_TRUE(playback.finished);

    // The live run went through the whole plan and every state of the pair.
    EXPECT_EQ(framesOffTheWaves, 0) << "the stage script left the waves";
    EXPECT_TRUE(bot.Done());
    EXPECT_EQ(bot.TimedOut(), 0);
    for (int32_t state : pair.states) EXPECT_EQ(bot.StatesSeen().count(state), 1u) << pair.name << ": state " << state;

    std::string part;
    const int32_t frame = FirstDifference(live.trace, playback.trace, part);
    EXPECT_EQ(frame, 0) << "playback leaves the live stage at stage frame " << frame << " (" << part << ")";
    ASSERT_EQ(liveCalls.size(), static_cast<size_t>(kStageFrames));
    ASSERT_EQ(playbackCalls.size(), liveCalls.size());
    uint64_t total = 0;
    for (const auto& [stageFrame, digest] : liveCalls) {
        total += digest.count;
        const RandomCallDigest& other = playbackCalls[stageFrame];
        ASSERT_EQ(other, digest) << "the generator calls of stage frame " << stageFrame << " differ: " << digest.count
                                 << " calls live, " << other.count << " in playback";
    }
    EXPECT_GT(total, 40u) << "the digests hold the weapons' own draws and their spawners'";
}

INSTANTIATE_TEST_SUITE_P(Milestone, WeaponReplay, ::testing::ValuesIn(Pairs),
                         [](const ::testing::TestParamInfo<WeaponPair>& info) { return info.param.name; });

}  // namespace
