// Tamo's whole fight on the rival bench: 3000 frames on each difficulty,
// played twice, with her hit points cut to 3000 at frame 1500.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "rivals/stage1_rival.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/player.h"
#include "support/headless_game.h"
#include "support/rival_bench.h"

namespace {

constexpr int kFrames = 3000;
constexpr int kCutFrame = 1500;
constexpr int32_t kOwner = ACTOR_TARGET_BASE;

RivalScenario TamoFight(int32_t difficulty)
{
    RivalScenario run;
    run.difficulty = difficulty;
    run.frames = kFrames;
    run.place = PlaceTamo;
    run.damage[kCutFrame] = {{0, 6000}};
    return run;
}

bool Is(const RandomDrawRecord& d, RandomDrawKind kind, double min, double max)
{
    return d.kind == kind && d.min == min && d.max == max;
}

// Her own draws: the glide's target, the upward angles and the choosers.
std::vector<RandomDrawRecord> OwnDraws(const RivalFrame& frame)
{
    std::vector<RandomDrawRecord> own;
    for (const RandomDrawRecord& d : frame.draws) {
        if (Is(d, RandomDrawKind::INT, 0, 300) || Is(d, RandomDrawKind::FLOAT, 340, 600) ||
            Is(d, RandomDrawKind::FLOAT, 20, 460) || Is(d, RandomDrawKind::FLOAT, PI_F, TWO_PI_F)) {
            own.push_back(d);
        }
    }
    return own;
}

// What one call must draw, by the action and t it begins with: the ranges
// in order (the glide's x, then y, then the shots' angles).
std::vector<std::pair<double, double>> ExpectedDraws(const ActorSlot& before, int32_t difficulty)
{
    const std::pair<double, double> up{PI_F, TWO_PI_F};
    const int32_t t = before.actionFrame;
    std::vector<std::pair<double, double>> want;
    switch (before.action) {
        case TAMO_GLIDE: {
            if (t == 0) {
                want.push_back({340, 600});
                want.push_back({20, 460});
            }
            const int32_t p = difficulty == DIFFICULTY_HARD ? 20 : 40;
            if ((t + 1) % p == 0 || (t + 1) % (p / 2) == 0) want.push_back(up);
            break;
        }
        case TAMO_SPRAY: {
            const int32_t c = difficulty == DIFFICULTY_EASY ? 6 : difficulty == DIFFICULTY_NORMAL ? 4 : 2;
            if (t >= 30 && t <= 80 && t % c == 0) want.push_back(up);
            break;
        }
        case TAMO_SPECIAL:
            if (t == 30) want.push_back(up);
            if (difficulty == DIFFICULTY_HARD && t % 10 == 0) want.push_back(up);
            break;
        case ACTION_CHOOSE_START:
        case ACTION_CHOOSE_1:
        case ACTION_CHOOSE_2:
        case ACTION_CHOOSE_3: want.push_back({0, 300}); break;
        default: break;  // the entry and the rings draw nothing
    }
    return want;
}

int CountType(const std::vector<BenchSpawn>& spawns, int32_t type)
{
    return static_cast<int>(
        std::count_if(spawns.begin(), spawns.end(), [type](const BenchSpawn& s) { return s.type == type; }));
}

TEST(TamoBench, ThreeThousandFramesOnEveryDifficulty)
{
    HeadlessKit kit;
    for (int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        SCOPED_TRACE(difficulty);
        const RivalTrace trace = RunRivalBench(kit, TamoFight(difficulty));
        // ASSERT: every check below indexes the frames.
        ASSERT_EQ(trace.frames.size(), static_cast<size_t>(kFrames));
        EXPECT_EQ(FirstRivalTraceDifference(trace, RunRivalBench(kit, TamoFight(difficulty))), "");

        // Drawn first at y 0 with a left cell (her heading is still pi),
        // from t = 1 on with the right cells.
        const auto& first = trace.frames[0].actorDraws;
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(first[0].dst, (KitRect{463, -37, 537, 37}));
        EXPECT_EQ(first[0].src, (KitRect{0, 70, 69, 139}));
        EXPECT_EQ(first[0].name, "gf\\enemy.dat|tamo");
        ASSERT_EQ(trace.frames[1].actorDraws.size(), 1u);
        EXPECT_EQ(trace.frames[1].actorDraws[0].src, (KitRect{280, 70, 349, 139}));
        EXPECT_EQ(trace.frames[1].actorDraws[0].dst, (KitRect{465, -33, 535, 37}));
        // Standing from t = 99, and on the chooser's one frame.
        for (int f : {99, 100, 101}) EXPECT_EQ(trace.frames[f - 1].actorDraws[0].src, (KitRect{0, 0, 69, 69})) << f;

        // The entry: 100 moves of 2 from the clamped 0, then hittable.
        const ActorSlot& entered = trace.frames[100].actors[0];
        EXPECT_EQ(trace.frames[99].actors[0].action, ACTION_FLY_IN);
        EXPECT_EQ(entered.x, 500.0f);
        EXPECT_EQ(entered.y, 200.0f);
        EXPECT_EQ(entered.action, ACTION_CHOOSE_1);
        EXPECT_EQ(entered.actionIndex, 1);
        EXPECT_EQ(entered.actionFrame, 101);
        EXPECT_EQ(entered.hitShape.radius, 40.0f);
        EXPECT_EQ(entered.targetable, 1);

        std::map<int32_t, int> indexChoices;  // chooser 100's picks after the cut
        std::map<int32_t, int> shotsInSpecial;
        int glideCalls = 0;
        int specialRuns = 0;
        for (int f = 2; f <= kFrames; ++f) {
            const RivalFrame& frame = trace.frames[f - 1];
            const ActorSlot& before = trace.frames[f - 2].actors[0];
            const ActorSlot& after = frame.actors[0];
            SCOPED_TRACE(f);
            ASSERT_EQ(after.active, 1);
            // The clamp holds her in the field after every call.
            EXPECT_TRUE(after.x >= 0 && after.x <= 640 && after.y >= 0 && after.y <= 480);

            // Her draws per call, range by range.
            const std::vector<RandomDrawRecord> own = OwnDraws(frame);
            const auto want = ExpectedDraws(before, difficulty);
            ASSERT_EQ(own.size(), want.size()) << "action " << before.action << " t " << before.actionFrame;
            for (size_t i = 0; i < own.size(); ++i) {
                EXPECT_EQ(own[i].min, want[i].first);
                EXPECT_EQ(own[i].max, want[i].second);
            }

            const std::vector<BenchSpawn> shots = SpawnsOf(frame, BenchPool::SHOT, kOwner);
            const std::vector<BenchSpawn> heavy = SpawnsOf(frame, BenchPool::HEAVY_SHOT, kOwner);
            if (before.action == TAMO_GLIDE) {
                // The incremented t decides: E and N fire S 117 at 20 and
                // S 116 at 40, H S 117 at 10, 30, 50 and S 116 at 20, 40;
                // the aimed H 202 goes with every S 117 but on EASY.
                glideCalls += 1;
                const int32_t t = before.actionFrame + 1;
                const int32_t p = difficulty == DIFFICULTY_HARD ? 20 : 40;
                const bool big = t % p == 0;
                const bool small = !big && t % (p / 2) == 0;
                EXPECT_EQ(CountType(shots, 116), big ? 1 : 0) << t;
                EXPECT_EQ(CountType(shots, 117), small ? 1 : 0) << t;
                EXPECT_EQ(CountType(heavy, 202), small && difficulty != DIFFICULTY_EASY ? 1 : 0) << t;
            }
            if (before.action == TAMO_SPECIAL) {
                if (before.actionFrame == 0) shotsInSpecial.clear();
                for (int32_t type : {116, 117, 120}) shotsInSpecial[type] += CountType(shots, type);
                if (before.actionFrame == 1) {
                    EXPECT_EQ(std::count(frame.sounds.begin(), frame.sounds.end(), SE_UP01), 1);
                    EXPECT_GE(SpawnsOf(frame, BenchPool::FLASH).size(), 1u);
                }
                if (before.actionFrame == 120) {
                    // A whole run: one large shot, and on HARD 7 + 6 more.
                    const int scatter = difficulty == DIFFICULTY_HARD ? 1 : 0;
                    EXPECT_EQ(shotsInSpecial[120], 1);
                    EXPECT_EQ(shotsInSpecial[116], 7 * scatter);
                    EXPECT_EQ(shotsInSpecial[117], 6 * scatter);
                    specialRuns += 1;
                }
            }
            if (before.action == ACTION_CHOOSE_START) {
                if (f > kCutFrame) indexChoices[after.actionIndex] += 1;
                if (f <= kCutFrame) {
                    EXPECT_TRUE(after.actionIndex == 0 || after.actionIndex == 5 || after.actionIndex == 10);
                }
            }

            // The gauge: 5 a frame from the cut while more than 5 above
            // hp, then 1 a frame for the last five.
            const int k = f - kCutFrame;
            int32_t bar = 3000;
            if (k <= 0) {
                bar = 9000;
            } else if (k <= 1199) {
                bar = 9000 - 5 * k;
            } else if (k <= 1204) {
                bar = 3005 - (k - 1199);
            }
            EXPECT_EQ(after.hpBar, bar);
        }
        EXPECT_GT(glideCalls, 200);
        // The first chooser 100 after the cut opens the special block, whose
        // closing jump repeats it for the rest of the fight.
        EXPECT_EQ(indexChoices, (std::map<int32_t, int>{{15, 1}}));
        EXPECT_GE(specialRuns, 2);
    }
}

// Her conversation opens once her t has reached 99 after her update: the
// actors stand still through it (still drawn), and the entry goes on where
// it stopped.
TEST(TamoBench, TheEntryStandsThroughTheConversation)
{
    HeadlessKit kit;
    RivalScenario run;
    run.frames = 170;
    run.place = PlaceTamo;
    for (int f = 100; f < 160; ++f) run.conversationFrames.insert(f);
    const RivalTrace trace = RunRivalBench(kit, run);
    ASSERT_EQ(trace.frames.size(), 170u);
    const ActorSlot& talkStart = trace.frames[98].actors[0];
    EXPECT_EQ(talkStart.actionFrame, 99);
    for (int f = 100; f < 160; ++f) {
        EXPECT_TRUE(SameActor(trace.frames[f - 1].actors[0], talkStart)) << f;
        ASSERT_EQ(trace.frames[f - 1].actorDraws.size(), 1u) << f;
        EXPECT_EQ(trace.frames[f - 1].actorDraws[0].src, (KitRect{0, 0, 69, 69})) << f;
    }
    EXPECT_EQ(trace.frames[159].actors[0].actionFrame, 100);
    EXPECT_EQ(trace.frames[159].actors[0].action, ACTION_FLY_IN);
    EXPECT_EQ(trace.frames[160].actors[0].action, ACTION_CHOOSE_1);
    EXPECT_EQ(trace.frames[160].actors[0].y, 200.0f);
}

// The bench's options: the heroine put somewhere and flown by input, hp
// taken after a frame's chain as the hit pass takes it, a defeat with it.
TEST(TamoBench, OptionsTakeEffect)
{
    HeadlessKit kit;
    RivalScenario run;
    run.frames = 40;
    run.place = PlaceTamo;
    run.heroineAt[10] = {300, 400};
    run.input = [](int frame, int32_t states[INPUT_COUNT]) {
        if (frame >= 20 && frame < 30) states[INPUT_RIGHT] = frame == 20 ? KEY_PRESSED : KEY_HELD;
    };
    run.damage[5] = {{0, 100}, {3, 50}};  // slot 3 is free: nothing happens to it
    std::vector<float> xs;
    run.afterFrame = [&xs](int) { xs.push_back(PlayerState.x); };
    const RivalTrace trace = RunRivalBench(kit, run);
    ASSERT_EQ(xs.size(), 40u);
    EXPECT_EQ(xs[8], 100.0f);
    EXPECT_EQ(xs[9], 300.0f);
    EXPECT_EQ(xs[18], 300.0f);
    EXPECT_GT(xs[29], 310.0f);
    EXPECT_EQ(trace.frames[3].actors[0].hp, 9000);
    EXPECT_EQ(trace.frames[4].actors[0].hp, 8900);
    EXPECT_EQ(trace.frames[4].actors[0].hpBar, 9000);
    EXPECT_EQ(trace.frames[5].actors[0].hpBar, 8995);
    EXPECT_EQ(trace.frames[4].actors[3].active, 0);
    EXPECT_EQ(trace.frames[4].actors[3].hp, 0);

    // Hp run out: hp 0, active 0 and her defeat effect, in that frame; she
    // is not drawn after it.
    run.damage = {{5, {{0, 9000}}}};
    run.afterFrame = nullptr;
    const RivalTrace defeat = RunRivalBench(kit, run);
    const RivalFrame& fallen = defeat.frames[4];
    EXPECT_EQ(fallen.actors[0].active, 0);
    EXPECT_EQ(fallen.actors[0].hp, 0);
    EXPECT_TRUE(fallen.actorDraws.empty());
    const std::vector<BenchSpawn> effects = SpawnsOf(fallen, BenchPool::EFFECT);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].type, 201);
    EXPECT_EQ(effects[0].x, fallen.actors[0].x);
}

}  // namespace
