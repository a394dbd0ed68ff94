// The enemy pool: spawns, the two-pass update and removal.
#include "enemies/enemy_pool.h"

#include <cmath>
#include <cstring>

#include "enemies/patterns.h"
#include "enemies/sprites.h"
#include "kit/kit.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/player.h"
#include "stage/solids.h"

EnemySlot Enemies[ENEMY_COUNT];

namespace {

// Direction from the object, before it moves, to the heroine.
float HeroineDirection(const EnemySlot& slot)
{
    double dy = static_cast<double>(PlayerState.y) - slot.y;
    double dx = static_cast<double>(PlayerState.x) - slot.x;
    return static_cast<float>(std::atan2(dy, dx));
}

}  // namespace

// --- Spawns --------------------------------------------------------------

void ResetEnemies()
{
    for (EnemySlot& slot : Enemies) slot = EnemySlot{};
}

bool AnyEnemyActive()
{
    for (const EnemySlot& slot : Enemies) {
        if (slot.state == ENEMY_STATE_ACTIVE) return true;
    }
    return false;
}

int32_t SpawnTimelineEnemy(int32_t index)
{
    if (index < 0 || index >= STAGE_RECORD_COUNT) return -1;
    const StageRecord& record = StageTable.records[index];
    for (int32_t i = 0; i < ENEMY_COUNT; ++i) {
        EnemySlot& slot = Enemies[i];
        if (slot.state != ENEMY_STATE_FREE) continue;
        // Sets only the fields named here.
        slot.state = ENEMY_STATE_ACTIVE;
        slot.frame = 0;
        slot.type = index;
        slot.step = 0;
        slot.hp = record.hp;
        slot.x = record.x;
        slot.y = record.y;
        slot.prevX = record.x;
        slot.prevY = record.y;
        // Taken as they stand, negative values included; a glide step 0 is
        // not set up.
        slot.angle = record.startAngle[0];
        slot.heading = record.startHeading[0];
        slot.speed = record.startSpeed[0];
        slot.backLayer = record.backLayer[0];
        slot.targetable = record.body[0] != 0 ? 1 : 0;
        slot.spawnedThisFrame = 0;
        return i;
    }
    return -1;
}

int32_t SpawnChildEnemy(int32_t templateIndex, float x, float y, float angle, int32_t targetable)
{
    if (templateIndex < 0 || templateIndex >= TEMPLATE_COUNT) return -1;
    int32_t index = -1;
    for (int32_t i = 0; i < ENEMY_COUNT; ++i) {
        if (Enemies[i].state == ENEMY_STATE_FREE) {
            index = i;
            break;
        }
    }
    if (index < 0) return -1;
    const StageRecord& record = StageTable.records[TEMPLATE_BASE + templateIndex];
    // Sets only the fields named here; the rest keep the previous occupant's.
    EnemySlot& slot = Enemies[index];
    slot.type = TEMPLATE_BASE + templateIndex;
    slot.frame = 0;
    slot.step = 0;
    slot.targetable = targetable;
    slot.hp = record.hp;
    slot.state = ENEMY_STATE_ACTIVE;
    slot.spawnedThisFrame = 1;
    slot.x = x;
    slot.y = y;
    slot.prevX = x;
    slot.prevY = y;
    if (angle > TWO_PI_F || angle < -TWO_PI_F) {
        // An angle outside one turn takes both directions from the template.
        slot.angle = record.startAngle[0];
        slot.heading = record.startHeading[0];
    } else {
        slot.heading = angle;
        slot.angle = record.startAngle[0] >= 0.0f ? record.startAngle[0] : angle;
    }
    slot.backLayer = record.backLayer[0];
    slot.speed = record.startSpeed[0];
    PoseEnemy(slot);
    return index;
}

// --- Enemy update ---------------------------------------------------------

namespace {

// Start values of step n, entered through a step change.
void EnterStep(EnemySlot& slot, const StageRecord& record, int32_t n)
{
    if (record.startAngle[n] >= 0.0f) slot.angle = record.startAngle[n];
    if (record.startHeading[n] >= 0.0f) slot.heading = record.startHeading[n];
    slot.backLayer = record.backLayer[n];
    slot.speed = record.startSpeed[n];
    int32_t mode = record.movementMode[n];
    if (mode == MOVEMENT_GLIDE_ALIGNED || mode == MOVEMENT_GLIDE) {
        // Glide to the step's point (startSpeed, accel) over its duration.
        // A step of no duration arrives in its one update instead of
        // dividing by zero.
        double dx = static_cast<double>(record.startSpeed[n]) - slot.x;
        double dy = static_cast<double>(record.accel[n]) - slot.y;
        int32_t frames = record.duration[n] >= 1 ? record.duration[n] : 1;
        slot.speed = static_cast<float>(std::sqrt(dx * dx + dy * dy) / frames);
        slot.heading = static_cast<float>(std::atan2(dy, dx));
    }
}

// The step program's move after the frame counter has passed step s: the
// link duration[s + 1] goes on (> 0), jumps (< 0) or removes (0). Step 19
// has no link, and a jump outside steps 1..19 removes the object.
void AdvanceStep(EnemySlot& slot, const StageRecord& record, int32_t s)
{
    int64_t link = s + 1 < STAGE_STEP_COUNT ? record.duration[s + 1] : 0;
    if (link > 0) {
        slot.frame = 0;
        slot.step = s + 1;
    } else if (link < 0 && -link >= 1 && -link < STAGE_STEP_COUNT) {
        slot.frame = 0;
        slot.step = static_cast<int32_t>(-link);
    } else {
        slot.state = ENEMY_STATE_FREE;
        slot.step = 0;
    }
}

void UpdateEnemy(int32_t index)
{
    EnemySlot& slot = Enemies[index];
    if (slot.type < 0 || slot.type >= STAGE_RECORD_COUNT || slot.step < 0 || slot.step >= STAGE_STEP_COUNT) return;
    const StageRecord& record = StageTable.records[slot.type];
    const int32_t s = slot.step;
    const int32_t mode = record.movementMode[s];

    slot.prevX = slot.x;
    slot.prevY = slot.y;
    if (mode != MOVEMENT_GLIDE_ALIGNED && mode != MOVEMENT_GLIDE) {
        slot.speed = static_cast<float>(static_cast<double>(slot.speed) + record.accel[s]);
    }
    switch (mode) {
        case MOVEMENT_CHASE:
            TurnToward(slot.heading, HeroineDirection(slot), record.headingRate[s]);
            slot.angle = slot.heading;
            break;
        case MOVEMENT_FACE_HEROINE:
            TurnToward(slot.angle, HeroineDirection(slot), record.angleRate[s]);
            slot.heading = static_cast<float>(static_cast<double>(slot.heading) + record.headingRate[s]);
            break;
        case MOVEMENT_GLIDE_ALIGNED: slot.angle = slot.heading; break;
        default:
            slot.heading = static_cast<float>(static_cast<double>(slot.heading) + record.headingRate[s]);
            slot.angle = static_cast<float>(static_cast<double>(slot.angle) + record.angleRate[s]);
            break;
    }
    WrapAngle(slot.angle);
    WrapAngle(slot.heading);
    slot.x = static_cast<float>(slot.x + std::cos(static_cast<double>(slot.heading)) * slot.speed);
    slot.y = static_cast<float>(slot.y + std::sin(static_cast<double>(slot.heading)) * slot.speed);
    if (mode == MOVEMENT_PUSHED) {
        PushEnemyOutOfSolids(index);
        PushEnemyOutOfSolids(index);
    }
    PoseEnemy(slot);

    // The ids of the step current now run for all ten parts, whatever a
    // handler does to its slot. A handler may free its own slot and a later
    // one spawn a child into it: from then on the slot is the child's, which
    // starts in the next frame, so the parent's remaining parts and its
    // step advance are dropped.
    int32_t patterns[ENEMY_PART_COUNT];
    memcpy(patterns, record.pattern[s], sizeof patterns);
    for (int32_t p = 0; p < ENEMY_PART_COUNT; ++p) {
        if (patterns[p] > 0) RunPartPattern(index, p, patterns[p]);
        if (slot.spawnedThisFrame == 1) return;
    }

    slot.frame += 1;
    if (slot.frame > record.duration[s]) AdvanceStep(slot, record, s);
    if (slot.step != s && slot.state == ENEMY_STATE_ACTIVE && slot.step >= 0 && slot.step < STAGE_STEP_COUNT) {
        EnterStep(slot, record, slot.step);
    }
}

}  // namespace

void UpdateEnemies()
{
    // Solid terrain moves after everything it pushes. Each slot's pass test
    // is made when the pass reaches it, so a slot whose step change made it
    // solid in pass 1 moves again in pass 2.
    for (int32_t i = 0; i < ENEMY_COUNT; ++i) {
        const EnemySlot& slot = Enemies[i];
        if (slot.state == ENEMY_STATE_ACTIVE && slot.spawnedThisFrame == 0 && GetEnemySolidType(slot) == SOLID_NONE) {
            UpdateEnemy(i);
        }
    }
    for (int32_t i = 0; i < ENEMY_COUNT; ++i) {
        const EnemySlot& slot = Enemies[i];
        if (slot.state == ENEMY_STATE_ACTIVE && slot.spawnedThisFrame == 0 && GetEnemySolidType(slot) != SOLID_NONE) {
            UpdateEnemy(i);
        }
    }
    for (EnemySlot& slot : Enemies) slot.spawnedThisFrame = 0;
}

// --- Removal --------------------------------------------------------------

void DestroyEnemy(int32_t index)
{
    if (index < 0 || index >= ENEMY_COUNT) return;
    EnemySlot& slot = Enemies[index];
    slot.state = ENEMY_STATE_FREE;
    // The death belongs to the body of the current step whatever its
    // motion; a body outside its table has none.
    const BodyDef* body = GetEnemyBody(slot);
    if (body == nullptr) return;
    int32_t kind = body->destructionKind;
    if (kind < 100) {
        for (int32_t i = 0; i < kind; ++i) {
            float spread = static_cast<float>(15 * kind);
            float dx = RandomFloat(-spread, spread);
            float dy = RandomFloat(-spread, spread);
            float x = static_cast<float>(static_cast<double>(slot.x) + dx);
            float y = static_cast<float>(static_cast<double>(slot.y) + dy);
            SpawnEffect(EFFECT_EXPLOSION, x, y, 0.0f, -10 * i);
        }
        PlaySE(SE_BOM35);  // small explosion
        return;
    }
    int32_t blast = 0;
    switch (kind) {
        case DESTRUCTION_BLAST: blast = EFFECT_WRECK; break;
        case DESTRUCTION_WRECK: blast = EFFECT_WRECK_HALVES; break;
        case DESTRUCTION_SCREEN_CLEAR: blast = EFFECT_SCREEN_CLEAR_WRECK; break;
        case DESTRUCTION_GIANT_BLAST: blast = EFFECT_GIANT_WRECK; break;
        default: return;
    }
    SpawnEffect(blast, slot.x, slot.y, slot.partAngle[0], 0);
    SpawnEffect(EFFECT_BLAST_GLOW, slot.x, slot.y, slot.partAngle[0], 0);
    PlaySE(SE_DON06);  // big explosion
}

void DestroyAllEnemies()
{
    for (int32_t i = 0; i < ENEMY_COUNT; ++i) {
        if (Enemies[i].state == ENEMY_STATE_ACTIVE) DestroyEnemy(i);
    }
}

void ClearAllEnemies()
{
    for (EnemySlot& slot : Enemies) {
        if (slot.state == ENEMY_STATE_ACTIVE) slot.state = ENEMY_STATE_FREE;
    }
}
