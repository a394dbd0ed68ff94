// The determinism guard: a stage played live with scripted input, its input
// words saved as a replay file, loaded again and played back must go
// through exactly the same stage states, frame by frame.
#include "shell/replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "enemies/enemy_pool.h"
#include "enemies/sprites.h"
#include "rivals/actor_pool.h"
#include "scenery/stage2_scenery.h"
#include "scenery/stage4_scenery.h"
#include "scenery/stage5_scenery.h"
#include "scenery/stage6_scenery.h"
#include "scenery/stage7_scenery.h"
#include "scripts/conversations.h"
#include "stage/game_state.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/shots/energy_shots.h"
#include "stage/weapons/weapon_tables.h"
#include "support/headless_game.h"
#include "support/heavy_shot_schedule.h"
#include "support/replay_check.h"
#include "support/rival_bench.h"
#include "support/sprite_tables.h"
#include "support/stg_writer.h"

namespace {

constexpr int kStageFrames = 2400;
constexpr int32_t kStage = 0;

// A solid box drifting slowly left through the middle of the field for the
// whole stage, and a target every 150 frames from alternating sides that
// chases the heroine or sweeps across for 400 frames, so the lock list
// gains and loses entries while she flies.
StgWriter StageData()
{
    StgWriter stg;
    stg.Set(0, 0, "valid", 1).Set(0, 0, "hp", 20000).Set(0, 0, "x", 560).Set(0, 0, "y", 240);
    stg.Set(0, 0, "duration[0]", 10000).Set(0, 0, "body[0]", TEST_BODY_BOX).Set(0, 0, "motion[0]", TEST_MOTION_SWING);
    stg.Set(0, 0, "startSpeed[0]", 0.1).Set(0, 0, "startHeading[0]", 3.1415927);
    const double starts[][2] = {{660, 100}, {-20, 380}, {320, -30}, {600, 500}, {100, -20}};
    for (int r = 1; r <= 15; ++r) {
        const double* start = starts[r % 5];
        stg.Set(0, r, "valid", 1).Set(0, r, "delay", 150).Set(0, r, "hp", 10);
        stg.Set(0, r, "x", start[0]).Set(0, r, "y", start[1]);
        stg.Set(0, r, "duration[0]", 400)
            .Set(0, r, "body[0]", TEST_BODY_TARGET)
            .Set(0, r, "motion[0]", TEST_MOTION_SWING);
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
    const double edge = TEST_BOX_HALF + 0.1f;
    const bool alongX = std::fabs(dy) <= TEST_BOX_HALF && std::fabs(std::fabs(dx) - edge) < 1e-3;
    const bool alongY = std::fabs(dx) <= TEST_BOX_HALF && std::fabs(std::fabs(dy) - edge) < 1e-3;
    return alongX || alongY;
}

// A fixed walk through the heroine's controls: arrows in every
// combination, dash taps and held boosts, lock-on picks and toggles,
// weapon presses and hyper presses, in segments of 10 to 60 frames.
void ScriptLiveInput(HeadlessGame& game)
{
    // The seed is picked for the coverage the tests below check (the stage-1
    // script holds her entry and stops the world for its conversation).
    uint32_t seed = 12;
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
//
// The heroine also shoots at the targets, and enemy shots fly at her across
// her dash rings: they are guarded, cross rings and stun her. She is kept
// alive (her hp is topped up), so the stage runs its whole length.
struct ShotSchedule {
    int32_t lastFrame = -1;
    std::set<int32_t> typesSeen;  // of active shots, after any frame
    int maxShots = 0;
    int maxParticles = 0;
    int guards = 0;     // frames whose hit pass guarded an energy shot
    int crossings = 0;  // enemy shots that crossed a dash ring
    int stuns = 0;      // frames in which she was hit
    uint8_t crossedBefore[SHOT_COUNT] = {};

    void Run()
    {
        if (StageFrame == lastFrame) return;
        lastFrame = StageFrame;
        const int32_t f = StageFrame;
        const float heroineX = PlayerState.x;
        const float heroineY = PlayerState.y;
        if (PlayerState.hp < 400) PlayerState.hp = 1000;
        if (f % 90 == 7) AimAtATarget(heroineX, heroineY);
        if (f % 30 == 3 && f > 200) {  // once her entry is over
            SpawnShot(55, heroineX + 120, heroineY + 12, 3.1415927f, 0, 0, -1);
            SpawnShot(55, heroineX - 90, heroineY - 40, 0.4f, 0, 0, -1);
        }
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

    // A beam-rifle shot of hers at the first live target.
    static void AimAtATarget(float x, float y)
    {
        for (const EnemySlot& e : Enemies) {
            if (e.state != ENEMY_STATE_ACTIVE || e.type == 0) continue;
            const float angle =
                static_cast<float>(std::atan2(static_cast<double>(e.y) - y, static_cast<double>(e.x) - x));
            SpawnShot(SHOT_BEAM_RIFLE, x, y, angle, -1, 0, -1);
            return;
        }
    }

    // After the frame's hash: what the pools hold, and what the frame's hit
    // pass did to the heroine. Reads the state only.
    void Observe()
    {
        const PlayerStateData& p = PlayerState;
        if (p.state == PLAYER_STUN && p.stateTimer == 0) stuns += 1;
        // Dashing, hittable and touched by an enemy energy shot after the
        // hits: the pass guarded it (a landed hit would have stunned her).
        const HitShape dash{10, 2, 0};
        bool guarded = false;
        for (const ShotSlot& shot : Shots) {
            if (shot.active != 1 || shot.age < 0 || shot.owner == -1) continue;
            const float a[2] = {shot.x, shot.y};
            const float b[2] = {p.x, p.y};
            if (p.state == PLAYER_DASH && p.invulnerability == 0 &&
                HitTestShapes(a, b, shot.hitShape, dash, shot.angle, p.aim)) {
                guarded = true;
            }
        }
        guards += guarded ? 1 : 0;
        for (int32_t i = 0; i < SHOT_COUNT; ++i) {
            const uint8_t crossed = Shots[i].active == 1 && Shots[i].owner != -1 ? Shots[i].ringCrossed : 0;
            if (crossed == 1 && crossedBefore[i] == 0) crossings += 1;
            crossedBefore[i] = crossed;
        }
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
    HeavyShotScheduleData heavyShots;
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

// The run of every test here: a long practice stage with the beam rifle
// and the vulcan and option 2, through the scripted controls.
ReplayRun StageRun(Coverage* coverage, const std::vector<PauseWindow>& pauses = {})
{
    ReplayRun run;
    run.stage = kStage;
    run.mode = MODE_PRACTICE;
    run.weaponA = GetWeaponState(1);  // beam rifle
    run.weaponB = GetWeaponState(4);  // vulcan
    run.option = 2;
    run.frames = kStageFrames;
    run.liveFrameLimit = kStageFrames + 1 + kFramesPerPause * static_cast<int>(pauses.size());
    run.files = [](TempFolder& folder) { StageData().WriteTo(folder); };
    run.input = ScriptLiveInput;
    run.setUp = [] {
        SetTargetAndBoxTables();
        // The targets can be shot down; the box cannot.
        SetBodyPart(TEST_BODY_TARGET, 0, 1, -1, 1);
        SetBodyPart(TEST_BODY_TARGET, 1, 2, 0, 1);
    };
    // The shots, in both runs, once per stage frame before its state is
    // hashed; the live run's coverage counts what the pools hold.
    auto schedule = std::make_shared<ShotSchedule>();
    ShotSchedule* shots = coverage != nullptr ? &coverage->shots : schedule.get();
    auto heavySchedule = std::make_shared<HeavyShotScheduleData>();
    HeavyShotScheduleData* heavyShots = coverage != nullptr ? &coverage->heavyShots : heavySchedule.get();
    run.atStageFrame = [schedule, shots, heavySchedule, heavyShots](int32_t) {
        shots->Run();
        RunHeavyShotSchedule(*heavyShots);
        shots->Observe();
    };
    run.onLiveFrame = [coverage, pauses](int frame, HeadlessFrameInput& input) {
        for (const PauseWindow& pause : pauses) {
            if (frame == pause.open) input.keys[KIT_VK_F2] = true;
            if (frame > pause.open && frame <= pause.close) {
                input.keys = {};
                input.keys[KIT_VK_X] = frame == pause.close;
            }
        }
        if (coverage == nullptr) return;
        const PlayerStateData& p = PlayerState;
        coverage->states.insert(p.state);
        if (p.lockTarget != coverage->lastLock && p.lockTarget >= 0) coverage->lockPicks += 1;
        coverage->lastLock = p.lockTarget;
        coverage->lockOff = coverage->lockOff || p.lockMode == 0;
        coverage->maxHeat = std::max(coverage->maxHeat, p.heat);
        if (p.state == PLAYER_FREE || p.state == PLAYER_DASH) {  // in flight
            coverage->minX = std::min(coverage->minX, p.x);
            coverage->maxX = std::max(coverage->maxX, p.x);
        }
        if (Enemies[0].state == ENEMY_STATE_ACTIVE && Enemies[0].type == 0 && OnBoxEdge(Enemies[0])) {
            coverage->framesOnBoxEdge += 1;
        }
    };
    return run;
}

// Counts the live frames that took no input word (paused, or the frame in
// which the pause closes) and, of those, the ones that changed anything
// but the pause menu: such frames must move nothing.
struct StillFrames {
    int32_t lastWords = -1;
    std::vector<StateHashPart> lastParts;
    int still = 0;
    int moved = 0;

    static std::vector<StateHashPart> Parts()
    {
        std::vector<StateHashPart> parts = HashStageStateParts();
        std::erase_if(parts, [](const StateHashPart& p) { return p.name == "pause menu"; });
        return parts;
    }

    // Before each live kit frame: the state the frame before left.
    void Observe()
    {
        std::vector<StateHashPart> parts = Parts();
        if (!lastParts.empty() && StageFrame == lastWords) {
            still += 1;
            if (!FirstDifferingPart(parts, lastParts).empty()) moved += 1;
        }
        lastWords = StageFrame;
        lastParts = std::move(parts);
    }
};

// Adds the still-frame watch to a run, last: it takes the state again
// after the run's own writes at each new stage frame, which come after the
// live frame's look.
void WatchStillFrames(ReplayRun& run, StillFrames& watch)
{
    run.onLiveFrame = [&watch, inner = run.onLiveFrame](int frame, HeadlessFrameInput& input) {
        watch.Observe();
        if (inner) inner(frame, input);
    };
    run.atStageFrame = [&watch, inner = run.atStageFrame](int32_t stageFrame) {
        if (inner) inner(stageFrame);
        watch.lastParts = StillFrames::Parts();
    };
}

// Adds writes that patterns, actors and scripts would make, by stage frame,
// to a run's own (they come first).
void AddStageWrites(ReplayRun& run, std::function<void(int32_t)> writes)
{
    run.atStageFrame = [writes = std::move(writes), inner = run.atStageFrame](int32_t stageFrame) {
        writes(stageFrame);
        if (inner) inner(stageFrame);
    };
}

TEST(Replay, PlaybackRepeatsTheLiveStage)
{
    Coverage coverage;
    const ReplayRun run = StageRun(&coverage);
    const ReplayPlay live = PlayLiveStage(run);
    // ASSERT: the comparisons below need the whole live trace and its file.
    ASSERT_TRUE(live.finished);
    ASSERT_EQ(live.trace.size(), static_cast<size_t>(kStageFrames));
    ASSERT_EQ(live.trace.begin()->first, 1);
    ASSERT_EQ(live.replayFile.size() >= REPLAY_WORDS_OFFSET + 4u * kStageFrames, true);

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
    // The heavy shots and beams of their schedule filled both lists.
    EXPECT_GT(coverage.heavyShots.spawned, 90);
    EXPECT_GT(coverage.heavyShots.mostShots, 30);
    EXPECT_GT(coverage.heavyShots.mostBeams, 10);
    // The hits: her shots killed targets; enemy shots were guarded, crossed
    // rings and stunned her.
    EXPECT_GT(KillCount, 0);
    EXPECT_GT(Score, 0);
    EXPECT_GT(coverage.shots.guards, 0);
    EXPECT_GT(coverage.shots.crossings, 0);
    EXPECT_GT(coverage.shots.stuns, 0);
    EXPECT_EQ(coverage.states.count(PLAYER_STUN), 1u);
    EXPECT_EQ(coverage.states.count(PLAYER_DYING), 0u);

    const ReplayPlay playback = PlayBackStage(run, live.replayFile);
    ASSERT_TRUE(playback.finished);
    EXPECT_EQ(playback.trace.size(), live.trace.size());
    std::string part;
    const int32_t frame = FirstDifference(live.trace, playback.trace, part);
    EXPECT_EQ(frame, 0) << "playback leaves the live stage at stage frame " << frame << " (" << part << ")";
}

TEST(Replay, PlaybackRepeatsALiveStageThatWasPaused)
{
    // Paused three times in live play, first while the mid-stage
    // conversation's window opens; the replay holds no word for the paused
    // frames and never opens the menu, yet goes through the same states.
    const std::vector<PauseWindow> pauses = {{480, 560}, {700, 780}, {1500, 1600}};
    ReplayRun run = StageRun(nullptr, pauses);
    float openAtPause = -1;
    int32_t phaseAtPause = -1;
    run.onLiveFrame = [&, inner = run.onLiveFrame](int frame, HeadlessFrameInput& input) {
        if (frame == 480) {
            openAtPause = Conversation.openAmount;
            phaseAtPause = StagePhase;
        }
        inner(frame, input);
    };
    StillFrames still;
    WatchStillFrames(run, still);
    const ReplayCheckResult check = CheckReplay(run, {"pause menu"});
    EXPECT_EQ(phaseAtPause, STAGE_PHASE_MID_TALK);
    EXPECT_GT(openAtPause, 0.0f);
    EXPECT_LT(openAtPause, 1.0f);
    ASSERT_EQ(check.live.trace.size(), static_cast<size_t>(kStageFrames));
    ASSERT_EQ(check.live.replayFile.size() >= REPLAY_WORDS_OFFSET + 4u * kStageFrames, true);
    ASSERT_TRUE(check.playback.finished);
    EXPECT_EQ(check.firstDifference, 0) << "playback leaves the live stage at stage frame " << check.firstDifference
                                        << " (" << check.part << ")";
    // The comparison saw the pauses: the menu differs where live play paused.
    std::string part;
    EXPECT_NE(FirstDifference(check.live.trace, check.playback.trace, part), 0);
    EXPECT_EQ(part, "pause menu");
    // The paused frames and the frames in which the menu closed moved
    // nothing.
    EXPECT_GT(still.still, 150);
    EXPECT_EQ(still.moved, 0);
}

// Stage 2 paused while its camera dives: the background draws the bubbles'
// numbers in its per-frame routine, which also runs in paused frames.
TEST(Replay, PlaybackRepeatsAStage2DivePausedUnderWater)
{
    const std::vector<PauseWindow> pauses = {{420, 500}, {700, 780}};
    ReplayRun run = StageRun(nullptr, pauses);
    run.stage = 1;
    run.frames = 1400;
    run.liveFrameLimit = 1400 + 1 + kFramesPerPause * 2;
    // Pattern 39's dive at stage frame 100: from 140 toward -50 by 0.5,
    // under the water from about frame 380, at -40 by about 460. Pattern 40
    // sends the camera up again at frame 900.
    float lowest = 150;
    AddStageWrites(run, [&lowest](int32_t stageFrame) {
        if (stageFrame == 100) {
            Stage2Scenery.cameraTarget = -50;
            Stage2Scenery.cameraStep = 0.5f;
        }
        if (stageFrame == 900) Stage2Scenery.cameraTarget = 150;
        lowest = std::min(lowest, Stage2Scenery.cameraHeight);
    });
    StillFrames still;
    WatchStillFrames(run, still);
    const ReplayCheckResult check = CheckReplay(run, {"pause menu"});
    ASSERT_EQ(check.live.trace.size(), 1400u);
    ASSERT_TRUE(check.playback.finished);
    EXPECT_GT(still.still, 150);
    EXPECT_EQ(still.moved, 0);
    EXPECT_LT(lowest, -49.0f);                              // down where the bubbles draw, also while paused
    EXPECT_NEAR(Stage2Scenery.cameraHeight, 150.0f, 0.5f);  // back up, resting within a step
    EXPECT_EQ(GameState.GameStateTextures.clearColor, STAGE2_AIR_COLOR);
    EXPECT_EQ(check.firstDifference, 0) << "playback leaves the live stage at stage frame " << check.firstDifference
                                        << " (" << check.part << ")";
}

// Stages 4 to 7 with the writes their patterns, actors and scripts make to
// the backgrounds, at fixed stage frames, and a pause; without the shot
// schedule, to keep the runs short.
struct LaterBackground {
    int32_t stage;
    std::function<void(int32_t)> writes;
    // Where the writes sent the background, once the run is over.
    std::function<void()> check;
};

const LaterBackground LaterBackgrounds[] = {
    {3,
     [](int32_t f) {
         // Patterns 93, 95 and 94.
         if (f == 150) Stage4Scenery.rollTarget = -0.6f;
         if (f == 450) Stage4Scenery.rollTarget = 0.6f;
         if (f == 800) Stage4Scenery.rollTarget = 0;
     },
     [] {
         EXPECT_GE(Stage4Scenery.roll, 0.0f);
         EXPECT_LT(Stage4Scenery.roll, 0.01f);
     }},
    {4,
     [](int32_t f) {
         Stage5SceneryData& s = Stage5Scenery;
         if (f == 100) {  // pattern 69
             s.phase = STAGE5_CLOSING_IN;
             s.orbitAngle = 0;
             s.turnSpeed = 0.001f;
             s.height = -50;
             s.radius = 600;
             s.lookAtHeight = 300;
             s.scrollLower = 0;
             s.scrollUpper = 0;
             s.swayAmplitude = 1;
             s.swayPhase = 3.1415927f;
         }
         if (f == 1000) s.phase = STAGE5_RIVAL;  // the stage script
     },
     [] {
         EXPECT_EQ(Stage5Scenery.phase, STAGE5_RIVAL);
         EXPECT_NEAR(Stage5Scenery.turnSpeed, 0.002, 0.00002);
     }},
    {5,
     [](int32_t f) {
         Stage6SceneryData& s = Stage6Scenery;
         if (f == 150) {  // pattern 60
             s.swayOn = 0;
             s.yawTarget = 0;
         }
         if (f == 450) {  // pattern 61
             s.swayOn = 1;
             s.yawTarget = 1.5707964f;
         }
         if (f == 700) {  // pattern 88
             s.speed = 0.5f;
             s.swayOn = 0;
             s.swayPhase = 0;
             s.yaw = 0;
             s.yawTarget = 0;
         }
         if (f == 950) s.speed = 4.0f;  // pattern 89
     },
     [] {
         EXPECT_EQ(Stage6Scenery.speed, 4.0f);
         EXPECT_EQ(Stage6Scenery.swayPhase, 0.0f);
         EXPECT_LE(Stage6Scenery.yaw, 0.0f);
         EXPECT_GT(Stage6Scenery.yaw, -0.008f);
     }},
    {6,
     [](int32_t f) {
         Stage7SceneryData& s = Stage7Scenery;
         if (f == 50) s.cameraTarget = 100;  // the opening actor
         if (f == 200) {
             s.state = STAGE7_CORRIDOR;
             s.corridorYaw = 0;
         }
         if (f > 250 && f < 450) {  // pattern 122
             s.corridorYaw = std::min(1.5707964f, 0.01f * static_cast<float>(f - 250));
         }
         if (f == 450) {  // pattern 120
             s.state = STAGE7_NIGHT_SKY;
             GameState.GameStateTextures.clearColor = 0xFF001CB4u;
             SetFog(0, 1000, 0xFF001CB4u);
             s.rotationMode = STAGE7_CAMERA_STILL;
             s.yawPhase = 0;
             s.pitchPhase = -1.5707964f;
         }
         if (f == 600) s.rotationMode = STAGE7_CAMERA_LEVEL;    // the last rival
         if (f == 800) s.rotationMode = STAGE7_CAMERA_SWAY;     // conversation 9 ends
         if (f == 1000) s.rotationMode = STAGE7_CAMERA_RETURN;  // the rival is defeated
     },
     [] {
         EXPECT_EQ(Stage7Scenery.state, STAGE7_NIGHT_SKY);
         EXPECT_EQ(Stage7Scenery.yawPhase, 0.0f);
         EXPECT_EQ(Stage7Scenery.pitchPhase, 4.712389f);
     }},
};
class LaterBackgroundReplay : public ::testing::TestWithParam<LaterBackground> {};

TEST_P(LaterBackgroundReplay, PlaybackRepeatsTheLiveStage)
{
    const LaterBackground& c = GetParam();
    ReplayRun run = StageRun(nullptr, {{600, 680}});
    run.stage = c.stage;
    run.frames = 1200;
    run.liveFrameLimit = 1200 + 1 + kFramesPerPause;
    run.atStageFrame = {};
    AddStageWrites(run, c.writes);
    StillFrames still;
    WatchStillFrames(run, still);
    const ReplayCheckResult check = CheckReplay(run, {"pause menu"});
    ASSERT_EQ(check.live.trace.size(), 1200u);
    ASSERT_TRUE(check.playback.finished);
    EXPECT_GT(still.still, 60);
    EXPECT_EQ(still.moved, 0);
    EXPECT_EQ(check.firstDifference, 0) << "playback leaves the live stage at stage frame " << check.firstDifference
                                        << " (" << check.part << ")";
    c.check();
}

INSTANTIATE_TEST_SUITE_P(Replay, LaterBackgroundReplay, ::testing::ValuesIn(LaterBackgrounds),
                         [](const ::testing::TestParamInfo<LaterBackground>& info) {
                             return "Stage" + std::to_string(info.param.stage + 1);
                         });

TEST(Replay, PlaybackRepeatsALiveStageThroughSlowMotion)
{
    // Slow motion from stage frame 300 to 700, set as a pattern sets it:
    // live play drops a frame between each two of the 400 slow frames and
    // needs 399 kit frames more than playback, which drops none; both go
    // through the same states by stage frame.
    ReplayRun run = StageRun(nullptr);
    run.frames = 1000;
    bool slowSeen = false;
    run.atStageFrame = [&slowSeen, shots = run.atStageFrame](int32_t stageFrame) {
        if (stageFrame == 300) SetSlowMotion(1);
        if (stageFrame == 700) SetSlowMotion(0);
        // A hit on the heroine ends slow motion: nothing hits her meanwhile.
        if (stageFrame >= 290 && stageFrame < 700) PlayerState.invulnerability = 100;
        slowSeen = slowSeen || SlowMotion == 1;
        shots(stageFrame);
    };
    const ReplayCheckResult check = CheckReplay(run);
    ASSERT_TRUE(check.playback.finished);
    EXPECT_TRUE(slowSeen);
    EXPECT_EQ(check.live.trace.size(), 1000u);
    EXPECT_EQ(check.playback.trace.size(), 1000u);
    EXPECT_EQ(check.playback.kitFrames, 1000);
    EXPECT_EQ(check.live.kitFrames - check.playback.kitFrames, 399);
    EXPECT_EQ(check.firstDifference, 0) << "playback leaves the live stage at stage frame " << check.firstDifference
                                        << " (" << check.part << ")";
}

TEST(Replay, OneChangedWordIsCaughtOnItsFrame)
{
    const ReplayRun run = StageRun(nullptr);
    const ReplayPlay live = PlayLiveStage(run);
    ASSERT_GE(live.replayFile.size(), REPLAY_WORDS_OFFSET + 4u * kStageFrames);

    // Word 900 is the input of stage frame 901: give it a dash press (or
    // take away the one it holds).
    constexpr int kWord = 900;
    std::vector<uint8_t> replayFile = live.replayFile;
    uint8_t& cByte = replayFile[REPLAY_WORDS_OFFSET + 4 * kWord + 1];  // C: bits 12-13 of the word
    cByte = (cByte & 0x30) == 0x30 ? cByte & ~0x30 : cByte | 0x30;
    const ReplayPlay playback = PlayBackStage(run, replayFile);
    ASSERT_TRUE(playback.finished);
    std::string part;
    EXPECT_EQ(FirstDifference(live.trace, playback.trace, part), kWord + 1);
    EXPECT_EQ(part, "player");
}

// The stage with its rival: tamo placed in slot 0 at stage frame 200 in both
// runs, as the stage-1 script leaves her, flies in and runs her list
// through the rest of the stage beside the waves and the shot schedule.
TEST(Replay, PlaybackRepeatsAStageWithItsRival)
{
    ReplayRun run = StageRun(nullptr);
    run.frames = 1500;
    run.atStageFrame = [shots = run.atStageFrame](int32_t stageFrame) {
        if (stageFrame == 200) PlaceTamo();
        shots(stageFrame);
    };
    std::set<int32_t> actions;  // of slot 0 in the live run
    run.onLiveFrame = [&actions](int, HeadlessFrameInput&) {
        if (Actors[0].active == 1) actions.insert(Actors[0].action);
    };
    const ReplayCheckResult check = CheckReplay(run);
    ASSERT_TRUE(check.playback.finished);
    EXPECT_EQ(check.live.trace.size(), 1500u);
    EXPECT_EQ(actions.count(ACTION_FLY_IN), 1u);
    EXPECT_EQ(actions.count(1), 1u) << "she got past her entry into her list";
    EXPECT_GE(actions.size(), 4u);
    EXPECT_EQ(check.firstDifference, 0) << "playback leaves the live stage at stage frame " << check.firstDifference
                                        << " (" << check.part << ")";
}

}  // namespace
