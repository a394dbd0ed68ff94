// The stage-5 and stage-6 scripts, called directly on set-up stage states:
// lisent's entry and conversation cue, harvo's entry without a wait, the
// cue of conversation 11 and the resume that makes the first form
// hittable, the hand-over to the second form in the states the picture
// object can be in, and the end of stage 6.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/enemy_pool.h"
#include "enemies/stage_data.h"
#include "kit/context.h"
#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "rivals/stage6_rival.h"
#include "scenery/stage5_scenery.h"
#include "scenery/stage6_scenery.h"
#include "scripts/conversations.h"
#include "scripts/stage_events.h"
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

// An object made from a template carries the template's record number as its type, so one constant
// serves both to recognise the object in Enemies and to index StageTable.records, as SetUpStage
// does with the wreck's.
constexpr int32_t PICTURE_TYPE = TEMPLATE_BASE + 22;
constexpr int32_t WRECK_TYPE = TEMPLATE_BASE + 23;

// Stage `stage` (4 or 5) in phase `phase` with a timeline of `records`
// valid records, the cursor at `cursor`, the heroine free, the clock
// running.
void SetUpStage(int32_t stage, int32_t phase, int32_t records = 10, int32_t cursor = 0)
{
    // The resets come before the assignments, which then lay the case's own state over them. The
    // pools, the conversation and the stage variables are globals that outlive a test, so a loop
    // over cases has to call this again for each one.
    ResetStagePools();
    ResetConversation();
    ResetShots();
    ResetHeavyShots();
    ResetStageVariables();
    for (int32_t r = 0; r < records; ++r) StageTable.records[r].valid = 1;
    // 77 is a marker: the hand-over test finds it again as the wreck's hp, which shows that the
    // hit points were taken from template 23's record.
    StageTable.records[WRECK_TYPE].hp = 77;
    StageIndex = stage;
    Difficulty = DIFFICULTY_NORMAL;
    StagePhase = phase;
    // With the cursor below `records` the timeline still has objects to come. With the two equal,
    // the cursor stands on a record not marked valid here, which is how a test puts the stage at
    // the end of its waves.
    SpawnCursor = cursor;
    StageFrame = 400;
    PlayerState = PlayerStateData{};
    PlayerState.state = PLAYER_FREE;
    FadeState.mode = FADE_NONE;
    MusicState.available = 1;
    MusicState.requested = 0;
    Stage5Scenery.phase = STAGE5_FLIGHT;
    // Sway on and a yaw target of 1.0 are start values the hand-over must change, to 0 and -PI/2.
    // Starting from the expected values would let a script that never writes them pass.
    Stage6Scenery.swayOn = 1;
    Stage6Scenery.yawTarget = 1.0f;
}

// The first form in slot 0 in its entry's action.
void FirstFormAt(int32_t action, int32_t actionFrame)
{
    // Call this after SetUpStage, whose resets come first. Targetable and hitMode are not set
    // here, and the conversation cases rely on both still being 0. The place (640, 200) is where
    // the hand-over puts the wreck when there is no picture.
    ActorSlot& a = Actors[0];
    a.active = 1;
    a.type = ACTOR_HARVO_OPENING;
    a.action = action;
    a.actionFrame = actionFrame;
    a.maxHp = 9000;
    a.x = 640.0f;
    a.y = 200.0f;
}

TEST(Stage5Events, LisentEntersAndTalksOnlyInHerEntryAtFrame99)
{
    // The wait over: she enters at (800, 240), the orbit closes in.
    SetUpStage(4, STAGE_PHASE_RIVAL_ENTRY);
    UpdateStageEvents();
    EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL);
    EXPECT_EQ(Actors[0].type, ACTOR_LISENT);
    EXPECT_EQ(Actors[0].action, ACTION_FLY_IN);
    EXPECT_EQ(Actors[0].x, 800.0f);
    EXPECT_EQ(Actors[0].y, 240.0f);
    EXPECT_EQ(Actors[0].hitMode, 1);
    EXPECT_EQ(Actors[0].hp, 9000);
    EXPECT_EQ(PlayerState.bossPresent, 1);
    EXPECT_EQ(Stage5Scenery.phase, STAGE5_RIVAL);

    struct Case {
        int32_t action;
        int32_t actionFrame;
        bool talks;
    };
    // Frames 98, 99 and 100 bracket the cue: it is an equality, not a threshold, so 100 no longer
    // talks. The last two cases hold frame 99 in other actions, so neither the frame nor the
    // action is enough alone.
    const Case cases[] = {
        {ACTION_FLY_IN, 98, false},        {ACTION_FLY_IN, 99, true}, {ACTION_FLY_IN, 100, false}, {1, 99, false},
        {ACTION_ENTRY_SPECIAL, 99, false},
    };
    for (const Case& c : cases) {
        // A case that talks leaves a changed phase and a set event flag behind, so the next one
        // needs a fresh stage.
        SetUpStage(4, STAGE_PHASE_RIVAL);
        Actors[0].active = 1;
        Actors[0].type = ACTOR_LISENT;
        Actors[0].action = c.action;
        Actors[0].actionFrame = c.actionFrame;
        UpdateStageEvents();
        EXPECT_EQ(StagePhase, c.talks ? STAGE_PHASE_BOSS_TALK : STAGE_PHASE_RIVAL) << c.action << " " << c.actionFrame;
        EXPECT_EQ(StageEventFlags, c.talks ? EVENT_BOSS_TALK_STARTED : 0) << c.action << " " << c.actionFrame;
        EXPECT_EQ(MusicState.requested, 0) << "the track comes after the conversation";
    }

    // Conversation 14 past cursor 1; track 11 after the boss conversation.
    SetUpStage(4, STAGE_PHASE_WAVES, 10, 2);
    UpdateStageEvents();
    EXPECT_EQ(StagePhase, STAGE_PHASE_MID_TALK);
    SetUpStage(4, STAGE_PHASE_BOSS_TALK);
    // An idle conversation during the talk phase means that it is over: the script returns to the
    // fight and only then asks for the track.
    Conversation.state = CONVERSATION_IDLE;
    UpdateStageEvents();
    EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL);
    EXPECT_EQ(MusicState.requested, 11);
    MusicState = MusicStateData{};
}

TEST(Stage6Events, FirstFormEntersAtOnceUnhittableAndTheSheetIsSwapped)
{
    SetUpStage(5, STAGE_PHASE_WAVES, 3, 1);
    UpdateStageEvents();
    EXPECT_EQ(StagePhase, STAGE_PHASE_WAVES) << "cursor 1 starts no conversation";
    // Three valid records and cursor 3: the waves have run out, and the same phase that did
    // nothing at cursor 1 now brings the rival in.
    SpawnCursor = 3;
    GameState.GameStateTextures.enemySheet = CreateTexture("gf\\enemy.dat", "enemy06", 1, nullptr);
    // The script overwrites the field with the new sheet, so the old handle is copied first. Its
    // id is what proves below that the old texture was released and not just replaced.
    const KitTexture old = GameState.GameStateTextures.enemySheet;
    UpdateStageEvents();
    EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL);
    EXPECT_EQ(PhaseTimer.active, 0) << "no wait";
    const ActorSlot& a = Actors[0];
    EXPECT_EQ(a.active, 1);
    EXPECT_EQ(a.type, ACTOR_HARVO_OPENING);
    EXPECT_EQ(a.action, ACTION_FLY_IN);
    EXPECT_EQ(a.x, 800.0f);
    EXPECT_EQ(a.y, 240.0f);
    EXPECT_EQ(a.hitMode, 0);
    EXPECT_EQ(a.targetable, 0);
    EXPECT_EQ(a.hitShape.radius, 0.0f);
    EXPECT_EQ(a.hp, 9000);
    EXPECT_NE(a.actionList[0], 0) << "its list";
    EXPECT_EQ(PlayerState.bossPresent, 0) << "the body's entry sets it";
    EXPECT_EQ(Kit().textures.Find(old.id), nullptr) << "the old sheet released";
    const KitTexture sheet = GameState.GameStateTextures.enemySheet;
    // This has to be an ASSERT, because the next line dereferences the pointer that Find returns.
    ASSERT_NE(Kit().textures.Find(sheet.id), nullptr);
    EXPECT_EQ(Kit().textures.Find(sheet.id)->name, "gf\\enemy.dat|enemy06b");
    // The new sheet is left to the test to release. The global is cleared as well, so that no
    // later test finds a handle to a released texture.
    Release(sheet);
    GameState.GameStateTextures.enemySheet = KitTexture{};

    // Conversation 11 only in its entry at frame 249; nothing hits it
    // until the conversation is over.
    struct Case {
        int32_t action;
        int32_t actionFrame;
        bool talks;
    };
    const Case cases[] = {
        {ACTION_FLY_IN, 248, false}, {ACTION_FLY_IN, 249, true}, {ACTION_FLY_IN, 250, false}, {1, 249, false}};
    for (const Case& c : cases) {
        SetUpStage(5, STAGE_PHASE_RIVAL);
        FirstFormAt(c.action, c.actionFrame);
        UpdateStageEvents();
        EXPECT_EQ(StagePhase, c.talks ? STAGE_PHASE_BOSS_TALK : STAGE_PHASE_RIVAL) << c.actionFrame;
        // Checked in the talking case too: the cue changes the phase but does not yet make her
        // hittable.
        EXPECT_EQ(Actors[0].targetable, 0) << c.actionFrame;
        EXPECT_EQ(Actors[0].hitMode, 0) << c.actionFrame;
    }
    SetUpStage(5, STAGE_PHASE_BOSS_TALK);
    // Frame 260 lies past the cue at 249, so what follows depends on the conversation's state
    // alone: one update while it shows, then one after it has gone idle.
    FirstFormAt(ACTION_FLY_IN, 260);
    Conversation.state = CONVERSATION_SHOWING;
    UpdateStageEvents();
    EXPECT_EQ(Actors[0].targetable, 0);
    Conversation.state = CONVERSATION_IDLE;
    UpdateStageEvents();
    EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL);
    EXPECT_EQ(StageClockRunning, 1);
    EXPECT_EQ(MusicState.requested, 13);
    EXPECT_EQ(Actors[0].hitShape.halfWidth, 0.0f);
    EXPECT_EQ(Actors[0].hitShape.halfHeight, 0.0f);
    EXPECT_EQ(Actors[0].hitShape.radius, 40.0f);
    EXPECT_EQ(Actors[0].targetable, 1);
    EXPECT_EQ(Actors[0].hitMode, 1);
    MusicState = MusicStateData{};
}

TEST(Stage6Events, HandOverReplacesThePictureWhereItWasLast)
{
    struct Case {
        const char* name;
        void (*place)();
        float x;  // where the wreck is made
        float y;
        int32_t pictureSlot;  // the picture object's slot, -1 none
    };
    // Each case expects a different place, so the wreck's position tells which source the script
    // read. In the first, the active object of type 5 in slot 0 must be passed over and left
    // alone.
    const Case cases[] = {
        {"live",
         [] {
             Enemies[0].state = ENEMY_STATE_ACTIVE;  // another object first
             Enemies[0].type = 5;
             Enemies[2] = EnemySlot{};
             Enemies[2].state = ENEMY_STATE_ACTIVE;
             Enemies[2].type = PICTURE_TYPE;
             Enemies[2].x = 860.0f;
             Enemies[2].y = 250.0f;
         },
         860.0f, 250.0f, 2},
        // KEPT: a freed slot still holding type 222 counts, and the lowest
        // such slot wins over a live one above it.
        {"freed but stale",
         [] {
             Enemies[1].type = PICTURE_TYPE;
             Enemies[1].x = 300.0f;
             Enemies[1].y = 100.0f;
             Enemies[4].state = ENEMY_STATE_ACTIVE;
             Enemies[4].type = PICTURE_TYPE;
             Enemies[4].x = 860.0f;
             Enemies[4].y = 240.0f;
         },
         300.0f, 100.0f, 1},
        {"absent: at the first form's place", [] {}, 640.0f, 200.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpStage(5, STAGE_PHASE_RIVAL);
        FirstFormAt(HARVO_OPENING_WAIT, 10);
        // The fallen first form is an inactive slot 0. Its type and position stay, and the case
        // without a picture reads (640, 200) from this inactive slot.
        Actors[0].active = 0;
        Actors[0].hp = 0;
        c.place();
        // Taken after the case has placed its objects and before the script runs, so that the
        // slots it has no business with can be compared.
        std::vector<EnemySlot> before(Enemies, Enemies + ENEMY_COUNT);
        UpdateStageEvents();
        EXPECT_EQ(Stage6Scenery.swayOn, 0);
        EXPECT_EQ(Stage6Scenery.yawTarget, -PI_F / 2.0f);
        int wrecks = 0;
        for (int32_t i = 0; i < ENEMY_COUNT; ++i) {
            const EnemySlot& e = Enemies[i];
            // The wreck is tested for first because it may be made in the slot the picture has
            // just left. That slot is then active again, and the check for a free slot must not be
            // applied to it.
            if (e.type == WRECK_TYPE && e.state == ENEMY_STATE_ACTIVE) {
                wrecks += 1;
                EXPECT_EQ(e.x, c.x);
                EXPECT_EQ(e.y, c.y);
                EXPECT_EQ(e.hp, 77);
                EXPECT_EQ(e.targetable, 0);
            } else if (i == c.pictureSlot) {
                EXPECT_EQ(e.state, ENEMY_STATE_FREE) << "the picture removed";
            } else {
                EXPECT_EQ(e.state, before[i].state) << "slot " << i << " untouched";
                EXPECT_EQ(e.type, before[i].type) << "slot " << i << " untouched";
            }
        }
        EXPECT_EQ(wrecks, 1);
        // The body in slot 2: its hit points over maxHp 1000, the list.
        const ActorSlot& body = Actors[HARVO_BODY_SLOT];
        EXPECT_EQ(body.active, 1);
        EXPECT_EQ(body.type, ACTOR_HARVO_BODY);
        EXPECT_EQ(body.action, ACTION_FLY_IN);
        EXPECT_EQ(body.x, 800.0f);
        EXPECT_EQ(body.y, 240.0f);
        EXPECT_EQ(body.hitMode, 0);
        EXPECT_EQ(body.maxHp, 1000);
        EXPECT_EQ(body.hp, 9000);
        EXPECT_EQ(body.hpBar, 9000);
        EXPECT_NE(body.actionList[0], 0);
        EXPECT_EQ(StageEventFlags & 0x04, 0x04);
        EXPECT_EQ(StagePhase, STAGE_PHASE_RIVAL);
        EXPECT_EQ(PhaseTimer.active, 0);
    }
}

TEST(Stage6Events, HandOverSendsActiveSubActorsAwayOnce)
{
    // Slot 0 is inactive after the set-up and the hand-over bit is clear, which is enough for the
    // script to hand over; no first form has to be placed.
    SetUpStage(5, STAGE_PHASE_RIVAL);
    // Slots 1, 4 and 6 active, 3 and 5 not; each in some action.
    for (int32_t s : {1, 3, 4, 5, 6}) {
        Actors[s].active = (s == 1 || s == 4 || s == 6) ? 1 : 0;
        Actors[s].type = s == 1 ? ACTOR_HARVO_ARM : ACTOR_HARVO_DRONE_A;
        // Action 2 at frame 40 is a state the hand-over would not leave behind: a slot sent away
        // reads ACTION_FLY_IN at frame 0 instead.
        Actors[s].action = 2;
        Actors[s].actionFrame = 40;
    }
    UpdateStageEvents();
    for (int32_t s : {1, 4}) {
        EXPECT_EQ(Actors[s].action, ACTION_FLY_IN) << s;
        EXPECT_EQ(Actors[s].actionFrame, 0) << s;
    }
    // Slots 3 and 5 are passed over as inactive. Slot 6 is active and still keeps its action, so
    // the sending away does not reach it.
    for (int32_t s : {3, 5, 6}) {
        EXPECT_EQ(Actors[s].action, 2) << s;
        EXPECT_EQ(Actors[s].actionFrame, 40) << s;
    }
    // Bit 4 set: the next frame does not hand over again.
    Actors[1].action = 1;
    // Actions 1 and 3 and the emptied enemy pool are there to betray a repeat: a second hand-over
    // would put ACTION_FLY_IN back and make another wreck.
    Actors[HARVO_BODY_SLOT].action = 3;
    for (EnemySlot& e : Enemies) e.state = ENEMY_STATE_FREE;
    UpdateStageEvents();
    EXPECT_EQ(Actors[1].action, 1);
    EXPECT_EQ(Actors[HARVO_BODY_SLOT].action, 3);
    EXPECT_FALSE(AnyEnemyActive());
}

TEST(Stage6Events, FadesOnceAssembledAndTheAnchorHasGone)
{
    struct Case {
        int32_t flags;
        int32_t anchorActive;
        bool fades;
    };
    // 0x04 is set in all three cases because slot 0 is inactive here, and without that bit the
    // script would hand over. Only the assembled flag together with an inactive anchor starts the
    // fade.
    const Case cases[] = {
        {0x04 | HARVO_ASSEMBLED_FLAG, 0, true},
        {0x04 | HARVO_ASSEMBLED_FLAG, 1, false},
        {0x04, 0, false},
    };
    for (const Case& c : cases) {
        SetUpStage(5, STAGE_PHASE_RIVAL);
        StageEventFlags = c.flags | EVENT_BOSS_TALK_STARTED;
        Actors[HARVO_ANCHOR_SLOT].active = c.anchorActive;
        // The body is still active when the fade starts, so the end hangs on the anchor's slot,
        // not on this one. Its type is left at 0, which a hand-over would overwrite.
        Actors[HARVO_BODY_SLOT].active = 1;
        Shots[0].active = 1;
        UpdateStageEvents();
        EXPECT_EQ(StagePhase, c.fades ? STAGE_PHASE_CLOSING : STAGE_PHASE_RIVAL) << c.flags << " " << c.anchorActive;
        EXPECT_EQ(FadeState.mode, c.fades ? FADE_COVER_WIPE : FADE_NONE);
        EXPECT_EQ(PhaseTimer.active, 0) << "no wait";
        EXPECT_EQ(Shots[0].active, 1) << "no shot clear";
        EXPECT_EQ(Actors[HARVO_BODY_SLOT].type, 0) << "no second hand-over";
    }
    FadeState.mode = FADE_NONE;
    // Phases 4 and 5 do nothing on stage 6.
    for (int32_t phase : {STAGE_PHASE_RIVAL_ENTRY, STAGE_PHASE_RIVAL_DOWN}) {
        // No records and cursor 0 put the timeline at its end, yet nothing enters. On stage 5 a
        // single update in the entry phase is enough to bring the rival in.
        SetUpStage(5, phase, 0, 0);
        UpdateStageEvents();
        EXPECT_EQ(StagePhase, phase);
        EXPECT_EQ(FadeState.mode, FADE_NONE);
        EXPECT_EQ(Actors[0].active, 0);
    }
    MusicState = MusicStateData{};
}

}  // namespace
