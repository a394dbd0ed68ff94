// Pattern dispatch: one bank addition and one table lookup.
#include "enemies/patterns.h"

#include <array>
#include <cstddef>

#include "stage/game_state.h"

namespace {

// The handlers by adjusted id, one row per live id. The pattern families
// add their rows here; until they do, every id does nothing.
constexpr std::array<PartPatternRow, 0> PartPatternRows{};

using PartPatternTable = std::array<PartPatternHandler, PATTERN_ID_LIMIT>;

constexpr PartPatternTable BuildPartPatternTable()
{
    PartPatternTable table{};
    for (const PartPatternRow& row : PartPatternRows) table[row.id] = row.handler;
    return table;
}

constexpr PartPatternTable PartPatterns = BuildPartPatternTable();

}  // namespace

PartPatternHandler FindPartPattern(int64_t adjustedId)
{
    if (adjustedId < 0 || adjustedId >= PATTERN_ID_LIMIT) return nullptr;
    return PartPatterns[static_cast<std::size_t>(adjustedId)];
}

void RunPartPattern(int32_t slot, int32_t part, int32_t id)
{
    // Difficulty is read once, before the dispatch. The sum is formed in
    // 64 bits: a stored id near the top of the range must not overflow.
    int64_t adjusted = id;
    if (Difficulty == DIFFICULTY_EASY) adjusted += PATTERN_BANK_EASY;
    if (Difficulty == DIFFICULTY_HARD) adjusted += PATTERN_BANK_HARD;
    PartPatternHandler handler = FindPartPattern(adjusted);
    if (handler != nullptr) handler(slot, part);
}
