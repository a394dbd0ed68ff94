// The lightning strike (58) and the breakable barrier (67).
#include "enemies/patterns/strike_barrier_patterns.h"

#include "enemies/patterns/pattern_emitter.h"
#include "enemies/stage_data.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/shots/beams.h"

namespace {

constexpr float HALF_PI_F = 1.57079637f;
constexpr float STRIKE_REACH = 150;  // half the width of the struck band

// The body id slot j shows in its current step, or -1 when its record or
// step lies outside the tables.
int32_t StepBody(const EnemySlot& slot)
{
    if (slot.type < 0 || slot.type >= STAGE_RECORD_COUNT || slot.step < 0 || slot.step >= STAGE_STEP_COUNT) return -1;
    return StageTable.records[slot.type].body[slot.step];
}

// Step 5 of the object's own record, entered at once: its start values as
// stored (negative ones too) and no glide set-up. A striker that converts
// itself from another step has them applied again by its step change at
// the end of this update (KEPT: the values are the same ones, except that
// a glide step then does set up its glide).
void Strike(EnemySlot& slot)
{
    const StageRecord& record = StageTable.records[slot.type];
    slot.step = STRIKE_STEP;
    slot.angle = record.startAngle[STRIKE_STEP];
    slot.heading = record.startHeading[STRIKE_STEP];
    slot.speed = record.startSpeed[STRIKE_STEP];
    slot.backLayer = record.backLayer[STRIKE_STEP];
    slot.frame = 0;
    slot.hp = STRUCK_HP;
}

}  // namespace

// A marker follows the heroine from f = 1; at f = 70 the striker moves over
// her; at f = 100 the bolt falls along its part's x and converts every live
// object of bodies 51 to 53 standing within 150 pixels of the striker's x,
// provided the striker itself is on screen.
void Pattern58(int32_t slot, int32_t part)
{
    Emitter e = GetEmitter(slot, part);
    EnemySlot& striker = Enemies[slot];
    if (e.frame == 1) {
        SpawnEffect(EFFECT_WHITEOUT_SOFT, 0, 0, 0, 0);
        SpawnEffect(EFFECT_TRACKING_MARKER, PlayerState.x, 30, 0, 0);
    }
    if (e.frame == 70) striker.x = PlayerState.x;
    if (e.frame != 100) return;
    SpawnEffect(EFFECT_FLICKER, e.x, 240, HALF_PI_F, 0);
    RegisterBeam(BEAM_PATTERN_47, e.x, 240, 0, slot);
    PlaySE(SE_DON06);
    // Bounds strict; a strike converts nothing while the striker is off
    // screen. Nothing below moves the striker.
    if (!(striker.x > 0 && striker.x < 640 && striker.y > 0 && striker.y < 480)) return;
    for (int32_t j = 0; j < ENEMY_COUNT; ++j) {
        EnemySlot& other = Enemies[j];
        if (other.state != ENEMY_STATE_ACTIVE) continue;
        if (!(other.x > striker.x - STRIKE_REACH && other.x < striker.x + STRIKE_REACH)) continue;
        int32_t body = StepBody(other);
        if (body < STRIKE_BODY_FIRST || body > STRIKE_BODY_LAST) continue;
        Strike(other);
    }
}

// Every frame: the heroine's touch breaks the barrier (the rest of the
// frame's work still runs), a glow ahead of the part on even frames, the
// exhaust beam 125 pixels behind the object, and a sound at f = 5.
void Pattern67(int32_t slot, int32_t part)
{
    Emitter e = GetEmitter(slot, part);
    const EnemySlot& barrier = Enemies[slot];
    const float at[2] = {barrier.x, barrier.y};
    const float heroine[2] = {PlayerState.x, PlayerState.y};
    // A 140 x 40 box turned by the heading against the heroine's 1-pixel
    // circle (the box's radius of 1 only makes the square test come first).
    const HitShape box = {70, 20, 1};
    const HitShape point = {0, 0, 1};
    if (HitTestShapes(at, heroine, box, point, barrier.heading, PlayerState.aim)) {
        DestroyEnemy(slot);
        SpawnEffect(EFFECT_ENEMY_BLAST, e.x, e.y, e.angle, 0);
    }
    if (e.frame % 2 == 0) {
        float glowX = static_cast<float>(static_cast<double>(e.x) + 70.0);
        if (glowX > -40 && glowX < 680) SpawnEffect(EFFECT_GLOW_WIDE, glowX, e.y, 0, 0);
    }
    float exhaust[2] = {-125, 0};
    RotateVector(exhaust, e.bodyAngle);
    float beamX = static_cast<float>(static_cast<double>(barrier.x) + exhaust[0]);
    float beamY = static_cast<float>(static_cast<double>(barrier.y) + exhaust[1]);
    int32_t kind = (e.frame / 2) % 2 == 0 ? BEAM_PATTERN_EXHAUST_A : BEAM_PATTERN_EXHAUST_B;
    int32_t beam = RegisterBeam(kind, beamX, beamY, e.bodyAngle, slot);
    if (beam >= 0) Beams[beam].drawScale = 1.4f;  // the thickness across the beam
    if (e.frame == 5) PlaySE(SE_BURST00);
}
