// Rusami and her partners: her list, frame scripts and choosers, the
// partners' codes, and their drawing.
#include "rivals/stage3_rival.h"

#include <cmath>
#include <iterator>

#include "kit/kit.h"
#include "rivals/action_lists.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"

namespace {

// One list for every difficulty (the index of each row's first at its
// end). The entry continues at index 1, the summoning; its advance meets
// the jump at index 2 and goes on to index 4 in the same call. Chooser 100
// (index 6) sends the list to 12 or 15, chooser 101 (14, 17) by thirds of
// maxHp to 3, 18 or 21, chooser 102 (20, 25) back to 3. Entries 0, 7 to 11
// and 26 to 28 are never reached; they are stored all the same.
// clang-format off
constexpr int32_t RusamiList[] = {
    RUSAMI_GLIDE, RUSAMI_SUMMON, -4, RUSAMI_GLIDE, RUSAMI_GLIDE, RUSAMI_RING, ACTION_CHOOSE_START,    // 0
    RUSAMI_CHASE, RUSAMI_GLIDE, 7, RUSAMI_STAGGERED_CIRCLE, ACTION_CHOOSE_START,                      // 7
    RUSAMI_GLIDE, RUSAMI_BEAMS, ACTION_CHOOSE_1,                                                      // 12
    RUSAMI_GLIDE, RUSAMI_PURSUIT, ACTION_CHOOSE_1,                                                    // 15
    RUSAMI_TO_CENTRE, RUSAMI_GREAT_RING, ACTION_CHOOSE_2,                                             // 18
    RUSAMI_CHASE, RUSAMI_GLIDE, RUSAMI_SPRAY, RUSAMI_STAGGERED_CIRCLE, ACTION_CHOOSE_2,               // 21
    -2, RUSAMI_GLIDE, -2,                                                                             // 26
};
// clang-format on
static_assert(std::size(RusamiList) == 29);

// The list positions the choosers pick.
constexpr int32_t BEAM_BLOCK = 12;
constexpr int32_t PURSUIT_BLOCK = 15;
constexpr int32_t OPENING_BLOCK = 3;
constexpr int32_t MIDDLE_BLOCK = 18;
constexpr int32_t LAST_BLOCK = 21;

// The partners' slots.
constexpr int32_t FIRST_PARTNER = 1;
constexpr int32_t LAST_PARTNER = 7;
constexpr int32_t PARTNER_HP = 2000;
// A partner's hit radius while it holds a formation (codes 32, 62, 63).
constexpr float SHIELD_RADIUS = 40;

// 2 pi / 7 as a single-precision value: the step of the partners' ring.
constexpr float RING_STEP = 0.8975979f;

// What they fire, register and spawn, by type or kind.
constexpr int32_t SHOT_ORB = 118;
constexpr int32_t SHOT_SPARK = 119;
constexpr int32_t PARTICLE_CHARGE = 56;
constexpr int32_t PARTICLE_BEAM = 36;

int32_t OwnerOf(int32_t slot)
{
    return ACTOR_TARGET_BASE + slot;
}

// Every shot and heavy shot a partner fires is its own: owner 1000 + slot,
// from its position, startAge 0, param -1.
void FireShot(int32_t slot, int32_t type, float angle)
{
    const ActorSlot& partner = Actors[slot];
    SpawnShot(type, partner.x, partner.y, angle, OwnerOf(slot), 0, -1);
}

void FireHeavyShot(int32_t slot, int32_t type, float angle)
{
    const ActorSlot& partner = Actors[slot];
    SpawnHeavyShot(type, partner.x, partner.y, angle, OwnerOf(slot), 0, -1);
}

float AngleTo(const ActorSlot& actor, float x, float y)
{
    return static_cast<float>(std::atan2(static_cast<double>(y) - actor.y, static_cast<double>(x) - actor.x));
}

// w(s), a partner's place on the ring by slot: s x 2 pi / 7.
double RingAngle(int32_t s)
{
    return s * static_cast<double>(RING_STEP);
}

// v(s), its place in the formations: (s - 1) x 2 pi / 7.
double FormationAngle(int32_t s)
{
    return (s - 1) * static_cast<double>(RING_STEP);
}

// (cx, cy) plus `radius` at `angle`, stored as a point of the field.
void PointAround(float cx, float cy, double angle, double radius, float point[2])
{
    point[0] = static_cast<float>(cx + std::cos(angle) * radius);
    point[1] = static_cast<float>(cy + std::sin(angle) * radius);
}

// rot(u, v): the actor's position plus (u, v) turned by its heading.
void PointAhead(const ActorSlot& actor, float u, float v, float point[2])
{
    float offset[2] = {u, v};
    RotateVector(offset, actor.heading);
    point[0] = actor.x + offset[0];
    point[1] = actor.y + offset[1];
}

// Slots 1, 3 and 6 take the other part in the formations.
bool IsOddPartner(int32_t s)
{
    return s == 1 || s == 3 || s == 6;
}

void SpawnRusamiEffect(const ActorSlot& rusami)
{
    SpawnEffect(EFFECT_RIVAL_BURST, rusami.x, rusami.y, 0, 0);
}

// --- Rusami -------------------------------------------------------------

// The glide toward (px, py) over n moves: heading + 2 pi when negative,
// speed = the distance / n, but at most 12.
void GlideOver(ActorSlot& actor, float px, float py, double n)
{
    const double dx = static_cast<double>(px) - actor.x;
    const double dy = static_cast<double>(py) - actor.y;
    double heading = std::atan2(dy, dx);
    if (heading < 0) heading += 2 * M_PI;
    double speed = std::sqrt(dx * dx + dy * dy) / n;
    if (speed > 12) speed = 12;
    actor.heading = static_cast<float>(heading);
    actor.speed = static_cast<float>(speed);
}

// The summoning's filling of partner slot s, whatever the slot held. Its
// fan-out starts at t = 6 (s - 1) from her position, along a heading of its
// own: (s / 2) pi / 4 - pi / 2 for even s, -pi / 2 - (s / 2) pi / 4 for odd
// s. facing keeps what the slot held.
void SummonPartner(int32_t s, const ActorSlot& rusami)
{
    ActorSlot& partner = Actors[s];
    const double quarter = (s / 2) * (M_PI / 4);
    partner.actionFrame = 6 * (s - 1);
    partner.active = 1;
    partner.lifeFrame = 0;
    partner.actionIndex = 0;
    partner.type = ACTOR_RUSAMI_PARTNER;
    partner.targetable = 0;
    partner.action = PARTNER_FAN_OUT;
    partner.heading = static_cast<float>(s % 2 == 0 ? quarter - M_PI / 2 : -M_PI / 2 - quarter);
    partner.speed = 4;
    partner.x = rusami.x;
    partner.y = rusami.y;
    partner.hitMode = 2;
    partner.hitShape = HitShape{0, 0, 0};
    partner.hp = PARTNER_HP;
    partner.maxHp = PARTNER_HP;
    partner.hpBar = PARTNER_HP;
}

// Sends partner s to its point of the ring of radius 60 around her: the
// heading toward it and the speed that arrives after 50 moves.
void SendToRing(int32_t s, const ActorSlot& rusami)
{
    ActorSlot& partner = Actors[s];
    float point[2];
    PointAround(rusami.x, rusami.y, FormationAngle(s), 60, point);
    GlideToward(partner, point[0], point[1], 0.02, NO_SPEED_CAP, false);
}

// A new code for every partner, with its start frame by slot and a speed.
void RecodePartners(int32_t action, int32_t (*startFrame)(int32_t s), float speed)
{
    for (int32_t s = FIRST_PARTNER; s <= LAST_PARTNER; ++s) {
        ActorSlot& partner = Actors[s];
        partner.action = action;
        partner.actionFrame = startFrame(s);
        partner.speed = speed;
    }
}

int32_t AtZero(int32_t)
{
    return 0;
}

int32_t EveryFifteen(int32_t s)
{
    return 15 * (s - 1);
}

// 99: at t = 1 down and slightly right at 3.2; every call counts, then
// moves. She is not clamped: from (380, -60) she is above the field for
// her first frames and ends near (443, 250) after 99 moves.
void RusamiEntry(int32_t slot)
{
    ActorSlot& rusami = Actors[slot];
    if (rusami.actionFrame == 1) {
        rusami.heading = static_cast<float>(M_PI / 2 - 0.2);
        rusami.speed = 3.2f;
    }
    rusami.actionFrame += 1;
    MoveActor(rusami);
    if (rusami.actionFrame > 99) {
        AdvanceAction(rusami);
        rusami.hitShape.radius = 40;
        rusami.targetable = 1;
    }
}

// 1: 61 moves of a 60th of the distance to a random point of the right
// side, so she ends one move past it (kept: nothing follows the point).
void RusamiGlide(int32_t slot)
{
    ActorSlot& rusami = Actors[slot];
    if (rusami.actionFrame == 0) {
        const float targetX = RandomFloat(450, 600);
        const float targetY = RandomFloat(100, 380);
        GlideOver(rusami, targetX, targetY, 60);
    }
    rusami.actionFrame += 1;
    MoveActor(rusami);
    if (rusami.actionFrame > 60) AdvanceAction(rusami);
}

// 20: 121 moves of a 120th of the distance to the centre (400, 240).
void RusamiToCentre(int32_t slot)
{
    ActorSlot& rusami = Actors[slot];
    if (rusami.actionFrame == 0) GlideOver(rusami, 400, 240, 120);
    rusami.actionFrame += 1;
    MoveActor(rusami);
    if (rusami.actionFrame > 120) AdvanceAction(rusami);
}

// 2: the burst at t = 5, then one partner every 5 frames from t = 10 to
// 40, slot (t - 10) / 5 + 1, each with its sound. A partner runs its first
// call in the frame it is made (its slot comes after hers).
void RusamiSummon(int32_t slot)
{
    ActorSlot& rusami = Actors[slot];
    const int32_t t = rusami.actionFrame;
    if (t == 5) {
        SpawnRusamiEffect(rusami);
        PlaySE(SE_UP01);
    }
    if (t >= 10 && t <= 40 && t % 5 == 0) {
        SummonPartner((t - 10) / 5 + 1, rusami);
        PlaySE(SE_BURST00);
    }
    StepActionFrame(rusami, 100);
}

// 3: at t = 10 the partners close in on the heroine, staggered by 20
// frames in a 70-frame round, at 2, 4 or 6.
void RusamiChase(int32_t slot)
{
    ActorSlot& rusami = Actors[slot];
    if (rusami.actionFrame == 10) {
        const float speed = ForDifficulty({2.0f, 4.0f, 6.0f});
        RecodePartners(
            PARTNER_CLOSE_IN_1, [](int32_t s) { return (20 * (s - 1)) % 70; }, speed);
        SpawnRusamiEffect(rusami);
    }
    StepActionFrame(rusami, 20);
}

// 5: at t = 10 the partners circle her, 15 frames apart.
void RusamiStaggeredCircle(int32_t slot)
{
    ActorSlot& rusami = Actors[slot];
    if (rusami.actionFrame == 10) {
        RecodePartners(PARTNER_CIRCLE, EveryFifteen, 6);
        SpawnRusamiEffect(rusami);
    }
    StepActionFrame(rusami, 20);
}

// 6 and 21 at t = 10: every partner to its point of the ring (the sending
// sets heading and speed anew), then on into `next`.
void FormRing(const ActorSlot& rusami, int32_t next)
{
    for (int32_t s = FIRST_PARTNER; s <= LAST_PARTNER; ++s) {
        ActorSlot& partner = Actors[s];
        partner.speed = 6;
        partner.action = next;
        partner.actionFrame = 0;
        SendToRing(s, rusami);
    }
    SpawnRusamiEffect(rusami);
}

// 6: the ring and its spinning sprays.
void RusamiRing(int32_t slot)
{
    ActorSlot& rusami = Actors[slot];
    if (rusami.actionFrame == 10) FormRing(rusami, PARTNER_TO_RING);
    StepActionFrame(rusami, 200);
}

// 8: at t = 60 every partner stops and charges its beam, 10 frames apart.
void RusamiBeams(int32_t slot)
{
    ActorSlot& rusami = Actors[slot];
    if (rusami.actionFrame == 60) {
        RecodePartners(
            PARTNER_CHARGED_BEAM, [](int32_t s) { return 30 + 10 * (s - 1); }, 0);
        SpawnRusamiEffect(rusami);
    }
    StepActionFrame(rusami, 300);
}

// 11: at t = 10 the partners circle her, but slots 1, 4 and 7 drag beams
// after the heroine.
void RusamiPursuit(int32_t slot)
{
    ActorSlot& rusami = Actors[slot];
    if (rusami.actionFrame == 10) {
        RecodePartners(PARTNER_CIRCLE, EveryFifteen, 6);
        for (int32_t s : {1, 4, 7}) {
            Actors[s].action = PARTNER_DRAGGED_BEAM;
            Actors[s].actionFrame = 0;
        }
        SpawnRusamiEffect(rusami);
        PlaySE(SE_UP01);
    }
    StepActionFrame(rusami, 300);
}

// 12: at t = 20 every partner stops and sprays; a flash every 50 frames
// from t = 0 besides.
void RusamiSpray(int32_t slot)
{
    ActorSlot& rusami = Actors[slot];
    const int32_t t = rusami.actionFrame;
    if (t == 20) {
        RecodePartners(PARTNER_SPRAY, AtZero, 0);
        SpawnRusamiEffect(rusami);
        StartFlash();
        PlaySE(SE_UP01);
    }
    if (t % 50 == 0) StartFlash();
    StepActionFrame(rusami, 300);
}

// 21: the great ring, its long sprays and sweeping beams; a flash every 50
// frames while t < 500.
void RusamiGreatRing(int32_t slot)
{
    ActorSlot& rusami = Actors[slot];
    const int32_t t = rusami.actionFrame;
    if (t == 10) {
        FormRing(rusami, PARTNER_TO_GREAT_RING);
        PlaySE(SE_UP01);
        StartFlash();
    }
    if (t < 500 && t % 50 == 0) StartFlash();
    StepActionFrame(rusami, 600);
}

// The choosers take no frame: each sets t = 0 and the list goes on at the
// chosen index from the next call.

// 100: index 12 or 15 by the number.
void RusamiChooseBlock(int32_t slot)
{
    const int32_t r = DrawChooserNumber(300);
    ContinueListAt(Actors[slot], r < 180 ? BEAM_BLOCK : PURSUIT_BLOCK);
}

// 101, no draw: by thirds of maxHp, index 21 at one third or less, 18 at
// two thirds or less, else 3.
void RusamiChooseByHp(int32_t slot)
{
    ActorSlot& rusami = Actors[slot];
    const int32_t third = ThirdOfMaxHp(rusami);
    int32_t index = OPENING_BLOCK;
    if (rusami.hp <= third) {
        index = LAST_BLOCK;
    } else if (rusami.hp <= 2 * third) {
        index = MIDDLE_BLOCK;
    }
    ContinueListAt(rusami, index);
}

// 102: draws a number and ignores it; index 3.
void RusamiChooseOpening(int32_t slot)
{
    DrawChooserNumber(300);
    ContinueListAt(Actors[slot], OPENING_BLOCK);
}

// --- Partners -------------------------------------------------------

// The end of 32, 62 and 63: back to circling at t = 10 s with a random
// speed and a first turn toward a random point (drawn speed, x, y), no
// longer a shield.
void EndFormation(int32_t slot)
{
    ActorSlot& partner = Actors[slot];
    partner.actionFrame = 10 * slot;
    partner.action = PARTNER_CIRCLE;
    partner.speed = RandomFloat(2, 6);
    const float x = RandomFloat(0, 640);
    const float y = RandomFloat(0, 480);
    partner.hitShape.radius = 0;
    partner.heading = AngleTo(partner, x, y);
}

// The end of 52 and 72: back to circling at t = 0, speed 6, a first turn
// toward a random point (drawn x, y).
void ReturnToCircle(int32_t slot)
{
    ActorSlot& partner = Actors[slot];
    partner.action = PARTNER_CIRCLE;
    partner.actionFrame = 0;
    partner.speed = 6;
    const float x = RandomFloat(0, 640);
    const float y = RandomFloat(0, 480);
    partner.heading = AngleTo(partner, x, y);
}

// The charge glow at its own position; its thickness set only when the
// beam got a slot.
void ChargeGlow(int32_t slot, double scale)
{
    const ActorSlot& partner = Actors[slot];
    const int32_t i = RegisterBeam(BEAM_RIVAL3_201, partner.x, partner.y, 0, OwnerOf(slot));
    if (i >= 0) Beams[i].drawScale = static_cast<float>(scale);
}

// One frame of the long beam 460 pixels ahead: two frames the drawn beam
// 202, two frames the hitting beam 203. Only a beam that got a slot draws
// its jitter and is changed: the sweep of code 63 draws it half as thick
// again and widens 203's hit half height to 35; after `fadeFrom` the beam
// thins out toward `fadeEnd` and hits nothing.
void LongBeam(int32_t slot, int32_t t, int32_t fadeFrom, int32_t fadeEnd, bool sweep)
{
    const ActorSlot& partner = Actors[slot];
    float point[2];
    PointAhead(partner, 460, 0, point);
    const bool drawnOnly = (t / 2) % 2 == 0;
    const int32_t kind = drawnOnly ? BEAM_RIVAL3_202 : BEAM_RIVAL3_203;
    const int32_t i = RegisterBeam(kind, point[0], point[1], partner.heading, OwnerOf(slot));
    if (i < 0) return;
    BeamSlot& beam = Beams[i];
    const float r = RandomFloat(-0.2f, 0.2f);
    if (sweep) {
        if (!drawnOnly) beam.hitShape.halfHeight = 35;
        beam.drawScale = static_cast<float>(beam.drawScale + (static_cast<double>(r) + 0.5));
    } else {
        beam.drawScale = static_cast<float>(beam.drawScale + static_cast<double>(r));
    }
    if (t > fadeFrom) {
        beam.drawScale = static_cast<float>((fadeEnd - t) * 0.1);
        beam.hitShape.halfWidth = 0;
        beam.hitShape.halfHeight = 0;
    }
}

// 99: moves while t < 50 along its fan heading, then waits; circling from
// t 60 on. Partner s starts at t = 6 (s - 1): 50 - 6 (s - 1) moves.
void PartnerFanOut(int32_t slot)
{
    ActorSlot& partner = Actors[slot];
    if (partner.actionFrame < 50) MoveActor(partner);
    partner.actionFrame += 1;
    if (partner.actionFrame > 60) {
        partner.action = PARTNER_CIRCLE;
        partner.actionFrame = 0;
    }
}

// 21: turns toward its point of the ring around her (keeping its speed,
// so it swings about the point) and fires backward.
void PartnerCircle(int32_t slot)
{
    ActorSlot& partner = Actors[slot];
    const ActorSlot& rusami = Actors[0];
    float point[2];
    PointAround(rusami.x, rusami.y, RingAngle(slot), 60, point);
    TurnToward(partner.heading, AngleTo(partner, point[0], point[1]), 0.1f);
    const int32_t t = partner.actionFrame;
    const int32_t p = ForDifficulty({30, 18, 12});
    if (t > 10 && t % p == 0) FireHeavyShot(slot, SHOT_ORB, static_cast<float>(partner.heading + M_PI));
    partner.actionFrame += 1;
    MoveActor(partner);
    if (partner.actionFrame > ForDifficulty({180, 140, 80})) {
        partner.action = PARTNER_AIM;
        partner.actionFrame = 0;
    }
}

// 22: stands, one aimed shot at t = 12, then back to circling at 6.
void PartnerAim(int32_t slot)
{
    ActorSlot& partner = Actors[slot];
    if (partner.actionFrame == 12) {
        partner.heading = AimAtPlayer(partner);
        FireShot(slot, SHOT_ORB, partner.heading);
    }
    partner.actionFrame += 1;
    if (partner.actionFrame > ForDifficulty({70, 50, 30})) {
        partner.speed = 6;
        partner.action = PARTNER_CIRCLE;
        partner.actionFrame = 0;
    }
}

// 11, 13, 15: turn toward its point 200 pixels from the heroine for 71
// frames, then the next code.
void PartnerCloseIn(int32_t slot)
{
    ActorSlot& partner = Actors[slot];
    float point[2];
    PointAround(PlayerState.x, PlayerState.y, RingAngle(slot), 200, point);
    TurnToward(partner.heading, AngleTo(partner, point[0], point[1]), 0.1f);
    partner.actionFrame += 1;
    MoveActor(partner);
    if (partner.actionFrame > 70) {
        partner.action += 1;
        partner.actionFrame = 0;
    }
}

// 12, 14, 16: stands, one aimed shot at t = 12; after 51 frames on at
// speed 5 into the next round, and after the third back to circling.
void PartnerAimedRound(int32_t slot)
{
    ActorSlot& partner = Actors[slot];
    if (partner.actionFrame == 12) {
        partner.heading = AimAtPlayer(partner);
        FireShot(slot, SHOT_ORB, partner.heading);
    }
    partner.actionFrame += 1;
    if (partner.actionFrame > 50) {
        partner.speed = 5;
        partner.actionFrame = 0;
        partner.action = partner.action == PARTNER_SHOT_3 ? PARTNER_CIRCLE : partner.action + 1;
    }
}

// 5: stops at t = 1, sets off at 8 at t = 10, turning after the heroine
// all along, and drags a beam 10 pixels behind it while 10 <= t < 190: two
// frames the drawn beam 204, two frames the hitting beam 205.
void PartnerDraggedBeam(int32_t slot)
{
    ActorSlot& partner = Actors[slot];
    const int32_t t = partner.actionFrame;
    if (t == 1) partner.speed = 0;
    if (t == 10) partner.speed = 8;
    TurnToward(partner.heading, AimAtPlayer(partner), 0.04f);
    MoveActor(partner);
    if (t >= 10 && t < 190) {
        float point[2];
        PointAhead(partner, -10, 0, point);
        const int32_t kind = (t / 2) % 2 == 0 ? BEAM_RIVAL3_204 : BEAM_RIVAL3_205;
        RegisterBeam(kind, point[0], point[1], partner.heading, OwnerOf(slot));
    }
    partner.actionFrame += 1;
    if (partner.actionFrame > 200) {
        partner.action = PARTNER_CIRCLE;
        partner.actionFrame = 10 * slot;
    }
}

// 31 and 61: 51 moves to the ring point, then a shield (radius 40) in the
// formation attack that follows.
void PartnerToRing(int32_t slot)
{
    ActorSlot& partner = Actors[slot];
    partner.actionFrame += 1;
    MoveActor(partner);
    if (partner.actionFrame > 50) {
        if (partner.action == PARTNER_TO_RING) {
            partner.action = PARTNER_SPIN;
        } else {
            partner.action = IsOddPartner(slot) ? PARTNER_SWEEP : PARTNER_LONG_SPIN;
        }
        partner.hitShape.radius = SHIELD_RADIUS;
        partner.actionFrame = 0;
    }
}

// 32: stands and spins from its formation angle, slots 1, 3 and 6 firing
// shots 119, the others heavy shots 118.
void PartnerSpin(int32_t slot)
{
    ActorSlot& partner = Actors[slot];
    const int32_t t = partner.actionFrame;
    if (t == 1) partner.heading = static_cast<float>(FormationAngle(slot));
    if (IsOddPartner(slot)) {
        const int32_t p = ForDifficulty({6, 4, 2});
        if (t > 10 && t < 150 && t % p == 0) FireShot(slot, SHOT_SPARK, partner.heading);
    } else {
        const int32_t p = ForDifficulty({8, 6, 4});
        if (t > 10 && t < 150 && t % p == 0) FireHeavyShot(slot, SHOT_ORB, partner.heading);
    }
    partner.heading = static_cast<float>(partner.heading + 0.08);
    partner.actionFrame += 1;
    if (partner.actionFrame > 160) EndFormation(slot);
}

// 62: stands and spins faster for 501 frames, heavy shots and shots in
// turn every 4 frames.
void PartnerLongSpin(int32_t slot)
{
    ActorSlot& partner = Actors[slot];
    const int32_t t = partner.actionFrame;
    if (t == 1) partner.heading = static_cast<float>(FormationAngle(slot));
    if (t > 10 && t < 450 && t % 4 == 0) {
        if (t % 8 == 0) {
            FireHeavyShot(slot, SHOT_ORB, partner.heading);
        } else {
            FireShot(slot, SHOT_SPARK, partner.heading);
        }
    }
    partner.heading = static_cast<float>(partner.heading + 0.12);
    partner.actionFrame += 1;
    if (partner.actionFrame > 500) EndFormation(slot);
}

// 63: the glow while t < 20, then the long beam, turning slowly, to t 450.
void PartnerSweep(int32_t slot)
{
    ActorSlot& partner = Actors[slot];
    const int32_t t = partner.actionFrame;
    if (t == 1) partner.heading = static_cast<float>(FormationAngle(slot));
    if (t < 20) {
        ChargeGlow(slot, t * 0.05);
        if (t % 2 == 0) SpawnParticles(PARTICLE_CHARGE, 1, partner.x, partner.y, 0);
    } else if (t < 450) {
        LongBeam(slot, t, 440, 450, true);
        if (t % 2 == 0) SpawnParticles(PARTICLE_BEAM, 1, partner.x, partner.y, 0);
        if (t == 20) PlaySE(SE_GUN11_R);
    }
    partner.heading = static_cast<float>(partner.heading + 0.015);
    partner.actionFrame += 1;
    if (partner.actionFrame > 500) EndFormation(slot);
}

// 52: stands; aims at t = 100, glows while 110 < t < 150, fires the long
// beam while 150 <= t < 190.
void PartnerChargedBeam(int32_t slot)
{
    ActorSlot& partner = Actors[slot];
    const int32_t t = partner.actionFrame;
    if (t == 100) partner.heading = AimAtPlayer(partner);
    if (t > 110 && t < 150) {
        ChargeGlow(slot, (t - 110) * 0.025);
        if (t % 2 == 0) SpawnParticles(PARTICLE_CHARGE, 1, partner.x, partner.y, 0);
    }
    if (t >= 150 && t < 190) {
        LongBeam(slot, t, 180, 190, false);
        if (t % 2 == 0) SpawnParticles(PARTICLE_BEAM, 1, partner.x, partner.y, 0);
        if (t == 150) PlaySE(SE_GUN11_R);
    }
    partner.actionFrame += 1;
    if (partner.actionFrame > 200) ReturnToCircle(slot);
}

// 71: stands and spins, heavy shots while 10 < t < 200. It ends once t
// reaches 200, so a partner given the code at any t leaves it.
void PartnerSpray(int32_t slot)
{
    ActorSlot& partner = Actors[slot];
    const int32_t t = partner.actionFrame;
    const int32_t p = ForDifficulty({10, 6, 5});
    if (t > 10 && t < 200 && t % p == 0) FireHeavyShot(slot, SHOT_ORB, partner.heading);
    partner.heading = static_cast<float>(partner.heading + 0.12);
    if (partner.heading > TWO_PI_F) partner.heading = static_cast<float>(partner.heading - TWO_PI_F);
    partner.actionFrame += 1;
    if (partner.actionFrame >= 200) {
        partner.action = PARTNER_RING_BEAM;
        partner.actionFrame = 0;
    }
}

// 72: aims at t = 0, glows while 10 < t < 50, fires a ring of shots at
// t = 50 and aims again, then the long beam while 50 <= t < 90.
void PartnerRingBeam(int32_t slot)
{
    ActorSlot& partner = Actors[slot];
    const int32_t t = partner.actionFrame;
    if (t == 0) partner.heading = AimAtPlayer(partner);
    if (t > 10 && t < 50) {
        ChargeGlow(slot, (t - 10) / 30.0);
        if (t % 2 == 0) SpawnParticles(PARTICLE_CHARGE, 1, partner.x, partner.y, 0);
    }
    if (t == 50) {
        const int32_t n = ForDifficulty({12, 20, 30});
        for (int32_t k = 0; k < n; ++k) {
            FireShot(slot, SHOT_ORB, static_cast<float>(partner.heading + (static_cast<double>(k) / n) * (2 * M_PI)));
        }
        PlaySE(SE_GUN11_R);
        partner.heading = AimAtPlayer(partner);
    }
    if (t >= 50 && t < 90) {
        LongBeam(slot, t, 80, 90, false);
        if (t % 4 == 0) SpawnParticles(PARTICLE_BEAM, 1, partner.x, partner.y, 0);
    }
    partner.actionFrame += 1;
    if (partner.actionFrame > 100) ReturnToCircle(slot);
}

// --- Drawing ----------------------------------------------------------

// Strictly between pi/2 and 3 pi/2, compared in f32, as tamo's draw.
bool PointsLeft(float heading)
{
    return heading > PI_F / 2 && heading < 3 * PI_F / 2;
}

KitRect CellAt(int32_t left, int32_t top)
{
    return {left, top, left + 59, top + 59};
}

// False for a code that draws nothing.
bool RusamiCell(const ActorSlot& rusami, KitRect& src)
{
    const int32_t t = rusami.actionFrame;
    switch (rusami.action) {
        case ACTION_FLY_IN: src = CellAt(60 * ((StageFrame / 4) % 2), 60); return true;
        case RUSAMI_GLIDE:
        case RUSAMI_TO_CENTRE: {
            const int32_t k = (rusami.lifeFrame / 4) % 2;
            src = CellAt((PointsLeft(rusami.heading) ? 120 : 0) + 60 * k, 60);
            return true;
        }
        case RUSAMI_SUMMON: {
            if (t <= 10) {
                src = CellAt(0, 180);
                return true;
            }
            int32_t k = (t - 10) / 3;
            if (k > 7) k = (k - 8) % 5 + 3;
            src = CellAt(60 * k, 180);
            return true;
        }
        case RUSAMI_CHASE: src = CellAt(t < 5 ? 60 : 120, 0); return true;
        case RUSAMI_STAGGERED_CIRCLE: src = CellAt(t < 5 ? 180 : t < 10 ? 240 : 300, 0); return true;
        case RUSAMI_RING:
        case RUSAMI_BEAMS:
        case RUSAMI_PURSUIT:
        case RUSAMI_SPRAY:
        case RUSAMI_GREAT_RING: src = CellAt(t < 5 ? 0 : 60 + 60 * ((t / 3) % 2), 120); return true;
        default: return false;
    }
}

// The cell column of a partner's code by t; -1 for a code that draws
// nothing (63 and any unknown code; 5 has a cell of its own).
int32_t PartnerColumn(const ActorSlot& partner)
{
    const int32_t t = partner.actionFrame;
    switch (partner.action) {
        case PARTNER_CLOSE_IN_1:
        case PARTNER_CLOSE_IN_2:
        case PARTNER_CLOSE_IN_3:
        case PARTNER_CIRCLE:
        case PARTNER_TO_RING:
        case PARTNER_TO_GREAT_RING:
        case PARTNER_FAN_OUT: return 0;
        case PARTNER_SHOT_1:
        case PARTNER_SHOT_2:
        case PARTNER_SHOT_3:
        case PARTNER_AIM:
            if (t < 10) return t / 3;
            if (t < 20) return 3;
            if (t < 30) return 3 - (t - 20) / 3;
            return 0;
        case PARTNER_SPIN:
        case PARTNER_LONG_SPIN:
        case PARTNER_SPRAY:
            if (t < 10) return t / 3;
            if (t < 150) return 3;
            if (t < 160) return 3 - (t - 150) / 3;
            return 0;
        case PARTNER_CHARGED_BEAM:
        case PARTNER_RING_BEAM: {
            if (t < 110) return 0;
            if (t < 150) return (t - 110) / 10;
            if (t < 180) return 3;
            const int32_t k = 3 - (t - 180) / 5;
            return k < 0 ? 0 : k;
        }
        default: return -1;
    }
}

KitRect Around(float x, float y, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return {DrawCorner(static_cast<double>(x) + left), DrawCorner(static_cast<double>(y) + top),
            DrawCorner(static_cast<double>(x) + right), DrawCorner(static_cast<double>(y) + bottom)};
}

}  // namespace

void SetActionListRusami(ActorSlot* slot)
{
    WriteActionList(*slot, RusamiList);
}

void UpdateRusami(int32_t slot)
{
    switch (Actors[slot].action) {
        case ACTION_FLY_IN: RusamiEntry(slot); break;
        case RUSAMI_GLIDE: RusamiGlide(slot); break;
        case RUSAMI_SUMMON: RusamiSummon(slot); break;
        case RUSAMI_CHASE: RusamiChase(slot); break;
        case RUSAMI_STAGGERED_CIRCLE: RusamiStaggeredCircle(slot); break;
        case RUSAMI_RING: RusamiRing(slot); break;
        case RUSAMI_BEAMS: RusamiBeams(slot); break;
        case RUSAMI_PURSUIT: RusamiPursuit(slot); break;
        case RUSAMI_SPRAY: RusamiSpray(slot); break;
        case RUSAMI_TO_CENTRE: RusamiToCentre(slot); break;
        case RUSAMI_GREAT_RING: RusamiGreatRing(slot); break;
        case ACTION_CHOOSE_START: RusamiChooseBlock(slot); break;
        case ACTION_CHOOSE_1: RusamiChooseByHp(slot); break;
        case ACTION_CHOOSE_2: RusamiChooseOpening(slot); break;
        default: break;  // no frame script: she stands still
    }
    RunActorTail(Actors[slot], ACTOR_RUSAMI);
}

void UpdateRusamiPartner(int32_t slot)
{
    switch (Actors[slot].action) {
        case PARTNER_FAN_OUT: PartnerFanOut(slot); break;
        case PARTNER_CIRCLE: PartnerCircle(slot); break;
        case PARTNER_AIM: PartnerAim(slot); break;
        case PARTNER_CLOSE_IN_1:
        case PARTNER_CLOSE_IN_2:
        case PARTNER_CLOSE_IN_3: PartnerCloseIn(slot); break;
        case PARTNER_SHOT_1:
        case PARTNER_SHOT_2:
        case PARTNER_SHOT_3: PartnerAimedRound(slot); break;
        case PARTNER_DRAGGED_BEAM: PartnerDraggedBeam(slot); break;
        case PARTNER_TO_RING:
        case PARTNER_TO_GREAT_RING: PartnerToRing(slot); break;
        case PARTNER_SPIN: PartnerSpin(slot); break;
        case PARTNER_LONG_SPIN: PartnerLongSpin(slot); break;
        case PARTNER_SWEEP: PartnerSweep(slot); break;
        case PARTNER_CHARGED_BEAM: PartnerChargedBeam(slot); break;
        case PARTNER_SPRAY: PartnerSpray(slot); break;
        case PARTNER_RING_BEAM: PartnerRingBeam(slot); break;
        default: break;  // no frame script: it stands still
    }
    RunActorTail(Actors[slot], ACTOR_RUSAMI_PARTNER);
}

void DrawRusami(int32_t slot)
{
    const ActorSlot& rusami = Actors[slot];
    KitRect src{};
    if (!RusamiCell(rusami, src)) return;
    Draw(GameState.GameStateTextures.rivalSheet, Around(rusami.x, rusami.y, -32, -32, 32, 32), 0, src, 0xFFFFFFFF,
         KIT_BLEND_ALPHA);
}

// Turned by the heading itself. Code 5 draws its own cell twice, the
// second time additive and shifted.
void DrawRusamiPartner(int32_t slot)
{
    const ActorSlot& partner = Actors[slot];
    const KitTexture sheet = GameState.GameStateTextures.rivalSheet;
    const int32_t angle = RadianToAngle(partner.heading);
    const KitRect dst = Around(partner.x, partner.y, -22, -22, 22, 22);
    if (partner.action == PARTNER_DRAGGED_BEAM) {
        const KitRect src{240, 60, 299, 119};
        DrawRotate(sheet, dst, 0, src, angle, 0xFFFFFFFF, KIT_BLEND_ALPHA);
        DrawRotate(sheet, Around(partner.x, partner.y, -30, -14, 14, 30), 0, src, angle, 0xFFFFFFFF, KIT_BLEND_ADD);
        return;
    }
    const int32_t k = PartnerColumn(partner);
    if (k < 0) return;
    DrawRotate(sheet, dst, 0, CellAt(60 * k, 240), angle, 0xFFFFFFFF, KIT_BLEND_ALPHA);
}
