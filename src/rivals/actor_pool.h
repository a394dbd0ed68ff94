// The actor pool: the stage's rival in slot 0, its sub-actors and the
// scripted characters in the others. There is no spawn routine: whoever
// creates an actor fills a fixed slot directly (a slot in use is
// overwritten). Target id and owner code 1000 + n name slot n.
//
// Each type has an update and a draw routine, picked from tables by the
// type value; the rivals' routines live one rival to a file
// (stageN_rival.cpp) and follow the action-list conventions of
// action_lists.h.
#pragma once

#include <array>
#include <cstdint>

#include "shell/geometry.h"

constexpr int ACTOR_COUNT = 30;
constexpr int ACTION_LIST_LENGTH = 30;
// Target ids and owner codes of actors start here.
constexpr int32_t ACTOR_TARGET_BASE = 1000;

enum ActorType : int32_t {
    ACTOR_VEM = 0,
    ACTOR_TAMO = 1,
    ACTOR_LISENT = 2,
    ACTOR_RUSAMI = 3,
    ACTOR_RUSAMI_PARTNER = 4,
    ACTOR_PEL = 5,
    ACTOR_VEM_LASER_LINE = 6,
    ACTOR_LISENT_ORBITER = 9,
    ACTOR_TILIA = 10,
    ACTOR_TILIA_INTRO = 11,
    ACTOR_TILIA_ALLY = 12,
    ACTOR_TILIA_CLASH = 13,
    ACTOR_NERIKA_CLASH = 14,
    ACTOR_HARVO_OPENING = 20,
    ACTOR_HARVO_CORE = 21,
    ACTOR_HARVO_BODY = 22,
    ACTOR_HARVO_ANCHOR = 23,
    ACTOR_HARVO_CANNON_A = 24,
    ACTOR_HARVO_CANNON_B = 25,
    ACTOR_HARVO_DRONE_A = 26,
    ACTOR_HARVO_DRONE_B = 27,
    ACTOR_MIDBOSS_CORE = 30,
    ACTOR_MIDBOSS_CORE_EXPOSED = 31,
    ACTOR_MIDBOSS_SATELLITE = 32,
    ACTOR_VEM_CLONE = 41,
    ACTOR_HARVO_ARM = 101,
};

// Types 0 .. ACTOR_TYPE_LIMIT - 1 can have routines; any other value is a
// type without routines: neither updated nor drawn.
constexpr int32_t ACTOR_TYPE_LIMIT = 102;

// Action codes shared by every type; 0..97 are the type's own behaviours and
// a negative -n jumps to list entry n.
enum ActorActionCode : int32_t {
    ACTION_ENTRY_SPECIAL = 98,
    ACTION_FLY_IN = 99,
    ACTION_CHOOSE_START = 100,
    ACTION_CHOOSE_1 = 101,
    ACTION_CHOOSE_2 = 102,
    ACTION_CHOOSE_3 = 103,
    ACTION_CHOOSE_4 = 104,
    // No type has a frame script for it: what an actor gets instead of a
    // list entry outside 0..29 (a list without its closing jump), so that
    // it stands still rather than read past its list.
    ACTION_OUTSIDE_LIST = 999,
};

struct ActorSlot {
    int32_t active;       // 1 in use; the draw passes draw any non-zero value
    int32_t type;         // ActorType
    int32_t lifeFrame;    // frames since the spawn
    int32_t action;       // current action code
    int32_t actionFrame;  // frames in the current action
    int32_t hp;
    int32_t maxHp;
    int32_t hpBar;  // slot 0: the HUD gauge's trail of hp
    float x;
    float y;
    float heading;      // direction of motion, radians
    float facing;       // hit box angle and drawing angle, radians
    float speed;        // pixels per frame along heading
    HitShape hitShape;  // all zero = cannot be hit
    int32_t hitMode;    // 0 no collision, 1 hit and damaged, 2+ hit and stopped
    int32_t actionList[ACTION_LIST_LENGTH];
    int32_t actionIndex;
    uint8_t targetable;  // 1 = the lock-on may take it
};

extern ActorSlot Actors[ACTOR_COUNT];

// The update and draw routines of a type take the slot.
using ActorRoutine = void (*)(int32_t slot);
// Routines by type value; a type without a row holds nullptr.
using ActorRoutineTable = std::array<ActorRoutine, ACTOR_TYPE_LIMIT>;

// The stage start: every field of every slot 0.
void ResetActors();

// The routines of a type value (any value may be asked for); nullptr for
// a type without them.
ActorRoutine FindActorUpdate(int64_t type);
ActorRoutine FindActorDraw(int64_t type);

// The update pass, once per frame in the phases that run the world: for
// every slot with active exactly 1, in slot order, slot 0's gauge step and
// then the type's update routine. A slot filled above the current one runs
// in the same pass, one below it from the next frame.
void UpdateActors();
// The same walk with other routines (the tests' own).
void UpdateActorsIn(const ActorRoutineTable& routines);
// The gauge step of slot 0, which the HUD's rival gauge draws: hpBar falls
// by 5 while it is more than 5 above hp, then by 1 until it meets hp; it
// never rises.
void StepRivalGauge(ActorSlot& actor);

// The type's draw routine; nothing for a type without one. It does not test
// active: the passes below do.
void DrawActor(int32_t slot);
// The stage draw's three actor steps, in this order around the stage
// enemies, each with the generator locked. Under the enemies: every slot
// with active non-zero and type 100 or more.
void DrawActorsUnderEnemies();
// Over the enemies: every slot with active non-zero and type below 100.
void DrawActorsOverEnemies();
// Then slot 3 once more when it is active, of type ACTOR_HARVO_CANNON_A and
// in action 3 (its second layer).
void DrawActorRedraw();
// The same passes with other draw routines (the tests' own).
void DrawActorsUnderEnemiesIn(const ActorRoutineTable& routines);
void DrawActorsOverEnemiesIn(const ActorRoutineTable& routines);
void DrawActorRedrawIn(const ActorRoutineTable& routines);

// The defeat effects of an actor's type: explosions, sounds, and for some
// rivals the clearing or re-coding of their sub-actors (inactive slots
// too, at their stale positions). The hit pass calls it once per defeat,
// right after it has set hp 0 and active 0. No score is added here.
void SpawnActorDefeatEffects(int32_t slot);
