// The kit's file layer. Game paths use backslashes ("gf\system.dat") and
// are relative to the program's folder; absolute host paths pass through.
// A file is found whatever the case of its name on disk.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Maps a game path to the host path of an existing file or folder when one
// matches (case-insensitively, component by component); otherwise to the
// host path with the case as given for the parts that do not exist.
std::string KitHostPath(const std::string& gamePath);

enum class KitOpenStatus { Ok, Missing, Unreadable };

// fopen on the mapped path. For reading modes, `status` tells a missing
// file from one that exists but cannot be opened.
FILE* KitOpenFile(const std::string& gamePath, const char* mode, KitOpenStatus* status = nullptr);

// True when a file or folder of that path exists (readable or not).
bool KitFileExists(const std::string& gamePath);

// Reads a whole file. Returns false (data left empty) when it cannot be
// opened; `status` tells why.
bool KitReadFile(const std::string& gamePath, std::vector<uint8_t>& data, KitOpenStatus* status = nullptr);

// Writes a whole file through a temporary file in the same folder and a
// rename, so a crash or a full disk never leaves a half-written file.
// Returns false and leaves any old file as it was on failure.
bool KitSaveFile(const std::string& gamePath, const void* data, size_t size);

// Creates a folder; an existing folder or a failure is ignored.
void KitCreateDirectory(const std::string& gamePath);

// Names (not paths) of the plain files in a folder whose names match a
// pattern with '*' and '?' (case-insensitive), sorted by name.
std::vector<std::string> KitListDirectory(const std::string& gameFolder, const std::string& pattern);
