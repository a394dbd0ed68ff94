// system.dat and record.dat that exist but cannot be read: the run plays on
// the defaults and the saves never replace the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "shell/records.h"
#include "shell/settings.h"
#include "support/headless_game.h"

namespace {

struct RecordFileCase {
    const char* name;
    void (*load)();
    void (*save)();
};

const RecordFileCase FILES[] = {
    {"system.dat", LoadSystemRecord, SaveSystemRecord},
    {"record.dat", LoadRecords, SaveRecords},
};

bool IsLink(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

TEST(UnreadableRecordFiles, SavesLeaveTheFileAsItWas)
{
    for (const RecordFileCase& file : FILES) {
        SCOPED_TRACE(file.name);
        {
            // A link to itself cannot be opened, even by root; a save
            // through a rename would replace it.
            HeadlessKit kit;
            std::string path = kit.Folder().HostPath(file.name);
            ASSERT_EQ(symlink(file.name, path.c_str()), 0);
            file.load();
            file.save();
            EXPECT_TRUE(IsLink(path));
        }
        if (geteuid() != 0) {  // root reads anything
            HeadlessKit kit;
            std::vector<uint8_t> bytes = {'h', 'e', 'l', 'd'};
            kit.Folder().Write(file.name, bytes);
            std::string path = kit.Folder().HostPath(file.name);
            chmod(path.c_str(), 0);
            file.load();
            file.save();
            chmod(path.c_str(), 0644);
            EXPECT_EQ(kit.Folder().Read(file.name), bytes);
        }
        {
            // A missing file is written at the next save as before, also
            // after an earlier load found an unreadable one.
            HeadlessKit kit;
            std::string path = kit.Folder().HostPath(file.name);
            ASSERT_EQ(symlink(file.name, path.c_str()), 0);
            file.load();
            ASSERT_EQ(unlink(path.c_str()), 0);
            file.load();
            file.save();
            EXPECT_TRUE(kit.Folder().Exists(file.name));
            EXPECT_FALSE(IsLink(path));
        }
    }
}

TEST(UnreadableRecordFiles, SettingsAndRecordsAreTheDefaults)
{
    HeadlessKit kit;
    for (const RecordFileCase& file : FILES) {
        ASSERT_EQ(symlink(file.name, kit.Folder().HostPath(file.name).c_str()), 0);
    }
    SystemRecord = SystemRecordData{};
    RecordImage = RecordImageData{};
    LoadSystemRecord();
    LoadRecords();
    EXPECT_EQ(SystemRecord.weaponA, 3);
    EXPECT_EQ(SystemRecord.weaponB, 6);
    EXPECT_EQ(RecordImage.ranking[1][0].score, 1000);
}

}  // namespace
