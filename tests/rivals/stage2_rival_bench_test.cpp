// Pel's whole fight on the rival bench: 3000 frames on each difficulty,
// played twice, her hit points cut to 3001 at frame 500 and to 3000 at
// frame 1000.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "rivals/stage2_rival.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "support/headless_game.h"
#include "support/rival_bench.h"

namespace {

constexpr int kFrames = 3000;
constexpr int32_t kOwner = ACTOR_TARGET_BASE;

// The two cuts meet the chooser's limit from both sides: 5999 off her 9000 hit points leaves 3001,
// the lowest value that still takes the random branch, and one point more leaves 3000, where the
// special block opens.
RivalScenario PelFight(int32_t difficulty)
{
    RivalScenario run;
    run.difficulty = difficulty;
    run.stage = 1;
    run.frames = kFrames;
    run.rivalSheet = "pel";
    run.enemySheet = "enemy02";
    run.place = PlacePel;
    run.damage[500] = {{0, 5999}};
    run.damage[1000] = {{0, 1}};
    return run;
}

// Whether each spawn's angle is, in order, a draw of the range made in the
// frame, with `base` added (the shots of the pools and the particles draw
// some of the same ranges, so other draws may lie between them).
bool AnglesFromDraws(const std::vector<BenchSpawn>& spawns, const std::vector<double>& draws, double base)
{
    // `next` only moves forward, so one draw cannot stand for two spawns and the order has to
    // agree. An empty list of spawns gives true; the shots are counted separately.
    size_t next = 0;
    for (const BenchSpawn& s : spawns) {
        while (next < draws.size() && static_cast<float>(base + draws[next]) != s.angle) ++next;
        if (next == draws.size()) return false;
        ++next;
    }
    return true;
}

// The results of the frame's draws of one range, in order.
std::vector<double> DrawsOf(const RivalFrame& frame, RandomDrawKind kind, double min, double max)
{
    std::vector<double> results;
    for (const RandomDrawRecord& d : frame.draws) {
        // The limits are compared exactly, so a caller has to pass the value as the game rounded
        // it: 1.8f widened to double matches, the double 1.8 does not.
        if (d.kind == kind && d.min == min && d.max == max) results.push_back(d.result);
    }
    return results;
}

// Keeps the order of the spawns, which AnglesFromDraws needs when it walks them beside the draws.
std::vector<BenchSpawn> OfType(const std::vector<BenchSpawn>& spawns, int32_t type)
{
    std::vector<BenchSpawn> found;
    for (const BenchSpawn& s : spawns) {
        if (s.type == type) found.push_back(s);
    }
    return found;
}

// Exactly one request in the frame counts: a missing sound and a sound asked for twice both give
// false.
bool Sounded(const RivalFrame& frame, int32_t id)
{
    return std::count(frame.sounds.begin(), frame.sounds.end(), id) == 1;
}

// The actions whose picture is rotated to her heading. The entry and the glide are left out, since
// they use the plain Draw call.
bool IsTurnedPose(int32_t action)
{
    return action == PEL_AIM || action == PEL_HEAVY_STREAM || action == PEL_TRACKING_STREAM ||
           action == PEL_DOUBLE_CHARGE || action == PEL_SPECIAL;
}

// Anything but EASY and NORMAL reads `hard`, which is enough because the test passes the three
// real difficulties only.
struct Counts {
    int easy, normal, hard;
    int Of(int32_t difficulty) const
    {
        return difficulty == DIFFICULTY_EASY ? easy : difficulty == DIFFICULTY_NORMAL ? normal : hard;
    }
};

// Each frame is judged from two snapshots: the state left by the frame before tells which action
// and t the call started with, and the state after it shows the result. The counters and sets
// filled on the way are checked after the loop, so a branch the fight did not reach fails the test
// too.
TEST(PelBench, ThreeThousandFramesOnEveryDifficulty)
{
    HeadlessKit kit;
    for (int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        SCOPED_TRACE(difficulty);
        const RivalTrace trace = RunRivalBench(kit, PelFight(difficulty));
        // ASSERT: every check below indexes the frames.
        ASSERT_EQ(trace.frames.size(), static_cast<size_t>(kFrames));
        // The second run uses the same kit as the first, so state leaking from one fight into the
        // next can show up here too.
        EXPECT_EQ(FirstRivalTraceDifference(trace, RunRivalBench(kit, PelFight(difficulty))), "");

        // Her first call does not move (the slot's speed is 0) but the
        // clamp takes her to x 640, drawn there pointing right (heading 0);
        // from frame 2 she points left.
        const RivalFrame& first = trace.frames[0];
        EXPECT_EQ(first.actors[0].x, 640.0f);
        EXPECT_EQ(first.actors[0].y, 240.0f);
        ASSERT_EQ(first.actorDraws.size(), 1u);
        EXPECT_EQ(first.actorDraws[0].call, "Draw");
        EXPECT_EQ(first.actorDraws[0].name, "gf\\enemy.dat|pel");
        // 64 pixels square about (640, 240): 640 - 32 = 608 and 240 - 32 = 208.
        EXPECT_EQ(first.actorDraws[0].dst, (KitRect{608, 208, 672, 272}));
        EXPECT_EQ(first.actorDraws[0].src, (KitRect{300, 0, 359, 59}));
        ASSERT_EQ(trace.frames[1].actorDraws.size(), 1u);
        EXPECT_EQ(trace.frames[1].actorDraws[0].src, (KitRect{180, 0, 239, 59}));
        // The first move of 4 puts her centre at 636, so the left edge is 636 - 32 = 604.
        EXPECT_EQ(trace.frames[1].actorDraws[0].dst, (KitRect{604, 208, 668, 272}));
        // Standing from t 49 of the entry.
        EXPECT_EQ(trace.frames[48].actorDraws[0].src, (KitRect{0, 0, 59, 59}));

        // 50 moves of 4 after the clamp: (440, 240) after 51 calls, and
        // lockable only then.
        for (int f = 1; f <= 50; ++f) EXPECT_EQ(trace.frames[f - 1].actors[0].targetable, 0) << f;
        // 640 - 50 * 4 = 440. The entry ends within this same call, so the slot already shows the
        // next action, at list position 1 with t back at 0.
        const ActorSlot& entered = trace.frames[50].actors[0];
        EXPECT_EQ(entered.x, 440.0f);
        EXPECT_EQ(entered.y, 240.0f);
        EXPECT_EQ(entered.targetable, 1);
        EXPECT_EQ(entered.hitShape.radius, 40.0f);
        EXPECT_EQ(entered.action, PEL_GLIDE);
        EXPECT_EQ(entered.actionIndex, 1);
        EXPECT_EQ(entered.actionFrame, 0);

        // The totals include the shot of the advancing call: an EASY glide fires at t 19, 39 and
        // 50, which makes 3, and a NORMAL one at 11, 23, 35, 47 and 50, which makes 5.
        const Counts glideShots{3, 5, 7};
        const Counts heavyStream{6, 8, 13};
        const Counts trackingStream{5, 7, 10};
        const Counts fanPairs{10, 16, 22};
        const Counts gapPairs{0, 7, 10};
        const int d = difficulty == DIFFICULTY_EASY ? 24 : difficulty == DIFFICULTY_NORMAL ? 26 : 28;
        // The f suffixes matter: the widths are rounded to float and then widened, so that the
        // exact comparison in DrawsOf finds the recorded limits.
        const double s3 = difficulty == DIFFICULTY_EASY ? 1.5f : difficulty == DIFFICULTY_NORMAL ? 1.8f : 2.2f;
        const double s4 = difficulty == DIFFICULTY_EASY ? 0.12f : difficulty == DIFFICULTY_NORMAL ? 0.2f : 0.24f;

        int runShots = 0;  // fired in the current action so far
        int runEffects = 0;
        int runs[4] = {};  // whole glides, heavy streams, tracking streams, specials
        // Each set collects the two outcomes of one random choice as true and false, so a size of
        // 2 at the end means that both were taken.
        std::set<int> aimSides, index100Sides, choose101Sides, choose102Sides;
        bool index100At3001 = false;
        int specialBlock = 0;
        bool rightGlideSeen = false;
        bool flippedSeen = false;
        bool unflippedSeen = false;
        // Starts at 2 because frame f is compared with the state in frames[f - 2], which frame 1
        // does not have.
        for (int f = 2; f <= kFrames; ++f) {
            const RivalFrame& frame = trace.frames[f - 1];
            const ActorSlot& before = trace.frames[f - 2].actors[0];
            const ActorSlot& after = frame.actors[0];
            SCOPED_TRACE(f);
            ASSERT_EQ(after.active, 1);
            EXPECT_TRUE(after.x >= 0 && after.x <= 640 && after.y >= 0 && after.y <= 480);
            // Taken from the state before the call, because in `after` the call has already
            // counted t up or reset it.
            const int32_t t = before.actionFrame;
            if (t == 0) {
                // The totals belong to one run of an action, so they restart with it and are
                // compared in its last call.
                runShots = 0;
                runEffects = 0;
            }
            const std::vector<BenchSpawn> shots = SpawnsOf(frame, BenchPool::SHOT, kOwner);
            const std::vector<BenchSpawn> heavy = SpawnsOf(frame, BenchPool::HEAVY_SHOT, kOwner);

            switch (before.action) {
                case PEL_GLIDE: {
                    // Each heavy shot at a drawn angle.
                    const auto fired = OfType(heavy, 151);
                    EXPECT_TRUE(AnglesFromDraws(fired, DrawsOf(frame, RandomDrawKind::FLOAT, 0, TWO_PI_F), 0));
                    runShots += static_cast<int>(fired.size());
                    // The call at t 50 ends the glide and still fires, so the check has to come
                    // after its shot is added.
                    if (t == 50) {
                        EXPECT_EQ(runShots, glideShots.Of(difficulty));
                        runs[0] += 1;
                    }
                    break;
                }
                case PEL_HEAVY_STREAM:
                case PEL_TRACKING_STREAM: {
                    // Both streams fire type 150 but into different pools: the heavy stream into
                    // the heavy one, the tracking stream into the ordinary one.
                    const bool stream = before.action == PEL_HEAVY_STREAM;
                    const auto fired = OfType(stream ? heavy : shots, 150);
                    const double s = stream ? s3 : s4;
                    // (The shots have turned in their own first update: their
                    // angles are checked by the direct tests.)
                    const auto spreads = DrawsOf(frame, RandomDrawKind::FLOAT, -static_cast<float>(s), s);
                    // At least as many, not equal: shots in flight and particles may draw the same
                    // range in this frame.
                    EXPECT_GE(spreads.size(), fired.size());
                    EXPECT_EQ(Sounded(frame, stream ? SE_BURST00 : SE_NOISE21_SHOOT09), !fired.empty());
                    runShots += static_cast<int>(fired.size());
                    if (t == 50) {
                        EXPECT_EQ(runShots, (stream ? heavyStream : trackingStream).Of(difficulty));
                        runs[stream ? 1 : 2] += 1;
                    }
                    break;
                }
                case PEL_AIM:
                    if (t == 15) {
                        const auto r = DrawsOf(frame, RandomDrawKind::INT, 0, 100);
                        ASSERT_EQ(r.size(), 1u);
                        EXPECT_EQ(after.action, r[0] > 70 ? PEL_TRACKING_STREAM : PEL_HEAVY_STREAM);
                        // The stream is not a list entry of its own: it takes the aim's place
                        // while the position stays.
                        EXPECT_EQ(after.actionIndex, before.actionIndex);
                        EXPECT_EQ(after.actionFrame, 0);
                        aimSides.insert(r[0] > 70);
                    }
                    break;
                case PEL_SPECIAL: {
                    runEffects += static_cast<int>(OfType(SpawnsOf(frame, BenchPool::EFFECT), 152).size());
                    if (t == 50) {
                        // The fans about the heading she holds after the
                        // call's turn: pairs from 2 steps of pi / d out, and
                        // the shots 154 half a step further in each gap.
                        const auto fans = OfType(heavy, 153);
                        const auto gaps = OfType(shots, 154);
                        EXPECT_EQ(fans.size(), 2u * fanPairs.Of(difficulty));
                        EXPECT_EQ(gaps.size(), 2u * gapPairs.Of(difficulty));
                        std::vector<double> offsets;
                        // The distance folds the shots on both sides together, so after sorting
                        // the first two are the innermost pair; on NORMAL that is 2 * pi / 26,
                        // about 0.242.
                        for (const BenchSpawn& s : fans) offsets.push_back(std::fabs(s.angle - after.heading));
                        std::sort(offsets.begin(), offsets.end());
                        ASSERT_FALSE(offsets.empty());
                        EXPECT_NEAR(offsets[0], 2 * M_PI / d, 1e-5);
                        EXPECT_NEAR(offsets[1], 2 * M_PI / d, 1e-5);
                        EXPECT_EQ(OfType(shots, 153).size(), 1u);
                        EXPECT_TRUE(Sounded(frame, SE_GUN11_R));
                    }
                    if (t == 150) {
                        // One streak every 7 frames from t 50 to 120: (120 - 50) / 7 + 1 = 11.
                        EXPECT_EQ(runEffects, 11);
                        runs[3] += 1;
                    }
                    break;
                }
                case ACTION_CHOOSE_START: {
                    // The draw is made even at 3000 hit points or fewer, where its result changes
                    // nothing.
                    const auto r = DrawsOf(frame, RandomDrawKind::INT, 0, 300);
                    ASSERT_EQ(r.size(), 1u);
                    const int32_t want = before.hp <= 3000 ? 11 : r[0] < 150 ? 0 : 6;
                    EXPECT_EQ(after.actionIndex, want);
                    EXPECT_EQ(after.action, before.actionList[want]);
                    if (before.hp > 3000) index100Sides.insert(r[0] < 150);
                    if (before.hp == 3001) index100At3001 = true;
                    // The block from list position 11 on holds no chooser 100, so once it is open
                    // this chooser does not come up again and the count stays at 1.
                    if (before.hp == 3000) specialBlock += 1;
                    break;
                }
                case ACTION_CHOOSE_1:
                case ACTION_CHOOSE_2: {
                    const auto r = DrawsOf(frame, RandomDrawKind::INT, 0, 300);
                    ASSERT_EQ(r.size(), 1u);
                    const bool low = r[0] < 150;
                    if (before.action == ACTION_CHOOSE_1) {
                        EXPECT_EQ(after.action, low ? PEL_DOUBLE_CHARGE : PEL_GLIDE);
                        choose101Sides.insert(low);
                    } else {
                        EXPECT_EQ(after.action, low ? PEL_AIM : PEL_GLIDE);
                        choose102Sides.insert(low);
                    }
                    // Unlike chooser 100, these two leave the list position alone and only swap
                    // the action running there.
                    EXPECT_EQ(after.actionIndex, before.actionIndex);
                    break;
                }
                default: break;
            }

            // The drawing by the state after the call.
            if (after.action == PEL_GLIDE && after.heading > 3 * M_PI / 2 && after.heading < 2 * M_PI) {
                ASSERT_EQ(frame.actorDraws.size(), 1u);
                // 300 and 360 are the two right-facing glide pictures. Either will do here, as the
                // life frame that picks between them is not followed.
                const int32_t left = frame.actorDraws[0].src.left;
                EXPECT_TRUE(left == 300 || left == 360) << left;
                rightGlideSeen = true;
            }
            if (IsTurnedPose(after.action)) {
                ASSERT_EQ(frame.actorDraws.size(), 1u);
                const BenchDraw& draw = frame.actorDraws[0];
                EXPECT_EQ(draw.call, "DrawRotate");
                // Half a turn is added because the picture stands unrotated at heading pi: pi + pi
                // is a whole turn.
                EXPECT_EQ(draw.angle, RadianToAngle(static_cast<double>(after.heading) + M_PI));
                const bool right = after.heading > -PI_F / 2 && after.heading < PI_F / 2;
                // A top below the bottom is how a vertical mirror shows in the record. It keeps
                // her upright where the rotation alone would turn her upside down.
                EXPECT_EQ(draw.dst.top > draw.dst.bottom, right) << after.heading;
                (right ? flippedSeen : unflippedSeen) = true;
            }
        }
        for (int k = 0; k < 4; ++k) EXPECT_GE(runs[k], 1) << k;
        EXPECT_EQ(aimSides.size(), 2u);
        EXPECT_EQ(index100Sides.size(), 2u);
        EXPECT_EQ(choose101Sides.size(), 2u);
        EXPECT_EQ(choose102Sides.size(), 2u);
        // Chooser 100 has to come up between the two cuts, while she stands at exactly 3001.
        EXPECT_TRUE(index100At3001);
        EXPECT_EQ(specialBlock, 1) << "chooser 100 at 3000 hp opens the special block, which then repeats";
        EXPECT_TRUE(rightGlideSeen);
        EXPECT_TRUE(flippedSeen);
        EXPECT_TRUE(unflippedSeen);
    }
}

}  // namespace
