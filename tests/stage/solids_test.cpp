#include "stage/solids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "enemies/enemy_pool.h"
#include "enemies/sprites.h"
#include "stage/player.h"
#include "support/sprite_tables.h"
#include "support/stage_reset.h"

namespace {

// Sprite 1 is the solid root under test, sprite 2 a plain part.
constexpr int32_t kSolidSprite = 1;
constexpr int32_t kPlainSprite = 2;
constexpr float kCx = 300;
constexpr float kCy = 200;
constexpr float kHalf = 20;

class Solids : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStagePools();
        ClearSpriteTables();
        PlayerState = PlayerStateData{};
        MotionDefs[1].frames = 1;
        SpriteDefs[kSolidSprite].solidHalfSize = kHalf;
        // Body 1: the solid sprite as its root; body 2: a plain root with the
        // solid sprite as a second part; body 3: no root part at all.
        SetBodyPart(1, 0, kSolidSprite, -1);
        SetBodyPart(2, 0, kPlainSprite, -1);
        SetBodyPart(2, 1, kSolidSprite, 0);
        SetBodyPart(3, 1, kSolidSprite, 0);
        StageTable.records[0].motion[0] = 1;
        SetBody(1);
        PlaceSolid(0, kCx, kCy, kCx, kCy);
    }

    static void SetBody(int32_t body) { StageTable.records[0].body[0] = body; }
    static void SetType(int32_t type) { SpriteDefs[kSolidSprite].solidType = type; }

    static void PlaceSolid(int32_t slot, float prevX, float prevY, float x, float y)
    {
        EnemySlot& e = Enemies[slot];
        e.state = ENEMY_STATE_ACTIVE;
        e.type = 0;
        e.step = 0;
        e.prevX = prevX;
        e.prevY = prevY;
        e.x = x;
        e.y = y;
    }

    static void PlaceHeroine(float prevX, float prevY, float x, float y)
    {
        PlayerState.prevX = prevX;
        PlayerState.prevY = prevY;
        PlayerState.x = x;
        PlayerState.y = y;
    }
};

TEST(SegmentsIntersect, Cases)
{
    struct Case {
        const char* what;
        float s[8];
        bool hit;
    };
    const Case cases[] = {
        {"crossing", {0, 0, 10, 10, 0, 10, 10, 0}, true},
        {"apart", {0, 0, 10, 0, 0, 5, 10, 5}, false},
        {"end point on the other segment", {0, 0, 10, 0, 5, 0, 5, 10}, true},
        {"shared end point", {0, 0, 10, 10, 10, 10, 20, 0}, true},
        {"collinear, overlapping", {0, 0, 10, 0, 5, 0, 15, 0}, true},
        // Unlike TestSegmentsCross, collinear segments that do not meet
        // are told apart by their bounding boxes.
        {"collinear, apart", {0, 0, 10, 0, 11, 0, 20, 0}, false},
        {"boxes overlap, no crossing", {0, 0, 10, 10, 6, 4, 10, 0}, false},
        {"short of the line", {0, 0, 4, 4, 0, 10, 10, 0}, false},
        {"boxes touch at one corner only", {0, 0, 10, 10, 10, 10.5f, 20, 20}, false},
    };
    for (const Case& c : cases) {
        const float* s = c.s;
        EXPECT_EQ(SegmentsIntersect(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]), c.hit) << c.what;
        EXPECT_EQ(SegmentsIntersect(s[4], s[5], s[6], s[7], s[0], s[1], s[2], s[3]), c.hit) << c.what << " swapped";
    }
}

// The heroine against one solid of half side 20 at (300, 200) that stands
// still unless a case moves it.
TEST_F(Solids, PlayerPushOut)
{
    struct Case {
        const char* what;
        int32_t type;
        float from[2];
        float to[2];
        float expect[2];
    };
    const float left = static_cast<float>(kCx - kHalf - 0.1f);  // 279.9
    const float top = static_cast<float>(kCy - kHalf - 0.1f);   // 179.9
    const Case cases[] = {
        {"box: right into the left edge", SOLID_BOX, {270, 200}, {285, 200}, {left, 200}},
        {"box: down onto the top", SOLID_BOX, {300, 170}, {300, 185}, {300, top}},
        {"box: left into the right edge", SOLID_BOX, {330, 200}, {315, 200}, {320.1f, 200}},
        {"box: up into the bottom", SOLID_BOX, {300, 230}, {300, 215}, {300, 220.1f}},
        {"box: diagonally into the corner", SOLID_BOX, {275, 175}, {285, 185}, {left, 185}},
        {"box: standing still inside", SOLID_BOX, {300, 200}, {300, 200}, {300, 200}},
        // The edges reach 0.5 beyond the corners, end points included.
        {"box: down past the corner at 279.5", SOLID_BOX, {279.5f, 170}, {279.5f, 185}, {279.5f, top}},
        {"box: down past the corner at 279.4", SOLID_BOX, {279.4f, 170}, {279.4f, 185}, {279.4f, 185}},
        {"top-bottom: through from the side", SOLID_TOP_BOTTOM, {270, 200}, {285, 200}, {285, 200}},
        {"top-bottom: down onto the top", SOLID_TOP_BOTTOM, {300, 170}, {300, 185}, {300, top}},
        {"left-right: right into the left edge", SOLID_LEFT_RIGHT, {270, 200}, {285, 200}, {left, 200}},
        {"left-right: through from above", SOLID_LEFT_RIGHT, {300, 170}, {300, 185}, {300, 185}},
        // Walls: back onto the free side, 0.5 off the diagonal.
        {"wall 2: right and down", SOLID_DIAGONAL_UPPER_LEFT, {290, 200}, {300, 210}, {300, 199.5f}},
        {"wall 3: left and down", SOLID_DIAGONAL_UPPER_RIGHT, {310, 200}, {300, 205}, {300, 199.5f}},
        {"wall 4: right and up", SOLID_DIAGONAL_LOWER_LEFT, {290, 200}, {300, 195}, {300, 200.5f}},
        {"wall 4: straight up", SOLID_DIAGONAL_LOWER_LEFT, {300, 210}, {300, 195}, {294.5f, 195}},
        {"wall 5: left and up", SOLID_DIAGONAL_LOWER_RIGHT, {310, 200}, {300, 195}, {300, 200.5f}},
        {"wall 2: away from the wall", SOLID_DIAGONAL_UPPER_LEFT, {300, 210}, {290, 200}, {290, 200}},
        {"type 8 is no solid", 8, {270, 200}, {285, 200}, {285, 200}},
    };
    for (const Case& c : cases) {
        SetType(c.type);
        PlaceHeroine(c.from[0], c.from[1], c.to[0], c.to[1]);
        PushPlayerOutOfSolids();
        EXPECT_EQ(PlayerState.x, c.expect[0]) << c.what;
        EXPECT_EQ(PlayerState.y, c.expect[1]) << c.what;
    }
}

TEST_F(Solids, RelativeMotion)
{
    SetType(SOLID_BOX);
    // A box moving left into a heroine who stands still pushes her out of
    // its left edge.
    PlaceSolid(0, 310, 200, 300, 200);
    PlaceHeroine(285, 200, 285, 200);
    PushPlayerOutOfSolids();
    EXPECT_EQ(PlayerState.x, 279.9f);
    EXPECT_EQ(PlayerState.y, 200.0f);

    // Moving together with the box, right on its edge or inside it, she is
    // never caught.
    const float starts[][2] = {{290, 200}, {300, 190}, {275, 200}};
    for (const auto& start : starts) {
        PlaceSolid(0, 310, 200, 300, 200);
        PlaceHeroine(start[0], start[1], start[0] - 10, start[1]);
        PushPlayerOutOfSolids();
        EXPECT_EQ(PlayerState.x, start[0] - 10) << start[0] << "," << start[1];
        EXPECT_EQ(PlayerState.y, start[1]) << start[0] << "," << start[1];
    }
}

TEST_F(Solids, OnlyActiveSolidRootsPush)
{
    SetType(SOLID_BOX);
    struct Case {
        const char* what;
        int32_t body;
        int32_t state;
    };
    const Case cases[] = {
        {"solid root", 1, ENEMY_STATE_ACTIVE},   {"solid second part under a plain root", 2, ENEMY_STATE_ACTIVE},
        {"no root part", 3, ENEMY_STATE_ACTIVE}, {"body outside the table", BODY_DEF_COUNT, ENEMY_STATE_ACTIVE},
        {"inactive slot", 1, ENEMY_STATE_FREE},  {"slot state 2", 1, 2},
    };
    for (const Case& c : cases) {
        SetBody(c.body);
        Enemies[0].state = c.state;
        PlaceHeroine(270, 200, 285, 200);
        PushPlayerOutOfSolids();
        const bool pushes = c.body == 1 && c.state == ENEMY_STATE_ACTIVE;
        EXPECT_EQ(PlayerState.x, pushes ? 279.9f : 285.0f) << c.what;
    }
}

TEST_F(Solids, PushesNeverLeaveTheFloatRange)
{
    // Stage data may place an object at an infinity or move it across the
    // whole float range in a frame; no push may hand the heroine or a pushed
    // object an infinite or NaN position.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Place {
        float prevX, prevY, x, y;
        bool pushes;  // false: the solid is skipped
    };
    const Place places[] = {
        {inf, kCy, inf, kCy, false},          {-inf, kCy, -inf, kCy, false}, {kCx, inf, kCx, inf, false},
        {kCx, kCy, inf, kCy, false},          {-inf, kCy, kCx, kCy, false},  {nan, kCy, nan, kCy, false},
        {-3e38f, -3e38f, 3e38f, 3e38f, true},
    };
    for (int32_t type : {SOLID_BOX, SOLID_LEFT_RIGHT, SOLID_TOP_BOTTOM, SOLID_DIAGONAL_UPPER_LEFT,
                         SOLID_DIAGONAL_UPPER_RIGHT, SOLID_DIAGONAL_LOWER_LEFT, SOLID_DIAGONAL_LOWER_RIGHT}) {
        SetType(type);
        for (const Place& p : places) {
            SCOPED_TRACE(testing::Message()
                         << "type " << type << ": " << p.prevX << "," << p.prevY << " -> " << p.x << "," << p.y);
            PlaceSolid(0, p.prevX, p.prevY, p.x, p.y);
            PlaceHeroine(270, 200, 285, 205);
            PushPlayerOutOfSolids();
            PlaceSolid(1, 270, 200, 285, 205);
            Enemies[1].type = 1;  // a plain record, no solid of its own
            PushEnemyOutOfSolids(1);
            for (auto [x, y] : {std::pair{PlayerState.x, PlayerState.y}, std::pair{Enemies[1].x, Enemies[1].y}}) {
                EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << x << "," << y;
                if (!p.pushes) {
                    EXPECT_EQ(x, 285.0f);
                    EXPECT_EQ(y, 205.0f);
                }
            }
            Enemies[1] = EnemySlot{};
        }
    }
}

TEST_F(Solids, SolidsPushInSlotOrder)
{
    // Two boxes side by side, a fast movement across both left edges: the
    // first box puts her on its left, and the second sees the corrected
    // position.
    SetType(SOLID_BOX);
    PlaceSolid(5, 340, 200, 340, 200);  // left edge at 320
    PlaceHeroine(270, 200, 330, 200);
    PushPlayerOutOfSolids();
    EXPECT_EQ(PlayerState.x, 279.9f);

    // Two boxes of half side 20 where the order counts: from (100, 85) to
    // (85, 75) she passes above the lower box A at (70, 100) and ends inside
    // the upper box B at (100, 65). B puts her below its bottom edge, which
    // is inside A; when A comes after B in the walk it pushes her out of
    // its right edge, when it came first it has already let her pass.
    struct Case {
        const char* what;
        int32_t slotA, slotB;
        float expect[2];
    };
    const float belowB = static_cast<float>(65 + 20 + 0.1f);
    const Case cases[] = {
        {"A in the lower slot", 0, 5, {85, belowB}},
        {"B in the lower slot", 5, 0, {static_cast<float>(70 + 20 + 0.1f), belowB}},
    };
    for (const Case& c : cases) {
        Enemies[0] = Enemies[5] = EnemySlot{};
        PlaceSolid(c.slotA, 70, 100, 70, 100);
        PlaceSolid(c.slotB, 100, 65, 100, 65);
        PlaceHeroine(100, 85, 85, 75);
        PushPlayerOutOfSolids();
        EXPECT_EQ(PlayerState.x, c.expect[0]) << c.what;
        EXPECT_EQ(PlayerState.y, c.expect[1]) << c.what;
    }
}

TEST_F(Solids, TheUpdatePushesTwiceSoNoSolidIsLeftOverlapping)
{
    // The two boxes above, the lower one in the lower slot: one push-out
    // leaves her inside it (85, 85.1), the second takes her out.
    SetType(SOLID_BOX);
    PlaceSolid(0, 70, 100, 70, 100);
    PlaceSolid(1, 100, 65, 100, 65);
    PlayerState.active = 0;  // the update then only pushes
    PlaceHeroine(100, 85, 85, 75);
    UpdatePlayer();
    EXPECT_EQ(PlayerState.x, static_cast<float>(70 + 20 + 0.1f));
    EXPECT_EQ(PlayerState.y, static_cast<float>(65 + 20 + 0.1f));
    for (int32_t slot : {0, 1}) {
        const bool inside =
            std::fabs(PlayerState.x - Enemies[slot].x) < kHalf && std::fabs(PlayerState.y - Enemies[slot].y) < kHalf;
        EXPECT_FALSE(inside) << slot;
    }
}

TEST_F(Solids, PlayerUpdatePushesEvenWhenInactive)
{
    // The update's last step runs whatever the heroine's state, twice.
    SetType(SOLID_BOX);
    PlayerState.active = 0;
    PlaceHeroine(270, 200, 285, 200);
    UpdatePlayer();
    EXPECT_EQ(PlayerState.x, 279.9f);
    EXPECT_EQ(PlayerState.prevX, 270.0f);
}

TEST_F(Solids, EnemyPushOut)
{
    struct Case {
        const char* what;
        int32_t type;
        float from[2];
        float to[2];
        float expect[2];
    };
    const Case cases[] = {
        {"box: right into the left edge", SOLID_BOX, {270, 200}, {285, 200}, {280, 200}},
        {"box: left into the right edge", SOLID_BOX, {330, 200}, {315, 200}, {320, 200}},
        {"box: down onto the top", SOLID_BOX, {300, 170}, {300, 185}, {300, 180}},
        {"box: up into the bottom", SOLID_BOX, {300, 230}, {300, 215}, {300, 220}},
        {"top-bottom: through from the side", SOLID_TOP_BOTTOM, {270, 200}, {285, 200}, {285, 200}},
        {"left-right: to the left lands 0.1 off", SOLID_LEFT_RIGHT, {270, 200}, {285, 200}, {279.9f, 200}},
        {"left-right: to the right lands on the edge", SOLID_LEFT_RIGHT, {330, 200}, {315, 200}, {320, 200}},
        {"wall 2: right and down", SOLID_DIAGONAL_UPPER_LEFT, {290, 200}, {300, 210}, {300, 199.99f}},
        {"wall 3: left and down", SOLID_DIAGONAL_UPPER_RIGHT, {310, 200}, {300, 205}, {300, 199.99f}},
        {"wall 4: straight up", SOLID_DIAGONAL_LOWER_LEFT, {300, 210}, {300, 195}, {294.99f, 195}},
        {"wall 5: left and up", SOLID_DIAGONAL_LOWER_RIGHT, {310, 200}, {300, 195}, {300, 200.01f}},
    };
    for (const Case& c : cases) {
        SetType(c.type);
        EnemySlot& pushed = Enemies[7];
        pushed = EnemySlot{};
        pushed.state = ENEMY_STATE_ACTIVE;
        pushed.type = 1;  // a record without a body: not solid itself
        pushed.prevX = c.from[0];
        pushed.prevY = c.from[1];
        pushed.x = c.to[0];
        pushed.y = c.to[1];
        PushEnemyOutOfSolids(7);
        EXPECT_FLOAT_EQ(pushed.x, c.expect[0]) << c.what;
        EXPECT_FLOAT_EQ(pushed.y, c.expect[1]) << c.what;
    }
}

TEST_F(Solids, EnemyOnTheEdgeIsPushedAgain)
{
    SetType(SOLID_BOX);
    EnemySlot& pushed = Enemies[7];
    pushed.state = ENEMY_STATE_ACTIVE;
    pushed.type = 1;
    pushed.prevX = 270;
    pushed.prevY = 200;
    pushed.x = 285;
    pushed.y = 200;
    PushEnemyOutOfSolids(7);
    PushEnemyOutOfSolids(7);
    EXPECT_EQ(pushed.x, 280.0f);
    // Next frame: from the edge into the box; touching the edge counts.
    pushed.prevX = pushed.x;
    pushed.x = 284;
    PushEnemyOutOfSolids(7);
    EXPECT_EQ(pushed.x, 280.0f);
}

TEST_F(Solids, EnemyUpdatePushesObjectsOfMovementMode6)
{
    SetType(SOLID_BOX);
    StageTable.records[0].duration[0] = 1000;  // the box stands still
    // Record 1: a plain body flying right at 15 pixels a frame.
    for (int32_t mode : {MOVEMENT_PUSHED, MOVEMENT_FREE}) {
        StageRecord& mover = StageTable.records[1];
        mover.duration[0] = 1000;
        mover.motion[0] = 1;
        mover.movementMode[0] = mode;
        EnemySlot& slot = Enemies[7];
        slot = EnemySlot{};
        slot.state = ENEMY_STATE_ACTIVE;
        slot.type = 1;
        slot.x = 270;
        slot.y = 200;
        slot.speed = 15;
        UpdateEnemies();
        EXPECT_EQ(slot.x, mode == MOVEMENT_PUSHED ? 280.0f : 285.0f) << mode;
    }
}

TEST_F(Solids, EnemyPushesSkipItselfAndBadSlots)
{
    // The solid itself is tested against its own square, but moves with it.
    SetType(SOLID_BOX);
    PlaceSolid(0, 290, 200, 300, 200);
    PushEnemyOutOfSolids(0);
    EXPECT_EQ(Enemies[0].x, 300.0f);
    for (int32_t bad : {-1, ENEMY_COUNT, 100000}) PushEnemyOutOfSolids(bad);
    EXPECT_EQ(Enemies[0].x, 300.0f);
}

}  // namespace
