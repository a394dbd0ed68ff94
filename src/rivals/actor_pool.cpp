// The actor pool: the type tables, the update pass, the draw passes and
// the defeat effects.
#include "rivals/actor_pool.h"

#include <array>

#include "kit/kit.h"
#include "rivals/companion.h"
#include "rivals/stage1_rival.h"
#include "rivals/stage2_rival.h"
#include "rivals/stage3_rival.h"
#include "rivals/stage4_midboss.h"
#include "rivals/stage4_rival.h"
#include "rivals/stage5_rival.h"
#include "rivals/stage6_rival.h"
#include "rivals/stage7_rival.h"
#include "rivals/stage7_rival_lists.h"
#include "shell/id_table.h"
#include "shell/sound.h"
#include "stage/effects.h"

ActorSlot Actors[ACTOR_COUNT];

namespace {

using ActorRoutineRow = IdRow<ActorRoutine>;

// The types without a routine of their own (yet, or at all) run this.
void DoNothing(int32_t) {}

// One row per type in use. Type values without a row (7, 8, 50, 100 ...)
// and values outside 0 .. ACTOR_TYPE_LIMIT - 1 are neither updated nor
// drawn.
constexpr std::array ActorUpdateRows{
    ActorRoutineRow{ACTOR_VEM, UpdateVem},
    ActorRoutineRow{ACTOR_TAMO, UpdateTamo},
    ActorRoutineRow{ACTOR_LISENT, UpdateLisent},
    ActorRoutineRow{ACTOR_RUSAMI, UpdateRusami},
    ActorRoutineRow{ACTOR_RUSAMI_PARTNER, UpdateRusamiPartner},
    ActorRoutineRow{ACTOR_PEL, UpdatePel},
    ActorRoutineRow{ACTOR_VEM_LASER_LINE, UpdateVemLaserLine},
    ActorRoutineRow{ACTOR_LISENT_ORBITER, UpdateLisentOrbiter},
    ActorRoutineRow{ACTOR_TILIA, UpdateTilia},
    ActorRoutineRow{ACTOR_TILIA_INTRO, UpdateTiliaIntro},
    ActorRoutineRow{ACTOR_TILIA_ALLY, UpdateTiliaAlly},
    ActorRoutineRow{ACTOR_TILIA_CLASH, UpdateTiliaClash},
    ActorRoutineRow{ACTOR_NERIKA_CLASH, UpdateNerikaClash},
    ActorRoutineRow{ACTOR_HARVO_OPENING, UpdateHarvoOpening},
    ActorRoutineRow{ACTOR_HARVO_CORE, UpdateHarvoCore},
    ActorRoutineRow{ACTOR_HARVO_BODY, UpdateHarvoBody},
    ActorRoutineRow{ACTOR_HARVO_ANCHOR, UpdateHarvoAnchor},
    ActorRoutineRow{ACTOR_HARVO_CANNON_A, UpdateHarvoCannonA},
    ActorRoutineRow{ACTOR_HARVO_CANNON_B, UpdateHarvoCannonB},
    ActorRoutineRow{ACTOR_HARVO_DRONE_A, UpdateHarvoDroneA},
    ActorRoutineRow{ACTOR_HARVO_DRONE_B, UpdateHarvoDroneB},
    ActorRoutineRow{ACTOR_MIDBOSS_CORE, UpdateMidbossCore},
    ActorRoutineRow{ACTOR_MIDBOSS_CORE_EXPOSED, UpdateMidbossCoreExposed},
    ActorRoutineRow{ACTOR_MIDBOSS_SATELLITE, UpdateMidbossSatellite},
    ActorRoutineRow{ACTOR_VEM_CLONE, UpdateVemClone},
    ActorRoutineRow{ACTOR_HARVO_ARM, UpdateHarvoArm},
};

// The orbiter, harvo's opening and harvo's core draw nothing of their own.
constexpr std::array ActorDrawRows{
    ActorRoutineRow{ACTOR_VEM, DrawVem},
    ActorRoutineRow{ACTOR_TAMO, DrawTamo},
    ActorRoutineRow{ACTOR_LISENT, DrawLisent},
    ActorRoutineRow{ACTOR_RUSAMI, DrawRusami},
    ActorRoutineRow{ACTOR_RUSAMI_PARTNER, DrawRusamiPartner},
    ActorRoutineRow{ACTOR_PEL, DrawPel},
    ActorRoutineRow{ACTOR_VEM_LASER_LINE, DrawVemLaserLine},
    ActorRoutineRow{ACTOR_LISENT_ORBITER, DoNothing},
    ActorRoutineRow{ACTOR_TILIA, DrawTilia},
    ActorRoutineRow{ACTOR_TILIA_INTRO, DrawTiliaIntro},
    ActorRoutineRow{ACTOR_TILIA_ALLY, DrawTiliaAlly},
    ActorRoutineRow{ACTOR_TILIA_CLASH, DrawTiliaClash},
    ActorRoutineRow{ACTOR_NERIKA_CLASH, DrawNerikaClash},
    ActorRoutineRow{ACTOR_HARVO_OPENING, DoNothing},
    ActorRoutineRow{ACTOR_HARVO_CORE, DoNothing},
    ActorRoutineRow{ACTOR_HARVO_BODY, DrawHarvoBody},
    ActorRoutineRow{ACTOR_HARVO_ANCHOR, DrawHarvoAnchor},
    ActorRoutineRow{ACTOR_HARVO_CANNON_A, DrawHarvoCannonA},
    ActorRoutineRow{ACTOR_HARVO_CANNON_B, DrawHarvoCannonB},
    ActorRoutineRow{ACTOR_HARVO_DRONE_A, DrawHarvoDroneA},
    ActorRoutineRow{ACTOR_HARVO_DRONE_B, DrawHarvoDroneB},
    ActorRoutineRow{ACTOR_MIDBOSS_CORE, DrawMidbossCore},
    ActorRoutineRow{ACTOR_MIDBOSS_CORE_EXPOSED, DrawMidbossCoreExposed},
    ActorRoutineRow{ACTOR_MIDBOSS_SATELLITE, DrawMidbossSatellite},
    ActorRoutineRow{ACTOR_VEM_CLONE, DrawVemClone},
    ActorRoutineRow{ACTOR_HARVO_ARM, DrawHarvoArm},
};

// A duplicate or out-of-range type fails the build.
constexpr auto ActorUpdateTable = BuildIdTable<ACTOR_TYPE_LIMIT>(ActorUpdateRows);
constexpr auto ActorDrawTable = BuildIdTable<ACTOR_TYPE_LIMIT>(ActorDrawRows);

void RunActorRoutine(const ActorRoutineTable& table, int32_t slot)
{
    ActorRoutine routine = FindIdRoutine(table, Actors[slot].type);
    if (routine != nullptr) routine(slot);
}

// --- Defeat effects -------------------------------------------------

constexpr int32_t NONE = -1;
constexpr int32_t MAX_BLASTS = 5;

// Explosions of +-radius at the ages in order: each draws dy, then dx,
// then spawns the small explosion at (x + dx, y + dy) with that age.
struct BlastSet {
    float radius = 0;
    int32_t count = 0;
    int32_t ages[MAX_BLASTS] = {};
};

// What a type's defeat does, in this order: the turned effect (at the
// actor's facing), the effect, the explosions around the actor, the sound,
// the re-coded slots (actionFrame 0 and the new action), and the cleared
// slots (active 0, then the effect or the explosions at that slot's own
// position). The ranges act on every slot in them, live or not.
struct ActorDefeatDef {
    int32_t turnedEffect = NONE;
    int32_t effect = NONE;
    BlastSet blasts{};
    int32_t sound = NONE;
    int32_t recodeFirst = NONE;  // NONE: no slot is re-coded
    int32_t recodeLast = NONE;
    int32_t recodeAction = 0;
    int32_t clearFirst = NONE;  // NONE: no slot is cleared
    int32_t clearLast = NONE;
    int32_t clearedEffect = NONE;
    BlastSet clearedBlasts{};
};

constexpr ActorDefeatDef VemDefeat{.effect = 301};
constexpr ActorDefeatDef TamoDefeat{.effect = 201};
// Her orbiters and every other sub-actor go without an effect.
constexpr ActorDefeatDef LisentDefeat{.effect = 350, .clearFirst = 1, .clearLast = 29};
// An explosion at each partner's slot, gone or not.
constexpr ActorDefeatDef RusamiDefeat{
    .effect = 251, .clearFirst = 1, .clearLast = 7, .clearedEffect = EFFECT_EXPLOSION};
constexpr ActorDefeatDef PelDefeat{.effect = 153};
constexpr ActorDefeatDef HarvoOpeningDefeat{.effect = 19, .sound = SE_DON06};
// The core's fall starts the dying sequence of the body, the anchor and
// the cannons (slots 1 to 4) and blows up every slot above them, with
// delays.
constexpr ActorDefeatDef HarvoCoreDefeat{.effect = 19,
                                         .sound = SE_DON06,
                                         .recodeFirst = 1,
                                         .recodeLast = 4,
                                         .recodeAction = ACTION_ENTRY_SPECIAL,
                                         .clearFirst = 5,
                                         .clearLast = 29,
                                         .clearedBlasts = {50, 5, {0, -4, -8, -12, -16}}};
// KEPT: the drones' and the satellites' explosions start at the positive
// ages 5, 10 (and 15) rather than being delayed by them: all of them show
// from the same frame, the later ones part-way through their animation.
constexpr ActorDefeatDef DroneDefeat{.blasts = {40, 3, {0, 5, 10}}, .sound = SE_BOM06};
constexpr ActorDefeatDef ExposedCoreDefeat{.turnedEffect = 41, .effect = 19, .sound = SE_DON06};
constexpr ActorDefeatDef SatelliteDefeat{.blasts = {40, 4, {0, 5, 10, 15}}, .sound = SE_BOM06};

using DefeatRow = IdRow<const ActorDefeatDef*>;

// Every other type has no defeat effects.
constexpr std::array ActorDefeatRows{
    DefeatRow{ACTOR_VEM, &VemDefeat},
    DefeatRow{ACTOR_TAMO, &TamoDefeat},
    DefeatRow{ACTOR_LISENT, &LisentDefeat},
    DefeatRow{ACTOR_RUSAMI, &RusamiDefeat},
    DefeatRow{ACTOR_PEL, &PelDefeat},
    DefeatRow{ACTOR_HARVO_OPENING, &HarvoOpeningDefeat},
    DefeatRow{ACTOR_HARVO_CORE, &HarvoCoreDefeat},
    DefeatRow{ACTOR_HARVO_DRONE_A, &DroneDefeat},
    DefeatRow{ACTOR_HARVO_DRONE_B, &DroneDefeat},
    DefeatRow{ACTOR_MIDBOSS_CORE_EXPOSED, &ExposedCoreDefeat},
    DefeatRow{ACTOR_MIDBOSS_SATELLITE, &SatelliteDefeat},
};

constexpr auto ActorDefeatTable = BuildIdTable<ACTOR_TYPE_LIMIT>(ActorDefeatRows);

void SpawnBlasts(const BlastSet& blasts, float x, float y)
{
    for (int32_t i = 0; i < blasts.count; ++i) {
        const float dy = RandomFloat(-blasts.radius, blasts.radius);
        const float dx = RandomFloat(-blasts.radius, blasts.radius);
        SpawnEffect(EFFECT_EXPLOSION, x + dx, y + dy, 0, blasts.ages[i]);
    }
}

}  // namespace

void ResetActors()
{
    for (ActorSlot& actor : Actors) actor = ActorSlot{};
}

ActorRoutine FindActorUpdate(int64_t type)
{
    return FindIdRoutine(ActorUpdateTable, type);
}

ActorRoutine FindActorDraw(int64_t type)
{
    return FindIdRoutine(ActorDrawTable, type);
}

void UpdateActors()
{
    UpdateActorsIn(ActorUpdateTable);
}

// active is read anew for every slot: a routine may fill or free any slot,
// itself included, and the rest of the walk sees it at once.
void UpdateActorsIn(const ActorRoutineTable& routines)
{
    for (int32_t slot = 0; slot < ACTOR_COUNT; ++slot) {
        if (Actors[slot].active != 1) continue;
        if (slot == 0) StepRivalGauge(Actors[0]);
        RunActorRoutine(routines, slot);
    }
}

// Compared in 64 bits: hpBar - 5 must not wrap below the i32 range.
void StepRivalGauge(ActorSlot& actor)
{
    if (static_cast<int64_t>(actor.hpBar) - 5 > actor.hp) {
        actor.hpBar -= 5;
    } else if (actor.hpBar > actor.hp) {
        actor.hpBar -= 1;
    }
}

void DrawActor(int32_t slot)
{
    if (slot < 0 || slot >= ACTOR_COUNT) return;
    RunActorRoutine(ActorDrawTable, slot);
}

void DrawActorsUnderEnemies()
{
    DrawActorsUnderEnemiesIn(ActorDrawTable);
}

void DrawActorsOverEnemies()
{
    DrawActorsOverEnemiesIn(ActorDrawTable);
}

void DrawActorRedraw()
{
    DrawActorRedrawIn(ActorDrawTable);
}

void DrawActorsUnderEnemiesIn(const ActorRoutineTable& routines)
{
    RandomLockScope noDraws;
    for (int32_t slot = 0; slot < ACTOR_COUNT; ++slot) {
        if (Actors[slot].active != 0 && Actors[slot].type >= 100) RunActorRoutine(routines, slot);
    }
}

void DrawActorsOverEnemiesIn(const ActorRoutineTable& routines)
{
    RandomLockScope noDraws;
    for (int32_t slot = 0; slot < ACTOR_COUNT; ++slot) {
        if (Actors[slot].active != 0 && Actors[slot].type < 100) RunActorRoutine(routines, slot);
    }
}

void DrawActorRedrawIn(const ActorRoutineTable& routines)
{
    RandomLockScope noDraws;
    const ActorSlot& cannon = Actors[3];
    if (cannon.active != 0 && cannon.type == ACTOR_HARVO_CANNON_A && cannon.action == 3) {
        RunActorRoutine(routines, 3);
    }
}

void SpawnActorDefeatEffects(int32_t slot)
{
    if (slot < 0 || slot >= ACTOR_COUNT) return;
    const ActorSlot& actor = Actors[slot];
    const ActorDefeatDef* defeat = FindIdRoutine(ActorDefeatTable, actor.type);
    if (defeat == nullptr) return;
    // Read before the ranges below change any slot (slot 0 is never in
    // them, but the reads stay first all the same).
    const float x = actor.x;
    const float y = actor.y;
    const float facing = actor.facing;
    if (defeat->turnedEffect != NONE) SpawnEffect(defeat->turnedEffect, x, y, facing, 0);
    if (defeat->effect != NONE) SpawnEffect(defeat->effect, x, y, 0, 0);
    SpawnBlasts(defeat->blasts, x, y);
    if (defeat->sound != NONE) PlaySE(defeat->sound);
    if (defeat->recodeFirst != NONE) {
        for (int32_t i = defeat->recodeFirst; i <= defeat->recodeLast; ++i) {
            Actors[i].actionFrame = 0;
            Actors[i].action = defeat->recodeAction;
        }
    }
    if (defeat->clearFirst != NONE) {
        for (int32_t i = defeat->clearFirst; i <= defeat->clearLast; ++i) {
            ActorSlot& cleared = Actors[i];
            cleared.active = 0;
            if (defeat->clearedEffect != NONE) SpawnEffect(defeat->clearedEffect, cleared.x, cleared.y, 0, 0);
            SpawnBlasts(defeat->clearedBlasts, cleared.x, cleared.y);
        }
    }
}
