// INTERIM, until the stage-1 rival's own file lands in src/rivals: the
// declaration of her list routine with its final signature, so that the
// stage-1 script can fill slot 0. Replaced by rivals/stage1_rival.h.
#pragma once

#include "rivals/actor_pool.h"

// Writes her action list into the slot (the rival's file fills it; this
// interim writes nothing, so she stands after her entry).
void SetActionListTamo(ActorSlot* slot);
