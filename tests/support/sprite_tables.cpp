/*
 * Overwrites the global sprite, body and motion tables with small known contents.
 * ClearSpriteTables must run before the setters, since it wipes what they wrote; the setters do
 * not check their indices against the table sizes.
 */
#include "support/sprite_tables.h"

#include <cstring>

void ClearSpriteTables()
{
    std::memset(SpriteDefs, 0, sizeof SpriteDefs);
    std::memset(BodyDefs, 0, sizeof BodyDefs);
    std::memset(MotionDefs, 0, sizeof MotionDefs);
    // Zero would mean sprite 0, so the parts get -1 after the memset, not before.
    for (BodyDef& body : BodyDefs) {
        for (int32_t& sprite : body.sprite) sprite = -1;
    }
}

void SetBodyPart(int32_t body, int32_t part, int32_t sprite, int32_t parent, int32_t hittable)
{
    BodyDefs[body].sprite[part] = sprite;
    BodyDefs[body].parent[part] = parent;
    BodyDefs[body].hittable[part] = hittable;
}

void SetStillMotion(int32_t motion, int32_t frames, bool loop)
{
    // Drops keys left from an earlier motion; keyTime[0] stays 0, which gives the first of the two
    // keys.
    MotionDefs[motion] = MotionDef{};
    MotionDefs[motion].frames = frames;
    MotionDefs[motion].loop = loop ? 1 : 0;
    MotionDefs[motion].keyTime[1] = frames;
}

void SetTargetAndBoxTables()
{
    ClearSpriteTables();
    SpriteDefs[1] = SpriteDef{0, 0, 40, 20, 2, 5, {0, 0}, {0, 0}, {10, 10, 0}, 0, SOLID_NONE, 1};
    SpriteDefs[2] = SpriteDef{0, 40, 20, 20, 1, 1, {0, -5}, {0, 10}, {5, 5, 0}, 0, SOLID_NONE, 0};
    SpriteDefs[3] = SpriteDef{0, 60, 60, 60, 1, 1, {0, 0}, {0, 0}, {30, 30, 0}, TEST_BOX_HALF, SOLID_BOX, 0};
    // Not hittable: shots fly through, so the waves keep their course.
    SetBodyPart(TEST_BODY_TARGET, 0, 1, -1, 0);
    SetBodyPart(TEST_BODY_TARGET, 1, 2, 0, 0);
    BodyDefs[TEST_BODY_TARGET].aimPoint[1] = 1;
    BodyDefs[TEST_BODY_TARGET].destructionKind = 3;
    SetBodyPart(TEST_BODY_BOX, 0, 3, -1, 0);
    MotionDef& swing = MotionDefs[TEST_MOTION_SWING];
    swing.frames = 30;
    swing.loop = 1;
    swing.keyTime[1] = 15;
    swing.keyTime[2] = 30;
    // The key at frame 15 alone has an angle; those at 0 and 30 keep the cleared 0.
    swing.keyAngle[1][1] = 1.0f;
}
