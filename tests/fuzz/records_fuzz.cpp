// Any bytes as record.dat: loaded, ranked, sorted and encoded again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_folder.h"
#include "shell/records.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    std::vector<uint8_t> seed(RECORD_FILE_SIZE);
    EncodeRecordImage(DefaultRecordImage(), seed.data());
    // Seeds are planted before the folder change, since a relative corpus path from the command
    // line would no longer resolve afterwards.
    PlantSeeds(*argc, *argv, {seed});
    EnterFuzzFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFuzzFile("record.dat", data, size);
    LoadRecords();
    int32_t score = 0;
    // The score to rank comes from the input's own first four bytes; shorter input ranks 0.
    if (size >= 4) memcpy(&score, data, 4);
    for (int32_t difficulty = 0; difficulty < DIFFICULTY_COUNT; ++difficulty) {
        int32_t position = FindRankingPosition(difficulty, score);
        if (position < 0 || position >= RANKING_ROWS) abort();
    }
    // Whatever the file held, each name entry kept by the load must map to a character other than
    // zero.
    for (const auto& rows : RecordImage.ranking) {
        for (const RankingRow& row : rows) {
            for (uint32_t entry : row.name) {
                if (NameCharacter(entry) == '\0') abort();
            }
        }
    }
    SortRankings();
    for (const auto& rows : RecordImage.ranking) {
        for (int r = 0; r + 1 < RANKING_ROWS; ++r) {
            // Equal neighbours pass; only a lower score above a higher one aborts.
            if (rows[r].score < rows[r + 1].score) abort();
        }
    }
    // The file image goes back and forth unchanged.
    std::vector<uint8_t> image(RECORD_FILE_SIZE), again(RECORD_FILE_SIZE);
    // The first image is encoded from the sorted table, not taken from the input, so input of any
    // length still compares two full-size images.
    EncodeRecordImage(RecordImage, image.data());
    RecordImageData back{};
    DecodeRecordImage(image.data(), image.size(), back);
    EncodeRecordImage(back, again.data());
    if (image != again) abort();
    return 0;
}
