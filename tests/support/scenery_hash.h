// The stage background's part of the stage-state hash: the numeric fields
// of the block of StageIndex only. Handles are left out (their numbers
// differ between runs), and so are the other stages' blocks, which patterns
// may write and a live run leaves changed for its playback.
#pragma once

#include <cstdint>

uint64_t HashStageScenery();
