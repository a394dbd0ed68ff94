// Stage 7 from its first frame to the end of the stage, headless: the
// opening figure with conversations 8 and 16, the waves (the swarm with its
// slow motion, the divers) with the companion fighting at the heroine's
// side, the director that sends both off and the one that brings tilia
// back, her entry and conversation 9, her three lists, her fall, the clash
// doubles; then, live, conversations 10 and 17 and the ending, skipped with
// I; saved as a replay, loaded and played back, where the clash's end
// leads straight to the fade-out.
//
// The heroine moves up and down, locks on with A and fires her beam rifle
// by Z taps, holds X in the conversations and presses I once the ending
// runs. The frame script keeps her invulnerable and wears tilia down past
// each list's gate, alike in both runs; her shots land the last blow.
//
// A second test runs the ending alone in a live stage and skips it in
// states 11, 13 and 30.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "enemies/enemy_pool.h"
#include "enemies/stage_data.h"
#include "rivals/actor_pool.h"
#include "rivals/companion.h"
#include "scenery/stage7_scenery.h"
#include "scripts/conversations.h"
#include "scripts/ending.h"
#include "scripts/stage_events.h"
#include "shell/fade.h"
#include "shell/scene.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/shots/energy_shots.h"
#include "support/headless_game.h"
#include "support/replay_check.h"
#include "support/stage_start.h"
#include "support/stg_writer.h"

namespace {

constexpr int kStage = 6;

// ---- The fixture ---------------------------------------------------------

// A shooter of the built-in tables (body 22, pattern 30) from the right.
void Shooter(StgWriter& stg, int r, int delay, int y)
{
    stg.Set(kStage, r, "valid", 1).Set(kStage, r, "delay", delay).Set(kStage, r, "hp", 200);
    stg.Set(kStage, r, "score", 100).Set(kStage, r, "x", 660).Set(kStage, r, "y", y);
    stg.Set(kStage, r, "duration[0]", 400).Set(kStage, r, "body[0]", 22).Set(kStage, r, "motion[0]", 6);
    stg.Set(kStage, r, "pattern[0][0]", 30);
    stg.Set(kStage, r, "startSpeed[0]", 1.2).Set(kStage, r, "startHeading[0]", 3.1415927);
}

// An invisible director (body 0) that runs `pattern` through one step.
void Director(StgWriter& stg, int r, int delay, int pattern, int duration)
{
    stg.Set(kStage, r, "valid", 1).Set(kStage, r, "delay", delay).Set(kStage, r, "x", 0).Set(kStage, r, "y", 0);
    stg.Set(kStage, r, "duration[0]", duration).Set(kStage, r, "pattern[0][0]", pattern);
}

// The swarm's members (template 18) and the divers (27): fliers that leave
// after 300 frames.
void Template(StgWriter& stg, int templateIndex)
{
    const int r = TEMPLATE_BASE + templateIndex;
    stg.Set(kStage, r, "valid", 1).Set(kStage, r, "hp", 50).Set(kStage, r, "score", 10);
    stg.Set(kStage, r, "duration[0]", 300).Set(kStage, r, "body[0]", 22).Set(kStage, r, "motion[0]", 6);
    stg.Set(kStage, r, "startSpeed[0]", 2.0);
}

constexpr int kSwarmFrames = 420;  // past the slow motion's end at 400
constexpr int kDiverFrames = 380;  // the first divers at 320 and 360

// The waves, the swarm (82) and the divers (121); then 122, and 120 once
// its burst has come (157 frames); the record after 120 ends the timeline.
StgWriter Stage7Data()
{
    StgWriter stg;
    Shooter(stg, 0, 60, 120);
    Director(stg, 1, 20, 82, kSwarmFrames);
    Shooter(stg, 2, 120, 300);
    Director(stg, 3, 60, 121, kDiverFrames);
    Shooter(stg, 4, 100, 200);
    Director(stg, 5, 300, 122, 240);
    Director(stg, 6, 180, 120, 100);
    Template(stg, 18);
    Template(stg, 27);
    return stg;
}

// ---- Tilia's lists -------------------------------------------------------

// Which of her three lists slot 0 holds, by an entry that tells them
// apart: list 1 chooses at entry 4, list 2 at entry 5, list 3 at entry 1.
int ListOf(const ActorSlot& tilia)
{
    if (tilia.actionList[4] == ACTION_CHOOSE_START) return 1;
    if (tilia.actionList[5] == ACTION_CHOOSE_1) return 2;
    if (tilia.actionList[1] == ACTION_CHOOSE_2) return 3;
    return 0;
}

bool TiliaFighting()
{
    const ActorSlot& t = Actors[0];
    return StagePhase == STAGE_PHASE_MIDBOSS && t.active == 1 && t.type == ACTOR_TILIA && t.targetable == 1;
}

// The schedule wears her down this far in list 3; the rest is the
// heroine's.
constexpr int32_t kLastHp = 40;
// Frames into a list before the schedule acts on it.
constexpr int32_t kWearAfter = 40;

struct Schedule {
    std::array<int32_t, 4> framesInList{};
    std::vector<int32_t> caps;  // each hit point value the schedule set
};
Schedule TheSchedule;

void Cap(ActorSlot& a, int32_t hp)
{
    if (a.hp <= hp) return;
    a.hp = hp;
    TheSchedule.caps.push_back(hp);
}

// In both runs, once per stage frame: she cannot be hit; in each of
// tilia's lists, some frames in, her hit points go below the next gate
// (6000, 3000), and in the last one down to a few.
void KeepHerAliveAndWear(int32_t stageFrame)
{
    if (stageFrame <= 1) TheSchedule = Schedule{};
    if (PlayerState.invulnerability < 2) PlayerState.invulnerability = 2;
    if (!TiliaFighting()) return;
    ActorSlot& tilia = Actors[0];
    const int list = ListOf(tilia);
    const int32_t frames = ++TheSchedule.framesInList[static_cast<size_t>(list)];
    if (frames != kWearAfter && !(list == 3 && frames > kWearAfter)) return;
    if (list == 1) Cap(tilia, 5999);
    if (list == 2) Cap(tilia, 2999);
    if (list == 3) Cap(tilia, kLastHp);
}

// ---- Conversations by their text -------------------------------------------

std::string Signature(const ConversationData& c)
{
    const int32_t last = c.lastPage >= 0 && c.lastPage < CONVERSATION_PAGE_COUNT ? c.lastPage : 0;
    return std::to_string(c.lastPage) + "/" + std::to_string(c.rivalLayout) + "/" + c.pages[0].line[0] + "/" +
           c.pages[last].line[0];
}

// The signature of each conversation 1..18, loaded without the kit.
std::vector<std::string> ConversationSignatures()
{
    using Loader = void (*)();
    const Loader loaders[] = {
        LoadConversation01, LoadConversation02, LoadConversation03, LoadConversation04, LoadConversation05,
        LoadConversation06, LoadConversation07, LoadConversation08, LoadConversation09, LoadConversation10,
        LoadConversation11, LoadConversation12, LoadConversation13, LoadConversation14, LoadConversation15,
        LoadConversation16, LoadConversation17, LoadConversation18,
    };
    const auto saved = std::make_unique<ConversationData>(Conversation);
    std::vector<std::string> signatures(1);  // none is 0
    for (Loader load : loaders) {
        load();
        signatures.push_back(Signature(Conversation));
    }
    Conversation = *saved;
    return signatures;
}

// The conversations opened, in order, by the text loaded as each opens.
struct ConversationWatch {
    std::vector<std::string> signatures = ConversationSignatures();
    std::vector<int32_t> opened;
    bool showing = false;
    std::string last;

    void Observe()
    {
        const bool now = Conversation.state == CONVERSATION_SHOWING;
        const std::string signature = now ? Signature(Conversation) : std::string();
        if (now && (!showing || signature != last)) {
            const auto found = std::find(signatures.begin(), signatures.end(), signature);
            opened.push_back(found == signatures.end() ? -1 : static_cast<int32_t>(found - signatures.begin()));
            last = signature;
        }
        showing = now;
    }
};

bool InConversation()
{
    switch (StagePhase) {
        case STAGE_PHASE_BOSS_TALK:
        case STAGE_PHASE_MID_TALK:
        case STAGE_PHASE_ENDING_TALK:
        case STAGE_PHASE_OPENING_TALK:
        case STAGE_PHASE_ENDING_TALK_2:
        case STAGE_PHASE_ENDING_TALK_3: return true;
        default: return false;
    }
}

// ---- The live run ------------------------------------------------------------

constexpr int32_t kSkipAtCounter = 30;  // state 11's counter when I goes down

struct Watch {
    int32_t lastPhase = -1;
    ConversationWatch talks;
    std::set<int> lists;         // tilia's, while she fights
    bool slowMotion = false;     // the swarm's
    bool divers = false;         // template 27 in the pool
    bool allySeen = false;       // the companion beside her in the waves
    bool allyLeaves = false;     // action 20
    bool doubles = false;        // types 13 and 14 in slots 2 and 1
    bool clashWait = false;      // the rival's double in its wait
    int32_t decisionFrame = -1;  // the stage frame that left phase 13
    int32_t skipFrame = -1;      // the stage frame whose input held I
    bool released = false;
    uint32_t sceneAfter = SCENE_STAGE;
    int32_t endFlag = 0;
    int32_t heroineShots = 0;
    int32_t tiliaHpAtFall = 1;
    bool tiliaWasUp = false;

    void Observe(int kitFrame, HeadlessFrameInput& input)
    {
        input.keys = {};
        if (CurrentScene != SCENE_STAGE) {
            if (!released) {
                released = true;
                sceneAfter = CurrentScene;
                endFlag = StageEndFlag;
            }
            return;
        }
        if (lastPhase == STAGE_PHASE_CLASH && StagePhase != STAGE_PHASE_CLASH) decisionFrame = StageFrame;
        lastPhase = StagePhase;
        talks.Observe();
        slowMotion = slowMotion || SlowMotion != 0;
        for (const EnemySlot& e : Enemies)
            divers = divers || (e.state == ENEMY_STATE_ACTIVE && e.type == TEMPLATE_BASE + 27);
        const ActorSlot& a = Actors[0];
        if (a.active == 1 && a.type == ACTOR_TILIA_ALLY) {
            allySeen = true;
            allyLeaves = allyLeaves || a.action == TILIA_ALLY_LEAVE;
        }
        if (TiliaFighting()) lists.insert(ListOf(a));
        if (a.type == ACTOR_TILIA) {
            if (a.active == 1) tiliaWasUp = true;
            if (tiliaWasUp && a.active == 0 && tiliaHpAtFall == 1) tiliaHpAtFall = a.hp;
        }
        const ActorSlot& rivalDouble = Actors[2];
        if (rivalDouble.active == 1 && rivalDouble.type == ACTOR_TILIA_CLASH && Actors[1].active == 1 &&
            Actors[1].type == ACTOR_NERIKA_CLASH) {
            doubles = true;
            clashWait = clashWait || rivalDouble.action == CLASH_WAIT;
        }
        for (const ShotSlot& shot : Shots) heroineShots += shot.active == 1 && shot.owner == -1;

        if (InConversation()) {
            input.keys[KIT_VK_X] = true;
            return;
        }
        if (StagePhase == STAGE_PHASE_ENDING && Stage7Scenery.state == ENDING_PAUSE &&
            Stage7Scenery.counter == kSkipAtCounter && skipFrame < 0) {
            input.keys[KIT_VK_I] = true;
            skipFrame = StageFrame + 1;
            return;
        }
        // Up and down the left part of the field; A takes the nearest
        // target, Z fires the beam rifle at it. Tilia only takes real hits
        // in her last list, so that the schedule walks all three.
        const int k = kitFrame % 120;
        if (k < 50) input.keys[KIT_VK_UP] = true;
        if (k >= 60 && k < 110) input.keys[KIT_VK_DOWN] = true;
        if (k == 5 || k == 65) input.keys[KIT_VK_A] = true;
        const bool fire = StagePhase == STAGE_PHASE_WAVES || (TiliaFighting() && ListOf(a) == 3);
        if (fire && kitFrame % 12 == 0) input.keys[KIT_VK_Z] = true;
    }
};

// The phases each run goes through after its first stage frame, as the
// stage-7 script takes them.
const std::vector<int32_t> kPrelude = {
    STAGE_PHASE_RIVAL, STAGE_PHASE_BOSS_TALK, STAGE_PHASE_RIVAL,    STAGE_PHASE_OPENING_TALK, STAGE_PHASE_RIVAL,
    STAGE_PHASE_WAVES, STAGE_PHASE_MIDBOSS,   STAGE_PHASE_MID_TALK, STAGE_PHASE_MIDBOSS,      STAGE_PHASE_CLASH,
};

std::vector<int32_t> Then(std::vector<int32_t> phases, std::initializer_list<int32_t> more)
{
    phases.insert(phases.end(), more);
    return phases;
}

TEST(Stage7EndToEnd, FromTheOpeningThroughTheClashLiveIntoTheEndingAndReplayed)
{
    ReplayRun run;
    run.stage = kStage;
    run.mode = MODE_PRACTICE;
    run.frames = 9000;
    run.untilStageEnd = true;
    run.playbackMayEndFirst = true;
    run.files = [](TempFolder& folder) { Stage7Data().WriteTo(folder); };
    // The phase after each stage frame, from the first stage frame's end,
    // when the opening is placed.
    std::vector<int32_t> livePhases;
    std::vector<int32_t> playbackPhases;
    run.atStageFrame = [&](int32_t stageFrame) {
        KeepHerAliveAndWear(stageFrame);
        std::vector<int32_t>& phases = IsPlayback() ? playbackPhases : livePhases;
        if (phases.empty() || phases.back() != StagePhase) phases.push_back(StagePhase);
    };
    Watch watch;
    run.onLiveFrame = [&watch](int kitFrame, HeadlessFrameInput& input) { watch.Observe(kitFrame, input); };

    const ReplayPlay live = PlayLiveStage(run);
    const std::vector<int32_t> liveCaps = TheSchedule.caps;
    ASSERT_TRUE(live.finished) << "the stage did not end by itself";
    EXPECT_LT(live.stageFrames, run.frames);
    EXPECT_TRUE(watch.released);
    EXPECT_EQ(watch.sceneAfter, SCENE_RESULT);
    EXPECT_EQ(watch.endFlag, 1);

    EXPECT_EQ(livePhases, Then(kPrelude, {STAGE_PHASE_ENDING_TALK, STAGE_PHASE_ENDING_TALK_3, STAGE_PHASE_ENDING,
                                          STAGE_PHASE_FINAL_FADE}));
    EXPECT_EQ(watch.talks.opened, (std::vector<int32_t>{8, 16, 9, 10, 17}));
    EXPECT_TRUE(watch.slowMotion);
    EXPECT_TRUE(watch.divers);
    EXPECT_TRUE(watch.allySeen);
    EXPECT_TRUE(watch.allyLeaves);
    EXPECT_EQ(watch.lists, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(liveCaps, (std::vector<int32_t>{5999, 2999, kLastHp}));
    EXPECT_LE(watch.tiliaHpAtFall, 0) << "a real hit fell her: the schedule leaves her " << kLastHp;
    EXPECT_GT(watch.heroineShots, 0);
    EXPECT_TRUE(watch.doubles);
    EXPECT_TRUE(watch.clashWait);
    // The skip: the stage ends once the covering fade (0.01 a frame) is
    // over, about 100 frames after I.
    ASSERT_GT(watch.skipFrame, 0);
    EXPECT_GE(live.stageFrames - watch.skipFrame, 99);
    EXPECT_LE(live.stageFrames - watch.skipFrame, 102);

    // Playback: the same stage frame by frame up to the clash's end, which
    // leads it to the fade-out.
    ASSERT_GT(watch.decisionFrame, 0);
    ReplayRun playback = run;
    playback.frames = live.stageFrames;
    const ReplayPlay played = PlayBackStage(playback, live.replayFile);
    ASSERT_TRUE(played.finished);
    EXPECT_TRUE(played.releasedEarly);
    EXPECT_EQ(TheSchedule.caps, liveCaps);
    EXPECT_EQ(playbackPhases, Then(kPrelude, {STAGE_PHASE_RIVAL_DOWN, STAGE_PHASE_CLOSING}));

    StageTrace beforeDecision;
    for (const auto& [frame, parts] : live.trace) {
        if (frame < watch.decisionFrame) beforeDecision[frame] = parts;
    }
    std::string part;
    EXPECT_EQ(FirstDifference(beforeDecision, played.trace, part), 0) << part;
    // From the decision on, playback is a stage of its own: it leaves 13
    // for 5 in the frame live play leaves it for 8.
    const auto decided = played.trace.find(watch.decisionFrame);
    ASSERT_NE(decided, played.trace.end());
    EXPECT_FALSE(FirstDifferingPart(live.trace.at(watch.decisionFrame), decided->second).empty());
    EXPECT_LT(played.stageFrames, live.stageFrames);
}

// ---- The skip, with the script and the ending running together -----------

// What one skip run saw.
struct SkipRun {
    int32_t pressState = -1;  // Stage7Scenery.state as I went down
    int32_t pressFrame = -1;  // the kit frame with I down
    int32_t endFrame = -1;    // the kit frame that found the stage left
    int32_t stateAtEnd = -1;  // Stage7Scenery.state then
    uint32_t sceneAfter = SCENE_STAGE;
    bool phaseTakenBack = false;  // a phase other than 15 after the skip
    bool talkAfterSkip = false;   // a conversation opened after it
    bool fadeRestarted = false;   // the fade's alpha fell after it
    std::vector<int32_t> opened;  // the conversations, in order (up to the skip while it runs)
};

constexpr int kSecondPressAfter = 30;  // kit frames from the skip to a second I

// A live stage 7 run put where the clash's end leaves it (conversation 10
// just over, phase 8): the script starts conversation 17 and the ending,
// X turns every page, and I goes down once Stage7Scenery holds `state`
// with `counter` (state 30 is reached by a jump from the start of state
// 11, at `jumpCounter`: the cinematic before it lasts minutes); I again
// kSecondPressAfter frames later.
SkipRun RunSkip(int32_t state, int32_t counter, int32_t jumpCounter)
{
    SkipRun seen;
    ConversationWatch talks;
    bool placed = false;
    bool jumped = false;
    float alpha = 0;
    HeadlessGame game;
    game.RecordFrames(0, 0);
    game.OnFrame([&](int frame, HeadlessFrameInput& input) {
        input.keys = {};
        if (frame == 0) {
            ResetConversation();
            EnterStage(kStage, MODE_PRACTICE, DIFFICULTY_NORMAL);
            return;
        }
        if (CurrentScene != SCENE_STAGE) {
            if (seen.endFrame < 0) {
                seen.endFrame = frame;
                seen.stateAtEnd = Stage7Scenery.state;
                seen.sceneAfter = CurrentScene;
                RequestExit();
            }
            return;
        }
        talks.Observe();
        if (!placed && StagePhase == STAGE_PHASE_RIVAL) {
            // The opening is placed: leave it for the clash's end.
            placed = true;
            StagePhase = STAGE_PHASE_ENDING_TALK;
            StageEventFlags |= EVENT_BOSS_TALK_STARTED | 0x04 | 0x08 | 0x10;
            StageClockRunning = 0;
            Conversation.state = CONVERSATION_IDLE;
            return;
        }
        Stage7SceneryData& s = Stage7Scenery;
        if (state == ENDING_WHITE && !jumped && StagePhase == STAGE_PHASE_ENDING && s.state == ENDING_PAUSE) {
            jumped = true;
            s.state = ENDING_WHITE;
            s.counter = jumpCounter;
        }
        if (seen.pressFrame >= 0) {
            seen.phaseTakenBack = seen.phaseTakenBack || StagePhase != STAGE_PHASE_FINAL_FADE;
            seen.talkAfterSkip = seen.talkAfterSkip || talks.opened.size() != seen.opened.size();
            seen.fadeRestarted = seen.fadeRestarted || FadeState.alpha < alpha;
            alpha = FadeState.alpha;
            if (frame == seen.pressFrame + kSecondPressAfter) input.keys[KIT_VK_I] = true;
            return;
        }
        if (InConversation()) input.keys[KIT_VK_X] = true;
        if (StagePhase == STAGE_PHASE_ENDING && s.state == state && s.counter == counter) {
            input.keys[KIT_VK_I] = true;
            seen.pressState = s.state;
            seen.pressFrame = frame;
            seen.opened = talks.opened;
        }
    });
    game.Run(3000);
    seen.opened = talks.opened;  // every conversation the run opened
    return seen;
}

TEST(Stage7EndToEnd, ISkipsTheEndingInStates11_13And30AndAgainChangesNothing)
{
    struct Case {
        const char* name;
        int32_t state;
        int32_t counter;      // as I goes down
        int32_t jumpCounter;  // state 30's, set at state 11's start
        int32_t stateAtEnd;   // the state's own end ran during the fade
        std::vector<int32_t> opened;
    };
    // 11 and 13 are skipped in the frame before their last: the end that
    // follows would start conversation 18 or the cloud scenes' phase. In
    // 30, the fade its counter starts at 2400 comes in the skip's fade.
    const Case cases[] = {
        {"state 11", ENDING_PAUSE, 118, 0, ENDING_TALK, {17}},
        {"state 13", ENDING_PICTURE, 398, 0, ENDING_CLOUDS, {17, 18}},
        {"state 30", ENDING_WHITE, 2350, 2300, ENDING_WHITE, {17}},
    };
    int fadeFrames = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SkipRun seen = RunSkip(c.state, c.counter, c.jumpCounter);
        ASSERT_EQ(seen.pressState, c.state) << "the ending reached the state";
        ASSERT_GT(seen.endFrame, 0) << "the stage ended";
        EXPECT_EQ(seen.sceneAfter, SCENE_RESULT);
        EXPECT_EQ(seen.stateAtEnd, c.stateAtEnd);
        EXPECT_EQ(seen.opened, c.opened);
        EXPECT_FALSE(seen.phaseTakenBack);
        EXPECT_FALSE(seen.talkAfterSkip);
        EXPECT_FALSE(seen.fadeRestarted);
        // One covering fade at 0.01 a frame from the skip, whatever the
        // state and the second I.
        const int frames = seen.endFrame - seen.pressFrame;
        EXPECT_GE(frames, 100);
        EXPECT_LE(frames, 103);
        if (fadeFrames < 0) fadeFrames = frames;
        EXPECT_EQ(frames, fadeFrames);
    }
}

}  // namespace
