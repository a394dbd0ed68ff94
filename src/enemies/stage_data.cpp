// Stage data (stg.dat) and the spawn timeline.
#include "enemies/stage_data.h"

#include <cstdio>
#include <vector>

#include "enemies/enemy_pool.h"
#include "kit/kit.h"
#include "shell/bytes.h"
#include "stage/game_state.h"

// Converts stage records to and from their file bytes, fills StageTable with one stage's block,
// and feeds the timeline part of it to the enemy pool as frames pass. SpawnCursor, the next record
// to place, and SpawnTimer, the frames counted since the last placement, carry the timeline from
// call to call. LoadStageTable touches neither, so loading a block does not by itself restart the
// timeline.
StageTableData StageTable;

namespace {

// Offsets of the step arrays: array k starts at 80 k.
constexpr int STEP_ARRAY_BYTES = 4 * STAGE_STEP_COUNT;

}  // namespace

// Entry s of array k lies at 80 k + 4 s, so body (array 9) of step 3 starts at byte 732. The array
// order must match DecodeStageRecord; reserved fields are written too, so they survive decoding
// and encoding.
void EncodeStageRecord(const StageRecord& r, uint8_t out[STAGE_RECORD_SIZE])
{
    for (int s = 0; s < STAGE_STEP_COUNT; ++s) {
        int at = 4 * s;
        PutI32(out + 0 * STEP_ARRAY_BYTES + at, r.duration[s]);
        PutF32(out + 1 * STEP_ARRAY_BYTES + at, r.startHeading[s]);
        PutF32(out + 2 * STEP_ARRAY_BYTES + at, r.headingRate[s]);
        PutF32(out + 3 * STEP_ARRAY_BYTES + at, r.startSpeed[s]);
        PutF32(out + 4 * STEP_ARRAY_BYTES + at, r.accel[s]);
        PutF32(out + 5 * STEP_ARRAY_BYTES + at, r.startAngle[s]);
        PutF32(out + 6 * STEP_ARRAY_BYTES + at, r.angleRate[s]);
        PutI32(out + 7 * STEP_ARRAY_BYTES + at, r.reserved560[s]);
        PutI32(out + 8 * STEP_ARRAY_BYTES + at, r.movementMode[s]);
        PutI32(out + 9 * STEP_ARRAY_BYTES + at, r.body[s]);
        PutI32(out + 10 * STEP_ARRAY_BYTES + at, r.motion[s]);
        PutI32(out + 11 * STEP_ARRAY_BYTES + at, r.backLayer[s]);
        // Ten parts of 4 bytes make 40 bytes a step: part 5 of step 2 is at 960 + 80 + 20 = 1060.
        for (int p = 0; p < ENEMY_PART_COUNT; ++p) PutI32(out + 960 + 40 * s + 4 * p, r.pattern[s][p]);
    }
    PutF32(out + 1760, r.x);
    PutF32(out + 1764, r.y);
    uint16_t delay = static_cast<uint16_t>(r.delay);
    out[1768] = static_cast<uint8_t>(delay);
    out[1769] = static_cast<uint8_t>(delay >> 8);
    out[1770] = r.reserved1770[0];
    out[1771] = r.reserved1770[1];
    PutI32(out + 1772, r.valid);
    PutI32(out + 1776, r.hp);
    PutI32(out + 1780, r.score);
}

void DecodeStageRecord(const uint8_t bytes[STAGE_RECORD_SIZE], StageRecord& r)
{
    for (int s = 0; s < STAGE_STEP_COUNT; ++s) {
        int at = 4 * s;
        r.duration[s] = GetI32(bytes + 0 * STEP_ARRAY_BYTES + at);
        r.startHeading[s] = GetF32(bytes + 1 * STEP_ARRAY_BYTES + at);
        r.headingRate[s] = GetF32(bytes + 2 * STEP_ARRAY_BYTES + at);
        r.startSpeed[s] = GetF32(bytes + 3 * STEP_ARRAY_BYTES + at);
        r.accel[s] = GetF32(bytes + 4 * STEP_ARRAY_BYTES + at);
        r.startAngle[s] = GetF32(bytes + 5 * STEP_ARRAY_BYTES + at);
        r.angleRate[s] = GetF32(bytes + 6 * STEP_ARRAY_BYTES + at);
        r.reserved560[s] = GetI32(bytes + 7 * STEP_ARRAY_BYTES + at);
        r.movementMode[s] = GetI32(bytes + 8 * STEP_ARRAY_BYTES + at);
        r.body[s] = GetI32(bytes + 9 * STEP_ARRAY_BYTES + at);
        r.motion[s] = GetI32(bytes + 10 * STEP_ARRAY_BYTES + at);
        r.backLayer[s] = GetI32(bytes + 11 * STEP_ARRAY_BYTES + at);
        for (int p = 0; p < ENEMY_PART_COUNT; ++p) r.pattern[s][p] = GetI32(bytes + 960 + 40 * s + 4 * p);
    }
    r.x = GetF32(bytes + 1760);
    r.y = GetF32(bytes + 1764);
    // Joined as unsigned, then made signed: bytes FE FF give 65534, which becomes -2.
    r.delay = static_cast<int16_t>(static_cast<uint16_t>(bytes[1768] | bytes[1769] << 8));
    r.reserved1770[0] = bytes[1770];
    r.reserved1770[1] = bytes[1771];
    r.valid = GetI32(bytes + 1772);
    r.hp = GetI32(bytes + 1776);
    r.score = GetI32(bytes + 1780);
}

void LoadStageTable(int32_t stage)
{
    if (stage < 0) return;
    FILE* file = KitOpenFile("stg.dat", "rb");
    if (file == nullptr) return;
    // Read into scratch memory and take only a whole block, so that a file
    // cut short leaves the table as it was, like a missing one.
    std::vector<uint8_t> block(STAGE_BLOCK_SIZE);
    long offset = static_cast<long>(stage) * STAGE_BLOCK_SIZE;
    // Seeking past the end of a file can succeed, so the count from fread is what rejects a stage
    // beyond the last block.
    bool whole = fseek(file, offset, SEEK_SET) == 0 && fread(block.data(), 1, block.size(), file) == block.size();
    fclose(file);
    if (!whole) return;
    for (int r = 0; r < STAGE_RECORD_COUNT; ++r) {
        DecodeStageRecord(block.data() + static_cast<size_t>(r) * STAGE_RECORD_SIZE, StageTable.records[r]);
    }
}

// --- Spawn timeline -------------------------------------------------------

bool IsSpawnTimelineOver()
{
    // The templates follow the timeline: a timeline without an end record
    // ends after its last record instead of walking into them.
    if (SpawnCursor < 0 || SpawnCursor >= TIMELINE_COUNT) return true;
    return StageTable.records[SpawnCursor].valid != 1;
}

void UpdateSpawnTimeline()
{
    SpawnTimer += 1;
    if (SpawnCursor < 0 || SpawnCursor >= TIMELINE_COUNT) return;
    StageRecord* record = &StageTable.records[SpawnCursor];
    // A delay of 10030 holds the timeline while any enemy is active, then becomes 30 with the
    // timer restarted, so the record is placed 30 calls later; exactly 10000 becomes 0 and is
    // placed in this same call.
    if (!AnyEnemyActive() && record->delay >= WAIT_FOR_EMPTY) {
        // The wait for an empty field is over; the change lasts until the
        // block is loaded again.
        record->delay = static_cast<int16_t>(record->delay - WAIT_FOR_EMPTY);
        SpawnTimer = 0;
    }
    if (record->delay > SpawnTimer) return;
    for (;;) {
        // The timer can outgrow a waiting delay while enemies still live, so such a record is
        // turned away here. An unused record keeps the cursor on it, so IsSpawnTimelineOver stays
        // true.
        if (record->delay >= WAIT_FOR_EMPTY || record->valid != 1) return;
        SpawnTimelineEnemy(SpawnCursor);
        SpawnCursor += 1;
        SpawnTimer = 0;
        if (SpawnCursor >= TIMELINE_COUNT) return;
        record = &StageTable.records[SpawnCursor];
        // A delay of 0 or less joins the record just placed: delays 5, 0, 8 place two enemies
        // together and the third 8 calls later.
        if (record->delay > 0) return;
    }
}
