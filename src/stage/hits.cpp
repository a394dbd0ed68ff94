// Hit resolution and scoring: nine passes over the pools, each in slot
// order, with the impact reactions, deaths and defeat effects they call.
//
// Loop order is behaviour: it decides which shot is the first to hit and
// the order of every random draw the reactions make. The passes against
// stage enemies and the shooting down of enemy heavy shots ask a grid for
// the pairs that can touch (a conservative bound around each hit shape)
// and visit them in the plain loops' order; both ways stay here, the plain
// loops as the reference the tests compare the grid with.
//
// What the grid relies on: nothing that the hit pass calls moves or
// reshapes a projectile, a beam or an enemy part, or makes one live. The
// reactions only free slots and spawn effects, particles and popups, and
// DestroyEnemy only frees its slot; so lists taken at the start of a pass
// hold every pair the loops would reach, and the flags are read live.
#include "stage/hits.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "enemies/enemy_pool.h"
#include "enemies/sprites.h"
#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"

bool HitBroadPhase = true;

namespace {

constexpr int32_t COMBO_TIME = 120;
constexpr int32_t IMMUNE_HP = 20000;  // a stage enemy at or above this takes no damage
constexpr float SCORE_PER_DAMAGE = 0.002f;
constexpr float HYPER_PER_DAMAGE = 0.00033333333f;
constexpr float HYPER_CAP = 3.0f;
constexpr double KILL_BONUS_FACTOR = 4.0;
constexpr int32_t HALF_DAMAGE_BELOW = 3000;  // actor type 10 takes half damage under this
constexpr double KNOCK_BACK = 12.0;
constexpr double KNOCK_BACK_SPEED_CAP = 14.0;
constexpr int32_t HIT_INVULNERABILITY = -50;
constexpr int32_t DEATH_INVULNERABILITY = 10000;
constexpr float GUARD_HEAT = 0.03f;
constexpr float GUARD_HEAT_OPTION_2 = 0.02f;  // taken off again with option 2
constexpr float RING_CHORD_HALF = 80.0f;      // times the ring's scale
constexpr float RING_HYPER = 0.02f;
constexpr float RING_HYPER_OPTION_3 = 0.01f;  // more for energy shots with option 3

constexpr int32_t PARTICLE_SPARK = 0;
constexpr int32_t SE_SHOT_DOWN = SE_GUN12;
constexpr int32_t SE_RING_CROSSED = SE_POWER36;

// --- Numbers ------------------------------------------------------------------

int32_t Saturate(int64_t value)
{
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Truncation toward zero held to the i32 range; NaN gives 0. Only such a
// value reaches a float-to-integer conversion.
int64_t TruncateSaturated(double value)
{
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    if (t >= 2147483647.0) return INT32_MAX;
    if (t <= -2147483648.0) return INT32_MIN;
    return static_cast<int64_t>(t);
}

void AddScore(int64_t points)
{
    Score = Saturate(static_cast<int64_t>(Score) + points);
}

void AddHyper(double amount)
{
    PlayerStateData& p = PlayerState;
    p.hyper = static_cast<float>(static_cast<double>(p.hyper) + amount);
    if (p.hyper > HYPER_CAP) p.hyper = HYPER_CAP;
}

// A damaging hit of the heroine's side: the combo sums while it runs and
// starts over with this hit when it has run out.
void CountComboHit(int32_t damage)
{
    ComboDamage = ComboTimer > 0 ? Saturate(static_cast<int64_t>(ComboDamage) + damage) : damage;
    if (ComboDamage > MaxCombo) MaxCombo = ComboDamage;
    ComboTimer = COMBO_TIME;
}

// Shooting down an enemy heavy shot keeps a running combo alive but starts
// none; so does a ring crossing.
void KeepComboAlive()
{
    if (ComboTimer > 0) ComboTimer = COMBO_TIME;
}

// --- Bookkeeping --------------------------------------------------------------

// A hit of owner `owner` for `damage` on stage enemy `slot`, after the
// projectile's reaction.
void HitEnemy(int32_t slot, int32_t owner, int32_t damage)
{
    EnemySlot& enemy = Enemies[slot];
    // The body lookup that admitted the part has checked the record index.
    const StageRecord& record = StageTable.records[enemy.type];
    if (enemy.hp < IMMUNE_HP) {
        enemy.hp = Saturate(static_cast<int64_t>(enemy.hp) - damage);
        if (owner == OWNER_HEROINE) {
            AddScore(TruncateSaturated(static_cast<double>(record.score) * damage * SCORE_PER_DAMAGE));
            AddHyper(damage * static_cast<double>(HYPER_PER_DAMAGE));
            // KEPT: a hit of 0 (the blade's off frames) still renews the combo.
            CountComboHit(damage);
        }
    }
    if (enemy.hp > 0) return;
    DestroyEnemy(slot);
    if (owner == OWNER_HEROINE) {
        KillCount += 1;
        // The bonus reads the combo this very hit has just updated.
        const int64_t bonus = TruncateSaturated(std::sqrt(static_cast<double>(ComboDamage)) * KILL_BONUS_FACTOR);
        AddScore(static_cast<int64_t>(record.score) + bonus);
    }
}

// A damaging hit of the heroine's side (any owner below 0) on an actor of
// hit mode 1. Type 10 loses half while low, but the score and the combo
// count the full damage.
void HitActor(int32_t slot, int32_t damage)
{
    ActorSlot& actor = Actors[slot];
    int64_t loss = damage;
    if (actor.type == ACTOR_TILIA && actor.hp < HALF_DAMAGE_BELOW) loss = loss / 2;
    actor.hp = Saturate(static_cast<int64_t>(actor.hp) - loss);
    AddScore(2 * static_cast<int64_t>(damage));
    AddHyper(damage * static_cast<double>(HYPER_PER_DAMAGE));
    CountComboHit(damage);
    if (actor.hp > 0) return;
    actor.hp = 0;
    actor.active = 0;
    SpawnActorDefeatEffects(slot);
}

// The heroine is hit by a projectile flying at `angle` for `damage`: she is
// knocked back, the heat adds its share, a running combo breaks.
void HitHeroine(float angle, int32_t damage)
{
    PlayerStateData& p = PlayerState;
    double polar[2] = {p.moveAngle, p.speed};
    PolarAdd(polar, angle, KNOCK_BACK);
    p.moveAngle = polar[0];
    p.speed = polar[1];
    if (p.speed > KNOCK_BACK_SPEED_CAP) p.speed = KNOCK_BACK_SPEED_CAP;
    p.invulnerability = HIT_INVULNERABILITY;
    SpawnPopup(POPUP_HIT, 0, p.x, p.y);
    // KEPT: the heat has no cap here; the sum is formed wide and held to
    // the i32 range.
    const int64_t loss = static_cast<int64_t>(damage) + TruncateSaturated(damage * static_cast<double>(p.heat));
    p.hp = Saturate(static_cast<int64_t>(p.hp) - loss);
    SlowMotion = 0;
    if (ComboTimer > 0) ComboTimer = 0;
    p.stateTimer = 0;
    if (p.hp > 0) {
        p.state = PLAYER_STUN;
        return;
    }
    p.hp = 0;
    p.state = PLAYER_DYING;
    p.invulnerability = DEATH_INVULNERABILITY;
}

// --- Shapes and bounds ----------------------------------------------------------

bool Touches(float ax, float ay, const HitShape& a, float angleA, float bx, float by, const HitShape& b, float angleB)
{
    const float pa[2] = {ax, ay};
    const float pb[2] = {bx, by};
    return HitTestShapes(pa, pb, a, b, angleA, angleB);
}

// A box around everything a hit shape at (x, y) can touch, whatever its
// angle: the shape's reach plus a slack well above the rounding of the
// turned corners. Not finite: the box says nothing and every pair with it
// is tested.
struct Bounds {
    double minX, minY, maxX, maxY;
    bool finite;
    bool never;  // neither a circle nor a box: touches nothing
};

Bounds BoundsOf(float x, float y, const HitShape& shape)
{
    Bounds b{};
    const bool circle = shape.radius > 0;
    const bool box = shape.halfWidth > 0;
    if (!circle && !box) {
        b.never = true;
        return b;
    }
    double reach = circle ? static_cast<double>(shape.radius) : 0.0;
    if (box) {
        const double w = shape.halfWidth;
        const double h = shape.halfHeight;
        reach = std::max(reach, std::sqrt(w * w + h * h));
    }
    const double slack =
        0.5 + 1e-5 * (std::max(std::fabs(static_cast<double>(x)), std::fabs(static_cast<double>(y))) + reach);
    b.minX = x - reach - slack;
    b.maxX = x + reach + slack;
    b.minY = y - reach - slack;
    b.maxY = y + reach + slack;
    b.finite = std::isfinite(b.minX) && std::isfinite(b.maxX) && std::isfinite(b.minY) && std::isfinite(b.maxY);
    return b;
}

bool MayTouch(const Bounds& a, const Bounds& b)
{
    if (a.never || b.never) return false;
    if (!a.finite || !b.finite) return true;
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

// A hit shape where it stands, with the turn of its box worked out once,
// when a close test first needs it.
struct Placed {
    double x;
    double y;
    HitShape shape;
    double angle;
    double c;  // cos and sin of the angle, once turned
    double s;
    bool turned;
};

Placed PlacedAt(float x, float y, const HitShape& shape, float angle)
{
    return Placed{x, y, shape, angle, 0, 0, false};
}

void Turn(Placed& p)
{
    if (p.turned) return;
    p.c = std::cos(p.angle);
    p.s = std::sin(p.angle);
    p.turned = true;
}

// The margin a close test leaves: far above the rounding of the turned
// corners that HitTestShapes works with.
double CloseSlack(const Placed& a, const Placed& b)
{
    auto size = [](const Placed& p) {
        return std::fabs(p.x) + std::fabs(p.y) + std::fabs(static_cast<double>(p.shape.halfWidth)) +
               std::fabs(static_cast<double>(p.shape.halfHeight)) + std::fabs(static_cast<double>(p.shape.radius));
    };
    return 1e-3 + 1e-6 * (size(a) + size(b));
}

// Half the extent of a placed box along the unit axis u.
double BoxExtent(const Placed& p, double ux, double uy)
{
    return p.shape.halfWidth * std::fabs(ux * p.c + uy * p.s) +
           std::fabs(static_cast<double>(p.shape.halfHeight)) * std::fabs(uy * p.c - ux * p.s);
}

// Separated along one of the four edge directions, by more than the slack.
bool BoxesApart(Placed& a, Placed& b, double dx, double dy, double slack)
{
    Turn(a);
    Turn(b);
    const double axes[4][2] = {{a.c, a.s}, {-a.s, a.c}, {b.c, b.s}, {-b.s, b.c}};
    for (const auto& u : axes) {
        const double gap = std::fabs(dx * u[0] + dy * u[1]);
        if (gap > BoxExtent(a, u[0], u[1]) + BoxExtent(b, u[0], u[1]) + slack) return true;
    }
    return false;
}

// The circle's centre, in the box's own frame, lies beyond the box grown
// by the radius.
bool CircleOffBox(const Placed& circle, Placed& box, double slack)
{
    Turn(box);
    const double dx = circle.x - box.x;
    const double dy = circle.y - box.y;
    const double r = circle.shape.radius;
    const double along = dx * box.c + dy * box.s;
    const double across = dy * box.c - dx * box.s;
    return std::fabs(along) > box.shape.halfWidth + r + slack ||
           std::fabs(across) > std::fabs(static_cast<double>(box.shape.halfHeight)) + r + slack;
}

// False only where HitTestShapes(a, b) is false for sure: it takes the
// same turn through the kinds of the two shapes. Not finite values never
// reject.
bool MayTouchClosely(Placed& a, Placed& b)
{
    const HitShape& sa = a.shape;
    const HitShape& sb = b.shape;
    const double slack = CloseSlack(a, b);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    if (sa.radius > 0 && sb.radius > 0) {
        const double reach = static_cast<double>(sa.radius) + sb.radius + slack;
        if (std::fabs(dx) <= reach && std::fabs(dy) <= reach) return true;
    }
    if (sa.halfWidth > 0 && sb.halfWidth > 0) return !BoxesApart(a, b, dx, dy, slack);
    if (sa.radius > 0 && sb.halfWidth > 0) return !CircleOffBox(a, b, slack);
    if (sb.radius > 0 && sa.halfWidth > 0) return !CircleOffBox(b, a, slack);
    return false;
}

// A uniform grid of items (each with its bounds) over the field and well
// around it; items beyond it fall into the border cells. An item over too
// many cells, or without finite bounds, is a candidate of every query.
constexpr double GRID_ORIGIN = -512;
constexpr double GRID_CELL = 32;
constexpr int32_t GRID_COLUMNS = 52;
constexpr int32_t GRID_ROWS = 47;
constexpr int32_t GRID_CELLS = GRID_COLUMNS * GRID_ROWS;
constexpr int32_t GRID_CELLS_PER_ITEM = 16;

int32_t CellOf(double v, int32_t count)
{
    const double c = std::floor((v - GRID_ORIGIN) / GRID_CELL);
    if (c < 0) return 0;
    if (c >= count - 1) return count - 1;
    return static_cast<int32_t>(c);
}

template <int32_t CAPACITY>
struct HitGrid {
    int32_t count = 0;
    Bounds bounds[CAPACITY];
    int32_t cellStart[GRID_CELLS + 1];
    int32_t entries[CAPACITY * GRID_CELLS_PER_ITEM];
    int32_t everywhere[CAPACITY];
    int32_t everywhereCount = 0;
    // The candidates of a query, one bit per item: read out in item order,
    // they need no sort, and an item met in several cells counts once.
    static constexpr int32_t MARK_WORDS = (CAPACITY + 63) / 64;
    uint64_t marks[MARK_WORDS];

    void Clear() { count = 0; }
    void Add(const Bounds& b)
    {
        if (count < CAPACITY) bounds[count++] = b;
    }

    struct Span {
        int32_t x0, x1, y0, y1;
    };
    static Span SpanOf(const Bounds& b)
    {
        return Span{CellOf(b.minX, GRID_COLUMNS), CellOf(b.maxX, GRID_COLUMNS), CellOf(b.minY, GRID_ROWS),
                    CellOf(b.maxY, GRID_ROWS)};
    }
    static bool Wide(const Span& s) { return (s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1) > GRID_CELLS_PER_ITEM; }

    // Files the items into their cells in item order, so that every cell
    // lists its items in ascending order.
    void Build()
    {
        std::fill(cellStart, cellStart + GRID_CELLS + 1, 0);
        everywhereCount = 0;
        for (int32_t i = 0; i < count; ++i) {
            const Bounds& b = bounds[i];
            if (b.never) continue;
            if (!b.finite) {
                everywhere[everywhereCount++] = i;
                continue;
            }
            const Span s = SpanOf(b);
            if (Wide(s)) {
                everywhere[everywhereCount++] = i;
                continue;
            }
            for (int32_t y = s.y0; y <= s.y1; ++y) {
                for (int32_t x = s.x0; x <= s.x1; ++x) cellStart[y * GRID_COLUMNS + x + 1] += 1;
            }
        }
        for (int32_t c = 0; c < GRID_CELLS; ++c) cellStart[c + 1] += cellStart[c];
        int32_t fill[GRID_CELLS];
        std::copy(cellStart, cellStart + GRID_CELLS, fill);
        for (int32_t i = 0; i < count; ++i) {
            const Bounds& b = bounds[i];
            if (b.never || !b.finite) continue;
            const Span s = SpanOf(b);
            if (Wide(s)) continue;
            for (int32_t y = s.y0; y <= s.y1; ++y) {
                for (int32_t x = s.x0; x <= s.x1; ++x) entries[fill[y * GRID_COLUMNS + x]++] = i;
            }
        }
    }

    void Take(int32_t i, const Bounds& q)
    {
        if (MayTouch(bounds[i], q)) marks[i >> 6] |= uint64_t{1} << (i & 63);
    }

    // The items that may touch bounds q, in ascending order.
    int32_t Query(const Bounds& q, int32_t* out)
    {
        if (q.never) return 0;
        const int32_t words = (count + 63) / 64;
        std::fill(marks, marks + words, uint64_t{0});
        if (!q.finite) {
            for (int32_t i = 0; i < count; ++i) Take(i, q);
        } else {
            for (int32_t k = 0; k < everywhereCount; ++k) Take(everywhere[k], q);
            const Span s = SpanOf(q);
            for (int32_t y = s.y0; y <= s.y1; ++y) {
                for (int32_t x = s.x0; x <= s.x1; ++x) {
                    const int32_t c = y * GRID_COLUMNS + x;
                    for (int32_t e = cellStart[c]; e < cellStart[c + 1]; ++e) Take(entries[e], q);
                }
            }
        }
        int32_t n = 0;
        for (int32_t w = 0; w < words; ++w) {
            for (uint64_t bits = marks[w]; bits != 0; bits &= bits - 1) out[n++] = 64 * w + std::countr_zero(bits);
        }
        return n;
    }
};

// --- The lists a frame's passes share ---------------------------------------------

// A hittable part of a live stage enemy, in (enemy, part) order.
struct HitPart {
    int16_t enemy;
    int16_t part;
    uint8_t solid;  // beams pass through solid parts
    Placed placed;
};

constexpr int32_t HIT_PART_CAPACITY = ENEMY_COUNT * ENEMY_PART_COUNT;

HitGrid<HIT_PART_CAPACITY> PartGrid;
HitPart HitParts[HIT_PART_CAPACITY];
HitGrid<SHOT_COUNT> HeroineShotGrid;  // items are slot indices of Shots
int32_t HeroineShotSlots[SHOT_COUNT];
Placed HeroineShotsPlaced[SHOT_COUNT];
HitGrid<HEAVY_SHOT_COUNT> HeroineHeavyGrid;
int32_t HeroineHeavySlots[HEAVY_SHOT_COUNT];
Placed HeroineHeavyPlaced[HEAVY_SHOT_COUNT];
HitGrid<BEAM_COUNT> HeroineBeamGrid;
int32_t HeroineBeamSlots[BEAM_COUNT];
Placed HeroineBeamsPlaced[BEAM_COUNT];
int32_t Candidates[HIT_PART_CAPACITY];

template <class Slot>
bool InPlay(const Slot& shot)
{
    return shot.active == 1 && shot.age >= 0;
}

template <class Slot>
bool HeroineSide(const Slot& shot)
{
    return shot.owner < 0;
}

// The parts of the enemies live now; a part exists when its sprite is in
// the table, and is hit when its body marks it hittable.
void ListHitParts()
{
    PartGrid.Clear();
    int32_t n = 0;
    for (int32_t e = 0; e < ENEMY_COUNT; ++e) {
        const EnemySlot& enemy = Enemies[e];
        if (enemy.state != ENEMY_STATE_ACTIVE) continue;
        const BodyDef* body = GetEnemyBody(enemy);
        if (body == nullptr) continue;
        for (int32_t k = 0; k < ENEMY_PART_COUNT; ++k) {
            const SpriteDef* sprite = GetEnemyPartSprite(enemy, k);
            if (sprite == nullptr || body->hittable[k] != 1) continue;
            HitParts[n] = HitPart{static_cast<int16_t>(e), static_cast<int16_t>(k),
                                  static_cast<uint8_t>(sprite->solidType != SOLID_NONE),
                                  PlacedAt(enemy.partX[k], enemy.partY[k], sprite->hitShape, enemy.partAngle[k])};
            PartGrid.Add(BoundsOf(enemy.partX[k], enemy.partY[k], sprite->hitShape));
            n += 1;
        }
    }
    PartGrid.Build();
}

template <class Slot, int32_t CAPACITY>
void ListHeroineShots(const Slot* pool, int32_t poolSize, HitGrid<CAPACITY>& grid, int32_t* slots, Placed* placed)
{
    grid.Clear();
    for (int32_t i = 0; i < poolSize; ++i) {
        const Slot& shot = pool[i];
        if (!InPlay(shot) || !HeroineSide(shot)) continue;
        slots[grid.count] = i;
        placed[grid.count] = PlacedAt(shot.x, shot.y, shot.hitShape, shot.angle);
        grid.Add(BoundsOf(shot.x, shot.y, shot.hitShape));
    }
    grid.Build();
}

void ListHeroineBeams()
{
    HeroineBeamGrid.Clear();
    for (int32_t i = 0; i < BEAM_COUNT; ++i) {
        const BeamSlot& beam = Beams[i];
        if (beam.active != 1 || beam.owner >= 0) continue;
        HeroineBeamSlots[HeroineBeamGrid.count] = i;
        HeroineBeamsPlaced[HeroineBeamGrid.count] = PlacedAt(beam.x, beam.y, beam.hitShape, beam.angle);
        HeroineBeamGrid.Add(BoundsOf(beam.x, beam.y, beam.hitShape));
    }
    HeroineBeamGrid.Build();
}

// --- Pass 1: enemy heavy shots shot down -----------------------------------------------

void DestroyShotDown(HeavyShotSlot& target)
{
    target.active = 0;
    SpawnEffect(EFFECT_SHOT_DOWN_BLAST, target.x, target.y, 0.0f, 0);
}

bool ShotHitsBody(const ShotSlot& s, const HeavyShotSlot& h)
{
    return Touches(s.x, s.y, s.hitShape, s.angle, h.x, h.y, h.body, h.angle);
}

// The first of the heroine's energy shots on the body: it is never used up
// by a kill and flies on.
void ShootDownByShot(HeavyShotSlot& target)
{
    auto hit = [&](int32_t i) {
        ShotSlot& s = Shots[i];
        target.hp = Saturate(static_cast<int64_t>(target.hp) - s.damage);
        if (target.hp <= 0) {
            DestroyShotDown(target);
            PlaySE(SE_SHOT_DOWN);
            if (s.owner == OWNER_HEROINE) KeepComboAlive();
        } else {
            ShotImpact(i);
        }
    };
    if (!HitBroadPhase) {
        for (int32_t i = 0; i < SHOT_COUNT; ++i) {
            const ShotSlot& s = Shots[i];
            if (InPlay(s) && HeroineSide(s) && ShotHitsBody(s, target)) return hit(i);
        }
        return;
    }
    Placed body = PlacedAt(target.x, target.y, target.body, target.angle);
    const int32_t n = HeroineShotGrid.Query(BoundsOf(target.x, target.y, target.body), Candidates);
    for (int32_t c = 0; c < n; ++c) {
        const int32_t i = HeroineShotSlots[Candidates[c]];
        const ShotSlot& s = Shots[i];
        if (InPlay(s) && MayTouchClosely(HeroineShotsPlaced[Candidates[c]], body) && ShotHitsBody(s, target)) {
            return hit(i);
        }
    }
}

bool HeavyHitsBody(const HeavyShotSlot& p, const HeavyShotSlot& h)
{
    return Touches(p.x, p.y, p.hitShape, p.angle, h.x, h.y, h.body, h.angle);
}

// The first of the heroine's heavy shots on the body: it is always used up.
void ShootDownByHeavyShot(HeavyShotSlot& target)
{
    auto hit = [&](int32_t i) {
        HeavyShotSlot& p = HeavyShots[i];
        target.hp = Saturate(static_cast<int64_t>(target.hp) - p.damage);
        HeavyShotImpact(i);
        p.active = 0;
        if (target.hp > 0) return;
        DestroyShotDown(target);
        // KEPT: a kill plays the shot's reaction a second time.
        HeavyShotImpact(i);
        if (p.owner == OWNER_HEROINE) KeepComboAlive();
    };
    if (!HitBroadPhase) {
        for (int32_t i = 0; i < HEAVY_SHOT_COUNT; ++i) {
            const HeavyShotSlot& p = HeavyShots[i];
            if (InPlay(p) && HeroineSide(p) && HeavyHitsBody(p, target)) return hit(i);
        }
        return;
    }
    Placed body = PlacedAt(target.x, target.y, target.body, target.angle);
    const int32_t n = HeroineHeavyGrid.Query(BoundsOf(target.x, target.y, target.body), Candidates);
    for (int32_t c = 0; c < n; ++c) {
        const int32_t i = HeroineHeavySlots[Candidates[c]];
        const HeavyShotSlot& p = HeavyShots[i];
        if (InPlay(p) && MayTouchClosely(HeroineHeavyPlaced[Candidates[c]], body) && HeavyHitsBody(p, target)) {
            return hit(i);
        }
    }
}

// Every beam of the heroine's side on the body while it lasts; overlapping
// trap fields count once.
void ShootDownByBeams(HeavyShotSlot& target)
{
    bool fieldHit = false;
    Placed body = PlacedAt(target.x, target.y, target.body, target.angle);
    auto test = [&](int32_t b, Placed* beamAt) {
        const BeamSlot& beam = Beams[b];
        if (beam.kind == BEAM_TRAP_FIELD && fieldHit) return;
        if (beamAt != nullptr && !MayTouchClosely(*beamAt, body)) return;
        if (!Touches(beam.x, beam.y, beam.hitShape, beam.angle, target.x, target.y, target.body, target.angle)) return;
        if (beam.kind == BEAM_TRAP_FIELD) fieldHit = true;
        target.hp = Saturate(static_cast<int64_t>(target.hp) - beam.damage);
        if (target.hp > 0) return;
        DestroyShotDown(target);
        if (beam.owner == OWNER_HEROINE) KeepComboAlive();
    };
    if (!HitBroadPhase) {
        for (int32_t b = 0; b < BEAM_COUNT && target.active == 1; ++b) {
            if (Beams[b].active == 1 && Beams[b].owner < 0) test(b, nullptr);
        }
        return;
    }
    const int32_t n = HeroineBeamGrid.Query(BoundsOf(target.x, target.y, target.body), Candidates);
    for (int32_t c = 0; c < n && target.active == 1; ++c) {
        test(HeroineBeamSlots[Candidates[c]], &HeroineBeamsPlaced[Candidates[c]]);
    }
}

void ResolveShootDowns()
{
    if (HitBroadPhase) {
        ListHeroineShots(Shots, SHOT_COUNT, HeroineShotGrid, HeroineShotSlots, HeroineShotsPlaced);
        ListHeroineShots(HeavyShots, HEAVY_SHOT_COUNT, HeroineHeavyGrid, HeroineHeavySlots, HeroineHeavyPlaced);
        ListHeroineBeams();
    }
    for (HeavyShotSlot& target : HeavyShots) {
        if (!InPlay(target) || target.owner < 0) continue;
        ShootDownByShot(target);
        if (target.active == 1) ShootDownByHeavyShot(target);
        if (target.active == 1) ShootDownByBeams(target);
    }
}

// --- Passes 2 to 4: the heroine's side against stage enemies ---------------------------

template <class Slot>
bool HitsPart(const Slot& shot, const EnemySlot& enemy, int32_t k, const SpriteDef& sprite)
{
    return Touches(shot.x, shot.y, shot.hitShape, shot.angle, enemy.partX[k], enemy.partY[k], sprite.hitShape,
                   enemy.partAngle[k]);
}

// The reaction first, then the damage as the reaction left it.
template <class Slot>
void ShotHitsEnemy(Slot* pool, int32_t i, int32_t enemy, void (*impact)(int32_t))
{
    impact(i);
    HitEnemy(enemy, pool[i].owner, pool[i].damage);
}

// One of the heroine's projectiles against every part of every live
// enemy, while it lasts; a piercing one kills an enemy once.
template <class Slot>
void ResolveShotOnEnemies(Slot* pool, int32_t i, void (*impact)(int32_t))
{
    Slot& shot = pool[i];
    if (!HitBroadPhase) {
        for (int32_t e = 0; e < ENEMY_COUNT && shot.active == 1; ++e) {
            const EnemySlot& enemy = Enemies[e];
            if (enemy.state != ENEMY_STATE_ACTIVE) continue;
            const BodyDef* body = GetEnemyBody(enemy);
            if (body == nullptr) continue;
            for (int32_t k = 0; k < ENEMY_PART_COUNT; ++k) {
                if (shot.active != 1 || enemy.state != ENEMY_STATE_ACTIVE) break;
                const SpriteDef* sprite = GetEnemyPartSprite(enemy, k);
                if (sprite == nullptr || body->hittable[k] != 1) continue;
                if (HitsPart(shot, enemy, k, *sprite)) ShotHitsEnemy(pool, i, e, impact);
            }
        }
        return;
    }
    Placed shotAt = PlacedAt(shot.x, shot.y, shot.hitShape, shot.angle);
    const int32_t n = PartGrid.Query(BoundsOf(shot.x, shot.y, shot.hitShape), Candidates);
    for (int32_t c = 0; c < n && shot.active == 1; ++c) {
        HitPart& part = HitParts[Candidates[c]];
        const EnemySlot& enemy = Enemies[part.enemy];
        if (enemy.state != ENEMY_STATE_ACTIVE || !MayTouchClosely(shotAt, part.placed)) continue;
        if (HitsPart(shot, enemy, part.part, *GetEnemyPartSprite(enemy, part.part))) {
            ShotHitsEnemy(pool, i, part.enemy, impact);
        }
    }
}

template <class Slot>
void ResolveShotsOnEnemies(Slot* pool, int32_t poolSize, void (*impact)(int32_t))
{
    for (int32_t i = 0; i < poolSize; ++i) {
        if (InPlay(pool[i]) && HeroineSide(pool[i])) ResolveShotOnEnemies(pool, i, impact);
    }
}

// Beams hurt non-solid parts on every frame of contact and are never used
// up; overlapping trap fields count once per part.
void ResolveBeamOnPart(int32_t e, int32_t k, int32_t b, bool& fieldHit, Placed* beamAt = nullptr,
                       Placed* partAt = nullptr)
{
    const BeamSlot& beam = Beams[b];
    if (beam.kind == BEAM_TRAP_FIELD && fieldHit) return;
    if (beamAt != nullptr && !MayTouchClosely(*beamAt, *partAt)) return;
    const EnemySlot& enemy = Enemies[e];
    if (!HitsPart(beam, enemy, k, *GetEnemyPartSprite(enemy, k))) return;
    if (beam.kind == BEAM_TRAP_FIELD) fieldHit = true;
    BeamImpact(b);
    HitEnemy(e, beam.owner, beam.damage);
}

// Pass 4's pairs through the grid: found beam by beam, then put in the
// loops' order, part by part and within a part by beam, by a stable
// counting sort on the part.
struct PartBeam {
    int32_t part;
    int32_t beam;  // slot index
};
PartBeam BeamMajorPairs[HIT_PART_CAPACITY * BEAM_COUNT];
PartBeam PartBeamPairs[HIT_PART_CAPACITY * BEAM_COUNT];
int32_t PairsOfPart[HIT_PART_CAPACITY + 1];

void ResolveBeamsOnEnemies()
{
    if (!HitBroadPhase) {
        for (int32_t e = 0; e < ENEMY_COUNT; ++e) {
            const EnemySlot& enemy = Enemies[e];
            if (enemy.state != ENEMY_STATE_ACTIVE) continue;
            const BodyDef* body = GetEnemyBody(enemy);
            if (body == nullptr) continue;
            for (int32_t k = 0; k < ENEMY_PART_COUNT; ++k) {
                const SpriteDef* sprite = GetEnemyPartSprite(enemy, k);
                if (sprite == nullptr || body->hittable[k] != 1 || sprite->solidType != SOLID_NONE) continue;
                bool fieldHit = false;
                for (int32_t b = 0; b < BEAM_COUNT && enemy.state == ENEMY_STATE_ACTIVE; ++b) {
                    if (Beams[b].active == 1 && Beams[b].owner < 0) ResolveBeamOnPart(e, k, b, fieldHit);
                }
            }
        }
        return;
    }
    int32_t pairs = 0;
    Placed beamsAt[BEAM_COUNT];
    for (int32_t b = 0; b < BEAM_COUNT; ++b) {
        const BeamSlot& beam = Beams[b];
        if (beam.active != 1 || beam.owner >= 0) continue;
        beamsAt[b] = PlacedAt(beam.x, beam.y, beam.hitShape, beam.angle);
        const int32_t n = PartGrid.Query(BoundsOf(beam.x, beam.y, beam.hitShape), Candidates);
        for (int32_t c = 0; c < n; ++c) {
            if (!HitParts[Candidates[c]].solid) BeamMajorPairs[pairs++] = PartBeam{Candidates[c], b};
        }
    }
    const int32_t parts = PartGrid.count;
    std::fill(PairsOfPart, PairsOfPart + parts + 1, 0);
    for (int32_t p = 0; p < pairs; ++p) PairsOfPart[BeamMajorPairs[p].part + 1] += 1;
    for (int32_t k = 0; k < parts; ++k) PairsOfPart[k + 1] += PairsOfPart[k];
    for (int32_t p = 0; p < pairs; ++p) PartBeamPairs[PairsOfPart[BeamMajorPairs[p].part]++] = BeamMajorPairs[p];
    int32_t lastPart = -1;
    bool fieldHit = false;
    for (int32_t p = 0; p < pairs; ++p) {
        const PartBeam& pair = PartBeamPairs[p];
        if (pair.part != lastPart) {
            lastPart = pair.part;
            fieldHit = false;
        }
        HitPart& part = HitParts[pair.part];
        if (Enemies[part.enemy].state != ENEMY_STATE_ACTIVE) continue;
        ResolveBeamOnPart(part.enemy, part.part, pair.beam, fieldHit, &beamsAt[pair.beam], &part.placed);
    }
}

// --- Passes 5 to 7: the heroine's side against actors -----------------------------------

bool Hittable(const ActorSlot& actor)
{
    return actor.active == 1 && actor.hitMode > 0;
}

// The actors where they stand, for the close tests of passes 5 to 7;
// taken when a pass starts (the hit pass moves no actor).
Placed ActorsPlaced[ACTOR_COUNT];
Bounds ActorBounds[ACTOR_COUNT];

void PlaceActors()
{
    for (int32_t a = 0; a < ACTOR_COUNT; ++a) {
        const ActorSlot& actor = Actors[a];
        ActorsPlaced[a] = PlacedAt(actor.x, actor.y, actor.hitShape, actor.facing);
        ActorBounds[a] = BoundsOf(actor.x, actor.y, actor.hitShape);
    }
}

// The grid's way: a pair that cannot touch is passed by before the test.
bool MayTouchActor(Placed& at, const Bounds& bounds, int32_t a)
{
    return !HitBroadPhase || (MayTouch(bounds, ActorBounds[a]) && MayTouchClosely(at, ActorsPlaced[a]));
}

// Actors of hit mode 1 are damaged; 2 or more stop shots without damage.
template <class Slot>
void ResolveShotsOnActors(Slot* pool, int32_t poolSize, void (*impact)(int32_t), void (*blocked)(int32_t))
{
    for (int32_t i = 0; i < poolSize; ++i) {
        Slot& shot = pool[i];
        if (!InPlay(shot) || !HeroineSide(shot)) continue;
        Placed at = PlacedAt(shot.x, shot.y, shot.hitShape, shot.angle);
        const Bounds bounds = BoundsOf(shot.x, shot.y, shot.hitShape);
        for (int32_t a = 0; a < ACTOR_COUNT && shot.active == 1; ++a) {
            const ActorSlot& actor = Actors[a];
            if (!Hittable(actor) || !MayTouchActor(at, bounds, a)) continue;
            if (!Touches(shot.x, shot.y, shot.hitShape, shot.angle, actor.x, actor.y, actor.hitShape, actor.facing)) {
                continue;
            }
            if (actor.hitMode == 1) {
                impact(i);
                HitActor(a, shot.damage);
            } else {
                blocked(i);
            }
        }
    }
}

// Beams pass through blocking actors; a trap field counts once per actor,
// whatever its hit mode.
void ResolveBeamsOnActors()
{
    for (int32_t a = 0; a < ACTOR_COUNT; ++a) {
        if (!Hittable(Actors[a])) continue;
        bool fieldHit = false;
        for (int32_t b = 0; b < BEAM_COUNT && Actors[a].active == 1; ++b) {
            const BeamSlot& beam = Beams[b];
            const ActorSlot& actor = Actors[a];
            if (beam.active != 1 || beam.owner >= 0) continue;
            if (beam.kind == BEAM_TRAP_FIELD && fieldHit) continue;
            Placed at = PlacedAt(beam.x, beam.y, beam.hitShape, beam.angle);
            if (!MayTouchActor(at, BoundsOf(beam.x, beam.y, beam.hitShape), a)) continue;
            if (!Touches(beam.x, beam.y, beam.hitShape, beam.angle, actor.x, actor.y, actor.hitShape, actor.facing)) {
                continue;
            }
            if (beam.kind == BEAM_TRAP_FIELD) fieldHit = true;
            if (actor.hitMode == 1) {
                BeamImpact(b);
                HitActor(a, beam.damage);
            }
        }
    }
}

// --- Pass 8: the enemy side against the heroine ----------------------------------------

HitShape HeroineShape()
{
    switch (PlayerState.state) {
        case PLAYER_DASH: return HitShape{10, 2, 0};  // 20 x 4 along her aim
        case PLAYER_EXIT_RIGHT: return HitShape{0, 0, 0};
        default: return HitShape{0, 0, 6};
    }
}

// The dash guards energy shots; so do the sword's dash swing and its first
// nine frames.
bool GuardsShots()
{
    const PlayerStateData& p = PlayerState;
    return p.state == PLAYER_DASH || p.state == PLAYER_SWORD_ALT || (p.state == PLAYER_SWORD && p.stateTimer <= 9);
}

// A guarded frame: sparks every fourth frame and heat.
void Guard()
{
    PlayerStateData& p = PlayerState;
    if (p.frameCounter % 4 == 0) {
        SpawnParticles(PARTICLE_SPARK, 4, p.x, p.y, static_cast<float>(static_cast<double>(p.aim) + PI_F));
    }
    // KEPT: the guard's heat has no cap.
    p.heat = static_cast<float>(static_cast<double>(p.heat) + GUARD_HEAT);
    if (p.option == 2) p.heat = static_cast<float>(static_cast<double>(p.heat) - GUARD_HEAT_OPTION_2);
}

// The first hit that lands ends the pass: heavy shots, then energy shots,
// then beams, lower slots first. A guarded touch is no hit.
void ResolveHitsOnHeroine()
{
    const PlayerStateData& p = PlayerState;
    if (p.active != 1 || p.invulnerability != 0) return;
    const HitShape shape = HeroineShape();
    Placed heroine = PlacedAt(p.x, p.y, shape, p.aim);
    const Bounds heroineBounds = BoundsOf(p.x, p.y, shape);
    auto touches = [&](float x, float y, const HitShape& s, float angle) {
        if (HitBroadPhase) {
            if (!MayTouch(BoundsOf(x, y, s), heroineBounds)) return false;
            Placed at = PlacedAt(x, y, s, angle);
            if (!MayTouchClosely(at, heroine)) return false;
        }
        return Touches(x, y, s, angle, p.x, p.y, shape, p.aim);
    };
    for (int32_t i = 0; i < HEAVY_SHOT_COUNT; ++i) {
        const HeavyShotSlot& h = HeavyShots[i];
        if (!InPlay(h) || h.owner == OWNER_HEROINE || !touches(h.x, h.y, h.hitShape, h.angle)) continue;
        HeavyShotImpact(i);
        HitHeroine(h.angle, h.damage);
        return;
    }
    for (int32_t i = 0; i < SHOT_COUNT; ++i) {
        const ShotSlot& s = Shots[i];
        if (!InPlay(s) || s.owner == OWNER_HEROINE || !touches(s.x, s.y, s.hitShape, s.angle)) continue;
        if (GuardsShots()) {
            // The shot is left alone: it is guarded again on every frame
            // that it still overlaps.
            Guard();
            continue;
        }
        ShotImpact(i);
        HitHeroine(s.angle, s.damage);
        return;
    }
    for (int32_t b = 0; b < BEAM_COUNT; ++b) {
        const BeamSlot& beam = Beams[b];
        if (beam.active != 1 || beam.owner == OWNER_HEROINE || !touches(beam.x, beam.y, beam.hitShape, beam.angle)) {
            continue;
        }
        if (p.state == PLAYER_DASH && beam.guardable == 1) {
            Guard();
            continue;
        }
        BeamImpact(b);
        HitHeroine(beam.angle, beam.damage);
        return;
    }
}

// --- Pass 9: ring crossings ------------------------------------------------------------

struct RingChord {
    float start[2];
    float end[2];
};

RingChord Chords[EFFECT_COUNT];

// The chord across each dash ring: through its centre, across its angle,
// 160 x scale long.
int32_t ListRingChords()
{
    int32_t n = 0;
    for (const EffectSlot& ring : Effects) {
        if (ring.active != 1 || ring.kind < EFFECT_RING_0 || ring.kind > EFFECT_RING_3) continue;
        const float half = static_cast<float>(RING_CHORD_HALF * static_cast<double>(ring.scale));
        float a[2] = {0.0f, -half};
        float b[2] = {0.0f, half};
        RotateVector(a, ring.angle);
        RotateVector(b, ring.angle);
        RingChord& chord = Chords[n++];
        chord.start[0] = static_cast<float>(ring.x + static_cast<double>(a[0]));
        chord.start[1] = static_cast<float>(ring.y + static_cast<double>(a[1]));
        chord.end[0] = static_cast<float>(ring.x + static_cast<double>(b[0]));
        chord.end[1] = static_cast<float>(ring.y + static_cast<double>(b[1]));
    }
    return n;
}

// A projectile counts once in its life; a crossing keeps a running combo
// alive but starts none.
template <class Slot>
void ResolveRingCrossings(Slot* pool, int32_t poolSize, int32_t chords, bool energy)
{
    for (int32_t i = 0; i < poolSize; ++i) {
        Slot& shot = pool[i];
        if (!InPlay(shot) || shot.owner == OWNER_HEROINE || shot.ringCrossed != 0) continue;
        if (PlayerState.invulnerability != 0) continue;
        const float end[2] = {shot.endX, shot.endY};
        const float prev[2] = {shot.prevX, shot.prevY};
        for (int32_t r = 0; r < chords && shot.ringCrossed == 0; ++r) {
            // KEPT: a path along the chord's line counts as a crossing (the
            // segment test's collinear case).
            if (TestSegmentsCross(end, prev, Chords[r].start, Chords[r].end) == 0) continue;
            shot.ringCrossed = 1;
            SpawnParticles(PARTICLE_SPARK, 4, shot.x, shot.y,
                           static_cast<float>(static_cast<double>(shot.angle) + PI_F));
            SpawnPopup(POPUP_RING, 0, shot.x, shot.y);
            PlaySE(SE_RING_CROSSED);
            PlayerStateData& p = PlayerState;
            p.hyper = static_cast<float>(static_cast<double>(p.hyper) + RING_HYPER);
            if (energy && p.option == 3)
                p.hyper = static_cast<float>(static_cast<double>(p.hyper) + RING_HYPER_OPTION_3);
            if (p.hyper > HYPER_CAP) p.hyper = HYPER_CAP;
            KeepComboAlive();
        }
    }
}

}  // namespace

void ResolveStageHits()
{
    ResolveShootDowns();
    if (HitBroadPhase) ListHitParts();
    ResolveShotsOnEnemies(HeavyShots, HEAVY_SHOT_COUNT, HeavyShotImpact);
    ResolveShotsOnEnemies(Shots, SHOT_COUNT, ShotImpact);
    ResolveBeamsOnEnemies();
    PlaceActors();
    ResolveShotsOnActors(HeavyShots, HEAVY_SHOT_COUNT, HeavyShotImpact, HeavyShotBlocked);
    ResolveShotsOnActors(Shots, SHOT_COUNT, ShotImpact, ShotBlocked);
    ResolveBeamsOnActors();
    ResolveHitsOnHeroine();
    const int32_t chords = ListRingChords();
    ResolveRingCrossings(HeavyShots, HEAVY_SHOT_COUNT, chords, false);
    ResolveRingCrossings(Shots, SHOT_COUNT, chords, true);
}
