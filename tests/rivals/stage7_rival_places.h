// Tilia as pattern 120 leaves her in slot 0, for the direct and bench
// tests: action 98 at (800, 240), 9000 hp, hit mode 1, no hit shape, not
// targetable, list 1 loaded; heading, facing and speed keep what the slot
// held.
#pragma once

#include "rivals/actor_pool.h"
#include "rivals/stage7_rival_lists.h"

inline ActorSlot& PlaceTilia()
{
    ActorSlot& tilia = Actors[0];
    tilia.active = 1;
    tilia.type = ACTOR_TILIA;
    tilia.lifeFrame = 0;
    tilia.action = ACTION_ENTRY_SPECIAL;
    tilia.actionFrame = 0;
    tilia.actionIndex = 0;
    tilia.x = 800;
    tilia.y = 240;
    tilia.hitMode = 1;
    tilia.hitShape = HitShape{0, 0, 0};
    tilia.hp = 9000;
    tilia.maxHp = 9000;
    tilia.hpBar = 9000;
    tilia.targetable = 0;
    SetActionListTilia1(&tilia);
    return tilia;
}
