// The stage-4 mid-boss formation: a spinning core in actor slot 4 with
// three satellites in slots 1 to 3 that circle it. The shielded core
// (ACTOR_MIDBOSS_CORE) cannot be hit and spins faster with every satellite
// lost; the stage script turns it into the exposed core
// (ACTOR_MIDBOSS_CORE_EXPOSED) once all three are gone. Two part patterns
// use the same actors for a formation that flies across the field.
//
// None of the three has an action list or a random draw. The core's shots
// and the satellites' heavy shots carry the slot number itself as their
// owner (an enemy-side code); the exposed core's carry 1000 + slot.
#pragma once

#include <cstdint>

// The slots of the formation.
constexpr int32_t MIDBOSS_CORE_SLOT = 4;
constexpr int32_t MIDBOSS_FIRST_SATELLITE = 1;
constexpr int32_t MIDBOSS_LAST_SATELLITE = 3;

// The core's codes: four legs in a cycle 1, 2, 3, 4, 1 ... (both forms),
// and the fly-through of the part patterns (shielded form only).
enum MidbossAction : int32_t {
    MIDBOSS_LEG_RIGHT = 1,   // to (600, 240)
    MIDBOSS_LEG_TOP = 2,     // to (320, 40)
    MIDBOSS_LEG_LEFT = 3,    // to (40, 240)
    MIDBOSS_LEG_BOTTOM = 4,  // to (320, 440)
    MIDBOSS_FLY_THROUGH = 10,
};

// One call per play frame each; any other code does nothing.
void UpdateMidbossCore(int32_t slot);
void UpdateMidbossCoreExposed(int32_t slot);
// Places satellite `slot` around slot 4 as slot 4 stood after the previous
// frame (the update pass reaches slots 1 to 3 first), whatever slot 4
// holds, and fires outward every third call.
void UpdateMidbossSatellite(int32_t slot);

// Drawn turned by facing from the enemy sheet.
void DrawMidbossCore(int32_t slot);
void DrawMidbossCoreExposed(int32_t slot);
void DrawMidbossSatellite(int32_t slot);
