// The part-pattern library: every part of every stage object runs, once
// per frame, the pattern its record gives it in the current step, looked
// up by id in the bank of the difficulty.
#pragma once

#include <array>
#include <cstdint>

#include "shell/id_table.h"

constexpr int32_t PATTERN_BANK_EASY = 2000;
constexpr int32_t PATTERN_BANK_HARD = 4000;
// Adjusted ids 0 .. PATTERN_ID_LIMIT - 1 can have a handler (the hard bank
// ends at 4126).
constexpr int32_t PATTERN_ID_LIMIT = 4127;

// One pattern's behaviour for one part of an enemy slot.
using PartPatternHandler = void (*)(int32_t slot, int32_t part);

// {adjusted id (base id plus the bank), handler}.
using PartPatternRow = IdRow<PartPatternHandler>;

// The handlers by adjusted id.
using PartPatternTable = std::array<PartPatternHandler, PATTERN_ID_LIMIT>;

// Runs pattern `id` (stored id, before the bank) for part `part` of enemy
// slot `slot`. Adds the bank of Difficulty (2000 EASY, 4000 HARD) and runs
// the handler of the adjusted id; an id without a handler does nothing.
void RunPartPattern(int32_t slot, int32_t part, int32_t id);
// RunPartPattern over a given table (the game's is PartPatterns in
// patterns.cpp; the tests pass tables of their own).
void RunPartPatternIn(const PartPatternTable& table, int32_t slot, int32_t part, int32_t id);

// The handler of an adjusted id, or none (any id outside the table too).
PartPatternHandler FindPartPattern(int64_t adjustedId);
