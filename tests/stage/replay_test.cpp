// The determinism guard: a stage played live with scripted input, its input
// words saved as a replay file, loaded again and played back must go
// through exactly the same stage states, frame by frame.
#include "shell/replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "enemies/enemy_pool.h"
#include "enemies/sprites.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "stage/game_state.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/shots/energy_shots.h"
#include "support/headless_game.h"
#include "support/stage_start.h"
#include "support/state_hash.h"
#include "support/stg_writer.h"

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

// The test's own sprite tables: body 1 a two-part target aimed at by its
// second part, body 2 a solid box of half side 30.
constexpr float kBoxHalf = 30;

void SetTables()
{
    std::memset(SpriteDefs, 0, sizeof SpriteDefs);
    std::memset(BodyDefs, 0, sizeof BodyDefs);
    std::memset(MotionDefs, 0, sizeof MotionDefs);
    for (BodyDef& body : BodyDefs) {
        for (int32_t& sprite : body.sprite) sprite = -1;
    }
    SpriteDefs[1] = SpriteDef{0, 0, 40, 20, 1, 1, {0, 0}, {0, 0}, {10, 10, 0}, 0, SOLID_NONE, 1};
    SpriteDefs[2] = SpriteDef{0, 40, 20, 20, 1, 1, {0, -5}, {0, 10}, {5, 5, 0}, 0, SOLID_NONE, 0};
    SpriteDefs[3] = SpriteDef{0, 60, 60, 60, 1, 1, {0, 0}, {0, 0}, {30, 30, 0}, kBoxHalf, SOLID_BOX, 0};
    BodyDefs[1].sprite[0] = 1;
    BodyDefs[1].parent[0] = -1;
    BodyDefs[1].sprite[1] = 2;
    BodyDefs[1].parent[1] = 0;
    BodyDefs[1].aimPoint[1] = 1;
    BodyDefs[2].sprite[0] = 3;
    BodyDefs[2].parent[0] = -1;
    MotionDefs[1].frames = 30;
    MotionDefs[1].loop = 1;
    MotionDefs[1].keyTime[1] = 15;
    MotionDefs[1].keyTime[2] = 30;
    MotionDefs[1].keyAngle[1][1] = 1.0f;
}

// A solid box drifting slowly left through the middle of the field for the
// whole stage, and a target every 150 frames from alternating sides that
// chases the heroine or sweeps across for 400 frames, so the lock list
// gains and loses entries while she flies.
StgWriter StageData()
{
    StgWriter stg;
    stg.Set(0, 0, "valid", 1).Set(0, 0, "hp", 20000).Set(0, 0, "x", 560).Set(0, 0, "y", 240);
    stg.Set(0, 0, "duration[0]", 10000).Set(0, 0, "body[0]", 2).Set(0, 0, "motion[0]", 1);
    stg.Set(0, 0, "startSpeed[0]", 0.1).Set(0, 0, "startHeading[0]", 3.1415927);
    const double starts[][2] = {{660, 100}, {-20, 380}, {320, -30}, {600, 500}, {100, -20}};
    for (int r = 1; r <= 15; ++r) {
        const double* start = starts[r % 5];
        stg.Set(0, r, "valid", 1).Set(0, r, "delay", 150).Set(0, r, "hp", 10);
        stg.Set(0, r, "x", start[0]).Set(0, r, "y", start[1]);
        stg.Set(0, r, "duration[0]", 400).Set(0, r, "body[0]", 1).Set(0, r, "motion[0]", 1);
        stg.Set(0, r, "movementMode[0]", r % 2 == 0 ? MOVEMENT_CHASE : MOVEMENT_FREE);
        stg.Set(0, r, "startSpeed[0]", 1.5).Set(0, r, "headingRate[0]", r % 2 == 0 ? 0.03 : 0.004);
        stg.Set(0, r, "startHeading[0]", std::atan2(240 - start[1], 320 - start[0]) + (start[0] < 320 ? 0 : 6.2831853));
    }
    return stg;
}

// Whether the heroine rests on an edge of the box, where a push-out puts her.
bool OnBoxEdge(const EnemySlot& box)
{
    const double dx = static_cast<double>(PlayerState.x) - box.x;
    const double dy = static_cast<double>(PlayerState.y) - box.y;
    const double edge = kBoxHalf + 0.1f;
    const bool alongX = std::fabs(dy) <= kBoxHalf && std::fabs(std::fabs(dx) - edge) < 1e-3;
    const bool alongY = std::fabs(dx) <= kBoxHalf && std::fabs(std::fabs(dy) - edge) < 1e-3;
    return alongX || alongY;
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

// Nothing in the game fires yet: the test spawns shots of both sides on a
// fixed schedule keyed on StageFrame, once per value (frames under the pause
// menu repeat a value), before the frame's state is hashed, so that live
// play and playback spawn the same shots into the same states. Ring
// emitters, rebounds, homing, random angles, trails and muzzle particles.
struct ShotSchedule {
    int32_t lastFrame = -1;
    std::set<int32_t> typesSeen;  // of active shots, after any frame
    int maxShots = 0;
    int maxParticles = 0;

    void Run()
    {
        if (StageFrame == lastFrame) return;
        lastFrame = StageFrame;
        const int32_t f = StageFrame;
        const float heroineX = PlayerState.x;
        const float heroineY = PlayerState.y;
        if (f % 240 == 10) SpawnShot(440, 320, 200, 0, 0, 0, -1);
        if (f % 90 == 20) {
            for (float angle : {0.5f, 2.4f, -2.3f}) SpawnShot(200, 320, 240, angle + 0.01f * (f % 7), 0, 0, -1);
        }
        if (f % 60 == 30) SpawnShot(70, 600, 60 + f % 360, 3.0f, 0, 0, -1);
        if (f % 100 == 40) {
            SpawnShot(151, 200, 300, 0, 0, 0, -1);
            SpawnShot(354, 450, 120, 0, 0, 0, -1);
            SpawnShot(400, 620, 240, 3.1f, 0, -5, -1);
            SpawnShot(413, 0, heroineY, 0, -2, 0, -1);
        }
        if (f % 15 == 0) {
            SpawnShot(SHOT_SPREAD, heroineX, heroineY, 0, -1, 0, -1);
            SpawnShot(55, 640, 100 + f % 280, 3.14f, 0, 0, -1);
            SpawnShot(121, 500, 400, 3.5f, 0, 0, -1);
            SpawnShot(150, 620, 240, 3.0f, 0, -3, -1);
        }
        if (f % 200 == 50) {
            SpawnShot(420, 640, 120, 2.8f, 0, 0, -1);
            SpawnShot(434, 640, 360, 3.3f, 0, 0, -1);
            SpawnShot(431, 300, 80, 0, 0, 0, -1);
            SpawnShot(120, 500, 240, 3.14f, 0, 0, -1);
        }
        if (f % 45 == 5) SpawnShot(SHOT_BEAM_RIFLE_BAR, heroineX, heroineY, 0, -1, 0, -1);
    }

    // After the frame's hash: what the pools hold.
    void Observe()
    {
        int shots = 0;
        for (const ShotSlot& shot : Shots) {
            if (shot.active != 1) continue;
            shots += 1;
            typesSeen.insert(shot.type);
        }
        int particles = 0;
        for (const ParticleSlot& particle : Particles) particles += particle.active == 1 ? 1 : 0;
        maxShots = std::max(maxShots, shots);
        maxParticles = std::max(maxParticles, particles);
    }
};

// What the live run went through, to show the trace covers the controls.
struct Coverage {
    ShotSchedule shots;
    std::set<int32_t> states;
    int lockPicks = 0;  // frames that changed the locked target
    int32_t lastLock = -1;
    bool lockOff = false;
    float maxHeat = 0;
    float minX = 640;
    float maxX = 0;
    int framesOnBoxEdge = 0;
};

// A pause of live play: F2 opens the menu on frame `open`; the menu takes
// no keys until X closes it on frame `close` (after its slide-in).
struct PauseWindow {
    int open;
    int close;
};

// Frames a pause adds to the run: the menu's slide-in, the wait and its
// slide-out, with room to spare.
constexpr int kFramesPerPause = 250;

Trace PlayLive(const RunSetup& setup, std::vector<uint8_t>& replayFile, Coverage& coverage,
               const std::vector<PauseWindow>& pauses = {})
{
    const uint32_t name[REPLAY_NAME_LENGTH] = {1, 2, 3, 4, 5, 6, 7, 8};
    Trace trace;
    HeadlessGame game;
    game.RecordFrames(0, 0);  // no draw records: the run is long
    StageData().WriteTo(game.Folder());
    ScriptLiveInput(game);
    bool saved = false;
    game.OnFrame([&](int frame, HeadlessFrameInput& input) {
        if (frame == 0) {
            SetTables();
            StartRun(setup);
            return;
        }
        for (const PauseWindow& pause : pauses) {
            if (frame == pause.open) input.keys[KIT_VK_F2] = true;
            if (frame > pause.open && frame <= pause.close) {
                input.keys = {};
                input.keys[KIT_VK_X] = frame == pause.close;
            }
        }
        if (saved) return;
        coverage.shots.Run();
        // Frames under the pause menu run no update: they leave the state of
        // the processed frame before them (the menu's own aside).
        trace[StageFrame] = HashStageStateParts();
        coverage.shots.Observe();
        const PlayerStateData& p = PlayerState;
        coverage.states.insert(p.state);
        if (p.lockTarget != coverage.lastLock && p.lockTarget >= 0) coverage.lockPicks += 1;
        coverage.lastLock = p.lockTarget;
        coverage.lockOff = coverage.lockOff || p.lockMode == 0;
        coverage.maxHeat = std::max(coverage.maxHeat, p.heat);
        if (p.state != PLAYER_ENTRY) {
            coverage.minX = std::min(coverage.minX, p.x);
            coverage.maxX = std::max(coverage.maxX, p.x);
        }
        if (Enemies[0].state == ENEMY_STATE_ACTIVE && Enemies[0].type == 0 && OnBoxEdge(Enemies[0])) {
            coverage.framesOnBoxEdge += 1;
        }
        if (StageFrame == kStageFrames) {
            // What the result scene keeps of the stage, saved as the player
            // would save it.
            saved = true;
            RequestExit();
            ClearReplayBuffer();
            ReplayBuffer.played[kStage] = 1;
            ReplayBuffer.weapons[kStage] = {GetWeaponIndex(setup.weaponA), GetWeaponIndex(setup.weaponB)};
            ReplayBuffer.option[kStage] = setup.option;
            ReplayBuffer.input[kStage] = StageInputLog;
            SaveReplay(0, name);
        }
    });
    game.Run(kStageFrames + 1 + kFramesPerPause * static_cast<int>(pauses.size()));
    EXPECT_TRUE(saved);
    replayFile = game.Folder().Read(kReplayPath);
    return trace;
}

Trace PlayBack(const std::vector<uint8_t>& replayFile, bool& loaded)
{
    Trace trace;
    ShotSchedule shots;
    ClearReplayBuffer();
    HeadlessGame game;
    game.RecordFrames(0, 0);
    game.WriteFile(kReplayPath, replayFile);
    StageData().WriteTo(game.Folder());
    game.OnFrame([&](int frame, HeadlessFrameInput&) {
        if (frame == 0) {
            SetTables();
            loaded = LoadReplay(kReplayPath);
            const ReplayWeapons weapons = ReplayBuffer.weapons[kStage];
            StartRun({MODE_REPLAY, GetWeaponState(weapons.weaponA), GetWeaponState(weapons.weaponB),
                      ReplayBuffer.option[kStage]});
            return;
        }
        shots.Run();
        trace[StageFrame] = HashStageStateParts();
    });
    game.Run(kStageFrames + 1);
    EXPECT_EQ(GameMode, MODE_REPLAY);
    EXPECT_TRUE(StageInputLog.empty());  // playback records nothing
    return trace;
}

// The first stage frame whose state differs, with the part that differs;
// 0 when the traces agree. Parts named in `ignored` are not compared.
int32_t FirstDifference(const Trace& a, const Trace& b, std::string& part, const std::set<std::string>& ignored = {})
{
    auto without = [&](std::vector<StateHashPart> parts) {
        std::erase_if(parts, [&](const StateHashPart& p) { return ignored.count(p.name) > 0; });
        return parts;
    };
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
    EXPECT_GT(coverage.lockPicks, 15);
    EXPECT_GT(coverage.framesOnBoxEdge, 0);  // pushed out of the drifting box
    EXPECT_TRUE(coverage.lockOff);
    EXPECT_GT(coverage.maxHeat, 1.0f);
    EXPECT_EQ(coverage.minX, 0.0f);  // she flew into both side edges
    EXPECT_EQ(coverage.maxX, 640.0f);
    // Both pools were used, the shots' children included.
    for (int32_t type : {201, 433, 441, 421, 422, 435, 70, 151, 354, 400, 120}) {
        EXPECT_EQ(coverage.shots.typesSeen.count(type), 1u) << type;
    }
    EXPECT_GT(coverage.shots.maxShots, 100);
    EXPECT_GT(coverage.shots.maxParticles, 100);

    bool loaded = false;
    const Trace playback = PlayBack(replayFile, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(playback.size(), live.size());
    std::string part;
    const int32_t frame = FirstDifference(live, playback, part);
    EXPECT_EQ(frame, 0) << "playback leaves the live stage at stage frame " << frame << " (" << part << ")";
}

TEST_F(Replay, PlaybackRepeatsALiveStageThatWasPaused)
{
    // Paused twice in live play; the replay holds no word for the paused
    // frames and never opens the menu, yet goes through the same states.
    const std::vector<PauseWindow> pauses = {{700, 780}, {1500, 1600}};
    std::vector<uint8_t> replayFile;
    Coverage coverage;
    const Trace live = PlayLive(live_, replayFile, coverage, pauses);
    ASSERT_EQ(live.size(), static_cast<size_t>(kStageFrames));
    ASSERT_EQ(replayFile.size() >= REPLAY_WORDS_OFFSET + 4u * kStageFrames, true);

    bool loaded = false;
    const Trace playback = PlayBack(replayFile, loaded);
    ASSERT_TRUE(loaded);
    std::string part;
    const int32_t frame = FirstDifference(live, playback, part, {"pause menu"});
    EXPECT_EQ(frame, 0) << "playback leaves the live stage at stage frame " << frame << " (" << part << ")";
    // The comparison saw the pauses: the menu differs where live play paused.
    EXPECT_NE(FirstDifference(live, playback, part), 0);
    EXPECT_EQ(part, "pause menu");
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
