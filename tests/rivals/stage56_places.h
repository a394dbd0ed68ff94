// The stage-5 and stage-6 rivals as their stage scripts leave them, and
// harvo's hand-over to the second form, for the direct and bench tests.
#pragma once

#include "rivals/actor_pool.h"
#include "rivals/stage5_rival.h"
#include "rivals/stage6_rival.h"
#include "shell/geometry.h"

// A rival in slot 0: action 99 at (800, 240), 9000 hp, no hit shape, not
// targetable; heading and speed keep what the slot held.
inline ActorSlot& PlaceSlot0(int32_t type, int32_t hitMode)
{
    ActorSlot& rival = Actors[0];
    rival.active = 1;
    rival.type = type;
    rival.hitMode = hitMode;
    rival.lifeFrame = 0;
    rival.actionIndex = 0;
    rival.targetable = 0;
    rival.action = ACTION_FLY_IN;
    rival.actionFrame = 0;
    rival.x = 800;
    rival.y = 240;
    rival.hitShape = HitShape{0, 0, 0};
    rival.hp = 9000;
    rival.maxHp = 9000;
    rival.hpBar = 9000;
    return rival;
}

inline void PlaceLisent()
{
    SetActionListLisent(&PlaceSlot0(ACTOR_LISENT, 1));
}

inline void PlaceHarvoOpening()
{
    SetActionListHarvoOpening(&PlaceSlot0(ACTOR_HARVO_OPENING, 0));
}

// The first form has fallen: slot 2 becomes the body at (800, 240) with
// slot 0's maxHp as its hit points.
inline void PlaceHarvoBody()
{
    ActorSlot& body = Actors[HARVO_BODY_SLOT];
    body.active = 1;
    body.type = ACTOR_HARVO_BODY;
    body.lifeFrame = 0;
    body.actionIndex = 0;
    body.targetable = 0;
    body.action = ACTION_FLY_IN;
    body.actionFrame = 0;
    body.x = 800;
    body.y = 240;
    body.hitMode = 0;
    body.hitShape = HitShape{0, 0, 0};
    body.maxHp = 1000;
    body.hp = Actors[0].maxHp;
    body.hpBar = Actors[0].maxHp;
    SetActionListHarvoBody(&body);
}

// The fallen first form in slot 0 (hp 0, inactive) and the body in slot 2.
inline void PlaceHarvoSecondForm()
{
    ActorSlot& fallen = PlaceSlot0(ACTOR_HARVO_OPENING, 1);
    fallen.active = 0;
    fallen.hp = 0;
    fallen.x = 560;
    fallen.y = 240;
    PlaceHarvoBody();
}
