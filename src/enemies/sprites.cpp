// Skeletal enemy sprites: the built-in tables and the part lookups.
#include "enemies/sprites.h"

SpriteDef SpriteDefs[SPRITE_DEF_COUNT];
BodyDef BodyDefs[BODY_DEF_COUNT];
MotionDef MotionDefs[MOTION_DEF_COUNT];

const BodyDef* GetEnemyBody(const EnemySlot& slot)
{
    if (slot.type < 0 || slot.type >= STAGE_RECORD_COUNT) return nullptr;
    if (slot.step < 0 || slot.step >= STAGE_STEP_COUNT) return nullptr;
    const StageRecord& record = StageTable.records[slot.type];
    int32_t body = record.body[slot.step];
    int32_t motion = record.motion[slot.step];
    if (body < 0 || body >= BODY_DEF_COUNT) return nullptr;
    if (motion < 0 || motion >= MOTION_DEF_COUNT || MotionDefs[motion].frames <= 0) return nullptr;
    return &BodyDefs[body];
}

const SpriteDef* GetEnemyPartSprite(const EnemySlot& slot, int32_t part)
{
    if (part < 0 || part >= ENEMY_PART_COUNT) return nullptr;
    const BodyDef* body = GetEnemyBody(slot);
    if (body == nullptr) return nullptr;
    int32_t sprite = body->sprite[part];
    if (sprite < 0 || sprite >= SPRITE_DEF_COUNT) return nullptr;
    return &SpriteDefs[sprite];
}

int32_t GetEnemySolidType(const EnemySlot& slot)
{
    const SpriteDef* root = GetEnemyPartSprite(slot, 0);
    return root == nullptr ? SOLID_NONE : root->solidType;
}
