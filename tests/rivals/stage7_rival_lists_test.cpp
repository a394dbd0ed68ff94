// Tilia's lists, choosers, special and drawing, called directly on slot 0
// on every difficulty; the draws are read from the generator-call log.
#include "rivals/stage7_rival_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "actor_fixture.h"
#include "kit/random.h"
#include "shell/geometry.h"
#include "stage/screen_effects.h"
#include "support/random_call_log.h"
#include "support/rival_bench.h"

namespace {

// The tests also use these values as indices, into `periods` and `runs`, so they must stay 0, 1
// and 2 in this order.
constexpr int32_t kDifficulties[] = {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD};
constexpr double kTwoPi = 2 * M_PI;

// The code the remap leaves for the list's 62, and the arms per set.
int32_t CutInCode(int32_t difficulty)
{
    return difficulty == DIFFICULTY_EASY ? 60 : difficulty == DIFFICULTY_HARD ? 61 : 62;
}

int32_t ArmsPerSet(int32_t difficulty)
{
    return difficulty == DIFFICULTY_EASY ? 3 : difficulty == DIFFICULTY_HARD ? 5 : 4;
}

// Runs the routine on a zeroed actor and reads back what it wrote, giving the other tests a list
// to compare with without repeating its entries. That the routine touches nothing but the list is
// proved in the first test.
std::vector<int32_t> ListOf(void (*routine)(ActorSlot*))
{
    ActorSlot scratch{};
    routine(&scratch);
    return {std::begin(scratch.actionList), std::end(scratch.actionList)};
}

std::vector<int32_t> ListOf(const ActorSlot& actor)
{
    return {std::begin(actor.actionList), std::end(actor.actionList)};
}

// What one call of the special left: the pools are emptied before it, so
// what they hold is the call's own.
struct SpecialCall {
    // The actionFrame the call began with. In a run from t = 0 it equals the call's index, which
    // is why tests can write calls[t].
    int32_t t;
    // The beams and rings of a call are placed by the facing it started with, before the turn it
    // makes itself, so expected angles are computed from this one and not from facingAfter.
    float facingBefore;
    float facingAfter;
    std::vector<BeamSlot> beams;  // in slot order, which is registration order
    std::vector<ShotSlot> shots;
    std::vector<HeavyShotSlot> heavyShots;
    std::vector<RandomCallEntry> draws;
    int flashes;
    int bursts;  // effect 6
};

// Drives the special one call at a time without her update around it, so what is seen comes from
// TiliaSpecial, TiliaChoose or DrawTilia itself. The log lives as long as the test and is cleared
// before each measured call.
class TiliaSpecialTest : public ActorTest {
protected:
    // Tilia at list 3's entry 12 (the list's 62) or 11 (59), as her update
    // leaves her before the call.
    ActorSlot& Tilia(int32_t action, int32_t t)
    {
        ActorSlot& tilia = Actors[0];
        tilia = ActorSlot{};
        tilia.active = 1;
        tilia.type = ACTOR_TILIA;
        tilia.hp = tilia.maxHp = tilia.hpBar = 9000;
        tilia.hitMode = 1;
        tilia.targetable = 1;
        // Later expectations rest on these values: (320, 120) is the centre of arms and rings and
        // the target of the 59 glide, heading 1.25 is added to the ring angles, and lifeFrame 77
        // shows whether a call touched it.
        tilia.x = 320;
        tilia.y = 120;
        tilia.heading = 1.25f;
        tilia.speed = 3;
        tilia.lifeFrame = 77;
        SetActionListTilia3(&tilia);
        // Codes other than 59 get entry 12, even those that do not stand there; tests that depend
        // on the index for them set it afterwards.
        tilia.actionIndex = action == 59 ? 11 : 12;
        tilia.action = action;
        tilia.actionFrame = t;
        return tilia;
    }

    SpecialCall Call(int32_t code)
    {
        // Emptying the pools first makes new entries fill them from slot 0, so reading them in
        // slot order gives the order of spawning. Leftovers from the previous call would be
        // counted as this call's own.
        ClearBeams();
        ResetShots();
        ResetHeavyShots();
        ResetEffects();
        ResetFlashes();
        log.Clear();
        SpecialCall call{};
        // Read before the call, because TiliaSpecial advances actionFrame and turns facing.
        call.t = Actors[0].actionFrame;
        call.facingBefore = Actors[0].facing;
        TiliaSpecial(0, code);
        call.facingAfter = Actors[0].facing;
        for (const BeamSlot& b : Beams) {
            if (b.active == 1) call.beams.push_back(b);
        }
        for (const ShotSlot& s : Shots) {
            if (s.active == 1) call.shots.push_back(s);
        }
        for (const HeavyShotSlot& s : HeavyShots) {
            if (s.active == 1) call.heavyShots.push_back(s);
        }
        call.draws = log.Entries();
        for (const FlashSlot& f : Flashes) call.flashes += f.active != 0 ? 1 : 0;
        for (const EffectSlot& e : Effects) call.bursts += e.active != 0 && e.kind == 6 ? 1 : 0;
        return call;
    }

    // The whole cut-in special from t = 0 on the current Difficulty.
    std::vector<SpecialCall> RunCutIn()
    {
        const int32_t code = CutInCode(Difficulty);
        // Replaces whatever slot 0 held, so a test can call this after its own experiments and
        // still get a run from t = 0. The loop ends when the special moves the slot on to the next
        // list entry.
        Tilia(code, 0);
        std::vector<SpecialCall> calls;
        while (Actors[0].action == code) calls.push_back(Call(code));
        return calls;
    }

    RandomCallLog log;
};

// The expected set angles of a call: set A from facing, set B mirrored.
float SetAngle(bool setB, float facing, int32_t i, int32_t n)
{
    // Set B starts from the mirrored facing, so as facing grows the two sets turn in opposite
    // directions. With n = 4 and facing pi/2, set A lies at 90, 180, 270 and 360 degrees and set B
    // at 270, 360, 450 and 540. The sum is not wrapped back below a full turn.
    const double base = setB ? kTwoPi - facing : static_cast<double>(facing);
    return static_cast<float>(base + i * (kTwoPi / n));
}

TEST_F(TiliaSpecialTest, ListsHoldTheirEntriesAndChangeNothingElse)
{
    struct Case {
        void (*routine)(ActorSlot*);
        std::vector<int32_t> entries;
        // Starts at entry 1 because the jump leads there: entry 0 is passed once, when the list is
        // loaded, and is not part of the loop.
        std::vector<int32_t> walkFromEntry1;  // up to the jump
        int32_t jumpTo;
    };
    const Case cases[] = {
        {SetActionListTilia1,
         {1, 1, 2, 1, 100, 1, 10, 2, 1, 100, 1, 2, 35, 1, 2, 10, 100, 1, -1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
         {1, 2, 1, 100, 1, 10, 2, 1, 100, 1, 2, 35, 1, 2, 10, 100, 1},
         1},
        {SetActionListTilia2,
         {1, 55, 1, 2, 1, 101, 1, 71, 2, 1, 101, 2, 1, 45, 1, 55, 2, 1, 70, 101, 1, -1, 1, 1, 1, 1, 1, 1, 1, 0},
         {55, 1, 2, 1, 101, 1, 71, 2, 1, 101, 2, 1, 45, 1, 55, 2, 1, 70, 101, 1},
         1},
        {SetActionListTilia3,
         {1, 102, 2, 1, 82, 2, 1, 82, 2, 1, 102, 59, 62, 1, 2, 55, 1, -1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
         {102, 2, 1, 82, 2, 1, 82, 2, 1, 102, 59, 62, 1, 2, 55, 1},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jumpTo);
        ActorSlot& tilia = Tilia(2, 17);
        // A value found in none of the lists, so an entry the routine fails to write is noticed.
        for (int32_t& e : tilia.actionList) e = 77;
        tilia.actionIndex = 9;
        tilia.facing = 0.5f;
        const ActorSlot before = tilia;
        c.routine(&tilia);
        EXPECT_EQ(ListOf(tilia), c.entries);
        ActorSlot rest = tilia;
        // Putting the old list back into a copy leaves any other changed member as the sole
        // possible difference. The index, frame and facing were set to non-zero values above so
        // that a routine clearing them would show.
        std::copy(std::begin(before.actionList), std::end(before.actionList), rest.actionList);
        EXPECT_TRUE(SameActor(rest, before)) << "only the list is written";

        std::vector<int32_t> walk;
        int32_t index = 1;
        while (tilia.actionList[index] >= 0) walk.push_back(tilia.actionList[index++]);
        EXPECT_EQ(walk, c.walkFromEntry1);
        // A negative entry is a jump, and its magnitude is the index to continue at: -1 leads to
        // entry 1.
        EXPECT_EQ(-tilia.actionList[index], c.jumpTo);
    }
}

// One RandomInt(0, 300) per call, swap or not; a swap starts the new list
// at entry 0 and drops the choice.
TEST_F(TiliaSpecialTest, ChoosersDrawOnceAndSwapAtTheirGates)
{
    struct Case {
        int32_t code;
        int32_t hp;
        int list;  // the list loaded, 0 none
    };
    // The rows sit on both sides of each gate: 100 swaps at 6000 hit points or fewer, 101 at 3000
    // or fewer, and 102 at none. The row with 2999 shows that 100 still loads list 2 and does not
    // skip ahead to list 3.
    const Case cases[] = {
        {100, 6001, 0}, {100, 6000, 2}, {100, 2999, 2}, {101, 3001, 0},
        {101, 3000, 3}, {101, 10, 3},   {102, 1, 0},    {102, 9000, 0},
    };
    for (int32_t difficulty : kDifficulties) {
        Difficulty = difficulty;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << " chooser " << c.code << " hp " << c.hp);
            ActorSlot& tilia = Tilia(c.code, 0);
            // Each chooser where its list holds it.
            void (*const current)(ActorSlot*) = c.code == 100   ? SetActionListTilia1
                                                : c.code == 101 ? SetActionListTilia2
                                                                : SetActionListTilia3;
            current(&tilia);
            // These are the first places of the choosers in their lists: entry 4 of list 1, entry
            // 5 of list 2 and entry 1 of list 3.
            const int32_t index = c.code == 100 ? 4 : c.code == 101 ? 5 : 1;
            tilia.actionIndex = index;
            tilia.hp = c.hp;
            // Not 0, so that the reset by the chooser can be seen.
            tilia.actionFrame = 3;
            log.Clear();
            TiliaChoose(0, c.code);
            ASSERT_EQ(log.Entries().size(), 1u);
            const RandomCallEntry& draw = log.Entries()[0];
            EXPECT_EQ(draw.function, RANDOM_CALL_INT);
            EXPECT_EQ(draw.min, 0);
            EXPECT_EQ(draw.max, 300);
            EXPECT_EQ(tilia.actionFrame, 0);
            EXPECT_EQ(tilia.lifeFrame, 77) << "the tail is the update's";
            if (c.list == 0) {
                EXPECT_EQ(ListOf(tilia), ListOf(current));
                EXPECT_EQ(tilia.actionIndex, index);
                // The chosen action takes the chooser's place while the index stays on it, so the
                // list later continues with the entry after the chooser. The expected branch is
                // taken from the logged result, so no seed is needed.
                EXPECT_EQ(tilia.action, draw.result >= 150 ? 26 : 25);
            } else {
                EXPECT_EQ(ListOf(tilia), ListOf(c.list == 2 ? SetActionListTilia2 : SetActionListTilia3));
                // With a swap the action is the new list's entry 0, which is 1 in both lists,
                // whatever the draw gave.
                EXPECT_EQ(tilia.actionIndex, 0);
                EXPECT_EQ(tilia.action, 1);
            }
        }
    }
}

// Both sides of the draw's split, over a run of calls.
TEST_F(TiliaSpecialTest, ChoiceFollowsTheDraw)
{
    // With the two outcomes about equally likely, 40 draws showing just one of them is practically
    // impossible, so both branches are known to have run.
    bool seen[2] = {false, false};
    for (int call = 0; call < 40; ++call) {
        ActorSlot& tilia = Tilia(102, 0);
        tilia.actionIndex = 10;
        log.Clear();
        TiliaChoose(0, 102);
        ASSERT_EQ(log.Entries().size(), 1u);
        const bool high = log.Entries()[0].result >= 150;
        EXPECT_EQ(tilia.action, high ? 26 : 25);
        EXPECT_EQ(tilia.actionIndex, 10);
        seen[high ? 1 : 0] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

// 59: 201 frames toward (320, 120), the speed capped at 12, the radius 0
// from its first call into the special; no draws.
TEST_F(TiliaSpecialTest, GlideToTheTop)
{
    struct Case {
        float x;
        float y;
        float speed;
    };
    // The speed is 0.005 of the distance, so 200 frames cover it. From (540, 160) that is 223.6 *
    // 0.005 = 1.118 a frame. The third start is 3320 away, which would need 16.6.
    const Case cases[] = {
        {540, 160, static_cast<float>(0.005 * std::sqrt(220.0 * 220 + 40 * 40))},
        {100, 400, static_cast<float>(0.005 * std::sqrt(220.0 * 220 + 280 * 280))},
        {-3000, 120, 12},  // 16.6 uncapped
    };
    for (int32_t difficulty : kDifficulties) {
        Difficulty = difficulty;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << " from " << c.x << ", " << c.y);
            ActorSlot& tilia = Tilia(59, 0);
            tilia.x = c.x;
            tilia.y = c.y;
            // Set above 0 because the fixture leaves it at 0, where the check for a dropped radius
            // would pass by itself.
            tilia.hitShape.radius = 40;
            double heading = std::atan2(120.0 - c.y, 320.0 - c.x);
            // atan2 gives -pi to pi, while the heading is kept in 0 to 2 pi. From (540, 160) the
            // raw value is about -2.96 and becomes 3.32.
            if (heading < 0) heading += kTwoPi;
            int calls = 0;
            int bursts = 0;
            size_t draws = 0;
            while (tilia.action == 59) {
                // Done before each call so that Sounded(27) speaks for this call and not for an
                // earlier one.
                RearmSoundEffects();
                const SpecialCall call = Call(59);
                calls += 1;
                bursts += call.bursts;
                draws += call.draws.size();
                EXPECT_EQ(tilia.hitShape.radius, 0);
                EXPECT_FLOAT_EQ(tilia.heading, static_cast<float>(heading));
                EXPECT_FLOAT_EQ(tilia.speed, c.speed);
                EXPECT_EQ(Sounded(27), tilia.action != 59) << "only in the call that ends it";
            }
            EXPECT_EQ(calls, 201);
            // The last call is t = 200, which is no multiple of 12, so its burst comes from the
            // end of the glide and not from the regular beat.
            EXPECT_EQ(bursts, 17 + 1) << "t = 0, 12, .. 192 and the end";
            EXPECT_EQ(draws, 0u);
            EXPECT_EQ(tilia.actionIndex, 12);
            EXPECT_EQ(tilia.action, 62);
            EXPECT_EQ(tilia.actionFrame, 0);
            // The capped glide covers at most 201 * 12 = 2412 of its 3320 pixels and stops short,
            // so arrival is checked for the other starts. Those may run one step past the target,
            // up to 1.78 pixels, hence the tolerance of 2.
            if (c.speed < 12) {
                EXPECT_NEAR(tilia.x, 320, 2);
                EXPECT_NEAR(tilia.y, 120, 2);
            }
        }
    }
}

// The set-up at t = 0 and the end at t = 551: still, unhittable, turned
// down, the cut-in; the radius back at 40 with the advance.
TEST_F(TiliaSpecialTest, CutInStartAndEnd)
{
    for (int32_t difficulty : kDifficulties) {
        SCOPED_TRACE(difficulty);
        Difficulty = difficulty;
        const int32_t code = CutInCode(difficulty);
        ActorSlot& tilia = Tilia(code, 0);
        // Different from pi/2, so the check below proves that t = 0 sets the facing.
        tilia.facing = 2;
        ResetCutIns();
        const SpecialCall first = Call(code);
        EXPECT_EQ(tilia.speed, 0);
        EXPECT_EQ(tilia.hitShape.radius, 0);
        EXPECT_EQ(tilia.facing, PI_F / 2) << "no turn before t = 50";
        EXPECT_EQ(CutIns[CUT_IN_RIVAL].active, 1);
        EXPECT_EQ(CutIns[CUT_IN_RIVAL].x, 320);
        EXPECT_EQ(CutIns[CUT_IN_RIVAL].y, 350);
        EXPECT_EQ(CutIns[CUT_IN_RIVAL].angle, PI_F / 2);
        EXPECT_EQ(first.flashes, 1);
        EXPECT_EQ(first.bursts, 1);
        // RunCutIn places her at the same point again, so these still serve to show that the
        // entire special leaves her where she stood.
        const float x = tilia.x;
        const float y = tilia.y;

        const std::vector<SpecialCall> calls = RunCutIn();
        // One call for each t from 0 to 551, the last of which performs the advance.
        ASSERT_EQ(calls.size(), 552u);
        EXPECT_EQ(tilia.hitShape.radius, 40);
        EXPECT_EQ(tilia.actionIndex, 13);
        EXPECT_EQ(tilia.action, 1);
        EXPECT_EQ(tilia.actionFrame, 0);
        EXPECT_EQ(tilia.x, x);
        EXPECT_EQ(tilia.y, y);
        for (const SpecialCall& call : calls) {
            SCOPED_TRACE(call.t);
            // The upper bound matters: flashes come at 0, 50, .. 500, and t = 550 would be another
            // multiple of 50 within the run. The bursts need no such bound, as their last beat is
            // t = 540.
            EXPECT_EQ(call.flashes, call.t % 50 == 0 && call.t < 501 ? 1 : 0);
            EXPECT_EQ(call.bursts, call.t % 12 == 0 ? 1 : 0);
        }
    }
}

// At t = 50 (phase 1 only, m = 50): set A's arms of kind 421 with sparks
// 412, then set B's of kind 422 with sparks 414, each arm followed by its
// spark, at facing pi/2 + i 2pi/n and its mirror; the arms at full size.
TEST_F(TiliaSpecialTest, ArmAnglesOfBothSetsAtT50)
{
    for (int32_t difficulty : kDifficulties) {
        SCOPED_TRACE(difficulty);
        Difficulty = difficulty;
        const int32_t n = ArmsPerSet(difficulty);
        const int32_t code = CutInCode(difficulty);
        ActorSlot& tilia = Tilia(code, 0);
        // Runs t = 0 to 49 to bring the facing and frame to where the real special has them. Call
        // empties the pools each time, so nothing of these 50 calls remains in the one examined.
        for (int t = 0; t < 50; ++t) Call(code);
        const SpecialCall call = Call(code);
        ASSERT_EQ(call.t, 50);
        EXPECT_EQ(call.facingBefore, PI_F / 2);
        // Two sets of n arms, each arm with its spark: 12 beams on EASY, 16 on NORMAL and 20 on
        // HARD.
        ASSERT_EQ(call.beams.size(), static_cast<size_t>(4 * n));
        // A lower bound, because the random shots may draw their angles after the sparks' lifts at
        // this t.
        ASSERT_GE(call.draws.size(), static_cast<size_t>(2 * n));
        for (int set = 0; set < 2; ++set) {
            for (int32_t i = 0; i < n; ++i) {
                SCOPED_TRACE(testing::Message() << "set " << set << " arm " << i);
                const float a = SetAngle(set == 1, PI_F / 2, i, n);
                // Arm and spark alternate, and set B follows the complete set A. With n = 4, arm 2
                // of set B is beam 2 * (4 + 2) = 12 and its spark is beam 13.
                const BeamSlot& arm = call.beams[2 * (set * n + i)];
                const BeamSlot& spark = call.beams[2 * (set * n + i) + 1];
                EXPECT_EQ(arm.kind, set == 0 ? 421 : 422);
                EXPECT_EQ(spark.kind, set == 0 ? 412 : 414);
                EXPECT_FLOAT_EQ(arm.angle, a);
                EXPECT_FLOAT_EQ(spark.angle, a);
                // The centre lies 350 out and the half width is 350 as well, so an arm reaches
                // from her own centre to 700 pixels away.
                EXPECT_NEAR(arm.x, 320 + 350 * std::cos(a), 1e-3);
                EXPECT_NEAR(arm.y, 120 + 350 * std::sin(a), 1e-3);
                EXPECT_NEAR(spark.x, 320 + 50 * std::cos(a), 1e-3);
                EXPECT_NEAR(spark.y, 120 + 50 * std::sin(a), 1e-3);
                EXPECT_EQ(arm.owner, ACTOR_TARGET_BASE);
                EXPECT_EQ(arm.drawScale, 1);
                EXPECT_EQ(arm.hitShape.halfWidth, 350);
                EXPECT_EQ(arm.hitShape.halfHeight, 25);
                // The lifts are drawn in the order of the arms, one each, so the draw's index is
                // the arm's number across both sets. The spark is scaled by 1 plus its lift,
                // between 1.5 and 2.
                const RandomCallEntry& lift = call.draws[set * n + i];
                EXPECT_EQ(lift.function, RANDOM_CALL_FLOAT);
                EXPECT_EQ(lift.min, 0.5);
                EXPECT_EQ(lift.max, 1.0);
                EXPECT_FLOAT_EQ(spark.drawScale, static_cast<float>(1 + lift.result));
            }
        }
        // Set A's first arm points down, set B's up.
        EXPECT_NEAR(std::sin(call.beams[0].angle), 1, 1e-6);
        EXPECT_NEAR(std::sin(call.beams[2 * n].angle), -1, 1e-6);
        EXPECT_EQ(tilia.facing, call.facingAfter);
    }
}

// Every call's beams and draws: while t < 50 the sets only grow; then each
// live phase registers 2n arms and 2n sparks, one lift per spark, then the
// random shots' angles. In the overlaps both phases register, so every
// arm angle carries a 421 and a 422; the scale follows each phase's m.
TEST_F(TiliaSpecialTest, PhasesBeamsAndDrawsOfEveryCall)
{
    struct Periods {
        int32_t shot402;
        int32_t shot401;
    };
    // Indexed by Difficulty: EASY, NORMAL, HARD. A period of 3 means one shot of that kind at each
    // t divisible by 3.
    const Periods periods[] = {{4, 4}, {3, 2}, {2, 2}};
    for (int32_t difficulty : kDifficulties) {
        SCOPED_TRACE(difficulty);
        Difficulty = difficulty;
        const int32_t n = ArmsPerSet(difficulty);
        const Periods p = periods[difficulty];
        const std::vector<SpecialCall> calls = RunCutIn();
        ASSERT_EQ(calls.size(), 552u);
        int overlaps = 0;
        for (const SpecialCall& call : calls) {
            SCOPED_TRACE(call.t);
            const int32_t t = call.t;
            std::vector<std::pair<double, double>> ranges;
            std::vector<std::pair<int32_t, int32_t>> phases;  // (m, exchanged)
            if (t >= 50) {
                // Both phases repeat every 200 frames and live for 120, the second running 100
                // frames out of step. At t = 110 the first is at m = 110 and shrinking while the
                // second is at m = 10 and growing; at t = 150 only the second is live, with m =
                // 50.
                if (t % 200 < 120 && t < 520) phases.push_back({t % 200, 0});
                // This phase stops 100 frames before the other. Without the bound at 420 it would
                // start again at t = 500 and make a fifth overlap with the last frames of the
                // first.
                if ((t + 100) % 200 < 120 && t < 420) phases.push_back({(t + 100) % 200, 1});
                // The lifts of all live phases come before the random shots' draws, so the
                // expected ranges have to be pushed in this order.
                for (size_t k = 0; k < 2 * n * phases.size(); ++k) ranges.push_back({0.5, 1.0});
                if (t < 500 && t % p.shot402 == 0) ranges.push_back({0, TWO_PI_F});
                if (t < 500 && t % p.shot401 == 0) ranges.push_back({0, TWO_PI_F});
            }
            ASSERT_EQ(call.draws.size(), ranges.size());
            for (size_t k = 0; k < ranges.size(); ++k) {
                EXPECT_EQ(call.draws[k].function, RANDOM_CALL_FLOAT);
                EXPECT_EQ(call.draws[k].min, ranges[k].first);
                EXPECT_EQ(call.draws[k].max, ranges[k].second);
            }
            if (t < 50) {
                ASSERT_EQ(call.beams.size(), static_cast<size_t>(2 * n));
                for (size_t b = 0; b < call.beams.size(); ++b) {
                    const bool setB = b >= static_cast<size_t>(n);
                    EXPECT_EQ(call.beams[b].kind, setB ? 422 : 421);
                    // b % n is the arm's number within its set, as the growing sets come without
                    // sparks: n beams of set A, then n of set B.
                    EXPECT_FLOAT_EQ(call.beams[b].angle, SetAngle(setB, PI_F / 2, b % n, n));
                    EXPECT_FLOAT_EQ(call.beams[b].drawScale, static_cast<float>(t * 0.02));
                    // With a zero shape a growing arm cannot hit. Its scale rises by 0.02 a frame,
                    // from 0 to 0.98 at t = 49, and reaches full size with the first phase at t =
                    // 50.
                    EXPECT_EQ(call.beams[b].hitShape.halfWidth, 0);
                    EXPECT_EQ(call.beams[b].hitShape.halfHeight, 0);
                }
                EXPECT_EQ(call.facingAfter, PI_F / 2) << "set at t = 0, still until t = 50";
                continue;
            }
            // From t = 520 on no phase is live, and this then requires that no beam at all is
            // registered until the end.
            ASSERT_EQ(call.beams.size(), 4 * n * phases.size());
            overlaps += phases.size() == 2 ? 1 : 0;
            // The spark's picture changes every two frames: t = 50 gives 25 % 2 = 1, kinds 412 and
            // 414, and t = 52 gives 0, kinds 411 and 413.
            const int32_t flip = (t / 2) % 2;
            for (size_t ph = 0; ph < phases.size(); ++ph) {
                const auto [m, exchanged] = phases[ph];
                // An arm hits at full size alone, m from 20 to 100 inclusive. Growing at m = 10 it
                // has scale 0.5, shrinking at m = 110 again 0.5, and in its last frame, m = 119,
                // 0.05.
                const bool small = m < 20 || m > 100;
                const float scale = m < 20    ? static_cast<float>(m * 0.05)
                                    : m > 100 ? static_cast<float>(1 - (m - 100) * 0.05)
                                              : 1.0f;
                for (int set = 0; set < 2; ++set) {
                    // The second phase exchanges the kinds of the sets: there set A carries 422
                    // and set B 421. This is what puts both kinds on one angle while the phases
                    // overlap.
                    const bool guardable = (set == 0) != (exchanged == 1);
                    for (int32_t i = 0; i < n; ++i) {
                        // Each phase writes a block of 4n beams, the first phase's block in front
                        // when both are live. For n = 4, arm 2 of set B in the second block is at
                        // 16 + 12 = 28.
                        const size_t at = 4 * n * ph + 2 * (set * n + i);
                        const BeamSlot& arm = call.beams[at];
                        const BeamSlot& spark = call.beams[at + 1];
                        const float a = SetAngle(set == 1, call.facingBefore, i, n);
                        EXPECT_EQ(arm.kind, guardable ? 421 : 422);
                        EXPECT_EQ(spark.kind, (guardable ? 411 : 413) + flip);
                        EXPECT_FLOAT_EQ(arm.angle, a);
                        EXPECT_FLOAT_EQ(spark.angle, a);
                        EXPECT_FLOAT_EQ(arm.drawScale, scale);
                        EXPECT_EQ(arm.hitShape.halfWidth, small ? 0 : 350);
                        EXPECT_EQ(arm.hitShape.halfHeight, small ? 0 : 25);
                        EXPECT_EQ(spark.hitShape.halfWidth, 0) << "sparks never hit";
                    }
                }
            }
        }
        // 100..119, 200..219, 300..319, 400..419.
        EXPECT_EQ(overlaps, 80);
    }
}

// The overlap frames named in a table: each angle of both sets carries a
// 421 and a 422, one from each phase.
TEST_F(TiliaSpecialTest, OverlapsCarryTwoBeamsPerAngle)
{
    struct Case {
        int32_t t;
        bool overlap;
    };
    // Pairs of neighbouring frames at the edges of the overlaps, and 519, the last frame with any
    // beams.
    const Case cases[] = {{99, false}, {100, true}, {119, true},  {120, false}, {199, false},
                          {200, true}, {219, true}, {220, false}, {300, true},  {319, true},
                          {400, true}, {419, true}, {420, false}, {519, false}};
    for (int32_t difficulty : kDifficulties) {
        Difficulty = difficulty;
        const int32_t n = ArmsPerSet(difficulty);
        const std::vector<SpecialCall> calls = RunCutIn();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << " t " << c.t);
            const SpecialCall& call = calls[c.t];
            for (int set = 0; set < 2; ++set) {
                for (int32_t i = 0; i < n; ++i) {
                    const float a = SetAngle(set == 1, call.facingBefore, i, n);
                    int kinds421 = 0;
                    int kinds422 = 0;
                    // A step of 4n goes from an arm to the same arm in the next phase's block.
                    // With n = 4, arm 1 of set A is beam 2 and, in an overlap, beam 18 too.
                    for (size_t b = 2 * (set * n + i); b < call.beams.size(); b += 4 * n) {
                        EXPECT_FLOAT_EQ(call.beams[b].angle, a);
                        kinds421 += call.beams[b].kind == 421 ? 1 : 0;
                        kinds422 += call.beams[b].kind == 422 ? 1 : 0;
                    }
                    if (c.overlap) {
                        EXPECT_EQ(kinds421, 1);
                        EXPECT_EQ(kinds422, 1);
                    } else {
                        EXPECT_EQ(kinds421 + kinds422, 1);
                    }
                }
            }
            EXPECT_EQ(call.beams.size(), static_cast<size_t>((c.overlap ? 8 : 4) * n));
        }
    }
}

// Rings of 64 at facing + the glide's heading on the ring frames, heavy
// where (i div 2) mod M = 0; nothing else spawns 442.
TEST_F(TiliaSpecialTest, RingFramesAndHeavyMembers)
{
    struct Case {
        int32_t difficulty;
        std::vector<int32_t> frames;
        // The integer division makes heavy members come in pairs. With 8, i = 0, 1, 16, 17, 32,
        // 33, 48 and 49 are heavy: 8 of the 64, against 4 on EASY and 16 on HARD.
        int32_t heavyEvery;
    };
    const Case cases[] = {
        {DIFFICULTY_EASY, {240, 360, 480}, 16},
        {DIFFICULTY_NORMAL, {240, 320, 400, 480}, 8},
        {DIFFICULTY_HARD, {240, 320, 400, 480}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Difficulty = c.difficulty;
        const std::vector<SpecialCall> calls = RunCutIn();
        std::vector<int32_t> ringFrames;
        for (const SpecialCall& call : calls) {
            SCOPED_TRACE(call.t);
            std::vector<ShotSlot> energy;
            for (const ShotSlot& s : call.shots) {
                // The random shots share this pool and can be fired in the same call, so the
                // ring's members are picked out by type.
                if (s.type == 442) energy.push_back(s);
            }
            // Either kind alone is enough to count the frame as a ring frame, so a ring at an
            // unexpected time or one lacking its heavy members is caught and not skipped.
            if (call.heavyShots.empty() && energy.empty()) continue;
            ringFrames.push_back(call.t);
            std::vector<int32_t> heavyMembers;
            std::vector<int32_t> energyMembers;
            for (int32_t i = 0; i < 64; ++i) ((i / 2) % c.heavyEvery == 0 ? heavyMembers : energyMembers).push_back(i);
            ASSERT_EQ(call.heavyShots.size(), heavyMembers.size());
            ASSERT_EQ(energy.size(), energyMembers.size());
            const auto angleOf = [&call](int32_t i) {
                // 1.25 is the heading the fixture gives her, which the special leaves alone. The
                // sum is compared unwrapped and exceeds 2 pi for the later members.
                return static_cast<float>(i * (kTwoPi / 64) + call.facingBefore + 1.25f);
            };
            for (size_t k = 0; k < heavyMembers.size(); ++k) {
                EXPECT_EQ(call.heavyShots[k].type, 442);
                EXPECT_EQ(call.heavyShots[k].owner, ACTOR_TARGET_BASE);
                // The k-th shot in the pool is matched with the k-th member of its kind, so this
                // also checks that the ring is fired in rising i.
                EXPECT_FLOAT_EQ(call.heavyShots[k].angle, angleOf(heavyMembers[k]));
                EXPECT_EQ(call.heavyShots[k].x, 320);
                EXPECT_EQ(call.heavyShots[k].y, 120);
            }
            for (size_t k = 0; k < energyMembers.size(); ++k) {
                EXPECT_FLOAT_EQ(energy[k].angle, angleOf(energyMembers[k]));
            }
        }
        EXPECT_EQ(ringFrames, c.frames);
    }
}

// The turn of facing per call: none before t = 50, one rate on EASY and
// NORMAL, and HARD's three; facing stays within [0, 2 pi].
TEST_F(TiliaSpecialTest, FacingTurnsByDifficulty)
{
    struct Case {
        int32_t difficulty;
        int32_t t;
        double turn;
    };
    // The HARD rows sit on the last frame of one rate and the first of the next: 150 and 151, 300
    // and 301. The rows for t = 49 show that the turn has not begun.
    const Case cases[] = {
        {DIFFICULTY_EASY, 49, 0},      {DIFFICULTY_EASY, 50, 0.012},   {DIFFICULTY_EASY, 400, 0.012},
        {DIFFICULTY_NORMAL, 49, 0},    {DIFFICULTY_NORMAL, 50, 0.015}, {DIFFICULTY_NORMAL, 551, 0.015},
        {DIFFICULTY_HARD, 50, 0.015},  {DIFFICULTY_HARD, 150, 0.015},  {DIFFICULTY_HARD, 151, 0.020},
        {DIFFICULTY_HARD, 300, 0.020}, {DIFFICULTY_HARD, 301, 0.025},  {DIFFICULTY_HARD, 551, 0.025},
    };
    std::vector<SpecialCall> runs[3];
    for (int32_t difficulty : kDifficulties) {
        Difficulty = difficulty;
        runs[difficulty] = RunCutIn();
        for (const SpecialCall& call : runs[difficulty]) {
            EXPECT_GE(call.facingAfter, 0);
            EXPECT_LE(call.facingAfter, TWO_PI_F);
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " t " << c.t);
        const SpecialCall& call = runs[c.difficulty][c.t];
        double turn = static_cast<double>(call.facingAfter) - call.facingBefore;
        // When facing passes 2 pi it wraps and the difference comes out near -2 pi. From 6.280 to
        // 0.012 it is -6.268, and adding a full turn gives the real 0.015.
        if (turn < -M_PI) turn += kTwoPi;
        EXPECT_NEAR(turn, c.turn, 1e-5);
    }
}

// A full beam list: nothing is written over, and the calls draw exactly
// what they draw with a free list.
TEST_F(TiliaSpecialTest, FullBeamListSkipsTheWritesNotTheDraws)
{
    for (int32_t difficulty : kDifficulties) {
        SCOPED_TRACE(difficulty);
        Difficulty = difficulty;
        const int32_t code = CutInCode(difficulty);
        // One t for each kind of call: the sets growing, a single phase at full size, an overlap,
        // and a ring frame.
        for (int32_t t : {10, 60, 110, 240}) {
            SCOPED_TRACE(t);
            // Entering at t skips the set-up of t = 0, so facing is 0 here and not pi/2. That does
            // no harm, since both calls being compared start from the same state.
            Tilia(code, t);
            // The same seed before both calls allows the results to be compared as well as the
            // ranges, so a draw skipped or added anywhere shifts the rest and shows.
            RandomSeed(5);
            const SpecialCall free = Call(code);
            ASSERT_FALSE(free.beams.empty());

            Tilia(code, t);
            RandomSeed(5);
            // Every slot is taken and marked with 7 in the members the special writes after
            // registering a beam. Call cannot be used for this second pass because it clears the
            // beams first.
            for (BeamSlot& b : Beams) {
                b = BeamSlot{};
                b.active = 1;
                b.kind = 7;
                b.drawScale = 7;
                b.drawAlpha = 7;
                b.hitShape = HitShape{7, 7, 7};
            }
            log.Clear();
            TiliaSpecial(0, code);
            for (const BeamSlot& b : Beams) {
                EXPECT_EQ(b.kind, 7);
                EXPECT_EQ(b.drawScale, 7);
                EXPECT_EQ(b.drawAlpha, 7);
                EXPECT_EQ(b.hitShape.halfWidth, 7);
                EXPECT_EQ(b.hitShape.halfHeight, 7);
            }
            ASSERT_EQ(log.Entries().size(), free.draws.size());
            for (size_t k = 0; k < free.draws.size(); ++k) {
                EXPECT_EQ(log.Entries()[k].min, free.draws[k].min);
                EXPECT_EQ(log.Entries()[k].max, free.draws[k].max);
                EXPECT_EQ(log.Entries()[k].result, free.draws[k].result);
            }
        }
    }
}

// The drawing's cell, destination and call by action, as a table; the
// position (300.7, 200.2) truncates to whole pixels.
TEST_F(TiliaSpecialTest, DrawingCells)
{
    constexpr int32_t R = 1;  // rotated by heading + pi
    constexpr int32_t D = 0;  // plain
    struct Case {
        int32_t action;
        int32_t t;
        int32_t lifeFrame;
        float heading;
        int32_t stageFrame;
        KitRect cell;
        // The cells are 50 or 60 pixels wide but all 60 high, so only the half width varies
        // between cases and the destination's top and bottom are fixed below.
        int32_t halfWidth;
        int32_t call;
    };
    const float left = PI_F;
    const float right = 0.3f;
    const Case cases[] = {
        {1, 0, 4, left, 0, {300, 0, 349, 59}, 25, D},
        {2, 0, 2, right, 0, {350, 0, 399, 59}, 25, D},
        {55, 7, 3, -1.0f, 0, {400, 0, 449, 59}, 25, D},
        {56, 0, 0, PI_F / 2 + 0.01f, 0, {250, 0, 299, 59}, 25, D},
        {35, 99, 0, left, 0, {250, 0, 299, 59}, 25, D},
        {46, 99, 5, right, 0, {400, 0, 449, 59}, 25, D},
        {36, 100, 0, left, 0, {200, 280, 249, 339}, 25, R},
        {47, 103, 0, right, 0, {250, 280, 299, 339}, 25, R},
        {45, 406, 0, right, 0, {300, 280, 349, 339}, 25, R},
        {10, 5, 0, 0.5f, 0, {60, 220, 119, 279}, 30, R},
        {72, 30, 0, left, 0, {180, 220, 239, 279}, 30, R},
        {70, 0, 0, left, 0, {0, 220, 59, 279}, 30, R},
        {25, 37, 0, left, 0, {340, 60, 389, 119}, 25, R},
        {25, 29, 0, right, 0, {390, 60, 439, 119}, 25, R},
        {27, 7, 0, left, 0, {340, 60, 389, 119}, 25, R},
        {26, 3, 0, -2.0f, 0, {290, 60, 339, 119}, 25, R},  // left, below -pi/2: not exchanged
        {28, 50, 0, left, 0, {390, 60, 439, 119}, 25, R},
        {80, 13, 0, left, 0, {200, 280, 249, 339}, 25, R},
        {81, 40, 0, left, 0, {0, 280, 49, 339}, 25, R},
        {82, 61, 0, left, 0, {350, 280, 399, 339}, 25, R},
        {82, 64, 0, left, 0, {200, 280, 249, 339}, 25, R},
        {80, 73, 0, left, 0, {350, 280, 399, 339}, 25, R},
        {59, 4, 0, left, 0, {290, 120, 339, 179}, 25, D},
        {60, 7, 0, right, 0, {340, 120, 389, 179}, 25, D},  // plain, not exchanged
        {62, 9, 0, left, 0, {240, 120, 289, 179}, 25, D},
        {99, 0, 0, left, 13, {0, 0, 49, 59}, 25, D},
        {99, 0, 0, left, 17, {50, 0, 99, 59}, 25, D},
        {98, 30, 0, left, 0, {0, 0, 49, 59}, 25, D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "action " << c.action << " t " << c.t);
        ActorSlot& tilia = Tilia(c.action, c.t);
        tilia.x = 300.7f;
        tilia.y = 200.2f;
        tilia.lifeFrame = c.lifeFrame;
        tilia.heading = c.heading;
        // Action 99 chooses its cell by this counter, as its two rows show: 13 and 17 give
        // different cells with the same t and lifeFrame.
        StageFrame = c.stageFrame;
        const ActorSlot before = tilia;
        kit.Video().ClearLog();
        log.Clear();
        DrawTilia(0);
        ASSERT_EQ(kit.Draws().size(), 1u);
        const KitDrawRecord& d = kit.Draws()[0];
        EXPECT_EQ(d.src, c.cell);
        // The truncated edges around (300.7, 200.2): 275.7 becomes 275, 325.7 becomes 325, and
        // 170.2 and 230.2 become 170 and 230.
        KitRect dst{300 - c.halfWidth, 170, 300 + c.halfWidth, 230};
        const bool pointsRight = c.heading > -M_PI / 2 && c.heading < M_PI / 2;
        if (c.call == R) {
            EXPECT_STREQ(d.call, "DrawRotate");
            EXPECT_EQ(d.angle, RadianToAngle(static_cast<double>(c.heading) + M_PI));
            // A rotated cell is turned by heading + pi, which would leave her upside down when she
            // faces right; exchanging top and bottom flips the picture back. Plain draws are not
            // turned and so keep their edges whatever the heading.
            if (pointsRight) std::swap(dst.top, dst.bottom);
        } else {
            EXPECT_STREQ(d.call, "Draw");
        }
        EXPECT_EQ(d.dst, dst);
        EXPECT_EQ(d.color, 0xFFFFFFFFu);
        EXPECT_EQ(d.blend, 1);
        EXPECT_EQ(d.depth, 0);
        // Drawing must take nothing from the generator and leave the slot as it was, or the fight
        // would depend on how often it is drawn.
        EXPECT_TRUE(log.Entries().empty());
        EXPECT_TRUE(SameActor(tilia, before));
    }
    // Edges truncate toward zero: -14.5 is -14.
    ActorSlot& tilia = Tilia(98, 0);
    tilia.x = 10.5f;
    tilia.y = 20.5f;
    kit.Video().ClearLog();
    DrawTilia(0);
    ASSERT_EQ(kit.Draws().size(), 1u);
    // Rounding down would give -15 and -10 on the negative side. Truncation makes the rectangle 49
    // by 59 here, one pixel less each way than away from the screen's corner.
    EXPECT_EQ(kit.Draws()[0].dst, (KitRect{-14, -9, 35, 50}));
}

}  // namespace
