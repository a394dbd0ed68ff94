// Stage events among pattern ids 1 to 69: flashes and a line shot (31),
// one-shot effects (45, 63, 66, 68), the camera of the stage-2 pool (39,
// 40, 43), the mode, fog and sky of the stage-3 background (48, 49), the
// camera orbit of stage 5 (69) and the turn and sway of the stage-6 tunnel
// (60, 61). Each writes on fixed frames of its step, so once per visit of
// the step. One handler serves every bank.
//
// Among ids 70 to 126: the actor in slot 0 carried along by a part (86),
// the stage-6 tunnel's stop and restart (88, 89), the stage-4 roll (93 to
// 95), the stage-4 formation's fly-through (112, 113), gates that wait for
// their guards (115, 116), and the last stage's hand-over: the companion
// sent off with the heroine (122) and back as the last rival (120).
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

void Pattern86(int32_t slot, int32_t part);
void Pattern88(int32_t slot, int32_t part);
void Pattern89(int32_t slot, int32_t part);
void Pattern93(int32_t slot, int32_t part);
void Pattern94(int32_t slot, int32_t part);
void Pattern95(int32_t slot, int32_t part);
void Pattern112(int32_t slot, int32_t part);
void Pattern113(int32_t slot, int32_t part);
void Pattern115(int32_t slot, int32_t part);
void Pattern116(int32_t slot, int32_t part);
void Pattern120(int32_t slot, int32_t part);
void Pattern122(int32_t slot, int32_t part);
