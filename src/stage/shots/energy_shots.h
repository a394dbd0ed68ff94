// The energy-shot pool: the light projectiles of both sides (the heroine's
// beams and nearly every enemy bullet). No hit points; the heroine's dash
// guards every one of them. The owner code tells the side: -1 the heroine,
// -2 the companion beside her, anything else an enemy or actor.
#pragma once

#include <cstdint>

#include "shell/geometry.h"

constexpr int SHOT_COUNT = 400;

// The heavy-shot record begins with these fields, in this order and with
// these widths: must match HeavyShotSlot.
struct ShotSlot {
    int32_t active;       // 1 in use; every pass takes exactly 1
    int32_t type;         // energy-shot type, set by SpawnShot only
    int32_t age;          // frames since the start; negative delays it
    int32_t param;        // the spawner's parameter, stored only
    uint8_t ringCrossed;  // set once an enemy shot crossed a dash ring
    int32_t owner;        // -1 heroine, -2 companion, else enemy or actor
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
};

extern ShotSlot Shots[SHOT_COUNT];

// Takes the first free slot and returns it, or -1 when all are busy (then
// nothing at all happens). Callers adjust speed, angle or damage through the
// index only when it is not -1.
int32_t SpawnShot(int32_t type, float x, float y, float angle, int32_t owner, int32_t startAge, int32_t param);
// The shot has hit something (the hit pass calls it before the damage).
void ShotImpact(int32_t slot);
// A heroine's-side shot touched an actor that blocks shots.
void ShotBlocked(int32_t slot);
