// The heavy-shot pool: solid projectiles of both sides (missiles, shells,
// mines, traps, pods). They have hit points and a body the heroine's shots
// can hit, and the dash never guards them.
#pragma once

#include <cstdint>

#include "shell/geometry.h"

constexpr int HEAVY_SHOT_COUNT = 400;

// Heavy-shot types. The heroine's weapons fire 1 to 26 (always with owner
// -1); the others belong to the enemies and rivals. A type without a row
// in the pool's tables sets only the common fields, moves by no rule and
// is not drawn.
enum HeavyShotType : int32_t {
    HEAVY_ROCKET = 0,                // straight; the patterns ask for it as 4
    HEAVY_BAZOOKA_SHELL = 1,         // the bazooka
    HEAVY_HOMING_MISSILE = 2,        // homes, trails smoke and a beam
    HEAVY_ROCKET_REQUEST = 4,        // stored as HEAVY_ROCKET, with a puff
    HEAVY_SPLITTER = 11,             // splits in two every 20 frames
    HEAVY_VULCAN_BULLET = 13,        // the vulcan
    HEAVY_HOMING_SHELL = 15,         // the bazooka hyper: homes on param's target
    HEAVY_TRAP = 23,                 // the trap: a field of beams
    HEAVY_VULCAN_HYPER_BULLET = 24,  // the vulcan hyper
    HEAVY_MISSILE_POD = 25,          // the missile weapon's pods
    HEAVY_FIRING_POD = 26,           // a pod the missile hyper switched to its beam
    HEAVY_SLOW_MISSILE = 50,         // as 2 without the beams
    HEAVY_BRAKING_SHELL = 51,
    HEAVY_QUICK_MISSILE = 52,  // as 150 without the beams
    HEAVY_ACCELERATING_SHELL = 53,
    HEAVY_RISING_BOMB = 54,
    HEAVY_FALLING_BOMB = 55,
    HEAVY_DRIFTING_MINE = 56,  // drifts left, a beam field around it
    HEAVY_SMOKING_MISSILE = 57,
    HEAVY_SLOW_MISSILE_B = 58,  // as 50
    HEAVY_CLUSTER_ROCKET = 60,  // bursts into three 61 off the field
    HEAVY_CLUSTER_BOMB = 61,
    HEAVY_BURSTING_ROCKET = 62,  // bursts into three 61 at each edge it crosses
    HEAVY_SPINNING_MISSILE = 63,
    HEAVY_JET_MISSILE = 64,
    HEAVY_BLAST = 65,  // grows and fades in 30 frames
    HEAVY_JET_MISSILE_B = 66,
    HEAVY_LATE_MISSILE = 67,
    HEAVY_STOPPING_MISSILE = 68,
    HEAVY_SWERVING_MISSILE = 69,
    HEAVY_CRAWLER_TRAIL = 70,
    HEAVY_CRAWLER_HEAD = 71,   // splits into 72 and 73 at an edge
    HEAVY_CRAWLER_RIGHT = 72,  // crawls along an edge, trails on its right
    HEAVY_CRAWLER_LEFT = 73,   // crawls along an edge, trails on its left
    HEAVY_SMALL_BLAST = 74,
    HEAVY_HUNTER_MISSILE = 75,
    HEAVY_PARTNER_ORB = 118,     // the stage-3 rival's partners
    HEAVY_RIVAL2_MISSILE = 150,  // the stage-2 rival's
    HEAVY_RIVAL2_CHARGE = 151,   // turns into an energy shot when it stops
    HEAVY_RIVAL2_BOLT = 152,
    HEAVY_RIVAL2_SHELL = 153,
    HEAVY_RIVAL1_BOMB = 200,  // the stage-1 rival's; bends downward
    HEAVY_RIVAL1_MISSILE = 201,
    HEAVY_RIVAL1_MINE = 202,    // a ring of six beams
    HEAVY_RIVAL5_SPIKE = 251,   // the stage-5 rival's
    HEAVY_RIVAL5_PILLAR = 252,  // bursts into three 251
    HEAVY_RIVAL5_ORB = 253,
    HEAVY_RIVAL5_GREAT_ORB = 254,
    HEAVY_RIVAL5_RING = 255,     // circles actor slot 0, then bursts
    HEAVY_RIVAL4_BOUNCER = 280,  // the stage-4 rival's
    HEAVY_RIVAL6_MISSILE = 351,  // the stage-6 rival's
    HEAVY_RIVAL6_CHARGE = 352,   // turns into an energy burst when it stops
    HEAVY_RIVAL6_WHEEL = 353,
    HEAVY_RIVAL6_TORPEDO = 354,  // bursts off the field
    HEAVY_RIVAL7_RAY = 401,      // the stage-7 rival's; drops trails and mines
    HEAVY_RIVAL7_RAY_TRAIL = 402,
    HEAVY_RIVAL7_HOMING_RAY = 403,
    HEAVY_RIVAL7_TURNING_RAY = 404,  // becomes 401 off the field
    HEAVY_RIVAL7_LANCE = 430,
    HEAVY_RIVAL7_BACK_LANCE = 431,
    HEAVY_RIVAL7_BENT_NEEDLE = 432,
    HEAVY_RIVAL7_NEEDLE = 433,
    HEAVY_RIVAL7_STREAK = 434,
    HEAVY_RIVAL7_STREAK_TRAIL = 435,
    HEAVY_RIVAL7_RING_SPARK = 441,
    HEAVY_RIVAL7_SPARK = 442,
};

// Types 0 .. HEAVY_SHOT_TYPE_LIMIT - 1 can have rows.
constexpr int32_t HEAVY_SHOT_TYPE_LIMIT = 443;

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

// The stage start: every slot zeroed whole.
void ResetHeavyShots();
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
// One frame of every heavy shot, in slot order.
void UpdateHeavyShots();
// Draws one heavy shot; the stage draw calls it for active slots of age 0
// or more.
void DrawHeavyShot(int32_t slot);
