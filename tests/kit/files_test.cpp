/*
 * Checks the kit's file calls on real files. Each test opens a HeadlessKit, whose folder is where
 * relative game paths resolve and where the test itself writes and looks, so a call's result can
 * be held against the disk. Paths given to the kit may use backslashes and any case, while
 * Folder() is given the spelling on disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kit/kit.h"
#include "support/headless_game.h"

namespace {

TEST(Files, GamePathsFindFilesWhateverTheirCase)
{
    HeadlessKit kit;
    kit.Folder().Write("GF/System.DAT", std::string("abc"));
    std::vector<uint8_t> data;
    ASSERT_TRUE(KitReadFile("gf\\system.dat", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "abc");
    EXPECT_EQ(KitHostPath("gf\\system.dat"), kit.Folder().HostPath("GF/System.DAT"));
    // A new file in an existing folder keeps the folder's spelling on disk.
    EXPECT_EQ(KitHostPath("gf\\new.bin"), kit.Folder().HostPath("GF/new.bin"));
    // Absolute host paths with a backslash appended, as the game builds them.
    std::string absolute = std::string(GetApplicationDirectory()) + "\\gf\\system.dat";
    EXPECT_TRUE(KitFileExists(absolute));
}

TEST(Files, OpenTellsMissingFromUnreadable)
{
    HeadlessKit kit;
    // Starts as Ok, so a failed open that left the status untouched would be noticed.
    KitOpenStatus status = KitOpenStatus::Ok;
    EXPECT_EQ(KitOpenFile("nothing.dat", "rb", &status), nullptr);
    EXPECT_EQ(status, KitOpenStatus::Missing);

    // On Linux fopen can open a folder for reading and only the read fails, so a successful fopen
    // alone does not prove that there is a file.
    kit.Folder().MakeFolder("folder.dat");
    EXPECT_EQ(KitOpenFile("folder.dat", "rb", &status), nullptr);
    EXPECT_EQ(status, KitOpenStatus::Unreadable);

    if (geteuid() != 0) {  // root reads anything
        kit.Folder().Write("locked.dat", std::string("x"));
        chmod(kit.Folder().HostPath("locked.dat").c_str(), 0);
        EXPECT_EQ(KitOpenFile("locked.dat", "rb", &status), nullptr);
        EXPECT_EQ(status, KitOpenStatus::Unreadable);
    }
}

TEST(Files, SaveReplacesWholeFileAndLeavesNoTemporary)
{
    HeadlessKit kit;
    // Longer than the new text on purpose: writing over it without truncating would leave "new
    // contents".
    kit.Folder().Write("record.dat", std::string("old contents"));
    const char text[] = "new";
    ASSERT_TRUE(KitSaveFile("record.dat", text, 3));
    std::vector<uint8_t> data = kit.Folder().Read("record.dat");
    EXPECT_EQ(std::string(data.begin(), data.end()), "new");
    // Compares the whole listing, so a leftover temporary file shows whatever its name.
    EXPECT_EQ(kit.Folder().List(), std::vector<std::string>{"record.dat"});

    // A missing folder fails and writes nothing.
    EXPECT_FALSE(KitSaveFile("nofolder\\x.dat", text, 3));
    EXPECT_FALSE(kit.Folder().Exists("nofolder"));
}

TEST(Files, ListingIsSortedAndMatchesThePatternIgnoringCase)
{
    HeadlessKit kit;
    for (const char* name : {"b.rpl", "a.RPL", "c.txt", "nkrpl010.rpl"})
        kit.Folder().Write(std::string("replay/") + name, "");
    // A folder whose name fits the pattern, which the listing must still leave out.
    kit.Folder().MakeFolder("replay/dir.rpl");
    EXPECT_EQ(KitListDirectory("replay", "*.rpl"), (std::vector<std::string>{"a.RPL", "b.rpl", "nkrpl010.rpl"}));
    // A missing folder gives an empty list, the same as a folder without a match.
    EXPECT_TRUE(KitListDirectory("missing", "*").empty());
}

TEST(Files, CreateDirectoryIgnoresExistingFolders)
{
    HeadlessKit kit;
    KitCreateDirectory("replay");
    KitCreateDirectory("replay");
    // Only the last part of a path is created; with its parent missing the call makes nothing, not
    // even "no".
    KitCreateDirectory("no\\such\\parent");
    EXPECT_TRUE(kit.Folder().Exists("replay"));
    EXPECT_FALSE(kit.Folder().Exists("no"));
}

}  // namespace
