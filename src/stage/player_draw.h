// The heroine's drawing: the sprite of her action state, then the lock
// marker and the shield. It only draws: no state changes, no random draws.
#pragma once

#include <cstdint>

// The stage draw calls it once a frame with PlayerState.state, whatever
// PlayerState.active is. A state without a picture (15, 16, 17, 30 and any
// value outside the action states) draws only the marker and the shield.
void DrawPlayer(int32_t state);
