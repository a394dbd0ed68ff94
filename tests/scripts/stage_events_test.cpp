/*
 * Checks the per-frame stage script by putting the shared stage globals into a known state,
 * calling UpdateStageEvents once and reading the globals back. The phase in StagePhase picks what
 * the script looks at, so the tests follow a stage's run: waves, mid conversation, rival's entry,
 * fight, boss conversation, her fall and the closing fade. SetUpStage1 builds the common starting
 * state and SetUpStage shifts it to stage 2 or 3. Because the state is global and carries over
 * between tests, set-up has to come before the update, and tests that leave music or fade values
 * behind clear them at their end.
 */
#include "scripts/stage_events.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "enemies/stage_data.h"
#include "rivals/actor_pool.h"
#include "rivals/stage1_rival.h"
#include "rivals/stage2_rival.h"
#include "rivals/stage3_rival.h"
#include "scenery/stage1_scenery.h"
#include "scenery/stage2_scenery.h"
#include "scenery/stage3_scenery.h"
#include "scripts/conversations.h"
#include "shell/fade.h"
#include "shell/geometry.h"
#include "shell/music.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"
#include "support/stage_reset.h"

namespace {

// Stage 1 in the middle of its waves: a timeline of `records` valid
// records with the cursor at `cursor`, the heroine free, the clock running.
void SetUpStage1(int32_t phase, int32_t records = 10, int32_t cursor = 0)
{
    ResetStagePools();
    ResetConversation();
    ResetShots();
    ResetHeavyShots();
    ResetStageVariables();
    // Only records 0 to records - 1 are marked, so a cursor equal to `records` stands on the first
    // record that is not valid, which is how the cases bring the waves to an end. The loop has no
    // bound of its own: `records` must not exceed the size of the table.
    for (int32_t r = 0; r < records; ++r) StageTable.records[r].valid = 1;
    StageIndex = 0;
    Difficulty = DIFFICULTY_NORMAL;
    StagePhase = phase;
    SpawnCursor = cursor;
    // Frame 400 lies past both frame limits of the waves, 200 for the camera and 350 for the
    // entry, so a case that does not set its own frame sees neither the hold nor its edge.
    StageFrame = 400;
    PlayerState = PlayerStateData{};
    PlayerState.state = PLAYER_FREE;
    // A mark, not a meaningful time: the hold on the entry writes 0 here, so a 77 that survives
    // the update shows that the hold did not act.
    PlayerState.stateTimer = 77;
    // Zeroed so that the 0.006 expected when the stage 1 rival enters can only come from the
    // update.
    Stage1Scenery.yawStep = 0.0f;
    FadeState.mode = FADE_NONE;
    MusicState.available = 1;
    // Starts at 0, so a nonzero value after the update is a track asked for during that single
    // call.
    MusicState.requested = 0;
}

// The two steps are std::function so that cases can use lambdas with captures, such as a shared
// set-up called with its own action and frame.
struct ScriptCase {
    const char* name;
    std::function<void()> setUp;
    std::function<void()> check;
};

// Each case gets exactly one update between its set-up and its check, so a check sees the work of
// a single frame. Nothing is reset between cases; each set-up must therefore rebuild whatever its
// check reads.
void RunCases(const std::vector<ScriptCase>& cases)
{
    for (const ScriptCase& c : cases) {
        // Names the case in a failure message, as the expectations inside the shared check lambdas
        // would otherwise not tell which case failed.
        SCOPED_TRACE(c.name);
        c.setUp();
        UpdateStageEvents();
        c.check();
    }
    // The set-ups leave music marked as available, which would otherwise carry over into tests
    // that run later.
    MusicState = MusicStateData{};
}

TEST(StageEvents, Waves)
{
    RunCases({
        {"the entry is held before frame 350, the camera rises after 200",
         [] {
             SetUpStage1(STAGE_PHASE_WAVES);
             // 201 is the first frame past 200, so the pitch flag is set, while it is still under
             // 350, so the heroine's timer is put back to 0.
             StageFrame = 201;
             PlayerState.state = PLAYER_ENTRY;
         },
         [] {
             EXPECT_EQ(PlayerState.stateTimer, 0);
             EXPECT_EQ(StageEventFlags, STAGE1_PITCH_RISING);
             EXPECT_EQ(StagePhase, STAGE_PHASE_WAVES);
         }},
        {"frame 200 and 349",
         [] {
             SetUpStage1(STAGE_PHASE_WAVES);
             // At exactly 200 the camera flag is not yet set. The heroine is PLAYER_FREE here and
             // her timer is still zeroed, so the hold goes by the frame and not by her state.
             StageFrame = 200;
         },
         [] {
             EXPECT_EQ(PlayerState.stateTimer, 0);
             EXPECT_EQ(StageEventFlags, 0);
         }},
        {"frame 350 lets the entry run",
         [] {
             SetUpStage1(STAGE_PHASE_WAVES);
             // The hold covers frames below 350 only: at 350 the mark of 77 stays.
             StageFrame = 350;
         },
         [] {
             EXPECT_EQ(PlayerState.stateTimer, 77);
             EXPECT_EQ(StageEventFlags, STAGE1_PITCH_RISING);
         }},
        {"the cursor at 3 starts nothing", [] { SetUpStage1(STAGE_PHASE_WAVES, 10, 3); },
         [] {
             // The cursor must be greater than 3, not equal to it, so the phase stays although
             // three records have been passed.
             EXPECT_EQ(StagePhase, STAGE_PHASE_WAVES);
             EXPECT_EQ(StageEventFlags & EVENT_MID_TALK_STARTED, 0);
         }},
        {"the cursor past 3 starts conversation 2",
         [] {
             SetUpStage1(STAGE_PHASE_WAVES, 10, 4);
             // Set to something other than PLAYER_FREE so that the check proves the conversation's
             // start frees her.
             PlayerState.state = PLAYER_ENTRY;
         },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_MID_TALK);
             EXPECT_EQ(StageEventFlags & EVENT_MID_TALK_STARTED, EVENT_MID_TALK_STARTED);
             EXPECT_EQ(PlayerState.state, PLAYER_FREE);
             EXPECT_EQ(StageClockRunning, 0);
             EXPECT_EQ(Conversation.state, CONVERSATION_SHOWING);
             EXPECT_EQ(Conversation.lastPage, 1);
             EXPECT_EQ(Conversation.openRate, 0.015f);
         }},
        {"only once",
         [] {
             // A cursor of 6 still meets the condition of being past 3; the flag alone keeps the
             // conversation from starting again.
             SetUpStage1(STAGE_PHASE_WAVES, 10, 6);
             StageEventFlags = EVENT_MID_TALK_STARTED;
         },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_WAVES);
             EXPECT_EQ(Conversation.state, CONVERSATION_NONE);
             EXPECT_EQ(StageClockRunning, 1);
         }},
        {"the end of the waves starts the wait", [] { SetUpStage1(STAGE_PHASE_WAVES, 3, 3); },
         [] {
             // Records 0 to 2 are valid and the cursor is at 3, so the waves are over. A cursor of
             // 3 is not past 3, so no conversation starts and the clock keeps running.
             EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL_ENTRY);
             EXPECT_EQ(PhaseTimer.active, 1);
             EXPECT_EQ(PhaseTimer.type, 1);
             EXPECT_EQ(PhaseTimer.age, 0);
             EXPECT_EQ(StageClockRunning, 1);
         }},
        // Both in one frame: the end of the waves wins, but the steps of
        // the conversation's start have been done.
        {"the end of the waves on the conversation's frame",
         [] {
             // Cursor 4 is past 3, which starts the conversation, and record 4 is not valid, which
             // ends the waves, so both conditions hold in one call.
             SetUpStage1(STAGE_PHASE_WAVES, 4, 4);
             PlayerState.state = PLAYER_ENTRY;
         },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL_ENTRY);
             EXPECT_EQ(PhaseTimer.active, 1);
             EXPECT_EQ(StageEventFlags & EVENT_MID_TALK_STARTED, EVENT_MID_TALK_STARTED);
             EXPECT_EQ(PlayerState.state, PLAYER_FREE);
             // The clock stays stopped although the phase has moved on to the rival's entry; the
             // later step does not undo what the conversation's start did.
             EXPECT_EQ(StageClockRunning, 0);
         }},
        // Any valid word but 1 ends the waves, as it stops the spawner.
        {"a valid word of 2",
         [] {
             // The cursor stands on the altered record and is below 4, so the conversation cannot
             // take part in the result.
             SetUpStage1(STAGE_PHASE_WAVES, 10, 2);
             StageTable.records[2].valid = 2;
         },
         [] { EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL_ENTRY); }},
        {"a valid word of -1",
         [] {
             SetUpStage1(STAGE_PHASE_WAVES, 10, 1);
             StageTable.records[1].valid = -1;
         },
         [] { EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL_ENTRY); }},
        {"the cursor past the timeline", [] { SetUpStage1(STAGE_PHASE_WAVES, 200, 200); },
         [] { EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL_ENTRY); }},
    });
}

TEST(StageEvents, RivalEntry)
{
    RunCases({
        {"the wait runs",
         [] {
             SetUpStage1(STAGE_PHASE_RIVAL_ENTRY);
             // A running timer holds the phase. The next case leaves the timer as the set-up's
             // resets made it, and there the rival enters at once.
             PhaseTimer = PhaseTimerData{1, 1, 200};
         },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL_ENTRY);
             EXPECT_EQ(Actors[0].active, 0);
         }},
        {"the wait is over",
         [] {
             SetUpStage1(STAGE_PHASE_RIVAL_ENTRY);
             // Leftovers from an earlier user of the slot: the checks for 0 below pass only if the
             // entry overwrites them.
             Actors[0].lifeFrame = 5;
             Actors[0].actionFrame = 6;
             Actors[0].actionIndex = 7;
             Actors[0].targetable = 1;
             Actors[0].hitShape = HitShape{1, 2, 3};
             Actors[0].heading = 1.0f;
             Actors[0].speed = 4.0f;
         },
         [] {
             const ActorSlot& a = Actors[0];
             EXPECT_EQ(a.active, 1);
             EXPECT_EQ(a.type, ACTOR_TAMO);
             EXPECT_EQ(a.lifeFrame, 0);
             EXPECT_EQ(a.actionIndex, 0);
             EXPECT_EQ(a.targetable, 0);
             EXPECT_EQ(a.action, ACTION_FLY_IN);
             EXPECT_EQ(a.actionFrame, 0);
             EXPECT_EQ(a.x, 500.0f);
             EXPECT_EQ(a.y, -40.0f);
             EXPECT_EQ(a.hitMode, 1);
             EXPECT_EQ(a.hitShape.halfWidth, 0.0f);
             EXPECT_EQ(a.hitShape.radius, 0.0f);
             // All three health values start equal, at the amount a RivalFill gives when no hp is
             // named.
             EXPECT_EQ(a.maxHp, 9000);
             EXPECT_EQ(a.hp, 9000);
             EXPECT_EQ(a.hpBar, 9000);
             EXPECT_EQ(a.heading, PI_F);
             EXPECT_EQ(a.facing, PI_F);
             EXPECT_EQ(a.speed, 0.0f);
             // The expected list is built by the same routine in a zeroed slot, then the whole
             // arrays are compared byte by byte. Entries the routine does not write must therefore
             // match too, which relies on the pool having been reset.
             ActorSlot listed{};
             SetActionListTamo(&listed);
             EXPECT_EQ(std::memcmp(a.actionList, listed.actionList, sizeof listed.actionList), 0);
             EXPECT_EQ(PlayerState.bossPresent, 1);
             EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL);
             // Compared as a whole value and not masked, so a stray flag set on the same frame
             // would fail the check.
             EXPECT_EQ(StageEventFlags, STAGE1_RIVAL_IN);
             EXPECT_EQ(Stage1Scenery.yawStep, 0.006f);
         }},
    });
}

// The caller has to set heading, facing, speed and the action list itself, since the fill keeps
// what the slot held. The stage 1 entry sets them afterwards; stages 2 and 3 leave heading and
// speed alone.
TEST(StageEvents, FillRivalSlotSetsOnlyTheNamedFields)
{
    ResetStagePools();
    ActorSlot& a = Actors[3];
    a.heading = 1.5f;
    a.facing = 2.5f;
    a.speed = 3.5f;
    a.actionList[4] = 42;
    a.hp = 1;
    // hp is left out on purpose of the default: the slot goes from 1 to 9000. The call returns a
    // reference to the pool's own slot, so the caller can go on writing through it.
    ActorSlot& filled = FillRivalSlot(3, RivalFill{.type = 5, .action = 98, .x = 1, .y = 2, .hitMode = 2});
    EXPECT_EQ(&filled, &a);
    EXPECT_EQ(a.heading, 1.5f);
    EXPECT_EQ(a.facing, 2.5f);
    EXPECT_EQ(a.speed, 3.5f);
    EXPECT_EQ(a.actionList[4], 42);
    EXPECT_EQ(a.hp, 9000);
    EXPECT_EQ(a.type, 5);
    EXPECT_EQ(a.action, 98);
    EXPECT_EQ(a.hitMode, 2);
    // A named hp replaces the default, and a second fill of the same slot overwrites the 9000 of
    // the first.
    FillRivalSlot(3, RivalFill{.type = 5, .action = 98, .x = 1, .y = 2, .hitMode = 2, .hp = 4000});
    EXPECT_EQ(a.maxHp, 4000);
    EXPECT_EQ(a.hpBar, 4000);
}

TEST(StageEvents, Fight)
{
    // Puts the rival in slot 0, the one the script watches. PLAYER_SWORD is there so that the
    // return to PLAYER_FREE can be seen when the conversation starts.
    auto inFight = [](int32_t action, int32_t actionFrame) {
        SetUpStage1(STAGE_PHASE_RIVAL);
        Actors[0].active = 1;
        Actors[0].action = action;
        Actors[0].actionFrame = actionFrame;
        PlayerState.state = PLAYER_SWORD;
    };
    // On stage 1 the conversation starts from frame 99 on, whatever the action: 98 does nothing,
    // while 99 of the entry and 150 of action 3 both end here.
    auto talkStarted = [] {
        EXPECT_EQ(StagePhase, STAGE_PHASE_BOSS_TALK);
        EXPECT_EQ(StageEventFlags, EVENT_BOSS_TALK_STARTED);
        EXPECT_EQ(PlayerState.state, PLAYER_FREE);
        EXPECT_EQ(StageClockRunning, 0);
        EXPECT_EQ(Conversation.lastPage, 19);
        // Stage 1 asks for its track as the conversation starts, unlike stages 2 and 3, which ask
        // when it is over.
        EXPECT_EQ(MusicState.requested, 3);
    };
    RunCases({
        {"frame 98", [&] { inFight(ACTION_FLY_IN, 98); },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL);
             EXPECT_EQ(MusicState.requested, 0);
         }},
        {"frame 99 of the entry", [&] { inFight(ACTION_FLY_IN, 99); }, talkStarted},
        {"frame 150 of another action", [&] { inFight(3, 150); }, talkStarted},
        {"only once",
         [&] {
             inFight(3, 150);
             StageEventFlags = EVENT_BOSS_TALK_STARTED;
         },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL);
             EXPECT_EQ(Conversation.state, CONVERSATION_NONE);
         }},
        {"she falls",
         [&] {
             // Frame 10 is short of 99, so only the fall can change the phase.
             inFight(3, 10);
             // An inactive slot 0 during the fight is what the script takes as the rival's fall.
             Actors[0].active = 0;
             // Slots other than the first are used, so clearing only slot 0 of either pool would
             // fail.
             Shots[4].active = 1;
             HeavyShots[7].active = 1;
         },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL_DOWN);
             EXPECT_EQ(PhaseTimer.active, 1);
             EXPECT_EQ(PhaseTimer.age, 0);
             EXPECT_EQ(Shots[4].active, 0);
             EXPECT_EQ(HeavyShots[7].active, 0);
         }},
        // Kept as the steps give it: the fall wins over the conversation
        // started in the same frame.
        {"the trigger on the frame of her fall",
         [&] {
             // Frame 120 is past 99 and the slot is inactive, so the conversation and the fall are
             // both due in one call.
             inFight(3, 120);
             Actors[0].active = 0;
         },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL_DOWN);
             EXPECT_EQ(StageEventFlags, EVENT_BOSS_TALK_STARTED);
             EXPECT_EQ(StageClockRunning, 0);
         }},
    });
}

TEST(StageEvents, ConversationsResume)
{
    RunCases({
        {"boss conversation showing",
         [] {
             SetUpStage1(STAGE_PHASE_BOSS_TALK);
             // A conversation that is closing still holds the phase and the clock; only
             // CONVERSATION_IDLE counts as its end.
             Conversation.state = CONVERSATION_CLOSING;
             StageClockRunning = 0;
         },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_BOSS_TALK);
             EXPECT_EQ(StageClockRunning, 0);
         }},
        {"boss conversation over: no track",
         [] {
             SetUpStage1(STAGE_PHASE_BOSS_TALK);
             Conversation.state = CONVERSATION_IDLE;
             StageClockRunning = 0;
         },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL);
             EXPECT_EQ(StageClockRunning, 1);
             // The track was already asked for when the conversation started, so resuming the
             // fight must not ask again.
             EXPECT_EQ(MusicState.requested, 0);
         }},
        {"mid conversation over",
         [] {
             SetUpStage1(STAGE_PHASE_MID_TALK);
             Conversation.state = CONVERSATION_IDLE;
             StageClockRunning = 0;
         },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_WAVES);
             EXPECT_EQ(StageClockRunning, 1);
         }},
        // State 0, before any conversation of the run, is not an end.
        {"no conversation yet",
         [] {
             SetUpStage1(STAGE_PHASE_MID_TALK);
             StageClockRunning = 0;
         },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_MID_TALK);
             EXPECT_EQ(StageClockRunning, 0);
         }},
    });
}

TEST(StageEvents, FadeOutEnd)
{
    RunCases({
        {"the wait runs",
         [] {
             SetUpStage1(STAGE_PHASE_RIVAL_DOWN);
             // The same timer that delays the rival's entry delays the fade after her fall; while
             // it is active no fade starts.
             PhaseTimer = PhaseTimerData{1, 1, 260};
         },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL_DOWN);
             EXPECT_EQ(FadeState.mode, FADE_NONE);
         }},
        {"the wait is over", [] { SetUpStage1(STAGE_PHASE_RIVAL_DOWN); },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_CLOSING);
             EXPECT_EQ(FadeState.mode, FADE_COVER_WIPE);
             EXPECT_EQ(FadeState.alpha, 0.0f);
             EXPECT_EQ(FadeState.step, 0.01f);
             // The phase moves to closing and the fade starts in this call, but the end of the
             // stage is looked at only from the next update. Were both done at once, the flag
             // would come with the screen still uncovered.
             EXPECT_EQ(StageEndFlag, 0) << "not in the same frame";
         }},
        {"the fade runs",
         [] {
             SetUpStage1(STAGE_PHASE_CLOSING);
             // The stage ends once the fade's mode is back at FADE_NONE, so a fade in progress
             // keeps the flag at 0. The last case starts with no fade and gets the flag at once.
             StartFade(FADE_COVER_WIPE, 0.01f);
         },
         [] { EXPECT_EQ(StageEndFlag, 0); }},
        {"the fade is over", [] { SetUpStage1(STAGE_PHASE_CLOSING); }, [] { EXPECT_EQ(StageEndFlag, 1); }},
    });
    FadeState.mode = FADE_NONE;
}

TEST(StageEvents, NothingWhileDyingOrOnOtherStages)
{
    struct Case {
        int32_t stage;
        int32_t phase;
        int32_t heroine;
    };
    // Two groups: a dying heroine stops the script on the stages listed, and the indexes 7 and -1
    // run no script even with her free.
    const Case cases[] = {
        {0, STAGE_PHASE_WAVES, PLAYER_DYING},   {0, STAGE_PHASE_RIVAL_ENTRY, PLAYER_DYING},
        {0, STAGE_PHASE_RIVAL, PLAYER_DYING},   {0, STAGE_PHASE_RIVAL_DOWN, PLAYER_DYING},
        {0, STAGE_PHASE_CLOSING, PLAYER_DYING}, {0, STAGE_PHASE_BOSS_TALK, PLAYER_DYING},
        {1, STAGE_PHASE_WAVES, PLAYER_DYING},   {2, STAGE_PHASE_WAVES, PLAYER_DYING},
        {1, STAGE_PHASE_RIVAL, PLAYER_DYING},   {2, STAGE_PHASE_RIVAL_DOWN, PLAYER_DYING},
        {3, STAGE_PHASE_WAVES, PLAYER_DYING},   {6, STAGE_PHASE_WAVES, PLAYER_DYING},
        {6, STAGE_PHASE_CLOSING, PLAYER_DYING}, {7, STAGE_PHASE_CLOSING, PLAYER_FREE},
        {7, STAGE_PHASE_WAVES, PLAYER_FREE},    {-1, STAGE_PHASE_RIVAL_ENTRY, PLAYER_FREE},
    };
    for (const Case& c : cases) {
        // Every phase's condition holds: no timeline, no wait, no rival, no
        // fade, the conversation over.
        SetUpStage1(c.phase, 0, 5);
        StageIndex = c.stage;
        // Frame 10 is inside the span of the entry's hold, so the timer of 50 would drop to 0 if
        // the waves' steps ran.
        StageFrame = 10;
        Conversation.state = CONVERSATION_IDLE;
        PlayerState.state = c.heroine;
        PlayerState.stateTimer = 50;
        UpdateStageEvents();
        EXPECT_EQ(StagePhase, c.phase) << c.stage << " " << c.phase;
        EXPECT_EQ(StageEventFlags, 0) << c.stage << " " << c.phase;
        EXPECT_EQ(PlayerState.stateTimer, 50) << c.stage << " " << c.phase;
        EXPECT_EQ(StageEndFlag, 0) << c.stage << " " << c.phase;
        EXPECT_EQ(Actors[0].active, 0) << c.stage << " " << c.phase;
    }
    MusicState = MusicStateData{};
}

// Stage 2 or 3 (StageIndex 1 or 2) set up as stage 1 is, with the two
// backgrounds' script-steered values at marks of their own.
void SetUpStage(int32_t index, int32_t phase, int32_t records = 10, int32_t cursor = 0)
{
    // Has to come before the index is set, because SetUpStage1 puts StageIndex back to 0.
    SetUpStage1(phase, records, cursor);
    StageIndex = index;
    // These marks differ from what the script writes, so a value can be told apart as untouched or
    // newly set.
    Stage2Scenery.cameraTarget = -50.0f;
    Stage2Scenery.cameraStep = 0.1f;
    Stage3Scenery.radiusStep = 0.0f;
    Stage3Scenery.azimuthStep = 0.02f;
    Stage3Scenery.elevationStep = 0.0f;
    Stage3Scenery.radiusTarget = 0.0f;
    Stage3Scenery.elevationTarget = 0.0f;
}

// The number of the conversation loaded, by its page count, layout and
// first and last lines; 0 when none matches.
int32_t LoadedConversation()
{
    auto signature = [] {
        const ConversationData& c = Conversation;
        // Keeps the page index inside the array when lastPage is out of range; the raw lastPage
        // still goes into the signature.
        const int32_t last = c.lastPage >= 0 && c.lastPage < CONVERSATION_PAGE_COUNT ? c.lastPage : 0;
        return std::to_string(c.lastPage) + "/" + std::to_string(c.rivalLayout) + "/" + c.pages[0].line[0] + "/" +
               c.pages[last].line[0];
    };
    const std::string loaded = signature();
    // The search below loads conversations over the live one, so a full copy is kept and put back
    // before returning.
    const auto saved = std::make_unique<ConversationData>(Conversation);
    int32_t found = 0;
    // Runs downwards without stopping at a match, so if two conversations share a signature the
    // lowest number is returned.
    for (int32_t n = CONVERSATION_COUNT; n >= 1; --n) {
        StartConversation(n);
        if (signature() == loaded) found = n;
    }
    Conversation = *saved;
    return found;
}

TEST(StageEvents, Stage2And3Conversations)
{
    auto inFight = [](int32_t index, int32_t action, int32_t actionFrame) {
        SetUpStage(index, STAGE_PHASE_RIVAL);
        Actors[0].active = 1;
        // Full health keeps the stage 2 camera climb, which needs less than 2000, out of these
        // cases.
        Actors[0].hp = 9000;
        Actors[0].action = action;
        Actors[0].actionFrame = actionFrame;
    };
    // The boss conversation starts; its track comes only after it.
    auto bossTalk = [](int32_t n) {
        // The number is captured by value because the check runs after this outer call has
        // returned.
        return [n] {
            EXPECT_EQ(StagePhase, STAGE_PHASE_BOSS_TALK);
            EXPECT_EQ(StageEventFlags, EVENT_BOSS_TALK_STARTED);
            EXPECT_EQ(StageClockRunning, 0);
            EXPECT_EQ(LoadedConversation(), n);
            EXPECT_EQ(MusicState.requested, 0);
        };
    };
    auto noTalk = [] {
        EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL);
        EXPECT_EQ(StageEventFlags, 0);
        EXPECT_EQ(Conversation.state, CONVERSATION_NONE);
    };
    auto midTalk = [](int32_t n) {
        return [n] {
            EXPECT_EQ(StagePhase, STAGE_PHASE_MID_TALK);
            EXPECT_EQ(StageEventFlags, EVENT_MID_TALK_STARTED);
            EXPECT_EQ(PlayerState.state, PLAYER_FREE);
            EXPECT_EQ(LoadedConversation(), n);
        };
    };
    auto noMidTalk = [] {
        EXPECT_EQ(StagePhase, STAGE_PHASE_WAVES);
        EXPECT_EQ(StageEventFlags, 0);
    };
    auto resumed = [](int32_t track) {
        return [track] {
            EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL);
            EXPECT_EQ(StageClockRunning, 1);
            EXPECT_EQ(MusicState.requested, track);
        };
    };
    auto afterTalk = [](int32_t index) {
        return [index] {
            SetUpStage(index, STAGE_PHASE_BOSS_TALK);
            Conversation.state = CONVERSATION_IDLE;
            StageClockRunning = 0;
        };
    };
    // Mid conversations need a cursor past 8 on stage 2 and past 1 on stage 3. The boss
    // conversation starts from frame 49 on in stage 2, so 200 still works, but in stage 3 on frame
    // 99 alone: 98 and 100 both start nothing.
    RunCases({
        {"stage 2, cursor 8", [] { SetUpStage(1, STAGE_PHASE_WAVES, 20, 8); }, noMidTalk},
        {"stage 2, cursor 9", [] { SetUpStage(1, STAGE_PHASE_WAVES, 20, 9); }, midTalk(4)},
        {"stage 3, cursor 1", [] { SetUpStage(2, STAGE_PHASE_WAVES, 20, 1); }, noMidTalk},
        {"stage 3, cursor 2", [] { SetUpStage(2, STAGE_PHASE_WAVES, 20, 2); }, midTalk(12)},
        {"stage 2, frame 48", [&] { inFight(1, ACTION_FLY_IN, 48); }, noTalk},
        {"stage 2, frame 49", [&] { inFight(1, ACTION_FLY_IN, 49); }, bossTalk(3)},
        {"stage 2, frame 200 of a glide", [&] { inFight(1, PEL_GLIDE, 200); }, bossTalk(3)},
        {"stage 3, frame 98", [&] { inFight(2, ACTION_FLY_IN, 98); }, noTalk},
        {"stage 3, frame 99", [&] { inFight(2, ACTION_FLY_IN, 99); }, bossTalk(5)},
        {"stage 3, frame 99 of the summoning", [&] { inFight(2, RUSAMI_SUMMON, 99); }, bossTalk(5)},
        {"stage 3, frame 100", [&] { inFight(2, ACTION_FLY_IN, 100); }, noTalk},
        {"stage 2, track 5 after it", afterTalk(1), resumed(5)},
        {"stage 3, track 7 after it", afterTalk(2), resumed(7)},
    });
}

TEST(StageEvents, Stage2And3RivalsEnter)
{
    struct Case {
        int32_t index;
        int32_t type;
        float x;
        float y;
        ActionListRoutine list;
    };
    const Case cases[] = {
        {1, ACTOR_PEL, 700.0f, 240.0f, SetActionListPel},
        {2, ACTOR_RUSAMI, 380.0f, -60.0f, SetActionListRusami},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        SetUpStage(c.index, STAGE_PHASE_RIVAL_ENTRY);
        // Marks that stage 1 would replace with PI_F and 0; here they have to survive the entry.
        Actors[0].heading = 1.25f;
        Actors[0].speed = 3.0f;
        UpdateStageEvents();
        const ActorSlot& a = Actors[0];
        EXPECT_EQ(a.active, 1);
        EXPECT_EQ(a.type, c.type);
        EXPECT_EQ(a.action, ACTION_FLY_IN);
        EXPECT_EQ(a.x, c.x);
        EXPECT_EQ(a.y, c.y);
        EXPECT_EQ(a.hitMode, 1);
        EXPECT_EQ(a.maxHp, 9000);
        EXPECT_EQ(a.hp, 9000);
        // No stage-1 additions: what the slot held stays.
        EXPECT_EQ(a.heading, 1.25f);
        EXPECT_EQ(a.speed, 3.0f);
        EXPECT_EQ(StageEventFlags, 0);
        EXPECT_EQ(Stage1Scenery.yawStep, 0.0f);
        ActorSlot listed{};
        c.list(&listed);
        EXPECT_EQ(std::memcmp(a.actionList, listed.actionList, sizeof listed.actionList), 0);
        EXPECT_EQ(PlayerState.bossPresent, 1);
        EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL);
    }
    MusicState = MusicStateData{};
}

TEST(StageEvents, Stage3ClosesTheOrbitAtTheEndOfTheWaves)
{
    struct Case {
        const char* name;
        int32_t index;
        int32_t records;
        bool closes;
    };
    const Case cases[] = {
        {"stage 3, the waves end", 2, 4, true},
        {"stage 3, the waves run on", 2, 10, false},
        {"stage 2, the waves end", 1, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the cursor at 4, a table of 4 records is at its end and one of 10 is not.
        SetUpStage(c.index, STAGE_PHASE_WAVES, c.records, 4);
        // On stage 3 a cursor of 4 is past the start of the mid conversation, which would change
        // the phase in the row where the waves run on; the flag keeps it out.
        StageEventFlags = EVENT_MID_TALK_STARTED;
        UpdateStageEvents();
        // Groups as (closes or stage 2) ? entry : waves. Stage 2 also moves on to the rival's
        // entry, but must leave the orbit values alone.
        EXPECT_EQ(StagePhase, c.closes || c.index == 1 ? STAGE_PHASE_RIVAL_ENTRY : STAGE_PHASE_WAVES);
        EXPECT_EQ(Stage3Scenery.radiusStep, c.closes ? -2.0f : 0.0f);
        EXPECT_EQ(Stage3Scenery.azimuthStep, c.closes ? 0.01f : 0.02f);
        EXPECT_EQ(Stage3Scenery.elevationStep, c.closes ? 0.005f : 0.0f);
        EXPECT_EQ(Stage3Scenery.radiusTarget, c.closes ? 500.0f : 0.0f);
        // The literal 1.3463969, one step above 3 pi / 7 rounded to single
        // precision.
        EXPECT_EQ(Stage3Scenery.elevationTarget, c.closes ? 1.3463969f : 0.0f);
        if (c.closes) {
            // EXPECT_EQ compares floats exactly, so this ties the literal to the single-precision
            // value just above the formula's result; writing the formula in its place would fail
            // by that one step.
            EXPECT_EQ(Stage3Scenery.elevationTarget, std::nextafter(static_cast<float>(3.0 * M_PI / 7.0), 2.0f));
        }
    }
    MusicState = MusicStateData{};
}

TEST(StageEvents, Stage2CameraClimbsUnder2000Hp)
{
    // Holds the camera's target and step before and after the update, with the phase that the same
    // call should end in.
    struct Case {
        const char* name;
        int32_t phase;
        int32_t active;
        int32_t hp;
        int32_t actionFrame;
        float target;
        float step;
        float targetAfter;
        float stepAfter;
        int32_t phaseAfter;
    };
    // The climb needs the fight phase at the start of the call, hp below 2000 and a target other
    // than 50. So 1999 changes -50 and 0.1 to 50 and 0.2, while a target already at 50 keeps its
    // step of 0.1. It still happens on the frame that leaves the fight, by her fall or by the
    // conversation.
    const Case cases[] = {
        {"hp 2000", STAGE_PHASE_RIVAL, 1, 2000, 0, -50.0f, 0.1f, -50.0f, 0.1f, STAGE_PHASE_RIVAL},
        {"hp 1999", STAGE_PHASE_RIVAL, 1, 1999, 0, -50.0f, 0.1f, 50.0f, 0.2f, STAGE_PHASE_RIVAL},
        {"hp 1999, target 50 already", STAGE_PHASE_RIVAL, 1, 1999, 0, 50.0f, 0.1f, 50.0f, 0.1f, STAGE_PHASE_RIVAL},
        {"any other target", STAGE_PHASE_RIVAL, 1, 10, 0, 120.0f, 0.5f, 50.0f, 0.2f, STAGE_PHASE_RIVAL},
        {"the frame of her fall", STAGE_PHASE_RIVAL, 0, 0, 0, -50.0f, 0.1f, 50.0f, 0.2f, STAGE_PHASE_RIVAL_DOWN},
        {"the frame the boss conversation starts", STAGE_PHASE_RIVAL, 1, 1500, 49, -50.0f, 0.1f, 50.0f, 0.2f,
         STAGE_PHASE_BOSS_TALK},
        {"not in the boss conversation", STAGE_PHASE_BOSS_TALK, 1, 100, 0, -50.0f, 0.1f, -50.0f, 0.1f,
         STAGE_PHASE_BOSS_TALK},
        {"not after her fall", STAGE_PHASE_RIVAL_DOWN, 0, 0, 0, -50.0f, 0.1f, -50.0f, 0.1f, STAGE_PHASE_RIVAL_DOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpStage(1, c.phase);
        // Keeps the row that starts after her fall in its phase; with no timer running the update
        // would go on to the closing fade.
        PhaseTimer = PhaseTimerData{1, 1, 10};
        // Keeps the row in the boss conversation from returning to the fight, which an idle
        // conversation would cause.
        Conversation.state = CONVERSATION_SHOWING;
        Actors[0].active = c.active;
        Actors[0].hp = c.hp;
        Actors[0].actionFrame = c.actionFrame;
        Stage2Scenery.cameraTarget = c.target;
        Stage2Scenery.cameraStep = c.step;
        UpdateStageEvents();
        EXPECT_EQ(Stage2Scenery.cameraTarget, c.targetAfter);
        EXPECT_EQ(Stage2Scenery.cameraStep, c.stepAfter);
        EXPECT_EQ(StagePhase, c.phaseAfter);
    }
    MusicState = MusicStateData{};
}

}  // namespace
