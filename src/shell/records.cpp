// record.dat and the rankings.
#include "shell/records.h"

#include <cstring>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "shell/bytes.h"
#include "shell/saved_file.h"

// Keeps the saved record in one global and moves it to and from a fixed byte image, field by field
// at explicit offsets. LoadRecords fills the global from the file or from built defaults and notes
// whether the file must be left alone; SaveRecords obeys that note, so a load has to come first.
// FindRankingPosition stops at the first lower score and so counts on rows in descending order,
// the order SortRankings restores.
RecordImageData RecordImage;

const char NameAlphabet[NAME_ALPHABET_SIZE + 1] = "_abcdefghijklmnopqrstuvwxyz-/.0123456789    ";
static_assert(sizeof(NameAlphabet) == NAME_ALPHABET_SIZE + 1);

namespace {

// The blocks lie end to end: 3 x 7 grades of 4 bytes make 84, 3 x 10 rows of 36 bytes reach 1164,
// and 3 x 7 bests of 20 bytes reach 1584.
constexpr int GRADE_OFFSET = 0;
constexpr int RANKING_OFFSET = 84;
constexpr int RANKING_ROW_SIZE = 36;
constexpr int BEST_OFFSET = 1164;
constexpr int BEST_SIZE = 20;

// Set when the last load found a record.dat it could not read.
bool recordFileKept = false;

}  // namespace

char NameCharacter(uint32_t entry)
{
    // The index is unsigned, so one comparison bounds it. Entry 44 would otherwise return the
    // string's closing zero.
    return entry < NAME_ALPHABET_SIZE ? NameAlphabet[entry] : ' ';
}

RecordImageData DefaultRecordImage()
{
    RecordImageData record{};
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        for (int s = 0; s < STAGE_COUNT; ++s) {
            record.bestGrade[d][s] = 5;
            record.best[d][s] = StageBest{1000, 5, 1, 1, 1};
        }
        for (int r = 0; r < RANKING_ROWS; ++r) {
            // Row 0 reads aaaaaaaa with 1000 points, row 9 jjjjjjjj with 100.
            RankingRow& row = record.ranking[d][r];
            for (uint32_t& entry : row.name) entry = static_cast<uint32_t>(r + 1);
            row.score = 1000 - 100 * r;
        }
    }
    return record;
}

void EncodeRecordImage(const RecordImageData& record, uint8_t out[RECORD_FILE_SIZE])
{
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        for (int s = 0; s < STAGE_COUNT; ++s) {
            PutI32(out + GRADE_OFFSET + 4 * (d * STAGE_COUNT + s), record.bestGrade[d][s]);
            uint8_t* best = out + BEST_OFFSET + BEST_SIZE * (d * STAGE_COUNT + s);
            PutI32(best + 0, record.best[d][s].score);
            PutI32(best + 4, record.best[d][s].grade);
            PutI32(best + 8, record.best[d][s].weaponA);
            PutI32(best + 12, record.best[d][s].weaponB);
            PutI32(best + 16, record.best[d][s].option);
        }
        for (int r = 0; r < RANKING_ROWS; ++r) {
            uint8_t* row = out + RANKING_OFFSET + RANKING_ROW_SIZE * (d * RANKING_ROWS + r);
            for (int k = 0; k < NAME_LENGTH; ++k) PutU32(row + 4 * k, record.ranking[d][r].name[k]);
            PutI32(row + 32, record.ranking[d][r].score);
        }
    }
}

void DecodeRecordImage(const uint8_t* bytes, size_t size, RecordImageData& record)
{
    uint8_t image[RECORD_FILE_SIZE];
    // Starting from the record's own image lets a short file replace only its leading bytes: 100
    // bytes change the grades and the first four name entries of the first row.
    EncodeRecordImage(record, image);
    // Bytes past the image size are ignored. The size test keeps memcpy from getting the null
    // pointer an empty vector may hand over.
    if (size > 0) memcpy(image, bytes, size < sizeof image ? size : sizeof image);
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        for (int s = 0; s < STAGE_COUNT; ++s) {
            record.bestGrade[d][s] = GetI32(image + GRADE_OFFSET + 4 * (d * STAGE_COUNT + s));
            const uint8_t* best = image + BEST_OFFSET + BEST_SIZE * (d * STAGE_COUNT + s);
            record.best[d][s] =
                StageBest{GetI32(best), GetI32(best + 4), GetI32(best + 8), GetI32(best + 12), GetI32(best + 16)};
        }
        for (int r = 0; r < RANKING_ROWS; ++r) {
            const uint8_t* row = image + RANKING_OFFSET + RANKING_ROW_SIZE * (d * RANKING_ROWS + r);
            for (int k = 0; k < NAME_LENGTH; ++k) record.ranking[d][r].name[k] = GetU32(row + 4 * k);
            record.ranking[d][r].score = GetI32(row + 32);
        }
    }
}

void LoadRecords()
{
    std::vector<uint8_t> bytes;
    if (!ReadSavedFile("record.dat", bytes, recordFileKept)) {
        RecordImage = DefaultRecordImage();
        return;
    }
    RecordImage = RecordImageData{};
    DecodeRecordImage(bytes.data(), bytes.size(), RecordImage);
}

void SaveRecords()
{
    // Saving now would replace the unreadable file with a record that was not loaded from it.
    if (recordFileKept) return;
    uint8_t image[RECORD_FILE_SIZE];
    EncodeRecordImage(RecordImage, image);
    KitSaveFile("record.dat", image, sizeof image);
}

int32_t FindRankingPosition(int32_t difficulty, int32_t score)
{
    if (difficulty < 0 || difficulty >= DIFFICULTY_COUNT) return RANKING_ROWS - 1;
    for (int32_t r = 0; r < RANKING_ROWS; ++r) {
        // With the default rows, 750 lands in row 3 (above 700), while 700 lands in row 4, below
        // its equal.
        if (RecordImage.ranking[difficulty][r].score < score) return r;
    }
    return RANKING_ROWS - 1;
}

void SortRankings()
{
    for (RankingRow(&rows)[RANKING_ROWS] : RecordImage.ranking) {
        // Each pass sinks the lowest row still out of place to the bottom, so a fully reversed
        // table also comes out sorted.
        for (int pass = 0; pass < RANKING_ROWS; ++pass) {
            for (int i = 0; i < RANKING_ROWS - 1; ++i) {
                if (rows[i].score < rows[i + 1].score) std::swap(rows[i], rows[i + 1]);
            }
        }
    }
}
