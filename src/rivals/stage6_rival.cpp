// Harvo's first form: the opening controller, its arm and its drones.
#include "rivals/stage6_rival.h"

#include <cmath>

#include "enemies/enemy_pool.h"
#include "kit/kit.h"
#include "rivals/action_lists.h"
#include "rivals/stage6_rival_shared.h"
#include "scenery/stage6_scenery.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/game_state.h"
#include "stage/particles.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"

using harvo::ByDifficulty;
using harvo::OwnerOf;
using harvo::Point;

namespace {

// Entry 0 runs once after the entry; the loop is 1 to 16.
constexpr int32_t HarvoOpeningList[] = {
    HARVO_OPENING_MISSILES, HARVO_OPENING_ARM,      HARVO_OPENING_WAIT,
    HARVO_OPENING_MISSILES, HARVO_OPENING_WAIT,     HARVO_OPENING_DRONES,
    HARVO_OPENING_WAIT,     HARVO_OPENING_MISSILES, HARVO_OPENING_WAIT,
    HARVO_OPENING_WAIT,     HARVO_OPENING_MISSILES, HARVO_OPENING_WAIT,
    HARVO_OPENING_DRONES,   HARVO_OPENING_WAIT,     HARVO_OPENING_MISSILES,
    HARVO_OPENING_WAIT,     HARVO_OPENING_WAIT,     -1,
};

constexpr int32_t PICTURE_TEMPLATE = 22;
constexpr int32_t DRONE_HP = 200;
constexpr int32_t ARM_MAX_HP = 1000;

// The remap: the drones' code by difficulty, written back.
int32_t RemapHarvoOpeningAction(int32_t code)
{
    if (code != HARVO_OPENING_DRONES) return code;
    return ByDifficulty(5, 4, 6);
}

// 99: at t = 80 the tunnel stops swaying and turns ahead, and the picture
// enemy comes in from beyond the right edge. The entry sets no hit shape:
// the stage script makes slot 0 hittable after the conversation it opens
// at t = 249. After t = 250 the list starts at index 0.
void HarvoOpeningEntry(ActorSlot& harvo)
{
    if (harvo.actionFrame == 80) {
        Stage6Scenery.swayOn = 0;
        Stage6Scenery.yawTarget = 0.0f;
        SpawnChildEnemy(PICTURE_TEMPLATE, 860, 240, PI_F, 0);
    }
    harvo.actionFrame += 1;
    if (harvo.actionFrame > 250) {
        SetListPosition(harvo, 0);
        harvo.actionFrame = 0;
    }
}

// Writes a fresh arm into slot 1, whatever the slot holds.
void SpawnHarvoArm(const ActorSlot& harvo)
{
    ActorSlot& arm = Actors[HARVO_ARM_SLOT];
    arm.active = 1;
    arm.type = ACTOR_HARVO_ARM;
    arm.lifeFrame = 0;
    arm.actionIndex = 0;
    arm.targetable = 0;
    arm.action = ACTION_ENTRY_SPECIAL;
    arm.actionFrame = 0;
    arm.x = 300;
    arm.y = 0;
    arm.hitMode = 0;
    arm.hitShape = HitShape{0, 0, 0};
    arm.maxHp = ARM_MAX_HP;
    arm.hp = harvo.maxHp;
    arm.hpBar = harvo.maxHp;
}

// 3: a missile from x 700 every p frames, at a random angle about 0 and a
// random height about slot 0's; the angle is drawn first.
void HarvoMissiles(int32_t slot)
{
    ActorSlot& harvo = Actors[slot];
    const int32_t p = ByDifficulty(6, 4, 3);
    const float spread = ByDifficulty(1.0f, 1.2f, 1.5f);
    if (harvo.actionFrame % p == 0) {
        const float angle = RandomFloat(-spread, spread);
        const float height = RandomFloat(-50, 50);
        const float y = harvo.y + height;
        SpawnHeavyShot(351, 700, y, angle, OwnerOf(slot), 0, -1);
    }
    StepActionFrame(harvo, 100);
}

// Where the k-th drone starts, from slot 0's position, by difficulty.
Point DroneStart(const ActorSlot& harvo, int32_t k)
{
    constexpr Point Normal[] = {{50, -100}, {30, 300}, {60, 30}, {80, 150}, {0, 0}};
    constexpr Point Easy[] = {{50, -70}, {30, 230}, {60, 80}, {0, 0}, {0, 0}};
    constexpr Point Hard[] = {{50, -20}, {30, 180}, {60, -120}, {80, 280}, {40, 80}};
    const Point* offsets = harvo.action == 5 ? Easy : harvo.action == 6 ? Hard : Normal;
    return {harvo.x + offsets[k].x, harvo.y + offsets[k].y};
}

// 4, 5, 6: a drone every 20 frames in slot 2 + t / 20, overwriting the
// slot; 4, 3 or 5 drones.
void HarvoDrones(int32_t slot)
{
    ActorSlot& harvo = Actors[slot];
    const int32_t bound = harvo.action == 5 ? 59 : harvo.action == 6 ? 99 : 79;
    const int32_t t = harvo.actionFrame;
    if (t % 20 == 0) {
        const int32_t k = t / 20;
        const Point start = DroneStart(harvo, k);
        ActorSlot& drone = Actors[HARVO_FIRST_DRONE_SLOT + k];
        drone.active = 1;
        drone.type = ACTOR_HARVO_DRONE_A;
        drone.lifeFrame = 0;
        drone.actionIndex = 0;
        drone.targetable = 0;
        drone.action = ACTION_ENTRY_SPECIAL;
        drone.actionFrame = 0;
        drone.heading = PI_F;
        drone.hitMode = 0;
        drone.hitShape = HitShape{0, 0, 0};
        drone.hp = DRONE_HP;
        drone.maxHp = DRONE_HP;
        drone.hpBar = DRONE_HP;
        drone.facing = Difficulty == DIFFICULTY_HARD ? 0.0f : PI_F;
        drone.x = start.x;
        drone.y = start.y;
    }
    StepActionFrame(harvo, bound);
}

// --- The arm ----------------------------------------------------------

// The arm's centre hangs 100 below slot 0, offset by its own x and y; it
// follows slot 0 on every call.
Point ArmCentre(const ActorSlot& arm)
{
    const ActorSlot& harvo = Actors[0];
    return {harvo.x + arm.x, harvo.y + 100 + arm.y};
}

// The centre plus (distance, 0) turned by the arm's heading.
Point ArmPoint(const ActorSlot& arm, float distance)
{
    const Point c = ArmCentre(arm);
    float v[2] = {distance, 0};
    RotateVector(v, arm.heading);
    return {c.x + v[0], c.y + v[1]};
}

// 98: from x 300 to 0 by 2 a frame while it turns upright; its lifeFrame
// counts twice a frame.
void HarvoArmSlideIn(ActorSlot& arm)
{
    if (arm.lifeFrame == 0) {
        arm.x = 300;
        arm.y = 0;
        arm.facing = -PI_F / 2;
    }
    arm.lifeFrame += 1;
    arm.x -= 2;
    arm.facing = static_cast<float>(arm.facing + 0.010471975);
    if (arm.x <= 0) {
        arm.actionFrame = 0;
        arm.facing = 0;
        arm.x = 0;
        arm.action = HARVO_ARM_DRIFT;
    }
}

// 1: a glide over 80 moves to a random offset near slot 0.
void HarvoArmDrift(ActorSlot& arm)
{
    if (arm.actionFrame == 0) {
        const float tx = RandomFloat(-50, 50);
        const float ty = RandomFloat(-20, 20);
        GlideToward(arm, tx, ty, 0.0125, 12, true);
    }
    MoveActor(arm);
    arm.actionFrame += 1;
    if (arm.actionFrame > 80) {
        arm.action = HARVO_ARM_STRAIGHT_BEAM;
        arm.actionFrame = 0;
    }
}

// The charge, the beam and the shots of actions 2 and 3. The beam's jitter
// and its fade need its slot, so a full beam list costs one draw.
void HarvoArmFire(int32_t slot, int32_t period, float spread, int32_t shotEvery)
{
    ActorSlot& arm = Actors[slot];
    const int32_t t = arm.actionFrame;
    if (t > 50 && t < 150 && t % 2 == 0) {
        const Point m = ArmPoint(arm, 220);
        SpawnParticles(52, 1, m.x, m.y, 0);
    }
    if (t == 150) PlaySE(SE_GUN11_R);
    if (t < 150 || t >= 300) return;
    const Point b = ArmPoint(arm, 680);
    const int32_t kind = (t / 2) % 2 == 0 ? BEAM_RIVAL6_351 : BEAM_RIVAL6_352;
    const int32_t beam = RegisterBeam(kind, b.x, b.y, arm.heading, OwnerOf(slot));
    if (beam >= 0) {
        const float jitter = RandomFloat(-0.2f, 0.2f);
        Beams[beam].drawScale += jitter;
    }
    if (t % shotEvery == 0) {
        const Point m = ArmPoint(arm, 220);
        const float angle = arm.heading + RandomFloat(-spread, spread);
        SpawnShot(351 + (arm.lifeFrame / period) % 3, m.x, m.y, angle, OwnerOf(slot), 0, -1);
    }
    if (beam >= 0 && t > 250) {
        Beams[beam].hitShape.halfWidth = 0;
        Beams[beam].hitShape.halfHeight = 0;
        Beams[beam].drawScale = static_cast<float>((300 - t) * 0.02);
    }
}

// 2: a straight beam to the left, with its spray of shots.
void HarvoArmStraightBeam(int32_t slot)
{
    ActorSlot& arm = Actors[slot];
    if (arm.actionFrame == 0) {
        arm.heading = PI_F;
        arm.facing = 0;
    }
    const int32_t p = ByDifficulty(4, 3, 2);
    HarvoArmFire(slot, p, ByDifficulty(0.6f, 1.0f, 1.4f), p);
    arm.actionFrame += 1;
    if (arm.actionFrame > 300) {
        arm.action = HARVO_ARM_SWEEPING_BEAM;
        arm.actionFrame = 0;
    }
}

// 3: the beam turns 0.9 rad up, 1.812 back and 0.9 forward again.
void HarvoArmSweepingBeam(int32_t slot)
{
    ActorSlot& arm = Actors[slot];
    const int32_t t = arm.actionFrame;
    if (t == 0) {
        arm.heading = PI_F;
        arm.facing = 0;
    }
    const double turn = (t >= 150 && t <= 300) ? -0.012 : 0.006;
    arm.heading = static_cast<float>(arm.heading + turn);
    arm.facing = static_cast<float>(arm.heading - M_PI);
    const int32_t p = ByDifficulty(3, 2, 1);
    HarvoArmFire(slot, p, ByDifficulty(0.8f, 1.2f, 1.4f), p);
    arm.actionFrame += 1;
    if (arm.actionFrame > 450) {
        arm.action = ACTION_FLY_IN;
        arm.actionFrame = 0;
    }
}

// 99: back out to x 300 by 2 a frame, counting twice, then the slot is
// free. Its drift left x anywhere in -50..50, so this takes 125 to 176
// frames.
void HarvoArmSlideOut(ActorSlot& arm)
{
    arm.lifeFrame += 1;
    arm.x += 2;
    if (arm.x >= 300) arm.active = 0;
}

// --- Drone A ------------------------------------------------------------

void HarvoDroneAEntry(ActorSlot& drone)
{
    drone.x = static_cast<float>(drone.x + 0.5);
    drone.actionFrame += 1;
    if (drone.actionFrame > 50) {
        drone.facing = 0;
        drone.targetable = 1;
        drone.hitMode = 1;
        drone.hitShape = HitShape{20, 50, 0};
        drone.action = HARVO_DRONE_CRAWL;
        drone.actionFrame = 0;
    }
}

// 2: crawls left with its contact area.
void HarvoDroneACrawl(int32_t slot)
{
    ActorSlot& drone = Actors[slot];
    RegisterBeam(BEAM_RIVAL6_353, drone.x, drone.y, PI_F, OwnerOf(slot));
    drone.x -= 1;
    drone.actionFrame += 1;
    if (drone.actionFrame > 250) {
        drone.action = HARVO_DRONE_FLY_OFF;
        drone.actionFrame = 0;
    }
}

// 3: off the left edge toward a random height.
void HarvoDroneAFlyOff(int32_t slot)
{
    ActorSlot& drone = Actors[slot];
    RegisterBeam(BEAM_RIVAL6_353, drone.x, drone.y, PI_F, OwnerOf(slot));
    if (drone.actionFrame == 0) {
        const float ty = RandomFloat(50, 430);
        GlideToward(drone, -50, ty, 0.025, 10, true);
    }
    MoveActor(drone);
    drone.actionFrame += 1;
    if (drone.x < -50) {
        drone.action = ACTION_FLY_IN;
        drone.actionFrame = 0;
    }
}

void HarvoDroneALeave(ActorSlot& drone)
{
    drone.x -= 1;
    drone.actionFrame += 1;
    if (drone.actionFrame > 50) drone.active = 0;
}

}  // namespace

void SetActionListHarvoOpening(ActorSlot* slot)
{
    WriteActionList(*slot, HarvoOpeningList);
}

void UpdateHarvoOpening(int32_t slot)
{
    ActorSlot& harvo = Actors[slot];
    harvo.action = RemapHarvoOpeningAction(harvo.action);
    switch (harvo.action) {
        case ACTION_FLY_IN: HarvoOpeningEntry(harvo); break;
        case HARVO_OPENING_WAIT: StepActionFrame(harvo, 80); break;
        case HARVO_OPENING_ARM:
            if (harvo.actionFrame == 50) SpawnHarvoArm(harvo);
            StepActionFrame(harvo, 80);
            break;
        case HARVO_OPENING_MISSILES: HarvoMissiles(slot); break;
        case HARVO_OPENING_DRONES:
        case 5:
        case 6: HarvoDrones(slot); break;
        default: break;  // no frame script: it stands still
    }
    RunActorTail(harvo, ACTOR_HARVO_OPENING);
}

void UpdateHarvoArm(int32_t slot)
{
    ActorSlot& arm = Actors[slot];
    switch (arm.action) {
        case ACTION_ENTRY_SPECIAL: HarvoArmSlideIn(arm); break;
        case HARVO_ARM_DRIFT: HarvoArmDrift(arm); break;
        case HARVO_ARM_STRAIGHT_BEAM: HarvoArmStraightBeam(slot); break;
        case HARVO_ARM_SWEEPING_BEAM: HarvoArmSweepingBeam(slot); break;
        case ACTION_FLY_IN: HarvoArmSlideOut(arm); break;
        default: break;
    }
    RunActorTail(arm, ACTOR_HARVO_ARM);
}

void DrawHarvoArm(int32_t slot)
{
    const ActorSlot& arm = Actors[slot];
    if (arm.action == 0) return;
    const Point c = ArmCentre(arm);
    const KitRect dst = harvo::CentredRect(c.x, c.y, 240, 75);
    DrawRotate(Stage6Scenery.Harvo2Sheet, dst, 0, KitRect{0, 0, 479, 149}, RadianToAngle(arm.facing), 0xFFFFFFFF,
               KIT_BLEND_ALPHA);
}

void UpdateHarvoDroneA(int32_t slot)
{
    ActorSlot& drone = Actors[slot];
    switch (drone.action) {
        case ACTION_ENTRY_SPECIAL: HarvoDroneAEntry(drone); break;
        case HARVO_DRONE_CRAWL: HarvoDroneACrawl(slot); break;
        case HARVO_DRONE_FLY_OFF: HarvoDroneAFlyOff(slot); break;
        case ACTION_FLY_IN: HarvoDroneALeave(drone); break;
        default: break;
    }
    RunActorTail(drone, ACTOR_HARVO_DRONE_A);
}

// The cells run on slot 0's lifeFrame, not the drone's own.
void DrawHarvoDroneA(int32_t slot)
{
    const ActorSlot& drone = Actors[slot];
    if (drone.action == 0) return;
    int32_t hw = 30;
    int32_t hh = 60;
    if (drone.action == ACTION_ENTRY_SPECIAL || drone.action == ACTION_FLY_IN) {
        const double u = drone.action == ACTION_ENTRY_SPECIAL ? drone.actionFrame * 0.02 : 1 - drone.actionFrame * 0.02;
        hw = harvo::TruncateEdge(30 * u);
        hh = harvo::TruncateEdge(60 * u);
    }
    const int32_t c = ((Actors[0].lifeFrame / 3) % 3) * 60;
    const KitRect dst = harvo::CentredRect(drone.x, drone.y, hw, hh);
    DrawRotate(Stage6Scenery.Harvo2Sheet, dst, 0, KitRect{c, 230, c + 59, 349}, RadianToAngle(drone.facing), 0xFFFFFFFF,
               KIT_BLEND_ALPHA);
}
