// Polygon hit tests. Polygons are closed point lists (the first point
// repeated at the end is allowed). Touching counts as hitting: a shared edge
// point, a corner on an edge or a circle reaching an edge exactly all hit.
#pragma once

#include "kit/types.h"

// True when the bounding boxes overlap and a corner of one polygon lies
// inside (or on) the other, or two edges cross or touch.
bool HitPolygonPolygon(const KitPoint* a, int countA, const KitPoint* b, int countB);

// True when the centre lies inside (or on) the polygon or the circle reaches
// one of its edges.
bool HitCirclePolygon(float centreX, float centreY, float radius, const KitPoint* polygon, int count);
