// The heavy shots' motion: one walk over the pool in slot order, and one
// routine per type that moves, homes, smokes, registers beams, drops or
// fires other shots, bursts, changes its type or removes the shot.
//
// The steps of each routine run in the order of the rule; a test placed
// before the move reads the old position. "Removed" only clears the active
// flag: the routine still finishes its frame. Life-ending ages ("removed at
// age 30", "bursts at age 200") are tested with >=, one-time changes ("at
// age 20 the shape becomes") with ==.
#include <array>
#include <cmath>

#include "enemies/enemy_pool.h"
#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "shell/geometry.h"
#include "shell/id_table.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/lockon.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"

namespace {

// One shot's frame. A rule that removes its shot and then spawns into this
// pool may see the child take the freed slot (the first free one); from
// then on the rule works on values it saved and writes nothing into the
// slot, and the child waits for the next frame.
struct HeavyShotStep {
    int32_t slot;
    HeavyShotSlot& shot;
    int32_t owner;             // the shot's owner, passed on to its children
    bool childInSlot = false;  // a child holds the slot now
};

using HeavyShotRoutine = void (*)(HeavyShotStep& step);

constexpr float HALF_PI_F = 1.57079637f;
constexpr float THIRD_PI_F = 1.04719758f;
constexpr float TWO_THIRDS_PI_F = 2.09439516f;

// f32 constants widened, as the rules use them.
constexpr double Wide(float value)
{
    return value;
}

void Remove(HeavyShotStep& step)
{
    if (!step.childInSlot) step.shot.active = 0;
}

// A heavy sub-shot with the parent's owner and param -1.
int32_t SpawnChild(HeavyShotStep& step, int32_t type, float x, float y, double angle, int32_t startAge = 0)
{
    const int32_t child = SpawnHeavyShot(type, x, y, static_cast<float>(angle), step.owner, startAge, -1);
    if (child == step.slot) step.childInSlot = true;
    return child;
}

float ByDifficulty(float easy, float normal, float hard)
{
    if (Difficulty == DIFFICULTY_EASY) return easy;
    if (Difficulty == DIFFICULTY_HARD) return hard;
    return normal;
}

void Move(HeavyShotSlot& s)
{
    s.x = static_cast<float>(s.x + std::cos(static_cast<double>(s.angle)) * s.speed);
    s.y = static_cast<float>(s.y + std::sin(static_cast<double>(s.angle)) * s.speed);
}

// The strict tests of the rules: the speed may end a little past the limit.
void SlowBy(HeavyShotSlot& s, float step, float limit)
{
    if (s.speed > limit) s.speed = static_cast<float>(s.speed - Wide(step));
}

void SpeedUpBy(HeavyShotSlot& s, float step, float limit)
{
    if (s.speed < limit) s.speed = static_cast<float>(s.speed + Wide(step));
}

bool OutBy(const HeavyShotSlot& s, float margin)
{
    return s.x < -margin || s.x > 640 + margin || s.y < -margin || s.y > 480 + margin;
}

bool OutsideField(const HeavyShotSlot& s)
{
    return s.x < 0 || s.x > 640 || s.y < 0 || s.y > 480;
}

float HeroineAngle(const HeavyShotSlot& s)
{
    return static_cast<float>(
        std::atan2(static_cast<double>(PlayerState.y) - s.y, static_cast<double>(PlayerState.x) - s.x));
}

void HomeOnHeroine(HeavyShotSlot& s, float step)
{
    TurnToward(s.angle, HeroineAngle(s), step);
}

// The angle toward the heroine's lock target, whose slot position is read
// without looking at its flags; 0 without a target, and for an id that
// names no slot.
float LockTargetAngle(const HeavyShotSlot& s)
{
    const int32_t id = PlayerState.lockTarget;
    double x;
    double y;
    if (IsEnemyTargetId(id)) {
        x = Enemies[id].x;
        y = Enemies[id].y;
    } else if (IsActorTargetId(id)) {
        x = Actors[id - ACTOR_TARGET_BASE].x;
        y = Actors[id - ACTOR_TARGET_BASE].y;
    } else {
        return 0;
    }
    return static_cast<float>(std::atan2(y - s.y, x - s.x));
}

void Smoke(const HeavyShotSlot& s)
{
    SpawnEffect(4, s.x, s.y, 0, 0);
}

// The point `distance` behind the shot.
void PointBehind(const HeavyShotSlot& s, float distance, float& x, float& y)
{
    float offset[2] = {-distance, 0};
    RotateVector(offset, s.angle);
    x = s.x + offset[0];
    y = s.y + offset[1];
}

void SmokeAt(const HeavyShotSlot& s, float distance)
{
    float x;
    float y;
    PointBehind(s, distance, x, y);
    SpawnEffect(4, x, y, 0, 0);
}

int32_t EveryOtherPair(int32_t age, int32_t even, int32_t odd)
{
    return (age / 2) % 2 == 0 ? even : odd;
}

void ExhaustBeam(const HeavyShotSlot& s, float distance)
{
    float x;
    float y;
    PointBehind(s, distance, x, y);
    RegisterBeam(EveryOtherPair(s.age, BEAM_EXHAUST_A, BEAM_EXHAUST_B), x, y, s.angle, 0);
}

// ---- The heroine's shots ----

void FlyStraight(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    Move(s);
    if (OutBy(s, 40)) Remove(step);
}

void FlyBazookaShell(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    SpeedUpBy(s, 0.6f, 10);
    Move(s);
    if (s.age % 4 == 0) Smoke(s);
    if (OutBy(s, 40)) Remove(step);
}

// Homes on the target in param while flying forward. A target that is
// gone, or an id that names no slot, is dropped for good.
void FlyHomingShell(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    if (s.speed > 0) {
        const int32_t id = s.param;
        bool found = false;
        double x = 0;
        double y = 0;
        if (IsEnemyTargetId(id) && Enemies[id].state == ENEMY_STATE_ACTIVE) {
            found = true;
            x = Enemies[id].x;
            y = Enemies[id].y;
        } else if (IsActorTargetId(id) && Actors[id - ACTOR_TARGET_BASE].active == 1) {
            found = true;
            x = Actors[id - ACTOR_TARGET_BASE].x;
            y = Actors[id - ACTOR_TARGET_BASE].y;
        }
        if (!found) {
            s.param = -1;
        } else {
            TurnToward(s.angle, static_cast<float>(std::atan2(y - s.y, x - s.x)), 0.015f);
        }
    }
    SpeedUpBy(s, 0.4f, 12);
    Move(s);
    if (s.age % 3 == 0) Smoke(s);
    if (OutBy(s, 40) && s.age > 100) Remove(step);
}

void HoldTrap(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    if (s.age > 20 && s.age < 200) {
        float angle = RandomFloat(0, TWO_PI_F);
        RegisterBeam(EveryOtherPair(s.age, BEAM_TRAP_FIELD, BEAM_TRAP_FIELD_OFF), s.x, s.y, angle, -1);
    }
    if (s.age > 219) Remove(step);
}

void FlyVulcanHyperBullet(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    SlowBy(s, 0.8f, 10);
    if (s.age == 10) s.hitShape = HitShape{16, 8, 0};
    Move(s);
    if (OutBy(s, 40)) Remove(step);
}

// From age 80 to 399 the pod holds still for the first 20 frames of every
// 80, firing at the lock target on the first; otherwise it swarms about
// the heroine.
void FlyMissilePod(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    if (s.age >= 80 && s.age < 400 && s.age % 80 < 20) {
        if (s.age % 80 == 0) {
            s.angle = LockTargetAngle(s);
            s.speed = 0;
            SpawnShot(26, s.x, s.y, s.angle, -1, 0, -1);
            SpawnParticles(21, 6, s.x, s.y, s.angle);
            PlaySE(SE_NOISE21_SHOOT09);
        }
        return;
    }
    SpeedUpBy(s, 0.5f, 9);
    SlowBy(s, 0.5f, 9);
    if (s.age < 400 && s.speed <= 10) HomeOnHeroine(s, 0.12f);
    Move(s);
    if (OutBy(s, 40) && s.age > 400) Remove(step);
}

// A pod the missile hyper switched over: it fires a shot, holds its beam
// from age 20 to 39, and cruises again as a pod from age 50, at an age of
// 200 to 240 by slot so that the pods fire apart.
void FireFromPod(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    if (s.age == 1) {
        s.angle = LockTargetAngle(s);
        s.speed = 0;
        SpawnShot(26, s.x, s.y, s.angle, -1, 0, -1);
    }
    if (s.age >= 20 && s.age < 40) {
        float offset[2] = {500, 0};
        RotateVector(offset, s.angle);
        const int32_t beam =
            RegisterBeam(EveryOtherPair(s.age, BEAM_POD_A, BEAM_POD_B), s.x + offset[0], s.y + offset[1], s.angle, -1);
        if (beam >= 0) {
            BeamSlot& b = Beams[beam];
            float wobble = RandomFloat(-0.2f, 0.2f);
            b.drawScale = static_cast<float>(static_cast<double>(b.drawScale) + wobble);
            if (s.age > 30) {
                b.drawScale = static_cast<float>((40 - s.age) * Wide(0.1f));
                b.hitShape.halfWidth = 0;
                b.hitShape.halfHeight = 0;
            }
        }
        SpawnParticles(21, 1, s.x, s.y, s.angle);
    }
    if (s.age == 20) PlaySE(SE_GUN11_R);
    if (s.age >= 50) {
        s.age = (step.slot % 5 + 20) * 10;
        s.type = HEAVY_MISSILE_POD;
    }
}

// ---- Homing missiles of the enemies ----

// Type 150 and its variants: a slow homing start, a faster homing run,
// smoke every 2 frames and, for some, a beam.
struct HomingMissileRule {
    bool startsAtSpeed2;  // before age 50 the speed is set to 2 instead of slowed
    float startSlowing;
    bool homes;
    bool beams;
};

void FlyHomingMissile(HeavyShotStep& step, const HomingMissileRule& rule)
{
    HeavyShotSlot& s = step.shot;
    if (s.age < 50) {
        if (rule.startsAtSpeed2) {
            s.speed = 2;
        } else {
            SlowBy(s, rule.startSlowing, 2);
        }
        if (rule.homes) HomeOnHeroine(s, 0.05f);
    } else if (s.age < 100) {
        SpeedUpBy(s, 0.5f, 10);
        if (rule.homes) HomeOnHeroine(s, 0.02f);
        if (OutBy(s, 40)) Remove(step);
    }
    if (OutBy(s, 80)) Remove(step);
    Move(s);
    if (s.age % 2 == 0) Smoke(s);
    if (rule.beams) RegisterBeam(EveryOtherPair(s.age, BEAM_SHOT_TRAIL_A, BEAM_SHOT_TRAIL_B), s.x, s.y, s.angle, 0);
}

void FlyMissile2(HeavyShotStep& step)
{
    FlyHomingMissile(step, {true, 0, true, true});
}

void FlySlowMissile(HeavyShotStep& step)  // 50 and 58
{
    FlyHomingMissile(step, {true, 0, true, false});
}

void FlyQuickMissile(HeavyShotStep& step)
{
    FlyHomingMissile(step, {false, 0.5f, true, false});
}

void FlyRival2Missile(HeavyShotStep& step)
{
    FlyHomingMissile(step, {false, 0.2f, true, true});
}

void FlyRival1Missile(HeavyShotStep& step)
{
    FlyHomingMissile(step, {false, 0.2f, false, true});
}

void FlySmokingMissile(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    SlowBy(s, 0.2f, 4);
    if (s.age % 2 == 0) Smoke(s);
    if (s.age < 100) HomeOnHeroine(s, 0.015f);
    Move(s);
    if (OutBy(s, 40)) Remove(step);
}

void FlySpinningMissile(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    if (s.age == 60) s.speed = 0;
    if (s.age > 60) {
        SpeedUpBy(s, 0.1f, 8);
        if (s.age < 120) HomeOnHeroine(s, 0.06f);
        if (s.age % 3 == 0) SmokeAt(s, 10);
        ExhaustBeam(s, 15);
    }
    Move(s);
    if (OutBy(s, 80)) Remove(step);
}

void FlyJetMissile(HeavyShotStep& step)  // 64 and 66
{
    HeavyShotSlot& s = step.shot;
    SlowBy(s, 0.1f, 5);
    Move(s);
    ExhaustBeam(s, 30);
    if (OutBy(s, 80)) Remove(step);
}

void FlyLateMissile(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    if (s.age < 60) {
        SlowBy(s, 0.06f, 1);
        HomeOnHeroine(s, 0.05f);
    } else {
        SpeedUpBy(s, 0.25f, 12);
        if (OutBy(s, 80)) Remove(step);
    }
    Move(s);
    if (s.age % 3 == 0) SmokeAt(s, 10);
    ExhaustBeam(s, 30);
}

// 68, 75 and 351: slow and home until age 50, then speed up.
struct TurningMissileRule {
    float slowing;
    float slowTo;
    float homing;
    float speedUp;
    float speedTo;
    int32_t removableAfter;  // the age after which leaving by 80 removes it
};

void FlyTurningMissile(HeavyShotStep& step, const TurningMissileRule& rule)
{
    HeavyShotSlot& s = step.shot;
    if (s.age < 50) {
        SlowBy(s, rule.slowing, rule.slowTo);
        HomeOnHeroine(s, rule.homing);
    } else {
        SpeedUpBy(s, rule.speedUp, rule.speedTo);
    }
    Move(s);
    ExhaustBeam(s, 30);
    if (s.age > rule.removableAfter && OutBy(s, 80)) Remove(step);
}

void FlyStoppingMissile(HeavyShotStep& step)
{
    FlyTurningMissile(step, {1, 2, 0.08f, 0.2f, 10, 0});
}

void FlyHunterMissile(HeavyShotStep& step)
{
    FlyTurningMissile(step, {0.2f, 2, 0.06f, 0.5f, 10, 0});
}

void FlyRival6Missile(HeavyShotStep& step)
{
    FlyTurningMissile(step, {0.2f, 5, 0.08f, 0.5f, 12, 100});
}

void FlySwervingMissile(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    if (s.age < 50) {
        SlowBy(s, 0.5f, 2);
    } else if (s.speed < 10) {
        s.speed = static_cast<float>(s.speed + Wide(0.4f));
        HomeOnHeroine(s, 0.12f);
    }
    Move(s);
    ExhaustBeam(s, 30);
    if (OutBy(s, 80)) Remove(step);
}

// Bursts into an energy burst once off the field after age 50, with five
// explosions about it that start later and later.
void FlyTorpedo(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    if (s.age < 100) {
        SpeedUpBy(s, 0.2f, 8);
        HomeOnHeroine(s, 0.01f);
    }
    Move(s);
    ExhaustBeam(s, 30);
    if (s.age % 2 == 0 && s.x > 0 && s.x < 640 && s.y > 0 && s.y < 480) Smoke(s);
    if (s.age > 50 && OutsideField(s)) {
        SpawnShot(354, s.x, s.y, s.angle, step.owner, 0, -1);
        Remove(step);
        for (int32_t k = 0; k < 5; ++k) {
            float dy = RandomFloat(-100, 100);
            float dx = RandomFloat(-100, 100);
            SpawnEffect(2, s.x + dx, s.y + dy, 0, 8 * k);  // positive start ages shorten them
        }
        PlaySE(SE_BOM06);
    }
}

// ---- Straight, slowing and falling enemy shots ----

void FlyBrakingShell(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    SlowBy(s, 0.2f, 5);
    if (s.age % 2 == 0) Smoke(s);
    Move(s);
    if (OutBy(s, 40)) Remove(step);
}

void FlyAcceleratingShell(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    SpeedUpBy(s, 0.1f, 10);
    if (s.age % 5 == 0) Smoke(s);
    Move(s);
    if (OutBy(s, 40)) Remove(step);
}

void FlyRisingBomb(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    Move(s);
    if (s.y < -40) Remove(step);
}

void FlyFallingBomb(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    Move(s);
    if (s.y > 520) Remove(step);
}

void FlyPartnerOrb(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    SlowBy(s, 0.04f, 1);
    if (s.age == 10) s.body = HitShape{0, 0, 15};
    Move(s);
    if (OutBy(s, 40)) Remove(step);
}

// Slows to a stop and turns into an energy shot of `energyType` there.
void FlyCharge(HeavyShotStep& step, float margin, int32_t energyType)
{
    HeavyShotSlot& s = step.shot;
    s.speed = static_cast<float>(s.speed - Wide(0.05f));
    Move(s);
    if (OutBy(s, margin)) Remove(step);
    if (s.speed <= 0) {
        Remove(step);
        SpawnShot(energyType, s.x, s.y, s.angle, step.owner, 0, -1);
    }
}

void FlyRival2Charge(HeavyShotStep& step)
{
    FlyCharge(step, 40, 151);
}

void FlyRival6Charge(HeavyShotStep& step)
{
    FlyCharge(step, 80, 354);
}

void FlyRival2Shell(HeavyShotStep& step)
{
    SlowBy(step.shot, 0.3f, 5);
    FlyStraight(step);
}

void FlyBendingBomb(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    TurnToward(s.angle, HALF_PI_F, 0.02f);
    Move(s);
    if (s.x < -40 || s.x > 680 || s.y > 520) Remove(step);
}

void FlyClusterBomb(HeavyShotStep& step)
{
    SpeedUpBy(step.shot, 0.1f, ByDifficulty(8, 10, 12));
    FlyBendingBomb(step);
}

void FlyRival5Spike(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    SlowBy(s, 0.5f, 5);
    Move(s);
    if (OutBy(s, 40)) Remove(step);
}

void FlyWheel(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    Move(s);
    if (s.speed > 6) {
        s.speed = static_cast<float>(s.speed - Wide(0.1f));
    } else if (OutBy(s, 80)) {
        Remove(step);
    }
}

// Slows to a stop, turns a little at random, then speeds up trailing its
// beam, bouncing off the field's edges until age 100.
void FlyBouncer(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    if (s.age < 15) SlowBy(s, 1, 0);
    if (s.age == 15) {
        float turn = RandomFloat(-0.2f, 0.2f);
        s.angle = static_cast<float>(static_cast<double>(s.angle) + turn);
    }
    if (s.age > 15) {
        SpeedUpBy(s, 1, 10);
        RegisterBeam(BEAM_BOUNCER, s.x, s.y, s.angle, s.owner);
    }
    Move(s);
    if (s.age < 100) {
        const double c = std::cos(static_cast<double>(s.angle));
        if ((s.x < 0 && c < 0) || (s.x > 640 && c > 0))
            s.angle = static_cast<float>(PI_F - static_cast<double>(s.angle));
        const double n = std::sin(static_cast<double>(s.angle));
        if ((s.y < 0 && n < 0) || (s.y > 480 && n > 0)) s.angle = -s.angle;
    }
    if (s.x < -40 || s.x > 680 || s.y < -40 || (s.age >= 100 && s.y > 520)) Remove(step);
}

void FlySpark(HeavyShotStep& step, float slowing, float slowTo)
{
    HeavyShotSlot& s = step.shot;
    SlowBy(s, slowing, slowTo);
    Move(s);
    if (s.y > 540 || s.x > 700 || s.y < -600 || s.x < -600) Remove(step);
}

void FlyRingSpark(HeavyShotStep& step)
{
    FlySpark(step, 1, 12);
}

void FlyRival7Spark(HeavyShotStep& step)
{
    FlySpark(step, 2, 6);
}

// ---- Bursting enemy shots ----

// Splits in two at ages 20, 40, 60 and 80, the children starting at the
// parent's age; it splits even when it has just left the field.
void FlySplitter(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    Move(s);
    if (OutBy(s, 40)) Remove(step);
    if (s.age % 20 == 0 && s.age < 100) {
        const float x = s.x;
        const float y = s.y;
        const double angle = s.angle;
        const int32_t age = s.age;
        SpawnChild(step, HEAVY_SPLITTER, x, y, angle + 0.5, age);
        SpawnChild(step, HEAVY_SPLITTER, x, y, angle - 0.5, age);
        Remove(step);
    }
}

// Three cluster bombs, with an explosion and the sound; the values are the
// parent's, saved before the burst.
void BurstIntoClusters(HeavyShotStep& step, float x, float y, float effectY, const float angles[3])
{
    SpawnEffect(2, x, effectY, 0, 0);
    PlaySE(SE_BOM06);
    Remove(step);
    for (int32_t k = 0; k < 3; ++k) SpawnChild(step, HEAVY_CLUSTER_BOMB, x, y, angles[k]);
}

void FlyClusterRocket(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    SpeedUpBy(s, 0.5f, 4);
    Move(s);
    if (s.age % 3 == 0) SmokeAt(s, 20);
    if (OutBy(s, 80)) {
        const float angles[3] = {HALF_PI_F, 0, PI_F};
        BurstIntoClusters(step, s.x, s.y, 0, angles);  // the explosion on the top edge
    }
}

// Each edge it has crossed bursts it once: through a corner, twice.
void FlyBurstingRocket(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    SpeedUpBy(s, 0.5f, 4);
    Move(s);
    if (s.age % 3 == 0) SmokeAt(s, 20);
    const float x = s.x;
    const float y = s.y;
    if (x < 0 || x > 720) {
        const float angles[3] = {-THIRD_PI_F, 0, THIRD_PI_F};
        BurstIntoClusters(step, x, y, y, angles);
    }
    if (y < 0) {
        const float angles[3] = {0, HALF_PI_F, PI_F};
        BurstIntoClusters(step, x, y, y, angles);
    }
    if (y > 480) {
        const float angles[3] = {-THIRD_PI_F, -HALF_PI_F, -TWO_THIRDS_PI_F};
        BurstIntoClusters(step, x, y, y, angles);
    }
}

// The head homes, trails, and splits at the first edge it nears into two
// crawlers that run along that edge, with a ring of energy shots on NORMAL
// and HARD.
void FlyCrawlerHead(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    HomeOnHeroine(s, ByDifficulty(0.01f, 0.012f, 0.015f));
    Move(s);
    if (s.age % 5 == 0) SpawnChild(step, HEAVY_CRAWLER_TRAIL, s.x, s.y, s.angle);

    struct Split {
        int32_t first;
        float firstAngle;
        int32_t second;
        float secondAngle;
    };
    Split split;
    if (s.x < 10) {
        split = {HEAVY_CRAWLER_RIGHT, HALF_PI_F, HEAVY_CRAWLER_LEFT, -HALF_PI_F};
    } else if (s.x > 630) {
        split = {HEAVY_CRAWLER_LEFT, HALF_PI_F, HEAVY_CRAWLER_RIGHT, -HALF_PI_F};
    } else if (s.y < 10) {
        split = {HEAVY_CRAWLER_LEFT, 0, HEAVY_CRAWLER_RIGHT, PI_F};
    } else if (s.y > 470) {
        split = {HEAVY_CRAWLER_RIGHT, 0, HEAVY_CRAWLER_LEFT, PI_F};
    } else {
        return;
    }
    const float x = s.x;
    const float y = s.y;
    SpawnChild(step, split.first, x, y, split.firstAngle);
    SpawnChild(step, split.second, x, y, split.secondAngle);
    Remove(step);
    const int32_t ring = Difficulty == DIFFICULTY_EASY ? 0 : Difficulty == DIFFICULTY_HARD ? 8 : 5;
    for (int32_t k = 0; k < ring; ++k) {
        const float angle = static_cast<float>(static_cast<double>(TWO_PI_F) * k / ring);
        const int32_t shot = SpawnShot(72, x, y, angle, step.owner, 0, -1);
        float boost = RandomFloat(-5, 0);  // drawn whether or not the shot exists
        if (shot >= 0) Shots[shot].speed = static_cast<float>(static_cast<double>(Shots[shot].speed) + boost);
    }
}

void FlyCrawler(HeavyShotStep& step, float trailTurn)
{
    HeavyShotSlot& s = step.shot;
    Move(s);
    if (s.age % 8 == 0) SpawnChild(step, HEAVY_CRAWLER_TRAIL, s.x, s.y, static_cast<double>(s.angle) + trailTurn);
    if (OutBy(s, 80)) Remove(step);
}

void FlyCrawlerRight(HeavyShotStep& step)
{
    FlyCrawler(step, HALF_PI_F);
}

void FlyCrawlerLeft(HeavyShotStep& step)
{
    FlyCrawler(step, -HALF_PI_F);
}

void HoldCrawlerTrail(HeavyShotStep& step)
{
    if (step.shot.age >= 50) Remove(step);
}

// Three spikes fanned about the angle and a puff, then the shot is gone.
void BurstIntoSpikes(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    const float x = s.x;
    const float y = s.y;
    const double angle = s.angle;
    SpawnChild(step, HEAVY_RIVAL5_SPIKE, x, y, angle - Wide(0.2f));
    SpawnChild(step, HEAVY_RIVAL5_SPIKE, x, y, angle);
    SpawnChild(step, HEAVY_RIVAL5_SPIKE, x, y, angle + Wide(0.2f));
    SpawnParticles(60, 5, x, y, 0);
    Remove(step);
}

void GrowPillarShapes(HeavyShotSlot& s)
{
    if (s.age == 20) {
        s.hitShape = HitShape{12, 35, 0};
        s.body = HitShape{20, 40, 0};
    }
}

void FlyPillar(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    GrowPillarShapes(s);
    Move(s);
    if (s.age >= 200) BurstIntoSpikes(step);
}

// Circles the position of actor slot 0 at radius 80, whatever the slot
// holds; it never uses its speed.
void CircleRival(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    GrowPillarShapes(s);
    s.angle = static_cast<float>(static_cast<double>(s.angle) + Wide(0.05f));
    if (s.angle > TWO_PI_F) s.angle = static_cast<float>(static_cast<double>(s.angle) - TWO_PI_F);
    s.x = static_cast<float>(Actors[0].x + 80 * std::cos(static_cast<double>(s.angle)));
    s.y = static_cast<float>(Actors[0].y + 80 * std::sin(static_cast<double>(s.angle)));
    if (s.age >= 300) BurstIntoSpikes(step);
}

// Waits as it grows, turns toward the heroine at age 150 and speeds up; the
// bottom edge removes it only from age 200.
void FlyRisingOrb(HeavyShotStep& step, float radius, float speedUp, float speedTo, float margin)
{
    HeavyShotSlot& s = step.shot;
    if (s.age == 50) s.hitShape = s.body = HitShape{0, 0, radius};
    if (s.age == 150) s.angle = HeroineAngle(s);
    if (s.age > 150) SpeedUpBy(s, speedUp, speedTo);
    Move(s);
    if (s.x < -margin || s.x > 640 + margin || s.y < -margin || (s.age >= 200 && s.y > 480 + margin)) Remove(step);
}

void FlyRival5Orb(HeavyShotStep& step)
{
    FlyRisingOrb(step, 30, 2, 18, 40);
}

void FlyRival5GreatOrb(HeavyShotStep& step)
{
    FlyRisingOrb(step, 55, 0.5f, 5, 80);
}

// ---- Blasts, mines and beam carriers ----

// A ring of six beams about the mine, turning by 0.1 rad per frame.
void FlyRival1Mine(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    SlowBy(s, 0.2f, 1);
    if (OutBy(s, 80)) Remove(step);
    Move(s);
    for (int32_t k = 0; k < 6; ++k) {
        const double a = s.age * Wide(0.1f) + k * Wide(THIRD_PI_F);
        const float x = static_cast<float>(s.x + 34 * std::cos(a));
        const float y = static_cast<float>(s.y + 34 * std::sin(a));
        RegisterBeam(k % 2 == 0 ? BEAM_MINE_RING_A : BEAM_MINE_RING_B, x, y, static_cast<float>(a), 0);
    }
}

// Grows its box until age 20, touches nothing from 21, and ends at 30.
void FlyGrowingBlast(HeavyShotStep& step, double growth)
{
    HeavyShotSlot& s = step.shot;
    Move(s);
    if (OutBy(s, 40)) Remove(step);
    if (s.age < 21) {
        const float half = static_cast<float>(s.age * growth);
        s.hitShape = HitShape{half, half, 0};
    } else {
        s.hitShape = HitShape{0, 0, 0};
    }
    if (s.age >= 30) Remove(step);
}

void FlyBlast(HeavyShotStep& step)
{
    FlyGrowingBlast(step, 2.5);
}

void FlySmallBlast(HeavyShotStep& step)
{
    FlyGrowingBlast(step, 1.5);
}

// Drifts left whatever its speed and angle say, in a field of beams at a
// new random angle each frame; the beams carry the mine's slot as owner.
// Only the top edge removes it.
void DriftMine(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    s.x = static_cast<float>(s.x - 1.0);
    s.angle = RandomFloat(0, TWO_PI_F);
    const int32_t kind = EveryOtherPair(s.age, BEAM_MINE_FIELD_A, BEAM_MINE_FIELD_B);
    const int32_t beam = RegisterBeam(kind, s.x, s.y, s.angle, step.slot);
    if (kind == BEAM_MINE_FIELD_A && beam >= 0) {
        Beams[beam].damage = 40;
        Beams[beam].hitShape.radius = 60;
    }
    if (s.y < -30) Remove(step);
}

// ---- Rays of the last stage's rival ----

// A trail every 4 frames, otherwise a mine every 2.
void DropRayTrail(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    if (s.age % 4 == 0) {
        SpawnChild(step, HEAVY_RIVAL7_RAY_TRAIL, s.x, s.y, s.angle);
    } else if (s.age % 2 == 0) {
        SpawnShot(405, s.x, s.y, s.angle, step.owner, 0, -1);
    }
}

void FlyRay(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    DropRayTrail(step);
    Move(s);
    if (OutBy(s, 80)) Remove(step);
}

void FlyHomingRay(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    DropRayTrail(step);
    if (s.age < 50) HomeOnHeroine(s, 0.05f);
    Move(s);
    if (OutBy(s, 80)) Remove(step);
}

void FlyTurningRay(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    DropRayTrail(step);
    Move(s);
    if (OutsideField(s)) {
        s.angle = HeroineAngle(s);
        s.type = HEAVY_RIVAL7_RAY;
    }
}

// Trails fade into sparks after age 100.
void EndTrailAfter100(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    if (s.age > 100) {
        SpawnParticles(45, 3, s.x, s.y, s.angle);
        Remove(step);
    }
}

// The lances stop at the border and end after age 100.
void FlyLanceTail(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    Move(s);
    if (s.y > 540 || s.x > 700 || s.y < -60 || s.x < -60) s.speed = 0;
    EndTrailAfter100(step);
}

void FlyLance(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    if (s.age == 40) {
        s.speed = 16;
        s.hitShape = HitShape{80, 12, 0};
    }
    FlyLanceTail(step);
}

void FlyBackLance(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    SpeedUpBy(s, 0.25f, 20);
    if (s.speed > 0) s.hitShape = HitShape{80, 12, 0};
    FlyLanceTail(step);
}

// The needles leave by 100 beyond the sides (140 at the bottom), once
// older than 100.
void RemoveNeedleOffField(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    if ((s.y > 580 || s.x > 740 || s.y < -100 || s.x < -100) && s.age > 100) Remove(step);
}

void FlyBentNeedle(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    if (s.speed < 20) {
        s.speed = static_cast<float>(s.speed + Wide(0.5f));
        if (Difficulty != DIFFICULTY_EASY) {
            s.angle = static_cast<float>(static_cast<double>(s.angle) + Wide(ByDifficulty(0, 0.01f, 0.005f)));
        }
    }
    if (s.speed > 0) s.hitShape = HitShape{70, 8, 0};
    Move(s);
    RemoveNeedleOffField(step);
}

void FlyNeedle(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    if (s.age > 20) {
        s.speed = static_cast<float>(s.speed + Wide(0.5f));  // no upper limit
        s.hitShape = HitShape{70, 8, 0};
    }
    Move(s);
    RemoveNeedleOffField(step);
}

void FlyStreak(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    SpeedUpBy(s, 1, 30);
    if (s.age % 2 == 0) SpawnChild(step, HEAVY_RIVAL7_STREAK_TRAIL, s.x, s.y, s.angle);
    Move(s);
    RemoveNeedleOffField(step);
}

void HoldStreakTrail(HeavyShotStep& step)
{
    HeavyShotSlot& s = step.shot;
    if (s.age >= 11) s.hitShape = HitShape{0, 0, 0};
    if (s.age > 20) Remove(step);
}

// Sorted by type; a duplicate or out-of-range type fails the build.
constexpr std::array HeavyMotionRows{
    IdRow<HeavyShotRoutine>{HEAVY_ROCKET, FlyStraight},
    IdRow<HeavyShotRoutine>{HEAVY_BAZOOKA_SHELL, FlyBazookaShell},
    IdRow<HeavyShotRoutine>{HEAVY_HOMING_MISSILE, FlyMissile2},
    IdRow<HeavyShotRoutine>{HEAVY_SPLITTER, FlySplitter},
    IdRow<HeavyShotRoutine>{HEAVY_VULCAN_BULLET, FlyStraight},
    IdRow<HeavyShotRoutine>{HEAVY_HOMING_SHELL, FlyHomingShell},
    IdRow<HeavyShotRoutine>{HEAVY_TRAP, HoldTrap},
    IdRow<HeavyShotRoutine>{HEAVY_VULCAN_HYPER_BULLET, FlyVulcanHyperBullet},
    IdRow<HeavyShotRoutine>{HEAVY_MISSILE_POD, FlyMissilePod},
    IdRow<HeavyShotRoutine>{HEAVY_FIRING_POD, FireFromPod},
    IdRow<HeavyShotRoutine>{HEAVY_SLOW_MISSILE, FlySlowMissile},
    IdRow<HeavyShotRoutine>{HEAVY_BRAKING_SHELL, FlyBrakingShell},
    IdRow<HeavyShotRoutine>{HEAVY_QUICK_MISSILE, FlyQuickMissile},
    IdRow<HeavyShotRoutine>{HEAVY_ACCELERATING_SHELL, FlyAcceleratingShell},
    IdRow<HeavyShotRoutine>{HEAVY_RISING_BOMB, FlyRisingBomb},
    IdRow<HeavyShotRoutine>{HEAVY_FALLING_BOMB, FlyFallingBomb},
    IdRow<HeavyShotRoutine>{HEAVY_DRIFTING_MINE, DriftMine},
    IdRow<HeavyShotRoutine>{HEAVY_SMOKING_MISSILE, FlySmokingMissile},
    IdRow<HeavyShotRoutine>{HEAVY_SLOW_MISSILE_B, FlySlowMissile},
    IdRow<HeavyShotRoutine>{HEAVY_CLUSTER_ROCKET, FlyClusterRocket},
    IdRow<HeavyShotRoutine>{HEAVY_CLUSTER_BOMB, FlyClusterBomb},
    IdRow<HeavyShotRoutine>{HEAVY_BURSTING_ROCKET, FlyBurstingRocket},
    IdRow<HeavyShotRoutine>{HEAVY_SPINNING_MISSILE, FlySpinningMissile},
    IdRow<HeavyShotRoutine>{HEAVY_JET_MISSILE, FlyJetMissile},
    IdRow<HeavyShotRoutine>{HEAVY_BLAST, FlyBlast},
    IdRow<HeavyShotRoutine>{HEAVY_JET_MISSILE_B, FlyJetMissile},
    IdRow<HeavyShotRoutine>{HEAVY_LATE_MISSILE, FlyLateMissile},
    IdRow<HeavyShotRoutine>{HEAVY_STOPPING_MISSILE, FlyStoppingMissile},
    IdRow<HeavyShotRoutine>{HEAVY_SWERVING_MISSILE, FlySwervingMissile},
    IdRow<HeavyShotRoutine>{HEAVY_CRAWLER_TRAIL, HoldCrawlerTrail},
    IdRow<HeavyShotRoutine>{HEAVY_CRAWLER_HEAD, FlyCrawlerHead},
    IdRow<HeavyShotRoutine>{HEAVY_CRAWLER_RIGHT, FlyCrawlerRight},
    IdRow<HeavyShotRoutine>{HEAVY_CRAWLER_LEFT, FlyCrawlerLeft},
    IdRow<HeavyShotRoutine>{HEAVY_SMALL_BLAST, FlySmallBlast},
    IdRow<HeavyShotRoutine>{HEAVY_HUNTER_MISSILE, FlyHunterMissile},
    IdRow<HeavyShotRoutine>{HEAVY_PARTNER_ORB, FlyPartnerOrb},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL2_MISSILE, FlyRival2Missile},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL2_CHARGE, FlyRival2Charge},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL2_BOLT, FlyStraight},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL2_SHELL, FlyRival2Shell},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL1_BOMB, FlyBendingBomb},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL1_MISSILE, FlyRival1Missile},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL1_MINE, FlyRival1Mine},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL5_SPIKE, FlyRival5Spike},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL5_PILLAR, FlyPillar},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL5_ORB, FlyRival5Orb},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL5_GREAT_ORB, FlyRival5GreatOrb},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL5_RING, CircleRival},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL4_BOUNCER, FlyBouncer},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL6_MISSILE, FlyRival6Missile},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL6_CHARGE, FlyRival6Charge},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL6_WHEEL, FlyWheel},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL6_TORPEDO, FlyTorpedo},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL7_RAY, FlyRay},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL7_RAY_TRAIL, EndTrailAfter100},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL7_HOMING_RAY, FlyHomingRay},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL7_TURNING_RAY, FlyTurningRay},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL7_LANCE, FlyLance},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL7_BACK_LANCE, FlyBackLance},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL7_BENT_NEEDLE, FlyBentNeedle},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL7_NEEDLE, FlyNeedle},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL7_STREAK, FlyStreak},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL7_STREAK_TRAIL, HoldStreakTrail},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL7_RING_SPARK, FlyRingSpark},
    IdRow<HeavyShotRoutine>{HEAVY_RIVAL7_SPARK, FlyRival7Spark},
};
constexpr auto HeavyMotionRoutines = BuildIdTable<HEAVY_SHOT_TYPE_LIMIT>(HeavyMotionRows);

}  // namespace

// One walk in slot order. A shot spawned during the walk takes the first
// free slot: after the current one it moves in this walk, before it in the
// next frame.
void UpdateHeavyShots()
{
    for (int32_t i = 0; i < HEAVY_SHOT_COUNT; ++i) {
        HeavyShotSlot& shot = HeavyShots[i];
        if (shot.active != 1) continue;
        if (shot.age < 0) {
            shot.age += 1;  // a delayed start only counts up
            continue;
        }
        shot.age += 1;
        shot.prevX = shot.x;
        shot.prevY = shot.y;
        HeavyShotStep step{i, shot, shot.owner};
        if (HeavyShotRoutine routine = FindIdRoutine(HeavyMotionRoutines, shot.type)) routine(step);
        // Also for a shot its rule removed, but never into a child's slot.
        if (!step.childInSlot) {
            shot.endX = shot.x;
            shot.endY = shot.y;
        }
    }
}
