// The mid-boss formation called directly: the core's spin by lost
// satellites, its legs and volleys, the exposed core, the fly-through, the
// satellites' orbit and fire, the hit pass and the drawing.
#include "rivals/stage4_midboss.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actor_fixture.h"
#include "stage/hits.h"
#include "support/rival_bench.h"
#include "support/stage4_placement.h"

namespace {

constexpr int32_t E = DIFFICULTY_EASY;
constexpr int32_t N = DIFFICULTY_NORMAL;
constexpr int32_t H = DIFFICULTY_HARD;
constexpr int32_t CORE = MIDBOSS_CORE_SLOT;

class MidbossTest : public ActorTest {
protected:
    // The formation with the core in `action` at t, at (320, 240), still.
    ActorSlot& Core(int32_t action = MIDBOSS_LEG_RIGHT, int32_t t = 1)
    {
        PlaceMidbossFormation();
        ActorSlot& core = Actors[CORE];
        core.action = action;
        core.actionFrame = t;
        core.x = 320;
        core.y = 240;
        core.heading = 0;
        core.speed = 0;
        core.facing = 1;
        return core;
    }
};

// Per call the spin grows by the difficulty's step and one more per free
// satellite slot; a difficulty outside the three spins as NORMAL.
TEST_F(MidbossTest, SpinByLostSatellites)
{
    struct Case {
        int32_t difficulty;
        std::vector<int32_t> lost;
        double step;
    };
    const Case cases[] = {
        {N, {}, 0.02},        {N, {1, 2, 3}, 0.05}, {N, {2}, 0.03}, {E, {}, 0.01},     {E, {3}, 0.02},
        {E, {1}, 0.015},      {E, {1, 2, 3}, 0.03}, {H, {}, 0.03},  {H, {2, 3}, 0.06}, {H, {1}, 0.04},
        {H, {1, 2, 3}, 0.07}, {7, {1, 2, 3}, 0.05}, {-1, {}, 0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " lost " << c.lost.size());
        Difficulty = c.difficulty;
        ActorSlot& core = Core();
        for (int32_t s : c.lost) Actors[s].active = 0;
        FillShotPools();
        const float before = core.facing;
        UpdateMidbossCore(CORE);
        EXPECT_NEAR(core.facing - before, c.step, 1e-6);
        // Near a full turn it wraps once.
        core.facing = 6.28f;
        UpdateMidbossCore(CORE);
        EXPECT_NEAR(core.facing, 6.28 + c.step - 2 * M_PI, 1e-5);
    }
}

// The first call at (200, -150): heading to (600, 240) and speed 0.005 x
// the distance, one move, then the whole volley from the moved position:
// the ring by c x 2 pi from facing, then the stacks, slowed by j x 0.6.
TEST_F(MidbossTest, FirstCallMovesThenFires)
{
    struct Case {
        int32_t difficulty;
        int ring;
        double ringStep;
        int stacks;
        double stackStep;
        int depth;
        int total;
    };
    const Case cases[] = {
        {E, 20, 0.05, 8, 0.125, 2, 36},
        {N, 24, 1.0 / 24, 12, 1.0 / 12, 4, 72},
        {H, 24, 1.0 / 24, 16, 0.0625, 6, 120},
        {5, 24, 1.0 / 24, 12, 1.0 / 12, 4, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ResetShots();
        Difficulty = c.difficulty;
        PlaceMidbossFormation();
        ActorSlot& core = Actors[CORE];
        core.facing = 0.5f;
        UpdateMidbossCore(CORE);
        const double dx = 600 - 200.0;
        const double dy = 240 + 150.0;
        EXPECT_EQ(core.heading, static_cast<float>(std::atan2(dy, dx)));
        EXPECT_EQ(core.speed, static_cast<float>(std::sqrt(dx * dx + dy * dy) * 0.005));
        EXPECT_NE(core.x, 200.0f);
        EXPECT_EQ(core.actionFrame, 1);
        ASSERT_EQ(CountShots(), c.total);
        const float defaultSpeed = Shots[c.ring].speed;
        for (int i = 0; i < c.total; ++i) {
            const ShotSlot& s = Shots[i];
            EXPECT_EQ(s.owner, CORE);
            EXPECT_EQ(s.x, core.x);
            EXPECT_EQ(s.y, core.y);
        }
        for (int k = 0; k < c.ring; ++k) {
            EXPECT_EQ(Shots[k].type, 65);
            EXPECT_EQ(Shots[k].angle, static_cast<float>(k * c.ringStep * 2 * M_PI + core.facing)) << k;
        }
        for (int d = 0; d < c.stacks; ++d) {
            for (int j = 0; j < c.depth; ++j) {
                const ShotSlot& s = Shots[c.ring + d * c.depth + j];
                EXPECT_EQ(s.type, 66);
                EXPECT_EQ(s.angle, static_cast<float>(d * c.stackStep * 2 * M_PI + core.facing)) << d;
                EXPECT_EQ(s.speed, static_cast<float>(defaultSpeed - j * 0.6)) << j;
            }
        }
    }
    // A full pool: no shot is written, slowed or not.
    Difficulty = H;
    PlaceMidbossFormation();
    for (ShotSlot& s : Shots) {
        s.active = 1;
        s.speed = 77;
    }
    UpdateMidbossCore(CORE);
    for (const ShotSlot& s : Shots) ASSERT_EQ(s.speed, 77.0f);
}

// A leg lasts 201 calls and fires on t as the call began: on EASY and
// NORMAL at 0 and 150, on HARD every 60; the legs cycle 1 .. 4, 1.
TEST_F(MidbossTest, LegsAndVolleyTimes)
{
    struct Case {
        int32_t difficulty;
        std::vector<int32_t> volleys;
    };
    const Case cases[] = {{E, {0, 150}}, {N, {0, 150}}, {H, {0, 60, 120, 180}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Difficulty = c.difficulty;
        ActorSlot& core = Core(MIDBOSS_LEG_BOTTOM, 0);
        std::vector<int32_t> fired;
        int calls = 0;
        while (core.action == MIDBOSS_LEG_BOTTOM && calls < 1000) {
            const int32_t t = core.actionFrame;
            ResetShots();
            UpdateMidbossCore(CORE);
            if (CountShots() > 0) fired.push_back(t);
            calls += 1;
        }
        EXPECT_EQ(calls, 201);
        EXPECT_EQ(fired, c.volleys);
        EXPECT_EQ(core.action, MIDBOSS_LEG_RIGHT);
        EXPECT_EQ(core.actionFrame, 0);
        // At the bottom leg's target after 200 moves; the 201st call moves
        // once more (speed 1 here).
        EXPECT_NEAR(core.x, 320, 1e-3);
        EXPECT_NEAR(core.y, 441, 1e-3);
    }
}

// Turned into the exposed form in the middle of a leg: the old heading and
// speed until t passes 100, then legs of 100 moves (twice the speed); a
// heavy shot along facing every 20 / 24 / 16 calls, owner 1004, at
// 6 / 7 / 8 pixels a frame; a steady spin of 0.04.
TEST_F(MidbossTest, ExposedCore)
{
    struct Case {
        int32_t exposedAt;  // the leg's t when the form changes
        int oldCalls;       // calls of the exposed core on the old leg
    };
    for (const Case& c : {Case{50, 51}, Case{150, 1}}) {
        SCOPED_TRACE(c.exposedAt);
        Difficulty = N;
        ResetHeavyShots();
        PlaceMidbossFormation();
        ActorSlot& core = Actors[CORE];
        FillShotPools();
        for (HeavyShotSlot& s : HeavyShots) s.active = 0;
        for (int call = 0; call < c.exposedAt; ++call) UpdateMidbossCore(CORE);
        core.type = ACTOR_MIDBOSS_CORE_EXPOSED;
        const float heading = core.heading;
        const float speed = core.speed;
        for (int call = 0; call < c.oldCalls; ++call) {
            UpdateMidbossCoreExposed(CORE);
            EXPECT_EQ(core.heading, heading);
            EXPECT_EQ(core.speed, speed);
        }
        EXPECT_EQ(core.action, MIDBOSS_LEG_TOP);
        EXPECT_EQ(core.actionFrame, 0);
        const float x = core.x;
        const float y = core.y;
        UpdateMidbossCoreExposed(CORE);
        const double d = std::hypot(320.0 - x, 40.0 - y);
        EXPECT_EQ(core.speed, static_cast<float>(d * 0.01));
        for (int call = 1; call < 100; ++call) UpdateMidbossCoreExposed(CORE);
        EXPECT_NEAR(core.x, 320, 1e-3);
        EXPECT_NEAR(core.y, 40, 1e-3);
    }

    struct Fire {
        int32_t difficulty;
        int32_t period;
        float speed;
    };
    for (const Fire& f : {Fire{E, 20, 6}, Fire{N, 24, 7}, Fire{H, 16, 8}, Fire{9, 24, 7}}) {
        SCOPED_TRACE(f.difficulty);
        Difficulty = f.difficulty;
        ResetHeavyShots();
        ActorSlot& core = Core(MIDBOSS_LEG_RIGHT, 0);
        core.type = ACTOR_MIDBOSS_CORE_EXPOSED;
        std::vector<int32_t> fired;
        for (int32_t t = 0; t <= 100; ++t) {
            const int before = CountHeavyShots();
            const float facing = core.facing;
            UpdateMidbossCoreExposed(CORE);
            EXPECT_NEAR(core.facing - facing, 0.04, 1e-6);
            if (CountHeavyShots() == before) continue;
            fired.push_back(t);
            const HeavyShotSlot& s = HeavyShots[before];
            EXPECT_EQ(s.type, 71);
            EXPECT_EQ(s.owner, ACTOR_TARGET_BASE + CORE);
            EXPECT_EQ(s.angle, core.facing);
            EXPECT_EQ(s.x, core.x);
            EXPECT_EQ(s.speed, f.speed);
        }
        std::vector<int32_t> want;
        for (int32_t t = 0; t <= 100; t += f.period) want.push_back(t);
        EXPECT_EQ(fired, want);
    }
    // Only the legs do anything; a full pool is left alone.
    ActorSlot& core = Core(MIDBOSS_FLY_THROUGH, 5);
    core.type = ACTOR_MIDBOSS_CORE_EXPOSED;
    core.speed = 3;
    const ActorSlot before = core;
    UpdateMidbossCoreExposed(CORE);
    EXPECT_TRUE(SameActor(core, before));
    Core(MIDBOSS_LEG_RIGHT, 0).type = ACTOR_MIDBOSS_CORE_EXPOSED;
    for (HeavyShotSlot& s : HeavyShots) {
        s.active = 1;
        s.speed = 77;
    }
    UpdateMidbossCoreExposed(CORE);
    for (const HeavyShotSlot& s : HeavyShots) ASSERT_EQ(s.speed, 77.0f);
}

// The fly-through: 301 calls of flight and spin without a shot of the
// core's, then slots 1 to 4 are freed together, also a satellite already
// gone; other codes do nothing.
TEST_F(MidbossTest, FlyThrough)
{
    for (int32_t difficulty : {E, N, H}) {
        SCOPED_TRACE(difficulty);
        Difficulty = difficulty;
        ResetShots();
        ResetHeavyShots();
        PlaceMidbossFlyThrough(-200, 1.0f);
        Actors[2].active = 0;
        Actors[5].active = 1;  // not the formation's: left alone
        Actors[5].type = 50;
        const double spin = difficulty == E ? 0.02 : difficulty == N ? 0.015 : 0.03;
        for (int call = 1; call <= 301; ++call) {
            const float facing = Actors[CORE].facing;
            UpdateActors();
            if (Actors[CORE].active == 1) {
                const double grown = Actors[CORE].facing - facing + (Actors[CORE].facing < facing ? 2 * M_PI : 0);
                EXPECT_NEAR(grown, spin, 1e-5);
            }
            ASSERT_EQ(Actors[CORE].active, call < 301 ? 1 : 0) << call;
        }
        for (int32_t s = 1; s <= 4; ++s) EXPECT_EQ(Actors[s].active, 0) << s;
        EXPECT_EQ(Actors[5].active, 1);
        EXPECT_EQ(CountShots(), 0) << "the fly-through core never fires";
        EXPECT_NEAR(Actors[CORE].x, 301 * 4 * std::cos(1.0), 0.05);
        for (const HeavyShotSlot& s : HeavyShots) {
            if (s.active == 1) {
                EXPECT_TRUE(s.owner == 1 || s.owner == 3);
            }
        }
    }
    ActorSlot& core = Core(0, 5);
    core.speed = 3;
    const ActorSlot before = core;
    UpdateMidbossCore(CORE);
    EXPECT_TRUE(SameActor(core, before));
}

// A satellite runs before slot 4 in the pass: it takes slot 4's position
// and facing as they stood after the previous frame (whatever slot 4
// holds), turned by (s - 1) x 2 pi / 3 in f32, at the orbit radius of the
// stage frame; it fires outward from 160 pixels every third call from its
// first.
TEST_F(MidbossTest, SatellitesOrbitThePreviousFrame)
{
    PlaceMidbossFormation();
    ActorSlot& core = Actors[CORE];
    core.x = 300;
    core.y = 200;
    core.facing = 0.25f;
    StageFrame = 45;  // radius 120 + 20 sin(pi / 2)
    UpdateActors();
    for (int32_t s = 1; s <= 3; ++s) {
        SCOPED_TRACE(s);
        const ActorSlot& satellite = Actors[s];
        const float a = static_cast<float>((s - 1) * 2 * M_PI / 3 + 0.25f);
        EXPECT_EQ(satellite.facing, a);
        EXPECT_NEAR(satellite.x, 300 + 140 * std::cos(a), 1e-3);
        EXPECT_NEAR(satellite.y, 200 + 140 * std::sin(a), 1e-3);
        EXPECT_EQ(satellite.lifeFrame, 1);
        const HeavyShotSlot& shot = HeavyShots[s - 1];
        ASSERT_EQ(shot.active, 1);
        EXPECT_EQ(shot.type, 65);
        EXPECT_EQ(shot.owner, s);
        EXPECT_EQ(shot.angle, a);
        EXPECT_NEAR(shot.x, 300 + 160 * std::cos(a), 1e-3);
        EXPECT_NEAR(shot.y, 200 + 160 * std::sin(a), 1e-3);
    }
    EXPECT_NE(core.x, 300.0f) << "the core moved after its satellites";

    // Fire every third call; the life count wraps above 10000 to 1.
    ResetHeavyShots();
    PlaceMidbossFormation();
    Actors[CORE].active = 0;  // an inactive slot 4 is followed all the same
    Actors[CORE].x = 50;
    Actors[CORE].y = 60;
    Actors[CORE].facing = 0;
    StageFrame = 0;
    std::vector<int32_t> fired;
    for (int32_t life : {0, 1, 2, 3, 9999, 10000}) {
        Actors[1].lifeFrame = life;
        const int before = CountHeavyShots();
        UpdateMidbossSatellite(1);
        if (CountHeavyShots() > before) fired.push_back(life);
        EXPECT_EQ(Actors[1].lifeFrame, life == 10000 ? 1 : life + 1);
    }
    EXPECT_EQ(fired, (std::vector<int32_t>{0, 3, 9999}));
    EXPECT_EQ(Actors[1].x, 170.0f);
    EXPECT_EQ(Actors[1].y, 60.0f);
    EXPECT_TRUE(draws.empty()) << "the formation draws no number";
}

// In the real hit pass the shielded core is never hit, the exposed one by
// its circle, a satellite by its box turned by its facing.
TEST_F(MidbossTest, HitPass)
{
    struct Case {
        const char* name;
        int32_t slot;
        float facing;
        float dx, dy;  // the shot's offset from the actor
        bool hit;
    };
    const Case cases[] = {
        {"shielded core", CORE, 0, 0, 0, false},
        {"satellite along its box", 1, 0, 45, 0, true},
        {"satellite across its box", 1, 0, 0, 45, false},
        {"turned satellite across", 2, PI_F / 2, 0, 45, true},
        {"turned satellite along", 2, PI_F / 2, 45, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetShots();
        PlaceMidbossFormation();
        PlayerState.active = 1;
        PlayerState.x = 40;
        PlayerState.y = 40;
        for (int32_t s = 1; s <= 4; ++s) {
            Actors[s].x = 140.0f * s;
            Actors[s].y = 300;
        }
        ActorSlot& target = Actors[c.slot];
        target.facing = c.facing;
        const int32_t shot = SpawnShot(SHOT_BEAM_RIFLE, target.x + c.dx, target.y + c.dy, 0, -1, 0, -1);
        ASSERT_GE(shot, 0);
        Shots[shot].damage = 50;
        const int32_t hp = target.hp;
        ResolveStageHits();
        EXPECT_EQ(target.hp, c.hit ? hp - 50 : hp);
        EXPECT_EQ(Shots[shot].active, c.hit ? 0 : 1);
    }
    // Exposed, the core is hit by its radius 60.
    ResetShots();
    PlaceMidbossFormation();
    ActorSlot& core = Actors[CORE];
    core.x = 320;
    core.y = 240;
    core.type = ACTOR_MIDBOSS_CORE_EXPOSED;
    core.hitMode = 1;
    core.targetable = 1;
    core.hitShape.radius = 60;
    const int32_t shot = SpawnShot(SHOT_BEAM_RIFLE, 370, 240, 0, -1, 0, -1);
    Shots[shot].damage = 50;
    ResolveStageHits();
    EXPECT_EQ(core.hp, 3950);
}

TEST_F(MidbossTest, Drawing)
{
    struct Case {
        int32_t type;
        int32_t slot;
        KitRect src;
        int32_t w, h;
        uint32_t color;
    };
    const Case cases[] = {
        {ACTOR_MIDBOSS_CORE, CORE, {0, 0, 199, 199}, 100, 100, 0xFFFFFFFF},
        {ACTOR_MIDBOSS_CORE_EXPOSED, CORE, {0, 0, 199, 199}, 100, 100, 0xFFFF9696},
        {ACTOR_MIDBOSS_SATELLITE, 2, {0, 200, 129, 349}, 65, 75, 0xFFFFFFFF},
    };
    const KitTexture enemySheet = CreateTexture("gf\\enemy.dat", "enemy04", 1, nullptr);
    GameState.GameStateTextures.enemySheet = enemySheet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        PlaceMidbossFormation();
        ActorSlot& actor = Actors[c.slot];
        actor.type = c.type;
        actor.x = 10.5f;
        actor.y = 300.75f;
        actor.facing = 2.5f;
        kit.Video().ClearLog();
        {
            RandomLockScope noDraws;
            DrawActor(c.slot);
        }
        ASSERT_EQ(kit.Draws().size(), 1u);
        const KitDrawRecord& d = kit.Draws()[0];
        EXPECT_STREQ(d.call, "DrawRotate");
        EXPECT_EQ(d.name, "gf\\enemy.dat|enemy04");
        EXPECT_EQ(d.src, c.src);
        // Each corner truncated toward zero.
        EXPECT_EQ(d.dst, (KitRect{static_cast<int32_t>(10.5 - c.w), 300 - c.h, 10 + c.w, 300 + c.h}));
        EXPECT_EQ(d.angle, RadianToAngle(2.5f));
        EXPECT_EQ(d.color, c.color);
        EXPECT_EQ(d.blend, KIT_BLEND_ALPHA);
        EXPECT_EQ(d.depth, 0.0f);
    }
    Release(enemySheet);
    GameState.GameStateTextures.enemySheet = KitTexture{};
}

}  // namespace
