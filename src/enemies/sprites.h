// Skeletal enemy sprites. Every stage object is drawn, hit and aimed at as
// a 2D skeleton of up to ten parts: a BodyDef names the sprite of each part
// and the part it hangs from, a SpriteDef gives a part's cell on the
// stage's enemy sheet, its joints, hit shape and (for the root) its solid
// behaviour, a MotionDef animates the parts by key frames. The tables are
// built into the program by InitEnemyTables and read-only afterwards.
#pragma once

#include <cstdint>

#include "enemies/enemy_pool.h"
#include "shell/geometry.h"

constexpr int32_t SPRITE_DEF_COUNT = 500;
constexpr int32_t BODY_DEF_COUNT = 500;
constexpr int32_t MOTION_DEF_COUNT = 101;
constexpr int32_t MOTION_KEY_COUNT = 10;

// The solid an object is when a sprite is its root part.
enum SolidType : int32_t {
    SOLID_NONE = 0,
    SOLID_BOX = 1,                   // all four edges
    SOLID_DIAGONAL_UPPER_LEFT = 2,   // lower-left to upper-right wall, free side upper left
    SOLID_DIAGONAL_UPPER_RIGHT = 3,  // upper-left to lower-right wall, free side upper right
    SOLID_DIAGONAL_LOWER_LEFT = 4,   // upper-left to lower-right wall, free side lower left
    SOLID_DIAGONAL_LOWER_RIGHT = 5,  // lower-left to upper-right wall, free side lower right
    SOLID_TOP_BOTTOM = 6,            // top and bottom edges only
    SOLID_LEFT_RIGHT = 7,            // left and right edges only
};

struct SpriteDef {
    int32_t srcTop;  // first animation cell on the enemy sheet (image pixels)
    int32_t srcLeft;
    int32_t width;  // cell size, also the drawn size
    int32_t height;
    int32_t frameCount;          // cells side by side in the strip
    int32_t framePeriod;         // frames per cell
    float pivot[2];              // the part's own joint point, from its centre
    float mount[2];              // where the part's joint sits in its parent, from the parent's centre
    HitShape hitShape;           // turned by partAngle
    float solidHalfSize;         // half side of the solid square (root sprite only)
    int32_t solidType;           // SolidType when this sprite is the root part
    int32_t flipWhenFacingLeft;  // 1 = mirrored top to bottom when the part points left
};

struct BodyDef {
    uint8_t aimPoint[ENEMY_PART_COUNT];  // nonzero: lock-on aim point (the last marked part wins)
    int32_t hittable[ENEMY_PART_COUNT];  // 1 = the hit pass tests the part
    int32_t parent[ENEMY_PART_COUNT];    // part the part hangs from; -1 = root
    int32_t sprite[ENEMY_PART_COUNT];    // SpriteDef id; -1 = no part
    int32_t destructionKind;             // DestructionKind when the object dies in this body
};

struct MotionDef {
    int32_t frames;                                      // length in frames
    uint8_t loop;                                        // nonzero = repeat, zero = hold the last frame
    int32_t keyTime[MOTION_KEY_COUNT];                   // frame of key k, rising from 0
    float keyAngle[MOTION_KEY_COUNT][ENEMY_PART_COUNT];  // [key][part]
    float keyX[MOTION_KEY_COUNT][ENEMY_PART_COUNT];
    float keyY[MOTION_KEY_COUNT][ENEMY_PART_COUNT];
};

// Filled by InitEnemyTables at start-up; all zero until then.
extern SpriteDef SpriteDefs[SPRITE_DEF_COUNT];
extern BodyDef BodyDefs[BODY_DEF_COUNT];
extern MotionDef MotionDefs[MOTION_DEF_COUNT];

// The body of the object's current step, or none when the record, the step
// or the body lies outside its table. Solidity, the update pass, the
// lock-on's aim point and the death go by this body alone, whatever the
// step's motion.
const BodyDef* GetEnemyBody(const EnemySlot& slot);
// The body as it can be posed and drawn: GetEnemyBody, and none as well
// when the step's motion lies outside its table or has no frames. Such an
// object keeps its last part positions and is not drawn.
const BodyDef* GetEnemyPosedBody(const EnemySlot& slot);
// The sprite of part `part` in the object's current step, or none when the
// object has no body or the part has no sprite in the table.
const SpriteDef* GetEnemyPartSprite(const EnemySlot& slot, int32_t part);
// SolidType of the object's root part in its current step (SOLID_NONE when
// it has no root part).
int32_t GetEnemySolidType(const EnemySlot& slot);

// Key-frame sample of part `part` of motion `motion` at frame t: offset
// and angle, interpolated in the key segment that holds t; angles turn the
// short way.
void SampleMotion(int32_t motion, int32_t part, int32_t t, float xy[2], double& angle);
// Forward kinematics from the chain's root down to `part`, all at frame t:
// xy becomes the root's sampled offset and angle grows by the root's
// sampled angle; every joint below then adds its mount, angle and offset.
void ComputePartTransform(int32_t body, int32_t motion, int32_t part, int32_t t, float xy[2], double& angle);
// Places the parts of one object for its current step and frame.
void PoseEnemy(EnemySlot& slot);
// Draws the parts of one object from the enemy sheet of
// GameState.GameStateTextures, whichever sheet is loaded at the moment.
void DrawEnemy(EnemySlot& slot);
