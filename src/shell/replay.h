// The replay buffer and replay files. A replay file is, little-endian:
// the u32 REPLAY_VERSION, the 212-byte ReplayHeader, the input words of
// stages 0..6 (frameCount[s] u32 words each), then a text summary for
// people (CP932, CR LF line breaks) that the game never reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "stage/game_state.h"

constexpr uint32_t REPLAY_VERSION = 1001;
constexpr int REPLAY_HEADER_SIZE = 212;
constexpr int REPLAY_WORDS_OFFSET = 4 + REPLAY_HEADER_SIZE;
constexpr int REPLAY_NAME_LENGTH = 8;
constexpr int REPLAY_LIST_LIMIT = 100;
constexpr int32_t REPLAY_NUMBER_LIMIT = 1000;

struct ReplayWeapons {
    int32_t weaponA;
    int32_t weaponB;
};

struct ReplayBufferData {
    uint8_t played[STAGE_COUNT] = {};
    ReplayWeapons weapons[STAGE_COUNT] = {};  // WeaponIndex
    int32_t option[STAGE_COUNT] = {};
    int32_t score[STAGE_COUNT] = {};
    int32_t grade[STAGE_COUNT] = {};  // 0 best to 5
    std::vector<uint32_t> input[STAGE_COUNT];
};

extern ReplayBufferData ReplayBuffer;

struct ReplayHeader {
    uint32_t name[REPLAY_NAME_LENGTH];   // 0: NameAlphabet indices
    int32_t difficulty;                  // 32: 0 EASY, 1 NORMAL, 2 HARD
    uint8_t played[STAGE_COUNT];         // 36
    uint8_t filler;                      // 43: written as 0, never read
    ReplayWeapons weapons[STAGE_COUNT];  // 44: WeaponIndex
    int32_t option[STAGE_COUNT];         // 100
    int32_t frameCount[STAGE_COUNT];     // 128: words per stage
    int32_t score[STAGE_COUNT];          // 156
    int32_t grade[STAGE_COUNT];          // 184
};
static_assert(sizeof(ReplayHeader) == REPLAY_HEADER_SIZE);
static_assert(offsetof(ReplayHeader, difficulty) == 32);
static_assert(offsetof(ReplayHeader, played) == 36);
static_assert(offsetof(ReplayHeader, filler) == 43);
static_assert(offsetof(ReplayHeader, weapons) == 44);
static_assert(offsetof(ReplayHeader, option) == 100);
static_assert(offsetof(ReplayHeader, frameCount) == 128);
static_assert(offsetof(ReplayHeader, score) == 156);
static_assert(offsetof(ReplayHeader, grade) == 184);

void EncodeReplayHeader(const ReplayHeader& header, uint8_t out[REPLAY_HEADER_SIZE]);
void DecodeReplayHeader(const uint8_t in[REPLAY_HEADER_SIZE], ReplayHeader& header);

// "replay\nkrpl000.rpl" .. "replay\nkrpl999.rpl", "replay\nkrpl1000.rpl".
std::string ReplayFileName(int32_t number);

// Every stage: grade 5, no input (storage freed), score 0, not played,
// option 0, weapons 1 and 1.
void ClearReplayBuffer();

// The first number 0..999 whose file does not exist (a file that exists but
// cannot be read is never overwritten); 1000 when all exist.
int32_t FindFreeReplayNumber();

// Writes replay file `number` from ReplayBuffer, Difficulty and the eight
// NameAlphabet indices the player entered, followed by the text summary.
// The file is replaced whole or not at all; failures are not reported.
void SaveReplay(int32_t number, const uint32_t name[REPLAY_NAME_LENGTH]);

// Fills ReplayBuffer from a replay file; the buffer is cleared first.
// Returns false, with the buffer left cleared, when the file does not open,
// its version is not REPLAY_VERSION, its header is cut short or its
// difficulty is outside 0..2. Counts are taken as the file can hold them:
// a negative count is 0, and words stop at the end of the file. A stage
// without words is not playable: its played flag is cleared. Options are
// clamped to 0..3. Difficulty, StageIndex and the player's weapons are not
// set here.
//
// Rule for the lobby: a replay whose LoadReplay fails, or whose chosen
// stage's played flag is 0, is refused with the error sound and never
// started without input.
bool LoadReplay(const std::string& path);

// Rebuilds the lobby's replay lists (LobbyState.replayHeaders and
// replayPaths, header i read from path i) from the "replay\*.rpl" files in
// name order, keeping the first REPLAY_LIST_LIMIT that load: a file that
// does not open, holds another version, ends inside its header or has a
// difficulty outside 0..2 is skipped, and so is one whose path does not fit
// a 256-byte path row. Listed headers follow LoadReplay's rules (counts capped by the
// file, played flags of stages without words cleared, options clamped).
void ScanReplayList();
