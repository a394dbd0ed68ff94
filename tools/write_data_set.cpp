// Writes the generated data set (pictures, sounds, music, models, stg.dat
// and config.dat) into a program folder, so that the game can be started
// without the original files:
//
//     write_data_set bin
//
// Files of the same names in the folder are replaced; a config.dat that is
// there already and the saved files (system.dat, record.dat, replays) are
// left alone.
#include <cstdio>
#include <exception>

#include "support/data_set.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
        return 2;
    }
    try {
        WriteDataSet(argv[1]);
    } catch (const std::exception& error) {
        fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    printf("data set written to %s\n", argv[1]);
    return 0;
}
