/*
 * Checks how an enemy's body is posed, animated and drawn, and how child enemies are made from
 * template records. The helpers write small sprites, bodies and motions straight into the global
 * tables; Set and Load then tie a body and a motion to a stage record, which a zeroed slot uses as
 * type 0. PoseEnemy samples the motion at the slot's frame and writes the part points and angles.
 * DrawEnemy reads those, so a slot must be posed, or its parts filled by hand, before a draw.
 */
#include "enemies/sprites.h"

#include <gtest/gtest.h>

#include <cmath>

#include "enemies/enemy_fixture.h"

namespace {

using Skeleton = EnemyTest;
using SkeletonDraw = EnemyTest;
using ChildEnemy = EnemyTest;

constexpr int32_t CHAIN_BODY = 10;
constexpr int32_t CHAIN_MOTION = 3;

// Body 10: part 0 the root, part 1 on 0, part 2 on 1; part 3 has no
// sprite. Motion 3 turns part 1 by pi/2 and shifts part 2 by (3, 0).
void MakeChain()
{
    // The root's 99s must not show in a pose, since the root stands at the slot's own point. For a
    // child, the second pair is where it hangs on its parent, turned by the parent's angle, and
    // the first pair, turned by the child's own angle, is subtracted.
    SpriteDefs[20] = SpriteDef{0, 0, 10, 10, 1, 1, {99, 99}, {99, 99}, {}, 0, SOLID_NONE, 0};
    SpriteDefs[21] = SpriteDef{0, 0, 10, 10, 1, 1, {-5, 0}, {10, 0}, {}, 0, SOLID_NONE, 0};
    SpriteDefs[22] = SpriteDef{0, 0, 10, 10, 1, 1, {0, -4}, {0, 8}, {}, 0, SOLID_NONE, 0};
    BodyDef& b = BodyDefs[CHAIN_BODY];
    b.sprite[0] = 20;
    b.parent[0] = -1;
    b.sprite[1] = 21;
    b.parent[1] = 0;
    b.sprite[2] = 22;
    b.parent[2] = 1;
    MotionDef& m = MotionDefs[CHAIN_MOTION];
    m.frames = 10;
    m.loop = 1;
    m.keyTime[1] = 10;
    // The indices are key, then part. Both keys hold the same value, so the pose doesn't depend on
    // the slot's frame.
    m.keyAngle[0][1] = m.keyAngle[1][1] = PI_F / 2;
    m.keyX[0][2] = m.keyX[1][2] = 3;
}

// The slot is a local outside the enemy pool. MakeChain has to run in the same test, as only the
// record is filled here.
EnemySlot ChainSlot(EnemyTest& test, float angle)
{
    test.Set(0, "body[0]", CHAIN_BODY).Set(0, "motion[0]", CHAIN_MOTION);
    test.Load();
    EnemySlot slot{};
    slot.state = ENEMY_STATE_ACTIVE;
    slot.x = 100;
    slot.y = 200;
    slot.angle = angle;
    slot.partX[3] = 7;
    return slot;
}

TEST_F(Skeleton, PosesATwoLevelBody)
{
    MakeChain();
    struct Case {
        float angle;
        float x[3], y[3], a[3];
    } cases[] = {
        {0, {100, 110, 101}, {200, 205, 205}, {0, PI_F / 2, PI_F / 2}},
        {PI_F, {100, 90, 99}, {200, 195, 195}, {PI_F, 1.5f * PI_F, 1.5f * PI_F}},
    };
    // At angle 0, part 1 hangs at (110, 200), and taking off (-5, 0) turned by pi / 2 gives (110,
    // 205). Part 2 goes from there by (0, 8) turned to (-8, 0), then by (-4, 0), to (98, 205). The
    // motion's shift (3, 0) turns with the slot's angle and not with the parent's, which gives
    // (101, 205); at pi it points the other way.
    for (const Case& c : cases) {
        EnemySlot slot = ChainSlot(*this, c.angle);
        PoseEnemy(slot);
        for (int p = 0; p < 3; ++p) {
            EXPECT_NEAR(slot.partX[p], c.x[p], 1e-4) << p;
            EXPECT_NEAR(slot.partY[p], c.y[p], 1e-4) << p;
            EXPECT_NEAR(slot.partAngle[p], c.a[p], 1e-6) << p;
        }
        EXPECT_EQ(slot.partX[3], 7.0f) << "a part without a sprite keeps its values";
    }
}

TEST_F(Skeleton, BrokenChainsStayInsideTheBody)
{
    MakeChain();
    BodyDefs[CHAIN_BODY].parent[0] = 1;    // a cycle 0 -> 1 -> 0
    BodyDefs[CHAIN_BODY].parent[2] = 40;   // outside the body
    BodyDefs[CHAIN_BODY].sprite[4] = 777;  // outside the sprite table: no part
    EnemySlot slot = ChainSlot(*this, 0);
    slot.partX[4] = -3;
    PoseEnemy(slot);
    // Which points come out is left open. The walk up the parents must end, and its numbers must
    // be finite.
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(std::isfinite(slot.partX[p])) << p;
        EXPECT_TRUE(std::isfinite(slot.partY[p])) << p;
    }
    EXPECT_EQ(slot.partX[4], -3.0f);
}

TEST_F(Skeleton, MotionFramesLoopOrHold)
{
    // Part 0 has keys at 0, 20 and 40. Frame 39 is 19/20 of the way through the second segment:
    // angle 1 + 0.95 = 1.95, y -10 + 9.5 = -0.5. A motion that doesn't loop holds frame 39, not
    // the key at 40, so the angle stays short of 2.
    MotionDef& m = MotionDefs[5];
    m.frames = 40;
    m.keyTime[1] = 20;
    m.keyTime[2] = 40;
    m.keyAngle[1][0] = 1;
    m.keyAngle[2][0] = 2;
    m.keyY[1][0] = -10;
    Set(0, "body[0]", TEST_BODY_PLAIN).Set(0, "motion[0]", 5);
    Load();
    EnemySlot slot{};
    struct Case {
        uint8_t loop;
        int32_t frame;
        float angle;
        float y;
    } cases[] = {
        {0, 10, 0.5f, -5.0f},  {0, 39, 1.95f, -0.5f}, {0, 40, 1.95f, -0.5f}, {0, 5000, 1.95f, -0.5f},
        {1, 39, 1.95f, -0.5f}, {1, 40, 0.0f, 0.0f},   {1, 50, 0.5f, -5.0f},
    };
    for (const Case& c : cases) {
        // m refers to the table entry itself, so the next PoseEnemy sees the change without
        // another Load.
        m.loop = c.loop;
        slot.frame = c.frame;
        PoseEnemy(slot);
        EXPECT_NEAR(slot.partAngle[0], c.angle, 1e-6) << int(c.loop) << " " << c.frame;
        EXPECT_NEAR(slot.partY[0], c.y, 1e-5) << int(c.loop) << " " << c.frame;
    }
}

TEST_F(Skeleton, AngleKeysTurnTheShortWay)
{
    MotionDef& m = MotionDefs[6];
    m.frames = 10;
    m.keyTime[1] = 10;
    struct Case {
        float from, to, half;
    } cases[] = {
        {3, -3, static_cast<float>(3 + 0.5 * (-6 + 2 * static_cast<double>(PI_F)))},  // through pi
        {-3, 3, static_cast<float>(-3 + 0.5 * (6 - 2 * static_cast<double>(PI_F)))},
        {0.5f, -0.5f, 0.0f},  // through 0
    };
    // Time 5 is halfway. From 3 to -3 the plain difference is -6; adding 2 pi leaves 0.283, and
    // half of that ends at 3.1416 instead of 0.
    for (const Case& c : cases) {
        m.keyAngle[0][0] = c.from;
        m.keyAngle[1][0] = c.to;
        float xy[2];
        double angle = 0;
        SampleMotion(6, 0, 5, xy, angle);
        EXPECT_NEAR(angle, c.half, 1e-6) << c.from << " " << c.to;
    }
}

TEST_F(Skeleton, TimeOutsideEveryKeySegmentHoldsTheLastKey)
{
    MotionDef& m = MotionDefs[6];
    m.frames = 60;
    m.keyTime[1] = 20;
    m.keyTime[2] = 40;  // frames 40..59 lie in no segment
    m.keyX[2][0] = 8;
    float xy[2];
    double angle = 0;
    SampleMotion(6, 0, 45, xy, angle);
    EXPECT_EQ(xy[0], 8.0f);
    // Before the first key its value holds, here 0.
    SampleMotion(6, 0, -3, xy, angle);
    EXPECT_EQ(xy[0], 0.0f);
    m.keyTime[0] = 50;  // key 0 after t: the latest key before it
    m.keyX[0][0] = 5;
    SampleMotion(6, 0, 45, xy, angle);
    EXPECT_EQ(xy[0], 8.0f);
}

// The draw records of the enemy sheet for one DrawEnemy.
std::vector<KitDrawRecord> DrawOnce(HeadlessKit& kit, EnemySlot& slot)
{
    // The kit's list keeps growing over the test, so only the records added by this call are
    // copied out.
    size_t before = kit.Draws().size();
    DrawEnemy(slot);
    return std::vector<KitDrawRecord>(kit.Draws().begin() + static_cast<std::ptrdiff_t>(before), kit.Draws().end());
}

TEST_F(SkeletonDraw, RectanglesCellsAndFlip)
{
    GameState.GameStateTextures.enemySheet = CreateTexture("gf\\enemy.dat", "enemy", 1, nullptr);
    Set(0, "body[0]", 30).Set(0, "motion[0]", TEST_MOTION_STILL);
    Load();
    BodyDefs[30].sprite[0] = 40;
    BodyDefs[30].parent[0] = -1;
    EnemySlot slot{};
    slot.state = ENEMY_STATE_ACTIVE;
    // Half the size is added before truncating: x = -0.5 with width 31 gives -15.5 and 14.5, hence
    // -15 and 14. Frame 9 / 4 = 2 picks the third cell, whose left edge is 10 + 2 * 30 = 70. A
    // flip shows as top and bottom swapped in dst.
    struct Case {
        int32_t width, height, frameCount, framePeriod, flip;
        int32_t frame;
        float x, y, angle;
        KitRect dst, src;
        int32_t units;
    } cases[] = {
        // Angles in kit units truncate: pi / 2 is 16383.99 units.
        // Cell 2 of 3 at frame 9 of period 4.
        {30, 20, 3, 4, 1, 9, 100.7f, 50.2f, 0, {85, 40, 115, 60}, {70, 20, 100, 40}, 0},
        // Odd width: both halves truncated, w - 1 pixels wide; trunc
        // toward zero on the left of the origin.
        {31, 21, 1, 100, 1, 0, -0.5f, 10.9f, 0, {-15, 0, 14, 20}, {10, 20, 41, 41}, 0},
        // Exactly pi/2 and -pi/2 flip; a hair less does not.
        {30, 20, 1, 1, 1, 0, 100, 50, PI_F / 2, {85, 60, 115, 40}, {10, 20, 40, 40}, 16383},
        {30, 20, 1, 1, 1, 0, 100, 50, -PI_F / 2, {85, 60, 115, 40}, {10, 20, 40, 40}, 49153},
        {30, 20, 1, 1, 1, 0, 100, 50, 1.5707963f, {85, 40, 115, 60}, {10, 20, 40, 40}, 16383},
        {30, 20, 1, 1, 0, 0, 100, 50, PI_F, {85, 40, 115, 60}, {10, 20, 40, 40}, 32767},
        // Wrapped before the test: 2 pi + 2 points left.
        {30, 20, 1, 1, 1, 0, 100, 50, 2 * PI_F + 2, {85, 60, 115, 40}, {10, 20, 40, 40}, 20860},
        // No frames in the strip: the first cell.
        {30, 20, 0, 0, 0, 7, 100, 50, 0, {85, 40, 115, 60}, {10, 20, 40, 40}, 0},
    };
    for (const Case& c : cases) {
        // The first two numbers are the top and then the left of the first cell, which is why src
        // starts with 10, 20.
        SpriteDefs[40] = SpriteDef{20, 10, c.width, c.height, c.frameCount, c.framePeriod, {}, {}, {}, 0, 0, c.flip};
        slot.frame = c.frame;
        slot.partX[0] = c.x;
        slot.partY[0] = c.y;
        slot.partAngle[0] = c.angle;
        std::vector<KitDrawRecord> draws = DrawOnce(kit, slot);
        ASSERT_EQ(draws.size(), 1u);
        const KitDrawRecord& d = draws[0];
        EXPECT_EQ(d.call, std::string("DrawRotate"));
        EXPECT_EQ(d.name, "gf\\enemy.dat|enemy");
        EXPECT_EQ(d.dst, c.dst) << c.x << " " << c.angle;
        EXPECT_EQ(d.src, c.src) << c.x << " " << c.angle;
        EXPECT_EQ(d.angle, c.units) << c.angle;
        EXPECT_EQ(d.color, 0xFFFFFFFFu);
        EXPECT_EQ(d.blend, 1);
        EXPECT_EQ(d.depth, 0.0f);
        if (c.angle > 2 * PI_F) {
            EXPECT_NEAR(slot.partAngle[0], 2.0f, 1e-5) << "the draw wraps the angle in place";
        }
    }
}

TEST_F(SkeletonDraw, PartsInOrderAndWhatIsNotDrawn)
{
    GameState.GameStateTextures.enemySheet = CreateTexture("gf\\enemy.dat", "enemy", 1, nullptr);
    MakeChain();
    EnemySlot slot = ChainSlot(*this, 0);
    PoseEnemy(slot);
    std::vector<KitDrawRecord> draws = DrawOnce(kit, slot);
    ASSERT_EQ(draws.size(), 3u);
    // Part 1 is posed at (110, 205), and its 10 by 10 sprite is centred there; it comes second,
    // after the root.
    EXPECT_EQ(draws[1].dst, (KitRect{105, 200, 115, 210}));

    // A part at no finite point is skipped; the others are drawn.
    slot.partY[1] = std::nanf("");
    slot.partX[2] = INFINITY;
    EXPECT_EQ(DrawOnce(kit, slot).size(), 1u);

    // Far outside the integer range: held at its ends.
    PoseEnemy(slot);
    // Posing again has put the NaN and the infinity right, so only the root is far off and all
    // three parts are drawn.
    slot.partX[0] = 1e30f;
    draws = DrawOnce(kit, slot);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].dst.left, INT32_MAX);

    // No body, no motion frames, or a body whose root has no sprite.
    for (auto [body, motion] : {std::pair{-1, CHAIN_MOTION}, {CHAIN_BODY, 99}, {CHAIN_BODY, 100}}) {
        // The record is changed in place, without Set and Load, and has to be put back before the
        // next check.
        StageTable.records[0].body[0] = body;
        StageTable.records[0].motion[0] = motion;
        EXPECT_TRUE(DrawOnce(kit, slot).empty()) << body << " " << motion;
    }
    StageTable.records[0].body[0] = CHAIN_BODY;
    StageTable.records[0].motion[0] = CHAIN_MOTION;
    // Only the root drops out; its two descendants are still drawn at the points the last
    // PoseEnemy left.
    BodyDefs[CHAIN_BODY].sprite[0] = -1;
    EXPECT_EQ(DrawOnce(kit, slot).size(), 2u);
    EXPECT_EQ(GetEnemySolidType(slot), SOLID_NONE);
}

TEST_F(ChildEnemy, AnglesFromTheCallOrTheTemplate)
{
    const int rec = TEMPLATE_BASE + 3;
    Set(rec, "body[0]", TEST_BODY_PLAIN).Set(rec, "motion[0]", TEST_MOTION_STILL).Set(rec, "hp", 40);
    Set(rec, "startHeading[0]", 0.25).Set(rec, "startSpeed[0]", 4).Set(rec, "backLayer[0]", 1);
    struct Case {
        float startAngle;
        float angle;
        float wantAngle, wantHeading;
    } cases[] = {
        {0.5f, 1, 0.5f, 1},                // the template's body angle, the call's heading
        {-1, 1, 1, 1},                     // a negative template angle takes the call's
        {0.5f, 10, 0.5f, 0.25f},           // beyond one turn: both from the template
        {-1, -6.3f, -1, 0.25f},            // as they stand, negative included
        {0.5f, TWO_PI_F, 0.5f, TWO_PI_F},  // exactly one turn is inside
    };
    // A call angle within one turn either way becomes the heading, and also the body angle if the
    // template's is negative. -6.3 is just past -2 pi = -6.283, so both come from the template,
    // and its -1 is then used as an ordinary angle.
    for (const Case& c : cases) {
        ResetEnemies();
        Set(rec, "startAngle[0]", c.startAngle);
        Load();
        // With slot 0 taken the child must land in slot 1, where partY[5] holds a marker that
        // spawning may not clear.
        Enemies[0].state = ENEMY_STATE_ACTIVE;
        Enemies[1].partY[5] = 3;
        int32_t index = SpawnChildEnemy(3, 30, 40, c.angle, 1);
        ASSERT_EQ(index, 1);
        const EnemySlot& e = Enemies[1];
        EXPECT_EQ(e.angle, c.wantAngle) << c.angle;
        EXPECT_EQ(e.heading, c.wantHeading) << c.angle;
        EXPECT_EQ(e.type, rec);
        EXPECT_EQ(e.hp, 40);
        EXPECT_EQ(e.speed, 4.0f);
        EXPECT_EQ(e.backLayer, 1);
        EXPECT_EQ(e.targetable, 1);
        EXPECT_EQ(e.spawnedThisFrame, 1);
        EXPECT_EQ(e.prevX, 30.0f);
        EXPECT_EQ(e.partX[0], 30.0f) << "posed at once";
        EXPECT_EQ(e.partAngle[0], c.wantAngle);
        EXPECT_EQ(e.partY[5], 3.0f) << "fields it does not name stay";
    }
}

TEST_F(ChildEnemy, FullPoolOrUnknownTemplate)
{
    Load();
    // Unknown templates are refused while the pool is still empty, so the -1 can't come from a
    // lack of slots.
    EXPECT_EQ(SpawnChildEnemy(100, 0, 0, 0, 0), -1);
    EXPECT_EQ(SpawnChildEnemy(-1, 0, 0, 0, 0), -1);
    EXPECT_EQ(Enemies[0].state, ENEMY_STATE_FREE);
    for (EnemySlot& slot : Enemies) slot.state = ENEMY_STATE_ACTIVE;
    // A marker: the refused spawns below must not overwrite an occupied slot.
    Enemies[9].type = 5;
    for (int i = 0; i < ENEMY_COUNT; ++i) EXPECT_EQ(SpawnChildEnemy(0, 1, 2, 0, 0), -1);
    EXPECT_EQ(Enemies[9].type, 5);
    EXPECT_EQ(SpawnChildEnemy(99, 1, 2, 0, 0), -1);
}

}  // namespace
