// Lock-on and targets. Target ids: 0..199 an enemy slot, 1000 + i actor
// slot i (0..29); -1 is none, and any other id names no target either (it
// is never used as an index). The heroine's update keeps the list of
// lockable targets every frame; A picks the nearest, S the farthest, both
// together toggle lock-on.
#pragma once

#include <cstdint>
#include <vector>

// The lock-on candidates in the order they were appended; an id appears at
// most once.
extern std::vector<int32_t> LockList;

// Targets are listed while their centre lies inside this box (bounds
// included): 40 pixels beyond every edge of the field.
constexpr float LOCK_BOX_LEFT = -40.0f;
constexpr float LOCK_BOX_TOP = -40.0f;
constexpr float LOCK_BOX_RIGHT = 680.0f;
constexpr float LOCK_BOX_BOTTOM = 520.0f;

// The lock marker's pick animation, in frames.
constexpr int32_t LOCK_MARKER_FRAMES = 10;

bool IsEnemyTargetId(int32_t id);
bool IsActorTargetId(int32_t id);

// Empties the list and frees its storage (the stage start).
void ClearLockList();
// Appends the lockable enemies, then actors, that are not listed yet, then
// removes the entries that are no longer lockable.
void RebuildLockList();
bool IsInLockList(int32_t id);
// The listed target whose centre is nearest to (farthest from) the
// heroine; ties keep the earlier entry; -1 for an empty list.
int32_t FindNearestLockTarget();
int32_t FindFarthestLockTarget();
// The A and S keys: toggles lock-on and picks targets.
void CycleLockTarget();
// Whether a locked target may stay locked during a conversation, when the
// list is not kept: it is active, targetable and its centre lies on the
// field.
bool IsTargetOnField(int32_t id);

// The target's aim point; nothing is written for an id that names no
// target.
void GetTargetPosition(int32_t id, float& x, float& y);
// The angle from the heroine to the target's aim point; 0 for an id that
// names no target.
float GetTargetAngle(int32_t id);
