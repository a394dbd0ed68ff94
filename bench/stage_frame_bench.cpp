// One headless stage frame's update with every pool full: ClearBeams,
// then the full chain of phase 2 with the hit resolution. The world is
// built once and restored before every iteration, outside the timing.
//
// The mix: 200 enemies with ten-part bodies spread over the field (a tenth
// of them die to the frame's hits), 400 energy shots and 400 heavy shots,
// half of each the heroine's (20 of her heavy shots traps), 300 effects
// (10 of them dash rings on the heroine's track), 50 beams from their
// emitters (20 traps' fields, 10 of them with their area on; 10 enemy
// missiles' trails; the areas of 20 blasts of the effect pool), 500
// particles, and the rival in actor slot 0 at hit mode 1.
//
// Goal: under 1 % of a 16.7 ms frame (167 us) on one core, Release build.
// BM_StageHits times the hit resolution alone on the state the frame's
// updates leave; BM_StageHitsPlainLoops the same with every pair tested;
// BM_Update the chain's updates one by one.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "enemies/enemy_pool.h"
#include "enemies/sprites.h"
#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/hits.h"
#include "stage/lockon.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"
#include "stage/stage_scene.h"
#include "support/headless_game.h"

namespace {

// A local generator: the workload must not depend on the kit's.
struct Scatter {
    uint32_t state = 20240611;
    float Next(float lo, float hi)
    {
        state = state * 1103515245u + 12345u;
        return lo + (hi - lo) * static_cast<float>((state >> 8) % 10000) / 10000.0f;
    }
};

// Everything the chain reads or writes.
struct StageWorld {
    PlayerStateData player;
    std::vector<int32_t> lockList;
    EnemySlot enemies[ENEMY_COUNT];
    ActorSlot actors[ACTOR_COUNT];
    EffectSlot effects[EFFECT_COUNT];
    ShotSlot shots[SHOT_COUNT];
    HeavyShotSlot heavy[HEAVY_SHOT_COUNT];
    BeamSlot beams[BEAM_COUNT];
    ParticleSlot particles[PARTICLE_COUNT];
    PopupSlot popups[POPUP_COUNT];
    FlashSlot flashes[FLASH_COUNT];
    int32_t score, comboTimer, comboDamage, maxCombo, killCount;
    uint8_t slowMotion;
    uint32_t random;

    void Take()
    {
        player = PlayerState;
        lockList = LockList;
        std::memcpy(enemies, Enemies, sizeof enemies);
        std::memcpy(actors, Actors, sizeof actors);
        std::memcpy(effects, Effects, sizeof effects);
        std::memcpy(shots, Shots, sizeof shots);
        std::memcpy(heavy, HeavyShots, sizeof heavy);
        std::memcpy(beams, Beams, sizeof beams);
        std::memcpy(particles, Particles, sizeof particles);
        std::memcpy(popups, Popups, sizeof popups);
        std::memcpy(flashes, Flashes, sizeof flashes);
        score = Score;
        comboTimer = ComboTimer;
        comboDamage = ComboDamage;
        maxCombo = MaxCombo;
        killCount = KillCount;
        slowMotion = SlowMotion;
        random = RandomState();
    }
    void Give() const
    {
        PlayerState = player;
        LockList = lockList;
        std::memcpy(Enemies, enemies, sizeof enemies);
        std::memcpy(Actors, actors, sizeof actors);
        std::memcpy(Effects, effects, sizeof effects);
        std::memcpy(Shots, shots, sizeof shots);
        std::memcpy(HeavyShots, heavy, sizeof heavy);
        std::memcpy(Beams, beams, sizeof beams);
        std::memcpy(Particles, particles, sizeof particles);
        std::memcpy(Popups, popups, sizeof popups);
        std::memcpy(Flashes, flashes, sizeof flashes);
        Score = score;
        ComboTimer = comboTimer;
        ComboDamage = comboDamage;
        MaxCombo = maxCombo;
        KillCount = killCount;
        SlowMotion = slowMotion;
        RandomSeed(random);
        StagePhase = STAGE_PHASE_RIVAL;
    }
};

// A body of ten parts, each a 16 x 12 box: a root with three limbs of
// three parts, posed by a looping motion that swings every joint.
void BuildTables()
{
    std::memset(SpriteDefs, 0, sizeof SpriteDefs);
    std::memset(BodyDefs, 0, sizeof BodyDefs);
    std::memset(MotionDefs, 0, sizeof MotionDefs);
    std::memset(&StageTable, 0, sizeof StageTable);
    SpriteDefs[1] = SpriteDef{0, 0, 32, 24, 1, 1, {0, 0}, {14, 0}, {8, 6, 0}, 0, SOLID_NONE, 0};
    BodyDef& body = BodyDefs[1];
    for (int32_t k = 0; k < ENEMY_PART_COUNT; ++k) {
        body.sprite[k] = 1;
        body.parent[k] = k == 0 ? -1 : (k - 1) % 3 == 0 ? 0 : k - 1;  // limbs 1-3, 4-6, 7-9
        body.hittable[k] = 1;
    }
    body.aimPoint[0] = 1;
    body.destructionKind = 3;
    MotionDef& motion = MotionDefs[1];
    motion.frames = 60;
    motion.loop = 1;
    motion.keyTime[1] = 30;
    motion.keyTime[2] = 60;
    for (int32_t k = 1; k < ENEMY_PART_COUNT; ++k) {
        // Each limb leaves the root at its own angle; every joint swings.
        const float base = k == 1 ? 0.0f : k == 4 ? 2.1f : k == 7 ? -2.1f : 0.0f;
        motion.keyAngle[0][k] = base;
        motion.keyAngle[1][k] = base + 0.2f;
        motion.keyAngle[2][k] = base;
    }
    for (int32_t r = 0; r < 2; ++r) {
        StageRecord& record = StageTable.records[r];
        record.duration[0] = 100000;
        record.body[0] = 1;
        record.motion[0] = 1;
        record.startSpeed[0] = 0.5f;
        record.angleRate[0] = 0.01f;
        record.score = 300;
        record.valid = 1;
    }
}

template <class Slot>
void FillShot(Slot& s, int32_t type, int32_t owner, float x, float y, float angle, float speed, HitShape shape,
              int32_t damage)
{
    s.active = 1;
    s.type = type;
    s.age = 20;
    s.param = -1;
    s.ringCrossed = 0;
    s.owner = owner;
    s.x = s.prevX = s.endX = x;
    s.y = s.prevY = s.endY = y;
    s.angle = angle;
    s.speed = speed;
    s.hitShape = shape;
    s.damage = damage;
}

void BuildWorld()
{
    ResetPlayer();
    PlayerState.state = PLAYER_FREE;
    PlayerState.x = 120;
    PlayerState.y = 240;
    PlayerState.invulnerability = 0;
    PlayerState.weaponA = WEAPON_BEAM_RIFLE;
    PlayerState.weaponB = WEAPON_VULCAN;
    ResetEnemies();
    ResetActors();
    ResetEffects();
    std::memset(Shots, 0, sizeof Shots);
    std::memset(HeavyShots, 0, sizeof HeavyShots);
    std::memset(Beams, 0, sizeof Beams);
    std::memset(Particles, 0, sizeof Particles);
    BuildTables();
    Scatter scatter;

    for (int32_t i = 0; i < ENEMY_COUNT; ++i) {
        EnemySlot& e = Enemies[i];
        e.state = ENEMY_STATE_ACTIVE;
        e.type = i % 2;
        e.hp = i % 10 == 0 ? 30 : 100000;  // a tenth die this frame
        e.x = e.prevX = 80 + 26 * static_cast<float>(i % 20);
        e.y = e.prevY = 30 + 45 * static_cast<float>(i / 20);
        e.heading = 3.1415927f;
        e.speed = 0.5f;
        e.targetable = 1;
        e.backLayer = ENEMY_LAYER_FRONT;
        PoseEnemy(e);
    }
    Actors[0].active = 1;
    Actors[0].type = ACTOR_TAMO;
    Actors[0].hp = 9000;
    Actors[0].x = 560;
    Actors[0].y = 240;
    Actors[0].hitShape = HitShape{40, 40, 0};
    Actors[0].hitMode = 1;
    Actors[0].targetable = 1;

    // The heroine's shots fly right from her side of the field, the enemy
    // shots left toward her; a few of each overlap their targets.
    for (int32_t i = 0; i < SHOT_COUNT; ++i) {
        const bool hers = i % 2 == 0;
        const float x = scatter.Next(hers ? 0.0f : 200.0f, hers ? 600.0f : 640.0f);
        const float y = scatter.Next(0, 480);
        if (hers) {
            FillShot(Shots[i], 20, OWNER_HEROINE, x, y, 0, 16, HitShape{16, 4, 0}, 140);
        } else {
            FillShot(Shots[i], 50, i % ENEMY_COUNT, x, y, 3.1415927f, 4, HitShape{0, 0, 4}, 50);
        }
    }
    // Of the heroine's heavy shots, 20 are traps that register their field
    // beam in the frame; the rest bazooka shells.
    for (int32_t i = 0; i < HEAVY_SHOT_COUNT; ++i) {
        HeavyShotSlot& h = HeavyShots[i];
        const bool hers = i % 2 == 0;
        const float x = scatter.Next(hers ? 0.0f : 200.0f, hers ? 600.0f : 640.0f);
        const float y = scatter.Next(0, 480);
        if (hers && i % 20 == 0) {
            // Half of them on the frames of their field, half between.
            FillShot(h, HEAVY_TRAP, OWNER_HEROINE, x, y, 0, 0, HitShape{0, 0, 0}, 0);
            h.age = i % 40 == 0 ? 39 : 41;
        } else if (hers) {
            FillShot(h, HEAVY_BAZOOKA_SHELL, OWNER_HEROINE, x, y, 0, 8, HitShape{15, 8, 0}, 250);
        } else if (i % 20 == 1) {
            FillShot(h, HEAVY_HOMING_MISSILE, i % ENEMY_COUNT, x, y, 3.1415927f, 3, HitShape{0, 0, 6}, 80);
        } else {
            FillShot(h, HEAVY_SLOW_MISSILE, i % ENEMY_COUNT, x, y, 3.1415927f, 3, HitShape{0, 0, 6}, 80);
        }
        h.hp = 30;
        h.body = HitShape{0, 0, 8};
    }
    // Effects: rings along the heroine's track, blasts at the ages that
    // register their beams this frame, explosions and smoke.
    for (int32_t i = 0; i < EFFECT_COUNT; ++i) {
        const float x = scatter.Next(0, 640);
        const float y = scatter.Next(0, 480);
        if (i < 10) {
            SpawnEffect(EFFECT_DASH_RING, 60 + 12.0f * i, scatter.Next(200, 280), scatter.Next(-1, 1), 0);
        } else if (i < 30) {
            SpawnEffect(EFFECT_SLASH, x, y, scatter.Next(0, 6), 0);
        } else if (i < 35) {
            SpawnEffect(EFFECT_BAZOOKA_BLAST, x, y, 0, 0);
            Effects[i].age = 1;
        } else if (i < 45) {
            SpawnEffect(EFFECT_SHOT_DOWN_BLAST, x, y, 0, 0);
            Effects[i].age = 2;
        } else if (i < 50) {
            SpawnEffect(EFFECT_ENEMY_BLAST, x, y, 0, 0);
            Effects[i].age = 2;
        } else if (i < 60) {
            SpawnEffect(EFFECT_BAZOOKA_BLAST, x, y, 0, 0);  // past the age of its area
            Effects[i].age = 5;
        } else if (i < 80) {
            SpawnEffect(EFFECT_WRECK, x, y, 0, 0);
            Effects[i].age = 8 * (i % 12);
        } else {
            SpawnEffect(i % 3 == 0   ? EFFECT_BIG_EXPLOSION
                        : i % 3 == 1 ? EFFECT_EXPLOSION
                                     : EFFECT_SMOKE,
                        x, y, scatter.Next(0, 6), 0);
        }
    }
    for (int32_t i = 0; i < PARTICLE_COUNT; ++i) {
        ParticleSlot& p = Particles[i];
        p.active = 1;
        p.frame = i % 7;
        p.x = scatter.Next(0, 640);
        p.y = scatter.Next(0, 480);
        p.speed = scatter.Next(1, 6);
        p.angle = scatter.Next(0, 6.2831855f);
        p.scale = 1;
        p.scaleStep = -0.01f;
        p.alpha = 1;
        p.alphaStep = -0.01f;
    }
    Score = 0;
    ComboTimer = 50;
    ComboDamage = 0;
    MaxCombo = 0;
    KillCount = 0;
    SlowMotion = 0;
    StagePhase = STAGE_PHASE_RIVAL;
    RandomSeed(0);
}

struct Bench {
    std::unique_ptr<HeadlessKit> kit;
    StageWorld start;       // before the frame
    StageWorld beforeHits;  // after the frame's updates, before the hits
};

Bench& World()
{
    static Bench bench = [] {
        Bench b;
        b.kit = std::make_unique<HeadlessKit>();
        BuildWorld();
        b.start.Take();
        b.start.Give();
        StagePhase = STAGE_PHASE_RIVAL_DOWN;  // the chain without the hits
        ClearBeams();
        RunUpdateChain();
        b.beforeHits.Take();
        return b;
    }();
    return bench;
}

void BM_StageFrame(benchmark::State& state)
{
    Bench& bench = World();
    for (auto _ : state) {
        state.PauseTiming();
        bench.start.Give();
        state.ResumeTiming();
        ClearBeams();
        RunUpdateChain();
    }
    state.counters["kills"] = KillCount;
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond);

void HitsOnly(benchmark::State& state, bool broadPhase)
{
    Bench& bench = World();
    HitBroadPhase = broadPhase;
    for (auto _ : state) {
        state.PauseTiming();
        bench.beforeHits.Give();
        state.ResumeTiming();
        ResolveStageHits();
    }
    HitBroadPhase = true;
    state.counters["kills"] = KillCount;
}

void BM_StageHits(benchmark::State& state)
{
    HitsOnly(state, true);
}
BENCHMARK(BM_StageHits)->Unit(benchmark::kMicrosecond);

void BM_StageHitsPlainLoops(benchmark::State& state)
{
    HitsOnly(state, false);
}
BENCHMARK(BM_StageHitsPlainLoops)->Unit(benchmark::kMicrosecond);

// The chain's updates one by one from the frame's start, to show where
// the frame's time goes.
void BM_Update(benchmark::State& state, void (*update)())
{
    Bench& bench = World();
    for (auto _ : state) {
        state.PauseTiming();
        bench.start.Give();
        state.ResumeTiming();
        update();
    }
}
BENCHMARK_CAPTURE(BM_Update, player, UpdatePlayer)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Update, enemies, UpdateEnemies)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Update, effects, UpdateEffects)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Update, heavy_shots, UpdateHeavyShots)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Update, shots, UpdateShots)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Update, particles, UpdateParticles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
