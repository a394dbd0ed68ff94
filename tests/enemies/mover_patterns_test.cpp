// The patterns that move, turn or mark their own object (91, 92, 96, 100,
// 101, 125, 126), and a handler freeing its own slot inside the pool's
// update while a later part spawns a child into it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enemies/pattern_fixture.h"
#include "shell/geometry.h"

namespace {

using MoverPatterns = PatternTest;

// ---- 91, 92: drifting gunners ----------------------------------------

TEST_F(MoverPatterns, DriftSidewaysThenFireFromTheNewPosition)
{
    struct Case {
        int32_t id;
        int32_t difficulty;
        float across;
        int32_t period;
    } cases[] = {
        {91, DIFFICULTY_NORMAL, -3, 25}, {91, DIFFICULTY_EASY, -3, 30}, {91, DIFFICULTY_HARD, -3, 20},
        {92, DIFFICULTY_NORMAL, 3, 30},  {92, DIFFICULTY_EASY, 3, 30},  {92, DIFFICULTY_HARD, 3, 30},
    };
    for (const Case& c : cases) {
        float drift[2] = {0, c.across};
        RotateVector(drift, kSlotHeading);
        const float x = static_cast<float>(kSlotX + static_cast<double>(drift[0]));
        const float y = static_cast<float>(kSlotY + static_cast<double>(drift[1]));
        for (int32_t f = 0; f <= 2 * c.period; ++f) {
            SCOPED_TRACE("id " + std::to_string(c.id) + " bank " + std::to_string(c.difficulty) + " frame " +
                         std::to_string(f));
            Reset(c.difficulty, f);
            EXPECT_EQ(Run(c.id), 0);
            EXPECT_EQ(Enemies[kSlot].x, x);
            EXPECT_EQ(Enemies[kSlot].y, y);
            EXPECT_EQ(Enemies[kSlot].partX[kPart], kPartX);  // the pose stays this frame's
            ExpectShots("heavy shot", HeavyShots,
                        f % c.period == 0 ? std::vector<Spawned>{{75, x, y, kSlotAngle}} : std::vector<Spawned>{});
        }
    }
}

// ---- 96: the spinning stream -------------------------------------------

TEST_F(MoverPatterns, SpinningStreamTurnsFirstThenFires)
{
    const float normal = static_cast<float>(kSlotAngle + 0.02);
    const float hard = static_cast<float>(static_cast<float>(kSlotAngle + 0.02) + 0.02);
    struct Case {
        int32_t difficulty;
        float angle;
    } cases[] = {{DIFFICULTY_EASY, kSlotAngle}, {DIFFICULTY_NORMAL, normal}, {DIFFICULTY_HARD, hard}};
    for (const Case& c : cases) {
        float ahead[2] = {60, 0};
        RotateVector(ahead, c.angle);
        const Spawned shot = {74, kPartX + static_cast<double>(ahead[0]), kPartY + static_cast<double>(ahead[1]),
                              c.angle};
        for (int32_t f : {0, 1, 2, 3, 4, 6, 300}) {
            SCOPED_TRACE("bank " + std::to_string(c.difficulty) + " frame " + std::to_string(f));
            Reset(c.difficulty, f);
            EXPECT_EQ(Run(96), 0);
            EXPECT_EQ(Enemies[kSlot].angle, c.angle);
            ExpectShots("heavy shot", HeavyShots, f % 3 == 0 ? std::vector<Spawned>{shot} : std::vector<Spawned>{});
        }
    }
    // Over many frames HARD turns by 0.04 a frame, EASY not at all.
    Reset(DIFFICULTY_HARD, 1);
    for (int i = 0; i < 50; ++i) RunPartPattern(kSlot, kPart, 96);
    EXPECT_NEAR(Enemies[kSlot].angle, kSlotAngle + 50 * 0.04, 1e-4);
}

// ---- 100, 101: targetability -----------------------------------------

TEST_F(MoverPatterns, TargetabilityAtFrameOne)
{
    for (int32_t f : {0, 1, 2}) {
        for (int32_t id : {100, 101}) {
            SCOPED_TRACE("id " + std::to_string(id) + " frame " + std::to_string(f));
            Reset(DIFFICULTY_EASY, f);
            Enemies[kSlot].targetable = 7;
            EXPECT_EQ(Run(id), 0);
            EXPECT_EQ(Enemies[kSlot].targetable, f == 1 ? (id == 100 ? 0 : 1) : 7);
        }
    }
}

// ---- 125, 126: bouncing movers ---------------------------------------

TEST_F(MoverPatterns, BounceOffTheTopAndBottomWhileHeadingOut)
{
    const float up = static_cast<float>(-kPi / 4);
    const float down = static_cast<float>(kPi / 4);
    struct Case {
        const char* what;
        float y;
        float heading;
        float after;  // the heading after the bounce
    } cases[] = {
        {"above the top, heading up", -1, up, -up},
        {"above the top, heading down", -1, down, down},
        {"at the top", 0, up, up},
        {"below the bottom, heading down", 481, down, -down},
        {"below the bottom, heading up", 481, up, up},
        {"at the bottom", 480, down, down},
        {"inside", 240, up, up},
    };
    for (int32_t id : {125, 126}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(id) + " " + c.what);
            Reset(DIFFICULTY_NORMAL, 10);
            Enemies[kSlot].y = c.y;
            Enemies[kSlot].heading = c.heading;
            Run(id);
            EXPECT_EQ(Enemies[kSlot].heading, c.after);
            const double shift = id == 126 ? 3 : 0;
            EXPECT_FLOAT_EQ(Enemies[kSlot].x, static_cast<float>(kSlotX + std::cos(c.after) * 6 - shift));
            EXPECT_FLOAT_EQ(Enemies[kSlot].y, static_cast<float>(c.y + std::sin(c.after) * 6));
        }
    }
}

TEST_F(MoverPatterns, MoversFreedOnlyWhereTheyLeave)
{
    const float left = PI_F;
    struct Case {
        int32_t id;
        int32_t frame;
        float x;
        float y;
        float heading;
        bool freed;
    } cases[] = {
        // 125: past x -80 only, after its move.
        {125, 0, -75, 240, left, true},
        {125, 0, -73.9f, 240, 0.5f, false},
        {125, 0, -74, 240, left, false},
        {125, 5, 900, 240, 0, false},
        {125, 5, 320, -300, -1.0f, false},
        // 126: off the field by 40, and only once f > 100.
        {126, 100, -100, 240, left, false},
        {126, 101, -100, 240, left, true},
        {126, 101, -31, 240, left, false},
        {126, 101, -32, 240, left, true},
        {126, 101, 680, 240, 0, true},
        {126, 101, 670, 240, 0, false},
        {126, 101, 320, -50, 0, true},
        {126, 101, 320, 530, 0, true},
        {126, 101, 320, 510, 0, false},
        {126, 5000, 320, 240, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id) + " frame " + std::to_string(c.frame) + " x " + std::to_string(c.x) +
                     " y " + std::to_string(c.y));
        Reset(DIFFICULTY_HARD, c.frame);
        Enemies[kSlot].x = c.x;
        Enemies[kSlot].y = c.y;
        Enemies[kSlot].heading = c.heading;
        Run(c.id);
        EXPECT_EQ(Enemies[kSlot].state, c.freed ? ENEMY_STATE_FREE : ENEMY_STATE_ACTIVE);
        // Freed without a death: no effects, no sound.
        EXPECT_TRUE(Active(Effects).empty());
        EXPECT_TRUE(PlayedSounds().empty());
    }
}

// ---- Own slot ----------------------------------------------------------

// Slot 0 carries the swinging beam on part 0 (touched, so it frees its
// slot), the corridor on part 1 (whose first piece takes slot 0) and the
// short beam on part 2. From the corridor's first piece on, slot 0 is the
// child's: the parent's part 2 does not run and its frame and step do not
// advance the child, which starts at frame 0 in the next frame.
TEST_F(MoverPatterns, ChildInTheFreedParentsSlotKeepsItsOwnValues)
{
    Step(0, 0, 1000);
    Set(0, "pattern[0][0]", 90).Set(0, "pattern[0][1]", 62).Set(0, "pattern[0][2]", 97);
    Set(0, "hp", 10);
    const int corridor = TEMPLATE_BASE + 15;
    Step(corridor, 0, 0);  // a step of 0 frames: the parent's advance would end it
    Set(corridor, "hp", 55);
    Load();
    ResetEnemies();
    ResetBeams();
    EnemySlot& slot = Enemies[0];
    slot.state = ENEMY_STATE_ACTIVE;
    slot.type = 0;
    slot.step = 0;
    slot.frame = 0;
    slot.x = 300;
    slot.y = 200;
    slot.angle = 0;
    slot.heading = 0;
    slot.speed = 0;
    // The heroine on the beam's centre, 100 pixels ahead of the object.
    PlayerState.x = 400;
    PlayerState.y = 200;

    UpdateEnemies();
    EXPECT_EQ(slot.state, ENEMY_STATE_ACTIVE);
    EXPECT_EQ(slot.type, corridor);
    EXPECT_EQ(slot.frame, 0);
    EXPECT_EQ(slot.step, 0);
    EXPECT_EQ(slot.hp, 55);
    EXPECT_EQ(slot.x, 640.0f);
    EXPECT_EQ(slot.y, 30.0f);
    EXPECT_EQ(slot.spawnedThisFrame, 0);
    // The swinging beam and the blast beam; no short beam of part 2.
    std::vector<int32_t> kinds;
    for (const BeamSlot& b : Beams) {
        if (b.active == 1) kinds.push_back(b.kind);
    }
    EXPECT_EQ(kinds, (std::vector<int32_t>{37, 52}));
    // The corridor's 56 pieces, the first in slot 0.
    int pieces = 0;
    for (const EnemySlot& e : Enemies) pieces += e.state == ENEMY_STATE_ACTIVE && e.type == corridor;
    EXPECT_EQ(pieces, 56);

    // Next frame the child runs its own step 0 from frame 0 and ends.
    UpdateEnemies();
    EXPECT_EQ(slot.state, ENEMY_STATE_FREE);
}

}  // namespace
