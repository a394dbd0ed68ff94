// The built-in sprite, body and motion tables: spot rows of every field
// kind, the invariants the pool and the drawing rely on, and the real
// tables inside the pool.
#include "enemies/enemy_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "enemies/enemy_fixture.h"
#include "enemies/enemy_pool.h"
#include "enemies/sprites.h"
#include "stage/effects.h"
#include "stage/hits.h"
#include "stage/lockon.h"
#include "stage/player.h"
#include "stage/shots/energy_shots.h"
#include "stage/solids.h"

namespace {

// Fills the tables with a byte pattern first, so that a field the
// routine does not write shows up.
void InitOverGarbage()
{
    std::memset(SpriteDefs, 0xA5, sizeof SpriteDefs);
    std::memset(BodyDefs, 0xA5, sizeof BodyDefs);
    std::memset(MotionDefs, 0xA5, sizeof MotionDefs);
    InitEnemyTables();
}

void ExpectSprite(int32_t id, const SpriteDef& e)
{
    const SpriteDef& s = SpriteDefs[id];
    SCOPED_TRACE("sprite " + std::to_string(id));
    EXPECT_EQ(s.srcTop, e.srcTop);
    EXPECT_EQ(s.srcLeft, e.srcLeft);
    EXPECT_EQ(s.width, e.width);
    EXPECT_EQ(s.height, e.height);
    EXPECT_EQ(s.frameCount, e.frameCount);
    EXPECT_EQ(s.framePeriod, e.framePeriod);
    EXPECT_EQ(s.pivot[0], e.pivot[0]);
    EXPECT_EQ(s.pivot[1], e.pivot[1]);
    EXPECT_EQ(s.mount[0], e.mount[0]);
    EXPECT_EQ(s.mount[1], e.mount[1]);
    EXPECT_EQ(s.hitShape.halfWidth, e.hitShape.halfWidth);
    EXPECT_EQ(s.hitShape.halfHeight, e.hitShape.halfHeight);
    EXPECT_EQ(s.hitShape.radius, e.hitShape.radius);
    EXPECT_EQ(s.solidHalfSize, e.solidHalfSize);
    EXPECT_EQ(s.solidType, e.solidType);
    EXPECT_EQ(s.flipWhenFacingLeft, e.flipWhenFacingLeft);
}

struct BodyExpect {
    int32_t id;
    std::vector<int32_t> sprite;  // parts 0.. listed, the rest -1
    std::vector<int32_t> parent;  // parts 0.. listed, the rest 0
    std::vector<int32_t> hittable;
    std::vector<int32_t> aimPoint;
    int32_t destructionKind;
};

void ExpectBody(const BodyExpect& e)
{
    const BodyDef& b = BodyDefs[e.id];
    SCOPED_TRACE("body " + std::to_string(e.id));
    auto at = [](const std::vector<int32_t>& v, int p, int32_t rest) { return p < (int)v.size() ? v[p] : rest; };
    for (int p = 0; p < ENEMY_PART_COUNT; ++p) {
        SCOPED_TRACE("part " + std::to_string(p));
        EXPECT_EQ(b.sprite[p], at(e.sprite, p, -1));
        EXPECT_EQ(b.parent[p], at(e.parent, p, 0));
        EXPECT_EQ(b.hittable[p], at(e.hittable, p, 0));
        EXPECT_EQ(b.aimPoint[p], at(e.aimPoint, p, 0));
    }
    EXPECT_EQ(b.destructionKind, e.destructionKind);
}

void ExpectMotion(int32_t id, const MotionDef& e)
{
    const MotionDef& m = MotionDefs[id];
    SCOPED_TRACE("motion " + std::to_string(id));
    EXPECT_EQ(m.frames, e.frames);
    EXPECT_EQ(m.loop, e.loop);
    for (int k = 0; k < MOTION_KEY_COUNT; ++k) {
        EXPECT_EQ(m.keyTime[k], e.keyTime[k]) << "key " << k;
        for (int p = 0; p < ENEMY_PART_COUNT; ++p) {
            // Bit for bit: the angles are stored as these floats.
            EXPECT_EQ(m.keyAngle[k][p], e.keyAngle[k][p]) << "angle, key " << k << " part " << p;
            EXPECT_EQ(m.keyX[k][p], e.keyX[k][p]) << "x, key " << k << " part " << p;
            EXPECT_EQ(m.keyY[k][p], e.keyY[k][p]) << "y, key " << k << " part " << p;
        }
    }
}

TEST(EnemyTables, SpriteRows)
{
    InitOverGarbage();
    ExpectSprite(0, {1, 1, 0, 0, 1, 100, {0, 0}, {0, 0}, {0, 0, 0}, 0, SOLID_NONE, 1});
    ExpectSprite(10, {0, 200, 70, 80, 4, 4, {0, 0}, {0, 0}, {50, 50, 0}, 0, SOLID_NONE, 1});
    ExpectSprite(135, {60, 0, 150, 140, 3, 4, {0, -30}, {0, 0}, {18, 48, 0}, 0, SOLID_NONE, 1});
    ExpectSprite(150, {0, 0, 250, 250, 1, 100, {0, 0}, {0, 0}, {0, 0, 40}, 0, SOLID_NONE, 0});
    ExpectSprite(173, {70, 0, 150, 150, 1, 100, {0, 0}, {0, 0}, {0, 0, 0}, 75, SOLID_TOP_BOTTOM, 1});
    ExpectSprite(201, {0, 360, 152, 130, 1, 100, {0, -40}, {60, 30}, {0, 0, 0}, 0, SOLID_NONE, 1});
    ExpectSprite(206, {310, 0, 90, 90, 2, 2, {0, 0}, {0, 0}, {0, 0, 30}, 0, SOLID_NONE, 0});
    // Unlisted sprites keep the default: all zero, flipped when facing left.
    for (int32_t id : {15, 100, 196, 199, 207, SPRITE_DEF_COUNT - 1}) {
        ExpectSprite(id, {0, 0, 0, 0, 0, 0, {0, 0}, {0, 0}, {0, 0, 0}, 0, SOLID_NONE, 1});
    }
}

TEST(EnemyTables, BodyRows)
{
    InitOverGarbage();
    const BodyExpect bodies[] = {
        // "0" in the hittable and aim columns is part 0.
        {0, {0}, {-1}, {1}, {1}, 3},
        // An invisible root carrying the one hittable part, which is also aimed at.
        {35, {0, 135}, {-1, 0}, {0, 1}, {0, 1}, 3},
        // Solid terrain: nothing to hit, death without explosions.
        {63, {173}, {-1}, {}, {1}, 0},
        // A two-level chain: part 4 hangs from part 3.
        {90, {200, 201, 205, 202, 203}, {-1, 0, 0, 0, 3}, {1}, {0, 1}, 3},
        // No part 1 (its parent stays 0) and no aim part.
        {91, {200, -1, 205, 202, 203}, {-1, 0, 0, 0, 3}, {1}, {}, 3},
        {93, {206}, {-1}, {1}, {1}, 1},
        // Unlisted bodies keep the default: no part, destruction kind 3.
        {9, {}, {}, {}, {}, 3},
        {20, {}, {}, {}, {}, 3},
        {94, {}, {}, {}, {}, 3},
        {BODY_DEF_COUNT - 1, {}, {}, {}, {}, 3},
    };
    for (const BodyExpect& e : bodies) ExpectBody(e);
    EXPECT_EQ(BodyDefs[26].destructionKind, DESTRUCTION_BLAST);
    EXPECT_EQ(BodyDefs[85].destructionKind, DESTRUCTION_GIANT_BLAST);
}

TEST(EnemyTables, MotionRows)
{
    InitOverGarbage();
    MotionDef two{};
    two.frames = 40;
    two.loop = 0;
    two.keyTime[1] = 20;
    two.keyTime[2] = 40;
    two.keyAngle[0][1] = 3.1415927f;
    two.keyAngle[1][1] = -1.5707964f;
    ExpectMotion(2, two);

    MotionDef ten{};
    ten.frames = 400;
    ten.loop = 1;
    const int32_t times[] = {0, 100, 200, 300, 400};
    const float x0[] = {0, -10, 0, -10, 0};
    const float y0[] = {0, 20, 0, -20, 0};
    const float a1[] = {0, -0.1f, 0, 0.15f, 0};
    const float x1[] = {0, 15, 0, 0, 0};
    const float y1[] = {0, 5, 0, 0, 0};
    const float a3[] = {-2.3707964f, -1.4707963f, -0.7853982f, -1.4707963f, -2.3707964f};
    const float a4[] = {0.5f, 2.0943952f, 0.5f, 2.0943952f, 0.5f};
    for (int k = 0; k < 5; ++k) {
        ten.keyTime[k] = times[k];
        ten.keyX[k][0] = x0[k];
        ten.keyY[k][0] = y0[k];
        ten.keyAngle[k][1] = a1[k];
        ten.keyX[k][1] = x1[k];
        ten.keyY[k][1] = y1[k];
        ten.keyAngle[k][3] = a3[k];
        ten.keyAngle[k][4] = a4[k];
    }
    ExpectMotion(10, ten);

    MotionDef still{};
    still.frames = 100;
    still.loop = 1;
    still.keyTime[1] = 50;
    still.keyTime[2] = 100;
    ExpectMotion(99, still);

    // Unlisted motions are all zero, whatever the table held before.
    for (int32_t id : {7, 9, 13, 50, 98, 100}) ExpectMotion(id, MotionDef{});

    // The single-precision angles are not the double expressions rounded.
    uint32_t bits;
    std::memcpy(&bits, &MotionDefs[1].keyAngle[1][1], sizeof bits);
    EXPECT_EQ(bits, 0x406F7642u) << "pi + 0.6 as listed; (float)(M_PI + 0.6) is 0x406F7641";
}

// The limits the pool, the posing and the drawing rely on, over every row.
TEST(EnemyTables, Invariants)
{
    InitEnemyTables();
    for (int32_t b = 0; b < BODY_DEF_COUNT; ++b) {
        const BodyDef& body = BodyDefs[b];
        bool listed = body.sprite[0] != -1;
        for (int32_t p = 0; p < ENEMY_PART_COUNT; ++p) {
            SCOPED_TRACE("body " + std::to_string(b) + " part " + std::to_string(p));
            int32_t s = body.sprite[p];
            if (s == -1) {
                EXPECT_EQ(body.hittable[p], 0);
                EXPECT_EQ(body.aimPoint[p], 0);
                continue;
            }
            EXPECT_TRUE(listed) << "a part without a root sprite";
            // A listed sprite: unlisted ones have no frames and can never be reached.
            ASSERT_TRUE(s >= 0 && s < SPRITE_DEF_COUNT);
            EXPECT_GE(SpriteDefs[s].frameCount, 1);
            EXPECT_GE(SpriteDefs[s].framePeriod, 1);
            // The chain reaches a root within the body's parts, through parts with sprites.
            int32_t current = p;
            int steps = 0;
            while (body.parent[current] != -1 && steps < ENEMY_PART_COUNT) {
                current = body.parent[current];
                ASSERT_TRUE(current >= 0 && current < ENEMY_PART_COUNT);
                EXPECT_NE(body.sprite[current], -1);
                ++steps;
            }
            EXPECT_EQ(body.parent[current], -1) << "no root, or a cycle";
        }
    }
    for (int32_t m = 0; m < MOTION_DEF_COUNT; ++m) {
        const MotionDef& motion = MotionDefs[m];
        for (int32_t t = 0; t < motion.frames; ++t) {
            bool covered = false;
            for (int k = 0; k + 1 < MOTION_KEY_COUNT; ++k) {
                if (motion.keyTime[k] <= t && t < motion.keyTime[k + 1]) covered = true;
            }
            EXPECT_TRUE(covered) << "motion " << m << " frame " << t;
        }
    }
}

TEST(EnemyTables, GameStartFillsThem)
{
    std::memset(SpriteDefs, 0xA5, sizeof SpriteDefs);
    std::memset(BodyDefs, 0xA5, sizeof BodyDefs);
    std::memset(MotionDefs, 0xA5, sizeof MotionDefs);
    HeadlessGame game;
    game.Run(1);
    EXPECT_EQ(BodyDefs[35].hittable[1], 1);
    EXPECT_EQ(MotionDefs[98].frames, 0);
    // The boot leaves exactly what the routine makes.
    std::vector<uint8_t> booted(sizeof SpriteDefs + sizeof BodyDefs + sizeof MotionDefs);
    std::memcpy(booted.data(), SpriteDefs, sizeof SpriteDefs);
    std::memcpy(booted.data() + sizeof SpriteDefs, BodyDefs, sizeof BodyDefs);
    std::memcpy(booted.data() + sizeof SpriteDefs + sizeof BodyDefs, MotionDefs, sizeof MotionDefs);
    InitOverGarbage();
    EXPECT_EQ(std::memcmp(booted.data(), SpriteDefs, sizeof SpriteDefs), 0);
    EXPECT_EQ(std::memcmp(booted.data() + sizeof SpriteDefs, BodyDefs, sizeof BodyDefs), 0);
    EXPECT_EQ(std::memcmp(booted.data() + sizeof SpriteDefs + sizeof BodyDefs, MotionDefs, sizeof MotionDefs), 0);
}

// The real tables inside the pool.
class RealTables : public EnemyTest {
public:
    void SetUp() override
    {
        EnemyTest::SetUp();
        InitEnemyTables();
        PlayerState = PlayerStateData{};
        ClearLockList();
    }

    // A timeline record of one long step in `body`, placed at (x, y).
    void Place(int record, int32_t body, int32_t motion, double x, double y)
    {
        Object(record, 0);
        Set(record, "body[0]", body).Set(record, "motion[0]", motion).Set(record, "x", x).Set(record, "y", y);
    }
};

TEST_F(RealTables, BodyZeroIsNeverLockedOn)
{
    Place(0, 0, 6, 300, 200);
    Place(1, 2, 6, 400, 200);
    Set(2, "valid", 0);
    Load();
    UpdateSpawnTimeline();
    UpdateEnemies();
    PlayerState.active = 1;
    RebuildLockList();
    EXPECT_EQ(Enemies[0].targetable, 0);
    EXPECT_FALSE(IsInLockList(0));
    EXPECT_TRUE(IsInLockList(1)) << "a body with a sprite is taken";
}

// Bodies and motions the tables do not list give objects that show
// nothing: an unlisted body has no parts at all, an unlisted motion has no
// frames to pose or draw by (the body still decides solidity).
TEST_F(RealTables, UnlistedBodiesAndMotionsShowNothing)
{
    struct Case {
        int32_t body;
        int32_t motion;
        bool drawn;
        int32_t solidType;
    } cases[] = {
        {2, 6, true, SOLID_NONE},    {9, 6, false, SOLID_NONE}, {20, 0, false, SOLID_NONE}, {94, 6, false, SOLID_NONE},
        {499, 6, false, SOLID_NONE}, {2, 7, false, SOLID_NONE}, {2, 13, false, SOLID_NONE}, {2, 98, false, SOLID_NONE},
        {2, 100, false, SOLID_NONE}, {40, 9, false, SOLID_BOX}, {40, 6, true, SOLID_BOX},
    };
    // The sheet lives as long as this test's kit; the global forgets it
    // whatever the outcome.
    struct Sheet {
        Sheet() { GameState.GameStateTextures.enemySheet = CreateTexture("gf\\enemy.dat", "enemy", 1, nullptr); }
        ~Sheet()
        {
            Release(GameState.GameStateTextures.enemySheet);
            GameState.GameStateTextures.enemySheet = KitTexture{};
        }
    } sheet;
    for (const Case& c : cases) {
        SetUp();
        stg = StgWriter(1);
        Place(0, c.body, c.motion, 300, 200);
        Set(1, "valid", 0);
        Load();
        UpdateSpawnTimeline();
        UpdateEnemies();
        SCOPED_TRACE("body " + std::to_string(c.body) + " motion " + std::to_string(c.motion));
        size_t before = kit.Draws().size();
        DrawEnemy(Enemies[0]);
        EXPECT_EQ(kit.Draws().size() > before, c.drawn);
        EXPECT_EQ(GetEnemySolidType(Enemies[0]), c.solidType);
    }
}

TEST_F(RealTables, BodyThirtyFiveIsHitOnlyThroughItsSecondPart)
{
    // Motion 12 holds part 1 300 pixels below the invisible root on frame 0.
    Place(0, 35, 12, 300, 100);
    Set(0, "hp", 1000);
    Set(1, "valid", 0);
    Load();
    UpdateSpawnTimeline();
    UpdateEnemies();
    EnemySlot& e = Enemies[0];
    ASSERT_GT(e.partY[1] - e.partY[0], 200.0f);
    struct Case {
        const char* what;
        float x, y;
        bool hit;
    } cases[] = {
        {"at the root", e.partX[0], e.partY[0], false},
        {"at part 1", e.partX[1], e.partY[1], true},
    };
    for (const Case& c : cases) {
        ResetShots();
        e.hp = 1000;
        ASSERT_GE(SpawnShot(20, c.x, c.y, 0, OWNER_HEROINE, 0, -1), 0);
        ResolveStageHits();
        EXPECT_EQ(e.hp < 1000, c.hit) << c.what;
    }
}

TEST_F(RealTables, TerrainBodiesPushTheHeroine)
{
    struct Case {
        int32_t body;
        int32_t solidType;
        float fromX, fromY;  // the heroine moves from here to the object's centre
    } cases[] = {
        {40, SOLID_BOX, 300, 100},
        {41, SOLID_DIAGONAL_UPPER_LEFT, 260, 160},
        {42, SOLID_DIAGONAL_UPPER_RIGHT, 340, 160},
        {43, SOLID_DIAGONAL_LOWER_LEFT, 260, 240},
        {44, SOLID_DIAGONAL_LOWER_RIGHT, 340, 240},
        {45, SOLID_TOP_BOTTOM, 300, 100},
        {46, SOLID_LEFT_RIGHT, 250, 200},
        {47, SOLID_TOP_BOTTOM, 300, 100},
        {48, SOLID_TOP_BOTTOM, 300, 100},
        {63, SOLID_TOP_BOTTOM, 300, 100},
        {49, SOLID_NONE, 300, 100},  // the same look, not solid
    };
    for (const Case& c : cases) {
        SetUp();
        stg = StgWriter(1);
        Place(0, c.body, 6, 300, 200);
        Set(1, "valid", 0);
        Load();
        UpdateSpawnTimeline();
        SCOPED_TRACE("body " + std::to_string(c.body));
        EXPECT_EQ(GetEnemySolidType(Enemies[0]), c.solidType);
        PlayerState.prevX = c.fromX;
        PlayerState.prevY = c.fromY;
        PlayerState.x = 300;
        PlayerState.y = 200;
        PushPlayerOutOfSolids();
        bool pushed = PlayerState.x != 300 || PlayerState.y != 200;
        EXPECT_EQ(pushed, c.solidType != SOLID_NONE);
    }
}

// Body 63, terrain, dies with only its sound; beside it the deaths of
// other kinds in the real bodies.
TEST_F(RealTables, DeathsByBody)
{
    struct Case {
        int32_t body;
        uint64_t results;  // generator results drawn
        std::vector<int32_t> sounds;
        std::vector<int32_t> effects;  // kinds spawned, in slot order
    } cases[] = {
        {63, 0, {16}, {}},
        {40, 2, {16}, {2}},  // one small explosion
        {26, 0, {17}, {18, 19}},
        {85, 0, {17}, {39, 19}},
    };
    for (const Case& c : cases) {
        SetUp();
        stg = StgWriter(1);
        Place(0, c.body, 6, 300, 200);
        Set(1, "valid", 0);
        Load();
        LoadSounds();
        ResetEffects();
        UpdateSpawnTimeline();
        SCOPED_TRACE("body " + std::to_string(c.body));
        uint64_t before = RandomResultCount();
        DestroyEnemy(0);
        EXPECT_EQ(RandomResultCount() - before, c.results);
        EXPECT_EQ(PlayedSounds(), c.sounds);
        std::vector<int32_t> kinds;
        for (const EffectSlot& effect : Effects) {
            if (effect.active == 1) kinds.push_back(effect.kind);
        }
        EXPECT_EQ(kinds, c.effects);
    }
}

TEST_F(RealTables, MotionTwoHoldsNineteenTwentiethsOfItsLastTurn)
{
    // Body 1 hangs part 1 from part 0; motion 2 turns part 1 from pi to
    // -pi/2 the short way, through 3 pi / 2, and holds on frame 39.
    Place(0, 1, 2, 300, 200);
    Set(1, "valid", 0);
    Load();
    UpdateSpawnTimeline();
    const double pi = 3.14159265358979;
    const double last = -pi / 2 + 0.95 * pi / 2;
    struct Case {
        int32_t frame;
        double angle;  // not wrapped by the posing
    } cases[] = {
        {0, pi}, {10, 1.25 * pi}, {19, 1.475 * pi}, {20, -pi / 2}, {30, -pi / 4}, {39, last}, {40, last}, {500, last},
    };
    for (const Case& c : cases) {
        Enemies[0].frame = c.frame;
        PoseEnemy(Enemies[0]);
        EXPECT_NEAR(Enemies[0].partAngle[1], c.angle, 2e-6) << "frame " << c.frame;
    }
}

}  // namespace
