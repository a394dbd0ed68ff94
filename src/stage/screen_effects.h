// The stage's small screen-effect pools: label popups, the stage scripts'
// phase timer, the two portrait cut-ins and the white screen flashes. Each
// ages once in every stage frame that runs an update chain; paused, they
// stay frozen and keep being drawn.
#pragma once

#include <cstdint>

constexpr int POPUP_COUNT = 30;
constexpr int CUT_IN_COUNT = 2;
constexpr int FLASH_COUNT = 10;

enum PopupKind : int32_t {
    POPUP_HIT = 1,   // the heroine is hit, or starts a hyper
    POPUP_RING = 2,  // an enemy shot crosses a dash ring
};

struct PopupSlot {
    int32_t active;  // 1 while shown
    int32_t kind;    // PopupKind
    int32_t age;     // frames since the start
    float x;         // the label's centre
    float y;
    int16_t value;  // stored, never shown
};

// Started by the stage scripts, which write active 1, type 0 or 1 and age 0
// directly and wait until active is 0 again. Nothing draws it.
struct PhaseTimerData {
    int32_t active;
    int32_t type;  // 0 and 1 run alike; any other value never advances
    int32_t age;   // updates since the start
};

enum CutInSlotIndex : int32_t { CUT_IN_HEROINE = 0, CUT_IN_RIVAL = 1 };

struct CutInSlot {
    int32_t active;
    int32_t age;
    float x;  // resting centre
    float y;
    float angle;  // the direction the portrait slides in, radians
};

struct FlashSlot {
    int32_t active;
    int32_t age;
};

// The stage start clears the flashes, the cut-ins and the phase timer but
// never the popups, which end by their own age.
extern PopupSlot Popups[POPUP_COUNT];
extern PhaseTimerData PhaseTimer;
extern CutInSlot CutIns[CUT_IN_COUNT];
extern FlashSlot Flashes[FLASH_COUNT];

// The stage start resets the flashes, the cut-ins and the phase timer, in
// that order among its other resets; ResetPopups is for a fresh run (the
// tests), never for a stage start.
void ResetPopups();
void ResetFlashes();
void ResetCutIns();
void ResetPhaseTimer();

// Takes the first free slot; a full pool drops the popup.
void SpawnPopup(int32_t kind, int16_t value, float x, float y);
void UpdatePopups();
void DrawPopup(int32_t slot);

void UpdatePhaseTimer();

// Slot 1 takes x, y and angle as given. Slot 0 (the heroine) rests at
// y 280 and slides right (angle 0) or left (pi). Restarts a showing slot.
void StartCutIn(int32_t slot, float x, float y, float angle);
void UpdateCutIns();
void DrawCutIns();

// Takes the first free slot; an eleventh flash is dropped.
void StartFlash();
void UpdateFlashes();
// One veil for all running flashes: the strongest one counts.
void DrawFlash();
