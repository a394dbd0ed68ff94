// Any bytes as a replay file: loaded, listed, and saved again with its own
// values (summary included).
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_folder.h"
#include "shell/frontend/lobby.h"
#include "shell/replay.h"
#include "stage/game_state.h"
#include "support/replay_writer.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ReplayFixture run = ReplayFixture::Played({0, 1, 2}, 6);
    ReplayFixture all = ReplayFixture::Played({0, 1, 2, 3, 4, 5, 6}, 2);
    all.difficulty = 2;
    all.trailer = {'\r', '\n', '=', '='};
    PlantSeeds(*argc, *argv, {BuildReplayFile(run), BuildReplayFile(all)});
    EnterFuzzFolder();
    if (mkdir("replay", 0777) != 0) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFuzzFile("replay/fuzz.rpl", data, size);
    bool loaded = LoadReplay("replay\\fuzz.rpl");
    for (int s = 0; s < STAGE_COUNT; ++s) {
        // Only a stage with words is playable; options stay 0..3.
        if (ReplayBuffer.played[s] && ReplayBuffer.input[s].empty()) abort();
        if (ReplayBuffer.option[s] < 0 || ReplayBuffer.option[s] > 3) abort();
        if (!loaded && (ReplayBuffer.played[s] || !ReplayBuffer.input[s].empty())) abort();
    }

    ScanReplayList();
    if (LobbyState.replayHeaders.size() != (loaded ? 1u : 0u)) abort();
    if (LobbyState.replayPaths.size() != LobbyState.replayHeaders.size()) abort();
    if (!loaded) return 0;
    const ReplayHeader& header = LobbyState.replayHeaders[0];
    if (header.difficulty < 0 || header.difficulty > 2) abort();
    for (int s = 0; s < STAGE_COUNT; ++s) {
        if (header.frameCount[s] != static_cast<int32_t>(ReplayBuffer.input[s].size())) abort();
        if (header.played[s] != ReplayBuffer.played[s]) abort();
    }

    // Saving what was loaded (names, weapons and scores as the file had
    // them) and loading it again gives the same buffer.
    ReplayBufferData first = ReplayBuffer;
    Difficulty = header.difficulty;
    SaveReplay(0, header.name);
    if (!LoadReplay("replay\\nkrpl000.rpl")) abort();
    remove("replay/nkrpl000.rpl");
    for (int s = 0; s < STAGE_COUNT; ++s) {
        if (ReplayBuffer.input[s] != first.input[s] || ReplayBuffer.played[s] != first.played[s] ||
            ReplayBuffer.option[s] != first.option[s] || ReplayBuffer.score[s] != first.score[s] ||
            ReplayBuffer.grade[s] != first.grade[s] || ReplayBuffer.weapons[s].weaponA != first.weapons[s].weaponA ||
            ReplayBuffer.weapons[s].weaponB != first.weapons[s].weaponB) {
            abort();
        }
    }
    return 0;
}
