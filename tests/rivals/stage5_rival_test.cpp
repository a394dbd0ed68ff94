// Lisent's and her orbiters' routines called directly: the gates and the
// choosers, the remap, the reinforcements, the tail's ring and flash, the
// orbiters' spawn, bounce, spin and square, and her turned cells.
#include "rivals/stage5_rival.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actor_fixture.h"
#include "enemies/enemy_pool.h"
#include "enemies/stage_data.h"
#include "shell/geometry.h"
#include "stage56_places.h"

namespace {

constexpr int32_t E = DIFFICULTY_EASY;
constexpr int32_t N = DIFFICULTY_NORMAL;
constexpr int32_t H = DIFFICULTY_HARD;

// Fixture for direct calls: a test places Lisent or an orbiter by hand, runs its routine once or
// twice and reads the slots and pools it wrote. The count helpers go through whole pools, so
// leftovers from an earlier test would be counted as well.
class LisentTest : public ActorTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the enemy and flash pools are then emptied on top of
        // it.
        ActorTest::SetUp();
        ResetEnemies();
        ResetFlashes();
    }

    // Lisent standing in the fight: `action` at t, at list position index.
    static ActorSlot& Lisent(int32_t action, int32_t t, int32_t index)
    {
        // Placing comes first because it writes position, action and counters, which the lines
        // below replace. It leaves heading and speed as the slot held them, so both must be set
        // here. Hit points stay at 9000 unless the test changes them.
        PlaceLisent();
        ActorSlot& lisent = Actors[0];
        lisent.x = 500;
        lisent.y = 240;
        lisent.heading = PI_F;
        lisent.speed = 0;
        lisent.action = action;
        lisent.actionFrame = t;
        lisent.actionIndex = index;
        lisent.lifeFrame = 1;  // no ring, no flash
        return lisent;
    }

    // Counts the logged draws of one kind whose bounds match exactly. It says nothing about other
    // draws, so a test that allows no others must check the size of the log too.
    int CountDraws(RandomDrawKind kind, double min, double max) const
    {
        int n = 0;
        for (const RandomDrawRecord& d : draws) n += d.kind == kind && d.min == min && d.max == max ? 1 : 0;
        return n;
    }

    static int CountFlashes()
    {
        int n = 0;
        for (const FlashSlot& f : Flashes) n += f.active == 1 ? 1 : 0;
        return n;
    }

    // An enemy's type holds its template number on top of TEMPLATE_BASE, so the plain number has
    // to be shifted before comparing.
    static int CountEnemies(int32_t templateIndex)
    {
        int n = 0;
        for (const EnemySlot& e : Enemies) {
            n += e.state == ENEMY_STATE_ACTIVE && e.type == TEMPLATE_BASE + templateIndex ? 1 : 0;
        }
        return n;
    }
};

// The gates compare with 2 * (maxHp / 3) and maxHp / 3 in integers; an
// open gate draws nothing, a shut one draws one number.
TEST_F(LisentTest, GatesOpenWithoutADraw)
{
    struct Case {
        int32_t chooser;
        int32_t maxHp;
        int32_t hp;
        bool opens;
        int32_t index;  // after the chooser
    };
    // Both gates include their limit: with 9000 maxHp, 6000 opens the first and 6001 does not. At
    // 100 hp the first chooser still goes to 11 only, since it knows just its own gate. The last
    // chooser has no gate and draws even at 1 hp.
    const Case cases[] = {
        {ACTION_CHOOSE_START, 9000, 6000, true, 11},
        {ACTION_CHOOSE_START, 9000, 6001, false, 3},
        {ACTION_CHOOSE_START, 9000, 100, true, 11},
        {ACTION_CHOOSE_1, 9000, 3000, true, 21},
        {ACTION_CHOOSE_1, 9000, 3001, false, 3},
        {ACTION_CHOOSE_2, 9000, 1, false, 3},
        // 9001 / 3 is 3000 in integers: the first gate is at 6000, not 6000.67.
        {ACTION_CHOOSE_START, 9001, 6001, false, 3},
        {ACTION_CHOOSE_1, 9002, 3000, true, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chooser << " hp " << c.hp << "/" << c.maxHp);
        ActorSlot& lisent = Lisent(c.chooser, 0, 3);
        lisent.maxHp = c.maxHp;
        lisent.hp = c.hp;
        // The log runs on across the cases, so it is emptied right before the call it is to
        // measure.
        draws.clear();
        UpdateLisent(0);
        EXPECT_EQ(CountDraws(RandomDrawKind::INT, 0, 100), c.opens ? 0 : 1);
        // The count above proves the right draw was made, this one that no other was.
        EXPECT_EQ(draws.size(), c.opens ? 0u : 1u);
        EXPECT_EQ(lisent.actionIndex, c.index);
        // With the gate shut the action depends on the number drawn, so it is checked only for an
        // open gate. It still reads as the base code on HARD, because the remap comes with the
        // next call.
        if (c.opens) {
            EXPECT_EQ(lisent.action, LISENT_REINFORCE);
        }
        EXPECT_EQ(lisent.actionFrame, 0);
    }
}

// 50 or less takes the first choice, 51 the rain.
TEST_F(LisentTest, ChooserNumbersPickTheirActions)
{
    struct Case {
        int32_t chooser;
        int32_t r;
        int32_t action;
    };
    const Case cases[] = {
        {ACTION_CHOOSE_START, 50, LISENT_SCATTER}, {ACTION_CHOOSE_START, 51, LISENT_RAIN},
        {ACTION_CHOOSE_1, 50, LISENT_PLAYER_RING}, {ACTION_CHOOSE_1, 51, LISENT_RAIN},
        {ACTION_CHOOSE_2, 0, LISENT_PLAYER_RING},  {ACTION_CHOOSE_2, 100, LISENT_RAIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chooser << " r " << c.r);
        // SeedFor is asked for a seed whose draw from 0 to 100 gives r. The generator is seeded
        // after the slot is placed, so that the chooser's draw is the first one made from it.
        const uint32_t seed = SeedFor(100, c.r);
        ActorSlot& lisent = Lisent(c.chooser, 0, 14);
        RandomSeed(seed);
        UpdateLisent(0);
        EXPECT_EQ(lisent.action, c.action);
        EXPECT_EQ(lisent.actionIndex, 14) << "an action chooser keeps the index";
    }
}

// The remap is written back before the dispatch; a difficulty outside 0
// to 2 runs NORMAL's codes.
TEST_F(LisentTest, RemapIsWrittenBack)
{
    struct Case {
        int32_t code;
        int32_t easy;
        int32_t hard;
    };
    // The last two rows start from codes that are already mapped. They must stay as they are on
    // every difficulty, because a written-back code meets the remap again on the next call: 21
    // must not turn into 22 on EASY.
    const Case cases[] = {{20, 21, 22}, {30, 31, 32}, {40, 41, 42}, {45, 46, 47}, {50, 50, 51}, {70, 71, 72},
                          {1, 1, 1},    {10, 10, 10}, {2, 2, 2},    {21, 21, 21}, {51, 51, 51}};
    for (const Case& c : cases) {
        // 3 and -1 lie outside the known difficulties and must behave like NORMAL.
        for (int32_t difficulty : {E, N, H, 3, -1}) {
            SCOPED_TRACE(testing::Message() << c.code << " on " << difficulty);
            Difficulty = difficulty;
            // t = 1: nothing fires, nothing advances.
            ActorSlot& lisent = Lisent(c.code, 1, 5);
            UpdateLisent(0);
            const int32_t want = difficulty == E ? c.easy : difficulty == H ? c.hard : c.code;
            EXPECT_EQ(lisent.action, want);
            EXPECT_EQ(lisent.actionFrame, 2);
        }
    }
}

// Two enemies of template 17 at 120 and 360 (EASY and NORMAL), four at 70,
// 140, 340 and 410 (HARD), beyond the right edge at t = 20; HARD's slot
// shows 51 to the draw.
TEST_F(LisentTest, ReinforcementsByDifficulty)
{
    struct Case {
        int32_t difficulty;
        std::vector<float> ys;
        int32_t code;
    };
    const Case cases[] = {{E, {120, 360}, 50}, {N, {120, 360}, 50}, {H, {70, 140, 340, 410}, 51}, {5, {120, 360}, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Difficulty = c.difficulty;
        // With the pool emptied for each case, the new enemies fill it from slot 0, which is what
        // lets the loop below match Enemies[i] with ys[i].
        ResetEnemies();
        // Starting at 19, the first call must spawn nothing and the second, at t = 20, the whole
        // group. The slot's code is read after both, so HARD's 51 is already written back.
        ActorSlot& lisent = Lisent(LISENT_REINFORCE, 19, 11);
        UpdateLisent(0);
        EXPECT_EQ(CountEnemies(17), 0) << "not before t = 20";
        UpdateLisent(0);
        EXPECT_EQ(lisent.action, c.code);
        ASSERT_EQ(CountEnemies(17), static_cast<int>(c.ys.size()));
        for (size_t i = 0; i < c.ys.size(); ++i) {
            EXPECT_EQ(Enemies[i].x, 780.0f);
            EXPECT_EQ(Enemies[i].y, c.ys[i]);
            EXPECT_EQ(Enemies[i].targetable, 0);
            EXPECT_EQ(Enemies[i].heading, PI_F);
        }
        // The picture is chosen from the code in the slot, 50 or 51 by now, and both must give the
        // same cell. Clearing the log first leaves exactly one draw to look at.
        lisent.lifeFrame = 25;
        kit.Video().ClearLog();
        DrawLisent(0);
        ASSERT_EQ(kit.Draws().size(), 1u);
        EXPECT_EQ(kit.Draws()[0].src, (KitRect{236, 350, 305, 419}));
        EXPECT_STREQ(kit.Draws()[0].call, "DrawRotate");
    }
}

// On the index after the jump: the ring of type 255 below index 20 at
// lifeFrame 200 and 700 (signed %), the flash above 20 every 50 frames,
// neither at 20.
TEST_F(LisentTest, TailRingAndFlash)
{
    struct Case {
        int32_t action;  // -n jumps first
        int32_t index;
        int32_t lifeFrame;
        bool ring;
        bool flash;
    };
    // The row with -300 lies 500 below 200 and so rings as well. The rows with negative actions
    // show that the tail looks at the index after the jump: starting at 20 there would be no ring,
    // but the jump to 11 brings one. Lifeframe 150 is a multiple of 50, yet index 1 is too low for
    // a flash.
    const Case cases[] = {
        {0, 1, 200, true, false},    {0, 19, 700, true, false},   {0, 11, 699, false, false},
        {0, 5, 0, false, false},     {0, 5, -300, true, false},   {0, 20, 200, false, false},
        {0, 21, 200, false, true},   {0, 29, 250, false, true},   {0, 29, 251, false, false},
        {-11, 20, 700, true, false}, {-23, 29, 700, false, true}, {-1, 10, 150, false, false},
    };
    for (int32_t difficulty : {E, N, H}) {
        Difficulty = difficulty;
        const int32_t n = difficulty == E ? 5 : difficulty == N ? 6 : 8;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << difficulty << " index " << c.index << " life " << c.lifeFrame);
            // Both pools are emptied for each case, so the counts belong to one call and the
            // ring's shots lie in slots 0 to n - 1.
            ResetHeavyShots();
            ResetFlashes();
            ActorSlot& lisent = Lisent(c.action, 0, c.index);
            lisent.lifeFrame = c.lifeFrame;
            UpdateLisent(0);
            EXPECT_EQ(CountHeavyShots(255), c.ring ? n : 0);
            EXPECT_EQ(CountFlashes(), c.flash ? 1 : 0);
            EXPECT_EQ(lisent.lifeFrame, c.lifeFrame + 1);
            if (!c.ring) continue;
            for (int32_t k = 0; k < n; ++k) {
                // The shots share the full circle evenly from angle 0: five on EASY stand 72
                // degrees apart, six on NORMAL 60 and eight on HARD 45.
                EXPECT_FLOAT_EQ(HeavyShots[k].angle, static_cast<float>(k * (2 * M_PI / n)));
                EXPECT_EQ(HeavyShots[k].owner, ACTOR_TARGET_BASE);
            }
        }
    }
    // lifeFrame 1000 wraps to 1.
    ActorSlot& lisent = Lisent(0, 0, 5);
    lisent.lifeFrame = 1000;
    UpdateLisent(0);
    EXPECT_EQ(lisent.lifeFrame, 1);
}

// At t = 40 of action 2 the orbiters overwrite slots 20 on, with their
// headings by difficulty; the others stay as they were.
TEST_F(LisentTest, OrbiterSlotsAndHeadings)
{
    struct Case {
        int32_t difficulty;
        std::vector<double> headings;
    };
    // EASY's pair is mirrored about the horizontal, half a radian off straight left. NORMAL
    // divides the circle in three from 0, and HARD uses the four diagonals.
    const Case cases[] = {
        {E, {M_PI - 0.5, -(M_PI - 0.5)}},
        {N, {0, 2 * M_PI / 3, 4 * M_PI / 3}},
        {H, {M_PI / 4, 3 * M_PI / 4, 5 * M_PI / 4, 7 * M_PI / 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Difficulty = c.difficulty;
        ResetStagePools();
        // The slots are filled with values unlike those of a fresh orbiter, so a field the spawn
        // forgets to write shows up below. Slot 24 lies past HARD's four and must survive on every
        // difficulty.
        for (int32_t s = 20; s <= 24; ++s) {
            Actors[s].active = 1;
            Actors[s].type = ACTOR_PEL;
            Actors[s].lifeFrame = 77;
            Actors[s].hitMode = 2;
            Actors[s].targetable = 1;
            Actors[s].hitShape = HitShape{1, 2, 3};
        }
        // The first call runs t = 39 and must leave slot 20 alone; the second runs t = 40. The
        // orbiters' own routine is not called here, so the fields still hold what the spawn wrote.
        ActorSlot& lisent = Lisent(LISENT_ORBITERS, 39, 22);
        UpdateLisent(0);
        EXPECT_EQ(Actors[20].type, ACTOR_PEL) << "not before t = 40";
        UpdateLisent(0);
        for (int32_t s = 20; s <= 24; ++s) {
            const ActorSlot& o = Actors[s];
            const size_t k = static_cast<size_t>(s - 20);
            if (k >= c.headings.size()) {
                EXPECT_EQ(o.type, ACTOR_PEL) << s;
                continue;
            }
            EXPECT_EQ(o.type, ACTOR_LISENT_ORBITER);
            EXPECT_EQ(o.active, 1);
            EXPECT_EQ(o.action, 1);
            EXPECT_FLOAT_EQ(o.heading, static_cast<float>(c.headings[k]));
            EXPECT_EQ(o.facing, 0.0f);
            EXPECT_EQ(o.x, lisent.x);
            EXPECT_EQ(o.y, lisent.y);
            EXPECT_EQ(o.speed, 1.0f);
            EXPECT_EQ(o.hp, 250);
            EXPECT_EQ(o.maxHp, 250);
            EXPECT_EQ(o.hpBar, 250);
            EXPECT_EQ(o.hitMode, 0);
            EXPECT_EQ(o.targetable, 0);
            EXPECT_EQ(o.lifeFrame, 0);
            EXPECT_EQ(o.hitShape.radius, 0.0f);
            EXPECT_EQ(o.hitShape.halfWidth, 0.0f);
        }
    }
}

// The square: four kind-302 sides r from the centre (r = t / 30 + 50, at
// most 250), turned by facing, each scaled only when it got a slot.
TEST_F(LisentTest, OrbiterSquare)
{
    struct Case {
        int32_t t;
        int32_t busyBeams;
        double r;
        int sides;
    };
    // At t = 300 r is 10 + 50 = 60, at 6000 it reaches 250, and at 9000 the cap holds it there
    // instead of 350. With 47 beams busy only three sides find a slot, with 50 none.
    const Case cases[] = {{0, 0, 50, 4},     {300, 0, 60, 4}, {6000, 0, 250, 4},
                          {9000, 0, 250, 4}, {30, 47, 51, 3}, {0, 50, 50, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t << " busy " << c.busyBeams);
        ResetBeams();
        for (int32_t b = 0; b < c.busyBeams; ++b) {
            Beams[b].active = 1;
            // -7 is a marker no side would get, so any scaling that lands on a busy slot is
            // noticed.
            Beams[b].drawScale = -7;
            Beams[b].hitShape.halfWidth = -7;
        }
        SpawnLisentOrbiter(21, 300, 200, 0, 0.5f);
        Actors[21].actionFrame = c.t;
        UpdateLisentOrbiter(21);
        EXPECT_EQ(Actors[21].actionFrame, c.t + 1);
        const float facing = Actors[21].facing;
        // Slot 21 turns by 0.005 + 0.01 in this call, and the square is drawn with the turned
        // value: 0.5 becomes 0.515.
        EXPECT_FLOAT_EQ(facing, 0.515f);
        // The scale grows with the square: r = 50 gives 0.7 and a half width of 70, r = 250 gives
        // 2.7 and 270.
        const double s = 0.01 * c.r + 0.2;
        int seen = 0;
        for (int32_t b = 0; b < BEAM_COUNT; ++b) {
            if (b < c.busyBeams) {
                EXPECT_EQ(Beams[b].drawScale, -7.0f) << "a busy slot is not written";
                EXPECT_EQ(Beams[b].hitShape.halfWidth, -7.0f);
                continue;
            }
            if (Beams[b].active != 1) continue;
            // Sides take free slots in order, so the number already seen gives the side's quarter
            // turn.
            const double a = seen * (M_PI / 2) + facing;
            EXPECT_EQ(Beams[b].kind, BEAM_RIVAL5_ORBITER);
            EXPECT_EQ(Beams[b].owner, ACTOR_TARGET_BASE + 21);
            // 301, not 300: the orbiter first moves by its speed of 1 along heading 0, then lays
            // the square about its new place. r comes from t before it is counted up; one frame
            // more would shift it by 1/30, well over the tolerance.
            EXPECT_NEAR(Beams[b].x, 301 + c.r * std::cos(a), 1e-3);
            EXPECT_NEAR(Beams[b].y, 200 + c.r * std::sin(a), 1e-3);
            // A side stands across its radius, a quarter turn on from the direction to its centre.
            EXPECT_NEAR(Beams[b].angle, a + M_PI / 2, 1e-5);
            EXPECT_NEAR(Beams[b].drawScale, s, 1e-6);
            EXPECT_NEAR(Beams[b].hitShape.halfWidth, 100 * s, 1e-4);
            ++seen;
        }
        EXPECT_EQ(seen, c.sides);
    }
}

// The bounce: x first, then y on the new heading. Outside and moving out
// turns at once; moving along an edge (cos or sin exactly 0) does not.
TEST_F(LisentTest, OrbiterBounce)
{
    struct Case {
        const char* name;
        float x;
        float y;
        float heading;
        float want;
    };
    // A turn in x gives pi - heading, a turn in y the negated heading. The corner case takes both:
    // -0.5 becomes pi + 0.5, about 3.64, which still points up, so it is negated too. Heading 0
    // above the top edge has a sine of exactly 0 and stays.
    const Case cases[] = {
        {"left, moving out", -5, 200, PI_F, static_cast<float>(M_PI - PI_F)},
        {"left, moving in", -5, 200, 0, 0},
        {"right, moving out", 645, 200, 0, PI_F},
        {"top, heading 0", 300, -5, 0, 0},
        {"bottom, moving out", 300, 485, 1.0f, -1.0f},
        {"bottom, moving in", 300, 485, -1.0f, -1.0f},
        {"corner, both", 645, -5, -0.5f, static_cast<float>(-(M_PI - -0.5f))},
        {"inside", 300, 200, 2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpawnLisentOrbiter(20, c.x, c.y, c.heading, 0);
        UpdateLisentOrbiter(20);
        EXPECT_EQ(Actors[20].heading, c.want);
        // The step is taken on the old heading, before the bounce: from -5 with heading pi the
        // orbiter still goes to -6 and only then turns.
        EXPECT_FLOAT_EQ(Actors[20].x, static_cast<float>(c.x + std::cos(static_cast<double>(c.heading))));
    }
    // The spin by slot, wrapped past 2 pi; any action but 1 does nothing.
    for (int32_t slot = 20; slot <= 23; ++slot) {
        SpawnLisentOrbiter(slot, 300, 200, 0, 6.28f);
        UpdateLisentOrbiter(slot);
        // Rounded to float before the wrap, since the check is for exact equality. Slot 20 turns
        // by 0.01 and slot 23 by 0.025, so 6.28 passes 2 pi in each of them.
        const float turned = static_cast<float>(6.28f + ((slot - 20) * 0.005 + 0.01));
        EXPECT_EQ(Actors[slot].facing, static_cast<float>(turned - 2 * M_PI));
    }
    SpawnLisentOrbiter(22, 300, 200, 0, 0);
    Actors[22].action = 2;
    // The spins above left sides in the pool; without the reset slot 0 would look as if this call
    // had filled it.
    ResetBeams();
    UpdateLisentOrbiter(22);
    EXPECT_EQ(Actors[22].x, 300.0f);
    EXPECT_EQ(Actors[22].actionFrame, 0);
    EXPECT_EQ(Beams[0].active, 0);
}

// The entry: 69 moves of 4 from 800 to 524, then hittable at index 1.
TEST_F(LisentTest, EntryGlidesInAndOpensHerHitCircle)
{
    PlaceLisent();
    ActorSlot& lisent = Actors[0];
    // The action is checked before each call, so the hundredth must still leave her flying in and
    // the last one must end it. The glide covers 69 * 4 = 276, from 800 to 524.
    for (int call = 0; call < 101; ++call) {
        EXPECT_EQ(lisent.action, ACTION_FLY_IN) << call;
        UpdateLisent(0);
    }
    EXPECT_EQ(lisent.x, 524.0f);
    EXPECT_EQ(lisent.y, 240.0f);
    EXPECT_EQ(lisent.actionIndex, 1);
    EXPECT_EQ(lisent.action, LISENT_RING);
    EXPECT_EQ(lisent.hitShape.radius, 40.0f);
    EXPECT_EQ(lisent.targetable, 1);
    EXPECT_TRUE(draws.empty());
}

// Her cells: turned ones are mirrored top to bottom while she points
// right (f32 comparisons); the arrival pose is not turned.
TEST_F(LisentTest, Cells)
{
    const float HALF_PI = PI_F / 2;
    struct Case {
        const char* name;
        int32_t action;
        int32_t lifeFrame;
        float heading;
        KitRect src;
        const char* call;
        bool mirrored;
    };
    // Moves have a row of cells for each side and are not mirrored; exactly pi / 2 takes the
    // right-hand row. The turned cells treat their limit the other way: at exactly -pi / 2 the
    // picture is not mirrored, at -1.0 it is.
    const Case cases[] = {
        {"move left", LISENT_MOVE, 7, PI_F, {210, 0, 279, 69}, "Draw", false},
        {"move right", LISENT_MOVE, 7, 0, {70, 70, 139, 139}, "Draw", false},
        {"move at f32 pi/2", LISENT_MOVE, 0, HALF_PI, {0, 70, 69, 139}, "Draw", false},
        {"entry gliding", ACTION_FLY_IN, 69, PI_F, {280, 0, 349, 69}, "Draw", false},
        {"entry arrived", ACTION_FLY_IN, 95, PI_F, {236, 350, 305, 419}, "Draw", false},
        {"orbiters", LISENT_ORBITERS, 6, PI_F, {210, 280, 279, 349}, "DrawRotate", false},
        {"ring", LISENT_RING, 2, PI_F, {210, 70, 279, 139}, "DrawRotate", false},
        {"scatter right", 22, 2, 0.5f, {420, 0, 489, 69}, "DrawRotate", true},
        {"rain opening", 31, 8, PI_F, {280, 210, 349, 279}, "DrawRotate", false},
        {"rain loop", 40, 10, PI_F, {140, 210, 209, 279}, "DrawRotate", false},
        {"walls loop", 72, 12, -1.0f, {210, 140, 279, 209}, "DrawRotate", true},
        {"walls at -pi/2", 70, 12, -HALF_PI, {210, 140, 279, 209}, "DrawRotate", false},
        {"chooser", ACTION_CHOOSE_START, 0, PI_F, {70, 0, 139, 69}, "Draw", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActorSlot& lisent = Lisent(c.action, 0, 3);
        lisent.lifeFrame = c.lifeFrame;
        lisent.heading = c.heading;
        // The fractions show that the position is cut, not rounded: 300.75 gives the centre 300
        // and a left edge of 265.
        lisent.x = 300.75f;
        lisent.y = 100.25f;
        kit.Video().ClearLog();
        {
            RandomLockScope noDraws;
            DrawLisent(0);
        }
        ASSERT_EQ(kit.Draws().size(), 1u);
        const KitDrawRecord& d = kit.Draws()[0];
        EXPECT_STREQ(d.call, c.call);
        EXPECT_EQ(d.src, c.src);
        // Mirroring swaps the top and bottom edges of the target, 135 and 65, and leaves left and
        // right as they are.
        EXPECT_EQ(d.dst, c.mirrored ? (KitRect{265, 135, 335, 65}) : (KitRect{265, 65, 335, 135}));
        if (std::string(c.call) == "DrawRotate") {
            // The turned cells point left in the sheet, so half a turn is added: heading pi comes
            // to a full turn and shows the cell as it is.
            EXPECT_EQ(d.angle, RadianToAngle(static_cast<double>(c.heading) + M_PI));
        }
        EXPECT_EQ(d.color, 0xFFFFFFFFu);
    }
}

}  // namespace
