// The shared building blocks of the weapon routines, and the order of End
// and Cancel in each routine.
#include "stage/weapons/weapon_blocks.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "stage/weapons/weapon_routines.h"
#include "weapon_fixture.h"

namespace {

using WeaponBlocks = WeaponTest;

TEST_F(WeaponBlocks, AimFromDirectionsCountsOnlyArrowsHeldSinceAnEarlierFrame)
{
    const int32_t H = KEY_HELD;
    const int32_t P = KEY_PRESSED;
    const int32_t R = KEY_RELEASED;
    struct Case {
        int32_t up, down, left, right;
        float aim;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},           {H, 0, 0, 0, -1.5707964f}, {P, 0, 0, 0, 0},            // pressed on this frame
        {H, 0, 0, H, -0.7853982f}, {H, 0, H, 0, -2.3561945f}, {H, H, 0, 0, -1.5707964f},  // up wins
        {0, H, H, 0, 2.3561945f},  {0, H, 0, P, 1.5707964f},  {0, H, 0, 0, 1.5707964f},
        {0, 0, H, H, 3.1415927f},  // left alone counts, right alone is the default
        {0, 0, 0, H, 0},           {0, 0, R, 0, 0},
    };
    for (const Case& c : cases) {
        InputTable[INPUT_UP] = c.up;
        InputTable[INPUT_DOWN] = c.down;
        InputTable[INPUT_LEFT] = c.left;
        InputTable[INPUT_RIGHT] = c.right;
        PlayerState.aim = 9;
        AimFromDirections();
        EXPECT_EQ(PlayerState.aim, c.aim) << c.up << c.down << c.left << c.right;
    }
}

TEST_F(WeaponBlocks, FacingAndTheSwordsCutAngle)
{
    // At exactly pi/2 (f32) she faces left and the cut still turns the
    // right-hand way.
    struct Case {
        float aim;
        bool facesLeft;
        bool rightward;
        float cut;
    };
    const Case cases[] = {
        {0, false, true, 2.4000001f},         {1.5707963f, false, true, 3.9707963f},
        {1.5707964f, true, true, 3.9707966f}, {-1.5707964f, true, true, 0.8292037f},
        {1.6f, true, false, -0.8000001f},     {3.1415927f, true, false, 0.74159265f},
    };
    for (const Case& c : cases) {
        PlayerState.aim = c.aim;
        EXPECT_EQ(FacesLeft(), c.facesLeft) << c.aim;
        EXPECT_EQ(AimsRightward(), c.rightward) << c.aim;
        EXPECT_EQ(CutAngle(), c.cut) << c.aim;
    }
}

TEST_F(WeaponBlocks, TargetCentreReadsASlotOnlyForAValidId)
{
    Enemies[0].x = 11;
    Enemies[0].y = 12;
    Enemies[ENEMY_COUNT - 1].x = 13;
    Enemies[ENEMY_COUNT - 1].y = 14;
    Actors[0].x = 21;
    Actors[0].y = 22;
    Actors[ACTOR_COUNT - 1].x = 23;
    Actors[ACTOR_COUNT - 1].y = 24;
    struct Case {
        int32_t id;
        bool found;
        float x, y;
    };
    const Case cases[] = {
        {0, true, 11, 12},
        {ENEMY_COUNT - 1, true, 13, 14},
        {ACTOR_TARGET_BASE, true, 21, 22},
        {ACTOR_TARGET_BASE + ACTOR_COUNT - 1, true, 23, 24},
        {-1, false, -5, -5},
        {ENEMY_COUNT, false, -5, -5},
        {999, false, -5, -5},
        {ACTOR_TARGET_BASE + ACTOR_COUNT, false, -5, -5},
        {INT32_MAX, false, -5, -5},
        {INT32_MIN, false, -5, -5},
    };
    for (const Case& c : cases) {
        float x = -5;
        float y = -5;
        EXPECT_EQ(GetTargetCentre(c.id, x, y), c.found) << c.id;
        EXPECT_EQ(x, c.x) << c.id;
        EXPECT_EQ(y, c.y) << c.id;
    }
}

TEST_F(WeaponBlocks, AStrayLockIdIsNoTargetForTheSword)
{
    // Ids that name no slot: the first swing cuts along the arrows without
    // a lunge, and the hyper faces the arrows' way and dashes along them.
    for (int32_t id : {ENEMY_COUNT, 999, ACTOR_TARGET_BASE + ACTOR_COUNT, 5000, INT32_MAX, -7}) {
        SetUp();
        InputTable[INPUT_DOWN] = KEY_HELD;
        PlayerState.lockTarget = id;
        PlayerState.state = PLAYER_SWORD;
        UpdateSword(BoundButtons);
        EXPECT_EQ(PlayerState.aim, 1.5707964f) << id;
        EXPECT_EQ(PlayerState.speed, 0.0) << id;
        EXPECT_EQ(PlayerState.heat, 0.0f) << id;
        EXPECT_EQ(PlayerState.x, 320.0f) << id;

        SetUp();
        InputTable[INPUT_LEFT] = KEY_HELD;
        PlayerState.lockTarget = id;
        PlayerState.state = PLAYER_SWORD_HYPER;
        UpdateSwordHyper(BoundButtons);
        EXPECT_EQ(PlayerState.aim, PI_F) << id;
        PlayerState.stateTimer = 20;
        UpdateSwordHyper(BoundButtons);
        EXPECT_EQ(PlayerState.moveAngle, static_cast<double>(PI_F)) << id;
        EXPECT_NEAR(PlayerState.x, 320 - 16, 1e-4) << id;
    }
}

TEST_F(WeaponBlocks, CancelReadsTheTimerAsItsRoutineLeftIt)
{
    // C pressed on a frame entered with t: routines that run End before
    // Cancel cancel one frame sooner than their number says.
    struct Case {
        int32_t state;
        int32_t t;
        bool cancels;
    };
    const Case cases[] = {
        {PLAYER_BEAM_RIFLE, 9, false},  // End 20, then Cancel 10
        {PLAYER_BEAM_RIFLE, 10, true},
        {PLAYER_HIGHMAT, 30, false},  // Cancel 30, then End 50
        {PLAYER_HIGHMAT, 31, true},
        {PLAYER_BEAM_RIFLE_HYPER, 29, false},  // End 50, then Cancel 30
        {PLAYER_BEAM_RIFLE_HYPER, 30, true},
        {PLAYER_BLADE, 9, false},  // End 20, then Cancel 10
        {PLAYER_BLADE, 10, true},
        {PLAYER_SWORD, 10, false},  // Cancel 10, then End 30
        {PLAYER_SWORD, 11, true},
        {PLAYER_BAZOOKA, 15, false},
        {PLAYER_BAZOOKA, 16, true},
        {PLAYER_VULCAN, 0, true},           // at any frame
        {PLAYER_BAZOOKA_HYPER, 44, false},  // never
        {PLAYER_BLADE_HYPER, 39, false},    // never
    };
    for (const Case& c : cases) {
        SetUp();
        PlayerState.state = c.state;
        PlayerState.stateTimer = c.t;
        const FrameRecord& f = Frame({INPUT_C});
        EXPECT_EQ(f.state == PLAYER_DASH, c.cancels) << c.state << " t " << c.t;
        EXPECT_EQ(f.state == c.state, !c.cancels) << c.state << " t " << c.t;
    }
}

TEST_F(WeaponBlocks, WrapTurnsTheAimBackByOneTurnPastPi)
{
    // The bounds are the f32 pi: on them nothing turns; past them one f32
    // turn is taken off or added, once.
    struct Case {
        float aim;
        float wrapped;
    };
    const Case cases[] = {
        {3.1415927f, 3.1415927f},
        {-3.1415927f, -3.1415927f},
        {3.2f, static_cast<float>(static_cast<double>(3.2f) - 6.2831855f)},
        {-3.2f, static_cast<float>(static_cast<double>(-3.2f) + 6.2831855f)},
        {10.0f, static_cast<float>(static_cast<double>(10.0f) - 6.2831855f)},  // still past pi
        {0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        PlayerState.aim = c.aim;
        WrapAim();
        EXPECT_EQ(PlayerState.aim, c.wrapped) << c.aim;
    }
}

TEST_F(WeaponBlocks, TheSwingsThatAddHeatWithoutTheCap)
{
    // From 2.95, each swing's 0.1: the first swing's dash form and the
    // second swing stop at 3.0, the third swing and the dash swing do not.
    struct Case {
        const char* what;
        PlayerStateRoutine routine;
        int32_t state;
        int32_t t;
        bool cHeld;
        float heat;
    };
    const float uncapped = static_cast<float>(static_cast<double>(2.95f) + 0.1f);
    const Case cases[] = {
        {"first swing into the dash swing", UpdateSword, PLAYER_SWORD, 0, true, 3.0f},
        {"second swing", UpdateSwordCombo2, PLAYER_SWORD_COMBO2, 9, false, 3.0f},
        {"third swing", UpdateSwordCombo3, PLAYER_SWORD_COMBO3, 11, false, uncapped},
        {"dash swing", UpdateSwordAlt, PLAYER_SWORD_ALT, 6, false, uncapped},
    };
    for (const Case& c : cases) {
        SetUp();
        PlayerState.state = c.state;
        PlayerState.stateTimer = c.t;
        PlayerState.heat = 2.95f;
        InputTable[INPUT_C] = c.cHeld ? KEY_HELD : KEY_RELEASED;
        c.routine(BoundButtons);
        EXPECT_EQ(PlayerState.heat, c.heat) << c.what;
    }
}

TEST_F(WeaponBlocks, DriftAndItsLoss)
{
    struct Case {
        double speed;
        double loss;
        float x;
        double speedAfter;
    };
    const Case cases[] = {
        {3, DRIFT_LOSS, 323, 3 - DRIFT_LOSS},
        {3, DRIFT_LOSS_SLOW, 323, 3 - DRIFT_LOSS_SLOW},
        {0, DRIFT_LOSS, 320, 0},
        // What is left below 0 moves her back once, then the momentum is spent.
        {-0.5, DRIFT_LOSS, 319.5f, 0},
    };
    for (const Case& c : cases) {
        PlayerState.x = 320;
        PlayerState.moveAngle = 0;
        PlayerState.speed = c.speed;
        Drift(c.loss);
        EXPECT_EQ(PlayerState.x, c.x) << c.speed;
        EXPECT_EQ(PlayerState.speed, c.speedAfter) << c.speed;
    }
}

TEST_F(WeaponBlocks, SteeringTheMomentumGoesThroughAnF32Copy)
{
    // With no arrow nothing turns, but the direction comes back as an f32.
    PlayerState.moveAngle = 0.1;
    SteerMomentum(0.08f);
    EXPECT_EQ(PlayerState.moveAngle, static_cast<double>(0.1f));
    InputTable[INPUT_DOWN] = KEY_PRESSED;  // down counts as soon as it is pressed
    SteerMomentum(0.08f);
    EXPECT_EQ(PlayerState.moveAngle, static_cast<double>(static_cast<float>(static_cast<double>(0.1f) + 0.08f)));
    EXPECT_EQ(PlayerState.aim, 0.0f) << "the aim is not steered";
}

TEST_F(WeaponBlocks, RecoilPushesAwayFromTheAim)
{
    PlayerState.aim = 1.5707964f;  // down: the push is up
    PlayerState.moveAngle = 0;
    PlayerState.speed = 6;
    Recoil(8.0);
    EXPECT_NEAR(PlayerState.speed, 10.0, 1e-6);
    EXPECT_NEAR(PlayerState.moveAngle, std::atan2(-8.0, 6.0), 1e-6);
}

}  // namespace
