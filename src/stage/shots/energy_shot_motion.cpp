// UpdateShots: the motion of every energy-shot type, one walk over the pool
// in slot order.
#include <array>
#include <cmath>

#include "rivals/actor_pool.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/shots/energy_shot_rows.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"

namespace {

constexpr float HALF_PI_F = 1.57079637f;
constexpr float THREE_HALF_PI_F = 4.71238899f;

// A shot is outside a margin box when x < left, x > right, y < top or
// y > bottom: a position on a bound is inside.
enum Margin : int32_t { M20, M40, M50, M60, M80, M100, M150, M200, MARGIN_COUNT };

struct MarginBox {
    float left;
    float right;
    float top;
    float bottom;
};

constexpr MarginBox MarginBoxes[] = {
    /* M20 */ {-20, 660, -20, 500},    /* M40 */ {-40, 680, -40, 520},    /* M50 */ {-50, 690, -50, 530},
    /* M60 */ {-60, 700, -60, 540},    /* M80 */ {-80, 720, -80, 560},    /* M100 */ {-100, 740, -100, 580},
    /* M150 */ {-150, 790, -150, 630}, /* M200 */ {-200, 840, -200, 680},
};
static_assert(std::size(MarginBoxes) == MARGIN_COUNT);

bool Outside(const ShotSlot& shot, Margin margin)
{
    const MarginBox& box = MarginBoxes[margin];
    return shot.x < box.left || shot.x > box.right || shot.y < box.top || shot.y > box.bottom;
}

// Frees the slot at once, so that a child spawned by the rest of the rule
// may take it; the rule goes on with the parent's own values (its copy).
// A second removal writes nothing: the slot may hold a child by then.
void Remove(ShotSlot& shot, int32_t slot)
{
    if (shot.active == 0) return;
    shot.active = 0;
    Shots[slot].active = 0;
}

void Step(ShotSlot& shot)
{
    shot.x = static_cast<float>(shot.x + std::cos(static_cast<double>(shot.angle)) * shot.speed);
    shot.y = static_cast<float>(shot.y + std::sin(static_cast<double>(shot.angle)) * shot.speed);
}

void BrakeTo(ShotSlot& shot, float limit, float by)
{
    if (shot.speed > limit) shot.speed -= by;
}

void AccelerateTo(ShotSlot& shot, float limit, float by)
{
    if (shot.speed < limit) shot.speed += by;
}

void SetBox(ShotSlot& shot, float halfWidth, float halfHeight)
{
    shot.hitShape = HitShape{halfWidth, halfHeight, 0};
}

void ClearBox(ShotSlot& shot)
{
    shot.hitShape.halfWidth = 0;
    shot.hitShape.halfHeight = 0;
}

void TurnTowardPoint(ShotSlot& shot, float x, float y, float step)
{
    const double toward = std::atan2(static_cast<double>(y) - shot.y, static_cast<double>(x) - shot.x);
    TurnToward(shot.angle, static_cast<float>(toward), step);
}

void TurnTowardHeroine(ShotSlot& shot, float step)
{
    TurnTowardPoint(shot, PlayerState.x, PlayerState.y, step);
}

// The stage's rival is actor slot 0.
void TurnTowardRival(ShotSlot& shot, float step)
{
    TurnTowardPoint(shot, Actors[0].x, Actors[0].y, step);
}

void SprayParticles(const ShotSlot& shot, int32_t kind, int32_t count)
{
    SpawnParticles(kind, count, shot.x, shot.y, shot.angle);
}

// A child shot at the parent's position, with its owner and param -1.
void SpawnChild(const ShotSlot& parent, int32_t type, float angle, int32_t startAge)
{
    SpawnShot(type, parent.x, parent.y, angle, parent.owner, startAge, -1);
}

enum class SpeedChange : uint8_t {
    NONE,
    BRAKE,       // if speed > limit: speed -= by
    ACCELERATE,  // if speed < limit: speed += by
};

struct ShotMotionRow;
// A type's rule, on the updating copy of the slot; `slot` is where it
// lives (for Remove).
using ShotRule = void (*)(ShotSlot& shot, int32_t slot, const ShotMotionRow& row);

struct ShotMotionRow {
    int32_t type;
    ShotRule rule;
    // What the common rules read; the types' own rules read nothing here.
    SpeedChange change = SpeedChange::NONE;
    float limit = 0;
    float by = 0;
    Margin margin = M40;
};

void ChangeSpeed(ShotSlot& shot, const ShotMotionRow& row)
{
    switch (row.change) {
        case SpeedChange::BRAKE: BrakeTo(shot, row.limit, row.by); break;
        case SpeedChange::ACCELERATE: AccelerateTo(shot, row.limit, row.by); break;
        case SpeedChange::NONE: break;
    }
}

// The common rules.

// Speed change; step; removed outside the margin.
void RuleFlyOut(ShotSlot& shot, int32_t slot, const ShotMotionRow& row)
{
    ChangeSpeed(shot, row);
    Step(shot);
    if (Outside(shot, row.margin)) Remove(shot, slot);
}

// Speed change; removed outside the margin, tested before the step; step.
void RuleTestThenFly(ShotSlot& shot, int32_t slot, const ShotMotionRow& row)
{
    ChangeSpeed(shot, row);
    if (Outside(shot, row.margin)) Remove(shot, slot);
    Step(shot);
}

// Speed change; step; removed outside the margin once older than 100.
void RuleFlyOutWhenOld(ShotSlot& shot, int32_t slot, const ShotMotionRow& row)
{
    ChangeSpeed(shot, row);
    Step(shot);
    if (Outside(shot, row.margin) && shot.age > 100) Remove(shot, slot);
}

// The heroine's types.

void RuleSpread(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    Step(shot);
    if (Outside(shot, M40)) Remove(shot, slot);
    if (shot.age == 20) ClearBox(shot);
    if (shot.age == 28) Remove(shot, slot);
}

// A standing bar whose box lasts 10 frames.
void RuleSpreadBar(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    if (shot.age >= 11) ClearBox(shot);
    if (shot.age >= 21) Remove(shot, slot);
}

// The flame grows its box for 20 frames.
void RuleFlame(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    Step(shot);
    if (Outside(shot, M40)) Remove(shot, slot);
    if (shot.age <= 20) {
        const float half = static_cast<float>(shot.age * 2.5);
        shot.hitShape.halfWidth = half;
        shot.hitShape.halfHeight = half;
    } else {
        ClearBox(shot);
    }
    if (shot.age == 30) Remove(shot, slot);
}

// The bar bursts into smoke along its 600-pixel middle at age 30.
void RuleBeamRifleBar(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    if (shot.age == 30) {
        ClearBox(shot);
        for (int32_t k = 0; k < 40; ++k) {
            float v[2] = {static_cast<float>(15 * k - 300), 0};
            RotateVector(v, shot.angle);
            SpawnParticles(0, 2, shot.x + v[0], shot.y + v[1], shot.angle);
        }
    }
    if (shot.age >= 40) Remove(shot, slot);
}

// A blast hurts only in the frame of its spawn.
void RuleHyperRifleBlast(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    if (shot.age == 1) shot.hitShape.radius = 0;
    if (shot.age >= 21) Remove(shot, slot);
}

void RuleBeamBazookaFull(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    AccelerateTo(shot, 16, 0.5f);
    Step(shot);
    if (shot.age % 5 == 0) SpawnEffect(13, shot.x, shot.y, shot.angle, 0);
    if (Outside(shot, M40)) Remove(shot, slot);
}

// The enemies' and rivals' types.

// A growing ball that speeds up without limit.
void Rule58(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    shot.speed += 0.5f;
    Step(shot);
    shot.hitShape.radius = static_cast<float>(shot.age + 5);
    if (Outside(shot, M200)) Remove(shot, slot);
}

// A 60-frame spiral, then straight on at a speed by difficulty.
void Rule65(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    if (shot.age < 60) {
        shot.angle += 0.1f;
        BrakeTo(shot, 4, 0.5f);
        Step(shot);
        return;
    }
    float limit = 3;  // HARD: 3, not more
    if (Difficulty == DIFFICULTY_EASY) limit = 6;
    if (Difficulty == DIFFICULTY_NORMAL) limit = 8;
    AccelerateTo(shot, limit, 0.2f);
    if (Outside(shot, M40)) Remove(shot, slot);
    Step(shot);
}

// Homes on the heroine while younger than 200; it ages two a frame, so for
// about 100 frames.
void Rule70(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    BrakeTo(shot, 6, 0.5f);
    if (shot.age < 200) TurnTowardHeroine(shot, 0.02f);
    shot.age += 1;
    Step(shot);
    if (Outside(shot, M80)) Remove(shot, slot);
}

void Rule73(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    if (shot.age == 20) ClearBox(shot);
    if (shot.age >= 35) Remove(shot, slot);
}

// Gathers around the rival, homes on the heroine, then flies on with a
// trail of its own picture.
void RuleTamoOrb(ShotSlot& shot, int32_t slot, int32_t trailKind)
{
    Step(shot);
    if (shot.age < 200) {
        TurnTowardRival(shot, 0.08f);
    } else if (shot.age < 280) {
        AccelerateTo(shot, 6, 0.1f);
        shot.hitShape.radius = 16;
        TurnTowardHeroine(shot, 0.03f);
    } else {
        if (Outside(shot, M40) && shot.age > 100) Remove(shot, slot);
        if (shot.age % 4 == 0) {
            SpawnParticles(trailKind, 1, shot.x, shot.y, static_cast<float>(shot.angle + static_cast<double>(PI_F)));
        }
    }
}

void Rule116(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    RuleTamoOrb(shot, slot, 5);
}

void Rule117(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    RuleTamoOrb(shot, slot, 6);
}

// The large ball: grows by the rival, then homes on the heroine.
void Rule120(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    Step(shot);
    if (shot.age < 40) return;
    if (shot.age < 50) {
        shot.hitShape.radius = 60;
        AccelerateTo(shot, 4, 0.015f);
        TurnTowardRival(shot, 0.06f);
    } else if (shot.age < 600) {
        AccelerateTo(shot, 5, 0.02f);
        TurnTowardHeroine(shot, 0.04f);
    } else if (Outside(shot, M100) && shot.age > 100) {
        Remove(shot, slot);
    }
}

// Slows, then curls away by `turn` a frame while speeding up.
void RuleCurl(ShotSlot& shot, int32_t slot, float turn)
{
    if (shot.age < 50) {
        BrakeTo(shot, 2, 0.5f);
    } else if (shot.age < 100) {
        AccelerateTo(shot, 6, 0.2f);
        shot.angle += turn;
    }
    if (Outside(shot, M80)) Remove(shot, slot);
    Step(shot);
}

void Rule121(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    RuleCurl(shot, slot, 0.01f);
}

void Rule122(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    RuleCurl(shot, slot, -0.01f);
}

// Leaves an effect every fifth frame.
void Rule150(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    Step(shot);
    if (Outside(shot, M40)) Remove(shot, slot);
    if (shot.age % 5 == 0) SpawnEffect(150, shot.x, shot.y, shot.angle, 0);
}

// A burst that spins its picture at random.
void Rule151(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    shot.angle = RandomFloat(0, TWO_PI_F);
    if (shot.age == 20) shot.hitShape.radius = Difficulty == DIFFICULTY_EASY ? 50.0f : 80.0f;
    if (shot.age == 80) shot.hitShape.radius = 0;
    if (shot.age >= 100) Remove(shot, slot);
}

// The standing bar; the walk makes it crossable again (MakeBarCrossable).
void Rule153(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    if (shot.age == 50) ClearBox(shot);
    if (shot.age >= 70) Remove(shot, slot);
}

// Rebounds into the field from every edge it leaves; a corner gives two.
void Rule200(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    Step(shot);
    if (shot.x < -40) {
        Remove(shot, slot);
        SpawnChild(shot, 201, 0, 0);
    }
    if (shot.x > 680) {
        Remove(shot, slot);
        SpawnChild(shot, 201, PI_F, 0);
    }
    if (shot.y < -40) {
        Remove(shot, slot);
        SpawnChild(shot, 201, HALF_PI_F, 0);
    }
    if (shot.y > 520) {
        Remove(shot, slot);
        SpawnChild(shot, 201, THREE_HALF_PI_F, 0);
    }
}

// A burst that ages two a frame and spins its picture at random.
void Rule354(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    shot.angle = RandomFloat(0, TWO_PI_F);
    shot.age += 1;
    if (shot.age == 80) shot.hitShape.radius = 0;
    if (shot.age == 100) Remove(shot, slot);
}

// Stops, turns at age 50 by `turn`, then speeds away.
void RuleStopAndTurn(ShotSlot& shot, int32_t slot, float turn)
{
    if (shot.age < 50) BrakeTo(shot, 0, 0.5f);
    if (shot.age == 50) shot.angle += turn;
    if (shot.age > 50) {
        AccelerateTo(shot, 12, 0.5f);
        if (Outside(shot, M80)) Remove(shot, slot);
    }
    Step(shot);
}

void Rule400(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    float turn = 0;
    if (shot.age == 50) turn = RandomFloat(-0.2f, 0.2f);
    RuleStopAndTurn(shot, slot, turn);
}

void Rule403(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    if (shot.age > 50) AccelerateTo(shot, 4, 0.2f);
    if (Outside(shot, M80)) Remove(shot, slot);
    Step(shot);
}

// A mine that bursts after 100 frames.
void RuleMine(ShotSlot& shot, int32_t slot, int32_t kind)
{
    if (shot.age > 100) {
        SprayParticles(shot, kind, 3);
        Remove(shot, slot);
    }
}

void Rule405(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    RuleMine(shot, slot, 45);
}

void Rule411(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    RuleStopAndTurn(shot, slot, 0.3f);
}

void Rule412(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    RuleStopAndTurn(shot, slot, -0.3f);
}

// An invisible streak: explosions every third frame, a blast where it
// leaves the field.
void Rule413(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    Step(shot);
    if (shot.age % 3 == 0) {
        const float r1 = RandomFloat(-40, 40);
        const float r2 = RandomFloat(-40, 40);
        SpawnEffect(21, shot.x + r2, shot.y + r1, 0, 0);
    }
    if (!Outside(shot, M20)) return;
    SpawnEffect(19, shot.x, shot.y, 0, 0);
    for (int32_t startAge : {0, -5, -10, -15, -20}) {
        const float r1 = RandomFloat(-80, 80);
        const float r2 = RandomFloat(-80, 80);
        SpawnEffect(21, shot.x + r2, shot.y + r1, 0, startAge);
    }
    PlaySE(SE_DON06);
    Remove(shot, slot);
}

// Lays mines 421 and 422 in turn every second frame.
void Rule420(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    if (shot.age % 4 == 0) {
        SpawnChild(shot, 421, shot.angle, 0);
    } else if (shot.age % 2 == 0) {
        SpawnChild(shot, 422, shot.angle, 0);
    }
    Step(shot);
    if (Outside(shot, M80)) Remove(shot, slot);
}

void Rule421(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    RuleMine(shot, slot, 42);
}

// Bars that stop dead at the edge of M60 and burst after age 100.
void RuleBarStopsAtEdge(ShotSlot& shot, int32_t slot)
{
    Step(shot);
    if (Outside(shot, M60)) shot.speed = 0;
    if (shot.age > 100) {
        SprayParticles(shot, 42, 3);
        Remove(shot, slot);
    }
}

void Rule430(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    if (shot.age == 40) {
        shot.speed = 16;
        SetBox(shot, 80, 12);
    }
    RuleBarStopsAtEdge(shot, slot);
}

void Rule431(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    AccelerateTo(shot, 20, 0.25f);
    if (shot.speed > 0) SetBox(shot, 80, 12);
    RuleBarStopsAtEdge(shot, slot);
}

void Rule432(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    if (shot.speed < 20) {
        shot.speed += 0.5f;
        if (Difficulty == DIFFICULTY_NORMAL) shot.angle -= 0.01f;
        if (Difficulty == DIFFICULTY_HARD) shot.angle -= 0.005f;
    }
    if (shot.speed > 0) SetBox(shot, 70, 8);
    Step(shot);
    if (Outside(shot, M100) && shot.age > 100) Remove(shot, slot);
}

void Rule433(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    if (shot.age > 20) {
        SetBox(shot, 70, 8);
        shot.speed += 0.5f;
    }
    Step(shot);
    if (Outside(shot, M100) && shot.age > 100) Remove(shot, slot);
}

// Leaves a trail of 435s every second frame.
void Rule434(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    AccelerateTo(shot, 30, 1);
    if (shot.age % 2 == 0) SpawnChild(shot, 435, shot.angle, 0);
    Step(shot);
    if (Outside(shot, M100) && shot.age > 100) Remove(shot, slot);
}

void Rule435(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    if (shot.age >= 11) ClearBox(shot);
    if (shot.age >= 21) Remove(shot, slot);
}

// Which of the 144 ring directions fire, by difficulty: at age 10 the i
// with i % divisor == residue, into the energy pool when i / divisor is
// even == energyWhenEven, else into the heavy pool; at age 40 every i, into
// the energy pool when i / divisor is even.
struct RingPattern {
    int32_t divisor;
    int32_t residue;
    bool energyWhenEven;
};

constexpr RingPattern RingPatterns[] = {
    /* EASY */ {12, 6, true},
    /* NORMAL */ {8, 4, true},
    /* HARD and any other value */ {5, 2, false},
};

constexpr int32_t RING_DIRECTIONS = 144;
constexpr float RING_STEP = 0.0069444445f;  // 1 / 144

const RingPattern& RingPatternOf(int32_t difficulty)
{
    if (difficulty == DIFFICULTY_EASY) return RingPatterns[0];
    if (difficulty == DIFFICULTY_NORMAL) return RingPatterns[1];
    return RingPatterns[2];
}

// Energy 441s start a frame late; every other ring shot at age 0.
void FireRing(const ShotSlot& shot, bool first)
{
    const RingPattern& pattern = RingPatternOf(Difficulty);
    for (int32_t i = 0; i < RING_DIRECTIONS; ++i) {
        const float theta = static_cast<float>(i * static_cast<double>(RING_STEP) * static_cast<double>(TWO_PI_F));
        const bool even = (i / pattern.divisor) % 2 == 0;
        if (first) {
            if (i % pattern.divisor != pattern.residue) continue;
            if (even == pattern.energyWhenEven) {
                SpawnChild(shot, 433, theta, 0);
            } else {
                SpawnHeavyShot(433, shot.x, shot.y, theta, shot.owner, 0, -1);
            }
        } else if (even) {
            SpawnChild(shot, 441, theta, -1);
        } else {
            SpawnHeavyShot(441, shot.x, shot.y, theta, shot.owner, 0, -1);
        }
    }
}

// The ring emitter: a ring at age 10, a denser one at age 40.
void Rule440(ShotSlot& shot, int32_t slot, const ShotMotionRow&)
{
    shot.angle = RandomFloat(0, TWO_PI_F);
    if (shot.age == 10) FireRing(shot, true);
    if (shot.age == 40) FireRing(shot, false);
    if (shot.age >= 50) Remove(shot, slot);
}

constexpr ShotMotionRow FlyOut(int32_t type, Margin margin, SpeedChange change = SpeedChange::NONE, float limit = 0,
                               float by = 0)
{
    return ShotMotionRow{type, RuleFlyOut, change, limit, by, margin};
}

constexpr ShotMotionRow BrakeAndFlyOut(int32_t type, float limit, float by, Margin margin = M40)
{
    return FlyOut(type, margin, SpeedChange::BRAKE, limit, by);
}

constexpr ShotMotionRow Own(int32_t type, ShotRule rule)
{
    return ShotMotionRow{type, rule};
}

constexpr SpeedChange BRAKE = SpeedChange::BRAKE;
constexpr SpeedChange ACCELERATE = SpeedChange::ACCELERATE;

// The rule of every type that moves, sorted by type; a type without a row
// only ages.
constexpr std::array ShotMotionRows{
    // The heroine's.
    FlyOut(SHOT_HIGHMAT, M40),
    FlyOut(SHOT_BEAM_BAZOOKA_LIGHT, M40, ACCELERATE, 12, 0.5f),
    Own(SHOT_SPREAD, RuleSpread),
    Own(SHOT_SPREAD_BAR, RuleSpreadBar),
    FlyOut(SHOT_BEAM_RIFLE, M40),
    Own(SHOT_FLAME, RuleFlame),
    FlyOut(SHOT_BEAM_BAZOOKA_BALL, M150),
    Own(SHOT_BEAM_RIFLE_BAR, RuleBeamRifleBar),
    FlyOut(SHOT_DASH_RIFLE, M40),
    Own(SHOT_HYPER_RIFLE_BLAST, RuleHyperRifleBlast),
    FlyOut(SHOT_MISSILE_POD, M40),
    Own(SHOT_BEAM_BAZOOKA_FULL, RuleBeamBazookaFull),
    // The enemies' and the rivals'.
    BrakeAndFlyOut(50, 4, 0.02f),
    BrakeAndFlyOut(51, 2, 0.5f),
    BrakeAndFlyOut(52, 1, 0.1f),
    BrakeAndFlyOut(54, 4, 0.25f),
    FlyOut(55, M40),
    BrakeAndFlyOut(56, 2, 0.1f),
    BrakeAndFlyOut(57, 2, 0.1f),
    Own(58, Rule58),
    FlyOut(60, M40),
    BrakeAndFlyOut(61, 3, 0.1f),
    FlyOut(62, M40),
    BrakeAndFlyOut(64, 5, 0.1f),
    Own(65, Rule65),
    FlyOut(66, M40),
    BrakeAndFlyOut(67, 3, 0.1f),
    FlyOut(68, M40),
    BrakeAndFlyOut(69, 5, 0.5f),
    Own(70, Rule70),
    BrakeAndFlyOut(71, 4, 0.02f),
    ShotMotionRow{72, RuleTestThenFly, BRAKE, 4, 0.5f, M40},
    Own(73, Rule73),
    Own(116, Rule116),
    Own(117, Rule117),
    FlyOut(118, M40),
    FlyOut(119, M40),
    Own(120, Rule120),
    Own(121, Rule121),
    Own(122, Rule122),
    Own(150, Rule150),
    Own(151, Rule151),
    Own(153, Rule153),
    Own(154, Rule150),
    Own(200, Rule200),
    FlyOut(201, M50, ACCELERATE, 12, 0.1f),
    FlyOut(202, M200, ACCELERATE, 20, 2),
    BrakeAndFlyOut(251, 5, 0.5f, M80),
    FlyOut(254, M80),
    ShotMotionRow{351, RuleFlyOutWhenOld, BRAKE, 10, 0.2f, M80},
    ShotMotionRow{352, RuleFlyOutWhenOld, BRAKE, 8, 0.2f, M80},
    ShotMotionRow{353, RuleFlyOutWhenOld, BRAKE, 6, 0.2f, M80},
    Own(354, Rule354),
    Own(400, Rule400),
    ShotMotionRow{401, RuleTestThenFly, ACCELERATE, 4, 0.2f, M80},
    ShotMotionRow{402, RuleTestThenFly, ACCELERATE, 8, 0.5f, M80},
    Own(403, Rule403),
    Own(404, Rule403),
    Own(405, Rule405),
    FlyOut(410, M80),
    Own(411, Rule411),
    Own(412, Rule412),
    Own(413, Rule413),
    Own(420, Rule420),
    Own(421, Rule421),
    Own(422, Rule421),
    Own(430, Rule430),
    Own(431, Rule431),
    Own(432, Rule432),
    Own(433, Rule433),
    Own(434, Rule434),
    Own(435, Rule435),
    Own(440, Rule440),
    BrakeAndFlyOut(441, 12, 1, M60),
    BrakeAndFlyOut(442, 6, 2, M60),
};
constexpr auto ShotMotionTable = BuildIdTable<SHOT_TYPE_LIMIT>(ShotRowsByType(ShotMotionRows));

// Type 153 while younger than 50, every third frame: the ring test sees the
// bar's whole 800-pixel length again.
void MakeBarCrossable(ShotSlot& shot)
{
    if (shot.age >= 50 || shot.age % 3 != 0) return;
    shot.ringCrossed = 0;
    float v[2] = {-400, 0};
    RotateVector(v, shot.angle);
    shot.endX = shot.x + v[0];
    shot.endY = shot.y + v[1];
    shot.prevX = shot.x - v[0];
    shot.prevY = shot.y - v[1];
}

}  // namespace

// One walk in slot order. A child spawned into a later slot is updated in
// this walk, one in an earlier slot (or in the slot its parent freed) in
// the next. The rule works on a copy of the slot: a parent removed by its
// rule has freed its slot for its children, and what the rule still does
// must act on the parent, never on a child that took that slot.
void UpdateShots()
{
    for (int32_t slot = 0; slot < SHOT_COUNT; ++slot) {
        if (Shots[slot].active != 1) continue;
        if (Shots[slot].age < 0) {
            Shots[slot].age += 1;  // a delayed start only counts down
            continue;
        }
        ShotSlot shot = Shots[slot];
        shot.age += 1;  // the rules see the new age
        shot.prevX = shot.x;
        shot.prevY = shot.y;
        if (const ShotMotionRow* row = FindShotRow(ShotMotionTable, shot.type)) {
            row->rule(shot, slot, *row);
        }
        // The path end is kept for removed shots too.
        shot.endX = shot.x;
        shot.endY = shot.y;
        if (shot.type == 153) MakeBarCrossable(shot);
        if (shot.active == 0 && Shots[slot].active != 0) continue;  // a child holds the slot
        Shots[slot] = shot;
    }
}
