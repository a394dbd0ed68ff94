// Tilia's update routine called directly: the remap and the numbers of a
// difficulty outside 0 to 2, the tail, the cut-scene and the fly-in, the
// picks and volleys in their draw order, the fans, the dash ring, the
// edge barrages' frame windows and hit radius, the last hops, the edge
// cannon and the laser's scales and hit box.
#include "rivals/stage7_rival.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "actor_fixture.h"
#include "scenery/stage7_scenery.h"
#include "shell/geometry.h"
#include "stage7_rival_places.h"

namespace {

constexpr int32_t E = DIFFICULTY_EASY;
constexpr int32_t N = DIFFICULTY_NORMAL;
constexpr int32_t H = DIFFICULTY_HARD;
constexpr int32_t kOwner = ACTOR_TARGET_BASE;

class TiliaTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        ResetFlashes();
        Stage7Scenery.rotationMode = STAGE7_CAMERA_STILL;
    }

    // Tilia in the fight: `action` at t, at list index 1 of a list of
    // glides, hittable, at (450, 200) facing left and standing.
    static ActorSlot& Tilia(int32_t action, int32_t t)
    {
        ActorSlot& tilia = PlaceTilia();
        for (int32_t i = 0; i < ACTION_LIST_LENGTH; ++i) tilia.actionList[i] = TILIA_GLIDE;
        tilia.actionList[ACTION_LIST_LENGTH - 1] = -1;
        tilia.x = 450;
        tilia.y = 200;
        tilia.heading = PI_F;
        tilia.facing = PI_F;
        tilia.speed = 0;
        tilia.action = action;
        tilia.actionFrame = t;
        tilia.actionIndex = 1;
        tilia.lifeFrame = 1;
        tilia.hitShape.radius = TILIA_HIT_RADIUS;
        tilia.targetable = 1;
        return tilia;
    }

    // One call on empty pools, so that what it spawned lies in slot order
    // from slot 0.
    void Call()
    {
        ResetShots();
        ResetHeavyShots();
        ResetEffects();
        ResetBeams();
        ResetParticles();
        ResetFlashes();
        RearmSoundEffects();
        draws.clear();
        UpdateTilia(0);
    }

    // Calls until the action at list index 1 advances, `each` after every
    // call with the t it began with; the number of calls.
    int RunAction(const std::function<void(int32_t t)>& each = nullptr)
    {
        int calls = 0;
        while (Actors[0].actionIndex == 1 && calls < 1000) {
            const int32_t t = Actors[0].actionFrame;
            Call();
            ++calls;
            if (each) each(t);
        }
        return calls;
    }

    static std::vector<ShotSlot> LiveShots(int32_t type)
    {
        std::vector<ShotSlot> live;
        for (const ShotSlot& s : Shots) {
            if (s.active == 1 && s.type == type) live.push_back(s);
        }
        return live;
    }

    static std::vector<HeavyShotSlot> LiveHeavyShots(int32_t type)
    {
        std::vector<HeavyShotSlot> live;
        for (const HeavyShotSlot& s : HeavyShots) {
            if (s.active == 1 && s.type == type) live.push_back(s);
        }
        return live;
    }

    static std::vector<EffectSlot> LiveEffects(int32_t kind)
    {
        std::vector<EffectSlot> live;
        for (const EffectSlot& e : Effects) {
            if (e.active == 1 && e.kind == kind) live.push_back(e);
        }
        return live;
    }

    static std::vector<BeamSlot> LiveBeams()
    {
        std::vector<BeamSlot> live;
        for (const BeamSlot& b : Beams) {
            if (b.active == 1) live.push_back(b);
        }
        return live;
    }

    static int CountFlashes()
    {
        int n = 0;
        for (const FlashSlot& f : Flashes) n += f.active == 1 ? 1 : 0;
        return n;
    }
};

// The table, and NORMAL's codes for a Difficulty outside 0 to 2; the code
// that runs is written back before its first frame.
TEST_F(TiliaTest, RemapIsWrittenBackBeforeTheDispatch)
{
    struct Case {
        int32_t code;
        int32_t byDifficulty[3];
    };
    const Case cases[] = {
        {26, {28, 26, 27}}, {35, {37, 35, 36}}, {45, {47, 45, 46}}, {55, {55, 55, 56}}, {62, {60, 62, 61}},
        {71, {70, 71, 72}}, {82, {80, 82, 81}}, {70, {70, 70, 70}}, {1, {1, 1, 1}},     {2, {2, 2, 2}},
        {10, {10, 10, 10}}, {25, {25, 25, 25}}, {59, {59, 59, 59}}, {27, {27, 27, 27}}, {37, {37, 37, 37}},
    };
    for (const int32_t difficulty : {E, N, H, 3, -1, 1000}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << " code " << c.code);
            Difficulty = difficulty;
            const int32_t want = c.byDifficulty[difficulty >= 0 && difficulty <= 2 ? difficulty : N];
            EXPECT_EQ(RemapTiliaAction(c.code), want);
            EXPECT_EQ(RemapTiliaAction(want), want) << "no replaced code is a key";
            ActorSlot& tilia = Tilia(c.code, 0);
            Call();
            EXPECT_EQ(tilia.action, want);
            EXPECT_EQ(tilia.actionIndex, 1);
        }
    }
}

// The numbers of the actions that read Difficulty themselves: a value
// outside 0 to 2 takes NORMAL's.
TEST_F(TiliaTest, DifficultyOutsideTheRangeTakesNormalsNumbers)
{
    struct Case {
        int32_t difficulty;
        size_t ringShots;  // action 2 at t = 0
        size_t starShots;  // action 10 at t = 30
        size_t fanShots;   // action 25 at t = 10, both pools
    };
    const Case cases[] = {{E, 60, 6, 14}, {N, 96, 8, 21}, {H, 120, 10, 26}, {3, 96, 8, 21}, {-1, 96, 8, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Difficulty = c.difficulty;
        Tilia(TILIA_DASH_RING, 0);
        Call();
        EXPECT_EQ(LiveShots(400).size(), c.ringShots);
        Tilia(TILIA_STAR, 30);
        Call();
        EXPECT_EQ(LiveHeavyShots(401).size(), c.starShots);
        Tilia(TILIA_CROSSED_FANS, 10);
        Call();
        EXPECT_EQ(LiveShots(432).size() + LiveHeavyShots(432).size(), c.fanShots);
    }
}

// The tail: one jump, then the life count wrapping above 1000; no clamp,
// even far outside the field.
TEST_F(TiliaTest, TailJumpsThenCountsWithoutAClamp)
{
    struct Case {
        int32_t action;
        int32_t lifeFrame;
        int32_t wantIndex;
        int32_t wantLife;
    };
    const Case cases[] = {
        {-3, 999, 3, 1000},
        {-3, 1000, 3, 1},
        {-7, 5, 7, 6},
        {40, 1000, 1, 1},  // no frame script: she stands, the tail still runs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        ActorSlot& tilia = Tilia(c.action, 4);
        tilia.actionList[3] = TILIA_STAR;
        tilia.actionList[7] = -2;
        tilia.lifeFrame = c.lifeFrame;
        tilia.x = 900;
        tilia.y = -70;
        Call();
        EXPECT_EQ(tilia.actionIndex, c.wantIndex);
        EXPECT_EQ(tilia.action, c.action < 0 ? tilia.actionList[c.wantIndex] : c.action);
        EXPECT_EQ(tilia.actionFrame, c.action < 0 ? 0 : 4);
        EXPECT_EQ(tilia.lifeFrame, c.wantLife);
        EXPECT_EQ(tilia.x, 900);
        EXPECT_EQ(tilia.y, -70);
    }
}

// 98 holds the heroine after every increment, levels the sky at the
// incremented t 50 and hands over to 99 past 200 with the index still 0;
// 99 descends from (540, -40) and only its end makes her hittable and
// lockable, continuing the list at index 1.
TEST_F(TiliaTest, CutSceneThenFlyIn)
{
    for (const int32_t difficulty : {E, N, H}) {
        SCOPED_TRACE(difficulty);
        Difficulty = difficulty;
        ActorSlot& tilia = PlaceTilia();
        for (int32_t i = 0; i < ACTION_LIST_LENGTH; ++i) tilia.actionList[i] = TILIA_GLIDE + i;
        tilia.heading = 1.25f;
        tilia.speed = 3;
        Stage7Scenery.rotationMode = STAGE7_CAMERA_STILL;
        PlayerState.state = PLAYER_FREE;

        Call();
        const std::vector<EffectSlot> left = LiveEffects(EFFECT_CIRCLER_LEFT);
        const std::vector<EffectSlot> right = LiveEffects(EFFECT_CIRCLER_RIGHT);
        ASSERT_EQ(left.size(), 1u);
        ASSERT_EQ(right.size(), 1u);
        EXPECT_EQ(left[0].x, -100);
        EXPECT_EQ(left[0].y, 580);
        EXPECT_FLOAT_EQ(left[0].angle, static_cast<float>(-M_PI / 8));
        EXPECT_EQ(right[0].x, 740);
        EXPECT_EQ(right[0].y, 580);
        EXPECT_FLOAT_EQ(right[0].angle, static_cast<float>(9 * M_PI / 8));
        EXPECT_TRUE(Sounded(SE_AIR01));

        for (int call = 1; call <= 201; ++call) {
            SCOPED_TRACE(call);
            if (call > 1) {
                PlayerState.x = 300;
                PlayerState.state = PLAYER_FREE;
                PlayerState.stateTimer = 9;
                Call();
            }
            EXPECT_TRUE(draws.empty());
            EXPECT_EQ(tilia.x, 800);
            EXPECT_EQ(tilia.y, 240);
            EXPECT_EQ(tilia.hitShape.radius, 0);
            EXPECT_EQ(tilia.actionIndex, 0);
            // Only the incremented t 50 writes it: a later change stays.
            const int32_t mode = call < 50    ? STAGE7_CAMERA_STILL
                                 : call == 50 ? STAGE7_CAMERA_LEVEL
                                              : STAGE7_CAMERA_SWAY;
            EXPECT_EQ(Stage7Scenery.rotationMode, mode);
            if (call == 50) Stage7Scenery.rotationMode = STAGE7_CAMERA_SWAY;
            EXPECT_EQ(PlayerState.state, PLAYER_SINK);
            EXPECT_EQ(PlayerState.stateTimer, 0);
            EXPECT_EQ(PlayerState.y, -40);
            EXPECT_EQ(PlayerState.x, call == 201 ? 100 : -100);
            EXPECT_EQ(tilia.action, call == 201 ? ACTION_FLY_IN : ACTION_ENTRY_SPECIAL);
            EXPECT_EQ(tilia.actionFrame, call == 201 ? 0 : call);
        }

        // The fly-in's first move uses what the slot held.
        Call();
        EXPECT_FLOAT_EQ(tilia.x, static_cast<float>(800 + std::cos(1.25f) * 3));
        for (int call = 2; call <= 101; ++call) {
            SCOPED_TRACE(call);
            Call();
            EXPECT_TRUE(draws.empty());
            EXPECT_EQ(tilia.x, 540);
            if (call < 101) {
                EXPECT_NEAR(tilia.y, -40 + 2 * (call - 1), 1e-4);
                EXPECT_EQ(tilia.hitShape.radius, 0);
                EXPECT_EQ(tilia.targetable, 0);
                EXPECT_EQ(tilia.action, ACTION_FLY_IN);
            }
        }
        EXPECT_NEAR(tilia.y, 160, 1e-4);
        EXPECT_EQ(tilia.actionIndex, 1);
        EXPECT_EQ(tilia.action, tilia.actionList[1]);
        EXPECT_EQ(tilia.actionFrame, 0);
        EXPECT_EQ(tilia.hitShape.radius, TILIA_HIT_RADIUS);
        EXPECT_EQ(tilia.targetable, 1);
    }
}

// Every pick draws its x, then its y, and heads for that point in
// [0, 2 pi) at the factor times the distance, capped at 12 where it is.
TEST_F(TiliaTest, PicksDrawXThenY)
{
    struct Case {
        int32_t action;
        int32_t t;
        float x1, x2, y1, y2;
        double factor;
        bool capped;
    };
    const Case cases[] = {
        {TILIA_GLIDE, 0, 400, 600, 50, 430, 0.02, true},
        {TILIA_DASH_RING, 20, 400, 600, 100, 380, 0.05, true},
        {TILIA_HOPS, 30, 300, 600, 100, 380, 0.1, false},
        {TILIA_HOPS_HARD, 48, 300, 600, 100, 380, 0.1, false},
    };
    const float starts[][2] = {{450, 200}, {620, 470}, {-300, 30}};
    for (const Case& c : cases) {
        for (const auto& start : starts) {
            for (uint32_t seed = 0; seed < 4; ++seed) {
                SCOPED_TRACE(testing::Message() << "action " << c.action << " from " << start[0] << " seed " << seed);
                ActorSlot& tilia = Tilia(c.action, c.t);
                tilia.x = start[0];
                tilia.y = start[1];
                RandomSeed(seed);
                Call();
                // ASSERT: the draws' results are read below.
                ASSERT_EQ(draws.size(), 2u);
                EXPECT_EQ(draws[0].kind, RandomDrawKind::FLOAT);
                EXPECT_EQ(draws[0].min, c.x1);
                EXPECT_EQ(draws[0].max, c.x2);
                EXPECT_EQ(draws[1].min, c.y1);
                EXPECT_EQ(draws[1].max, c.y2);
                const double dx = static_cast<float>(draws[0].result) - static_cast<double>(start[0]);
                const double dy = static_cast<float>(draws[1].result) - static_cast<double>(start[1]);
                double heading = std::atan2(dy, dx);
                if (heading < 0) heading += 2 * M_PI;
                double speed = std::sqrt(dx * dx + dy * dy) * c.factor;
                if (c.capped && speed > 12) speed = 12;
                EXPECT_EQ(tilia.heading, static_cast<float>(heading));
                EXPECT_EQ(tilia.speed, static_cast<float>(speed));
                EXPECT_EQ(tilia.facing, PI_F) << "a pick leaves facing alone";
            }
        }
    }
}

// Each volley: sound 9, dy then dx for the heavy needle, dy then dx for
// the light one, both along the heading aimed at t = 10.
TEST_F(TiliaTest, VolleysDrawEachOffsetsYBeforeItsX)
{
    struct Case {
        int32_t action;
        int32_t range;
        int32_t firstVolley;
        int volleys;
    };
    const Case cases[] = {
        {TILIA_VOLLEYS, 180, 10, 6}, {TILIA_VOLLEYS_HARD, 220, 12, 10}, {TILIA_VOLLEYS_EASY, 160, 12, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Difficulty = c.action == TILIA_VOLLEYS ? N : c.action == TILIA_VOLLEYS_HARD ? H : E;
        ActorSlot& tilia = Tilia(c.action, 0);
        PlayerState.x = 100;
        PlayerState.y = 400;
        int volleys = 0;
        int32_t first = -1;
        const int calls = RunAction([&](int32_t t) {
            if (t == 0) {
                EXPECT_EQ(tilia.heading, static_cast<float>(std::atan2(400.0 - 200, 100.0 - 450)));
                EXPECT_EQ(tilia.facing, tilia.heading);
                PlayerState.y = 100;  // t = 10 aims anew
            }
            if (draws.empty()) {
                EXPECT_TRUE(LiveShots(433).empty());
                return;
            }
            if (first < 0) first = t;
            ++volleys;
            // ASSERT: the four results are read below.
            ASSERT_EQ(draws.size(), 4u);
            for (const RandomDrawRecord& d : draws) {
                EXPECT_EQ(d.kind, RandomDrawKind::INT);
                EXPECT_EQ(d.min, -c.range);
                EXPECT_EQ(d.max, c.range);
            }
            const std::vector<HeavyShotSlot> heavy = LiveHeavyShots(433);
            const std::vector<ShotSlot> light = LiveShots(433);
            ASSERT_EQ(heavy.size(), 1u);
            ASSERT_EQ(light.size(), 1u);
            EXPECT_EQ(heavy[0].x, static_cast<float>(450 + draws[1].result));
            EXPECT_EQ(heavy[0].y, static_cast<float>(200 + draws[0].result));
            EXPECT_EQ(light[0].x, static_cast<float>(450 + draws[3].result));
            EXPECT_EQ(light[0].y, static_cast<float>(200 + draws[2].result));
            const float aimed = static_cast<float>(std::atan2(100.0 - 200, 100.0 - 450));
            EXPECT_EQ(heavy[0].angle, aimed);
            EXPECT_EQ(light[0].angle, aimed);
            EXPECT_EQ(heavy[0].owner, kOwner);
            EXPECT_TRUE(Sounded(SE_NOISE21_SHOOT09));
        });
        EXPECT_EQ(calls, 51);
        EXPECT_EQ(first, c.firstVolley);
        EXPECT_EQ(volleys, c.volleys);
        EXPECT_EQ(tilia.x, 450) << "she stands";
    }
}

// Fan member i: heavy when i % 2 != 0 (so -5 is odd), start age i - (b+1),
// at the heading aimed at that frame plus i d (t = 10) or minus (t = 30).
TEST_F(TiliaTest, FansTakeTheSignedParity)
{
    struct Case {
        int32_t difficulty;
        int32_t a, b;
        double d;
    };
    const Case cases[] = {{E, -4, 9, 0.2}, {N, -5, 15, 0.16}, {H, -8, 17, 0.14}};
    for (const Case& c : cases) {
        for (const int32_t t : {10, 30}) {
            SCOPED_TRACE(testing::Message() << c.difficulty << " t " << t);
            Difficulty = c.difficulty;
            ActorSlot& tilia = Tilia(TILIA_CROSSED_FANS, t);
            PlayerState.y = t == 10 ? 400 : 50;
            Call();
            const float heading = static_cast<float>(std::atan2(PlayerState.y - 200.0, 100.0 - 450));
            EXPECT_EQ(tilia.heading, heading);
            EXPECT_EQ(tilia.facing, PI_F) << "the fans leave facing alone";
            EXPECT_TRUE(draws.empty());
            const std::vector<ShotSlot> light = LiveShots(432);
            const std::vector<HeavyShotSlot> heavy = LiveHeavyShots(432);
            size_t li = 0;
            size_t hi = 0;
            for (int32_t i = c.a; i <= c.b; ++i) {
                SCOPED_TRACE(i);
                const float angle = static_cast<float>(heading + (t == 10 ? 1 : -1) * (i * c.d));
                const int32_t age = i - (c.b + 1);
                if (i == -5) {
                    EXPECT_TRUE(i % 2 != 0);
                }
                if (i % 2 != 0) {
                    ASSERT_LT(hi, heavy.size());
                    EXPECT_FLOAT_EQ(heavy[hi].angle, angle);
                    EXPECT_EQ(heavy[hi].age, age);
                    ++hi;
                } else {
                    ASSERT_LT(li, light.size());
                    EXPECT_FLOAT_EQ(light[li].angle, angle);
                    EXPECT_EQ(light[li].age, age);
                    ++li;
                }
            }
            EXPECT_EQ(hi, heavy.size());
            EXPECT_EQ(li, light.size());
        }
    }
}

// The ring: directions outside, start ages inside, from where she stood
// before the frame's move, at the new heading plus pi/2.
TEST_F(TiliaTest, DashRingLeavesBeforeTheMove)
{
    struct Case {
        int32_t difficulty;
        int32_t n;
        std::vector<int32_t> ages;
    };
    const Case cases[] = {{E, 20, {0, -2, -4}}, {N, 24, {0, -2, -4, -6}}, {H, 30, {0, -3, -6, -9}}};
    for (const Case& c : cases) {
        for (const int32_t t : {0, 20, 40}) {
            SCOPED_TRACE(testing::Message() << c.difficulty << " t " << t);
            Difficulty = c.difficulty;
            ActorSlot& tilia = Tilia(TILIA_DASH_RING, t);
            Call();
            const float heading = tilia.heading;
            EXPECT_NE(tilia.x, 450) << "she moved after the ring";
            const std::vector<ShotSlot> ring = LiveShots(400);
            ASSERT_EQ(ring.size(), c.n * c.ages.size());
            size_t k = 0;
            for (int32_t i = 0; i < c.n; ++i) {
                for (const int32_t age : c.ages) {
                    const ShotSlot& s = ring[k++];
                    EXPECT_EQ(s.x, 450);
                    EXPECT_EQ(s.y, 200);
                    EXPECT_FLOAT_EQ(s.angle, static_cast<float>(i * 2 * M_PI / c.n + heading + M_PI / 2));
                    EXPECT_EQ(s.age, age);
                    EXPECT_EQ(s.owner, kOwner);
                }
            }
            const std::vector<EffectSlot> trail = LiveEffects(EFFECT_TWIN_RING);
            ASSERT_EQ(trail.size(), 1u);
            EXPECT_EQ(trail[0].x, 450);
            EXPECT_EQ(trail[0].angle, heading);
            EXPECT_TRUE(Sounded(SE_AIR01));
        }
    }
}

// 35 to 37 drop while 100 < t < 400, 45 to 47 bolt while 100 <= t < 400;
// her hit radius is 0 from the first call to the last and 40 once the
// action has ended. Every tenth even drop comes at the heroine's height,
// its y drawn all the same.
TEST_F(TiliaTest, EdgeBarrageWindowsAndRadius)
{
    struct Case {
        int32_t action;
        int32_t first;  // t of the first shot
        int shots;
        int32_t type;
    };
    const Case cases[] = {
        {TILIA_RAIN, 105, 59, 433}, {TILIA_RAIN_HARD, 102, 100, 433}, {TILIA_RAIN_EASY, 105, 43, 433},
        {TILIA_BOLTS, 100, 6, 440}, {TILIA_BOLTS_HARD, 120, 7, 440},  {TILIA_BOLTS_EASY, 120, 5, 440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const bool rain = c.type == 433;
        const int32_t period = c.action == 35   ? 5
                               : c.action == 36 ? 3
                               : c.action == 37 ? 7
                               : c.action == 45 ? 50
                               : c.action == 46 ? 40
                                                : 60;
        Difficulty = c.action == 35 || c.action == 45 ? N : c.action == 36 || c.action == 46 ? H : E;
        ActorSlot& tilia = Tilia(c.action, 0);
        PlayerState.y = 333;
        int32_t first = -1;
        int shots = 0;
        const int calls = RunAction([&](int32_t t) {
            SCOPED_TRACE(t);
            EXPECT_EQ(tilia.hitShape.radius, t == 500 ? TILIA_HIT_RADIUS : 0);
            EXPECT_EQ(CountFlashes(), t % 50 == 0 && t < 400 ? 1 : 0);
            if (t == 50) {
                EXPECT_EQ(tilia.speed, 0);
                EXPECT_EQ(tilia.heading, PI_F);
                EXPECT_TRUE(Sounded(SE_UP01));
            }
            const std::vector<ShotSlot> light = LiveShots(c.type);
            const std::vector<HeavyShotSlot> heavy = LiveHeavyShots(c.type);
            if (light.empty() && heavy.empty()) {
                EXPECT_TRUE(draws.empty());
                return;
            }
            if (first < 0) first = t;
            ++shots;
            // ASSERT: the two results are read below. A drop's ring draws
            // its start age after them, inside its spawn.
            ASSERT_EQ(draws.size(), rain ? 3u : 2u);
            if (rain) {
                EXPECT_EQ(draws[2].min, 0);
                EXPECT_EQ(draws[2].max, 3);
            }
            EXPECT_EQ(draws[0].min, rain ? 550 : 520);
            EXPECT_EQ(draws[0].max, rain ? 640 : 620);
            EXPECT_EQ(draws[1].min, 0);
            EXPECT_EQ(draws[1].max, 480);
            const int32_t k = t / period;
            const bool heavyDrop = rain && k % 2 == 0;
            ASSERT_EQ(heavy.size(), heavyDrop ? 1u : 0u);
            ASSERT_EQ(light.size(), heavyDrop ? 0u : 1u);
            const float x = heavyDrop ? heavy[0].x : light[0].x;
            const float y = heavyDrop ? heavy[0].y : light[0].y;
            const float angle = heavyDrop ? heavy[0].angle : light[0].angle;
            EXPECT_EQ(x, static_cast<float>(draws[0].result));
            EXPECT_EQ(y, heavyDrop && k % 10 == 0 ? 333 : static_cast<float>(draws[1].result));
            EXPECT_EQ(angle, PI_F);
            if (rain) {
                const std::vector<EffectSlot> ring = LiveEffects(EFFECT_POINT_BLANK_RING);
                ASSERT_EQ(ring.size(), 1u);
                EXPECT_EQ(ring[0].x, x);
                EXPECT_EQ(ring[0].y, y);
                EXPECT_TRUE(Sounded(SE_NOISE21_SHOOT09));
            } else {
                EXPECT_TRUE(Sounded(SE_UP01));
            }
        });
        EXPECT_EQ(calls, 501);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(shots, c.shots);
        EXPECT_EQ(tilia.hitShape.radius, TILIA_HIT_RADIUS);
    }
}

// The glide to (500, 240) of an edge barrage, capped at 12 a frame, and
// the stop at t = 50.
TEST_F(TiliaTest, EdgeBarrageRetreatsThenStops)
{
    ActorSlot& tilia = Tilia(TILIA_BOLTS, 0);
    tilia.x = -200;
    tilia.y = 600;
    Call();
    EXPECT_EQ(tilia.speed, 12);
    EXPECT_EQ(tilia.heading, static_cast<float>(std::atan2(240.0 - 600, 500.0 + 200) + 2 * M_PI));
    for (int32_t t = 1; t <= 50; ++t) Call();
    const float x = tilia.x;
    const float y = tilia.y;
    const std::vector<EffectSlot> burst = LiveEffects(EFFECT_HYPER_BURST);
    ASSERT_EQ(burst.size(), 1u);
    EXPECT_EQ(burst[0].x, x);
    for (int32_t t = 51; t <= 80; ++t) Call();
    EXPECT_EQ(tilia.x, x);
    EXPECT_EQ(tilia.y, y);
}

// A hop moves a tenth of its distance a frame: 55's last hop (picked at
// t = 40) runs 11 frames and passes its target by a tenth, 56's (picked at
// t = 48) runs 9 and stops short by a tenth; the end sets speed 0. Even
// hops fire a light streak at the heroine, odd ones a heavy one.
TEST_F(TiliaTest, LastHopsRunElevenAndNineFrames)
{
    struct Case {
        int32_t action;
        int32_t period;
        int32_t lastPick;
        int calls;
        int lastHopFrames;
        double reach;  // of the hop's distance
    };
    const Case cases[] = {{TILIA_HOPS, 10, 40, 51, 11, 1.1}, {TILIA_HOPS_HARD, 8, 48, 57, 9, 0.9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Difficulty = c.action == TILIA_HOPS ? E : H;
        ActorSlot& tilia = Tilia(c.action, 0);
        float fromX = 0;
        float fromY = 0;
        float targetX = 0;
        float targetY = 0;
        int moves = 0;
        int picks = 0;
        float lastX = tilia.x;
        float lastY = tilia.y;
        const int calls = RunAction([&](int32_t t) {
            SCOPED_TRACE(t);
            const bool pick = t % c.period == 0 && t <= c.lastPick;
            EXPECT_EQ(draws.size(), pick ? 2u : 0u);
            const std::vector<EffectSlot> trail = LiveEffects(EFFECT_TWIN_RING);
            EXPECT_EQ(trail.size(), t % c.period == 0 ? 1u : 0u);
            if (pick) {
                ++picks;
                fromX = lastX;
                fromY = lastY;
                targetX = static_cast<float>(draws[0].result);
                targetY = static_cast<float>(draws[1].result);
                const bool heavy = (t / c.period) % 2 != 0;
                ASSERT_EQ(LiveHeavyShots(434).size(), heavy ? 1u : 0u);
                ASSERT_EQ(LiveShots(434).size(), heavy ? 0u : 1u);
                const float angle = heavy ? LiveHeavyShots(434)[0].angle : LiveShots(434)[0].angle;
                EXPECT_EQ(angle, static_cast<float>(std::atan2(240.0 - fromY, 100.0 - fromX)));
                EXPECT_TRUE(Sounded(SE_AIR01));
                moves = 0;
            } else {
                EXPECT_TRUE(LiveShots(434).empty());
                EXPECT_TRUE(LiveHeavyShots(434).empty());
            }
            if (tilia.x != lastX || tilia.y != lastY) ++moves;
            lastX = tilia.x;
            lastY = tilia.y;
        });
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(picks, c.lastPick / c.period + 1);
        EXPECT_EQ(moves, c.lastHopFrames);
        EXPECT_EQ(tilia.speed, 0);
        EXPECT_NEAR(tilia.x, fromX + (targetX - fromX) * c.reach, 0.01);
        EXPECT_NEAR(tilia.y, fromY + (targetY - fromY) * c.reach, 0.01);
    }
}

// The star's directions by difficulty, all from where she stands, aimed at
// t = 0.
TEST_F(TiliaTest, StarDirections)
{
    struct Case {
        int32_t difficulty;
        std::vector<double> offsets;
        int32_t age;
    };
    const double p = M_PI;
    const Case cases[] = {
        {E, {0, 2 * p / 3, 4 * p / 3, p / 3, p / 3 + 2 * p / 3, p / 3 + 4 * p / 3}, -20},
        {N, {p / 4, -p / 4, 3 * p / 4, -3 * p / 4, 0, p, p / 2, -p / 2}, -20},
        {H,
         {0, 2 * p / 5, 4 * p / 5, 6 * p / 5, 8 * p / 5, p / 5, p / 5 + 2 * p / 5, p / 5 + 4 * p / 5, p / 5 + 6 * p / 5,
          p / 5 + 8 * p / 5},
         -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Difficulty = c.difficulty;
        ActorSlot& tilia = Tilia(TILIA_STAR, 0);
        tilia.speed = 5;
        Call();
        const float aimed = static_cast<float>(std::atan2(240.0 - 200, 100.0 - 450));
        EXPECT_EQ(tilia.heading, aimed);
        EXPECT_EQ(tilia.facing, aimed);
        EXPECT_EQ(tilia.speed, 0);
        for (int32_t t = 1; t < 30; ++t) Call();
        EXPECT_TRUE(LiveHeavyShots(401).empty());
        Call();
        const std::vector<HeavyShotSlot> star = LiveHeavyShots(401);
        ASSERT_EQ(star.size(), c.offsets.size());
        for (size_t i = 0; i < star.size(); ++i) {
            EXPECT_FLOAT_EQ(star[i].angle, static_cast<float>(aimed + c.offsets[i])) << i;
            EXPECT_EQ(star[i].age, c.age);
            EXPECT_EQ(star[i].x, 450);
        }
        EXPECT_EQ(LiveEffects(EFFECT_HYPER_BURST).size(), 1u);
        EXPECT_TRUE(draws.empty());
    }
}

// Every edge shot is a heavy 401 at its point, aimed from there at the
// heroine, paired with its effect at the same point.
TEST_F(TiliaTest, EdgeCannonPairsEachShotWithItsEffect)
{
    struct Shot {
        int32_t t;
        float x, y;
    };
    struct Case {
        int32_t action;
        int32_t age;
        std::vector<Shot> shots;
    };
    const Case cases[] = {
        {TILIA_EDGE_CANNON_EASY, -30, {{30, 320, 0}, {40, 320, 480}, {50, 0, 240}, {60, 640, 240}}},
        {TILIA_EDGE_CANNON,
         -20,
         {{20, 320, 0}, {30, 0, 480}, {40, 640, 480}, {50, 320, 480}, {60, 0, 0}, {70, 640, 0}}},
        {TILIA_EDGE_CANNON_HARD,
         -10,
         {{10, 0, 0},
          {20, 0, 480},
          {30, 640, 480},
          {40, 640, 0},
          {50, 320, 480},
          {60, 320, 0},
          {70, 0, 240},
          {80, 640, 240}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Difficulty = c.action == TILIA_EDGE_CANNON_EASY ? E : c.action == TILIA_EDGE_CANNON ? N : H;
        Tilia(c.action, 0);
        PlayerState.x = 210;
        PlayerState.y = 170;
        size_t next = 0;
        const int calls = RunAction([&](int32_t t) {
            SCOPED_TRACE(t);
            const std::vector<HeavyShotSlot> shots = LiveHeavyShots(401);
            const std::vector<EffectSlot> bursts = LiveEffects(EFFECT_HYPER_BURST);
            if (next < c.shots.size() && c.shots[next].t == t) {
                const Shot& q = c.shots[next++];
                ASSERT_EQ(shots.size(), 1u);
                ASSERT_EQ(bursts.size(), 1u);
                EXPECT_EQ(shots[0].x, q.x);
                EXPECT_EQ(shots[0].y, q.y);
                EXPECT_EQ(shots[0].age, c.age);
                EXPECT_EQ(shots[0].angle, static_cast<float>(std::atan2(170.0 - q.y, 210.0 - q.x)));
                EXPECT_EQ(bursts[0].x, q.x);
                EXPECT_EQ(bursts[0].y, q.y);
            } else {
                EXPECT_TRUE(shots.empty());
                EXPECT_TRUE(bursts.empty());
            }
            EXPECT_TRUE(draws.empty());
        });
        EXPECT_EQ(calls, 102);
        EXPECT_EQ(next, c.shots.size());
    }
}

// The laser's beam by frame: the kind cycles 403 to 406; drawScale is w(t)
// up to the cap, and drawAlpha (the draw scale along the beam) falls to
// 0.8 only once w passes the cap; the hit box is 1000 along and 18 times
// drawScale across; the fade keeps the kind's empty hit shape.
TEST_F(TiliaTest, LaserScalesAndHitBox)
{
    struct Case {
        int32_t action;
        int32_t t;
        bool beam;
        float scale;
        float alpha;
        bool hits;
    };
    const Case cases[] = {
        {TILIA_LASER_EASY, 39, false, 0, 0, false},
        {TILIA_LASER_EASY, 40, true, 5, 1, true},
        {TILIA_LASER_EASY, 41, true, 5, 0.8f, true},
        {TILIA_LASER_EASY, 149, true, 5, 0.8f, true},
        {TILIA_LASER_EASY, 150, true, 5, 0.8f, false},
        {TILIA_LASER_EASY, 199, true, 5, static_cast<float>(0.8 * (1 - 49 * 0.02)), false},
        {TILIA_LASER_EASY, 200, false, 0, 0, false},
        {TILIA_LASER, 40, true, 8, 0.8f, true},
        {TILIA_LASER, 99, true, 8, 0.8f, true},
        {TILIA_LASER, 100, true, 8, 0.8f, false},
        {TILIA_LASER, 125, true, 8, static_cast<float>(0.8 * (1 - 25 * 0.02)), false},
        {TILIA_LASER, 150, false, 0, 0, false},
        {TILIA_LASER_HARD, 40, true, 10, 0.8f, true},
        {TILIA_LASER_HARD, 149, true, 10, static_cast<float>(0.8 * (1 - 49 * 0.02)), false},
        {TILIA_LASER_HARD, 150, false, 0, 0, false},
        {TILIA_LASER_HARD, 200, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " t " << c.t);
        ActorSlot& tilia = Tilia(c.action, c.t);
        tilia.heading = 2.5f;
        Call();
        const std::vector<BeamSlot> beams = LiveBeams();
        ASSERT_EQ(beams.size(), c.beam ? 1u : 0u);
        if (!c.beam) continue;
        const BeamSlot& b = beams[0];
        EXPECT_EQ(b.kind, 403 + c.t % 4);
        EXPECT_EQ(b.x, 450);
        EXPECT_EQ(b.y, 200);
        EXPECT_EQ(b.angle, 2.5f);
        EXPECT_EQ(b.owner, kOwner);
        EXPECT_EQ(b.drawScale, c.scale);
        EXPECT_EQ(b.drawAlpha, c.alpha);
        EXPECT_EQ(b.hitShape.halfWidth, c.hits ? 1000 : 0);
        EXPECT_EQ(b.hitShape.halfHeight, c.hits ? c.scale * 18 : 0);
        EXPECT_EQ(b.hitShape.radius, 0);
        EXPECT_TRUE(draws.empty());
    }
}

// The laser's charge, its lengths (201, 151, 201) and a full beam list:
// each charge frame draws its particle row, and a beam that finds no slot
// changes no other one.
TEST_F(TiliaTest, LaserChargeLengthAndFullBeamList)
{
    struct Case {
        int32_t difficulty;
        int32_t action;
        int calls;
    };
    const Case cases[] = {{E, 80, 201}, {N, 82, 151}, {H, 81, 201}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Difficulty = c.difficulty;
        ActorSlot& tilia = Tilia(TILIA_LASER, 0);
        const int calls = RunAction([&](int32_t t) {
            SCOPED_TRACE(t);
            EXPECT_EQ(CountFlashes(), t % 50 == 0 && t < 200 ? 1 : 0);
            if (t == 0) {
                EXPECT_TRUE(Sounded(SE_UP01));
                EXPECT_EQ(tilia.speed, 0);
            }
            if (t >= 40) {
                EXPECT_TRUE(draws.empty());
                return;
            }
            // The row's number first, then the particle's own draws.
            ASSERT_FALSE(draws.empty());
            EXPECT_EQ(draws[0].kind, RandomDrawKind::INT);
            EXPECT_EQ(draws[0].min, 0);
            EXPECT_EQ(draws[0].max, 6);
            int live = 0;
            for (const ParticleSlot& p : Particles) live += p.active == 1 ? 1 : 0;
            EXPECT_EQ(live, 1);
            EXPECT_EQ(LiveEffects(EFFECT_HYPER_BURST).size(), t % 10 == 0 ? 1u : 0u);
        });
        EXPECT_EQ(calls, c.calls);
    }

    for (const int32_t t : {40, 120}) {
        SCOPED_TRACE(t);
        Difficulty = N;
        Tilia(TILIA_LASER, t);
        RearmSoundEffects();
        for (BeamSlot& b : Beams) b = BeamSlot{1, 5, 0, 1, 2, 3, 0.5f, 0.25f, -1, {7, 8, 0}, 9};
        UpdateTilia(0);
        for (const BeamSlot& b : Beams) {
            EXPECT_EQ(b.drawScale, 0.25f);
            EXPECT_EQ(b.drawAlpha, 0.5f);
            EXPECT_EQ(b.hitShape.halfWidth, 7);
            EXPECT_EQ(b.hitShape.halfHeight, 8);
        }
        EXPECT_EQ(Actors[0].actionFrame, t + 1);
    }
}

}  // namespace
