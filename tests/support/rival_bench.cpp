/*
 * Runs a rival fight frame by frame without the full game and records what each frame produced, so
 * that two runs can be compared exactly. RunRivalBench resets the global stage world, seeds the
 * generator, lets the scenario place its actors, then steps the update chain and gathers spawns,
 * sounds, random draws, actor draws and a copy of the actor slots. Spawns are found by comparing
 * each pool with marks kept from the frame before. The comparison functions work on finished
 * traces only, while the Place functions fill actor slot 0 and are meant for the scenario's
 * placement step.
 */
#include "support/rival_bench.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <sstream>

#include "kit/kit.h"
#include "rivals/stage1_rival.h"
#include "rivals/stage2_rival.h"
#include "rivals/stage3_rival.h"
#include "shell/config.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/particles.h"
#include "stage/pause.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"
#include "stage/stage_scene.h"
#include "stage/weapons/weapon_tables.h"
#include "support/stage_reset.h"

namespace {

// The generator's draws of the current frame, while a run watches.
void NoteDraw(const RandomDrawRecord& draw, void* context)
{
    static_cast<std::vector<RandomDrawRecord>*>(context)->push_back(draw);
}

// Ties the watcher to a scope, so it is removed however the scope is left. The watcher holds a
// bare pointer to the vector, which must therefore outlive this object.
struct WatchDraws {
    explicit WatchDraws(std::vector<RandomDrawRecord>* log) { SetRandomDrawWatcher(NoteDraw, log); }
    ~WatchDraws() { SetRandomDrawWatcher(nullptr, nullptr); }
    WatchDraws(const WatchDraws&) = delete;
    WatchDraws& operator=(const WatchDraws&) = delete;
};

// active and age of every slot of a pool after the last frame.
struct SlotMark {
    bool active = false;
    int32_t age = 0;
};

// Each vector has one mark per slot of its pool, as CollectSpawns indexes the two alike without a
// bounds check.
struct PoolMarks {
    std::vector<SlotMark> shots = std::vector<SlotMark>(SHOT_COUNT);
    std::vector<SlotMark> heavyShots = std::vector<SlotMark>(HEAVY_SHOT_COUNT);
    std::vector<SlotMark> effects = std::vector<SlotMark>(EFFECT_COUNT);
    std::vector<SlotMark> particles = std::vector<SlotMark>(PARTICLE_COUNT);
    std::vector<SlotMark> flashes = std::vector<SlotMark>(FLASH_COUNT);
};

bool IsNew(const SlotMark& before, int32_t active, int32_t age)
{
    // A slot may be freed and filled again within one frame, so being active before is not enough
    // to call it old. With age 12 before, 13 now is the same object, while 1 now is a new one. An
    // age that stands still also counts as new.
    return active == 1 && (!before.active || age <= before.age);
}

template <typename Slot, typename Describe>
void CollectSpawns(const Slot* slots, int count, std::vector<SlotMark>& marks, BenchPool pool,
                   std::vector<BenchSpawn>& spawns, Describe describe)
{
    for (int i = 0; i < count; ++i) {
        const Slot& s = slots[i];
        if (IsNew(marks[i], s.active, s.age)) spawns.push_back(describe(pool, i, s));
        // The mark is renewed for every slot, new or not, so each call compares with the call
        // before it. Collecting twice in a frame would spoil the next comparison.
        marks[i] = SlotMark{s.active == 1, s.age};
    }
}

void CollectAllSpawns(PoolMarks& marks, std::vector<BenchSpawn>& spawns)
{
    auto shot = [](BenchPool pool, int i, const auto& s) {
        return BenchSpawn{pool, i, s.type, s.owner, s.age, s.x, s.y, s.angle};
    };
    CollectSpawns(Shots, SHOT_COUNT, marks.shots, BenchPool::SHOT, spawns, shot);
    CollectSpawns(HeavyShots, HEAVY_SHOT_COUNT, marks.heavyShots, BenchPool::HEAVY_SHOT, spawns, shot);
    // Beams have no marks: each active one is reported on every frame, with age 0. This relies on
    // ClearBeams running before each update.
    for (int i = 0; i < BEAM_COUNT; ++i) {
        const BeamSlot& b = Beams[i];
        if (b.active == 1) spawns.push_back({BenchPool::BEAM, i, b.kind, b.owner, 0, b.x, b.y, b.angle});
    }
    CollectSpawns(Effects, EFFECT_COUNT, marks.effects, BenchPool::EFFECT, spawns,
                  [](BenchPool pool, int i, const EffectSlot& e) {
                      return BenchSpawn{pool, i, e.kind, 0, e.age, e.x, e.y, e.angle};
                  });
    CollectSpawns(Particles, PARTICLE_COUNT, marks.particles, BenchPool::PARTICLE, spawns,
                  [](BenchPool pool, int i, const ParticleSlot& p) {
                      return BenchSpawn{pool, i, p.frame, 0, p.age, p.x, p.y, p.angle};
                  });
    CollectSpawns(Flashes, FLASH_COUNT, marks.flashes, BenchPool::FLASH, spawns,
                  [](BenchPool pool, int i, const FlashSlot& f) { return BenchSpawn{pool, i, 0, 0, f.age, 0, 0, 0}; });
}

void PlacePlayerAt(const BenchPosition& at)
{
    PlayerState.x = at.x;
    PlayerState.y = at.y;
    // The previous position moves along, so a jump to a new place leaves no step between the two.
    PlayerState.prevX = at.x;
    PlayerState.prevY = at.y;
}

// The pools, the heroine and the stage variables as a stage start leaves
// them.
void ResetStageWorld(const RivalScenario& scenario)
{
    ResetStagePools();
    ResetShots();
    ResetParticles();
    ResetHeavyShots();
    ResetBeams();
    ResetEffects();
    ResetPause();
    SetSlowMotion(0);
    ResetStageVariables();
    for (int32_t& state : InputTable) state = KEY_FREE;

    StageIndex = scenario.stage;
    Difficulty = scenario.difficulty;
    GameMode = MODE_PRACTICE;
    StagePhase = scenario.phase;

    // The loadout is set before ResetPlayer runs, whereas state, invulnerability and position are
    // set after it so that the scenario's values are the ones that stand.
    PlayerState.weaponA = WEAPON_BEAM_RIFLE;
    PlayerState.weaponB = WEAPON_VULCAN;
    PlayerState.option = 0;
    ResetPlayer();
    PlayerState.state = PLAYER_FREE;
    PlayerState.invulnerability = 0;
    PlacePlayerAt(scenario.heroine);
}

void ApplyDamage(const std::vector<BenchDamage>& damage)
{
    for (const BenchDamage& hit : damage) {
        // Hits on slots out of range or on inactive actors are skipped. An actor defeated by one
        // hit therefore ignores later hits in the same list, and its defeat effects are spawned
        // once.
        if (hit.slot < 0 || hit.slot >= ACTOR_COUNT) continue;
        ActorSlot& actor = Actors[hit.slot];
        if (actor.active != 1) continue;
        // With 50 hp left, a hit of 80 gives -30, which is set to 0 before the slot is switched
        // off and the defeat effects start.
        actor.hp -= hit.hp;
        if (actor.hp <= 0) {
            actor.hp = 0;
            actor.active = 0;
            SpawnActorDefeatEffects(hit.slot);
        }
    }
}

std::vector<int32_t> SoundsStarted()
{
    std::vector<int32_t> ids;
    for (int32_t id = 0; id < SE_ID_COUNT; ++id) {
        // A mayPlay of 0 is read as a sound started since RearmSoundEffects ran at the top of the
        // frame. The list is in id order, not playing order, and holds an id once however often it
        // was started.
        if (SEBank.ids[id].mayPlay == 0) ids.push_back(id);
    }
    return ids;
}

BenchDraw DrawOf(const KitDrawRecord& r)
{
    return BenchDraw{r.call, r.name, r.dst, r.src, r.angle, r.depth, r.color, r.blend};
}

bool SameDraws(const std::vector<RandomDrawRecord>& a, const std::vector<RandomDrawRecord>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Compared by bits, since the runs must agree exactly: 0.0 and -0.0 differ here, while two
        // NaNs with the same bits are equal.
        if (a[i].kind != b[i].kind || std::bit_cast<uint64_t>(a[i].min) != std::bit_cast<uint64_t>(b[i].min) ||
            std::bit_cast<uint64_t>(a[i].max) != std::bit_cast<uint64_t>(b[i].max) ||
            std::bit_cast<uint64_t>(a[i].result) != std::bit_cast<uint64_t>(b[i].result)) {
            return false;
        }
    }
    return true;
}

}  // namespace

RivalTrace RunRivalBench(HeadlessKit& kit, const RivalScenario& scenario)
{
    ResetStageWorld(scenario);
    // A fixed seed makes runs repeatable. It comes after the reset, so whatever the reset may draw
    // cannot shift the sequence, and before the placement, whose draws are part of it.
    RandomSeed(0);
    GameStateTexturesData& textures = GameState.GameStateTextures;
    textures.rivalSheet = CreateTexture("gf\\enemy.dat", scenario.rivalSheet, 1, nullptr);
    textures.enemySheet = CreateTexture("gf\\enemy.dat", scenario.enemySheet, 1, nullptr);
    ConfigRecord.soundOff = 0;
    StageFrame = 0;
    if (scenario.place) scenario.place();

    RivalTrace trace;
    PoolMarks marks;
    std::vector<BenchSpawn> ignored;
    CollectAllSpawns(marks, ignored);  // what the placement spawned is not a frame's
    // Declared outside the block below, so that the vector is still alive when the watcher is
    // removed.
    std::vector<RandomDrawRecord> draws;
    {
        WatchDraws watch(&draws);
        for (int frame = 1; frame <= scenario.frames; ++frame) {
            RivalFrame record;
            record.frame = frame;
            // Emptied before anything else in the frame, so draws made by an afterFrame callback
            // in the previous frame belong to no record.
            draws.clear();
            FramePump();
            kit.Video().ClearLog();
            StageFrame = frame;
            RearmSoundEffects();
            for (int32_t& state : InputTable) state = KEY_FREE;
            if (scenario.input) scenario.input(frame, InputTable);
            auto at = scenario.heroineAt.find(frame);
            if (at != scenario.heroineAt.end()) PlacePlayerAt(at->second);
            // A conversation frame changes the phase for that frame only, as the phase is set anew
            // each time. beforeFrame runs afterwards and can still override it.
            StagePhase = scenario.conversationFrames.count(frame) != 0 ? STAGE_PHASE_BOSS_TALK : scenario.phase;
            if (scenario.beforeFrame) scenario.beforeFrame(frame);

            // Must come before the update chain, so that the beams collected later are those this
            // frame's update put there.
            ClearBeams();
            RunUpdateChain();
            auto damage = scenario.damage.find(frame);
            // Damage lands after the update but before sounds and spawns are gathered, so the
            // defeat effects belong to the frame of the hit. The actors themselves react to it in
            // the next update.
            if (damage != scenario.damage.end()) ApplyDamage(damage->second);

            record.sounds = SoundsStarted();
            CollectAllSpawns(marks, record.spawns);
            DrawActorsUnderEnemies();
            DrawActorsOverEnemies();
            DrawActorRedraw();
            // The three passes end up in one list in drawing order, so a change of order between
            // two runs counts as a difference.
            for (const KitDrawRecord& r : kit.Draws()) record.actorDraws.push_back(DrawOf(r));
            // Copied after the draw passes, so random draws made while drawing are included too.
            record.draws = draws;
            // Taken before afterFrame, so a change that callback makes to the slots first shows in
            // the next frame's record.
            std::memcpy(record.actors, Actors, sizeof Actors);
            if (scenario.afterFrame) scenario.afterFrame(frame);
            trace.frames.push_back(std::move(record));
        }
    }
    Release(textures.rivalSheet);
    Release(textures.enemySheet);
    // The global handles are emptied after the release, so later code does not find textures that
    // are gone.
    textures.rivalSheet = KitTexture{};
    textures.enemySheet = KitTexture{};
    return trace;
}

bool SameActor(const ActorSlot& a, const ActorSlot& b)
{
    auto same = [](float x, float y) { return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y); };
    // Goes member by member rather than over the whole slot's memory, so padding bytes and members
    // not listed here cannot make two actors differ. Floats are compared by bits, as in SameDraws.
    return a.active == b.active && a.type == b.type && a.lifeFrame == b.lifeFrame && a.action == b.action &&
           a.actionFrame == b.actionFrame && a.hp == b.hp && a.maxHp == b.maxHp && a.hpBar == b.hpBar &&
           same(a.x, b.x) && same(a.y, b.y) && same(a.heading, b.heading) && same(a.facing, b.facing) &&
           same(a.speed, b.speed) && same(a.hitShape.halfWidth, b.hitShape.halfWidth) &&
           same(a.hitShape.halfHeight, b.hitShape.halfHeight) && same(a.hitShape.radius, b.hitShape.radius) &&
           a.hitMode == b.hitMode && std::memcmp(a.actionList, b.actionList, sizeof a.actionList) == 0 &&
           a.actionIndex == b.actionIndex && a.targetable == b.targetable;
}

// Names the earliest differing frame and only one part of it, in the fixed order of the checks: a
// frame whose spawns and sounds both differ is reported as spawns. Frame counts are compared last,
// so a difference within the shared frames takes precedence over a shorter trace. An empty string
// means the traces agree.
std::string FirstRivalTraceDifference(const RivalTrace& a, const RivalTrace& b)
{
    std::ostringstream out;
    const size_t n = std::min(a.frames.size(), b.frames.size());
    for (size_t i = 0; i < n; ++i) {
        const RivalFrame& fa = a.frames[i];
        const RivalFrame& fb = b.frames[i];
        const char* part = nullptr;
        if (fa.spawns != fb.spawns) {
            part = "spawns";
        } else if (fa.sounds != fb.sounds) {
            part = "sounds";
        } else if (!SameDraws(fa.draws, fb.draws)) {
            part = "generator draws";
        } else if (fa.actorDraws != fb.actorDraws) {
            part = "actor draws";
        } else {
            for (int s = 0; s < ACTOR_COUNT && part == nullptr; ++s) {
                if (!SameActor(fa.actors[s], fb.actors[s])) part = "actor slots";
            }
        }
        if (part != nullptr) {
            out << "frame " << fa.frame << ": " << part;
            return out.str();
        }
    }
    if (a.frames.size() != b.frames.size()) {
        out << "frame counts " << a.frames.size() << " and " << b.frames.size();
        return out.str();
    }
    return "";
}

std::vector<BenchSpawn> SpawnsOf(const RivalFrame& frame, BenchPool pool, int32_t owner)
{
    std::vector<BenchSpawn> found;
    for (const BenchSpawn& s : frame.spawns) {
        // INT32_MIN stands for any owner. The pools without owners record 0, so asking them for
        // another owner finds nothing.
        if (s.pool == pool && (owner == INT32_MIN || s.owner == owner)) found.push_back(s);
    }
    return found;
}

// Writes heading, facing and speed as well, so the start does not depend on what slot 0 held
// before. The action list is set last, on the filled slot.
void PlaceTamo()
{
    ActorSlot& tamo = Actors[0];
    tamo.active = 1;
    tamo.type = ACTOR_TAMO;
    tamo.hitMode = 1;
    tamo.lifeFrame = 0;
    tamo.actionIndex = 0;
    tamo.targetable = 0;
    tamo.action = ACTION_FLY_IN;
    tamo.actionFrame = 0;
    tamo.x = 500;
    tamo.y = -40;
    tamo.facing = PI_F;
    tamo.heading = PI_F;
    tamo.speed = 0;
    tamo.hitShape = HitShape{0, 0, 0};
    tamo.hp = 9000;
    tamo.maxHp = 9000;
    tamo.hpBar = 9000;
    SetActionListTamo(&Actors[0]);
}

namespace {

// The stage script's filling of slot 0 for a rival whose heading, facing
// and speed keep what the slot held.
void FillRivalSlot(int32_t type, float x, float y)
{
    ActorSlot& rival = Actors[0];
    rival.active = 1;
    rival.type = type;
    rival.lifeFrame = 0;
    rival.actionIndex = 0;
    rival.targetable = 0;
    rival.action = ACTION_FLY_IN;
    rival.actionFrame = 0;
    rival.x = x;
    rival.y = y;
    rival.hitMode = 1;
    rival.hitShape = HitShape{0, 0, 0};
    rival.hp = 9000;
    rival.maxHp = 9000;
    rival.hpBar = 9000;
}

}  // namespace

// FillRivalSlot leaves heading, facing and speed alone, so placing a rival over a used slot
// carries those three over into the new fight.
void PlacePel()
{
    FillRivalSlot(ACTOR_PEL, 700, 240);
    SetActionListPel(&Actors[0]);
}

// Uses slot 0 like the other Place functions, so a scenario can hold one of these rivals at a
// time; a second call overwrites the first.
void PlaceRusami()
{
    FillRivalSlot(ACTOR_RUSAMI, 380, -60);
    SetActionListRusami(&Actors[0]);
}
