// The pattern tests' common ground: one emitter slot and part in place,
// the heroine in place, empty pools, and views of what a pattern spawned,
// read back from the real pools.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "enemies/enemy_fixture.h"
#include "enemies/enemy_pool.h"
#include "enemies/patterns.h"
#include "stage/effects.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kSlot = 7;  // the emitter's slot: the owner of what it spawns
constexpr int32_t kPart = 2;
constexpr float kPartX = 400;
constexpr float kPartY = 200;
constexpr float kPartAngle = 0.5f;
constexpr float kSlotX = 420;  // the slot's own position and angles differ from the part's
constexpr float kSlotY = 230;
constexpr float kSlotAngle = 0.3f;
constexpr float kSlotHeading = 0.2f;
constexpr uint32_t kSeed = 4711;
// The heroine sits down and to the left of the part: the aim from the part
// is 3 pi / 4.
constexpr float kHeroX = 100;
constexpr float kHeroY = 500;
constexpr double kAim = 3 * kPi / 4;

// A spawned shot, heavy shot, beam or effect as the pools hold it.
struct Spawned {
    int32_t kind;  // type of a shot, kind of a beam or effect
    double x;
    double y;
    double angle;
    int32_t age = 0;     // shots and effects
    double speed = NAN;  // checked when set
};

inline std::vector<Spawned> operator+(std::vector<Spawned> a, const std::vector<Spawned>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The generator as a pattern will find it after Run: seeded with kSeed,
// then `skip` results already drawn.
inline void Replay(int skip = 0)
{
    RandomSeed(kSeed);
    for (int i = 0; i < skip; ++i) RandomFloat(0, 1);
}

// Every slot busy, the bytes a pattern must not change.
template <typename Slot, size_t N>
void FillPool(Slot (&pool)[N])
{
    std::memset(pool, 0x5A, sizeof pool);
    for (Slot& slot : pool) slot.active = 1;
}

template <typename Slot, size_t N>
std::vector<uint8_t> PoolBytes(const Slot (&pool)[N])
{
    std::vector<uint8_t> bytes(sizeof pool);
    std::memcpy(bytes.data(), pool, sizeof pool);
    return bytes;
}

class PatternTest : public EnemyTest {
public:
    void SetUp() override
    {
        EnemyTest::SetUp();
        LoadSounds();
    }

    // Empty pools, the emitter in place, the heroine in place, the sounds
    // forgotten and their gates open.
    void Reset(int32_t difficulty, int32_t frame)
    {
        ResetShots();
        ResetHeavyShots();
        ResetBeams();
        ResetEffects();
        ResetParticles();
        ResetFlashes();
        ResetEnemies();
        PlayerState = PlayerStateData{};
        PlayerState.x = kHeroX;
        PlayerState.y = kHeroY;
        EnemySlot& e = Enemies[kSlot];
        e.state = ENEMY_STATE_ACTIVE;
        e.frame = frame;
        e.x = kSlotX;
        e.y = kSlotY;
        e.angle = kSlotAngle;
        e.heading = kSlotHeading;
        e.partX[kPart] = kPartX;
        e.partY[kPart] = kPartY;
        e.partAngle[kPart] = kPartAngle;
        Difficulty = difficulty;
        RearmSoundEffects();
        PlayedSounds();
    }

    // Runs stored id `id` once from a seeded generator; returns the count of
    // generator results it drew.
    int Run(int32_t id)
    {
        RandomSeed(kSeed);
        uint64_t before = RandomResultCount();
        RunPartPattern(kSlot, kPart, id);
        return static_cast<int>(RandomResultCount() - before);
    }

    template <typename Slot, size_t N>
    static std::vector<const Slot*> Active(const Slot (&pool)[N])
    {
        std::vector<const Slot*> out;
        for (const Slot& slot : pool) {
            if (slot.active == 1) out.push_back(&slot);
        }
        return out;
    }

    // The shots or heavy shots in slot order against `expect`: type, point,
    // angle, owner, age, parameter and, where given, speed.
    template <typename Slot, size_t N>
    static void ExpectShots(const char* pool, const Slot (&slots)[N], const std::vector<Spawned>& expect)
    {
        std::vector<const Slot*> active = Active(slots);
        ASSERT_EQ(active.size(), expect.size()) << pool << "s spawned";
        for (size_t n = 0; n < expect.size(); ++n) {
            SCOPED_TRACE(std::string(pool) + " " + std::to_string(n));
            const Slot& s = *active[n];
            const Spawned& e = expect[n];
            EXPECT_EQ(s.type, e.kind);
            EXPECT_NEAR(s.x, e.x, 1e-3);
            EXPECT_NEAR(s.y, e.y, 1e-3);
            EXPECT_NEAR(s.angle, e.angle, 1e-5);
            EXPECT_EQ(s.owner, kSlot);
            EXPECT_EQ(s.age, e.age);
            EXPECT_EQ(s.param, -1);
            if (!std::isnan(e.speed)) {
                EXPECT_NEAR(s.speed, e.speed, 1e-5);
            }
        }
    }

    static void ExpectBeams(const std::vector<Spawned>& expect)
    {
        std::vector<const BeamSlot*> active = Active(Beams);
        ASSERT_EQ(active.size(), expect.size()) << "beams registered";
        for (size_t n = 0; n < expect.size(); ++n) {
            SCOPED_TRACE("beam " + std::to_string(n));
            const BeamSlot& b = *active[n];
            EXPECT_EQ(b.kind, expect[n].kind);
            EXPECT_NEAR(b.x, expect[n].x, 1e-3);
            EXPECT_NEAR(b.y, expect[n].y, 1e-3);
            EXPECT_NEAR(b.angle, expect[n].angle, 1e-5);
            EXPECT_EQ(b.owner, kSlot);
        }
    }

    static void ExpectEffects(const std::vector<Spawned>& expect)
    {
        std::vector<const EffectSlot*> active = Active(Effects);
        ASSERT_EQ(active.size(), expect.size()) << "effects spawned";
        for (size_t n = 0; n < expect.size(); ++n) {
            SCOPED_TRACE("effect " + std::to_string(n));
            const EffectSlot& f = *active[n];
            EXPECT_EQ(f.kind, expect[n].kind);
            EXPECT_NEAR(f.x, expect[n].x, 1e-3);
            EXPECT_NEAR(f.y, expect[n].y, 1e-3);
            EXPECT_NEAR(f.angle, expect[n].angle, 1e-5);
            EXPECT_EQ(f.age, expect[n].age);
        }
    }

    // Particles spawned, all of one kind at one point.
    static int CountParticles() { return static_cast<int>(Active(Particles).size()); }
};
