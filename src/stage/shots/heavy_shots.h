// The heavy-shot pool: solid projectiles of both sides (missiles, shells,
// mines, traps, pods). They have hit points and a body the heroine's shots
// can hit, and the dash never guards them.
#pragma once

#include <cstdint>

#include "shell/geometry.h"

constexpr int HEAVY_SHOT_COUNT = 400;

// The fields from active to damage are ShotSlot's, in the same order and
// widths: must match ShotSlot.
struct HeavyShotSlot {
    int32_t active;       // 1 in use; every pass takes exactly 1
    int32_t type;         // heavy-shot type; a few types change their own
    int32_t age;          // frames since the start; negative delays it
    int32_t param;        // type 15: the homing target id, -1 none
    uint8_t ringCrossed;  // set once an enemy shot crossed a dash ring
    int32_t owner;        // negative the heroine's side, else enemy or actor
    float x;
    float y;
    float prevX;  // position before this frame's update
    float prevY;
    float endX;  // position after this frame's update
    float endY;
    float angle;  // direction of flight and rotation, radians
    float speed;  // pixels per frame along angle
    HitShape hitShape;
    int32_t damage;
    int32_t hp;     // an enemy shot is destroyed at 0 or below
    HitShape body;  // where the heroine's side hits it; zero = cannot be
};

extern HeavyShotSlot HeavyShots[HEAVY_SHOT_COUNT];

// Takes the first free slot and returns it, or -1 when all are busy (then
// nothing at all happens).
int32_t SpawnHeavyShot(int32_t type, float x, float y, float angle, int32_t owner, int32_t startAge, int32_t param);
// The shot has hit something; the hit pass calls it before the damage, so
// a change of damage made here counts for that hit.
void HeavyShotImpact(int32_t slot);
// A heroine's heavy shot touched an actor that blocks shots.
void HeavyShotBlocked(int32_t slot);
// Empties both shot pools: the heavy shots, then the energy shots.
void ClearAllShots();
