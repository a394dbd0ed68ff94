// The generated data set, read back through the game's own readers: every
// picture, sound, track, model and the stage file load as the game loads
// them.
#include "support/data_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "enemies/enemy_pool.h"
#include "enemies/patterns.h"
#include "enemies/stage_data.h"
#include "kit/context.h"
#include "kit/kit.h"
#include "shell/config.h"
#include "shell/lag.h"
#include "shell/main.h"
#include "shell/music.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "stage/weapons/weapon_tables.h"
#include "support/headless_game.h"

namespace {

TEST(DataSet, EveryArchiveHoldsItsEntriesAndEachLoadsAsBuilt)
{
    HeadlessKit kit;
    InstallDataSet(kit.Folder());
    // Entries per archive; they add up to the 116 names checked at the end. Comparing whole maps
    // also catches an archive that is absent or one too many.
    const std::map<std::string, size_t> expected = {
        {"gf\\3dbg.dat", 27}, {"gf\\enemy.dat", 20},  {"gf\\ending.dat", 9},  {"gf\\player.dat", 16},
        {"gf\\stand.dat", 7}, {"gf\\surface.dat", 3}, {"gf\\system.dat", 20}, {"gf\\weapon.dat", 14},
    };
    std::map<std::string, size_t> counts;
    std::set<std::string> names;
    for (const DataSetImage& image : DataSetImages()) {
        SCOPED_TRACE(std::string(image.archive) + " " + image.entry);
        counts[image.archive] += 1;
        // The set refuses a name it already holds. The key joins archive and entry, so two
        // archives may use the same entry name.
        EXPECT_TRUE(names.insert(std::string(image.archive) + "|" + image.entry).second) << "twice";
        // Powers of two, but for the three screens of surface.dat.
        if (std::string(image.archive) == "gf\\surface.dat") {
            EXPECT_EQ(image.width, 640);
            EXPECT_EQ(image.height, 480);
        } else {
            // A power of two shares no bit with the number below it: 64 & 63 is 0, while 96 & 95
            // is 64.
            EXPECT_EQ(image.width & (image.width - 1), 0);
            EXPECT_EQ(image.height & (image.height - 1), 0);
        }
        // The game asks with its own spelling; the archive stores lower case.
        LagImage picture;
        // The loader returns null on success. A failure ends the test here, because the size and
        // pixel checks below need a loaded picture.
        ASSERT_EQ(LoadImageFromLag(picture, image.archive, image.entry, nullptr), nullptr);
        EXPECT_EQ(picture.width, image.width);
        EXPECT_EQ(picture.height, image.height);
        EXPECT_TRUE(picture.pixels == DataSetPixels(image));
    }
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(names.size(), 116u);
}

TEST(DataSet, NamesAreStoredInLowerCaseAndTheLongestFillsItsField)
{
    HeadlessKit kit;
    InstallDataSet(kit.Folder());
    std::vector<uint8_t> archive = kit.Folder().Read("gf\\player.dat");
    // Walk the entries: every name lower case, ply_spreadbrifle 16 bytes
    // with no zero byte.
    size_t at = 8;
    bool sawLongest = false;
    while (at + 32 <= archive.size()) {
        std::string name(reinterpret_cast<const char*>(&archive[at]),
                         strnlen(reinterpret_cast<const char*>(&archive[at]), 16));
        for (char c : name) EXPECT_FALSE(c >= 'A' && c <= 'Z') << name;
        if (name == "ply_spreadbrifle") sawLongest = true;
        uint32_t stored = 0;
        // Copied rather than read through a pointer, because entries follow one another without
        // padding and the size may lie at an unaligned address.
        memcpy(&stored, &archive[at + 28], 4);
        at += 32 + stored;
    }
    // The walk has to land exactly on the end. A wrong stored size would leave a rest of under 32
    // bytes or carry the offset past the end.
    EXPECT_EQ(at, archive.size());
    EXPECT_TRUE(sawLongest);
}

TEST(DataSet, KindedSurfacesLoad)
{
    HeadlessKit kit;
    InstallDataSet(kit.Folder());
    // Set before the first CreateSurface, so that the surfaces get real pictures whose sizes can
    // be checked.
    SetImageLoader(LoadKitImage);
    struct Case {
        const char* archive;
        const char* entry;
        int kind;
        int width;
        int height;
    };
    const Case cases[] = {
        {"gf\\surface.dat", "tavoro", KIT_SURFACE_PICTURE, 640, 480},
        {"gf\\surface.dat", "kelvast", KIT_SURFACE_PICTURE, 640, 480},
        {"gf\\surface.dat", "bgp_result", KIT_SURFACE_PICTURE, 640, 480},
        {"gf\\3dbg.dat", "st03_land", KIT_SURFACE_HEIGHTMAP, 64, 64},
    };
    for (const Case& c : cases) {
        KitSurface surface = CreateSurface(c.archive, c.entry, c.kind, nullptr);
        const KitImage* image = GetSurfaceImage(surface);
        ASSERT_NE(image, nullptr) << c.entry;
        EXPECT_EQ(image->width, c.width) << c.entry;
        EXPECT_EQ(image->height, c.height) << c.entry;
        Release(surface);
    }
}

TEST(DataSet, SoundsTracksModelsStageDataAndConfig)
{
    HeadlessKit kit;
    InstallDataSet(kit.Folder());

    // Every id with a file gets its slot.
    LoadSoundBank();
    for (int id = 0; id < SE_ID_COUNT; ++id) {
        const bool hasFile = SoundEffectTable[id].file != nullptr;
        // Checks both directions: an id with a file must have a slot, and an id without one must
        // hold SE_NO_SLOT.
        EXPECT_EQ(SEBank.ids[id].slot != SE_NO_SLOT, hasFile) << id;
    }
    EXPECT_EQ(DataSetSoundFiles().size(), 27u);

    // Every track opens.
    ASSERT_TRUE(StartMusicPlayer());
    EXPECT_EQ(DataSetMusicFiles().size(), 16u);
    // Starts at 1, so entry 0 of the name table is not opened. The music is released on each turn,
    // before the player is stopped below.
    for (int track = 1; track < BGM_TRACK_COUNT; ++track) {
        KitMusic music = OpenMusic(BgmTrackNames[track]);
        EXPECT_TRUE(music) << BgmTrackNames[track];
        Release(music);
    }
    StopMusicPlayer();
    ShutdownSound();

    for (const char* path : {"gf\\ufo.x", "gf\\ufo2.x", "gf\\ufo3.x"}) {
        KitModel model = CreateModelFromX(path, nullptr);
        // Looks behind the handle into the kit's own table, since the mesh count is read from the
        // object there.
        ModelObject* object = Kit().models.Find(model.id);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_EQ(object->meshes.size(), 1u) << path;
        Release(model);
    }

    // stg.dat: seven whole blocks; stage 1 has a timeline, stage 2 none.
    EXPECT_EQ(kit.Folder().Read("stg.dat").size(), 7u * 535200u);
    // The argument counts from 0, so this is stage 1. Waves are the leading records whose valid is
    // 1; the first other value ends the count.
    LoadStageTable(0);
    int waves = 0;
    while (waves < TIMELINE_COUNT && StageTable.records[waves].valid == 1) ++waves;
    EXPECT_GE(waves, 3);
    LoadStageTable(1);
    EXPECT_NE(StageTable.records[0].valid, 1);

    LoadConfigFile();
    // Windowed, unlike the defaults the game writes when it finds no config.dat, so this value
    // shows that the set's own file was read.
    EXPECT_EQ(ConfigRecord.fullScreen, 0);
    EXPECT_EQ(ConfigRecord.soundOff, 0);
    EXPECT_EQ(ConfigRecord.padButton[6], 7u);
}

// The milestone set, read back through the game's stage loader and
// settings reader: every stage's waves, its end record and templates,
// every base pattern id with a handler on some stage, each stage event on
// its own stage, and every weapon choosable.
TEST(DataSet, MilestoneTimelinesCarryEveryPatternAndEveryWeaponIsAvailable)
{
    HeadlessKit kit;
    InstallMilestoneDataSet(kit.Folder());

    // The keys count stages from 0, so key 1 is stage 2. Stage 1 has no entry and must carry none
    // of these ids.
    const std::map<int32_t, std::set<int32_t>> events = {
        {1, {39, 40, 43}},         {2, {48, 49}},   {3, {93, 94, 95, 112, 113}}, {4, {69}},
        {5, {60, 61, 86, 88, 89}}, {6, {122, 120}},
    };
    std::set<int32_t> carried;
    for (int32_t stage = 0; stage < 7; ++stage) {
        SCOPED_TRACE(testing::Message() << "stage " << stage + 1);
        LoadStageTable(stage);
        int32_t waves = 0;
        std::vector<int32_t> ids;
        while (waves < TIMELINE_COUNT && StageTable.records[waves].valid == 1) {
            // A wave is known here by the first id of its pattern table alone; other ids in the
            // same record do not count as carried.
            ids.push_back(StageTable.records[waves].pattern[0][0]);
            waves += 1;
        }
        EXPECT_GE(waves, 10);
        // Has to stop the test on failure, because the next line reads the record after the last
        // wave.
        ASSERT_LT(waves, TIMELINE_COUNT);
        // The loop has already ruled out 1, so this asks for a third value: an end record differs
        // from both a wave and an empty record.
        EXPECT_NE(StageTable.records[waves].valid, 0) << "an end record closes the timeline";
        carried.insert(ids.begin(), ids.end());
        const auto own = events.find(stage);
        if (own != events.end()) {
            for (int32_t id : own->second) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
        }
        if (stage == 6) {
            // Gives the position of an id's first wave. Both ids were found in the check above, so
            // neither position is the end of the list.
            const auto at = [&ids](int32_t id) { return std::find(ids.begin(), ids.end(), id) - ids.begin(); };
            EXPECT_LT(at(122), at(120));
        }
        // No stage event on another stage.
        for (const auto& [other, otherIds] : events) {
            if (other == stage) continue;
            for (int32_t id : otherIds) EXPECT_EQ(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
        }
        for (int32_t t : {2, 3, 4, 5, 6, 7, 8, 9, 15, 17, 19, 20, 21, 22, 23}) {
            EXPECT_EQ(StageTable.records[TEMPLATE_BASE + t].valid, 1) << "template " << t;
        }
    }
    for (int32_t id = 1; id < PATTERN_BANK_EASY; ++id) {
        // Ids without a handler are passed over; an id that has one must open a wave on at least
        // one of the seven stages.
        if (FindPartPattern(id) != nullptr) {
            EXPECT_EQ(carried.count(id), 1u) << "pattern " << id;
        }
    }

    LoadSystemRecord();
    for (int32_t index = 0; index < WEAPON_INDEX_COUNT; ++index) {
        if (IsWeaponChoosable(index)) {
            // Tests one direction: a choosable weapon must be available. Nothing is asked of the
            // other indices.
            EXPECT_EQ(SystemRecord.weaponAvailable[index], 1) << index;
        }
    }
    // The record stores weapon numbers, which GetWeaponIndex turns into the index that
    // weaponAvailable uses.
    EXPECT_EQ(GetWeaponIndex(SystemRecord.weaponA), 1);
    EXPECT_EQ(GetWeaponIndex(SystemRecord.weaponB), 3);
}

TEST(DataSet, RepeatEncoderRoundTripsThroughTheGameDecoder)
{
    // Runs, rows repeated one pitch back, a pattern of period 3 (overlapping
    // references), and bytes with no repeat at all.
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        std::vector<int> distances;
    };
    std::vector<uint8_t> rows(64 * 40);
    // Columns 0 to 2 hold 7 and the others their own number, so no byte equals the one 4 back. The
    // repeats lie one row back, at distance 64.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i % 64 < 3 ? 7 : i % 64);
    std::vector<uint8_t> noise(5000);
    uint32_t seed = 12345;
    for (uint8_t& b : noise) {
        seed = seed * 1103515245u + 12345u;
        // Takes bits 16 to 23, because the low bits of such a generator repeat after a short
        // period. The fixed seed gives the same bytes on every run.
        b = static_cast<uint8_t>(seed >> 16);
    }
    std::vector<uint8_t> period3;
    // Gives 1, 2, 3, 1, 2, 3 and so on. A reference 3 back and longer than 3 reads bytes it has
    // just written, so the decoder must copy forward one byte at a time.
    for (int i = 0; i < 1000; ++i) period3.push_back(static_cast<uint8_t>(i % 3 + 1));
    std::vector<uint8_t> far(9000, 0);
    // Steps up by 50 every 4095 bytes: index 0 holds 1, index 1 holds 2, index 4095 holds 51 and
    // index 4096 holds 52.
    for (size_t i = 0; i < far.size(); ++i) far[i] = static_cast<uint8_t>((i / 4095) * 50 + (i % 4095 == 0 ? 1 : 2));
    const Case cases[] = {
        {"one byte", {42}, {4}},   {"runs", std::vector<uint8_t>(1000, 0xAB), {1, 4}},
        {"rows", rows, {4, 64}},   {"period 3", period3, {3}},
        {"noise", noise, {4, 64}}, {"distances past the ring are not used", far, {4095, 4096, 5000, 0}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> encoded = LzssEncodeRepeats(c.data, c.distances);
        // Filled with 0xEE, so that bytes the decoder leaves unwritten do not pass for the zeros
        // of a fresh buffer.
        std::vector<uint8_t> decoded(c.data.size(), 0xEE);
        EXPECT_EQ(
            DecodeLzss(encoded.data(), encoded.size(), decoded.data(), static_cast<int64_t>(decoded.size()), nullptr),
            1)
            << c.what;
        EXPECT_TRUE(decoded == c.data) << c.what;
    }
    // A flat picture shrinks to well under a tenth.
    std::vector<uint8_t> flat(4 * 512 * 512, 0x40);
    // The bound checked is an eighth: 1,048,576 bytes must shrink to fewer than 131,072.
    EXPECT_LT(LzssEncodeRepeats(flat, {4}).size(), flat.size() / 8);
}

}  // namespace
