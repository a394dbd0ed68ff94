// Vem's routines called directly: her lists, the entry, the draws per
// call, the choosers, the moves, slashes, charge and aimed volleys, and her
// drawing.
#include "rivals/stage4_rival.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "actor_fixture.h"
#include "rivals/stage4_midboss.h"
#include "shell/geometry.h"
#include "support/rival_bench.h"
#include "support/stage4_placement.h"

namespace {

// Puts vem into slot 0 in a chosen state, calls UpdateVem or DrawVem by hand, and compares the
// slot, the pools, the sounds and the recorded random draws with values worked out in the test. No
// stage loop runs in between, so new shots still hold their start ages and pile up until a test
// resets their pool. Difficulty, the heroine's position and the random seed are shared state that
// the routines read, so they have to be set before the call. The action frame is read before a
// call, because the call itself advances or clears it.
constexpr int32_t E = DIFFICULTY_EASY;
constexpr int32_t N = DIFFICULTY_NORMAL;
constexpr int32_t H = DIFFICULTY_HARD;
constexpr int32_t kOwner = ACTOR_TARGET_BASE;

class VemTest : public ActorTest {
protected:
    // Vem in slot 0 in the middle of the fight at (320, 240), standing:
    // `action` at t, list position 27, so that an advance reads entry 28
    // (0, a code without a frame script).
    ActorSlot& Vem(int32_t action, int32_t t = 0)
    {
        // Has to come first: it sets up the slot, and the lines below then replace the values of
        // the entry.
        PlaceVem();
        ActorSlot& vem = Actors[0];
        vem.x = 320;
        vem.y = 240;
        vem.heading = 0;
        vem.speed = 0;
        vem.action = action;
        vem.actionFrame = t;
        vem.actionIndex = 27;
        // Not a multiple of four, so a glow timed by the life frame does not come by accident.
        vem.lifeFrame = 7;
        // The hit values below are those the end of the entry would have given her, since these
        // tests skip it.
        vem.hitMode = 1;
        vem.targetable = 1;
        vem.hitShape.radius = 40;
        return vem;
    }

    // Gives a seed whose first draw from 0 to 300 is r, so a test can stand exactly on a chooser's
    // bound.
    static uint32_t SeedForChooser(int32_t r) { return SeedFor(300, r); }

    static int CountEffects(int32_t kind)
    {
        int n = 0;
        for (const EffectSlot& e : Effects) n += e.active == 1 && e.kind == kind ? 1 : 0;
        return n;
    }
};

// The three lists share one layout and differ only at entries 18, 22 and 24: the clone ring, the
// line attack and the slash.
TEST_F(VemTest, ListsByDifficulty)
{
    // Only 28 values are written out, so entries 28 and 29 are 0.
    const int32_t normal[30] = {
        1,   1,   2,   -24, 1,    // 0
        103, -24, 1,   2,   101,  // 5
        1,   103, 101, 1,   102,  // 10
        -1,  1,   2,   30,  -1,   // 15
        1,   5,   23,  -1,  3,    // 20
        100, 1,   -1,             // 25
    };
    struct Case {
        void (*routine)(ActorSlot*);
        int32_t ring, line, slash;
    };
    const Case cases[] = {
        {SetActionListVemEasy, 32, 22, 41},
        {SetActionListVemNormal, 30, 23, 3},
        {SetActionListVemHard, 31, 21, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ring);
        ActorSlot slot{};
        // The filler shows that the routine writes the entire list, zeros at the end included: an
        // entry it skipped would still read 77.
        for (int32_t& code : slot.actionList) code = 77;
        slot.x = 12;
        c.routine(&slot);
        int32_t want[30];
        std::copy(std::begin(normal), std::end(normal), want);
        want[18] = c.ring;
        want[22] = c.line;
        want[24] = c.slash;
        for (int i = 0; i < ACTION_LIST_LENGTH; ++i) EXPECT_EQ(slot.actionList[i], want[i]) << i;
        ActorSlot rest = slot;
        // With the list cleared from the copy, the rest must equal a blank slot holding just x =
        // 12, so a stray write to another field shows up.
        ClearActionList(rest);
        ActorSlot expected{};
        expected.x = 12;
        EXPECT_TRUE(SameActor(rest, expected)) << "the list routine writes nothing else";
    }
}

// 98: 201 calls toward the core's wreck (99 moves of a hundredth of the
// way), then 99 without an advance and the heroine turned toward her; 99:
// 80 moves to (500, 240), a glow every fourth life frame placed from
// where she stood before the call's move, ry drawn before rx; its end
// advances to index 1 and makes her hittable and lockable.
TEST_F(VemTest, TheEntry)
{
    PlaceMidbossFormation();
    Actors[4].x = 250;
    Actors[4].y = 180;
    // The core is already down, yet its slot keeps the position that vem flies toward.
    Actors[4].active = 0;
    PlaceVem();
    ActorSlot& vem = Actors[0];
    EXPECT_EQ(vem.x, 640.0f);
    for (int call = 0; call < 200; ++call) UpdateVem(0);
    EXPECT_EQ(vem.action, ACTION_ENTRY_SPECIAL);
    EXPECT_EQ(PlayerState.bossPresent, 0);
    // After 99 steps of a hundredth she is 1 percent short of the wreck: x = 640 - 386.1 = 253.9
    // and y = -100 + 277.2 = 177.2.
    EXPECT_NEAR(vem.x, 640 + 0.99 * (250 - 640), 1e-3);
    EXPECT_NEAR(vem.y, -100 + 0.99 * (180 + 100), 1e-3);
    UpdateVem(0);
    EXPECT_EQ(vem.action, ACTION_FLY_IN);
    EXPECT_EQ(vem.actionFrame, 0);
    EXPECT_EQ(vem.actionIndex, 0);
    EXPECT_EQ(PlayerState.bossPresent, 1);
    EXPECT_EQ(vem.targetable, 0);
    EXPECT_EQ(vem.hitMode, 0);
    EXPECT_TRUE(draws.empty()) << "98 draws nothing";

    EXPECT_EQ(vem.lifeFrame, 201);
    int glows = 0;
    for (int call = 0; call < 100; ++call) {
        // Life frame and position are saved before the call, because the glow is timed and placed
        // by the values the call starts with.
        const int32_t life = vem.lifeFrame;
        const float x = vem.x;
        const float y = vem.y;
        const int effectsBefore = CountEffects(4);
        draws.clear();
        UpdateVem(0);
        if (life % 4 != 0) {
            EXPECT_TRUE(draws.empty());
            continue;
        }
        ASSERT_EQ(draws.size(), 2u);
        ASSERT_EQ(CountEffects(4), effectsBefore + 1);
        glows += 1;
        const EffectSlot* glow = nullptr;
        // The search does not stop at a match, so of several glows the one latest in the pool is
        // taken. The new glow must be that one.
        for (const EffectSlot& e : Effects) {
            if (e.active == 1 && e.kind == 4 && e.age <= 0) glow = &e;
        }
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->y, y + static_cast<float>(draws[0].result));
        EXPECT_EQ(glow->x, x + static_cast<float>(draws[1].result));
        EXPECT_EQ(glow->angle, 0.0f);
    }
    // The calls start at life frames 201 to 300, which hold 25 multiples of four, from 204 to 300.
    EXPECT_EQ(glows, 25);
    EXPECT_NEAR(vem.x, 500, 1e-3);
    EXPECT_NEAR(vem.y, 240, 1e-3);
    EXPECT_EQ(vem.action, ACTION_FLY_IN);
    // The 101st call of the fly-in, which ends it.
    UpdateVem(0);
    EXPECT_EQ(vem.actionIndex, 1);
    EXPECT_EQ(vem.action, VEM_MOVE);
    EXPECT_EQ(vem.actionFrame, 0);
    EXPECT_EQ(vem.targetable, 1);
    EXPECT_EQ(vem.hitMode, 1);
    EXPECT_EQ(vem.hitShape.radius, 40.0f);
    EXPECT_NEAR(vem.x, 500, 1e-3) << "no move after 80";
}

// One call at a given action and t with every pool full: the draws are
// hers alone, made whether a shot gets a slot or not.
TEST_F(VemTest, DrawsPerCall)
{
    using K = RandomDrawKind;
    // Expected draws are compared by kind and range in order, not by result, so no seed is needed.
    struct Draw {
        K kind;
        double min;
        double max;
    };
    const Draw TX{K::FLOAT, 40, 600};
    const Draw TY{K::FLOAT, 20, 460};
    const Draw S{K::FLOAT, -1, 1};
    const Draw R{K::INT, 0, 300};
    const Draw G{K::FLOAT, -30, 30};
    struct Case {
        int32_t difficulty;
        int32_t action;
        int32_t t;
        int32_t lifeFrame;
        std::vector<Draw> draws;
    };
    // The charge cases cover each way its two shot rhythms can meet. On NORMAL t = 10 suits both
    // the 2nd and the 5th and draws twice, t = 5 draws once and t = 3 not at all; on HARD t = 14
    // draws twice, t = 7 and t = 10 once. The glow draws come in the fly-in at life frame 8 but
    // not at 9, and not in the entry before it, even at 8.
    const Case cases[] = {
        {N, VEM_MOVE, 0, 7, {TX, TY}},       {N, VEM_MOVE, 1, 7, {}},           {E, VEM_CHARGE, 0, 7, {S}},
        {E, VEM_CHARGE, 5, 7, {}},           {N, VEM_CHARGE, 10, 7, {S, S}},    {N, VEM_CHARGE, 5, 7, {S}},
        {N, VEM_CHARGE, 3, 7, {}},           {H, VEM_CHARGE, 14, 7, {S, S}},    {H, VEM_CHARGE, 7, 7, {S}},
        {H, VEM_CHARGE, 10, 7, {S}},         {4, VEM_CHARGE, 10, 7, {S, S}},  // NORMAL's numbers
        {N, ACTION_FLY_IN, 3, 8, {G, G}},    {N, ACTION_FLY_IN, 3, 9, {}},      {N, ACTION_ENTRY_SPECIAL, 0, 8, {}},
        {N, ACTION_CHOOSE_START, 0, 7, {R}}, {N, ACTION_CHOOSE_1, 0, 7, {}},    {N, ACTION_CHOOSE_2, 0, 7, {R}},
        {N, ACTION_CHOOSE_3, 0, 7, {R}},     {N, VEM_FAN, 10, 7, {}},           {N, VEM_SCISSOR_FANS, 10, 7, {}},
        {N, VEM_AIMED_STREAM, 12, 7, {}},    {N, VEM_MIRRORED_FANS, 10, 7, {}}, {N, VEM_SLASH, 20, 7, {}},
        {N, VEM_CLONE_RING_6, 0, 7, {}},     {N, VEM_LINE_ATTACK_8, 0, 7, {}},  {N, 0, 0, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " action " << c.action << " t " << c.t);
        Difficulty = c.difficulty;
        ActorSlot& vem = Vem(c.action, c.t);
        vem.lifeFrame = c.lifeFrame;
        FillShotPools();
        // Cleared right before the call, so draws made while setting up are not counted as hers.
        draws.clear();
        UpdateVem(0);
        ASSERT_EQ(draws.size(), c.draws.size());
        for (size_t i = 0; i < draws.size(); ++i) {
            EXPECT_EQ(draws[i].kind, c.draws[i].kind);
            EXPECT_EQ(draws[i].min, c.draws[i].min);
            EXPECT_EQ(draws[i].max, c.draws[i].max);
        }
    }
}

// A chooser hands over within the call that runs it: the next action is in place afterwards with
// its frame at 0. The start chooser and chooser 1 jump to a list index and take the action found
// there; choosers 2 and 3 keep index 14 and name the action themselves.
TEST_F(VemTest, Choosers)
{
    struct Case {
        int32_t chooser;
        int32_t hp;
        int32_t r;  // -1: no draw
        int32_t action;
        int32_t index;
    };
    // NORMAL's list: entries 7, 10, 13, 16 and 21 hold 1, 1, 1, 1 and 5.
    const Case cases[] = {
        {ACTION_CHOOSE_START, 9000, 99, VEM_MOVE, 7},        {ACTION_CHOOSE_START, 9000, 100, VEM_MOVE, 10},
        {ACTION_CHOOSE_START, 9000, 0, VEM_MOVE, 7},         {ACTION_CHOOSE_START, 9000, 300, VEM_MOVE, 10},
        {ACTION_CHOOSE_1, 6001, -1, VEM_MOVE, 13},           {ACTION_CHOOSE_1, 6000, -1, VEM_MOVE, 16},
        {ACTION_CHOOSE_1, 3001, -1, VEM_MOVE, 16},           {ACTION_CHOOSE_1, 3000, -1, VEM_SCISSOR_FANS, 21},
        {ACTION_CHOOSE_1, 1, -1, VEM_SCISSOR_FANS, 21},      {ACTION_CHOOSE_2, 9000, 199, VEM_CHARGE, 14},
        {ACTION_CHOOSE_2, 9000, 200, VEM_SLASH, 14},         {ACTION_CHOOSE_3, 9000, 149, VEM_AIMED_STREAM, 14},
        {ACTION_CHOOSE_3, 9000, 150, VEM_MIRRORED_FANS, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chooser " << c.chooser << " hp " << c.hp << " r " << c.r);
        const uint32_t seed = c.r >= 0 ? SeedForChooser(c.r) : 0;
        // The 37 is there to be cleared: a chooser that left the action frame alone would fail the
        // check for 0.
        ActorSlot& vem = Vem(c.chooser, 37);
        vem.actionIndex = 14;
        vem.hp = c.hp;
        RandomSeed(seed);
        draws.clear();
        UpdateVem(0);
        ASSERT_EQ(draws.size(), c.r >= 0 ? 1u : 0u);
        if (c.r >= 0) {
            EXPECT_EQ(draws[0].result, c.r);
        }
        EXPECT_EQ(vem.action, c.action);
        EXPECT_EQ(vem.actionIndex, c.index);
        EXPECT_EQ(vem.actionFrame, 0);
        // Only the action frame restarts; the life frame counts on from 7 to 8.
        EXPECT_EQ(vem.lifeFrame, 8);
        EXPECT_EQ(vem.x, 320.0f);
    }
    // maxHp 9001: the third is 3000 in integer division.
    ActorSlot& vem = Vem(ACTION_CHOOSE_1);
    vem.maxHp = 9001;
    vem.hp = 6000;
    UpdateVem(0);
    EXPECT_EQ(vem.actionIndex, 16);
}

// 1: 0.02 x the distance, capped at 12 beyond 600 pixels; sound 4 when
// faster than 8; 51 calls.
TEST_F(VemTest, RandomMove)
{
    struct Case {
        const char* name;
        float x, y;
        double minDistance, maxDistance;
        bool capped;
        bool sounds;
    };
    // The start point decides which distances can come up. From (320, 240) the farthest target is
    // about 356 pixels away, so that case stays below the sound's speed of 8. The lower limits of
    // 400.5 and 600.5 keep clear of the exact points where the sound and the cap set in.
    const Case cases[] = {
        {"slow", 320, 240, 0, 400, false, false},
        {"fast", 600, 460, 400.5, 600, false, true},
        {"beyond 600", -300, 700, 600.5, 2000, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t seed = 0;
        float tx = 0;
        float ty = 0;
        double d = 0;
        // Tries seeds until the target lies in the wanted range. The two draws must have the order
        // and ranges of the routine's own, x then y, because the seed is set again before the call
        // so that she draws this same target.
        for (;; ++seed) {
            RandomSeed(seed);
            tx = RandomFloat(40, 600);
            ty = RandomFloat(20, 460);
            d = std::hypot(static_cast<double>(tx) - c.x, static_cast<double>(ty) - c.y);
            if (d > c.minDistance && d < c.maxDistance) break;
        }
        ActorSlot& vem = Vem(VEM_MOVE);
        vem.x = c.x;
        vem.y = c.y;
        // Lets the sound check below answer for this call alone and not for the case before.
        RearmSoundEffects();
        RandomSeed(seed);
        UpdateVem(0);
        EXPECT_EQ(vem.speed, c.capped ? 12.0f : static_cast<float>(d * 0.02));
        EXPECT_EQ(Sounded(SE_AIR01), c.sounds);
        EXPECT_GE(vem.heading, 0.0f) << "plus 2 pi when negative";
        int calls = 1;
        // The bound of 100 keeps a move that does not end from hanging the test.
        while (vem.action == VEM_MOVE && calls < 100) {
            UpdateVem(0);
            calls += 1;
        }
        EXPECT_EQ(calls, 51);
        const double left = std::hypot(static_cast<double>(tx) - vem.x, static_cast<double>(ty) - vem.y);
        // Uncapped she is one step beyond the point (51 moves of a 50th).
        EXPECT_NEAR(left, c.capped ? d - 51 * 12 : d / 50, 0.01);
    }
}

// 3, 41, 42: aimed with f at t = 0, the stop before the slash in a call,
// the slash at rot(70, 0) with its beam for one frame, sparks on the
// window every fourth t.
TEST_F(VemTest, Slashes)
{
    // f is the share of the distance to the heroine taken as speed, slashAt the one t that makes
    // the beam, sparks the values of t that add an effect of kind 303, and lasts the number of
    // calls.
    struct Case {
        int32_t action;
        double f;
        int32_t slashAt;
        std::vector<int32_t> sparks;
        int lasts;
    };
    const Case cases[] = {
        {VEM_SLASH, 0.05, 20, {20, 24, 28}, 51},
        {VEM_SLASH_SLOW, 0.04, 25, {28, 32}, 51},
        {VEM_SLASH_FAST, 1.0 / 15, 15, {16, 20, 24}, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        ResetEffects();
        PlayerState.x = 100;
        PlayerState.y = 100;
        ActorSlot& vem = Vem(c.action);
        std::vector<int32_t> slashes;
        std::vector<int32_t> sparks;
        int calls = 0;
        // About 260.8 pixels, so the three speeds come to about 13.0, 10.4 and 17.4.
        const double d = std::hypot(320 - 100.0, 240 - 100.0);
        while (vem.action == c.action && calls < 100) {
            const int32_t t = vem.actionFrame;
            // Beams, effects and sounds are cleared ahead of each call, so whatever is found
            // afterwards was made at this t.
            ClearBeams();
            ResetEffects();
            RearmSoundEffects();
            UpdateVem(0);
            if (t == 0) {
                EXPECT_EQ(vem.speed, static_cast<float>(d * c.f));
            }
            // All three stop in the call at t = 19, whenever their slash comes. The fast one
            // slashes at 15 while still moving; the others slash at 20 and 25, standing still.
            if (t >= 19) {
                EXPECT_EQ(vem.speed, 0.0f) << t;
            }
            if (t < 19) {
                EXPECT_GT(vem.speed, 0.0f) << t;
            }
            if (Beams[0].active == 1) {
                slashes.push_back(t);
                EXPECT_EQ(Beams[0].kind, 251);
                EXPECT_EQ(Beams[0].owner, kOwner);
                EXPECT_EQ(CountEffects(302), 3);
                EXPECT_TRUE(Sounded(SE_CRASH16_C));
            }
            // The sparks keep to multiples of four instead of counting from the slash: after the
            // slow slash at 25 the first comes at 28.
            if (CountEffects(303) == 1) sparks.push_back(t);
            calls += 1;
        }
        EXPECT_EQ(calls, c.lasts);
        // The braces make a list with one element, so a second slash frame would fail as well.
        EXPECT_EQ(slashes, std::vector<int32_t>{c.slashAt});
        EXPECT_EQ(sparks, c.sparks);
    }
    // The blade lies 70 pixels ahead along her heading, from before the
    // call's move; the outer effects 20 pixels either side.
    ActorSlot& vem = Vem(VEM_SLASH, 20);
    // With this heading the offset (70, 0) turns into (0, 70), which puts the blade at y = 240 +
    // 70 = 310. The 20 pixels to either side then fall on x, at 300 and 340.
    vem.heading = PI_F / 2;
    vem.speed = 0;
    ClearBeams();
    ResetEffects();
    UpdateVem(0);
    EXPECT_NEAR(Beams[0].x, 320, 1e-4);
    EXPECT_NEAR(Beams[0].y, 310, 1e-4);
    EXPECT_NEAR(Effects[1].x, 300, 1e-4);
    EXPECT_NEAR(Effects[2].x, 340, 1e-4);
}

// 4: the body beam every call, S 251 off her heading by its own draw (E
// every 2nd t; N also every 5th; H also every 7th); a move that ends
// outside the field re-aims her and raises her speed while below the
// limit, so near a corner she turns every frame until back inside; the
// last call stops her.
TEST_F(VemTest, Charge)
{
    struct Case {
        int32_t difficulty;
        float speed;
        // The t interval of the second shot rhythm; 0 means there is none, and the check below
        // must not divide by it.
        int32_t extra;
        float raise;
        float limit;
    };
    const Case cases[] = {{E, 8, 0, 1.2f, 16}, {N, 10, 5, 1.5f, 18}, {H, 12, 7, 2.0f, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Difficulty = c.difficulty;
        ResetShots();
        // Near the bottom right corner, the heroine behind her: she leaves
        // the field at once and is turned back while outside.
        PlayerState.x = 630;
        PlayerState.y = 470;
        ActorSlot& vem = Vem(VEM_CHARGE);
        vem.x = 600;
        vem.y = 440;
        int calls = 0;
        int outsideCalls = 0;
        int run = 0;
        int longestRun = 0;
        while (vem.action == VEM_CHARGE && calls < 400) {
            const int32_t t = vem.actionFrame;
            const float speed = vem.speed;
            ClearBeams();
            // Shots are not cleared during the charge, so the new ones are looked for just behind
            // those already counted. This needs a pool with room for the entire charge, up to 212
            // shots on NORMAL (151 on even t and 61 on multiples of 5).
            const int shotsBefore = CountShots();
            draws.clear();
            UpdateVem(0);
            calls += 1;
            ASSERT_EQ(Beams[0].active, 1);
            EXPECT_EQ(Beams[0].kind, 252);
            // Both rhythms include t = 0, so NORMAL and HARD open with two shots and EASY with
            // one.
            const int want = (t % 2 == 0 ? 1 : 0) + (c.extra != 0 && t % c.extra == 0 ? 1 : 0);
            ASSERT_EQ(CountShots() - shotsBefore, want) << t;
            ASSERT_EQ(static_cast<int>(draws.size()), want);
            for (int i = 0; i < want; ++i) {
                const ShotSlot& s = Shots[shotsBefore + i];
                EXPECT_EQ(s.type, 251);
                EXPECT_EQ(s.owner, kOwner);
            }
            // The last call has already stopped her and moved on in the list, so the speed rules
            // below no longer apply.
            if (vem.action != VEM_CHARGE) break;
            const bool outside = vem.x > 640 || vem.x < 0 || vem.y > 480 || vem.y < 0;
            run = outside ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
            if (t == 0) {
                EXPECT_EQ(speed, 0.0f);
            } else if (outside) {
                outsideCalls += 1;
                // The limit is tested before the raise and does not clip it: on NORMAL 17.5 is
                // still below 18 and becomes 19, after which the speed stays.
                EXPECT_EQ(vem.speed,
                          speed < c.limit ? static_cast<float>(speed + static_cast<double>(c.raise)) : speed);
                // Computed from her position after the move, which is also the point the routine
                // aims from.
                EXPECT_EQ(vem.heading, AimAtPlayer(vem));
            } else {
                EXPECT_EQ(vem.speed, speed);
            }
        }
        EXPECT_EQ(calls, 301);
        EXPECT_EQ(vem.speed, 0.0f);
        // Makes sure the turning back was exercised and not just skipped.
        EXPECT_GE(outsideCalls, 3);
        EXPECT_LE(longestRun, 301);
    }

    // Just past the bottom right corner, flying out: the first move ends
    // outside (turned back toward the heroine, faster), the second still
    // outside by x (turned and faster again), the third inside.
    Difficulty = N;
    PlayerState.x = 100;
    PlayerState.y = 100;
    // Starts at t = 1 to pass over the aiming at t = 0, which would replace the heading and speed
    // set here. Her x runs from 645 to about 652.1, 642.7 and 632.1, so the third call ends inside
    // and the speed stays at 13.
    ActorSlot& vem = Vem(VEM_CHARGE, 1);
    vem.x = 645;
    vem.y = 486;
    vem.heading = PI_F / 4;
    vem.speed = 10;
    const float speeds[] = {11.5f, 13, 13};
    const bool outside[] = {true, true, false};
    for (int call = 0; call < 3; ++call) {
        SCOPED_TRACE(call);
        // With the pools full no shot finds a slot, and her turning and speed must come out the
        // same.
        FillShotPools();
        UpdateVem(0);
        EXPECT_EQ(vem.speed, speeds[call]);
        EXPECT_EQ(vem.x > 640 || vem.y > 480, outside[call]);
        if (outside[call]) {
            EXPECT_EQ(vem.heading, AimAtPlayer(vem));
        }
    }
}

// The aimed volleys: fans of 9 / 13 / 17 heavy shots unrolled by startAge
// 2 (k - m); scissors of 7 / 10 / 13 pairs; the stream's 4 / 5 / 7 shots;
// mirrored fans of 4 / 6 / 8 pairs; a difficulty outside the three fires
// NORMAL's.
TEST_F(VemTest, AimedVolleys)
{
    PlayerState.x = 100;
    PlayerState.y = 240;  // straight left: heading pi
    struct Fan {
        int32_t difficulty;
        int m;
        double s;
    };
    // k runs from -m to m and fills the slots in that order. For EASY, slot 0 has the angle pi -
    // 0.6 and age -16, and slot 8 has pi + 0.6 and age 0, so the fan opens from the high end of k.
    // Difficulty 3 has to match the NORMAL row.
    for (const Fan& f : {Fan{E, 4, 0.15}, Fan{N, 6, 0.12}, Fan{H, 8, 0.12}, Fan{3, 6, 0.12}}) {
        SCOPED_TRACE(f.difficulty);
        Difficulty = f.difficulty;
        ResetHeavyShots();
        Vem(VEM_FAN, 10);
        UpdateVem(0);
        ASSERT_EQ(CountHeavyShots(), 2 * f.m + 1);
        for (int k = -f.m; k <= f.m; ++k) {
            const HeavyShotSlot& s = HeavyShots[k + f.m];
            EXPECT_EQ(s.type, 280);
            EXPECT_EQ(s.owner, kOwner);
            EXPECT_EQ(s.angle, static_cast<float>(PI_F + k * f.s));
            EXPECT_EQ(s.age, 2 * (k - f.m));
        }
    }
    struct Scissor {
        int32_t difficulty;
        int a, b;
        // The steps of the two arms: the first turns by s1 to one side as k grows, the second by
        // s2 to the other. They are equal only on EASY.
        double s1, s2;
    };
    for (const Scissor& c :
         {Scissor{E, 2, 4, 0.15, 0.15}, Scissor{N, 3, 6, 0.16, 0.12}, Scissor{H, 4, 8, 0.18, 0.12}}) {
        SCOPED_TRACE(c.difficulty);
        Difficulty = c.difficulty;
        ResetHeavyShots();
        Vem(VEM_SCISSOR_FANS, 10);
        UpdateVem(0);
        // One pair for each k from -a to b: on NORMAL that is 10 pairs, or 20 shots.
        ASSERT_EQ(CountHeavyShots(), 2 * (c.a + c.b + 1));
        for (int k = -c.a; k <= c.b; ++k) {
            // The arms are stored alternately, so the pair for k starts at slot 2 (k + a).
            const HeavyShotSlot& first = HeavyShots[2 * (k + c.a)];
            const HeavyShotSlot& second = HeavyShots[2 * (k + c.a) + 1];
            EXPECT_EQ(first.angle, static_cast<float>(PI_F + k * c.s1));
            EXPECT_EQ(second.angle, static_cast<float>(PI_F - k * c.s2));
            EXPECT_EQ(first.age, 2 * (k - c.b));
            EXPECT_EQ(second.age, 2 * (k - c.b));
        }
        // At k = 0 both offsets vanish and the pair lies on one line: slots 4 and 5 on EASY, 6 and
        // 7 on NORMAL.
        EXPECT_EQ(HeavyShots[2 * c.a].angle, HeavyShots[2 * c.a + 1].angle) << "KEPT: k = 0 twice";
    }
    struct Mirrored {
        int32_t difficulty;
        int a;
    };
    for (const Mirrored& c : {Mirrored{E, 1}, Mirrored{N, 2}, Mirrored{H, 3}}) {
        SCOPED_TRACE(c.difficulty);
        Difficulty = c.difficulty;
        ResetShots();
        Vem(VEM_MIRRORED_FANS, 10);
        UpdateVem(0);
        ASSERT_EQ(CountShots(), 2 * (2 * c.a + 2));
        // The range has one more step above zero than below. On EASY k goes from -1 to 2, which
        // makes 4 pairs with ages -6, -4, -2 and 0, the last at pi + 0.4 and pi - 0.4.
        for (int k = -c.a; k <= c.a + 1; ++k) {
            const ShotSlot& first = Shots[2 * (k + c.a)];
            const ShotSlot& second = Shots[2 * (k + c.a) + 1];
            EXPECT_EQ(first.type, 254);
            EXPECT_EQ(first.angle, static_cast<float>(PI_F + 0.2 * k));
            EXPECT_EQ(second.angle, static_cast<float>(PI_F - 0.2 * k));
            EXPECT_EQ(first.age, 2 * (k - c.a - 1));
            EXPECT_EQ(second.age, first.age);
        }
    }
    struct Stream {
        int32_t difficulty;
        // The action frames that fire: every 5th from 10 to 25 on EASY, every 4th from 8 to 24 on
        // NORMAL and every 3rd from 6 to 24 on HARD.
        std::vector<int32_t> ts;
    };
    for (const Stream& c :
         {Stream{E, {10, 15, 20, 25}}, Stream{N, {8, 12, 16, 20, 24}}, Stream{H, {6, 9, 12, 15, 18, 21, 24}}}) {
        SCOPED_TRACE(c.difficulty);
        Difficulty = c.difficulty;
        ResetShots();
        ActorSlot& vem = Vem(VEM_AIMED_STREAM);
        std::vector<int32_t> fired;
        int calls = 0;
        while (vem.action == VEM_AIMED_STREAM && calls < 100) {
            const int32_t t = vem.actionFrame;
            const int before = CountShots();
            RearmSoundEffects();
            // The heroine moves: each shot aims at where she is then.
            PlayerState.y = static_cast<float>(100 + t);
            UpdateVem(0);
            calls += 1;
            if (CountShots() == before) continue;
            fired.push_back(t);
            EXPECT_TRUE(Sounded(SE_HIT_S03_E));
            // The aim can be worked out again after the call because she stands still during the
            // stream.
            EXPECT_EQ(Shots[before].angle, AimAtPlayer(vem));
        }
        EXPECT_EQ(calls, 31);
        EXPECT_EQ(fired, c.ts);
    }
}

// Draws one pose per case and compares the single draw record: the cell of her sheet, the target
// rectangle and the way she is turned.
TEST_F(VemTest, Drawing)
{
    const float HALF_PI = PI_F / 2;
    // PLAIN poses are drawn upright, TURNED ones rotate with her heading, SPUN turns by 30 degrees
    // for each action frame, and NOTHING leaves no record.
    enum How { PLAIN, TURNED, SPUN, NOTHING };
    struct Case {
        const char* name;
        int32_t action;
        int32_t t;
        int32_t lifeFrame;
        int32_t stageFrame;
        float heading;
        How how;
        KitRect src;
    };
    // The cells are 70 pixels wide with both edges included, so column 1 runs from 70 to 139.
    // Among the moves, life frame 4 shows the second column of a pair and 8 the first again; the
    // turned slash and charge change sooner, with 2 on the second and 4 on the first. A heading of
    // exactly pi / 2 as a float still takes the cells for facing right, and the next float above
    // it those for facing left.
    const Case cases[] = {
        {"move left", VEM_MOVE, 3, 4, 0, PI_F, PLAIN, {70, 70, 139, 139}},
        {"move left k 0", VEM_MOVE, 3, 8, 0, 2.0f, PLAIN, {0, 70, 69, 139}},
        {"move right", VEM_MOVE, 3, 5, 0, 0.5f, PLAIN, {210, 70, 279, 139}},
        {"move f32 pi/2", VEM_MOVE, 3, 0, 0, HALF_PI, PLAIN, {140, 70, 209, 139}},
        {"move above pi/2", VEM_MOVE, 3, 0, 0, std::nextafter(HALF_PI, 4.0f), PLAIN, {0, 70, 69, 139}},
        {"post by stage frame", ACTION_FLY_IN, 3, 0, 4, 0.5f, PLAIN, {210, 70, 279, 139}},
        {"fan t 8", VEM_FAN, 8, 0, 0, PI_F, TURNED, {0, 210, 69, 279}},
        {"fan t 9", VEM_FAN, 9, 0, 0, PI_F, TURNED, {70, 210, 139, 279}},
        {"stream t 30", VEM_AIMED_STREAM, 30, 0, 0, 0.5f, TURNED, {70, 210, 139, 279}},
        {"slash", VEM_SLASH, 3, 2, 0, 0.5f, TURNED, {70, 70, 139, 139}},
        {"charge", VEM_CHARGE, 3, 4, 0, 0.5f, TURNED, {0, 70, 69, 139}},
        {"line attack", VEM_LINE_ATTACK_8, 60, 3, 0, -2.0f, TURNED, {70, 70, 139, 139}},
        {"ring t 3", VEM_CLONE_RING_6, 3, 0, 0, 0.5f, TURNED, {140, 140, 209, 209}},
        {"ring t 129", VEM_CLONE_RING_10, 129, 0, 0, 0.5f, TURNED, {140, 140, 209, 209}},
        {"ring t 126", VEM_CLONE_RING_10, 126, 0, 0, 0.5f, TURNED, {70, 140, 139, 209}},
        {"ring t 130", VEM_CLONE_RING_4, 130, 2, 0, 0.5f, TURNED, {70, 70, 139, 139}},
        {"wreck t 13", ACTION_ENTRY_SPECIAL, 13, 0, 0, 0.5f, SPUN, {70, 0, 139, 69}},
        {"chooser", ACTION_CHOOSE_START, 0, 0, 0, 0.5f, NOTHING, {}},
        {"no pose", 7, 0, 0, 0, 0.5f, NOTHING, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActorSlot& vem = Vem(c.action, c.t);
        vem.lifeFrame = c.lifeFrame;
        vem.heading = c.heading;
        // The fractions show that the position is cut to whole pixels: 300.75 becomes 300, not
        // 301. With 40 pixels to each side the rectangle runs from 260 to 340, so the 70-pixel
        // cell is drawn at 80.
        vem.x = 300.75f;
        vem.y = 100.25f;
        StageFrame = c.stageFrame;
        kit.Video().ClearLog();
        {
            // Held for the drawing call alone. Random numbers used while drawing would shift the
            // draws of the fight that follows.
            RandomLockScope noDraws;
            DrawVem(0);
        }
        if (c.how == NOTHING) {
            EXPECT_TRUE(kit.Draws().empty());
            continue;
        }
        ASSERT_EQ(kit.Draws().size(), 1u);
        const KitDrawRecord& d = kit.Draws()[0];
        EXPECT_EQ(d.name, "gf\\enemy.dat|tamo");
        EXPECT_EQ(d.src, c.src);
        EXPECT_EQ(d.color, 0xFFFFFFFFu);
        EXPECT_EQ(d.blend, KIT_BLEND_ALPHA);
        EXPECT_EQ(d.depth, 0.0f);
        // Facing right, the turn by heading + pi comes near a half turn and would leave her upside
        // down, so top and bottom of the target are swapped. A heading of 0.5 is swapped, while
        // -2.0 and pi are not. Both ends of the range are left out.
        const bool mirrored = c.how == TURNED && c.heading > -HALF_PI && c.heading < HALF_PI;
        EXPECT_EQ(d.dst, mirrored ? (KitRect{260, 140, 340, 60}) : (KitRect{260, 60, 340, 140}));
        switch (c.how) {
            case PLAIN: EXPECT_STREQ(d.call, "Draw"); break;
            case TURNED:
                EXPECT_STREQ(d.call, "DrawRotate");
                // The art faces left: a heading of pi adds up to a full turn and shows the cell as
                // it is.
                EXPECT_EQ(d.angle, RadianToAngle(c.heading + M_PI));
                break;
            case SPUN:
                EXPECT_STREQ(d.call, "DrawRotate");
                EXPECT_EQ(d.angle, DegreeToAngle(30));  // 13 x 30 = 390 degrees
                break;
            case NOTHING: break;
        }
    }
}

}  // namespace
