// The stage-6 rival, harvo, in two forms.
//
// First form (stage6_rival.cpp): the controller ACTOR_HARVO_OPENING in
// slot 0, which draws nothing (its picture is a stage enemy of template 22
// that its entry makes), fires missiles from the right edge and calls out
// the arm ACTOR_HARVO_ARM (slot 1, an offset from slot 0, drawn under the
// enemies) and the drones ACTOR_HARVO_DRONE_A (slots 2 to 6).
//
// Second form (stage6_rival_form2.cpp): the body ACTOR_HARVO_BODY in slot 2
// runs the list; at the end of its entry it assembles the core
// ACTOR_HARVO_CORE (slot 0, the one target that counts), the anchor
// ACTOR_HARVO_ANCHOR (slot 1, the frame everything hangs from) and the
// side cannons ACTOR_HARVO_CANNON_A and _B (slots 3 and 4), and it launches
// the drones ACTOR_HARVO_DRONE_B (slots 5 and up).
#pragma once

#include <cstdint>

#include "rivals/actor_pool.h"

// The opening form's codes.
enum HarvoOpeningAction : int32_t {
    HARVO_OPENING_WAIT = 1,
    HARVO_OPENING_ARM = 2,       // the arm in slot 1 at t = 50
    HARVO_OPENING_MISSILES = 3,  // missiles from x 700
    HARVO_OPENING_DRONES = 4,    // 5 on EASY, 6 on HARD
};

// The body's codes.
enum HarvoBodyAction : int32_t {
    HARVO_BODY_DRIFT = 1,
    HARVO_BODY_CANNON = 2,  // 22 EASY, 42 HARD
    HARVO_BODY_RING = 3,    // 23 EASY, 43 HARD
    HARVO_BODY_DRONES = 4,  // 5 EASY, 6 HARD
};

// The sub-actors' codes (the dying sequence and the leaving are
// ACTION_ENTRY_SPECIAL and ACTION_FLY_IN).
enum HarvoPartAction : int32_t {
    HARVO_ARM_DRIFT = 1,
    HARVO_ARM_STRAIGHT_BEAM = 2,
    HARVO_ARM_SWEEPING_BEAM = 3,
    HARVO_DRONE_CRAWL = 2,  // drone B: its spin
    HARVO_DRONE_FLY_OFF = 3,
    HARVO_PART_DRIFT = 1,  // anchor and cannons
    HARVO_CANNON_LUNGE = 3,
};

// The slots of the two forms.
constexpr int32_t HARVO_ARM_SLOT = 1;
constexpr int32_t HARVO_FIRST_DRONE_SLOT = 2;
constexpr int32_t HARVO_CORE_SLOT = 0;
constexpr int32_t HARVO_ANCHOR_SLOT = 1;
constexpr int32_t HARVO_BODY_SLOT = 2;
constexpr int32_t HARVO_CANNON_A_SLOT = 3;
constexpr int32_t HARVO_CANNON_B_SLOT = 4;
constexpr int32_t HARVO_FIRST_DRONE_B_SLOT = 5;

// The bit of StageEventFlags that the body's entry sets once the second
// form is assembled.
constexpr int32_t HARVO_ASSEMBLED_FLAG = 0x08;

void SetActionListHarvoOpening(ActorSlot* slot);
void UpdateHarvoOpening(int32_t slot);
void UpdateHarvoArm(int32_t slot);
void DrawHarvoArm(int32_t slot);
void UpdateHarvoDroneA(int32_t slot);
void DrawHarvoDroneA(int32_t slot);

void SetActionListHarvoBody(ActorSlot* slot);
void UpdateHarvoBody(int32_t slot);
void DrawHarvoBody(int32_t slot);
void UpdateHarvoCore(int32_t slot);
void UpdateHarvoAnchor(int32_t slot);
void DrawHarvoAnchor(int32_t slot);
void UpdateHarvoCannonA(int32_t slot);
void DrawHarvoCannonA(int32_t slot);
void UpdateHarvoCannonB(int32_t slot);
void DrawHarvoCannonB(int32_t slot);
void UpdateHarvoDroneB(int32_t slot);
void DrawHarvoDroneB(int32_t slot);
