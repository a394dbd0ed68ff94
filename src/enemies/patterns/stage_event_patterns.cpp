// Stage-event patterns. The scenery blocks they write live for the whole
// run, so a write in a stage whose background does not read the block
// changes numbers nobody reads. Only pattern 49 reaches through a kit
// handle of a block, and it tests the handle first. The actor slots they
// fill are overwritten whatever they hold, like every actor spawn.
#include "enemies/patterns/stage_event_patterns.h"

#include <cmath>

#include "enemies/patterns/pattern_emitter.h"
#include "enemies/stage_data.h"
#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "rivals/stage4_midboss.h"
#include "rivals/stage7_rival_lists.h"
#include "scenery/stage2_scenery.h"
#include "scenery/stage3_scenery.h"
#include "scenery/stage4_scenery.h"
#include "scenery/stage5_scenery.h"
#include "scenery/stage6_scenery.h"
#include "scenery/stage7_scenery.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/player.h"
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

// ---- 93, 94, 95: the stage-4 roll ---------------------------------------

void SetRollTarget(int32_t slot, float target)
{
    if (Enemies[slot].frame == 0) Stage4Scenery.rollTarget = target;
}

// ---- 112, 113: the formation's fly-through --------------------------------

constexpr int32_t FLY_THROUGH_CORE_HP = 4000;
constexpr int32_t FLY_THROUGH_SATELLITE_HP = 10000;

// Sets only the fields named here: the satellites keep their heading,
// facing and speed, which their own update does not need.
void FillFlyThrough(int32_t slot, float coreY, float coreHeading)
{
    if (Enemies[slot].frame != 0) return;
    ActorSlot& core = Actors[MIDBOSS_CORE_SLOT];
    core.lifeFrame = 0;
    core.actionIndex = 0;
    core.actionFrame = 0;
    core.hitMode = 0;
    core.maxHp = FLY_THROUGH_CORE_HP;
    core.hp = FLY_THROUGH_CORE_HP;
    core.hpBar = FLY_THROUGH_CORE_HP;
    core.active = 1;
    core.type = ACTOR_MIDBOSS_CORE;
    core.targetable = 0;
    core.action = MIDBOSS_FLY_THROUGH;
    core.x = 0;
    core.y = coreY;
    core.hitShape = HitShape{0, 0, 0};
    core.heading = coreHeading;
    core.facing = coreHeading;
    core.speed = 4.0f;
    for (int32_t s = MIDBOSS_FIRST_SATELLITE; s <= MIDBOSS_LAST_SATELLITE; ++s) {
        ActorSlot& satellite = Actors[s];
        satellite.active = 1;
        satellite.lifeFrame = 0;
        satellite.actionIndex = 0;
        satellite.type = ACTOR_MIDBOSS_SATELLITE;
        satellite.targetable = 1;
        satellite.action = 1;
        satellite.actionFrame = 0;
        satellite.x = 100;
        satellite.y = 600;
        satellite.hitMode = 1;
        satellite.hitShape = HitShape{50, 25, 0};
        satellite.maxHp = FLY_THROUGH_SATELLITE_HP;
        satellite.hp = FLY_THROUGH_SATELLITE_HP;
        satellite.hpBar = satellite.maxHp;
    }
}

// ---- 115, 116: gates -----------------------------------------------------

constexpr int32_t GUARD_BODY = 64;
constexpr float GUARD_REACH = 100;

// While the step is short of frame `gate`: once no live object shown in
// the guard body in its first step stands within reach of the caller's
// height (the caller counts too), the step jumps to that frame, so that it
// ends by its own program.
void RunGate(int32_t slot, int32_t gate)
{
    EnemySlot& caller = Enemies[slot];
    if (caller.frame >= gate) return;
    int32_t guards = 0;
    for (const EnemySlot& e : Enemies) {
        if (e.state != ENEMY_STATE_ACTIVE) continue;
        if (StageTable.records[e.type].body[0] != GUARD_BODY) continue;
        if (std::fabs(e.y - caller.y) < GUARD_REACH) guards += 1;
    }
    if (guards == 0) caller.frame = gate;
}

// ---- 120: the last rival -------------------------------------------------

constexpr int32_t LAST_EVENT_FRAME = 61;
constexpr uint32_t NIGHT_COLOUR = 0xFF001CB4u;
constexpr int32_t TILIA_HP = 9000;

// Releases what the sheet held, if anything, and loads `entry` in its
// place, even when it is the same entry.
void ReplaceSheet(KitTexture& sheet, const char* entry)
{
    if (sheet) Release(sheet);
    sheet = CreateTexture("gf\\enemy.dat", entry, 1, nullptr);
}

// ---- 122: the corridor opens ---------------------------------------------

constexpr float CORRIDOR_YAW_STEP = 0.01f;
constexpr float SKY_CENTRE_X = 320;
constexpr float SKY_CENTRE_Y = 240;

void Sparks(int32_t count, double angleStep, int32_t maxDelay)
{
    for (int32_t k = 0; k < count; ++k) {
        const int32_t delay = RandomInt(0, maxDelay);
        const float angle = static_cast<float>(k * angleStep * PATTERN_TWO_PI);
        SpawnEffect(EFFECT_TRAIL_EXPLOSION, SKY_CENTRE_X, SKY_CENTRE_Y, angle, -delay);
    }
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

// Slot 0 stands at the part's centre on every frame: the actor there
// follows the object, whatever actor it is.
void Pattern86(int32_t slot, int32_t part)
{
    Emitter e = GetEmitter(slot, part);
    Actors[0].x = e.x;
    Actors[0].y = e.y;
}

// Behind a flash, the tunnel slows to a crawl and looks straight ahead.
void Pattern88(int32_t slot, int32_t part)
{
    (void)part;
    const int32_t f = Enemies[slot].frame;
    if (f == 10) SpawnEffect(EFFECT_FLASH, 0, 0, 0, 0);
    if (f != EVENT_FRAME) return;
    Stage6SceneryData& s = Stage6Scenery;
    s.speed = 0.5f;
    s.swayOn = 0;
    s.swayPhase = 0;
    s.yaw = 0;
    s.yawTarget = 0;
    ClearAllShots();
}

// Behind a flash, the field is emptied (the calling object with it; its
// remaining parts still run this frame) and the tunnel runs at speed.
void Pattern89(int32_t slot, int32_t part)
{
    (void)part;
    const int32_t f = Enemies[slot].frame;
    if (f == 10) SpawnEffect(EFFECT_FLASH, 0, 0, 0, 0);
    if (f != EVENT_FRAME) return;
    ClearAllEnemies();
    ClearAllShots();
    Stage6Scenery.speed = 4.0f;
}

void Pattern93(int32_t slot, int32_t part)
{
    (void)part;
    SetRollTarget(slot, -0.6f);
}

void Pattern94(int32_t slot, int32_t part)
{
    (void)part;
    SetRollTarget(slot, 0.0f);
}

void Pattern95(int32_t slot, int32_t part)
{
    (void)part;
    SetRollTarget(slot, 0.6f);
}

// The formation enters from above the field, heading down and right.
void Pattern112(int32_t slot, int32_t part)
{
    (void)part;
    FillFlyThrough(slot, -200, 1.0f);
}

// The formation enters from below, heading up and right (2 pi - 1).
void Pattern113(int32_t slot, int32_t part)
{
    (void)part;
    FillFlyThrough(slot, 680, 5.2831855f);
}

void Pattern115(int32_t slot, int32_t part)
{
    (void)part;
    RunGate(slot, 390);
}

void Pattern116(int32_t slot, int32_t part)
{
    (void)part;
    RunGate(slot, 590);
}

// The companion comes back as the last rival: the night sky, the rival
// phase, her slot, list and sheets, all in one frame. The actor pass comes
// after the enemies, so her first update follows in the same frame.
// Heading, facing and speed keep what the slot held.
void Pattern120(int32_t slot, int32_t part)
{
    (void)part;
    const int32_t f = Enemies[slot].frame;
    if (f == 10) SpawnEffect(EFFECT_LONG_FLASH, 0, 0, 0, 0);
    if (f != LAST_EVENT_FRAME) return;
    Stage7Scenery.state = STAGE7_NIGHT_SKY;
    GameState.GameStateTextures.clearColor = NIGHT_COLOUR;
    SetFog(0, 1000, NIGHT_COLOUR);
    StagePhase = STAGE_PHASE_MIDBOSS;  // stage 7: the last rival
    Stage7Scenery.rotationMode = STAGE7_CAMERA_STILL;
    Stage7Scenery.yawPhase = 0;
    Stage7Scenery.pitchPhase = -HALF_PI_F;
    ActorSlot& tilia = Actors[0];
    tilia.active = 1;
    tilia.lifeFrame = 0;
    tilia.actionIndex = 0;
    tilia.type = ACTOR_TILIA;
    tilia.targetable = 0;
    tilia.action = ACTION_ENTRY_SPECIAL;
    tilia.actionFrame = 0;
    tilia.x = 800;
    tilia.y = 240;
    tilia.hitMode = 1;
    tilia.hitShape = HitShape{0, 0, 0};
    tilia.maxHp = TILIA_HP;
    tilia.hp = TILIA_HP;
    tilia.hpBar = TILIA_HP;
    SetActionListTilia1(&tilia);
    ReplaceSheet(GameState.GameStateTextures.rivalSheet, "tilia");
    ReplaceSheet(GameState.GameStateTextures.enemySheet, "enemy07b");
    PlayerState.bossPresent = 1;
    ClearAllShots();
}

// The heroine leaves to the right with the companion, and the corridor
// camera turns a quarter to the side: a burst when it gets there, then
// sparks every 10 frames. Started at a quarter turn or more, it only
// sparks.
void Pattern122(int32_t slot, int32_t part)
{
    (void)part;
    const int32_t f = Enemies[slot].frame;
    if (f == 0) {
        PlayerState.state = PLAYER_EXIT_RIGHT;
        PlayerState.stateTimer = 0;
        // KEPT: action 20 goes into slot 0 whatever actor holds it; only
        // the companion at the heroine's side has such an action.
        Actors[0].action = 20;
        Actors[0].actionFrame = 0;
    }
    float& yaw = Stage7Scenery.corridorYaw;
    if (yaw < HALF_PI_F) {
        yaw += CORRIDOR_YAW_STEP;
        if (yaw > HALF_PI_F) {
            yaw = HALF_PI_F;
            Sparks(20, 0.05, 3);
            SpawnEffect(EFFECT_BLAST_GLOW, SKY_CENTRE_X, SKY_CENTRE_Y, 0, 0);
            PlaySE(SE_DON06);
        }
    } else if (f % 10 == 0) {
        Sparks(10, 0.1, 5);
    }
}
