// Stage data and the enemy pool. stg.dat holds seven blocks, one per stage,
// of 300 StageRecords each; a block's records 0..199 are the stage's spawn
// timeline, records 200..299 the templates that SpawnChildEnemy makes.
// Every live stage object (enemy, terrain piece, child object, invisible
// director) is one EnemySlot of Enemies and runs the step program of its
// record.
//
// StageRecord is a file record: its fields are in file order, fixed width,
// little-endian, decoded and encoded byte by byte (DecodeStageRecord and
// EncodeStageRecord side by side); the offsets below are asserted.
#pragma once

#include <cstddef>
#include <cstdint>

#include "stage/game_state.h"

constexpr int32_t ENEMY_COUNT = 200;
constexpr int32_t TEMPLATE_BASE = 200;     // record index of template 0
constexpr int32_t TEMPLATE_COUNT = 100;    // templates 0..99
constexpr int32_t WAIT_FOR_EMPTY = 10000;  // delay bias: wait until no object is live
constexpr int32_t TIMELINE_COUNT = 200;    // timeline records 0..199
constexpr int32_t STAGE_RECORD_COUNT = 300;
constexpr int32_t STAGE_STEP_COUNT = 20;
constexpr int32_t ENEMY_PART_COUNT = 10;
constexpr int32_t STAGE_RECORD_SIZE = 1784;
constexpr int32_t STAGE_BLOCK_SIZE = STAGE_RECORD_SIZE * STAGE_RECORD_COUNT;  // 535200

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

// One enemy definition of stg.dat: a 20-step behaviour program and its
// spawn values. Entry s of each step array belongs to step s.
struct StageRecord {
    int32_t duration[STAGE_STEP_COUNT];                   // 0: frames of step s; duration[s+1] is also step s's link
    float startHeading[STAGE_STEP_COUNT];                 // 80: heading on entering step s; negative keeps it
    float headingRate[STAGE_STEP_COUNT];                  // 160: heading change per frame (mode 1: largest turn)
    float startSpeed[STAGE_STEP_COUNT];                   // 240: speed on entering step s (modes 4, 5: glide x)
    float accel[STAGE_STEP_COUNT];                        // 320: speed change per frame (modes 4, 5: glide y)
    float startAngle[STAGE_STEP_COUNT];                   // 400: body angle on entering step s; negative keeps it
    float angleRate[STAGE_STEP_COUNT];                    // 480: angle change per frame (mode 2: largest turn)
    int32_t reserved560[STAGE_STEP_COUNT];                // 560: not read
    int32_t movementMode[STAGE_STEP_COUNT];               // 640: MovementMode of step s
    int32_t body[STAGE_STEP_COUNT];                       // 720: BodyDef id of step s
    int32_t motion[STAGE_STEP_COUNT];                     // 800: MotionDef id of step s
    int32_t backLayer[STAGE_STEP_COUNT];                  // 880: 1 back pass, 0 front pass, other: not drawn
    int32_t pattern[STAGE_STEP_COUNT][ENEMY_PART_COUNT];  // 960: pattern id of part p in step s
    float x;                                              // 1760: spawn position (timeline records)
    float y;                                              // 1764
    int16_t delay;                                        // 1768: frames after the previous timeline spawn
    uint8_t reserved1770[2];                              // 1770: not read
    int32_t valid;                                        // 1772: 1 = in use; anything else ends the timeline
    int32_t hp;                                           // 1776: hit points at spawn; 20000+ never damaged
    int32_t score;                                        // 1780: points value
};
static_assert(offsetof(StageRecord, duration) == 0);
static_assert(offsetof(StageRecord, startHeading) == 80);
static_assert(offsetof(StageRecord, headingRate) == 160);
static_assert(offsetof(StageRecord, startSpeed) == 240);
static_assert(offsetof(StageRecord, accel) == 320);
static_assert(offsetof(StageRecord, startAngle) == 400);
static_assert(offsetof(StageRecord, angleRate) == 480);
static_assert(offsetof(StageRecord, reserved560) == 560);
static_assert(offsetof(StageRecord, movementMode) == 640);
static_assert(offsetof(StageRecord, body) == 720);
static_assert(offsetof(StageRecord, motion) == 800);
static_assert(offsetof(StageRecord, backLayer) == 880);
static_assert(offsetof(StageRecord, pattern) == 960);
static_assert(offsetof(StageRecord, x) == 1760);
static_assert(offsetof(StageRecord, y) == 1764);
static_assert(offsetof(StageRecord, delay) == 1768);
static_assert(offsetof(StageRecord, reserved1770) == 1770);
static_assert(offsetof(StageRecord, valid) == 1772);
static_assert(offsetof(StageRecord, hp) == 1776);
static_assert(offsetof(StageRecord, score) == 1780);
static_assert(sizeof(StageRecord) == STAGE_RECORD_SIZE);

// The 300 records of the current stage, exactly the file block.
struct StageTableData {
    StageRecord records[STAGE_RECORD_COUNT];
};
static_assert(sizeof(StageTableData) == STAGE_BLOCK_SIZE);

extern StageTableData StageTable;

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

// The little-endian file image of a record, and back.
void EncodeStageRecord(const StageRecord& record, uint8_t out[STAGE_RECORD_SIZE]);
void DecodeStageRecord(const uint8_t bytes[STAGE_RECORD_SIZE], StageRecord& record);

// Reads block `stage` of "stg.dat" into StageTable. A missing file, a
// stage outside the file or a block cut short by the end of the file
// leaves the table as it was.
void LoadStageTable(int32_t stage);

// Once per play frame in stage phase 0, first in the update chain: places
// the timeline's records as their delays come due.
void UpdateSpawnTimeline();
// True once the timeline has no record left to place: SpawnCursor has
// passed the last timeline record or points at one whose valid is not 1.
// The stage scripts test the end of the waves with it.
bool IsSpawnTimelineOver();
// Moves, turns, poses and steps every live object and runs its part
// patterns: non-solid objects first, then solid ones.
void UpdateEnemies();
// Frees the slot at once and plays the death of its current body.
void DestroyEnemy(int32_t slot);
// DestroyEnemy for every live slot, in index order.
void DestroyAllEnemies();
// Frees every live slot without effects, sounds or draws.
void ClearAllEnemies();
