/*
 * Gives a test a scratch folder of its own: the constructor creates it, the destructor deletes it,
 * and the methods between work on paths relative to it. They all go through HostPath, which turns
 * a game path into a host path.
 */
#include "support/temp_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TempFolder::TempFolder()
{
    const char* base = getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/gametest-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buffer.data();
}

TempFolder::~TempFolder()
{
    std::error_code error;
    // Make everything writable again so that tests may leave unreadable files.
    for (auto& entry : std::filesystem::recursive_directory_iterator(path_, error)) {
        // The owner's rights are added to those already set; without them a locked subfolder could
        // not be emptied.
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
    }
    std::filesystem::remove_all(path_, error);
}

std::string TempFolder::HostPath(const std::string& relative) const
{
    std::string r = relative;
    std::replace(r.begin(), r.end(), '\\', '/');
    // An empty path means the folder itself, which is what List gets by default.
    return r.empty() ? path_ : path_ + "/" + r;
}

void TempFolder::Write(const std::string& relative, const std::vector<uint8_t>& data) const
{
    std::string host = HostPath(relative);
    // Missing parent folders are created first, since fopen does not make them.
    std::filesystem::create_directories(std::filesystem::path(host).parent_path());
    FILE* file = fopen(host.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + host);
    if (!data.empty()) fwrite(data.data(), 1, data.size(), file);
    fclose(file);
}

void TempFolder::Write(const std::string& relative, const std::string& text) const
{
    Write(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> TempFolder::Read(const std::string& relative) const
{
    std::vector<uint8_t> data;
    FILE* file = fopen(HostPath(relative).c_str(), "rb");
    // A file that cannot be opened reads as empty; Exists tells a missing file from an empty one.
    if (!file) return data;
    uint8_t buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0) data.insert(data.end(), buffer, buffer + n);
    fclose(file);
    return data;
}

bool TempFolder::Exists(const std::string& relative) const
{
    struct stat st;
    // True for a folder as well as for a file.
    return stat(HostPath(relative).c_str(), &st) == 0;
}

void TempFolder::MakeFolder(const std::string& relative) const
{
    std::filesystem::create_directories(HostPath(relative));
}

std::vector<std::string> TempFolder::List(const std::string& relative) const
{
    std::vector<std::string> names;
    std::error_code error;
    for (auto& entry : std::filesystem::directory_iterator(HostPath(relative), error)) {
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}
