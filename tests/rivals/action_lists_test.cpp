// The action-list engine's steps: the tail table, the life count, the
// list positions (a position outside the list included), the glide, the
// move, the aim and the choosers' helpers.
#include "rivals/action_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "actor_fixture.h"
#include "rivals/stage1_rival.h"
#include "shell/geometry.h"
#include "support/rival_bench.h"

namespace {

using ActionListTest = ActorTest;

// One slot state is built so that each part of the tail leaves its own trace, and every type gets
// the same state. The table then shows which parts a type runs: the jump on a negative code, the
// life count, the clamp to the field.
TEST_F(ActionListTest, TailOfEveryType)
{
    // How the life count is kept: NONE leaves it alone, K1 wraps above 1000, K10 has a higher
    // bound. Starting from 1000 tells the three apart in one call: 1000 stays, becomes 1, or
    // becomes 1001.
    enum Life { NONE, K1, K10 };
    struct Case {
        int32_t type;
        bool jump;
        Life life;
        bool clamp;
    };
    const Case cases[] = {
        {ACTOR_VEM, true, K1, false},
        {ACTOR_TAMO, true, K1, true},
        {ACTOR_LISENT, true, K1, false},
        {ACTOR_RUSAMI, true, K1, false},
        {ACTOR_RUSAMI_PARTNER, false, K1, true},
        {ACTOR_PEL, true, K1, true},
        {ACTOR_VEM_LASER_LINE, false, NONE, false},
        {ACTOR_LISENT_ORBITER, false, NONE, false},
        {ACTOR_TILIA, true, K1, false},
        {ACTOR_TILIA_INTRO, false, NONE, false},
        {ACTOR_TILIA_ALLY, true, K1, false},
        {ACTOR_TILIA_CLASH, false, K1, false},
        {ACTOR_NERIKA_CLASH, false, K1, false},
        {ACTOR_HARVO_OPENING, true, K1, false},
        {ACTOR_HARVO_CORE, false, NONE, false},
        {ACTOR_HARVO_BODY, true, K10, false},
        {ACTOR_HARVO_ANCHOR, true, K1, false},
        {ACTOR_HARVO_CANNON_A, true, K1, false},
        {ACTOR_HARVO_CANNON_B, true, K1, false},
        {ACTOR_HARVO_DRONE_A, false, K10, false},
        {ACTOR_HARVO_DRONE_B, false, K10, false},
        {ACTOR_MIDBOSS_CORE, false, NONE, false},
        {ACTOR_MIDBOSS_CORE_EXPOSED, false, NONE, false},
        {ACTOR_MIDBOSS_SATELLITE, false, K10, false},
        {ACTOR_VEM_CLONE, false, NONE, false},
        {ACTOR_HARVO_ARM, false, K1, false},
        {8, false, NONE, false},  // no type: no tail
        {-1, false, NONE, false},
        {102, false, NONE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ActorSlot a{};
        // Code -3 names entry 3, which holds 7. A tail with the jump ends at index 3, action 7,
        // frame 0; one without it must leave -3, 12 and 5 as they were.
        a.action = -3;
        a.actionList[3] = 7;
        a.actionIndex = 12;
        a.actionFrame = 5;
        a.lifeFrame = 1000;
        // Both coordinates start outside the field, x past the right edge and y above the top, so
        // a clamp shows on either axis.
        a.x = 700;
        a.y = -1;
        RunActorTail(a, c.type);
        EXPECT_EQ(a.action, c.jump ? 7 : -3);
        EXPECT_EQ(a.actionIndex, c.jump ? 3 : 12);
        EXPECT_EQ(a.actionFrame, c.jump ? 0 : 5);
        EXPECT_EQ(a.lifeFrame, c.life == NONE ? 1000 : c.life == K1 ? 1 : 1001);
        EXPECT_EQ(a.x, c.clamp ? 640.0f : 700.0f);
        EXPECT_EQ(a.y, c.clamp ? 0.0f : -1.0f);
    }
}

// The count wraps when it exceeds its bound, never on reaching it; a type
// that steps twice a call passes the bound by one and wraps.
TEST_F(ActionListTest, LifeCountWrapsAboveItsBound)
{
    // The count restarts at 1, not 0. With bound 1000, two steps from 999 go 1000, then 1; two
    // steps from 1000 go 1, then 2. Two steps from 998 stop on 1000 and do not wrap.
    struct Case {
        int32_t wrap;
        int32_t from;
        int steps;
        int32_t to;
    };
    const Case cases[] = {
        {1000, 0, 1, 1},      {1000, 999, 1, 1000},    {1000, 1000, 1, 1},   {1000, 999, 2, 1},      {1000, 1000, 2, 2},
        {1000, 998, 2, 1000}, {10000, 9999, 1, 10000}, {10000, 10000, 1, 1}, {10000, 1000, 1, 1001},
    };
    for (const Case& c : cases) {
        ActorSlot a{};
        a.lifeFrame = c.from;
        for (int i = 0; i < c.steps; ++i) StepLifeFrame(a, c.wrap);
        EXPECT_EQ(a.lifeFrame, c.to) << c.wrap << " " << c.from << " x" << c.steps;
    }
}

TEST_F(ActionListTest, ClampToTheField)
{
    // The edges belong to the field: 0, 640 and 480 come back unchanged, and so does a point
    // inside. Anything beyond lands exactly on the nearest edge, however far out it was.
    struct Case {
        float x, y, wantX, wantY;
    };
    const Case cases[] = {
        {640.5f, 480.5f, 640, 480}, {-0.1f, -0.1f, 0, 0}, {640, 480, 640, 480}, {0, 0, 0, 0},
        {1e30f, -1e30f, 640, 0},    {320, 240, 320, 240},
    };
    for (const Case& c : cases) {
        ActorSlot a{};
        a.x = c.x;
        a.y = c.y;
        ClampToField(a);
        EXPECT_EQ(a.x, c.wantX) << c.x;
        EXPECT_EQ(a.y, c.wantY) << c.y;
    }
}

TEST_F(ActionListTest, ListPositions)
{
    ActorSlot a{};
    // Filling the list with 55 first proves that a short write clears the rest: after three codes,
    // entries 3 to 29 must read 0 and not keep an older list's codes.
    for (int32_t& code : a.actionList) code = 55;
    const int32_t codes[] = {1, 101, -4};
    WriteActionList(a, codes);
    EXPECT_EQ(a.actionList[0], 1);
    EXPECT_EQ(a.actionList[2], -4);
    for (int i = 3; i < ACTION_LIST_LENGTH; ++i) EXPECT_EQ(a.actionList[i], 0) << i;

    // An action with bound 50 lasts 51 calls; the advance takes the next
    // entry and resets t.
    a.actionIndex = 0;
    a.action = 1;
    a.actionFrame = 0;
    // The count starts at 1 because the call that ends the loop counts too: 50 calls return false
    // and the 51st returns true, having already advanced the list.
    int calls = 1;
    while (!StepActionFrame(a, 50)) calls += 1;
    EXPECT_EQ(calls, 51);
    EXPECT_EQ(a.actionIndex, 1);
    EXPECT_EQ(a.action, 101);
    EXPECT_EQ(a.actionFrame, 0);

    // The jump moves to the entry it names, with t 0; a positive code is
    // left alone.
    AdvanceAction(a);
    EXPECT_EQ(a.action, -4);
    a.actionFrame = 9;
    // Code -4 names entry 4 itself, with no offset from the current position 2. That entry reads 0
    // because the write above cleared it.
    JumpIfNegative(a);
    EXPECT_EQ(a.actionIndex, 4);
    EXPECT_EQ(a.action, 0);
    EXPECT_EQ(a.actionFrame, 0);
    a.action = 3;
    a.actionFrame = 9;
    JumpIfNegative(a);
    EXPECT_EQ(a.action, 3);
    EXPECT_EQ(a.actionFrame, 9);

    // The index is taken as given and replaces the running action 3 and its frame 9, whatever
    // point they had reached.
    ContinueListAt(a, 1);
    EXPECT_EQ(a.actionIndex, 1);
    EXPECT_EQ(a.action, 101);
    EXPECT_EQ(a.actionFrame, 0);
}

// A list without its closing jump sends the position past entry 29 (or a
// jump names an entry outside the list): debug builds stop there; others
// get ACTION_OUTSIDE_LIST, a code without a frame script, and the actor
// stands still at its list position.
TEST_F(ActionListTest, PositionOutsideTheList)
{
    // The threadsafe style runs the test binary again for each death test rather than continuing
    // from a bare fork, which matters if other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        std::function<void(ActorSlot&)> step;
    };
    const Case cases[] = {
        {"the advance past entry 29",
         [](ActorSlot& a) {
             a.actionIndex = 29;
             AdvanceAction(a);
         }},
        {"a jump to entry 30",
         [](ActorSlot& a) {
             a.action = -30;
             JumpIfNegative(a);
         }},
        {"a jump to entry 1000",
         [](ActorSlot& a) {
             a.action = -1000;
             JumpIfNegative(a);
         }},
        {"a jump of the lowest code",
         [](ActorSlot& a) {
             // The lowest code needs its own case: its negation, 2147483648, does not fit an
             // int32_t, so the bounds check must not depend on a plain sign change.
             a.action = INT32_MIN;
             JumpIfNegative(a);
         }},
        {"an index chooser's index -1", [](ActorSlot& a) { ContinueListAt(a, -1); }},
        {"the entry's advance past 29",
         [](ActorSlot& a) {
             // This case reaches the advance through a whole update. UpdateTamo works on the slot
             // in Actors, so the state is copied in and the result copied back for the checks
             // below.
             a.action = ACTION_FLY_IN;
             a.actionFrame = 100;
             a.actionIndex = 29;
             a.type = ACTOR_TAMO;
             Actors[0] = a;
             UpdateTamo(0);
             a = Actors[0];
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActorSlot a{};
        a.actionIndex = 7;
#ifdef NDEBUG
        const int32_t index = a.actionIndex;
        c.step(a);
        EXPECT_EQ(a.action, ACTION_OUTSIDE_LIST);
        // A refused step keeps the old position. The jumps and the chooser index leave 7; the
        // advance cases set 29 inside the step, after index was saved, so 29 is accepted as well.
        EXPECT_TRUE(a.actionIndex == index || a.actionIndex == 29);
#else
        // The step runs in a child process, so a is unchanged here and there is no state to check;
        // the match is on the message the child prints before it dies.
        EXPECT_DEATH(c.step(a), "outside the list");
#endif
    }
    // The code itself has no frame script: she stands, t does not count.
    ResetStagePools();
    PlaceTamo();
    ActorSlot& tamo = Actors[0];
    tamo.x = 300;
    tamo.y = 200;
    tamo.action = ACTION_OUTSIDE_LIST;
    tamo.actionFrame = 4;
    // This is a copy, while tamo refers to the live slot, so the updates below do not change it.
    const ActorSlot before = tamo;
    for (int call = 0; call < 5; ++call) UpdateTamo(0);
    EXPECT_EQ(tamo.x, before.x);
    EXPECT_EQ(tamo.y, before.y);
    EXPECT_EQ(tamo.action, ACTION_OUTSIDE_LIST);
    EXPECT_EQ(tamo.actionFrame, 4);
    EXPECT_EQ(tamo.actionIndex, before.actionIndex);
    // The type's tail still runs while she stands: the life count goes up by one per update even
    // though the action's own frame count stays at 4.
    EXPECT_EQ(tamo.lifeFrame, before.lifeFrame + 5);
    EXPECT_TRUE(draws.empty());
}

TEST_F(ActionListTest, GlideMoveAndAim)
{
    // The speed is the distance times the factor, limited by the cap: 100 * 0.02 = 2, 600 * 0.02 =
    // 12 just meets the cap, 1000 * 0.02 = 20 is cut to 12. The heading is the atan2 angle;
    // addTwoPi raises a negative one by a full turn and leaves 0 at 0. A zero distance gives
    // heading 0 and speed 0.
    struct Case {
        const char* name;
        float fromX, fromY, toX, toY;
        double factor;
        float cap;
        bool addTwoPi;
        float heading;
        float speed;
    };
    const Case cases[] = {
        {"right", 0, 0, 100, 0, 0.02, 12, true, 0.0f, 2.0f},
        {"up, + 2 pi", 0, 0, 0, -100, 0.02, 12, true, static_cast<float>(-M_PI / 2 + 2 * M_PI), 2.0f},
        {"up, no + 2 pi", 0, 0, 0, -100, 0.02, 12, false, static_cast<float>(-M_PI / 2), 2.0f},
        {"capped", 0, 0, 0, 1000, 0.02, 12, true, static_cast<float>(M_PI / 2), 12.0f},
        {"at the cap", 0, 0, 0, 600, 0.02, 12, true, static_cast<float>(M_PI / 2), 12.0f},
        {"no cap", 0, 0, 0, 1000, 0.02, NO_SPEED_CAP, true, static_cast<float>(M_PI / 2), 20.0f},
        {"a third", 10, 10, 13, 14, 1.0 / 3, NO_SPEED_CAP, true, static_cast<float>(std::atan2(4.0, 3.0)),
         static_cast<float>(5.0 / 3)},
        {"onto itself", 50, 50, 50, 50, 0.02, 12, true, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActorSlot a{};
        a.x = c.fromX;
        a.y = c.fromY;
        GlideToward(a, c.toX, c.toY, c.factor, c.cap, c.addTwoPi);
        EXPECT_EQ(a.heading, c.heading);
        EXPECT_EQ(a.speed, c.speed);
        EXPECT_EQ(a.x, c.fromX) << "a glide does not move";
        EXPECT_EQ(a.y, c.fromY);
    }

    ActorSlot a{};
    a.x = 500;
    a.heading = PI_F / 2;
    a.speed = 2;
    MoveActor(a);
    EXPECT_EQ(a.x, 500.0f);  // cos of the f32 pi/2 is too small to move her
    EXPECT_EQ(a.y, 2.0f);
    a.heading = 0.5f;
    a.speed = 3;
    MoveActor(a);
    // The sum is formed in double and rounded once to float, and the comparison is exact, so
    // moving the rounding to an earlier step could fail here. The y check continues from the 2
    // left by the first move.
    EXPECT_EQ(a.x, static_cast<float>(500 + std::cos(0.5) * 3));
    EXPECT_EQ(a.y, static_cast<float>(2 + std::sin(0.5) * 3));

    PlayerState.x = 100;
    PlayerState.y = 240;
    a.x = 400;
    a.y = 240;
    // The player is straight to the left, 300 away, so the angle is pi. With the actor at y 540
    // both differences are -300, giving -3/4 pi: the aim keeps a negative angle and adds no full
    // turn.
    EXPECT_EQ(AimAtPlayer(a), PI_F);
    a.y = 540;
    EXPECT_EQ(AimAtPlayer(a), static_cast<float>(-3 * M_PI / 4));
}

TEST_F(ActionListTest, ChooserHelpers)
{
    RandomSeed(0);
    const int32_t r = DrawChooserNumber(300);
    // This is an ASSERT because the checks below read draws[0], which must exist.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].kind, RandomDrawKind::INT);
    EXPECT_EQ(draws[0].min, 0);
    EXPECT_EQ(draws[0].max, 300);
    EXPECT_EQ(draws[0].result, r);
    // Both ends of the range can be drawn, so 0 to 300 is 301 values and the remainder is taken by
    // 301: 293322 % 301 = 148.
    EXPECT_EQ(r, (38 * 7719) % 301);

    struct Case {
        int32_t maxHp;
        int32_t third;
    };
    // The third is truncated toward zero, not rounded: 8999 gives 2999, 2 gives 0, and -7 gives -2
    // rather than -3.
    const Case cases[] = {{9000, 3000}, {9001, 3000}, {8999, 2999}, {2, 0}, {-7, -2}, {0, 0}};
    for (const Case& c : cases) {
        ActorSlot a{};
        a.maxHp = c.maxHp;
        EXPECT_EQ(ThirdOfMaxHp(a), c.third) << c.maxHp;
    }
}

// The values of a number by difficulty: EASY's, NORMAL's and HARD's for
// 0, 1 and 2, NORMAL's for any other value (never a read outside the
// three); the drawing corner truncates toward zero and gives 0 outside the
// i32 range.
TEST_F(ActionListTest, DifficultyRowsAndDrawCorners)
{
    const int32_t values[3] = {10, 20, 30};
    const struct {
        int32_t difficulty;
        int32_t row;
    } rows[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {-1, 1}, {INT32_MIN, 1}, {INT32_MAX, 1}};
    for (const auto& c : rows) {
        Difficulty = c.difficulty;
        EXPECT_EQ(DifficultyRow(), c.row) << c.difficulty;
        EXPECT_EQ(ForDifficulty(values), values[c.row]) << c.difficulty;
    }
    // 2147483647.5 still truncates to the largest int32_t, while 2147483648.0 gives 0. The lower
    // end is stricter: -2147483648.0 would fit the type but gives 0 too, and -2147483647.9 is
    // accepted. NaN and infinity also give 0; converting such values directly would be undefined
    // in C++, so the range has to be tested before the cast.
    const struct {
        double value;
        int32_t corner;
    } corners[] = {{10.9, 10},
                   {-10.9, -10},
                   {-0.5, 0},
                   {2147483647.5, 2147483647},
                   {2147483648.0, 0},
                   {-2147483648.0, 0},
                   {-2147483647.9, -2147483647},
                   {NAN, 0},
                   {INFINITY, 0}};
    for (const auto& c : corners) EXPECT_EQ(DrawCorner(c.value), c.corner) << c.value;
}

}  // namespace
