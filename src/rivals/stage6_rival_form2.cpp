// Harvo's second form: the body, the core, the anchor, the side cannons
// and drone B. Positions hang from the anchor A (slot 1): the body is the
// offset b from it once its entry ends, the core point C = A + b - (0, 10)
// is where the core is hit, the body drawn and the main cannon fired, and
// the cannons are offsets from QA = A + (-150, 40) and QB = A + (150, 40).
#include <algorithm>
#include <cmath>

#include "kit/kit.h"
#include "rivals/action_lists.h"
#include "rivals/stage6_rival.h"
#include "rivals/stage6_rival_shared.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"

using harvo::ByDifficulty;
using harvo::OwnerOf;
using harvo::Point;

namespace {

// The entry continues at index 1; the loop is 1 to 16.
constexpr int32_t HarvoBodyList[] = {
    HARVO_BODY_DRIFT,  HARVO_BODY_DRIFT,  HARVO_BODY_CANNON, HARVO_BODY_DRONES, HARVO_BODY_DRIFT, HARVO_BODY_RING,
    HARVO_BODY_DRIFT,  HARVO_BODY_CANNON, HARVO_BODY_DRIFT,  HARVO_BODY_RING,   HARVO_BODY_DRIFT, HARVO_BODY_DRONES,
    HARVO_BODY_CANNON, HARVO_BODY_DRIFT,  HARVO_BODY_RING,   HARVO_BODY_DRIFT,  HARVO_BODY_DRIFT, -1,
};

constexpr int32_t CORE_HP = 9000;
constexpr int32_t DRONE_B_HP = 200;
// The cannons join once the core is below this.
constexpr int32_t CANNON_CUE_HP = 6000;
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t DIMMED = 0xFF646464;

// The body's remap, written back: EASY and HARD variants of its attacks.
int32_t RemapHarvoBodyAction(int32_t code)
{
    switch (code) {
        case HARVO_BODY_CANNON: return ByDifficulty(22, 2, 42);
        case HARVO_BODY_RING: return ByDifficulty(23, 3, 43);
        case HARVO_BODY_DRONES: return ByDifficulty(5, 4, 6);
        default: return code;
    }
}

Point Anchor()
{
    const ActorSlot& anchor = Actors[HARVO_ANCHOR_SLOT];
    return {anchor.x, anchor.y};
}

// A + b - (0, 10).
Point CorePoint()
{
    const ActorSlot& body = Actors[HARVO_BODY_SLOT];
    const Point a = Anchor();
    return {a.x + body.x, a.y + body.y - 10};
}

// QA or QB: where the cannon's offset starts.
Point CannonBase(int32_t slot)
{
    const Point a = Anchor();
    const float side = slot == HARVO_CANNON_A_SLOT ? -150.0f : 150.0f;
    return {a.x + side, a.y + 40};
}

Point Ahead(Point from, float heading, float distance)
{
    float v[2] = {distance, 0};
    RotateVector(v, heading);
    return {from.x + v[0], from.y + v[1]};
}

// Fills one of the second form's parts as the body's entry leaves it.
void WritePart(int32_t slot, int32_t type, int32_t action, float x, float y, int32_t hitMode, HitShape shape,
               uint8_t targetable, int32_t maxHp, int32_t hp)
{
    ActorSlot& part = Actors[slot];
    part.active = 1;
    part.type = type;
    part.action = action;
    part.actionIndex = 0;
    part.actionFrame = 0;
    part.lifeFrame = 0;
    part.x = x;
    part.y = y;
    part.hitMode = hitMode;
    part.hitShape = shape;
    part.targetable = targetable;
    part.maxHp = maxHp;
    part.hp = hp;
    part.hpBar = hp;
}

// The end of the body's entry: it becomes the offset (0, 0) and writes the
// core, the anchor and the cannons over whatever their slots held.
// KEPT: the anchor and the cannons start with 9000 hp over a maxHp of 1000
// or 3000; nothing ever hits them, so nothing reads the difference.
void AssembleSecondForm(ActorSlot& body)
{
    body.actionFrame = 0;
    body.x = 0;
    body.y = 0;
    body.action = HARVO_BODY_DRIFT;
    body.actionIndex = 1;
    PlayerState.bossPresent = 1;
    WritePart(HARVO_CORE_SLOT, ACTOR_HARVO_CORE, 0, 0, 0, 1, HitShape{0, 0, 50}, 1, CORE_HP, CORE_HP);
    WritePart(HARVO_ANCHOR_SLOT, ACTOR_HARVO_ANCHOR, HARVO_PART_DRIFT, 320, 240, 0, HitShape{0, 0, 0}, 0, 1000,
              CORE_HP);
    // hitMode 1 with a zero shape: the hit pass never touches them.
    WritePart(HARVO_CANNON_A_SLOT, ACTOR_HARVO_CANNON_A, HARVO_PART_DRIFT, 0, 0, 1, HitShape{0, 0, 0}, 0, 3000,
              CORE_HP);
    WritePart(HARVO_CANNON_B_SLOT, ACTOR_HARVO_CANNON_B, HARVO_PART_DRIFT, 0, 0, 1, HitShape{0, 0, 0}, 0, 3000,
              CORE_HP);
    StageEventFlags |= HARVO_ASSEMBLED_FLAG;
}

// 99: 391 frames, the assembly's flare at t = 300.
void HarvoBodyEntry(ActorSlot& body)
{
    if (body.actionFrame == 300) SpawnEffect(381, 320, 240, 0, 0);
    body.actionFrame += 1;
    if (body.actionFrame > 390) AssembleSecondForm(body);
}

// 1: a glide over 120 moves to a random offset near the anchor.
void HarvoBodyDrift(ActorSlot& body)
{
    if (body.actionFrame == 0) {
        const float tx = RandomFloat(-10, 10);
        const float ty = RandomFloat(-15, 15);
        GlideToward(body, tx, ty, 0.008333333, 12, true);
    }
    MoveActor(body);
    StepActionFrame(body, 120);
}

// 2, 22, 42: the charge, then the beam from the core point that sweeps
// clockwise while missiles and shots fly back toward her from 500 px out.
// The jitters and the fade need their beams' slots.
void HarvoBodyCannon(int32_t slot)
{
    ActorSlot& body = Actors[slot];
    const int32_t t = body.actionFrame;
    const Point c = CorePoint();
    if (t > 50 && t < 150 && t % 2 == 0) SpawnParticles(52, 1, c.x, c.y, 0);
    if (t == 150) {
        PlaySE(SE_GUN11_R);
        body.heading = static_cast<float>(
            std::atan2(static_cast<double>(PlayerState.y) - c.y, static_cast<double>(PlayerState.x) - c.x));
    }
    if (t >= 150 && t < 400) {
        const int32_t missileEvery = body.action == 22 ? 10 : body.action == 42 ? 6 : 8;
        const int32_t shotEvery = body.action == 22 ? 4 : body.action == 42 ? 2 : 3;
        const Point b = Ahead(c, body.heading, 480);
        const Point m = Ahead(c, body.heading, 500);
        const float back = static_cast<float>(body.heading - M_PI);
        const int32_t kind = (t / 2) % 2 == 0 ? BEAM_RIVAL6_354 : BEAM_RIVAL6_355;
        const int32_t beam = RegisterBeam(kind, b.x, b.y, body.heading, OwnerOf(slot));
        if (beam >= 0) {
            const float jitter = RandomFloat(-0.2f, 0.2f);
            Beams[beam].drawScale += jitter;
        }
        if (t % missileEvery == 0) {
            const float fan = RandomFloat(-0.5f, 0.5f);
            SpawnHeavyShot(353, m.x, m.y, back + fan, OwnerOf(slot), 0, -1);
        }
        if (t % shotEvery == 0) {
            const float fan = RandomFloat(-0.8f, 0.8f);
            SpawnShot(351 + (body.lifeFrame / 2) % 3, m.x, m.y, back + fan, OwnerOf(slot), 0, -1);
        }
        if (beam >= 0 && t > 350) {
            Beams[beam].hitShape.halfWidth = 0;
            Beams[beam].hitShape.halfHeight = 0;
            Beams[beam].drawScale = static_cast<float>((400 - t) * 0.02);
        }
        const float spark = RandomFloat(0, TWO_PI_F);
        const int32_t sparkBeam = RegisterBeam(BEAM_RIVAL6_356, b.x, b.y, spark, OwnerOf(slot));
        if (sparkBeam >= 0) {
            const float grow = RandomFloat(0, 0.4f);
            Beams[sparkBeam].drawScale += grow;
        }
        body.heading = static_cast<float>(body.heading + 0.012);
    }
    StepActionFrame(body, 400);
}

// 3, 23, 43: six turned flares at the anchor, then missiles from a circle
// of 550 about the field's centre, aimed at it.
void HarvoBodyRing(int32_t slot)
{
    ActorSlot& body = Actors[slot];
    const int32_t t = body.actionFrame;
    if (t <= 50 && t % 10 == 0) {
        const Point a = Anchor();
        const double angle = (t / 10) * (1.0 / 6) * (2 * M_PI);
        SpawnEffect(382, a.x, a.y, static_cast<float>(angle), 0);
        PlaySE(SE_BURST00);
    }
    const int32_t period = body.action == 23 ? 14 : body.action == 43 ? 9 : 11;
    if (t > 160 && t % period == 0) {
        const float a = RandomFloat(0, TWO_PI_F);
        const float x = static_cast<float>(320 + std::cos(static_cast<double>(a)) * 550);
        const float y = static_cast<float>(240 + std::sin(static_cast<double>(a)) * 550);
        SpawnHeavyShot(354, x, y, static_cast<float>(a - M_PI), OwnerOf(slot), 0, -1);
    }
    StepActionFrame(body, 500);
}

// 4, 5, 6: drones from the anchor, spread by a fixed step about a random
// heading, the k-th in slot 5 + k.
void HarvoBodyDrones(int32_t slot)
{
    ActorSlot& body = Actors[slot];
    const int32_t t = body.actionFrame;
    if (t == 0) body.heading = RandomFloat(0, TWO_PI_F);
    const int32_t period = body.action == 5 ? 20 : body.action == 6 ? 12 : 15;
    const int32_t last = body.action == 5 ? 80 : body.action == 6 ? 72 : 75;
    const float step = body.action == 5 ? PI_F / 2 : body.action == 6 ? 1.0471976f : 1.2566371f;
    if (t % period == 0 && t < last) {
        const int32_t k = t / period;
        const Point a = Anchor();
        ActorSlot& drone = Actors[HARVO_FIRST_DRONE_B_SLOT + k];
        drone.active = 1;
        drone.type = ACTOR_HARVO_DRONE_B;
        drone.lifeFrame = 0;
        drone.actionIndex = 0;
        drone.targetable = 0;
        drone.action = ACTION_ENTRY_SPECIAL;
        drone.actionFrame = 0;
        drone.x = a.x;
        drone.y = a.y;
        drone.hitMode = 0;
        drone.hitShape = HitShape{0, 0, 0};
        drone.hp = DRONE_B_HP;
        drone.maxHp = DRONE_B_HP;
        drone.hpBar = DRONE_B_HP;
        drone.heading = static_cast<float>(body.heading + k * static_cast<double>(step));
    }
    StepActionFrame(body, 199);
}

// 98 of the body and the cannons: 300 frames, then the slot is free.
void HarvoPartDying(ActorSlot& part)
{
    part.actionFrame += 1;
    if (part.actionFrame >= 300) part.active = 0;
}

// The tail's cue: while the core is below 6000 (slot 0 holds the fallen
// first form, hp 0, during the body's entry), cannon A lunges 100 frames
// before cannon B in every period. It writes the two slots whatever they
// hold.
void CueCannons(const ActorSlot& body)
{
    if (!(Actors[HARVO_CORE_SLOT].hp < CANNON_CUE_HP && body.action != ACTION_ENTRY_SPECIAL)) return;
    const int32_t p = ByDifficulty(600, 450, 300);
    if ((body.lifeFrame + 100) % p == 0) {
        Actors[HARVO_CANNON_A_SLOT].action = HARVO_CANNON_LUNGE;
        Actors[HARVO_CANNON_A_SLOT].actionFrame = 0;
    }
    if (body.lifeFrame % p == 0) {
        Actors[HARVO_CANNON_B_SLOT].action = HARVO_CANNON_LUNGE;
        Actors[HARVO_CANNON_B_SLOT].actionFrame = 0;
    }
}

// --- Anchor and cannons ----------------------------------------------

// 1: a slow glide over 300 moves about the field's centre, repeated.
void HarvoAnchorDrift(ActorSlot& anchor)
{
    if (anchor.actionFrame == 0) {
        const float tx = RandomFloat(270, 370);
        const float ty = RandomFloat(200, 280);
        GlideToward(anchor, tx, ty, 0.0033333333, 12, true);
    }
    MoveActor(anchor);
    anchor.actionFrame += 1;
    if (anchor.actionFrame > 300) anchor.actionFrame = 0;
}

// 98: explosions closing in on it every third frame up to t = 300 (x drawn
// before y), the blast at 300, gone at 400.
void HarvoAnchorDying(ActorSlot& anchor)
{
    anchor.actionFrame += 1;
    const int32_t t = anchor.actionFrame;
    if (t % 3 == 0 && t <= 300) {
        const double f = 1 - t * 0.0033333334;
        const float rx = static_cast<float>(f * 200 + 20);
        const float ry = static_cast<float>(f * 150 + 10);
        const float dx = RandomFloat(-rx, rx);
        const float dy = RandomFloat(-ry, ry);
        SpawnEffect(EFFECT_EXPLOSION, anchor.x + dx, anchor.y + dy, 0, 0);
    }
    if (t == 300) {
        SpawnEffect(19, anchor.x, anchor.y, 0, 0);
        PlaySE(SE_DON06);
        SpawnEffect(25, anchor.x, anchor.y, 0, 0);
    }
    if (t == 400) anchor.active = 0;
}

// 1: a glide over 80 moves to a random offset, repeated.
void HarvoCannonDrift(ActorSlot& cannon)
{
    if (cannon.actionFrame == 0) {
        const float tx = RandomFloat(-50, 50);
        const float ty = RandomFloat(-20, 20);
        GlideToward(cannon, tx, ty, 0.0125, 12, true);
    }
    MoveActor(cannon);
    cannon.actionFrame += 1;
    if (cannon.actionFrame > 80) cannon.actionFrame = 0;
}

// 3: out toward the heroine for 40 frames and back for 41; at t = 40 the
// blast: five explosions (x before y), the invisible blast circle for one
// frame, and the sound.
void HarvoCannonLunge(int32_t slot)
{
    ActorSlot& cannon = Actors[slot];
    const Point q = CannonBase(slot);
    const int32_t t = cannon.actionFrame;
    if (t == 0) {
        const double dx = static_cast<double>(PlayerState.x) - (q.x + cannon.x);
        const double dy = static_cast<double>(PlayerState.y) - (q.y + cannon.y);
        double heading = std::atan2(dy, dx);
        if (heading < 0) heading += 2 * M_PI;
        cannon.heading = static_cast<float>(heading);
        cannon.speed = static_cast<float>(std::min(std::sqrt(dx * dx + dy * dy) * 0.025, 5.0));
    }
    if (t < 40) {
        MoveActor(cannon);
    } else {
        cannon.x = static_cast<float>(cannon.x - std::cos(static_cast<double>(cannon.heading)) * cannon.speed);
        cannon.y = static_cast<float>(cannon.y - std::sin(static_cast<double>(cannon.heading)) * cannon.speed);
    }
    if (t == 40) {
        constexpr int32_t Ages[] = {0, -2, -4, -6, -8};
        const float cx = q.x + cannon.x;
        const float cy = q.y + cannon.y;
        for (int32_t age : Ages) {
            const float dx = RandomFloat(-150, 150);
            const float dy = RandomFloat(-150, 150);
            SpawnEffect(21, cx + dx, cy + dy, 0, age);
        }
        RegisterBeam(BEAM_RIVAL6_358, cx, cy, cannon.heading, OwnerOf(slot));
        PlaySE(SE_DON06);
    }
    cannon.actionFrame += 1;
    if (cannon.actionFrame > 80) {
        cannon.action = HARVO_PART_DRIFT;
        cannon.actionFrame = 0;
    }
}

void UpdateHarvoCannon(int32_t slot, int32_t type)
{
    ActorSlot& cannon = Actors[slot];
    switch (cannon.action) {
        case HARVO_PART_DRIFT: HarvoCannonDrift(cannon); break;
        case HARVO_CANNON_LUNGE: HarvoCannonLunge(slot); break;
        case ACTION_ENTRY_SPECIAL: HarvoPartDying(cannon); break;
        default: break;
    }
    RunActorTail(cannon, type);
}

// --- Drone B ------------------------------------------------------------

void HarvoDroneBLaunch(ActorSlot& drone)
{
    drone.speed = 3;
    MoveActor(drone);
    drone.actionFrame += 1;
    if (drone.actionFrame > 50) {
        drone.facing = drone.heading;
        drone.targetable = 1;
        drone.hitMode = 1;
        drone.hitShape = HitShape{0, 0, 45};
        drone.action = HARVO_DRONE_CRAWL;
        drone.actionFrame = 0;
    }
}

// 2: it stands with its contact area and turns, three shots of falling
// speed in one direction every sixth frame.
void HarvoDroneBSpin(int32_t slot)
{
    ActorSlot& drone = Actors[slot];
    drone.speed = 0;
    RegisterBeam(BEAM_RIVAL6_357, drone.x, drone.y, drone.heading, OwnerOf(slot));
    drone.facing = static_cast<float>(drone.facing + 0.04);
    if (drone.facing > TWO_PI_F) drone.facing = static_cast<float>(drone.facing - 2 * M_PI);
    if (drone.actionFrame % 6 == 0) {
        for (int32_t type : {351, 352, 353}) SpawnShot(type, drone.x, drone.y, drone.facing, OwnerOf(slot), 0, -1);
    }
    drone.actionFrame += 1;
    if (drone.actionFrame > 250) {
        drone.action = HARVO_DRONE_FLY_OFF;
        drone.actionFrame = 0;
    }
}

// 3: speeding up on a widening curve until it is outside the field.
void HarvoDroneBFlyAway(int32_t slot)
{
    ActorSlot& drone = Actors[slot];
    if (drone.speed < 8) drone.speed = static_cast<float>(drone.speed + 0.2);
    drone.heading = static_cast<float>(drone.heading + 0.025);
    RegisterBeam(BEAM_RIVAL6_357, drone.x, drone.y, drone.heading, OwnerOf(slot));
    MoveActor(drone);
    drone.actionFrame += 1;
    if (drone.x < -80 || drone.x > 720 || drone.y < -80 || drone.y > 560) {
        drone.action = ACTION_FLY_IN;
        drone.actionFrame = 0;
    }
}

void HarvoDroneBLeave(ActorSlot& drone)
{
    drone.actionFrame += 1;
    if (drone.actionFrame > 50) drone.active = 0;
}

// --- Drawing ------------------------------------------------------------

// The dying parts shrink toward the anchor's centre and dim.
struct PartLook {
    double s;
    uint32_t color;
};

PartLook LookOf(const ActorSlot& part)
{
    if (part.action != ACTION_ENTRY_SPECIAL) return {1, WHITE};
    return {std::max(1 - part.actionFrame * 0.0033333334, 0.0), DIMMED};
}

void DrawPart(const KitRect& dst, const KitRect& src, uint32_t color)
{
    Draw(GameState.GameStateTextures.rivalSheet, dst, 0, src, color, KIT_BLEND_ALPHA);
}

// The cannons: the resting cell, or in a lunge the bright cell that swells
// and shrinks back. Cannon B's cells are A's mirrored (left above right).
void DrawHarvoCannon(int32_t slot, const KitRect& restSrc, const KitRect& lungeSrc)
{
    const ActorSlot& cannon = Actors[slot];
    if (cannon.action == 0) return;
    const Point a = Anchor();
    const double side = slot == HARVO_CANNON_A_SLOT ? -150 : 150;
    if (cannon.action == HARVO_CANNON_LUNGE) {
        const int32_t t = cannon.actionFrame;
        int32_t hw = 0;
        int32_t hh = 0;
        if (t < 40) {
            const double u = t * 0.025;
            hw = 100 + harvo::TruncateEdge(100 * u);
            hh = 80 + harvo::TruncateEdge(80 * u);
        } else {
            const double u = (t - 40) * 0.025;
            hw = 200 - harvo::TruncateEdge(100 * u);
            hh = 160 - harvo::TruncateEdge(80 * u);
        }
        const Point q = CannonBase(slot);
        DrawPart(harvo::CentredRect(static_cast<double>(q.x) + cannon.x, static_cast<double>(q.y) + cannon.y, hw, hh),
                 lungeSrc, WHITE);
        return;
    }
    const PartLook look = LookOf(cannon);
    const double cx = a.x + side * look.s + look.s * cannon.x;
    const double cy = a.y + 40 * look.s + look.s * cannon.y;
    DrawPart(harvo::CentredRect(cx, cy, 100 * look.s, 80 * look.s), restSrc, look.color);
}

}  // namespace

void SetActionListHarvoBody(ActorSlot* slot)
{
    WriteActionList(*slot, HarvoBodyList);
}

void UpdateHarvoBody(int32_t slot)
{
    ActorSlot& body = Actors[slot];
    body.action = RemapHarvoBodyAction(body.action);
    switch (body.action) {
        case ACTION_FLY_IN: HarvoBodyEntry(body); break;
        case HARVO_BODY_DRIFT: HarvoBodyDrift(body); break;
        case HARVO_BODY_CANNON:
        case 22:
        case 42: HarvoBodyCannon(slot); break;
        case HARVO_BODY_RING:
        case 23:
        case 43: HarvoBodyRing(slot); break;
        case HARVO_BODY_DRONES:
        case 5:
        case 6: HarvoBodyDrones(slot); break;
        case ACTION_ENTRY_SPECIAL: HarvoPartDying(body); break;
        default: break;
    }
    JumpIfNegative(body);
    CueCannons(body);
    StepLifeFrame(body, 10000);
}

// During the entry the body is drawn from whatever slot 1 holds, which
// keeps it beyond the right edge until the anchor is made.
void DrawHarvoBody(int32_t slot)
{
    const ActorSlot& body = Actors[slot];
    if (body.action == 0) return;
    const Point a = Anchor();
    const PartLook look = LookOf(body);
    const double cx = a.x + look.s * body.x;
    const double cy = a.y - 10 * look.s + look.s * body.y;
    DrawPart(harvo::CentredRect(cx, cy, 75 * look.s, 75 * look.s), KitRect{360, 0, 509, 149}, look.color);
}

// Slot 0 updates before the anchor and the body, so the core stands where
// they were at the end of the last frame.
void UpdateHarvoCore(int32_t slot)
{
    ActorSlot& core = Actors[slot];
    const Point c = CorePoint();
    core.x = c.x;
    core.y = c.y;
}

void UpdateHarvoAnchor(int32_t slot)
{
    ActorSlot& anchor = Actors[slot];
    switch (anchor.action) {
        case HARVO_PART_DRIFT: HarvoAnchorDrift(anchor); break;
        case ACTION_ENTRY_SPECIAL: HarvoAnchorDying(anchor); break;
        default: break;
    }
    RunActorTail(anchor, ACTOR_HARVO_ANCHOR);
}

void DrawHarvoAnchor(int32_t slot)
{
    const ActorSlot& anchor = Actors[slot];
    if (anchor.action == 0) return;
    const PartLook look = LookOf(anchor);
    DrawPart(harvo::CentredRect(anchor.x, anchor.y, 180 * look.s, 125 * look.s), KitRect{0, 0, 359, 249}, look.color);
}

void UpdateHarvoCannonA(int32_t slot)
{
    UpdateHarvoCannon(slot, ACTOR_HARVO_CANNON_A);
}

void DrawHarvoCannonA(int32_t slot)
{
    DrawHarvoCannon(slot, KitRect{0, 250, 199, 409}, KitRect{200, 250, 399, 409});
}

void UpdateHarvoCannonB(int32_t slot)
{
    UpdateHarvoCannon(slot, ACTOR_HARVO_CANNON_B);
}

void DrawHarvoCannonB(int32_t slot)
{
    DrawHarvoCannon(slot, KitRect{200, 250, 1, 409}, KitRect{399, 250, 201, 409});
}

void UpdateHarvoDroneB(int32_t slot)
{
    ActorSlot& drone = Actors[slot];
    switch (drone.action) {
        case ACTION_ENTRY_SPECIAL: HarvoDroneBLaunch(drone); break;
        case HARVO_DRONE_CRAWL: HarvoDroneBSpin(slot); break;
        case HARVO_DRONE_FLY_OFF: HarvoDroneBFlyAway(slot); break;
        case ACTION_FLY_IN: HarvoDroneBLeave(drone); break;
        default: break;
    }
    RunActorTail(drone, ACTOR_HARVO_DRONE_B);
}

void DrawHarvoDroneB(int32_t slot)
{
    const ActorSlot& drone = Actors[slot];
    if (drone.action == 0) return;
    int32_t h = 50;
    if (drone.action == ACTION_ENTRY_SPECIAL) h = harvo::TruncateEdge(drone.actionFrame * 0.02 * 50);
    if (drone.action == ACTION_FLY_IN) h = harvo::TruncateEdge((1 - drone.actionFrame * 0.02) * 50);
    const KitRect dst = harvo::CentredRect(drone.x, drone.y, h, h);
    DrawRotate(GameState.GameStateTextures.rivalSheet, dst, 0, KitRect{0, 410, 99, 509},
               DegreeToAngle(drone.lifeFrame % 360), WHITE, KIT_BLEND_ALPHA);
}
