// Shared set-up of the fuzz targets: seed inputs for an empty corpus, and
// a scratch program folder. The process moves into a fresh temporary folder
// once and each input is written there as a file for the loaders to read;
// the folder is left for the system's temporary-file clean-up.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

inline void WriteFuzzFile(const char* path, const uint8_t* data, size_t size)
{
    FILE* file = fopen(path, "wb");
    if (!file) abort();
    if (size > 0 && fwrite(data, 1, size, file) != size) abort();
    fclose(file);
}

// Writes the seeds into the first corpus folder of the command line when
// it holds no file yet, so that runs start from valid files.
inline void PlantSeeds(int argc, char** argv, const std::vector<std::vector<uint8_t>>& seeds)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') continue;
        DIR* dir = opendir(argv[i]);
        if (!dir) return;
        bool empty = true;
        while (dirent* entry = readdir(dir)) empty = empty && entry->d_name[0] == '.';
        closedir(dir);
        if (!empty) return;
        for (size_t k = 0; k < seeds.size(); ++k) {
            std::string path = std::string(argv[i]) + "/seed" + std::to_string(k);
            WriteFuzzFile(path.c_str(), seeds[k].data(), seeds[k].size());
        }
        return;
    }
}

inline void EnterFuzzFolder()
{
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/gamefuzz-XXXXXX";
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) abort();
}
