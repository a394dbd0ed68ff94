// INTERIM, until the stage-1 rival's own file lands in src/rivals (see
// stage1_rival_interim.h): writes nothing.
#include "scripts/stage1_rival_interim.h"

void SetActionListTamo(ActorSlot*) {}
