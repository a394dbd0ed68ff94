// The beam rifle, spread beam, highmat, hyper rifle and beam bazooka, driven
// by scripted keys through UpdatePlayer, frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "weapon_fixture.h"

namespace {

using BeamWeapons = WeaponTest;

TEST_F(BeamWeapons, RifleShotFollowsTheArrowsHeldSinceAnEarlierFrame)
{
    // The shot leaves at t = 10 (frame 12, Z pressed on frame 1) from the
    // muzzle (20, -4) turned by the aim; facing left the offset is flipped
    // to (20, 4), so the muzzle stays on the same side of her sprite. At
    // exactly -pi/2 she faces left.
    struct Case {
        const char* what;
        int arrow;      // -1 none
        int arrowFrom;  // first frame it is down
        float x, y;     // the muzzle
        float angle;
    };
    const Case cases[] = {
        {"no arrow", -1, 0, 340, 236, 0},
        {"up held since frame 5", INPUT_UP, 5, 324, 220, -1.5707964f},
        {"up pressed on the firing frame", INPUT_UP, 12, 340, 236, 0},
        {"left held since frame 5", INPUT_LEFT, 5, 300, 236, 3.1415927f},
        {"down held since frame 5", INPUT_DOWN, 5, 316, 260, 1.5707964f},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int frame = 1; frame <= 12; ++frame) {
            std::vector<int> keys;
            if (frame == 1) keys.push_back(INPUT_Z);
            if (c.arrow >= 0 && frame >= c.arrowFrom) keys.push_back(c.arrow);
            const FrameRecord& f = Frame(keys);
            EXPECT_EQ(f.Count(POOL_SHOT), frame == 12 ? 1 : 0) << c.what << " frame " << frame;
        }
        const FrameRecord& fired = frames_.back();
        ASSERT_EQ(fired.spawns.size(), 1u) << c.what;
        const SpawnRecord& shot = fired.spawns[0];
        EXPECT_EQ(fired.stateIn, PLAYER_BEAM_RIFLE);
        EXPECT_EQ(fired.t, 10);
        EXPECT_EQ(shot.type, SHOT_BEAM_RIFLE) << c.what;
        EXPECT_NEAR(shot.x, c.x, 1e-4) << c.what;
        EXPECT_NEAR(shot.y, c.y, 1e-4) << c.what;
        EXPECT_EQ(shot.angle, c.angle) << c.what;
        EXPECT_TRUE(fired.Sounded(SE_NOISE21_SHOOT09));
        EXPECT_EQ(PlayerState.maySwitch, 1) << "switch on as it fires";
        // The rifle ends after t = 20.
        EXPECT_EQ(RunToEnd(), 11) << c.what;
        EXPECT_EQ(frames_.back().t, 21);
    }
}

TEST_F(BeamWeapons, RifleStartedWithCHeldFiresThreeShotsWhileGliding)
{
    // C down from frame 1 (a dash), Z pressed on frame 2: at the rifle's
    // t = 0 C is held and the dash form takes over. Shots at t = 5, 12 and
    // 19; at t = 22 she goes back into the dash while C is still held, and
    // otherwise the form ends after t = 24.
    struct Case {
        int cUntil;  // last frame C is down
        int32_t stateAfterT22;
        int frames;  // frames of state 5
    };
    for (const Case& c : {Case{200, PLAYER_DASH, 22}, Case{20, PLAYER_BEAM_RIFLE_FOLLOW, 25}}) {
        SetUp();
        int frame = 0;
        auto keys = [&](bool z) {
            ++frame;
            std::vector<int> down;
            if (frame <= c.cUntil) down.push_back(INPUT_C);
            if (z) down.push_back(INPUT_Z);
            return down;
        };
        Frame(keys(false));
        Frame(keys(true));
        ASSERT_EQ(PlayerState.state, PLAYER_BEAM_RIFLE);
        const FrameRecord& start = Frame(keys(false));
        EXPECT_EQ(start.state, PLAYER_BEAM_RIFLE_FOLLOW);
        EXPECT_EQ(start.stateTimer, 1) << "first called with t = 1";
        int followFrames = 0;
        while (PlayerState.state == PLAYER_BEAM_RIFLE_FOLLOW && followFrames < 40) {
            const FrameRecord& f = Frame(keys(false));
            ++followFrames;
            if (f.t == 22) {
                EXPECT_EQ(f.state, c.stateAfterT22);
            }
        }
        EXPECT_EQ(followFrames, c.frames);
        std::vector<int32_t> shotTimes;
        for (const TimedSpawn& s : SpawnsInto(POOL_SHOT)) {
            EXPECT_EQ(s.spawn.type, SHOT_DASH_RIFLE);
            EXPECT_EQ(s.state, PLAYER_BEAM_RIFLE_FOLLOW);
            shotTimes.push_back(s.t);
        }
        EXPECT_EQ(shotTimes, (std::vector<int32_t>{5, 12, 19}));
    }
}

TEST_F(BeamWeapons, BeamBazookaFiresOnTheRelease)
{
    // Z pressed on frame 1 (t = 0 on frame 2), let go so that the release
    // is seen at t = `release`: the small shot before t = 39, the full one
    // from 39; from the release the timer jumps to 60 and the state ends
    // after t = 70.
    struct Case {
        const char* what;
        int zFrames;  // frames Z is down from frame 1
        int32_t fireT;
        int32_t type;
    };
    const Case cases[] = {
        {"tap", 1, 15, SHOT_BEAM_BAZOOKA_LIGHT},
        {"released at t 38", 39, 38, SHOT_BEAM_BAZOOKA_LIGHT},
        {"released at t 39", 40, 39, SHOT_BEAM_BAZOOKA_FULL},
        {"released at t 45", 46, 45, SHOT_BEAM_BAZOOKA_FULL},
    };
    for (const Case& c : cases) {
        SetUp();
        Arm(WEAPON_BEAM_BAZOOKA, WEAPON_BAZOOKA);
        int frame = 0;
        while (frame == 0 || PlayerState.state == PLAYER_BEAM_BAZOOKA) {
            ++frame;
            if (frame <= c.zFrames) {
                Frame({INPUT_Z});
            } else {
                Frame();
            }
        }
        const std::vector<TimedSpawn> shots = SpawnsInto(POOL_SHOT);
        ASSERT_EQ(shots.size(), 1u) << c.what;
        EXPECT_EQ(shots[0].t, c.fireT) << c.what;
        EXPECT_EQ(shots[0].spawn.type, c.type) << c.what;
        // From her position before the recoil moves her.
        EXPECT_EQ(shots[0].spawn.x, 320.0f) << c.what;
        EXPECT_EQ(shots[0].spawn.y, 240.0f) << c.what;
        const FrameRecord& fired = frames_[static_cast<size_t>(c.fireT) + 1];
        EXPECT_TRUE(fired.Sounded(SE_BOM26_A)) << c.what;
        EXPECT_EQ(fired.stateTimer, 61) << c.what;
        EXPECT_EQ(frames_.back().t, 71) << c.what;
        // The recoil: 8 pixels a frame away from the aim, drifting off at
        // once and losing 0.8 a frame.
        EXPECT_NEAR(fired.x, 312.0f, 1e-4) << c.what;
        EXPECT_NEAR(std::cos(fired.moveAngle), -1.0, 1e-12) << c.what;
        EXPECT_NEAR(fired.speed, 8 - 0.800000011920929, 1e-12) << c.what;
    }
}

TEST_F(BeamWeapons, BeamBazookaHeldKeepsItsCharge)
{
    Arm(WEAPON_BEAM_BAZOOKA, WEAPON_BAZOOKA);
    for (int frame = 1; frame <= 300; ++frame) {
        const FrameRecord& f = Frame({INPUT_Z});
        ASSERT_EQ(f.state, PLAYER_BEAM_BAZOOKA) << frame;
        if (frame > 62) {
            EXPECT_GE(f.t, 40) << frame;
            EXPECT_LE(f.t, 59) << frame;
        }
    }
    EXPECT_EQ(SpawnsInto(POOL_SHOT).size(), 0u);
    // The particles gather at the muzzle all the while.
    int particles = 0;
    for (const ParticleSlot& p : Particles) particles += p.active == 1 ? 1 : 0;
    EXPECT_GT(particles, 0);
    const FrameRecord& released = Frame();
    EXPECT_EQ(released.Count(POOL_SHOT, SHOT_BEAM_BAZOOKA_FULL), 1);
}

TEST_F(BeamWeapons, HighmatHyperAdjustsOnlyTheBeamsItRegistered)
{
    // t = 55: the beams have stopped hurting and thin to 0.5; with one slot
    // left only the first emitter's beam exists.
    PlayerState.state = PLAYER_HIGHMAT_HYPER;
    PlayerState.stateTimer = 30;
    const FrameRecord& full = Frame();
    ASSERT_EQ(full.Count(POOL_BEAM), 4);
    EXPECT_EQ(full.Count(POOL_BEAM, BEAM_HIGHMAT_HYPER_A), 0);  // t / 2 = 15 is odd
    EXPECT_EQ(Beams[1].drawScale, 1.0f) << "the second emitter does not flicker";
    EXPECT_NE(Beams[0].drawScale, 1.0f);
    EXPECT_EQ(Beams[0].hitShape.halfWidth, 420.0f);
    // The beams lie 480 pixels out from their emitters, on the emitter angles.
    EXPECT_NEAR(Beams[0].x, 320 + 30 + 480 * std::cos(-0.25), 1e-3);
    EXPECT_NEAR(Beams[0].y, 240 - 15 + 480 * std::sin(-0.25), 1e-3);
    EXPECT_EQ(Beams[3].angle, 0.6f);

    PlayerState.stateTimer = 55;
    beforeUpdate = [] {
        for (int i = 0; i < BEAM_COUNT - 1; ++i) RegisterBeam(BEAM_SHOT_TRAIL_A, 0, 0, 0, 0);
    };
    const FrameRecord& crowded = Frame();
    ASSERT_EQ(crowded.Count(POOL_BEAM, BEAM_HIGHMAT_HYPER_B), 1);
    const BeamSlot& last = Beams[BEAM_COUNT - 1];
    EXPECT_EQ(last.angle, -0.25f);
    EXPECT_EQ(last.hitShape.halfWidth, 0.0f);
    EXPECT_EQ(last.hitShape.halfHeight, 0.0f);
    EXPECT_EQ(last.drawScale, 0.5f);
    for (int i = 0; i < BEAM_COUNT - 1; ++i) EXPECT_EQ(Beams[i].drawScale, 1.0f) << i;
}

TEST_F(BeamWeapons, HyperRifleHoldsItsBeamForEightyFrames)
{
    Arm(WEAPON_HYPER_RIFLE, WEAPON_BAZOOKA);
    Frame({INPUT_Z});
    RunToEnd();
    std::vector<int32_t> beamTimes;
    for (const TimedSpawn& s : SpawnsInto(POOL_BEAM)) {
        beamTimes.push_back(s.t);
        EXPECT_EQ(s.spawn.type, (s.t / 2) % 2 == 0 ? BEAM_HYPER_RIFLE_A : BEAM_HYPER_RIFLE_B) << s.t;
    }
    ASSERT_EQ(beamTimes.size(), 80u);
    EXPECT_EQ(beamTimes.front(), 20);
    EXPECT_EQ(beamTimes.back(), 99);
    EXPECT_EQ(frames_.back().t, 121);
    // The recoil as it starts pushed her back.
    EXPECT_LT(PlayerState.x, 320.0f);
}

TEST_F(BeamWeapons, SpreadVolleys)
{
    // Five shots at t = 12 to 20; with C held as it starts, eight at t = 6
    // to 20 in the dash form.
    struct Case {
        bool cHeld;
        int32_t state;
        std::vector<int32_t> times;
    };
    const Case cases[] = {
        {false, PLAYER_SPREAD, {12, 14, 16, 18, 20}},
        {true, PLAYER_SPREAD_FOLLOW, {6, 8, 10, 12, 14, 16, 18, 20}},
    };
    for (const Case& c : cases) {
        SetUp();
        Arm(WEAPON_SPREAD, WEAPON_BAZOOKA);
        if (c.cHeld) Frame({INPUT_C});
        Frame(c.cHeld ? std::vector<int>{INPUT_C, INPUT_Z} : std::vector<int>{INPUT_Z});
        RunToEnd(c.cHeld ? std::initializer_list<int>{INPUT_C} : std::initializer_list<int>{});
        std::vector<int32_t> times;
        for (const TimedSpawn& s : SpawnsInto(POOL_SHOT)) {
            EXPECT_EQ(s.state, c.state);
            EXPECT_EQ(s.spawn.type, SHOT_SPREAD);
            times.push_back(s.t);
        }
        EXPECT_EQ(times, c.times) << c.cHeld;
    }
}

}  // namespace
