// The replay buffer: the seven stages of a run with their weapons, option,
// score, grade and input words.
#pragma once

#include <cstdint>
#include <vector>

#include "stage/game_state.h"

constexpr uint32_t REPLAY_VERSION = 1001;

struct ReplayWeapons {
    int32_t weaponA;
    int32_t weaponB;
};

struct ReplayBufferData {
    uint8_t played[STAGE_COUNT] = {};
    ReplayWeapons weapons[STAGE_COUNT] = {};
    int32_t option[STAGE_COUNT] = {};
    int32_t score[STAGE_COUNT] = {};
    int32_t grade[STAGE_COUNT] = {};
    std::vector<uint32_t> input[STAGE_COUNT];
};

extern ReplayBufferData ReplayBuffer;
