// The action-list engine: the steps every actor type with a list carries
// out itself, in the order its own frame scripts give. There is no engine
// routine; an update routine is, per call:
//
//   dispatch on action   the frame script of the code, or nothing for a
//                        code without one (the actor stands still and its
//                        actionFrame does not count);
//   frame script         works on t = actionFrame as the call begins,
//                        increments t and advances once the incremented t
//                        exceeds the action's bound L, so an action with
//                        bound L lasts L + 1 calls;
//   chooser              draws its number or compares hit points, sets
//                        actionIndex and/or action and t = 0, and ends the
//                        dispatch: the chosen code runs from the next call;
//   tail                 the type's row of the tail table: one jump, the
//                        life count, the clamp to the field.
//
// Positions, angles and speeds are f32; the expressions on them run in
// double and are stored back once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rivals/actor_pool.h"

// --- The list ---------------------------------------------------------

// Sets all 30 entries to 0.
void ClearActionList(ActorSlot& actor);
// A list routine's body: all 30 entries 0, then `codes` from index 0.
template <std::size_t N>
void WriteActionList(ActorSlot& actor, const int32_t (&codes)[N])
{
    static_assert(N <= ACTION_LIST_LENGTH, "an action list holds 30 codes");
    ClearActionList(actor);
    for (std::size_t i = 0; i < N; ++i) actor.actionList[i] = codes[i];
}

// Entry `index` of the list. An index outside 0..29 can only come from a
// list that does not end in a jump: it reads as ACTION_OUTSIDE_LIST (a
// code without a frame script) and stops a debug build.
int32_t ActionListEntry(const ActorSlot& actor, int64_t index);
// actionIndex = index and action = its entry; an index outside the list
// leaves actionIndex and sets action to ACTION_OUTSIDE_LIST. t is kept.
void SetListPosition(ActorSlot& actor, int64_t index);
// An index chooser's choice: the list continues at `index`, with t = 0.
void ContinueListAt(ActorSlot& actor, int32_t index);
// The advance: actionIndex + 1, action = the next entry, t = 0.
void AdvanceAction(ActorSlot& actor);
// The frame script's count: t += 1, then the advance once t exceeds
// `bound`. True when it advanced.
bool StepActionFrame(ActorSlot& actor, int32_t bound);

// --- The tail -----------------------------------------------------------

// The tail's jump: when action is negative -n, actionIndex = n, action =
// entry n and t = 0. One jump per call: a jump onto a jump leaves the
// second one for the next call, which finds no frame script for it.
void JumpIfNegative(ActorSlot& actor);
// lifeFrame += 1, and when it then exceeds `wrap` it becomes 1 (never on
// equality: a type that steps twice a call passes its wrap by one).
void StepLifeFrame(ActorSlot& actor, int32_t wrap);
// x above 640 becomes 640, y above 480 becomes 480, x below 0 becomes 0,
// y below 0 becomes 0, in that order.
void ClampToField(ActorSlot& actor);

enum class LifeCount : uint8_t {
    NOT_COUNTED,
    WRAP_ABOVE_1000,
    WRAP_ABOVE_10000,
};

// What a type's tail does, after every call's dispatch.
struct ActorTailDef {
    bool jump;
    LifeCount life;
    bool clamp;
};

// The row of a type; a type without a row has an empty tail.
const ActorTailDef& FindActorTail(int32_t type);
// The tail of `type`'s row on the actor: the jump, the life count, the
// clamp.
void RunActorTail(ActorSlot& actor, int32_t type);

// --- Motion and aim -------------------------------------------------

// x += cos(heading) * speed, y += sin(heading) * speed.
void MoveActor(ActorSlot& actor);

constexpr float NO_SPEED_CAP = 0;

// The glide toward (px, py): heading = atan2 toward it (plus 2 pi when
// negative, where the type says so) and speed = the distance * factor,
// held to `cap` when that is above 0. It does not move.
void GlideToward(ActorSlot& actor, float px, float py, double factor, float cap, bool addTwoPiWhenNegative);

// atan2(heroine y - y, heroine x - x).
float AimAtPlayer(const ActorSlot& actor);

// --- Choosers -------------------------------------------------------

// A random chooser's number: RandomInt(0, max), drawn once per call
// whether the chooser uses it or not.
int32_t DrawChooserNumber(int32_t max);
// maxHp / 3 in integer division (3000 for 9000): the hit-point choosers
// compare hp with it and with twice it.
int32_t ThirdOfMaxHp(const ActorSlot& actor);

// --- Difficulty -------------------------------------------------------

// The row of the current Difficulty in a table of three: 0 EASY, 1 NORMAL,
// 2 HARD, and NORMAL's for any other value (no file lets one in, but a
// table is never read outside its rows), as the pattern banks take it.
int32_t DifficultyRow();
// The value of the current Difficulty from {EASY, NORMAL, HARD}.
template <typename T>
T ForDifficulty(const T (&values)[3])
{
    return values[DifficultyRow()];
}

// --- Drawing --------------------------------------------------------

// A corner of a drawing's destination: the value truncated toward zero;
// one outside the i32 range (never a position in the field) gives 0.
int32_t DrawCorner(double value);
