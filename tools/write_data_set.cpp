// Writes the generated data set (pictures, sounds, music, models, stg.dat
// and config.dat) into a program folder, so that the game can be started
// without the original files:
//
//     write_data_set bin
//     write_data_set bin --milestone
//
// Files of the same names in the folder are replaced; a config.dat that is
// there already and the saved files (system.dat, record.dat, replays) are
// left alone. With --milestone, stg.dat has a timeline on every stage, and
// a system.dat with every weapon available is written when there is none.
#include <cstdio>
#include <cstring>
#include <exception>

#include "support/data_set.h"

int main(int argc, char** argv)
{
    const bool milestone = argc == 3 && strcmp(argv[2], "--milestone") == 0;
    if (argc != 2 && !milestone) {
        fprintf(stderr, "usage: %s <program folder> [--milestone]\n", argv[0]);
        return 2;
    }
    try {
        WriteDataSet(argv[1]);
        if (milestone) WriteMilestoneFiles(argv[1]);
    } catch (const std::exception& error) {
        fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    printf("%s written to %s\n", milestone ? "milestone data set" : "data set", argv[1]);
    return 0;
}
