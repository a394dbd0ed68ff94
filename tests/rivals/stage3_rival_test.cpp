// Rusami's and her partners' routines called directly: her list, entry,
// glides, summoning, the codes she gives the partners and her choosers;
// every partner code's timing, fire and draws, the beams against a full
// list, the partners in the hit pass, and the drawing of both.
#include "rivals/stage3_rival.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "actor_fixture.h"
#include "shell/geometry.h"
#include "stage/hits.h"
#include "support/rival_bench.h"

namespace {

constexpr int32_t E = DIFFICULTY_EASY;
constexpr int32_t N = DIFFICULTY_NORMAL;
constexpr int32_t H = DIFFICULTY_HARD;
// Seven of these steps make a full turn (2 pi / 7 = 0.8975979), so seven partners placed one step
// apart stand evenly around a circle.
constexpr float RING_STEP = 0.8975979f;

// The tests put actors into slots by hand and call one update or draw routine at a time, so an
// actor's t moves on only when its own routine is called. Calling her routine never runs the
// partners', which is why a test can look at what she wrote into their slots before they act on
// it.
class RusamiTest : public ActorTest {
protected:
    // Rusami in slot 0 at (400, 240): `action` at t, list position 3 with
    // a standing code (0) after it.
    ActorSlot& Rusami(int32_t action, int32_t t = 0) { return MidFight(PlaceRusami, action, t); }

    // Partner s in `action` at t, near her.
    static ActorSlot& Partner(int32_t s, int32_t action, int32_t t = 0)
    {
        // The slot is zeroed first, so heading, speed and all three hit sizes start at 0 whatever
        // an earlier case left. A test that needs a radius or a speed sets it after this call. The
        // places differ by slot: partner 2 stands at x 320 and partner 7 at x 370.
        ActorSlot& p = Actors[s];
        p = ActorSlot{};
        p.active = 1;
        p.type = ACTOR_RUSAMI_PARTNER;
        p.hitMode = 2;
        p.hp = p.maxHp = p.hpBar = 2000;
        p.x = 300 + 10.0f * s;
        p.y = 200;
        p.action = action;
        p.actionFrame = t;
        return p;
    }

    static void FillBeams()
    {
        // Kind 999, scale 7 and a half height of 2 are marks that no case expects from a partner's
        // beam, so a write to a slot that was already taken shows up as a changed mark.
        for (BeamSlot& b : Beams) {
            b = BeamSlot{};
            b.active = 1;
            b.kind = 999;
            b.drawScale = 7;
            b.hitShape = HitShape{1, 2, 3};
        }
    }

    static int CountBeams(int32_t kind)
    {
        int n = 0;
        for (const BeamSlot& b : Beams) n += b.active == 1 && b.kind == kind ? 1 : 0;
        return n;
    }
};

TEST_F(RusamiTest, OneListOnEveryDifficulty)
{
    // The braces hold 29 codes, so want[29] is 0 by initialization, and the list routine has to
    // write that closing 0 as well. The choosers below land on indexes 3, 12, 15, 18 and 21 of
    // this list, so moving a code here also moves what they start.
    const int32_t want[30] = {1, 2,  -4,  1,  1,  6,   100, 3, 1,  7, 5,   100, 1, 8, 101,
                              1, 11, 101, 20, 21, 102, 3,   1, 12, 5, 102, -2,  1, -2};
    // 3 and -1 lie outside the three named difficulties and must still get the same list.
    for (int32_t difficulty : {E, N, H, 3, -1}) {
        Difficulty = difficulty;
        ActorSlot slot{};
        // No entry of the list is 77, so a position the routine skips cannot pass by luck, not
        // even the closing 0.
        for (int32_t& code : slot.actionList) code = 77;
        slot.y = 12;
        SetActionListRusami(&slot);
        for (int i = 0; i < ACTION_LIST_LENGTH; ++i) EXPECT_EQ(slot.actionList[i], want[i]) << difficulty << " " << i;
        ActorSlot rest = slot;
        // With the codes cleared, what remains must equal a zeroed slot whose y is 12. The nonzero
        // y also catches a routine that wipes the slot before it fills the list.
        ClearActionList(rest);
        ActorSlot expected{};
        expected.y = 12;
        EXPECT_TRUE(SameActor(rest, expected)) << "the list routine writes nothing else";
    }
}

// 99 moves down and slightly right at 3.2, unclamped from y -60; the 100th
// call makes her hittable and starts the summoning. The summoning's advance
// meets the jump -4 and lands on index 4 in the same call.
TEST_F(RusamiTest, EntryAndTheSummoningsJump)
{
    PlaceRusami();
    ActorSlot& rusami = Actors[0];
    // This first call leaves her at the start point without a move. Call n of the loop below is
    // therefore call n + 1 of the entry: after the loop's call 98 her t is 99, and its call 99 is
    // the hundredth, which ends the entry.
    UpdateRusami(0);
    EXPECT_EQ(rusami.x, 380.0f);
    EXPECT_EQ(rusami.y, -60.0f) << "not clamped";
    float x = 380;
    float y = -60;
    // The heading is rounded to float before its cosine is taken in double, and each sum is
    // rounded to float again. The exact comparisons after the loop depend on the same order of
    // rounding. One move is about 0.636 right and 3.136 down, so 99 moves lead from (380, -60) to
    // about (443, 250).
    const float heading = static_cast<float>(M_PI / 2 - 0.2);
    for (int call = 1; call < 100; ++call) {
        UpdateRusami(0);
        x = static_cast<float>(x + std::cos(static_cast<double>(heading)) * 3.2f);
        y = static_cast<float>(y + std::sin(static_cast<double>(heading)) * 3.2f);
        // One move brings her to about y -56.9. A clamp to the field would have put her at 0 or
        // below it on the screen.
        if (call == 1) {
            EXPECT_LT(rusami.y, 0.0f);
        }
        if (call == 98) {
            EXPECT_EQ(rusami.actionFrame, 99);
            EXPECT_EQ(rusami.action, ACTION_FLY_IN);
            EXPECT_EQ(rusami.hitShape.radius, 0.0f);
        }
    }
    EXPECT_EQ(rusami.heading, heading);
    EXPECT_EQ(rusami.x, x);
    EXPECT_EQ(rusami.y, y);
    EXPECT_NEAR(rusami.x, 443, 1);
    EXPECT_NEAR(rusami.y, 250, 1);
    EXPECT_EQ(rusami.action, RUSAMI_SUMMON);
    EXPECT_EQ(rusami.actionIndex, 1);
    EXPECT_EQ(rusami.actionFrame, 0);
    EXPECT_EQ(rusami.hitShape.radius, 40.0f);
    EXPECT_EQ(rusami.targetable, 1);
    EXPECT_TRUE(draws.empty());

    // These hundred calls run t 0 to 99 of the summoning, and the next one, at t 100, ends it. The
    // advance from index 1 meets -4 at index 2, which is a jump and not an action, so index 3 is
    // passed over and no frame is spent on the jump.
    for (int call = 0; call < 100; ++call) UpdateRusami(0);
    EXPECT_EQ(rusami.action, RUSAMI_SUMMON);
    UpdateRusami(0);
    EXPECT_EQ(rusami.actionIndex, 4);
    EXPECT_EQ(rusami.action, RUSAMI_GLIDE);
    EXPECT_EQ(rusami.actionFrame, 0);
}

// The summoning fills slot (t - 10) / 5 + 1 at t = 10, 15, ..., 40,
// whatever the slot held (facing stays), each with its sound.
TEST_F(RusamiTest, SummoningFillsSlotsOneToSeven)
{
    ActorSlot& rusami = Rusami(RUSAMI_SUMMON);
    // The slots get leftovers in the fields the summoning has to reset, such as lifeFrame 77 and
    // actionIndex 9, and also in facing, which it leaves alone. Slot 8 gets them too, as a guard
    // for a loop that runs one slot too far.
    for (int32_t s = 1; s <= 8; ++s) {
        ActorSlot& other = Actors[s];
        for (int32_t& code : other.actionList) code = 5;
        other.active = 0;
        other.type = ACTOR_LISENT_ORBITER;
        other.facing = 0.7f;
        other.hitShape = HitShape{3, 4, 5};
        other.targetable = 1;
        other.lifeFrame = 77;
        other.actionIndex = 9;
    }
    // Indexed by slot, with [0] unused. As y grows downward, slot 1 leaves straight up, and the
    // pairs 2 and 3, 4 and 5, 6 and 7 mirror each other to the right and left. The values are kept
    // as written, so -5 pi / 4 must not be brought into another range.
    const float headings[8] = {
        0, static_cast<float>(-M_PI / 2), static_cast<float>(-M_PI / 4), static_cast<float>(-3 * M_PI / 4),
        0, static_cast<float>(-M_PI),     static_cast<float>(M_PI / 4),  static_cast<float>(-5 * M_PI / 4)};
    for (int32_t t = 0; t <= 100; ++t) {
        // Rearmed on every frame, so that Sounded answers for this t alone and not for a burst
        // five frames earlier.
        RearmSoundEffects();
        // The slot number means something only on a summoning frame: t 10 gives 1 and t 40 gives
        // 7, but t 0 gives -1. It must not index Actors unless summons is true.
        const int32_t s = (t - 10) / 5 + 1;
        const bool summons = t >= 10 && t <= 40 && t % 5 == 0;
        if (summons) {
            EXPECT_EQ(Actors[s].type, ACTOR_LISENT_ORBITER) << "not before its frame";
        }
        UpdateRusami(0);
        EXPECT_EQ(Sounded(SE_BURST00), summons) << t;
        EXPECT_EQ(Sounded(SE_UP01), t == 5) << t;
        if (!summons) continue;
        const ActorSlot& p = Actors[s];
        SCOPED_TRACE(s);
        EXPECT_EQ(p.active, 1);
        EXPECT_EQ(p.type, ACTOR_RUSAMI_PARTNER);
        EXPECT_EQ(p.action, PARTNER_FAN_OUT);
        // A partner is made 5 frames after the one before it but starts 6 frames further into its
        // fan-out, so it finishes one frame earlier than that one. Slot 7 starts at 36 and needs
        // 25 calls where slot 1 needs 61.
        EXPECT_EQ(p.actionFrame, 6 * (s - 1));
        EXPECT_EQ(p.lifeFrame, 0);
        EXPECT_EQ(p.actionIndex, 0);
        EXPECT_EQ(p.targetable, 0);
        EXPECT_EQ(p.heading, headings[s]);
        EXPECT_EQ(p.speed, 4.0f);
        EXPECT_EQ(p.x, rusami.x);
        EXPECT_EQ(p.y, rusami.y);
        EXPECT_EQ(p.hitMode, 2);
        EXPECT_EQ(p.hitShape.halfWidth, 0.0f);
        EXPECT_EQ(p.hitShape.halfHeight, 0.0f);
        EXPECT_EQ(p.hitShape.radius, 0.0f);
        EXPECT_EQ(p.hp, 2000);
        EXPECT_EQ(p.maxHp, 2000);
        EXPECT_EQ(p.hpBar, 2000);
        EXPECT_EQ(p.facing, 0.7f) << "facing keeps what the slot held";
    }
    EXPECT_EQ(Effects[0].kind, EFFECT_RIVAL_BURST);
    EXPECT_EQ(Actors[8].type, ACTOR_LISENT_ORBITER) << "slot 8 is not hers";
    EXPECT_TRUE(draws.empty());
}

// Each chooser is called once from the middle of a fight, and the index, the code read at that
// index and the restarted t are all checked, together with the number of draws it took. A chooser
// that drew when it should not would shift the random sequence for everything after it.
TEST_F(RusamiTest, Choosers)
{
    struct Case {
        int32_t chooser;
        int32_t hp;
        int32_t maxHp;
        int32_t r;  // -1: no draw
        int32_t index;
    };
    // The rows sit on both sides of each limit: a draw of 179 still picks index 12 and 180 picks
    // 15. With 9002 maximum hit points the third is cut to 3000 before it is doubled, so 6001
    // stays in the first block. Doubling first would give 18004 / 3 = 6001 and send the same hit
    // points to index 18. The last chooser draws a number but picks index 3 at both ends of its
    // range.
    const Case cases[] = {
        {ACTION_CHOOSE_START, 9000, 9000, 0, 12},   {ACTION_CHOOSE_START, 9000, 9000, 179, 12},
        {ACTION_CHOOSE_START, 9000, 9000, 180, 15}, {ACTION_CHOOSE_START, 1, 9000, 300, 15},
        {ACTION_CHOOSE_1, 9000, 9000, -1, 3},       {ACTION_CHOOSE_1, 6001, 9000, -1, 3},
        {ACTION_CHOOSE_1, 6000, 9000, -1, 18},      {ACTION_CHOOSE_1, 3001, 9000, -1, 18},
        {ACTION_CHOOSE_1, 3000, 9000, -1, 21},      {ACTION_CHOOSE_1, 0, 9000, -1, 21},
        {ACTION_CHOOSE_1, 6000, 9002, -1, 18},      {ACTION_CHOOSE_1, 6001, 9002, -1, 3},  // third 3000
        {ACTION_CHOOSE_2, 9000, 9000, 0, 3},        {ACTION_CHOOSE_2, 100, 9000, 300, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chooser " << c.chooser << " hp " << c.hp << " r " << c.r);
        const uint32_t seed = c.r >= 0 ? SeedFor(300, c.r) : 0;
        ActorSlot& rusami = Rusami(c.chooser, 37);
        // The fixture's short list has nothing at the indexes the choosers pick, so the real one
        // is put in. Index 14 and t 37 are values no row expects, which shows that the call
        // replaced both.
        SetActionListRusami(&rusami);
        rusami.actionIndex = 14;
        rusami.hp = c.hp;
        rusami.maxHp = c.maxHp;
        // The seed is set and the log emptied after all the preparation, so the chooser's own draw
        // is the first from that seed and the only one logged.
        RandomSeed(seed);
        draws.clear();
        UpdateRusami(0);
        ASSERT_EQ(draws.size(), c.r >= 0 ? 1u : 0u);
        if (c.r >= 0) {
            EXPECT_EQ(draws[0].result, c.r);
        }
        EXPECT_EQ(rusami.actionIndex, c.index);
        EXPECT_EQ(rusami.action, rusami.actionList[c.index]);
        EXPECT_EQ(rusami.actionFrame, 0);
    }
}

// Her glides: 61 moves of a 60th of the distance (121 of a 120th to the
// centre), one past the point; capped at 12. The glide draws x, then y.
TEST_F(RusamiTest, Glides)
{
    struct Case {
        const char* name;
        int32_t action;
        float x, y;
        int moves;
        bool capped;
    };
    // From (100, 400) the farthest point the glide can draw is (600, 100), 583 pixels away, or 9.7
    // a frame, so the cap is never reached. From x -800 even the nearest point is 1250 pixels
    // away, or 20.8 a frame, so the cap of 12 always applies and she stops short of the point. The
    // way to the centre is 366 pixels, about 3.05 a frame.
    const Case cases[] = {
        {"glide", RUSAMI_GLIDE, 100, 400, 61, false},
        {"glide from far away", RUSAMI_GLIDE, -800, 240, 61, true},
        {"to the centre", RUSAMI_TO_CENTRE, 100, 450, 121, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActorSlot& rusami = Rusami(c.action);
        rusami.x = c.x;
        rusami.y = c.y;
        RandomSeed(3);
        float tx = 400;
        float ty = 240;
        // Her point is found by making the same two draws from the same seed, x before y. The seed
        // is then set again so that her own call meets the same numbers.
        if (c.action == RUSAMI_GLIDE) {
            tx = RandomFloat(450, 600);
            ty = RandomFloat(100, 380);
            RandomSeed(3);
        }
        draws.clear();
        UpdateRusami(0);
        EXPECT_EQ(draws.size(), c.action == RUSAMI_GLIDE ? 2u : 0u);
        const double dx = static_cast<double>(tx) - c.x;
        const double dy = static_cast<double>(ty) - c.y;
        // atan2 gives an angle from -pi to pi, while her heading is kept from 0 up to 2 pi. From
        // (100, 450) to the centre it gives about -0.611, which becomes 5.672. Her drawing picks
        // left or right from this range.
        double heading = std::atan2(dy, dx);
        if (heading < 0) heading += 2 * M_PI;
        EXPECT_EQ(rusami.heading, static_cast<float>(heading));
        // The speed divides the distance by one less than the number of moves. A glide is at its
        // point after call 60, and call 61 moves once more before the advance.
        const double n = c.moves - 1;
        EXPECT_EQ(rusami.speed, c.capped ? 12.0f : static_cast<float>(std::sqrt(dx * dx + dy * dy) / n));
        int calls = 1;
        while (calls < c.moves - 1) {
            UpdateRusami(0);
            calls += 1;
        }
        if (!c.capped) {
            EXPECT_NEAR(std::hypot(tx - rusami.x, ty - rusami.y), 0, 0.01) << "at the point";
        }
        EXPECT_EQ(rusami.action, c.action);
        UpdateRusami(0);
        // 0 is the standing code that the fixture put after her list position, so reading it means
        // that the list moved on by one.
        EXPECT_EQ(rusami.action, 0) << "advanced after " << c.moves << " calls";
        if (!c.capped) {
            EXPECT_NEAR(std::hypot(tx - rusami.x, ty - rusami.y), rusami.speed, 0.01) << "one past";
        }
    }
}

// The codes her actions give the partners, at their t, with their start
// frames and speeds (-1: kept); 6 and 21 also send them to the ring.
TEST_F(RusamiTest, ActionsRecodeThePartners)
{
    struct Case {
        const char* name;
        int32_t difficulty;
        int32_t action;
        int32_t at;
        int32_t codes[8];  // by slot; [0] unused
        int32_t frames[8];
        float speed;  // -1: kept; -2: toward the ring
        int32_t sound;
        int flashes;
    };
    // The start frames spread the partners out in time. A close-in lasts 71 calls from t 0, so
    // slot 4, started at 60, has 11 left while slot 1 has all 71. The pursuit gives slots 1, 4 and
    // 7 the dragged beam from t 0, and the others keep the circling stagger of 15 (s - 1), so slot
    // 5 starts at 60. Empty braces stand for zeros, and difficulty 3 gets the chase speed of
    // normal.
    const Case cases[] = {
        {"chase E", E, RUSAMI_CHASE, 10, {0, 11, 11, 11, 11, 11, 11, 11}, {0, 0, 20, 40, 60, 10, 30, 50}, 2, -1, 0},
        {"chase N", N, RUSAMI_CHASE, 10, {0, 11, 11, 11, 11, 11, 11, 11}, {0, 0, 20, 40, 60, 10, 30, 50}, 4, -1, 0},
        {"chase H", H, RUSAMI_CHASE, 10, {0, 11, 11, 11, 11, 11, 11, 11}, {0, 0, 20, 40, 60, 10, 30, 50}, 6, -1, 0},
        {"chase 3", 3, RUSAMI_CHASE, 10, {0, 11, 11, 11, 11, 11, 11, 11}, {0, 0, 20, 40, 60, 10, 30, 50}, 4, -1, 0},
        {"circling",
         N,
         RUSAMI_STAGGERED_CIRCLE,
         10,
         {0, 21, 21, 21, 21, 21, 21, 21},
         {0, 0, 15, 30, 45, 60, 75, 90},
         6,
         -1,
         0},
        {"ring", N, RUSAMI_RING, 10, {0, 31, 31, 31, 31, 31, 31, 31}, {}, -2, -1, 0},
        {"beams", N, RUSAMI_BEAMS, 60, {0, 52, 52, 52, 52, 52, 52, 52}, {0, 30, 40, 50, 60, 70, 80, 90}, 0, -1, 0},
        {"pursuit", N, RUSAMI_PURSUIT, 10, {0, 5, 21, 21, 5, 21, 21, 5}, {0, 0, 15, 30, 0, 60, 75, 0}, 6, SE_UP01, 0},
        {"spray", N, RUSAMI_SPRAY, 20, {0, 71, 71, 71, 71, 71, 71, 71}, {}, 0, SE_UP01, 1},
        {"great ring", N, RUSAMI_GREAT_RING, 10, {0, 61, 61, 61, 61, 61, 61, 61}, {}, -2, SE_UP01, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Difficulty = c.difficulty;
        ResetEffects();
        ResetFlashes();
        // She starts one frame before the change, so the first call must leave the partners alone
        // and the second must make it. Her place is moved off (400, 240) so that a ring built
        // around the centre and not around her would fail.
        ActorSlot& rusami = Rusami(c.action, c.at - 1);
        rusami.x = 420;
        rusami.y = 230;
        for (int32_t s = 1; s <= 7; ++s) {
            // Code 21 at t 33, speed 3 and heading 1 differ from what the rows expect to be
            // written, so a kept value and a new one can be told apart.
            ActorSlot& p = Partner(s, PARTNER_CIRCLE, 33);
            p.speed = 3;
            p.heading = 1;
        }
        UpdateRusami(0);
        for (int32_t s = 1; s <= 7; ++s) EXPECT_EQ(Actors[s].action, PARTNER_CIRCLE) << "not before t " << c.at;
        EXPECT_EQ(Effects[0].active, 0);
        RearmSoundEffects();
        UpdateRusami(0);
        ASSERT_EQ(Effects[0].active, 1);
        EXPECT_EQ(Effects[0].kind, EFFECT_RIVAL_BURST);
        EXPECT_EQ(Effects[0].x, 420.0f);
        if (c.sound >= 0) {
            EXPECT_TRUE(Sounded(c.sound));
        }
        int flashes = 0;
        for (const FlashSlot& f : Flashes) flashes += f.active == 1 ? 1 : 0;
        EXPECT_EQ(flashes, c.flashes);
        for (int32_t s = 1; s <= 7; ++s) {
            const ActorSlot& p = Actors[s];
            SCOPED_TRACE(s);
            EXPECT_EQ(p.action, c.codes[s]);
            EXPECT_EQ(p.actionFrame, c.frames[s]);
            // Only her routine has run, so the partner still stands where it was put and the way
            // can be measured from there. Slot 1 goes from (310, 200) to angle 0 of the ring,
            // (480, 230): about 172.6 pixels, or 3.45 a move.
            if (c.speed == -2) {
                // 50 moves to its point of the ring of 60 around her.
                const float px = static_cast<float>(420 + std::cos((s - 1) * static_cast<double>(RING_STEP)) * 60);
                const float py = static_cast<float>(230 + std::sin((s - 1) * static_cast<double>(RING_STEP)) * 60);
                const double dx = static_cast<double>(px) - p.x;
                const double dy = static_cast<double>(py) - p.y;
                EXPECT_EQ(p.heading, static_cast<float>(std::atan2(dy, dx)));
                EXPECT_EQ(p.speed, static_cast<float>(std::sqrt(dx * dx + dy * dy) * 0.02));
            } else {
                EXPECT_EQ(p.speed, c.speed);
                EXPECT_EQ(p.heading, 1.0f);
            }
        }
        EXPECT_TRUE(draws.empty());
    }
}

// Every partner code run from its start to its change on empty pools:
// calls, the next code with its t, speed and radius, the draws of the
// changing call, the moves, and what it fired by type.
TEST_F(RusamiTest, PartnerCodeChains)
{
    struct Fire {
        int32_t type;
        bool heavy;
        int count;
    };
    struct Case {
        const char* name;
        int32_t difficulty;
        int32_t slot;
        int32_t code;
        int32_t start;
        int calls;
        int32_t next;
        int32_t nextT;
        // -2 stands for a speed drawn from 2 to 6 in the changing call, where it is the first of
        // three draws.
        float nextSpeed;  // -1: kept
        float radius;
        size_t lastDraws;
        int moves;
        std::vector<Fire> fired;
    };
    // The calls include the one that changes the code, so 61 calls from t 0 means a change at t
    // 60. Moves can be fewer: the dragged beam stands still for t 1 to 9, which leaves 192 moves
    // out of 201 calls. A partner that comes back from the dragged beam, a spin or the sweep
    // starts circling at 10 times its slot number, so slot 6 starts at 60, while the charged and
    // ring beams send it back at 0.
    const Case cases[] = {
        {"fan-out 1", N, 1, 99, 0, 61, 21, 0, -1, 0, 0, 50, {}},
        {"fan-out 7", N, 7, 99, 36, 25, 21, 0, -1, 0, 0, 14, {}},
        {"circle E", E, 2, 21, 0, 181, 22, 0, -1, 0, 0, 181, {{118, true, 6}}},
        {"circle N", N, 2, 21, 0, 141, 22, 0, -1, 0, 0, 141, {{118, true, 7}}},
        {"circle H", H, 2, 21, 0, 81, 22, 0, -1, 0, 0, 81, {{118, true, 6}}},
        {"circle, difficulty 3", 3, 2, 21, 0, 141, 22, 0, -1, 0, 0, 141, {{118, true, 7}}},
        {"aim N", N, 2, 22, 0, 51, 21, 0, 6, 0, 0, 0, {{118, false, 1}}},
        {"aim H", H, 2, 22, 0, 31, 21, 0, 6, 0, 0, 0, {{118, false, 1}}},
        {"close in", N, 3, 11, 0, 71, 12, 0, -1, 0, 0, 71, {}},
        {"first round", N, 3, 12, 0, 51, 13, 0, 5, 0, 0, 0, {{118, false, 1}}},
        {"last round", N, 3, 16, 0, 51, 21, 0, 5, 0, 0, 0, {{118, false, 1}}},
        {"dragged beam", N, 4, 5, 0, 201, 21, 40, -1, 0, 0, 192, {}},
        {"to the ring", N, 2, 31, 0, 51, 32, 0, -1, 40, 0, 51, {}},
        {"to the great ring, 1", N, 1, 61, 0, 51, 63, 0, -1, 40, 0, 51, {}},
        {"to the great ring, 2", N, 2, 61, 0, 51, 62, 0, -1, 40, 0, 51, {}},
        {"spin, 1", N, 1, 32, 0, 161, 21, 10, -2, 0, 3, 0, {{119, false, 35}}},
        {"spin, 2", N, 2, 32, 0, 161, 21, 20, -2, 0, 3, 0, {{118, true, 23}}},
        {"spin, 6 H", H, 6, 32, 0, 161, 21, 60, -2, 0, 3, 0, {{119, false, 69}}},
        {"long spin", N, 2, 62, 0, 501, 21, 20, -2, 0, 3, 0, {{118, true, 55}, {119, false, 55}}},
        {"sweep", N, 3, 63, 0, 501, 21, 30, -2, 0, 3, 0, {}},
        {"charged beam", N, 5, 52, 30, 171, 21, 0, 6, 0, 2, 0, {}},
        {"spray E", E, 5, 71, 0, 200, 72, 0, -1, 0, 0, 0, {{118, true, 18}}},
        {"spray N", N, 5, 71, 0, 200, 72, 0, -1, 0, 0, 0, {{118, true, 32}}},
        {"spray H", H, 5, 71, 0, 200, 72, 0, -1, 0, 0, 0, {{118, true, 37}}},
        {"spray, difficulty -1", -1, 5, 71, 0, 200, 72, 0, -1, 0, 0, 0, {{118, true, 32}}},
        {"ring beam E", E, 5, 72, 0, 101, 21, 0, 6, 0, 2, 0, {{118, false, 12}}},
        {"ring beam H", H, 5, 72, 0, 101, 21, 0, 6, 0, 2, 0, {{118, false, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetShots();
        ResetHeavyShots();
        ResetParticles();
        ResetBeams();
        Difficulty = c.difficulty;
        Rusami(RUSAMI_GLIDE, 5);
        ActorSlot& p = Partner(c.slot, c.code, c.start);
        p.speed = 1;
        p.heading = 0.3f;
        // In the fight these three codes are entered with the radius already at 40, set when the
        // partner reached the ring. Starting them with 40 makes the check for 0 afterwards prove
        // that their end clears it.
        p.hitShape.radius = c.code == 32 || c.code == 62 || c.code == 63 ? 40 : 0;
        PlayerState.x = 320;
        PlayerState.y = 470;
        int calls = 0;
        int moves = 0;
        // The longest row takes 501 calls. The limit turns a code that never ends into a failed
        // count and not a hung test.
        while (p.action == c.code && calls < 1000) {
            // Beams are registered anew by each call, so the list is emptied first. Otherwise a
            // row of hundreds of calls could run into a full list and take another path.
            ClearBeams();
            const float x = p.x;
            const float y = p.y;
            // Cleared before each call, so that after the loop the log holds the draws of the
            // changing call alone.
            draws.clear();
            UpdateRusamiPartner(c.slot);
            moves += p.x != x || p.y != y ? 1 : 0;
            calls += 1;
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(p.action, c.next);
        EXPECT_EQ(p.actionFrame, c.nextT);
        if (c.nextSpeed >= 0) {
            EXPECT_EQ(p.speed, c.nextSpeed);
        }
        if (c.nextSpeed == -2) {
            ASSERT_EQ(draws.size(), 3u);
            EXPECT_EQ(draws[0].min, 2.0);
            EXPECT_EQ(draws[0].max, 6.0);
            EXPECT_EQ(p.speed, static_cast<float>(draws[0].result));
        }
        EXPECT_EQ(p.hitShape.radius, c.radius);
        // The last two draws are the x and y of a random point on the field, and the heading aims
        // there from the partner. Its place after the call can be used because the rows with these
        // draws do not move at all.
        if (c.lastDraws >= 2) {
            ASSERT_GE(draws.size(), 2u);
            const RandomDrawRecord& dx = draws[draws.size() - 2];
            const RandomDrawRecord& dy = draws[draws.size() - 1];
            EXPECT_EQ(dx.max, 640.0);
            EXPECT_EQ(dy.max, 480.0);
            EXPECT_EQ(p.heading, static_cast<float>(std::atan2(dy.result - p.y, dx.result - p.x)));
        }
        EXPECT_EQ(draws.size(), c.lastDraws);
        EXPECT_EQ(moves, c.moves);
        int types = 0;
        for (const Fire& f : c.fired) {
            EXPECT_EQ(f.heavy ? CountHeavyShots(f.type) : CountShots(f.type), f.count) << f.type;
            types += f.count;
        }
        // The total is compared as well, so a shot of a type that the row does not list fails even
        // when each listed count is right.
        EXPECT_EQ(CountShots() + CountHeavyShots(), types) << "nothing else is fired";
    }
}

// Code 71 ends once t reaches 200, from any t: a partner set into it late
// does not stay in it.
TEST_F(RusamiTest, SprayEndsOnceTReachesTwoHundred)
{
    // The count goes up before it is tested, so a call at t 199 already ends the code while one at
    // 198 does not. The larger values show that the test is for 200 or more and not for 200
    // exactly.
    for (int32_t t : {199, 200, 250, 100000}) {
        Rusami(RUSAMI_GLIDE, 5);
        ActorSlot& p = Partner(2, PARTNER_SPRAY, t);
        UpdateRusamiPartner(2);
        EXPECT_EQ(p.action, PARTNER_RING_BEAM) << t;
        EXPECT_EQ(p.actionFrame, 0) << t;
    }
    Rusami(RUSAMI_GLIDE, 5);
    ActorSlot& p = Partner(2, PARTNER_SPRAY, 198);
    UpdateRusamiPartner(2);
    EXPECT_EQ(p.action, PARTNER_SPRAY);
    // The heading turns by 0.12 and comes back by 2 pi above it.
    p.heading = 6.2f;
    UpdateRusamiPartner(2);
    // 6.2 + 0.12 = 6.32 is past a full turn and comes back as about 0.037. The sum is rounded to
    // float before the turn is taken off, and the exact comparison needs both steps.
    EXPECT_EQ(p.heading, static_cast<float>(static_cast<float>(6.2f + 0.12) - TWO_PI_F));
}

// Code 21 turns toward its ring point w(s) around her by 0.1 and fires
// backward; codes 11 to 15 toward their point 200 from the heroine.
TEST_F(RusamiTest, CirclingAndClosingIn)
{
    ActorSlot& rusami = Rusami(RUSAMI_GLIDE, 5);
    rusami.x = 420;
    rusami.y = 230;
    // t 18 is a frame on which the circling fires, so a single call shows the turn, the shot and
    // the move together.
    ActorSlot& p = Partner(3, PARTNER_CIRCLE, 18);
    p.heading = 2;
    p.speed = 6;
    // The circling counts s steps, three for slot 3, where the ring formation counts s - 1. Its
    // point here is about (366, 256), in direction 1.0 from the partner, so the heading goes from
    // 2 to 1.9.
    const float qx = static_cast<float>(420 + std::cos(3 * static_cast<double>(RING_STEP)) * 60);
    const float qy = static_cast<float>(230 + std::sin(3 * static_cast<double>(RING_STEP)) * 60);
    float heading = 2;
    TurnToward(heading, static_cast<float>(std::atan2(static_cast<double>(qy) - p.y, static_cast<double>(qx) - p.x)),
               0.1f);
    const float x = p.x;
    UpdateRusamiPartner(3);
    EXPECT_EQ(p.heading, heading);
    ASSERT_EQ(CountHeavyShots(118), 1);
    // The shot leaves opposite to the heading after the turn, but from the place before the move.
    // The order is turn, fire, move, and changing it would break this check or the next.
    EXPECT_EQ(HeavyShots[0].angle, static_cast<float>(heading + M_PI));
    EXPECT_EQ(HeavyShots[0].x, x) << "fired before the move";
    EXPECT_EQ(HeavyShots[0].owner, ACTOR_TARGET_BASE + 3);
    EXPECT_EQ(p.x, static_cast<float>(x + std::cos(static_cast<double>(heading)) * 6));

    PlayerState.x = 200;
    PlayerState.y = 300;
    ActorSlot& closer = Partner(5, PARTNER_CLOSE_IN_2, 0);
    closer.heading = -1;
    // Slot 5 closes in on about (156, 105), in direction -2.69 from (350, 200), so one call turns
    // it from -1 to -1.1. The circle is centred on the heroine and not on Rusami.
    const float cx = static_cast<float>(200 + std::cos(5 * static_cast<double>(RING_STEP)) * 200);
    const float cy = static_cast<float>(300 + std::sin(5 * static_cast<double>(RING_STEP)) * 200);
    heading = -1;
    TurnToward(heading,
               static_cast<float>(std::atan2(static_cast<double>(cy) - closer.y, static_cast<double>(cx) - closer.x)),
               0.1f);
    UpdateRusamiPartner(5);
    EXPECT_EQ(closer.heading, heading);
}

// The dragged beam 10 pixels behind it: two frames the drawn beam 204, two
// frames the hitting 205, while 10 <= t < 190; stopped at t = 1, at 8 from
// t = 10, turning after the heroine by 0.04.
TEST_F(RusamiTest, DraggedBeamAlternates)
{
    Rusami(RUSAMI_GLIDE, 5);
    ActorSlot& p = Partner(4, PARTNER_DRAGGED_BEAM, 0);
    p.speed = 6;
    std::vector<int32_t> kinds;
    for (int32_t t = 0; t <= 200; ++t) {
        ClearBeams();
        float heading = p.heading;
        // The expected turn is worked out before the call because the partner aims from the place
        // it holds before it moves.
        TurnToward(heading, AimAtPlayer(p), 0.04f);
        UpdateRusamiPartner(4);
        EXPECT_EQ(p.heading, heading) << t;
        EXPECT_EQ(p.speed, t == 0 ? 6.0f : t < 10 ? 0.0f : 8.0f) << t;
        int32_t kind = 0;
        // Where the clamp has not moved it after the registration.
        const bool inside = p.x > 0 && p.x < 640 && p.y > 0 && p.y < 480;
        for (const BeamSlot& b : Beams) {
            if (b.active != 1) continue;
            kind = b.kind;
            if (!inside) continue;
            // The offset lies behind the partner at heading 0 and is rotated by the heading after
            // the turn. The beam is measured from the moved place, so it follows without lagging a
            // frame.
            float behind[2] = {-10, 0};
            RotateVector(behind, p.heading);
            EXPECT_EQ(b.x, p.x + behind[0]);
            EXPECT_EQ(b.y, p.y + behind[1]);
            EXPECT_EQ(b.angle, p.heading);
            EXPECT_EQ(b.owner, ACTOR_TARGET_BASE + 4);
        }
        kinds.push_back(kind);
    }
    for (int32_t t = 0; t <= 200; ++t) {
        // The pairs come from halving t: 10 and 11 give 5, which is odd, so the beam starts with
        // the hitting 205, and 12 and 13 give 6 and the drawn 204. At 190 the beam is over
        // although the code runs on to 200.
        const int32_t want = t < 10 || t >= 190 ? 0 : (t / 2) % 2 == 0 ? 204 : 205;
        EXPECT_EQ(kinds[t], want) << t;
    }
    EXPECT_TRUE(draws.empty());
}

// The glow and the long beams of codes 52, 63 and 72 against a full list:
// nothing of another beam is written and no jitter is drawn; with one slot
// free, that slot gets the beam, its jitter drawn right after, 63's half
// as thick again with 203's hit half height 35, and the fade at the end.
TEST_F(RusamiTest, BeamsOnlyChangeTheSlotTheyGot)
{
    struct Case {
        int32_t code;
        int32_t t;
        int32_t kind;
        double scale;  // with r the jitter; NAN: r + the default
        float halfHeight;
        float halfWidth;
        bool jitter;
    };
    // The glow grows with t: code 52 counts from 110 by 0.025, so t 149 gives 0.975, and code 72
    // counts from 10 by a thirtieth, so t 49 gives 1.3. The long beam then follows the same pairs
    // of frames as the dragged one: 150 / 2 is odd and gives the hitting 203, 152 / 2 is even and
    // gives 202. In the fade the scale no longer follows the jitter, though the jitter is still
    // drawn, and a 203 has no hit size left, as the row at t 443 shows.
    const Case cases[] = {
        {52, 111, 201, 0.025, 0, 0, false},    {52, 149, 201, 39 * 0.025, 0, 0, false},
        {52, 150, 203, NAN, 22, 430, true},    {52, 152, 202, NAN, 0, 0, true},
        {52, 181, 202, 0.9, 0, 0, true},       {63, 0, 201, 0, 0, 0, false},
        {63, 19, 201, 19 * 0.05, 0, 0, false}, {63, 20, 202, NAN, 0, 0, true},
        {63, 22, 203, NAN, 35, 430, true},     {63, 443, 203, 0.7, 0, 0, true},
        {72, 11, 201, 1 / 30.0, 0, 0, false},  {72, 49, 201, 39 / 30.0, 0, 0, false},
        {72, 54, 203, NAN, 22, 430, true},     {72, 89, 202, 0.1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " t " << c.t);
        for (int free : {0, 1}) {
            Rusami(RUSAMI_GLIDE, 5);
            ActorSlot& p = Partner(6, c.code, c.t);
            p.heading = 0.4f;
            // With the shot and particle pools full as well, the outcome to compare is the beam
            // list and the jitter's draw.
            FillShotPools();
            for (ParticleSlot& s : Particles) s.active = 1;
            FillBeams();
            // The free slot is neither the first nor the last, so the code has to use the index it
            // was given and not a fixed one.
            if (free == 1) Beams[17].active = 0;
            draws.clear();
            UpdateRusamiPartner(6);
            for (int i = 0; i < BEAM_COUNT; ++i) {
                if (free == 1 && i == 17) continue;
                EXPECT_EQ(Beams[i].kind, 999) << i;
                EXPECT_EQ(Beams[i].drawScale, 7.0f) << i;
                EXPECT_EQ(Beams[i].hitShape.halfHeight, 2.0f) << i;
            }
            // Without a slot there must be no draw either, since an extra one would shift the
            // random sequence for all that comes later.
            const size_t jitterDraws = c.jitter && free == 1 ? 1 : 0;
            ASSERT_EQ(draws.size(), jitterDraws) << "free " << free;
            if (free == 0) continue;
            const BeamSlot& b = Beams[17];
            EXPECT_EQ(b.kind, c.kind);
            EXPECT_EQ(b.owner, ACTOR_TARGET_BASE + 6);
            if (c.jitter) {
                EXPECT_EQ(draws[0].min, static_cast<double>(-0.2f));
                // The limits are floats widened to double, and -0.2f is not exactly -0.2, so the
                // expected value is widened in the same way.
                EXPECT_EQ(draws[0].max, static_cast<double>(0.2f));
                const double r = draws[0].result;
                // With a jitter of 0.1 the beam of code 63 is drawn at 1.6 and the other two at
                // 1.1.
                const double bonus = c.code == 63 ? r + 0.5 : r;
                const float want = std::isnan(c.scale) ? static_cast<float>(1.0f + bonus) : static_cast<float>(c.scale);
                EXPECT_EQ(b.drawScale, want);
                // Along the heading it held (63 turns after its beam).
                float ahead[2] = {460, 0};
                // The beam is placed by its middle, 460 pixels ahead. With a half width of 430 its
                // hit box runs from 30 to 890 pixels in front of the partner.
                RotateVector(ahead, 0.4f);
                EXPECT_EQ(b.x, p.x + ahead[0]);
                EXPECT_EQ(b.angle, 0.4f);
            } else {
                // The glow sits on the partner itself and keeps angle 0, although the partner's
                // heading is 0.4.
                EXPECT_EQ(b.drawScale, static_cast<float>(c.scale));
                EXPECT_EQ(b.x, p.x);
                EXPECT_EQ(b.angle, 0.0f);
            }
            EXPECT_EQ(b.hitShape.halfHeight, c.halfHeight);
            EXPECT_EQ(b.hitShape.halfWidth, c.halfWidth);
        }
    }
}

// In the real hit pass: a heroine shot on a partner vanishes without
// damage while it holds a formation (32, 62, 63, radius 40 from the end of
// 31 and 61) and passes through it in 21 and 22; a heroine beam passes
// through it in every code.
TEST_F(RusamiTest, PartnersInTheHitPass)
{
    struct Case {
        const char* name;
        int32_t slot;
        int32_t code;
        int32_t t;
        int32_t then;  // the code after the call
        bool stops;
    };
    // Each t is the last frame of its code, so one call makes the change and the pass then meets
    // the partner just as the change left it. Slot 1 would take code 63 after 61, so slots 2 and 3
    // are used here to cover both.
    const Case cases[] = {
        {"32 after 31", 2, 31, 50, 32, true},   {"62 after 61", 2, 61, 50, 62, true},
        {"63 after 61", 3, 61, 50, 63, true},   {"21 after 32", 2, 32, 160, 21, false},
        {"22 after 21", 2, 21, 140, 22, false}, {"21 after 62", 2, 62, 500, 21, false},
    };
    PlayerState.active = 1;
    PlayerState.x = 40;
    PlayerState.y = 40;
    for (const Case& c : cases) {
        for (bool beam : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (beam ? " beam" : " shot"));
            ResetShots();
            ResetHeavyShots();
            ResetBeams();
            ResetEffects();
            ResetActors();
            Rusami(RUSAMI_GLIDE, 5);
            ActorSlot& p = Partner(c.slot, c.code, c.t);
            p.x = 300;
            p.y = 300;
            p.speed = 0;
            // The arriving codes start at 0 and have to raise the radius themselves, and the spins
            // start at 40 and have to drop it. The case checks the routine's writes and not the
            // values set here.
            p.hitShape.radius = c.code == 32 || c.code == 62 ? 40 : 0;
            UpdateRusamiPartner(c.slot);
            ASSERT_EQ(p.action, c.then);
            p.x = 300;
            p.y = 300;
            // Whatever the partner fired in its call is removed, so that the heroine's shot or
            // beam is the only one in the pass.
            ClearBeams();
            ResetShots();
            ResetHeavyShots();
            int32_t hit = -1;
            if (beam) {
                hit = RegisterBeam(BEAM_GREAT_CUT, 320, 300, 0, -1);
            } else {
                hit = SpawnShot(SHOT_BEAM_RIFLE, 320, 300, 0, -1, 0, -1);
            }
            // The result is used as an index below, and a failed spawn would make it negative, so
            // the case must stop here.
            ASSERT_GE(hit, 0);
            ResolveStageHits();
            // The hit points stay whole in every row, even where the shot is used up: the radius
            // makes a shield and not a target.
            EXPECT_EQ(p.hp, 2000);
            EXPECT_EQ(p.active, 1);
            if (beam) {
                EXPECT_EQ(Beams[hit].active, 1);
            } else {
                EXPECT_EQ(Shots[hit].active, c.stops ? 0 : 1);
            }
        }
    }
}

// Her picture depends on the action, on its t, on her heading and on two clocks: the entry
// alternates its cells by the stage's frame, the glides by her own life frame. Each row sets all
// of them, so reading the wrong clock picks the wrong cell.
TEST_F(RusamiTest, DrawingRusami)
{
    const float HALF_PI = PI_F / 2;
    struct Case {
        const char* name;
        int32_t action;
        int32_t t;
        float heading;
        int32_t lifeFrame;
        int32_t stageFrame;
        KitRect src;
    };
    // The cells for facing left apply to headings between pi / 2 and 3 pi / 2. The float nearest
    // pi / 2 is slightly larger than the exact value and must still count as not left, so the
    // comparison has to be made against the float limit. The next float above it is the first that
    // faces left.
    const Case cases[] = {
        {"entry, frame 3", ACTION_FLY_IN, 5, 0, 0, 3, {0, 60, 59, 119}},
        {"entry, frame 4", ACTION_FLY_IN, 5, 0, 0, 4, {60, 60, 119, 119}},
        {"glide right", RUSAMI_GLIDE, 5, 0, 4, 0, {60, 60, 119, 119}},
        {"glide left", RUSAMI_GLIDE, 5, PI_F, 0, 0, {120, 60, 179, 119}},
        {"centre left, life 4", RUSAMI_TO_CENTRE, 5, 3.0f, 4, 0, {180, 60, 239, 119}},
        {"f32 pi/2", RUSAMI_GLIDE, 5, HALF_PI, 0, 0, {0, 60, 59, 119}},
        {"above pi/2", RUSAMI_GLIDE, 5, std::nextafter(HALF_PI, 4.0f), 0, 0, {120, 60, 179, 119}},
        {"f32 3 pi/2", RUSAMI_GLIDE, 5, 3 * PI_F / 2, 0, 0, {0, 60, 59, 119}},
        {"summon t 10", RUSAMI_SUMMON, 10, 0, 0, 0, {0, 180, 59, 239}},
        {"summon t 13", RUSAMI_SUMMON, 13, 0, 0, 0, {60, 180, 119, 239}},
        {"summon t 31", RUSAMI_SUMMON, 31, 0, 0, 0, {420, 180, 479, 239}},
        {"summon t 34", RUSAMI_SUMMON, 34, 0, 0, 0, {180, 180, 239, 239}},
        {"summon t 37", RUSAMI_SUMMON, 37, 0, 0, 0, {240, 180, 299, 239}},
        {"summon t 46", RUSAMI_SUMMON, 46, 0, 0, 0, {420, 180, 479, 239}},
        {"summon t 49", RUSAMI_SUMMON, 49, 0, 0, 0, {180, 180, 239, 239}},
        {"chase t 4", RUSAMI_CHASE, 4, 0, 0, 0, {60, 0, 119, 59}},
        {"chase t 5", RUSAMI_CHASE, 5, 0, 0, 0, {120, 0, 179, 59}},
        {"circling t 4", RUSAMI_STAGGERED_CIRCLE, 4, 0, 0, 0, {180, 0, 239, 59}},
        {"circling t 9", RUSAMI_STAGGERED_CIRCLE, 9, 0, 0, 0, {240, 0, 299, 59}},
        {"circling t 10", RUSAMI_STAGGERED_CIRCLE, 10, 0, 0, 0, {300, 0, 359, 59}},
        {"ring t 4", RUSAMI_RING, 4, 0, 0, 0, {0, 120, 59, 179}},
        {"beams t 5", RUSAMI_BEAMS, 5, 0, 0, 0, {120, 120, 179, 179}},
        {"pursuit t 6", RUSAMI_PURSUIT, 6, 0, 0, 0, {60, 120, 119, 179}},
        {"spray t 9", RUSAMI_SPRAY, 9, 0, 0, 0, {120, 120, 179, 179}},
        {"great ring t 300", RUSAMI_GREAT_RING, 300, 0, 0, 0, {60, 120, 119, 179}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActorSlot& rusami = Rusami(c.action, c.t);
        rusami.heading = c.heading;
        rusami.lifeFrame = c.lifeFrame;
        rusami.x = 300.75f;
        rusami.y = -10.25f;
        StageFrame = c.stageFrame;
        kit.Video().ClearLog();
        {
            // Drawing must not take random numbers, or the course of a fight would depend on
            // whether its frames are drawn.
            RandomLockScope noDraws;
            DrawRusami(0);
        }
        ASSERT_EQ(kit.Draws().size(), 1u);
        const KitDrawRecord& d = kit.Draws()[0];
        EXPECT_STREQ(d.call, "Draw");
        EXPECT_EQ(d.src, c.src);
        // Each corner is worked out in float and then cut: 300.75 - 32 = 268.75 gives 268, and
        // -10.25 - 32 = -42.25 gives -42. Rounding down would give -43, which is why her y is
        // negative here.
        EXPECT_EQ(d.dst, (KitRect{268, -42, 332, 21}));  // each corner truncated toward zero
        EXPECT_EQ(d.depth, 0.0f);
        EXPECT_EQ(d.color, 0xFFFFFFFFu);
        EXPECT_EQ(d.blend, KIT_BLEND_ALPHA);
    }
    // The braces around the two constants make every element an int32_t, as the list needs a
    // single type. Choosers, jumps and codes without a picture of their own draw nothing.
    for (int32_t code : {int32_t{ACTION_CHOOSE_START}, int32_t{ACTION_CHOOSE_2}, 0, 7, -4}) {
        Rusami(code, 0);
        kit.Video().ClearLog();
        DrawRusami(0);
        EXPECT_TRUE(kit.Draws().empty()) << code;
    }
}

TEST_F(RusamiTest, DrawingPartners)
{
    struct Case {
        int32_t code;
        int32_t t;
        int32_t k;  // -1: nothing drawn
    };
    // The cells open and close again with t. In codes 12 to 16 and 22 they follow t / 3 up to 3,
    // hold there, and from t 20 follow (29 - t) / 3, so t 23 gives 2 and t 29 gives 0. The spins
    // close from 150 at the same pace, while code 52 closes from 180 at 5 frames a cell: t 185
    // gives 2. Code 63 draws no partner at all.
    const Case cases[] = {
        {11, 5, 0},   {13, 5, 0},   {15, 5, 0},   {21, 500, 0}, {31, 5, 0},   {61, 5, 0},   {99, 40, 0},
        {12, 0, 0},   {12, 9, 3},   {14, 8, 2},   {16, 19, 3},  {22, 20, 3},  {22, 23, 2},  {22, 29, 0},
        {22, 30, 0},  {32, 3, 1},   {62, 149, 3}, {71, 150, 3}, {71, 153, 2}, {32, 159, 0}, {62, 160, 0},
        {52, 109, 0}, {52, 110, 0}, {52, 129, 1}, {72, 149, 3}, {52, 179, 3}, {52, 180, 3}, {52, 185, 2},
        {52, 199, 0}, {72, 300, 0}, {63, 5, -1},  {0, 0, -1},   {100, 0, -1}, {-2, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " t " << c.t);
        ActorSlot& p = Partner(2, c.code, c.t);
        p.heading = -1.25f;
        p.x = 100.5f;
        p.y = 50.5f;
        kit.Video().ClearLog();
        {
            RandomLockScope noDraws;
            DrawRusamiPartner(2);
        }
        if (c.k < 0) {
            EXPECT_TRUE(kit.Draws().empty());
            continue;
        }
        ASSERT_EQ(kit.Draws().size(), 1u);
        const KitDrawRecord& d = kit.Draws()[0];
        EXPECT_STREQ(d.call, "DrawRotate");
        EXPECT_EQ(d.src, (KitRect{60 * c.k, 240, 60 * c.k + 59, 299}));
        // The cell of 60 pixels is drawn into a square of 44 around the partner: 100.5 - 22 = 78.5
        // is cut to 78, and 50.5 + 22 = 72.5 to 72.
        EXPECT_EQ(d.dst, (KitRect{78, 28, 122, 72}));
        EXPECT_EQ(d.angle, RadianToAngle(-1.25f)) << "no + pi";
        EXPECT_EQ(d.blend, KIT_BLEND_ALPHA);
    }
    // Code 5: its own cell twice, the second additive and shifted.
    ActorSlot& p = Partner(2, PARTNER_DRAGGED_BEAM, 50);
    p.heading = 0.5f;
    p.x = 100.5f;
    p.y = 50.5f;
    kit.Video().ClearLog();
    DrawRusamiPartner(2);
    ASSERT_EQ(kit.Draws().size(), 2u);
    EXPECT_EQ(kit.Draws()[0].src, (KitRect{240, 60, 299, 119}));
    EXPECT_EQ(kit.Draws()[0].dst, (KitRect{78, 28, 122, 72}));
    EXPECT_EQ(kit.Draws()[0].blend, KIT_BLEND_ALPHA);
    EXPECT_EQ(kit.Draws()[1].src, (KitRect{240, 60, 299, 119}));
    // The second copy lies 8 pixels to the left of the first and 8 below it, with the same size
    // and angle. It must come second, as it is added onto the picture already there.
    EXPECT_EQ(kit.Draws()[1].dst, (KitRect{70, 36, 114, 80}));
    EXPECT_EQ(kit.Draws()[1].blend, KIT_BLEND_ADD);
    EXPECT_EQ(kit.Draws()[1].angle, RadianToAngle(0.5f));
}

}  // namespace
