// The enemy pool inside stage play: the timeline fills the field, the
// objects move and are drawn in their layers, and playback of the recorded
// input words reproduces the stage frame by frame.
#include <gtest/gtest.h>

#include <cstring>

#include "enemies/enemy_pool.h"
#include "enemies/sprites.h"
#include "kit/kit.h"
#include "shell/main.h"
#include "shell/replay.h"
#include "stage/game_state.h"
#include "support/headless_game.h"
#include "support/stage_start.h"
#include "support/state_hash.h"
#include "support/stg_writer.h"

namespace {

// Tables of the test's own, set once the game has started.
void SetTables()
{
    memset(SpriteDefs, 0, sizeof SpriteDefs);
    memset(BodyDefs, 0, sizeof BodyDefs);
    memset(MotionDefs, 0, sizeof MotionDefs);
    for (BodyDef& body : BodyDefs) {
        for (int32_t& sprite : body.sprite) sprite = -1;
    }
    SpriteDefs[1] = SpriteDef{0, 0, 40, 20, 2, 5, {0, 0}, {0, 0}, {10, 10, 0}, 0, SOLID_NONE, 1};
    SpriteDefs[2] = SpriteDef{0, 40, 20, 20, 1, 1, {0, -5}, {0, 10}, {5, 5, 0}, 0, SOLID_NONE, 0};
    BodyDefs[1].sprite[0] = 1;
    BodyDefs[1].parent[0] = -1;
    BodyDefs[1].sprite[1] = 2;
    BodyDefs[1].parent[1] = 0;
    BodyDefs[1].destructionKind = 3;
    MotionDef& motion = MotionDefs[1];
    motion.frames = 30;
    motion.loop = 1;
    motion.keyTime[1] = 15;
    motion.keyTime[2] = 30;
    motion.keyAngle[1][1] = 1.0f;
}

StgWriter StageData()
{
    StgWriter stg;
    // Three waves: a chaser, two gliders in the back layer, then one that
    // waits for the empty field.
    auto object = [&](int r, int delay, int mode, double x, double y) {
        stg.Set(0, r, "valid", 1).Set(0, r, "delay", delay).Set(0, r, "hp", 10);
        stg.Set(0, r, "x", x).Set(0, r, "y", y);
        stg.Set(0, r, "duration[0]", 80).Set(0, r, "movementMode[0]", mode);
        stg.Set(0, r, "body[0]", 1).Set(0, r, "motion[0]", 1);
        stg.Set(0, r, "startSpeed[0]", 2).Set(0, r, "startHeading[0]", 3.1).Set(0, r, "headingRate[0]", 0.05);
    };
    object(0, 5, 1, 600, 100);
    object(1, 20, 0, 640, 300);
    stg.Set(0, 1, "backLayer[0]", 1).Set(0, 1, "duration[1]", 60).Set(0, 1, "movementMode[1]", 4);
    stg.Set(0, 1, "body[1]", 1).Set(0, 1, "motion[1]", 1).Set(0, 1, "startSpeed[1]", 320).Set(0, 1, "accel[1]", 50);
    object(2, 0, 5, 640, 200);
    stg.Set(0, 2, "backLayer[0]", 1).Set(0, 2, "angleRate[0]", 0.1);
    object(3, 10010, 2, 320, -20);
    return stg;
}

struct StageRun {
    std::vector<std::vector<StateHashPart>> hashes;  // before each stage frame
    std::vector<int> live;                           // live objects before each frame
    std::vector<uint32_t> words;                     // input recorded live
    std::shared_ptr<HeadlessRecord> record;
};

StageRun PlayStage(int32_t mode, const std::vector<uint32_t>& replayWords, int frames)
{
    HeadlessGame game;
    StageData().WriteTo(game.Folder());
    game.Hold(KIT_VK_UP, 10, 50);
    game.Hold(KIT_VK_Z, 30, 90);
    game.Hold(KIT_VK_RIGHT, 60, 120);
    auto run = std::make_shared<StageRun>();
    game.OnFrame([=](int frame, HeadlessFrameInput&) {
        if (frame == 0) {
            SetTables();
            ReplayBuffer = ReplayBufferData{};
            ReplayBuffer.input[0] = replayWords;
            EnterStage(0, mode, DIFFICULTY_NORMAL);
            return;
        }
        if (CurrentScene != SCENE_STAGE) return;
        run->hashes.push_back(HashStageStateParts());
        int live = 0;
        for (const EnemySlot& e : Enemies) live += e.state == ENEMY_STATE_ACTIVE;
        run->live.push_back(live);
        // Stands in for a screen clear: deaths draw random numbers.
        if (frame == 70) DestroyAllEnemies();
    });
    game.Run(frames + 1);
    run->words = StageInputLog;
    StageRun result = *run;
    result.record = std::make_shared<HeadlessRecord>(game.Record());
    return result;
}

TEST(EnemiesInStagePlay, FillTheFieldAndReplayFrameByFrame)
{
    const int frames = 200;
    StageRun live = PlayStage(MODE_PRACTICE, {}, frames);
    ASSERT_EQ(live.hashes.size(), static_cast<size_t>(frames));
    ASSERT_GE(live.words.size(), static_cast<size_t>(frames - 1));

    // The waves arrive on their timeline and the screen clear empties the
    // field; the last record waits for that and comes 10 frames later.
    // live[k] is the count after k + 1 stage frames.
    struct Expect {
        int afterFrames;
        int live;
    } expects[] = {{4, 0}, {5, 1}, {24, 1}, {25, 3}, {70, 3}, {71, 0}, {80, 0}, {81, 1}};
    for (const Expect& e : expects) EXPECT_EQ(live.live[e.afterFrames - 1], e.live) << e.afterFrames;

    // Two parts per object, from the stage's enemy sheet; the back layer
    // first.
    std::vector<KitDrawRecord> draws;
    for (const KitDrawRecord& d : live.record->draws) {
        if (d.frame == 40 && d.name == "gf\\enemy.dat|enemy01") draws.push_back(d);
    }
    ASSERT_EQ(draws.size(), 6u);
    EXPECT_EQ(draws[0].src.right - draws[0].src.left, 40);
    EXPECT_EQ(draws[4].src.right - draws[4].src.left, 40) << "the chaser in the front layer comes last";

    StageRun playback = PlayStage(MODE_REPLAY, live.words, frames);
    ASSERT_EQ(playback.hashes.size(), live.hashes.size());
    for (size_t f = 0; f < live.hashes.size(); ++f) {
        ASSERT_EQ(FirstDifferingPart(live.hashes[f], playback.hashes[f]), "") << "frame " << f;
    }
}

}  // namespace
