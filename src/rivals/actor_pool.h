// The actor pool: the stage's rival in slot 0, its sub-actors and the
// scripted characters in the others. There is no spawn routine: whoever
// creates an actor fills a fixed slot directly (a slot in use is
// overwritten). Target id and owner code 1000 + n name slot n.
#pragma once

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

// The stage start: every field of every slot 0.
void ResetActors();

// The defeat effects of an actor's type (explosions, particles, sound, and
// for some rivals the clearing of their sub-actors). The hit pass calls it
// once per defeat, right after it has set hp 0 and active 0.
void SpawnActorDefeatEffects(int32_t slot);
