// Stage events among pattern ids 1 to 69: flashes and a line shot (31),
// one-shot effects (45, 63, 66, 68), the camera of the stage-2 pool (39,
// 40, 43), the mode, fog and sky of the stage-3 background (48, 49), the
// camera orbit of stage 5 (69) and the turn and sway of the stage-6 tunnel
// (60, 61). Each writes on fixed frames of its step, so once per visit of
// the step. One handler serves every bank.
#pragma once

#include <cstdint>

void Pattern31(int32_t slot, int32_t part);
void Pattern39(int32_t slot, int32_t part);
void Pattern40(int32_t slot, int32_t part);
void Pattern43(int32_t slot, int32_t part);
void Pattern45(int32_t slot, int32_t part);
void Pattern48(int32_t slot, int32_t part);
void Pattern49(int32_t slot, int32_t part);
void Pattern60(int32_t slot, int32_t part);
void Pattern61(int32_t slot, int32_t part);
void Pattern63(int32_t slot, int32_t part);
void Pattern66(int32_t slot, int32_t part);
void Pattern68(int32_t slot, int32_t part);
void Pattern69(int32_t slot, int32_t part);
