// The tests' own sprite, body and motion tables. The game fills them from
// its built-in data at start-up; tests empty them and build the few entries
// they need.
#pragma once

#include <cstdint>

#include "enemies/sprites.h"

// Every entry zero and every part of every body without a sprite (-1).
void ClearSpriteTables();
// Part `part` of body `body` shows sprite `sprite` and hangs from
// `parent` (-1: the root); hittable as given.
void SetBodyPart(int32_t body, int32_t part, int32_t sprite, int32_t parent, int32_t hittable = 1);
// A motion of `frames` frames in which nothing moves (keys at 0 and at
// `frames`).
void SetStillMotion(int32_t motion, int32_t frames, bool loop = true);

// The stage tests' common set, for objects that fly, are aimed at and
// block the heroine:
enum : int32_t {
    TEST_BODY_TARGET = 1,   // a 40 x 20 root (two cells of 5 frames) and a 20 x 20 part hanging below it,
                            // aimed at by the part; death: three small explosions; not hittable
    TEST_BODY_BOX = 2,      // one 60 x 60 part, a solid box of half side TEST_BOX_HALF; not hittable
    TEST_MOTION_SWING = 1,  // 30 frames, looped: part 1 turns to 1 rad and back
};
constexpr float TEST_BOX_HALF = 30;
void SetTargetAndBoxTables();
