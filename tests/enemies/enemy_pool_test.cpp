#include "enemies/enemy_pool.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include "enemies/enemy_fixture.h"
#include "enemies/patterns.h"
#include "stage/effects.h"
#include "stage/lockon.h"
#include "stage/player.h"
#include "stage/solids.h"

namespace {

using Timeline = EnemyTest;
using StepProgram = EnemyTest;
using Removal = EnemyTest;

// The records live in the slots, by type, after each timeline frame.
std::vector<int32_t> LiveTypes()
{
    std::vector<int32_t> types;
    for (const EnemySlot& slot : Enemies) {
        if (slot.state == ENEMY_STATE_ACTIVE) types.push_back(slot.type);
    }
    return types;
}

TEST_F(Timeline, DelaysCountFromThePreviousSpawn)
{
    Object(0, 0);
    Object(1, -5);  // same frame as record 0
    Object(2, 1);   // one frame later
    Object(3, 3);   // three frames after record 2
    Object(4, 0);   // with record 3
    Set(5, "valid", 0);
    Load();
    struct Expect {
        int frame;
        std::vector<int32_t> live;
        int32_t cursor;
    } expects[] = {
        {1, {0, 1}, 2},    {2, {0, 1, 2}, 3},       {3, {0, 1, 2}, 3},
        {4, {0, 1, 2}, 3}, {5, {0, 1, 2, 3, 4}, 5}, {6, {0, 1, 2, 3, 4}, 5},
    };
    int frame = 0;
    for (const Expect& e : expects) {
        while (frame < e.frame) {
            UpdateSpawnTimeline();
            ++frame;
        }
        EXPECT_EQ(LiveTypes(), e.live) << "frame " << e.frame;
        EXPECT_EQ(SpawnCursor, e.cursor) << "frame " << e.frame;
    }
    EXPECT_TRUE(IsSpawnTimelineOver());
}

TEST_F(Timeline, SpawnSetsItsFieldsAsTheyStand)
{
    Object(0, 0);
    Set(0, "x", 123.5).Set(0, "y", -40).Set(0, "startAngle[0]", -1).Set(0, "startHeading[0]", 2);
    Set(0, "startSpeed[0]", 3).Set(0, "backLayer[0]", 1).Set(0, "hp", 77);
    Object(1, 0);
    Set(1, "body[0]", 0);  // an invisible director: never targetable
    Set(2, "valid", 0);
    Load();
    Enemies[0].partX[3] = 9;  // kept: the timeline names only its fields
    UpdateSpawnTimeline();
    const EnemySlot& a = Enemies[0];
    EXPECT_EQ(a.state, 1);
    EXPECT_EQ(a.type, 0);
    EXPECT_EQ(a.hp, 77);
    EXPECT_EQ(a.x, 123.5f);
    EXPECT_EQ(a.prevY, -40.0f);
    EXPECT_EQ(a.angle, -1.0f);
    EXPECT_EQ(a.heading, 2.0f);
    EXPECT_EQ(a.speed, 3.0f);
    EXPECT_EQ(a.backLayer, 1);
    EXPECT_EQ(a.targetable, 1);
    EXPECT_EQ(a.partX[3], 9.0f);
    EXPECT_EQ(Enemies[1].targetable, 0);
}

TEST_F(Timeline, WaitForAnEmptyField)
{
    struct Case {
        int delay;
        int firstSpawnFrame;
    } cases[] = {{10000, 1}, {20000, 2}, {10003, 4}};
    for (const Case& c : cases) {
        SetUp();
        stg = StgWriter(1);
        Object(0, c.delay);
        Set(1, "valid", 0);
        Load();
        int frame = 0;
        while (LiveTypes().empty() && frame < 10) {
            UpdateSpawnTimeline();
            ++frame;
        }
        EXPECT_EQ(frame, c.firstSpawnFrame) << c.delay;
        EXPECT_EQ(StageTable.records[0].delay, c.delay % 10000) << "the table keeps the change";
    }

    // While an object is live the wait holds; it counts from the first
    // empty frame.
    SetUp();
    stg = StgWriter(1);
    Object(0, 0);
    Object(1, 10002);
    Set(2, "valid", 0);
    Load();
    for (int frame = 1; frame <= 20; ++frame) {
        if (frame == 10) ClearAllEnemies();
        UpdateSpawnTimeline();
        bool second = Enemies[0].state == ENEMY_STATE_ACTIVE && Enemies[0].type == 1;
        EXPECT_EQ(second, frame >= 12) << frame;
    }
}

TEST_F(Timeline, FullPoolMakesNothingAndMovesOn)
{
    Object(0, 0);
    Object(1, 1);
    Set(2, "valid", 0);
    Load();
    for (EnemySlot& slot : Enemies) {
        slot.state = ENEMY_STATE_ACTIVE;
        slot.type = 250;
    }
    UpdateSpawnTimeline();
    EXPECT_EQ(SpawnCursor, 1);
    Enemies[7].state = ENEMY_STATE_FREE;
    UpdateSpawnTimeline();
    EXPECT_EQ(SpawnCursor, 2);
    EXPECT_EQ(Enemies[7].type, 1);
}

TEST_F(Timeline, EndsAtAnyValidOtherThanOne)
{
    for (int valid : {0, 2, -1}) {
        SetUp();
        stg = StgWriter(1);
        Object(0, 0);
        Object(1, 0);
        Set(1, "valid", valid);
        Object(2, 0);
        Load();
        for (int i = 0; i < 5; ++i) UpdateSpawnTimeline();
        EXPECT_EQ(SpawnCursor, 1) << valid;
        EXPECT_TRUE(IsSpawnTimelineOver()) << valid;
        EXPECT_EQ(LiveTypes(), std::vector<int32_t>{0});
    }
}

TEST_F(Timeline, NeverWalksIntoTheTemplates)
{
    // All 200 timeline records in use and no end record; the templates
    // after them are valid too.
    for (int r = 0; r < 202; ++r) Object(r, 0, 0);
    Load();
    UpdateSpawnTimeline();
    EXPECT_EQ(SpawnCursor, TIMELINE_COUNT);
    EXPECT_TRUE(IsSpawnTimelineOver());
    for (const EnemySlot& slot : Enemies) EXPECT_LT(slot.type, TIMELINE_COUNT);
    ClearAllEnemies();
    for (int i = 0; i < 3; ++i) UpdateSpawnTimeline();
    EXPECT_EQ(SpawnCursor, TIMELINE_COUNT);
    EXPECT_TRUE(LiveTypes().empty());
}

// Runs UpdateEnemies until slot 0 is freed; returns the updates it lived.
int UpdatesUntilFreed(int limit = 1000)
{
    int updates = 0;
    while (Enemies[0].state == ENEMY_STATE_ACTIVE && updates < limit) {
        UpdateEnemies();
        ++updates;
    }
    return updates;
}

TEST_F(StepProgram, StepOfDurationDRunsDPlusOneUpdates)
{
    for (int d : {0, 1, 5}) {
        SetUp();
        stg = StgWriter(1);
        Object(0, 0, d);
        Load();
        UpdateSpawnTimeline();
        EXPECT_EQ(UpdatesUntilFreed(), d + 1) << d;
        EXPECT_EQ(Enemies[0].step, 0);
    }
}

TEST_F(StepProgram, LinksJumpsAndRemoval)
{
    // Step 0 (2 frames) -> step 1 (1 frame) -> jump to step 3 -> step 3
    // (0 frames) -> its link decides.
    struct Case {
        double link;  // duration[4]: the link that ends step 3
        int stepAfter;
        bool live;
        float speedAfter;  // start speeds 0 except step 3's 5; step 3 accelerates by 1
    } cases[] = {
        {2, 4, true, 0},           // on to step 4
        {-1, 1, true, 0},          // jump back to step 1
        {-3, 3, true, 6},          // jump onto itself: only the frame restarts
        {0, 0, false, 6},          // removal
        {-20, 0, false, 6},        // jump past step 19
        {INT32_MIN, 0, false, 6},  // -INT32_MIN is not a step either
    };
    for (const Case& c : cases) {
        SetUp();
        stg = StgWriter(1);
        Object(0, 0, 2);
        Step(0, 1, 1);
        Step(0, 2, -3);  // duration[2] is step 1's link: jump to step 3
        Step(0, 3, 0);
        Set(0, "startSpeed[3]", 5).Set(0, "accel[3]", 1);
        Step(0, 4, static_cast<int>(c.link));
        Step(0, 1, 1);
        Load();
        UpdateSpawnTimeline();
        std::vector<int32_t> steps;
        for (int i = 0; i < 6; ++i) {
            UpdateEnemies();
            steps.push_back(Enemies[0].step);
        }
        std::vector<int32_t> expect = {0, 0, 1, 1, 3, c.stepAfter};
        EXPECT_EQ(steps, expect) << c.link;
        EXPECT_EQ(Enemies[0].state == ENEMY_STATE_ACTIVE, c.live) << c.link;
        EXPECT_EQ(Enemies[0].speed, c.speedAfter) << c.link;
        if (c.live) {
            EXPECT_EQ(Enemies[0].frame, 0) << c.link;
        }
    }
}

TEST_F(StepProgram, StepNineteenHasNoSuccessor)
{
    Object(0, 0, 0);
    for (int s = 1; s < STAGE_STEP_COUNT; ++s) Step(0, s, s == 19 ? 0 : 1);
    // duration[19] = 0 is also step 18's link; give it a positive length
    // and jump into step 19 from step 0 instead.
    Step(0, 1, -19);
    Step(0, 19, 3);
    Load();
    UpdateSpawnTimeline();
    UpdateEnemies();
    EXPECT_EQ(Enemies[0].step, 19);
    // Four updates in step 19, then removal instead of a step 20.
    EXPECT_EQ(UpdatesUntilFreed(), 4);
}

TEST_F(StepProgram, StartValuesOfTheNewStep)
{
    Object(0, 0, 0);
    Set(0, "startAngle[0]", 0.5).Set(0, "startHeading[0]", 0).Set(0, "startSpeed[0]", 2);
    Step(0, 1, 10);
    Set(0, "startAngle[1]", -0.1).Set(0, "startHeading[1]", -1);  // both kept
    Set(0, "startSpeed[1]", 7).Set(0, "backLayer[1]", 1).Set(0, "accel[1]", 0.5);
    Set(0, "angleRate[1]", 0.25).Set(0, "headingRate[1]", 0.125);
    Load();
    UpdateSpawnTimeline();
    UpdateEnemies();
    const EnemySlot& e = Enemies[0];
    EXPECT_EQ(e.step, 1);
    EXPECT_EQ(e.angle, 0.5f);
    EXPECT_EQ(e.heading, 0.0f);
    EXPECT_EQ(e.speed, 7.0f);
    EXPECT_EQ(e.backLayer, 1);
    EXPECT_EQ(e.x, 2.0f);  // moved once at the speed of step 0
    UpdateEnemies();       // mode 0: accel, rates, then the move
    EXPECT_EQ(e.speed, 7.5f);
    EXPECT_EQ(e.angle, 0.75f);
    EXPECT_EQ(e.heading, 0.125f);
    EXPECT_FLOAT_EQ(e.x, static_cast<float>(2.0 + std::cos(0.125) * 7.5));
    EXPECT_FLOAT_EQ(e.y, static_cast<float>(std::sin(0.125) * 7.5));
    EXPECT_EQ(e.prevX, 2.0f);
}

TEST_F(StepProgram, MovementModesTurnTowardTheHeroine)
{
    // The object at (0, 0) heading and facing down; the heroine to its
    // right; the rates are 0.25 for heading and 0.5 for angle.
    const float down = PI_F / 2;
    struct Case {
        int mode;
        float heading, angle;  // after the turn
    } cases[] = {
        {MOVEMENT_CHASE, down - 0.25f, down - 0.25f}, {MOVEMENT_FACE_HEROINE, down + 0.25f, down - 0.5f},
        {MOVEMENT_FREE, down + 0.25f, down + 0.5f},   {MOVEMENT_FREE_3, down + 0.25f, down + 0.5f},
        {MOVEMENT_GLIDE, down + 0.25f, down + 0.5f},  {MOVEMENT_GLIDE_ALIGNED, down, down},
        {MOVEMENT_PUSHED, down + 0.25f, down + 0.5f}, {42, down + 0.25f, down + 0.5f},
    };
    for (const Case& c : cases) {
        SetUp();
        stg = StgWriter(1);
        Object(0, 0);
        Step(0, 0, 100, c.mode);
        Set(0, "startHeading[0]", down).Set(0, "startAngle[0]", down).Set(0, "startSpeed[0]", 2);
        Set(0, "headingRate[0]", 0.25).Set(0, "angleRate[0]", 0.5).Set(0, "accel[0]", 1);
        Load();
        PlayerState.x = 100;
        PlayerState.y = 0;
        UpdateSpawnTimeline();
        UpdateEnemies();
        const EnemySlot& e = Enemies[0];
        EXPECT_FLOAT_EQ(e.heading, c.heading) << c.mode;
        EXPECT_FLOAT_EQ(e.angle, c.angle) << c.mode;
        bool glide = c.mode == MOVEMENT_GLIDE || c.mode == MOVEMENT_GLIDE_ALIGNED;
        EXPECT_EQ(e.speed, glide ? 2.0f : 3.0f) << c.mode;
        EXPECT_FLOAT_EQ(e.x, static_cast<float>(std::cos(static_cast<double>(c.heading)) * e.speed)) << c.mode;
        EXPECT_FLOAT_EQ(e.partAngle[0], c.angle) << "posed after the move";
    }
}

TEST_F(StepProgram, HeroineIsAimedAtFromThePositionBeforeTheMove)
{
    // At (0, 0) moving 100 down, the heroine at (100, 0): before the move
    // she lies at angle 0, after it at -pi/4. A rate larger than any turn
    // lands on the direction exactly.
    Object(0, 0);
    Step(0, 0, 100, MOVEMENT_FACE_HEROINE);
    Set(0, "startHeading[0]", PI_F / 2).Set(0, "startSpeed[0]", 100).Set(0, "angleRate[0]", 10);
    Load();
    PlayerState.x = 100;
    PlayerState.y = 0;
    UpdateSpawnTimeline();
    UpdateEnemies();
    EXPECT_EQ(Enemies[0].angle, 0.0f);
    EXPECT_NEAR(Enemies[0].y, 100.0f, 1e-4);
}

TEST_F(StepProgram, ModeSixIsPushedOutOfSolids)
{
    for (int mode : {MOVEMENT_PUSHED, MOVEMENT_FREE}) {
        SetUp();
        stg = StgWriter(1);
        Object(0, 0);
        Step(0, 0, 100, mode);
        Set(0, "x", 68).Set(0, "y", 100).Set(0, "startSpeed[0]", 5);
        Object(1, 0);  // a box of half side 30 at (100, 100)
        Step(1, 0, 100, MOVEMENT_FREE, TEST_BODY_SOLID);
        Set(1, "x", 100).Set(1, "y", 100);
        Load();
        UpdateSpawnTimeline();
        UpdateEnemies();
        EXPECT_EQ(Enemies[0].x, mode == MOVEMENT_PUSHED ? 70.0f : 73.0f) << mode;
    }
}

TEST_F(StepProgram, GlideReachesItsPointAsTheStepEnds)
{
    for (int mode : {MOVEMENT_GLIDE_ALIGNED, MOVEMENT_GLIDE}) {
        SetUp();
        stg = StgWriter(1);
        Object(0, 0, 0);
        Set(0, "x", 10).Set(0, "y", 20).Set(0, "startSpeed[0]", 2);
        Step(0, 1, 8, mode);
        Set(0, "startSpeed[1]", 100).Set(0, "accel[1]", -60);  // the point (100, -60)
        Load();
        UpdateSpawnTimeline();
        UpdateEnemies();  // step 0 moves to (12, 20) and ends: the glide starts there
        const EnemySlot& e = Enemies[0];
        EXPECT_FLOAT_EQ(e.speed, static_cast<float>(std::hypot(88.0, 80.0) / 8));
        for (int i = 0; i < 8; ++i) UpdateEnemies();
        EXPECT_NEAR(e.x, 100.0f, 1e-3) << mode;
        EXPECT_NEAR(e.y, -60.0f, 1e-3) << mode;
        EXPECT_FLOAT_EQ(e.speed, static_cast<float>(std::hypot(88.0, 80.0) / 8)) << "no accel in a glide";
        if (mode == MOVEMENT_GLIDE_ALIGNED) {
            EXPECT_EQ(e.angle, e.heading);
        }
        // KEPT: a step of d frames runs d + 1 updates, so the last one moves
        // on past the point; then the step's link of 0 ends the object.
        UpdateEnemies();
        EXPECT_EQ(e.state, ENEMY_STATE_FREE);
    }
}

TEST_F(StepProgram, GlideOfNoDurationArrivesAtOnce)
{
    for (int duration : {0, -4}) {
        SetUp();
        stg = StgWriter(1);
        Object(0, 0, 0);
        Step(0, 1, -2);  // jump to step 2: a glide of no duration
        Step(0, 2, duration, MOVEMENT_GLIDE_ALIGNED);
        Set(0, "startSpeed[2]", 50).Set(0, "accel[2]", 40);
        Load();
        UpdateSpawnTimeline();
        UpdateEnemies();
        const EnemySlot& e = Enemies[0];
        EXPECT_TRUE(std::isfinite(e.speed)) << duration;
        EXPECT_EQ(e.step, 2);
        UpdateEnemies();  // its one update, then the link of 0
        EXPECT_FLOAT_EQ(e.x, 50.0f) << duration;
        EXPECT_FLOAT_EQ(e.y, 40.0f) << duration;
        EXPECT_EQ(e.state, ENEMY_STATE_FREE);
    }
}

TEST_F(StepProgram, SolidObjectsMoveInTheSecondPass)
{
    // Slot 0 turns solid at the end of its first update and moves again in
    // the second pass; slot 1 is solid from the start and moves once.
    Object(0, 0, 0);
    Set(0, "startSpeed[0]", 1);
    Step(0, 1, 100, MOVEMENT_FREE, TEST_BODY_SOLID);
    Set(0, "startSpeed[1]", 10);
    Object(1, 0);
    Set(1, "body[0]", TEST_BODY_SOLID).Set(1, "startSpeed[0]", 3);
    Load();
    UpdateSpawnTimeline();
    UpdateEnemies();
    EXPECT_EQ(Enemies[0].x, 11.0f);
    EXPECT_EQ(Enemies[0].step, 1);
    EXPECT_EQ(Enemies[0].frame, 1);
    EXPECT_EQ(Enemies[1].x, 3.0f);
    EXPECT_EQ(Enemies[1].frame, 1);
}

TEST_F(StepProgram, AStepsMotionDecidesOnlyPosingAndDrawing)
{
    // A solid body whose step names an unfilled motion (0 frames) or one
    // outside the table is solid all the same: it moves in the second pass,
    // pushes the heroine out and is aimed at by its marked part. Only the
    // posing and drawing need a motion with frames.
    for (int32_t motion : {int32_t{TEST_MOTION_STILL}, 7, -1, MOTION_DEF_COUNT, INT32_MAX}) {
        SCOPED_TRACE(motion);
        SetUp();
        stg = StgWriter(1);
        BodyDefs[TEST_BODY_SOLID].aimPoint[0] = 1;
        GameState.GameStateTextures.enemySheet = CreateTexture("gf\\enemy.dat", "enemy", 1, nullptr);
        // Slot 0 turns solid at the end of its first update; with its body
        // solid it moves again in the second pass, by 10.
        Object(0, 0, 0);
        Set(0, "startSpeed[0]", 1);
        Step(0, 1, 100, MOVEMENT_FREE, TEST_BODY_SOLID);
        Set(0, "startSpeed[1]", 10).Set(0, "motion[1]", motion);
        Load();
        UpdateSpawnTimeline();
        UpdateEnemies();
        EXPECT_EQ(Enemies[0].step, 1);
        EXPECT_EQ(Enemies[0].x, 11.0f);
        EXPECT_EQ(GetEnemySolidType(Enemies[0]), SOLID_BOX);

        // The box's left edge is at 11 - 30: the heroine flying into it is
        // put 0.1 before it.
        PlayerState.prevX = -40;
        PlayerState.prevY = 0;
        PlayerState.x = -15;
        PlayerState.y = 0;
        PushPlayerOutOfSolids();
        EXPECT_EQ(PlayerState.x, static_cast<float>(11 - 30 - 0.1f));

        // The aim point is the marked part wherever it was last placed.
        Enemies[0].partX[0] = 77;
        Enemies[0].partY[0] = 88;
        float aimX = 0;
        float aimY = 0;
        GetTargetPosition(0, aimX, aimY);
        EXPECT_EQ(aimX, 77.0f);
        EXPECT_EQ(aimY, 88.0f);

        // Posed and drawn only with frames to show.
        const bool filled = motion == TEST_MOTION_STILL;
        kit.Record().draws.clear();
        PoseEnemy(Enemies[0]);
        DrawEnemy(Enemies[0]);
        EXPECT_EQ(Enemies[0].partX[0], filled ? 11.0f : 77.0f);
        EXPECT_EQ(kit.Draws().size(), filled ? 1u : 0u);
    }
}

TEST_F(StepProgram, ChildrenWaitOneUpdate)
{
    Set(TEMPLATE_BASE + 4, "duration[0]", 100);
    Set(TEMPLATE_BASE + 4, "body[0]", TEST_BODY_PLAIN);
    Set(TEMPLATE_BASE + 4, "motion[0]", TEST_MOTION_STILL);
    Set(TEMPLATE_BASE + 4, "startSpeed[0]", 2);
    Load();
    int32_t child = SpawnChildEnemy(4, 0, 0, 0, 0);
    ASSERT_EQ(child, 0);
    UpdateEnemies();
    EXPECT_EQ(Enemies[0].x, 0.0f);
    EXPECT_EQ(Enemies[0].spawnedThisFrame, 0);
    UpdateEnemies();
    EXPECT_EQ(Enemies[0].x, 2.0f);
}

TEST_F(StepProgram, BadBodyOrMotionStillRunsItsProgram)
{
    // A body or motion outside its table: the object moves and steps, but
    // has no parts to pose.
    for (double body : {-1.0, 500.0, 1e9}) {
        SetUp();
        stg = StgWriter(1);
        Object(0, 0, 2);
        Set(0, "body[0]", body).Set(0, "startSpeed[0]", 1);
        Object(1, 0, 2);
        Set(1, "motion[0]", 7);  // all zero: no frames
        Load();
        UpdateSpawnTimeline();
        Enemies[0].partX[0] = Enemies[1].partX[0] = -5;
        EXPECT_EQ(UpdatesUntilFreed(), 3);
        EXPECT_EQ(Enemies[0].x, 3.0f);
        EXPECT_EQ(Enemies[0].partX[0], -5.0f);
        EXPECT_EQ(Enemies[1].partX[0], -5.0f);
    }
}

// The calls the test table's handlers saw: {adjusted id, slot, part}.
std::vector<std::array<int32_t, 3>> PatternCalls;

template <int32_t Id>
void RecordPattern(int32_t slot, int32_t part)
{
    PatternCalls.push_back({Id, slot, part});
}

// Handlers at the first and last ids of each bank and at the table's end.
constexpr std::array<PartPatternRow, 7> TestPatternRows{{
    {1, RecordPattern<1>},
    {126, RecordPattern<126>},
    {PATTERN_BANK_EASY + 1, RecordPattern<PATTERN_BANK_EASY + 1>},
    {PATTERN_BANK_EASY + 126, RecordPattern<PATTERN_BANK_EASY + 126>},
    {PATTERN_BANK_HARD + 1, RecordPattern<PATTERN_BANK_HARD + 1>},
    {PATTERN_BANK_HARD + 126, RecordPattern<PATTERN_BANK_HARD + 126>},
    {0, RecordPattern<0>},
}};
constexpr PartPatternTable TestPatterns = BuildIdTable<PATTERN_ID_LIMIT>(TestPatternRows);

TEST_F(StepProgram, PatternIdsOfAnyValueDoNothing)
{
    // The game's table has no handler yet; the bank is added in 64 bits.
    Object(0, 0, 3);
    Set(0, "pattern[0][0]", INT32_MAX).Set(0, "pattern[0][9]", 30).Set(0, "pattern[0][5]", -4);
    Load();
    for (int difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        Difficulty = difficulty;
        RunPartPattern(0, 0, INT32_MAX);
        EXPECT_EQ(FindPartPattern(int64_t{INT32_MAX} + PATTERN_BANK_HARD), nullptr);
    }
    UpdateSpawnTimeline();
    EXPECT_EQ(UpdatesUntilFreed(), 4);

    // The same dispatch over a table with handlers: each stored id reaches
    // the handler of its bank, and ids whose sum falls outside every row
    // (or outside the table, however large) reach none.
    struct Case {
        int32_t difficulty;
        int32_t id;
        int32_t handler;  // -1 = none
    };
    const Case cases[] = {
        {DIFFICULTY_NORMAL, 1, 1},
        {DIFFICULTY_NORMAL, 126, 126},
        {DIFFICULTY_NORMAL, 0, 0},
        {DIFFICULTY_EASY, 1, PATTERN_BANK_EASY + 1},
        {DIFFICULTY_EASY, 126, PATTERN_BANK_EASY + 126},
        {DIFFICULTY_HARD, 1, PATTERN_BANK_HARD + 1},
        {DIFFICULTY_HARD, 126, PATTERN_BANK_HARD + 126},
        {DIFFICULTY_EASY, -PATTERN_BANK_EASY, 0},  // a negative id meets the bank at 0
        {DIFFICULTY_NORMAL, 2, -1},
        {DIFFICULTY_NORMAL, PATTERN_BANK_EASY + 1, PATTERN_BANK_EASY + 1},
        {DIFFICULTY_HARD, PATTERN_ID_LIMIT - PATTERN_BANK_HARD, -1},
        {DIFFICULTY_NORMAL, -1, -1},
        {DIFFICULTY_HARD, INT32_MAX, -1},
        {DIFFICULTY_EASY, INT32_MIN, -1},
    };
    for (const Case& c : cases) {
        PatternCalls.clear();
        Difficulty = c.difficulty;
        RunPartPatternIn(TestPatterns, 17, 4, c.id);
        if (c.handler < 0) {
            EXPECT_TRUE(PatternCalls.empty()) << c.difficulty << " " << c.id;
        } else {
            ASSERT_EQ(PatternCalls.size(), 1u) << c.difficulty << " " << c.id;
            EXPECT_EQ(PatternCalls[0], (std::array<int32_t, 3>{c.handler, 17, 4})) << c.difficulty << " " << c.id;
        }
    }
}

TEST_F(Removal, ClearFreesSilently)
{
    Object(0, 0);
    Object(1, 0);
    Load();
    UpdateSpawnTimeline();
    uint32_t before = RandomState();
    ClearAllEnemies();
    EXPECT_TRUE(LiveTypes().empty());
    EXPECT_EQ(RandomState(), before);
    EXPECT_EQ(Enemies[1].type, 1) << "a freed slot keeps its fields";
}

}  // namespace

namespace {

// The generator's state after `draws` RandomFloat draws from `state`.
uint32_t StateAfterDraws(uint32_t state, int draws)
{
    for (int i = 0; i < draws; ++i) state = state * 214013u + 2531011u;
    return state;
}

TEST_F(Removal, DeathDrawsTwoNumbersPerExplosion)
{
    struct Case {
        int32_t kind;
        int draws;
        std::vector<int32_t> sounds;
    } cases[] = {
        {3, 6, {16}}, {1, 2, {16}},   {99, 198, {16}}, {0, 0, {16}},   {-7, 0, {16}},  {INT32_MIN, 0, {16}},
        {100, 0, {}}, {101, 0, {17}}, {102, 0, {17}},  {103, 0, {17}}, {104, 0, {17}}, {105, 0, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        stg = StgWriter(1);
        BodyDefs[TEST_BODY_PLAIN].destructionKind = c.kind;
        Object(0, 0);
        Object(1, 0);
        Load();
        LoadSounds();
        UpdateSpawnTimeline();
        ResetEffects();
        Enemies[1].x = 200;
        Enemies[1].y = 100;
        Enemies[1].partAngle[0] = 0.75f;
        RandomSeed(1234);
        DestroyEnemy(1);
        EXPECT_EQ(RandomState(), StateAfterDraws(1234, c.draws)) << c.kind;
        EXPECT_EQ(PlayedSounds(), c.sounds) << c.kind;
        EXPECT_EQ(Enemies[1].state, ENEMY_STATE_FREE);
        EXPECT_EQ(Enemies[0].state, ENEMY_STATE_ACTIVE);

        // The effects: n small explosions at random offsets of up to 15 n,
        // x drawn first, start ages 0, -10, -20 ... in slot order; or one
        // large effect and effect 19 at the body's position.
        const int32_t large[] = {EFFECT_WRECK, EFFECT_WRECK_HALVES, EFFECT_SCREEN_CLEAR_WRECK, EFFECT_GIANT_WRECK};
        int32_t expected = 0;
        if (c.kind > 0 && c.kind < 100) {
            RandomSeed(1234);
            const float spread = static_cast<float>(15 * c.kind);
            for (int32_t i = 0; i < c.kind; ++i) {
                const float dx = RandomFloat(-spread, spread);
                const float dy = RandomFloat(-spread, spread);
                const EffectSlot& e = Effects[i];
                EXPECT_EQ(e.kind, EFFECT_EXPLOSION) << c.kind;
                EXPECT_EQ(e.x, static_cast<float>(200.0 + dx)) << c.kind;
                EXPECT_EQ(e.y, static_cast<float>(100.0 + dy)) << c.kind;
                EXPECT_EQ(e.angle, 0.0f) << c.kind;
                EXPECT_EQ(e.age, -10 * i) << c.kind;
            }
            expected = c.kind;
        } else if (c.kind >= 101 && c.kind <= 104) {
            for (int32_t i = 0; i < 2; ++i) {
                const EffectSlot& e = Effects[i];
                EXPECT_EQ(e.kind, i == 0 ? large[c.kind - 101] : EFFECT_BLAST_GLOW) << c.kind;
                EXPECT_EQ(e.x, 200.0f) << c.kind;
                EXPECT_EQ(e.y, 100.0f) << c.kind;
                EXPECT_EQ(e.angle, 0.75f) << c.kind;
                EXPECT_EQ(e.age, 0) << c.kind;
            }
            expected = 2;
        }
        int32_t spawned = 0;
        for (const EffectSlot& e : Effects) spawned += e.active;
        EXPECT_EQ(spawned, expected) << c.kind;
    }
    // Slots outside the pool are ignored.
    DestroyEnemy(-1);
    DestroyEnemy(ENEMY_COUNT);
}

TEST_F(Removal, DestroyAllTakesEveryLiveSlotInOrder)
{
    Object(0, 0);
    Object(1, 0);
    Object(2, 0);
    Set(2, "body[0]", 0);  // body 0 left at kind 0: no explosion
    Load();
    UpdateSpawnTimeline();
    Enemies[1].state = 2;  // drawn but not live: left alone
    RandomSeed(5);
    DestroyAllEnemies();
    EXPECT_EQ(RandomState(), StateAfterDraws(5, 6));
    EXPECT_EQ(Enemies[0].state, ENEMY_STATE_FREE);
    EXPECT_EQ(Enemies[1].state, 2);
    EXPECT_EQ(Enemies[2].state, ENEMY_STATE_FREE);
}

}  // namespace
