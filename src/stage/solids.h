// Solid stage objects: terrain blocks, walls and slopes that the heroine
// cannot fly through and that push some enemies aside. An object is solid
// when the root part of its current body has a SolidType; its solid is an
// axis-aligned square of the root sprite's half size around the object's
// position. The pushed thing is a point; its movement is seen from the
// solid, so a moving solid pushes a thing that stands still and a thing
// moving with the solid is never caught.
#pragma once

#include <cstdint>

// Segment (x0, y0)-(x1, y1) against segment (x2, y2)-(x3, y3): bounding
// boxes first, then the side tests; touching counts as intersecting.
bool SegmentsIntersect(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);

// Moves the heroine out of every active solid, in slot order. It runs
// whatever her state.
void PushPlayerOutOfSolids();

// Moves enemy slot `slot` out of every active solid, its own slot included.
// A slot outside the pool is left alone.
void PushEnemyOutOfSolids(int32_t slot);
