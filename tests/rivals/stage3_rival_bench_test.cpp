// Rusami's whole fight on the rival bench: 3000 frames on each difficulty,
// played twice, with slots 1 to 7 holding another type before her
// summoning, and her hit points cut on fixed frames so that her hit-point
// chooser meets 6001, 6000, 3001 and 3000.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "rivals/stage3_rival.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "support/headless_game.h"
#include "support/rival_bench.h"

namespace {

constexpr int kFrames = 3000;
// The summoning's first call (the entry's 100 calls come first).
constexpr int kSummonFrame = 101;

// Slots 1 to 7 hold orbiters of another rival, at their own places.
void PlaceRusamiOverOrbiters()
{
    PlaceRusami();
    for (int32_t s = 1; s <= 7; ++s) {
        ActorSlot& other = Actors[s];
        other.active = 1;
        other.type = ACTOR_LISENT_ORBITER;
        other.x = 50.0f * s;
        other.y = 400;
        other.facing = 0.25f * s;
        other.hitMode = 1;
        other.hitShape = HitShape{0, 0, 12};
        other.targetable = 1;
        other.hp = 77;
    }
}

RivalScenario RusamiFight(int32_t difficulty)
{
    RivalScenario run;
    run.difficulty = difficulty;
    run.stage = 2;
    run.frames = kFrames;
    run.rivalSheet = "rusami";
    run.enemySheet = "enemy03";
    run.place = PlaceRusamiOverOrbiters;
    // Her hit-point chooser runs in frames 827, 1514 and 2924: it meets
    // 6001, 6000 and 3001.
    run.damage[500] = {{0, 2999}};
    run.damage[1200] = {{0, 1}};
    run.damage[1800] = {{0, 2999}};
    return run;
}

// The same fight with 3000 hit points from frame 500: the chooser's first
// run (frame 827) opens the last third's block.
RivalScenario RusamiLastThird(int32_t difficulty)
{
    RivalScenario run = RusamiFight(difficulty);
    run.frames = 1300;
    run.damage = {{500, {{0, 6000}}}};
    return run;
}

std::vector<double> DrawsOf(const RivalFrame& frame, RandomDrawKind kind, double min, double max)
{
    std::vector<double> results;
    for (const RandomDrawRecord& d : frame.draws) {
        if (d.kind == kind && d.min == min && d.max == max) results.push_back(d.result);
    }
    return results;
}

bool Shields(int32_t action)
{
    return action == PARTNER_SPIN || action == PARTNER_LONG_SPIN || action == PARTNER_SWEEP;
}

// What the frame-by-frame checks saw over the fights.
struct Tally {
    std::set<int32_t> byHp;  // chooser 101's picks
    std::set<int32_t> hpSeen;
    std::set<bool> index100Sides;
    std::set<int32_t> partnerCodes;
    int choose102 = 0;
    int dragged = 0;
};

// Every frame after the first: her choosers against their draws and hit
// points, and the partners once all seven are made: clamped, a shield only
// in a formation attack, never damaged, the dragged beam alternating.
void CheckFrames(const RivalTrace& trace, Tally& tally)
{
    for (size_t i = 1; i < trace.frames.size(); ++i) {
        const RivalFrame& frame = trace.frames[i];
        const int f = frame.frame;
        const ActorSlot& before = trace.frames[i - 1].actors[0];
        const ActorSlot& after = frame.actors[0];
        SCOPED_TRACE(f);
        ASSERT_EQ(after.active, 1);
        const std::vector<double> r = DrawsOf(frame, RandomDrawKind::INT, 0, 300);
        switch (before.action) {
            case ACTION_CHOOSE_START:
                ASSERT_EQ(r.size(), 1u);
                EXPECT_EQ(after.actionIndex, r[0] < 180 ? 12 : 15);
                tally.index100Sides.insert(r[0] < 180);
                break;
            case ACTION_CHOOSE_1: {
                EXPECT_TRUE(r.empty());
                const int32_t want = before.hp <= 3000 ? 21 : before.hp <= 6000 ? 18 : 3;
                EXPECT_EQ(after.actionIndex, want) << before.hp;
                tally.byHp.insert(want);
                tally.hpSeen.insert(before.hp);
                break;
            }
            case ACTION_CHOOSE_2:
                ASSERT_EQ(r.size(), 1u);
                EXPECT_EQ(after.actionIndex, 3);
                tally.choose102 += 1;
                break;
            default: EXPECT_TRUE(r.empty()); break;
        }
        if (f <= kSummonFrame + 40) continue;
        for (int32_t s = 1; s <= 7; ++s) {
            const ActorSlot& p = frame.actors[s];
            const ActorSlot& was = trace.frames[i - 1].actors[s];
            ASSERT_EQ(p.type, ACTOR_RUSAMI_PARTNER);
            tally.partnerCodes.insert(p.action);
            EXPECT_TRUE(p.x >= 0 && p.x <= 640 && p.y >= 0 && p.y <= 480) << s;
            EXPECT_EQ(p.hitShape.radius, Shields(p.action) ? 40.0f : 0.0f) << s << " code " << p.action;
            EXPECT_EQ(p.hp, 2000);
            if (was.action != PARTNER_DRAGGED_BEAM || p.action != PARTNER_DRAGGED_BEAM) continue;
            const int32_t t = was.actionFrame;
            std::vector<int32_t> kinds;
            for (const BenchSpawn& b : SpawnsOf(frame, BenchPool::BEAM, ACTOR_TARGET_BASE + s)) kinds.push_back(b.type);
            if (t >= 10 && t < 190) {
                EXPECT_EQ(kinds, (std::vector<int32_t>{(t / 2) % 2 == 0 ? 204 : 205})) << s << " t " << t;
                tally.dragged += 1;
            } else {
                EXPECT_TRUE(kinds.empty());
            }
        }
    }
}

TEST(RusamiBench, ThreeThousandFramesOnEveryDifficulty)
{
    HeadlessKit kit;
    Tally tally;
    for (int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        SCOPED_TRACE(difficulty);
        const RivalTrace trace = RunRivalBench(kit, RusamiFight(difficulty));
        // ASSERT: every check below indexes the frames.
        ASSERT_EQ(trace.frames.size(), static_cast<size_t>(kFrames));
        EXPECT_EQ(FirstRivalTraceDifference(trace, RunRivalBench(kit, RusamiFight(difficulty))), "");

        // Not clamped: drawn first at y -60, above the field.
        const RivalFrame& first = trace.frames[0];
        EXPECT_EQ(first.actors[0].y, -60.0f);
        ASSERT_GE(first.actorDraws.size(), 1u);
        EXPECT_EQ(first.actorDraws[0].name, "gf\\enemy.dat|rusami");
        EXPECT_EQ(first.actorDraws[0].dst, (KitRect{348, -92, 412, -28}));
        EXPECT_EQ(first.actorDraws[0].src, (KitRect{0, 60, 59, 119}));
        EXPECT_EQ(trace.frames[98].actors[0].actionFrame, 99) << "the frame her conversation opens";
        EXPECT_EQ(trace.frames[99].actors[0].action, RUSAMI_SUMMON);
        EXPECT_EQ(trace.frames[99].actors[0].targetable, 1);
        // The summoning's advance goes through the jump to index 4.
        const ActorSlot& afterSummon = trace.frames[kSummonFrame + 100 - 1].actors[0];
        EXPECT_EQ(afterSummon.actionIndex, 4);
        EXPECT_EQ(afterSummon.action, RUSAMI_GLIDE);

        for (int32_t s = 1; s <= 7; ++s) {
            SCOPED_TRACE(s);
            // Made at t = 10 + 5 (s - 1) of the summoning, in that frame's
            // pass (so it has run once), over the orbiter the slot held.
            const int made = kSummonFrame + 10 + 5 * (s - 1);
            const ActorSlot& old = trace.frames[made - 2].actors[s];
            const ActorSlot& fresh = trace.frames[made - 1].actors[s];
            EXPECT_EQ(old.type, ACTOR_LISENT_ORBITER);
            EXPECT_EQ(fresh.type, ACTOR_RUSAMI_PARTNER);
            EXPECT_EQ(fresh.action, PARTNER_FAN_OUT);
            EXPECT_EQ(fresh.actionFrame, 6 * (s - 1) + 1);
            EXPECT_EQ(fresh.lifeFrame, 1);
            EXPECT_EQ(fresh.hitMode, 2);
            EXPECT_EQ(fresh.hitShape.radius, 0.0f);
            EXPECT_EQ(fresh.targetable, 0);
            EXPECT_EQ(fresh.hp, 2000);
            EXPECT_EQ(fresh.facing, 0.25f * s) << "facing keeps what the slot held";
            // 50 - 6 (s - 1) moves of 4, then code 21 in frame
            // 71 - (s - 1) of the summoning.
            const int circling = kSummonFrame + 71 - (s - 1) - 1;
            // Its first call, in the frame it is made, moves it off her.
            const ActorSlot& her = trace.frames[made - 1].actors[0];
            int moves = fresh.x != her.x || fresh.y != her.y ? 1 : 0;
            for (int f = made + 1; f <= circling; ++f) {
                const ActorSlot& a = trace.frames[f - 2].actors[s];
                const ActorSlot& b = trace.frames[f - 1].actors[s];
                moves += a.x != b.x || a.y != b.y ? 1 : 0;
            }
            EXPECT_EQ(moves, 50 - 6 * (s - 1));
            EXPECT_EQ(trace.frames[circling - 2].actors[s].action, PARTNER_FAN_OUT);
            EXPECT_EQ(trace.frames[circling - 1].actors[s].action, PARTNER_CIRCLE);
        }
        CheckFrames(trace, tally);
        CheckFrames(RunRivalBench(kit, RusamiLastThird(difficulty)), tally);
    }
    EXPECT_EQ(tally.byHp, (std::set<int32_t>{3, 18, 21}));
    for (int32_t hp : {6001, 6000, 3001, 3000}) EXPECT_EQ(tally.hpSeen.count(hp), 1u) << hp;
    EXPECT_EQ(tally.index100Sides.size(), 2u);
    EXPECT_GE(tally.choose102, 3);
    EXPECT_GT(tally.dragged, 100);
    // The partner codes over the fights: the chase's later rounds (14 to
    // 16) never come, as her spray formation re-codes the partners first.
    EXPECT_EQ(tally.partnerCodes, (std::set<int32_t>{5, 11, 12, 13, 21, 22, 31, 32, 52, 61, 62, 63, 71, 72, 99}));
}

// Her fall: effect 251 at her position, then each of slots 1 to 7 freed
// with an explosion at its own position; nothing of theirs moves or is
// drawn afterwards.
TEST(RusamiBench, HerFallTakesThePartners)
{
    HeadlessKit kit;
    RivalScenario run;
    run.stage = 2;
    run.frames = 320;
    run.rivalSheet = "rusami";
    run.place = PlaceRusami;
    run.damage[300] = {{0, 9000}};
    const RivalTrace trace = RunRivalBench(kit, run);
    ASSERT_EQ(trace.frames.size(), 320u);
    const RivalFrame& fall = trace.frames[299];
    EXPECT_EQ(fall.actors[0].active, 0);
    // The effect pool's slots need not be in spawn order: by kind and place.
    int falls = 0;
    std::multiset<std::pair<float, float>> blasts;
    for (const BenchSpawn& e : SpawnsOf(fall, BenchPool::EFFECT)) {
        if (e.type == 251) {
            falls += 1;
            EXPECT_EQ(e.x, fall.actors[0].x);
            EXPECT_EQ(e.y, fall.actors[0].y);
        }
        if (e.type == EFFECT_EXPLOSION) blasts.insert({e.x, e.y});
    }
    EXPECT_EQ(falls, 1);
    std::multiset<std::pair<float, float>> partners;
    for (int32_t s = 1; s <= 7; ++s) {
        EXPECT_EQ(fall.actors[s].active, 0);
        partners.insert({fall.actors[s].x, fall.actors[s].y});
    }
    EXPECT_EQ(blasts, partners);
    for (int f = 301; f <= 320; ++f) {
        EXPECT_TRUE(trace.frames[f - 1].actorDraws.empty()) << f;
        for (int32_t s = 0; s <= 7; ++s) EXPECT_TRUE(SameActor(trace.frames[f - 1].actors[s], fall.actors[s])) << f;
    }
}

}  // namespace
