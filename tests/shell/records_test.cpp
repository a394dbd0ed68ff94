/*
 * Checks the 1584-byte record.dat image and the ranking tables inside it. LoadRecords fills the
 * global RecordImage from the file or, when there is none, from the defaults, and SaveRecords
 * writes it back. DefaultBytes builds the expected file by hand with PutI32, so the layout is
 * checked without going through the struct. The ranking tests work on RecordImage directly. Since
 * that global outlives a test, each test that reads it loads or resets it first.
 */
#include "shell/records.h"

#include <gtest/gtest.h>

#include <string>

#include "support/headless_game.h"

namespace {

// Stores the low byte first, whatever the host's byte order. The vector must already reach at + 4,
// since nothing here grows it.
void PutI32(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

int32_t GetI32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return static_cast<int32_t>(v);
}

std::vector<uint8_t> DefaultBytes()
{
    // 21 grades of 4 bytes end at 84, 3 tables of 10 rows of 36 bytes end at 1164, and 21 best
    // entries of 20 bytes end at 1584.
    std::vector<uint8_t> bytes(1584, 0);
    for (int i = 0; i < 21; ++i) PutI32(bytes, 4 * i, 5);
    for (int d = 0; d < 3; ++d) {
        for (int r = 0; r < 10; ++r) {
            size_t row = 84 + 360 * d + 36 * r;
            // Row r repeats letter r + 1 eight times, so row 0 reads "aaaaaaaa" with 1000 points
            // and row 9 "jjjjjjjj" with 100.
            for (int k = 0; k < 8; ++k) PutI32(bytes, row + 4 * k, r + 1);
            PutI32(bytes, row + 32, 1000 - 100 * r);
        }
    }
    for (int i = 0; i < 21; ++i) {
        size_t best = 1164 + 20 * i;
        PutI32(bytes, best, 1000);
        PutI32(bytes, best + 4, 5);
        PutI32(bytes, best + 8, 1);
        PutI32(bytes, best + 12, 1);
        PutI32(bytes, best + 16, 1);
    }
    return bytes;
}

std::string NameOf(const RankingRow& row)
{
    std::string name;
    for (uint32_t entry : row.name) name += NameCharacter(entry);
    return name;
}

TEST(RecordFile, MissingFileGivesTheDefaultsAndSavesTheirBytes)
{
    HeadlessKit kit;
    LoadRecords();
    EXPECT_FALSE(kit.Folder().Exists("record.dat"));  // loading writes nothing
    const char* names[5] = {"aaaaaaaa", "bbbbbbbb", "cccccccc", "dddddddd", "eeeeeeee"};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(NameOf(RecordImage.ranking[1][r]), names[r]);
        EXPECT_EQ(RecordImage.ranking[1][r].score, 1000 - 100 * r);
    }
    EXPECT_EQ(NameOf(RecordImage.ranking[2][9]), "jjjjjjjj");
    SaveRecords();
    EXPECT_EQ(kit.Folder().Read("record.dat"), DefaultBytes());
}

TEST(RecordFile, FileIsReadAsItStandsAndAShortOneLeavesZeros)
{
    HeadlessKit kit;
    std::vector<uint8_t> bytes(1584);
    // Neighbouring bytes differ, so a field read from a shifted offset shows up. Most of these
    // values are no sensible grades or scores, yet they must survive the load unchanged.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    kit.Folder().Write("record.dat", bytes);
    LoadRecords();
    // Element [2][6] is the last of 21 grades: 4 * (2 * 7 + 6) = 80.
    EXPECT_EQ(RecordImage.bestGrade[2][6], GetI32(bytes, 80));
    EXPECT_EQ(RecordImage.ranking[0][0].name[1], static_cast<uint32_t>(GetI32(bytes, 88)));
    EXPECT_EQ(RecordImage.ranking[2][9].score, GetI32(bytes, 84 + 1080 - 4));
    // Entry [1][3] is number 1 * 7 + 3 = 10 of the 20-byte entries.
    EXPECT_EQ(RecordImage.best[1][3].weaponB, GetI32(bytes, 1164 + 20 * 10 + 12));
    EXPECT_EQ(RecordImage.best[2][6].option, GetI32(bytes, 1580));
    SaveRecords();
    EXPECT_EQ(kit.Folder().Read("record.dat"), bytes);

    // Starting from the defaults proves that the zeros below come from the load and are not left
    // over.
    RecordImage = DefaultRecordImage();
    // The fifth byte is the low byte of the second grade; its three absent bytes count as zero,
    // which gives 3.
    kit.Folder().Write("record.dat", std::vector<uint8_t>{4, 0, 0, 0, 3});
    LoadRecords();
    EXPECT_EQ(RecordImage.bestGrade[0][0], 4);
    EXPECT_EQ(RecordImage.bestGrade[0][1], 3);
    EXPECT_EQ(RecordImage.ranking[1][0].score, 0);
    EXPECT_EQ(RecordImage.best[0][0].score, 0);

    // An empty file still exists, so it gives zeros and not the defaults of a missing one.
    kit.Folder().Write("record.dat", std::vector<uint8_t>{});
    LoadRecords();
    EXPECT_EQ(RecordImage.bestGrade[0][0], 0);
    EXPECT_EQ(RecordImage.ranking[0][0].score, 0);
}

TEST(Rankings, FindRankingPositionOnTheDefaultTable)
{
    RecordImage = DefaultRecordImage();
    struct Case {
        int32_t score;
        int32_t position;
    };
    const Case cases[] = {
        {600, 5},   // equal to row 4: not ranked
        {601, 4},   //
        {800, 3},   // equal to row 2: below it
        {1001, 0},  //
        {100, 9},   // no lower row
        {-5, 9},    //
    };
    for (const Case& c : cases) EXPECT_EQ(FindRankingPosition(1, c.score), c.position) << c.score;
}

TEST(Rankings, SortKeepsANewEqualScoreBelowTheOlderOne)
{
    RecordImage = DefaultRecordImage();
    RankingRow entry{};
    for (uint32_t& k : entry.name) k = 26;  // zzzzzzzz
    entry.score = 800;
    ASSERT_EQ(FindRankingPosition(1, entry.score), 3);
    // Row 5 held "ffffffff" with 500 points and is overwritten, which is why that name is absent
    // below. Sorting then lifts the entry to row 3, under the older 800 in row 2.
    RecordImage.ranking[1][5] = entry;
    SortRankings();
    const char* names[10] = {"aaaaaaaa", "bbbbbbbb", "cccccccc", "zzzzzzzz", "dddddddd",
                             "eeeeeeee", "gggggggg", "hhhhhhhh", "iiiiiiii", "jjjjjjjj"};
    for (int r = 0; r < 10; ++r) EXPECT_EQ(NameOf(RecordImage.ranking[1][r]), names[r]) << r;
    // The other difficulties are untouched.
    EXPECT_EQ(NameOf(RecordImage.ranking[0][3]), "dddddddd");

    // Rows 5..9 rising from 100 to 500 end up falling.
    for (int r = 5; r < 10; ++r) RecordImage.ranking[2][r].score = 100 * (r - 4);
    // Five rows in reverse order need a real sort; lifting a single new entry would not be enough.
    SortRankings();
    for (int r = 5; r < 10; ++r) EXPECT_EQ(RecordImage.ranking[2][r].score, 500 - 100 * (r - 5)) << r;
}

TEST(Rankings, NameEntriesPastTheAlphabetReadAsBlanks)
{
    EXPECT_EQ(std::string(NameAlphabet), "_abcdefghijklmnopqrstuvwxyz-/.0123456789    ");
    // The 44 characters end in four blanks at 40..43. Larger entries lie past the string and must
    // give a blank without indexing it.
    const std::pair<uint32_t, char> cases[] = {{0, '_'},  {1, 'a'},  {26, 'z'},   {27, '-'},        {28, '/'},
                                               {29, '.'}, {30, '0'}, {39, '9'},   {40, ' '},        {43, ' '},
                                               {44, ' '}, {45, ' '}, {1000, ' '}, {0xFFFFFFFF, ' '}};
    for (auto [entry, character] : cases) EXPECT_EQ(NameCharacter(entry), character) << entry;
}

TEST(RecordFile, StartUpLoadsTheRecords)
{
    HeadlessGame game;
    std::vector<uint8_t> bytes = DefaultBytes();
    PutI32(bytes, 84 + 360 + 32, 123456);  // NORMAL row 0
    game.WriteFile("record.dat", bytes);
    game.Run(1);
    EXPECT_EQ(RecordImage.ranking[1][0].score, 123456);
    EXPECT_EQ(game.Folder().Read("record.dat"), bytes);
}

}  // namespace
