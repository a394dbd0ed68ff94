/*
 * Starts the game for one frame in a temporary folder, then compares the global ConfigRecord and
 * config.dat with bytes built by hand. DefaultBytes lays the file out without the game's encoder,
 * so a mistake shared by encoder and decoder still shows. The start-up cases differ in what stands
 * at config.dat beforehand, and that has to be in place before Run, since the game reads it at
 * start-up.
 */
#include "shell/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/main.h"
#include "support/headless_game.h"

namespace {

std::vector<uint8_t> DefaultBytes()
{
    // Four single-byte flags, then eleven 32-bit words, low byte first: 48 bytes in all, which
    // puts padButton[6] in the last word, at offset 44.
    std::vector<uint8_t> bytes = {1, 1, 0, 0};
    for (uint32_t v : {300u, 300u, 0u, 1u, 0u, 1u, 2u, 3u, 4u, 5u, 7u}) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    return bytes;
}

TEST(Config, FirstStartWritesTheDefaultsAndGoesFullScreen)
{
    HeadlessGame game;
    game.Run(1);
    EXPECT_EQ(game.Folder().Read("config.dat"), DefaultBytes());
    EXPECT_TRUE(game.Record().fullScreen);
    EXPECT_TRUE(game.Folder().Exists("replay"));
    EXPECT_TRUE(game.Folder().Exists("screen"));
}

TEST(Config, ExistingFileIsReadAndNeverRewritten)
{
    HeadlessGame game;
    std::vector<uint8_t> bytes = DefaultBytes();
    bytes[0] = 0;   // windowed
    bytes[2] = 1;   // sound off
    bytes[8] = 45;  // axis threshold 45 + 256 (the default is 300)
    bytes[9] = 1;
    bytes[44] = 6;  // pad button of I 6 (the default is 7)
    game.WriteFile("config.dat", bytes);
    game.Run(1);
    EXPECT_FALSE(game.Record().fullScreen);
    EXPECT_EQ(ConfigRecord.soundOff, 1);
    EXPECT_EQ(ConfigRecord.axisThreshold, 301u);
    EXPECT_EQ(ConfigRecord.padButton[6], 6u);
    EXPECT_EQ(game.Folder().Read("config.dat"), bytes);
}

TEST(Config, ShortFileFillsOnlyWhatItHolds)
{
    HeadlessGame game;
    // The last two bytes are the low half of the word at offset 4: 0x012C is 300, and its high
    // half stays zero.
    game.WriteFile("config.dat", {0, 1, 0, 1, 0x2C, 0x01});
    game.Run(1);
    EXPECT_EQ(ConfigRecord.fullScreen, 0);
    EXPECT_EQ(ConfigRecord.showFps, 1);
    EXPECT_EQ(ConfigRecord.unused4, 300u);      // bytes 4 and 5 only
    EXPECT_EQ(ConfigRecord.axisThreshold, 0u);  // zero at start-up
    EXPECT_EQ(ConfigRecord.padButton[6], 0u);
    EXPECT_EQ(game.Folder().Read("config.dat").size(), 6u);
}

TEST(Config, EmptyFileKeepsTheZeroRecord)
{
    HeadlessGame game;
    game.WriteFile("config.dat", std::vector<uint8_t>{});
    game.Run(1);
    EXPECT_EQ(ConfigRecord.fullScreen, 0);
    EXPECT_EQ(ConfigRecord.axisThreshold, 0u);
    EXPECT_TRUE(game.Folder().Read("config.dat").empty());
}

TEST(Config, UnreadableFileIsNotOverwritten)
{
    // An empty file leaves zeros in the record, but a failed read leaves the defaults there.
    HeadlessGame game;
    // A folder of that name exists and cannot be read as a file.
    game.Folder().MakeFolder("config.dat");
    game.Run(1);
    EXPECT_EQ(ConfigRecord.fullScreen, 1);  // defaults in memory
    struct stat st;
    ASSERT_EQ(stat(game.Folder().HostPath("config.dat").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST(Config, EncodeDecodeRoundTrip)
{
    ConfigRecordData record = DefaultConfigRecord();
    // Four different bytes with the top bit set, so that a dropped, swapped or sign-extended byte
    // shows.
    record.padButton[3] = 0xDEADBEEF;
    uint8_t image[CONFIG_FILE_SIZE];
    EncodeConfigRecord(record, image);
    ConfigRecordData back{};
    DecodeConfigRecord(image, sizeof image, back);
    EXPECT_EQ(memcmp(&record, &back, sizeof record), 0);
}

}  // namespace
