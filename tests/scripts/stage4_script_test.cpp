// The stage-4 script called directly, phase by phase: the formation at the
// end of the waves, the exposure of the core and the swap of the rival
// sheet, vem's entry by the side and the difficulty, her conversation and
// the end of the fight.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "enemies/stage_data.h"
#include "kit/context.h"
#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "rivals/stage4_midboss.h"
#include "rivals/stage4_rival.h"
#include "scripts/conversations.h"
#include "scripts/stage_events.h"
#include "shell/fade.h"
#include "shell/music.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"
#include "support/headless_game.h"
#include "support/stage_reset.h"

namespace {

// Stage 4 with a timeline of `records` valid records, the cursor at
// `cursor`, the heroine free and the clock running.
void SetUpStage4(int32_t phase, int32_t records = 10, int32_t cursor = 0)
{
    // The resets run before the assignments below, so nothing set here is wiped again, and a case
    // starts without the actors, shots or conversation that the case before it left.
    ResetStagePools();
    ResetConversation();
    ResetShots();
    ResetHeavyShots();
    ResetStageVariables();
    // The number of valid records and the cursor together decide where the waves stand. With 10
    // records and the cursor at 2 there is more to come; with 2 records and the cursor at 2 it
    // points just past the last valid one, which the script takes as the end of the waves.
    for (int32_t r = 0; r < records; ++r) StageTable.records[r].valid = 1;
    StageIndex = 3;
    Difficulty = DIFFICULTY_NORMAL;
    StagePhase = phase;
    SpawnCursor = cursor;
    StageFrame = 400;
    PlayerState = PlayerStateData{};
    PlayerState.state = PLAYER_FREE;
    FadeState.mode = FADE_NONE;
    // A track number of 0 stands for no request, so a later 9 can come from nothing but the
    // script's own update.
    MusicState.available = 1;
    MusicState.requested = 0;
}

// The formation as the script leaves it, in phase 3.
void SetUpFormation()
{
    // Three records with the cursor at 3 put the timeline at its end. The flag in the next line
    // marks the mid conversation as already held; without it the same update would also open
    // conversation 13 and stop the clock.
    SetUpStage4(STAGE_PHASE_WAVES, 3, 3);
    StageEventFlags = EVENT_MID_TALK_STARTED;
    UpdateStageEvents();
    // A failed ASSERT returns from this helper alone, and the calling test goes on with its next
    // statement.
    ASSERT_EQ(StagePhase, STAGE_PHASE_MIDBOSS);
}

// One step of the script as a before and after: setUp builds the globals, one UpdateStageEvents
// runs, check reads the globals. The functions take no arguments because the script's state is
// global.
struct ScriptCase {
    const char* name;
    std::function<void()> setUp;
    std::function<void()> check;
};

// Runs exactly one script update between setUp and check. A case that needs a second situation
// sets it up and updates again inside its own check, as the one for t 89 and 91 does. Since setUp
// rebuilds the stage, the order of the cases does not matter.
void RunCases(const std::vector<ScriptCase>& cases)
{
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        UpdateStageEvents();
        c.check();
    }
    // SetUpStage4 leaves the music marked as available; the default state is put back so that
    // later tests in the same process do not inherit it.
    MusicState = MusicStateData{};
}

// The script looks at two things in the waves: whether the cursor is past 1, for the conversation,
// and whether the records have run out, for the formation. The cases take them one at a time and
// then together.
TEST(Stage4Script, Waves)
{
    RunCases({
        {"the cursor at 1 starts nothing", [] { SetUpStage4(STAGE_PHASE_WAVES, 10, 1); },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_WAVES);
             EXPECT_EQ(Actors[MIDBOSS_CORE_SLOT].active, 0);
         }},
        {"the cursor past 1 starts conversation 13",
         [] {
             SetUpStage4(STAGE_PHASE_WAVES, 10, 2);
             // The heroine starts in another state than PLAYER_FREE, so the check can tell that
             // the conversation's start frees her.
             PlayerState.state = PLAYER_ENTRY;
         },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_MID_TALK);
             EXPECT_EQ(StageEventFlags, EVENT_MID_TALK_STARTED);
             EXPECT_EQ(PlayerState.state, PLAYER_FREE);
             EXPECT_EQ(StageClockRunning, 0);
             EXPECT_EQ(Conversation.state, CONVERSATION_SHOWING);
         }},
        // Without a wait: no phase timer, the formation at once.
        {"the end of the waves sets up the formation",
         [] {
             SetUpStage4(STAGE_PHASE_WAVES, 2, 2);
             StageEventFlags = EVENT_MID_TALK_STARTED;
             for (int32_t s = 1; s <= 4; ++s) {
                 // Slots 1 to 4 get leftovers that differ by slot: headings 0.5, 1.0, 1.5 and 2.0.
                 // The core sits in slot 4, hence the 2.0 expected of it below. What the script
                 // sets must replace the leftovers, and what it does not set must survive.
                 Actors[s].heading = 0.5f * static_cast<float>(s);
                 Actors[s].speed = 3.0f;
                 Actors[s].lifeFrame = 9;
                 Actors[s].actionList[0] = 77;
             }
         },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_MIDBOSS);
             EXPECT_EQ(PhaseTimer.active, 0);
             const ActorSlot& core = Actors[MIDBOSS_CORE_SLOT];
             EXPECT_EQ(core.active, 1);
             EXPECT_EQ(core.type, ACTOR_MIDBOSS_CORE);
             EXPECT_EQ(core.lifeFrame, 0);
             EXPECT_EQ(core.actionIndex, 0);
             // Not targetable, hit mode 0 and an empty shape belong together: the core stays
             // shielded until the three satellites are down.
             EXPECT_EQ(core.targetable, 0);
             EXPECT_EQ(core.action, MIDBOSS_LEG_RIGHT);
             EXPECT_EQ(core.actionFrame, 0);
             EXPECT_EQ(core.x, 200.0f);
             EXPECT_EQ(core.y, -150.0f);
             EXPECT_EQ(core.hitMode, 0);
             EXPECT_EQ(core.hitShape.halfWidth, 0.0f);
             EXPECT_EQ(core.hitShape.radius, 0.0f);
             EXPECT_EQ(core.maxHp, 4000);
             EXPECT_EQ(core.hp, 4000);
             EXPECT_EQ(core.hpBar, 4000);
             EXPECT_EQ(core.heading, 2.0f) << "kept";
             for (int32_t s = 1; s <= 3; ++s) {
                 SCOPED_TRACE(s);
                 const ActorSlot& a = Actors[s];
                 EXPECT_EQ(a.active, 1);
                 EXPECT_EQ(a.type, ACTOR_MIDBOSS_SATELLITE);
                 EXPECT_EQ(a.lifeFrame, 0);
                 EXPECT_EQ(a.targetable, 1);
                 EXPECT_EQ(a.action, 1);
                 // The three satellites start on the same point with the same values; nothing in
                 // the setup tells them apart except their slot.
                 EXPECT_EQ(a.x, 100.0f);
                 EXPECT_EQ(a.y, 600.0f);
                 EXPECT_EQ(a.hitMode, 1);
                 EXPECT_EQ(a.hitShape.halfWidth, 50.0f);
                 EXPECT_EQ(a.hitShape.halfHeight, 25.0f);
                 EXPECT_EQ(a.hitShape.radius, 0.0f);
                 EXPECT_EQ(a.hp, 1200);
                 EXPECT_EQ(a.maxHp, 1200);
                 EXPECT_EQ(a.hpBar, 1200);
                 EXPECT_EQ(a.heading, 0.5f * static_cast<float>(s)) << "kept";
                 EXPECT_EQ(a.speed, 3.0f) << "kept";
                 EXPECT_EQ(a.actionList[0], 77) << "no list is set";
             }
             EXPECT_EQ(Actors[0].active, 0);
         }},
        // The formation wins; the conversation's steps have been done.
        {"the end of the waves on the conversation's frame", [] { SetUpStage4(STAGE_PHASE_WAVES, 2, 2); },
         [] {
             // Cursor 2 is both past 1 and at the end of 2 records, so both branches run in one
             // update. The phase shows the later one; the flag and the stopped clock are what
             // remains of the conversation's start.
             EXPECT_EQ(StagePhase, STAGE_PHASE_MIDBOSS);
             EXPECT_EQ(StageEventFlags, EVENT_MID_TALK_STARTED);
             EXPECT_EQ(StageClockRunning, 0);
             EXPECT_EQ(Actors[MIDBOSS_CORE_SLOT].type, ACTOR_MIDBOSS_CORE);
         }},
        {"the mid conversation resumes into the waves",
         [] {
             SetUpStage4(STAGE_PHASE_MID_TALK);
             // CONVERSATION_IDLE is the state of a conversation that has run to its end, unlike
             // CONVERSATION_NONE, which the checks below expect when none was opened.
             Conversation.state = CONVERSATION_IDLE;
             StageClockRunning = 0;
         },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_WAVES);
             EXPECT_EQ(StageClockRunning, 1);
         }},
    });
}

// The state a test loader saw when the kit asked it for vem's sheet.
struct SheetLoad {
    int calls = 0;
    // The -1 means that no load of vem's sheet was seen, so it cannot be confused with a count of
    // 0, which means the old sheet was already gone.
    int oldSheetRefs = -1;  // references of the sheet before the swap
};
// The loader's signature has no room for a test's own data, so its record and the id it has to
// look up are kept in globals.
SheetLoad VemLoad;
uint32_t OldSheetId = 0;

// Stands in for reading archives: whatever the name, it returns a 4 by 4 image, so 16 pixels. Just
// the entry "vem" is recorded, so creating "enemy04b" as the old sheet does not raise the count.
const char* RecordingLoader(KitImage& image, const char* archive, const char* entry, KitProgressCallback)
{
    if (std::string(archive) == "gf\\enemy.dat" && std::string(entry) == "vem") {
        VemLoad.calls += 1;
        // The count is taken during the load, because the order of release and load can no longer
        // be told from the state after the update.
        VemLoad.oldSheetRefs = Kit().textures.RefCount(OldSheetId);
    }
    image.width = 4;
    image.height = 4;
    image.pixels.assign(16, 0xFFFFFFFF);
    return nullptr;
}

TEST(Stage4Script, ExposureSwapsTheRivalSheet)
{
    HeadlessKit kit;
    const KitImageLoader before = Kit().imageLoader;
    SetImageLoader(RecordingLoader);
    struct Case {
        const char* name;
        std::vector<int32_t> fallen;  // satellite slots set inactive
        int32_t coreType;
        bool sheetSet;
        // Whether this update is expected to do the exposure, not whether the core is exposed
        // afterwards; so it is false for a core that already was.
        bool exposed;
    };
    const Case cases[] = {
        {"two satellites down", {1, 2}, ACTOR_MIDBOSS_CORE, true, false},
        {"slot 3 alone down", {3}, ACTOR_MIDBOSS_CORE, true, false},
        {"all three down", {3, 2, 1}, ACTOR_MIDBOSS_CORE, true, true},
        {"all three, no sheet yet", {1, 2, 3}, ACTOR_MIDBOSS_CORE, false, true},
        // Once exposed the test no longer holds: no second swap.
        {"already exposed", {1, 2, 3}, ACTOR_MIDBOSS_CORE_EXPOSED, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpFormation();
        ActorSlot& core = Actors[MIDBOSS_CORE_SLOT];
        core.type = c.coreType;
        for (int32_t s : c.fallen) Actors[s].active = 0;
        KitTexture& sheet = GameState.GameStateTextures.rivalSheet;
        // Without a sheet the handle is empty, and the script has to load the new one with nothing
        // to release first.
        sheet = c.sheetSet ? CreateTexture("gf\\enemy.dat", "enemy04b", 1, nullptr) : KitTexture{};
        // `sheet` is a reference to the global handle that the script overwrites, so the old
        // handle and its id are copied before the update.
        const KitTexture old = sheet;
        OldSheetId = old.id;
        VemLoad = SheetLoad{};
        UpdateStageEvents();
        EXPECT_EQ(StagePhase, STAGE_PHASE_MIDBOSS);
        EXPECT_EQ(Actors[0].active, 0);
        if (!c.exposed) {
            EXPECT_EQ(core.type, c.coreType);
            EXPECT_EQ(sheet, old);
            EXPECT_EQ(VemLoad.calls, 0);
            // The already exposed core was given its type by hand and never went through the
            // exposure, so its hit fields say nothing about the script and are left out.
            if (c.coreType == ACTOR_MIDBOSS_CORE) {
                EXPECT_EQ(core.targetable, 0);
                EXPECT_EQ(core.hitMode, 0);
                EXPECT_EQ(core.hitShape.radius, 0.0f);
            }
            // The round gives its sheet back, so that no reference is carried into the counts of
            // the next round. An empty handle is skipped.
            if (sheet) Release(sheet);
            sheet = KitTexture{};
            continue;
        }
        EXPECT_EQ(core.type, ACTOR_MIDBOSS_CORE_EXPOSED);
        EXPECT_EQ(core.active, 1);
        EXPECT_EQ(core.targetable, 1);
        EXPECT_EQ(core.hitMode, 1);
        EXPECT_EQ(core.hitShape.radius, 60.0f);
        EXPECT_EQ(core.hitShape.halfWidth, 0.0f);
        // The exposure changes how the core can be hit but not its hit points: it still has the
        // 4000 of the formation's setup.
        EXPECT_EQ(core.hp, 4000);
        EXPECT_EQ(VemLoad.calls, 1);
        if (c.sheetSet) {
            EXPECT_EQ(VemLoad.oldSheetRefs, 0) << "the old sheet is released before the load";
        }
        const TextureObject* made = Kit().textures.Find(sheet.id);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->name, "gf\\enemy.dat|vem");
        EXPECT_EQ(made->alphaFormat, 1);
        // The one reference belongs to the global rivalSheet; the Release below gives it back.
        EXPECT_EQ(Kit().textures.RefCount(sheet.id), 1);
        Release(sheet);
        sheet = KitTexture{};
    }
    SetImageLoader(before);
}

TEST(Stage4Script, VemEntersAwayFromTheWreck)
{
    struct Case {
        const char* name;
        float coreX;
        int32_t difficulty;
        // She comes in on the side away from the core, with the limit at 320: a core at 320 or
        // less gives 640, one at 320.5 gives 0. A core outside the field, at -40 or 700, follows
        // the same rule.
        float entryX;
        int32_t entry18;  // the list's clone ring, -5 when no list is set
    };
    const Case cases[] = {
        {"core at 320, NORMAL", 320.0f, DIFFICULTY_NORMAL, 640.0f, VEM_CLONE_RING_6},
        {"core at 320.5, EASY", 320.5f, DIFFICULTY_EASY, 0.0f, VEM_CLONE_RING_4},
        {"core at -40, HARD", -40.0f, DIFFICULTY_HARD, 640.0f, VEM_CLONE_RING_10},
        {"core at 700, difficulty 3", 700.0f, 3, 0.0f, -5},
        {"core at 100, difficulty -1", 100.0f, -1, 640.0f, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpFormation();
        // This has to follow SetUpFormation, which sets NORMAL. The values 3 and -1 match none of
        // the three lists, so the action list stays as it was while the rest of her entry still
        // happens.
        Difficulty = c.difficulty;
        for (int32_t s = 1; s <= 3; ++s) Actors[s].active = 0;
        ActorSlot& core = Actors[MIDBOSS_CORE_SLOT];
        // With the type already exposed, the update goes straight to her entry and loads no sheet,
        // so this test needs no HeadlessKit.
        core.type = ACTOR_MIDBOSS_CORE_EXPOSED;
        core.active = 0;
        core.x = c.coreX;
        ActorSlot& vem = Actors[0];
        // Filling the list with -5 makes an untouched list visible: entry 18 still reads -5 when
        // no list was chosen.
        for (int32_t& code : vem.actionList) code = -5;
        vem.heading = 1.5f;
        vem.speed = 2.0f;
        vem.facing = 0.25f;
        // Targetable and the hit shape are leftovers that the entry must clear, while the heading,
        // speed and facing above must come through unchanged.
        vem.targetable = 1;
        vem.hitShape = HitShape{1, 2, 3};
        UpdateStageEvents();
        EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL);
        EXPECT_EQ(vem.active, 1);
        EXPECT_EQ(vem.type, ACTOR_VEM);
        EXPECT_EQ(vem.action, ACTION_ENTRY_SPECIAL);
        EXPECT_EQ(vem.actionFrame, 0);
        EXPECT_EQ(vem.actionIndex, 0);
        EXPECT_EQ(vem.lifeFrame, 0);
        EXPECT_EQ(vem.x, c.entryX);
        EXPECT_EQ(vem.y, -100.0f);
        EXPECT_EQ(vem.hitMode, 0);
        EXPECT_EQ(vem.targetable, 0);
        EXPECT_EQ(vem.hitShape.radius, 0.0f);
        EXPECT_EQ(vem.hp, 9000);
        EXPECT_EQ(vem.maxHp, 9000);
        EXPECT_EQ(vem.hpBar, 9000);
        EXPECT_EQ(vem.heading, 1.5f) << "kept";
        EXPECT_EQ(vem.speed, 2.0f) << "kept";
        EXPECT_EQ(vem.facing, 0.25f) << "kept";
        EXPECT_EQ(vem.actionList[18], c.entry18);
        EXPECT_EQ(PlayerState.bossPresent, 0) << "her entry sets it";
        EXPECT_EQ(PhaseTimer.active, 0);
    }
}

TEST(Stage4Script, CoreAndSatellitesFallingInOneFrame)
{
    // The first case passes through the exposure, which creates a texture, so a kit has to exist.
    HeadlessKit kit;
    RunCases({
        // The exposure comes first, so the fallen shielded core counts as
        // the exposed one in the same frame.
        {"all down at once",
         [] {
             SetUpFormation();
             for (int32_t s = 1; s <= 4; ++s) Actors[s].active = 0;
             // 500 is right of 320, so she is expected at x 0.
             Actors[MIDBOSS_CORE_SLOT].x = 500.0f;
         },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL);
             EXPECT_EQ(Actors[MIDBOSS_CORE_SLOT].type, ACTOR_MIDBOSS_CORE_EXPOSED);
             EXPECT_EQ(Actors[0].x, 0.0f);
         }},
        {"a shielded core down with a satellite left",
         [] {
             SetUpFormation();
             // Slots 2 and 3 are still up, so the core is not exposed, and the fall of a shielded
             // core does not bring vem in.
             Actors[1].active = 0;
             Actors[MIDBOSS_CORE_SLOT].active = 0;
         },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_MIDBOSS);
             EXPECT_EQ(Actors[0].active, 0);
         }},
    });
    Release(GameState.GameStateTextures.rivalSheet);
    GameState.GameStateTextures.rivalSheet = KitTexture{};
}

// Vem in slot 0 in phase 2.
void SetUpFight(int32_t action, int32_t actionFrame)
{
    // The fields not set here keep their reset values. The script's choice in this phase rests on
    // slot 0's active flag, action and action frame, and on the event flags.
    SetUpStage4(STAGE_PHASE_RIVAL);
    ActorSlot& vem = Actors[0];
    vem.active = 1;
    vem.type = ACTOR_VEM;
    vem.action = action;
    vem.actionFrame = actionFrame;
}

TEST(Stage4Script, Fight)
{
    RunCases({
        {"t 90 of her flight to the post opens conversation 6", [] { SetUpFight(ACTION_FLY_IN, 90); },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_BOSS_TALK);
             EXPECT_EQ(StageEventFlags, EVENT_BOSS_TALK_STARTED);
             EXPECT_EQ(StageClockRunning, 0);
             EXPECT_EQ(Conversation.state, CONVERSATION_SHOWING);
             EXPECT_EQ(MusicState.requested, 0) << "the track comes after it";
         }},
        {"t 89 and 91 open nothing", [] { SetUpFight(ACTION_FLY_IN, 89); },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL);
             // RunCases has already tried 89; 91 is set up afresh here. Together they show that
             // the talk needs frame 90 exactly, not 90 or later.
             SetUpFight(ACTION_FLY_IN, 91);
             UpdateStageEvents();
             EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL);
             EXPECT_EQ(Conversation.state, CONVERSATION_NONE);
         }},
        {"t 90 of another action opens nothing", [] { SetUpFight(ACTION_ENTRY_SPECIAL, 90); },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL);
             for (int32_t action :
                  {VEM_MOVE, VEM_LINE_ATTACK_8, VEM_CLONE_RING_6, static_cast<VemAction>(ACTION_CHOOSE_START)}) {
                 SetUpFight(action, 90);
                 UpdateStageEvents();
                 EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL) << action;
             }
             EXPECT_EQ(Conversation.state, CONVERSATION_NONE);
         }},
        {"only once",
         [] {
             SetUpFight(ACTION_FLY_IN, 90);
             // Action and frame are those that open the talk, so the flag alone holds it back.
             StageEventFlags = EVENT_BOSS_TALK_STARTED;
         },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL);
             EXPECT_EQ(Conversation.state, CONVERSATION_NONE);
         }},
        {"her fall starts the wait and clears the shots",
         [] {
             SetUpFight(VEM_FAN, 10);
             // The script recognises her fall by slot 0 being inactive in this phase. One shot in
             // each of the two pools, in slots away from the start, shows that both are cleared.
             Actors[0].active = 0;
             HeavyShots[5].active = 1;
             Shots[7].active = 1;
         },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL_DOWN);
             EXPECT_EQ(PhaseTimer.active, 1);
             EXPECT_EQ(PhaseTimer.type, 1);
             EXPECT_EQ(PhaseTimer.age, 0);
             EXPECT_EQ(HeavyShots[5].active, 0);
             EXPECT_EQ(Shots[7].active, 0);
         }},
        {"the conversation resumes into the fight with track 9",
         [] {
             SetUpStage4(STAGE_PHASE_BOSS_TALK);
             Conversation.state = CONVERSATION_IDLE;
             StageClockRunning = 0;
         },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL);
             EXPECT_EQ(StageClockRunning, 1);
             EXPECT_EQ(MusicState.requested, 9);
         }},
        {"no track while it runs",
         [] {
             SetUpStage4(STAGE_PHASE_BOSS_TALK);
             // The counterpart of the case above: while the conversation is still showing, the
             // phase, the clock and the music are left alone.
             Conversation.state = CONVERSATION_SHOWING;
             StageClockRunning = 0;
         },
         [] {
             EXPECT_EQ(StagePhase, STAGE_PHASE_BOSS_TALK);
             EXPECT_EQ(MusicState.requested, 0);
         }},
        {"the wait over: the fade", [] { SetUpStage4(STAGE_PHASE_RIVAL_DOWN); },
         [] {
             // The setup starts no phase timer, and in this phase an inactive timer means that the
             // wait has run out. In the same way FADE_NONE in the closing phase of the next case
             // means that the fade is over.
             EXPECT_EQ(StagePhase, STAGE_PHASE_CLOSING);
             EXPECT_EQ(FadeState.mode, FADE_COVER_WIPE);
         }},
        {"the fade over: the end", [] { SetUpStage4(STAGE_PHASE_CLOSING); }, [] { EXPECT_EQ(StageEndFlag, 1); }},
    });
}

}  // namespace

namespace {

// From the formation to vem's first frame through the script alone: her
// first draw comes from the sheet the exposure made.
TEST(Stage4Script, VemsFirstDrawIsOnTheNewSheet)
{
    HeadlessKit kit;
    const KitImageLoader before = Kit().imageLoader;
    SetImageLoader(RecordingLoader);
    SetUpFormation();
    KitTexture& sheet = GameState.GameStateTextures.rivalSheet;
    // The old sheet is a real texture, so a draw that still used it would show up with another id
    // and name.
    sheet = CreateTexture("gf\\enemy.dat", "enemy04b", 1, nullptr);
    for (int32_t s = 1; s <= 3; ++s) Actors[s].active = 0;
    UpdateStageEvents();
    // The handle is copied between the two updates: the first exposes the core and makes the
    // sheet, the second brings vem in and must leave that sheet in place.
    const KitTexture vemSheet = sheet;
    Actors[MIDBOSS_CORE_SLOT].active = 0;
    UpdateStageEvents();
    ASSERT_EQ(Actors[0].active, 1);
    ASSERT_EQ(Actors[0].action, ACTION_ENTRY_SPECIAL);
    UpdateVem(0);
    // Draws are looked at from this count on, so whatever the kit recorded earlier is not taken
    // for hers.
    const size_t drawsBefore = kit.Draws().size();
    DrawVem(0);
    // Without at least one new draw the loop below would have nothing to check and would pass.
    ASSERT_GT(kit.Draws().size(), drawsBefore);
    for (size_t d = drawsBefore; d < kit.Draws().size(); ++d) {
        EXPECT_EQ(kit.Draws()[d].object, vemSheet.id);
        EXPECT_EQ(kit.Draws()[d].name, "gf\\enemy.dat|vem");
        EXPECT_TRUE(kit.Draws()[d].loaded);
    }
    // The sheet is released while the HeadlessKit that holds its texture still exists.
    Release(sheet);
    sheet = KitTexture{};
    SetImageLoader(before);
}

}  // namespace
