// The energy-shot pool: the light projectiles of both sides (the heroine's
// beams and nearly every enemy bullet). No hit points; the heroine's dash
// guards every one of them. The owner code tells the side: -1 the heroine,
// -2 the companion beside her, anything else an enemy or actor.
//
// The pool lives in three files: energy_shots.cpp (the spawn values and the
// impact reactions), energy_shot_motion.cpp (UpdateShots) and
// energy_shot_draw.cpp (DrawShot).
#pragma once

#include <cstdint>

#include "shell/geometry.h"

constexpr int SHOT_COUNT = 400;

// Type numbers 0 .. SHOT_TYPE_LIMIT - 1 can have rows in the shot tables;
// any other number is a type without rows.
constexpr int32_t SHOT_TYPE_LIMIT = 443;

// The heroine's types, by the weapon that fires them. The enemy types go by
// their numbers (50 to 442), as the patterns and rivals spawn them.
enum HeroineShotType : int32_t {
    SHOT_HIGHMAT = 16,
    SHOT_BEAM_BAZOOKA_LIGHT = 17,
    SHOT_SPREAD = 18,  // and its follow-up
    SHOT_SPREAD_BAR = 19,
    SHOT_BEAM_RIFLE = 20,
    SHOT_FLAME = 21,
    SHOT_BEAM_BAZOOKA_BALL = 22,
    SHOT_BEAM_RIFLE_BAR = 23,
    SHOT_DASH_RIFLE = 24,
    SHOT_HYPER_RIFLE_BLAST = 25,
    SHOT_MISSILE_POD = 26,
    SHOT_BEAM_BAZOOKA_FULL = 27,
};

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

// The stage start's reset: every field of every slot zero.
void ResetShots();
// Takes the first free slot and returns it, or -1 when all are busy (then
// nothing at all happens). Callers adjust speed, angle or damage through the
// index only when it is not -1.
int32_t SpawnShot(int32_t type, float x, float y, float angle, int32_t owner, int32_t startAge, int32_t param);
// The shot has hit something (the hit pass calls it before the damage).
void ShotImpact(int32_t slot);
// A heroine's-side shot touched an actor that blocks shots.
void ShotBlocked(int32_t slot);
// Moves every shot once, in slot order, by the rule of its type.
void UpdateShots();
// Draws one shot (the stage draw calls it for active slots of age 0 or
// more). Draws no random number.
void DrawShot(int32_t slot);
