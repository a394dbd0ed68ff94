// What every pattern handler reads of its slot and part, and the spawn
// calls with the pattern defaults: the slot as owner, start age 0 and
// parameter -1. Timing is on the slot's frame in its current step before
// this update ("every N" is frame mod N = 0, frame 0 included); an aim is
// taken once per firing from the emission point toward the heroine's
// position of this frame.
#pragma once

#include <cmath>
#include <cstdint>

#include "enemies/enemy_pool.h"
#include "stage/player.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"

constexpr double PATTERN_PI = 3.14159265358979323846;
constexpr double PATTERN_TWO_PI = 2.0 * PATTERN_PI;
constexpr int32_t PATTERN_NO_PARAM = -1;  // every pattern spawn passes it

struct Emitter {
    int32_t slot;
    int32_t frame;
    float x;  // the part's centre
    float y;
    float angle;      // the part's angle
    float bodyAngle;  // the slot's own angle
};

inline Emitter GetEmitter(int32_t slot, int32_t part)
{
    const EnemySlot& e = Enemies[slot];
    return {slot, e.frame, e.partX[part], e.partY[part], e.partAngle[part], e.angle};
}

inline bool Every(const Emitter& e, int32_t period)
{
    return e.frame % period == 0;
}

// The angle from (x, y) toward the heroine, formed in double.
inline float AimFrom(double x, double y)
{
    return static_cast<float>(
        std::atan2(static_cast<double>(PlayerState.y) - y, static_cast<double>(PlayerState.x) - x));
}

inline float AimFrom(const Emitter& e)
{
    return AimFrom(e.x, e.y);
}

inline int32_t Shot(const Emitter& e, int32_t type, double x, double y, double angle)
{
    return SpawnShot(type, static_cast<float>(x), static_cast<float>(y), static_cast<float>(angle), e.slot, 0,
                     PATTERN_NO_PARAM);
}

inline int32_t Heavy(const Emitter& e, int32_t type, double x, double y, double angle, int32_t startAge = 0)
{
    return SpawnHeavyShot(type, static_cast<float>(x), static_cast<float>(y), static_cast<float>(angle), e.slot,
                          startAge, PATTERN_NO_PARAM);
}
