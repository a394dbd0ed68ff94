// The bazooka, vulcan, homing missile, trap and flame thrower, driven by
// scripted keys through UpdatePlayer, frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "weapon_fixture.h"

namespace {

using HeavyWeapons = WeaponTest;

TEST_F(HeavyWeapons, BazookaShellWithRecoil)
{
    Arm(WEAPON_BAZOOKA, WEAPON_BEAM_RIFLE);
    Frame({INPUT_Z});
    RunToEnd();
    const std::vector<TimedSpawn> shells = SpawnsInto(POOL_HEAVY);
    ASSERT_EQ(shells.size(), 1u);
    EXPECT_EQ(shells[0].t, 15);
    EXPECT_EQ(shells[0].spawn.type, HEAVY_BAZOOKA_SHELL);
    EXPECT_EQ(shells[0].spawn.x, 320.0f);
    EXPECT_EQ(shells[0].spawn.angle, 0.0f);
    const FrameRecord& fired = frames_[16];
    EXPECT_TRUE(fired.Sounded(SE_GUN23));
    EXPECT_NEAR(fired.x, 312.0f, 1e-4);  // pushed back 8 pixels at once
    EXPECT_EQ(frames_.back().t, 41);
}

TEST_F(HeavyWeapons, VulcanFiresEverySixthFrameWhileHeld)
{
    // Z down for frames 1 to `zFrames`: the timer runs 1 to 6 in a loop,
    // the bullet at 5; after the release the state ends on the frame it is
    // entered with t = 9.
    struct Case {
        int zFrames;
        std::vector<int> bulletFrames;
        int endFrame;
    };
    const Case cases[] = {
        {1, {7}, 11},
        {31, {7, 13, 19, 25, 31}, 35},      // up on frame 32, where t = 6
        {32, {7, 13, 19, 25, 31, 37}, 41},  // still held there
    };
    for (const Case& c : cases) {
        SetUp();
        Arm(WEAPON_VULCAN, WEAPON_BAZOOKA);
        std::vector<int> bullets;
        int frame = 0;
        int endFrame = 0;
        while (endFrame == 0 && frame < 100) {
            ++frame;
            const FrameRecord& f = frame <= c.zFrames ? Frame({INPUT_Z}) : Frame();
            if (f.Count(POOL_HEAVY, HEAVY_VULCAN_BULLET) == 1) {
                bullets.push_back(frame);
                EXPECT_EQ(f.t, 5);
                EXPECT_EQ(f.Count(POOL_BEAM, BEAM_VULCAN_FLASH), 1);
                EXPECT_TRUE(f.Sounded(SE_GUN25));
            }
            if (f.stateIn == PLAYER_VULCAN && f.state == PLAYER_FREE) {
                endFrame = frame;
                EXPECT_EQ(f.t, 9);
                EXPECT_EQ(PlayerState.maySwitch, 1);
            }
        }
        EXPECT_EQ(bullets, c.bulletFrames) << c.zFrames;
        EXPECT_EQ(endFrame, c.endFrame) << c.zFrames;
    }
}

TEST_F(HeavyWeapons, VulcanMuzzleAndItsFlipFacingLeft)
{
    Arm(WEAPON_VULCAN, WEAPON_BAZOOKA);
    Frame({INPUT_Z});
    for (int i = 0; i < 5; ++i) Frame({INPUT_Z, INPUT_LEFT});
    const FrameRecord& f = Frame({INPUT_Z, INPUT_LEFT});
    ASSERT_EQ(f.t, 5);
    const std::vector<TimedSpawn> bullets = SpawnsInto(POOL_HEAVY);
    ASSERT_EQ(bullets.size(), 1u);
    // The vulcan creeps: 4 pixels a frame to the left from frame 2, aimed
    // left from frame 3; the muzzle (30, 10) is flipped to (30, -10), so it
    // lies 10 pixels below her turned by pi.
    const float x = 320 - 4 * 5;
    EXPECT_NEAR(bullets[0].spawn.x, x - 30, 1e-3);
    EXPECT_NEAR(bullets[0].spawn.y, 250, 1e-3);
    EXPECT_EQ(bullets[0].spawn.angle, 3.1415927f);
}

TEST_F(HeavyWeapons, MissilePodsAreLimitedToFive)
{
    // At t = 20 a pod is launched backwards unless five pods (types 25 and
    // 26) are out; the switch is allowed either way, so X then starts the
    // other weapon.
    struct Case {
        int pods;
        int firingPods;
        bool launches;
    };
    for (const Case c : {Case{0, 0, true}, Case{4, 0, true}, Case{5, 0, false}, Case{3, 2, false}}) {
        SetUp();
        Arm(WEAPON_MISSILE, WEAPON_BAZOOKA);
        for (int i = 0; i < c.pods; ++i) SpawnHeavyShot(HEAVY_MISSILE_POD, 100, 100, 0, -1, 0, -1);
        for (int i = 0; i < c.firingPods; ++i) {
            const int32_t slot = SpawnHeavyShot(HEAVY_MISSILE_POD, 100, 100, 0, -1, 0, -1);
            HeavyShots[slot].type = HEAVY_FIRING_POD;
        }
        Frame();  // the pods laid out above are not this weapon's
        Frame({INPUT_Z});
        for (int i = 0; i < 21; ++i) Frame();
        const FrameRecord& launch = frames_.back();
        ASSERT_EQ(launch.t, 20);
        EXPECT_EQ(launch.Count(POOL_HEAVY, HEAVY_MISSILE_POD), c.launches ? 1 : 0) << c.pods;
        EXPECT_EQ(launch.Sounded(SE_BURST00), c.launches) << c.pods;
        if (c.launches) {
            EXPECT_EQ(launch.spawns[0].angle, 3.1415927f) << "launched backwards";
        }
        EXPECT_EQ(PlayerState.maySwitch, 1);
        Frame({INPUT_X});
        EXPECT_EQ(PlayerState.state, WEAPON_BAZOOKA) << c.pods;
    }
}

TEST_F(HeavyWeapons, MissileHyperLaunchesFiveOrSendsThePodsOut)
{
    // With no pod out: five pods a fifth of a turn apart at ages 0 to 40.
    Arm(WEAPON_MISSILE, WEAPON_BAZOOKA);
    PlayerState.hyper = 1;
    Frame({INPUT_V});
    for (int i = 0; i < 10; ++i) Frame();
    const FrameRecord& launch = frames_.back();
    ASSERT_EQ(launch.t, 10);
    ASSERT_EQ(launch.Count(POOL_HEAVY, HEAVY_MISSILE_POD), 5);
    EXPECT_TRUE(launch.Sounded(SE_BURST00));
    const float angles[5] = {0, 1.2566371f, 2.5132742f, 3.7699113f, 5.0265484f};
    for (int i = 0; i < 5; ++i) {
        const SpawnRecord& pod = launch.spawns[static_cast<size_t>(i)];
        EXPECT_NEAR(pod.angle, angles[i], 1e-6) << i;
        EXPECT_EQ(HeavyShots[pod.slot].age, 10 * i) << i;
    }

    // With pods out: every one of them, wherever it is in the pool, turns
    // to its beam with age 0; nothing is launched; other shots stay.
    SetUp();
    Arm(WEAPON_MISSILE, WEAPON_BAZOOKA);
    SpawnHeavyShot(HEAVY_BAZOOKA_SHELL, 0, 0, 0, -1, 0, -1);
    const int32_t first = SpawnHeavyShot(HEAVY_MISSILE_POD, 100, 100, 0, -1, 37, -1);
    HeavyShots[HEAVY_SHOT_COUNT - 1] = HeavyShots[first];
    HeavyShots[HEAVY_SHOT_COUNT - 1].age = 12;
    Frame();
    PlayerState.hyper = 1;
    Frame({INPUT_V});
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(frames_.back().Count(POOL_HEAVY), 0);
    EXPECT_FALSE(frames_.back().Sounded(SE_BURST00));
    for (int32_t slot : {first, HEAVY_SHOT_COUNT - 1}) {
        EXPECT_EQ(HeavyShots[slot].type, HEAVY_FIRING_POD) << slot;
        EXPECT_EQ(HeavyShots[slot].age, 0) << slot;
    }
    EXPECT_EQ(HeavyShots[0].type, HEAVY_BAZOOKA_SHELL);
    EXPECT_EQ(HeavyShots[0].age, 0);
}

TEST_F(HeavyWeapons, TrapsAreLimitedToThreeButTheHyperAddsFour)
{
    struct Case {
        int traps;
        bool lays;
    };
    for (const Case c : {Case{2, true}, Case{3, false}}) {
        SetUp();
        Arm(WEAPON_TRAP, WEAPON_BAZOOKA);
        for (int i = 0; i < c.traps; ++i) SpawnHeavyShot(HEAVY_TRAP, 50, 50, 0, -1, 0, -1);
        Frame();
        Frame({INPUT_Z});
        for (int i = 0; i < 11; ++i) Frame();
        const FrameRecord& laid = frames_.back();
        ASSERT_EQ(laid.t, 10);
        EXPECT_EQ(laid.Count(POOL_HEAVY, HEAVY_TRAP), c.lays ? 1 : 0) << c.traps;
        EXPECT_EQ(laid.Sounded(SE_PI2), c.lays) << c.traps;
        EXPECT_EQ(PlayerState.maySwitch, 1) << c.traps;
    }

    // Three out already: four more right of, below, left of and above her,
    // silently.
    PlayerState.hyper = 1;
    Frame({INPUT_V});
    RunToEnd();
    std::vector<TimedSpawn> traps = SpawnsInto(POOL_HEAVY, HEAVY_TRAP);
    std::erase_if(traps, [](const TimedSpawn& s) { return s.state != PLAYER_TRAP_HYPER; });
    ASSERT_EQ(traps.size(), 4u);
    const float where[4][2] = {{470, 240}, {320, 390}, {170, 240}, {320, 90}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(traps[i].state, PLAYER_TRAP_HYPER);
        EXPECT_EQ(traps[i].t, static_cast<int32_t>(15 + 4 * i));
        EXPECT_NEAR(traps[i].spawn.x, where[i][0], 1e-3) << i;
        EXPECT_NEAR(traps[i].spawn.y, where[i][1], 1e-3) << i;
        EXPECT_EQ(traps[i].spawn.angle, 0.0f);
    }
    EXPECT_EQ(CountActiveHeavy(HEAVY_TRAP), 7);
    for (const FrameRecord& f : frames_) {
        if (f.stateIn == PLAYER_TRAP_HYPER) {
            EXPECT_FALSE(f.Sounded(SE_PI2));
        }
    }
}

TEST_F(HeavyWeapons, FlameLoopsWhileHeld)
{
    // Held, the flame loops between t = 8 and 19, a flame every 4 frames;
    // the aim follows an arrow by 0.03 a frame.
    Arm(WEAPON_FLAME, WEAPON_BAZOOKA);
    Frame({INPUT_Z});
    for (int i = 0; i < 80; ++i) Frame({INPUT_Z});
    std::vector<int32_t> times;
    for (const TimedSpawn& s : SpawnsInto(POOL_SHOT, SHOT_FLAME)) times.push_back(s.t);
    // Every fourth frame from t = 8, the loop's turn from 19 back to 8
    // included: 18 flames in 80 frames.
    ASSERT_EQ(times.size(), 18u);
    EXPECT_EQ(std::vector<int32_t>(times.begin(), times.begin() + 7), (std::vector<int32_t>{8, 12, 16, 8, 12, 16, 8}));
    size_t last = 0;
    for (size_t i = 0; i < frames_.size(); ++i) {
        if (frames_[i].Count(POOL_SHOT, SHOT_FLAME) == 0) continue;
        if (last != 0) {
            EXPECT_EQ(i - last, 4u) << i;
        }
        last = i;
    }
    EXPECT_EQ(PlayerState.state, PLAYER_FLAME);
    for (size_t i = 21; i < frames_.size(); ++i) {
        EXPECT_GE(frames_[i].t, 8) << i;
        EXPECT_LE(frames_[i].t, 19) << i;
    }

    const float aim = PlayerState.aim;
    Frame({INPUT_Z, INPUT_DOWN});  // pressed: the steer counts it
    Frame({INPUT_Z, INPUT_DOWN});
    EXPECT_NEAR(PlayerState.aim, aim + 0.06f, 1e-6);

    // Let go: it ends after t = 24.
    while (PlayerState.state == PLAYER_FLAME) Frame();
    EXPECT_EQ(frames_.back().t, 25);
    EXPECT_EQ(PlayerState.maySwitch, 1);
}

TEST_F(HeavyWeapons, FlameHyperSetsDamageOnlyOnTheShotsItGot)
{
    // Two free energy-shot slots: the first two flames of t = 10 deal 2;
    // the third and every later one is refused and touches nothing.
    while (SpawnShot(61, 0, 0, 0, 0, 0, -1) >= 0) {
    }
    Shots[5].active = 0;
    Shots[9].active = 0;
    Arm(WEAPON_FLAME, WEAPON_BAZOOKA);
    Frame();
    PlayerState.hyper = 1;
    Frame({INPUT_V});
    RunToEnd();
    const std::vector<TimedSpawn> flames = SpawnsInto(POOL_SHOT, SHOT_FLAME);
    ASSERT_EQ(flames.size(), 2u);
    EXPECT_EQ(flames[0].spawn.slot, 5);
    EXPECT_EQ(flames[1].spawn.slot, 9);
    EXPECT_EQ(flames[0].t, 10);
    EXPECT_EQ(flames[1].spawn.angle, 2.0943952f);
    for (int i = 0; i < SHOT_COUNT; ++i) EXPECT_EQ(Shots[i].damage, i == 5 || i == 9 ? 2 : 40) << i;
}

}  // namespace
