/*
 * Writes actor slots directly to set up the stage 4 fights without running a script. The two
 * midboss functions fill the core slot and then the satellite slots; PlaceVem fills slot 0 and
 * reads the core's x, so that position must be in place first. Fields not written here keep what
 * the slot held.
 */
#include "support/stage4_placement.h"

#include "rivals/actor_pool.h"
#include "rivals/stage4_midboss.h"
#include "rivals/stage4_rival.h"
#include "stage/game_state.h"

namespace {

void SetHp(ActorSlot& actor, int32_t hp)
{
    actor.hp = hp;
    actor.maxHp = hp;
    actor.hpBar = hp;
}

void PlaceSatellites(int32_t hp)
{
    for (int32_t s = MIDBOSS_FIRST_SATELLITE; s <= MIDBOSS_LAST_SATELLITE; ++s) {
        ActorSlot& satellite = Actors[s];
        satellite.active = 1;
        satellite.type = ACTOR_MIDBOSS_SATELLITE;
        satellite.lifeFrame = 0;
        satellite.actionIndex = 0;
        satellite.targetable = 1;
        satellite.action = 1;
        satellite.actionFrame = 0;
        satellite.x = 100;
        satellite.y = 600;
        satellite.hitMode = 1;
        satellite.hitShape = HitShape{50, 25, 0};
        SetHp(satellite, hp);
    }
}

ActorSlot& PlaceCore(int32_t action, float x, float y)
{
    ActorSlot& core = Actors[MIDBOSS_CORE_SLOT];
    core.active = 1;
    core.type = ACTOR_MIDBOSS_CORE;
    core.lifeFrame = 0;
    core.actionIndex = 0;
    core.targetable = 0;
    core.action = action;
    core.actionFrame = 0;
    core.x = x;
    core.y = y;
    core.hitMode = 0;
    core.hitShape = HitShape{0, 0, 0};
    SetHp(core, 4000);
    return core;
}

}  // namespace

void PlaceMidbossFormation()
{
    PlaceCore(MIDBOSS_LEG_RIGHT, 200, -150);
    PlaceSatellites(1200);
}

void PlaceMidbossFlyThrough(float y, float heading)
{
    ActorSlot& core = PlaceCore(MIDBOSS_FLY_THROUGH, 0, y);
    // PlaceMidbossFormation leaves these three fields as the slot held them; the fly-through sets
    // them itself.
    core.speed = 4;
    core.heading = heading;
    core.facing = heading;
    PlaceSatellites(10000);
}

void PlaceVem()
{
    ActorSlot& vem = Actors[0];
    vem.active = 1;
    vem.type = ACTOR_VEM;
    vem.lifeFrame = 0;
    vem.action = ACTION_ENTRY_SPECIAL;
    vem.actionFrame = 0;
    vem.actionIndex = 0;
    vem.y = -100;
    // Starts on the side away from the core: a core at 200 gives 640, one at 400 gives 0; exactly
    // 320 counts as left.
    vem.x = Actors[MIDBOSS_CORE_SLOT].x > 320 ? 0.0f : 640.0f;
    SetHp(vem, 9000);
    vem.hitShape = HitShape{0, 0, 0};
    vem.hitMode = 0;
    vem.targetable = 0;
    // The list routine runs last, on a filled slot. Another Difficulty value calls none of them.
    switch (Difficulty) {
        case DIFFICULTY_EASY: SetActionListVemEasy(&vem); break;
        case DIFFICULTY_NORMAL: SetActionListVemNormal(&vem); break;
        case DIFFICULTY_HARD: SetActionListVemHard(&vem); break;
        default: break;
    }
}
