// Lock-on list upkeep, target picks and target positions.
#include "stage/lockon.h"

#include <algorithm>
#include <cmath>

#include "enemies/enemy_pool.h"
#include "enemies/sprites.h"
#include "rivals/actor_pool.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "stage/player.h"

// Keeps a list of target ids and chooses, from it and the A and S keys, which one the heroine is
// locked on to. UpdatePlayer first calls RebuildLockList, then drops a locked target that has left
// the list, then calls CycleLockTarget, which writes lockMode, lockTarget and markerTimer in
// PlayerState. The order matters because the pick walks the listed ids without testing whether
// their slots are still in use. Picks measure to slot centres, while GetTargetPosition and
// GetTargetAngle use the aim point.
std::vector<int32_t> LockList;

namespace {

constexpr int32_t SE_LOCK_ON = SE_PIKO;

bool InLockBox(float x, float y)
{
    return x >= LOCK_BOX_LEFT && x <= LOCK_BOX_RIGHT && y >= LOCK_BOX_TOP && y <= LOCK_BOX_BOTTOM;
}

// The centre of a listed target (its slot position, not its aim point).
void GetTargetCentre(int32_t id, float& x, float& y)
{
    if (IsActorTargetId(id)) {
        const ActorSlot& actor = Actors[id - ACTOR_TARGET_BASE];
        x = actor.x;
        y = actor.y;
    } else if (IsEnemyTargetId(id)) {
        x = Enemies[id].x;
        y = Enemies[id].y;
    }
}

// Whether a listed entry must leave the list.
bool IsUnlockable(int32_t id)
{
    if (IsActorTargetId(id)) {
        const ActorSlot& actor = Actors[id - ACTOR_TARGET_BASE];
        return actor.active == 0 || actor.targetable == 0 || !InLockBox(actor.x, actor.y);
    }
    if (IsEnemyTargetId(id)) {
        const EnemySlot& enemy = Enemies[id];
        return enemy.state == ENEMY_STATE_FREE || enemy.targetable == 0 || !InLockBox(enemy.x, enemy.y);
    }
    // An id in neither range names no slot, so it is dropped rather than used as an index.
    return true;
}

// Walks the list; a later entry replaces the best only when `better` holds
// strictly, so ties keep the earlier entry.
template <typename Better>
int32_t FindLockTarget(Better better)
{
    int32_t bestId = -1;
    float bestDistance = 0;
    for (size_t i = 0; i < LockList.size(); ++i) {
        float tx = 0;
        float ty = 0;
        GetTargetCentre(LockList[i], tx, ty);
        const double dy = static_cast<double>(ty) - PlayerState.y;
        const double dx = static_cast<double>(tx) - PlayerState.x;
        // The squared distance orders targets just as the real one would, so no root is needed:
        // offsets of 30 and 40 give 2500.
        const double distance = dy * dy + dx * dx;
        // The first entry is taken unconditionally, so the starting 0 is never compared; as a best
        // distance it would beat every candidate in a nearest search.
        if (i == 0 || better(distance, static_cast<double>(bestDistance))) {
            bestId = LockList[i];
            bestDistance = static_cast<float>(distance);
        }
    }
    return bestId;
}

void FinishPick()
{
    PlayerState.markerTimer = LOCK_MARKER_FRAMES;
    if (PlayerState.lockTarget != -1) PlaySE(SE_LOCK_ON);
}

void PickNearest()
{
    // With nothing listed the current target and the marker timer stay as they are, so lock-on
    // waiting for a target does not restart the marker every frame.
    if (LockList.empty()) return;
    PlayerState.lockTarget = FindNearestLockTarget();
    FinishPick();
}

}  // namespace

bool IsEnemyTargetId(int32_t id)
{
    return id >= 0 && id < ENEMY_COUNT;
}

bool IsActorTargetId(int32_t id)
{
    return id >= ACTOR_TARGET_BASE && id < ACTOR_TARGET_BASE + ACTOR_COUNT;
}

void ClearLockList()
{
    // Swapping with an empty temporary releases the capacity too, which clear() need not do.
    std::vector<int32_t>().swap(LockList);
}

// Survivors keep their relative order, since std::remove_if is stable; the tie rule of the picks
// depends on that order.
void RebuildLockList()
{
    for (int32_t i = 0; i < ENEMY_COUNT; ++i) {
        const EnemySlot& enemy = Enemies[i];
        if (enemy.state == ENEMY_STATE_ACTIVE && enemy.targetable == 1 && InLockBox(enemy.x, enemy.y) &&
            !IsInLockList(i)) {
            LockList.push_back(i);
        }
    }
    for (int32_t i = 0; i < ACTOR_COUNT; ++i) {
        const ActorSlot& actor = Actors[i];
        const int32_t id = ACTOR_TARGET_BASE + i;
        if (actor.active == 1 && actor.targetable == 1 && InLockBox(actor.x, actor.y) && !IsInLockList(id)) {
            LockList.push_back(id);
        }
    }
    // A slot whose state is some other non-zero value stays listed, though
    // it is never newly appended.
    LockList.erase(std::remove_if(LockList.begin(), LockList.end(), IsUnlockable), LockList.end());
}

bool IsInLockList(int32_t id)
{
    return std::find(LockList.begin(), LockList.end(), id) != LockList.end();
}

int32_t FindNearestLockTarget()
{
    return FindLockTarget([](double distance, double best) { return distance < best; });
}

int32_t FindFarthestLockTarget()
{
    return FindLockTarget([](double distance, double best) { return distance > best; });
}

void CycleLockTarget()
{
    const int32_t a = InputTable[INPUT_A];
    const int32_t s = InputTable[INPUT_S];
    // Both keys pressed on the same frame is not a toggle.
    if ((a == KEY_PRESSED && s == KEY_HELD) || (s == KEY_PRESSED && a == KEY_HELD)) {
        if (PlayerState.lockMode == 1) {
            PlayerState.lockMode = 0;
            PlayerState.lockTarget = -1;
        } else {
            PlayerState.lockMode = 1;
        }
        return;
    }
    // Lock-on without a target picks the nearest by itself, and this comes before the key tests: S
    // pressed in such a frame also gets the nearest, not the farthest.
    if (PlayerState.lockMode == 1 && PlayerState.lockTarget == -1) {
        PickNearest();
    } else if (s == KEY_PRESSED) {
        PlayerState.lockMode = 1;
        if (!LockList.empty()) {
            PlayerState.lockTarget = FindFarthestLockTarget();
            FinishPick();
        }
    } else if (a == KEY_PRESSED) {
        PlayerState.lockMode = 1;
        PickNearest();
    }
}

bool IsTargetOnField(int32_t id)
{
    float x = 0;
    float y = 0;
    if (IsEnemyTargetId(id)) {
        const EnemySlot& enemy = Enemies[id];
        if (enemy.state == ENEMY_STATE_FREE || enemy.targetable == 0) return false;
        x = enemy.x;
        y = enemy.y;
    } else if (IsActorTargetId(id)) {
        const ActorSlot& actor = Actors[id - ACTOR_TARGET_BASE];
        if (actor.active == 0 || actor.targetable == 0) return false;
        x = actor.x;
        y = actor.y;
    } else {
        return false;
    }
    // Tighter than the lock box: a target at x -20 stays listed in normal play but fails here.
    return x >= 0 && x <= 640 && y >= 0 && y <= 480;
}

void GetTargetPosition(int32_t id, float& x, float& y)
{
    if (IsActorTargetId(id)) {
        const ActorSlot& actor = Actors[id - ACTOR_TARGET_BASE];
        x = actor.x;
        y = actor.y;
        return;
    }
    if (!IsEnemyTargetId(id)) return;
    const EnemySlot& enemy = Enemies[id];
    x = enemy.x;
    y = enemy.y;
    // The last part flagged as an aim point wins.
    const BodyDef* body = GetEnemyBody(enemy);
    // Without a body the slot centre written above stands, as it does when no part is flagged.
    if (body == nullptr) return;
    for (int32_t k = 0; k < ENEMY_PART_COUNT; ++k) {
        if (body->aimPoint[k] != 0) {
            x = enemy.partX[k];
            y = enemy.partY[k];
        }
    }
}

float GetTargetAngle(int32_t id)
{
    // Without this test an unknown id would leave tx and ty at 0 and yield the angle to the
    // field's top left corner.
    if (!IsEnemyTargetId(id) && !IsActorTargetId(id)) return 0.0f;
    float tx = 0;
    float ty = 0;
    GetTargetPosition(id, tx, ty);
    // y grows downwards, so a target straight below gives about 1.57 and one straight above about
    // -1.57.
    return static_cast<float>(
        std::atan2(static_cast<double>(ty) - PlayerState.y, static_cast<double>(tx) - PlayerState.x));
}
