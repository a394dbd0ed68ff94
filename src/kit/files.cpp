// Game paths to host paths, case-insensitive lookup, atomic saves.
#include "kit/files.h"

#include <dirent.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "kit/context.h"

namespace {

// Turns game paths into host paths and does the kit's file work on them. The public functions all
// go through KitHostPath, which walks the path one component at a time and asks the disk for the
// real spelling, so its answer depends on what exists at that moment. Existence is judged with
// lstat, so a symbolic link counts even when its target is gone. Reading builds on KitOpenFile,
// while saving writes a temporary file and renames it.
bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of `folder` whose name equals `name` ignoring ASCII case, or
// empty when there is none. An exact match wins over other spellings.
std::string FindCaseInsensitive(const std::string& folder, const std::string& name)
{
    DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir) return {};
    std::string found;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) == 0) {
            // readdir gives no fixed order, so the smallest name in byte order is taken: "DATA"
            // wins over "Data" on every run.
            if (found.empty() || std::string(entry->d_name) < found) found = entry->d_name;
        }
    }
    closedir(dir);
    return found;
}

std::string Join(const std::string& folder, const std::string& name)
{
    // Built by appending: GCC 12 warns falsely about "/" + name (-Wrestrict).
    std::string path;
    if (folder.empty() || folder == "/") {
        path.reserve(name.size() + 1);
        path.append("/");
    } else {
        path.reserve(folder.size() + name.size() + 1);
        path.append(folder).append("/");
    }
    path.append(name);
    return path;
}

std::string ParentOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

std::string KitHostPath(const std::string& gamePath)
{
    std::string path = gamePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    std::string current;
    size_t pos = 0;
    if (!path.empty() && path[0] == '/') {
        current.assign(1, '/');
        pos = 1;
    } else {
        current = Kit().programFolder.empty() ? "." : Kit().programFolder;
    }
    bool resolving = true;
    // The <= admits an empty last part, which is skipped, so an empty game path yields the
    // program's folder.
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        std::string part = path.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty() || part == ".") continue;
        std::string candidate = Join(current, part);
        // The spelling as given is tried first and the folder is scanned only when that fails.
        // With "system.dat" on disk, "gf\SYSTEM.DAT" ends in "gf/system.dat". A ".." is passed on
        // for the system to resolve.
        if (resolving && part != ".." && !Exists(candidate)) {
            std::string match = FindCaseInsensitive(current, part);
            if (!match.empty()) {
                candidate = Join(current, match);
            } else {
                // Nothing can exist below a missing part, so the rest is appended as given without
                // further lookups.
                resolving = false;
            }
        }
        current = candidate;
    }
    return current;
}

FILE* KitOpenFile(const std::string& gamePath, const char* mode, KitOpenStatus* status)
{
    std::string host = KitHostPath(gamePath);
    bool reading = mode && mode[0] == 'r';
    // fopen may open a folder for reading and fail only at the first read, so folders are turned
    // away here.
    if (reading && IsDirectory(host)) {
        if (status) *status = KitOpenStatus::Unreadable;
        return nullptr;
    }
    FILE* file = fopen(host.c_str(), mode);
    // ENOENT alone does not prove the file missing: a link with a lost target also gives it, but
    // Exists sees the link and the status becomes Unreadable.
    if (status) {
        if (file) {
            *status = KitOpenStatus::Ok;
        } else {
            *status = (errno == ENOENT && !Exists(host)) ? KitOpenStatus::Missing : KitOpenStatus::Unreadable;
        }
    }
    return file;
}

bool KitFileExists(const std::string& gamePath)
{
    return Exists(KitHostPath(gamePath));
}

bool KitReadFile(const std::string& gamePath, std::vector<uint8_t>& data, KitOpenStatus* status)
{
    data.clear();
    FILE* file = KitOpenFile(gamePath, "rb", status);
    if (!file) return false;
    uint8_t buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0) data.insert(data.end(), buffer, buffer + n);
    // fread returns 0 both at the end and on an error; ferror tells them apart. After an error the
    // bytes read so far stay in data, so callers must go by the return value.
    bool ok = !ferror(file);
    fclose(file);
    if (!ok && status) *status = KitOpenStatus::Unreadable;
    return ok;
}

bool KitSaveFile(const std::string& gamePath, const void* data, size_t size)
{
    static std::atomic<unsigned> counter{0};
    std::string host = KitHostPath(gamePath);
    std::string folder = ParentOf(host);
    std::string name = host.substr(host.find_last_of('/') + 1);
    // The process id and the counter keep simultaneous saves of one file from sharing a temporary
    // file.
    std::string temp = Join(folder, "." + name + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    FILE* file = fopen(temp.c_str(), "wb");
    if (!file) return false;
    bool ok = size == 0 || fwrite(data, 1, size, file) == size;
    // The call stands left of && so that it runs even after an earlier failure; the file is thus
    // closed in every case.
    ok = fflush(file) == 0 && ok;
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    ok = fsync(fileno(file)) == 0 && ok;
    ok = fclose(file) == 0 && ok;
    if (ok) ok = rename(temp.c_str(), host.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

void KitCreateDirectory(const std::string& gamePath)
{
    // Creates only the last component; its parent folder must already exist.
    mkdir(KitHostPath(gamePath).c_str(), 0777);
}

std::vector<std::string> KitListDirectory(const std::string& gameFolder, const std::string& pattern)
{
    std::vector<std::string> names;
    std::string host = KitHostPath(gameFolder);
    DIR* dir = opendir(host.c_str());
    if (!dir) return names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
        struct stat st;
        // stat follows links, so a link to a plain file is listed and one to a folder is not.
        if (stat(Join(host, name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}
