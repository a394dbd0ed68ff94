// The result's two name wheels: the ranking name and the replay's name.
// The wheel holds the alphabet's entries 0..39 and END at 40; Left and
// Right turn it, pressed or held (a first repeat 16 frames after the press,
// then one every 4), Z takes a glyph or, on END, finishes, X takes the last
// glyph back.
#include <algorithm>

#include "shell/frontend/result.h"
#include "shell/geometry.h"
#include "shell/input.h"
#include "shell/records.h"
#include "shell/replay.h"
#include "shell/sound.h"
#include "stage/game_state.h"

namespace {

constexpr int32_t REPEAT_AFTER = 15;  // held frames before the first repeat
constexpr int32_t REPEAT_EVERY = 4;
constexpr int32_t RANKING_ENTRY_ROW = 5;  // the first row that is not shown

bool Pressed(int32_t input)
{
    return InputTable[input] == KEY_PRESSED;
}

bool Down(int32_t input)
{
    return InputTable[input] == KEY_PRESSED || InputTable[input] == KEY_HELD;
}

// A press, or a hold on the repeat's beat.
bool Wants(int32_t input)
{
    const int32_t frames = ResultState.frameCounter;
    return Pressed(input) || (InputTable[input] == KEY_HELD && frames > REPEAT_AFTER && frames % REPEAT_EVERY == 0);
}

void SetWheelCursor(int32_t cursor)
{
    ResultState.cursor = cursor;
    ResultState.wheelTarget = static_cast<float>(static_cast<double>(cursor) * NAME_WHEEL_STEP);
}

// Left and Right turn the wheel only while the name has room.
void TurnByKeys()
{
    ResultStateData& result = ResultState;
    bool stepped = false;
    if (Wants(INPUT_LEFT)) {
        if (result.nameLength < NAME_LENGTH) {
            SetWheelCursor(result.cursor - 1 < 0 ? NAME_WHEEL_END : result.cursor - 1);
            stepped = true;
        }
    } else if (Wants(INPUT_RIGHT)) {
        if (result.nameLength < NAME_LENGTH) {
            SetWheelCursor(result.cursor + 1 > NAME_WHEEL_END ? 0 : result.cursor + 1);
            stepped = true;
        }
    }
    if (!stepped && !Down(INPUT_LEFT) && !Down(INPUT_RIGHT)) result.frameCounter = 0;
}

void FinishName()
{
    ResultStateData& result = ResultState;
    if (result.state == RESULT_RANKING_NAME) {
        if (Difficulty >= 0 && Difficulty < DIFFICULTY_COUNT) {
            RankingRow& row = RecordImage.ranking[Difficulty][RANKING_ENTRY_ROW];
            std::copy(std::begin(result.name), std::end(result.name), row.name);
            row.score = result.runTotal;
            SortRankings();
        }
        result.state = RESULT_SAVE_PROMPT;
        result.cursor = 0;
        return;
    }
    SaveReplay(FindFreeReplayNumber(), result.name);
    result.cursor = 0;
    if (!result.unlockNotices.empty()) {
        PlaySE(SE_DECIDE);
        ShowUnlockNotice(0);
        result.state = RESULT_UNLOCKS;
    } else {
        LeaveResult();
    }
}

// A glyph into the name; the eighth sends the cursor to END. A full name
// takes no more (the wheel cannot leave END then, but the name is never
// written past its last entry).
void TakeGlyph()
{
    ResultStateData& result = ResultState;
    if (result.nameLength >= NAME_LENGTH) return;
    result.name[result.nameLength] = static_cast<uint32_t>(result.cursor);
    result.nameLength += 1;
    if (result.nameLength == NAME_LENGTH) {
        result.cursor = NAME_WHEEL_END;
        result.wheelTarget = NAME_WHEEL_END_ANGLE;
    }
}

void TakeBack()
{
    ResultStateData& result = ResultState;
    if (result.nameLength > 0) {
        result.nameLength -= 1;
        result.name[result.nameLength] = 0;
    } else if (result.state == RESULT_REPLAY_NAME) {
        // An empty replay name goes back to the question.
        result.cursor = 0;
        result.state = RESULT_SAVE_PROMPT;
        PlaySE(SE_CANCEL);
    }
}

}  // namespace

void RunNameWheel()
{
    ResultStateData& result = ResultState;
    TurnByKeys();
    if (Pressed(INPUT_Z)) {
        if (result.cursor == NAME_WHEEL_END) {
            FinishName();
        } else {
            TakeGlyph();
        }
    }
    if (Pressed(INPUT_X)) TakeBack();
    TurnToward(result.wheelAngle, result.wheelTarget, 0.04f);
    result.frameCounter += 1;
}
