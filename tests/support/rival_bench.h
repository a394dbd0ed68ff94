// The rival bench: plays a rival, and whatever it makes, frame by frame
// through the stage frame's own update chain and actor draw passes on an
// attached headless kit, without a stage script or a stage background
// (whose per-frame routine draws numbers on stages 2 and 7), and records
// what each frame did.
//
// Use:
//   HeadlessKit kit;
//   RivalScenario run;
//   run.difficulty = DIFFICULTY_HARD;
//   run.frames = 3000;
//   run.place = [] { PlaceTamo(); };           // slots as the script leaves them
//   run.damage[1500] = {{0, 6000}};            // cross an hp gate without aiming
//   RivalTrace trace = RunRivalBench(kit, run);
//   trace.frames[f - 1] is frame f: its pool spawns, sounds, generator
//   draws, actor draws and the 30 slots after it.
//
// Set-up: every pool and stage variable reset as the stage start resets
// them, Difficulty and StageIndex set, RandomSeed(0), the heroine in free
// flight at her place, the rival and enemy sheets created by name, then
// `place`. Each frame f (1, 2, ...): the kit's frame, StageFrame = f, the
// sound gates re-armed, InputTable from `input`, the heroine moved by
// `heroineAt`, StagePhase = `phase` (or the conversation phase on a
// conversation frame), the beam list emptied, RunUpdateChain, the damage
// of that frame, then the three actor draw passes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/random_hook.h"
#include "kit/types.h"
#include "rivals/actor_pool.h"
#include "shell/input.h"
#include "stage/game_state.h"
#include "support/headless_game.h"

struct BenchPosition {
    float x;
    float y;
};

// hp taken from a slot after the frame's chain, as the hit pass takes it
// (only from a slot with active 1): at 0 or below the slot gets hp 0 and
// active 0 and SpawnActorDefeatEffects runs.
struct BenchDamage {
    int32_t slot;
    int32_t hp;
};

struct RivalScenario {
    int32_t difficulty = DIFFICULTY_NORMAL;
    int32_t stage = 0;                  // StageIndex
    int32_t phase = STAGE_PHASE_RIVAL;  // the chain of every frame but the conversation frames
    int frames = 600;
    BenchPosition heroine{100, 240};  // where she starts, in free flight
    const char* rivalSheet = "tamo";  // entries of gf\enemy.dat (no file: the draws are still recorded)
    const char* enemySheet = "enemy01";
    // Fills the slots as the stage script leaves them and loads the list.
    std::function<void()> place;
    // The frame's input states (all KEY_FREE unless set here).
    std::function<void(int frame, int32_t states[INPUT_COUNT])> input;
    // Frame -> where the heroine is put before that frame's chain (her
    // previous position too).
    std::map<int, BenchPosition> heroineAt;
    // Frame -> hp taken after that frame's chain.
    std::map<int, std::vector<BenchDamage>> damage;
    // Frames that run the conversation chain (phase 6) instead: the actors
    // stand still and nothing is hit.
    std::set<int> conversationFrames;
    // Before each frame's chain and after its draw, for anything else a
    // test needs (it must act on the frame number alone).
    std::function<void(int frame)> beforeFrame;
    std::function<void(int frame)> afterFrame;
};

enum class BenchPool : uint8_t { SHOT, HEAVY_SHOT, BEAM, EFFECT, PARTICLE, FLASH };

// A new occupant of a pool slot after a frame: a slot active after the
// frame and not before it, or whose age went back (freed and filled again
// within the frame). Every beam counts, as the list is refilled every
// frame. Fields a pool has not are 0.
struct BenchSpawn {
    BenchPool pool;
    int32_t slot;
    int32_t type;  // shot or heavy-shot type, beam or effect kind, particle frame
    int32_t owner;
    int32_t age;
    float x;
    float y;
    float angle;
    friend bool operator==(const BenchSpawn&, const BenchSpawn&) = default;
};

// One 2D draw of the actor passes.
struct BenchDraw {
    std::string call;  // "Draw", "DrawRotate", ...
    std::string name;  // "archive|entry" of the texture
    KitRect dst;
    KitRect src;
    int32_t angle;
    float depth;
    uint32_t color;
    int blend;
    friend bool operator==(const BenchDraw&, const BenchDraw&) = default;
};

struct RivalFrame {
    int frame;
    std::vector<BenchSpawn> spawns;  // in pool order, then slot order
    std::vector<int32_t> sounds;     // the ids started, ascending
    std::vector<RandomDrawRecord> draws;
    std::vector<BenchDraw> actorDraws;
    ActorSlot actors[ACTOR_COUNT];  // after the frame
};

struct RivalTrace {
    std::vector<RivalFrame> frames;  // frames[f - 1] is frame f
};

RivalTrace RunRivalBench(HeadlessKit& kit, const RivalScenario& scenario);

// "" when the traces agree, else the first frame and part that differ.
std::string FirstRivalTraceDifference(const RivalTrace& a, const RivalTrace& b);

// The spawns of one pool in a frame, optionally of one owner only.
std::vector<BenchSpawn> SpawnsOf(const RivalFrame& frame, BenchPool pool, int32_t owner = INT32_MIN);

// Whether two actor records hold the same values (floats by their bits).
bool SameActor(const ActorSlot& a, const ActorSlot& b);

// The rivals as their stage scripts leave them, list routine included.
// Tamo in slot 0: action 99 at (500, -40), heading and facing pi, 9000 hp.
void PlaceTamo();
// Pel in slot 0: action 99 at (700, 240), 9000 hp; heading, facing and
// speed keep what the slot held.
void PlacePel();
// Rusami in slot 0: action 99 at (380, -60), 9000 hp; heading, facing and
// speed keep what the slot held.
void PlaceRusami();
