// Tilia's lists, choosers, special and drawing.
#include "rivals/stage7_rival_lists.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "kit/kit.h"
#include "rivals/action_lists.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/screen_effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"

namespace {

// The codes these routines run or pick (the remap has already replaced
// the list's 62 by 60 on EASY and 61 on HARD).
enum TiliaSpecialCode : int32_t {
    TILIA_FANS = 25,
    TILIA_VOLLEYS = 26,
    TILIA_GLIDE_TOP = 59,
    TILIA_CUT_IN_EASY = 60,
    TILIA_CUT_IN_HARD = 61,
    TILIA_CUT_IN_NORMAL = 62,
};

// Entry 29 stays 0; what follows each jump is written but never reached.
constexpr int32_t TiliaList1[] = {
    1, 1, 2, 1, 100, 1, 10, 2, 1, 100, 1, 2, 35, 1, 2, 10, 100, 1, -1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};
constexpr int32_t TiliaList2[] = {
    1, 55, 1, 2, 1, 101, 1, 71, 2, 1, 101, 2, 1, 45, 1, 55, 2, 1, 70, 101, 1, -1, 1, 1, 1, 1, 1, 1, 1,
};
constexpr int32_t TiliaList3[] = {
    1, 102, 2, 1, 82, 2, 1, 82, 2, 1, 102, 59, 62, 1, 2, 55, 1, -1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};
static_assert(std::size(TiliaList1) == 29 && std::size(TiliaList2) == 29 && std::size(TiliaList3) == 29);

constexpr int32_t LIST_2_GATE = 6000;
constexpr int32_t LIST_3_GATE = 3000;
constexpr float HIT_RADIUS = 40;

constexpr int32_t GLIDE_BOUND = 200;   // 201 frames
constexpr int32_t CUT_IN_BOUND = 551;  // 552 frames
constexpr float ARM_REACH = 350;       // the arm's centre: half of its 700 pixels
constexpr float SPARK_REACH = 50;
constexpr int32_t RING_SHOTS = 64;
// Energy-shot types (the heavy ring member is HEAVY_RIVAL7_SPARK, 442).
constexpr int32_t SHOT_TYPE_401 = 401;
constexpr int32_t SHOT_TYPE_402 = 402;
constexpr int32_t SHOT_TYPE_442 = 442;

int32_t OwnerOf(int32_t slot)
{
    return ACTOR_TARGET_BASE + slot;
}

// The cut-in special's numbers by its code.
struct CutInRow {
    int32_t arms;        // per set
    int32_t period402;   // of the random shot 402
    int32_t period401;   // of the random shot 401
    int32_t ringPeriod;  // ring frames: t mod ringPeriod = 0 ...
    bool ringAt200;      // ... from t = 200 on (else after it), below 500
    int32_t heavyEvery;  // ring member i is heavy when (i div 2) mod this = 0
};

constexpr CutInRow CutInEasy{3, 4, 4, 120, true, 16};
constexpr CutInRow CutInNormal{4, 3, 2, 80, false, 8};
constexpr CutInRow CutInHard{5, 2, 2, 80, false, 4};

const CutInRow& CutInRowOf(int32_t code)
{
    if (code == TILIA_CUT_IN_EASY) return CutInEasy;
    if (code == TILIA_CUT_IN_HARD) return CutInHard;
    return CutInNormal;
}

// The turn of `facing` in the call that began with t (from t = 50).
double FacingTurn(int32_t code, int32_t t)
{
    if (code == TILIA_CUT_IN_EASY) return 0.012;
    if (code != TILIA_CUT_IN_HARD) return 0.015;
    if (t > 300) return 0.025;
    if (t > 150) return 0.020;
    return 0.015;
}

bool IsRingFrame(const CutInRow& row, int32_t t)
{
    if (t >= 500 || t % row.ringPeriod != 0) return false;
    return row.ringAt200 ? t >= 200 : t > 200;
}

// The beam of `kind` at `reach` pixels out along `angle` from her, pointing
// along it.
int32_t RegisterOut(const ActorSlot& tilia, int32_t kind, float angle, float reach, int32_t owner)
{
    float offset[2] = {reach, 0};
    RotateVector(offset, angle);
    return RegisterBeam(kind, tilia.x + offset[0], tilia.y + offset[1], angle, owner);
}

void ClearBeamBox(int32_t beam)
{
    Beams[beam].hitShape.halfWidth = 0;
    Beams[beam].hitShape.halfHeight = 0;
}

// Arm i of a set: the set's base angle + i turns of 2 pi / n.
float ArmAngle(double base, int32_t i, int32_t n)
{
    return static_cast<float>(base + i * (2 * M_PI / n));
}

double SetABase(const ActorSlot& tilia)
{
    return tilia.facing;
}

// Set B mirrors set A.
double SetBBase(const ActorSlot& tilia)
{
    return 2 * M_PI - tilia.facing;
}

// t < 50: both sets grow, showing only.
void GrowingArms(const ActorSlot& tilia, int32_t owner, int32_t n, int32_t t)
{
    const std::pair<double, int32_t> sets[] = {{SetABase(tilia), BEAM_RIVAL7_421}, {SetBBase(tilia), BEAM_RIVAL7_422}};
    for (const auto& [base, kind] : sets) {
        for (int32_t i = 0; i < n; ++i) {
            const int32_t beam = RegisterOut(tilia, kind, ArmAngle(base, i, n), ARM_REACH, owner);
            if (beam < 0) continue;
            Beams[beam].drawScale = static_cast<float>(t * 0.02);
            ClearBeamBox(beam);
        }
    }
}

// An arm in a phase at m = 0..119: it grows over m < 20 and shrinks over
// m > 100, showing only; in between it keeps its kind's defaults.
void ScalePhaseArm(int32_t beam, int32_t m)
{
    if (m < 20) {
        Beams[beam].drawScale = static_cast<float>(m * 0.05);
        ClearBeamBox(beam);
    } else if (m > 100) {
        Beams[beam].drawScale = static_cast<float>(1 - (m - 100) * 0.05);
        ClearBeamBox(beam);
    }
}

// One set of one phase: each arm, then its spark. The spark's lift is
// drawn whether or not the spark found a slot.
void PhaseSet(const ActorSlot& tilia, int32_t owner, int32_t n, double base, int32_t armKind, int32_t sparkKind,
              int32_t m)
{
    for (int32_t i = 0; i < n; ++i) {
        const float a = ArmAngle(base, i, n);
        const int32_t arm = RegisterOut(tilia, armKind, a, ARM_REACH, owner);
        if (arm >= 0) ScalePhaseArm(arm, m);
        const int32_t spark = RegisterOut(tilia, sparkKind, a, SPARK_REACH, owner);
        const float lift = RandomFloat(0.5f, 1.0f);
        if (spark >= 0) Beams[spark].drawScale = Beams[spark].drawScale + lift;
    }
}

// Phase 1 gives set A the guardable kind, phase 2 gives it to set B.
void PhaseArms(const ActorSlot& tilia, int32_t owner, int32_t n, int32_t t, int32_t m, bool exchanged)
{
    const int32_t sparkFlip = (t / 2) % 2;
    const int32_t guardableSpark = BEAM_RIVAL7_411 + sparkFlip;
    const int32_t solidSpark = BEAM_RIVAL7_413 + sparkFlip;
    if (!exchanged) {
        PhaseSet(tilia, owner, n, SetABase(tilia), BEAM_RIVAL7_421, guardableSpark, m);
        PhaseSet(tilia, owner, n, SetBBase(tilia), BEAM_RIVAL7_422, solidSpark, m);
    } else {
        PhaseSet(tilia, owner, n, SetABase(tilia), BEAM_RIVAL7_422, solidSpark, m);
        PhaseSet(tilia, owner, n, SetBBase(tilia), BEAM_RIVAL7_421, guardableSpark, m);
    }
}

// 59: the glide to the top centre. No draws.
void GlideToTop(ActorSlot& tilia)
{
    const int32_t t = tilia.actionFrame;
    if (t == 0) {
        GlideToward(tilia, 320, 120, 0.005, 12, true);
        tilia.hitShape.radius = 0;
    }
    if (t % 12 == 0) SpawnEffect(EFFECT_HYPER_BURST, tilia.x, tilia.y, 0, 0);
    MoveActor(tilia);
    if (StepActionFrame(tilia, GLIDE_BOUND)) {
        PlaySE(SE_UP01);
        SpawnEffect(EFFECT_HYPER_BURST, tilia.x, tilia.y, 0, 0);
    }
}

// 60, 61, 62: the cut-in special. She stands and cannot be hit; `facing`
// is the base angle of everything she emits.
void CutInSpecial(int32_t slot, int32_t code)
{
    ActorSlot& tilia = Actors[slot];
    const CutInRow& row = CutInRowOf(code);
    const int32_t owner = OwnerOf(slot);
    const int32_t n = row.arms;
    const int32_t t = tilia.actionFrame;
    if (t == 0) {
        tilia.speed = 0;
        tilia.hitShape.radius = 0;
        tilia.facing = PI_F / 2;
        StartCutIn(1, 320, 350, PI_F / 2);
    }
    if (t % 50 == 0 && t < 501) StartFlash();
    if (t % 12 == 0) SpawnEffect(EFFECT_HYPER_BURST, tilia.x, tilia.y, 0, 0);
    if (t < 50) {
        GrowingArms(tilia, owner, n, t);
    } else {
        const int32_t m1 = t % 200;
        if (m1 < 120 && t < 520) PhaseArms(tilia, owner, n, t, m1, false);
        const int32_t m2 = (t + 100) % 200;
        if (m2 < 120 && t < 420) PhaseArms(tilia, owner, n, t, m2, true);
        if (t < 500) {
            if (t % row.period402 == 0) {
                const float r = RandomFloat(0.0f, TWO_PI_F);
                SpawnShot(SHOT_TYPE_402, tilia.x, tilia.y, r, owner, 0, -1);
            }
            if (t % row.period401 == 0) {
                const float r = RandomFloat(0.0f, TWO_PI_F);
                SpawnShot(SHOT_TYPE_401, tilia.x, tilia.y, r, owner, 0, -1);
            }
        }
        if (IsRingFrame(row, t)) {
            // The heading is the one the glide left.
            for (int32_t i = 0; i < RING_SHOTS; ++i) {
                const float a = static_cast<float>(i * (2 * M_PI / RING_SHOTS) + tilia.facing + tilia.heading);
                if ((i / 2) % row.heavyEvery == 0) {
                    SpawnHeavyShot(HEAVY_RIVAL7_SPARK, tilia.x, tilia.y, a, owner, 0, -1);
                } else {
                    SpawnShot(SHOT_TYPE_442, tilia.x, tilia.y, a, owner, 0, -1);
                }
            }
        }
        tilia.facing = static_cast<float>(tilia.facing + FacingTurn(code, t));
        if (tilia.facing > TWO_PI_F) tilia.facing = static_cast<float>(tilia.facing - 2 * M_PI);
    }
    if (StepActionFrame(tilia, CUT_IN_BOUND)) tilia.hitShape.radius = HIT_RADIUS;
}

// --- Drawing ------------------------------------------------------------

enum class PoseCall : uint8_t { PLAIN, ROTATED };

struct TiliaPose {
    KitRect cell;
    int32_t halfWidth;  // of the destination; its half height is 30
    PoseCall call;
};

KitRect Cell(int32_t left, int32_t top, int32_t width, int32_t height)
{
    return KitRect{left, top, left + width - 1, top + height - 1};
}

bool IsEdgeBarrage(int32_t code)
{
    return (code >= 35 && code <= 37) || (code >= 45 && code <= 47);
}

TiliaPose PoseOf(const ActorSlot& tilia)
{
    const int32_t code = tilia.action;
    const int32_t t = tilia.actionFrame;
    const double heading = tilia.heading;
    if (code == 1 || code == 2 || code == 55 || code == 56 || (IsEdgeBarrage(code) && t < 100)) {
        const int32_t k = (tilia.lifeFrame / 3) % 2;
        const bool left = heading > M_PI / 2 && heading < 3 * M_PI / 2;
        return {Cell((left ? 250 : 350) + 50 * k, 0, 50, 60), 25, PoseCall::PLAIN};
    }
    if (code == 10 || (code >= 70 && code <= 72)) {
        return {Cell(60 * std::min(t / 3, 3), 220, 60, 60), 30, PoseCall::ROTATED};
    }
    if (code == TILIA_FANS) {
        return {Cell(240 + 50 * std::min((t % 30) / 3, 3), 60, 50, 60), 25, PoseCall::ROTATED};
    }
    if (code >= 26 && code <= 28) {
        return {Cell(240 + 50 * std::min(t / 3, 3), 60, 50, 60), 25, PoseCall::ROTATED};
    }
    if (IsEdgeBarrage(code)) {
        const int32_t k = 4 + ((t - 40) / 3 - 8) % 4;
        return {Cell(50 * k, 280, 50, 60), 25, PoseCall::ROTATED};
    }
    if (code >= 80 && code <= 82) {
        int32_t k = std::min(t / 3, 4);
        if (t >= 40) {
            const int32_t j = (t - 40) / 3;
            k = j <= 7 ? j : 4 + (j - 8) % 4;
        }
        return {Cell(50 * k, 280, 50, 60), 25, PoseCall::ROTATED};
    }
    if (code >= TILIA_GLIDE_TOP && code <= TILIA_CUT_IN_NORMAL) {
        return {Cell(240 + 50 * ((t / 3) % 3), 120, 50, 60), 25, PoseCall::PLAIN};
    }
    if (code == ACTION_FLY_IN) return {Cell(50 * ((StageFrame / 4) % 3), 0, 50, 60), 25, PoseCall::PLAIN};
    return {Cell(0, 0, 50, 60), 25, PoseCall::PLAIN};
}

}  // namespace

void SetActionListTilia1(ActorSlot* slot)
{
    WriteActionList(*slot, TiliaList1);
}

void SetActionListTilia2(ActorSlot* slot)
{
    WriteActionList(*slot, TiliaList2);
}

void SetActionListTilia3(ActorSlot* slot)
{
    WriteActionList(*slot, TiliaList3);
}

// A swap still makes the draw; its choice is dropped for entry 0.
void TiliaChoose(int32_t slot, int32_t code)
{
    ActorSlot& tilia = Actors[slot];
    const int32_t r = DrawChooserNumber(300);
    tilia.action = r >= 150 ? TILIA_VOLLEYS : TILIA_FANS;
    if (code == ACTION_CHOOSE_START && tilia.hp <= LIST_2_GATE) {
        SetActionListTilia2(&tilia);
        SetListPosition(tilia, 0);
    } else if (code == ACTION_CHOOSE_1 && tilia.hp <= LIST_3_GATE) {
        SetActionListTilia3(&tilia);
        SetListPosition(tilia, 0);
    }
    tilia.actionFrame = 0;
}

void TiliaSpecial(int32_t slot, int32_t code)
{
    if (code == TILIA_GLIDE_TOP) {
        GlideToTop(Actors[slot]);
    } else if (code >= TILIA_CUT_IN_EASY && code <= TILIA_CUT_IN_NORMAL) {
        CutInSpecial(slot, code);
    }
}

void DrawTilia(int32_t slot)
{
    const ActorSlot& tilia = Actors[slot];
    const TiliaPose pose = PoseOf(tilia);
    KitRect dst{
        DrawCorner(static_cast<double>(tilia.x) - pose.halfWidth), DrawCorner(static_cast<double>(tilia.y) - 30),
        DrawCorner(static_cast<double>(tilia.x) + pose.halfWidth), DrawCorner(static_cast<double>(tilia.y) + 30)};
    const KitTexture sheet = GameState.GameStateTextures.rivalSheet;
    // The special's pose (59 to 62) is plain like the others: a heading
    // pointing right gets no top-bottom exchange, since nothing turns the
    // cell back the right way up afterwards. It is drawn as it is.
    if (pose.call == PoseCall::PLAIN) {
        Draw(sheet, dst, 0, pose.cell, 0xFFFFFFFF, KIT_BLEND_ALPHA);
        return;
    }
    const double heading = tilia.heading;
    if (heading > -M_PI / 2 && heading < M_PI / 2) std::swap(dst.top, dst.bottom);
    DrawRotate(sheet, dst, 0, pose.cell, RadianToAngle(heading + M_PI), 0xFFFFFFFF, KIT_BLEND_ALPHA);
}
