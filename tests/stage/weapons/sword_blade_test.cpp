// The sword and the blade, driven by scripted keys through UpdatePlayer,
// frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/sprites.h"
#include "enemies/stage_data.h"
#include "weapon_fixture.h"

namespace {

using SwordAndBlade = WeaponTest;

TEST_F(SwordAndBlade, FirstSwingWithoutTargetCutsToTheRight)
{
    Arm(WEAPON_SWORD, WEAPON_BLADE);
    Frame({INPUT_Z});
    RunToEnd();
    const std::vector<TimedSpawn> cuts = SpawnsInto(POOL_BEAM);
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_EQ(cuts[0].t, 7);
    EXPECT_EQ(cuts[0].spawn.type, BEAM_SWORD_1);
    EXPECT_EQ(cuts[0].spawn.x, 360.0f);
    EXPECT_EQ(cuts[0].spawn.y, 240.0f);
    EXPECT_EQ(cuts[0].spawn.angle, 2.4000001f);
    EXPECT_TRUE(frames_[8].Sounded(SE_SWORD3));
    EXPECT_EQ(frames_.back().t, 31);
}

TEST_F(SwordAndBlade, FirstSwingLungesAtTheTarget)
{
    // A tenth of the distance per frame, at most 12, along the line to the
    // target; the drift of the same frame moves her at once.
    struct Case {
        float tx, ty;
        double speed;
    };
    const Case cases[] = {
        {520, 240, 12.0},                            // 200 away: 20, capped
        {440, 400, 12.0},                            // 200 away on the diagonal
        {370, 240, 50 * static_cast<double>(0.1f)},  // 50 away
        {290, 200, 50 * static_cast<double>(0.1f)},  // 50 away up and to the left
    };
    for (const Case& c : cases) {
        SetUp();
        Arm(WEAPON_SWORD, WEAPON_BLADE);
        PlaceTarget(3, c.tx, c.ty);
        Frame({INPUT_Z});  // the lock-on picks the target on this frame
        ASSERT_EQ(PlayerState.lockTarget, 3);
        const FrameRecord& lunge = Frame();
        const double angle = std::atan2(c.ty - 240.0, c.tx - 320.0);
        EXPECT_NEAR(lunge.aim, angle, 1e-6) << c.tx;
        EXPECT_EQ(lunge.moveAngle, static_cast<double>(lunge.aim)) << c.tx;
        EXPECT_NEAR(lunge.speed, c.speed - 0.800000011920929, 1e-12) << c.tx;
        EXPECT_NEAR(lunge.x, 320 + std::cos(angle) * c.speed, 1e-3) << c.tx;
        EXPECT_NEAR(lunge.y, 240 + std::sin(angle) * c.speed, 1e-3) << c.tx;
        EXPECT_EQ(lunge.heat, 0.1f) << c.tx;
    }
}

TEST_F(SwordAndBlade, TheSwordGoesForTheTargetsCentreNotItsAimPoint)
{
    // The target's slot lies 100 pixels to her right; its body's aim point
    // (what the guns aim at) 100 pixels to her left. The lunge and the
    // hyper's turn and dash go by the slot.
    const int32_t body = 5;
    StageTable.records[0].body[0] = body;
    BodyDefs[body].aimPoint[1] = 1;
    auto placeTarget = [] {
        PlaceTarget(3, 420, 240);
        Enemies[3].type = 0;
        Enemies[3].step = 0;
        Enemies[3].partX[1] = 220;
        Enemies[3].partY[1] = 240;
    };
    placeTarget();
    ASSERT_EQ(GetTargetAngle(3), 3.1415927f) << "the aim point is to her left";

    Arm(WEAPON_SWORD, WEAPON_BLADE);
    Frame({INPUT_Z});
    ASSERT_EQ(PlayerState.lockTarget, 3);
    const FrameRecord& lunge = Frame();
    EXPECT_EQ(lunge.aim, 0.0f);
    EXPECT_NEAR(lunge.speed, 100 * static_cast<double>(0.1f) - 0.800000011920929, 1e-12);

    SetUp();
    StageTable.records[0].body[0] = body;
    BodyDefs[body].aimPoint[1] = 1;
    placeTarget();
    Arm(WEAPON_SWORD, WEAPON_BLADE);
    Frame();
    ASSERT_EQ(PlayerState.lockTarget, 3);
    PlayerState.hyper = 1;
    Frame({INPUT_V});
    ASSERT_EQ(PlayerState.state, PLAYER_SWORD_HYPER);
    EXPECT_EQ(PlayerState.aim, 0.0f) << "she faces the slot";
    while (PlayerState.stateTimer <= 20) Frame();
    EXPECT_EQ(PlayerState.moveAngle, 0.0);
    EXPECT_GT(PlayerState.x, 320.0f);
}

TEST_F(SwordAndBlade, OnlyAPressAfterTheEighthFrameChains)
{
    struct Case {
        int32_t pressT;
        bool chains;
    };
    for (const Case c : {Case{8, false}, Case{9, true}, Case{20, true}}) {
        SetUp();
        Arm(WEAPON_SWORD, WEAPON_BLADE);
        Frame({INPUT_Z});
        while (PlayerState.stateTimer != c.pressT) Frame();
        const FrameRecord& press = Frame({INPUT_Z});
        EXPECT_EQ(press.t, c.pressT);
        EXPECT_EQ(press.state, c.chains ? PLAYER_SWORD_COMBO2 : PLAYER_SWORD) << c.pressT;
        EXPECT_EQ(press.stateTimer, c.chains ? 1 : c.pressT + 1) << "a chained swing starts at t = 1";
        EXPECT_EQ(PlayerState.maySwitch, 0);
    }
}

TEST_F(SwordAndBlade, ThreeSwingsAddHeatAndOnlyTheLastIsUncapped)
{
    // Frame 0 presses Z; frame 10 (t = 9 of the first swing) chains; frame
    // 19 (t = 9 of the second) cuts and chains; frame 30 (t = 11 of the
    // third) cuts.
    const int pressFrames[] = {0, 10, 19};
    const int heatFrames[] = {10, 19, 30};
    struct Case {
        float heatBefore;  // set before each heat frame; < 0: left alone
        float after[3];    // the heat after each heat frame
    };
    const Case cases[] = {
        {2.95f, {3.0f, 3.0f, static_cast<float>(static_cast<double>(2.95f - 0.01f) + 0.1f)}},
        {-1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SetUp();
        Arm(WEAPON_SWORD, WEAPON_BLADE);
        PlayerState.heat = 1.0f;
        std::vector<int32_t> kinds;
        for (int frame = 0; frame <= 31; ++frame) {
            bool press = false;
            for (int p : pressFrames) press = press || p == frame;
            int heatIndex = -1;
            for (int i = 0; i < 3; ++i) heatIndex = heatFrames[i] == frame ? i : heatIndex;
            if (heatIndex >= 0 && c.heatBefore >= 0) PlayerState.heat = c.heatBefore;
            const float before = PlayerState.heat;
            const FrameRecord& f = press ? Frame({INPUT_Z}) : Frame();
            for (const SpawnRecord& s : f.spawns) {
                if (s.pool == POOL_BEAM) kinds.push_back(s.type);
            }
            EXPECT_EQ(f.Count(POOL_EFFECT, EFFECT_POINT_BLANK_RING), frame == 30 ? 1 : 0) << "the third cut's spark";
            const double added = static_cast<double>(f.heat) - before + 0.01;
            if (heatIndex < 0) {
                EXPECT_NEAR(added, 0, 1e-5) << frame;
            } else if (c.heatBefore < 0) {
                EXPECT_NEAR(added, 0.1, 1e-5) << frame;
            } else {
                EXPECT_EQ(f.heat, c.after[heatIndex]) << frame;
            }
        }
        EXPECT_EQ(PlayerState.state, PLAYER_SWORD_COMBO3);
        EXPECT_EQ(kinds, (std::vector<int32_t>{BEAM_SWORD_1, BEAM_SWORD_2, BEAM_SWORD_3}));
    }
}

TEST_F(SwordAndBlade, SecondSwingSidesAtTheEdgeOfFacing)
{
    // The offset goes by |aim| <= pi/2 and the angle by the facing rule
    // (|aim| >= pi/2): at exactly pi/2 both hold.
    struct Case {
        float aim;
        float x, y;
        float angle;
    };
    const Case cases[] = {
        {0, 360, 280, -0.7f},
        {1.5707964f, 280, 280, 2.2707964f},
        {-1.5707964f, 360, 200, -0.8707964f},
        {3.1415927f, 280, 280, 3.8415927f},
        {2.0f, 320 + 40 * std::cos(2.0f) + 40 * std::sin(2.0f), 240 + 40 * std::sin(2.0f) - 40 * std::cos(2.0f), 2.7f},
    };
    for (const Case& c : cases) {
        SetUp();
        PlayerState.state = PLAYER_SWORD_COMBO2;
        PlayerState.stateTimer = 9;
        PlayerState.aim = c.aim;
        const FrameRecord& cut = Frame();
        ASSERT_EQ(cut.Count(POOL_BEAM, BEAM_SWORD_2), 1) << c.aim;
        EXPECT_NEAR(cut.spawns[0].x, c.x, 1e-3) << c.aim;
        EXPECT_NEAR(cut.spawns[0].y, c.y, 1e-3) << c.aim;
        EXPECT_EQ(cut.spawns[0].angle, c.angle) << c.aim;
    }
}

TEST_F(SwordAndBlade, DashSwingWhenCIsHeldAsTheSwordStarts)
{
    Arm(WEAPON_SWORD, WEAPON_BLADE);
    Frame({INPUT_C});
    Frame({INPUT_C, INPUT_Z});
    const float x = PlayerState.x;
    const float heat = PlayerState.heat;
    const FrameRecord& start = Frame({INPUT_C});
    EXPECT_EQ(start.state, PLAYER_SWORD_ALT);
    EXPECT_EQ(start.stateTimer, 1);
    EXPECT_TRUE(start.Sounded(SE_AIR01));
    EXPECT_NEAR(start.speed, 14 - 0.800000011920929, 1e-12);
    EXPECT_NEAR(start.x, x + 14, 1e-4);
    EXPECT_NEAR(start.heat, heat - 0.01f + 0.1f, 1e-6);
    // It steers with the arrows while it moves.
    RunToEnd({INPUT_C, INPUT_DOWN});
    const std::vector<TimedSpawn> cuts = SpawnsInto(POOL_BEAM);
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_EQ(cuts[0].t, 6);
    EXPECT_EQ(cuts[0].spawn.type, BEAM_SWORD_FROM_1);
    EXPECT_GT(PlayerState.aim, 0.3f);
    EXPECT_EQ(frames_.back().t, 31);
}

TEST_F(SwordAndBlade, HyperChargesThenDashesAtTheTarget)
{
    struct Case {
        float tx;
        float facing;  // aim through the charge
        float endX;    // 10 frames of 16 pixels toward the target
    };
    for (const Case c : {Case{600, 0, 480}, Case{20, 3.1415927f, 160}}) {
        SetUp();
        Arm(WEAPON_SWORD, WEAPON_BLADE);
        PlaceTarget(0, c.tx, 240);
        PlayerState.hyper = 1;
        Frame({INPUT_V});
        ASSERT_EQ(PlayerState.state, PLAYER_SWORD_HYPER);
        EXPECT_EQ(PlayerState.aim, c.facing) << c.tx;
        EXPECT_EQ(CutIns[CUT_IN_HEROINE].active, 1);
        RunToEnd();
        EXPECT_NEAR(PlayerState.x, c.endX, 1e-3) << c.tx;
        const std::vector<TimedSpawn> cuts = SpawnsInto(POOL_BEAM);
        ASSERT_EQ(cuts.size(), 1u);
        EXPECT_EQ(cuts[0].t, 20);
        EXPECT_EQ(cuts[0].spawn.type, BEAM_GREAT_CUT);
        EXPECT_TRUE(frames_[20].Sounded(SE_CRASH16_C));
        EXPECT_EQ(frames_.back().t, 51);
        EXPECT_EQ(PlayerState.maySwitch, 1);
    }
}

TEST_F(SwordAndBlade, BladeHeldNeverSlowsBelowFourteen)
{
    Arm(WEAPON_BLADE, WEAPON_SWORD);
    Fly(20, 240);
    PlayerState.heat = 1.0f;
    Frame({INPUT_Z});
    int heldFrames = 0;
    for (int i = 0; i < 30; ++i) {
        const float x = PlayerState.x;
        const float heat = PlayerState.heat;
        const FrameRecord& f = Frame({INPUT_Z});
        ASSERT_EQ(f.state, PLAYER_BLADE) << i;
        EXPECT_GE(f.x - x, 14 - 1e-4) << i;
        if (i == 0) {
            EXPECT_NEAR(f.x - x, 20, 1e-4);
            EXPECT_NEAR(f.heat, heat - 0.01f + 0.2f, 1e-6);
        } else if (f.speed < 14 - 0.8 + 1e-9) {
            // The frames the speed was lifted to 14.
            heldFrames += 1;
            EXPECT_NEAR(f.x - x, 14, 1e-4) << i;
            EXPECT_NEAR(f.heat - heat, 0.014 - 0.01, 1e-6) << i;
        } else {
            EXPECT_NEAR(f.heat - heat, -0.01, 1e-6) << i;
        }
        if (i > 0) {
            // The cut behind her, kind 39 on even t, 40 on odd.
            ASSERT_EQ(f.Count(POOL_BEAM), 1) << i;
            EXPECT_EQ(f.spawns[0].type, f.t % 2 == 0 ? BEAM_BLADE_EVEN : BEAM_BLADE_ODD) << i;
            EXPECT_NEAR(f.spawns[0].x, f.x - 10, 1e-4) << i;
        }
        if (i > 20) {
            EXPECT_GE(f.t, 8);
            EXPECT_LE(f.t, 16);
        }
    }
    EXPECT_EQ(heldFrames, 30 - 8);
    EXPECT_TRUE(frames_[1].Sounded(SE_AIR01));
}

TEST_F(SwordAndBlade, BladeHyperWithoutTargetFliesOffTheRightEdge)
{
    Arm(WEAPON_BLADE, WEAPON_SWORD);
    Fly(600, 240);
    PlayerState.hyper = 1;
    Frame({INPUT_V});
    const int frames = RunToEnd();
    EXPECT_EQ(frames, 41);
    EXPECT_EQ(frames_.back().t, 41);
    // 30 pixels a frame for 41 frames, never clamped, never turning.
    EXPECT_NEAR(PlayerState.x, 600 + 30 * 42, 1e-2);
    EXPECT_EQ(PlayerState.y, 240.0f);
    EXPECT_EQ(PlayerState.aim, 0.0f);
    EXPECT_EQ(PlayerState.maySwitch, 0) << "no switch on";
    // Free flight then clamps her back.
    Frame();
    EXPECT_EQ(PlayerState.x, 640.0f);
}

}  // namespace
