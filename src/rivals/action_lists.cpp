// The action-list engine's steps and the tail table of every type.
#include "rivals/action_lists.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "kit/kit.h"
#include "shell/id_table.h"
#include "stage/game_state.h"
#include "stage/player.h"

namespace {

// The fields are jump, life and clamp, in that order. FindActorTail also returns this row for a
// type that has none.
constexpr ActorTailDef NO_TAIL{false, LifeCount::NOT_COUNTED, false};
constexpr ActorTailDef JUMP_COUNT{true, LifeCount::WRAP_ABOVE_1000, false};
constexpr ActorTailDef JUMP_COUNT_CLAMP{true, LifeCount::WRAP_ABOVE_1000, true};
constexpr ActorTailDef COUNT_CLAMP{false, LifeCount::WRAP_ABOVE_1000, true};
constexpr ActorTailDef COUNT{false, LifeCount::WRAP_ABOVE_1000, false};
constexpr ActorTailDef JUMP_LONG_COUNT{true, LifeCount::WRAP_ABOVE_10000, false};
constexpr ActorTailDef LONG_COUNT{false, LifeCount::WRAP_ABOVE_10000, false};

using TailRow = IdRow<const ActorTailDef*>;

// Rows point at the shared constants above, so changing one constant changes the tail of every
// type that names it.
constexpr std::array TailRows{
    TailRow{ACTOR_VEM, &JUMP_COUNT},
    TailRow{ACTOR_TAMO, &JUMP_COUNT_CLAMP},
    TailRow{ACTOR_LISENT, &JUMP_COUNT},
    TailRow{ACTOR_RUSAMI, &JUMP_COUNT},
    TailRow{ACTOR_RUSAMI_PARTNER, &COUNT_CLAMP},  // no list
    TailRow{ACTOR_PEL, &JUMP_COUNT_CLAMP},
    TailRow{ACTOR_VEM_LASER_LINE, &NO_TAIL},
    TailRow{ACTOR_LISENT_ORBITER, &NO_TAIL},
    TailRow{ACTOR_TILIA, &JUMP_COUNT},
    TailRow{ACTOR_TILIA_INTRO, &NO_TAIL},
    TailRow{ACTOR_TILIA_ALLY, &JUMP_COUNT},
    TailRow{ACTOR_TILIA_CLASH, &COUNT},
    TailRow{ACTOR_NERIKA_CLASH, &COUNT},
    TailRow{ACTOR_HARVO_OPENING, &JUMP_COUNT},
    TailRow{ACTOR_HARVO_CORE, &NO_TAIL},
    TailRow{ACTOR_HARVO_BODY, &JUMP_LONG_COUNT},
    TailRow{ACTOR_HARVO_ANCHOR, &JUMP_COUNT},
    TailRow{ACTOR_HARVO_CANNON_A, &JUMP_COUNT},
    TailRow{ACTOR_HARVO_CANNON_B, &JUMP_COUNT},
    TailRow{ACTOR_HARVO_DRONE_A, &LONG_COUNT},
    TailRow{ACTOR_HARVO_DRONE_B, &LONG_COUNT},
    TailRow{ACTOR_MIDBOSS_CORE, &NO_TAIL},
    TailRow{ACTOR_MIDBOSS_CORE_EXPOSED, &NO_TAIL},
    TailRow{ACTOR_MIDBOSS_SATELLITE, &LONG_COUNT},
    TailRow{ACTOR_VEM_CLONE, &NO_TAIL},
    TailRow{ACTOR_HARVO_ARM, &COUNT},
};

// A duplicate or out-of-range type fails the build.
constexpr auto TailTable = BuildIdTable<ACTOR_TYPE_LIMIT>(TailRows);

// The index is 64 bits wide so that callers can pass a sum or a negation of an int32 without
// wrapping back into the valid range.
bool InList(int64_t index)
{
    return index >= 0 && index < ACTION_LIST_LENGTH;
}

// A list that breaks "every list ends in a jump" is a fault of the list's
// routine: debug builds stop at once; others let the actor stand still.
void ReportIndexOutsideList([[maybe_unused]] int64_t index)
{
#ifndef NDEBUG
    KitLog("action list index %lld is outside the list", static_cast<long long>(index));
    abort();
#endif
}

}  // namespace

void ClearActionList(ActorSlot& actor)
{
    for (int32_t& code : actor.actionList) code = 0;
}

int32_t ActionListEntry(const ActorSlot& actor, int64_t index)
{
    if (!InList(index)) {
        ReportIndexOutsideList(index);
        // Reached only where the report returns, that is in builds with NDEBUG.
        return ACTION_OUTSIDE_LIST;
    }
    return actor.actionList[index];
}

void SetListPosition(ActorSlot& actor, int64_t index)
{
    // action is set even for a bad index, while actionIndex keeps its last valid position. The
    // actor then holds a code without a script instead of repeating the old one.
    actor.action = ActionListEntry(actor, index);
    if (InList(index)) actor.actionIndex = static_cast<int32_t>(index);
}

void ContinueListAt(ActorSlot& actor, int32_t index)
{
    SetListPosition(actor, index);
    actor.actionFrame = 0;
}

void AdvanceAction(ActorSlot& actor)
{
    // Widened before the addition, since adding 1 to the largest int32 would overflow.
    SetListPosition(actor, static_cast<int64_t>(actor.actionIndex) + 1);
    actor.actionFrame = 0;
}

bool StepActionFrame(ActorSlot& actor, int32_t bound)
{
    actor.actionFrame += 1;
    // With bound 2 and a start at 0 the count goes 1, 2, 3, and the third call advances. A bound
    // of 0 advances on the first call. After true, action already holds the next code.
    if (actor.actionFrame <= bound) return false;
    AdvanceAction(actor);
    return true;
}

void JumpIfNegative(ActorSlot& actor)
{
    // Zero is not a jump, so no code can send the list back to index 0; the lowest target is 1.
    if (actor.action >= 0) return;
    // Code -4 continues at index 4. The negation is done in 64 bits because the lowest int32 has
    // no positive counterpart.
    SetListPosition(actor, -static_cast<int64_t>(actor.action));
    actor.actionFrame = 0;
}

void StepLifeFrame(ActorSlot& actor, int32_t wrap)
{
    actor.lifeFrame += 1;
    // With wrap 1000 the count reaches 1000, and the next step makes 1001 and so 1. Zero is
    // therefore seen only before the first step, not after a wrap.
    if (actor.lifeFrame > wrap) actor.lifeFrame = 1;
}

void ClampToField(ActorSlot& actor)
{
    if (actor.x > 640) actor.x = 640;
    if (actor.y > 480) actor.y = 480;
    if (actor.x < 0) actor.x = 0;
    if (actor.y < 0) actor.y = 0;
}

const ActorTailDef& FindActorTail(int32_t type)
{
    const ActorTailDef* tail = FindIdRoutine(TailTable, type);
    // The reference is to a constant that lives as long as the program, so callers may keep it.
    return tail != nullptr ? *tail : NO_TAIL;
}

void RunActorTail(ActorSlot& actor, int32_t type)
{
    const ActorTailDef& tail = FindActorTail(type);
    // The jump comes after the call's dispatch, so the target's script starts on the next call
    // with actionFrame 0.
    if (tail.jump) JumpIfNegative(actor);
    switch (tail.life) {
        case LifeCount::WRAP_ABOVE_1000: StepLifeFrame(actor, 1000); break;
        case LifeCount::WRAP_ABOVE_10000: StepLifeFrame(actor, 10000); break;
        case LifeCount::NOT_COUNTED: break;
    }
    if (tail.clamp) ClampToField(actor);
}

void MoveActor(ActorSlot& actor)
{
    actor.x = static_cast<float>(actor.x + std::cos(static_cast<double>(actor.heading)) * actor.speed);
    actor.y = static_cast<float>(actor.y + std::sin(static_cast<double>(actor.heading)) * actor.speed);
}

void GlideToward(ActorSlot& actor, float px, float py, double factor, float cap, bool addTwoPiWhenNegative)
{
    const double dx = static_cast<double>(px) - actor.x;
    const double dy = static_cast<double>(py) - actor.y;
    double heading = std::atan2(dy, dx);
    // atan2 gives -pi to pi. A target straight toward smaller y gives -pi/2, which becomes 3 pi/2
    // here.
    if (addTwoPiWhenNegative && heading < 0) heading += 2 * M_PI;
    double speed = std::sqrt(dx * dx + dy * dy) * factor;
    // For an offset of (30, 40) and factor 0.1 the distance 50 gives speed 5, and a cap of 4 holds
    // it to 4. NO_SPEED_CAP is 0 and so skips this.
    if (cap > 0 && speed > cap) speed = cap;
    actor.heading = static_cast<float>(heading);
    actor.speed = static_cast<float>(speed);
}

float AimAtPlayer(const ActorSlot& actor)
{
    return static_cast<float>(
        std::atan2(static_cast<double>(PlayerState.y) - actor.y, static_cast<double>(PlayerState.x) - actor.x));
}

int32_t DrawChooserNumber(int32_t max)
{
    return RandomInt(0, max);
}

int32_t ThirdOfMaxHp(const ActorSlot& actor)
{
    // The remainder is dropped: 1000 gives 333, and twice that is 666.
    return actor.maxHp / 3;
}

int32_t DifficultyRow()
{
    if (Difficulty == DIFFICULTY_EASY || Difficulty == DIFFICULTY_HARD) return Difficulty;
    return DIFFICULTY_NORMAL;
}

int32_t DrawCorner(double value)
{
    // Written as a negated range test so that NaN, which fails both comparisons, also gives 0.
    // Converting a value outside the int32 range would be undefined behaviour.
    if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
    return static_cast<int32_t>(value);
}
