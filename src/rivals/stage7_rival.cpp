// Tilia: her remap, entry, ordinary actions and tail. The choosers, the
// special and the drawing are stage7_rival_lists.cpp's.
#include "rivals/stage7_rival.h"

#include <cmath>
#include <cstddef>

#include "kit/kit.h"
#include "rivals/action_lists.h"
#include "rivals/actor_pool.h"
#include "rivals/stage7_rival_lists.h"
#include "scenery/stage7_scenery.h"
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

// Shot types and effect kinds of her actions.
constexpr int32_t SHOT_DASH_RING = 400;
constexpr int32_t SHOT_STAR = 401;  // heavy: the star and the edge cannon
constexpr int32_t SHOT_FAN = 432;
constexpr int32_t SHOT_NEEDLE = 433;
constexpr int32_t SHOT_STREAK = 434;
constexpr int32_t SHOT_BOLT = 440;
constexpr int32_t BEAM_LASER_FIRST = BEAM_RIVAL7_403;  // 403 to 406, cycled every frame
constexpr int32_t PARTICLE_CHARGE_FIRST = 50;          // 50 to 56

// --- Remap ----------------------------------------------------------

struct RemapRow {
    int32_t code;
    int32_t byDifficulty[3];  // EASY, NORMAL, HARD
};

// KEPT: list 2 also holds 70 directly, which is no key and runs as 70 on
// every difficulty; EASY has no variant of 55.
constexpr RemapRow TiliaRemap[] = {
    {TILIA_VOLLEYS, {TILIA_VOLLEYS_EASY, TILIA_VOLLEYS, TILIA_VOLLEYS_HARD}},
    {TILIA_RAIN, {TILIA_RAIN_EASY, TILIA_RAIN, TILIA_RAIN_HARD}},
    {TILIA_BOLTS, {TILIA_BOLTS_EASY, TILIA_BOLTS, TILIA_BOLTS_HARD}},
    {TILIA_HOPS, {TILIA_HOPS, TILIA_HOPS, TILIA_HOPS_HARD}},
    {TILIA_SPECIAL, {TILIA_SPECIAL_EASY, TILIA_SPECIAL, TILIA_SPECIAL_HARD}},
    {TILIA_EDGE_CANNON, {TILIA_EDGE_CANNON_EASY, TILIA_EDGE_CANNON, TILIA_EDGE_CANNON_HARD}},
    {TILIA_LASER, {TILIA_LASER_EASY, TILIA_LASER, TILIA_LASER_HARD}},
};

// --- Common steps ---------------------------------------------------

int32_t OwnerOf(int32_t slot)
{
    return ACTOR_TARGET_BASE + slot;
}

void FireShot(int32_t slot, int32_t type, float x, float y, double angle, int32_t startAge = 0)
{
    SpawnShot(type, x, y, static_cast<float>(angle), OwnerOf(slot), startAge, -1);
}

void FireHeavyShot(int32_t slot, int32_t type, float x, float y, double angle, int32_t startAge = 0)
{
    SpawnHeavyShot(type, x, y, static_cast<float>(angle), OwnerOf(slot), startAge, -1);
}

void EffectAt(int32_t kind, float x, float y, double angle)
{
    SpawnEffect(kind, x, y, static_cast<float>(angle), 0);
}

// heading = facing = the direction of the heroine.
void Aim(ActorSlot& tilia)
{
    tilia.heading = AimAtPlayer(tilia);
    tilia.facing = tilia.heading;
}

// tx is drawn first, then ty; the heading is toward (tx, ty) in [0, 2 pi)
// and the speed `factor` times the distance, at most 12 when capped.
void Pick(ActorSlot& tilia, float x1, float x2, float y1, float y2, double factor, bool capped)
{
    const float tx = RandomFloat(x1, x2);
    const float ty = RandomFloat(y1, y2);
    GlideToward(tilia, tx, ty, factor, capped ? 12.0f : NO_SPEED_CAP, true);
}

// --- Entry ----------------------------------------------------------

// Where the heroine waits off the field, sinking from state timer 0.
void HoldHeroine(float x, float y)
{
    PlayerState.x = x;
    PlayerState.y = y;
    PlayerState.state = PLAYER_SINK;
    PlayerState.stateTimer = 0;
}

// 98: the cut-scene. She waits at (800, 240) while the heroine is held
// above the field; at the incremented t 50 the night sky levels, and past
// 200 the fly-in starts with the list index still 0 and the heroine placed
// to sink in from (100, -40).
void TiliaCutScene(int32_t slot)
{
    ActorSlot& tilia = Actors[slot];
    if (tilia.actionFrame == 0) {
        EffectAt(EFFECT_CIRCLER_LEFT, -100, 580, -M_PI / 8);
        EffectAt(EFFECT_CIRCLER_RIGHT, 740, 580, 9 * M_PI / 8);
        PlaySE(SE_AIR01);
    }
    tilia.actionFrame += 1;
    HoldHeroine(-100, -40);
    if (tilia.actionFrame == 50) Stage7Scenery.rotationMode = STAGE7_CAMERA_LEVEL;
    if (tilia.actionFrame > 200) {
        tilia.action = ACTION_FLY_IN;
        HoldHeroine(100, -40);
        tilia.actionFrame = 0;
    }
}

// 99: the fly-in, 2 pixels a frame down from (540, -40) to y 160. The move
// at t = 0 uses what the slot held. Only its end makes her hittable and
// lockable, so the conversation at t = 98 finds her untouchable.
void TiliaFlyIn(int32_t slot)
{
    ActorSlot& tilia = Actors[slot];
    if (tilia.actionFrame == 1) {
        tilia.x = 540;
        tilia.y = -40;
        tilia.heading = PI_F / 2;
        tilia.speed = 2;
    }
    MoveActor(tilia);
    if (StepActionFrame(tilia, 100)) {
        tilia.hitShape.radius = TILIA_HIT_RADIUS;
        tilia.targetable = 1;
    }
}

// --- Movement -------------------------------------------------------

// 1: a glide to a random point of the right half, 51 frames.
void TiliaGlide(int32_t slot)
{
    ActorSlot& tilia = Actors[slot];
    if (tilia.actionFrame == 0) Pick(tilia, 400, 600, 50, 430, 0.02, true);
    MoveActor(tilia);
    StepActionFrame(tilia, 50);
}

struct DashRingDef {
    int32_t directions;
    int32_t ageCount;
    int32_t ages[4];
};

constexpr DashRingDef DashRings[3] = {
    {20, 3, {0, -2, -4}},      // EASY: 60 shots
    {24, 4, {0, -2, -4, -6}},  // NORMAL: 96
    {30, 4, {0, -3, -6, -9}},  // HARD: 120
};

// 2: three dashes, 61 frames. Each ring leaves from where she stands
// before the frame's move, turned by the new heading plus pi/2; for each
// direction its start ages follow one another.
void TiliaDashRing(int32_t slot)
{
    ActorSlot& tilia = Actors[slot];
    const int32_t t = tilia.actionFrame;
    if (t == 0 || t == 20 || t == 40) {
        Pick(tilia, 400, 600, 100, 380, 0.05, true);
        EffectAt(EFFECT_TWIN_RING, tilia.x, tilia.y, tilia.heading);
        PlaySE(SE_AIR01);
        const DashRingDef& ring = ForDifficulty(DashRings);
        for (int32_t i = 0; i < ring.directions; ++i) {
            const double angle = i * 2 * M_PI / ring.directions + tilia.heading + M_PI / 2;
            for (int32_t a = 0; a < ring.ageCount; ++a) {
                FireShot(slot, SHOT_DASH_RING, tilia.x, tilia.y, angle, ring.ages[a]);
            }
        }
    } else if (t % 6 == 0) {
        EffectAt(EFFECT_TWIN_RING, tilia.x, tilia.y, tilia.heading);
    }
    MoveActor(tilia);
    StepActionFrame(tilia, 60);
}

// 55 (NORMAL, EASY) and 56 (HARD): hops toward random points, each with a
// shot at the heroine, light on even hops and heavy on odd ones. A hop
// moves a tenth of its distance per frame, so 55's 10-frame hops arrive
// and 56's 8-frame hops stop short; the last hop of each runs on to the
// action's end (11 and 9 frames), where her speed drops to 0.
void TiliaHops(int32_t slot)
{
    ActorSlot& tilia = Actors[slot];
    const int32_t t = tilia.actionFrame;
    const bool hard = tilia.action == TILIA_HOPS_HARD;
    const int32_t period = hard ? 8 : 10;
    const int32_t lastHop = hard ? 48 : 40;
    if (t % period == 0 && t <= lastHop) {
        Pick(tilia, 300, 600, 100, 380, 0.1, false);
        EffectAt(EFFECT_TWIN_RING, tilia.x, tilia.y, tilia.heading);
        PlaySE(SE_AIR01);
        const float angle = AimAtPlayer(tilia);
        if ((t / period) % 2 == 0) {
            FireShot(slot, SHOT_STREAK, tilia.x, tilia.y, angle);
        } else {
            FireHeavyShot(slot, SHOT_STREAK, tilia.x, tilia.y, angle);
        }
    } else if (t % period == 0) {
        EffectAt(EFFECT_TWIN_RING, tilia.x, tilia.y, tilia.heading);
    }
    MoveActor(tilia);
    tilia.actionFrame += 1;
    if (tilia.actionFrame > (hard ? 56 : 50)) {
        tilia.speed = 0;
        AdvanceAction(tilia);
    }
}

// --- Aimed bursts (she stands) --------------------------------------

// 10: a star of heavy shots at t = 30, 51 frames.
void TiliaStar(int32_t slot)
{
    ActorSlot& tilia = Actors[slot];
    const int32_t t = tilia.actionFrame;
    if (t == 0) {
        Aim(tilia);
        tilia.speed = 0;
    }
    if (t == 30) {
        const double h = tilia.heading;
        switch (DifficultyRow()) {
            case DIFFICULTY_EASY:
                for (int32_t i = 0; i < 3; ++i)
                    FireHeavyShot(slot, SHOT_STAR, tilia.x, tilia.y, h + i * 2 * M_PI / 3, -20);
                for (int32_t i = 0; i < 3; ++i) {
                    FireHeavyShot(slot, SHOT_STAR, tilia.x, tilia.y, h + M_PI / 3 + i * 2 * M_PI / 3, -20);
                }
                break;
            case DIFFICULTY_HARD:
                for (int32_t i = 0; i < 5; ++i)
                    FireHeavyShot(slot, SHOT_STAR, tilia.x, tilia.y, h + i * 2 * M_PI / 5, -10);
                for (int32_t i = 0; i < 5; ++i) {
                    FireHeavyShot(slot, SHOT_STAR, tilia.x, tilia.y, h + M_PI / 5 + i * 2 * M_PI / 5, -10);
                }
                break;
            default: {
                const double offsets[] = {M_PI / 4, -M_PI / 4, 3 * M_PI / 4, -3 * M_PI / 4,
                                          0,        M_PI,      M_PI / 2,     -M_PI / 2};
                for (double offset : offsets) FireHeavyShot(slot, SHOT_STAR, tilia.x, tilia.y, h + offset, -20);
                break;
            }
        }
        EffectAt(EFFECT_HYPER_BURST, tilia.x, tilia.y, 0);
    }
    StepActionFrame(tilia, 50);
}

struct FanDef {
    int32_t first;
    int32_t last;
    double step;
};

constexpr FanDef Fans[3] = {
    {-4, 9, 0.2},    // EASY: 14 a fan
    {-5, 15, 0.16},  // NORMAL: 21
    {-8, 17, 0.14},  // HARD: 26
};

// 25: two fans aimed at the heroine, at t = 10 turning one way and at
// t = 30 the other. The larger i leave first (start age i - (last + 1)),
// so each fan opens from one side to the other. facing is left as it is.
void TiliaCrossedFans(int32_t slot)
{
    ActorSlot& tilia = Actors[slot];
    const int32_t t = tilia.actionFrame;
    if (t == 10 || t == 30) {
        tilia.heading = AimAtPlayer(tilia);
        const FanDef& fan = ForDifficulty(Fans);
        const double sign = t == 10 ? 1 : -1;
        for (int32_t i = fan.first; i <= fan.last; ++i) {
            const double angle = tilia.heading + sign * (i * fan.step);
            const int32_t startAge = i - (fan.last + 1);
            // The signed value's parity: -5 is odd.
            if (i % 2 != 0) {
                FireHeavyShot(slot, SHOT_FAN, tilia.x, tilia.y, angle, startAge);
            } else {
                FireShot(slot, SHOT_FAN, tilia.x, tilia.y, angle, startAge);
            }
        }
    }
    StepActionFrame(tilia, 50);
}

// One offset of a volley: dy is drawn before dx.
struct Offset {
    int32_t dx;
    int32_t dy;
};

Offset DrawOffset(int32_t range)
{
    const int32_t dy = RandomInt(-range, range);
    const int32_t dx = RandomInt(-range, range);
    return {dx, dy};
}

// 26 (NORMAL), 27 (HARD), 28 (EASY): volleys of a heavy and a light
// needle from random points around her while 10 <= t < 40, 51 frames.
void TiliaVolleys(int32_t slot)
{
    ActorSlot& tilia = Actors[slot];
    const int32_t t = tilia.actionFrame;
    const int32_t period = tilia.action == TILIA_VOLLEYS_HARD ? 3 : tilia.action == TILIA_VOLLEYS_EASY ? 6 : 5;
    const int32_t range = tilia.action == TILIA_VOLLEYS_HARD ? 220 : tilia.action == TILIA_VOLLEYS_EASY ? 160 : 180;
    if (t == 0 || t == 10) Aim(tilia);
    if (t >= 10 && t < 40 && t % period == 0) {
        PlaySE(SE_NOISE21_SHOOT09);
        const Offset heavy = DrawOffset(range);
        FireHeavyShot(slot, SHOT_NEEDLE, static_cast<float>(tilia.x + heavy.dx), static_cast<float>(tilia.y + heavy.dy),
                      tilia.heading);
        const Offset light = DrawOffset(range);
        FireShot(slot, SHOT_NEEDLE, static_cast<float>(tilia.x + light.dx), static_cast<float>(tilia.y + light.dy),
                 tilia.heading);
    }
    StepActionFrame(tilia, 50);
}

struct EdgeShot {
    int32_t t;
    float x;
    float y;
};

struct EdgeCannonDef {
    int32_t startAge;
    std::size_t count;
    EdgeShot shots[8];
};

constexpr EdgeCannonDef EdgeCannonEasy{-30, 4, {{30, 320, 0}, {40, 320, 480}, {50, 0, 240}, {60, 640, 240}}};
constexpr EdgeCannonDef EdgeCannonNormal{
    -20, 6, {{20, 320, 0}, {30, 0, 480}, {40, 640, 480}, {50, 320, 480}, {60, 0, 0}, {70, 640, 0}}};
constexpr EdgeCannonDef EdgeCannonHard{-10,
                                       8,
                                       {{10, 0, 0},
                                        {20, 0, 480},
                                        {30, 640, 480},
                                        {40, 640, 0},
                                        {50, 320, 480},
                                        {60, 320, 0},
                                        {70, 0, 240},
                                        {80, 640, 240}}};

// 70 (EASY), 71 (NORMAL), 72 (HARD): heavy shots at the heroine from
// points of the field's edge, each with its effect there, 102 frames.
void TiliaEdgeCannon(int32_t slot)
{
    ActorSlot& tilia = Actors[slot];
    const int32_t t = tilia.actionFrame;
    const EdgeCannonDef& def = tilia.action == TILIA_EDGE_CANNON_EASY   ? EdgeCannonEasy
                               : tilia.action == TILIA_EDGE_CANNON_HARD ? EdgeCannonHard
                                                                        : EdgeCannonNormal;
    if (t == 0) {
        Aim(tilia);
        tilia.speed = 0;
    }
    for (std::size_t i = 0; i < def.count; ++i) {
        const EdgeShot& q = def.shots[i];
        if (t != q.t) continue;
        const double angle =
            std::atan2(static_cast<double>(PlayerState.y) - q.y, static_cast<double>(PlayerState.x) - q.x);
        FireHeavyShot(slot, SHOT_STAR, q.x, q.y, angle, def.startAge);
        EffectAt(EFFECT_HYPER_BURST, q.x, q.y, 0);
    }
    StepActionFrame(tilia, 101);
}

// --- Edge barrages (she retreats to the right, unhittable) ----------

// The common frame of 35 to 37 and 45 to 47: at t = 0 the glide toward
// (500, 240) and the hit radius 0; the flash every 50 frames before 400;
// the move; at t = 50 the stop, facing left.
void EdgeBarrageFrame(ActorSlot& tilia)
{
    const int32_t t = tilia.actionFrame;
    if (t == 0) {
        GlideToward(tilia, 500, 240, 0.02, 12, true);
        tilia.hitShape.radius = 0;
    }
    if (t % 50 == 0 && t < 400) StartFlash();
    MoveActor(tilia);
    if (t == 50) {
        tilia.speed = 0;
        tilia.heading = PI_F;
        EffectAt(EFFECT_HYPER_BURST, tilia.x, tilia.y, 0);
        PlaySE(SE_UP01);
    }
}

// The end of an edge barrage makes her hittable again.
void EndEdgeBarrage(ActorSlot& tilia)
{
    if (StepActionFrame(tilia, 500)) tilia.hitShape.radius = TILIA_HIT_RADIUS;
}

// 35 (NORMAL), 36 (HARD), 37 (EASY): needles falling left from random
// points at the right edge while 100 < t < 400, 501 frames; every tenth
// even drop comes at the heroine's height, its y drawn all the same.
void TiliaRain(int32_t slot)
{
    ActorSlot& tilia = Actors[slot];
    const int32_t t = tilia.actionFrame;
    const int32_t period = tilia.action == TILIA_RAIN_HARD ? 3 : tilia.action == TILIA_RAIN_EASY ? 7 : 5;
    EdgeBarrageFrame(tilia);
    if (t > 100 && t < 400 && t % period == 0) {
        const float sx = RandomFloat(550, 640);
        float sy = RandomFloat(0, 480);
        const int32_t k = t / period;
        if (k % 2 == 0) {
            if (k % 10 == 0) sy = PlayerState.y;
            FireHeavyShot(slot, SHOT_NEEDLE, sx, sy, PI_F);
        } else {
            FireShot(slot, SHOT_NEEDLE, sx, sy, PI_F);
        }
        PlaySE(SE_NOISE21_SHOOT09);
        // The ring draws its own start age inside the call.
        const RandomCallerScope ring("SpawnEffect");
        SpawnEffect(EFFECT_POINT_BLANK_RING, sx, sy, PI_F, 0);
    }
    EndEdgeBarrage(tilia);
}

// 45 (NORMAL), 46 (HARD), 47 (EASY): bolts from random points at the
// right edge while 100 <= t < 400, 501 frames.
void TiliaBolts(int32_t slot)
{
    ActorSlot& tilia = Actors[slot];
    const int32_t t = tilia.actionFrame;
    const int32_t period = tilia.action == TILIA_BOLTS_HARD ? 40 : tilia.action == TILIA_BOLTS_EASY ? 60 : 50;
    EdgeBarrageFrame(tilia);
    if (t >= 100 && t < 400 && t % period == 0) {
        const float sx = RandomFloat(520, 620);
        const float sy = RandomFloat(0, 480);
        FireShot(slot, SHOT_BOLT, sx, sy, PI_F);
        PlaySE(SE_UP01);
    }
    EndEdgeBarrage(tilia);
}

// --- Charged giant laser --------------------------------------------

struct LaserDef {
    int32_t fireEnd;  // fire while 40 <= t < fireEnd, fade from there
    int32_t fadeEnd;
    int32_t bound;
    double widthStep;  // w(t) = (t - widthBase) * widthStep
    int32_t widthBase;
    double cap;
};

constexpr LaserDef LaserEasy{150, 200, 200, 0.5, 30, 5};
constexpr LaserDef LaserNormal{100, 150, 150, 0.8333333, 30, 8};
constexpr LaserDef LaserHard{100, 150, 200, 1, 20, 10};

// 80 (EASY), 81 (HARD), 82 (NORMAL): a charge of particles while t < 40,
// then a beam centred on her along the heading aimed at t = 0, growing to
// its cap, and a fade that hits nothing. The beam's drawAlpha (its draw
// scale along the beam) drops to 0.8 only once the width passes the cap;
// its hit box is 1000 each way along it and 18 times its drawScale across.
void TiliaLaser(int32_t slot)
{
    ActorSlot& tilia = Actors[slot];
    const int32_t t = tilia.actionFrame;
    const LaserDef& def = tilia.action == TILIA_LASER_EASY   ? LaserEasy
                          : tilia.action == TILIA_LASER_HARD ? LaserHard
                                                             : LaserNormal;
    if (t == 0) {
        Aim(tilia);
        tilia.speed = 0;
        PlaySE(SE_UP01);
    }
    if (t % 50 == 0 && t < 200) StartFlash();
    if (t < 40) {
        if (t % 10 == 0) EffectAt(EFFECT_HYPER_BURST, tilia.x, tilia.y, 0);
        const int32_t k = RandomInt(0, 6);
        const RandomCallerScope particles("SpawnParticles");
        SpawnParticles(PARTICLE_CHARGE_FIRST + k, 1, tilia.x, tilia.y, 0);
    } else if (t < def.fireEnd) {
        const int32_t b = RegisterBeam(BEAM_LASER_FIRST + t % 4, tilia.x, tilia.y, tilia.heading, OwnerOf(slot));
        if (b >= 0) {
            BeamSlot& beam = Beams[b];
            const double w = (t - def.widthBase) * def.widthStep;
            if (w > def.cap) {
                beam.drawScale = static_cast<float>(def.cap);
                beam.drawAlpha = 0.8f;
            } else {
                beam.drawScale = static_cast<float>(w);
            }
            beam.hitShape.halfWidth = 1000;
            beam.hitShape.halfHeight = static_cast<float>(beam.drawScale * 18.0);
        }
    } else if (t < def.fadeEnd) {
        const int32_t b = RegisterBeam(BEAM_LASER_FIRST + t % 4, tilia.x, tilia.y, tilia.heading, OwnerOf(slot));
        if (b >= 0) {
            Beams[b].drawScale = static_cast<float>(def.cap);
            Beams[b].drawAlpha = static_cast<float>(0.8 * (1 - (t - def.fireEnd) * 0.02));
        }
    }
    StepActionFrame(tilia, def.bound);
}

}  // namespace

int32_t RemapTiliaAction(int32_t code)
{
    for (const RemapRow& row : TiliaRemap) {
        if (row.code == code) return ForDifficulty(row.byDifficulty);
    }
    return code;
}

void UpdateTilia(int32_t slot)
{
    const RandomCallerScope caller("UpdateTilia");
    ActorSlot& tilia = Actors[slot];
    tilia.action = RemapTiliaAction(tilia.action);
    switch (tilia.action) {
        case ACTION_ENTRY_SPECIAL: TiliaCutScene(slot); break;
        case ACTION_FLY_IN: TiliaFlyIn(slot); break;
        case TILIA_GLIDE: TiliaGlide(slot); break;
        case TILIA_DASH_RING: TiliaDashRing(slot); break;
        case TILIA_STAR: TiliaStar(slot); break;
        case TILIA_CROSSED_FANS: TiliaCrossedFans(slot); break;
        case TILIA_VOLLEYS:
        case TILIA_VOLLEYS_HARD:
        case TILIA_VOLLEYS_EASY: TiliaVolleys(slot); break;
        case TILIA_RAIN:
        case TILIA_RAIN_HARD:
        case TILIA_RAIN_EASY: TiliaRain(slot); break;
        case TILIA_BOLTS:
        case TILIA_BOLTS_HARD:
        case TILIA_BOLTS_EASY: TiliaBolts(slot); break;
        case TILIA_HOPS:
        case TILIA_HOPS_HARD: TiliaHops(slot); break;
        case TILIA_SPECIAL_GLIDE:
        case TILIA_SPECIAL_EASY:
        case TILIA_SPECIAL_HARD:
        case TILIA_SPECIAL: TiliaSpecial(slot, tilia.action); break;
        case TILIA_EDGE_CANNON_EASY:
        case TILIA_EDGE_CANNON:
        case TILIA_EDGE_CANNON_HARD: TiliaEdgeCannon(slot); break;
        case TILIA_LASER_EASY:
        case TILIA_LASER_HARD:
        case TILIA_LASER: TiliaLaser(slot); break;
        case ACTION_CHOOSE_START:
        case ACTION_CHOOSE_1:
        case ACTION_CHOOSE_2: TiliaChoose(slot, tilia.action); break;
        default: break;  // no frame script: she stands still
    }
    RunActorTail(tilia, ACTOR_TILIA);
}
