// Stages 5 and 6 from their first frame to the end of the stage, headless:
// the waves with their directors (stage 5: the orbit; stage 6: the tunnel
// slowed, then the field emptied and the tunnel sped up again), the mid
// conversation, the rivals' entries and conversations,
// the fights (stage 6: both forms and the hand-over between them), the end
// of the stage and the first frames of the result scene; then saved as a
// replay, loaded and played back with the same state frame by frame.
//
// The heroine locks on and fires her beam rifle by Z taps, and holds X in
// the conversations. The frame script keeps her invulnerable and wears the
// rival in slot 0 down to a few hit points once the fight runs, alike in
// both runs; her shots land every last blow.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "enemies/enemy_pool.h"
#include "enemies/stage_data.h"
#include "rivals/actor_pool.h"
#include "rivals/stage5_rival.h"
#include "rivals/stage6_rival.h"
#include "scenery/stage5_scenery.h"
#include "scenery/stage6_scenery.h"
#include "scripts/stage_events.h"
#include "shell/music.h"
#include "shell/scene.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/shots/energy_shots.h"
#include "support/replay_check.h"
#include "support/stg_writer.h"

namespace {

constexpr int kWaves = 5;
// The schedule stops wearing a rival down here: the rest is her shots'.
constexpr int32_t kWornHp = 150;
constexpr int32_t kWearPerFrame = 5;

// A shooter of the built-in tables (body 22, pattern 30) from the right.
void Shooter(StgWriter& stg, int stage, int r, int delay, int y)
{
    stg.Set(stage, r, "valid", 1).Set(stage, r, "delay", delay).Set(stage, r, "hp", 300).Set(stage, r, "score", 100);
    stg.Set(stage, r, "x", 660).Set(stage, r, "y", y).Set(stage, r, "duration[0]", 400);
    stg.Set(stage, r, "body[0]", 22).Set(stage, r, "motion[0]", 6).Set(stage, r, "pattern[0][0]", 30);
    stg.Set(stage, r, "startSpeed[0]", 1.2).Set(stage, r, "startHeading[0]", 3.1415927);
}

void Waves(StgWriter& stg, int stage)
{
    for (int r = 0; r < kWaves; ++r) Shooter(stg, stage, r, 60, 80 + 60 * r);
}

// An invisible director (body 0) that runs `pattern` through one step.
void Director(StgWriter& stg, int stage, int r, int delay, int pattern)
{
    stg.Set(stage, r, "valid", 1).Set(stage, r, "delay", delay).Set(stage, r, "x", 0).Set(stage, r, "y", 0);
    stg.Set(stage, r, "duration[0]", 100).Set(stage, r, "pattern[0][0]", pattern);
}

// A template: a slow shooter that leaves after 500 frames.
void Template(StgWriter& stg, int stage, int templateIndex)
{
    const int r = TEMPLATE_BASE + templateIndex;
    stg.Set(stage, r, "valid", 1).Set(stage, r, "hp", 200).Set(stage, r, "score", 50);
    stg.Set(stage, r, "duration[0]", 500).Set(stage, r, "body[0]", 22).Set(stage, r, "motion[0]", 6);
    stg.Set(stage, r, "startSpeed[0]", 1.0).Set(stage, r, "startHeading[0]", 3.1415927);
}

// Stage 5: the waves with a body-0 director that starts the orbit, and
// template 17, lisent's reinforcements.
StgWriter Stage5Data()
{
    StgWriter stg;
    Waves(stg, 4);
    Director(stg, 4, kWaves, 10, 69);
    Template(stg, 4, 17);
    return stg;
}

// Stage 6: the waves with two directors, the first (88) slowing the
// tunnel and the second (89) emptying the field and speeding it up again;
// the first form's picture (template 22, which stays and carries the form
// along on both its steps) and its wreck (template 23).
StgWriter Stage6Data()
{
    StgWriter stg;
    Shooter(stg, 5, 0, 60, 80);
    Shooter(stg, 5, 1, 60, 140);
    Director(stg, 5, 2, 30, 88);
    Shooter(stg, 5, 3, 100, 200);
    Shooter(stg, 5, 4, 60, 260);
    Director(stg, 5, 5, 30, 89);
    Shooter(stg, 5, 6, 150, 320);
    // The picture glides in to x 560 and stands there.
    const int picture = TEMPLATE_BASE + 22;
    Template(stg, 5, 22);
    stg.Set(5, picture, "duration[0]", 200).Set(5, picture, "startSpeed[0]", 1.5);
    stg.Set(5, picture, "duration[1]", 30000).Set(5, picture, "motion[1]", 6);
    stg.Set(5, picture, "startSpeed[1]", 0.0).Set(5, picture, "startHeading[1]", -1.0);
    stg.Set(5, picture, "pattern[0][0]", 86).Set(5, picture, "pattern[1][0]", 86);
    Template(stg, 5, 23);
    return stg;
}

// In both runs, once per stage frame: she cannot be hit, and once a
// fight runs the target in slot 0 loses hit points down to kWornHp.
void KeepHerAliveAndWear(int32_t)
{
    PlayerStateData& p = PlayerState;
    if (p.invulnerability < 2) p.invulnerability = 2;
    ActorSlot& rival = Actors[0];
    const bool fighting =
        StagePhase == STAGE_PHASE_RIVAL && StageClockRunning == 1 && (StageEventFlags & EVENT_BOSS_TALK_STARTED) != 0;
    if (fighting && rival.active == 1 && rival.targetable == 1 && rival.hp > kWornHp) {
        rival.hp = std::max(kWornHp, rival.hp - kWearPerFrame);
    }
}

// Up and down the left part of the field; A picks the nearest target, Z
// fires the beam rifle at it.
void Fly(HeadlessGame& game)
{
    for (int start = 360; start < 9000; start += 120) {
        game.Hold(KIT_VK_UP, start, start + 50);
        game.Hold(KIT_VK_DOWN, start + 60, start + 110);
        game.Hold(KIT_VK_A, start + 5, start + 6);
    }
    for (int tap = 370; tap < 9000; tap += 12) game.Hold(KIT_VK_Z, tap, tap + 1);
}

struct Watch {
    std::vector<int32_t> phases;
    std::vector<int32_t> tracks;  // each newly requested track
    bool released = false;
    uint32_t sceneAfter = SCENE_STAGE;
    int32_t endFlag = 0;
    int32_t resultFrames = 0;
    int32_t talkFrames = 0;
    int32_t rifleShots = 0;
    bool lisentSeen = false;
    std::set<int32_t> lisentActions;
    bool reinforcements = false;  // template 17 in the pool
    bool orbit = false;           // the director's pattern 69
    bool rivalOrbit = false;      // the script's phase 40
    bool firstForm = false;
    bool wreck = false;  // template 23 in the pool
    bool assembled = false;
    bool coreSeen = false;
    std::vector<float> tunnelSpeeds;  // stage 6: each new speed
    bool emptiedAtRestart = false;    // no enemy left when the tunnel sped up again
    bool followed = false;            // the first form stood at its picture's part
    bool strayed = false;             // ... or elsewhere once the picture had run

    void ObserveStage6(const ActorSlot& a)
    {
        if (tunnelSpeeds.empty() || tunnelSpeeds.back() != Stage6Scenery.speed) {
            const bool restart = !tunnelSpeeds.empty() && Stage6Scenery.speed == 4.0f;
            tunnelSpeeds.push_back(Stage6Scenery.speed);
            if (restart) {
                emptiedAtRestart = true;
                for (const EnemySlot& e : Enemies) emptiedAtRestart = emptiedAtRestart && e.state == ENEMY_STATE_FREE;
            }
        }
        if (a.active != 1 || a.type != ACTOR_HARVO_OPENING) return;
        for (const EnemySlot& e : Enemies) {
            if (e.state != ENEMY_STATE_ACTIVE || e.type != TEMPLATE_BASE + 22) continue;
            if (e.step == 0 && e.frame == 0) continue;  // not updated yet
            const bool there = a.x == e.partX[0] && a.y == e.partY[0];
            followed = followed || there;
            strayed = strayed || !there;
        }
    }

    void Observe(HeadlessFrameInput& input)
    {
        if (CurrentScene != SCENE_STAGE) {
            if (!released) {
                released = true;
                sceneAfter = CurrentScene;
                endFlag = StageEndFlag;
            }
            input.keys = {};
            if (CurrentScene == SCENE_RESULT && SceneInitFlag == 0) resultFrames += 1;
            return;
        }
        if (phases.empty() || phases.back() != StagePhase) phases.push_back(StagePhase);
        if (tracks.empty() || tracks.back() != MusicState.requested) tracks.push_back(MusicState.requested);
        for (const ShotSlot& shot : Shots) rifleShots += shot.active == 1 && shot.owner == -1;
        for (const EnemySlot& e : Enemies) {
            if (e.state != ENEMY_STATE_ACTIVE) continue;
            reinforcements = reinforcements || e.type == TEMPLATE_BASE + 17;
            wreck = wreck || e.type == TEMPLATE_BASE + 23;
        }
        if (StageIndex == 4) {
            orbit = orbit || Stage5Scenery.phase == STAGE5_CLOSING_IN;
            rivalOrbit = rivalOrbit || Stage5Scenery.phase == STAGE5_RIVAL;
        }
        const ActorSlot& a = Actors[0];
        if (StageIndex == 5) ObserveStage6(a);
        lisentSeen = lisentSeen || (a.active == 1 && a.type == ACTOR_LISENT);
        if (a.active == 1 && a.type == ACTOR_LISENT) lisentActions.insert(a.action);
        firstForm = firstForm || (a.active == 1 && a.type == ACTOR_HARVO_OPENING);
        coreSeen = coreSeen || (a.active == 1 && a.type == ACTOR_HARVO_CORE);
        assembled = assembled || (StageEventFlags & HARVO_ASSEMBLED_FLAG) != 0;
        if (StagePhase == STAGE_PHASE_MID_TALK || StagePhase == STAGE_PHASE_BOSS_TALK) {
            input.keys[KIT_VK_X] = true;
            talkFrames += 1;
        }
    }
};

struct EndToEnd {
    const char* name;
    int32_t stage;
    StgWriter (*data)();
    std::vector<int32_t> phases;
    std::vector<int32_t> tracks;
};

void PrintTo(const EndToEnd& c, std::ostream* os)
{
    *os << c.name;
}

class Stage56EndToEnd : public ::testing::TestWithParam<EndToEnd> {};

TEST_P(Stage56EndToEnd, FromTheFirstFrameToTheEndLiveAndReplayed)
{
    const EndToEnd& c = GetParam();
    ReplayRun run;
    run.stage = c.stage;
    run.mode = MODE_PRACTICE;
    run.frames = 9000;
    run.untilStageEnd = true;
    run.afterStageFrames = 5;
    StgWriter (*data)() = c.data;
    run.files = [data](TempFolder& folder) { data().WriteTo(folder); };
    run.input = Fly;
    run.atStageFrame = KeepHerAliveAndWear;
    Watch watch;
    int32_t cursorMax = 0;
    run.onLiveFrame = [&](int, HeadlessFrameInput& input) {
        watch.Observe(input);
        cursorMax = std::max(cursorMax, SpawnCursor);
    };
    const ReplayCheckResult check = CheckReplay(run);
    // ASSERT: the checks below read the end of the live run.
    ASSERT_TRUE(check.live.finished);
    EXPECT_LT(check.live.stageFrames, run.frames) << "the stage ended by itself";
    EXPECT_TRUE(watch.released);
    EXPECT_EQ(watch.sceneAfter, SCENE_RESULT);
    EXPECT_EQ(watch.endFlag, 1);
    EXPECT_EQ(watch.resultFrames, run.afterStageFrames);
    EXPECT_EQ(watch.phases, c.phases);
    EXPECT_EQ(watch.tracks, c.tracks);
    EXPECT_GE(cursorMax, kWaves);
    EXPECT_GT(watch.talkFrames, 0);
    EXPECT_GT(watch.rifleShots, 0);
    if (c.stage == 4) {
        EXPECT_TRUE(watch.lisentSeen);
        EXPECT_TRUE(watch.orbit);
        EXPECT_TRUE(watch.rivalOrbit);
        EXPECT_EQ(watch.lisentActions.count(LISENT_REINFORCE), 1u) << "a gate opened";
        EXPECT_EQ(watch.lisentActions.count(LISENT_ORBITERS), 1u) << "block 3";
        EXPECT_TRUE(watch.reinforcements) << "at her gates";

    } else {
        EXPECT_TRUE(watch.firstForm);
        EXPECT_TRUE(watch.wreck);
        EXPECT_TRUE(watch.assembled);
        EXPECT_TRUE(watch.coreSeen);
        EXPECT_EQ(watch.tunnelSpeeds, (std::vector<float>{4.0f, 0.5f, 4.0f}));
        EXPECT_TRUE(watch.emptiedAtRestart);
        EXPECT_TRUE(watch.followed);
        EXPECT_FALSE(watch.strayed);
    }

    ASSERT_TRUE(check.playback.finished);
    EXPECT_EQ(check.playback.trace.size(), check.live.trace.size());
    EXPECT_EQ(check.firstDifference, 0) << "playback leaves the live stage at stage frame " << check.firstDifference
                                        << " (" << check.part << ")";
}

const EndToEnd EndToEnds[] = {
    {"Stage5", 4, Stage5Data, {0, 7, 0, 4, 2, 6, 2, 5, 17}, {10, 11}},
    {"Stage6", 5, Stage6Data, {0, 7, 0, 2, 6, 2, 17}, {12, 13}},
};

INSTANTIATE_TEST_SUITE_P(Replay, Stage56EndToEnd, ::testing::ValuesIn(EndToEnds),
                         [](const ::testing::TestParamInfo<EndToEnd>& info) { return info.param.name; });

}  // namespace
