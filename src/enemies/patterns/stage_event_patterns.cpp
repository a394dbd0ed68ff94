// Stage-event patterns of ids 1 to 69. The scenery blocks they write live
// for the whole run, so a write in a stage whose background does not read
// the block changes numbers nobody reads. Only pattern 49 reaches through a
// kit handle of a block, and it tests the handle first.
#include "enemies/patterns/stage_event_patterns.h"

#include "enemies/patterns/pattern_emitter.h"
#include "kit/kit.h"
#include "scenery/stage2_scenery.h"
#include "scenery/stage3_scenery.h"
#include "scenery/stage5_scenery.h"
#include "scenery/stage6_scenery.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/screen_effects.h"
#include "stage/shots/heavy_shots.h"

namespace {

constexpr float HALF_PI_F = 1.57079637f;
constexpr int32_t SHOT_LONG_LINE = 153;
constexpr int32_t EVENT_FRAME = 61;  // the scenery writes of 48, 49 and 69

// ---- 39, 40, 43: the stage-2 camera dives or rises -----------------------

void SetPoolCamera(int32_t slot, float target)
{
    if (Enemies[slot].frame != 1) return;
    Stage2Scenery.cameraTarget = target;
    Stage2Scenery.cameraStep = 0.5f;
}

// ---- 48, 49: the stage-3 modes ------------------------------------------

// The flash that hides the change, ten frames into the step.
void FlashStage3Change(int32_t frame)
{
    if (frame == 10) SpawnEffect(EFFECT_FLASH, 0, 0, 0, 0);
}

// ---- 60, 61: the stage-6 tunnel -----------------------------------------

void SetTunnelTurn(int32_t slot, int32_t swayOn, float yawTarget)
{
    if (Enemies[slot].frame != 1) return;
    Stage6Scenery.swayOn = swayOn;
    Stage6Scenery.yawTarget = yawTarget;
}

// ---- 63, 66, 68: one effect ----------------------------------------------

void PartEffectAtFrame1(int32_t slot, int32_t part, int32_t kind)
{
    Emitter e = GetEmitter(slot, part);
    if (e.frame == 1) SpawnEffect(kind, e.x, e.y, e.angle, 0);
}

}  // namespace

// Two warning marks at the right edge and ten flashes, f = 10, 20, .., 100;
// at f = 99 the long line shot from 400 pixels ahead of the part.
void Pattern31(int32_t slot, int32_t part)
{
    Emitter e = GetEmitter(slot, part);
    if (e.frame == 10) {
        SpawnEffect(EFFECT_MARKER, 615, 165, -HALF_PI_F, 0);
        SpawnEffect(EFFECT_MARKER, 615, 315, -HALF_PI_F, 0);
        StartFlash();
    } else if (e.frame > 10 && e.frame <= 100 && e.frame % 10 == 0) {
        StartFlash();
    }
    if (e.frame == 99) {
        float muzzle[2] = {400, -8};
        RotateVector(muzzle, e.angle);
        Shot(e, SHOT_LONG_LINE, static_cast<double>(e.x) + muzzle[0], static_cast<double>(e.y) + muzzle[1], e.angle);
        PlaySE(SE_GUN11_R);
    }
}

void Pattern39(int32_t slot, int32_t part)
{
    (void)part;
    SetPoolCamera(slot, -50);  // below the water
}

void Pattern40(int32_t slot, int32_t part)
{
    (void)part;
    SetPoolCamera(slot, 150);
}

void Pattern43(int32_t slot, int32_t part)
{
    (void)part;
    SetPoolCamera(slot, 50);
}

// Eight clouds of smoke and one large one, at f = 100.
void Pattern45(int32_t slot, int32_t part)
{
    struct Puff {
        float angle;
        int32_t startAge;
    };
    // KEPT: the seventh puff starts at -20 like the fifth, out of the
    // sequence of fives.
    constexpr Puff puffs[] = {{3.0f, 0},   {1.2f, -5},  {2.0f, -10}, {0.4f, -15},
                              {1.7f, -20}, {0.1f, -25}, {0.5f, -20}, {2.5f, -30}};
    Emitter e = GetEmitter(slot, part);
    if (e.frame != 100) return;
    for (const Puff& puff : puffs) SpawnEffect(EFFECT_SMOKE, e.x, e.y, puff.angle, puff.startAge);
    SpawnEffect(EFFECT_SMOKE_LARGE, e.x, e.y, 1.5707951f, -60);  // just short of pi / 2, as stored
}

// The flat scrolling plane in the dark.
void Pattern48(int32_t slot, int32_t part)
{
    (void)part;
    const int32_t f = Enemies[slot].frame;
    FlashStage3Change(f);
    if (f != EVENT_FRAME) return;
    constexpr uint32_t dark = 0xFF0A0A0Au;
    Stage3Scenery.mode = STAGE3_FLAT;
    GameState.GameStateTextures.clearColor = dark;
    SetFog(100, 500, dark);
}

// Back to the orbit, under the second sky. The sky is set only while the
// stage-3 background exists (its release clears the handle); without it
// no texture is made either, since no model would hold it.
void Pattern49(int32_t slot, int32_t part)
{
    (void)part;
    const int32_t f = Enemies[slot].frame;
    FlashStage3Change(f);
    if (f != EVENT_FRAME) return;
    constexpr uint32_t dusk = 0xFFCD8173u;
    Stage3Scenery.mode = STAGE3_ORBIT;
    GameState.GameStateTextures.clearColor = dusk;
    if (Stage3Scenery.skyBillboard) {
        // The model takes its own reference and drops the previous sky's.
        KitTexture sky = CreateTexture("gf\\3dbg.dat", "st03_sky2", 1, nullptr);
        SetTexture(Stage3Scenery.skyBillboard, 0, sky, -1, -1);
        Release(sky);
    }
    SetFog(0, 1000, dusk);
}

// The tunnel stops swaying and turns straight ahead.
void Pattern60(int32_t slot, int32_t part)
{
    (void)part;
    SetTunnelTurn(slot, 0, 0.0f);
}

// The tunnel sways again, turned a quarter to the side.
void Pattern61(int32_t slot, int32_t part)
{
    (void)part;
    SetTunnelTurn(slot, 1, HALF_PI_F);
}

void Pattern63(int32_t slot, int32_t part)
{
    PartEffectAtFrame1(slot, part, EFFECT_GATHER);
}

void Pattern66(int32_t slot, int32_t part)
{
    PartEffectAtFrame1(slot, part, EFFECT_SPIN_FADE);
}

void Pattern68(int32_t slot, int32_t part)
{
    (void)part;
    if (Enemies[slot].frame == 10) SpawnEffect(EFFECT_SWEEP, -480, 550, 0, 0);
}

// The stage-5 camera leaves the flight for the orbit about the model; the
// shots on screen go with the change.
void Pattern69(int32_t slot, int32_t part)
{
    (void)part;
    const int32_t f = Enemies[slot].frame;
    if (f == 10) SpawnEffect(EFFECT_LONG_FLASH, 0, 0, 0, 0);
    if (f != EVENT_FRAME) return;
    Stage5SceneryData& s = Stage5Scenery;
    s.phase = STAGE5_CLOSING_IN;
    s.orbitAngle = 0;
    s.turnSpeed = 0.001f;
    s.height = -50;
    s.radius = 600;
    s.lookAtHeight = 300;
    s.scrollLower = 0;
    s.scrollUpper = 0;
    s.swayAmplitude = 1;
    s.swayPhase = PI_F;
    ClearAllShots();
}
