// stg.dat: seven blocks, one per stage, of 300 StageRecords each. A block's
// records 0..199 are the stage's spawn timeline, records 200..299 the
// templates that SpawnChildEnemy makes. The block of the current stage is
// StageTable; the timeline walks it into the enemy pool.
//
// StageRecord is a file record: its fields are in file order, fixed width,
// little-endian, decoded and encoded byte by byte (DecodeStageRecord and
// EncodeStageRecord side by side); the offsets below are asserted.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t TEMPLATE_BASE = 200;     // record index of template 0
constexpr int32_t TEMPLATE_COUNT = 100;    // templates 0..99
constexpr int32_t WAIT_FOR_EMPTY = 10000;  // delay bias: wait until no object is live
constexpr int32_t TIMELINE_COUNT = 200;    // timeline records 0..199
constexpr int32_t STAGE_RECORD_COUNT = 300;
constexpr int32_t STAGE_STEP_COUNT = 20;
constexpr int32_t ENEMY_PART_COUNT = 10;
constexpr int32_t STAGE_RECORD_SIZE = 1784;
constexpr int32_t STAGE_BLOCK_SIZE = STAGE_RECORD_SIZE * STAGE_RECORD_COUNT;  // 535200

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
