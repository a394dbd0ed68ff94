// record.dat: best grades, the rankings with names and the stage bests per
// difficulty, the raw 1584-byte little-endian image of the record (fields
// in file order, no header, version or checksum), and the alphabet names
// are stored in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "stage/game_state.h"

constexpr int RECORD_FILE_SIZE = 1584;
constexpr int DIFFICULTY_COUNT = 3;
constexpr int RANKING_ROWS = 10;
constexpr int RANKING_SHOWN_ROWS = 5;
constexpr int NAME_LENGTH = 8;

struct RankingRow {
    uint32_t name[NAME_LENGTH];  // 0: indices into NameAlphabet
    int32_t score;               // 32: the run total
};
static_assert(sizeof(RankingRow) == 36);
static_assert(offsetof(RankingRow, score) == 32);

struct StageBest {
    int32_t score;    // 0: the best stage total
    int32_t grade;    // 4: its grade, 0 best to 5
    int32_t weaponA;  // 8: WeaponIndex of the first weapon
    int32_t weaponB;  // 12: WeaponIndex of the second weapon
    int32_t option;   // 16: the run option
};
static_assert(sizeof(StageBest) == 20);
static_assert(offsetof(StageBest, grade) == 4);
static_assert(offsetof(StageBest, weaponA) == 8);
static_assert(offsetof(StageBest, weaponB) == 12);
static_assert(offsetof(StageBest, option) == 16);

struct RecordImageData {
    int32_t bestGrade[DIFFICULTY_COUNT][STAGE_COUNT];    // 0: 0 best to 5 worst
    RankingRow ranking[DIFFICULTY_COUNT][RANKING_ROWS];  // 84: row 0 the highest
    StageBest best[DIFFICULTY_COUNT][STAGE_COUNT];       // 1164
};
static_assert(sizeof(RecordImageData) == RECORD_FILE_SIZE);
static_assert(offsetof(RecordImageData, ranking) == 84);
static_assert(offsetof(RecordImageData, best) == 1164);

extern RecordImageData RecordImage;

// "_abcdefghijklmnopqrstuvwxyz-/.0123456789    ": entry 0 "_", 1..26 the
// letters, 27 "-", 28 "/", 29 ".", 30..39 the digits, 40..43 blanks.
constexpr int NAME_ALPHABET_SIZE = 44;
extern const char NameAlphabet[NAME_ALPHABET_SIZE + 1];
// The character of a name entry. Names come from files as any u32: an
// entry past the alphabet reads as a blank.
char NameCharacter(uint32_t entry);

RecordImageData DefaultRecordImage();
// The file image of a record, and back. Decoding writes only the bytes
// given over the record's current image.
void EncodeRecordImage(const RecordImageData& record, uint8_t out[RECORD_FILE_SIZE]);
void DecodeRecordImage(const uint8_t* bytes, size_t size, RecordImageData& record);

// Start-up: reads "record.dat" as it is (a short file fills what it holds,
// the rest stays zero), or builds the defaults when it does not open
// (nothing is written then).
void LoadRecords();
// Writes "record.dat" whole; a failed write is skipped silently.
void SaveRecords();

// The first row of the difficulty's ranking whose score is strictly lower;
// 9 when there is none. A position below 5 enters the shown ranking.
int32_t FindRankingPosition(int32_t difficulty, int32_t score);
// Sorts the three rankings, highest first, by ten passes of neighbour
// swaps; rows of equal score never swap, so a new row stays below older
// rows of its score.
void SortRankings();
