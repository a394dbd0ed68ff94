/*
 * Checks how recorded stages travel between the global ReplayBuffer and replay files. FillStage
 * puts made-up stages into the buffer, SaveReplay writes a 216-byte header, the input words of all
 * stages and a text summary, and LoadReplay reads a file back into the buffer. ScanReplayList
 * reads the replay folder into the header and path lists of LobbyState. Damaged files are built
 * from a ReplayFixture and put through both readers, which must agree on what is playable.
 * SaveReplay also takes the global Difficulty, so tests set it before saving when they check it.
 */
#include "shell/replay.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/frontend/lobby.h"
#include "stage/game_state.h"
#include "support/headless_game.h"
#include "support/replay_writer.h"

namespace {

// Reads four bytes, low byte first, without a bounds check, so callers first assert that the file
// is long enough.
uint32_t GetU32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return v;
}

// CP932 bytes written as hex pairs.
std::string FromHex(const char* hex)
{
    std::string out;
    // Takes two digits at a time and stops at the terminator; a lone last digit would be dropped.
    for (const char* at = hex; at[0] && at[1]; at += 2)
        out += static_cast<char>(std::stoi(std::string(at, 2), nullptr, 16));
    return out;
}

// Overwrites one stage of ReplayBuffer and leaves the others alone, so a test that needs empty
// stages calls ClearReplayBuffer first.
void FillStage(int s, uint8_t played, int32_t weaponA, int32_t weaponB, int32_t option, int32_t score, int32_t grade,
               int words)
{
    ReplayBuffer.played[s] = played;
    ReplayBuffer.weapons[s] = ReplayWeapons{weaponA, weaponB};
    ReplayBuffer.option[s] = option;
    ReplayBuffer.score[s] = score;
    ReplayBuffer.grade[s] = grade;
    ReplayBuffer.input[s].clear();
    // The multiplier is odd, so different factors give different words. Stages start 977 apart,
    // which keeps their words distinct as long as a stage has at most 977 of them; a word loaded
    // into the wrong stage is then noticed.
    for (int i = 0; i < words; ++i) ReplayBuffer.input[s].push_back(0x9E3779B9u * static_cast<uint32_t>(s * 977 + i));
}

TEST(ReplayBuffer, ClearGivesEmptyUnplayedStages)
{
    FillStage(3, 1, 7, 8, 2, 999, 0, 50);
    ClearReplayBuffer();
    for (int s = 0; s < STAGE_COUNT; ++s) {
        EXPECT_EQ(ReplayBuffer.played[s], 0);
        EXPECT_EQ(ReplayBuffer.weapons[s].weaponA, 1);
        EXPECT_EQ(ReplayBuffer.weapons[s].weaponB, 1);
        EXPECT_EQ(ReplayBuffer.option[s], 0);
        EXPECT_EQ(ReplayBuffer.score[s], 0);
        EXPECT_EQ(ReplayBuffer.grade[s], 5);
        EXPECT_TRUE(ReplayBuffer.input[s].empty());
        // Zero capacity means the memory is released as well; calling clear() on the vector would
        // normally keep it.
        EXPECT_EQ(ReplayBuffer.input[s].capacity(), 0u);
    }
}

TEST(ReplayFile, SaveAndLoadRoundTripOverAllSevenStages)
{
    HeadlessKit kit;
    kit.Folder().MakeFolder("replay");
    // Nearly every field varies with the stage so that mixed-up stages or fields show. Stage 0
    // gets weapons 3 and 12 and 100 words, stage 6 gets weapons 9 and 6 and 322 words. The options
    // stay within 0..3, so the load has nothing to clamp.
    for (int s = 0; s < STAGE_COUNT; ++s) FillStage(s, 1, s + 3, 12 - s, s % 4, 10000 * (s + 1), s % 6, 100 + 37 * s);
    // A copy is needed because the buffer itself is cleared and reloaded before the comparison.
    ReplayBufferData saved = ReplayBuffer;
    Difficulty = 2;
    const uint32_t name[8] = {14, 5, 18, 9, 11, 1, 40, 0};
    SaveReplay(4, name);

    std::vector<uint8_t> bytes = kit.Folder().Read("replay\\nkrpl004.rpl");
    ASSERT_GT(bytes.size(), 216u);
    // The header's fields at their file offsets (header offset + 4).
    EXPECT_EQ(GetU32(bytes, 0), 1001u);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(GetU32(bytes, 4 + 4 * k), name[k]);
    EXPECT_EQ(GetU32(bytes, 36), 2u);
    // The per-stage arrays follow each other: played bytes at 40..46, weapon pairs at 48, options
    // at 104, word counts at 132, scores at 160 and grades at 188, ending at 216.
    for (int s = 0; s < STAGE_COUNT; ++s) {
        EXPECT_EQ(bytes[40 + s], 1);
        EXPECT_EQ(GetU32(bytes, 48 + 8 * s), static_cast<uint32_t>(s + 3));
        EXPECT_EQ(GetU32(bytes, 52 + 8 * s), static_cast<uint32_t>(12 - s));
        EXPECT_EQ(GetU32(bytes, 104 + 4 * s), static_cast<uint32_t>(s % 4));
        EXPECT_EQ(GetU32(bytes, 132 + 4 * s), static_cast<uint32_t>(100 + 37 * s));
        EXPECT_EQ(GetU32(bytes, 160 + 4 * s), static_cast<uint32_t>(10000 * (s + 1)));
        EXPECT_EQ(GetU32(bytes, 188 + 4 * s), static_cast<uint32_t>(s % 6));
    }
    EXPECT_EQ(bytes[47], 0);  // the filler
    // The words of the seven stages are packed with no gap or marker between them; the counts at
    // 132 tell where each stage ends.
    size_t at = 216;
    for (int s = 0; s < STAGE_COUNT; ++s) {
        for (uint32_t word : saved.input[s]) {
            ASSERT_EQ(GetU32(bytes, at), word);
            at += 4;
        }
    }
    EXPECT_EQ(static_cast<uint8_t>(bytes[at]), '\r');  // the summary follows

    // Emptied first, so that the values compared below can only come from the file.
    ClearReplayBuffer();
    ASSERT_TRUE(LoadReplay("replay\\nkrpl004.rpl"));
    for (int s = 0; s < STAGE_COUNT; ++s) {
        EXPECT_EQ(ReplayBuffer.played[s], saved.played[s]);
        EXPECT_EQ(ReplayBuffer.weapons[s].weaponA, saved.weapons[s].weaponA);
        EXPECT_EQ(ReplayBuffer.weapons[s].weaponB, saved.weapons[s].weaponB);
        EXPECT_EQ(ReplayBuffer.option[s], saved.option[s]);
        EXPECT_EQ(ReplayBuffer.score[s], saved.score[s]);
        EXPECT_EQ(ReplayBuffer.grade[s], saved.grade[s]);
        EXPECT_EQ(ReplayBuffer.input[s], saved.input[s]);
    }
}

TEST(ReplayFile, SummaryOfARunEndedInTheThirdStage)
{
    HeadlessKit kit;
    kit.Folder().MakeFolder("replay");
    ClearReplayBuffer();
    FillStage(0, 1, 1, 3, 0, 12345, 1, 2);
    // Stage 2 is played but has a score of 0. Its summary line then names no weapons, just like
    // the lines of the unplayed stages.
    FillStage(1, 1, 4, 12, 1, 0, 5, 1);
    FillStage(2, 1, 8, 15, 2, 678, 3, 3);
    Difficulty = 2;
    const uint32_t name[8] = {14, 5, 18, 9, 11, 1, 40, 0};
    SaveReplay(0, name);
    std::vector<uint8_t> bytes = kit.Folder().Read("replay\\nkrpl000.rpl");
    ASSERT_GT(bytes.size(), 216u + 24u);

    // Stages 4..7 as the cleared buffer holds them.
    for (int s = 3; s < STAGE_COUNT; ++s) {
        EXPECT_EQ(bytes[40 + s], 0);
        EXPECT_EQ(GetU32(bytes, 48 + 8 * s), 1u);
        EXPECT_EQ(GetU32(bytes, 52 + 8 * s), 1u);
        EXPECT_EQ(GetU32(bytes, 132 + 4 * s), 0u);
        EXPECT_EQ(GetU32(bytes, 160 + 4 * s), 0u);
        EXPECT_EQ(GetU32(bytes, 188 + 4 * s), 5u);
    }

    const std::string rule(84, '=');
    std::string expected = "\r\n" + rule + "\r\n";
    expected += FromHex("81a1836c838a834a2056657220312e3120838a8376838c8343837483408343838b") + "\r\n";
    expected += FromHex("93ef88d593783a") + "HARD\r\n";
    // The name goes through the ranking alphabet: 14 is 'n', 5 is 'e', 40 is a blank and 0 is '_',
    // so both trailing entries stay visible in the text.
    expected += "name:\r\n\tnerika _\r\n";
    expected += "stage1:\tscore:12345\t:" + FromHex("8372815b8380838983438374838b") + " " +
                FromHex("836f8359815b834a") + "\r\n";
    expected += "stage2:\tscore:0\r\n";
    expected += "stage3:\tscore:678\t:" + FromHex("8253834c8383836d8393") + " " +
                FromHex("83748348815b8358834783628357") + "\r\n";
    for (int s = 4; s <= 7; ++s) expected += "stage" + std::to_string(s) + ":\tscore:0\r\n";
    expected += rule + "\r\n";
    expected +=
        FromHex(
            "81a6928d88d381468365834c83588367834783668342835e82c582b182cc837483408343838b82f08a4a82a282c495db91b682b5"
            "92bc82b582bd8fea8d878141") +
        "\r\n";
    expected += FromHex("838a8376838c83438366815b835e82aa946a91b982b582dc82b78142") + "\r\n";
    // The last line ends without a line break, and the exact comparison below depends on that.
    expected += FromHex("82b182cc838a8376838c834382cd766572312e3082c582cd8dc490b682c582ab82dc82b982f18142");

    // The three stages hold 2 + 1 + 3 = 6 words, so the summary starts at 216 + 24 = 240.
    std::string summary(bytes.begin() + 216 + 4 * 6, bytes.end());
    EXPECT_EQ(summary, expected);
}

TEST(ReplayFile, FreeNumberTestsWhetherTheFileExists)
{
    HeadlessKit kit;
    kit.Folder().MakeFolder("replay");
    kit.Folder().Write("replay\\nkrpl000.rpl", std::vector<uint8_t>{1});
    kit.Folder().Write("replay\\nkrpl002.rpl", std::vector<uint8_t>{2});
    EXPECT_EQ(FindFreeReplayNumber(), 1);
    // A name that exists but does not open as a file is never overwritten.
    kit.Folder().MakeFolder("replay\\nkrpl001.rpl");
    EXPECT_EQ(FindFreeReplayNumber(), 3);

    // With 0..999 all taken the search returns 1000 and does not wrap round to an old file.
    for (int n = 3; n < 1000; ++n) kit.Folder().Write(ReplayFileName(n), std::vector<uint8_t>{});
    EXPECT_EQ(FindFreeReplayNumber(), 1000);

    // Numbers are padded to three digits at least; 1000 simply takes a fourth.
    const std::pair<int32_t, const char*> names[] = {{0, "replay\\nkrpl000.rpl"},    {9, "replay\\nkrpl009.rpl"},
                                                     {10, "replay\\nkrpl010.rpl"},   {99, "replay\\nkrpl099.rpl"},
                                                     {100, "replay\\nkrpl100.rpl"},  {999, "replay\\nkrpl999.rpl"},
                                                     {1000, "replay\\nkrpl1000.rpl"}};
    for (auto [number, name] : names) EXPECT_EQ(ReplayFileName(number), name);
}

TEST(ReplayFile, ScanListsTheFirstHundredValidFilesInNameOrder)
{
    HeadlessKit kit;
    ReplayFixture valid = ReplayFixture::Played({0}, 3);
    // 150 files, more than the 100 the list takes.
    for (int n = 0; n < 150; ++n) kit.Folder().Write(ReplayFileName(n), BuildReplayFile(valid));
    ReplayFixture wrongVersion = valid;
    wrongVersion.version = 1000;
    // Sorts ahead of the valid names but must not use up one of the hundred places.
    kit.Folder().Write("replay\\aaa.rpl", BuildReplayFile(wrongVersion));
    // A name that does not open is skipped; the scan goes on after it.
    kit.Folder().MakeFolder("replay\\aab.rpl");
    // Valid contents under another extension are not listed.
    kit.Folder().Write("replay\\aac.txt", BuildReplayFile(valid));

    ScanReplayList();
    ASSERT_EQ(LobbyState.replayHeaders.size(), 100u);
    ASSERT_EQ(LobbyState.replayPaths.size(), 100u);
    EXPECT_STREQ(LobbyState.replayPaths.front().data(), "replay\\nkrpl000.rpl");
    EXPECT_STREQ(LobbyState.replayPaths.back().data(), "replay\\nkrpl099.rpl");
    EXPECT_EQ(LobbyState.replayHeaders[7].played[0], 1);
    EXPECT_EQ(LobbyState.replayHeaders[7].score[0], 100);

    // The lists are rebuilt, not appended to.
    ScanReplayList();
    EXPECT_EQ(LobbyState.replayHeaders.size(), 100u);
}

TEST(ReplayFile, DamagedFilesAreCappedOrRefused)
{
    HeadlessKit kit;
    struct Case {
        const char* label;
        ReplayFixture fixture;
        size_t cut;  // bytes kept of the file, 0 = all
        bool loads;
        std::array<size_t, 7> words;  // words loaded per stage
        std::array<uint8_t, 7> played;
        std::array<int32_t, 7> option;
    };
    // Returns an altered copy, so each case starts from an undamaged base.
    auto with = [](ReplayFixture f, auto change) {
        change(f);
        return f;
    };
    const ReplayFixture base = ReplayFixture::Played({0, 1, 2}, 4);
    // The base holds 12 words in all. With a count of 1000, stage 1 takes the 8 words left after
    // stage 0 and stage 2 gets none, which also makes it unplayable. A cut at 216 + 4 * 6 + 2
    // leaves six whole words and half of one; the half is dropped, giving 4 and 2. Bad counts,
    // weapons and options are repaired or disable a stage, while a bad version, a bad difficulty
    // or an incomplete header refuses the file.
    const Case cases[] = {
        {"valid", base, 0, true, {4, 4, 4}, {1, 1, 1}, {}},
        {"count past the end stops at the end",
         with(base, [](ReplayFixture& f) { f.frameCount[1] = 1000; }),
         0,
         true,
         {4, 8, 0},
         {1, 1, 0},
         {}},
        {"huge count", with(base, [](ReplayFixture& f) { f.frameCount[0] = 0x7FFFFFFF; }), 0, true, {12}, {1}, {}},
        {"negative count is 0 and later stages keep their words",
         with(base,
              [](ReplayFixture& f) {
                  f.frameCount[1] = -5;
                  // Leaves 8 words in the file, so stage 2 must continue directly after the words
                  // of stage 0.
                  f.words[1].clear();
              }),
         0,
         true,
         {4, 0, 4},
         {1, 0, 1},
         {}},
        {"file cut inside the words", base, 216 + 4 * 6 + 2, true, {4, 2}, {1, 1}, {}},
        {"played stage without words is not playable",
         with(base, [](ReplayFixture& f) { f.played[5] = 1; }),
         0,
         true,
         {4, 4, 4},
         {1, 1, 1},
         {}},
        {"a weapon without a routine makes its stage unplayable",
         with(base,
              [](ReplayFixture& f) {
                  f.weaponA[0] = 2;   // its state has no routine
                  f.weaponB[1] = 13;  // names no weapon
                  f.weaponA[2] = 15;  // choosable
                  // One bad weapon is enough: the other side of this stage is fine and it still
                  // becomes unplayable, though its words are loaded.
                  f.weaponB[2] = -1;
              }),
         0,
         true,
         {4, 4, 4},
         {0, 0, 0},
         {}},
        {"options clamped to 0..3",
         with(base,
              [](ReplayFixture& f) {
                  f.option[0] = 7;
                  f.option[1] = -2;
                  f.option[2] = 3;
              }),
         0,
         true,
         {4, 4, 4},
         {1, 1, 1},
         {3, 0, 3}},
        {"difficulty 3", with(base, [](ReplayFixture& f) { f.difficulty = 3; }), 0, false, {}, {}, {}},
        {"difficulty -1", with(base, [](ReplayFixture& f) { f.difficulty = -1; }), 0, false, {}, {}, {}},
        {"wrong version", with(base, [](ReplayFixture& f) { f.version = 1002; }), 0, false, {}, {}, {}},
        {"header cut short", base, 4 + 100, false, {}, {}, {}},
        {"version cut short", base, 3, false, {}, {}, {}},
        {"empty file", base, 0xFFFFFF, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = BuildReplayFile(c.fixture);
        // A cut of 0 already means the whole file, so this value stands for an empty one.
        if (c.cut == 0xFFFFFF) {
            bytes.clear();
        } else if (c.cut > 0) {
            bytes.resize(c.cut);
        }
        kit.Folder().Write("replay\\test.rpl", bytes);
        // Stage 6 is unplayed in the fixtures, so anything left of these nine words shows. This
        // holds for refused files too: they leave a cleared buffer, not the previous replay.
        FillStage(6, 1, 5, 5, 1, 1, 1, 9);  // must be cleared by the load
        EXPECT_EQ(LoadReplay("replay\\test.rpl"), c.loads) << c.label;
        // The scan must accept and repair exactly as the load does.
        ScanReplayList();
        ASSERT_EQ(LobbyState.replayHeaders.size(), c.loads ? 1u : 0u) << c.label;
        // The words as they follow each other in the file.
        std::vector<uint32_t> stream;
        for (const std::vector<uint32_t>& words : c.fixture.words)
            stream.insert(stream.end(), words.begin(), words.end());
        // Runs on across the stages, so each stage has to start at the word where the one before
        // it stopped.
        size_t at = 0;
        for (int s = 0; s < STAGE_COUNT; ++s) {
            EXPECT_EQ(ReplayBuffer.input[s].size(), c.words[s]) << c.label << " stage " << s;
            EXPECT_EQ(ReplayBuffer.played[s], c.played[s]) << c.label << " stage " << s;
            EXPECT_EQ(ReplayBuffer.option[s], c.option[s]) << c.label << " stage " << s;
            for (uint32_t word : ReplayBuffer.input[s]) {
                ASSERT_LT(at, stream.size()) << c.label;
                ASSERT_EQ(word, stream[at++]) << c.label << " stage " << s;
            }
            // A refused file adds no header, so there is no element 0 to look at.
            if (!c.loads) continue;
            const ReplayHeader& header = LobbyState.replayHeaders[0];
            // The listed header carries the number of words really there, such as 8 where the file
            // claims 1000.
            EXPECT_EQ(header.frameCount[s], static_cast<int32_t>(c.words[s])) << c.label << " stage " << s;
            EXPECT_EQ(header.played[s], c.played[s]) << c.label << " stage " << s;
            EXPECT_EQ(header.option[s], c.option[s]) << c.label << " stage " << s;
        }
    }
    EXPECT_FALSE(LoadReplay("replay\\missing.rpl"));
}

TEST(ReplayFile, SaveWithoutTheReplayFolderFailsQuietly)
{
    HeadlessKit kit;
    ClearReplayBuffer();
    const uint32_t name[8] = {};
    // The save must neither crash nor create the folder itself.
    SaveReplay(0, name);
    EXPECT_FALSE(kit.Folder().Exists("replay"));
}

}  // namespace
