/*
 * Tests the effect pool of the stage: what a spawn writes into a slot, how one update walks the
 * slots, when an effect ends and what its end sets off. Most tests spawn into an empty pool, often
 * write the age straight into the slot to jump to the step of interest, run one update and read
 * the globals back. Expected random values come from seeding the generator, making the same draws
 * in the test, and seeding it again before the update. The last test runs whole stage frames
 * instead, to check that a dash ring is ready before that frame's hits are resolved.
 */
#include "stage/effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "enemies/enemy_pool.h"
#include "kit/kit.h"
#include "scenery/stage2_scenery.h"
#include "shell/input.h"
#include "stage/game_state.h"
#include "stage/hits.h"
#include "stage/player.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"
#include "stage/stage_scene.h"
#include "support/headless_game.h"
#include "support/stage_start.h"

namespace {

// The pools are globals that outlive a test, so SetUp brings them back to a known state. Tests
// with a table call SetUp again for a row, which drops children and enemies left by the row
// before. The beam list is not part of it; the test that reads beams clears that list itself.
class Effect : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetEffects();
        std::memset(Enemies, 0, sizeof Enemies);
        std::memset(Shots, 0, sizeof Shots);
        std::memset(HeavyShots, 0, sizeof HeavyShots);
        PlayerState = PlayerStateData{};
        // Slow motion moves the dash rings and the scenery's camera sets the speed of the bubbles,
        // so both must start neutral for the positions checked below.
        SlowMotion = 0;
        Stage2Scenery = Stage2SceneryData{};
        // A fixed seed keeps tests that do not seed for themselves repeatable.
        RandomSeed(77);
    }

    // Fills every free slot with an effect that waits for a long time.
    static void FillPool()
    {
        for (EffectSlot& e : Effects) {
            // The values are positional: active, age, kind, layer, x, y, angle, alpha, scale. A
            // negative age counts up by one a step, so -100000 keeps these slots occupied and
            // waiting through a test. Slots already in use are left alone, so a test can place its
            // own effect first and fill the rest around it.
            if (e.active == 0) e = EffectSlot{1, -100000, EFFECT_BLAST, 0, 0, 0, 0, 1, 1};
        }
    }

    // Steps the pool until the effect in slot `slot` ends: the slot is
    // freed, or taken by an effect that its end spawned. -1 when it still
    // runs after `limit` steps.
    static int StepsUntilFreed(int slot, int limit)
    {
        // Remembered before the first step, because a child may take the slot in the very update
        // that frees it. A child of the same kind would read as the old effect still running.
        const int32_t kind = Effects[slot].kind;
        for (int step = 1; step <= limit; ++step) {
            // The update comes before the look at the slot, so a result of 1 means that the first
            // update ended the effect.
            UpdateEffects();
            const EffectSlot& e = Effects[slot];
            if (e.active == 0 || !SameEffect(kind, e.kind)) return step;
        }
        return -1;
    }

    // The rings change their kind every step.
    static bool SameEffect(int32_t kind, int32_t now)
    {
        // A dash ring is spawned under a kind of its own and moves into the range RING_0 to RING_3
        // with its first step, while the twin ring's start kind is already the first of its range.
        // The test is therefore valid after a step, not before it.
        if (kind == EFFECT_DASH_RING) return now >= EFFECT_RING_0 && now <= EFFECT_RING_3;
        if (kind == EFFECT_TWIN_RING) return now >= EFFECT_TWIN_RING && now <= EFFECT_TWIN_RING_3;
        return now == kind;
    }

    static int ActiveCount()
    {
        // Counts slots whose flag is exactly 1. A slot marked 2 is occupied for the spawner but
        // does not count here.
        int n = 0;
        for (const EffectSlot& e : Effects) n += e.active == 1 ? 1 : 0;
        return n;
    }

    // As a member it is built before SetUp runs and lives until the test ends. Its record of draws
    // is what the drawing test reads.
    HeadlessKit kit;
};

// The generator's state after n results.
uint32_t After(uint32_t state, int results)
{
    // Each generator result advances the state once, and unsigned arithmetic wraps modulo 2^32 as
    // intended. After(1, 1) is 214013 + 2531011 = 2745024, and zero results leave the state as it
    // was. Comparing states thus counts draws without looking at their values.
    for (int i = 0; i < results; ++i) state = state * 214013u + 2531011u;
    return state;
}

// Spawns each listed kind into a cleared pool and compares the whole slot, then checks what
// happens to leftovers in a reused slot and which slot is chosen.
TEST_F(Effect, SpawnSetsTheStartValuesOfTheKind)
{
    struct Case {
        int32_t kind;
        float alpha;
        float scale;
        int32_t layer;
    };
    const Case cases[] = {
        {EFFECT_DASH_RING, 1, 0.5f, 0},
        {EFFECT_EXPLOSION, 0.5f, 2, 0},
        {EFFECT_GLOW, 1, 0.5f, 1},
        {EFFECT_DASH_OUT, 1, 0.2f, 0},
        {EFFECT_WRECK, 1, 1, 1},
        {EFFECT_SMOKE_LARGE, 1, 0, 1},
        {EFFECT_SHOCKWAVE, 0, 9, 0},
        {EFFECT_SCREEN_CLEAR_WRECK, 1, 1, 1},
        {EFFECT_WHITEOUT_SOFT, 0.8f, 1, 1},
        {EFFECT_SWEEP, 1, 12, 0},
        {EFFECT_FLICKER, 1, 1, 1},
        {EFFECT_MARKER, 0, 1, 0},
        {EFFECT_RIVAL_BURST_151, 1, 0.3f, 0},
        {EFFECT_RIVAL_BAND_FADE, 0.5f, 1, 0},
        {EFFECT_BODY_FADE_IN, 0.1f, 0.1f, 1},
        {EFFECT_FRAGMENT, 1, 1, 1},
        {EFFECT_TWIN_RING, 1, 0.5f, 0},
        {EFFECT_PORTRAIT, 1, 4, 1},
        {EFFECT_GLARE, 1, 0, 0},
        {EFFECT_FALLING_FIGURE, 1, 1, 1},
        {EFFECT_CARD_512, 0, 2.4f, 1},
        {EFFECT_CARD_518, 0, 1, 0},
        {EFFECT_STRIP_LAST, 0, 1, 0},
        {EFFECT_CAPTION_FIRST, 0, 1, 0},
    };
    for (const Case& c : cases) {
        ResetEffects();
        // A layer that no row expects. Without it, the rows with layer 0 would pass on a cleared
        // slot even if the spawn never wrote the layer.
        Effects[0].layer = 7;
        // 100.5, 200.25 and 0.5 are exact in binary, so the comparisons can ask for equality. The
        // start age -3 must arrive unchanged for these kinds.
        SpawnEffect(c.kind, 100.5f, 200.25f, 0.5f, -3);
        const EffectSlot& e = Effects[0];
        EXPECT_EQ(e.active, 1) << c.kind;
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.age, -3) << c.kind;
        EXPECT_EQ(e.x, 100.5f) << c.kind;
        EXPECT_EQ(e.y, 200.25f) << c.kind;
        EXPECT_EQ(e.angle, 0.5f) << c.kind;
        EXPECT_EQ(e.alpha, c.alpha) << c.kind;
        EXPECT_EQ(e.scale, c.scale) << c.kind;
        EXPECT_EQ(e.layer, c.layer) << c.kind;
    }
    // A kind without start values keeps the previous occupant's alpha and
    // scale, and takes layer 0.
    ResetEffects();
    // A free slot with the remains of an earlier effect: layer 1, alpha 0.25, scale 7.
    Effects[0] = EffectSlot{0, 0, 0, 1, 0, 0, 0, 0.25f, 7};
    SpawnEffect(8, 0, 0, 0, 0);
    EXPECT_EQ(Effects[0].alpha, 0.25f);
    EXPECT_EQ(Effects[0].scale, 7.0f);
    EXPECT_EQ(Effects[0].layer, 0);
    // The first free slot: active 0 only.
    Effects[1].active = 2;
    // Slot 0 now holds the effect of kind 8 and slot 1 carries the flag 2, so the first slot with
    // flag 0 is slot 2.
    SpawnEffect(EFFECT_BLAST, 0, 0, 0, 0);
    EXPECT_EQ(Effects[1].active, 2);
    EXPECT_EQ(Effects[2].kind, EFFECT_BLAST);
}

TEST_F(Effect, FullPoolDropsTheSpawnAndDrawsNothing)
{
    FillPool();
    // A byte copy of the pool, so that a change to any field of any slot shows up, not just a
    // changed count.
    EffectSlot before[EFFECT_COUNT];
    std::memcpy(before, Effects, sizeof Effects);
    const uint32_t state = RandomState();
    // This kind draws its start age at random, which makes it the telling choice: an unchanged
    // generator state shows that a spawn without room gives up before that draw. Drawing anyway
    // would shift the random results that follow.
    SpawnEffect(EFFECT_POINT_BLANK_RING, 10, 10, 0, 0);
    EXPECT_EQ(std::memcmp(before, Effects, sizeof Effects), 0);
    EXPECT_EQ(RandomState(), state);
}

TEST_F(Effect, RandomStartAgesAndTheSlashsPlace)
{
    // Kinds 3, 7 and 507 start at RandomInt(0, 3) whatever startAge says;
    // the others draw nothing.
    const int32_t kinds[] = {EFFECT_POINT_BLANK_RING, EFFECT_RING_STREAK, EFFECT_FALLING_TRAIL};
    for (int32_t kind : kinds) {
        for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            ResetEffects();
            RandomSeed(seed);
            // Makes the draw the spawn is about to make, then seeds again so that the spawn sees
            // the same state. One RandomInt uses two generator results, hence After(seed, 2)
            // below.
            const int32_t age = RandomInt(0, 3);
            RandomSeed(seed);
            SpawnEffect(kind, 0, 0, 0, -40);
            EXPECT_EQ(Effects[0].age, age) << kind << " " << seed;
            EXPECT_EQ(RandomState(), After(seed, 2));
        }
    }
    RandomSeed(9);
    SpawnEffect(EFFECT_BLAST, 0, 0, 0, -40);
    EXPECT_EQ(RandomState(), 9u);

    // The slash is placed 50 pixels back along its angle.
    struct Case {
        float angle;
        float x, y;
    };
    // Worked from (320, 240): angle 0 gives x 320 - 50 = 270, angle pi gives x 320 + 50 = 370, and
    // a quarter turn gives y 240 - 50 = 190.
    const Case cases[] = {{0, 270, 240}, {PI_F, 370, 240}, {1.5707964f, 320, 190}};
    for (const Case& c : cases) {
        ResetEffects();
        SpawnEffect(EFFECT_SLASH, 320, 240, c.angle, 0);
        // Compared with a tolerance, because the sine and cosine of a rounded pi are not exactly 0
        // or 1.
        EXPECT_NEAR(Effects[0].x, c.x, 1e-4) << c.angle;
        EXPECT_NEAR(Effects[0].y, c.y, 1e-4) << c.angle;
    }
}

TEST_F(Effect, DelayedStartCountsUpAndIsNotDrawnMeanwhile)
{
    SpawnEffect(EFFECT_BLAST, 100, 100, 0, -10);
    const KitTexture sheet = CreateTexture("gf\\system.dat", "effect", 1, nullptr);
    // Drawing takes its texture from this global. The handle is released and the global emptied at
    // the end of the test, so that later tests do not find a released texture there.
    GameState.GameStateTextures.effectSheet = sheet;
    for (int i = 1; i <= 10; ++i) {
        UpdateEffects();
        EXPECT_EQ(Effects[0].age, -10 + i);
        // Start values untouched while waiting.
        EXPECT_EQ(Effects[0].scale, 1.0f);
    }
    // Drawn with its start values from the frame its age reaches 0.
    kit.Record().draws.clear();
    DrawEffect(0);
    ASSERT_EQ(kit.Draws().size(), 1u);
    // 68 to 132 is 64 pixels centred on 100, the size at scale 1. The effect is drawn at age 0
    // before its first running step.
    EXPECT_EQ(kit.Draws()[0].dst, (KitRect{68, 68, 132, 132}));
    UpdateEffects();
    EXPECT_EQ(Effects[0].age, 1);
    // The first step with a running age adds 0.02 to the scale; the ten waiting steps added
    // nothing.
    EXPECT_EQ(Effects[0].scale, 1.02f);
    Release(sheet);
    GameState.GameStateTextures.effectSheet = KitTexture{};
}

// Runs each kind from spawn to end and compares the number of updates. The age rows agree with the
// tests that jump ahead: a rival defeat set to age 99 ends in its next step, its 100th, and a
// screen-clear wreck at age 100 ends in its 101st.
TEST_F(Effect, LifetimeAndEndByKind)
{
    // Steps from a spawn at (320, 240), angle 0, start age 0, until the
    // effect ends, and the value its end test read. The alpha and scale
    // counts are those of the f32 sums: 1 / 0.025 = 40 steps leave an alpha
    // a little above 0, so it ends at the 41st. A card's fade-out starts at
    // its hold age, so 513 ends at 150 + 20 - 1.
    enum End { AGE, ALPHA, SCALE, Y, X, NEVER };
    // A row with NEVER carries -1 steps, the value StepsUntilFreed returns when its limit runs
    // out.
    struct Case {
        int32_t kind;
        int steps;
        End end;
    };
    const Case cases[] = {
        {EFFECT_DASH_RING, 25, AGE},
        {EFFECT_BLAST, 39, AGE},
        {EFFECT_EXPLOSION, 39, AGE},
        {EFFECT_GLOW, 25, ALPHA},
        {EFFECT_SLASH, 25, ALPHA},
        {EFFECT_HYPER_BURST, 41, ALPHA},
        {EFFECT_SWORD_WAVE, 20, SCALE},
        {EFFECT_RIVAL_BURST, 41, ALPHA},
        {EFFECT_BEAM_BAZOOKA_FLARE, 20, ALPHA},
        {EFFECT_DASH_OUT, 20, ALPHA},
        {EFFECT_DEATH_BURST, 41, ALPHA},
        {EFFECT_BAZOOKA_BLAST, 20, ALPHA},
        {EFFECT_WRECK, 101, AGE},
        {EFFECT_BLAST_GLOW, 51, ALPHA},
        {EFFECT_WRECK_HALVES, 101, AGE},
        {EFFECT_BIG_EXPLOSION, 39, AGE},
        {EFFECT_SMOKE, 64, Y},
        {EFFECT_SMOKE_LARGE, 74, Y},
        {EFFECT_SHOCKWAVE, 100, AGE},
        {EFFECT_WHITEOUT, 101, ALPHA},
        {EFFECT_BUBBLE, 51, ALPHA},
        {EFFECT_SHOT_DOWN_BLAST, 20, ALPHA},
        {EFFECT_FLASH, 103, AGE},
        {EFFECT_SCREEN_CLEAR_WRECK, 101, AGE},
        {EFFECT_WHITEOUT_SOFT, 41, ALPHA},
        {EFFECT_GATHER, 51, ALPHA},
        {EFFECT_SPIN_FADE, 51, ALPHA},
        {EFFECT_ENEMY_BLAST, 41, ALPHA},
        {EFFECT_SWEEP, 70, X},
        {EFFECT_GLOW_LARGE, 20, ALPHA},
        {EFFECT_LONG_FLASH, 307, AGE},
        {EFFECT_GLOW_WIDE, 14, ALPHA},
        {EFFECT_GIANT_WRECK, 61, AGE},
        {EFFECT_SHORT_FLASH, 51, AGE},
        {EFFECT_SPINNING_WRECK, 101, AGE},
        {EFFECT_FLICKER, 10, ALPHA},
        {EFFECT_TRACKING_MARKER, 100, AGE},
        {EFFECT_HIGHMAT_FLARE, 20, ALPHA},
        {EFFECT_WHITEOUT_LONG, 201, ALPHA},
        {EFFECT_MARKER, 100, AGE},
        {EFFECT_RIVAL_SPARK, 13, ALPHA},
        {EFFECT_RIVAL_BURST_151, 41, ALPHA},
        {EFFECT_RIVAL_STREAK, 25, AGE},
        {EFFECT_DEFEAT_153, 100, AGE},
        {EFFECT_RIVAL_BURST_200, 41, ALPHA},
        {EFFECT_DEFEAT_201, 100, AGE},
        {EFFECT_DEFEAT_251, 100, AGE},
        {EFFECT_DEFEAT_301, 100, AGE},
        {EFFECT_RIVAL_BAND, 10, SCALE},
        {EFFECT_RIVAL_STREAK_303, 21, AGE},
        {EFFECT_RIVAL_BAND_FADE, 25, ALPHA},
        {EFFECT_RIVAL_BURST_305, 41, ALPHA},
        {EFFECT_RIVAL_SLASH, 20, AGE},
        {EFFECT_RIVAL_BAND_WIDE, 20, SCALE},
        {EFFECT_DEFEAT_350, 100, AGE},
        {EFFECT_RIVAL_BURST_352, 41, ALPHA},
        {EFFECT_BODY_FADE_IN, 91, SCALE},
        {EFFECT_CHARGE, 81, AGE},
        {EFFECT_FRAGMENT, 28, X},
        {EFFECT_TWIN_RING, 25, AGE},
        {EFFECT_CIRCLER_LEFT, 76, SCALE},
        {EFFECT_CIRCLER_RIGHT, 76, SCALE},
        {EFFECT_TRAIL_EXPLOSION, 39, AGE},
        {EFFECT_PORTRAIT, -1, NEVER},
        {EFFECT_GLARE, -1, NEVER},
        {EFFECT_ENDING_FIGURE, 7291, Y},
        {EFFECT_ENDING_FIGURE_2, 7301, Y},
        {EFFECT_LANDING_BURST, 51, ALPHA},
        {EFFECT_LANDING_GLOW, -1, NEVER},
        {EFFECT_CARD_510, 350, ALPHA},
        {EFFECT_CARD_511, 350, ALPHA},
        {EFFECT_CARD_512, 1200, ALPHA},
        {EFFECT_CARD_513, 169, ALPHA},
        {EFFECT_CARD_515, 750, ALPHA},
        {EFFECT_CARD_516, 740, ALPHA},
        {EFFECT_CARD_517, 730, ALPHA},
        {EFFECT_CARD_518, 550, ALPHA},
        {601, 219, ALPHA},
        {607, 219, ALPHA},
        {608, 600, ALPHA},
        {EFFECT_CAPTION_LAST, 600, ALPHA},
    };
    for (const Case& c : cases) {
        SetUp();
        PlayerState.x = 320;
        SpawnEffect(c.kind, 320, 240, 0, 0);
        // Both limits lie above the longest finite lifetime in the table, 7301 steps. A finite
        // kind that runs a little longer than expected thus reports its real count instead of -1.
        const int steps = StepsUntilFreed(0, c.end == NEVER ? 8000 : 10000);
        EXPECT_EQ(steps, c.steps) << c.kind;
        const EffectSlot& e = Effects[0];
        // The end value can be read only while the slot still holds the old effect. Freeing clears
        // the flag and leaves the other fields, which is what the checks below depend on.
        if (e.kind != c.kind) continue;  // a child took the freed slot
        switch (c.end) {
            // Some kinds fade out and others fade in, so an end at either limit is accepted. The
            // scale and y checks are two-sided in the same way.
            case ALPHA: EXPECT_TRUE(e.alpha <= 0 || e.alpha >= 1) << c.kind << " alpha " << e.alpha; break;
            case SCALE: EXPECT_TRUE(e.scale <= 0 || e.scale > 1) << c.kind << " scale " << e.scale; break;
            case Y: EXPECT_TRUE(e.y < -100 || e.y >= 540) << c.kind << " y " << e.y; break;
            case X: EXPECT_GT(e.x, 700) << c.kind; break;
            case AGE:
            case NEVER: break;
        }
    }
    // The falling figure lands (becomes 504) after 220 steps and stays.
    SetUp();
    SpawnEffect(EFFECT_FALLING_FIGURE, 320, 240, 0, 0);
    for (int i = 0; i < 219; ++i) UpdateEffects();
    EXPECT_EQ(Effects[0].kind, EFFECT_FALLING_FIGURE);
    UpdateEffects();
    EXPECT_EQ(Effects[0].kind, EFFECT_LANDING);
    EXPECT_EQ(Effects[0].age, 0);
    // The count starts from the new kind, so this also shows that the landed figure does not
    // change again within 3000 steps.
    EXPECT_EQ(StepsUntilFreed(0, 3000), -1);
}

TEST_F(Effect, RandomDrawsPerStepByKind)
{
    // RandomInt takes two generator results, RandomFloat one.
    struct Case {
        int32_t kind;
        int32_t age;  // before the step
        int results;
    };
    const Case cases[] = {
        {EFFECT_DASH_RING, 0, 2},    {EFFECT_RING_2, 10, 2},       {EFFECT_TWIN_RING_3, 10, 2},
        {EFFECT_HYPER_BURST, 3, 1},  {EFFECT_LANDING_BURST, 3, 1}, {EFFECT_FLICKER, 3, 1},
        {EFFECT_LANDING_GLOW, 3, 1}, {EFFECT_WRECK, 8, 2},  // smoke every eighth step
        {EFFECT_WRECK, 9, 0},        {EFFECT_GIANT_WRECK, 16, 2},  {EFFECT_BLAST, 3, 0},
        {EFFECT_SHOCKWAVE, 3, 0},    {EFFECT_CARD_510, 3, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        // The spawn comes before the seed: kinds that draw at spawn would otherwise add their
        // results to those of the step.
        SpawnEffect(c.kind, 320, 240, 0, 0);
        Effects[0].age = c.age;
        RandomSeed(5);
        Effects[1].active = 2;  // children would draw in their own spawn; none here
        UpdateEffects();
        // A wreck at age 8 draws an x and a y offset with two RandomFloat calls, giving 2 results;
        // at age 9 it draws none. Age 16 of the giant wreck is again a multiple of 8.
        EXPECT_EQ(RandomState(), After(5, c.results)) << c.kind << " at " << c.age;
    }
}

TEST_F(Effect, RingsTakeADrawingEveryStepAndSlideInSlowMotion)
{
    SlowMotion = 1;
    SpawnEffect(EFFECT_DASH_RING, 320, 240, 0.25f, 0);
    SpawnEffect(EFFECT_TWIN_RING, 320, 240, 0.25f, 0);
    for (int step = 1; step <= 24; ++step) {
        // A new seed for each step makes the drawn kinds vary. The pool is walked from slot 0 up,
        // so the first draw belongs to the dash ring and the second to the twin ring.
        RandomSeed(static_cast<uint32_t>(step));
        const int32_t r0 = RandomInt(0, 3);
        const int32_t r1 = RandomInt(0, 3);
        RandomSeed(static_cast<uint32_t>(step));
        UpdateEffects();
        EXPECT_EQ(Effects[0].kind, EFFECT_RING_0 + r0);
        EXPECT_EQ(Effects[1].kind, EFFECT_TWIN_RING + r1);
        EXPECT_EQ(Effects[0].age, step);
        EXPECT_EQ(Effects[0].x, 320.0f - 8 * step) << "the heroine's rings slide";
        EXPECT_EQ(Effects[1].x, 320.0f) << "the twins do not";
    }
    UpdateEffects();
    EXPECT_EQ(Effects[0].active, 0);
    // 320 - 200 = 120: the slide is applied before the end of the ring is decided, so the freed
    // slot holds the moved position.
    EXPECT_EQ(Effects[0].x, 320.0f - 8 * 25) << "also in the step that ends it";
    EXPECT_EQ(Effects[1].active, 0);
}

TEST_F(Effect, WreckBurstingIntoAFullPoolStillEndsAndClears)
{
    Enemies[7].state = ENEMY_STATE_ACTIVE;
    Enemies[7].type = -1;  // no body: its death draws nothing
    Shots[3].active = 1;
    HeavyShots[9].active = 1;
    SpawnEffect(EFFECT_SCREEN_CLEAR_WRECK, 320, 240, 0, 0);
    // The next step is the wreck's last. FillPool then skips this slot, because it is already
    // active.
    Effects[0].age = 100;
    FillPool();
    RandomSeed(11);
    UpdateEffects();
    // The wreck's own slot is the only room: its first explosion takes it,
    // the rest of the burst is dropped.
    EXPECT_EQ(Effects[0].kind, EFFECT_BIG_EXPLOSION);
    // One slot was freed and one taken, so the pool is as full as before.
    EXPECT_EQ(ActiveCount(), EFFECT_COUNT);
    for (int i = 1; i < EFFECT_COUNT; ++i) ASSERT_EQ(Effects[i].kind, EFFECT_BLAST) << i;
    EXPECT_EQ(Enemies[7].state, ENEMY_STATE_FREE);
    EXPECT_EQ(Shots[3].active, 0);
    EXPECT_EQ(HeavyShots[9].active, 0);
    // Five pairs of draws, whether the explosions fit or not.
    EXPECT_EQ(RandomState(), After(11, 10));
}

TEST_F(Effect, ScreenClearInSlotZeroBurstsIntoItsOwnSlot)
{
    // The wreck frees slot 0 before its burst, and the first explosion
    // takes it: the rest of the burst still works on the wreck's own kind
    // and position.
    Enemies[7].state = ENEMY_STATE_ACTIVE;
    Enemies[7].type = -1;  // no body: its death draws nothing
    Shots[3].active = 1;
    SpawnEffect(EFFECT_SCREEN_CLEAR_WRECK, 320, 240, 0, 0);
    Effects[0].age = 100;
    RandomSeed(11);
    // Repeats the burst's draws in advance. The y offset is drawn before the x offset, and
    // swapping the two lines would exchange the expected values.
    float dx[5];
    float dy[5];
    for (int i = 0; i < 5; ++i) {
        dy[i] = RandomFloat(-60, 60);
        dx[i] = RandomFloat(-60, 60);
    }
    RandomSeed(11);
    UpdateEffects();
    for (int i = 0; i < 5; ++i) {
        const EffectSlot& e = Effects[i];
        EXPECT_EQ(e.kind, EFFECT_BIG_EXPLOSION) << i;
        // The sum is made in double and narrowed once, so that it rounds to the same float as the
        // stored position.
        EXPECT_EQ(e.x, static_cast<float>(320.0 + dx[i])) << i;
        // 242 is the start height plus the 2 pixels the wreck sinks in this very step, before it
        // bursts.
        EXPECT_EQ(e.y, static_cast<float>(242.0 + dy[i])) << i;
        // The explosions start 5 steps apart. The first sits in slot 0, which the walk has already
        // passed, and stays at 0; the second is spawned at -5 and stepped to -4, the fifth goes
        // from -20 to -19.
        EXPECT_EQ(e.age, -5 * i + (i > 0 ? 1 : 0)) << i << ": later slots count in the same walk";
    }
    EXPECT_EQ(Effects[5].kind, EFFECT_BLAST_GLOW);
    EXPECT_EQ(Effects[5].x, 320.0f);
    EXPECT_EQ(Effects[5].y, 242.0f);
    EXPECT_EQ(Enemies[7].state, ENEMY_STATE_FREE) << "the screen clear still ran";
    EXPECT_EQ(Shots[3].active, 0);
}

TEST_F(Effect, WreckSmokesEveryEighthStepAndSinks)
{
    SpawnEffect(EFFECT_WRECK, 320, 240, 0, 0);
    RandomSeed(3);
    // Here x is drawn before y, the other way round from the burst of the screen-clear wreck.
    const float dx = RandomFloat(-60, 60);
    const float dy = RandomFloat(-60, 60);
    RandomSeed(3);
    UpdateEffects();
    EXPECT_EQ(Effects[0].y, 242.0f);
    EXPECT_EQ(Effects[1].kind, EFFECT_EXPLOSION);
    EXPECT_EQ(Effects[1].x, static_cast<float>(320.0 + dx));
    EXPECT_EQ(Effects[1].y, static_cast<float>(240.0 + dy)) << "the smoke starts before the wreck sinks";
    EXPECT_EQ(Effects[1].age, 1) << "a later slot takes its first step in the same walk";
    // The first update ran at age 0. These seven run at ages 1 to 7 and make no smoke; the one
    // after them runs at age 8 and fills slot 2.
    for (int i = 0; i < 7; ++i) UpdateEffects();
    EXPECT_EQ(Effects[2].active, 0);
    UpdateEffects();
    EXPECT_EQ(Effects[2].kind, EFFECT_EXPLOSION);

    // A child spawned into an earlier slot waits for the next walk.
    SetUp();
    // A waiting blast holds slot 0, so the smoke of the wreck in slot 3 goes to slot 1, which the
    // walk has already passed.
    Effects[0] = EffectSlot{1, -1000, EFFECT_BLAST, 0, 0, 0, 0, 1, 1};
    Effects[3] = EffectSlot{1, 0, EFFECT_WRECK, 1, 320, 240, 0, 1, 1};
    UpdateEffects();
    EXPECT_EQ(Effects[1].kind, EFFECT_EXPLOSION);
    EXPECT_EQ(Effects[1].age, 0);

    // The spinning wreck turns instead of sinking and wraps past 2 pi.
    SetUp();
    SpawnEffect(EFFECT_SPINNING_WRECK, 320, 240, 6.2f, 0);
    UpdateEffects();
    EXPECT_EQ(Effects[0].y, 240.0f);
    // 6.2 + 0.2 = 6.4 lies beyond 2 pi, leaving about 0.117. The casts repeat each narrowing to
    // float, which the exact comparison needs.
    EXPECT_EQ(Effects[0].angle,
              static_cast<float>(static_cast<float>(static_cast<double>(6.2f) + 0.2f) - static_cast<double>(TWO_PI_F)));
}

TEST_F(Effect, RivalDefeatTurnsTheHeroineAndEndsInAWhiteout)
{
    // A value other than 0, so that the turn is visible. It is set again after the first step to
    // show that later steps leave her aim alone.
    PlayerState.aim = 2.0f;
    SpawnEffect(EFFECT_DEFEAT_251, 400, 200, 0, 0);
    UpdateEffects();
    EXPECT_EQ(PlayerState.aim, 0.0f);
    EXPECT_EQ(Effects[1].kind, EFFECT_DEATH_BURST);
    EXPECT_EQ(Effects[2].kind, EFFECT_SHOCKWAVE);
    PlayerState.aim = 2.0f;
    // With the first update this makes 99 steps, one short of the end.
    for (int i = 0; i < 98; ++i) UpdateEffects();
    EXPECT_EQ(PlayerState.aim, 2.0f) << "only in its first step";
    ASSERT_EQ(Effects[0].active, 1);
    ResetEffects();
    // Written straight into an emptied pool, without the children of the first part, so slot 0 is
    // the first free slot when the effect ends.
    Effects[0] = EffectSlot{1, 99, EFFECT_DEFEAT_251, 0, 400, 200, 0, 1, 1};
    UpdateEffects();
    // The whiteout takes the freed slot at the explosion's place.
    EXPECT_EQ(Effects[0].kind, EFFECT_WHITEOUT);
    EXPECT_EQ(Effects[0].x, 400.0f);
}

TEST_F(Effect, ChargeBurstsIntoAFanOfNine)
{
    SpawnEffect(EFFECT_CHARGE, 320, 240, 0.5f, 0);
    Effects[0].age = 80;
    UpdateEffects();
    ASSERT_EQ(Effects[0].active, 0);
    for (int i = 0; i < 9; ++i) {
        const EffectSlot& e = Effects[1 + i];
        EXPECT_EQ(e.kind, EFFECT_FRAGMENT) << i;
        // The fan is centred on the charge's own angle, 0.3 apart: from 0.5 - 1.2 = -0.7 at i = 0,
        // through 0.5 at i = 4, to 1.7 at i = 8.
        EXPECT_EQ(e.angle, static_cast<float>(0.5 + static_cast<double>(0.3f) * (i - 4))) << i;
    }
    EXPECT_EQ(Effects[10].kind, EFFECT_EXPLOSION);
}

TEST_F(Effect, BlastsRegisterTheirBeamForOneFrame)
{
    struct Case {
        int32_t kind;
        int32_t age;   // before the step
        int32_t beam;  // -1: none
        int32_t owner;
    };
    const Case cases[] = {
        {EFFECT_BAZOOKA_BLAST, 0, -1, 0},
        {EFFECT_BAZOOKA_BLAST, 1, BEAM_EFFECT_17, -1},
        {EFFECT_BAZOOKA_BLAST, 2, -1, 0},
        {EFFECT_SHOT_DOWN_BLAST, 1, -1, 0},
        {EFFECT_SHOT_DOWN_BLAST, 2, BEAM_EFFECT_28, -1},
        {EFFECT_ENEMY_BLAST, 2, BEAM_EFFECT_34, 999},
        {EFFECT_ENEMY_BLAST, 3, -1, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        // The blasts append to a list that SetUp leaves alone, and the checks expect their beam in
        // entry 0.
        ClearBeams();
        SpawnEffect(c.kind, 300, 200, 1.0f, 0);
        Effects[0].age = c.age;
        UpdateEffects();
        EXPECT_EQ(Beams[0].active, c.beam >= 0 ? 1 : 0) << c.kind << " at " << c.age;
        if (c.beam < 0) continue;
        EXPECT_EQ(Beams[0].kind, c.beam);
        EXPECT_EQ(Beams[0].owner, c.owner);
        EXPECT_EQ(Beams[0].x, 300.0f);
        EXPECT_EQ(Beams[0].y, 200.0f);
        // The blast was spawned at angle 1, yet its area is registered unturned.
        EXPECT_EQ(Beams[0].angle, 0.0f);
        EXPECT_EQ(Beams[1].active, 0);
    }
    // The area lives one frame: the next frame's list does not hold it.
    ClearBeams();
    UpdateEffects();
    EXPECT_EQ(Beams[0].active, 0);
    // A full list drops the beam; the blast goes on.
    SetUp();
    // Fills the list to its end, so the blast's own beam at age 1 finds no room.
    for (int32_t i = 0; i < BEAM_COUNT; ++i) RegisterBeam(BEAM_HIGHMAT_HYPER_B, 0, 0, 0, -1);
    SpawnEffect(EFFECT_BAZOOKA_BLAST, 300, 200, 0, 0);
    Effects[0].age = 1;
    UpdateEffects();
    EXPECT_EQ(Effects[0].age, 2);
    // The fade of 0.05 a step was still applied, so the step did not stop at the dropped beam.
    EXPECT_EQ(Effects[0].alpha, 0.95f);
    ClearBeams();
}

TEST_F(Effect, BubbleRisesFasterWhileTheCameraClimbs)
{
    struct Case {
        float height, target, dy;
    };
    // The rows bracket the limit: a camera 10.5 above its target gives the fast rise, exactly 10
    // above gives the slow one, and so does a camera below its target.
    const Case cases[] = {{150, 50, -8}, {60.5f, 50, -8}, {60, 50, -4}, {50, 150, -4}};
    for (const Case& c : cases) {
        SetUp();
        Stage2Scenery.cameraHeight = c.height;
        Stage2Scenery.cameraTarget = c.target;
        SpawnEffect(EFFECT_BUBBLE, 320, 240, 0, 0);
        UpdateEffects();
        EXPECT_EQ(Effects[0].y, 240 + c.dy) << c.height;
        EXPECT_EQ(Effects[0].x, 314.0f);
        EXPECT_EQ(Effects[0].age, 0) << "its age is not counted";
    }
}

TEST_F(Effect, ClearAndResetFreeTheSlots)
{
    SpawnEffect(EFFECT_GLARE, 1, 2, 3, 0);
    // Placed with a negative age, so clearing is tested on a waiting effect as well as on a
    // running one.
    SpawnEffect(EFFECT_PORTRAIT, 1, 2, 3, -5);
    ClearEffects();
    EXPECT_EQ(ActiveCount(), 0);
    EXPECT_EQ(Effects[1].kind, EFFECT_PORTRAIT) << "clearing touches only the flags";
    ResetEffects();
    const auto* bytes = reinterpret_cast<const unsigned char*>(Effects);
    for (size_t i = 0; i < sizeof Effects; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

// Runs one frame of the kit and of the stage scene with the given keys.
void RunStageFrame(HeadlessKit& kit, std::initializer_list<int> keys = {})
{
    // The lambda stays installed after this call returns, while the array behind an initializer
    // list does not live that long, so the keys are copied.
    std::vector<int> down(keys);
    kit.Video().SetScript([down](int, HeadlessFrameInput& input) {
        input.keys = {};
        for (int key : down) input.keys[static_cast<size_t>(key)] = true;
    });
    // The frame must be pumped first, so that the scene reads the keys scripted for this frame.
    FramePump();
    StageScene();
}

TEST(EffectsInTheFrame, ADashRingIsCrossedInTheFrameItIsMade)
{
    // The ring made by the dash in the heroine's update has become a ring
    // of kind 100..103 in the effects' update before the hits of the frame.
    HeadlessKit kit;
    EnterStage(0, MODE_PRACTICE, DIFFICULTY_NORMAL);
    // One frame without keys lets the stage get going. The player's fields are set after it, so
    // that the next frame starts from exactly these values.
    RunStageFrame(kit);
    PlayerState.state = PLAYER_FREE;
    PlayerState.stateTimer = 0;
    PlayerState.x = 200;
    PlayerState.y = 300;
    PlayerState.invulnerability = 0;
    // An enemy shot that flies from x 180 to 220 in the frame.
    ASSERT_EQ(SpawnShot(55, 180, 310, 0, 3, 0, -1), 0);
    // At 40 pixels a frame the shot goes from 180 to 220 at y 310, across the ring at x 200 and 10
    // pixels below its centre.
    Shots[0].speed = 40;
    RunStageFrame(kit, {KIT_VK_C});
    ASSERT_EQ(Effects[0].active, 1);
    EXPECT_GE(Effects[0].kind, EFFECT_RING_0);
    EXPECT_LE(Effects[0].kind, EFFECT_RING_3);
    EXPECT_EQ(Effects[0].x, 200.0f);
    EXPECT_EQ(Shots[0].ringCrossed, 1);
    EXPECT_EQ(PlayerState.hyper, 0.02f);
    // This test has no fixture to clean up behind it, so it takes the shot out of the global pool
    // itself.
    Shots[0] = ShotSlot{};
}

}  // namespace
