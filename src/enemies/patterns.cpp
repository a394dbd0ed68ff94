// Pattern dispatch: one bank addition and one table lookup.
#include "enemies/patterns.h"

#include <array>

#include "stage/game_state.h"

namespace {

// The handlers by adjusted id, one row per live id. The pattern families
// add their rows here; until they do, every id does nothing.
constexpr std::array<PartPatternRow, 0> PartPatternRows{};

// A duplicate or out-of-range id fails the build.
constexpr PartPatternTable PartPatterns = BuildIdTable<PATTERN_ID_LIMIT>(PartPatternRows);

}  // namespace

PartPatternHandler FindPartPattern(int64_t adjustedId)
{
    return FindIdRoutine(PartPatterns, adjustedId);
}

void RunPartPattern(int32_t slot, int32_t part, int32_t id)
{
    RunPartPatternIn(PartPatterns, slot, part, id);
}

void RunPartPatternIn(const PartPatternTable& table, int32_t slot, int32_t part, int32_t id)
{
    // Difficulty is read once, before the dispatch. The sum is formed in
    // 64 bits: a stored id near the top of the range must not overflow.
    int64_t adjusted = id;
    if (Difficulty == DIFFICULTY_EASY) adjusted += PATTERN_BANK_EASY;
    if (Difficulty == DIFFICULTY_HARD) adjusted += PATTERN_BANK_HARD;
    PartPatternHandler handler = FindIdRoutine(table, adjusted);
    if (handler != nullptr) handler(slot, part);
}
