// Stage data and tables of random bytes: the pool must stay inside its
// arrays and never turn NaN or infinity into an integer (run under the
// sanitizers in CI).
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "enemies/enemy_fixture.h"

namespace {

using GarbageData = EnemyTest;

template <typename T>
void FillRandom(T& object, std::mt19937& random)
{
    auto* bytes = reinterpret_cast<uint8_t*>(&object);
    for (size_t i = 0; i < sizeof object; ++i) bytes[i] = static_cast<uint8_t>(random());
}

// Small values most of the time, so that ids and links often land inside
// their tables and the code paths behind them run too.
int32_t SmallOrWild(std::mt19937& random, int32_t range)
{
    uint32_t r = random();
    if (r % 8 == 0) return static_cast<int32_t>(random());
    return static_cast<int32_t>(r % static_cast<uint32_t>(2 * range + 1)) - range;
}

TEST_F(GarbageData, RandomStageBlocksAndTablesStayInBounds)
{
    GameState.GameStateTextures.enemySheet = CreateTexture("gf\\enemy.dat", "enemy", 1, nullptr);
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        FillRandom(StageTable, random);
        FillRandom(SpriteDefs, random);
        FillRandom(BodyDefs, random);
        FillRandom(MotionDefs, random);
        for (StageRecord& r : StageTable.records) {
            r.valid = random() % 16 == 0 ? 2 : 1;
            r.delay = static_cast<int16_t>(SmallOrWild(random, 3));
            for (int s = 0; s < STAGE_STEP_COUNT; ++s) {
                r.duration[s] = SmallOrWild(random, 20);
                r.body[s] = SmallOrWild(random, 520);
                r.motion[s] = SmallOrWild(random, 110);
                r.movementMode[s] = SmallOrWild(random, 7);
            }
        }
        for (BodyDef& b : BodyDefs) {
            for (int p = 0; p < ENEMY_PART_COUNT; ++p) {
                b.parent[p] = SmallOrWild(random, 11);
                b.sprite[p] = SmallOrWild(random, 510);
            }
            b.destructionKind = SmallOrWild(random, 110);
        }
        for (MotionDef& m : MotionDefs) {
            m.frames = SmallOrWild(random, 50);
            for (int32_t& key : m.keyTime) key = SmallOrWild(random, 60);
        }
        for (SpriteDef& s : SpriteDefs) {
            s.width = SmallOrWild(random, 300);
            s.height = SmallOrWild(random, 300);
            s.frameCount = SmallOrWild(random, 5);
            s.framePeriod = SmallOrWild(random, 5);
            s.srcLeft = SmallOrWild(random, 500);
            s.srcTop = SmallOrWild(random, 500);
        }
        ResetEnemies();
        SpawnCursor = 0;
        SpawnTimer = 0;
        for (int frame = 0; frame < 200; ++frame) {
            UpdateSpawnTimeline();
            if (frame % 7 == 0) SpawnChildEnemy(SmallOrWild(random, 120), 1, 2, SmallOrWild(random, 9), 0);
            UpdateEnemies();
            for (EnemySlot& slot : Enemies) {
                if (slot.state != ENEMY_STATE_FREE) DrawEnemy(slot);
            }
            if (frame % 50 == 49) DestroyAllEnemies();
        }
    }
    // The data reached the draws often enough to mean something.
    EXPECT_GT(kit.Draws().size(), 1000u);
    for (const KitDrawRecord& d : kit.Draws()) {
        EXPECT_GE(d.angle, 0);
        EXPECT_LT(d.angle, 65536);
    }
}

}  // namespace
