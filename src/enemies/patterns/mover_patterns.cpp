// Mover patterns of ids 70 to 126. Each moves or turns its object once per
// call, so a body with the pattern on two parts moves twice as far.
#include "enemies/patterns/mover_patterns.h"

#include <cmath>

#include "enemies/patterns/pattern_emitter.h"
#include "shell/geometry.h"

namespace {

// ---- 91, 92: drifting gunners ----------------------------------------------

// Displaced sideways to the motion on top of the normal movement, then
// every period a heavy shot from the object's displaced position.
void DriftAndFire(int32_t slot, int32_t part, float across, int32_t period)
{
    Emitter e = GetEmitter(slot, part);
    EnemySlot& self = Enemies[slot];
    float drift[2] = {0, across};
    RotateVector(drift, self.heading);
    self.x = static_cast<float>(static_cast<double>(self.x) + drift[0]);
    self.y = static_cast<float>(static_cast<double>(self.y) + drift[1]);
    if (Every(e, period)) Heavy(e, 75, self.x, self.y, e.bodyAngle);
}

// ---- 96: a spinning stream --------------------------------------------------

// Every 3 frames a heavy shot from 60 pixels ahead along the body, turned
// first by `turns` steps of 0.02, each stored on its own.
void SpinAndFire(int32_t slot, int32_t part, int32_t turns)
{
    EnemySlot& self = Enemies[slot];
    for (int32_t i = 0; i < turns; ++i) self.angle = static_cast<float>(static_cast<double>(self.angle) + 0.02);
    Emitter e = GetEmitter(slot, part);
    if (!Every(e, 3)) return;
    float ahead[2] = {60, 0};
    RotateVector(ahead, e.bodyAngle);
    Heavy(e, 74, static_cast<double>(e.x) + ahead[0], static_cast<double>(e.y) + ahead[1], e.bodyAngle);
}

// ---- 125, 126: bouncing movers ---------------------------------------------

// Turned back at the top and bottom edges while heading out, then 6 pixels
// a frame along the heading on top of the normal movement.
void Bounce(EnemySlot& self)
{
    const double up = std::sin(static_cast<double>(self.heading));
    if (self.y < 0 && up < 0) {
        self.heading = -self.heading;
    } else if (self.y > 480 && up > 0) {
        self.heading = -self.heading;
    }
    self.x = static_cast<float>(self.x + std::cos(static_cast<double>(self.heading)) * 6);
    self.y = static_cast<float>(self.y + std::sin(static_cast<double>(self.heading)) * 6);
}

}  // namespace

void Pattern91Normal(int32_t slot, int32_t part)
{
    DriftAndFire(slot, part, -3, 25);
}
void Pattern91Easy(int32_t slot, int32_t part)
{
    DriftAndFire(slot, part, -3, 30);
}
void Pattern91Hard(int32_t slot, int32_t part)
{
    DriftAndFire(slot, part, -3, 20);
}

void Pattern92(int32_t slot, int32_t part)
{
    DriftAndFire(slot, part, 3, 30);
}

void Pattern96Normal(int32_t slot, int32_t part)
{
    SpinAndFire(slot, part, 1);
}
void Pattern96Easy(int32_t slot, int32_t part)
{
    SpinAndFire(slot, part, 0);
}
void Pattern96Hard(int32_t slot, int32_t part)
{
    SpinAndFire(slot, part, 2);
}

void Pattern100(int32_t slot, int32_t part)
{
    (void)part;
    if (Enemies[slot].frame == 1) Enemies[slot].targetable = 0;
}

void Pattern101(int32_t slot, int32_t part)
{
    (void)part;
    if (Enemies[slot].frame == 1) Enemies[slot].targetable = 1;
}

// Freed, without a death, once past x -80; one that leaves to the right
// or keeps bouncing stays.
void Pattern125(int32_t slot, int32_t part)
{
    (void)part;
    EnemySlot& self = Enemies[slot];
    Bounce(self);
    if (self.x < -80) self.state = ENEMY_STATE_FREE;
}

// Drifts left as well; freed, without a death, off the field with a margin
// of 40, but never in the first 101 frames of its step.
void Pattern126(int32_t slot, int32_t part)
{
    (void)part;
    EnemySlot& self = Enemies[slot];
    Bounce(self);
    self.x = static_cast<float>(static_cast<double>(self.x) - 3);
    if (self.frame > 100 && (self.x < -40 || self.x > 680 || self.y < -40 || self.y > 520)) {
        self.state = ENEMY_STATE_FREE;
    }
}
