// Puts the stage world back to empty for tests that call the game's
// routines directly, through the game's own resets (the ones StageInit
// calls) rather than by clearing memory: every pool the stage start
// resets, the popups (which a stage start keeps), the lock list and the
// stage table.
#pragma once

// Enemies, actors, effects, popups, flashes, cut-ins, the phase timer, the lock
// list and the stage table (all records zero).
void ResetStagePools();
