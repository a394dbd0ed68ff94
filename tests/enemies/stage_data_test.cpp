/*
 * Checks stage data on its way from file to lookup. A StgWriter builds the file image by element
 * name, WriteTo puts it in the kit's folder, and LoadStageTable(stage) copies one stage's block
 * into the global StageTable, which is then read by field or compared with the writer's bytes. The
 * last test skips the file: it writes records and sprite tables directly and asks the enemy part
 * lookups about indexes inside and outside the tables. A failed load leaves StageTable as it was,
 * so a value read after a load proves something only where it differs from the one before.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "enemies/enemy_pool.h"
#include "enemies/sprites.h"
#include "stage/game_state.h"
#include "support/headless_game.h"
#include "support/sprite_tables.h"
#include "support/stage_reset.h"
#include "support/stg_writer.h"

namespace {

// Blocks follow one another by stage and records by index, so the address is stage *
// STAGE_BLOCK_SIZE + record * STAGE_RECORD_SIZE into the image. The pointer is into the writer's
// own bytes.
const uint8_t* RecordBytes(const StgWriter& writer, int stage, int record)
{
    return writer.Bytes().data() + static_cast<size_t>(stage) * STAGE_BLOCK_SIZE +
           static_cast<size_t>(record) * STAGE_RECORD_SIZE;
}

TEST(StageData, WriterOffsetsMatchTheRecord)
{
    // The writer's own table against the record's layout.
    EXPECT_EQ(StgWriter::OffsetOf("duration[0]"), 0);
    EXPECT_EQ(StgWriter::OffsetOf("startHeading[1]"), 84);
    EXPECT_EQ(StgWriter::OffsetOf("movementMode[19]"), 640 + 76);
    // pattern is stored row by row with ten 4-byte entries each: row 2 starts 2 * 40 = 80 bytes
    // in, entry 5 another 20.
    EXPECT_EQ(StgWriter::OffsetOf("pattern[2][5]"), 960 + 80 + 20);
    EXPECT_EQ(StgWriter::OffsetOf("pattern[19][9]"), 1756);
    EXPECT_EQ(StgWriter::OffsetOf("delay"), 1768);
    EXPECT_EQ(StgWriter::OffsetOf("score"), 1780);
    // A row past the last, an array named without an index and speed[0] all resolve to -1.
    EXPECT_EQ(StgWriter::OffsetOf("pattern[20][0]"), -1);
    EXPECT_EQ(StgWriter::OffsetOf("duration"), -1);
    EXPECT_EQ(StgWriter::OffsetOf("speed[0]"), -1);
    // Every byte of a record belongs to exactly one element.
    std::vector<int> covered(STAGE_RECORD_SIZE, 0);
    for (const std::string& name : StgElementNames()) {
        StgFieldKind kind;
        int at = StgWriter::OffsetOf(name, &kind);
        int size = kind == StgFieldKind::U8 ? 1 : kind == StgFieldKind::I16 ? 2 : 4;
        for (int i = 0; i < size; ++i) covered[at + i] += 1;
    }
    // A gap in the layout would leave 0 here, two overlapping elements would leave 2.
    for (int i = 0; i < STAGE_RECORD_SIZE; ++i) EXPECT_EQ(covered[i], 1) << "byte " << i;
}

TEST(StageData, EveryFieldDecodesFromItsOffsetAndEncodesBack)
{
    HeadlessKit kit;
    StgWriter writer;
    std::vector<std::string> names = StgElementNames();
    for (size_t i = 0; i < names.size(); ++i) {
        // Distinct in every byte position, so a field read from the wrong
        // offset or with its bytes swapped shows.
        uint32_t n = static_cast<uint32_t>(i + 1);
        // The first element gets 0xC1814101, the second 0xC2824202.
        writer.SetBits(4, 17, names[i], (n & 0xFF) | (n + 0x40) << 8 | (n + 0x80) << 16 | (n + 0xC0) << 24);
    }
    writer.WriteTo(kit.Folder());
    LoadStageTable(4);
    const StageRecord& record = StageTable.records[17];
    // The host is little-endian like the file: the decoded record is the
    // file image byte for byte.
    EXPECT_EQ(memcmp(&record, RecordBytes(writer, 4, 17), STAGE_RECORD_SIZE), 0);
    uint8_t encoded[STAGE_RECORD_SIZE];
    EncodeStageRecord(record, encoded);
    EXPECT_EQ(memcmp(encoded, RecordBytes(writer, 4, 17), STAGE_RECORD_SIZE), 0);

    // Values by name.
    StgWriter values;
    values.Set(0, 5, "duration[3]", -7)
        .Set(0, 5, "accel[19]", 0.25)
        .Set(0, 5, "pattern[2][5]", 126)
        .Set(0, 5, "delay", -3)
        .Set(0, 5, "x", -12.5)
        .Set(0, 5, "valid", 1)
        .Set(0, 5, "hp", 20000)
        .Set(0, 5, "score", 300);
    // This replaces the -3 set above: 0xD8F0 is 55536, and 55536 - 65536 = -10000. It shows that
    // the sign survives the 16-bit field.
    values.SetBits(0, 5, "delay", 0xD8F0);  // -10000 as i16
    values.WriteTo(kit.Folder());
    LoadStageTable(0);
    const StageRecord& r = StageTable.records[5];
    EXPECT_EQ(r.duration[3], -7);
    EXPECT_EQ(r.accel[19], 0.25f);
    EXPECT_EQ(r.pattern[2][5], 126);
    // Swapped indexes would put the 126 here.
    EXPECT_EQ(r.pattern[5][2], 0);
    EXPECT_EQ(r.delay, -10000);
    EXPECT_EQ(r.x, -12.5f);
    EXPECT_EQ(r.valid, 1);
    EXPECT_EQ(r.hp, 20000);
    EXPECT_EQ(r.score, 300);
}

TEST(StageData, StageReadsItsOwnBlock)
{
    HeadlessKit kit;
    StgWriter writer;
    for (int stage = 0; stage < STAGE_COUNT; ++stage) {
        writer.Set(stage, 0, "hp", 100 + stage).Set(stage, 299, "score", 200 + stage);
    }
    writer.WriteTo(kit.Folder());
    // The order jumps ahead and then back to 1, so a loader that read on from its last position
    // would fail.
    for (int stage : {0, 3, 6, 1}) {
        LoadStageTable(stage);
        EXPECT_EQ(StageTable.records[0].hp, 100 + stage);
        EXPECT_EQ(StageTable.records[299].score, 200 + stage);
    }
}

TEST(StageData, MissingShortOrAbsentBlockLeavesTheTable)
{
    HeadlessKit kit;
    StgWriter writer;
    // Stage s gets hp s + 1, so the value read back names the block it came from: 3 can only be
    // stage 2.
    for (int stage = 0; stage < STAGE_COUNT; ++stage) writer.Set(stage, 10, "hp", 1 + stage);

    LoadStageTable(2);  // no file yet
    EXPECT_EQ(StageTable.records[10].hp, 0);

    // Cut inside block 3: blocks 0..2 are whole, 3 is not.
    writer.WriteTo(kit.Folder(), static_cast<size_t>(STAGE_BLOCK_SIZE) * 3 + STAGE_BLOCK_SIZE - 1);
    // Block 3 lacks just its last byte. Block 2 still loads, while block 3 must be refused as a
    // whole: a partial copy would show hp 4.
    LoadStageTable(2);
    EXPECT_EQ(StageTable.records[10].hp, 3);
    LoadStageTable(3);
    EXPECT_EQ(StageTable.records[10].hp, 3);
    LoadStageTable(5);  // past the end
    EXPECT_EQ(StageTable.records[10].hp, 3);
    LoadStageTable(-1);
    EXPECT_EQ(StageTable.records[10].hp, 3);

    // The file gone after a good load: the table stays as it was.
    std::filesystem::remove(kit.Folder().HostPath("stg.dat"));
    LoadStageTable(0);
    EXPECT_EQ(StageTable.records[10].hp, 3);
}

TEST(StageData, PartLookupsStayInsideTheTables)
{
    // Tables of this test's own.
    ResetStagePools();
    ClearSpriteTables();
    MotionDefs[4].frames = 10;
    BodyDefs[7].sprite[0] = 3;
    BodyDefs[7].sprite[1] = -1;
    BodyDefs[7].sprite[2] = SPRITE_DEF_COUNT;
    SpriteDefs[3].solidType = SOLID_TOP_BOTTOM;
    BodyDefs[8].sprite[0] = -1;

    // A reference into the live table, so the writes in the loop below are what the lookups see.
    StageRecord& record = StageTable.records[12];
    EnemySlot slot{};
    slot.type = 12;
    slot.step = 2;
    // The motion decides only whether the body can be posed and drawn.
    struct Case {
        int32_t body;
        int32_t motion;
        bool hasBody;
        bool posed;
        int32_t solid;
    } cases[] = {
        {7, 4, true, true, SOLID_TOP_BOTTOM},
        {8, 4, true, true, SOLID_NONE},     // root without a sprite
        {-1, 4, false, false, SOLID_NONE},  // body outside the table
        {BODY_DEF_COUNT, 4, false, false, SOLID_NONE},
        {7, MOTION_DEF_COUNT, true, false, SOLID_TOP_BOTTOM},  // motion outside the table
        {7, -5, true, false, SOLID_TOP_BOTTOM},
        {7, 5, true, false, SOLID_TOP_BOTTOM},  // motion of 0 frames
        {-1, 5, false, false, SOLID_NONE},
    };
    for (const Case& c : cases) {
        // Both go into step 2, the step the slot stands in; slot.type picks the record.
        record.body[2] = c.body;
        record.motion[2] = c.motion;
        EXPECT_EQ(GetEnemyBody(slot) != nullptr, c.hasBody) << c.body << " " << c.motion;
        EXPECT_EQ(GetEnemyPosedBody(slot) != nullptr, c.posed) << c.body << " " << c.motion;
        EXPECT_EQ(GetEnemySolidType(slot), c.solid) << c.body << " " << c.motion;
    }
    // The last case left both indexes out of use, so a valid pair is put back before the parts are
    // looked up.
    record.body[2] = 7;
    record.motion[2] = 4;
    EXPECT_EQ(GetEnemyPartSprite(slot, 0), &SpriteDefs[3]);
    EXPECT_EQ(GetEnemyPartSprite(slot, 1), nullptr);
    EXPECT_EQ(GetEnemyPartSprite(slot, 2), nullptr);
    EXPECT_EQ(GetEnemyPartSprite(slot, 10), nullptr);
    // One past the last step, then, with the step valid again, one past the last record: each
    // index is refused on its own.
    slot.step = STAGE_STEP_COUNT;
    EXPECT_EQ(GetEnemyBody(slot), nullptr);
    slot.step = 2;
    slot.type = STAGE_RECORD_COUNT;
    EXPECT_EQ(GetEnemyBody(slot), nullptr);
}

}  // namespace
