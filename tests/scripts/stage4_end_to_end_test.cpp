// Stage 4 from its first frame to the end of the stage, headless, on EASY
// and HARD: the waves, the mid conversation, the formation, its exposed
// core, vem's entry and conversation, the fight with both vanish attacks,
// the wait after her fall and the fade-out; then saved as a replay, loaded
// and played back with the same state frame by frame.
//
// The heroine locks on with A taps and fires her beam rifle by Z taps.
// The frame script keeps her invulnerable and lowers the hit points of the
// formation and of vem on fixed frames of their own lives, alike in both
// runs; her shots land each last blow.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "rivals/actor_pool.h"
#include "rivals/stage4_midboss.h"
#include "rivals/stage4_rival.h"
#include "scenery/stage4_scenery.h"
#include "shell/music.h"
#include "shell/scene.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "support/replay_check.h"
#include "support/stg_writer.h"

namespace {

constexpr int kWaves = 3;

// Three shooters of the built-in tables, 60 frames apart, flying in from
// the right; each leaves after 300 frames. The record after them ends the
// timeline.
StgWriter Waves()
{
    StgWriter stg;
    for (int r = 0; r < kWaves; ++r) {
        stg.Set(3, r, "valid", 1).Set(3, r, "delay", 60).Set(3, r, "hp", 100).Set(3, r, "score", 100);
        stg.Set(3, r, "x", 660).Set(3, r, "y", 100 + 80 * r).Set(3, r, "duration[0]", 300);
        stg.Set(3, r, "body[0]", 22).Set(3, r, "motion[0]", 6).Set(3, r, "pattern[0][0]", 30);
        stg.Set(3, r, "startSpeed[0]", 1.2).Set(3, r, "startHeading[0]", 3.1415927);
    }
    return stg;
}

void CapHp(ActorSlot& actor, int32_t hp)
{
    if (actor.hp > hp) actor.hp = hp;
}

// In both runs, once per stage frame: she cannot be hit; the satellites
// and the exposed core are worn down some frames into their lives, vem
// 350 frames after her entry below two thirds (the clone ring), 1100
// frames after below one third (the line attack) and 1900 frames after
// to a last blow. (An actor's lifeFrame runs to 999 and starts again, so
// her frames are counted here.)
int32_t VemFrames = 0;

void WearDown(int32_t stageFrame)
{
    if (stageFrame <= 1) VemFrames = 0;
    PlayerStateData& p = PlayerState;
    if (p.invulnerability < 2) p.invulnerability = 2;
    for (int32_t s = MIDBOSS_FIRST_SATELLITE; s <= MIDBOSS_LAST_SATELLITE; ++s) {
        ActorSlot& a = Actors[s];
        if (a.active == 1 && a.type == ACTOR_MIDBOSS_SATELLITE && a.lifeFrame >= 150) CapHp(a, 10);
    }
    ActorSlot& core = Actors[MIDBOSS_CORE_SLOT];
    if (core.active == 1 && core.type == ACTOR_MIDBOSS_CORE_EXPOSED && core.lifeFrame >= 600) CapHp(core, 10);
    ActorSlot& vem = Actors[0];
    if (vem.active == 1 && vem.type == ACTOR_VEM) {
        VemFrames += 1;
        if (VemFrames == 350) CapHp(vem, 5000);
        if (VemFrames == 1100) CapHp(vem, 2000);
        if (VemFrames >= 1900) CapHp(vem, 10);
    }
}

// Up and down the left part of the field, now and then forward and back;
// A picks the nearest target, Z fires the beam rifle at it, seldom
// enough that vem lives to both of her vanish attacks.
void Fly(HeadlessGame& game)
{
    for (int start = 360; start < 9000; start += 120) {
        game.Hold(KIT_VK_UP, start, start + 50);
        game.Hold(KIT_VK_DOWN, start + 60, start + 110);
        if ((start / 120) % 3 == 0) {
            game.Hold(KIT_VK_RIGHT, start, start + 20);
            game.Hold(KIT_VK_LEFT, start + 60, start + 80);
        }
        game.Hold(KIT_VK_A, start + 5, start + 6);
        game.Hold(KIT_VK_A, start + 65, start + 66);
    }
    for (int tap = 370; tap < 9000; tap += 72) game.Hold(KIT_VK_Z, tap, tap + 1);
}

struct Watch {
    std::vector<int32_t> phases;
    std::set<int32_t> vemActions;
    int32_t trackAfterBossTalk = -1;
    bool defeatEffect = false;  // effect 301 when the wait after her fall starts
    // The frame the last record was placed, and the formation then.
    int32_t lastRecordFrame = -1;
    int32_t formationFrame = -1;
    float coreX = 0;
    float coreY = 0;
    int32_t coreLife = -1;
    float entryX = -1;
    bool released = false;
    int32_t endFlag = 0;
    uint32_t sceneAfter = SCENE_STAGE;

    void Observe(HeadlessFrameInput& input)
    {
        if (CurrentScene != SCENE_STAGE) {
            if (!released) {
                released = true;
                endFlag = StageEndFlag;
                sceneAfter = CurrentScene;
            }
            input.keys = {};
            return;
        }
        if (lastRecordFrame < 0 && SpawnCursor == kWaves) lastRecordFrame = StageFrame;
        if (phases.empty() || phases.back() != StagePhase) {
            const int32_t before = phases.empty() ? -1 : phases.back();
            phases.push_back(StagePhase);
            if (StagePhase == STAGE_PHASE_MIDBOSS && formationFrame < 0) {
                formationFrame = StageFrame;
                coreX = Actors[MIDBOSS_CORE_SLOT].x;
                coreY = Actors[MIDBOSS_CORE_SLOT].y;
                coreLife = Actors[MIDBOSS_CORE_SLOT].lifeFrame;
            }
            if (StagePhase == STAGE_PHASE_RIVAL && before == STAGE_PHASE_MIDBOSS) entryX = Actors[0].x;
            if (StagePhase == STAGE_PHASE_RIVAL && before == STAGE_PHASE_BOSS_TALK) {
                trackAfterBossTalk = MusicState.requested;
            }
            if (StagePhase == STAGE_PHASE_RIVAL_DOWN) {
                for (const EffectSlot& e : Effects) defeatEffect = defeatEffect || (e.active == 1 && e.kind == 301);
            }
        }
        if (Actors[0].active == 1 && Actors[0].type == ACTOR_VEM) vemActions.insert(Actors[0].action);
        if (StagePhase == STAGE_PHASE_MID_TALK || StagePhase == STAGE_PHASE_BOSS_TALK) input.keys[KIT_VK_X] = true;
    }
};

TEST(Stage4EndToEnd, FromTheFirstFrameToTheEndLiveAndReplayed)
{
    for (int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_HARD}) {
        SCOPED_TRACE(difficulty);
        ReplayRun run;
        run.stage = 3;
        run.difficulty = difficulty;
        run.frames = 8000;
        run.untilStageEnd = true;
        run.files = [](TempFolder& folder) { Waves().WriteTo(folder); };
        run.input = Fly;
        run.atStageFrame = WearDown;
        Watch watch;
        run.onLiveFrame = [&watch](int, HeadlessFrameInput& input) { watch.Observe(input); };
        const ReplayCheckResult check = CheckReplay(run);
        ASSERT_TRUE(check.live.finished);
        EXPECT_LT(check.live.stageFrames, run.frames) << "the stage ended by itself";
        EXPECT_TRUE(watch.released);
        EXPECT_EQ(watch.endFlag, 1);
        EXPECT_EQ(watch.sceneAfter, SCENE_RESULT);

        EXPECT_EQ(watch.phases, (std::vector<int32_t>{0, 7, 0, 3, 2, 6, 2, 5, 17}));
        // Without a wait: the formation in the frame the waves end, before
        // its first update.
        EXPECT_EQ(watch.formationFrame, watch.lastRecordFrame);
        EXPECT_EQ(watch.coreX, 200.0f);
        EXPECT_EQ(watch.coreY, -150.0f);
        EXPECT_EQ(watch.coreLife, 0);
        EXPECT_TRUE(watch.entryX == 0.0f || watch.entryX == 640.0f) << watch.entryX;
        EXPECT_EQ(watch.trackAfterBossTalk, 9);
        EXPECT_TRUE(watch.defeatEffect);
        const bool easy = difficulty == DIFFICULTY_EASY;
        EXPECT_EQ(watch.vemActions.count(easy ? VEM_CLONE_RING_4 : VEM_CLONE_RING_10), 1u) << "the clone ring ran";
        EXPECT_EQ(watch.vemActions.count(easy ? VEM_LINE_ATTACK_6 : VEM_LINE_ATTACK_10), 1u) << "the line attack ran";

        ASSERT_TRUE(check.playback.finished);
        EXPECT_EQ(check.playback.trace.size(), check.live.trace.size());
        EXPECT_EQ(check.firstDifference, 0)
            << "playback leaves the live stage at stage frame " << check.firstDifference << " (" << check.part << ")";
    }
}

// ---- Directors: the roll and the fly-throughs ----------------------------

// An invisible director (body 0) that runs `pattern` through one step.
void Director(StgWriter& stg, int r, int delay, int pattern)
{
    stg.Set(3, r, "valid", 1).Set(3, r, "delay", delay).Set(3, r, "x", 0).Set(3, r, "y", 0);
    stg.Set(3, r, "duration[0]", 400).Set(3, r, "pattern[0][0]", pattern);
}

void Shooter(StgWriter& stg, int r, int delay)
{
    stg.Set(3, r, "valid", 1).Set(3, r, "delay", delay).Set(3, r, "hp", 100).Set(3, r, "score", 100);
    stg.Set(3, r, "x", 660).Set(3, r, "y", 240).Set(3, r, "duration[0]", 300);
    stg.Set(3, r, "body[0]", 22).Set(3, r, "motion[0]", 6).Set(3, r, "pattern[0][0]", 30);
    stg.Set(3, r, "startSpeed[0]", 1.2).Set(3, r, "startHeading[0]", 3.1415927);
}

constexpr int kDirectedRecords = 7;

// The first fly-through has vanished (300 frames) before the second
// starts, and the second before the last shooter ends the timeline.
StgWriter DirectedWaves()
{
    StgWriter stg;
    Shooter(stg, 0, 60);
    Director(stg, 1, 20, 93);
    Director(stg, 2, 40, 112);
    Director(stg, 3, 100, 94);
    Director(stg, 4, 260, 113);
    Director(stg, 5, 100, 95);
    Shooter(stg, 6, 300);
    return stg;
}

struct DirectedWatch {
    std::vector<float> rollTargets;  // each new value
    // Each fly-through's heading as it starts; -1 each time the formation
    // has gone from all four slots.
    std::vector<float> flyThroughs;
    std::vector<int32_t> satelliteHp;  // maxHp of slot 1 at each start
    bool formationUp = false;
    int32_t lastRecordFrame = -1;
    int32_t formationFrame = -1;

    void Observe(HeadlessFrameInput& input)
    {
        if (CurrentScene != SCENE_STAGE) return;
        if (rollTargets.empty() || rollTargets.back() != Stage4Scenery.rollTarget) {
            rollTargets.push_back(Stage4Scenery.rollTarget);
        }
        const ActorSlot& core = Actors[MIDBOSS_CORE_SLOT];
        if (core.active == 1 && core.action == MIDBOSS_FLY_THROUGH && core.actionFrame == 1) {
            flyThroughs.push_back(core.heading);
            satelliteHp.push_back(Actors[MIDBOSS_FIRST_SATELLITE].maxHp);
            formationUp = true;
        }
        bool anyUp = false;
        for (int32_t s = MIDBOSS_FIRST_SATELLITE; s <= MIDBOSS_CORE_SLOT; ++s) anyUp = anyUp || Actors[s].active != 0;
        if (formationUp && !anyUp) {
            flyThroughs.push_back(-1);
            formationUp = false;
        }
        if (lastRecordFrame < 0 && SpawnCursor == kDirectedRecords) lastRecordFrame = StageFrame;
        if (formationFrame < 0 && StagePhase == STAGE_PHASE_MIDBOSS) formationFrame = StageFrame;
        if (StagePhase == STAGE_PHASE_MID_TALK) input.keys[KIT_VK_X] = true;
    }
};

TEST(Stage4EndToEnd, DirectorsRollTheViewAndFlyTheFormationThroughLiveAndReplayed)
{
    ReplayRun run;
    run.stage = 3;
    run.difficulty = DIFFICULTY_NORMAL;
    run.frames = 1400;
    run.files = [](TempFolder& folder) { DirectedWaves().WriteTo(folder); };
    run.input = Fly;
    run.atStageFrame = [](int32_t) {
        if (PlayerState.invulnerability < 2) PlayerState.invulnerability = 2;
    };
    DirectedWatch watch;
    run.onLiveFrame = [&watch](int, HeadlessFrameInput& input) { watch.Observe(input); };
    const ReplayCheckResult check = CheckReplay(run);
    // ASSERT: the checks below read the end of the live run.
    ASSERT_TRUE(check.live.finished);

    EXPECT_EQ(watch.rollTargets, (std::vector<float>{0.0f, -0.6f, 0.0f, 0.6f}));
    EXPECT_EQ(watch.flyThroughs, (std::vector<float>{1.0f, -1, 5.2831855f, -1}));
    EXPECT_EQ(watch.satelliteHp, (std::vector<int32_t>{10000, 10000}));
    // The stage's own formation still comes as the timeline ends.
    EXPECT_GE(watch.lastRecordFrame, 0);
    EXPECT_EQ(watch.formationFrame, watch.lastRecordFrame);

    ASSERT_TRUE(check.playback.finished);
    EXPECT_EQ(check.playback.trace.size(), check.live.trace.size());
    EXPECT_EQ(check.firstDifference, 0) << "playback leaves the live stage at stage frame " << check.firstDifference
                                        << " (" << check.part << ")";
}

}  // namespace
