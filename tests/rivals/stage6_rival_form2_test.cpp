// Harvo's second form called directly: the assembly at the end of the
// body's entry, the cannon cue during it, the core's lag, the hit modes in
// the real hit pass, the main cannon's draws and fade, the ring's first
// missile, the drones, and the dying parts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actor_fixture.h"
#include "rivals/stage6_rival.h"
#include "shell/geometry.h"
#include "stage/hits.h"
#include "stage56_places.h"

namespace {

constexpr int32_t E = DIFFICULTY_EASY;
constexpr int32_t N = DIFFICULTY_NORMAL;
constexpr int32_t H = DIFFICULTY_HARD;

class HarvoFormTwoTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        StageEventFlags = 0;
    }

    // The body's entry run to its end: the second form assembled.
    static void Assemble()
    {
        PlaceHarvoSecondForm();
        for (int call = 0; call < 391; ++call) UpdateHarvoBody(HARVO_BODY_SLOT);
    }

    // The body in `action` at t, the anchor at (320, 240) and the body's
    // offset (5, -4).
    static ActorSlot& Body(int32_t action, int32_t t)
    {
        Assemble();
        ActorSlot& body = Actors[HARVO_BODY_SLOT];
        body.action = action;
        body.actionFrame = t;
        body.x = 5;
        body.y = -4;
        body.heading = 0;
        return body;
    }

    int CountDraws(double min, double max) const
    {
        int n = 0;
        for (const RandomDrawRecord& d : draws) n += d.min == min && d.max == max ? 1 : 0;
        return n;
    }
};

// 391 frames, the flare at t = 300; then slots 0, 1, 3 and 4 are written
// over whatever they held, the body becomes the offset (0, 0) at index 1,
// the heroine faces the rival and bit 8 is set.
TEST_F(HarvoFormTwoTest, EntryAssemblesTheSecondForm)
{
    PlaceHarvoSecondForm();
    for (int32_t s : {1, 3, 4}) {
        Actors[s].active = 1;
        Actors[s].type = ACTOR_HARVO_DRONE_A;
        Actors[s].lifeFrame = 33;
        Actors[s].actionFrame = 12;
        Actors[s].actionIndex = 4;
        Actors[s].targetable = 1;
        Actors[s].hitShape = HitShape{20, 50, 0};
    }
    ActorSlot& body = Actors[HARVO_BODY_SLOT];
    for (int call = 0; call < 390; ++call) UpdateHarvoBody(HARVO_BODY_SLOT);
    EXPECT_EQ(body.action, ACTION_FLY_IN);
    EXPECT_EQ(StageEventFlags, 0);
    EXPECT_EQ(PlayerState.bossPresent, 0);
    int flares = 0;
    for (const EffectSlot& e : Effects) flares += e.active == 1 && e.kind == 381 && e.x == 320 && e.y == 240 ? 1 : 0;
    EXPECT_EQ(flares, 1);
    UpdateHarvoBody(HARVO_BODY_SLOT);
    EXPECT_EQ(body.action, HARVO_BODY_DRIFT);
    EXPECT_EQ(body.actionIndex, 1);
    EXPECT_EQ(body.actionFrame, 0);
    EXPECT_EQ(body.x, 0.0f);
    EXPECT_EQ(body.y, 0.0f);
    EXPECT_EQ(PlayerState.bossPresent, 1);
    EXPECT_EQ(StageEventFlags, HARVO_ASSEMBLED_FLAG);

    struct Row {
        int32_t slot;
        int32_t type;
        int32_t action;
        float x;
        float y;
        int32_t hitMode;
        float radius;
        uint8_t targetable;
        int32_t maxHp;
    };
    const Row rows[] = {
        {0, ACTOR_HARVO_CORE, 0, 0, 0, 1, 50, 1, 9000},
        {1, ACTOR_HARVO_ANCHOR, 1, 320, 240, 0, 0, 0, 1000},
        {3, ACTOR_HARVO_CANNON_A, 1, 0, 0, 1, 0, 0, 3000},
        {4, ACTOR_HARVO_CANNON_B, 1, 0, 0, 1, 0, 0, 3000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.slot);
        const ActorSlot& a = Actors[r.slot];
        EXPECT_EQ(a.active, 1);
        EXPECT_EQ(a.type, r.type);
        EXPECT_EQ(a.action, r.action);
        EXPECT_EQ(a.x, r.x);
        EXPECT_EQ(a.y, r.y);
        EXPECT_EQ(a.hitMode, r.hitMode);
        EXPECT_EQ(a.hitShape.radius, r.radius);
        EXPECT_EQ(a.hitShape.halfWidth, 0.0f);
        EXPECT_EQ(a.hitShape.halfHeight, 0.0f);
        EXPECT_EQ(a.targetable, r.targetable);
        EXPECT_EQ(a.maxHp, r.maxHp);
        EXPECT_EQ(a.hp, 9000) << "9000 over every maxHp";
        EXPECT_EQ(a.hpBar, 9000);
        EXPECT_EQ(a.actionIndex, 0);
        EXPECT_EQ(a.actionFrame, 0);
        EXPECT_EQ(a.lifeFrame, 0);
    }
}

// During the entry slot 0 still holds the fallen first form (hp 0), so the
// cue runs: cannon B's slot at lifeFrame 0, and by the period P (600, 450,
// 300) cannon A's 100 frames before each multiple.
TEST_F(HarvoFormTwoTest, CueDuringTheEntry)
{
    struct Case {
        int32_t difficulty;
        std::vector<int32_t> slot3;
        std::vector<int32_t> slot4;
    };
    const Case cases[] = {{E, {}, {0}}, {N, {350}, {0}}, {H, {200}, {0, 300}}, {-4, {350}, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Difficulty = c.difficulty;
        PlaceHarvoSecondForm();
        std::vector<int32_t> cued3;
        std::vector<int32_t> cued4;
        ActorSlot& body = Actors[HARVO_BODY_SLOT];
        for (int call = 0; call < 391; ++call) {
            Actors[3].action = 2;
            Actors[4].action = 2;
            const int32_t life = body.lifeFrame;
            UpdateHarvoBody(HARVO_BODY_SLOT);
            if (Actors[3].action == 3) cued3.push_back(life);
            if (Actors[4].action == 3) cued4.push_back(life);
        }
        EXPECT_EQ(cued3, c.slot3);
        EXPECT_EQ(cued4, c.slot4);
    }
}

// A first-form drone still leaving in slot 4 is sent off by the first cue:
// its own action 3 flies it off the left edge with its contact area.
TEST_F(HarvoFormTwoTest, ALeavingDroneFliesOff)
{
    PlaceHarvoSecondForm();
    ActorSlot& drone = Actors[4];
    drone.active = 1;
    drone.type = ACTOR_HARVO_DRONE_A;
    drone.action = ACTION_FLY_IN;
    drone.actionFrame = 20;
    drone.x = 300;
    drone.y = 200;
    UpdateHarvoBody(HARVO_BODY_SLOT);
    EXPECT_EQ(drone.action, HARVO_DRONE_FLY_OFF);
    EXPECT_EQ(drone.actionFrame, 0);
    draws.clear();
    int calls = 0;
    while (drone.action == HARVO_DRONE_FLY_OFF && calls < 100) {
        ClearBeams();
        UpdateHarvoDroneA(4);
        EXPECT_EQ(Beams[0].kind, BEAM_RIVAL6_353);
        ++calls;
    }
    EXPECT_LT(drone.x, -50.0f);
    EXPECT_EQ(draws.size(), 1u);
}

// The core is placed from the anchor and the body before they move: one
// frame late.
TEST_F(HarvoFormTwoTest, CoreLagsOneFrame)
{
    Assemble();
    Actors[1].x = 300;
    Actors[1].y = 250;
    Actors[2].x = 4;
    Actors[2].y = -3;
    UpdateActors();
    EXPECT_EQ(Actors[0].x, 304.0f);
    EXPECT_EQ(Actors[0].y, 237.0f);
    const float ax = Actors[1].x + Actors[2].x;
    const float ay = Actors[1].y + Actors[2].y - 10;
    EXPECT_NE(ax, 304.0f) << "the anchor and the body have moved since";
    UpdateActors();
    EXPECT_EQ(Actors[0].x, ax);
    EXPECT_EQ(Actors[0].y, ay);
}

// In the real hit pass the heroine's shots pass through the cannons (zero
// shape, hit mode 1), the anchor and the body, and hit the core and a
// launched drone B.
TEST_F(HarvoFormTwoTest, OnlyTheCoreAndDronesBAreHit)
{
    Assemble();
    PlayerState.active = 1;
    PlayerState.x = 40;
    PlayerState.y = 40;
    ActorSlot& drone = Actors[5];
    drone = ActorSlot{};
    drone.active = 1;
    drone.type = ACTOR_HARVO_DRONE_B;
    drone.action = ACTION_ENTRY_SPECIAL;
    drone.actionFrame = 50;
    drone.hp = 200;
    drone.heading = 0;
    drone.x = 500;
    drone.y = 400;
    UpdateHarvoDroneB(5);
    ASSERT_EQ(drone.hitMode, 1);
    // Spread apart so that each shot lies on one actor only.
    struct Spot {
        int32_t slot;
        float x;
        float y;
        bool hit;
    };
    const Spot spots[] = {{0, 100, 100, true},  {1, 320, 240, false}, {2, 200, 380, false},
                          {3, 560, 100, false}, {4, 450, 200, false}, {5, 500, 400, true}};
    for (const Spot& s : spots) {
        Actors[s.slot].x = s.x;
        Actors[s.slot].y = s.y;
    }
    Actors[2].hitMode = 0;
    std::vector<int32_t> shots;
    for (const Spot& s : spots) {
        const int32_t shot = SpawnShot(SHOT_BEAM_RIFLE, s.x, s.y, 0, -1, 0, -1);
        ASSERT_GE(shot, 0);
        Shots[shot].damage = 30;
        shots.push_back(shot);
    }
    ResolveStageHits();
    for (size_t i = 0; i < std::size(spots); ++i) {
        const Spot& s = spots[i];
        SCOPED_TRACE(s.slot);
        const int32_t start = s.slot == 5 ? 200 : 9000;
        EXPECT_EQ(Actors[s.slot].hp, s.hit ? start - 30 : start);
        EXPECT_EQ(Shots[shots[i]].active, s.hit ? 0 : 1);
    }
}

// The main cannon's draws per frame, in order: the beam's jitter (only
// with a slot), the missile's and the shot's fans on their frames, the
// spark's angle always, its growth (only with a slot); the beam fades
// after t = 350.
TEST_F(HarvoFormTwoTest, MainCannonDrawsAndFade)
{
    struct Case {
        int32_t difficulty;
        int32_t t;
        bool beamsFull;
        std::vector<std::pair<double, double>> draws;
        int32_t kind;
    };
    const std::pair<double, double> jitter{-0.2f, 0.2f};
    const std::pair<double, double> missile{-0.5f, 0.5f};
    const std::pair<double, double> shot{-0.8f, 0.8f};
    const std::pair<double, double> spark{0, TWO_PI_F};
    const std::pair<double, double> grow{0, 0.4f};
    const Case cases[] = {
        {N, 149, false, {}, 0},
        {N, 160, false, {jitter, missile, spark, grow}, BEAM_RIVAL6_354},
        {N, 160, true, {missile, spark}, 0},
        {N, 162, false, {jitter, shot, spark, grow}, BEAM_RIVAL6_355},
        {N, 168, false, {jitter, missile, shot, spark, grow}, BEAM_RIVAL6_354},
        {E, 160, false, {jitter, missile, shot, spark, grow}, BEAM_RIVAL6_354},
        {H, 162, false, {jitter, missile, shot, spark, grow}, BEAM_RIVAL6_355},
        {N, 352, false, {jitter, missile, spark, grow}, BEAM_RIVAL6_354},
        {N, 353, false, {jitter, spark, grow}, BEAM_RIVAL6_354},
        {N, 400, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.difficulty << " t " << c.t << (c.beamsFull ? " full" : ""));
        Difficulty = c.difficulty;
        ActorSlot& body = Body(HARVO_BODY_CANNON, c.t);
        ResetBeams();
        if (c.beamsFull) {
            for (BeamSlot& b : Beams) b.active = 1;
        }
        draws.clear();
        UpdateHarvoBody(HARVO_BODY_SLOT);
        ASSERT_EQ(draws.size(), c.draws.size());
        for (size_t i = 0; i < draws.size(); ++i) {
            EXPECT_EQ(draws[i].min, c.draws[i].first) << i;
            EXPECT_EQ(draws[i].max, c.draws[i].second) << i;
        }
        if (c.kind == 0) continue;
        ASSERT_EQ(Beams[0].kind, c.kind);
        EXPECT_EQ(Beams[1].kind, BEAM_RIVAL6_356);
        EXPECT_EQ(Beams[0].owner, ACTOR_TARGET_BASE + HARVO_BODY_SLOT);
        // 480 along the heading from the core point A + b - (0, 10).
        EXPECT_NEAR(Beams[0].x, 320 + 5 + 480, 1e-3);
        EXPECT_NEAR(Beams[0].y, 240 - 4 - 10, 1e-3);
        if (c.t > 350) {
            EXPECT_EQ(Beams[0].hitShape.halfWidth, 0.0f);
            EXPECT_EQ(Beams[0].hitShape.halfHeight, 0.0f);
            EXPECT_FLOAT_EQ(Beams[0].drawScale, static_cast<float>((400 - c.t) * 0.02));
        }
        EXPECT_FLOAT_EQ(body.heading, 0.012f);
    }
}

// The ring: six flares turned by pi / 3 at the anchor, then the first
// missile at the first multiple of the period above 160.
TEST_F(HarvoFormTwoTest, RingFirstMissile)
{
    struct Case {
        int32_t difficulty;
        int32_t first;
        int missiles;
    };
    const Case cases[] = {{N, 165, 31}, {E, 168, 24}, {H, 162, 38}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Difficulty = c.difficulty;
        ResetHeavyShots();
        ResetEffects();
        ActorSlot& body = Body(HARVO_BODY_RING, 0);
        int first = -1;
        int missiles = 0;
        for (int32_t t = 0; t <= 500; ++t) {
            const int before = CountHeavyShots(354);
            UpdateHarvoBody(HARVO_BODY_SLOT);
            if (CountHeavyShots(354) > before) {
                if (first < 0) first = t;
                missiles += 1;
            }
        }
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(missiles, c.missiles);
        EXPECT_EQ(body.actionIndex, 1 + 1);
        int flares = 0;
        for (const EffectSlot& e : Effects) {
            if (e.active != 1 || e.kind != 382) continue;
            EXPECT_FLOAT_EQ(e.angle, static_cast<float>(flares * (1.0 / 6) * (2 * M_PI)));
            EXPECT_EQ(e.x, 320.0f);
            ++flares;
        }
        EXPECT_EQ(flares, 6);
    }
}

// The drones: 4, 5 or 6 from the anchor into slots 5 on, spread by pi/2,
// 2 pi / 5 or pi / 3 about one drawn heading.
TEST_F(HarvoFormTwoTest, DronesLaunch)
{
    struct Case {
        int32_t difficulty;
        int count;
        double step;
    };
    const Case cases[] = {{E, 4, M_PI / 2}, {N, 5, 1.2566371}, {H, 6, 1.0471976}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Difficulty = c.difficulty;
        for (int32_t s = 5; s < ACTOR_COUNT; ++s) Actors[s] = ActorSlot{};
        ActorSlot& body = Body(HARVO_BODY_DRONES, 0);
        draws.clear();
        for (int32_t t = 0; t < 200; ++t) UpdateHarvoBody(HARVO_BODY_SLOT);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].max, TWO_PI_F);
        int made = 0;
        for (int32_t s = 5; s < 12; ++s) made += Actors[s].active == 1 ? 1 : 0;
        EXPECT_EQ(made, c.count);
        for (int k = 0; k < c.count; ++k) {
            const ActorSlot& d = Actors[5 + k];
            EXPECT_EQ(d.type, ACTOR_HARVO_DRONE_B);
            EXPECT_EQ(d.action, ACTION_ENTRY_SPECIAL);
            EXPECT_EQ(d.hp, 200);
            EXPECT_EQ(d.x, 320.0f);
            EXPECT_NEAR(d.heading - Actors[5].heading, k * c.step, 1e-5);
        }
        EXPECT_EQ(body.actionIndex, 2);
    }
}

// The core's fall: body and cannons gone after 300 frames, the anchor's
// explosions (x drawn before y) close in until its blast at 300, gone at
// 400; the dying parts shrink toward the anchor, dimmed.
TEST_F(HarvoFormTwoTest, DyingParts)
{
    Assemble();
    Actors[0].active = 0;
    Actors[0].hp = 0;
    SpawnActorDefeatEffects(0);
    for (int32_t s = 1; s <= 4; ++s) EXPECT_EQ(Actors[s].action, ACTION_ENTRY_SPECIAL) << s;
    ResetEffects();
    draws.clear();
    int frames = 0;
    while (Actors[1].active == 1 && frames < 500) {
        UpdateActors();
        ++frames;
        if (frames == 150) {
            kit.Video().ClearLog();
            DrawActorsOverEnemies();
            ASSERT_EQ(kit.Draws().size(), 4u);
            // s = 1 - 150 / 300 = 0.5: the anchor's half sizes 90 x 62.5.
            EXPECT_NEAR(kit.Draws()[0].dst.right - kit.Draws()[0].dst.left, 180, 1);
            for (const KitDrawRecord& d : kit.Draws()) EXPECT_EQ(d.color, 0xFF646464u);
        }
        for (int32_t s = 2; s <= 4; ++s) EXPECT_EQ(Actors[s].active, frames < 300 ? 1 : 0) << frames;
        if (frames == 299 || frames == 300) {
            int blasts = 0;
            for (const EffectSlot& e : Effects) blasts += e.active == 1 && (e.kind == 19 || e.kind == 25) ? 1 : 0;
            EXPECT_EQ(blasts, frames == 300 ? 2 : 0) << frames;
        }
    }
    EXPECT_EQ(frames, 400);
    ASSERT_EQ(draws.size(), 200u);
    for (size_t i = 0; i < draws.size(); i += 2) {
        EXPECT_EQ(draws[i].min, -draws[i].max);
        EXPECT_GT(draws[i].max, draws[i + 1].max) << "x's range is the wider";
    }
}

}  // namespace
