// The effects every weapon spawns as it fires: on which frames of which
// state, of which kind, and where the first of them lies.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "weapon_fixture.h"

namespace {

using WeaponEffects = WeaponTest;

struct TimedEffect {
    int32_t state;
    int32_t t;
    int32_t kind;
    bool operator==(const TimedEffect&) const = default;
};

void PrintTo(const TimedEffect& e, std::ostream* os)
{
    *os << "{" << e.state << ", t " << e.t << ", kind " << e.kind << "}";
}

// n effects of one kind at t = first, first + step, ...
std::vector<TimedEffect> Every(int32_t state, int32_t kind, int32_t first, int32_t step, int32_t n)
{
    std::vector<TimedEffect> out;
    for (int32_t i = 0; i < n; ++i) out.push_back({state, first + step * i, kind});
    return out;
}

TEST_F(WeaponEffects, EachWeaponSpawnsItsEffectsOnItsFrames)
{
    // The heroine starts at (320, 240) with no arrow held and no target;
    // each weapon runs from its button (or V for the hyper) until she is
    // back in free flight or the dash.
    enum Start { PRESS, HOLD, DASH_FORM, HYPER };
    struct Case {
        const char* what;
        int32_t weapon;
        Start start;
        std::vector<TimedEffect> effects;
        float x, y;  // the first effect, from her at (320, 240); x < 0: not checked
        float angle;
    };
    const Case cases[] = {
        {"beam rifle", WEAPON_BEAM_RIFLE, PRESS, {}, 0, 0, 0},
        {"beam rifle hyper: flashes along the muzzle", WEAPON_BEAM_RIFLE, HYPER,
         Every(PLAYER_BEAM_RIFLE_HYPER, EFFECT_RING_STREAK, 20, 7, 3), 420, 232, 0},
        {"spread hyper: a ring ahead of each bar", WEAPON_SPREAD, HYPER,
         Every(PLAYER_SPREAD_HYPER, EFFECT_POINT_BLANK_RING, 21, 3, 7), -1, -1, 0},
        {"highmat hyper: a flare at (20, 0)", WEAPON_HIGHMAT, HYPER,
         Every(PLAYER_HIGHMAT_HYPER, EFFECT_HIGHMAT_FLARE, 25, 5, 7), 340, 240, 0},
        {"beam bazooka tapped: the flare on the heroine as it fires",
         WEAPON_BEAM_BAZOOKA,
         PRESS,
         {{PLAYER_BEAM_BAZOOKA, 15, EFFECT_BEAM_BAZOOKA_FLARE}},
         320,
         240,
         0},
        // Held through t = 0 to 59 and once round the wait from 40 to 59.
        {"beam bazooka held: the charge glows at (24, 0), then the flare as it fires",
         WEAPON_BEAM_BAZOOKA,
         HOLD,
         {{PLAYER_BEAM_BAZOOKA, 40, EFFECT_BEAM_BAZOOKA_FLARE},
          {PLAYER_BEAM_BAZOOKA, 45, EFFECT_BEAM_BAZOOKA_FLARE},
          {PLAYER_BEAM_BAZOOKA, 50, EFFECT_BEAM_BAZOOKA_FLARE},
          {PLAYER_BEAM_BAZOOKA, 55, EFFECT_BEAM_BAZOOKA_FLARE},
          {PLAYER_BEAM_BAZOOKA, 40, EFFECT_BEAM_BAZOOKA_FLARE},
          {PLAYER_BEAM_BAZOOKA, 45, EFFECT_BEAM_BAZOOKA_FLARE},
          {PLAYER_BEAM_BAZOOKA, 50, EFFECT_BEAM_BAZOOKA_FLARE},
          {PLAYER_BEAM_BAZOOKA, 55, EFFECT_BEAM_BAZOOKA_FLARE},
          {PLAYER_BEAM_BAZOOKA, 40, EFFECT_BEAM_BAZOOKA_FLARE}},  // released at t = 40
         344,
         240,
         0},
        {"beam bazooka hyper: a flare every 5th frame from t = 10", WEAPON_BEAM_BAZOOKA, HYPER,
         Every(PLAYER_BEAM_BAZOOKA_HYPER, EFFECT_BEAM_BAZOOKA_FLARE, 10, 5, 8), 340, 240, 0},
        {"bazooka: the blast at her, unturned",
         WEAPON_BAZOOKA,
         PRESS,
         {{PLAYER_BAZOOKA, 15, EFFECT_BLAST}},
         320,
         240,
         0},
        {"bazooka hyper: a ring at each shell", WEAPON_BAZOOKA, HYPER,
         Every(PLAYER_BAZOOKA_HYPER, EFFECT_POINT_BLANK_RING, 12, 2, 10), -1, -1, 0},
        {"sword with C held: the dash-out ring",
         WEAPON_SWORD,
         DASH_FORM,
         {{PLAYER_SWORD, 0, EFFECT_DASH_OUT}},
         320,
         240,
         0},
        {"sword hyper: the wave as it dashes, then streaks behind her",
         WEAPON_SWORD,
         HYPER,
         {{PLAYER_SWORD_HYPER, 20, EFFECT_SWORD_WAVE},
          {PLAYER_SWORD_HYPER, 21, EFFECT_RING_STREAK},
          {PLAYER_SWORD_HYPER, 24, EFFECT_RING_STREAK},
          {PLAYER_SWORD_HYPER, 27, EFFECT_RING_STREAK},
          {PLAYER_SWORD_HYPER, 30, EFFECT_RING_STREAK}},
         320,
         240,
         0},
        {"vulcan", WEAPON_VULCAN, PRESS, {}, 0, 0, 0},
        {"missile hyper", WEAPON_MISSILE, HYPER, {}, 0, 0, 0},
        {"trap hyper", WEAPON_TRAP, HYPER, {}, 0, 0, 0},
        {"flame held", WEAPON_FLAME, HOLD, {}, 0, 0, 0},
        {"blade hyper", WEAPON_BLADE, HYPER, {}, 0, 0, 0},
        {"hyper rifle hyper", WEAPON_HYPER_RIFLE, HYPER, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Arm(c.weapon, c.weapon == WEAPON_BAZOOKA ? WEAPON_BEAM_RIFLE : WEAPON_BAZOOKA);
        switch (c.start) {
            case PRESS:
                Frame({INPUT_Z});
                RunToEnd();
                break;
            case HOLD:
                // Held for 80 frames of the weapon, then let go.
                Frame({INPUT_Z});
                for (int i = 0; i < 80; ++i) Frame({INPUT_Z});
                RunToEnd();
                break;
            case DASH_FORM:
                Frame({INPUT_C});
                Frame({INPUT_C, INPUT_Z});
                RunToEnd({INPUT_C});
                break;
            case HYPER:
                PlayerState.hyper = 1;
                Frame({INPUT_V});
                RunToEnd();
                break;
        }
        // The burst as a hyper starts is the heroine's, spawned from free
        // flight; a hyper routine spawns nothing at t = 0. The first
        // effect's place is taken from where she was as its frame began.
        std::vector<TimedEffect> effects;
        bool first = true;
        for (size_t i = 0; i < frames_.size(); ++i) {
            const FrameRecord& f = frames_[i];
            if (f.stateIn == PLAYER_FREE) continue;
            for (const SpawnRecord& s : f.spawns) {
                if (s.pool != POOL_EFFECT) continue;
                effects.push_back({f.stateIn, f.t, s.type});
                if (!first || c.x < 0) continue;
                first = false;
                EXPECT_NEAR(s.x - frames_[i - 1].x, c.x - 320, 1e-4) << c.what;
                EXPECT_NEAR(s.y - frames_[i - 1].y, c.y - 240, 1e-4) << c.what;
                EXPECT_EQ(s.angle, c.angle) << c.what;
            }
        }
        EXPECT_EQ(effects, c.effects) << c.what;
    }
}

TEST_F(WeaponEffects, RandomPointEffectsLieOnTheirShots)
{
    // The spread hyper's ring lies 480 pixels short of its bar along the aim;
    // the bazooka hyper's ring on its shell.
    Arm(WEAPON_SPREAD, WEAPON_BAZOOKA);
    PlayerState.hyper = 1;
    InputTable[INPUT_DOWN] = KEY_HELD;
    Frame({INPUT_V, INPUT_DOWN});
    RunToEnd({INPUT_DOWN});
    const std::vector<TimedSpawn> rings = SpawnsInto(POOL_EFFECT, EFFECT_POINT_BLANK_RING);
    const std::vector<TimedSpawn> bars = SpawnsInto(POOL_SHOT, SHOT_SPREAD_BAR);
    ASSERT_EQ(rings.size(), 7u);
    ASSERT_EQ(bars.size(), 7u);
    for (size_t i = 0; i < rings.size(); ++i) {
        EXPECT_EQ(rings[i].t, bars[i].t) << i;
        EXPECT_EQ(rings[i].spawn.angle, 1.5707964f) << i;
        EXPECT_NEAR(rings[i].spawn.x, bars[i].spawn.x, 1e-3) << i;
        EXPECT_NEAR(bars[i].spawn.y - rings[i].spawn.y, 480, 1e-3) << i;
    }

    SetUp();
    PlayerState.hyper = 1;
    Frame({INPUT_X, INPUT_V});
    RunToEnd();
    const std::vector<TimedSpawn> shellRings = SpawnsInto(POOL_EFFECT, EFFECT_POINT_BLANK_RING);
    const std::vector<TimedSpawn> shells = SpawnsInto(POOL_HEAVY, HEAVY_HOMING_SHELL);
    ASSERT_EQ(shellRings.size(), 10u);
    ASSERT_EQ(shells.size(), 10u);
    for (size_t i = 0; i < shells.size(); ++i) {
        EXPECT_EQ(shellRings[i].spawn.x, shells[i].spawn.x) << i;
        EXPECT_EQ(shellRings[i].spawn.y, shells[i].spawn.y) << i;
    }
}

TEST_F(WeaponEffects, ThirdSwingSparkStaysToHerRightWhateverTheAim)
{
    // The cut is turned by the aim; its spark is always 40 pixels to the
    // right of her.
    for (float aim : {0.0f, 3.1415927f, -1.5707964f}) {
        SetUp();
        PlayerState.state = PLAYER_SWORD_COMBO3;
        PlayerState.stateTimer = 11;
        PlayerState.aim = aim;
        const FrameRecord& f = Frame();
        ASSERT_EQ(f.Count(POOL_BEAM, BEAM_SWORD_3), 1) << aim;
        ASSERT_EQ(f.Count(POOL_EFFECT, EFFECT_POINT_BLANK_RING), 1) << aim;
        for (const SpawnRecord& s : f.spawns) {
            if (s.pool == POOL_BEAM) {
                EXPECT_NEAR(s.x, 320 + 40 * std::cos(aim), 1e-3) << aim;
                EXPECT_NEAR(s.y, 240 + 40 * std::sin(aim), 1e-3) << aim;
            } else {
                EXPECT_EQ(s.x, 360.0f) << aim;
                EXPECT_EQ(s.y, 240.0f) << aim;
                EXPECT_EQ(s.angle, aim) << aim;
            }
        }
    }
}

}  // namespace
