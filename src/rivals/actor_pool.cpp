#include "rivals/actor_pool.h"

ActorSlot Actors[ACTOR_COUNT];

void ResetActors()
{
    for (ActorSlot& actor : Actors) actor = ActorSlot{};
}
