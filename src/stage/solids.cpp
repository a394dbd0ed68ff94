// Solid push-out and the segment test.
#include "stage/solids.h"

#include <algorithm>
#include <cmath>

#include "enemies/enemy_pool.h"
#include "enemies/sprites.h"
#include "stage/player.h"

bool SegmentsIntersect(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3)
{
    if (std::max(x0, x1) < std::min(x2, x3) || std::min(x0, x1) > std::max(x2, x3)) return false;
    if (std::max(y0, y1) < std::min(y2, y3) || std::min(y0, y1) > std::max(y2, y3)) return false;
    auto sideOfA = [&](double px, double py) {
        return (py - y0) * (static_cast<double>(x0) - x1) + (x0 - px) * (static_cast<double>(y0) - y1);
    };
    if (sideOfA(x2, y2) * sideOfA(x3, y3) > 0) return false;
    auto sideOfB = [&](double px, double py) {
        return (py - y2) * (static_cast<double>(x2) - x3) + (x2 - px) * (static_cast<double>(y2) - y3);
    };
    if (sideOfB(x0, y0) * sideOfB(x1, y1) > 0) return false;
    return true;
}

namespace {

// One solid as the pushed thing sees it.
struct Solid {
    int32_t type;
    double ex;  // the object's position (not its root part's)
    double ey;
    double h;      // half side
    float startX;  // the thing's start of movement, shifted by the solid's own displacement
    float startY;
};

// The solid of an active object, or false when its current body has no
// solid root part.
bool GetSolid(const EnemySlot& object, float prevX, float prevY, Solid& solid)
{
    if (object.state != ENEMY_STATE_ACTIVE) return false;
    const SpriteDef* root = GetEnemyPartSprite(object, 0);
    if (root == nullptr || root->solidType == SOLID_NONE) return false;
    // Stage data can put an object at an infinity: such a solid would hand
    // the pushed thing an infinite or NaN position.
    if (!std::isfinite(object.x) || !std::isfinite(object.y) || !std::isfinite(object.prevX) ||
        !std::isfinite(object.prevY) || !std::isfinite(root->solidHalfSize)) {
        return false;
    }
    solid.type = root->solidType;
    solid.ex = object.x;
    solid.ey = object.y;
    solid.h = root->solidHalfSize;
    solid.startX = static_cast<float>(prevX + (static_cast<double>(object.x) - object.prevX));
    solid.startY = static_cast<float>(prevY + (static_cast<double>(object.y) - object.prevY));
    return true;
}

// Whether the movement from the solid-relative start to (x, y) crosses the
// segment (ax, ay)-(bx, by).
bool Crosses(const Solid& s, float x, float y, double ax, double ay, double bx, double by)
{
    return SegmentsIntersect(s.startX, s.startY, x, y, static_cast<float>(ax), static_cast<float>(ay),
                             static_cast<float>(bx), static_cast<float>(by));
}

// How far the box edges reach beyond the corners and where pushes land.
struct BoxRule {
    double reach;      // edges extended beyond the corners
    double leftGap;    // x lands this far left of the left edge
    double rightGap;   // ... right of the right edge
    double topGap;     // y lands this far above the top edge
    double bottomGap;  // ... below the bottom edge
};

void PushBoxX(const Solid& s, const BoxRule& rule, float& x, float y)
{
    const double dx = static_cast<double>(x) - s.startX;
    if (dx > 0 && Crosses(s, x, y, s.ex - s.h, s.ey - s.h - rule.reach, s.ex - s.h, s.ey + s.h + rule.reach)) {
        x = static_cast<float>(s.ex - s.h - rule.leftGap);
    } else if (dx < 0 && Crosses(s, x, y, s.ex + s.h, s.ey - s.h - rule.reach, s.ex + s.h, s.ey + s.h + rule.reach)) {
        x = static_cast<float>(s.ex + s.h + rule.rightGap);
    }
}

void PushBoxY(const Solid& s, const BoxRule& rule, float x, float& y)
{
    const double dy = static_cast<double>(y) - s.startY;
    if (dy > 0 && Crosses(s, x, y, s.ex - s.h - rule.reach, s.ey - s.h, s.ex + s.h + rule.reach, s.ey - s.h)) {
        y = static_cast<float>(s.ey - s.h - rule.topGap);
    } else if (dy < 0 && Crosses(s, x, y, s.ex - s.h - rule.reach, s.ey + s.h, s.ex + s.h + rule.reach, s.ey + s.h)) {
        y = static_cast<float>(s.ey + s.h + rule.bottomGap);
    }
}

// The heroine: edges reach 0.5 beyond the corners, pushes land 0.1 outside
// an edge or 0.5 off a wall.
void PushPlayerOutOf(const Solid& s, float& x, float& y)
{
    constexpr float kReach = 0.5f;
    constexpr float kGap = 0.1f;
    constexpr float kWallReach = 2.0f;
    constexpr float kWallGap = 0.5f;
    const BoxRule box = {kReach, kGap, kGap, kGap, kGap};
    const double dx = static_cast<double>(x) - s.startX;
    const double dy = static_cast<double>(y) - s.startY;
    const double l = s.h + kWallReach;
    switch (s.type) {
        case SOLID_BOX:
            PushBoxX(s, box, x, y);
            PushBoxY(s, box, x, y);
            break;
        case SOLID_TOP_BOTTOM: PushBoxY(s, box, x, y); break;
        case SOLID_LEFT_RIGHT: PushBoxX(s, box, x, y); break;
        // Types 2, 3 and 5 test the wall once and take both signs from
        // before the first correction; type 4 tests it once per axis.
        case SOLID_DIAGONAL_UPPER_LEFT:
            if (Crosses(s, x, y, s.ex - l, s.ey + l, s.ex + l, s.ey - l)) {
                if (dx > 0) y = static_cast<float>(s.ey - (x - s.ex) - kWallGap);
                if (dy > 0) x = static_cast<float>(s.ex - (y - s.ey) - kWallGap);
            }
            break;
        case SOLID_DIAGONAL_UPPER_RIGHT:
            if (Crosses(s, x, y, s.ex + l, s.ey + l, s.ex - l, s.ey - l)) {
                if (dx < 0) y = static_cast<float>(s.ey + (x - s.ex) - kWallGap);
                if (dy > 0) x = static_cast<float>(s.ex + (y - s.ey) + kWallGap);
            }
            break;
        case SOLID_DIAGONAL_LOWER_LEFT:
            if (dx > 0 && Crosses(s, x, y, s.ex - l, s.ey - l, s.ex + l, s.ey + l)) {
                y = static_cast<float>(s.ey + (x - s.ex) + kWallGap);
            }
            if (static_cast<double>(y) - s.startY < 0 && Crosses(s, x, y, s.ex - l, s.ey - l, s.ex + l, s.ey + l)) {
                x = static_cast<float>(s.ex + (y - s.ey) - kWallGap);
            }
            break;
        case SOLID_DIAGONAL_LOWER_RIGHT:
            if (Crosses(s, x, y, s.ex - l, s.ey + l, s.ex + l, s.ey - l)) {
                if (dx < 0) y = static_cast<float>(s.ey - (x - s.ex) + kWallGap);
                if (dy < 0) x = static_cast<float>(s.ex - (y - s.ey) + kWallGap);
            }
            break;
        default: break;
    }
}

// An enemy: edges reach 0.1 beyond the corners, boxes push exactly onto the
// edge, walls 0.01 off the line; every wall is tested once per axis with
// the position after the first correction.
void PushEnemyOutOf(const Solid& s, float& x, float& y)
{
    constexpr float kReach = 0.1f;
    constexpr float kWallGap = 0.01f;
    const BoxRule box = {kReach, 0, 0, 0, 0};
    // KEPT: unlike the box, the left-right solid lands a push to the left
    // 0.1 off its edge (a push to the right lands on the edge).
    const BoxRule sides = {kReach, kReach, 0, 0, 0};
    const double l = s.h + kReach;
    auto movedX = [&] { return static_cast<double>(x) - s.startX; };
    auto movedY = [&] { return static_cast<double>(y) - s.startY; };
    switch (s.type) {
        case SOLID_BOX:
            PushBoxX(s, box, x, y);
            PushBoxY(s, box, x, y);
            break;
        case SOLID_TOP_BOTTOM: PushBoxY(s, box, x, y); break;
        case SOLID_LEFT_RIGHT: PushBoxX(s, sides, x, y); break;
        case SOLID_DIAGONAL_UPPER_LEFT:
            if (movedX() > 0 && Crosses(s, x, y, s.ex - l, s.ey + l, s.ex + l, s.ey - l)) {
                y = static_cast<float>(s.ey - (x - s.ex) - kWallGap);
            }
            if (movedY() > 0 && Crosses(s, x, y, s.ex - l, s.ey + l, s.ex + l, s.ey - l)) {
                x = static_cast<float>(s.ex - (y - s.ey) - kWallGap);
            }
            break;
        case SOLID_DIAGONAL_UPPER_RIGHT:
            if (movedX() < 0 && Crosses(s, x, y, s.ex + l, s.ey + l, s.ex - l, s.ey - l)) {
                y = static_cast<float>(s.ey + (x - s.ex) - kWallGap);
            }
            if (movedY() > 0 && Crosses(s, x, y, s.ex + l, s.ey + l, s.ex - l, s.ey - l)) {
                x = static_cast<float>(s.ex + (y - s.ey) + kWallGap);
            }
            break;
        case SOLID_DIAGONAL_LOWER_LEFT:
            if (movedX() > 0 && Crosses(s, x, y, s.ex - l, s.ey - l, s.ex + l, s.ey + l)) {
                y = static_cast<float>(s.ey + (x - s.ex) + kWallGap);
            }
            if (movedY() < 0 && Crosses(s, x, y, s.ex - l, s.ey - l, s.ex + l, s.ey + l)) {
                x = static_cast<float>(s.ex + (y - s.ey) - kWallGap);
            }
            break;
        case SOLID_DIAGONAL_LOWER_RIGHT:
            if (movedX() < 0 && Crosses(s, x, y, s.ex - l, s.ey + l, s.ex + l, s.ey - l)) {
                y = static_cast<float>(s.ey - (x - s.ex) + kWallGap);
            }
            if (movedY() < 0 && Crosses(s, x, y, s.ex - l, s.ey + l, s.ex + l, s.ey - l)) {
                x = static_cast<float>(s.ex - (y - s.ey) + kWallGap);
            }
            break;
        default: break;
    }
}

// Pushes the thing at (x, y), which started its movement at (prevX, prevY),
// out of every solid in slot order by its own rule.
void PushOutOfEverySolid(float prevX, float prevY, float& x, float& y, void (*push)(const Solid&, float&, float&))
{
    for (int32_t i = 0; i < ENEMY_COUNT; ++i) {
        Solid solid;
        if (!GetSolid(Enemies[i], prevX, prevY, solid)) continue;
        float pushedX = x;
        float pushedY = y;
        push(solid, pushedX, pushedY);
        // A push from a solid near the ends of the float range can land past
        // them; such a push is dropped.
        if (std::isfinite(pushedX) && std::isfinite(pushedY)) {
            x = pushedX;
            y = pushedY;
        }
    }
}

}  // namespace

void PushPlayerOutOfSolids()
{
    PushOutOfEverySolid(PlayerState.prevX, PlayerState.prevY, PlayerState.x, PlayerState.y, PushPlayerOutOf);
}

void PushEnemyOutOfSolids(int32_t slot)
{
    if (slot < 0 || slot >= ENEMY_COUNT) return;
    EnemySlot& pushed = Enemies[slot];
    PushOutOfEverySolid(pushed.prevX, pushed.prevY, pushed.x, pushed.y, PushEnemyOutOf);
}
