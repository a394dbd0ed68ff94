// Polygon hit tests in double precision. Touching counts everywhere.
#include "kit/collision.h"

#include <algorithm>
#include <cmath>

namespace {

// Answers whether two polygons, or a circle and a polygon, share at least one point. Float corners
// are widened to double before the arithmetic, and the comparisons with zero are exact, with no
// tolerance. Both public tests first drop a repeated closing point, then look for containment,
// then go through the edges, wrapping from the last corner to the first with a modulo. An empty
// polygon hits nothing.
struct P {
    double x;
    double y;
};

// Number of distinct edges: a closing point equal to the first is dropped.
int EffectiveCount(const KitPoint* points, int count)
{
    // A square given as five points counts as 4; a single point stays 1.
    if (count > 1 && points[0].x == points[count - 1].x && points[0].y == points[count - 1].y) return count - 1;
    return count;
}

P At(const KitPoint* points, int i)
{
    return P{points[i].x, points[i].y};
}

// The sign tells on which side of the line o-a the point b lies, and 0 means on it. With o (0,0),
// a (2,0) and b (1,3) the result is 2 * 3 - 0 * 1 = 6.
double Cross(P o, P a, P b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Checks only the bounding box, so callers must first have found Cross to be 0: (1,2) passes for
// (0,0)-(4,4) without lying on it.
bool OnSegment(P a, P b, P p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool SegmentsTouch(P a, P b, P c, P d)
{
    double d1 = Cross(c, d, a);
    double d2 = Cross(c, d, b);
    double d3 = Cross(a, b, c);
    double d4 = Cross(a, b, d);
    // Strictly opposite signs both ways mean a true crossing. Touching ends and collinear overlaps
    // give a zero and are caught below.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    if (d1 == 0 && OnSegment(c, d, a)) return true;
    if (d2 == 0 && OnSegment(c, d, b)) return true;
    if (d3 == 0 && OnSegment(a, b, c)) return true;
    if (d4 == 0 && OnSegment(a, b, d)) return true;
    return false;
}

// Inside or on the boundary.
bool PointInPolygon(P p, const KitPoint* poly, int n)
{
    if (n <= 0) return false;
    if (n == 1) return p.x == poly[0].x && p.y == poly[0].y;
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        P a = At(poly, i);
        P b = At(poly, j);
        if (Cross(a, b, p) == 0 && OnSegment(a, b, p)) return true;
        // Counting one end as above and the other as not makes a ray through a corner count
        // properly, and skips horizontal edges, which would divide by zero below.
        if ((a.y > p.y) != (b.y > p.y)) {
            double x = (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x;
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

double DistanceToSegment(P p, P a, P b)
{
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    // An edge of zero length, as in a one-point polygon, takes t = 0 and so gives the distance to
    // that point.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    double cx = a.x + t * dx - p.x;
    double cy = a.y + t * dy - p.y;
    return std::sqrt(cx * cx + cy * cy);
}

void Bounds(const KitPoint* points, int n, double& minX, double& minY, double& maxX, double& maxY)
{
    minX = maxX = points[0].x;
    minY = maxY = points[0].y;
    for (int i = 1; i < n; ++i) {
        minX = std::min<double>(minX, points[i].x);
        maxX = std::max<double>(maxX, points[i].x);
        minY = std::min<double>(minY, points[i].y);
        maxY = std::max<double>(maxY, points[i].y);
    }
}

}  // namespace

bool HitPolygonPolygon(const KitPoint* a, int countA, const KitPoint* b, int countB)
{
    int na = EffectiveCount(a, countA);
    int nb = EffectiveCount(b, countB);
    if (na <= 0 || nb <= 0) return false;
    double aMinX, aMinY, aMaxX, aMaxY, bMinX, bMinY, bMaxX, bMaxY;
    Bounds(a, na, aMinX, aMinY, aMaxX, aMaxY);
    Bounds(b, nb, bMinX, bMinY, bMaxX, bMaxY);
    if (aMaxX < bMinX || bMaxX < aMinX || aMaxY < bMinY || bMaxY < aMinY) return false;
    // Needed for a polygon lying wholly inside the other, where no edges meet. The edge loop
    // further down covers the reverse, such as two bars forming a plus sign with no corner inside
    // either.
    for (int i = 0; i < na; ++i) {
        if (PointInPolygon(At(a, i), b, nb)) return true;
    }
    for (int i = 0; i < nb; ++i) {
        if (PointInPolygon(At(b, i), a, na)) return true;
    }
    for (int i = 0; i < na; ++i) {
        P a0 = At(a, i);
        P a1 = At(a, (i + 1) % na);
        for (int j = 0; j < nb; ++j) {
            if (SegmentsTouch(a0, a1, At(b, j), At(b, (j + 1) % nb))) return true;
        }
    }
    return false;
}

bool HitCirclePolygon(float centreX, float centreY, float radius, const KitPoint* polygon, int count)
{
    int n = EffectiveCount(polygon, count);
    if (n <= 0) return false;
    P c{centreX, centreY};
    if (PointInPolygon(c, polygon, n)) return true;
    for (int i = 0; i < n; ++i) {
        if (DistanceToSegment(c, At(polygon, i), At(polygon, (i + 1) % n)) <= radius) return true;
    }
    return false;
}
