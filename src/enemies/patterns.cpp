// Pattern dispatch: one bank addition and one table lookup.
#include "enemies/patterns.h"

#include <array>
#include <cstddef>

#include "enemies/patterns/beam_patterns.h"
#include "enemies/patterns/mover_patterns.h"
#include "enemies/patterns/shot_patterns.h"
#include "enemies/patterns/stage_event_patterns.h"
#include "enemies/patterns/strike_barrier_patterns.h"
#include "enemies/patterns/swarm_patterns.h"
#include "enemies/patterns/terrain_patterns.h"
#include "enemies/patterns/volley_patterns.h"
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
    {31, Pattern31},
    {32, Pattern32Normal},
    {33, Pattern33},
    {34, Pattern34Normal},
    {35, Pattern35Normal},
    {36, Pattern36Normal},
    {37, Pattern37NormalEasy},
    {38, Pattern38NormalEasy},
    {39, Pattern39},
    {40, Pattern40},
    {41, Pattern41Normal},
    {42, Pattern42Normal},
    {43, Pattern43},
    {44, Pattern44Normal},
    {45, Pattern45},
    {46, Pattern46},
    {47, Pattern47Normal},
    {48, Pattern48},
    {49, Pattern49},
    {50, Pattern50Normal},
    {51, Pattern51Normal},
    {52, Pattern52Normal},
    {53, Pattern53Normal},
    {54, Pattern54Normal},
    {55, Pattern55},
    {56, Pattern56},
    {57, Pattern57},
    {58, Pattern58},
    {59, Pattern59},
    {60, Pattern60},
    {61, Pattern61},
    {62, Pattern62},
    {63, Pattern63},
    {64, Pattern64Normal},
    {65, Pattern65Normal},
    {66, Pattern66},
    {67, Pattern67},
    {68, Pattern68},
    {69, Pattern69},
    {70, Pattern70NormalHard},
    {71, Pattern71},
    {72, Pattern72Normal},
    {73, Pattern73Normal},
    {74, Pattern74Normal},
    {75, Pattern75},
    {76, Pattern76Normal},
    {77, Pattern77Normal},
    {78, Pattern78Normal},
    {79, Pattern79},
    {80, Pattern80},
    {81, Pattern81},
    {82, Pattern82Normal},
    {83, Pattern83Normal},
    {84, Pattern84Normal},
    {85, Pattern85Normal},
    {87, Pattern87Normal},
    {90, Pattern90},
    {91, Pattern91Normal},
    {92, Pattern92},
    {96, Pattern96Normal},
    {97, Pattern97},
    {99, Pattern99},
    {100, Pattern100},
    {101, Pattern101},
    {110, Pattern110},
    {111, Pattern111},
    {114, Pattern114Normal},
    {121, Pattern121Normal},
    {123, Pattern123Normal},
    {124, Pattern124Normal},
    {125, Pattern125},
    {126, Pattern126},
    // EASY
    {PATTERN_BANK_EASY + 21, Pattern21Easy},
    {PATTERN_BANK_EASY + 22, Pattern22Easy},
    {PATTERN_BANK_EASY + 23, Pattern23Easy},
    {PATTERN_BANK_EASY + 24, Pattern24Easy},
    {PATTERN_BANK_EASY + 25, Pattern25Easy},
    {PATTERN_BANK_EASY + 30, Pattern30Easy},
    {PATTERN_BANK_EASY + 31, Pattern31},
    {PATTERN_BANK_EASY + 32, Pattern32Easy},
    {PATTERN_BANK_EASY + 33, Pattern33},
    {PATTERN_BANK_EASY + 34, Pattern34Easy},
    {PATTERN_BANK_EASY + 35, Pattern35Easy},
    {PATTERN_BANK_EASY + 36, Pattern36Easy},
    {PATTERN_BANK_EASY + 37, Pattern37NormalEasy},
    {PATTERN_BANK_EASY + 38, Pattern38NormalEasy},
    {PATTERN_BANK_EASY + 39, Pattern39},
    {PATTERN_BANK_EASY + 40, Pattern40},
    {PATTERN_BANK_EASY + 41, Pattern41Easy},
    {PATTERN_BANK_EASY + 42, Pattern42Easy},
    {PATTERN_BANK_EASY + 43, Pattern43},
    {PATTERN_BANK_EASY + 44, Pattern44Easy},
    {PATTERN_BANK_EASY + 45, Pattern45},
    {PATTERN_BANK_EASY + 46, Pattern46},
    {PATTERN_BANK_EASY + 47, Pattern47Easy},
    {PATTERN_BANK_EASY + 48, Pattern48},
    {PATTERN_BANK_EASY + 49, Pattern49},
    {PATTERN_BANK_EASY + 50, Pattern50Easy},
    {PATTERN_BANK_EASY + 51, Pattern51Easy},
    {PATTERN_BANK_EASY + 52, Pattern52Easy},
    {PATTERN_BANK_EASY + 53, Pattern53Easy},
    {PATTERN_BANK_EASY + 54, Pattern54Easy},
    {PATTERN_BANK_EASY + 55, Pattern55},
    {PATTERN_BANK_EASY + 56, Pattern56},
    {PATTERN_BANK_EASY + 57, Pattern57},
    {PATTERN_BANK_EASY + 58, Pattern58},
    {PATTERN_BANK_EASY + 59, Pattern59},
    {PATTERN_BANK_EASY + 60, Pattern60},
    {PATTERN_BANK_EASY + 61, Pattern61},
    {PATTERN_BANK_EASY + 62, Pattern62},
    {PATTERN_BANK_EASY + 63, Pattern63},
    {PATTERN_BANK_EASY + 64, Pattern64Easy},
    {PATTERN_BANK_EASY + 65, Pattern65Easy},
    {PATTERN_BANK_EASY + 66, Pattern66},
    {PATTERN_BANK_EASY + 67, Pattern67},
    {PATTERN_BANK_EASY + 68, Pattern68},
    {PATTERN_BANK_EASY + 69, Pattern69},
    {PATTERN_BANK_EASY + 70, Pattern70Easy},
    {PATTERN_BANK_EASY + 71, Pattern71},
    {PATTERN_BANK_EASY + 72, Pattern72Easy},
    {PATTERN_BANK_EASY + 73, Pattern73Easy},
    {PATTERN_BANK_EASY + 74, Pattern74Easy},
    {PATTERN_BANK_EASY + 75, Pattern75},
    {PATTERN_BANK_EASY + 76, Pattern76Easy},
    {PATTERN_BANK_EASY + 77, Pattern77Easy},
    {PATTERN_BANK_EASY + 78, Pattern78Easy},
    {PATTERN_BANK_EASY + 79, Pattern79},
    {PATTERN_BANK_EASY + 80, Pattern80},
    {PATTERN_BANK_EASY + 81, Pattern81},
    {PATTERN_BANK_EASY + 82, Pattern82Easy},
    {PATTERN_BANK_EASY + 83, Pattern83Easy},
    {PATTERN_BANK_EASY + 84, Pattern84Easy},
    {PATTERN_BANK_EASY + 85, Pattern85Easy},
    {PATTERN_BANK_EASY + 87, Pattern87Easy},
    {PATTERN_BANK_EASY + 90, Pattern90},
    {PATTERN_BANK_EASY + 91, Pattern91Easy},
    {PATTERN_BANK_EASY + 92, Pattern92},
    {PATTERN_BANK_EASY + 96, Pattern96Easy},
    {PATTERN_BANK_EASY + 97, Pattern97},
    {PATTERN_BANK_EASY + 99, Pattern99},
    {PATTERN_BANK_EASY + 100, Pattern100},
    {PATTERN_BANK_EASY + 101, Pattern101},
    {PATTERN_BANK_EASY + 110, Pattern110},
    {PATTERN_BANK_EASY + 111, Pattern111},
    {PATTERN_BANK_EASY + 114, Pattern114Easy},
    {PATTERN_BANK_EASY + 121, Pattern121Easy},
    {PATTERN_BANK_EASY + 123, Pattern123Easy},
    {PATTERN_BANK_EASY + 124, Pattern124Easy},
    {PATTERN_BANK_EASY + 125, Pattern125},
    {PATTERN_BANK_EASY + 126, Pattern126},
    // HARD
    {PATTERN_BANK_HARD + 21, Pattern21Hard},
    {PATTERN_BANK_HARD + 22, Pattern22Hard},
    {PATTERN_BANK_HARD + 23, Pattern23Hard},
    {PATTERN_BANK_HARD + 24, Pattern24Hard},
    {PATTERN_BANK_HARD + 25, Pattern25Hard},
    {PATTERN_BANK_HARD + 30, Pattern30Hard},
    {PATTERN_BANK_HARD + 31, Pattern31},
    {PATTERN_BANK_HARD + 32, Pattern32Hard},
    {PATTERN_BANK_HARD + 33, Pattern33},
    {PATTERN_BANK_HARD + 34, Pattern34Hard},
    {PATTERN_BANK_HARD + 35, Pattern35Hard},
    {PATTERN_BANK_HARD + 36, Pattern36Hard},
    {PATTERN_BANK_HARD + 37, Pattern37Hard},
    {PATTERN_BANK_HARD + 38, Pattern38Hard},
    {PATTERN_BANK_HARD + 39, Pattern39},
    {PATTERN_BANK_HARD + 40, Pattern40},
    {PATTERN_BANK_HARD + 41, Pattern41Hard},
    {PATTERN_BANK_HARD + 42, Pattern42Hard},
    {PATTERN_BANK_HARD + 43, Pattern43},
    {PATTERN_BANK_HARD + 44, Pattern44Hard},
    {PATTERN_BANK_HARD + 45, Pattern45},
    {PATTERN_BANK_HARD + 46, Pattern46},
    {PATTERN_BANK_HARD + 47, Pattern47Hard},
    {PATTERN_BANK_HARD + 48, Pattern48},
    {PATTERN_BANK_HARD + 49, Pattern49},
    {PATTERN_BANK_HARD + 50, Pattern50Hard},
    {PATTERN_BANK_HARD + 51, Pattern51Hard},
    {PATTERN_BANK_HARD + 52, Pattern52Hard},
    {PATTERN_BANK_HARD + 53, Pattern53Hard},
    {PATTERN_BANK_HARD + 54, Pattern54Hard},
    {PATTERN_BANK_HARD + 55, Pattern55},
    {PATTERN_BANK_HARD + 56, Pattern56},
    {PATTERN_BANK_HARD + 57, Pattern57},
    {PATTERN_BANK_HARD + 58, Pattern58},
    {PATTERN_BANK_HARD + 59, Pattern59},
    {PATTERN_BANK_HARD + 60, Pattern60},
    {PATTERN_BANK_HARD + 61, Pattern61},
    {PATTERN_BANK_HARD + 62, Pattern62},
    {PATTERN_BANK_HARD + 63, Pattern63},
    {PATTERN_BANK_HARD + 64, Pattern64Hard},
    {PATTERN_BANK_HARD + 65, Pattern65Hard},
    {PATTERN_BANK_HARD + 66, Pattern66},
    {PATTERN_BANK_HARD + 67, Pattern67},
    {PATTERN_BANK_HARD + 68, Pattern68},
    {PATTERN_BANK_HARD + 69, Pattern69},
    {PATTERN_BANK_HARD + 70, Pattern70NormalHard},
    {PATTERN_BANK_HARD + 71, Pattern71},
    {PATTERN_BANK_HARD + 72, Pattern72Hard},
    {PATTERN_BANK_HARD + 73, Pattern73Hard},
    {PATTERN_BANK_HARD + 74, Pattern74Hard},
    {PATTERN_BANK_HARD + 75, Pattern75},
    {PATTERN_BANK_HARD + 76, Pattern76Hard},
    {PATTERN_BANK_HARD + 77, Pattern77Hard},
    {PATTERN_BANK_HARD + 78, Pattern78Hard},
    {PATTERN_BANK_HARD + 79, Pattern79},
    {PATTERN_BANK_HARD + 80, Pattern80},
    {PATTERN_BANK_HARD + 81, Pattern81},
    {PATTERN_BANK_HARD + 82, Pattern82Hard},
    {PATTERN_BANK_HARD + 83, Pattern83Hard},
    {PATTERN_BANK_HARD + 84, Pattern84Hard},
    {PATTERN_BANK_HARD + 85, Pattern85Hard},
    {PATTERN_BANK_HARD + 87, Pattern87Hard},
    {PATTERN_BANK_HARD + 90, Pattern90},
    {PATTERN_BANK_HARD + 91, Pattern91Hard},
    {PATTERN_BANK_HARD + 92, Pattern92},
    {PATTERN_BANK_HARD + 96, Pattern96Hard},
    {PATTERN_BANK_HARD + 97, Pattern97},
    {PATTERN_BANK_HARD + 99, Pattern99},
    {PATTERN_BANK_HARD + 100, Pattern100},
    {PATTERN_BANK_HARD + 101, Pattern101},
    {PATTERN_BANK_HARD + 110, Pattern110},
    {PATTERN_BANK_HARD + 111, Pattern111},
    {PATTERN_BANK_HARD + 114, Pattern114Hard},
    {PATTERN_BANK_HARD + 121, Pattern121Hard},
    {PATTERN_BANK_HARD + 123, Pattern123Hard},
    {PATTERN_BANK_HARD + 124, Pattern124Hard},
    {PATTERN_BANK_HARD + 125, Pattern125},
    {PATTERN_BANK_HARD + 126, Pattern126},
});

// Walks the row list once and compares neighbours, which is enough to prove the whole list
// ascending. It runs during compilation, for the static_assert below, so the check costs the game
// nothing. The ids compared already include their bank, so the three banks must follow one another
// as well: 126 is followed by 2021, and 2126 by 4021.
constexpr bool PartPatternRowsAreSorted()
{
    // Starts at 1 because each step looks back at row i - 1. A list of a single row skips the loop
    // and counts as sorted.
    for (std::size_t i = 1; i < PartPatternRows.size(); ++i) {
        // Equal ids are refused as well as descending ones, so the order is strict. A second row
        // for 2070 placed right after the first compares 2070 <= 2070 and ends the check with
        // false.
        if (PartPatternRows[i].id <= PartPatternRows[i - 1].id) return false;
    }
    // Reached only when every neighbouring pair ascends, which also means that no id occurs twice
    // anywhere in the list.
    return true;
}
// A new row has to go in its place within its own bank: an EASY row for base id 86 would be 2086
// and belongs between 2085 and 2087. The check also ties the bank constants to the rows. With an
// EASY bank of 100, for instance, the first EASY row would be 121, below the preceding 126, and
// the build would stop. It looks at order only: a last row of 4127 would pass here, and the upper
// limit is left to the table construction below.
static_assert(PartPatternRowsAreSorted(), "pattern rows are sorted by adjusted id");

// A duplicate or out-of-range id fails the build.
constexpr PartPatternTable PartPatterns = BuildIdTable<PATTERN_ID_LIMIT>(PartPatternRows);

}  // namespace

// Gives other source files a way to query the table, which is itself private to this one. The id
// must already include its bank, because neither Difficulty nor a bank is applied here: 70 yields
// Pattern70NormalHard and 2070 yields Pattern70Easy, whatever the current difficulty is. Callers
// have to test the result for null before calling through it, since ids such as 86 have no row.
PartPatternHandler FindPartPattern(int64_t adjustedId)
{
    // The 64-bit id is handed on without narrowing, so a value beyond the 32-bit range cannot wrap
    // round to the id of a real handler.
    return FindIdRoutine(PartPatterns, adjustedId);
}

// The entry point that uses the built-in table. Slot, part and id are all int32_t, so swapped
// arguments would still compile; keep the order when adding a call.
void RunPartPattern(int32_t slot, int32_t part, int32_t id)
{
    // PartPatterns is a compile-time constant, so no set-up call has to come before the first
    // pattern runs.
    RunPartPatternIn(PartPatterns, slot, part, id);
}

// Only the table is a parameter; the bank still comes from the global Difficulty. A caller's own
// table must therefore hold its handlers under adjusted ids: one meant for id 70 on EASY belongs
// at 2070. The array type fixes the size at PATTERN_ID_LIMIT entries. Slot and part go to the
// handler unchecked, and handlers such as Pattern90 index Enemies with the slot directly, so it
// must be a valid index.
void RunPartPatternIn(const PartPatternTable& table, int32_t slot, int32_t part, int32_t id)
{
    // Difficulty is read once, before the dispatch. The sum is formed in
    // 64 bits: a stored id near the top of the range must not overflow.
    int64_t adjusted = id;
    // With neither EASY nor HARD set the id stays as stored, which selects the NORMAL rows. Id 72
    // thus runs Pattern72Normal as 72, Pattern72Easy as 2072 and Pattern72Hard as 4072.
    if (Difficulty == DIFFICULTY_EASY) adjusted += PATTERN_BANK_EASY;
    // At most one of the two banks is added, because Difficulty cannot equal both constants.
    // Adding both would give 6000 plus the id, beyond the last entry, 4126.
    if (Difficulty == DIFFICULTY_HARD) adjusted += PATTERN_BANK_HARD;
    // Ids 1 to 5 have rows only in the NORMAL bank, so id 1 on EASY becomes 2001 and finds no
    // handler in the built-in table.
    PartPatternHandler handler = FindIdRoutine(table, adjusted);
    // The null test is what makes an id without a row harmless. The handler may change the object
    // it runs for: Pattern90 sets the slot's state to ENEMY_STATE_FREE on contact, so a caller
    // going through several parts cannot assume that the slot is still in use after this returns.
    if (handler != nullptr) handler(slot, part);
}
