// The heavy-shot pool: the spawn values of every type, the impact and block
// reactions, and the clearing of both shot pools. The motion is in
// heavy_shot_motion.cpp, the drawing in heavy_shot_draw.cpp.
#include "stage/shots/heavy_shots.h"

#include <array>

#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shot_id_table.h"

HeavyShotSlot HeavyShots[HEAVY_SHOT_COUNT];

namespace {

constexpr HitShape NO_SHAPE{0, 0, 0};

constexpr HitShape Box(float halfWidth, float halfHeight)
{
    return HitShape{halfWidth, halfHeight, 0};
}

constexpr HitShape Circle(float radius)
{
    return HitShape{0, 0, radius};
}

// What a spawn stores by type. Types whose hit points and body the spawn
// leaves alone keep the previous occupant's.
struct HeavySpawnRow {
    int32_t id;
    float speed;
    HitShape hitShape;
    int32_t damage;
    bool setsHpAndBody;
    int32_t hp;
    HitShape body;
};

// The heroine's types (whose hp and body are never read) and types 0 and 11.
constexpr HeavySpawnRow WithoutHp(int32_t id, float speed, HitShape hitShape, int32_t damage)
{
    return HeavySpawnRow{id, speed, hitShape, damage, false, 0, NO_SHAPE};
}

constexpr HeavySpawnRow WithHp(int32_t id, float speed, HitShape hitShape, int32_t damage, int32_t hp, HitShape body)
{
    return HeavySpawnRow{id, speed, hitShape, damage, true, hp, body};
}

constexpr std::array HeavySpawnRows{
    // KEPT: types 0 and 11 set neither hp nor body, so the slot keeps what
    // its previous occupant left (zero in a slot unused since the stage
    // start: such a shot cannot be shot down). The pool's history is part
    // of the replayed state, so this stays deterministic.
    /* HEAVY_ROCKET */ WithoutHp(0, 12, Box(16, 3), 60),
    /* HEAVY_BAZOOKA_SHELL */ WithoutHp(1, 1, Box(15, 8), 250),
    /* HEAVY_HOMING_MISSILE */ WithHp(2, 2, Box(10, 6), 100, 30, Box(15, 10)),
    /* HEAVY_SPLITTER */ WithoutHp(11, 6.5f, Box(12, 6), 30),  // KEPT, as type 0
    /* HEAVY_VULCAN_BULLET */ WithoutHp(13, 14, Box(15, 5), 18),
    /* HEAVY_HOMING_SHELL */ WithoutHp(15, -8, Box(10, 6), 1),
    /* HEAVY_TRAP */ WithoutHp(23, 0, NO_SHAPE, 0),
    /* HEAVY_VULCAN_HYPER_BULLET */ WithoutHp(24, 16, NO_SHAPE, 14),
    /* HEAVY_MISSILE_POD */ WithoutHp(25, 15, NO_SHAPE, 0),
    /* HEAVY_FIRING_POD */ WithoutHp(26, 15, NO_SHAPE, 0),
    /* HEAVY_SLOW_MISSILE */ WithHp(50, 2, Box(10, 6), 50, 5, Box(15, 12)),
    /* HEAVY_BRAKING_SHELL */ WithHp(51, 12, Box(10, 6), 50, 30, Box(15, 12)),
    /* HEAVY_QUICK_MISSILE */ WithHp(52, 10, Box(10, 6), 50, 30, Box(15, 12)),
    /* HEAVY_ACCELERATING_SHELL */ WithHp(53, 1, Box(10, 6), 50, 30, Box(15, 12)),
    /* HEAVY_RISING_BOMB */ WithHp(54, 10, NO_SHAPE, 0, 30, NO_SHAPE),
    /* HEAVY_FALLING_BOMB */ WithHp(55, 2, Circle(10), 50, 30, Circle(14)),
    /* HEAVY_DRIFTING_MINE */ WithHp(56, 1, Circle(15), 50, 200, Circle(20)),
    /* HEAVY_SMOKING_MISSILE */ WithHp(57, 10, Box(10, 6), 50, 30, Box(15, 12)),
    /* HEAVY_SLOW_MISSILE_B */ WithHp(58, 2, Box(10, 6), 50, 30, Box(15, 12)),
    /* HEAVY_CLUSTER_ROCKET */ WithHp(60, 1, Box(10, 8), 80, 50, Box(20, 15)),
    /* HEAVY_CLUSTER_BOMB */ WithHp(61, 1, Circle(20), 50, 120, Circle(30)),
    /* HEAVY_BURSTING_ROCKET */ WithHp(62, 2, Box(15, 10), 80, 50, Box(25, 20)),
    /* HEAVY_SPINNING_MISSILE */ WithHp(63, 5.4f, Box(18, 12), 50, 30, Box(20, 15)),
    /* HEAVY_JET_MISSILE */ WithHp(64, 8, Box(20, 10), 50, 30, Box(22, 12)),
    /* HEAVY_BLAST */ WithHp(65, 10, NO_SHAPE, 40, 100, NO_SHAPE),
    /* HEAVY_JET_MISSILE_B */ WithHp(66, 8, Box(10, 6), 50, 30, Box(15, 12)),
    /* HEAVY_LATE_MISSILE */ WithHp(67, 6, Box(18, 12), 50, 30, Box(20, 15)),
    /* HEAVY_STOPPING_MISSILE */ WithHp(68, 10, Box(10, 6), 50, 30, Box(15, 12)),
    /* HEAVY_SWERVING_MISSILE */ WithHp(69, 10, Box(10, 6), 50, 30, Box(15, 12)),
    /* HEAVY_CRAWLER_TRAIL */ WithHp(70, 0, NO_SHAPE, 40, 100, NO_SHAPE),
    /* HEAVY_CRAWLER_HEAD */ WithHp(71, 6, Circle(30), 40, 100, NO_SHAPE),
    /* HEAVY_CRAWLER_RIGHT */ WithHp(72, 4, Circle(30), 40, 100, NO_SHAPE),
    /* HEAVY_CRAWLER_LEFT */ WithHp(73, 4, Circle(30), 40, 100, NO_SHAPE),
    /* HEAVY_SMALL_BLAST */ WithHp(74, 6, NO_SHAPE, 30, 100, NO_SHAPE),
    /* HEAVY_HUNTER_MISSILE */ WithHp(75, 10, Box(10, 6), 50, 30, Box(15, 12)),
    /* HEAVY_PARTNER_ORB */ WithHp(118, 8, Circle(10), 50, 30, NO_SHAPE),
    /* HEAVY_RIVAL2_MISSILE */ WithHp(150, 10, Box(10, 6), 100, 30, Box(18, 15)),
    /* HEAVY_RIVAL2_CHARGE */ WithHp(151, 6, Circle(6), 50, 30, Circle(15)),
    /* HEAVY_RIVAL2_BOLT */ WithHp(152, 14, Box(10, 4), 80, 30, Box(12, 8)),
    /* HEAVY_RIVAL2_SHELL */ WithHp(153, 14, Box(10, 6), 100, 30, Box(15, 12)),
    /* HEAVY_RIVAL1_BOMB */ WithHp(200, 6, Box(20, 8), 100, 40, Box(20, 12)),
    /* HEAVY_RIVAL1_MISSILE */ WithHp(201, 10, Box(10, 6), 60, 30, Box(15, 12)),
    /* HEAVY_RIVAL1_MINE */ WithHp(202, 4, Circle(20), 40, 40, Circle(24)),
    /* HEAVY_RIVAL5_SPIKE */ WithHp(251, 16, Box(20, 8), 80, 130, Box(25, 8)),
    /* HEAVY_RIVAL5_PILLAR */ WithHp(252, 0.5f, NO_SHAPE, 40, 200, NO_SHAPE),
    /* HEAVY_RIVAL5_ORB */ WithHp(253, 0, NO_SHAPE, 40, 250, NO_SHAPE),
    /* HEAVY_RIVAL5_GREAT_ORB */ WithHp(254, 0, NO_SHAPE, 50, 350, NO_SHAPE),
    /* HEAVY_RIVAL5_RING */ WithHp(255, 0, NO_SHAPE, 40, 250, NO_SHAPE),
    /* HEAVY_RIVAL4_BOUNCER */ WithHp(280, 18, Box(20, 8), 30, 30, Box(24, 15)),
    /* HEAVY_RIVAL6_MISSILE */ WithHp(351, 12, Box(10, 6), 50, 50, Box(15, 12)),
    /* HEAVY_RIVAL6_CHARGE */ WithHp(352, 6, Circle(6), 50, 50, Circle(15)),
    /* HEAVY_RIVAL6_WHEEL */ WithHp(353, 12, Circle(25), 50, 80, Circle(30)),
    /* HEAVY_RIVAL6_TORPEDO */ WithHp(354, 4, Box(10, 6), 50, 30, Box(15, 12)),
    /* HEAVY_RIVAL7_RAY */ WithHp(401, 12, Box(36, 12), 50, 1000, NO_SHAPE),
    /* HEAVY_RIVAL7_RAY_TRAIL */ WithHp(402, 0, Box(20, 12), 30, 1000, NO_SHAPE),
    /* HEAVY_RIVAL7_HOMING_RAY */ WithHp(403, 12, Box(36, 12), 50, 1000, NO_SHAPE),
    /* HEAVY_RIVAL7_TURNING_RAY */ WithHp(404, 12, Box(36, 12), 50, 1000, NO_SHAPE),
    /* HEAVY_RIVAL7_LANCE */ WithHp(430, 0, NO_SHAPE, 50, 1000, NO_SHAPE),
    /* HEAVY_RIVAL7_BACK_LANCE */ WithHp(431, -5, NO_SHAPE, 50, 1000, NO_SHAPE),
    /* HEAVY_RIVAL7_BENT_NEEDLE */ WithHp(432, -5, NO_SHAPE, 50, 1000, NO_SHAPE),
    /* HEAVY_RIVAL7_NEEDLE */ WithHp(433, 0, NO_SHAPE, 50, 1000, NO_SHAPE),
    /* HEAVY_RIVAL7_STREAK */ WithHp(434, 3, Box(70, 8), 50, 1000, NO_SHAPE),
    /* HEAVY_RIVAL7_STREAK_TRAIL */ WithHp(435, 0, Box(70, 8), 50, 1000, NO_SHAPE),
    /* HEAVY_RIVAL7_RING_SPARK */ WithHp(441, 16, Circle(8), 40, 1000, NO_SHAPE),
    /* HEAVY_RIVAL7_SPARK */ WithHp(442, 18, Circle(8), 40, 1000, NO_SHAPE),
};
constexpr auto HeavySpawnTable = BuildIdTable<HEAVY_SHOT_TYPE_LIMIT>(RowsById(HeavySpawnRows));

// A heavy shot's reaction to a hit, its steps in this order: removal, an
// effect at the shot (angle 0), particles, the sound, and the bazooka's
// point-blank bonus.
enum ParticlePlace : uint8_t { AT_SHOT, AT_HEROINE };

struct HeavyImpactRow {
    int32_t id;
    bool removes;
    int32_t effect;  // -1 none
    int32_t particleKind;
    int32_t particleCount;  // 0 none
    ParticlePlace particlesAt;
    int32_t sound;    // -1 none
    bool pointBlank;  // the heroine's shell: more damage before age 10
};

constexpr HeavyImpactRow Removed(int32_t id, int32_t effect, int32_t sound = -1, bool pointBlank = false)
{
    return HeavyImpactRow{id, true, effect, 0, 0, AT_SHOT, sound, pointBlank};
}

constexpr HeavyImpactRow FliesOn(int32_t id, int32_t particleKind, int32_t count, int32_t sound)
{
    return HeavyImpactRow{id, false, -1, particleKind, count, AT_SHOT, sound, false};
}

constexpr HeavyImpactRow SpraysWithoutHp(int32_t id, bool removes, int32_t count)
{
    return HeavyImpactRow{id, removes, -1, 45, count, AT_HEROINE, SE_CRASH17, false};
}

constexpr std::array HeavyImpactRows{
    /* HEAVY_ROCKET */ Removed(0, 1),
    /* HEAVY_BAZOOKA_SHELL */ Removed(1, 17, SE_GUN12, true),
    /* HEAVY_HOMING_MISSILE */ Removed(2, 2),
    /* HEAVY_SPLITTER */ HeavyImpactRow{11, false, 1, 0, 0, AT_SHOT, -1, false},
    /* HEAVY_VULCAN_BULLET */ Removed(13, 1),
    /* HEAVY_HOMING_SHELL */ Removed(15, 17, SE_GUN12, true),
    /* HEAVY_VULCAN_HYPER_BULLET */ Removed(24, 2, SE_DON16),
    /* HEAVY_SLOW_MISSILE */ Removed(50, 2, SE_BOM06),
    /* HEAVY_BRAKING_SHELL */ Removed(51, 2, SE_BOM06),
    /* HEAVY_QUICK_MISSILE */ Removed(52, 2, SE_BOM06),
    /* HEAVY_ACCELERATING_SHELL */ Removed(53, 2, SE_BOM06),
    /* HEAVY_FALLING_BOMB */ Removed(55, 2, SE_BOM06),
    /* HEAVY_DRIFTING_MINE */ Removed(56, 2, SE_BOM06),
    /* HEAVY_SMOKING_MISSILE */ Removed(57, 2, SE_BOM06),
    /* HEAVY_SLOW_MISSILE_B */ Removed(58, 2, SE_BOM06),
    /* HEAVY_CLUSTER_ROCKET */ FliesOn(60, 42, 20, SE_CRASH17),
    /* HEAVY_CLUSTER_BOMB */ FliesOn(61, 42, 20, SE_BOM06),
    /* HEAVY_BURSTING_ROCKET */ FliesOn(62, 42, 20, SE_CRASH17),
    /* HEAVY_SPINNING_MISSILE */ Removed(63, 1, SE_BOM06),
    /* HEAVY_JET_MISSILE */ Removed(64, 1, SE_BOM06),
    /* HEAVY_BLAST */ FliesOn(65, 32, 12, SE_DON16),
    /* HEAVY_JET_MISSILE_B */ Removed(66, 1, SE_BOM06),
    /* HEAVY_LATE_MISSILE */ Removed(67, 1, SE_BOM06),
    /* HEAVY_STOPPING_MISSILE */ Removed(68, 1, SE_BOM06),
    /* HEAVY_SWERVING_MISSILE */ Removed(69, 1, SE_BOM06),
    /* HEAVY_CRAWLER_HEAD */ FliesOn(71, 42, 10, SE_DON16),
    /* HEAVY_CRAWLER_RIGHT */ FliesOn(72, 42, 10, SE_DON16),
    /* HEAVY_CRAWLER_LEFT */ FliesOn(73, 42, 10, SE_DON16),
    /* HEAVY_SMALL_BLAST */ FliesOn(74, 32, 10, SE_DON16),
    /* HEAVY_HUNTER_MISSILE */ Removed(75, 1, SE_BOM06),
    /* HEAVY_PARTNER_ORB */ Removed(118, 1, SE_BOM06),
    /* HEAVY_RIVAL2_MISSILE */ Removed(150, 2, SE_BOM06),
    /* HEAVY_RIVAL2_CHARGE */ Removed(151, 1, SE_BOM06),
    /* HEAVY_RIVAL2_BOLT */ Removed(152, 2, SE_BOM06),
    /* HEAVY_RIVAL2_SHELL */ Removed(153, 2, SE_BOM06),
    /* HEAVY_RIVAL1_BOMB */ Removed(200, 1, SE_BOM06),
    /* HEAVY_RIVAL1_MISSILE */ Removed(201, 2, SE_BOM06),
    /* HEAVY_RIVAL1_MINE */ Removed(202, 1, SE_BOM06),
    /* HEAVY_RIVAL5_SPIKE */ SpraysWithoutHp(251, true, 10),
    /* HEAVY_RIVAL5_PILLAR */ SpraysWithoutHp(252, false, 10),
    /* HEAVY_RIVAL5_ORB */ SpraysWithoutHp(253, false, 10),
    /* HEAVY_RIVAL5_GREAT_ORB */ SpraysWithoutHp(254, false, 20),
    /* HEAVY_RIVAL5_RING */ SpraysWithoutHp(255, false, 10),
    /* HEAVY_RIVAL4_BOUNCER */ Removed(280, 1, SE_CRASH17),
    /* HEAVY_RIVAL6_MISSILE */ Removed(351, 1, SE_BOM06),
    /* HEAVY_RIVAL6_CHARGE */ Removed(352, 1, SE_BOM06),
    /* HEAVY_RIVAL6_WHEEL */ Removed(353, 1, SE_BOM06),
    /* HEAVY_RIVAL6_TORPEDO */ Removed(354, 1, SE_BOM06),
    /* HEAVY_RIVAL7_RAY */ FliesOn(401, 55, 12, SE_CRASH17),
    /* HEAVY_RIVAL7_RAY_TRAIL */ FliesOn(402, 55, 12, SE_CRASH17),
    /* HEAVY_RIVAL7_HOMING_RAY */ FliesOn(403, 55, 12, SE_CRASH17),
    /* HEAVY_RIVAL7_TURNING_RAY */ FliesOn(404, 55, 12, SE_CRASH17),
    /* HEAVY_RIVAL7_LANCE */ FliesOn(430, 55, 12, SE_CRASH17),
    /* HEAVY_RIVAL7_BACK_LANCE */ FliesOn(431, 55, 12, SE_CRASH17),
    /* HEAVY_RIVAL7_BENT_NEEDLE */ FliesOn(432, 55, 12, SE_CRASH17),
    /* HEAVY_RIVAL7_NEEDLE */ FliesOn(433, 55, 12, SE_CRASH17),
    /* HEAVY_RIVAL7_STREAK */ FliesOn(434, 55, 12, SE_CRASH17),
    /* HEAVY_RIVAL7_STREAK_TRAIL */ FliesOn(435, 55, 12, SE_CRASH17),
    /* HEAVY_RIVAL7_RING_SPARK */ FliesOn(441, 55, 12, SE_CRASH17),
    /* HEAVY_RIVAL7_SPARK */ FliesOn(442, 55, 12, SE_CRASH17),
};
constexpr auto HeavyImpactTable = BuildIdTable<HEAVY_SHOT_TYPE_LIMIT>(RowsById(HeavyImpactRows));

// A point-blank hit of the heroine's shell: the first 9 frames of age.
constexpr int32_t POINT_BLANK_AGE = 10;
constexpr int32_t POINT_BLANK_BONUS = 100;

}  // namespace

void ResetHeavyShots()
{
    for (HeavyShotSlot& shot : HeavyShots) shot = HeavyShotSlot{};
}

int32_t SpawnHeavyShot(int32_t type, float x, float y, float angle, int32_t owner, int32_t startAge, int32_t param)
{
    for (int32_t i = 0; i < HEAVY_SHOT_COUNT; ++i) {
        HeavyShotSlot& shot = HeavyShots[i];
        if (shot.active != 0) continue;
        // Sets only these fields and those of the type's row; the others
        // keep the previous occupant's values.
        shot.x = shot.prevX = shot.endX = x;
        shot.y = shot.prevY = shot.endY = y;
        shot.angle = angle;
        shot.owner = owner;
        shot.age = startAge;
        shot.param = param;
        shot.active = 1;
        shot.type = type == HEAVY_ROCKET_REQUEST ? HEAVY_ROCKET : type;
        shot.ringCrossed = 0;
        if (const HeavySpawnRow* row = FindIdRoutine(HeavySpawnTable, shot.type)) {
            shot.speed = row->speed;
            shot.hitShape = row->hitShape;
            shot.damage = row->damage;
            if (row->setsHpAndBody) {
                shot.hp = row->hp;
                shot.body = row->body;
            }
        }
        // The patterns' rocket comes with a puff, after the slot is filled.
        if (type == HEAVY_ROCKET_REQUEST) SpawnParticles(1, 6, x, y, angle);
        return i;
    }
    return -1;
}

void HeavyShotImpact(int32_t slot)
{
    if (slot < 0 || slot >= HEAVY_SHOT_COUNT) return;
    HeavyShotSlot& shot = HeavyShots[slot];
    const HeavyImpactRow* row = FindIdRoutine(HeavyImpactTable, shot.type);
    if (row == nullptr) return;  // 23, 25, 26, 54, 70 and the types without a row
    if (row->removes) shot.active = 0;
    if (row->effect >= 0) SpawnEffect(row->effect, shot.x, shot.y, 0, 0);
    if (row->particleCount > 0) {
        if (row->particlesAt == AT_HEROINE) {
            SpawnParticles(row->particleKind, row->particleCount, PlayerState.x, PlayerState.y, 0);
        } else {
            SpawnParticles(row->particleKind, row->particleCount, shot.x, shot.y, shot.angle);
        }
    }
    if (row->sound >= 0) PlaySE(row->sound);
    if (row->pointBlank && shot.owner < 0 && shot.age < POINT_BLANK_AGE) {
        SpawnEffect(3, shot.x, shot.y, shot.angle, 0);
        shot.damage += POINT_BLANK_BONUS;
    }
}

void HeavyShotBlocked(int32_t slot)
{
    if (slot < 0 || slot >= HEAVY_SHOT_COUNT) return;
    HeavyShotSlot& shot = HeavyShots[slot];
    switch (shot.type) {
        case HEAVY_BAZOOKA_SHELL:
        case HEAVY_HOMING_SHELL:
        case HEAVY_VULCAN_HYPER_BULLET:
            shot.active = 0;
            SpawnEffect(2, shot.x, shot.y, 0, 0);
            break;
        case HEAVY_VULCAN_BULLET:
            shot.active = 0;
            SpawnParticles(4, 4, shot.x, shot.y, shot.angle);
            break;
        default: break;  // the shot flies on
    }
}

void ClearAllShots()
{
    for (HeavyShotSlot& shot : HeavyShots) shot.active = 0;
    for (ShotSlot& shot : Shots) shot.active = 0;
}
