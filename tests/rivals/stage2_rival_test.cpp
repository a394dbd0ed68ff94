// Pel's routines called directly: her list, every action's timing, draws
// and angles, the special's order, the choosers and her drawing.
#include "rivals/stage2_rival.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "actor_fixture.h"
#include "shell/geometry.h"
#include "support/rival_bench.h"

namespace {

constexpr int32_t E = DIFFICULTY_EASY;
constexpr int32_t N = DIFFICULTY_NORMAL;
constexpr int32_t H = DIFFICULTY_HARD;
constexpr int32_t kOwner = ACTOR_TARGET_BASE;

class PelTest : public ActorTest {
protected:
    // Pel in slot 0 in the middle of the fight: `action` at t, list
    // position 3 with a standing code (0) after it.
    ActorSlot& Pel(int32_t action, int32_t t = 0) { return MidFight(PlacePel, action, t); }

    // With no free slot a firing call still draws but leaves no shot behind, so the draws can be
    // checked by themselves.
    static void FillAllPools()
    {
        FillShotPools();
        for (ParticleSlot& p : Particles) p.active = 1;
    }
};

TEST_F(PelTest, OneListOnEveryDifficulty)
{
    // 18 codes are written out and the other 12 are zero. Chooser 100 closes the first two blocks,
    // at positions 5 and 10, and the third runs from the 20 at position 11 to the -11 at position
    // 17.
    const int32_t want[30] = {1, 1, 101, 1, 2, 100, 1, 101, 1, 2, 100, 20, 1, 102, 1, 101, 1, -11};
    // 3 and -1 lie outside the real difficulties and have to give the same list.
    for (int32_t difficulty : {E, N, H, 3, -1}) {
        Difficulty = difficulty;
        ActorSlot slot{};
        // 77 is not in the wanted list, so an entry the routine leaves unwritten fails the
        // comparison, the trailing zeros included.
        for (int32_t& code : slot.actionList) code = 77;
        slot.x = 12;
        slot.action = 99;
        SetActionListPel(&slot);
        for (int i = 0; i < ACTION_LIST_LENGTH; ++i) EXPECT_EQ(slot.actionList[i], want[i]) << difficulty << " " << i;
        // The list is already checked, so it is blanked in a copy; what remains has to equal a
        // slot with just the x and action set above.
        ActorSlot rest = slot;
        ClearActionList(rest);
        ActorSlot expected{};
        expected.x = 12;
        expected.action = 99;
        EXPECT_TRUE(SameActor(rest, expected)) << "the list routine writes nothing else";
    }
}

// One call at a given action and t with the shot and particle pools full:
// her own draws, in order, made whether the shot gets a slot or not. A
// difficulty outside the three reads NORMAL's numbers.
TEST_F(PelTest, DrawsPerCall)
{
    using K = RandomDrawKind;
    struct Draw {
        K kind;
        double min;
        double max;
    };
    // Both are drawn in the glide's first call, X before Y, and their ranges lie inside the 640 by
    // 480 screen.
    const Draw X{K::FLOAT, 200, 600};
    const Draw Y{K::FLOAT, 20, 460};
    const Draw A{K::FLOAT, 0, TWO_PI_F};
    const Draw R{K::INT, 0, 300};
    const Draw AIM{K::INT, 0, 100};
    // Takes a float, so that both limits carry float rounding and can be compared exactly with the
    // logged ones.
    auto S = [](float s) { return Draw{K::FLOAT, -s, s}; };
    struct Case {
        int32_t difficulty;
        int32_t action;
        int32_t t;
        std::vector<Draw> draws;
    };
    // The glide tests t', the count after the call's own step. NORMAL fires when t' is a multiple
    // of 12, so t 11 draws and t 12 does not. At t 50 the advance has reset t' to 0, a multiple of
    // any step, so the glide fires once more. Difficulty -1 at t 19 draws nothing, because t' 20
    // fits EASY's step of 20 but not NORMAL's 12.
    const Case cases[] = {
        {N, ACTION_FLY_IN, 0, {}},
        {N, ACTION_FLY_IN, 50, {}},
        {N, PEL_GLIDE, 0, {X, Y}},
        {E, PEL_GLIDE, 19, {A}},
        {E, PEL_GLIDE, 11, {}},
        {N, PEL_GLIDE, 11, {A}},
        {N, PEL_GLIDE, 12, {}},
        {H, PEL_GLIDE, 7, {A}},
        {E, PEL_GLIDE, 50, {A}},  // the advancing call fires at t' 0
        {H, PEL_GLIDE, 50, {A}},
        {3, PEL_GLIDE, 11, {A}},
        {-1, PEL_GLIDE, 19, {}},
        {N, PEL_AIM, 14, {}},
        {N, PEL_AIM, 15, {AIM}},
        {E, PEL_HEAVY_STREAM, 9, {S(1.5f)}},
        {E, PEL_HEAVY_STREAM, 50, {S(1.5f)}},
        {N, PEL_HEAVY_STREAM, 6, {S(1.8f)}},
        {N, PEL_HEAVY_STREAM, 7, {}},
        {H, PEL_HEAVY_STREAM, 3, {S(2.2f)}},
        {3, PEL_HEAVY_STREAM, 6, {S(1.8f)}},
        {E, PEL_TRACKING_STREAM, 11, {S(0.12f)}},
        {N, PEL_TRACKING_STREAM, 11, {S(0.2f)}},
        {H, PEL_TRACKING_STREAM, 11, {S(0.24f)}},
        {N, PEL_TRACKING_STREAM, 9, {}},   // t' 10 is not inside
        {N, PEL_TRACKING_STREAM, 39, {}},  // nor t' 40
        {H, PEL_TRACKING_STREAM, 38, {S(0.24f)}},
        {N, PEL_TRACKING_STREAM, 50, {}},
        {-1, PEL_TRACKING_STREAM, 15, {S(0.2f)}},
        {N, PEL_DOUBLE_CHARGE, 9, {}},  // the particles find no slot
        {N, PEL_SPECIAL, 1, {}},
        {H, PEL_SPECIAL, 50, {}},
        {N, ACTION_CHOOSE_START, 7, {R}},
        {N, ACTION_CHOOSE_1, 0, {R}},
        {N, ACTION_CHOOSE_2, 0, {R}},
        {N, 0, 0, {}},
        {N, -3, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " action " << c.action << " t " << c.t);
        FillAllPools();
        Difficulty = c.difficulty;
        Pel(c.action, c.t);
        // Cleared after the setup, so that the log holds the draws of the one call below and
        // nothing from preparing it.
        draws.clear();
        UpdatePel(0);
        // ASSERT, because the loop indexes the wanted draws by the size of the log.
        ASSERT_EQ(draws.size(), c.draws.size());
        for (size_t i = 0; i < draws.size(); ++i) {
            EXPECT_EQ(draws[i].kind, c.draws[i].kind);
            EXPECT_EQ(draws[i].min, c.draws[i].min);
            EXPECT_EQ(draws[i].max, c.draws[i].max);
        }
    }
}

// Each action run from t = 0 to its advance on empty pools: what it fires
// by the t each call begins with, and how many calls it lasts. The glide
// and the heavy stream fire by t after the count and the advance's reset,
// so also in their advancing call.
TEST_F(PelTest, ActionTimings)
{
    // `heavy` is part of what identifies a volley, since type numbers are shared between the
    // pools: 150 is used by both streams, 153 by the fans and by the large shot.
    struct Volley {
        int32_t type;
        bool heavy;
        std::vector<int32_t> at;  // the t of each call that fires
        int count;                // shots of the type per call
    };
    // `last` is included and `more` is added behind it, here for the advancing call: every(19, 20,
    // 39, {50}) gives 19, 39 and 50.
    auto every = [](int32_t first, int32_t step, int32_t last, std::vector<int32_t> more = {}) {
        std::vector<int32_t> at;
        for (int32_t t = first; t <= last; t += step) at.push_back(t);
        at.insert(at.end(), more.begin(), more.end());
        return at;
    };
    struct Case {
        int32_t difficulty;
        int32_t action;
        // t starts at 0, so an action that advances in its call at t 50 lasts 51 calls.
        int lasts;
        std::vector<Volley> volleys;
    };
    // The special's counts are single shots, not pairs: NORMAL's 16 fan pairs make 32 and its 7
    // gap pairs 14. EASY fires no gap shots, so its row has no type 154.
    const Case cases[] = {
        {E, PEL_GLIDE, 51, {{151, true, every(19, 20, 39, {50}), 1}}},
        {N, PEL_GLIDE, 51, {{151, true, every(11, 12, 47, {50}), 1}}},
        {H, PEL_GLIDE, 51, {{151, true, every(7, 8, 47, {50}), 1}}},
        {3, PEL_GLIDE, 51, {{151, true, every(11, 12, 47, {50}), 1}}},
        {E, PEL_HEAVY_STREAM, 51, {{150, true, every(9, 10, 49, {50}), 1}}},
        {N, PEL_HEAVY_STREAM, 51, {{150, true, every(6, 7, 48, {50}), 1}}},
        {H, PEL_HEAVY_STREAM, 51, {{150, true, every(3, 4, 47, {50}), 1}}},
        {E, PEL_TRACKING_STREAM, 51, {{150, false, every(11, 6, 35), 1}}},
        {N, PEL_TRACKING_STREAM, 51, {{150, false, every(11, 4, 35), 1}}},
        {H, PEL_TRACKING_STREAM, 51, {{150, false, every(11, 3, 38), 1}}},
        {N, PEL_DOUBLE_CHARGE, 44, {{152, true, {9, 33}, 1}}},
        {E, PEL_SPECIAL, 151, {{153, true, {50}, 20}, {153, false, {50}, 1}}},
        {N, PEL_SPECIAL, 151, {{153, true, {50}, 32}, {154, false, {50}, 14}, {153, false, {50}, 1}}},
        {H, PEL_SPECIAL, 151, {{153, true, {50}, 44}, {154, false, {50}, 20}, {153, false, {50}, 1}}},
        {-1, PEL_SPECIAL, 151, {{153, true, {50}, 32}, {154, false, {50}, 14}, {153, false, {50}, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " action " << c.action);
        // The pools have to start empty, because the loop below uses the old shot count as the
        // index of the first new slot.
        ResetShots();
        ResetHeavyShots();
        ResetParticles();
        Difficulty = c.difficulty;
        ActorSlot& pel = Pel(c.action);
        std::map<std::pair<int32_t, bool>, std::map<int32_t, int>> fired;  // (type, heavy) -> t -> shots
        int calls = 0;
        // The limit of 1000 makes an action that does not advance fail on its number of calls
        // instead of hanging the test.
        while (pel.action == c.action && calls < 1000) {
            const int32_t t = pel.actionFrame;
            const int shotsBefore = CountShots();
            const int heavyBefore = CountHeavyShots();
            UpdatePel(0);
            // Only UpdatePel runs in this loop, so no shot moves on or leaves, and the slots from
            // the old count up to the new one are those this call took.
            for (int i = shotsBefore; i < CountShots(); ++i) fired[{Shots[i].type, false}][t] += 1;
            for (int i = heavyBefore; i < CountHeavyShots(); ++i) fired[{HeavyShots[i].type, true}][t] += 1;
            calls += 1;
        }
        EXPECT_EQ(calls, c.lasts);
        EXPECT_EQ(pel.actionIndex, 4);
        EXPECT_EQ(pel.action, 0);
        EXPECT_EQ(pel.actionFrame, 0);
        for (const Volley& v : c.volleys) {
            std::map<int32_t, int> want;
            for (int32_t t : v.at) want[t] = v.count;
            // Whole maps are compared, so a volley at an extra t fails just like a missing one. If
            // the type was not fired at all, the lookup adds an empty entry, which differs from
            // `want`.
            EXPECT_EQ(fired[std::make_pair(v.type, v.heavy)], want) << "type " << v.type;
        }
        // The lookups above have put every expected key in the map, so a larger size means another
        // type, or a known type in the wrong pool.
        EXPECT_EQ(fired.size(), c.volleys.size()) << "no other type is fired";
    }
}

// The aim lasts 16 calls and sets the stream in its own place: the list
// position stays, so the list goes on after the aim.
TEST_F(PelTest, AimPicksItsStream)
{
    struct Case {
        int32_t r;
        int32_t stream;
    };
    // 70 and 71 stand on the two sides of the limit, with 70 still giving the heavy stream; 0 and
    // 100 are the ends of the range.
    const Case cases[] = {
        {0, PEL_HEAVY_STREAM}, {70, PEL_HEAVY_STREAM}, {71, PEL_TRACKING_STREAM}, {100, PEL_TRACKING_STREAM}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        ActorSlot& pel = Pel(PEL_AIM);
        PlayerState.x = 400;
        PlayerState.y = 100;
        // These are the calls at t 0 to 14, none of which may end the aim.
        for (int call = 0; call < 15; ++call) UpdatePel(0);
        EXPECT_EQ(pel.action, PEL_AIM);
        EXPECT_EQ(pel.heading, AimAtPlayer(pel));
        // Seeded right before the 16th call, so that its draw is the first one from the seed. The
        // check of the result below confirms that the seed gave the wanted r.
        RandomSeed(SeedFor(100, c.r));
        draws.clear();
        UpdatePel(0);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].result, c.r);
        EXPECT_EQ(pel.action, c.stream);
        EXPECT_EQ(pel.actionIndex, 3);
        EXPECT_EQ(pel.actionFrame, 0);
        EXPECT_EQ(pel.x, 400.0f) << "she does not move";
    }
}

// What each shot is fired at: the glide's at the drawn angle, the streams'
// at the heading plus the drawn spread (the tracking stream turns first),
// each with its sound; the double charge's along the aim with its sparks.
TEST_F(PelTest, ShotAnglesAndSounds)
{
    PlayerState.x = 100;
    PlayerState.y = 100;

    // The t values here and for the heavy stream below are firing ones with NORMAL's numbers: t'
    // is 12 for a step of 12, and 7 for a step of 7.
    ActorSlot& glider = Pel(PEL_GLIDE, 11);
    glider.heading = 0.5f;
    // She needs a speed to leave x 400; standing still, a shot fired before the move could not be
    // told from one fired after it.
    glider.speed = 3;
    draws.clear();
    UpdatePel(0);
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(CountHeavyShots(151), 1);
    EXPECT_EQ(HeavyShots[0].angle, static_cast<float>(draws[0].result));
    EXPECT_EQ(HeavyShots[0].x, glider.x) << "from where the move put her";
    EXPECT_NE(glider.x, 400.0f);
    EXPECT_EQ(HeavyShots[0].owner, kOwner);

    // Emptied so that the next shot lands in slot 0, where the checks look for it.
    ResetHeavyShots();
    RearmSoundEffects();
    ActorSlot& stream = Pel(PEL_HEAVY_STREAM, 6);
    stream.heading = 1.25f;
    draws.clear();
    UpdatePel(0);
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(CountHeavyShots(150), 1);
    // The sum is made in double and narrowed once; rounding the draw to float first could change
    // the last bit and break the exact comparison.
    EXPECT_EQ(HeavyShots[0].angle, static_cast<float>(1.25f + draws[0].result));
    EXPECT_TRUE(Sounded(SE_BURST00));
    EXPECT_EQ(stream.heading, 1.25f);

    ResetShots();
    ResetParticles();
    RearmSoundEffects();
    ActorSlot& tracker = Pel(PEL_TRACKING_STREAM, 11);
    tracker.heading = 0;
    // The expected heading is worked out before the call with the same helper: from 0 toward the
    // aim by a step of 0.04.
    const float aim = AimAtPlayer(tracker);
    float turned = 0;
    TurnToward(turned, aim, 0.04f);
    draws.clear();
    UpdatePel(0);
    EXPECT_EQ(tracker.heading, turned);
    ASSERT_GE(draws.size(), 1u);
    ASSERT_EQ(CountShots(150), 1);
    EXPECT_EQ(Shots[0].owner, kOwner);
    EXPECT_TRUE(Sounded(SE_NOISE21_SHOOT09));

    ResetHeavyShots();
    ResetParticles();
    ActorSlot& charger = Pel(PEL_DOUBLE_CHARGE, 1);
    UpdatePel(0);
    EXPECT_EQ(charger.heading, AimAtPlayer(charger));
    // She aims at t 1. Setting the heading by hand afterwards shows that the shot at t 9 follows
    // the heading she holds and that she does not aim again.
    charger.heading = 0.75f;
    charger.actionFrame = 9;
    UpdatePel(0);
    ASSERT_EQ(CountHeavyShots(152), 1);
    EXPECT_EQ(HeavyShots[0].angle, 0.75f);
    // The particle pool was emptied for this part, so the six active slots come from the charge
    // alone.
    int sparks = 0;
    for (const ParticleSlot& p : Particles) sparks += p.active == 1 ? 1 : 0;
    EXPECT_EQ(sparks, 6);
}

// The special turns after the heroine by 0.005 in every call, t 0 too; its
// opening at t = 1 aims first. At t = 50, in this order: the fans (+a then
// -a, from two steps out), the shots 154 in the gaps, the streak 100
// pixels ahead, the large shot 400 ahead, its sound.
TEST_F(PelTest, SpecialTurnsAndOpensItsFans)
{
    PlayerState.x = 100;
    PlayerState.y = 100;
    ActorSlot& pel = Pel(PEL_SPECIAL, 0);
    // The heroine at (100, 100) is up and to the left of Pel at (400, 240), so the shorter way
    // round from heading 0 is the negative one, and one step gives -0.005.
    UpdatePel(0);
    EXPECT_EQ(pel.heading, -0.005f) << "turned at t 0";
    EXPECT_EQ(Effects[0].active, 0);

    RearmSoundEffects();
    UpdatePel(0);  // t = 1
    // The opening sets the heading to the full aim at once, not by a step of 0.005.
    EXPECT_EQ(pel.heading, AimAtPlayer(pel));
    ASSERT_EQ(Effects[0].active, 1);
    EXPECT_EQ(Effects[0].kind, 151);
    EXPECT_EQ(Effects[0].x, 400.0f);
    EXPECT_EQ(Flashes[0].active, 1);
    EXPECT_TRUE(Sounded(SE_UP01));

    // The opening's effect is removed so that the streak takes slot 0.
    ResetEffects();
    RearmSoundEffects();
    Difficulty = N;
    // Jumps straight to t 50 with a known heading. The same turn is applied to a copy, because the
    // call turns her before it fires.
    pel.heading = 2.5f;
    pel.actionFrame = 50;
    float heading = 2.5f;
    TurnToward(heading, AimAtPlayer(pel), 0.005f);
    UpdatePel(0);
    // ASSERT, because the angles and places checked below are all built from this heading.
    ASSERT_EQ(pel.heading, heading);
    const double step = M_PI / 26;
    ASSERT_EQ(CountHeavyShots(153), 32);
    // k is the distance from the heading in steps: 2 to 17 makes 16 pairs. Pair k lies in slots 2
    // * (k - 2) and the one after, so k 2 uses slots 0 and 1, and k 17 uses 30 and 31.
    for (int k = 2; k < 18; ++k) {
        const HeavyShotSlot& plus = HeavyShots[2 * (k - 2)];
        const HeavyShotSlot& minus = HeavyShots[2 * (k - 2) + 1];
        EXPECT_EQ(plus.angle, static_cast<float>(heading + k * step)) << k;
        EXPECT_EQ(minus.angle, static_cast<float>(heading - k * step)) << k;
        EXPECT_EQ(plus.owner, kOwner);
    }
    // Seven gap pairs and the one large shot: 2 * 7 + 1 = 15.
    ASSERT_EQ(CountShots(), 15);
    for (int k = 2; k < 9; ++k) {
        EXPECT_EQ(Shots[2 * (k - 2)].type, 154);
        // For k 2 this is 2.5 steps out, midway between the fan shots at 2 and 3 steps.
        EXPECT_EQ(Shots[2 * (k - 2)].angle, static_cast<float>(heading + (k + 0.5) * step)) << k;
        EXPECT_EQ(Shots[2 * (k - 2) + 1].angle, static_cast<float>(heading - (k + 0.5) * step)) << k;
    }
    // The offset is written for heading 0, 400 ahead and 8 to the side, then rotated to her
    // heading and added to her place at (400, 240).
    float ahead[2] = {400, -8};
    RotateVector(ahead, heading);
    // Slots 0 to 13 hold the gap shots, so finding the large shot in slot 14 also shows that it is
    // fired after them.
    const ShotSlot& large = Shots[14];
    EXPECT_EQ(large.type, 153);
    EXPECT_EQ(large.x, 400 + ahead[0]);
    EXPECT_EQ(large.y, 240 + ahead[1]);
    EXPECT_EQ(large.angle, heading);
    float streak[2] = {100, -8};
    RotateVector(streak, heading);
    ASSERT_EQ(Effects[0].active, 1);
    EXPECT_EQ(Effects[0].kind, 152);
    EXPECT_EQ(Effects[0].x, 400 + streak[0]);
    EXPECT_EQ(Effects[0].y, 240 + streak[1]);
    EXPECT_EQ(Effects[0].angle, heading);
    EXPECT_TRUE(Sounded(SE_GUN11_R));

    // The streaks every 7 frames from 50 to 120: 11 in all.
    ResetEffects();
    // The part above jumped to t 50; this one runs the special whole, from its first call to its
    // advance.
    ActorSlot& again = Pel(PEL_SPECIAL, 0);
    while (again.action == PEL_SPECIAL) UpdatePel(0);
    int streaks = 0;
    // The kind has to be tested, because the opening at t 1 puts an effect of kind 151 in the same
    // pool.
    for (const EffectSlot& e : Effects) streaks += e.active == 1 && e.kind == 152 ? 1 : 0;
    EXPECT_EQ(streaks, 11);
}

TEST_F(PelTest, Choosers)
{
    // The rows stand on both sides of each limit: r 149 and 150, hit points 3001 and 3000. At 3000
    // both ends of the range, r 0 and r 300, have to lead to the special.
    struct Case {
        int32_t chooser;
        int32_t hp;
        int32_t r;
        int32_t action;
        int32_t index;  // the list position after the call
    };
    // Entries 0, 6 and 11 hold 1, 1 and 20.
    const Case cases[] = {
        {ACTION_CHOOSE_START, 9000, 0, PEL_GLIDE, 0},      {ACTION_CHOOSE_START, 9000, 149, PEL_GLIDE, 0},
        {ACTION_CHOOSE_START, 9000, 150, PEL_GLIDE, 6},    {ACTION_CHOOSE_START, 3001, 149, PEL_GLIDE, 0},
        {ACTION_CHOOSE_START, 3001, 300, PEL_GLIDE, 6},    {ACTION_CHOOSE_START, 3000, 0, PEL_SPECIAL, 11},
        {ACTION_CHOOSE_START, 3000, 300, PEL_SPECIAL, 11}, {ACTION_CHOOSE_1, 9000, 149, PEL_DOUBLE_CHARGE, 13},
        {ACTION_CHOOSE_1, 9000, 150, PEL_GLIDE, 13},       {ACTION_CHOOSE_2, 9000, 149, PEL_AIM, 13},
        {ACTION_CHOOSE_2, 9000, 150, PEL_GLIDE, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chooser " << c.chooser << " hp " << c.hp << " r " << c.r);
        // Found before the slot is prepared and applied just before the call, so nothing in
        // between can use up the wanted draw.
        const uint32_t seed = SeedFor(300, c.r);
        // A t of 37 rather than 0 lets the reset show in the check below.
        ActorSlot& pel = Pel(c.chooser, 37);
        // Puts the real list in place of the fixture's, because chooser 100 takes its action from
        // the entry it jumps to.
        SetActionListPel(&pel);
        // 13 is none of the positions chooser 100 jumps to, so a jump and a position left alone
        // can be told apart.
        pel.actionIndex = 13;
        pel.hp = c.hp;
        RandomSeed(seed);
        draws.clear();
        UpdatePel(0);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].result, c.r);
        EXPECT_EQ(pel.action, c.action);
        EXPECT_EQ(pel.actionIndex, c.index);
        EXPECT_EQ(pel.actionFrame, 0);
        EXPECT_EQ(pel.x, 400.0f);
    }
}

TEST_F(PelTest, Drawing)
{
    const float HALF_PI = PI_F / 2;
    // `w` and `h` are half the size on screen, and `turned` tells whether DrawRotate or Draw is
    // expected.
    struct Case {
        const char* name;
        int32_t action;
        int32_t t;
        float heading;
        int32_t lifeFrame;
        bool turned;
        KitRect src;
        int32_t w, h;
        bool flipped;
    };
    // The charge changes picture every 4 calls, six pictures of 80 pixels to the first row: t 23
    // gives 23 / 4 = 5, left 400; t 24 starts the second row; t 43 gives (43 - 24) / 4 = 4, left
    // 320. From t 50 the special cycles through left 300, 360 and 240, 3 calls each, so t 150, 100
    // calls later, is at 300 again.
    const Case cases[] = {
        {"glide left", PEL_GLIDE, 5, PI_F, 0, false, {180, 0, 239, 59}, 32, 32, false},
        {"glide left, life 5", PEL_GLIDE, 5, 2.0f, 5, false, {240, 0, 299, 59}, 32, 32, false},
        {"glide left, life 10", PEL_GLIDE, 5, 4.0f, 10, false, {180, 0, 239, 59}, 32, 32, false},
        {"glide right", PEL_GLIDE, 5, 0, 4, false, {300, 0, 359, 59}, 32, 32, false},
        {"glide right, life 9", PEL_GLIDE, 5, 5.0f, 9, false, {360, 0, 419, 59}, 32, 32, false},
        // The f32 pi/2 and 3 pi/2 themselves point right.
        {"f32 pi/2", PEL_GLIDE, 5, HALF_PI, 0, false, {300, 0, 359, 59}, 32, 32, false},
        {"above pi/2", PEL_GLIDE, 5, std::nextafter(HALF_PI, 4.0f), 0, false, {180, 0, 239, 59}, 32, 32, false},
        {"f32 3 pi/2", PEL_GLIDE, 5, 3 * PI_F / 2, 0, false, {300, 0, 359, 59}, 32, 32, false},
        {"below 3 pi/2", PEL_GLIDE, 5, std::nextafter(3 * PI_F / 2, 0.0f), 0, false, {180, 0, 239, 59}, 32, 32, false},
        {"entry, t 48", ACTION_FLY_IN, 48, PI_F, 0, false, {180, 0, 239, 59}, 32, 32, false},
        {"entry, t 49", ACTION_FLY_IN, 49, PI_F, 0, false, {0, 0, 59, 59}, 32, 32, false},
        {"aim t 1", PEL_AIM, 1, 0.5f, 0, true, {0, 60, 59, 119}, 32, 32, true},
        {"aim t 15", PEL_AIM, 15, 2.0f, 0, true, {180, 60, 239, 119}, 32, 32, false},
        {"heavy stream t 5", PEL_HEAVY_STREAM, 5, -1.0f, 0, true, {100, 120, 199, 179}, 53, 32, true},
        {"heavy stream t 8", PEL_HEAVY_STREAM, 8, -2.0f, 0, true, {200, 120, 299, 179}, 53, 32, false},
        {"heavy stream t 9", PEL_HEAVY_STREAM, 9, 0, 0, true, {0, 120, 99, 179}, 53, 32, true},
        {"tracking t 3", PEL_TRACKING_STREAM, 3, 3.0f, 0, true, {100, 180, 199, 239}, 53, 32, false},
        // Strictly inside (-pi/2, pi/2) flips; the f32 bounds do not.
        {"tracking at -pi/2", PEL_TRACKING_STREAM, 0, -HALF_PI, 0, true, {0, 180, 99, 239}, 53, 32, false},
        {"tracking above -pi/2",
         PEL_TRACKING_STREAM,
         0,
         std::nextafter(-HALF_PI, 0.0f),
         0,
         true,
         {0, 180, 99, 239},
         53,
         32,
         true},
        {"tracking at pi/2", PEL_TRACKING_STREAM, 0, HALF_PI, 0, true, {0, 180, 99, 239}, 53, 32, false},
        {"charge t 0", PEL_DOUBLE_CHARGE, 0, 1.0f, 0, true, {0, 240, 79, 299}, 42, 32, true},
        {"charge t 23", PEL_DOUBLE_CHARGE, 23, 1.0f, 0, true, {400, 240, 479, 299}, 42, 32, true},
        {"charge t 24", PEL_DOUBLE_CHARGE, 24, 1.0f, 0, true, {0, 300, 79, 359}, 42, 32, true},
        {"charge t 43", PEL_DOUBLE_CHARGE, 43, 1.0f, 0, true, {320, 300, 399, 359}, 42, 32, true},
        {"special t 9", PEL_SPECIAL, 9, 3.0f, 0, true, {0, 360, 59, 449}, 32, 48, false},
        {"special t 10", PEL_SPECIAL, 10, 3.0f, 0, true, {60, 360, 119, 449}, 32, 48, false},
        {"special t 49", PEL_SPECIAL, 49, 3.0f, 0, true, {120, 360, 179, 449}, 32, 48, false},
        {"special t 50", PEL_SPECIAL, 50, 3.0f, 0, true, {300, 360, 359, 449}, 32, 48, false},
        {"special t 53", PEL_SPECIAL, 53, 3.0f, 0, true, {360, 360, 419, 449}, 32, 48, false},
        {"special t 56", PEL_SPECIAL, 56, 3.0f, 0, true, {240, 360, 299, 449}, 32, 48, false},
        {"special t 150", PEL_SPECIAL, 150, 0, 0, true, {300, 360, 359, 449}, 32, 48, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActorSlot& pel = Pel(c.action, c.t);
        pel.heading = c.heading;
        // The glide swaps its two pictures every 5 life frames, whatever t is: life 4 shows the
        // first, 5 and 9 the second, 10 the first again.
        pel.lifeFrame = c.lifeFrame;
        // The fractions show that the place is cut down, not rounded: 300.75 is drawn about 300,
        // where rounding would give 301.
        pel.x = 300.75f;
        pel.y = 100.25f;
        kit.Video().ClearLog();
        {
            RandomLockScope noDraws;
            DrawPel(0);
        }
        ASSERT_EQ(kit.Draws().size(), 1u);
        const KitDrawRecord& d = kit.Draws()[0];
        EXPECT_STREQ(d.call, c.turned ? "DrawRotate" : "Draw");
        EXPECT_EQ(d.name, "gf\\enemy.dat|tamo");  // the fixture's rival sheet
        EXPECT_EQ(d.src, c.src);
        // For a half size of 53 by 32 this is left 247, top 68, right 353, bottom 132.
        const KitRect plain{300 - c.w, 100 - c.h, 300 + c.w, 100 + c.h};
        // Only top and bottom change places; left and right stay, so the picture is mirrored
        // vertically and not sideways.
        const KitRect flipped{plain.left, plain.bottom, plain.right, plain.top};
        EXPECT_EQ(d.dst, c.flipped ? flipped : plain);
        if (c.turned) {
            // The heading is widened before pi is added, so the sum is made in double as the exact
            // comparison needs.
            EXPECT_EQ(d.angle, RadianToAngle(static_cast<double>(c.heading) + M_PI));
        }
        EXPECT_EQ(d.depth, 0.0f);
        EXPECT_EQ(d.color, 0xFFFFFFFFu);
        EXPECT_EQ(d.blend, KIT_BLEND_ALPHA);
    }
    // Choosers, and any code without a frame script, draw nothing.
    for (int32_t code : {int32_t{ACTION_CHOOSE_START}, int32_t{ACTION_CHOOSE_1}, int32_t{ACTION_CHOOSE_2}, 0, 5, -11}) {
        Pel(code, 0);
        // Cleared for each code, so that a drawing is reported against the code that made it.
        kit.Video().ClearLog();
        DrawPel(0);
        EXPECT_TRUE(kit.Draws().empty()) << code;
    }
}

}  // namespace
