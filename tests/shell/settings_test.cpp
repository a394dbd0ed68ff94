/*
 * Checks the 76-byte system.dat image and the choice of weapons kept in it. LoadSystemRecord fills
 * the global SystemRecord from the file, or from the defaults when there is none, then replaces
 * weapons, option and difficulty that are out of range; SaveSystemRecord writes the whole struct
 * back. CycleWeaponChoice steps one side's weapon through those marked available. The tests poke
 * values into DefaultBytes at fixed offsets, load, and compare both the fields and the bytes saved
 * again.
 */
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/headless_game.h"

namespace {

void PutI32(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// The expected file when nothing was ever saved: weapons 3 and 6, option 0 and difficulty 1.
std::vector<uint8_t> DefaultBytes()
{
    std::vector<uint8_t> bytes(76, 0);
    PutI32(bytes, 0x00, 3);
    PutI32(bytes, 0x04, 6);
    // The 30 weapon bytes start at 0x1C and are followed at 0x3A by the 4 option bytes. Weapons
    // are marked here by table index, not by the state number stored at 0x00 and 0x04: index 1
    // stands for weapon 3.
    for (int index : {1, 3, 4, 7, 8, 9, 10, 12, 15}) bytes[0x1C + index] = 1;
    for (int option = 0; option < 4; ++option) bytes[0x3A + option] = 1;
    PutI32(bytes, 0x40, 1);
    return bytes;
}

TEST(SystemRecordFile, MissingFileGivesTheDefaultsAndSavesTheirBytes)
{
    HeadlessKit kit;
    // Wiped first, so the defaults saved below must come from the load.
    SystemRecord = SystemRecordData{};
    LoadSystemRecord();
    EXPECT_FALSE(kit.Folder().Exists("system.dat"));  // loading writes nothing
    SaveSystemRecord();
    EXPECT_EQ(kit.Folder().Read("system.dat"), DefaultBytes());
}

TEST(SystemRecordFile, FieldsRoundTripAtTheirOffsets)
{
    HeadlessKit kit;
    std::vector<uint8_t> bytes(76);
    // Each byte holds 0xA0 plus its own offset, so an expected value names its place: 0xAFAEADAC
    // covers 0x0C to 0x0F. The last byte is 0xEB, so nothing wraps.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(0xA0 + i);
    // These four fields are checked on load and need valid values; the pattern would be replaced
    // by defaults and the saved bytes would differ.
    PutI32(bytes, 0x00, 35);  // blade
    PutI32(bytes, 0x04, 31);  // trap
    PutI32(bytes, 0x08, 2);
    PutI32(bytes, 0x40, 2);
    kit.Folder().Write("system.dat", bytes);
    LoadSystemRecord();
    EXPECT_EQ(SystemRecord.weaponA, 35);
    EXPECT_EQ(SystemRecord.weaponB, 31);
    EXPECT_EQ(SystemRecord.option, 2);
    EXPECT_EQ(SystemRecord.unused0C, static_cast<int32_t>(0xAFAEADAC));
    EXPECT_EQ(SystemRecord.progress[2], static_cast<int32_t>(0xBBBAB9B8));
    EXPECT_EQ(SystemRecord.weaponAvailable[0], 0xBC);
    EXPECT_EQ(SystemRecord.weaponAvailable[29], 0xD9);
    EXPECT_EQ(SystemRecord.optionAvailable[0], 0xDA);
    EXPECT_EQ(SystemRecord.padding[1], 0xDF);
    EXPECT_EQ(SystemRecord.difficulty, 2);
    EXPECT_EQ(SystemRecord.resultsCount, static_cast<int32_t>(0xEBEAE9E8));
    // Everything, the unused fields and the padding included, goes back.
    SaveSystemRecord();
    EXPECT_EQ(kit.Folder().Read("system.dat"), bytes);
}

TEST(SystemRecordFile, ShortFileFillsWhatItHoldsAndTheRestStaysZero)
{
    HeadlessKit kit;
    SystemRecord = DefaultSystemRecord();
    // The second weapon has just two of its four bytes; the absent ones count as zero and leave
    // 20.
    kit.Folder().Write("system.dat", std::vector<uint8_t>{13, 0, 0, 0, 20, 0});
    LoadSystemRecord();
    EXPECT_EQ(SystemRecord.weaponA, 13);
    EXPECT_EQ(SystemRecord.weaponB, 20);
    EXPECT_EQ(SystemRecord.option, 0);
    EXPECT_EQ(SystemRecord.difficulty, 0);
    for (uint8_t available : SystemRecord.weaponAvailable) EXPECT_EQ(available, 0);
    for (uint8_t available : SystemRecord.optionAvailable) EXPECT_EQ(available, 0);

    // An empty file: all zero, and the zero weapons fall back.
    kit.Folder().Write("system.dat", std::vector<uint8_t>{});
    LoadSystemRecord();
    EXPECT_EQ(SystemRecord.weaponA, 3);
    EXPECT_EQ(SystemRecord.weaponB, 6);
    // Zero is a valid difficulty, so it stays and does not become the default 1. Weapon 0 is not
    // usable, which is why the weapons above do fall back.
    EXPECT_EQ(SystemRecord.difficulty, 0);
    EXPECT_EQ(SystemRecord.weaponAvailable[1], 0);
}

TEST(SystemRecordFile, AFallbackWeaponNeverDoublesTheOtherButton)
{
    // One usable and one unusable weapon: the unusable side takes its
    // default unless the other side already holds it, then the other
    // default; the next save writes the pair as loaded.
    HeadlessKit kit;
    struct Case {
        const char* what;
        int32_t storedA, storedB;
        int32_t loadedA, loadedB;
    };
    const Case cases[] = {
        {"B's default 6 is on A: B takes 3", 6, 99, 6, 3},
        {"A's default 3 is on B: A takes 6", 99, 3, 6, 3},
        {"the hand gun has no routine", 16, 3, 6, 3},
        {"no weapon on B", 6, 0, 6, 3},
        {"A to its default", 99, 6, 3, 6},
        {"B to its default", 3, 99, 3, 6},
        {"B to its default, A elsewhere", 13, 99, 13, 6},
        {"A to its default, B elsewhere", 99, 13, 3, 13},
        {"both fall back", 99, 99, 3, 6},
        {"both usable", 3, 6, 3, 6},
        {"both usable, swapped", 6, 3, 6, 3},
    };
    // Stored 6 and 99 shows the rule: B is unusable, its default 6 is already on A, so B takes 3.
    // With 13 and 99 nothing collides and B gets 6.
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = DefaultBytes();
        PutI32(bytes, 0x00, c.storedA);
        PutI32(bytes, 0x04, c.storedB);
        kit.Folder().Write("system.dat", bytes);
        LoadSystemRecord();
        EXPECT_EQ(SystemRecord.weaponA, c.loadedA) << c.what;
        EXPECT_EQ(SystemRecord.weaponB, c.loadedB) << c.what;
        SaveSystemRecord();
        std::vector<uint8_t> saved = kit.Folder().Read("system.dat");
        ASSERT_EQ(saved.size(), 76u);
        // Patching just the two weapons into the input shows that the repair changes no other byte
        // of the file.
        PutI32(bytes, 0x00, c.loadedA);
        PutI32(bytes, 0x04, c.loadedB);
        EXPECT_EQ(saved, bytes) << c.what;
    }
}

TEST(SystemRecordFile, ValuesNoChoiceCouldMakeFallBackToTheDefaults)
{
    HeadlessKit kit;
    struct Case {
        int32_t stored;
        int32_t loaded;  // -1: the default
    };
    // The states of choosable weapons are kept; anything else, hyper forms,
    // states without a routine and free flight included, becomes the default.
    const Case weapons[] = {{3, 3},   {6, 6},   {13, 13}, {23, 23}, {20, 20}, {25, 25}, {18, 18},
                            {28, 28}, {33, 33}, {31, 31}, {8, 8},   {35, 35}, {0, -1},  {16, -1},
                            {4, -1},  {15, -1}, {30, -1}, {36, -1}, {42, -1}, {-1, -1}, {1000, -1}};
    for (const Case& c : weapons) {
        std::vector<uint8_t> bytes = DefaultBytes();
        PutI32(bytes, 0x00, c.stored);
        // The same value goes to both sides. A usable weapon stays on both, as the load does not
        // separate a stored pair; an unusable one gives 3 on A and 6 on B.
        PutI32(bytes, 0x04, c.stored);
        kit.Folder().Write("system.dat", bytes);
        LoadSystemRecord();
        EXPECT_EQ(SystemRecord.weaponA, c.loaded < 0 ? 3 : c.loaded) << c.stored;
        EXPECT_EQ(SystemRecord.weaponB, c.loaded < 0 ? 6 : c.loaded) << c.stored;
    }
    // An option outside 0..3 becomes 0, so 4 gives 0 and not 3. Loading a replay differs: there
    // the option is clamped to the nearest end.
    const Case options[] = {{0, 0}, {3, 3}, {4, 0}, {-1, 0}, {0x7FFFFFFF, 0}};
    for (const Case& c : options) {
        std::vector<uint8_t> bytes = DefaultBytes();
        PutI32(bytes, 0x08, c.stored);
        kit.Folder().Write("system.dat", bytes);
        LoadSystemRecord();
        EXPECT_EQ(SystemRecord.option, c.loaded) << c.stored;
    }
    // Outside 0..2 the default 1 is taken. Here and for the options the loaded value is written
    // out; -1 is not used as a marker.
    const Case difficulties[] = {{0, 0}, {2, 2}, {3, 1}, {-1, 1}};
    for (const Case& c : difficulties) {
        std::vector<uint8_t> bytes = DefaultBytes();
        PutI32(bytes, 0x40, c.stored);
        kit.Folder().Write("system.dat", bytes);
        LoadSystemRecord();
        EXPECT_EQ(SystemRecord.difficulty, c.loaded) << c.stored;
    }
}

TEST(WeaponTables, CycleWeaponChoiceSkipsWhatCannotBeChosen)
{
    struct Case {
        const char* label;
        std::vector<int> available;  // indices whose byte is 1; empty = defaults
        uint8_t availableValue;
        int32_t side, direction;
        int32_t weaponA, weaponB;
        int32_t result;  // the changed side's weapon afterwards
    };
    const std::vector<int> everything = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                         15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
    // A step passes over indices whose byte is not 1, those without a usable weapon, and the
    // weapon held by the other side. From 3 forward with 6 on B, index 3 is skipped and index 4
    // gives 13. The search wraps at both ends, and after a full turn without a hit the weapon
    // stays as it was.
    const Case cases[] = {
        {"defaults: rifle forward skips the other side's bazooka", {}, 1, 0, 1, 3, 6, 13},
        {"defaults: rifle backward wraps to the blade", {}, 1, 0, -1, 3, 6, 35},
        {"defaults: side B forward", {}, 1, 1, 1, 3, 6, 13},
        {"only 1 and 15: a full turn comes back", {1, 15}, 1, 0, 1, 35, 3, 35},
        {"nothing available: unchanged", {99}, 1, 0, 1, 3, 6, 3},
        {"byte 2 is not available", {1, 3, 4}, 2, 0, 1, 3, 6, 3},
        {"all bytes 1: index 2 has no routine", everything, 1, 0, 1, 3, 6, 13},
        {"all bytes 1: 0 and 16..29 name nothing", everything, 1, 0, -1, 3, 6, 35},
        {"all bytes 1: 12 forward passes 13 and 14", everything, 1, 0, 1, 8, 6, 35},
        {"from a weapon that names nothing", {}, 1, 0, 1, 0, 6, 3},
    };
    for (const Case& c : cases) {
        SystemRecord = DefaultSystemRecord();
        // An empty list means the defaults, so "nothing available" is asked for with index 99: the
        // bytes are zeroed and the bound below then drops it.
        if (!c.available.empty()) {
            memset(SystemRecord.weaponAvailable, 0, sizeof SystemRecord.weaponAvailable);
            for (int index : c.available) {
                if (index < WEAPON_AVAILABLE_COUNT) SystemRecord.weaponAvailable[index] = c.availableValue;
            }
        }
        SystemRecord.weaponA = c.weaponA;
        SystemRecord.weaponB = c.weaponB;
        CycleWeaponChoice(c.side, c.direction);
        EXPECT_EQ(c.side == 0 ? SystemRecord.weaponA : SystemRecord.weaponB, c.result) << c.label;
        // The other side must keep its weapon whichever side is stepped.
        EXPECT_EQ(c.side == 0 ? SystemRecord.weaponB : SystemRecord.weaponA, c.side == 0 ? c.weaponB : c.weaponA)
            << c.label;
    }
}

TEST(SystemRecordFile, StartUpLoadsTheSettingsAndWritesNothing)
{
    HeadlessGame game;
    std::vector<uint8_t> bytes = DefaultBytes();
    PutI32(bytes, 0x48, 77);  // results so far
    game.WriteFile("system.dat", bytes);
    game.Run(1);
    EXPECT_EQ(SystemRecord.resultsCount, 77);
    // Starting up leaves an existing file byte for byte as it was and does not create the absent
    // record file.
    EXPECT_EQ(game.Folder().Read("system.dat"), bytes);
    EXPECT_FALSE(game.Folder().Exists("record.dat"));
}

}  // namespace
