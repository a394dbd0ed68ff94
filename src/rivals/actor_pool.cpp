#include "rivals/actor_pool.h"

ActorSlot Actors[ACTOR_COUNT];
