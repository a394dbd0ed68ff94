#include "stage/lockon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "enemies/enemy_pool.h"
#include "enemies/sprites.h"
#include "rivals/actor_pool.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "stage/player.h"
#include "support/sprite_tables.h"
#include "support/stage_reset.h"

namespace {

class LockOn : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStagePools();
        ClearSpriteTables();
        ClearInput();
        PlayerState = PlayerStateData{};
        PlayerState.x = 320;
        PlayerState.y = 240;
        PlayerState.lockTarget = -1;
        PlayerState.lockMode = 1;
    }

    static void PlaceEnemy(int32_t slot, float x, float y, int32_t state = ENEMY_STATE_ACTIVE, int32_t targetable = 1)
    {
        Enemies[slot].state = state;
        Enemies[slot].targetable = targetable;
        Enemies[slot].x = x;
        Enemies[slot].y = y;
    }

    static void PlaceActor(int32_t slot, float x, float y)
    {
        Actors[slot].active = 1;
        Actors[slot].targetable = 1;
        Actors[slot].x = x;
        Actors[slot].y = y;
    }

    // Whether a sound effect started since the last re-arm.
    static bool Sounded(int32_t id) { return SEBank.ids[id].mayPlay == 0; }

    // The keys' states step as a poll would.
    static void Keys(bool a, bool s)
    {
        InputTable[INPUT_A] = NextKeyState(InputTable[INPUT_A], a);
        InputTable[INPUT_S] = NextKeyState(InputTable[INPUT_S], s);
    }
};

TEST_F(LockOn, LockBoxBoundsAreIncluded)
{
    struct Case {
        float x;
        float y;
        bool listed;
    };
    const Case cases[] = {
        {-40, 240, true}, {680, 240, true},      {320, -40, true},      {320, 520, true},      {-40, -40, true},
        {680, 520, true}, {-40.01f, 240, false}, {680.01f, 240, false}, {320, -40.01f, false}, {320, 520.01f, false},
    };
    for (const Case& c : cases) {
        ClearLockList();
        PlaceEnemy(3, c.x, c.y);
        RebuildLockList();
        EXPECT_EQ(IsInLockList(3), c.listed) << c.x << "," << c.y;
    }
}

TEST_F(LockOn, ListUpkeep)
{
    PlaceActor(2, 100, 100);
    PlaceEnemy(9, 300, 200);
    PlaceEnemy(4, 600, 200);
    PlaceEnemy(5, 600, 200, ENEMY_STATE_ACTIVE, 0);  // not targetable
    PlaceEnemy(6, 600, 200, 2);                      // state 2 is never newly listed
    RebuildLockList();
    EXPECT_EQ(LockList, (std::vector<int32_t>{4, 9, 1002}));

    // Newcomers go to the end; a slot whose state turns 2 stays listed.
    PlaceEnemy(1, 10, 10);
    Enemies[4].state = 2;
    RebuildLockList();
    EXPECT_EQ(LockList, (std::vector<int32_t>{4, 9, 1002, 1}));

    // Leaving: freed, no longer targetable, out of the box.
    Enemies[4].state = 0;
    Enemies[9].targetable = 0;
    Actors[2].x = 681;
    RebuildLockList();
    EXPECT_EQ(LockList, (std::vector<int32_t>{1}));
}

TEST_F(LockOn, NearestAndFarthest)
{
    EXPECT_EQ(FindNearestLockTarget(), -1);
    EXPECT_EQ(FindFarthestLockTarget(), -1);
    PlaceEnemy(0, 420, 240);  // 100 away
    PlaceEnemy(1, 330, 240);  // 10
    PlaceEnemy(2, 320, 500);  // 260
    PlaceActor(0, 320, 240);  // 0
    RebuildLockList();
    EXPECT_EQ(FindNearestLockTarget(), 1000);
    EXPECT_EQ(FindFarthestLockTarget(), 2);

    // Equal distances keep the entry listed first, in both picks:
    // enemies before actors, lower slots first.
    ResetStagePools();
    PlaceActor(0, 320, 340);
    PlaceEnemy(7, 220, 240);
    PlaceEnemy(3, 420, 240);
    RebuildLockList();
    EXPECT_EQ(FindNearestLockTarget(), 3);
    EXPECT_EQ(FindFarthestLockTarget(), 3);
}

TEST_F(LockOn, TheBestDistanceIsKeptAsAFloat)
{
    // From (100, 240) the two targets lie 250000.0064 and 250000.0025
    // (squared) away, worked in double; kept as an f32 the best so far is
    // 250000, which the second target neither undercuts nor, for the
    // farthest pick, fails to exceed. In double the picks would swap.
    PlayerState.x = 100;
    PlayerState.y = 240;
    struct Case {
        float firstY, secondY;  // slots 0 and 1 at x 600
        int32_t nearest, farthest;
    };
    const Case cases[] = {
        {240.08f, 240.05f, 0, 1},  // double: 1 and 0
        {240.05f, 240.08f, 0, 1},  // the same either way
    };
    for (const Case& c : cases) {
        ResetStagePools();
        PlaceEnemy(0, 600, c.firstY);
        PlaceEnemy(1, 600, c.secondY);
        RebuildLockList();
        ASSERT_EQ(LockList, (std::vector<int32_t>{0, 1}));
        EXPECT_EQ(FindNearestLockTarget(), c.nearest) << c.firstY;
        EXPECT_EQ(FindFarthestLockTarget(), c.farthest) << c.firstY;
    }
}

TEST_F(LockOn, Picks)
{
    PlaceEnemy(0, 330, 240);  // near
    PlaceEnemy(1, 600, 240);  // far
    RebuildLockList();

    // Lock-on on and no target: the nearest is taken at once, with the
    // marker animation and the lock sound.
    Keys(false, false);
    RearmSoundEffects();
    CycleLockTarget();
    EXPECT_EQ(PlayerState.lockTarget, 0);
    EXPECT_EQ(PlayerState.markerTimer, LOCK_MARKER_FRAMES);
    EXPECT_TRUE(Sounded(SE_PIKO));
    // Kept: no new pick, no sound.
    RearmSoundEffects();
    CycleLockTarget();
    EXPECT_FALSE(Sounded(SE_PIKO));

    // S picks the farthest, A the nearest again.
    PlayerState.markerTimer = 0;
    Keys(false, true);
    CycleLockTarget();
    EXPECT_EQ(PlayerState.lockTarget, 1);
    EXPECT_EQ(PlayerState.markerTimer, LOCK_MARKER_FRAMES);
    Keys(false, false);
    Keys(true, false);
    CycleLockTarget();
    EXPECT_EQ(PlayerState.lockTarget, 0);

    // Holding A and pressing S toggles lock-on off and drops the target.
    Keys(true, true);
    RearmSoundEffects();
    CycleLockTarget();
    EXPECT_EQ(PlayerState.lockMode, 0);
    EXPECT_EQ(PlayerState.lockTarget, -1);
    EXPECT_FALSE(Sounded(SE_PIKO));
    // Off: nothing is picked while neither key is pressed.
    Keys(false, false);
    Keys(false, false);
    CycleLockTarget();
    EXPECT_EQ(PlayerState.lockTarget, -1);
    // An S press alone turns it on and picks the farthest.
    Keys(false, true);
    CycleLockTarget();
    EXPECT_EQ(PlayerState.lockMode, 1);
    EXPECT_EQ(PlayerState.lockTarget, 1);
    // Holding S and pressing A turns it on again without a pick; the next
    // frame picks the nearest.
    PlayerState.lockMode = 0;
    PlayerState.lockTarget = -1;
    Keys(true, true);
    CycleLockTarget();
    EXPECT_EQ(PlayerState.lockMode, 1);
    EXPECT_EQ(PlayerState.lockTarget, -1);
    Keys(true, true);
    CycleLockTarget();
    EXPECT_EQ(PlayerState.lockTarget, 0);
}

TEST_F(LockOn, BothKeysOnTheSameFrameAreNoToggle)
{
    PlaceEnemy(0, 330, 240);
    PlaceEnemy(1, 600, 240);
    RebuildLockList();
    PlayerState.lockTarget = 0;
    Keys(true, true);
    CycleLockTarget();
    // No toggle: S, tested before A, picks the farthest.
    EXPECT_EQ(PlayerState.lockMode, 1);
    EXPECT_EQ(PlayerState.lockTarget, 1);
}

TEST_F(LockOn, AnSPressWithoutTargetPicksTheNearest)
{
    PlaceEnemy(0, 330, 240);
    PlaceEnemy(1, 600, 240);
    RebuildLockList();
    Keys(false, true);
    CycleLockTarget();
    EXPECT_EQ(PlayerState.lockTarget, 0);
}

TEST_F(LockOn, EmptyListPicksNothing)
{
    for (bool s : {false, true}) {
        PlayerState.markerTimer = 0;
        Keys(false, s);
        RearmSoundEffects();
        CycleLockTarget();
        EXPECT_EQ(PlayerState.lockTarget, -1);
        EXPECT_EQ(PlayerState.markerTimer, 0);
        EXPECT_FALSE(Sounded(SE_PIKO));
    }
}

TEST_F(LockOn, TargetPositionAndAngle)
{
    // Record 0, step 0 shows body 1, which flags parts 2 and 5 as aim points.
    StageTable.records[0].body[0] = 1;
    StageTable.records[0].motion[0] = 1;
    MotionDefs[1].frames = 1;
    BodyDefs[1].aimPoint[2] = 1;
    BodyDefs[1].aimPoint[5] = 1;
    PlaceEnemy(4, 330, 250);
    Enemies[4].partX[2] = 1;
    Enemies[4].partY[2] = 2;
    Enemies[4].partX[5] = 330;
    Enemies[4].partY[5] = 230;
    float x = -1;
    float y = -1;
    GetTargetPosition(4, x, y);
    EXPECT_EQ(x, 330.0f);
    EXPECT_EQ(y, 230.0f);
    EXPECT_FLOAT_EQ(GetTargetAngle(4), static_cast<float>(std::atan2(-10.0, 10.0)));

    // No aim point flagged: the slot's centre.
    Enemies[4].type = 1;
    GetTargetPosition(4, x, y);
    EXPECT_EQ(x, 330.0f);
    EXPECT_EQ(y, 250.0f);

    PlaceActor(29, 100, 50);
    GetTargetPosition(1029, x, y);
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(y, 50.0f);

    // Ids that name no target write nothing and give angle 0 (straight
    // right); none of them is used as an index.
    for (int32_t id : {-1, -1000, 200, 999, 1030, 5000, INT32_MAX, INT32_MIN}) {
        x = 7;
        y = 8;
        GetTargetPosition(id, x, y);
        EXPECT_EQ(x, 7.0f) << id;
        EXPECT_EQ(y, 8.0f) << id;
        EXPECT_EQ(GetTargetAngle(id), 0.0f) << id;
        EXPECT_FALSE(IsTargetOnField(id)) << id;
    }
}

TEST_F(LockOn, TargetOnFieldDuringTalk)
{
    struct Case {
        float x;
        float y;
        bool onField;
    };
    const Case cases[] = {{0, 0, true}, {640, 480, true}, {-0.5f, 240, false}, {320, 480.5f, false}};
    for (const Case& c : cases) {
        PlaceEnemy(10, c.x, c.y);
        PlaceActor(3, c.x, c.y);
        EXPECT_EQ(IsTargetOnField(10), c.onField) << c.x << "," << c.y;
        EXPECT_EQ(IsTargetOnField(1003), c.onField) << c.x << "," << c.y;
    }
    PlaceEnemy(10, 320, 240, 2);
    EXPECT_TRUE(IsTargetOnField(10));  // any non-zero state stays
    Enemies[10].targetable = 0;
    EXPECT_FALSE(IsTargetOnField(10));
    Actors[3].active = 0;
    EXPECT_FALSE(IsTargetOnField(1003));
}

}  // namespace
