// Popups, the phase timer, cut-ins and screen flashes.
#include "stage/screen_effects.h"

#include <cmath>

#include "kit/kit.h"
#include "shell/fade.h"
#include "shell/geometry.h"
#include "stage/game_state.h"

// Runs timed screen effects on one life cycle: an entry starts active with age 0, its update adds
// one to the age each frame and clears active once the last age is passed, and the drawing turns
// the age into size, shift and alpha. The active field is the link between the steps, since a
// start in the popup and flash pools looks for a 0 there, while a cut-in has a fixed slot and
// restarts in place. The phase timer is only aged and reset here. Drawing changes no pool, so a
// frozen frame can be drawn repeatedly.
PopupSlot Popups[POPUP_COUNT];
PhaseTimerData PhaseTimer;
CutInSlot CutIns[CUT_IN_COUNT];
FlashSlot Flashes[FLASH_COUNT];

namespace {

constexpr uint32_t WhiteWithAlpha(int32_t alpha)
{
    // alpha must lie in 0..255; 128 gives 0x80FFFFFF. The cast comes before the shift because 128
    // and above would reach the sign bit of an int32_t.
    return static_cast<uint32_t>(alpha) << 24 | 0xFFFFFFu;
}

// The updates add first and compare afterwards, so a popup lives through ages 0 to 30 and its 31st
// update frees the slot. The three limits below work the same way.
constexpr int POPUP_LAST_AGE = 30;
constexpr int CUT_IN_LAST_AGE = 50;
constexpr int FLASH_LAST_AGE = 100;
constexpr int PHASE_TIMER_LAST_AGE = 260;

constexpr float HALF_PI_F = 1.57079637f;

// Veil strength of one flash, 0..100 (of 255).
int32_t FlashStrength(int32_t age)
{
    // The ramps meet the plateau without a jump: age 19 gives 95, ages 20 to 80 give 100, age 81
    // gives 95 and age 100 gives 0.
    if (age < 20) return 5 * age;
    if (age <= 80) return 100;
    return (100 - age) * 5;
}

}  // namespace

void ResetPopups()
{
    // A zeroed slot has kind 0, for which DrawPopup has no picture.
    for (PopupSlot& popup : Popups) popup = PopupSlot{};
}

void ResetFlashes()
{
    for (FlashSlot& flash : Flashes) flash = FlashSlot{};
}

void ResetCutIns()
{
    for (CutInSlot& cutIn : CutIns) cutIn = CutInSlot{};
}

void ResetPhaseTimer()
{
    PhaseTimer = PhaseTimerData{};
}

void SpawnPopup(int32_t kind, int16_t value, float x, float y)
{
    for (PopupSlot& popup : Popups) {
        if (popup.active != 0) continue;
        // Sets only these fields.
        popup.active = 1;
        popup.kind = kind;
        popup.value = value;
        popup.age = 0;
        popup.x = x;
        popup.y = y;
        return;
    }
}

void UpdatePopups()
{
    for (PopupSlot& popup : Popups) {
        if (popup.active != 1) continue;
        popup.age += 1;
        if (popup.age > POPUP_LAST_AGE) popup.active = 0;
    }
}

// A 120 x 30 label of the player sheet that stretches flat from age 10 and
// fades out by age 30.
void DrawPopup(int32_t slot)
{
    // Only the range is checked, not active, so choosing the slots that are showing is up to the
    // caller.
    if (slot < 0 || slot >= POPUP_COUNT) return;
    const PopupSlot& popup = Popups[slot];
    KitRect source;
    switch (popup.kind) {
        case POPUP_HIT: source = KitRect{250, 300, 369, 329}; break;
        case POPUP_RING: source = KitRect{250, 330, 369, 359}; break;
        default: return;  // no picture for other kinds
    }
    int32_t w = 60;
    int32_t h = 15;
    if (popup.age >= 10) {
        double a = (popup.age - 10) * static_cast<double>(0.05f);
        // At age 20, a is 0.5, so w is 60 + 15 = 75 and h is 15 - 7 = 8. At age 30 they end at 90
        // and 0.
        w = 60 - static_cast<int32_t>(-30 * a);
        h = 15 - static_cast<int32_t>(15 * a);
    }
    int32_t cx = static_cast<int32_t>(popup.x);
    int32_t cy = static_cast<int32_t>(popup.y);
    // Age 15 gives 127. At age 30 the product lands just above 1, and truncation toward zero turns
    // the tiny negative result into 0.
    int32_t alpha = static_cast<int32_t>((1 - popup.age * static_cast<double>(0.033333335f)) * 255);
    Draw(GameState.GameStateTextures.playerSheet, KitRect{cx - w, cy - h, cx + w, cy + h}, 0, source,
         WhiteWithAlpha(alpha), KIT_BLEND_ADD);
}

void UpdatePhaseTimer()
{
    if (PhaseTimer.active == 0) return;
    if (PhaseTimer.type != 0 && PhaseTimer.type != 1) return;
    PhaseTimer.age += 1;
    if (PhaseTimer.age > PHASE_TIMER_LAST_AGE) PhaseTimer.active = 0;
}

void StartCutIn(int32_t slot, float x, float y, float angle)
{
    if (slot == CUT_IN_RIVAL) {
        CutInSlot& cutIn = CutIns[CUT_IN_RIVAL];
        cutIn.active = 1;
        cutIn.age = 0;
        cutIn.x = x;
        cutIn.y = y;
        cutIn.angle = angle;
    } else if (slot == CUT_IN_HEROINE) {
        CutInSlot& cutIn = CutIns[CUT_IN_HEROINE];
        cutIn.active = 1;
        cutIn.age = 0;
        cutIn.x = x;
        cutIn.y = 280;
        // The angle only picks a side: 3.0 becomes pi and 1.0 becomes 0. It is not wrapped first,
        // so it has to arrive within -pi to pi.
        cutIn.angle = std::fabs(angle) > HALF_PI_F ? PI_F : 0.0f;
    }
}

void UpdateCutIns()
{
    for (CutInSlot& cutIn : CutIns) {
        if (cutIn.active != 1) continue;
        cutIn.age += 1;
        if (cutIn.age > CUT_IN_LAST_AGE) cutIn.active = 0;
    }
}

// A half-transparent 512 x 512 portrait that slides 5 px a frame along its
// angle, fades in over 10 frames and grows while it fades out from age 30.
void DrawCutIns()
{
    for (int32_t slot = 0; slot < CUT_IN_COUNT; ++slot) {
        const CutInSlot& cutIn = CutIns[slot];
        if (cutIn.active != 1) continue;
        int32_t age = cutIn.age;

        int32_t alpha = 128;
        if (age < 10) {
            alpha = static_cast<int32_t>(age * static_cast<double>(0.1f) * 128);
        } else if (age > 30) {
            alpha = 128 - static_cast<int32_t>((age - 30) * static_cast<double>(0.05f) * 128);
        }

        // Half the side length. The growth starts from the size held at age 30 (12 * 30 - 80 = 280
        // for the rival) and ends at 520 for the rival and 456 for the heroine.
        int32_t s;
        if (slot == CUT_IN_HEROINE) {
            s = age <= 30 ? 256 : 10 * age - 44;
        } else if (age < 10) {
            s = 256;
        } else {
            s = age <= 30 ? 280 : 12 * age - 80;
        }

        // Both shifts are zero at age 20, when the portrait is on its resting centre. The
        // heroine's runs from -100 to 150 and the rival's from 100 to -150, so with equal angles
        // they move in opposite directions.
        float offset[2] = {static_cast<float>(slot == CUT_IN_HEROINE ? 5 * age - 100 : 100 - 5 * age), 0.0f};
        RotateVector(offset, cutIn.angle);
        KitRect dst{static_cast<int32_t>(static_cast<double>(cutIn.x) - s + offset[0]),
                    static_cast<int32_t>(static_cast<double>(cutIn.y) - s + offset[1]),
                    static_cast<int32_t>(static_cast<double>(cutIn.x) + s + offset[0]),
                    static_cast<int32_t>(static_cast<double>(cutIn.y) + s + offset[1])};

        KitRect source{0, 0, 511, 511};
        // Swapping the left and right source edges mirrors the heroine when she slides left.
        if (slot == CUT_IN_HEROINE && std::fabs(cutIn.angle) >= HALF_PI_F) source = KitRect{511, 0, 0, 511};
        KitTexture texture =
            slot == CUT_IN_HEROINE ? GameState.GameStateTextures.heroineCutIn : GameState.GameStateTextures.rivalCutIn;
        Draw(texture, dst, 0, source, WhiteWithAlpha(alpha), KIT_BLEND_ALPHA);
    }
}

void StartFlash()
{
    for (FlashSlot& flash : Flashes) {
        if (flash.active != 0) continue;
        flash.active = 1;
        flash.age = 0;
        return;
    }
}

void UpdateFlashes()
{
    for (FlashSlot& flash : Flashes) {
        if (flash.active != 1) continue;
        flash.age += 1;
        if (flash.age > FLASH_LAST_AGE) flash.active = 0;
    }
}

void DrawFlash()
{
    int32_t strength = 0;
    for (const FlashSlot& flash : Flashes) {
        if (flash.active != 1) continue;
        int32_t s = FlashStrength(flash.age);
        // The maximum keeps overlapping flashes from adding up beyond 100.
        if (s > strength) strength = s;
    }
    // A flash of age 0 has strength 0, so it stays invisible until its first update.
    if (strength == 0) return;
    DrawRotate(FadeState.texture, KitRect{0, 0, 640, 480}, 0, KitRect{0, 0, 29, 29}, 0, WhiteWithAlpha(strength),
               KIT_BLEND_ALPHA);
}
