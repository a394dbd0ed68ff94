// The cross-build determinism check's program (scripts/determinism.sh runs
// it from builds made with other compilers and optimisation levels).
//
//   determinism_trace <trace file>
//       plays every scripted run live and back and writes their traces;
//       exit code 1 when playback leaves live play or a run lost its cover.
//   determinism_trace --compare <reference trace> <trace>...
//       exit code 1, naming the first differing frame and part, when a
//       trace differs from the reference.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/determinism_runs.h"

namespace {

bool ReadLines(const char* path, std::vector<std::string>& lines)
{
    std::ifstream in(path);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return true;
}

int Compare(int count, char** paths)
{
    std::vector<std::string> reference;
    if (!ReadLines(paths[0], reference)) {
        std::fprintf(stderr, "determinism: cannot read %s\n", paths[0]);
        return 1;
    }
    int status = 0;
    for (int i = 1; i < count; ++i) {
        std::vector<std::string> trace;
        if (!ReadLines(paths[i], trace)) {
            std::fprintf(stderr, "determinism: cannot read %s\n", paths[i]);
            status = 1;
            continue;
        }
        const std::string difference = FirstTraceDifference(reference, trace);
        if (difference.empty()) {
            std::printf("determinism: %s is the same as %s\n", paths[i], paths[0]);
        } else {
            std::fprintf(stderr, "determinism: %s differs from %s first at %s\n", paths[i], paths[0],
                         difference.c_str());
            status = 1;
        }
    }
    return status;
}

int Trace(const char* name)
{
    // Taken before the runs: the kit works in each run's program folder.
    const std::string path = std::filesystem::absolute(name).string();
    // The trace is written whole even when a run fails, to be looked at.
    std::vector<std::string> lines;
    int status = 0;
    for (const ScriptedRun& run : ScriptedRuns()) {
        std::string error;
        if (!TraceScriptedRun(run, lines, error)) {
            std::fprintf(stderr, "determinism: %s\n", error.c_str());
            status = 1;
        }
    }
    // The fixture writers report their faults through the test framework.
    if (::testing::UnitTest::GetInstance()->Failed()) {
        std::fprintf(stderr, "determinism: the fixture could not be built\n");
        status = 1;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
    out.close();
    if (!out) {
        std::fprintf(stderr, "determinism: cannot write %s\n", name);
        status = 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--compare") == 0) return Compare(argc - 2, argv + 2);
    if (argc == 2 && argv[1][0] != '-') return Trace(argv[1]);
    std::fprintf(stderr,
                 "usage: determinism_trace <trace file>\n"
                 "       determinism_trace --compare <reference trace> <trace>...\n");
    return 2;
}
