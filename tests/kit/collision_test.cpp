/*
 * Checks the polygon and circle hit tests against tables of small shapes, most of them built
 * around Box squares. Touching counts as a hit, and a gap of a hundredth does not. Polygon pairs
 * run in both orders, because the answer must not depend on which shape comes first.
 */
#include "kit/collision.h"

#include <gtest/gtest.h>

namespace {

// Gives five points, the last repeating the first. The outlines written out in the polygon table
// leave the repeat out, so the hit test has to take both forms.
std::vector<KitPoint> Box(float x, float y, float half)
{
    return {
        {x - half, y - half}, {x + half, y - half}, {x + half, y + half}, {x - half, y + half}, {x - half, y - half}};
}

TEST(Collision, PolygonPolygonCases)
{
    struct Case {
        const char* name;
        std::vector<KitPoint> a;
        std::vector<KitPoint> b;
        bool hit;
    };
    // Two boxes of half width 10 meet at x = 10 when the second is centred on 20, and at 20.01 its
    // edge lies at 10.01. The crossed bars have no corner in each other, so only their edges show
    // the hit; the inner box crosses no edge, so only containment does. The two triangles end at x
    // + y = 10 and begin at x + y = 14, though their bounding boxes share the square from 4 to 10.
    const Case cases[] = {
        {"overlap", Box(0, 0, 10), Box(15, 0, 10), true},
        {"edges touch", Box(0, 0, 10), Box(20, 0, 10), true},
        {"corners touch", Box(0, 0, 10), Box(20, 20, 10), true},
        {"apart", Box(0, 0, 10), Box(20.01f, 0, 10), false},
        {"one inside the other", Box(0, 0, 10), Box(0, 0, 2), true},
        {"cross without corners inside",
         {{-20, -1}, {20, -1}, {20, 1}, {-20, 1}},
         {{-1, -20}, {1, -20}, {1, 20}, {-1, 20}},
         true},
        {"bounding boxes overlap, shapes do not", {{0, 0}, {10, 0}, {0, 10}}, {{10, 10}, {10, 4}, {4, 10}}, false},
        {"degenerate box of no height on an edge", {{-5, 10}, {5, 10}, {5, 10}, {-5, 10}}, Box(0, 0, 10), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitPolygonPolygon(c.a.data(), static_cast<int>(c.a.size()), c.b.data(), static_cast<int>(c.b.size())),
                  c.hit)
            << c.name;
        EXPECT_EQ(HitPolygonPolygon(c.b.data(), static_cast<int>(c.b.size()), c.a.data(), static_cast<int>(c.a.size())),
                  c.hit)
            << c.name << " (swapped)";
    }
}

TEST(Collision, CirclePolygonCases)
{
    struct Case {
        const char* name;
        float x, y, r;
        bool hit;
    };
    auto box = Box(0, 0, 10);
    // The corner at (10, 10) is measured by true distance: from (14, 14) it is about 5.66, out of
    // reach of radius 5, while from (13, 14) the legs 3 and 4 give exactly 5.
    const Case cases[] = {
        {"centre inside", 1, 1, 0.5f, true},
        {"reaches an edge", 15, 0, 5, true},
        {"just short of an edge", 15, 0, 4.99f, false},
        {"near a corner, outside", 14, 14, 5, false},
        {"reaches a corner", 13, 14, 5, true},
        {"radius 0 on the edge", 10, 3, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitCirclePolygon(c.x, c.y, c.r, box.data(), static_cast<int>(box.size())), c.hit) << c.name;
    }
}

}  // namespace
