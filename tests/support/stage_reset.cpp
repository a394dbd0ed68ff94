#include "support/stage_reset.h"

#include <cstring>

#include "enemies/enemy_pool.h"
#include "rivals/actor_pool.h"
#include "stage/effects.h"
#include "stage/lockon.h"
#include "stage/screen_effects.h"

void ResetStagePools()
{
    ResetEnemies();
    ResetActors();
    ResetEffects();
    ResetPopups();
    ResetFlashes();
    ResetCutIns();
    ResetPhaseTimer();
    ClearLockList();
    // The game only ever loads the table; a test empties it.
    std::memset(&StageTable, 0, sizeof StageTable);
}
