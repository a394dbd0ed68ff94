// Child spawners 82, 121 and 123. Each reads what it needs of its own slot
// before its first spawn. Their draws are made whether or not the enemy
// pool has room.
#include "enemies/patterns/swarm_patterns.h"

#include "enemies/enemy_pool.h"
#include "kit/kit.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/player.h"

// clang-format off
const SwarmPoint SwarmPoints[SWARM_POINT_COUNT] = {
    {-20.308542f, 191.90039f},  // 0
    {-0.938444f, 159.90723f},  // 1
    {19.716482f, 179.30235f},  // 2
    {15.19364f, 92.71279f},  // 3
    {-6.233406f, 429.08047f},  // 4
    {-26.564837f, 59.35728f},  // 5
    {32.378613f, 256.48734f},  // 6
    {45.205544f, 302.8657f},  // 7
    {47.500534f, 457.8216f},  // 8
    {-38.81802f, 272.61575f},  // 9
    {23.616749f, 64.51369f},  // 10
    {-43.533127f, 252.23914f},  // 11
    {48.922695f, 73.390915f},  // 12
    {-23.96771f, 10.796228f},  // 13
    {-10.365612f, 67.6046f},  // 14
    {-31.304361f, 192.4424f},  // 15
    {-39.373455f, 283.79285f},  // 16
    {47.686695f, 399.51904f},  // 17
    {-4.554888f, 319.87305f},  // 18
    {45.907467f, 164.1554f},  // 19
    {-31.109043f, 319.082f},  // 20
    {44.09772f, 123.18247f},  // 21
    {-24.742882f, 144.68703f},  // 22
    {-0.07477f, 471.59155f},  // 23
    {15.340129f, 460.80997f},  // 24
    {-43.777275f, 249.36797f},  // 25
    {-4.615925f, 274.08063f},  // 26
    {-43.588062f, 296.8157f},  // 27
    {-8.940397f, 131.32726f},  // 28
    {45.30625f, 473.24686f},  // 29
    {-20.390942f, 248.1228f},  // 30
    {-16.62801f, 214.13739f},  // 31
    {-6.740013f, 363.27768f},  // 32
    {-47.38151f, 221.85736f},  // 33
    {-2.906888f, 194.27351f},  // 34
    {-17.824335f, 444.52042f},  // 35
    {44.409008f, 88.77224f},  // 36
    {-28.246407f, 298.61752f},  // 37
    {12.77047f, 266.80014f},  // 38
    {41.06723f, 129.86237f},  // 39
    {-26.14368f, 169.01883f},  // 40
    {-16.637165f, 267.57654f},  // 41
    {0.212104f, 146.04938f},  // 42
    {-48.818935f, 27.481306f},  // 43
    {-37.984863f, 283.4852f},  // 44
    {-47.552418f, 217.88751f},  // 45
    {17.05527f, 37.98456f},  // 46
    {-14.934233f, 464.44287f},  // 47
    {46.957306f, 199.35667f},  // 48
    {-11.894589f, 188.10632f},  // 49
    {42.855618f, 293.4318f},  // 50
};
// clang-format on

namespace {

// ---- 82: the swarm ----------------------------------------------------------

constexpr int32_t SWARM_TEMPLATE = 18;
// With the table's dx, roughly -49 to 49, swarm members start between x = 751 and 849, beyond the
// right edge of the 640-wide field.
constexpr float SWARM_X = 800;
constexpr int32_t SLOW_MOTION_ON_FRAME = 120;
constexpr int32_t SLOW_MOTION_OFF_FRAME = 400;
constexpr int32_t SWARM_FIRST_FRAME = 100;
constexpr int32_t SWARM_LAST_FRAME = 350;
// Both edge tests are strict: a heroine standing at exactly 50 or 430 does not count as near an
// edge.
constexpr float SWARM_EDGE_TOP = 50;
constexpr float SWARM_EDGE_BOTTOM = 430;

// The period must be positive, since it divides the frame, and at least 5, because the 250-frame
// window then gives a highest index of 250 / 5 = 50, the last entry of SwarmPoints.
void RunSwarm(int32_t slot, int32_t period)
{
    const int32_t f = Enemies[slot].frame;
    // Both switches are tested before the early return because frame 400 lies outside the firing
    // window. They match single frames, so the step must last to frame 400 for the second call to
    // be made.
    if (f == SLOW_MOTION_ON_FRAME) SetSlowMotion(1);
    if (f == SLOW_MOTION_OFF_FRAME) SetSlowMotion(0);
    if (f < SWARM_FIRST_FRAME || f > SWARM_LAST_FRAME || f % period != 0) return;
    // Integer division numbers the firings from 0 even when the window does not start on a
    // multiple of the period. With period 7 the first firing is at f = 105, (105 - 100) / 7 = 0,
    // and the last at f = 350, 250 / 7 = 35.
    const SwarmPoint& point = SwarmPoints[(f - SWARM_FIRST_FRAME) / period];
    SpawnChildEnemy(SWARM_TEMPLATE, static_cast<float>(static_cast<double>(SWARM_X) + point.dx), point.y, PI_F, 0);
    // Reached only on firing frames, so the period thins these out: periods 5 and 10 pass at 120,
    // 160 and so on to 320, but period 7 only at 280, the one common multiple of 7 and 40 in the
    // window.
    if (f % 40 == 0) SpawnChildEnemy(SWARM_TEMPLATE, SWARM_X, PlayerState.y, PI_F, 0);
    // A multiple of 40 is also one of 20, so near an edge such a frame adds a second member at the
    // same place as the one above.
    if (f % 20 == 0 && (PlayerState.y < SWARM_EDGE_TOP || PlayerState.y > SWARM_EDGE_BOTTOM))
        SpawnChildEnemy(SWARM_TEMPLATE, SWARM_X, PlayerState.y, PI_F, 0);
}

// ---- 121: the divers --------------------------------------------------------

constexpr int32_t DIVER_TEMPLATE = 27;
// The two angles mirror each other about pi, straight left, at 0.7 radians to either side.
constexpr float DIVER_RISING_ANGLE = 2.4415927f;   // pi - 0.7
constexpr float DIVER_FALLING_ANGLE = 3.8415928f;  // pi + 0.7
constexpr int32_t DIVERS_FIRST_AFTER = 300;
constexpr int32_t FLASHES_AFTER = 1200;

// The diver periods of one range of f: A rising, B falling.
struct DiverPeriods {
    // Both periods are used as divisors and must not be 0.
    int32_t rising;
    int32_t falling;
};

// The ranges f < 1000, 1000 <= f < 2000 and f >= 2000.
struct DiverSchedule {
    DiverPeriods early;
    DiverPeriods middle;
    DiverPeriods late;
};

// Where the first period is twice the second, the two kinds alternate: with 80 and 40, f = 320
// gives a rising diver, 360 a falling one, 400 a rising one. The middle pair 65 and 32 has no such
// ratio; its first common multiple is 2080, past that range, so neither kind displaces the other
// there.
constexpr DiverSchedule DIVERS_NORMAL = {{80, 40}, {65, 32}, {50, 25}};
constexpr DiverSchedule DIVERS_EASY = {{120, 60}, {100, 50}, {80, 40}};
constexpr DiverSchedule DIVERS_HARD = {{50, 25}, {40, 20}, {30, 15}};

void SpawnDiver(float angle)
{
    // The draws sit in separate statements to fix their order; as arguments of one call they could
    // be evaluated in either order, and the random sequence would differ.
    const float y = RandomFloat(10, 470);
    const float r = RandomFloat(0, 100);
    SpawnChildEnemy(DIVER_TEMPLATE, static_cast<float>(680.0 + r), y, angle, 0);
}

void RunDivers(int32_t slot, const DiverSchedule& schedule)
{
    const RandomCallerScope caller("RunDivers");
    const int32_t f = Enemies[slot].frame;
    if (f % 10 == 0) {
        const float y = RandomFloat(0, 480);
        const float x = RandomFloat(300, 740);
        SpawnEffect(EFFECT_TRAIL_EXPLOSION, x, y, 0, 0);
    }
    if (f % 60 == 0 && f > FLASHES_AFTER) SpawnEffect(EFFECT_SHORT_FLASH, 0, 0, 0, 0);
    // Every range needs f > 300 for a rising diver; the later ranges start
    // beyond it, so the same holds for the falling ones.
    if (f <= DIVERS_FIRST_AFTER) return;
    const DiverPeriods& periods = f < 1000 ? schedule.early : f < 2000 ? schedule.middle : schedule.late;
    // The rising test comes first, so a frame divisible by both periods spawns one diver, not two.
    if (f % periods.rising == 0) {
        SpawnDiver(DIVER_RISING_ANGLE);
    } else if (f % periods.falling == 0) {
        SpawnDiver(DIVER_FALLING_ANGLE);
    }
}

// ---- 123: the fan burst -----------------------------------------------------

constexpr int32_t FAN_TEMPLATE = 28;

// Makes 2 * reach + 1 children, spaced `step` radians apart and centred on the object's heading.
void BurstIntoFan(int32_t slot, int32_t reach, double step)
{
    const RandomCallerScope caller("BurstIntoFan");
    const EnemySlot& self = Enemies[slot];
    if (self.frame != 0) return;
    const float x = self.x;
    const float y = self.y;
    const float heading = self.heading;
    // The age runs 0, -1, -2, -3, and as a negative start age it staggers the four explosions by a
    // frame each.
    for (int32_t age = 0; age >= -3; --age) {
        const float dy = RandomFloat(-80, 80);
        const float dx = RandomFloat(-80, 80);
        SpawnEffect(EFFECT_EXPLOSION, static_cast<float>(static_cast<double>(x) + dx),
                    static_cast<float>(static_cast<double>(y) + dy), 0, age);
    }
    // k = 0 sends one child exactly along the heading. With reach 2 and step 0.3 the offsets are
    // -0.6, -0.3, 0, 0.3 and 0.6.
    for (int32_t k = -reach; k <= reach; ++k)
        SpawnChildEnemy(FAN_TEMPLATE, x, y, static_cast<float>(static_cast<double>(heading) + k * step), 0);
    PlaySE(SE_BOM06);
}

}  // namespace

void Pattern82Normal(int32_t slot, int32_t part)
{
    (void)part;
    RunSwarm(slot, 7);
}

void Pattern82Easy(int32_t slot, int32_t part)
{
    (void)part;
    RunSwarm(slot, 10);
}

// Period 5 uses the whole table, so a shorter period would need more points.
void Pattern82Hard(int32_t slot, int32_t part)
{
    (void)part;
    RunSwarm(slot, 5);
}

void Pattern121Normal(int32_t slot, int32_t part)
{
    (void)part;
    RunDivers(slot, DIVERS_NORMAL);
}

void Pattern121Easy(int32_t slot, int32_t part)
{
    (void)part;
    RunDivers(slot, DIVERS_EASY);
}

void Pattern121Hard(int32_t slot, int32_t part)
{
    (void)part;
    RunDivers(slot, DIVERS_HARD);
}

void Pattern123Normal(int32_t slot, int32_t part)
{
    (void)part;
    BurstIntoFan(slot, 2, 0.3);
}

// Three children across 0.8 radians, a narrower fan than the other two banks, which both span 1.2.
void Pattern123Easy(int32_t slot, int32_t part)
{
    (void)part;
    BurstIntoFan(slot, 1, 0.4);
}

void Pattern123Hard(int32_t slot, int32_t part)
{
    (void)part;
    BurstIntoFan(slot, 3, 0.2);
}
