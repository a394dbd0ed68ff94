// The replay buffer and replay files.
#include "shell/replay.h"

#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "kit/kit.h"
#include "shell/bytes.h"
#include "shell/frontend/lobby.h"
#include "shell/records.h"
#include "shell/settings.h"
#include "stage/game_state.h"

// Holds one run's input words and per-stage results, and turns them into a replay file and back.
// Saving copies the buffer into a header, then writes a version word, the header, the stages'
// words back to back and a text summary; loading clears the buffer and reads in the same order.
// The word blocks carry no markers, so where a stage begins follows only from the counts of the
// stages before it. Loading and listing share one header check, which fits those counts to the
// file size before they are used.
ReplayBufferData ReplayBuffer;

namespace {

constexpr int32_t OPTION_MAX = 3;

// Goes through PutU32 so that the bytes match what GetU32 reads back.
void AppendU32(std::vector<uint8_t>& out, uint32_t v)
{
    uint8_t bytes[4];
    PutU32(bytes, v);
    out.insert(out.end(), bytes, bytes + 4);
}

const char* DifficultyName(int32_t difficulty)
{
    static const char* const names[3] = {"EASY", "NORMAL", "HARD"};
    return difficulty >= 0 && difficulty < 3 ? names[difficulty] : "";
}

const char* WeaponReplayName(int32_t weaponIndex)
{
    // An index outside the table gives an empty name, so the summary can be built from whatever
    // the header holds.
    return weaponIndex >= 0 && weaponIndex < WEAPON_INDEX_COUNT ? WeaponReplayNames[weaponIndex] : "";
}

// The summary as UTF-8, CR LF between lines, no break after the last.
std::string ReplaySummaryText(const ReplayHeader& header)
{
    const std::string rule(84, '=');
    // The summary follows binary words directly, so it opens with a line break of its own.
    std::string text = "\r\n";
    text += rule + "\r\n";
    text += "■ネリカ Ver 1.1 リプレイファイル\r\n";
    text += std::string("難易度:") + DifficultyName(header.difficulty) + "\r\n";
    text += "name:\r\n";
    text += "\t";
    for (uint32_t entry : header.name) text += NameCharacter(entry);
    text += "\r\n";
    for (int s = 0; s < STAGE_COUNT; ++s) {
        char line[160];
        // The longest result, with a score of -2147483648, is 25 characters, so the line is not
        // cut and n is its true length.
        int n = snprintf(line, sizeof line, "stage%d:\tscore:%d", s + 1, header.score[s]);
        text.append(line, static_cast<size_t>(n));
        // Weapons are named only for a stage with a positive score; other lines end after the
        // number.
        if (header.score[s] > 0) {
            text += "\t:";
            text += WeaponReplayName(header.weapons[s].weaponA);
            text += " ";
            text += WeaponReplayName(header.weapons[s].weaponB);
        }
        text += "\r\n";
    }
    text += rule + "\r\n";
    text += "※注意：テキストエディタでこのファイルを開いて保存し直した場合、\r\n";
    text += "リプレイデータが破損します。\r\n";
    text += "このリプレイはver1.0では再生できません。";
    return text;
}

// UTF-8 to CP932 through iconv; false when a text does not convert.
bool ConvertToCp932(const std::string& text, std::string& out)
{
    iconv_t converter = iconv_open("CP932", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    // iconv takes a pointer to non-const input, hence the copy of the text.
    std::vector<char> input(text.begin(), text.end());
    // A CP932 character takes at most two bytes and a UTF-8 character at least one, so twice the
    // input length is enough; the 16 bytes leave spare room for the closing call.
    std::vector<char> output(text.size() * 2 + 16);
    char* in = input.data();
    size_t inLeft = input.size();
    char* outAt = output.data();
    size_t outLeft = output.size();
    size_t result = iconv(converter, &in, &inLeft, &outAt, &outLeft);
    // Success needs all input consumed as well as no error. The second call, without input, writes
    // out whatever the converter still holds, so it must run before the output length is taken.
    bool ok = result != static_cast<size_t>(-1) && inLeft == 0 &&
              iconv(converter, nullptr, nullptr, &outAt, &outLeft) != static_cast<size_t>(-1);
    iconv_close(converter);
    if (ok) out.assign(output.data(), static_cast<size_t>(outAt - output.data()));
    return ok;
}

// Reads the version word and the header of an open replay file of
// `fileSize` bytes and brings the header to what the file can hold.
bool ReadCheckedHeader(FILE* file, int64_t fileSize, ReplayHeader& header)
{
    // The caller must have the file at its start. On success the position is left just behind the
    // header, where LoadReplay goes on to read the first stage's words.
    uint8_t version[4] = {};
    if (fread(version, 1, sizeof version, file) != sizeof version) return false;
    if (GetU32(version) != REPLAY_VERSION) return false;
    uint8_t bytes[REPLAY_HEADER_SIZE];
    if (fread(bytes, 1, sizeof bytes, file) != sizeof bytes) return false;
    DecodeReplayHeader(bytes, header);
    // The difficulty indexes the game's per-difficulty tables.
    if (header.difficulty < 0 || header.difficulty > 2) return false;
    int64_t wordsLeft = (fileSize - REPLAY_WORDS_OFFSET) / 4;
    for (int s = 0; s < STAGE_COUNT; ++s) {
        // Stages draw on one shared budget in file order. With 100 words left, claimed counts of
        // 60, 50 and 10 become 60, 40 and 0; a negative count becomes 0.
        int64_t count = std::clamp<int64_t>(header.frameCount[s], 0, wordsLeft);
        wordsLeft -= count;
        header.frameCount[s] = static_cast<int32_t>(count);
        // A stage without a single word has nothing to play back, and one
        // flown with a weapon that has no routine cannot be replayed.
        if (count == 0) header.played[s] = 0;
        if (!IsWeaponChoosable(header.weapons[s].weaponA) || !IsWeaponChoosable(header.weapons[s].weaponB)) {
            header.played[s] = 0;
        }
        // An option out of range is pulled to the nearest end of 0..3 and the stage stays
        // playable, unlike a bad difficulty, which refuses the whole file.
        header.option[s] = std::clamp(header.option[s], 0, OPTION_MAX);
    }
    return true;
}

int64_t FileSizeOf(FILE* file)
{
    // Measures by seeking to the end, then rewinds, because the header check reads from the start.
    // A failure of either seek or of ftell gives -1.
    if (fseek(file, 0, SEEK_END) != 0) return -1;
    int64_t size = ftell(file);
    if (fseek(file, 0, SEEK_SET) != 0) return -1;
    return size;
}

}  // namespace

void EncodeReplayHeader(const ReplayHeader& header, uint8_t out[REPLAY_HEADER_SIZE])
{
    // Offsets are written out and must match DecodeReplayHeader. The seven played bytes fill
    // 36..42 and the filler byte 43, which brings the weapons to 44; the grades end at 212.
    for (int k = 0; k < REPLAY_NAME_LENGTH; ++k) PutU32(out + 4 * k, header.name[k]);
    PutU32(out + 32, static_cast<uint32_t>(header.difficulty));
    memcpy(out + 36, header.played, STAGE_COUNT);
    out[43] = header.filler;
    for (int s = 0; s < STAGE_COUNT; ++s) {
        // Weapons are stored as pairs, 8 bytes per stage, so the second stage has its two at 52
        // and 56. The later fields are plain arrays, 4 bytes per stage.
        PutU32(out + 44 + 8 * s, static_cast<uint32_t>(header.weapons[s].weaponA));
        PutU32(out + 48 + 8 * s, static_cast<uint32_t>(header.weapons[s].weaponB));
        PutU32(out + 100 + 4 * s, static_cast<uint32_t>(header.option[s]));
        PutU32(out + 128 + 4 * s, static_cast<uint32_t>(header.frameCount[s]));
        PutU32(out + 156 + 4 * s, static_cast<uint32_t>(header.score[s]));
        PutU32(out + 184 + 4 * s, static_cast<uint32_t>(header.grade[s]));
    }
}

void DecodeReplayHeader(const uint8_t in[REPLAY_HEADER_SIZE], ReplayHeader& header)
{
    // Copies values as they are, without range checks; ReadCheckedHeader does those after this
    // call.
    for (int k = 0; k < REPLAY_NAME_LENGTH; ++k) header.name[k] = GetU32(in + 4 * k);
    header.difficulty = static_cast<int32_t>(GetU32(in + 32));
    memcpy(header.played, in + 36, STAGE_COUNT);
    header.filler = in[43];
    for (int s = 0; s < STAGE_COUNT; ++s) {
        header.weapons[s].weaponA = static_cast<int32_t>(GetU32(in + 44 + 8 * s));
        header.weapons[s].weaponB = static_cast<int32_t>(GetU32(in + 48 + 8 * s));
        header.option[s] = static_cast<int32_t>(GetU32(in + 100 + 4 * s));
        header.frameCount[s] = static_cast<int32_t>(GetU32(in + 128 + 4 * s));
        header.score[s] = static_cast<int32_t>(GetU32(in + 156 + 4 * s));
        header.grade[s] = static_cast<int32_t>(GetU32(in + 184 + 4 * s));
    }
}

std::string ReplayFileName(int32_t number)
{
    char name[64];
    // Pads the number to three digits: 7 gives nkrpl007.rpl and 42 gives nkrpl042.rpl.
    if (number < 10) {
        snprintf(name, sizeof name, "replay\\nkrpl00%d.rpl", number);
    } else if (number < 100) {
        snprintf(name, sizeof name, "replay\\nkrpl0%d.rpl", number);
    } else {
        snprintf(name, sizeof name, "replay\\nkrpl%d.rpl", number);
    }
    return name;
}

void ClearReplayBuffer()
{
    for (int s = 0; s < STAGE_COUNT; ++s) {
        ReplayBuffer.grade[s] = 5;
        // Swapping with an empty vector gives the memory back, where clear() would keep the
        // capacity of a long run.
        std::vector<uint32_t>().swap(ReplayBuffer.input[s]);
        ReplayBuffer.score[s] = 0;
        ReplayBuffer.played[s] = 0;
        ReplayBuffer.option[s] = 0;
        ReplayBuffer.weapons[s] = ReplayWeapons{1, 1};
    }
}

int32_t FindFreeReplayNumber()
{
    // Takes the lowest gap, so the number of a deleted replay is used again. A result equal to the
    // limit means that no number is free.
    for (int32_t n = 0; n < REPLAY_NUMBER_LIMIT; ++n) {
        if (!KitFileExists(ReplayFileName(n))) return n;
    }
    return REPLAY_NUMBER_LIMIT;
}

void SaveReplay(int32_t number, const uint32_t name[REPLAY_NAME_LENGTH])
{
    ReplayHeader header{};
    for (int k = 0; k < REPLAY_NAME_LENGTH; ++k) header.name[k] = name[k];
    // The buffer holds no difficulty, so the game's current one is stored; it must still be that
    // of the recorded run when this is called.
    header.difficulty = Difficulty;
    header.filler = 0;
    for (int s = 0; s < STAGE_COUNT; ++s) {
        header.played[s] = ReplayBuffer.played[s];
        header.weapons[s] = ReplayBuffer.weapons[s];
        header.option[s] = ReplayBuffer.option[s];
        header.score[s] = ReplayBuffer.score[s];
        header.grade[s] = ReplayBuffer.grade[s];
        // The header stores a signed 32-bit count, so the size is capped to fit.
        header.frameCount[s] = static_cast<int32_t>(std::min<size_t>(ReplayBuffer.input[s].size(), INT32_MAX));
    }

    std::vector<uint8_t> bytes;
    AppendU32(bytes, REPLAY_VERSION);
    uint8_t image[REPLAY_HEADER_SIZE];
    EncodeReplayHeader(header, image);
    bytes.insert(bytes.end(), image, image + sizeof image);
    for (int s = 0; s < STAGE_COUNT; ++s) {
        // Runs to the header's count rather than the vector's size, so the words written agree
        // with what a reader will expect.
        for (int32_t i = 0; i < header.frameCount[s]; ++i) AppendU32(bytes, ReplayBuffer.input[s][i]);
    }
    // Without the summary the replay still plays; it is only for people.
    std::string summary;
    // The text goes last because readers find the words by count from the front; placed earlier it
    // would shift them.
    if (ConvertToCp932(ReplaySummaryText(header), summary)) bytes.insert(bytes.end(), summary.begin(), summary.end());
    KitSaveFile(ReplayFileName(number), bytes.data(), bytes.size());
}

bool LoadReplay(const std::string& path)
{
    // Clearing comes before the file is opened, so a failed load leaves an empty buffer and not
    // the previous run.
    ClearReplayBuffer();
    FILE* file = KitOpenFile(path, "rb");
    if (!file) return false;
    ReplayHeader header;
    int64_t fileSize = FileSizeOf(file);
    if (fileSize < 0 || !ReadCheckedHeader(file, fileSize, header)) {
        fclose(file);
        return false;
    }
    for (int s = 0; s < STAGE_COUNT; ++s) {
        ReplayBuffer.played[s] = header.played[s];
        ReplayBuffer.weapons[s] = header.weapons[s];
        ReplayBuffer.option[s] = header.option[s];
        ReplayBuffer.score[s] = header.score[s];
        ReplayBuffer.grade[s] = header.grade[s];
    }
    std::vector<uint8_t> words;
    for (int s = 0; s < STAGE_COUNT; ++s) {
        // The count was already fitted to the file size, so a damaged header cannot ask for more
        // memory than the file's own length.
        words.resize(static_cast<size_t>(header.frameCount[s]) * 4);
        // Division drops an incomplete last word: 10 bytes read give 2 words.
        size_t got = fread(words.data(), 1, words.size(), file) / 4;
        std::vector<uint32_t>& input = ReplayBuffer.input[s];
        input.reserve(got);
        for (size_t i = 0; i < got; ++i) input.push_back(GetU32(words.data() + 4 * i));
        // A read that yields nothing also clears the flag, which keeps the rule that a played
        // stage has at least one word.
        if (input.empty()) ReplayBuffer.played[s] = 0;
    }
    fclose(file);
    return true;
}

void ScanReplayList()
{
    std::vector<ReplayHeader>& headers = LobbyState.replayHeaders;
    std::vector<ReplayPathRow>& paths = LobbyState.replayPaths;
    // Both lists are emptied together and later grow together, so the same index in each means the
    // same file.
    std::vector<ReplayHeader>().swap(headers);
    std::vector<ReplayPathRow>().swap(paths);
    for (const std::string& name : KitListDirectory("replay", "*.rpl")) {
        // The limit counts accepted rows; skipped files do not use it up.
        if (headers.size() >= REPLAY_LIST_LIMIT) break;
        std::string path = "replay\\" + name;
        // A row always names its file whole.
        ReplayPathRow row{};
        // A path as long as the row is skipped too, since the zero-filled row must keep at least
        // one zero behind the name.
        if (path.size() >= row.size()) continue;
        std::copy(path.begin(), path.end(), row.begin());
        FILE* file = KitOpenFile(path, "rb");
        // A file that does not open is skipped; the files after it are
        // still listed.
        if (!file) continue;
        ReplayHeader header;
        int64_t fileSize = FileSizeOf(file);
        // A file with a wrong version, a short header or a bad difficulty is left out of the list,
        // but is still closed below.
        if (fileSize >= 0 && ReadCheckedHeader(file, fileSize, header)) {
            headers.push_back(header);
            paths.push_back(row);
        }
        fclose(file);
    }
}
