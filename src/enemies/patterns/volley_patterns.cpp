// Shot patterns of ids 70 to 126. A spawned shot's angle or speed is
// changed only when a slot came back; the draws that follow a spawn are
// made whether or not it did.
#include "enemies/patterns/volley_patterns.h"

#include <cmath>

#include "enemies/patterns/pattern_emitter.h"
#include "kit/kit.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/particles.h"

namespace {

constexpr float HALF_PI_F = 1.57079637f;
constexpr int32_t CHARGE_PARTICLE = 52;

// P + rot((ahead, across), angle), the sum formed in double and stored.
struct Point {
    float x;
    float y;
};

Point Offset(const Emitter& e, float ahead, float across, float angle)
{
    float v[2] = {ahead, across};
    RotateVector(v, angle);
    return {static_cast<float>(static_cast<double>(e.x) + v[0]), static_cast<float>(static_cast<double>(e.y) + v[1])};
}

// ---- 72: an aimed ring that travels ---------------------------------------

struct CentreShot {
    double turn;   // from the aim
    double speed;  // 0: the type's own
};

struct TravellingRing {
    int32_t ringCount;
    double ringSpeed;  // each shot: (k 2 pi / n, ringSpeed) + (aim, commonSpeed)
    double commonSpeed;
    const CentreShot* centre;
    int32_t centreCount;
    int32_t rearPeriod;
    const double* rear;  // the rear fan's turns from the body angle
    int32_t rearCount;
};

// The ring flies only while the object's own x lies strictly between -40
// and 520; the rear fan fires wherever it is.
void FireTravellingRing(int32_t slot, int32_t part, const TravellingRing& t)
{
    Emitter e = GetEmitter(slot, part);
    const float x = Enemies[slot].x;
    if (Every(e, 60) && x > -40 && x < 520) {
        float aim = AimFrom(e);
        for (int32_t k = 0; k < t.ringCount; ++k) {
            int32_t shot = Shot(e, 67, e.x, e.y, 0);  // type 67 starts still
            double polar[2] = {k * PATTERN_TWO_PI / t.ringCount, t.ringSpeed};
            PolarAdd(polar, aim, t.commonSpeed);
            if (shot >= 0) {
                Shots[shot].angle = static_cast<float>(polar[0]);
                Shots[shot].speed = static_cast<float>(polar[1]);
            }
        }
        for (int32_t i = 0; i < t.centreCount; ++i) {
            int32_t shot = Shot(e, 68, e.x, e.y, aim + t.centre[i].turn);
            if (shot >= 0 && t.centre[i].speed > 0) Shots[shot].speed = static_cast<float>(t.centre[i].speed);
        }
    }
    if (Every(e, t.rearPeriod)) {
        for (int32_t i = 0; i < t.rearCount; ++i) Heavy(e, 67, e.x, e.y, e.bodyAngle + t.rear[i]);
    }
}

constexpr CentreShot Centre72Normal[] = {{0.0, 0.0}};
constexpr CentreShot Centre72Easy[] = {{0.0, 4.0}};
constexpr CentreShot Centre72Hard[] = {{0.1, 7.0}, {0.0, 7.5}, {-0.1, 7.0}};
constexpr double Rear72Four[] = {PATTERN_PI + 0.5, PATTERN_PI + 1.0, PATTERN_PI - 1.0, PATTERN_PI - 0.5};
constexpr double Rear72Easy[] = {PATTERN_PI + 1.0, PATTERN_PI - 1.0};

// ---- 73: a muzzle stream with sparks ---------------------------------------

// Four sparks about the muzzle 60 pixels ahead along the body (y drawn
// before x), a blast there, then the heavy shot: eight draws a firing.
void FireMuzzleStream(int32_t slot, int32_t part, int32_t period)
{
    Emitter e = GetEmitter(slot, part);
    if (!Every(e, period)) return;
    Point muzzle = Offset(e, 60, 0, e.bodyAngle);
    for (int32_t age = 0; age >= -15; age -= 5) {
        float dy = RandomFloat(-20, 20);
        float dx = RandomFloat(-20, 20);
        SpawnEffect(EFFECT_GLOW_LARGE, static_cast<float>(static_cast<double>(muzzle.x) + dx),
                    static_cast<float>(static_cast<double>(muzzle.y) + dy), 0, age);
    }
    SpawnEffect(EFFECT_BLAST, muzzle.x, muzzle.y, 0, 0);
    Heavy(e, 66, muzzle.x, muzzle.y, e.bodyAngle);
}

// ---- 74: shots and heavy shots by turns ------------------------------------

// On frames of both periods only the shot fires.
void FireAlternating(int32_t slot, int32_t part, int32_t shotPeriod, int32_t heavyPeriod)
{
    Emitter e = GetEmitter(slot, part);
    if (Every(e, shotPeriod)) {
        float d = RandomFloat(-0.5f, 0.5f);
        Shot(e, 69, e.x, e.y, e.bodyAngle + static_cast<double>(d));
    } else if (Every(e, heavyPeriod)) {
        float d = RandomFloat(-0.8f, 0.8f);
        Heavy(e, 64, e.x, e.y, e.bodyAngle + static_cast<double>(d));
    }
}

// ---- 83, 114: single emitters ----------------------------------------------

void HeavyBackward(int32_t slot, int32_t part, int32_t period)
{
    Emitter e = GetEmitter(slot, part);
    if (Every(e, period)) Heavy(e, 68, e.x, e.y, e.bodyAngle + PATTERN_PI);
}

void AimedShot71(int32_t slot, int32_t part, int32_t period)
{
    Emitter e = GetEmitter(slot, part);
    if (Every(e, period)) Shot(e, 71, e.x, e.y, AimFrom(e));
}

// ---- 84: side sprays and side rings ----------------------------------------

struct SideSpray {
    int32_t sprayPeriod;
    float sprayLow;     // the spray's turn is drawn in (sprayLow, pi / 2)
    int32_t ringCount;  // 0: no ring
};

// The emitter changes sides every 60 frames: +1 while f div 60 is even.
// Sprays in the first half of each 60 frames, a ring at its frame 55; the
// ring's angles are absolute.
void FireSideSprays(int32_t slot, int32_t part, const SideSpray& s)
{
    Emitter e = GetEmitter(slot, part);
    const int32_t rest = e.frame % 60;
    const float side = (e.frame / 60) % 2 == 0 ? 1.0f : -1.0f;
    if (rest < 30 && Every(e, s.sprayPeriod)) {
        Point from = Offset(e, 40, 100 * side, e.angle);
        float d = RandomFloat(s.sprayLow, HALF_PI_F);
        Heavy(e, 69, from.x, from.y, e.angle + static_cast<double>(side) * d);
    }
    if (s.ringCount > 0 && rest == 55) {
        Point from = Offset(e, 40, 100 * side, e.angle);
        for (int32_t k = 0; k < s.ringCount; ++k) {
            int32_t shot = Shot(e, 351, from.x, from.y, k * PATTERN_TWO_PI / s.ringCount);
            if (shot >= 0) Shots[shot].speed = 2.0f;
        }
    }
}

// ---- 85: paired shots with a slow ring -------------------------------------

struct PairedRing {
    int32_t period;       // frame 0 excluded
    const double* turns;  // the type-70 shots, from the part's angle
    int32_t turnCount;
    int32_t ringCount;
    double ringSpeed;  // each ring shot: RandomFloat(0, 3) + ringSpeed
};

// Particles first on even frames, then from f = period on the volley, all
// from 90 pixels ahead of the part.
void FirePairedRing(int32_t slot, int32_t part, const PairedRing& p)
{
    Emitter e = GetEmitter(slot, part);
    Point from = Offset(e, 90, 0, e.angle);
    if (e.frame % 2 == 0) SpawnParticles(CHARGE_PARTICLE, 1, from.x, from.y, 0);
    if (e.frame <= 0 || !Every(e, p.period)) return;
    for (int32_t i = 0; i < p.turnCount; ++i) Shot(e, 70, from.x, from.y, e.angle + p.turns[i]);
    for (int32_t k = 0; k < p.ringCount; ++k) {
        int32_t shot = Shot(e, 351, from.x, from.y, k * PATTERN_TWO_PI / p.ringCount);
        float w = RandomFloat(0, 3);
        if (shot >= 0) Shots[shot].speed = static_cast<float>(w + p.ringSpeed);
    }
}

constexpr double Pair85Normal[] = {-0.5, 0.5};
constexpr double Pair85Easy[] = {0.0};
constexpr double Pair85Hard[] = {0.0, -0.8, 0.8};

// ---- 87: heavy shots of a random speed -------------------------------------

void FireRandomSpeedHeavy(int32_t slot, int32_t part, int32_t period)
{
    Emitter e = GetEmitter(slot, part);
    if (!Every(e, period)) return;
    Point from = Offset(e, 60, 0, e.angle);
    int32_t shot = Heavy(e, 352, from.x, from.y, e.angle);
    float r = RandomFloat(2, 8);
    if (shot >= 0) HeavyShots[shot].speed = r;
}

// ---- 124: the lane sniper ---------------------------------------------------

struct LaneSniper {
    int32_t period;
    int32_t lockFrame;  // f mod period: the object takes the heroine's lane
    int32_t fireFrame;  // f mod period: the shot along the lane
};

// The object moves to the heroine's height with two warning marks; the
// shot follows from x 380 at the object's height of that moment.
void SnipeLane(int32_t slot, int32_t part, const LaneSniper& s)
{
    Emitter e = GetEmitter(slot, part);
    EnemySlot& self = Enemies[slot];
    const int32_t phase = e.frame % s.period;
    if (phase == s.lockFrame) {
        self.y = PlayerState.y;
        SpawnEffect(EFFECT_MARKER, 615, static_cast<float>(static_cast<double>(self.y) - 80), -HALF_PI_F, 0);
        SpawnEffect(EFFECT_MARKER, 615, static_cast<float>(static_cast<double>(self.y) + 80), -HALF_PI_F, 0);
    }
    if (phase == s.fireFrame) {
        Shot(e, 73, 380, self.y, PI_F);
        PlaySE(SE_GUN11_R);
    }
}

}  // namespace

void Pattern72Normal(int32_t slot, int32_t part)
{
    FireTravellingRing(slot, part, {10, 1.0, 6.0, Centre72Normal, 1, 90, Rear72Four, 4});
}
void Pattern72Easy(int32_t slot, int32_t part)
{
    FireTravellingRing(slot, part, {8, 0.6, 4.0, Centre72Easy, 1, 80, Rear72Easy, 2});
}
void Pattern72Hard(int32_t slot, int32_t part)
{
    FireTravellingRing(slot, part, {16, 1.5, 7.0, Centre72Hard, 3, 80, Rear72Four, 4});
}

void Pattern73Normal(int32_t slot, int32_t part)
{
    FireMuzzleStream(slot, part, 80);
}
void Pattern73Easy(int32_t slot, int32_t part)
{
    FireMuzzleStream(slot, part, 100);
}
void Pattern73Hard(int32_t slot, int32_t part)
{
    FireMuzzleStream(slot, part, 60);
}

void Pattern74Normal(int32_t slot, int32_t part)
{
    FireAlternating(slot, part, 5, 3);
}
void Pattern74Easy(int32_t slot, int32_t part)
{
    FireAlternating(slot, part, 6, 4);
}
void Pattern74Hard(int32_t slot, int32_t part)
{
    FireAlternating(slot, part, 4, 2);
}

// Charge, then at f = 50 five shots about the aim, each with a random speed
// (spread, speed, spread, speed, ...).
void Pattern81(int32_t slot, int32_t part)
{
    Emitter e = GetEmitter(slot, part);
    if (e.frame < 50 && e.frame % 2 == 0) SpawnParticles(CHARGE_PARTICLE, 1, e.x, e.y, 0);
    if (e.frame != 50) return;
    float aim = AimFrom(e);
    for (int32_t i = 0; i < 5; ++i) {
        float d = RandomFloat(-0.2f, 0.2f);
        int32_t shot = Shot(e, 62, e.x, e.y, static_cast<double>(aim) + d);
        float r = RandomFloat(0, 3);
        if (shot >= 0) Shots[shot].speed = static_cast<float>(r + 3.0);
    }
}

void Pattern83Normal(int32_t slot, int32_t part)
{
    HeavyBackward(slot, part, 30);
}
void Pattern83Easy(int32_t slot, int32_t part)
{
    HeavyBackward(slot, part, 50);
}
void Pattern83Hard(int32_t slot, int32_t part)
{
    HeavyBackward(slot, part, 20);
}

void Pattern84Normal(int32_t slot, int32_t part)
{
    FireSideSprays(slot, part, {4, 0.4f, 18});
}
void Pattern84Easy(int32_t slot, int32_t part)
{
    FireSideSprays(slot, part, {4, 0.5f, 0});
}
void Pattern84Hard(int32_t slot, int32_t part)
{
    FireSideSprays(slot, part, {3, 0.2f, 24});
}

void Pattern85Normal(int32_t slot, int32_t part)
{
    FirePairedRing(slot, part, {40, Pair85Normal, 2, 24, 2.0});
}
void Pattern85Easy(int32_t slot, int32_t part)
{
    FirePairedRing(slot, part, {50, Pair85Easy, 1, 20, 1.0});
}
void Pattern85Hard(int32_t slot, int32_t part)
{
    FirePairedRing(slot, part, {30, Pair85Hard, 3, 30, 2.0});
}

void Pattern87Normal(int32_t slot, int32_t part)
{
    FireRandomSpeedHeavy(slot, part, 40);
}
void Pattern87Easy(int32_t slot, int32_t part)
{
    FireRandomSpeedHeavy(slot, part, 60);
}
void Pattern87Hard(int32_t slot, int32_t part)
{
    FireRandomSpeedHeavy(slot, part, 25);
}

void Pattern99(int32_t slot, int32_t part)
{
    Emitter e = GetEmitter(slot, part);
    if (e.frame == 1) SpawnEffect(EFFECT_MARKER, e.x, e.y, e.angle, 0);
}

// Every 4 frames a spark about the part (y drawn before x).
void Pattern111(int32_t slot, int32_t part)
{
    Emitter e = GetEmitter(slot, part);
    if (!Every(e, 4)) return;
    float dy = RandomFloat(-30, 30);
    float dx = RandomFloat(-30, 30);
    SpawnEffect(EFFECT_GLOW, static_cast<float>(static_cast<double>(e.x) + dx),
                static_cast<float>(static_cast<double>(e.y) + dy), 0, 0);
}

void Pattern114Normal(int32_t slot, int32_t part)
{
    AimedShot71(slot, part, 20);
}
void Pattern114Easy(int32_t slot, int32_t part)
{
    AimedShot71(slot, part, 30);
}
void Pattern114Hard(int32_t slot, int32_t part)
{
    AimedShot71(slot, part, 10);
}

void Pattern124Normal(int32_t slot, int32_t part)
{
    SnipeLane(slot, part, {240, 80, 180});
}
void Pattern124Easy(int32_t slot, int32_t part)
{
    SnipeLane(slot, part, {300, 100, 200});
}
void Pattern124Hard(int32_t slot, int32_t part)
{
    SnipeLane(slot, part, {200, 50, 150});
}
