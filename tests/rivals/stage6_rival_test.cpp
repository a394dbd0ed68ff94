// Harvo's first form called directly: the opening's entry, missiles and
// drones, the arm's slides, drift and beams, drone A's course, and their
// drawing.
#include "rivals/stage6_rival.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actor_fixture.h"
#include "enemies/enemy_pool.h"
#include "enemies/stage_data.h"
#include "scenery/stage6_scenery.h"
#include "shell/geometry.h"
#include "stage56_places.h"

namespace {

constexpr int32_t E = DIFFICULTY_EASY;
constexpr int32_t N = DIFFICULTY_NORMAL;
constexpr int32_t H = DIFFICULTY_HARD;

class HarvoOpeningTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        ResetEnemies();
        Stage6Scenery = Stage6SceneryData{};
        Stage6Scenery.swayOn = 1;
        Stage6Scenery.yawTarget = PI_F / 2;
        Stage6Scenery.Harvo2Sheet = CreateTexture("gf\\enemy.dat", "harvo2", 1, nullptr);
    }

    void TearDown() override
    {
        Release(Stage6Scenery.Harvo2Sheet);
        Stage6Scenery = Stage6SceneryData{};
        ActorTest::TearDown();
    }

    // The opening in the fight at (560, 240): `action` at t.
    static ActorSlot& Opening(int32_t action, int32_t t, int32_t index = 3)
    {
        PlaceHarvoOpening();
        ActorSlot& harvo = Actors[0];
        harvo.x = 560;
        harvo.y = 240;
        harvo.action = action;
        harvo.actionFrame = t;
        harvo.actionIndex = index;
        return harvo;
    }

    // An arm in slot 1 in `action` at t, offset (x, y), heading pi.
    static ActorSlot& Arm(int32_t action, int32_t t, float x = 0, float y = 0)
    {
        ActorSlot& arm = Actors[HARVO_ARM_SLOT];
        arm = ActorSlot{};
        arm.active = 1;
        arm.type = ACTOR_HARVO_ARM;
        arm.action = action;
        arm.actionFrame = t;
        arm.lifeFrame = 5;
        arm.x = x;
        arm.y = y;
        arm.heading = PI_F;
        return arm;
    }

    static void FillBeams()
    {
        for (BeamSlot& b : Beams) b.active = 1;
    }

    int CountDraws(double min, double max) const
    {
        int n = 0;
        for (const RandomDrawRecord& d : draws) n += d.min == min && d.max == max ? 1 : 0;
        return n;
    }
};

// The entry: at t = 80 the tunnel settles and the picture enemy comes in;
// after t = 250 the list starts at index 0 with no hit shape.
TEST_F(HarvoOpeningTest, EntryMakesThePictureAndStartsAtIndexZero)
{
    PlaceHarvoOpening();
    ActorSlot& harvo = Actors[0];
    for (int call = 0; call < 80; ++call) UpdateHarvoOpening(0);
    EXPECT_EQ(Stage6Scenery.swayOn, 1);
    EXPECT_EQ(Enemies[0].state, ENEMY_STATE_FREE);
    UpdateHarvoOpening(0);
    EXPECT_EQ(Stage6Scenery.swayOn, 0);
    EXPECT_EQ(Stage6Scenery.yawTarget, 0.0f);
    EXPECT_EQ(Enemies[0].state, ENEMY_STATE_ACTIVE);
    EXPECT_EQ(Enemies[0].type, TEMPLATE_BASE + 22);
    EXPECT_EQ(Enemies[0].x, 860.0f);
    EXPECT_EQ(Enemies[0].y, 240.0f);
    EXPECT_EQ(Enemies[0].heading, PI_F);
    EXPECT_EQ(Enemies[0].targetable, 0);
    for (int call = 81; call < 251; ++call) {
        EXPECT_EQ(harvo.action, ACTION_FLY_IN) << call;
        UpdateHarvoOpening(0);
    }
    EXPECT_EQ(harvo.actionIndex, 0);
    EXPECT_EQ(harvo.action, HARVO_OPENING_MISSILES);
    EXPECT_EQ(harvo.actionFrame, 0);
    EXPECT_EQ(harvo.hitShape.radius, 0.0f);
    EXPECT_EQ(harvo.hitMode, 0);
    EXPECT_EQ(harvo.targetable, 0);
    EXPECT_EQ(harvo.x, 800.0f) << "it never moves by itself";
    EXPECT_EQ(harvo.lifeFrame, 251);
    EXPECT_TRUE(draws.empty());
}

// 17, 26 and 34 missiles from x 700, each drawing its angle, then its
// height; a full pool draws all the same.
TEST_F(HarvoOpeningTest, MissilesByDifficulty)
{
    struct Case {
        int32_t difficulty;
        int missiles;
        float spread;
    };
    const Case cases[] = {{E, 17, 1.0f}, {N, 26, 1.2f}, {H, 34, 1.5f}, {9, 26, 1.2f}};
    for (const Case& c : cases) {
        for (bool full : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.difficulty << (full ? " full" : ""));
            Difficulty = c.difficulty;
            ResetHeavyShots();
            if (full) FillShotPools();
            draws.clear();
            ActorSlot& harvo = Opening(HARVO_OPENING_MISSILES, 0);
            for (int call = 0; call < 101; ++call) UpdateHarvoOpening(0);
            EXPECT_EQ(harvo.actionIndex, 4);
            ASSERT_EQ(draws.size(), static_cast<size_t>(2 * c.missiles));
            for (int i = 0; i < c.missiles; ++i) {
                EXPECT_EQ(draws[2 * i].min, -c.spread);
                EXPECT_EQ(draws[2 * i].max, c.spread);
                EXPECT_EQ(draws[2 * i + 1].min, -50);
                EXPECT_EQ(draws[2 * i + 1].max, 50);
            }
            if (full) continue;
            EXPECT_EQ(CountHeavyShots(351), c.missiles);
            for (int i = 0; i < c.missiles; ++i) {
                EXPECT_EQ(HeavyShots[i].x, 700.0f);
                EXPECT_NEAR(HeavyShots[i].y, 240, 50);
                EXPECT_EQ(HeavyShots[i].owner, ACTOR_TARGET_BASE);
            }
        }
    }
}

// The drones: slots 2 on, every 20 frames, by the remapped code; turned by
// pi on EASY and NORMAL, upright on HARD.
TEST_F(HarvoOpeningTest, DronesByDifficulty)
{
    struct Case {
        int32_t difficulty;
        int32_t code;
        int calls;
        std::vector<std::pair<float, float>> offsets;
        float facing;
    };
    const Case cases[] = {
        {E, 5, 60, {{50, -70}, {30, 230}, {60, 80}}, PI_F},
        {N, 4, 80, {{50, -100}, {30, 300}, {60, 30}, {80, 150}}, PI_F},
        {H, 6, 100, {{50, -20}, {30, 180}, {60, -120}, {80, 280}, {40, 80}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Difficulty = c.difficulty;
        ResetStagePools();
        for (int32_t s = 2; s <= 7; ++s) {
            Actors[s].active = 1;
            Actors[s].type = ACTOR_HARVO_DRONE_A;
            Actors[s].action = 3;
            Actors[s].targetable = 1;
        }
        ActorSlot& harvo = Opening(HARVO_OPENING_DRONES, 0, 5);
        for (int call = 0; call < c.calls; ++call) {
            UpdateHarvoOpening(0);
            if (call + 1 < c.calls) {
                EXPECT_EQ(harvo.action, c.code) << call;
            }
        }
        EXPECT_EQ(harvo.actionIndex, 6);
        for (int32_t s = 2; s <= 7; ++s) {
            const size_t k = static_cast<size_t>(s - 2);
            const ActorSlot& d = Actors[s];
            if (k >= c.offsets.size()) {
                EXPECT_EQ(d.action, 3) << "slot " << s << " untouched";
                continue;
            }
            EXPECT_EQ(d.type, ACTOR_HARVO_DRONE_A);
            EXPECT_EQ(d.x, 560 + c.offsets[k].first) << s;
            EXPECT_EQ(d.y, 240 + c.offsets[k].second) << s;
            EXPECT_EQ(d.heading, PI_F);
            EXPECT_EQ(d.facing, c.facing);
            EXPECT_EQ(d.hp, 200);
            EXPECT_EQ(d.targetable, 0);
            EXPECT_EQ(d.hitMode, 0);
            // The spawn's frame has run the drone's entry in the same pass
            // only under UpdateActors; called alone it is untouched.
            EXPECT_EQ(d.action, ACTION_ENTRY_SPECIAL);
        }
    }
}

// Drone A: drawn turned by its facing while it grows, upright once its
// entry ends; its cells run on slot 0's lifeFrame. Then the crawl with its
// contact area, the fly-off (one draw) and the leaving.
TEST_F(HarvoOpeningTest, DroneACourse)
{
    for (int32_t difficulty : {E, N, H}) {
        SCOPED_TRACE(difficulty);
        Difficulty = difficulty;
        ResetStagePools();
        ActorSlot& harvo = Opening(HARVO_OPENING_DRONES, 0, 5);
        UpdateHarvoOpening(0);
        harvo.lifeFrame = 7;  // cell column (7 / 3) % 3 = 2
        ActorSlot& drone = Actors[2];
        for (int t = 0; t <= 50; ++t) {
            kit.Video().ClearLog();
            DrawHarvoDroneA(2);
            ASSERT_EQ(kit.Draws().size(), 1u);
            const KitDrawRecord& d = kit.Draws()[0];
            EXPECT_EQ(d.angle, difficulty == H ? 0 : RadianToAngle(PI_F)) << t;
            const int32_t hw = static_cast<int32_t>(30 * (t * 0.02));
            const int32_t hh = static_cast<int32_t>(60 * (t * 0.02));
            EXPECT_EQ(d.dst.right - d.dst.left, 2 * hw) << t;
            EXPECT_EQ(d.dst.bottom - d.dst.top, 2 * hh) << t;
            EXPECT_EQ(d.src, (KitRect{120, 230, 179, 349}));
            EXPECT_EQ(d.name, "gf\\enemy.dat|harvo2");
            UpdateHarvoDroneA(2);
        }
        EXPECT_EQ(drone.action, HARVO_DRONE_CRAWL);
        EXPECT_EQ(drone.facing, 0.0f);
        EXPECT_EQ(drone.hitMode, 1);
        EXPECT_EQ(drone.targetable, 1);
        EXPECT_EQ(drone.hitShape.halfWidth, 20.0f);
        EXPECT_EQ(drone.hitShape.halfHeight, 50.0f);
        EXPECT_EQ(drone.x, 560 + 50 + 25.5f);
        kit.Video().ClearLog();
        DrawHarvoDroneA(2);
        EXPECT_EQ(kit.Draws()[0].angle, 0);
        EXPECT_EQ(kit.Draws()[0].dst.right - kit.Draws()[0].dst.left, 60);

        draws.clear();
        for (int t = 0; t <= 250; ++t) {
            ClearBeams();
            UpdateHarvoDroneA(2);
            ASSERT_EQ(Beams[0].active, 1);
            EXPECT_EQ(Beams[0].kind, BEAM_RIVAL6_353);
            EXPECT_EQ(Beams[0].angle, PI_F);
        }
        EXPECT_EQ(drone.action, HARVO_DRONE_FLY_OFF);
        EXPECT_EQ(drone.x, 635.5f - 251);
        int calls = 0;
        while (drone.action == HARVO_DRONE_FLY_OFF && calls < 200) {
            UpdateHarvoDroneA(2);
            ++calls;
        }
        EXPECT_EQ(drone.action, ACTION_FLY_IN);
        EXPECT_LT(drone.x, -50.0f);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].min, 50);
        EXPECT_EQ(draws[0].max, 430);
        for (int t = 0; t <= 50; ++t) {
            EXPECT_EQ(drone.active, 1) << t;
            UpdateHarvoDroneA(2);
        }
        EXPECT_EQ(drone.active, 0);
    }
}

// The arm's spawn overwrites slot 1 at t = 50 of action 2, with slot 0's
// maxHp as its hit points.
TEST_F(HarvoOpeningTest, ArmSpawn)
{
    for (int32_t s : {1}) {
        Actors[s].active = 1;
        Actors[s].type = ACTOR_HARVO_DRONE_A;
        Actors[s].lifeFrame = 40;
        Actors[s].hitMode = 1;
        Actors[s].targetable = 1;
        Actors[s].hitShape = HitShape{20, 50, 0};
        Actors[s].actionFrame = 9;
    }
    ActorSlot& harvo = Opening(HARVO_OPENING_ARM, 49, 1);
    harvo.maxHp = 8000;
    UpdateHarvoOpening(0);
    EXPECT_EQ(Actors[1].type, ACTOR_HARVO_DRONE_A);
    UpdateHarvoOpening(0);
    const ActorSlot& arm = Actors[1];
    EXPECT_EQ(arm.active, 1);
    EXPECT_EQ(arm.type, ACTOR_HARVO_ARM);
    EXPECT_EQ(arm.action, ACTION_ENTRY_SPECIAL);
    EXPECT_EQ(arm.actionFrame, 0);
    EXPECT_EQ(arm.lifeFrame, 0);
    EXPECT_EQ(arm.x, 300.0f);
    EXPECT_EQ(arm.y, 0.0f);
    EXPECT_EQ(arm.hitMode, 0);
    EXPECT_EQ(arm.targetable, 0);
    EXPECT_EQ(arm.hitShape.halfWidth, 0.0f);
    EXPECT_EQ(arm.maxHp, 1000);
    EXPECT_EQ(arm.hp, 8000);
    EXPECT_EQ(arm.hpBar, 8000);
}

// The slide in: 150 frames from x 300 to 0, two lifeFrame a frame, upright
// at the end; the arm's centre follows slot 0 on every call (and in its
// drawing), so a jump of slot 0 moves it by as much.
TEST_F(HarvoOpeningTest, ArmSlidesWithSlotZero)
{
    Opening(HARVO_OPENING_WAIT, 0);
    ActorSlot& arm = Arm(ACTION_ENTRY_SPECIAL, 0, 123, 45);
    arm.lifeFrame = 0;
    arm.facing = 1;
    for (int call = 1; call <= 150; ++call) {
        UpdateHarvoArm(1);
        if (call == 1) {
            EXPECT_EQ(arm.y, 0.0f) << "the first update puts it at (300, 0)";
            EXPECT_FLOAT_EQ(arm.facing, static_cast<float>(-PI_F / 2 + 0.010471975));
        }
        EXPECT_EQ(arm.lifeFrame, 2 * call) << call;
        if (call < 150) {
            EXPECT_EQ(arm.action, ACTION_ENTRY_SPECIAL) << call;
        }
    }
    EXPECT_EQ(arm.action, HARVO_ARM_DRIFT);
    EXPECT_EQ(arm.x, 0.0f);
    EXPECT_EQ(arm.facing, 0.0f);
    EXPECT_EQ(arm.actionFrame, 0);

    kit.Video().ClearLog();
    DrawHarvoArm(1);
    Actors[0].x += 37;
    Actors[0].y -= 21;
    DrawHarvoArm(1);
    ASSERT_EQ(kit.Draws().size(), 2u);
    EXPECT_EQ(kit.Draws()[0].dst, (KitRect{560 - 240, 340 - 75, 560 + 240, 340 + 75}));
    EXPECT_EQ(kit.Draws()[1].dst, (KitRect{597 - 240, 319 - 75, 597 + 240, 319 + 75}));
    EXPECT_EQ(kit.Draws()[0].src, (KitRect{0, 0, 479, 149}));
    EXPECT_STREQ(kit.Draws()[0].call, "DrawRotate");
    EXPECT_EQ(kit.Draws()[0].name, "gf\\enemy.dat|harvo2");

    // The straight beam is registered 680 ahead of the moved centre.
    ActorSlot& firing = Arm(HARVO_ARM_STRAIGHT_BEAM, 200, 10, 5);
    ClearBeams();
    UpdateHarvoArm(1);
    ASSERT_EQ(Beams[0].active, 1);
    EXPECT_FLOAT_EQ(Beams[0].x, 597 + 10 - 680);
    EXPECT_NEAR(Beams[0].y, 319 + 5, 1e-3);
    EXPECT_EQ(firing.heading, PI_F);

    // The slide out: 2 a frame to 300, two lifeFrame a frame, then free.
    ActorSlot& leaving = Arm(ACTION_FLY_IN, 0, 40);
    int calls = 0;
    while (leaving.active == 1 && calls < 400) {
        UpdateHarvoArm(1);
        ++calls;
    }
    EXPECT_EQ(calls, 130);
    EXPECT_EQ(leaving.lifeFrame, 5 + 2 * 130);
}

// The beam's kind alternates every two frames; its jitter and its fade
// need its slot, so a full beam list makes one draw fewer; the shot's kind
// cycles with lifeFrame / p.
TEST_F(HarvoOpeningTest, ArmBeamAndShots)
{
    struct Case {
        int32_t action;
        int32_t t;
        bool beamsFull;
        int32_t kind;  // 0: none registered
        std::vector<std::pair<double, double>> draws;
        bool shot;
        bool faded;
    };
    const float s2 = 1.0f;  // NORMAL's spreads
    const float s3 = 1.2f;
    const Case cases[] = {
        {HARVO_ARM_STRAIGHT_BEAM, 149, false, 0, {}, false, false},
        {HARVO_ARM_STRAIGHT_BEAM, 150, false, BEAM_RIVAL6_352, {{-0.2f, 0.2f}, {-s2, s2}}, true, false},
        {HARVO_ARM_STRAIGHT_BEAM, 150, true, 0, {{-s2, s2}}, true, false},
        {HARVO_ARM_STRAIGHT_BEAM, 152, false, BEAM_RIVAL6_351, {{-0.2f, 0.2f}}, false, false},
        {HARVO_ARM_STRAIGHT_BEAM, 251, false, BEAM_RIVAL6_352, {{-0.2f, 0.2f}}, false, true},
        {HARVO_ARM_STRAIGHT_BEAM, 250, false, BEAM_RIVAL6_352, {{-0.2f, 0.2f}}, false, false},
        {HARVO_ARM_STRAIGHT_BEAM, 299, false, BEAM_RIVAL6_352, {{-0.2f, 0.2f}}, false, true},
        {HARVO_ARM_STRAIGHT_BEAM, 300, false, 0, {}, false, false},
        {HARVO_ARM_SWEEPING_BEAM, 160, false, BEAM_RIVAL6_351, {{-0.2f, 0.2f}, {-s3, s3}}, true, false},
        {HARVO_ARM_SWEEPING_BEAM, 160, true, 0, {{-s3, s3}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " t " << c.t << (c.beamsFull ? " full" : ""));
        Opening(HARVO_OPENING_WAIT, 0);
        ActorSlot& arm = Arm(c.action, c.t);
        arm.lifeFrame = 7;
        ResetBeams();
        ResetShots();
        if (c.beamsFull) FillBeams();
        draws.clear();
        UpdateHarvoArm(1);
        ASSERT_EQ(draws.size(), c.draws.size());
        for (size_t i = 0; i < draws.size(); ++i) {
            EXPECT_EQ(draws[i].min, c.draws[i].first);
            EXPECT_EQ(draws[i].max, c.draws[i].second);
        }
        if (c.kind != 0) {
            ASSERT_EQ(Beams[0].active, 1);
            EXPECT_EQ(Beams[0].kind, c.kind);
            EXPECT_EQ(Beams[0].owner, ACTOR_TARGET_BASE + 1);
            if (c.faded) {
                EXPECT_EQ(Beams[0].hitShape.halfWidth, 0.0f);
                EXPECT_EQ(Beams[0].hitShape.halfHeight, 0.0f);
                EXPECT_FLOAT_EQ(Beams[0].drawScale, static_cast<float>((300 - c.t) * 0.02));
            } else {
                // Only 352 hurts; 351 only draws.
                EXPECT_EQ(Beams[0].hitShape.halfWidth > 0, c.kind == BEAM_RIVAL6_352);
            }
        } else if (!c.beamsFull) {
            EXPECT_EQ(Beams[0].active, 0);
        }
        // lifeFrame 7 / p: NORMAL's p is 3 in action 2 and 2 in action 3.
        const int32_t p = c.action == HARVO_ARM_STRAIGHT_BEAM ? 3 : 2;
        EXPECT_EQ(CountShots(351 + (7 / p) % 3), c.shot ? 1 : 0);
        EXPECT_EQ(CountShots(), c.shot ? 1 : 0);
    }
}

// The sweep: pi + 0.006 a frame, then -0.012 for 150 <= t <= 300, then
// +0.006; facing = heading - pi; it ends in the slide out.
TEST_F(HarvoOpeningTest, ArmSweep)
{
    Opening(HARVO_OPENING_WAIT, 0);
    ActorSlot& arm = Arm(HARVO_ARM_SWEEPING_BEAM, 0);
    arm.heading = 0;
    double heading = 0;
    for (int t = 0; t <= 450; ++t) {
        UpdateHarvoArm(1);
        heading = (t == 0 ? static_cast<double>(PI_F) : heading);
        heading = static_cast<float>(heading + ((t >= 150 && t <= 300) ? -0.012 : 0.006));
        if (t < 450) {
            EXPECT_EQ(arm.heading, static_cast<float>(heading)) << t;
            EXPECT_EQ(arm.facing, static_cast<float>(arm.heading - M_PI)) << t;
        }
    }
    EXPECT_EQ(arm.action, ACTION_FLY_IN);
    EXPECT_NEAR(arm.heading, PI_F + 0.9 - 1.812 + 0.9, 1e-3);
}

}  // namespace
