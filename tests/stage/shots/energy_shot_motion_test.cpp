// UpdateShots: the walk, the margins and the rules of the types.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rivals/actor_pool.h"
#include "shell/geometry.h"
#include "shot_fixture.h"
#include "stage/effects.h"
#include "stage/particles.h"
#include "stage/shots/energy_shots.h"

namespace {

// Runs UpdateShots on shots placed by hand and checks what the rule of a type does: movement,
// removal, hit shape, children, particles and use of the random generator. Spawn fills the first
// free slot with owner 5 and param -1, Update walks the whole pool a number of times, and the
// tests then read the slots directly, removed ones included. The pools, Difficulty, PlayerState,
// Actors and the generator are shared globals, so the loops reset the pools and set the difficulty
// before they spawn. Several expectations rest on the walk going through the slots in rising
// order.
class ShotMotion : public ShotTest {
protected:
    // Spawns a shot in the first free slot; a speed that is not NaN
    // replaces the row's, as callers do.
    static int32_t Spawn(int32_t type, float x, float y, float angle = 0, float speed = NAN, int32_t startAge = 0)
    {
        const int32_t slot = SpawnShot(type, x, y, angle, 5, startAge, -1);
        EXPECT_GE(slot, 0);
        // NaN stands for "keep the row's speed" because 0 and negative speeds are real inputs
        // here. The slot is tested again since a failed EXPECT does not stop the function, and -1
        // must not index the pool.
        if (slot >= 0 && !std::isnan(speed)) Shots[slot].speed = speed;
        return slot;
    }

    // One call is one frame for the whole pool, so children spawned earlier move and age along
    // with their parent.
    static void Update(int times = 1)
    {
        for (int i = 0; i < times; ++i) UpdateShots();
    }
};

// One update of a shot near a bound of its margin: on the bound is inside,
// one pixel past it is out.
struct MarginCase {
    const char* name;
    int32_t type;
    float speed;  // NaN: the row's
    int32_t startAge;
    float x, y, angle;
    float endX, endY;  // after the update
    bool removed;
};

// The number after M is how far past the 640 x 480 field a shot may go: M40 allows x from -40 to
// 680 and y from -40 to 520. Type 20 flies at 16, so from 664 it lands on 680 and stays, and from
// 665 it lands on 681 and is removed.
TEST_F(ShotMotion, MarginBounds)
{
    // A quarter turn; y grows downward, so a negative speed along it goes up. The cosine of this
    // float is about -4e-8, too small to change 320, which is why endX can be compared exactly.
    const float down = 1.57079637f;
    const MarginCase cases[] = {
        {"M40 right on", 20, NAN, 0, 664, 240, 0, 680, 240, false},
        {"M40 right past", 20, NAN, 0, 665, 240, 0, 681, 240, true},
        {"M40 left on", 20, -16, 0, -24, 240, 0, -40, 240, false},
        {"M40 left past", 20, -16, 0, -25, 240, 0, -41, 240, true},
        {"M40 bottom on", 20, NAN, 0, 320, 504, down, 320, 520, false},
        {"M40 bottom past", 20, NAN, 0, 320, 505, down, 320, 521, true},
        {"M40 top on", 20, -16, 0, 320, -24, down, 320, -40, false},
        {"M40 top past", 20, -16, 0, 320, -25, down, 320, -41, true},
        {"M50 right on", 201, 12, 0, 678, 240, 0, 690, 240, false},
        {"M50 right past", 201, 12, 0, 679, 240, 0, 691, 240, true},
        {"M60 right on (braking 16 to 15)", 441, NAN, 0, 685, 240, 0, 700, 240, false},
        {"M60 right past", 441, NAN, 0, 686, 240, 0, 701, 240, true},
        {"M80 right on", 254, NAN, 0, 704, 240, 0, 720, 240, false},
        {"M80 right past", 254, NAN, 0, 705, 240, 0, 721, 240, true},
        {"M80 bottom on", 254, NAN, 0, 320, 544, down, 320, 560, false},
        {"M80 bottom past", 254, NAN, 0, 320, 545, down, 320, 561, true},
        {"M100 right on, old", 433, NAN, 150, 739.5f, 240, 0, 740, 240, false},
        {"M100 right past, old", 433, NAN, 150, 740.5f, 240, 0, 741, 240, true},
        {"M100 right past, young", 433, NAN, 10, 741, 240, 0, 741, 240, false},
        {"M150 right on", 22, NAN, 0, 774, 240, 0, 790, 240, false},
        {"M150 right past", 22, NAN, 0, 775, 240, 0, 791, 240, true},
        {"M200 right on", 202, 20, 0, 820, 240, 0, 840, 240, false},
        {"M200 right past", 202, 20, 0, 821, 240, 0, 841, 240, true},
        {"M20 right on", 413, NAN, 0, 640, 240, 0, 660, 240, false},
        {"M20 right past", 413, NAN, 0, 641, 240, 0, 661, 240, true},
        // Tested before the step: the position the update started from.
        {"test first, on (braking 10 to 9.5)", 72, NAN, 0, 680, 240, 0, 689.5f, 240, false},
        {"test first, past", 72, NAN, 0, 681, 240, 0, 690.5f, 240, true},
        {"test first, left on", 401, -4, 0, -80, 240, 0, -83.8f, 240, false},
        {"test first, left past", 401, -4, 0, -81, 240, 0, -84.8f, 240, true},
    };
    for (const MarginCase& c : cases) {
        ResetShots();
        const int32_t slot = Spawn(c.type, c.x, c.y, c.angle, c.speed, c.startAge);
        Update();
        const ShotSlot& s = Shots[slot];
        // Position and path are checked for removed shots as well, so removal must clear the
        // active flag and leave the rest of the slot readable.
        EXPECT_EQ(s.active, c.removed ? 0 : 1) << c.name;
        EXPECT_EQ(s.x, c.endX) << c.name;
        EXPECT_EQ(s.y, c.endY) << c.name;
        // The path of the frame, kept for removed shots too.
        EXPECT_EQ(s.prevX, c.x) << c.name;
        EXPECT_EQ(s.prevY, c.y) << c.name;
        EXPECT_EQ(s.endX, s.x) << c.name;
        EXPECT_EQ(s.endY, s.y) << c.name;
    }
}

TEST_F(ShotMotion, ADelayedShotWaitsForItsStart)
{
    const int32_t slot = Spawn(SHOT_BEAM_RIFLE, 100, 200, 0, NAN, -3);
    Shots[slot].prevX = 7;  // a delayed slot is not touched but for its age
    // Reaching age 0 is still part of the wait: three updates take -3 to -2, -1 and 0, and the
    // shot first moves in the update that starts from 0.
    for (int32_t age : {-2, -1, 0}) {
        Update();
        EXPECT_EQ(Shots[slot].age, age);
        EXPECT_EQ(Shots[slot].x, 100.0f);
        EXPECT_EQ(Shots[slot].prevX, 7.0f);
    }
    Update();  // the fourth update moves it
    EXPECT_EQ(Shots[slot].age, 1);
    EXPECT_EQ(Shots[slot].x, 116.0f);
    // The marker 7 is overwritten only now, by the position the first real step began from.
    EXPECT_EQ(Shots[slot].prevX, 100.0f);
}

TEST_F(ShotMotion, TypesWithoutARuleOnlyAge)
{
    // The last value lies beyond the range of types, so the walk must cope with a type that has no
    // table row.
    for (int32_t type : {63, 300, SHOT_TYPE_LIMIT + 5}) {
        ResetShots();
        const int32_t slot = SpawnShot(type, 10, 20, 0, 0, 0, -1);
        // A speed that would show: if the shot moved, three updates would take x from 10 to 25.
        Shots[slot].speed = 5;
        Update(3);
        EXPECT_EQ(Shots[slot].age, 3) << type;
        EXPECT_EQ(Shots[slot].x, 10.0f) << type;
        EXPECT_EQ(Shots[slot].active, 1) << type;
    }
}

// The state of one shot after a number of updates.
struct LifeCase {
    const char* name;
    int32_t type;
    int32_t difficulty;
    int updates;
    bool active;
    // In the order half width, half height, radius: {16, 4, 0} is a box, {0, 0, 50} a disc, and
    // zeros mean the shape has been cleared.
    HitShape shape;
    int particles;  // active particles after the last update
};

TEST_F(ShotMotion, ShapesAndLifetimes)
{
    // The rows come in pairs around a change, counted in updates and not in age. The flame's box
    // grows by 2.5 a frame, so 20 updates give 50, and at 21 it is cleared. Type 354 ages by 2 an
    // update, so 40 updates are age 80 and 50 are age 100. A removed mine keeps its {18, 14, 0},
    // because removal does not clear the shape.
    const LifeCase cases[] = {
        {"spread at 19", SHOT_SPREAD, 1, 19, true, {16, 4, 0}, 0},
        {"spread at 20: box cleared", SHOT_SPREAD, 1, 20, true, {0, 0, 0}, 0},
        {"spread at 27", SHOT_SPREAD, 1, 27, true, {0, 0, 0}, 0},
        {"spread at 28: removed", SHOT_SPREAD, 1, 28, false, {0, 0, 0}, 0},
        {"spread bar at 10", SHOT_SPREAD_BAR, 1, 10, true, {400, 20, 0}, 0},
        {"spread bar at 11", SHOT_SPREAD_BAR, 1, 11, true, {0, 0, 0}, 0},
        {"spread bar at 21", SHOT_SPREAD_BAR, 1, 21, false, {0, 0, 0}, 0},
        {"flame at 1", SHOT_FLAME, 1, 1, true, {2.5f, 2.5f, 0}, 0},
        {"flame at 20", SHOT_FLAME, 1, 20, true, {50, 50, 0}, 0},
        {"flame at 21", SHOT_FLAME, 1, 21, true, {0, 0, 0}, 0},
        {"flame at 30", SHOT_FLAME, 1, 30, false, {0, 0, 0}, 0},
        {"rifle bar at 29", SHOT_BEAM_RIFLE_BAR, 1, 29, true, {400, 30, 0}, 0},
        {"rifle bar at 30: bursts", SHOT_BEAM_RIFLE_BAR, 1, 30, true, {0, 0, 0}, 80},
        {"rifle bar at 40", SHOT_BEAM_RIFLE_BAR, 1, 40, false, {0, 0, 0}, 80},
        {"blast at 1", SHOT_HYPER_RIFLE_BLAST, 1, 1, true, {0, 0, 0}, 0},
        {"blast at 21", SHOT_HYPER_RIFLE_BLAST, 1, 21, false, {0, 0, 0}, 0},
        {"growing ball", 58, 1, 3, true, {0, 0, 8}, 0},
        {"bar 73 at 20", 73, 1, 20, true, {0, 0, 0}, 0},
        {"bar 73 at 35", 73, 1, 35, false, {0, 0, 0}, 0},
        {"orb at 199", 116, 1, 199, true, {0, 0, 0}, 0},
        {"orb at 200", 116, 1, 200, true, {0, 0, 16}, 0},
        {"ball at 39", 120, 1, 39, true, {0, 0, 0}, 0},
        {"ball at 40", 120, 1, 40, true, {0, 0, 60}, 0},
        {"burst 151 at 20, EASY", 151, 0, 20, true, {0, 0, 50}, 0},
        {"burst 151 at 20, NORMAL", 151, 1, 20, true, {0, 0, 80}, 0},
        {"burst 151 at 20, HARD", 151, 2, 20, true, {0, 0, 80}, 0},
        {"burst 151 at 80", 151, 1, 80, true, {0, 0, 0}, 0},
        {"burst 151 at 99", 151, 1, 99, true, {0, 0, 0}, 0},
        {"burst 151 at 100", 151, 1, 100, false, {0, 0, 0}, 0},
        {"bar 153 at 49", 153, 1, 49, true, {400, 30, 0}, 0},
        {"bar 153 at 50", 153, 1, 50, true, {0, 0, 0}, 0},
        {"bar 153 at 70", 153, 1, 70, false, {0, 0, 0}, 0},
        {"burst 354 after 39", 354, 1, 39, true, {0, 0, 100}, 0},
        {"burst 354 after 40 (age 80)", 354, 1, 40, true, {0, 0, 0}, 0},
        {"burst 354 after 49", 354, 1, 49, true, {0, 0, 0}, 0},
        {"burst 354 after 50 (age 100)", 354, 1, 50, false, {0, 0, 0}, 0},
        {"mine 405 at 100", 405, 1, 100, true, {18, 14, 0}, 0},
        {"mine 405 at 101", 405, 1, 101, false, {18, 14, 0}, 3},
        {"mine 421 at 101", 421, 1, 101, false, {18, 14, 0}, 3},
        {"bar 430 at 39", 430, 1, 39, true, {0, 0, 0}, 0},
        {"bar 430 at 40", 430, 1, 40, true, {80, 12, 0}, 0},
        {"bar 433 at 20", 433, 1, 20, true, {0, 0, 0}, 0},
        {"bar 433 at 21", 433, 1, 21, true, {70, 8, 0}, 0},
        {"trail 435 at 10", 435, 1, 10, true, {70, 8, 0}, 0},
        {"trail 435 at 11", 435, 1, 11, true, {0, 0, 0}, 0},
        {"trail 435 at 21", 435, 1, 21, false, {0, 0, 0}, 0},
        {"emitter at 50", 440, 1, 50, false, {0, 0, 0}, 0},
    };
    for (const LifeCase& c : cases) {
        ResetShots();
        ResetParticles();
        // Has to be set before the updates: the radius of burst 151 is 50 on EASY and 80 on the
        // other two.
        Difficulty = c.difficulty;
        const int32_t slot = Spawn(c.type, 320, 240, 0, 0);  // resting, so that only the rule acts
        ResetParticles();                                    // the muzzle burst
        Update(c.updates);
        const ShotSlot& s = Shots[slot];
        // The type stays in the slot after removal; a different one here would mean that a child
        // had taken the slot.
        EXPECT_EQ(s.type, c.type) << c.name;
        EXPECT_EQ(s.active, c.active ? 1 : 0) << c.name;
        EXPECT_EQ(s.hitShape.halfWidth, c.shape.halfWidth) << c.name;
        EXPECT_EQ(s.hitShape.halfHeight, c.shape.halfHeight) << c.name;
        EXPECT_EQ(s.hitShape.radius, c.shape.radius) << c.name;
        EXPECT_EQ(CountParticles(), c.particles) << c.name;
    }
}

TEST_F(ShotMotion, TheRifleBarBurstsAlongItsLength)
{
    const int32_t slot = Spawn(SHOT_BEAM_RIFLE_BAR, 320, 240, 1.57079637f);
    // The thirtieth update is the one that bursts; at 29 there are no particles yet. Update does
    // not move particles, so they still lie where they were born.
    Update(30);
    ASSERT_EQ(Shots[slot].active, 1);
    ASSERT_EQ(CountParticles(), 80);
    // Pairs of smoke particles every 15 pixels from -300 to +285 along the
    // bar (pointing down here).
    for (int k = 0; k < 40; ++k) {
        for (int i = 0; i < 2; ++i) {
            // Particles take slots in order of birth, two for each of the 40 places, so pair k is
            // at 2k and 2k + 1. Their y runs from -60 at k = 0 to 525 at k = 39.
            const ParticleSlot& p = Particles[2 * k + i];
            EXPECT_GE(p.frame, 100);
            EXPECT_NEAR(p.x, 320, 1e-3) << k;
            EXPECT_NEAR(p.y, 240 - 300 + 15 * k, 1e-3) << k;
        }
    }
}

TEST_F(ShotMotion, TheStandingBarIsCrossableAlongItsLength)
{
    const int32_t slot = Spawn(153, 320, 240, 0);
    for (int update = 1; update <= 52; ++update) {
        // Set again before each update, so that a 0 afterwards can only come from that update.
        Shots[slot].ringCrossed = 1;
        Update();
        const ShotSlot& s = Shots[slot];
        // Updates 3, 6 and so on up to 48 clear the mark and stretch the frame's path over the
        // whole bar, 320 + 400 = 720 to 320 - 400 = -80. In the other updates the path is the
        // single point 320, and from 50 on the resets end together with the hit box.
        const bool reset = update < 50 && update % 3 == 0;
        EXPECT_EQ(s.ringCrossed, reset ? 0 : 1) << update;
        EXPECT_EQ(s.prevX, reset ? 720.0f : 320.0f) << update;
        EXPECT_EQ(s.endX, reset ? -80.0f : 320.0f) << update;
        EXPECT_EQ(s.endY, 240.0f) << update;
    }
}

TEST_F(ShotMotion, TheHomingBallTurnsForAbout100Frames)
{
    // Resting (a caller's speed of 0 is never braked) and facing away from
    // the heroine: it never turns all the way round.
    PlayerState.x = 100;
    PlayerState.y = 240;
    const int32_t slot = Spawn(70, 320, 240, 0, 0);
    int turned = 0;
    int lastTurn = 0;
    for (int update = 1; update <= 120; ++update) {
        const float angle = Shots[slot].angle;
        Update();
        ASSERT_EQ(Shots[slot].active, 1) << update;
        // This type ages by 2 an update, so the 100 turning frames end at age 200.
        EXPECT_EQ(Shots[slot].age, 2 * update);
        if (Shots[slot].angle != angle) {
            turned += 1;
            lastTurn = update;
        }
    }
    EXPECT_EQ(turned, 100);
    // Together with the count of 100 this shows that the turns were the first 100 updates without
    // a gap.
    EXPECT_EQ(lastTurn, 100);
    EXPECT_NEAR(Shots[slot].angle, 2.0f, 1e-4);

    // Braking from its row's 16 to 6.
    ResetShots();
    const int32_t fast = Spawn(70, 320, 240, 0);
    Update(19);
    // It loses 0.5 an update: 16 - 19 x 0.5 = 6.5. The next update reaches 6, and the four after
    // it must not go lower.
    EXPECT_EQ(Shots[fast].speed, 6.5f);
    Update(5);
    EXPECT_EQ(Shots[fast].speed, 6.0f);
}

TEST_F(ShotMotion, Type65SpeedsUpByDifficulty)
{
    struct Case {
        int32_t difficulty;
        float speed;  // NaN: the row's
        float low;
        float high;
    };
    // Each range is 0.2 wide, which leaves room for the last step to pass the limit. The third row
    // has no width because the shot is already faster than its limit of 3 and keeps its 4.
    const Case cases[] = {
        {DIFFICULTY_EASY, NAN, 6, 6.2f},
        {DIFFICULTY_NORMAL, NAN, 8, 8.2f},
        {DIFFICULTY_HARD, NAN, 4, 4},  // braked to 4 by the spiral: 3 and not more
        {DIFFICULTY_HARD, 1, 3, 3.2f},
    };
    for (const Case& c : cases) {
        ResetShots();
        Difficulty = c.difficulty;
        const int32_t slot = Spawn(65, 320, 240, 0, c.speed);
        Update(59);
        EXPECT_LE(Shots[slot].speed, 4.0f);
        // Read after update 59 and compared after update 90, so no update in between may turn the
        // shot.
        const float spiralAngle = Shots[slot].angle;
        Update(31);
        ASSERT_EQ(Shots[slot].active, 1) << c.difficulty;
        EXPECT_GE(Shots[slot].speed, c.low) << c.difficulty;
        EXPECT_LE(Shots[slot].speed, c.high) << c.difficulty;
        EXPECT_FLOAT_EQ(Shots[slot].angle, spiralAngle) << "straight on after age 60";
    }
}

TEST_F(ShotMotion, Types351To353SurviveOffTheFieldUntilAge100)
{
    for (int32_t type : {351, 352, 353}) {
        ResetShots();
        // The bound of M80 is x = 720. A shot at 730 would be gone in its first update if the
        // margin were tested from the start.
        const int32_t slot = Spawn(type, 730, 240, 0);  // already outside M80
        Update(100);
        EXPECT_EQ(Shots[slot].active, 1) << type;
        EXPECT_GT(Shots[slot].x, 1000.0f) << type;
        // Update 101 is the first that tests the margin, and it removes the shot at once.
        Update();
        EXPECT_EQ(Shots[slot].active, 0) << type;
    }
}

TEST_F(ShotMotion, BarsStopAtTheEdgeOfM60AndBurstAfterAge100)
{
    // 430 rests until age 40, then flies at 16 and stops once outside.
    const int32_t bar = Spawn(430, 650, 240, 0);
    Update(44);
    // Four steps of 16 from 650: the third ends at 698, inside the bound of 700, the fourth at
    // 714, outside, and there the bar stops.
    EXPECT_EQ(Shots[bar].x, 714.0f);
    EXPECT_EQ(Shots[bar].speed, 0.0f);
    Update(56);
    EXPECT_EQ(Shots[bar].x, 714.0f);
    EXPECT_EQ(Shots[bar].active, 1);
    EXPECT_EQ(CountParticles(), 0);
    // The update after age 100 removes the bar and leaves three particles of kind 42.
    Update();
    EXPECT_EQ(Shots[bar].active, 0);
    EXPECT_EQ(CountParticles(42), 3);

    // 431 backs off, then speeds up to the edge; outside it is stopped in
    // every update.
    ResetShots();
    // The three particles of the first bar are still active and would be counted again at the end.
    ResetParticles();
    const int32_t other = Spawn(431, 600, 240, 0);
    int outside = 0;
    for (int update = 1; update <= 100; ++update) {
        Update();
        if (Shots[other].x > 700) {
            outside += 1;
            // The update that crosses the bound still moves at flight speed, so the step length is
            // checked from the second one outside.
            if (outside > 1) {
                EXPECT_EQ(Shots[other].x - Shots[other].prevX, 0.25f) << update;  // creeps on
            }
            // The speed is 0 after each of these updates although the bar moved by 0.25: the rule
            // adds speed, makes the step and then stops it again.
            EXPECT_EQ(Shots[other].speed, 0.0f) << update;
            EXPECT_EQ(Shots[other].hitShape.halfWidth, 80.0f);
        }
    }
    // Makes sure that the checks inside the loop ran; a bar that never got outside would pass them
    // all unseen.
    EXPECT_GT(outside, 10);
    Update();
    EXPECT_EQ(Shots[other].active, 0);
    EXPECT_EQ(CountParticles(42), 3);
}

TEST_F(ShotMotion, RingEmitterByDifficulty)
{
    struct Case {
        int32_t difficulty;
        int first;   // energy 433s at age 10
        int second;  // energy 441s at age 40
    };
    const Case cases[] = {{DIFFICULTY_EASY, 6, 72}, {DIFFICULTY_NORMAL, 9, 72}, {DIFFICULTY_HARD, 14, 74}};
    for (const Case& c : cases) {
        ResetShots();
        Difficulty = c.difficulty;
        const int32_t emitter = Spawn(440, 320, 240);
        // Taken after the spawn, so that numbers drawn while spawning are not counted.
        const uint32_t random = RandomState();
        Update(9);
        // Nine updates leave the emitter alone in the pool; the tenth, at age 10, fires the first
        // ring.
        EXPECT_EQ(CountShots(), 1);
        Update();
        EXPECT_EQ(CountShots(433), c.first) << c.difficulty;
        for (const ShotSlot& s : Shots) {
            if (s.active != 1 || s.type != 433) continue;
            EXPECT_EQ(s.age, 1);  // started at 0 and updated in the same walk
            // The ring shots carry on the owner that Spawn gave the emitter.
            EXPECT_EQ(s.owner, 5);
            EXPECT_EQ(s.param, -1);
        }
        // Brings the total to 40 updates, the age of the second ring.
        Update(30);
        EXPECT_EQ(CountShots(441), c.second) << c.difficulty;
        for (const ShotSlot& s : Shots) {
            if (s.active == 1 && s.type == 441) {
                EXPECT_EQ(s.age, 0);  // started at -1
            }
        }
        Update(9);
        EXPECT_EQ(Shots[emitter].active, 1);
        Update();
        EXPECT_EQ(Shots[emitter].active, 0);
        // One draw a frame for the emitter's angle, none for the rings.
        EXPECT_EQ(GeneratorSteps(random, RandomState()), 50) << c.difficulty;
    }
}

TEST_F(ShotMotion, RingDirections)
{
    Difficulty = DIFFICULTY_NORMAL;
    Spawn(440, 320, 240);
    Update(10);
    // i = 4, 20, 36, ... (i % 8 = 4 and i / 8 even), in increasing i.
    int i = 4;
    // The emitter has slot 0, so the ring fills slots 1 to 9 in the order it was spawned. There
    // are 144 directions of 2.5 degrees: i = 4 is 10 degrees and the ninth, i = 132, is 330. The
    // number the emitter draws in each frame has no part in these angles.
    for (int slot = 1; slot <= 9; ++slot, i += 16) {
        EXPECT_EQ(Shots[slot].type, 433);
        EXPECT_NEAR(Shots[slot].angle, i * 6.283185307179586 / 144, 1e-5) << i;
    }
}

TEST_F(ShotMotion, RandomDrawsOfTheMotion)
{
    struct Case {
        const char* name;
        int32_t type;
        int updates;
        int draws;
    };
    // A draw too many or too few changes the numbers that the rest of the game gets. Type 354
    // draws once an update although it ages by 2, and type 413 draws in updates 3, 6 and 9, which
    // makes 6.
    const Case cases[] = {
        {"151: one a frame", 151, 30, 30},          {"354: one a frame", 354, 20, 20},
        {"400: one at age 50", 400, 60, 1},         {"400: none before", 400, 49, 0},
        {"413: two every third frame", 413, 10, 6},
    };
    for (const Case& c : cases) {
        ResetShots();
        Spawn(c.type, 320, 240, 0, 0);
        const uint32_t random = RandomState();
        Update(c.updates);
        EXPECT_EQ(GeneratorSteps(random, RandomState()), c.draws) << c.name;
    }
    // The streak leaving M20: two for its last frame (age 3) and ten more.
    ResetShots();
    // At 20 an update it goes from 610 to 630, 650 and 670, so the third update passes the bound
    // of 660 and also falls on a frame with an explosion.
    Spawn(413, 610, 240);
    const uint32_t random = RandomState();
    Update(3);
    EXPECT_EQ(CountShots(), 0);
    EXPECT_EQ(GeneratorSteps(random, RandomState()), 12);
}

// The streak's explosions lie at (x + r2, y + r1) of its moved position:
// the first of its two draws is the y offset.
TEST_F(ShotMotion, Type413ExplodesYOffsetFirst)
{
    // Empties the pool, so that the explosion, when it comes, is found in Effects[0].
    ClearEffects();
    const int32_t slot = Spawn(413, 320, 240);
    for (int frame = 0; frame < 3 && !Effects[0].active; ++frame) {
        // Recorded before each update, because it is not known beforehand which of the three will
        // explode.
        const uint32_t random = RandomState();
        Update();
        if (!Effects[0].active) continue;
        // Seeding with the recorded state replays the same numbers: r1 is the first that the
        // update drew and r2 the second.
        RandomSeed(random);
        const float r1 = RandomFloat(-40, 40);
        const float r2 = RandomFloat(-40, 40);
        ASSERT_NE(r1, r2) << "the seed must tell the draws apart";
        EXPECT_EQ(Effects[0].kind, EFFECT_BIG_EXPLOSION);
        EXPECT_EQ(Effects[0].x, Shots[slot].x + r2);
        EXPECT_EQ(Effects[0].y, Shots[slot].y + r1);
        EXPECT_EQ(Effects[0].age, 0);
        // One explosion uses both numbers, as its x and y offsets; a second effect would mean an
        // extra spawn.
        EXPECT_FALSE(Effects[1].active);
    }
    EXPECT_TRUE(Effects[0].active) << "an explosion within three frames";
}

TEST_F(ShotMotion, Type400TurnsByADrawnAngleAtAge50)
{
    const int32_t slot = Spawn(400, 320, 240, 1.0f);
    Update(49);
    EXPECT_EQ(Shots[slot].speed, 0.0f);  // braked from 12 to 0
    const uint32_t random = RandomState();
    // Update 50 makes the type's single draw. The state is kept from just before it, so the same
    // number can be drawn again and the angle compared exactly.
    Update();
    RandomSeed(random);
    const float turn = RandomFloat(-0.2f, 0.2f);
    EXPECT_EQ(Shots[slot].angle, 1.0f + turn);
    Update();
    // The shot speeds up again from its stop, by 0.5 in the first update after the turn.
    EXPECT_EQ(Shots[slot].speed, 0.5f);
}

TEST_F(ShotMotion, ChildrenOfAFullPoolAreMissing)
{
    struct Case {
        int32_t type;
        int updates;
    };
    // The update counts reach past the births: 420 lays children at ages 2 and 4, and 440 fires
    // its rings at 10 and 40.
    for (const Case& c : {Case{420, 4}, Case{434, 4}, Case{440, 40}}) {
        ResetShots();
        const int32_t parent = Spawn(c.type, 320, 240);
        FillPool();
        Update(c.updates);
        EXPECT_EQ(Shots[parent].type, c.type);
        // FillPool puts 61s in the free slots. If the parent and the 61s still make up the whole
        // pool, no child was spawned and none took over a slot in use.
        EXPECT_EQ(CountShots(c.type) + CountShots(61), SHOT_COUNT) << c.type;
    }
}

TEST_F(ShotMotion, ChildrenInTheSameWalk)
{
    // 420 lays 422 at age 2 and 421 at age 4: a child in a later slot is
    // updated in the walk of its birth, one in an earlier slot waits.
    const int32_t layer = Spawn(420, 320, 240, 0, 0);
    // The slot number decides the outcome: from slot 0 the child lands in slot 1, which the walk
    // has yet to reach.
    ASSERT_EQ(layer, 0);
    Update(2);
    ASSERT_EQ(Shots[1].type, 422);
    EXPECT_EQ(Shots[1].age, 1);

    ResetShots();
    Spawn(61, 0, 0);
    Spawn(61, 0, 0);
    Spawn(61, 0, 0);
    ASSERT_EQ(Spawn(420, 320, 240, 0, 0), 3);
    // Frees a slot that the walk passes before it gets to the layer in slot 3. The child born
    // there has missed its turn, so it ends the update at age 0 and has not moved.
    Shots[1].active = 0;
    Update(2);
    ASSERT_EQ(Shots[1].type, 422);
    EXPECT_EQ(Shots[1].age, 0);
    EXPECT_EQ(Shots[1].x, 320.0f);
}

struct ReboundCase {
    const char* name;
    float x, y, angle;
    // Empty when the shot stays inside; a corner gives two.
    std::vector<float> angles;  // of the rebounds, in slot order
};

TEST_F(ShotMotion, Type200ReboundsFromEveryEdgeItLeaves)
{
    const float pi = 3.14159274f;
    // A rebound points straight back into the field: 0 from the left edge, pi from the right, a
    // quarter turn (down) from the top and three quarters (up) from the bottom. At a corner the
    // left or right edge comes first.
    const ReboundCase cases[] = {
        {"left", -35, 240, pi, {0}},
        {"right", 675, 240, 0, {pi}},
        {"top", 320, -35, -1.57079637f, {1.57079637f}},
        {"bottom", 320, 515, 1.57079637f, {4.71238899f}},
        {"top-left corner", -36, -36, -2.3561945f, {0, 1.57079637f}},
        {"bottom-right corner", 676, 516, 0.785398185f, {pi, 4.71238899f}},
        {"inside", 320, 240, 0, {}},
    };
    for (const ReboundCase& c : cases) {
        ResetShots();
        ASSERT_EQ(Spawn(200, c.x, c.y, c.angle), 0);
        Update();
        const float parentX = Shots[0].x;  // the first rebound took the parent's slot
        std::vector<float> angles;
        for (const ShotSlot& s : Shots) {
            if (s.active == 1 && s.type == 201) angles.push_back(s.angle);
        }
        // Comparing the vectors checks the number, the order and the exact values of the rebounds
        // at once.
        EXPECT_EQ(angles, c.angles) << c.name;
        if (c.angles.empty()) {
            EXPECT_EQ(Shots[0].active, 1);
            // With no rebound the parent is still alive in slot 0, so the checks below do not
            // apply.
            continue;
        }
        // The rebound in the parent's slot waits for the next walk; one in
        // a later slot moved in this one.
        EXPECT_EQ(Shots[0].type, 201) << c.name;
        EXPECT_EQ(Shots[0].age, 0) << c.name;
        // A rebound starts at speed 2 and gains 0.1 in its first update. The one in slot 0 still
        // has 2.0, the one in slot 1 already has 2.1.
        EXPECT_EQ(Shots[0].speed, 2.0f) << c.name;
        EXPECT_EQ(Shots[0].endX, parentX) << c.name;
        if (c.angles.size() == 2) {
            EXPECT_EQ(Shots[1].age, 1) << c.name;
            EXPECT_FLOAT_EQ(Shots[1].speed, 2.1f) << c.name;
        }
    }
}

TEST_F(ShotMotion, ReboundsIntoAFullPool)
{
    // The parent's own slot is free once it is removed: one rebound there,
    // the corner's second is missing.
    ASSERT_EQ(Spawn(200, -36, -36, -2.3561945f), 0);
    FillPool();
    Update();
    EXPECT_EQ(Shots[0].type, 201);
    // The rebound that found room is the left edge's, since the edges are handled in that order;
    // the top's, at a quarter turn, is the one lost.
    EXPECT_EQ(Shots[0].angle, 0.0f);
    EXPECT_EQ(CountShots(201), 1);
    // One shot removed and one added: the pool is exactly as full as before.
    EXPECT_EQ(CountShots(), SHOT_COUNT);
}

TEST_F(ShotMotion, OrbsTrailTheirPictureFromAge280)
{
    // The rival stands on the orb's own spot, so homing does not carry the orb off the field
    // before the trail begins.
    Actors[0].x = 320;
    Actors[0].y = 240;
    for (int32_t type : {116, 117}) {
        ResetShots();
        ResetParticles();
        const int32_t slot = Spawn(type, 320, 240, 0, 0);
        Update(279);
        EXPECT_EQ(CountParticles(), 0);
        // Four updates for one particle: a trail laid in each frame would give four here.
        Update(4);  // ages 280 to 283: one at 280
        // Type 116 leaves particles of kind 5 and type 117 of kind 6.
        EXPECT_EQ(CountParticles(type == 116 ? 5 : 6), 1) << type;
        EXPECT_EQ(Shots[slot].active, 1);
    }
}

TEST_F(ShotMotion, AnOldShotOffTheFieldIsRemovedByItsRule)
{
    // An orb homing far off to the right stays until its late phase.
    Actors[0].x = 2000;
    // Both possible targets are far to the right, so whichever the orb homes on, it is not led
    // back into the field.
    PlayerState.x = 2000;
    PlayerState.y = 240;
    const int32_t orb = Spawn(116, 800, 240, 0, 0);
    Update(279);
    EXPECT_EQ(Shots[orb].active, 1);
    // Update 280 begins the late phase, and the orb is removed in it for being outside; in the 279
    // updates before, its place did not matter.
    Update();
    EXPECT_EQ(Shots[orb].active, 0);
}

TEST_F(ShotMotion, HomingTurnsTowardTheRivalThenTheHeroine)
{
    Actors[0].x = 320;
    Actors[0].y = 0;  // straight up
    PlayerState.x = 320;
    PlayerState.y = 480;  // straight down
    const int32_t slot = Spawn(120, 320, 240, 0, 0);
    // Turning starts with update 40: one turn of 0.06 toward the rival, whose direction, up, is
    // the negative one.
    Update(40);
    EXPECT_NEAR(Shots[slot].angle, -0.06f, 1e-5);
    // Nine more turns make ten in all, 10 x 0.06 = 0.6, up to update 49.
    Update(9);
    EXPECT_NEAR(Shots[slot].angle, -0.6f, 1e-5);
    // From update 50 the aim is the heroine, at 0.04 an update and the other way: -0.6 + 0.04 =
    // -0.56.
    Update();
    EXPECT_NEAR(Shots[slot].angle, -0.56f, 1e-5);
}

}  // namespace
