// Pattern dispatch: one bank addition and one table lookup.
#include "enemies/patterns.h"

#include <array>
#include <cstddef>

#include "enemies/patterns/shot_patterns.h"
#include "stage/game_state.h"

namespace {

// The handlers by adjusted id, one row per live id, sorted by id. Each
// handler is the variant of one bank and never reads Difficulty itself.
constexpr auto PartPatternRows = std::to_array<PartPatternRow>({
    // NORMAL
    {1, Pattern1Normal},
    {2, Pattern2Normal},
    {3, Pattern2Normal},
    {4, Pattern4Normal},
    {5, Pattern5Normal},
    {21, Pattern21Normal},
    {22, Pattern22Normal},
    {23, Pattern23Normal},
    {24, Pattern24Normal},
    {25, Pattern25Normal},
    {30, Pattern30Normal},
    {32, Pattern32Normal},
    {33, Pattern33},
    {34, Pattern34Normal},
    {35, Pattern35Normal},
    {36, Pattern36Normal},
    {37, Pattern37NormalEasy},
    {38, Pattern38NormalEasy},
    {41, Pattern41Normal},
    {42, Pattern42Normal},
    {44, Pattern44Normal},
    {47, Pattern47Normal},
    {50, Pattern50Normal},
    {51, Pattern51Normal},
    {52, Pattern52Normal},
    {53, Pattern53Normal},
    {54, Pattern54Normal},
    {56, Pattern56},
    {57, Pattern57},
    {59, Pattern59},
    {64, Pattern64Normal},
    {65, Pattern65Normal},
    // EASY
    {PATTERN_BANK_EASY + 21, Pattern21Easy},
    {PATTERN_BANK_EASY + 22, Pattern22Easy},
    {PATTERN_BANK_EASY + 23, Pattern23Easy},
    {PATTERN_BANK_EASY + 24, Pattern24Easy},
    {PATTERN_BANK_EASY + 25, Pattern25Easy},
    {PATTERN_BANK_EASY + 30, Pattern30Easy},
    {PATTERN_BANK_EASY + 32, Pattern32Easy},
    {PATTERN_BANK_EASY + 33, Pattern33},
    {PATTERN_BANK_EASY + 34, Pattern34Easy},
    {PATTERN_BANK_EASY + 35, Pattern35Easy},
    {PATTERN_BANK_EASY + 36, Pattern36Easy},
    {PATTERN_BANK_EASY + 37, Pattern37NormalEasy},
    {PATTERN_BANK_EASY + 38, Pattern38NormalEasy},
    {PATTERN_BANK_EASY + 41, Pattern41Easy},
    {PATTERN_BANK_EASY + 42, Pattern42Easy},
    {PATTERN_BANK_EASY + 44, Pattern44Easy},
    {PATTERN_BANK_EASY + 47, Pattern47Easy},
    {PATTERN_BANK_EASY + 50, Pattern50Easy},
    {PATTERN_BANK_EASY + 51, Pattern51Easy},
    {PATTERN_BANK_EASY + 52, Pattern52Easy},
    {PATTERN_BANK_EASY + 53, Pattern53Easy},
    {PATTERN_BANK_EASY + 54, Pattern54Easy},
    {PATTERN_BANK_EASY + 56, Pattern56},
    {PATTERN_BANK_EASY + 57, Pattern57},
    {PATTERN_BANK_EASY + 59, Pattern59},
    {PATTERN_BANK_EASY + 64, Pattern64Easy},
    {PATTERN_BANK_EASY + 65, Pattern65Easy},
    // HARD
    {PATTERN_BANK_HARD + 21, Pattern21Hard},
    {PATTERN_BANK_HARD + 22, Pattern22Hard},
    {PATTERN_BANK_HARD + 23, Pattern23Hard},
    {PATTERN_BANK_HARD + 24, Pattern24Hard},
    {PATTERN_BANK_HARD + 25, Pattern25Hard},
    {PATTERN_BANK_HARD + 30, Pattern30Hard},
    {PATTERN_BANK_HARD + 32, Pattern32Hard},
    {PATTERN_BANK_HARD + 33, Pattern33},
    {PATTERN_BANK_HARD + 34, Pattern34Hard},
    {PATTERN_BANK_HARD + 35, Pattern35Hard},
    {PATTERN_BANK_HARD + 36, Pattern36Hard},
    {PATTERN_BANK_HARD + 37, Pattern37Hard},
    {PATTERN_BANK_HARD + 38, Pattern38Hard},
    {PATTERN_BANK_HARD + 41, Pattern41Hard},
    {PATTERN_BANK_HARD + 42, Pattern42Hard},
    {PATTERN_BANK_HARD + 44, Pattern44Hard},
    {PATTERN_BANK_HARD + 47, Pattern47Hard},
    {PATTERN_BANK_HARD + 50, Pattern50Hard},
    {PATTERN_BANK_HARD + 51, Pattern51Hard},
    {PATTERN_BANK_HARD + 52, Pattern52Hard},
    {PATTERN_BANK_HARD + 53, Pattern53Hard},
    {PATTERN_BANK_HARD + 54, Pattern54Hard},
    {PATTERN_BANK_HARD + 56, Pattern56},
    {PATTERN_BANK_HARD + 57, Pattern57},
    {PATTERN_BANK_HARD + 59, Pattern59},
    {PATTERN_BANK_HARD + 64, Pattern64Hard},
    {PATTERN_BANK_HARD + 65, Pattern65Hard},
});

constexpr bool PartPatternRowsAreSorted()
{
    for (std::size_t i = 1; i < PartPatternRows.size(); ++i) {
        if (PartPatternRows[i].id <= PartPatternRows[i - 1].id) return false;
    }
    return true;
}
static_assert(PartPatternRowsAreSorted(), "pattern rows are sorted by adjusted id");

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
