// Vem's vanish attacks: the line attack with its laser lines and riders,
// the clone ring with its dashers and her finisher, the lock-on and the
// hit pass during them, and the drawing of lines and clones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "actor_fixture.h"
#include "rivals/stage4_rival.h"
#include "shell/geometry.h"
#include "stage/hits.h"
#include "stage/lockon.h"
#include "support/rival_bench.h"
#include "support/stage4_placement.h"

namespace {

constexpr int32_t E = DIFFICULTY_EASY;
constexpr int32_t N = DIFFICULTY_NORMAL;
constexpr int32_t H = DIFFICULTY_HARD;

// A type no routine knows, put into slots a vanish attack must not touch.
constexpr int32_t UNTOUCHED = 50;

class VanishTest : public ActorTest {
protected:
    // Vem in slot 0 with the list of the difficulty, in `code` at t 0, at
    // (400, 240), hittable and lockable; every other slot holds an actor
    // of a type without routines.
    ActorSlot& Vem(int32_t code)
    {
        for (int32_t s = 1; s < ACTOR_COUNT; ++s) {
            Actors[s].active = 1;
            Actors[s].type = UNTOUCHED;
        }
        PlaceVem();
        ActorSlot& vem = Actors[0];
        vem.x = 400;
        vem.y = 240;
        vem.heading = 0;
        vem.speed = 0;
        vem.action = code;
        vem.actionFrame = 0;
        vem.actionIndex = 22;
        vem.hitMode = 1;
        vem.targetable = 1;
        vem.hitShape.radius = 40;
        return vem;
    }

    static int32_t BeamOwnedBy(int32_t owner, int32_t kind)
    {
        for (int32_t b = 0; b < BEAM_COUNT; ++b) {
            if (Beams[b].active == 1 && Beams[b].owner == owner && Beams[b].kind == kind) return b;
        }
        return -1;
    }

    // One frame of the actor pass with the beam list emptied before it.
    static void Frame()
    {
        ClearBeams();
        UpdateActors();
    }
};

// The line attack on each difficulty's code: at t = 10 the lines in slot
// order (two draws each, the heading first), then the clones on the lines
// above line 10, then her glide to line 10's start; nothing beyond.
TEST_F(VanishTest, LineAttackSlotsAndPlacement)
{
    struct Case {
        int32_t difficulty;
        int32_t code;
        int32_t lines;
    };
    for (const Case& c :
         {Case{E, VEM_LINE_ATTACK_6, 6}, Case{N, VEM_LINE_ATTACK_8, 8}, Case{H, VEM_LINE_ATTACK_10, 10}}) {
        SCOPED_TRACE(c.code);
        Difficulty = c.difficulty;
        ActorSlot& vem = Vem(c.code);
        for (int call = 0; call < 10; ++call) Frame();
        EXPECT_EQ(Actors[10].type, UNTOUCHED) << "nothing before t = 10";
        draws.clear();
        Frame();
        ASSERT_EQ(draws.size(), static_cast<size_t>(2 * c.lines));
        for (int32_t k = 10; k < 10 + c.lines; ++k) {
            SCOPED_TRACE(k);
            const ActorSlot& line = Actors[k];
            ASSERT_EQ(line.type, ACTOR_VEM_LASER_LINE);
            EXPECT_EQ(line.active, 1);
            EXPECT_EQ(line.hp, 2000);
            EXPECT_EQ(line.hitMode, 0);
            EXPECT_EQ(line.targetable, 0);
            EXPECT_EQ(line.actionFrame, 1) << "aged in its first update, the same frame";
            const RandomDrawRecord& h = draws[2 * (k - 10)];
            const RandomDrawRecord& p = draws[2 * (k - 10) + 1];
            const bool oddHalf = (k / 2) % 2 == 1;
            if (k % 2 == 0) {
                EXPECT_EQ(h.min, static_cast<float>(M_PI / 3));
                EXPECT_EQ(line.heading, oddHalf ? -static_cast<float>(h.result) : static_cast<float>(h.result));
                EXPECT_EQ(p.min, 100);
                EXPECT_EQ(line.x, static_cast<float>(p.result));
                EXPECT_EQ(line.y, 240.0f);
            } else {
                EXPECT_EQ(h.min, static_cast<float>(-M_PI / 6));
                EXPECT_EQ(line.heading, oddHalf ? static_cast<float>(static_cast<float>(h.result) + M_PI)
                                                : static_cast<float>(h.result));
                EXPECT_EQ(p.min, 50);
                EXPECT_EQ(line.x, 320.0f);
                EXPECT_EQ(line.y, static_cast<float>(p.result));
            }
        }
        // Slot 10 points up, 12 down, 11 left, 13 right.
        EXPECT_LT(std::sin(Actors[10].heading), -0.8);
        EXPECT_GT(std::sin(Actors[12].heading), 0.8);
        EXPECT_LT(std::cos(Actors[11].heading), -0.8);
        EXPECT_GT(std::cos(Actors[13].heading), 0.8);
        for (int32_t j = 1; j < c.lines; ++j) {
            const ActorSlot& clone = Actors[j];
            ASSERT_EQ(clone.type, ACTOR_VEM_CLONE) << j;
            EXPECT_EQ(clone.action, VEM_CLONE_LINE_RIDER);
            EXPECT_EQ(clone.actionFrame, 11);
            EXPECT_EQ(clone.hp, 9000);
            EXPECT_EQ(clone.hitMode, 0);
        }
        for (int32_t s = c.lines; s < 10; ++s) EXPECT_EQ(Actors[s].type, UNTOUCHED) << s;
        for (int32_t s = 10 + c.lines; s < ACTOR_COUNT; ++s) EXPECT_EQ(Actors[s].type, UNTOUCHED) << s;
        EXPECT_EQ(vem.actionFrame, 11);
    }
}

// Every rider, vem on line 10 and clone j on line j + 10, glides 40 moves
// to 500 pixels behind its line's anchor, dashes from t = 50 to 70 at 50
// pixels a frame along the line with 21 frames of beam 253 under its own
// owner code, and ends with vem's attack; the clones go with effect 306.
TEST_F(VanishTest, RidersDashAlongTheirLines)
{
    Difficulty = N;
    ActorSlot& vem = Vem(VEM_LINE_ATTACK_8);
    std::map<int32_t, std::vector<int32_t>> beamFrames;  // owner -> vem's t of each beam
    for (int call = 0; call < 101; ++call) {
        const int32_t t = vem.actionFrame;
        Frame();
        for (int32_t b = 0; b < BEAM_COUNT; ++b) {
            if (Beams[b].active == 1) {
                EXPECT_EQ(Beams[b].kind, 253);
                beamFrames[Beams[b].owner].push_back(t);
            }
        }
        if (t == 49 || t == 50) {
            for (int32_t j = 0; j < 8; ++j) {
                SCOPED_TRACE(testing::Message() << "t " << t << " rider " << j);
                const ActorSlot& line = Actors[j + 10];
                const ActorSlot& rider = Actors[j];
                const double sx = line.x - 500 * std::cos(static_cast<double>(line.heading));
                const double sy = line.y - 500 * std::sin(static_cast<double>(line.heading));
                if (t == 49) {
                    EXPECT_NEAR(rider.x, sx, 0.02);
                    EXPECT_NEAR(rider.y, sy, 0.02);
                } else {
                    EXPECT_EQ(rider.heading, line.heading);
                    EXPECT_EQ(rider.speed, 50.0f);
                    EXPECT_NEAR(rider.x, sx + 50 * std::cos(static_cast<double>(line.heading)), 0.01);
                }
            }
        }
        if (t == 70) {
            for (int32_t j = 0; j < 8; ++j) {
                const ActorSlot& line = Actors[j + 10];
                EXPECT_NEAR(Actors[j].x, line.x + 500 * std::cos(static_cast<double>(line.heading)), 0.05) << j;
                EXPECT_EQ(Actors[j].speed, 0.0f);
            }
            EXPECT_EQ(vem.targetable, 1);
        }
        if (t < 70) {
            EXPECT_EQ(vem.targetable, 0) << t;
        }
    }
    std::vector<int32_t> dash;
    for (int32_t t = 50; t <= 70; ++t) dash.push_back(t);
    EXPECT_EQ(beamFrames.size(), 8u);
    for (int32_t j = 0; j < 8; ++j) EXPECT_EQ(beamFrames[ACTOR_TARGET_BASE + j], dash) << j;
    // The last call: vem advances with speed 0 (onto the jump back to 1),
    // the clones are freed.
    EXPECT_EQ(vem.actionIndex, 1);
    EXPECT_EQ(vem.action, VEM_MOVE);
    EXPECT_EQ(vem.speed, 0.0f);
    int gone = 0;
    for (const EffectSlot& e : Effects) gone += e.active == 1 && e.kind == 306 ? 1 : 0;
    EXPECT_EQ(gone, 7);
    for (int32_t j = 1; j < 8; ++j) EXPECT_EQ(Actors[j].active, 0) << j;
    for (int32_t k = 10; k < 18; ++k) EXPECT_EQ(Actors[k].active, 1) << "lines outlive the attack";
    for (int call = 0; call < 59; ++call) Frame();
    EXPECT_EQ(Actors[10].active, 1);
    EXPECT_EQ(Actors[10].actionFrame, 150);
    Frame();
    EXPECT_EQ(Actors[10].active, 0);
}

// The clone ring on each difficulty's code: clone j strikes with beam 251
// under 1000 + j at vem's t = 10 j + 30 and is freed at 10 j + 40; vem's
// finisher at 140 (150 for the ring of four) is widened to 180 x 100 with
// damage 150.
TEST_F(VanishTest, CloneRing)
{
    struct Case {
        int32_t difficulty;
        int32_t code;
        int32_t clones;
        double spacing;
        float speed;
        int32_t finisher;
    };
    const Case cases[] = {
        {E, VEM_CLONE_RING_4, 4, M_PI / 2, 5, 150},
        {N, VEM_CLONE_RING_6, 6, M_PI / 3, 5, 140},
        {H, VEM_CLONE_RING_10, 10, M_PI / 5, 7, 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Difficulty = c.difficulty;
        PlayerState.x = 100;
        PlayerState.y = 400;
        ActorSlot& vem = Vem(c.code);
        std::map<int32_t, std::vector<int32_t>> strikes;
        std::map<int32_t, int32_t> freedAt;
        for (int call = 0; call < 181; ++call) {
            const int32_t t = vem.actionFrame;
            Frame();
            if (t == 0) {
                EXPECT_EQ(vem.heading, AimAtPlayer(vem));
                EXPECT_EQ(vem.facing, vem.heading);
                for (int32_t i = 1; i <= c.clones; ++i) {
                    EXPECT_EQ(Actors[i].type, ACTOR_VEM_CLONE);
                    EXPECT_EQ(Actors[i].heading, static_cast<float>(vem.heading + (i - 1) * c.spacing)) << i;
                }
                EXPECT_EQ(Actors[c.clones + 1].type, UNTOUCHED);
            }
            if (t == 19) {
                EXPECT_NEAR(std::hypot(Actors[c.clones].x - 400.0, Actors[c.clones].y - 240.0), 20 * c.speed, 1e-3);
            }
            for (int32_t b = 0; b < BEAM_COUNT; ++b) {
                if (Beams[b].active == 1) strikes[Beams[b].owner].push_back(t);
            }
            if (t == c.finisher) {
                const int32_t b = BeamOwnedBy(ACTOR_TARGET_BASE, 251);
                ASSERT_GE(b, 0);
                EXPECT_EQ(Beams[b].hitShape.halfWidth, 180.0f);
                EXPECT_EQ(Beams[b].hitShape.halfHeight, 100.0f);
                EXPECT_EQ(Beams[b].damage, 150);
            }
            for (int32_t i = 1; i <= c.clones; ++i) {
                if (Actors[i].active == 0 && freedAt.count(i) == 0) freedAt[i] = t;
            }
            EXPECT_EQ(vem.targetable, call == 180 ? 1 : 0) << t;
        }
        for (int32_t j = 1; j <= c.clones; ++j) {
            SCOPED_TRACE(j);
            EXPECT_EQ(strikes[ACTOR_TARGET_BASE + j], std::vector<int32_t>{10 * j + 30});
            EXPECT_EQ(freedAt[j], 10 * j + 40);
        }
        EXPECT_EQ(strikes[ACTOR_TARGET_BASE], std::vector<int32_t>{c.finisher});
        EXPECT_EQ(vem.actionIndex, 1);
    }
    // A full beam list: the finisher widens nothing.
    Difficulty = N;
    ActorSlot& vem = Vem(VEM_CLONE_RING_6);
    vem.actionFrame = 140;
    for (BeamSlot& b : Beams) {
        b.active = 1;
        b.damage = 7;
        b.hitShape = HitShape{1, 1, 0};
    }
    UpdateVem(0);
    for (const BeamSlot& b : Beams) ASSERT_EQ(b.damage, 7);
}

// Slot 1's stop at t = 30 and its aim fall on one call: the aim wins.
TEST_F(VanishTest, FirstDasherAimsOverItsStop)
{
    PlayerState.x = 100;
    PlayerState.y = 100;
    Vem(VEM_CLONE_RING_6);
    UpdateVem(0);
    ActorSlot& clone = Actors[1];
    clone.actionFrame = 30;
    clone.x = 300;
    clone.y = 100;
    UpdateVemClone(1);
    EXPECT_EQ(clone.speed, static_cast<float>(200 * 0.05));
    EXPECT_NEAR(clone.x, 290, 1e-4);
}

// The lock-on: knocked off at t = 0 and not retaken while she is not
// targetable (the clones and lines never are), retaken once she is.
TEST_F(VanishTest, LockOnDuringTheLineAttack)
{
    RivalScenario run;
    run.stage = 3;
    run.frames = 200;
    run.place = [] {
        Difficulty = N;
        PlaceVem();
        ActorSlot& vem = Actors[0];
        vem.x = 400;
        vem.y = 240;
        vem.action = VEM_LINE_ATTACK_8;
        vem.actionIndex = 22;
        vem.targetable = 1;
        vem.hitMode = 1;
        vem.hitShape.radius = 40;
        PlayerState.lockMode = 1;
        PlayerState.lockTarget = ACTOR_TARGET_BASE;
    };
    std::vector<int32_t> locks;
    run.afterFrame = [&locks](int) { locks.push_back(PlayerState.lockTarget); };
    const RivalTrace trace = RunRivalBench(kit, run);
    ASSERT_EQ(locks.size(), static_cast<size_t>(run.frames));
    // The first frame in whose player update she is listed again: lockable
    // after the previous frame and inside the lock box.
    int back = 0;
    for (int f = 2; f <= run.frames && back == 0; ++f) {
        const ActorSlot& vem = trace.frames[f - 2].actors[0];
        if (vem.targetable == 1 && vem.x >= LOCK_BOX_LEFT && vem.x <= LOCK_BOX_RIGHT && vem.y >= LOCK_BOX_TOP &&
            vem.y <= LOCK_BOX_BOTTOM) {
            back = f;
        }
    }
    EXPECT_EQ(trace.frames[69].actors[0].targetable, 0);
    EXPECT_EQ(trace.frames[70].actors[0].targetable, 1) << "from t = 70, frame 71";
    ASSERT_GE(back, 72);
    for (int f = 1; f < back; ++f) EXPECT_EQ(locks[f - 1], -1) << f;
    EXPECT_EQ(locks[back - 1], ACTOR_TARGET_BASE);
}

// The heroine's shots pass clones and lines (hit mode 0) and hit vem all
// through both attacks.
TEST_F(VanishTest, ShotsPassClonesAndLinesAndHitVem)
{
    for (int32_t code : {VEM_LINE_ATTACK_10, VEM_CLONE_RING_10}) {
        SCOPED_TRACE(code);
        Difficulty = H;
        ActorSlot& vem = Vem(code);
        for (int32_t s = 1; s < ACTOR_COUNT; ++s) Actors[s].active = 0;
        PlayerState.active = 1;
        PlayerState.x = 40;
        PlayerState.y = 40;
        const int calls = code == VEM_LINE_ATTACK_10 ? 101 : 181;
        int subActorsSeen = 0;
        for (int call = 0; call < calls; ++call) {
            Frame();
            ResetShots();
            std::vector<int32_t> passing;
            for (int32_t s = 1; s < ACTOR_COUNT; ++s) {
                if (Actors[s].active != 1) continue;
                subActorsSeen += 1;
                const int32_t shot = SpawnShot(SHOT_BEAM_RIFLE, Actors[s].x, Actors[s].y, 0, -1, 0, -1);
                if (shot >= 0) passing.push_back(shot);
            }
            const int32_t onVem = SpawnShot(SHOT_BEAM_RIFLE, vem.x, vem.y, 0, -1, 0, -1);
            for (ShotSlot& s : Shots) s.damage = 1;
            const int32_t hp = vem.hp;
            ClearBeams();  // her own beams play no part here
            ResolveStageHits();
            ASSERT_LT(vem.hp, hp) << call;
            EXPECT_EQ(Shots[onVem].active, 0);
            for (int32_t shot : passing) {
                // A shot near vem may end on her instead.
                if (std::hypot(Shots[shot].x - vem.x, Shots[shot].y - vem.y) > 80) {
                    EXPECT_EQ(Shots[shot].active, 1) << call;
                }
            }
            for (int32_t s = 1; s < ACTOR_COUNT; ++s) {
                if (Actors[s].type == ACTOR_VEM_CLONE) {
                    EXPECT_EQ(Actors[s].hp, 9000);
                }
                if (Actors[s].type == ACTOR_VEM_LASER_LINE) {
                    EXPECT_EQ(Actors[s].hp, 2000);
                }
            }
        }
        EXPECT_GT(subActorsSeen, 100);
    }
}

// The line's thickness and alpha by age; the colour is built without
// overflow (run under UBSan too): 0xFFFFFFFF while the alpha is 255.
TEST_F(VanishTest, LaserLineDrawing)
{
    struct Case {
        int32_t age;
        int32_t h;
        uint32_t color;
    };
    const Case cases[] = {
        {1, 1, 0xFFFFFFFF},   {4, 4, 0xFFFFFFFF},    {5, 5, 0xFFFFFFFF},      {100, 5, 0xFFFFFFFF},
        {101, 5, 0xFAFFFFFF}, {125, 5, 0x82FFFFFF},  {145, 5, 0x1EFFFFFF},    {146, 4, 0x19FFFFFF},
        {150, 0, 0x05FFFFFF}, {151, -1, 0x00FFFFFF}, {400, -250, 0x00FFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        ActorSlot& line = Actors[12];
        line = ActorSlot{};
        line.active = 1;
        line.type = ACTOR_VEM_LASER_LINE;
        line.x = 320.5f;
        line.y = 240.75f;
        line.heading = 1.25f;
        line.actionFrame = c.age;
        kit.Video().ClearLog();
        {
            RandomLockScope noDraws;
            DrawActor(12);
        }
        ASSERT_EQ(kit.Draws().size(), 1u);
        const KitDrawRecord& d = kit.Draws()[0];
        EXPECT_STREQ(d.call, "DrawRotate");
        EXPECT_EQ(d.src, (KitRect{240, 480, 489, 509}));
        EXPECT_EQ(d.dst, (KitRect{-179, static_cast<int32_t>(240.75 - c.h), 820, static_cast<int32_t>(240.75 + c.h)}));
        EXPECT_EQ(d.color, c.color);
        EXPECT_EQ(d.angle, RadianToAngle(1.25f));
        EXPECT_EQ(d.blend, KIT_BLEND_ADD);
    }
    // Its update: aged by one, freed once past 150.
    ActorSlot& line = Actors[12];
    line.actionFrame = 149;
    UpdateVemLaserLine(12);
    EXPECT_EQ(line.active, 1);
    UpdateVemLaserLine(12);
    EXPECT_EQ(line.active, 0);
    EXPECT_EQ(line.actionFrame, 151);
}

// A clone before its frame 10 j + 20 shows vem's charge pose by her
// heading; from it, the dash cells by its own. On HARD's line attack the
// rider in slot 9 (frame 110, after its end) stays in the charge cells.
TEST_F(VanishTest, CloneDrawing)
{
    Difficulty = H;
    ActorSlot& vem = Vem(VEM_LINE_ATTACK_10);
    for (int call = 0; call < 101; ++call) {
        Frame();
        vem.heading = 2.0f;  // vem's pose, whatever her dash does
        const ActorSlot& clone = Actors[9];
        if (clone.active != 1) break;
        kit.Video().ClearLog();
        DrawVemClone(9);
        ASSERT_EQ(kit.Draws().size(), 1u);
        const KitDrawRecord& d = kit.Draws()[0];
        EXPECT_EQ(d.src.top, 140) << call;
        EXPECT_EQ(d.angle, RadianToAngle(2.0 + M_PI));
        EXPECT_EQ(d.color, 0xFFFF6464u);
        EXPECT_EQ(d.blend, KIT_BLEND_ADD);
    }
    struct Case {
        int32_t slot;
        int32_t t;
        float heading;  // the clone's own
        KitRect src;
        float drawnBy;
    };
    const Case cases[] = {
        {1, 29, 0.5f, {140, 140, 209, 209}, -2.0f},                                             // (29 / 3) % 2 + 1 = 2
        {1, 30, 0.5f, {70, 70, 139, 139}, 0.5f},                                                // (30 / 2) % 2 = 1
        {1, 32, -0.5f, {0, 70, 69, 139}, -0.5f},    {3, 49, 0.5f, {70, 140, 139, 209}, -2.0f},  // (49 / 3) % 2 + 1 = 1
        {3, 50, 3.0f, {70, 70, 139, 139}, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slot << " t " << c.t);
        Actors[0].heading = -2.0f;
        ActorSlot& clone = Actors[c.slot];
        clone.active = 1;
        clone.type = ACTOR_VEM_CLONE;
        clone.actionFrame = c.t;
        clone.heading = c.heading;
        clone.x = 200.5f;
        clone.y = 100;
        kit.Video().ClearLog();
        DrawActor(c.slot);
        ASSERT_EQ(kit.Draws().size(), 1u);
        const KitDrawRecord& d = kit.Draws()[0];
        EXPECT_EQ(d.src, c.src);
        EXPECT_EQ(d.angle, RadianToAngle(c.drawnBy + M_PI));
        const bool mirrored = c.drawnBy > -PI_F / 2 && c.drawnBy < PI_F / 2;
        EXPECT_EQ(d.dst, mirrored ? (KitRect{160, 140, 240, 60}) : (KitRect{160, 60, 240, 140}));
    }
}

// A line rider whose line slot would lie beyond the pool (slot 20 and
// above; vem never makes one): debug builds stop, others leave the clone
// as it was that call.
TEST_F(VanishTest, RiderWithoutALine)
{
    ActorSlot& clone = Actors[25];
    clone.active = 1;
    clone.type = ACTOR_VEM_CLONE;
    clone.action = VEM_CLONE_LINE_RIDER;
    clone.actionFrame = 10;
    clone.speed = 3;
#ifdef NDEBUG
    const ActorSlot before = clone;
    UpdateVemClone(25);
    EXPECT_TRUE(SameActor(clone, before));
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(UpdateVemClone(25), "rides no line");
#endif
    // Slot 19 rides line 29, the last slot.
    Actors[29] = ActorSlot{};
    Actors[29].heading = 0;
    Actors[29].x = 600;
    Actors[29].y = 100;
    ActorSlot& last = Actors[19];
    last = clone;
    last.x = 100;
    last.y = 100;
    UpdateVemClone(19);
    EXPECT_EQ(last.actionFrame, 11);
    EXPECT_EQ(last.speed, static_cast<float>(0.025 * 0));
}

}  // namespace
