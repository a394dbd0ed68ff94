// The completion run, on each difficulty, from the boot on the milestone
// data set: the logos, the title, the menu, an arcade run of every stage
// with a weapon change at each tally, the run's result with a ranking name
// and the replay saved, the lobby, the replay played through all its
// stages, the lobby again, and the quit item.
//
// A frame script flies the heroine in the live run from what the game
// state shows: she goes for the nearest target, locks on, fires both
// weapons, dashes, starts a hyper whenever her gauge holds one, holds X in
// the conversations and opens the pause once in each stage. In both runs
// alike, once per stage frame, it keeps her invulnerable and wears every
// targetable actor down to a few hit points once it has lived a while (her
// shots land the rest and each last blow). The stage state is hashed at
// every stage frame of both runs and compared by (StageIndex, StageFrame).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "enemies/enemy_pool.h"
#include "enemies/stage_data.h"
#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "scenery/stage7_scenery.h"
#include "scripts/conversations.h"
#include "scripts/ending.h"
#include "scripts/stage_events.h"
#include "shell/fade.h"
#include "shell/frontend/lobby.h"
#include "shell/frontend/result.h"
#include "shell/records.h"
#include "shell/replay.h"
#include "shell/scene.h"
#include "shell/settings.h"
#include "stage/game_state.h"
#include "stage/pause.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/weapons/weapon_tables.h"
#include "support/data_set.h"
#include "support/headless_game.h"
#include "support/replay_check.h"
#include "support/scene_driver.h"
#include "support/state_hash.h"

namespace {

constexpr int32_t kLastStage = STAGE_COUNT - 1;
constexpr int32_t kWornHp = 150;       // the wear stops here; the rest is her shots'
constexpr int32_t kWearPerFrame = 15;  // per stage frame, once the target has lived kWearAfter frames
constexpr int32_t kWearAfter = 60;
constexpr int32_t kHoldFrames = 240;  // the wear rests this long at two thirds and at one third of maxHp
constexpr int32_t kGaugeAt = 60;      // the stage frame at which her hyper gauge is filled
constexpr int32_t kPauseFrom = 90;    // the live stage frame from which she opens the pause once
constexpr int kFrameLimit = 80000;    // kit frames of one whole run

struct DifficultyCase {
    const char* name;
    int32_t difficulty;
};

const DifficultyCase kCases[] = {{"Easy", DIFFICULTY_EASY}, {"Normal", DIFFICULTY_NORMAL}, {"Hard", DIFFICULTY_HARD}};

void PrintTo(const DifficultyCase& c, std::ostream* os)
{
    *os << c.name;
}

// The process keeps the front end's globals from the test before.
void ResetGlobals()
{
    SystemRecord = DefaultSystemRecord();
    RecordImage = DefaultRecordImage();
    LobbyState = LobbyStateData{};
    LobbyState.rankingHighlight = LOBBY_NO_HIGHLIGHT;
    ResultState = ResultStateData{};
    PauseState = PauseStateData{};
    ClearReplayBuffer();
    GameMode = MODE_PRACTICE;
    Difficulty = DIFFICULTY_NORMAL;
    StageIndex = 0;
    StageFrame = 0;
}

bool InLobby(int32_t state)
{
    return CurrentScene == SCENE_LOBBY && SceneInitFlag == 0 && LobbyState.state == state &&
           FadeState.mode == FADE_NONE;
}

bool InResult(int32_t state)
{
    return CurrentScene == SCENE_RESULT && SceneInitFlag == 0 && ResultState.state == state;
}

bool InStage()
{
    return CurrentScene == SCENE_STAGE && SceneInitFlag == 0;
}

bool Talking()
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

// A fingerprint of the pages a conversation loader fills, to tell which
// conversation the stage opened.
uint64_t PagesPrint()
{
    uint64_t h = 1469598103934665603ull;
    for (int32_t page = 0; page <= Conversation.lastPage && page < CONVERSATION_PAGE_COUNT; ++page) {
        for (const char* line : Conversation.pages[page].line) {
            for (const char* c = line; *c != '\0'; ++c) h = (h ^ static_cast<uint8_t>(*c)) * 1099511628211ull;
            h = (h ^ 0xFFu) * 1099511628211ull;
        }
    }
    return h;
}

std::map<uint64_t, int32_t> ConversationPrints()
{
    void (*const loaders[CONVERSATION_COUNT])() = {
        LoadConversation01, LoadConversation02, LoadConversation03, LoadConversation04, LoadConversation05,
        LoadConversation06, LoadConversation07, LoadConversation08, LoadConversation09, LoadConversation10,
        LoadConversation11, LoadConversation12, LoadConversation13, LoadConversation14, LoadConversation15,
        LoadConversation16, LoadConversation17, LoadConversation18,
    };
    std::map<uint64_t, int32_t> prints;
    for (int32_t n = 1; n <= CONVERSATION_COUNT; ++n) {
        loaders[n - 1]();
        prints[PagesPrint()] = n;
    }
    Conversation = ConversationData{};
    return prints;
}

// The target she goes for: the first targetable actor, else the nearest
// targetable enemy; false when there is none.
bool FindTarget(float& x, float& y)
{
    for (const ActorSlot& a : Actors) {
        if (a.active == 1 && a.targetable == 1) {
            x = a.x;
            y = a.y;
            return true;
        }
    }
    float best = 1e9f;
    for (const EnemySlot& e : Enemies) {
        if (e.state != ENEMY_STATE_ACTIVE || e.targetable != 1) continue;
        const float d = std::fabs(e.x - PlayerState.x) + std::fabs(e.y - PlayerState.y);
        if (d < best) {
            best = d;
            x = e.x;
            y = e.y;
        }
    }
    return best < 1e9f;
}

bool IsMelee(int32_t weapon)
{
    return weapon == WEAPON_SWORD || weapon == WEAPON_BLADE;
}

// What the run saw.
struct Watch {
    std::vector<StageTrace> visits;  // the stage state by StageFrame, one map per visit of the stage scene
    std::vector<int32_t> visitStage;
    std::vector<int32_t> visitMode;
    std::map<int32_t, std::vector<int32_t>> phases;  // live: by stage, each phase as it was entered
    std::map<int32_t, std::vector<int32_t>> playbackPhases;
    int32_t vemFrames = 0;            // stage frames of the fight with vem, clock running
    std::map<int32_t, int32_t> held;  // by actor slot: stage frames the wear has rested at its mark
    std::vector<int32_t> clashFrame;  // by visit: the first StageFrame in phase 13, -1 for none
    std::set<int32_t> actorTypes;
    std::set<int32_t> conversations;
    std::set<int32_t> weaponStates;     // the heroine's action states while a weapon or hyper runs
    std::map<int32_t, int32_t> pauses;  // live: pauses opened by stage
    std::set<int32_t> sceneryStates;    // Stage7Scenery.state, live stage 7
    int32_t tiliaStep = 0;              // her wear: 0 list 1, 1 list 2, 2 list 3, 3 in her special, 4 after it
    int32_t liveTiliaStep = 0;          // how far it got in the live run
    bool slowMotionSeen = false;        // live stage 7: the swarm's slow motion ran
    int32_t slowMotionAtClash = -1;     // and was over by the clash
    int32_t results = 0;
    int32_t lastStageFrame = -1;
    bool talking = false;
    bool pausing = false;
    int32_t pauseStep = 0;
    int32_t tallyStep = 0;
    int32_t hyperTurn = 0;
    std::map<uint64_t, int32_t> prints;
    std::string firstFault;

    void Fault(const std::string& what)
    {
        if (firstFault.empty()) firstFault = what;
    }
};

// The last rival's wear, by the list she walks: down to each list's gate
// and held there until her chooser has swapped lists, then held above a
// last blow's reach until her special is over. Her shots land the rest.
void WearTilia(Watch& w, ActorSlot& a)
{
    if (a.targetable != 1) return;
    const int32_t second = a.actionList[1];  // 55 on list 2, 102 on list 3
    if (w.tiliaStep == 0 && second == 55) w.tiliaStep = 1;
    if (w.tiliaStep <= 1 && second == 102) w.tiliaStep = 2;
    const bool special = a.action >= 59 && a.action <= 62;
    if (w.tiliaStep == 2 && special) w.tiliaStep = 3;
    if (w.tiliaStep == 3 && !special) w.tiliaStep = 4;
    const int32_t floors[] = {6000, 3000, 1000, 1000, kWornHp};
    const int32_t floor = floors[w.tiliaStep];
    if (a.hp > kWornHp || w.tiliaStep < 4) a.hp = std::max(floor, a.hp - kWearPerFrame);
}

// Both runs, once when StageFrame first reaches a value.
void StageFrameScript(Watch& w)
{
    PlayerStateData& p = PlayerState;
    if (p.invulnerability < 2) p.invulnerability = 2;
    // Three hypers in each stage, whatever her shots have earned.
    if (StageFrame == kGaugeAt) p.hyper = 3.0f;
    // The wear rests at two thirds and at one third of maxHp, so that the
    // attacks a rival chooses by her hit points come.
    if (StageClockRunning == 1 && !Talking()) {
        for (int32_t s = 0; s < ACTOR_COUNT; ++s) {
            ActorSlot& a = Actors[s];
            if (a.active == 1 && a.type == ACTOR_VEM) {
                // Vem by her own clock, so that both vanish attacks come:
                // below two thirds, below one third, then a last blow.
                w.vemFrames += 1;
                if (w.vemFrames == 350) a.hp = std::min(a.hp, 5000);
                if (w.vemFrames == 1100) a.hp = std::min(a.hp, 2000);
                if (w.vemFrames < 1900) a.hp = std::max(a.hp, 1000);  // her shots wait for the line attack
                if (w.vemFrames >= 1900) a.hp = std::min(a.hp, 10);
                continue;
            }
            if (a.active == 1 && a.type == ACTOR_TILIA) {
                WearTilia(w, a);
                continue;
            }
            // The companion is no target.
            if (a.type == ACTOR_TILIA_INTRO || a.type == ACTOR_TILIA_ALLY) continue;
            if (a.active != 1 || a.targetable != 1 || a.lifeFrame < kWearAfter || a.hp <= kWornHp) continue;
            int32_t mark = kWornHp;
            for (int32_t third : {2 * a.maxHp / 3, a.maxHp / 3}) {
                if (a.hp >= third) {
                    mark = std::max(mark, third);
                    break;
                }
            }
            const int32_t hp = std::max(mark, a.hp - kWearPerFrame);
            if (hp == a.hp && mark > kWornHp) {
                // Resting at a mark; then on below it.
                if (++w.held[s] >= kHoldFrames) {
                    a.hp = hp - 1;
                    w.held[s] = 0;
                }
                continue;
            }
            a.hp = hp;
        }
    }
}

// The live run's keys for one kit frame of the stage.
void Fly(Watch& w, HeadlessFrameInput& input)
{
    auto hold = [&input](int key) { input.keys[static_cast<size_t>(key)] = true; };
    const PlayerStateData& p = PlayerState;
    if (PauseState.PauseOpen == 1) {
        // Continue, once the menu takes input; a frame between presses.
        w.pauseStep += 1;
        if (PauseState.alpha >= 1.0f && PauseState.cursor == PAUSE_CURSOR_CONTINUE && w.pauseStep % 2 == 0) {
            hold(KIT_VK_Z);
        }
        return;
    }
    if (Talking()) {
        hold(KIT_VK_X);
        return;
    }
    // The ending plays through, unskipped.
    if (StagePhase == STAGE_PHASE_ENDING || StagePhase == STAGE_PHASE_FINAL_FADE) return;
    const int32_t f = StageFrame;
    if (w.pauses[StageIndex] == 0 && f >= kPauseFrom && StagePhase == STAGE_PHASE_WAVES &&
        FadeState.mode == FADE_NONE && f % 2 == 0) {
        hold(KIT_VK_I);
        w.pauseStep = 0;
        return;
    }
    float tx = 0;
    float ty = 0;
    if (FindTarget(tx, ty)) {
        const float wantX = IsMelee(p.weaponA) || IsMelee(p.weaponB) ? std::clamp(tx - 70.0f, 40.0f, 560.0f) : 140.0f;
        if (p.y < ty - 6.0f) hold(KIT_VK_DOWN);
        if (p.y > ty + 6.0f) hold(KIT_VK_UP);
        if (p.x < wantX - 8.0f) hold(KIT_VK_RIGHT);
        if (p.x > wantX + 8.0f) hold(KIT_VK_LEFT);
    } else {
        if (f % 240 < 100) hold(KIT_VK_UP);
        if (f % 240 >= 120 && f % 240 < 220) hold(KIT_VK_DOWN);
    }
    if (f % 120 == 5) hold(KIT_VK_A);
    if (f % 120 == 65) hold(KIT_VK_S);
    if (f % 300 == 150) hold(KIT_VK_C);
    // A hyper whenever the gauge holds one, weapon A's and weapon B's in
    // turn: the weapons rest until she is free to start it.
    if (p.hyper >= 1.0f && p.invulnerability < 70) {
        if (p.state == PLAYER_FREE && f % 2 == 0) {
            hold(KIT_VK_V);
            if (w.hyperTurn % 2 == 1) hold(KIT_VK_X);
            w.hyperTurn += 1;
        }
        return;
    }
    if (f % 16 == 0) hold(KIT_VK_Z);
    if (f % 16 == 8) hold(KIT_VK_X);
}

void Observe(Watch& w)
{
    const bool live = GameMode < MODE_FIRST_PLAYBACK;
    std::vector<int32_t>& phases = live ? w.phases[StageIndex] : w.playbackPhases[StageIndex];
    if (phases.empty() || phases.back() != StagePhase) phases.push_back(StagePhase);
    if (StagePhase == STAGE_PHASE_CLASH && w.clashFrame.back() < 0) w.clashFrame.back() = StageFrame;
    for (const ActorSlot& a : Actors) {
        if (a.active == 1) w.actorTypes.insert(a.type);
    }
    if (live && StageIndex == kLastStage) {
        w.sceneryStates.insert(Stage7Scenery.state);
        w.liveTiliaStep = w.tiliaStep;
        w.slowMotionSeen = w.slowMotionSeen || SlowMotion == 1;
        if (StagePhase == STAGE_PHASE_CLASH && w.slowMotionAtClash < 0) w.slowMotionAtClash = SlowMotion;
    }
    const bool talking = Conversation.state == CONVERSATION_SHOWING;
    if (talking && !w.talking) {
        const auto n = w.prints.find(PagesPrint());
        if (n == w.prints.end()) {
            w.Fault("a conversation of unknown pages");
        } else {
            w.conversations.insert(n->second);
        }
    }
    w.talking = talking;
    const int32_t state = PlayerState.state;
    for (int32_t index = 0; index < WEAPON_INDEX_COUNT; ++index) {
        if (!IsWeaponChoosable(index)) continue;
        const WeaponDef& weapon = WeaponDefs[index];
        if (state == weapon.actionState || state == weapon.hyperState) w.weaponStates.insert(state);
    }
    if (live && PauseState.PauseOpen == 1 && !w.pausing) w.pauses[StageIndex] += 1;
    w.pausing = PauseState.PauseOpen == 1;
}

class Milestone : public ::testing::TestWithParam<DifficultyCase> {};

TEST_P(Milestone, ArcadeRunAndItsReplayFromTheLogosToQuit)
{
    const DifficultyCase& c = GetParam();
    ResetGlobals();
    Watch w;
    w.prints = ConversationPrints();

    HeadlessGame game;
    // No draw records: the checks read the game state, and a whole run's
    // draws would take gigabytes.
    game.RecordFrames(0, 0);
    InstallMilestoneDataSet(game.Folder());

    auto nameSteps = [](SceneDriver& d, const std::string& what, int32_t state) {
        d.Press(what + ": a",
                [state] { return InResult(state) && ResultState.cursor == 0 && ResultState.nameLength == 0; },
                {KIT_VK_RIGHT})
            .Press(what + ": take a", [state] { return InResult(state) && ResultState.cursor == 1; }, {KIT_VK_Z})
            .Press(what + ": back",
                   [state] { return InResult(state) && ResultState.nameLength == 1 && ResultState.cursor == 1; },
                   {KIT_VK_LEFT})
            .Press(what + ": to END", [state] { return InResult(state) && ResultState.cursor == 0; }, {KIT_VK_LEFT})
            .Press(what + ": END", [state] { return InResult(state) && ResultState.cursor == NAME_WHEEL_END; },
                   {KIT_VK_Z});
    };
    const int32_t difficulty = c.difficulty;
    SceneDriver driver;
    driver.Press("title", [] { return InLobby(LOBBY_TITLE); }, {KIT_VK_Z})
        .Press("menu to arcade", [] { return InLobby(LOBBY_MENU) && LobbyState.cursor == MENU_PRACTICE; },
               {KIT_VK_DOWN})
        .Press("arcade", [] { return InLobby(LOBBY_MENU) && LobbyState.cursor == MENU_ARCADE; }, {KIT_VK_Z})
        .Press("difficulty", [difficulty] { return InLobby(LOBBY_DIFFICULTY) && LobbyState.cursor == difficulty; },
               {KIT_VK_Z})
        // The last stage's tally, then the run's summary.
        .Press("last tally",
               [] { return InResult(RESULT_TALLY) && GameMode == MODE_ARCADE && StageIndex == kLastStage; }, {KIT_VK_Z})
        .Press("summary", [] { return InResult(RESULT_RANKING); }, {KIT_VK_Z});
    nameSteps(driver, "ranking name", RESULT_RANKING_NAME);
    driver.Press("save", [] { return InResult(RESULT_SAVE_PROMPT) && ResultState.cursor == 0; }, {KIT_VK_Z});
    nameSteps(driver, "replay name", RESULT_REPLAY_NAME);
    driver.Press("leave the rankings", [] { return InLobby(LOBBY_RANKING); }, {KIT_VK_X})
        .Press("down to the weapons", [] { return InLobby(LOBBY_MENU) && LobbyState.cursor == MENU_ARCADE; },
               {KIT_VK_DOWN})
        .Press("down to the rankings", [] { return InLobby(LOBBY_MENU) && LobbyState.cursor == MENU_WEAPONS; },
               {KIT_VK_DOWN})
        .Press("down to the replays", [] { return InLobby(LOBBY_MENU) && LobbyState.cursor == MENU_RANKINGS; },
               {KIT_VK_DOWN})
        .Press("the replays", [] { return InLobby(LOBBY_MENU) && LobbyState.cursor == MENU_REPLAYS; }, {KIT_VK_Z})
        .Press("the first", [] { return InLobby(LOBBY_REPLAYS) && LobbyState.replayHeaders.size() == 1; }, {KIT_VK_Z})
        .Press("its stage 1", [] { return InLobby(LOBBY_REPLAY_STAGE) && LobbyState.cursor == 0; }, {KIT_VK_Z})
        .Press("back to the list", [] { return InLobby(LOBBY_REPLAY_STAGE) && GameMode == MODE_REPLAY; }, {KIT_VK_X})
        .Press("back to the menu", [] { return InLobby(LOBBY_REPLAYS); }, {KIT_VK_X})
        .Press("down to quit", [] { return InLobby(LOBBY_MENU) && LobbyState.cursor == MENU_REPLAYS; }, {KIT_VK_DOWN})
        .Press("quit", [] { return InLobby(LOBBY_MENU) && LobbyState.cursor == MENU_QUIT; }, {KIT_VK_Z});

    std::vector<std::pair<int32_t, int32_t>> tallyWeapons;  // weapon indices A and B as each next stage starts
    driver.EveryFrame([&](int frame, HeadlessFrameInput& input) {
        const bool entering = SceneInitFlag == 1;
        if (CurrentScene == SCENE_STAGE && entering) {
            w.visits.emplace_back();
            w.visitStage.push_back(StageIndex);
            w.visitMode.push_back(GameMode);
            w.clashFrame.push_back(-1);
            w.held.clear();
            w.vemFrames = 0;
            w.tiliaStep = 0;
            w.lastStageFrame = -1;
            w.tallyStep = 0;
            // A stage start keeps the popups and the conversation window of
            // the stage before (drawn state, stepped in drawn frames, which
            // the live run's pauses and dropped frames make differ from
            // playback's): both runs clear them here, alike.
            ResetPopups();
            ResetConversation();
            // The sword's scroll, too, outlives its stage: the live ending
            // leaves it moved for the playback's stage 7, which never
            // reads it (the ending's set-up zeroes it).
            SwordScroll = 0;
            if (GameMode == MODE_ARCADE) {
                tallyWeapons.emplace_back(GetWeaponIndex(PlayerState.weaponA), GetWeaponIndex(PlayerState.weaponB));
            }
        }
        if (InLobby(LOBBY_DIFFICULTY) && LobbyState.cursor != difficulty && frame % 2 == 0) {
            input.keys[KIT_VK_DOWN] = true;
        }
        if (InStage() && !w.visits.empty()) {
            if (StageFrame != w.lastStageFrame) {
                w.visits.back()[StageFrame] = HashStageStateParts();
                w.lastStageFrame = StageFrame;
                StageFrameScript(w);
            }
            Observe(w);
            if (GameMode < MODE_FIRST_PLAYBACK) Fly(w, input);
        }
        if (CurrentScene == SCENE_RESULT && entering) w.results += 1;
        // At each arcade tally but the last: weapon A on, weapon B on, next stage.
        if (InResult(RESULT_TALLY) && GameMode == MODE_ARCADE && StageIndex < kLastStage) {
            w.tallyStep += 1;
            if (w.tallyStep == 2) input.keys[KIT_VK_A] = true;
            if (w.tallyStep == 4) input.keys[KIT_VK_S] = true;
            if (w.tallyStep == 6) input.keys[KIT_VK_Z] = true;
        }
        if (InResult(RESULT_UNLOCKS) && frame % 10 == 0) input.keys[KIT_VK_Z] = true;
    });
    driver.Attach(game);

    const auto start = std::chrono::steady_clock::now();
    game.Run(kFrameLimit);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int64_t stageFrames = 0;
    for (const StageTrace& visit : w.visits) stageFrames += static_cast<int64_t>(visit.size());
    printf("[ milestone ] %s: %d kit frames, %lld stage frames, %.1f s\n", c.name, game.Record().framesRun,
           static_cast<long long>(stageFrames), seconds);

    ASSERT_TRUE(driver.AllDone()) << "waiting for: " << driver.Waiting() << " (scene " << CurrentScene << ", stage "
                                  << StageIndex << ", phase " << StagePhase << ", frame " << StageFrame << ")";
    EXPECT_EQ(CurrentScene, SCENE_QUIT);
    EXPECT_EQ(w.firstFault, "");

    // Every actor type ran, every conversation opened, and stage 7's
    // background went through all its states and the ending's.
    const std::set<int32_t> types = {ACTOR_VEM,
                                     ACTOR_TAMO,
                                     ACTOR_LISENT,
                                     ACTOR_RUSAMI,
                                     ACTOR_RUSAMI_PARTNER,
                                     ACTOR_PEL,
                                     ACTOR_VEM_LASER_LINE,
                                     ACTOR_LISENT_ORBITER,
                                     ACTOR_HARVO_OPENING,
                                     ACTOR_HARVO_CORE,
                                     ACTOR_HARVO_BODY,
                                     ACTOR_HARVO_ANCHOR,
                                     ACTOR_HARVO_CANNON_A,
                                     ACTOR_HARVO_CANNON_B,
                                     ACTOR_HARVO_DRONE_A,
                                     ACTOR_HARVO_DRONE_B,
                                     ACTOR_MIDBOSS_CORE,
                                     ACTOR_MIDBOSS_CORE_EXPOSED,
                                     ACTOR_MIDBOSS_SATELLITE,
                                     ACTOR_VEM_CLONE,
                                     ACTOR_HARVO_ARM,
                                     ACTOR_TILIA,
                                     ACTOR_TILIA_INTRO,
                                     ACTOR_TILIA_ALLY,
                                     ACTOR_TILIA_CLASH,
                                     ACTOR_NERIKA_CLASH};
    for (int32_t type : types) EXPECT_EQ(w.actorTypes.count(type), 1u) << "actor type " << type;
    EXPECT_EQ(w.conversations, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(w.sceneryStates, (std::set<int32_t>{0, 1, 2, 10, 11, 12, 13, 19, 20, 21, 22, 30}));
    EXPECT_EQ(w.liveTiliaStep, 4) << "the last rival's lists 2 and 3 and her special";
    EXPECT_TRUE(w.slowMotionSeen);
    EXPECT_EQ(w.slowMotionAtClash, 0);
    // Each tally moved both weapons on to the next choosable ones.
    const std::vector<std::pair<int32_t, int32_t>> weapons = {{1, 3},   {4, 5},   {6, 7}, {8, 9},
                                                              {10, 11}, {12, 15}, {1, 3}};
    EXPECT_EQ(tallyWeapons, weapons);
    // Every weapon and every hyper form fired in the run.
    for (int32_t index = 0; index < WEAPON_INDEX_COUNT; ++index) {
        if (!IsWeaponChoosable(index)) continue;
        EXPECT_EQ(w.weaponStates.count(WeaponDefs[index].actionState), 1u) << "weapon " << index;
        EXPECT_EQ(w.weaponStates.count(WeaponDefs[index].hyperState), 1u) << "hyper of weapon " << index;
    }
    // Each stage took every phase of its script, in order, and so did its
    // playback. (Stage 7's first update leaves phase 0 for its opening at
    // once; its playback leaves the live run at the clash: from phase 13 it
    // goes to 5 and 17, with no ending, where the live run plays the ending
    // through to its own fade.)
    const std::vector<int32_t> standard = {0, 7, 0, 4, 2, 6, 2, 5, 17};
    struct StageFlow {
        std::vector<int32_t> live;
        std::vector<int32_t> playback;
    };
    const std::map<int32_t, StageFlow> flows = {
        {0, {standard, standard}},
        {1, {standard, standard}},
        {2, {standard, standard}},
        {3, {{0, 7, 0, 3, 2, 6, 2, 5, 17}, {0, 7, 0, 3, 2, 6, 2, 5, 17}}},
        {4, {standard, standard}},
        {5, {{0, 7, 0, 2, 6, 2, 17}, {0, 7, 0, 2, 6, 2, 17}}},
        {6, {{2, 6, 2, 9, 2, 0, 3, 7, 3, 13, 8, 11, 14, 10, 14, 15}, {2, 6, 2, 9, 2, 0, 3, 7, 3, 13, 5, 17}}},
    };
    for (const auto& [stage, flow] : flows) {
        SCOPED_TRACE(testing::Message() << "stage " << stage + 1);
        EXPECT_EQ(w.phases[stage], flow.live);
        EXPECT_EQ(w.playbackPhases[stage], flow.playback);
    }

    // The replay of all seven stages on the run's difficulty, named "a",
    // and the run's ranking row under the same name.
    const std::vector<uint8_t> replay = game.Folder().Read("replay\\nkrpl000.rpl");
    ASSERT_GE(replay.size(), 216u);
    EXPECT_EQ(replay[4], 1);
    EXPECT_EQ(replay[4 + 32], static_cast<uint8_t>(c.difficulty));
    for (size_t s = 0; s < 7; ++s) EXPECT_EQ(replay[4 + 36 + s], 1) << "stage " << s + 1;
    bool ranked = false;
    for (const RankingRow& row : RecordImage.ranking[c.difficulty]) {
        ranked = ranked || (row.name[0] == 1 && row.name[1] == 0);
    }
    EXPECT_TRUE(ranked);

    // Seven live stages, then the same seven played back, state for state.
    ASSERT_EQ(w.visits.size(), 14u);
    EXPECT_EQ(w.results, 14);
    for (int32_t s = 0; s < STAGE_COUNT; ++s) {
        SCOPED_TRACE(testing::Message() << "stage " << s + 1);
        const size_t live = static_cast<size_t>(s);
        const size_t playback = live + STAGE_COUNT;
        EXPECT_EQ(w.visitStage[live], s);
        EXPECT_EQ(w.visitStage[playback], s);
        EXPECT_EQ(w.visitMode[live], MODE_ARCADE);
        EXPECT_EQ(w.visitMode[playback], MODE_REPLAY);
        // Up to the clash's decision when there is one, else to the end.
        StageTrace liveTrace = w.visits[live];
        StageTrace playbackTrace = w.visits[playback];
        const int32_t clash = w.clashFrame[live];
        if (clash >= 0) {
            liveTrace.erase(liveTrace.upper_bound(clash), liveTrace.end());
            playbackTrace.erase(playbackTrace.upper_bound(clash), playbackTrace.end());
        } else {
            EXPECT_EQ(playbackTrace.size(), liveTrace.size());
        }
        std::string part;
        // The pause menu opens only in the live run.
        EXPECT_EQ(FirstDifference(liveTrace, playbackTrace, part, {"pause menu"}), 0) << part;
        EXPECT_EQ(w.pauses[s], 1) << "one pause in each live stage";
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Milestone, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DifficultyCase>& info) { return info.param.name; });

}  // namespace
