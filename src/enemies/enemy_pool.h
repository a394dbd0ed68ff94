// The enemy pool. Every live stage object (enemy, terrain piece, child
// object, invisible director) is one EnemySlot of Enemies and runs the
// step program of its StageRecord (stage_data.h).
#pragma once

#include <cstdint>

#include "enemies/stage_data.h"

constexpr int32_t ENEMY_COUNT = 200;

enum EnemyState : int32_t {
    ENEMY_STATE_FREE = 0,
    ENEMY_STATE_ACTIVE = 1,
};

// How a step moves and turns its object (see UpdateEnemies). Any value not
// listed moves like MOVEMENT_FREE.
enum MovementMode : int32_t {
    MOVEMENT_FREE = 0,           // speed += accel; heading += headingRate; angle += angleRate
    MOVEMENT_CHASE = 1,          // heading turns toward the heroine; angle = heading
    MOVEMENT_FACE_HEROINE = 2,   // angle turns toward the heroine; heading += headingRate
    MOVEMENT_FREE_3 = 3,         // as MOVEMENT_FREE
    MOVEMENT_GLIDE_ALIGNED = 4,  // glide to (startSpeed, accel); angle = heading
    MOVEMENT_GLIDE = 5,          // glide to (startSpeed, accel); heading and angle turn by their rates
    MOVEMENT_PUSHED = 6,         // as MOVEMENT_FREE, then pushed out of solid objects twice
};

// The death of an object, by the destructionKind of its current body.
// Values below 100 are a count of small explosions (0 or less: none, only
// the sound); 100 and 105 or more do nothing.
enum DestructionKind : int32_t {
    DESTRUCTION_SILENT = 100,
    DESTRUCTION_BLAST = 101,         // effects 18 and 19, sound 17
    DESTRUCTION_WRECK = 102,         // effects 20 and 19, sound 17
    DESTRUCTION_SCREEN_CLEAR = 103,  // effects 30 and 19, sound 17
    DESTRUCTION_GIANT_BLAST = 104,   // effects 39 and 19, sound 17
};

// The draw layer of an object, copied from its step; any other value is
// drawn in neither pass.
enum EnemyLayer : int32_t {
    ENEMY_LAYER_FRONT = 0,
    ENEMY_LAYER_BACK = 1,  // drawn first
};

// One stage object. Fields in record order.
struct EnemySlot {
    int32_t state;  // ENEMY_STATE_*; update, hits and lock-on take 1, the draw passes any nonzero
    int32_t frame;  // frames spent in the current step
    int32_t type;   // index of the object's StageRecord, 0..299
    int32_t step;   // current step, 0..19
    int32_t hp;     // 20000 or more is never damaged
    float x;        // position
    float y;
    float prevX;  // position before this frame's move
    float prevY;
    float angle;                    // body angle: the skeleton is turned by it
    float heading;                  // direction of motion
    float speed;                    // pixels per frame along heading
    float partX[ENEMY_PART_COUNT];  // field position of each part (PoseEnemy)
    float partY[ENEMY_PART_COUNT];
    float partAngle[ENEMY_PART_COUNT];
    int32_t targetable;        // 1 = the lock-on may take it
    int32_t backLayer;         // draw layer, copied from the step
    uint8_t spawnedThisFrame;  // 1 = made by SpawnChildEnemy since the last UpdateEnemies
};

extern EnemySlot Enemies[ENEMY_COUNT];

// The stage start: every field of every slot 0.
void ResetEnemies();
// Whether any slot is live (state 1).
bool AnyEnemyActive();
// Places timeline record `record` into the lowest free slot and returns
// the slot, or -1 when every slot is busy. The timeline's walk calls it.
int32_t SpawnTimelineEnemy(int32_t record);
// Makes an object from template `templateIndex` (record TEMPLATE_BASE +
// templateIndex). Returns its slot, or -1 when every slot is busy or the
// template is outside 0..99.
int32_t SpawnChildEnemy(int32_t templateIndex, float x, float y, float angle, int32_t targetable);
// Moves, turns, poses and steps every live object and runs its part
// patterns: non-solid objects first, then solid ones.
void UpdateEnemies();
// Frees the slot at once and plays the death of its current body.
void DestroyEnemy(int32_t slot);
// DestroyEnemy for every live slot, in index order.
void DestroyAllEnemies();
// Frees every live slot without effects, sounds or draws.
void ClearAllEnemies();
