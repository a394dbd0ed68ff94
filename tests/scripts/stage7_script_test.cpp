// The stage-7 script called frame by frame on a set-up stage: the opening
// set-up and the cues of conversations 8 and 16, conversation 9 at the last
// rival's entry, the clash doubles at her fall, the clash's end in live play
// and in playback, the ending's start, its parked heroine and its cues, and
// the skip with I, which nothing undoes once phase 15 is set.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "enemies/stage_data.h"
#include "rivals/actor_pool.h"
#include "scenery/stage7_scenery.h"
#include "scripts/conversations.h"
#include "scripts/stage_events.h"
#include "shell/fade.h"
#include "shell/input.h"
#include "shell/music.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"
#include "support/stage_reset.h"

namespace {

// Stage 7 in live play in `phase`: a running timeline, the heroine free at
// (200, 300), the clock running, no fade, no input, every sound's gate
// open.
void SetUpStage7(int32_t phase, int32_t flags = 0)
{
    // The resets run before the assignments because what follows writes into the state they clear.
    // Tests that call this again for each case rely on it: effects, shots and actors of one case
    // must not be found in the next.
    ResetStagePools();
    ResetConversation();
    ResetShots();
    ResetHeavyShots();
    ResetStageVariables();
    for (int32_t r = 0; r < 10; ++r) StageTable.records[r].valid = 1;
    StageIndex = 6;
    Difficulty = DIFFICULTY_NORMAL;
    GameMode = MODE_ARCADE;
    StagePhase = phase;
    StageEventFlags = flags;
    StageFrame = 400;
    StageClockRunning = 1;
    // The whole record is replaced rather than single fields, so a parked position, a timer or the
    // bossPresent mark from an earlier case cannot pass for the script's work. The free state and
    // (200, 300) are then the values that show whether a frame touched her.
    PlayerState = PlayerStateData{};
    PlayerState.state = PLAYER_FREE;
    PlayerState.x = 200.0f;
    PlayerState.y = 300.0f;
    FadeState.mode = FADE_NONE;
    FadeState.alpha = 0.0f;
    FadeState.step = 0.0f;
    MusicState.available = 1;
    MusicState.requested = 0;
    for (int32_t& state : InputTable) state = KEY_FREE;
    // SoundPlayed reads a closed gate as a sound played, so gates must be reopened for each case.
    // Otherwise the strike heard in the "18 over" case would still count in "cinematic", which
    // expects silence.
    RearmSoundEffects();
    Stage7Scenery.state = STAGE7_NIGHT_SKY;
    Stage7Scenery.rotationMode = STAGE7_CAMERA_SWAY;
}

// The number of the conversation loaded, by its page count, layout and
// first and last lines; 0 when none matches.
int32_t LoadedConversation()
{
    // The lambda reads the global record at each call, so the same code describes the loaded
    // conversation and each candidate in turn. A lastPage outside the page array falls back to
    // page 0, which keeps a marked record (-99) from indexing out of bounds.
    auto signature = [] {
        const ConversationData& c = Conversation;
        const int32_t last = c.lastPage >= 0 && c.lastPage < CONVERSATION_PAGE_COUNT ? c.lastPage : 0;
        return std::to_string(c.lastPage) + "/" + std::to_string(c.rivalLayout) + "/" + c.pages[0].line[0] + "/" +
               c.pages[last].line[0];
    };
    // This must be taken before the search, since StartConversation overwrites the very record
    // being identified.
    const std::string loaded = signature();
    // The search loads each conversation over the live one, so the record is copied here and put
    // back at the end. Without that, the caller's later checks of Conversation.state would see the
    // last candidate. Only this record is restored, nothing else StartConversation may touch.
    const auto saved = std::make_unique<ConversationData>(Conversation);
    int32_t found = 0;
    // Counting down while overwriting `found` makes the lowest number win if two conversations
    // share a signature.
    for (int32_t n = CONVERSATION_COUNT; n >= 1; --n) {
        StartConversation(n);
        if (signature() == loaded) found = n;
    }
    Conversation = *saved;
    return found;
}

// Marks the conversation record so that a frame that starts none leaves
// the mark.
constexpr int32_t NO_START = -99;
// Detection rests on a start writing a real lastPage over the mark. `state` is the input the
// script reads to tell a showing conversation from a finished one, so it is set together with the
// mark before each frame. The other fields keep their old contents.
void MarkConversation(int32_t state)
{
    Conversation.lastPage = NO_START;
    Conversation.state = state;
}

// The conversation a frame started, 0 none.
int32_t StartedConversation()
{
    // The mark has to be tested first: an unmarked record still holds whatever was loaded earlier
    // and would be reported as newly started.
    return Conversation.lastPage == NO_START ? 0 : LoadedConversation();
}

bool SoundPlayed(int32_t id)
{
    // The gate is open (nonzero) after RearmSoundEffects, so 0 means the sound was asked for since
    // the last set-up.
    return SEBank.ids[id].mayPlay == 0;
}

// The first active effect of `kind`, or null.
const EffectSlot* FindEffect(int32_t kind)
{
    // The search goes in slot order and returns a pointer into the live pool, not a copy, so what
    // it points at changes with later frames.
    for (const EffectSlot& e : Effects) {
        if (e.active != 0 && e.kind == kind) return &e;
    }
    return nullptr;
}

int ActiveEffects()
{
    int n = 0;
    for (const EffectSlot& e : Effects) n += e.active != 0 ? 1 : 0;
    return n;
}

// Two set-ups are compared, both in the waves phase: with no event flag the frame places
// everything and moves on to the rival phase, and with the conversation 8 bit set it must leave
// the phase, slot 1 and the heroine alone.
TEST(Stage7Script, FirstFramePlacesTheHeroineAndTheOpening)
{
    SetUpStage7(STAGE_PHASE_WAVES);
    PlayerState.state = PLAYER_ENTRY;
    // This differs from the x of 100 the script sets, so a script that also copied the new
    // position into prevX would be caught.
    PlayerState.prevX = -100.0f;
    // What slot 1 held: the named fields are replaced, the rest kept.
    ActorSlot& opening = Actors[1];
    // Each leftover differs from the value expected after the frame, so a field the script forgets
    // to write shows up. The heading is the opposite case: 1.5 must survive.
    opening.type = 3;
    opening.action = 7;
    opening.actionFrame = 40;
    opening.lifeFrame = 12;
    opening.actionIndex = 5;
    opening.targetable = 1;
    opening.hitShape = HitShape{4.0f, 5.0f, 6.0f};
    opening.heading = 1.5f;
    MarkConversation(CONVERSATION_IDLE);
    UpdateStageEvents();
    EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL);
    EXPECT_EQ(PlayerState.state, PLAYER_FREE);
    EXPECT_EQ(PlayerState.x, 100.0f);
    EXPECT_EQ(PlayerState.y, 240.0f);
    EXPECT_EQ(PlayerState.prevX, -100.0f) << "only the position";
    EXPECT_EQ(PlayerState.bossPresent, 1);
    EXPECT_EQ(opening.active, 1);
    EXPECT_EQ(opening.type, ACTOR_TILIA_INTRO);
    EXPECT_EQ(opening.action, 0);
    EXPECT_EQ(opening.actionFrame, 0);
    EXPECT_EQ(opening.lifeFrame, 0);
    EXPECT_EQ(opening.actionIndex, 0);
    EXPECT_EQ(opening.targetable, 0);
    EXPECT_EQ(opening.hitShape.halfWidth, 0.0f);
    EXPECT_EQ(opening.hitShape.halfHeight, 0.0f);
    EXPECT_EQ(opening.hitShape.radius, 0.0f);
    EXPECT_EQ(opening.x, 320.0f);
    EXPECT_EQ(opening.y, 240.0f);
    EXPECT_EQ(opening.hitMode, 1);
    EXPECT_EQ(opening.maxHp, 9000);
    EXPECT_EQ(opening.hp, 9000);
    EXPECT_EQ(opening.hpBar, 9000);
    EXPECT_EQ(opening.heading, 1.5f);
    EXPECT_EQ(opening.actionList[0], 0) << "no list";
    EXPECT_EQ(Actors[0].active, 0);
    EXPECT_EQ(StageEventFlags, 0);
    EXPECT_EQ(StartedConversation(), 0);

    // Once conversation 8 has been opened, phase 0 is the waves': the
    // opening has handed back, and nothing is placed again.
    SetUpStage7(STAGE_PHASE_WAVES, EVENT_BOSS_TALK_STARTED | 0x10);
    // The slot is inactive but keeps its type, as an opening that has handed back leaves it. If
    // the script placed the opening again, the slot would turn active and the heroine would move
    // from x 200 to 100.
    Actors[1].active = 0;
    Actors[1].type = ACTOR_TILIA_INTRO;
    UpdateStageEvents();
    EXPECT_EQ(StagePhase, STAGE_PHASE_WAVES);
    EXPECT_EQ(Actors[1].active, 0);
    EXPECT_EQ(PlayerState.x, 200.0f);
    EXPECT_EQ(PlayerState.bossPresent, 0);
}

// One frame of a table: the state the frame starts with and what it must
// leave.
struct FrameRow {
    int32_t action;        // of the watched slot
    int32_t actionFrame;   // of the watched slot
    int32_t conversation;  // Conversation.state at the frame's start
    int32_t phase;         // after the frame
    int32_t started;       // the conversation started, 0 none
    int32_t flags;         // StageEventFlags after the frame
    int32_t clock;         // StageClockRunning after the frame
};

// Rows form one sequence, not separate cases: phase, flags and clock carry over from row to row,
// while the watched slot, the conversation and the heroine's state are written anew. A row
// therefore only makes sense after the ones above it, and reordering them changes the expected
// values.
void RunFrames(int32_t slot, const std::vector<FrameRow>& rows)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const FrameRow& r = rows[i];
        SCOPED_TRACE("frame " + std::to_string(i));
        Actors[slot].action = r.action;
        Actors[slot].actionFrame = r.actionFrame;
        MarkConversation(r.conversation);
        // Any state other than free works as a probe here. Starting a conversation writes
        // PLAYER_FREE, so finding PLAYER_EXIT_UP afterwards proves that the frame left her alone.
        PlayerState.state = PLAYER_EXIT_UP;
        UpdateStageEvents();
        EXPECT_EQ(StagePhase, r.phase);
        EXPECT_EQ(StartedConversation(), r.started);
        EXPECT_EQ(StageEventFlags, r.flags);
        EXPECT_EQ(StageClockRunning, r.clock);
        // A conversation frees the heroine; nothing else touches her.
        EXPECT_EQ(PlayerState.state, r.started != 0 ? PLAYER_FREE : PLAYER_EXIT_UP);
    }
}

// Each cue is guarded by its own event bit. In the second row action 1 opens conversation 8, sets
// B8 and stops the clock; two rows on, the idle conversation gives back the rival phase and the
// clock; the row after that is still in action 1 but opens nothing, because B8 is set. The last
// row repeats action 1 at frame 0 to show that the bit, not the frame count, prevents a second
// start.
TEST(Stage7Script, ConversationsEightAndSixteenOpenOnceAtTheOpeningsCues)
{
    SetUpStage7(STAGE_PHASE_RIVAL);
    Actors[1].active = 1;
    Actors[1].type = ACTOR_TILIA_INTRO;
    constexpr int32_t SHOW = CONVERSATION_SHOWING;
    constexpr int32_t OVER = CONVERSATION_IDLE;
    constexpr int32_t B8 = EVENT_BOSS_TALK_STARTED;
    constexpr int32_t B16 = 0x10;
    RunFrames(1, {
                     {0, 30, OVER, STAGE_PHASE_RIVAL, 0, 0, 1},
                     {1, 0, OVER, STAGE_PHASE_BOSS_TALK, 8, B8, 0},  // the first frame of action 1
                     {1, 1, SHOW, STAGE_PHASE_BOSS_TALK, 0, B8, 0},
                     {1, 2, OVER, STAGE_PHASE_RIVAL, 0, B8, 1},  // resumed
                     {1, 3, OVER, STAGE_PHASE_RIVAL, 0, B8, 1},  // still action 1: not again
                     {9, 0, OVER, STAGE_PHASE_RIVAL, 0, B8, 1},
                     {10, 0, OVER, STAGE_PHASE_OPENING_TALK, 16, B8 | B16, 0},
                     {10, 1, SHOW, STAGE_PHASE_OPENING_TALK, 0, B8 | B16, 0},
                     {10, 2, OVER, STAGE_PHASE_RIVAL, 0, B8 | B16, 1},
                     {10, 3, OVER, STAGE_PHASE_RIVAL, 0, B8 | B16, 1},
                     {1, 0, OVER, STAGE_PHASE_RIVAL, 0, B8 | B16, 1},
                 });

    // Action 10 before action 1 (a cue the opening never gives in this
    // order): each conversation on its own bit.
    SetUpStage7(STAGE_PHASE_RIVAL);
    // The flags start at 0 again, so conversation 16 opens with only B16 set, and conversation 8
    // still opens afterwards. The middle row is needed because the phase must return to the
    // rival's before another cue can be shown to work.
    RunFrames(1, {
                     {10, 0, OVER, STAGE_PHASE_OPENING_TALK, 16, B16, 0},
                     {10, 1, OVER, STAGE_PHASE_RIVAL, 0, B16, 1},
                     {1, 0, OVER, STAGE_PHASE_BOSS_TALK, 8, B8 | B16, 0},
                 });
}

// The cue needs both the action and the frame: 200 frames into action 98 nothing opens, nor at
// frame 97 of action 99, but frame 98 opens conversation 9. The rows are split over several calls
// so that the camera mode can be read between them.
TEST(Stage7Script, ConversationNineAtTheLastRivalsEntryFromFrame98)
{
    constexpr int32_t SHOW = CONVERSATION_SHOWING;
    constexpr int32_t OVER = CONVERSATION_IDLE;
    constexpr int32_t B9 = 0x04;
    constexpr int32_t BEFORE = EVENT_BOSS_TALK_STARTED | 0x10;
    SetUpStage7(STAGE_PHASE_MIDBOSS, BEFORE);
    Actors[0].active = 1;
    Actors[0].type = ACTOR_TILIA;
    // The set-up leaves the camera swaying, so it is levelled here; otherwise the return to the
    // sway after the conversation could not be told from no change at all.
    Stage7Scenery.rotationMode = STAGE7_CAMERA_LEVEL;
    RunFrames(0, {
                     {98, 200, OVER, STAGE_PHASE_MIDBOSS, 0, BEFORE, 1},  // another action
                     {99, 97, OVER, STAGE_PHASE_MIDBOSS, 0, BEFORE, 1},
                     {99, 98, OVER, STAGE_PHASE_MID_TALK, 9, BEFORE | B9, 0},
                     {99, 99, SHOW, STAGE_PHASE_MID_TALK, 0, BEFORE | B9, 0},
                 });
    EXPECT_EQ(Stage7Scenery.rotationMode, STAGE7_CAMERA_LEVEL) << "kept while the conversation shows";
    RunFrames(0, {
                     {99, 100, OVER, STAGE_PHASE_MIDBOSS, 0, BEFORE | B9, 1},
                 });
    EXPECT_EQ(Stage7Scenery.rotationMode, STAGE7_CAMERA_SWAY) << "the sway again after it";
    RunFrames(0, {
                     {99, 120, OVER, STAGE_PHASE_MIDBOSS, 0, BEFORE | B9, 1},
                 });

    // A later first frame in action 99 still opens it (at or past 98).
    SetUpStage7(STAGE_PHASE_MIDBOSS);
    Actors[0].active = 1;
    // Flags start at 0, so the result is B9 alone: this cue does not wait for the bits of
    // conversations 8 and 16. Frame 240 shows that the test is "at or past 98" and not equality,
    // so a missed frame cannot lose the conversation.
    RunFrames(0, {{99, 240, OVER, STAGE_PHASE_MID_TALK, 9, B9, 0}});
}

// Two frames are run on the same stage. In the first the rival is active with 30 hp and nothing
// may change; in the second she is gone, and one frame must clear the shots, turn the camera and
// fill both slots.
TEST(Stage7Script, TheFallSetsUpTheClashDoubles)
{
    SetUpStage7(STAGE_PHASE_MIDBOSS, EVENT_BOSS_TALK_STARTED | 0x10 | 0x04);
    ActorSlot& rival = Actors[0];
    rival.active = 1;
    rival.type = ACTOR_TILIA;
    rival.action = 5;
    rival.x = 410.0f;
    rival.y = 150.0f;
    rival.maxHp = 24000;
    rival.hp = 30;
    // Slots 1 and 2 hold leftovers with every field set.
    for (int32_t s : {1, 2}) {
        ActorSlot& a = Actors[s];
        // These values are all unlike the expected ones, so the checks below prove that each field
        // is written. Only the heading is meant to carry over from the slot's earlier use.
        a.active = 0;
        a.type = ACTOR_TILIA_ALLY;
        a.lifeFrame = 900;
        a.actionIndex = 4;
        a.targetable = 1;
        a.action = 8;
        a.actionFrame = 77;
        a.hitMode = 0;
        a.hitShape = HitShape{1.0f, 2.0f, 3.0f};
        a.heading = 2.0f;
    }
    // One shot in each pool stands for the whole pool. The light one must also outlast the frame
    // in which the rival still stands.
    Shots[3].active = 1;
    HeavyShots[5].active = 1;
    UpdateStageEvents();
    EXPECT_EQ(StagePhase, STAGE_PHASE_MIDBOSS) << "she stands";
    EXPECT_EQ(Shots[3].active, 1);

    // Her slot goes inactive, but its x, y and maxHp stay readable, and the script builds the
    // doubles from them. Clearing the slot before the script has run would lose the position (410,
    // 150) and the 24000.
    rival.active = 0;
    rival.hp = 0;
    UpdateStageEvents();
    EXPECT_EQ(StagePhase, STAGE_PHASE_CLASH);
    EXPECT_EQ(Stage7Scenery.rotationMode, STAGE7_CAMERA_RETURN);
    EXPECT_EQ(Shots[3].active, 0);
    EXPECT_EQ(HeavyShots[5].active, 0);
    struct Double {
        int32_t slot;
        int32_t type;
        float x;
        float y;
    };
    // Slot 2 takes over the rival's position and slot 1 the heroine's. Both get hp 24000 against a
    // maxHp of 1000, so code that handles the doubles must not assume that hp stays at or below
    // maxHp.
    for (const Double& d :
         {Double{2, ACTOR_TILIA_CLASH, 410.0f, 150.0f}, Double{1, ACTOR_NERIKA_CLASH, 200.0f, 300.0f}}) {
        SCOPED_TRACE("slot " + std::to_string(d.slot));
        const ActorSlot& a = Actors[d.slot];
        EXPECT_EQ(a.active, 1);
        EXPECT_EQ(a.type, d.type);
        EXPECT_EQ(a.x, d.x);
        EXPECT_EQ(a.y, d.y);
        EXPECT_EQ(a.lifeFrame, 0);
        EXPECT_EQ(a.actionIndex, 0);
        EXPECT_EQ(a.targetable, 0);
        EXPECT_EQ(a.action, 1);
        EXPECT_EQ(a.actionFrame, 0);
        EXPECT_EQ(a.hitMode, 1);
        EXPECT_EQ(a.hitShape.halfWidth, 0.0f);
        EXPECT_EQ(a.hitShape.halfHeight, 0.0f);
        EXPECT_EQ(a.hitShape.radius, 0.0f);
        EXPECT_EQ(a.maxHp, 1000);
        EXPECT_EQ(a.hp, 24000) << "the rival's maxHp";
        EXPECT_EQ(a.hpBar, 24000);
        EXPECT_EQ(a.heading, 2.0f) << "kept";
    }
    EXPECT_EQ(PlayerState.state, PLAYER_FREE);
    EXPECT_EQ(StageEventFlags & 0x08, 0);
}

// The rival's double in slot 2 at the end of the clash.
void ClashAt(int32_t type, int32_t action, int32_t actionFrame)
{
    // Slot 2 is the one the script watches for the clash's end. Slot 1 is filled as well so that
    // tests can see whether a path keeps both doubles, as playback does, or removes them, as the
    // ending does.
    ActorSlot& a = Actors[2];
    a.active = 1;
    a.type = type;
    a.action = action;
    a.actionFrame = actionFrame;
    Actors[1].active = 1;
    Actors[1].type = ACTOR_NERIKA_CLASH;
}

TEST(Stage7Script, TheClashsEndLeadsLivePlayToConversationTenAndPlaybackToTheFade)
{
    struct Case {
        const char* name;
        int32_t mode;
        int32_t flags;
        int32_t type;
        int32_t action;
        int32_t actionFrame;
        int32_t phase;
        int32_t started;
    };
    constexpr int32_t BEFORE = EVENT_BOSS_TALK_STARTED | 0x10 | 0x04;
    // The cue is action 3 of the rival's double at frame 100 or later: 100 and 130 pass, 99 does
    // not, and neither does frame 150 of action 2. The mode then picks the branch. Live play opens
    // conversation 10 unless bit 0x08 is already set, while both playback modes go to the
    // rival-down phase with flags and clock untouched.
    const Case cases[] = {
        {"live, frame 100", MODE_ARCADE, BEFORE, ACTOR_TILIA_CLASH, 3, 100, STAGE_PHASE_ENDING_TALK, 10},
        {"practice, frame 130", MODE_PRACTICE, BEFORE, ACTOR_TILIA_CLASH, 3, 130, STAGE_PHASE_ENDING_TALK, 10},
        {"frame 99", MODE_ARCADE, BEFORE, ACTOR_TILIA_CLASH, 3, 99, STAGE_PHASE_CLASH, 0},
        {"action 2", MODE_ARCADE, BEFORE, ACTOR_TILIA_CLASH, 2, 150, STAGE_PHASE_CLASH, 0},
        {"another type", MODE_ARCADE, BEFORE, ACTOR_NERIKA_CLASH, 3, 100, STAGE_PHASE_CLASH, 0},
        {"already opened", MODE_ARCADE, BEFORE | 0x08, ACTOR_TILIA_CLASH, 3, 100, STAGE_PHASE_CLASH, 0},
        {"playback", MODE_FIRST_PLAYBACK, BEFORE, ACTOR_TILIA_CLASH, 3, 100, STAGE_PHASE_RIVAL_DOWN, 0},
        {"replay", MODE_REPLAY, BEFORE, ACTOR_TILIA_CLASH, 3, 100, STAGE_PHASE_RIVAL_DOWN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpStage7(STAGE_PHASE_CLASH, c.flags);
        GameMode = c.mode;
        ClashAt(c.type, c.action, c.actionFrame);
        // The state is not free on purpose. Unlike the conversations run through RunFrames, number
        // 10 must not free the heroine, and this value would show it.
        PlayerState.state = PLAYER_EXIT_RIGHT;
        MarkConversation(CONVERSATION_IDLE);
        UpdateStageEvents();
        EXPECT_EQ(StagePhase, c.phase);
        EXPECT_EQ(StartedConversation(), c.started);
        const bool talks = c.started != 0;
        EXPECT_EQ(StageEventFlags, talks ? c.flags | 0x08 : c.flags);
        EXPECT_EQ(StageClockRunning, talks ? 0 : 1);
        EXPECT_EQ(PlayerState.state, PLAYER_EXIT_RIGHT) << "her state stays";
        EXPECT_EQ(FadeState.mode, FADE_NONE);
    }
}

TEST(Stage7Script, PlaybackShowsNoEndingAndEndsTheStage)
{
    SetUpStage7(STAGE_PHASE_CLASH, EVENT_BOSS_TALK_STARTED | 0x10 | 0x04);
    GameMode = MODE_REPLAY;
    ClashAt(ACTOR_TILIA_CLASH, 3, 100);
    std::vector<int32_t> phases;
    int frames = 0;
    // The frame limit keeps the loop from hanging if the stage never ends; the StageEndFlag check
    // after it then fails instead.
    while (StageEndFlag == 0 && frames < 400) {
        StepFade();
        MarkConversation(CONVERSATION_IDLE);
        UpdateStageEvents();
        EXPECT_EQ(StartedConversation(), 0) << "frame " << frames;
        // Only changes are recorded, and the first entry is taken after the first frame, so the
        // clash phase itself never appears in the list.
        if (phases.empty() || phases.back() != StagePhase) phases.push_back(StagePhase);
        EXPECT_EQ(PlayerState.state, PLAYER_FREE) << "never parked";
        // No actor update runs in this test, so the double's frame is advanced by hand.
        Actors[2].actionFrame += 1;
        ++frames;
    }
    EXPECT_EQ(phases, (std::vector<int32_t>{STAGE_PHASE_RIVAL_DOWN, STAGE_PHASE_CLOSING}));
    EXPECT_EQ(StageEndFlag, 1);
    EXPECT_EQ(FadeState.mode, FADE_NONE);
    EXPECT_EQ(Stage7Scenery.state, STAGE7_NIGHT_SKY) << "no ending";
    EXPECT_EQ(MusicState.requested, 0) << "no ending track";
    EXPECT_EQ(Actors[1].active, 1);
    EXPECT_EQ(Actors[2].active, 1);
    EXPECT_EQ(ActiveEffects(), 0);
    EXPECT_EQ(StageEventFlags & 0x08, 0);
    // The set-up writes only two music fields, so the whole record is put back to its defaults for
    // the tests that follow.
    MusicState = MusicStateData{};
}

TEST(Stage7Script, TheEndingStartsOnceConversationTenIsOver)
{
    SetUpStage7(STAGE_PHASE_ENDING_TALK, EVENT_BOSS_TALK_STARTED | 0x10 | 0x04 | 0x08);
    StageClockRunning = 0;
    ClashAt(ACTOR_TILIA_CLASH, 3, 140);
    Actors[0].active = 1;  // not touched
    Stage7SceneryData& s = Stage7Scenery;
    // Every field gets a nonzero value of its own, so a field the ending fails to reset stands
    // out, for example orbitStep, which must go from 2 to 0.0005.
    s.orbitAngle = 1.0f;
    s.orbitStep = 2.0f;
    s.eyeY = 3.0f;
    s.eyeZ = 4.0f;
    s.ufoDistance = 5.0f;
    s.swordY = 6.0f;
    s.cloudOffset = 7.0f;
    s.counter = 8;
    PlayerState.state = PLAYER_EXIT_RIGHT;

    MarkConversation(CONVERSATION_SHOWING);
    UpdateStageEvents();
    EXPECT_EQ(StagePhase, STAGE_PHASE_ENDING_TALK);
    EXPECT_EQ(StartedConversation(), 0);
    EXPECT_EQ(s.state, STAGE7_NIGHT_SKY);
    EXPECT_EQ(Actors[1].active, 1);

    // A single frame with the conversation idle does all of it: it resets the scenery, removes the
    // doubles, requests the track and opens conversation 17. That is why the record reads as
    // showing again right after a frame that began idle.
    MarkConversation(CONVERSATION_IDLE);
    UpdateStageEvents();
    EXPECT_EQ(StagePhase, STAGE_PHASE_ENDING_TALK_3);
    EXPECT_EQ(StartedConversation(), 17);
    EXPECT_EQ(Conversation.state, CONVERSATION_SHOWING);
    EXPECT_EQ(s.state, STAGE7_ENDING_FIRST);
    EXPECT_EQ(s.orbitAngle, 0.0f);
    EXPECT_EQ(s.orbitStep, 0.0005f);
    EXPECT_EQ(s.eyeY, 0.0f);
    EXPECT_EQ(s.eyeZ, 400.0f);
    EXPECT_EQ(s.ufoDistance, 0.0f);
    EXPECT_EQ(s.swordY, 0.0f);
    EXPECT_EQ(s.cloudOffset, 0.0f);
    EXPECT_EQ(s.counter, 0);
    EXPECT_EQ(Actors[1].active, 0);
    EXPECT_EQ(Actors[2].active, 0);
    EXPECT_EQ(Actors[0].active, 1);
    EXPECT_EQ(MusicState.requested, 15);
    EXPECT_EQ(StageClockRunning, 0) << "the clock stays stopped";
    EXPECT_EQ(StageEventFlags, EVENT_BOSS_TALK_STARTED | 0x10 | 0x04 | 0x08);
    EXPECT_EQ(PlayerState.state, PLAYER_EXIT_RIGHT) << "parked from the next frame";
    MusicState = MusicStateData{};
}

// Whatever the phase, each frame of the ending parks the heroine at (-100, 240). The cues come on
// top of that: an idle conversation moves phase 11 or 10 to phase 14 and gives the scenery its
// next state with the counter back at 0.
TEST(Stage7Script, TheEndingParksTheHeroineAndFollowsItsConversations)
{
    struct Case {
        const char* name;
        int32_t phase;
        int32_t conversation;  // at the frame's start
        int32_t phaseAfter;
        int32_t stateAfter;  // Stage7Scenery.state
        int32_t counterAfter;
        std::vector<int32_t> effects;  // kinds spawned, in slot order
        bool sound;                    // the strike's sound
    };
    // State 10 with counter 50 is what the loop sets up, so those two numbers mean "unchanged".
    // The end of conversation 17 gives state 11 and the end of 18 gives 13, each with its own pair
    // of effects; only the latter plays the strike.
    const Case cases[] = {
        {"17 showing", STAGE_PHASE_ENDING_TALK_3, CONVERSATION_SHOWING, STAGE_PHASE_ENDING_TALK_3, 10, 50, {}, false},
        {"17 over",
         STAGE_PHASE_ENDING_TALK_3,
         CONVERSATION_IDLE,
         STAGE_PHASE_ENDING,
         11,
         0,
         {EFFECT_PORTRAIT, EFFECT_GLARE},
         false},
        {"18 showing", STAGE_PHASE_ENDING_TALK_2, CONVERSATION_SHOWING, STAGE_PHASE_ENDING_TALK_2, 10, 50, {}, false},
        {"18 over",
         STAGE_PHASE_ENDING_TALK_2,
         CONVERSATION_IDLE,
         STAGE_PHASE_ENDING,
         13,
         0,
         {EFFECT_STRIP_FIRST, EFFECT_STRIP_FIRST + 1},
         true},
        {"cinematic", STAGE_PHASE_ENDING, CONVERSATION_IDLE, STAGE_PHASE_ENDING, 10, 50, {}, false},
        {"final fade", STAGE_PHASE_FINAL_FADE, CONVERSATION_IDLE, STAGE_PHASE_FINAL_FADE, 10, 50, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpStage7(c.phase, EVENT_BOSS_TALK_STARTED | 0x10 | 0x04 | 0x08);
        StageClockRunning = 0;
        Stage7Scenery.state = STAGE7_ENDING_FIRST;
        Stage7Scenery.counter = 50;
        PlayerState.state = PLAYER_FREE;
        PlayerState.stateTimer = 33;
        // Parking writes the previous position too, unlike the opening's placement, so these start
        // away from (-100, 240) to show it.
        PlayerState.prevX = 190.0f;
        PlayerState.prevY = 290.0f;
        // The final phase takes the absence of a fade as the end of the stage. Without a fade
        // running here, StageEndFlag would be set in this very frame.
        if (c.phase == STAGE_PHASE_FINAL_FADE) StartFade(FADE_COVER, 0.01f);
        Conversation.state = c.conversation;
        UpdateStageEvents();
        EXPECT_EQ(StagePhase, c.phaseAfter);
        EXPECT_EQ(PlayerState.state, PLAYER_ENTRY);
        EXPECT_EQ(PlayerState.stateTimer, 0);
        EXPECT_EQ(PlayerState.x, -100.0f);
        EXPECT_EQ(PlayerState.y, 240.0f);
        EXPECT_EQ(PlayerState.prevX, -100.0f);
        EXPECT_EQ(PlayerState.prevY, 240.0f);
        EXPECT_EQ(Stage7Scenery.state, c.stateAfter);
        EXPECT_EQ(Stage7Scenery.counter, c.counterAfter);
        std::vector<int32_t> kinds;
        // Kinds are gathered in slot order, so the comparison fixes the order of spawning as well
        // as the set of effects.
        for (const EffectSlot& e : Effects) {
            if (e.active != 0) kinds.push_back(e.kind);
        }
        EXPECT_EQ(kinds, c.effects);
        EXPECT_EQ(SoundPlayed(SE_DON06), c.sound);
        EXPECT_EQ(StageClockRunning, 0);
        EXPECT_EQ(StageEndFlag, 0);
    }

    // Where and when the cues' effects start.
    struct Spawned {
        int32_t kind;
        float x;
        float y;
        int32_t age;
    };
    // Conversation 17 over, then (without a reset) conversation 18 over.
    SetUpStage7(STAGE_PHASE_ENDING_TALK_3);
    Conversation.state = CONVERSATION_IDLE;
    UpdateStageEvents();
    // Setting the phase by hand keeps the effects of the first cue in the pool, so all four can be
    // looked up together. The conversation is still idle, which makes this frame the end of
    // conversation 18.
    StagePhase = STAGE_PHASE_ENDING_TALK_2;
    UpdateStageEvents();
    for (const Spawned& e :
         {Spawned{EFFECT_PORTRAIT, 320.0f, 100.0f, 0}, Spawned{EFFECT_GLARE, 320.0f, 240.0f, -100},
          Spawned{EFFECT_STRIP_FIRST, 320.0f, 420.0f, -10}, Spawned{EFFECT_STRIP_FIRST + 1, 320.0f, 420.0f, -210}}) {
        const EffectSlot* slot = FindEffect(e.kind);
        // ASSERT leaves the test on a missing effect, so the lines below never read through a null
        // pointer.
        ASSERT_NE(slot, nullptr) << e.kind;
        EXPECT_EQ(slot->x, e.x) << e.kind;
        EXPECT_EQ(slot->y, e.y) << e.kind;
        EXPECT_EQ(slot->age, e.age) << e.kind;
        EXPECT_EQ(slot->angle, 0.0f) << e.kind;
    }
}

// Runs frames as the stage frame orders them (the fade's step, then the
// script) with I at `iState` on the first; returns the frame (0 first) in
// which the stage ended, or -1 within `limit` frames.
int RunUntilTheEnd(int32_t iState, int limit)
{
    for (int frame = 0; frame < limit; ++frame) {
        InputTable[INPUT_I] = frame == 0 ? iState : KEY_FREE;
        StepFade();
        UpdateStageEvents();
        // The return has to come before the check below: in the ending frame the phase is still
        // the final fade while the fade's mode is already none, so the equality would fail there.
        if (StageEndFlag != 0) return frame;
        EXPECT_EQ(StagePhase == STAGE_PHASE_FINAL_FADE, FadeState.mode == FADE_COVER) << "frame " << frame;
    }
    return -1;
}

TEST(Stage7Script, IPressedInTheEndingFadesAndEndsTheStage)
{
    struct Case {
        const char* name;
        int32_t phase;
        int32_t conversation;
        int32_t iState;
        bool skips;
        int32_t state;  // Stage7Scenery.state once skipped
    };
    // The rows "as 17 ends" and "as 18 ends" put the press in the same frame as a cue. The cue
    // still takes effect, leaving the scenery at 11 or 13, and the skip then overrides the phase
    // the cue would have set. A held or released key must not skip.
    const Case cases[] = {
        {"phase 11", STAGE_PHASE_ENDING_TALK_3, CONVERSATION_SHOWING, KEY_PRESSED, true, 10},
        {"phase 11 as 17 ends", STAGE_PHASE_ENDING_TALK_3, CONVERSATION_IDLE, KEY_PRESSED, true, 11},
        {"phase 10", STAGE_PHASE_ENDING_TALK_2, CONVERSATION_SHOWING, KEY_PRESSED, true, 10},
        {"phase 10 as 18 ends", STAGE_PHASE_ENDING_TALK_2, CONVERSATION_IDLE, KEY_PRESSED, true, 13},
        {"phase 14", STAGE_PHASE_ENDING, CONVERSATION_IDLE, KEY_PRESSED, true, 10},
        {"phase 14, I held", STAGE_PHASE_ENDING, CONVERSATION_IDLE, KEY_HELD, false, 10},
        {"phase 14, I released", STAGE_PHASE_ENDING, CONVERSATION_IDLE, KEY_RELEASED, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpStage7(c.phase);
        Stage7Scenery.state = STAGE7_ENDING_FIRST;
        Conversation.state = c.conversation;
        const int ended = RunUntilTheEnd(c.iState, 200);
        EXPECT_EQ(Stage7Scenery.state, c.state);
        if (!c.skips) {
            EXPECT_EQ(ended, -1);
            EXPECT_NE(StagePhase, STAGE_PHASE_FINAL_FADE);
            EXPECT_EQ(FadeState.mode, FADE_NONE);
            continue;
        }
        // The covering fade at 0.01 a frame from alpha 0: the stage ends in
        // the frame in which it leaves [0, 1], about 100 frames on.
        EXPECT_GE(ended, 99);
        // Frame 0 steps the fade before the script starts it, so the first step falls in frame 1
        // and alpha reaches about 1 in frame 100. Whether it passes 1 there or a frame later
        // depends on float rounding, hence a range and not one number.
        EXPECT_LE(ended, 102);
        EXPECT_EQ(StagePhase, STAGE_PHASE_FINAL_FADE);
        EXPECT_EQ(FadeState.mode, FADE_NONE);
        EXPECT_EQ(PlayerState.state, PLAYER_ENTRY);
        EXPECT_EQ(PlayerState.x, -100.0f);
    }
}

TEST(Stage7Script, IInPhase15DoesNothing)
{
    // A fade half way (the skip's, or the ending's own): I again neither
    // restarts it nor moves the phase, and the stage ends with the fade.
    SetUpStage7(STAGE_PHASE_FINAL_FADE);
    StartFade(FADE_COVER, 0.01f);
    for (int i = 0; i < 50; ++i) StepFade();
    // The script runs next without another StepFade, so alpha must stay exactly equal; any
    // difference would mean that the fade was started again.
    const float alpha = FadeState.alpha;
    InputTable[INPUT_I] = KEY_PRESSED;
    UpdateStageEvents();
    EXPECT_EQ(FadeState.alpha, alpha);
    EXPECT_EQ(FadeState.mode, FADE_COVER);
    EXPECT_EQ(StagePhase, STAGE_PHASE_FINAL_FADE);
    EXPECT_EQ(StageEndFlag, 0);
    const int ended = RunUntilTheEnd(KEY_PRESSED, 200);
    // Fifty steps of 0.01 have brought alpha to about 0.5, so some fifty more remain. A fade
    // restarted by the second press would need about a hundred and miss this range.
    EXPECT_GE(ended, 48);
    EXPECT_LE(ended, 52);

    // No fade running: the end at once, and no fade started.
    SetUpStage7(STAGE_PHASE_FINAL_FADE);
    InputTable[INPUT_I] = KEY_PRESSED;
    UpdateStageEvents();
    EXPECT_EQ(StageEndFlag, 1);
    EXPECT_EQ(FadeState.mode, FADE_NONE);
    EXPECT_EQ(StagePhase, STAGE_PHASE_FINAL_FADE);
}

TEST(Stage7Script, NoSkipOutsideTheEnding)
{
    // I pressed in the other phases of the stage skips nothing.
    for (int32_t phase : {STAGE_PHASE_WAVES, STAGE_PHASE_RIVAL, STAGE_PHASE_MIDBOSS, STAGE_PHASE_CLASH,
                          STAGE_PHASE_ENDING_TALK, STAGE_PHASE_BOSS_TALK}) {
        // The conversation 8 bit keeps the waves phase from placing the opening and moving on to
        // the rival phase in this frame.
        SetUpStage7(phase, EVENT_BOSS_TALK_STARTED);
        // An active rival keeps the midboss phase from turning into the clash.
        Actors[0].active = 1;
        // A showing conversation holds the talk phases where they are. Were it idle, the ending
        // talk would go on to phase 11, which belongs to the ending and can be skipped.
        Conversation.state = CONVERSATION_SHOWING;
        InputTable[INPUT_I] = KEY_PRESSED;
        UpdateStageEvents();
        EXPECT_NE(StagePhase, STAGE_PHASE_FINAL_FADE) << phase;
        EXPECT_EQ(FadeState.mode, FADE_NONE) << phase;
        EXPECT_EQ(PlayerState.state, PLAYER_FREE) << phase;
    }
}

}  // namespace
