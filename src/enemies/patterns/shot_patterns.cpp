// Shot patterns of ids 1 to 69. Every handler times itself on the slot's
// frame in its current step before this update ("every N" is frame mod N =
// 0, frame 0 included), fires from its part's centre unless it names
// another point, and spawns with the slot as owner, start age 0 and
// parameter -1. An aim is taken once per firing from the emission point
// toward the heroine's position of this frame. Random draws are made in
// the listed order whether or not the spawn they feed finds a free slot;
// a spawned shot or beam is changed only when a slot came back.
#include "enemies/patterns/shot_patterns.h"

#include <cmath>
#include <cstdint>

#include "enemies/enemy_pool.h"
#include "enemies/patterns/pattern_emitter.h"
#include "enemies/sprites.h"
#include "kit/kit.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"

namespace {

constexpr double PI = PATTERN_PI;
constexpr double TWO_PI = PATTERN_TWO_PI;
constexpr int32_t SE_SHOT = 15;  // the sound of a volley
constexpr int32_t SE_SPARK = 9;  // the sound of pattern 32's shot

// n shots from the part at base + i * spacing, i = 0 .. n - 1.
void ShotRing(const Emitter& e, int32_t type, double base, int32_t n, double spacing)
{
    for (int32_t i = 0; i < n; ++i) Shot(e, type, e.x, e.y, base + i * spacing);
}

void HeavyRing(const Emitter& e, int32_t type, double base, int32_t n, double spacing)
{
    for (int32_t i = 0; i < n; ++i) Heavy(e, type, e.x, e.y, base + i * spacing);
}

// Heavy shots from the part at centre + i * step, i = from .. to.
void HeavyFan(const Emitter& e, int32_t type, double centre, double step, int32_t from, int32_t to)
{
    for (int32_t i = from; i <= to; ++i) Heavy(e, type, e.x, e.y, centre + i * step);
}

// ---- Single streams -----------------------------------------------------

// Every period, one shot along the part's angle.
void ShotAlongPart(int32_t slot, int32_t part, int32_t type, int32_t period)
{
    Emitter e = GetEmitter(slot, part);
    if (Every(e, period)) Shot(e, type, e.x, e.y, e.angle);
}

void HeavyAlongPart(int32_t slot, int32_t part, int32_t type, int32_t period)
{
    Emitter e = GetEmitter(slot, part);
    if (Every(e, period)) Heavy(e, type, e.x, e.y, e.angle);
}

// Every period, one shot toward the heroine.
void AimedShot(int32_t slot, int32_t part, int32_t type, int32_t period)
{
    Emitter e = GetEmitter(slot, part);
    if (Every(e, period)) Shot(e, type, e.x, e.y, AimFrom(e));
}

// ---- 4: three delayed volleys -----------------------------------------

void TripleVolley(int32_t slot, int32_t part)
{
    Emitter e = GetEmitter(slot, part);
    if (!Every(e, 90)) return;
    float c = AimFrom(e);
    const double turns[] = {0.0, 0.6, -0.6};
    for (double turn : turns) {
        for (int32_t j = 0; j < 10; ++j) Heavy(e, 11, e.x, e.y, c + turn, -7 * j);
    }
}

// ---- 5: the beam behind the body --------------------------------------

// Every frame a beam 240 pixels behind the part, pointing away from the
// body's facing; its kind flickers every three frames.
void TailBeam(int32_t slot, int32_t part)
{
    Emitter e = GetEmitter(slot, part);
    float b = static_cast<float>(e.bodyAngle + PI);
    float qx = static_cast<float>(e.x + 240.0 * std::cos(b));
    float qy = static_cast<float>(e.y + 240.0 * std::sin(b));
    int32_t kind = (e.frame / 3) % 2 == 0 ? 5 : 6;
    RegisterBeam(kind, qx, qy, b, slot);
}

// ---- 23: heavy fans ---------------------------------------------------

struct FanVolley {
    int32_t period;
    int32_t half;  // i = -half .. half
    double step;
};

void HeavyFanVolley(int32_t slot, int32_t part, const FanVolley& v)
{
    Emitter e = GetEmitter(slot, part);
    if (!Every(e, v.period)) return;
    float aim = AimFrom(e);
    HeavyFan(e, 51, aim, v.step, -v.half, v.half);
    PlaySE(SE_SHOT);
}

// ---- 24: the rotating emitter -----------------------------------------

struct RotatingEmitter {
    int32_t heavyPeriod;
    int32_t heavyCount;  // ring of heavy shots from the part's angle + pi/2
    int32_t aimPeriod;   // aimed shot on the other frames; 0 none
    int32_t ringCount;   // ring of shots every 8 frames
};

// The heavy ring and the aimed shot exclude each other; the light ring
// fires on its own period, on the heavy ring's frames too.
void RotatingRings(int32_t slot, int32_t part, const RotatingEmitter& r)
{
    Emitter e = GetEmitter(slot, part);
    double base = e.angle + PI / 2;
    if (Every(e, r.heavyPeriod)) {
        HeavyRing(e, 52, base, r.heavyCount, TWO_PI / r.heavyCount);
        PlaySE(SE_SHOT);
    } else if (r.aimPeriod > 0 && Every(e, r.aimPeriod)) {
        Shot(e, 52, e.x, e.y, AimFrom(e));
    }
    if (Every(e, 8)) ShotRing(e, 51, base, r.ringCount, TWO_PI / r.ringCount);
}

// ---- 25: a wall of heavy shots and a ring around the aim ---------------

struct WallShot {
    int32_t type;
    double dy;     // from the part's centre
    double angle;  // fixed
};

void WallAndRing(int32_t slot, int32_t part, const WallShot* wall, int32_t wallCount, int32_t ringPeriod,
                 int32_t ringCount, double ringSpacing)
{
    Emitter e = GetEmitter(slot, part);
    if (Every(e, 100)) {
        for (int32_t i = 0; i < wallCount; ++i) Heavy(e, wall[i].type, e.x, e.y + wall[i].dy, wall[i].angle);
        PlaySE(SE_SHOT);
    }
    // Its own period: HARD's 40 does not divide 100.
    if (Every(e, ringPeriod)) ShotRing(e, 53, AimFrom(e) + PI / 2, ringCount, ringSpacing);
}

// ---- 30: a wavering stream and an aimed ring ---------------------------

void StreamAndRing(int32_t slot, int32_t part, int32_t streamPeriod, int32_t ringCount)
{
    Emitter e = GetEmitter(slot, part);
    if (Every(e, streamPeriod)) {
        float r = RandomFloat(-0.1f, 0.1f);
        Heavy(e, 53, e.x, e.y, e.angle + PI / 2 + r);
        if (Every(e, 12)) PlaySE(SE_SHOT);
    }
    if (Every(e, 20)) ShotRing(e, 54, AimFrom(e), ringCount, TWO_PI / ringCount);
}

// ---- 32: the sparking shot --------------------------------------------

void SparkShot(int32_t slot, int32_t part, int32_t period)
{
    Emitter e = GetEmitter(slot, part);
    if (!Every(e, period)) return;
    Shot(e, 55, e.x, e.y, e.angle);
    PlaySE(SE_SPARK);
}

// ---- 34: falling heavy shots around a spinning beam --------------------

void RainAndSpinningBeam(int32_t slot, int32_t part, int32_t period)
{
    Emitter e = GetEmitter(slot, part);
    if (Every(e, period)) {
        float r1 = RandomFloat(-0.2f, 0.2f);
        float r2 = RandomFloat(0.0f, 640.0f);
        Heavy(e, 55, r2, -20.0, PI / 2 + r1);
    }
    float r3 = RandomFloat(0.0f, TWO_PI_F);
    int32_t kind = (e.frame / 2) % 2 == 0 ? 152 : 153;
    int32_t beam = RegisterBeam(kind, e.x, e.y, r3, slot);
    if (beam >= 0) {
        Beams[beam].damage = 40;
        Beams[beam].hitShape.radius = 80.0f;
        Beams[beam].drawScale = 1.6f;  // the thickness across the beam
    }
}

// ---- 35: a spray around the part's angle -------------------------------

void Spray(int32_t slot, int32_t part, int32_t period, float spread)
{
    Emitter e = GetEmitter(slot, part);
    if (!Every(e, period)) return;
    float r = RandomFloat(-spread, spread);
    Shot(e, 58, e.x, e.y, e.angle + 0.4 + r);
}

// ---- 37, 38: volleys from the right edge --------------------------------

// Every 100 frames one heavy shot from beyond the right edge, from the top
// in odd blocks of 400 frames and from the bottom in even ones.
void EdgeShot(int32_t slot, int32_t part, float topY, float bottomY)
{
    Emitter e = GetEmitter(slot, part);
    if (!Every(e, 100)) return;
    float y = (e.frame / 400) % 2 == 1 ? topY : bottomY;
    Heavy(e, 56, 740.0, y, PI);
}

// Every 400 frames three heavy shots from beyond the right edge.
void EdgeVolley(int32_t slot, int32_t part, const float top[3], const float bottom[3])
{
    Emitter e = GetEmitter(slot, part);
    if (!Every(e, 400)) return;
    const float* ys = (e.frame / 400) % 2 == 1 ? top : bottom;
    for (int32_t i = 0; i < 3; ++i) Heavy(e, 56, 740.0, ys[i], PI);
}

// ---- 41: heavy fan with aimed shots -----------------------------------

void FanWithAimedShots(int32_t slot, int32_t part, const FanVolley& v, const double* aimedTurns, int32_t aimedCount)
{
    Emitter e = GetEmitter(slot, part);
    if (!Every(e, v.period)) return;
    float aim = AimFrom(e);
    HeavyFan(e, 57, aim, v.step, -v.half, v.half);
    PlaySE(SE_SHOT);
    for (int32_t i = 0; i < aimedCount; ++i) Shot(e, 57, e.x, e.y, aim + aimedTurns[i]);
}

// ---- 42 ---------------------------------------------------------------

void LateHeavyAlongPart(int32_t slot, int32_t part, int32_t period)
{
    Emitter e = GetEmitter(slot, part);
    if (e.frame > 0 && Every(e, period)) Heavy(e, 58, e.x, e.y, e.angle);
}

// ---- 44: a double ring at fixed angles ---------------------------------

void FixedDoubleRing(int32_t slot, int32_t part, int32_t n, double spacing)
{
    Emitter e = GetEmitter(slot, part);
    if (!Every(e, 39)) return;
    for (int32_t i = 0; i < n; ++i) {
        double angle = i * spacing;
        Heavy(e, 53, e.x, e.y, angle);
        Shot(e, 54, e.x, e.y, angle);
    }
    PlaySE(SE_SHOT);
}

// ---- 47 ---------------------------------------------------------------

void RisingHeavyShot(int32_t slot, int32_t part, int32_t period)
{
    Emitter e = GetEmitter(slot, part);
    if (Every(e, period)) Heavy(e, 60, e.x, e.y - 30.0, -PI / 2);
}

// ---- 50: a volley point that moves through three places -----------------

void WanderingVolley(int32_t slot, int32_t part, int32_t l, int32_t m, int32_t k)
{
    Emitter e = GetEmitter(slot, part);
    double dx;
    double dy;
    if (Every(e, l)) {
        dx = -80.0;
        dy = 0.0;
    } else if (Every(e, m)) {
        dx = -100.0;
        dy = -40.0;
    } else if (Every(e, k)) {
        dx = -100.0;
        dy = 40.0;
    } else {
        return;
    }
    float angle = RandomFloat(static_cast<float>(PI - 0.8), static_cast<float>(PI + 0.8));
    Heavy(e, 62, e.x + dx, e.y + dy, angle);
}

// ---- 51, 53: a ring drifting toward the heroine --------------------------

struct DriftingRing {
    int32_t type;
    double dx;  // the emission point from the part's centre
    int32_t period;
    int32_t count;
    double ringSpeed;  // each shot: (i * 2 pi / count, ringSpeed) + (aim, driftSpeed)
    double driftSpeed;
};

void DriftRing(int32_t slot, int32_t part, const DriftingRing& d)
{
    Emitter e = GetEmitter(slot, part);
    if (!Every(e, d.period)) return;
    float qx = static_cast<float>(e.x + d.dx);
    float qy = e.y;
    float c = AimFrom(qx, qy);
    for (int32_t i = 0; i < d.count; ++i) {
        double polar[2] = {i * TWO_PI / d.count, d.ringSpeed};
        PolarAdd(polar, c, d.driftSpeed);
        int32_t shot = Shot(e, d.type, qx, qy, polar[0]);
        if (shot >= 0) {
            Shots[shot].angle = static_cast<float>(polar[0]);
            Shots[shot].speed = static_cast<float>(polar[1]);
        }
    }
}

// ---- 52 ---------------------------------------------------------------

void FallingSpray(int32_t slot, int32_t part, int32_t period)
{
    Emitter e = GetEmitter(slot, part);
    if (!Every(e, period)) return;
    float angle = RandomFloat(static_cast<float>(PI / 2 - 0.3), static_cast<float>(PI / 2 + 0.3));
    Heavy(e, 63, e.x, e.y, angle);
}

// ---- 54: charge and burst ---------------------------------------------

struct ChargeBurst {
    int32_t chargeEnd;  // particles while frame < chargeEnd, on even frames
    float spreadMin;
    float spreadMax;
    float speedMin;
    float speedMax;
    double speedBase;
};

void ChargeAndBurst(int32_t slot, int32_t part, const ChargeBurst& c)
{
    Emitter e = GetEmitter(slot, part);
    if (e.frame < c.chargeEnd && e.frame % 2 == 0) SpawnParticles(54, 1, e.x, e.y, 0.0f);
    if (e.frame != 50) return;
    float aim = AimFrom(e);
    for (int32_t i = 0; i < 5; ++i) {
        float r = RandomFloat(c.spreadMin, c.spreadMax);
        int32_t shot = Shot(e, 62, e.x, e.y, aim + r);
        float speed = RandomFloat(c.speedMin, c.speedMax);
        if (shot >= 0) Shots[shot].speed = static_cast<float>(speed + c.speedBase);
    }
}

// ---- 64, 65 -----------------------------------------------------------

void HeavyRingAlongPart(int32_t slot, int32_t part, int32_t period, int32_t n)
{
    Emitter e = GetEmitter(slot, part);
    if (Every(e, period)) HeavyRing(e, 64, e.angle, n, TWO_PI / n);
}

// Bank numbers.
constexpr FanVolley Fan23Normal = {100, 4, 0.25};
constexpr FanVolley Fan23Easy = {160, 3, 0.3};

constexpr WallShot Wall25Normal[] = {
    {51, -80, PI + 0.3}, {51, -40, PI + 0.1}, {51, 0, PI}, {51, 40, PI - 0.1}, {51, 80, PI - 0.3},
};
constexpr WallShot Wall25Easy[] = {{51, -50, PI}, {51, 0, PI}, {51, 50, PI}};
constexpr WallShot Wall25Hard[] = {
    {52, -80, PI + 0.3}, {51, -40, PI + 0.1}, {51, 0, PI}, {51, 40, PI - 0.1}, {52, 80, PI - 0.3},
};

constexpr float Edge38Top[] = {0, 80, 160};
constexpr float Edge38Bottom[] = {480, 400, 320};
constexpr float Edge38TopHard[] = {40, 120, 200};
constexpr float Edge38BottomHard[] = {440, 360, 280};

constexpr double Aimed41Normal[] = {0.0};
constexpr double Aimed41Hard[] = {0.0, 0.1, -0.1};

constexpr DriftingRing Drift51Normal = {60, -100, 60, 30, 1.5, 3.5};
constexpr DriftingRing Drift51Easy = {60, -100, 80, 24, 1.0, 3.0};
constexpr DriftingRing Drift51Hard = {60, -100, 40, 40, 2.5, 4.0};
constexpr DriftingRing Drift53Normal = {61, 0, 60, 15, 1.0, 6.0};
constexpr DriftingRing Drift53Easy = {61, 0, 80, 10, 0.5, 4.0};
constexpr DriftingRing Drift53Hard = {61, 0, 50, 20, 2.0, 8.0};

constexpr ChargeBurst Burst54Normal = {50, -0.2f, 0.2f, 0.0f, 3.0f, 4.0};
constexpr ChargeBurst Burst54Easy = {40, -0.2f, 0.2f, 0.0f, 3.0f, 2.0};
constexpr ChargeBurst Burst54Hard = {60, -0.3f, 0.4f, 1.0f, 5.0f, 4.0};

}  // namespace

// ---- The handlers ------------------------------------------------------

// Heavy shots of type 4 spawn particles of their own, drawing numbers
// inside the spawn.
void Pattern1Normal(int32_t slot, int32_t part)
{
    HeavyAlongPart(slot, part, 4, 10);
}

void Pattern2Normal(int32_t slot, int32_t part)
{
    HeavyAlongPart(slot, part, 2, 20);
}

// Ten at the aim, then ten at aim + 0.6, then ten at aim - 0.6, each ten
// leaving one by one (start ages 0, -7 .. -63).
void Pattern4Normal(int32_t slot, int32_t part)
{
    TripleVolley(slot, part);
}

void Pattern5Normal(int32_t slot, int32_t part)
{
    TailBeam(slot, part);
}

void Pattern21Normal(int32_t slot, int32_t part)
{
    AimedShot(slot, part, 50, 20);
}
void Pattern21Easy(int32_t slot, int32_t part)
{
    AimedShot(slot, part, 50, 30);
}
void Pattern21Hard(int32_t slot, int32_t part)
{
    AimedShot(slot, part, 50, 10);
}

void Pattern22Normal(int32_t slot, int32_t part)
{
    HeavyAlongPart(slot, part, 50, 20);
}
void Pattern22Easy(int32_t slot, int32_t part)
{
    HeavyAlongPart(slot, part, 50, 30);
}
void Pattern22Hard(int32_t slot, int32_t part)
{
    HeavyAlongPart(slot, part, 50, 10);
}

void Pattern23Normal(int32_t slot, int32_t part)
{
    HeavyFanVolley(slot, part, Fan23Normal);
}
void Pattern23Easy(int32_t slot, int32_t part)
{
    HeavyFanVolley(slot, part, Fan23Easy);
}
// NORMAL's fan every 80, then six shots between its rays; one sound.
void Pattern23Hard(int32_t slot, int32_t part)
{
    Emitter e = GetEmitter(slot, part);
    if (!Every(e, 80)) return;
    float aim = AimFrom(e);
    HeavyFan(e, 51, aim, Fan23Normal.step, -Fan23Normal.half, Fan23Normal.half);
    for (int32_t i = -3; i <= 2; ++i) Shot(e, 50, e.x, e.y, aim + 0.15 + i * 0.3);
    PlaySE(SE_SHOT);
}

void Pattern24Normal(int32_t slot, int32_t part)
{
    RotatingRings(slot, part, {160, 8, 80, 5});
}
void Pattern24Easy(int32_t slot, int32_t part)
{
    RotatingRings(slot, part, {160, 4, 0, 4});
}
void Pattern24Hard(int32_t slot, int32_t part)
{
    RotatingRings(slot, part, {100, 12, 60, 6});
}

void Pattern25Normal(int32_t slot, int32_t part)
{
    WallAndRing(slot, part, Wall25Normal, 5, 50, 24, TWO_PI / 24);
}
void Pattern25Easy(int32_t slot, int32_t part)
{
    WallAndRing(slot, part, Wall25Easy, 3, 50, 12, TWO_PI / 12);
}
void Pattern25Hard(int32_t slot, int32_t part)
{
    WallAndRing(slot, part, Wall25Hard, 5, 40, 36, 0.17453293);
}

void Pattern30Normal(int32_t slot, int32_t part)
{
    StreamAndRing(slot, part, 5, 30);
}
void Pattern30Easy(int32_t slot, int32_t part)
{
    StreamAndRing(slot, part, 8, 16);
}
void Pattern30Hard(int32_t slot, int32_t part)
{
    StreamAndRing(slot, part, 4, 48);
}

// Shots of type 55 spawn particles of their own inside the spawn.
void Pattern32Normal(int32_t slot, int32_t part)
{
    SparkShot(slot, part, 10);
}
void Pattern32Easy(int32_t slot, int32_t part)
{
    SparkShot(slot, part, 20);
}
void Pattern32Hard(int32_t slot, int32_t part)
{
    SparkShot(slot, part, 5);
}

// Every 2 frames a heavy shot upward, within 0.3 of straight up.
void Pattern33(int32_t slot, int32_t part)
{
    Emitter e = GetEmitter(slot, part);
    if (!Every(e, 2)) return;
    float r = RandomFloat(-0.3f, 0.3f);
    Heavy(e, 54, e.x, e.y, 3 * PI / 2 + r);
}

void Pattern34Normal(int32_t slot, int32_t part)
{
    RainAndSpinningBeam(slot, part, 10);
}
void Pattern34Easy(int32_t slot, int32_t part)
{
    RainAndSpinningBeam(slot, part, 15);
}
void Pattern34Hard(int32_t slot, int32_t part)
{
    RainAndSpinningBeam(slot, part, 6);
}

void Pattern35Normal(int32_t slot, int32_t part)
{
    Spray(slot, part, 4, 0.6f);
}
void Pattern35Easy(int32_t slot, int32_t part)
{
    Spray(slot, part, 5, 0.3f);
}
void Pattern35Hard(int32_t slot, int32_t part)
{
    Spray(slot, part, 3, 0.8f);
}

void Pattern36Normal(int32_t slot, int32_t part)
{
    AimedShot(slot, part, 56, 30);
}
void Pattern36Easy(int32_t slot, int32_t part)
{
    AimedShot(slot, part, 56, 40);
}
void Pattern36Hard(int32_t slot, int32_t part)
{
    AimedShot(slot, part, 56, 20);
}

void Pattern37NormalEasy(int32_t slot, int32_t part)
{
    EdgeShot(slot, part, 0.0f, 480.0f);
}
void Pattern37Hard(int32_t slot, int32_t part)
{
    EdgeShot(slot, part, 40.0f, 440.0f);
}

void Pattern38NormalEasy(int32_t slot, int32_t part)
{
    EdgeVolley(slot, part, Edge38Top, Edge38Bottom);
}
void Pattern38Hard(int32_t slot, int32_t part)
{
    EdgeVolley(slot, part, Edge38TopHard, Edge38BottomHard);
}

void Pattern41Normal(int32_t slot, int32_t part)
{
    FanWithAimedShots(slot, part, {100, 3, 0.4}, Aimed41Normal, 1);
}
void Pattern41Easy(int32_t slot, int32_t part)
{
    FanWithAimedShots(slot, part, {160, 2, 0.5}, nullptr, 0);
}
void Pattern41Hard(int32_t slot, int32_t part)
{
    FanWithAimedShots(slot, part, {100, 4, 0.3}, Aimed41Hard, 3);
}

void Pattern42Normal(int32_t slot, int32_t part)
{
    LateHeavyAlongPart(slot, part, 30);
}
void Pattern42Easy(int32_t slot, int32_t part)
{
    LateHeavyAlongPart(slot, part, 60);
}
void Pattern42Hard(int32_t slot, int32_t part)
{
    LateHeavyAlongPart(slot, part, 30);
}

// KEPT: 39 rays 10 degrees apart make more than a turn; the last three
// fly over the first three.
void Pattern44Normal(int32_t slot, int32_t part)
{
    FixedDoubleRing(slot, part, 39, 0.17453293);
}
void Pattern44Easy(int32_t slot, int32_t part)
{
    FixedDoubleRing(slot, part, 20, PI / 10);
}
void Pattern44Hard(int32_t slot, int32_t part)
{
    FixedDoubleRing(slot, part, 48, PI / 24);
}

void Pattern47Normal(int32_t slot, int32_t part)
{
    RisingHeavyShot(slot, part, 100);
}
void Pattern47Easy(int32_t slot, int32_t part)
{
    RisingHeavyShot(slot, part, 150);
}
void Pattern47Hard(int32_t slot, int32_t part)
{
    RisingHeavyShot(slot, part, 70);
}

void Pattern50Normal(int32_t slot, int32_t part)
{
    WanderingVolley(slot, part, 120, 80, 40);
}
void Pattern50Easy(int32_t slot, int32_t part)
{
    WanderingVolley(slot, part, 240, 160, 80);
}
void Pattern50Hard(int32_t slot, int32_t part)
{
    WanderingVolley(slot, part, 90, 60, 30);
}

void Pattern51Normal(int32_t slot, int32_t part)
{
    DriftRing(slot, part, Drift51Normal);
}
void Pattern51Easy(int32_t slot, int32_t part)
{
    DriftRing(slot, part, Drift51Easy);
}
void Pattern51Hard(int32_t slot, int32_t part)
{
    DriftRing(slot, part, Drift51Hard);
}

void Pattern52Normal(int32_t slot, int32_t part)
{
    FallingSpray(slot, part, 30);
}
void Pattern52Easy(int32_t slot, int32_t part)
{
    FallingSpray(slot, part, 40);
}
void Pattern52Hard(int32_t slot, int32_t part)
{
    FallingSpray(slot, part, 20);
}

void Pattern53Normal(int32_t slot, int32_t part)
{
    DriftRing(slot, part, Drift53Normal);
}
void Pattern53Easy(int32_t slot, int32_t part)
{
    DriftRing(slot, part, Drift53Easy);
}
void Pattern53Hard(int32_t slot, int32_t part)
{
    DriftRing(slot, part, Drift53Hard);
}

void Pattern54Normal(int32_t slot, int32_t part)
{
    ChargeAndBurst(slot, part, Burst54Normal);
}
void Pattern54Easy(int32_t slot, int32_t part)
{
    ChargeAndBurst(slot, part, Burst54Easy);
}
// The charge lasts past frame 50: that frame's particle comes before the
// burst.
void Pattern54Hard(int32_t slot, int32_t part)
{
    ChargeAndBurst(slot, part, Burst54Hard);
}

// A fountain rising from below the field: every frame a heavy shot at
// (x, 500), then its speed and angle drawn, in that order.
void Pattern56(int32_t slot, int32_t part)
{
    Emitter e = GetEmitter(slot, part);
    int32_t shot = Heavy(e, 61, e.x, 500.0, 0.0);
    float speed = RandomFloat(0.0f, 8.0f);
    float angle = RandomFloat(0.0f, 3.0f);
    if (shot >= 0) {
        HeavyShots[shot].speed = static_cast<float>(speed + 4.0);
        HeavyShots[shot].angle = static_cast<float>(angle - PI);
    }
}

// Three heavy streams from points 115 pixels out, turned with the body;
// every 150 frames a ring and twelve rays of four speeds each.
void Pattern57(int32_t slot, int32_t part)
{
    Emitter e = GetEmitter(slot, part);
    if (Every(e, 3)) {
        const double turns[] = {-PI / 2, 0.6, 2.45};
        for (double turn : turns) {
            float a = static_cast<float>(e.bodyAngle + turn);
            float offset[2] = {115.0f, 0.0f};
            RotateVector(offset, a);
            Heavy(e, 65, e.x + static_cast<double>(offset[0]), e.y + static_cast<double>(offset[1]), a);
        }
    }
    if (Every(e, 150)) {
        ShotRing(e, 65, e.angle, 24, TWO_PI / 24);
        for (int32_t j = 0; j < 12; ++j) {
            for (int32_t k = 0; k < 4; ++k) {
                int32_t shot = Shot(e, 66, e.x, e.y, e.angle + j * TWO_PI / 12);
                if (shot >= 0) Shots[shot].speed = static_cast<float>(Shots[shot].speed - 0.6 * k);
            }
        }
    }
}

// Child objects of template 9 every 10 frames inside 250 < frame < 350,
// heading up within a spread to the right of straight up.
void Pattern59(int32_t slot, int32_t part)
{
    Emitter e = GetEmitter(slot, part);
    if (!(e.frame > 250 && e.frame < 350 && Every(e, 10))) return;
    float r = RandomFloat(0.5f, 0.8f);
    SpawnChildEnemy(9, e.x, e.y, static_cast<float>(r - PI / 2), 0);
}

void Pattern64Normal(int32_t slot, int32_t part)
{
    ShotAlongPart(slot, part, 64, 4);
}
void Pattern64Easy(int32_t slot, int32_t part)
{
    ShotAlongPart(slot, part, 64, 6);
}
void Pattern64Hard(int32_t slot, int32_t part)
{
    ShotAlongPart(slot, part, 64, 2);
}

void Pattern65Normal(int32_t slot, int32_t part)
{
    HeavyRingAlongPart(slot, part, 40, 5);
}
void Pattern65Easy(int32_t slot, int32_t part)
{
    HeavyRingAlongPart(slot, part, 50, 4);
}
void Pattern65Hard(int32_t slot, int32_t part)
{
    HeavyRingAlongPart(slot, part, 30, 6);
}
