// Builds replay files for tests, byte by byte, apart from the game's own
// writer: version word, 212-byte header, the words of stages 0..6, then
// any trailing bytes.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

struct ReplayFixture {
    uint32_t version = 1001;
    std::array<uint32_t, 8> name = {};
    int32_t difficulty = 1;
    std::array<uint8_t, 7> played = {};
    uint8_t filler = 0;
    std::array<int32_t, 7> weaponA = {1, 1, 1, 1, 1, 1, 1};
    std::array<int32_t, 7> weaponB = {1, 1, 1, 1, 1, 1, 1};
    std::array<int32_t, 7> option = {};
    std::array<int32_t, 7> score = {};
    std::array<int32_t, 7> grade = {5, 5, 5, 5, 5, 5, 5};
    std::array<std::vector<uint32_t>, 7> words;
    // The header's frame counts; a stage without one stores its word count.
    std::array<std::optional<int32_t>, 7> frameCount;
    std::vector<uint8_t> trailer;  // after the words (the text summary)

    // A valid replay with stage s played with `count` words s * 1000 + i.
    static ReplayFixture Played(std::initializer_list<int> stages, int count);
};

std::vector<uint8_t> BuildReplayFile(const ReplayFixture& fixture);
