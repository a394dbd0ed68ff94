// The beam list: the hit areas of beams and blades. It is emptied at the
// start of every unpaused stage frame and filled again by the emitters, so a
// beam lasts exactly as long as its emitter keeps registering it.
#pragma once

#include <cstdint>

#include "shell/geometry.h"

constexpr int BEAM_COUNT = 50;

struct BeamSlot {
    int32_t active;     // 1 = registered in this frame
    int32_t kind;       // beam kind
    int32_t guardable;  // 1 = the heroine's dash guards it
    float x;            // centre of the hit area and of the drawing
    float y;
    float angle;      // rotation of the hit box and the drawing, radians
    float drawAlpha;  // opacity of the kinds drawn with a variable alpha
    float drawScale;  // drawn thickness (or cell size) of the kinds using it
    int32_t owner;    // -1 heroine, -2 companion, 0 or above an enemy
    HitShape hitShape;
    int32_t damage;  // dealt on every frame of contact
};

extern BeamSlot Beams[BEAM_COUNT];

void ClearBeams();
// Registers a beam of a kind with its defaults for this frame and returns
// its slot, or -1 when the list is full. Emitters adjust the slot through
// the index only when it is not -1.
int32_t RegisterBeam(int32_t kind, float x, float y, float angle, int32_t owner);
// The beam has hit something.
void BeamImpact(int32_t slot);
