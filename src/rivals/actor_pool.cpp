#include "rivals/actor_pool.h"

ActorSlot Actors[ACTOR_COUNT];

void ResetActors()
{
    for (ActorSlot& actor : Actors) actor = ActorSlot{};
}

// Interim until the actor types land: no type has defeat effects yet. The
// actor engine fills this with the defeat table of each type.
void SpawnActorDefeatEffects(int32_t) {}
