// Vem: her lists, frame scripts, choosers, vanish attacks and drawing, and
// the laser lines and clones of the vanish attacks.
#include "rivals/stage4_rival.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "kit/kit.h"
#include "rivals/action_lists.h"
#include "rivals/stage4_midboss.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"

namespace {

// The lists, five entries a row (the index of each row's first at its
// end). The entry continues at index 1; the jump at 3 leads to the slash
// at 24 and chooser 100, which goes to 7 or 10; both branches end in
// chooser 101, which picks 13, 16 or 21 by hit points; each of those
// blocks jumps back to 1. Entries 0, 4, 5, 6, 20, 26 and 27 are never
// reached but stored all the same.
// clang-format off
constexpr int32_t VemListNormal[] = {
    VEM_MOVE,         VEM_MOVE,        VEM_FAN,             -24,             VEM_MOVE,         // 0
    ACTION_CHOOSE_3,  -24,             VEM_MOVE,            VEM_FAN,         ACTION_CHOOSE_1,  // 5
    VEM_MOVE,         ACTION_CHOOSE_3, ACTION_CHOOSE_1,     VEM_MOVE,        ACTION_CHOOSE_2,  // 10
    -1,               VEM_MOVE,        VEM_FAN,             VEM_CLONE_RING_6, -1,              // 15
    VEM_MOVE,         VEM_SCISSOR_FANS, VEM_LINE_ATTACK_8,  -1,              VEM_SLASH,        // 20
    ACTION_CHOOSE_START, VEM_MOVE,     -1,                                                     // 25
};
// clang-format on
static_assert(std::size(VemListNormal) == 28);

// The three entries in which EASY's and HARD's lists differ from NORMAL's.
constexpr int32_t RING_ENTRY = 18;
constexpr int32_t LINE_ENTRY = 22;
constexpr int32_t SLASH_ENTRY = 24;

void WriteVemList(ActorSlot& actor, int32_t ring, int32_t line, int32_t slash)
{
    WriteActionList(actor, VemListNormal);
    actor.actionList[RING_ENTRY] = ring;
    actor.actionList[LINE_ENTRY] = line;
    actor.actionList[SLASH_ENTRY] = slash;
}

// The value of the current difficulty; a value outside the three reads
// NORMAL's, as the pattern banks do.
template <typename T>
T ByDifficulty(T easy, T normal, T hard)
{
    if (Difficulty == DIFFICULTY_EASY) return easy;
    if (Difficulty == DIFFICULTY_HARD) return hard;
    return normal;
}

constexpr int32_t EFFECT_VEM_GLOW = 4;
constexpr int32_t EFFECT_VEM_SLASH = 302;
constexpr int32_t EFFECT_VEM_SPARK = 303;
constexpr int32_t EFFECT_VEM_CHARGE = 304;
constexpr int32_t EFFECT_VEM_VANISH = 305;
constexpr int32_t EFFECT_VEM_CLONE_GONE = 306;
constexpr int32_t EFFECT_VEM_FINISHER = 307;

constexpr int32_t SHOT_VEM_SCATTER = 251;
constexpr int32_t SHOT_VEM_AIMED = 254;
constexpr int32_t HEAVY_VEM_FAN = 280;

constexpr int32_t SE_VEM_FAST_MOVE = SE_AIR01;
constexpr int32_t SE_VEM_AIMED = SE_HIT_S03_E;
constexpr int32_t SE_VEM_SLASH = SE_CRASH16_C;
constexpr int32_t SE_VEM_VANISH = SE_UP01;

// Everything an actor of this file fires is its own: 1000 + its slot.
int32_t OwnerOf(int32_t slot)
{
    return ACTOR_TARGET_BASE + slot;
}

void Effect(int32_t kind, float x, float y, float angle)
{
    SpawnEffect(kind, x, y, angle, 0);
}

// aim: the heading toward the heroine, in (-pi, pi].
void Aim(ActorSlot& actor)
{
    actor.heading = AimAtPlayer(actor);
}

// aim with f: the heading toward the heroine and f x her distance as the
// speed.
void AimWith(ActorSlot& actor, double factor)
{
    GlideToward(actor, PlayerState.x, PlayerState.y, factor, NO_SPEED_CAP, false);
}

struct FieldPoint {
    float x;
    float y;
};

// rot(u, v): the offset turned by the actor's heading, added to its
// position.
FieldPoint Rot(const ActorSlot& actor, float u, float v)
{
    float offset[2] = {u, v};
    RotateVector(offset, actor.heading);
    return {actor.x + offset[0], actor.y + offset[1]};
}

// The slash of vem and the ring dashers: three slash effects around the
// blade and its beam for this one frame.
void Slash(int32_t slot)
{
    const ActorSlot& actor = Actors[slot];
    const FieldPoint blade = Rot(actor, 70, 0);
    Effect(EFFECT_VEM_SLASH, blade.x, blade.y, actor.heading);
    RegisterBeam(BEAM_RIVAL4_DASH, blade.x, blade.y, actor.heading, OwnerOf(slot));
    const FieldPoint below = Rot(actor, 70, 20);
    Effect(EFFECT_VEM_SLASH, below.x, below.y, actor.heading);
    const FieldPoint above = Rot(actor, 70, -20);
    Effect(EFFECT_VEM_SLASH, above.x, above.y, actor.heading);
    PlaySE(SE_VEM_SLASH);
}

// Sparks on the window [from, to]: effect 303 every fourth t.
void Sparks(const ActorSlot& actor, int32_t from, int32_t to)
{
    const int32_t t = actor.actionFrame;
    if (t >= from && t <= to && t % 4 == 0) Effect(EFFECT_VEM_SPARK, actor.x, actor.y, actor.heading);
}

// --- The entry --------------------------------------------------------

// 98, toward the fallen core (201 calls): 99 moves of a hundredth of the
// way, then she hovers; the end goes to 99 without an advance and turns
// the heroine toward her.
void VemToTheWreck(int32_t slot)
{
    ActorSlot& vem = Actors[slot];
    const int32_t t = vem.actionFrame;
    if (t == 0) {
        const ActorSlot& core = Actors[MIDBOSS_CORE_SLOT];
        GlideToward(vem, core.x, core.y, 0.01, NO_SPEED_CAP, true);
    }
    vem.actionFrame += 1;
    if (t < 99) MoveActor(vem);
    if (vem.actionFrame > 200) {
        vem.action = ACTION_FLY_IN;
        vem.actionFrame = 0;
        PlayerState.bossPresent = 1;
    }
}

// 99, to her post (101 calls): 80 moves to (500, 240), a glow near her
// every fourth life frame (placed from where she stood before the move);
// the advance makes her hittable and lockable.
void VemToThePost(int32_t slot)
{
    ActorSlot& vem = Actors[slot];
    const int32_t t = vem.actionFrame;
    if (t == 0) GlideToward(vem, 500, 240, 0.0125, NO_SPEED_CAP, true);
    if (vem.lifeFrame % 4 == 0) {
        const float ry = RandomFloat(-30, 30);
        const float rx = RandomFloat(-30, 30);
        Effect(EFFECT_VEM_GLOW, vem.x + rx, vem.y + ry, 0);
    }
    vem.actionFrame += 1;
    if (t < 80) MoveActor(vem);
    if (vem.actionFrame > 100) {
        AdvanceAction(vem);
        vem.targetable = 1;
        vem.hitMode = 1;
        vem.hitShape.radius = 40;
    }
}

// --- Movement and slashes -----------------------------------------------

// 1 (51 calls): to a random point in 50 moves, capped at 12 pixels a
// frame; a fast move sounds.
void VemMove(int32_t slot)
{
    ActorSlot& vem = Actors[slot];
    if (vem.actionFrame == 0) {
        const float tx = RandomFloat(40, 600);
        const float ty = RandomFloat(20, 460);
        GlideToward(vem, tx, ty, 0.02, 12, true);
        if (vem.speed > 8) PlaySE(SE_VEM_FAST_MOVE);
    }
    MoveActor(vem);
    StepActionFrame(vem, 50);
}

struct SlashDef {
    double factor;  // of the distance to the heroine, as the speed
    int32_t stopAt;
    int32_t slashAt;
    int32_t sparksFrom;
    int32_t sparksTo;
    int32_t bound;
};

constexpr SlashDef SlashNormal{0.05, 19, 20, 20, 30, 50};
constexpr SlashDef SlashSlow{0.04, 19, 25, 25, 35, 50};
// It slashes at 15, still moving, and stops at 19.
constexpr SlashDef SlashFast{1.0 / 15, 19, 15, 15, 25, 30};

// 3, 41, 42: the dash at the heroine and the strike; the stop test comes
// before the slash test.
void VemSlash(int32_t slot, const SlashDef& def)
{
    ActorSlot& vem = Actors[slot];
    const int32_t t = vem.actionFrame;
    if (t == 0) AimWith(vem, def.factor);
    if (t == def.stopAt) vem.speed = 0;
    if (t == def.slashAt) Slash(slot);
    Sparks(vem, def.sparksFrom, def.sparksTo);
    MoveActor(vem);
    StepActionFrame(vem, def.bound);
}

struct ChargeDef {
    float speed;
    int32_t extraPeriod;  // 0: no extra shot
    float raise;          // per edge crossing, while the speed is below `limit`
    float limit;
};

constexpr ChargeDef ChargeEasy{8, 0, 1.2f, 16};
constexpr ChargeDef ChargeNormal{10, 5, 1.5f, 18};
constexpr ChargeDef ChargeHard{12, 7, 2.0f, 20};

// One S 251 off her heading by a draw of its own.
void FireScatter(int32_t slot)
{
    const ActorSlot& vem = Actors[slot];
    const float spread = RandomFloat(-1, 1);
    SpawnShot(SHOT_VEM_SCATTER, vem.x, vem.y, static_cast<float>(static_cast<double>(vem.heading) + spread),
              OwnerOf(slot), 0, -1);
}

bool OutsideField(const ActorSlot& actor)
{
    return actor.x > 640 || actor.x < 0 || actor.y > 480 || actor.y < 0;
}

// 4 (301 calls): her body is a beam area all the way; every move that
// ends outside the field re-aims her and speeds her up, so near a corner
// she turns every frame until she is back inside.
void VemCharge(int32_t slot)
{
    ActorSlot& vem = Actors[slot];
    const int32_t t = vem.actionFrame;
    const ChargeDef& def = ByDifficulty(ChargeEasy, ChargeNormal, ChargeHard);
    if (t == 0) {
        Aim(vem);
        vem.speed = def.speed;
    }
    if (t % 5 == 0) Effect(EFFECT_VEM_SPARK, vem.x, vem.y, vem.heading);
    RegisterBeam(BEAM_RIVAL4_252, vem.x, vem.y, vem.heading, OwnerOf(slot));
    if (t % 4 == 0) Effect(EFFECT_VEM_CHARGE, vem.x, vem.y, vem.heading);
    if (t % 2 == 0) FireScatter(slot);
    if (def.extraPeriod != 0 && t % def.extraPeriod == 0) FireScatter(slot);
    MoveActor(vem);
    if (OutsideField(vem)) {
        Aim(vem);
        if (vem.speed < def.limit) vem.speed = static_cast<float>(vem.speed + static_cast<double>(def.raise));
    }
    vem.actionFrame += 1;
    if (vem.actionFrame > 300) {
        vem.speed = 0;
        AdvanceAction(vem);
    }
}

// --- Aimed shots (she stands) ---------------------------------------------

float Off(const ActorSlot& actor, double angle)
{
    return static_cast<float>(actor.heading + angle);
}

// 2 (121 calls): aimed until t = 10, then 2m + 1 heavy shots s apart that
// unroll from the + side, one every 2 frames.
void VemFan(int32_t slot)
{
    ActorSlot& vem = Actors[slot];
    const int32_t t = vem.actionFrame;
    if (t <= 10) Aim(vem);
    if (t == 10) {
        const int32_t m = ByDifficulty(4, 6, 8);
        const double step = ByDifficulty(0.15, 0.12, 0.12);
        for (int32_t k = -m; k <= m; ++k) {
            SpawnHeavyShot(HEAVY_VEM_FAN, vem.x, vem.y, Off(vem, k * step), OwnerOf(slot), 2 * (k - m), -1);
        }
    }
    StepActionFrame(vem, 120);
}

struct ScissorDef {
    int32_t from;  // k runs from -from to `to`
    int32_t to;
    double step1;
    double step2;
};

constexpr ScissorDef ScissorEasy{2, 4, 0.15, 0.15};
constexpr ScissorDef ScissorNormal{3, 6, 0.16, 0.12};
constexpr ScissorDef ScissorHard{4, 8, 0.18, 0.12};

// 5 (51 calls): pairs of heavy shots at heading + k s1 and heading - k s2,
// starting wide on opposite sides. KEPT: k = 0 gives two shots at one
// angle.
void VemScissorFans(int32_t slot)
{
    ActorSlot& vem = Actors[slot];
    const int32_t t = vem.actionFrame;
    if (t <= 10) Aim(vem);
    if (t == 10) {
        const ScissorDef& def = ByDifficulty(ScissorEasy, ScissorNormal, ScissorHard);
        for (int32_t k = -def.from; k <= def.to; ++k) {
            const int32_t age = 2 * (k - def.to);
            SpawnHeavyShot(HEAVY_VEM_FAN, vem.x, vem.y, Off(vem, k * def.step1), OwnerOf(slot), age, -1);
            SpawnHeavyShot(HEAVY_VEM_FAN, vem.x, vem.y, Off(vem, -k * def.step2), OwnerOf(slot), age, -1);
        }
    }
    StepActionFrame(vem, 50);
}

// 10 (31 calls): aimed while t <= 25, one aimed shot every p calls from s.
void VemAimedStream(int32_t slot)
{
    ActorSlot& vem = Actors[slot];
    const int32_t t = vem.actionFrame;
    if (t <= 25) Aim(vem);
    const int32_t first = ByDifficulty(10, 8, 6);
    const int32_t period = ByDifficulty(5, 4, 3);
    if (t >= first && t <= 25 && t % period == 0) {
        SpawnShot(SHOT_VEM_AIMED, vem.x, vem.y, AimAtPlayer(vem), OwnerOf(slot), 0, -1);
        PlaySE(SE_VEM_AIMED);
    }
    StepActionFrame(vem, 30);
}

// 11 (31 calls): pairs of shots 0.2 k either side of her aim, k from -a to
// a + 1. KEPT: k = 0 gives two shots at one angle.
void VemMirroredFans(int32_t slot)
{
    ActorSlot& vem = Actors[slot];
    const int32_t t = vem.actionFrame;
    if (t <= 10) Aim(vem);
    if (t == 10) {
        const int32_t a = ByDifficulty(1, 2, 3);
        for (int32_t k = -a; k <= a + 1; ++k) {
            const int32_t age = 2 * (k - a - 1);
            SpawnShot(SHOT_VEM_AIMED, vem.x, vem.y, Off(vem, 0.2 * k), OwnerOf(slot), age, -1);
            SpawnShot(SHOT_VEM_AIMED, vem.x, vem.y, Off(vem, -0.2 * k), OwnerOf(slot), age, -1);
        }
    }
    StepActionFrame(vem, 30);
}

// --- Choosers (no frame: the chosen code runs from the next call) -------

// 100: index 7 or 10 by the number.
void VemChooseIndex(int32_t slot)
{
    const int32_t r = DrawChooserNumber(300);
    ContinueListAt(Actors[slot], r < 100 ? 7 : 10);
}

// 101: by thirds of maxHp, no draw.
void VemChooseByHp(int32_t slot)
{
    ActorSlot& vem = Actors[slot];
    const int64_t third = ThirdOfMaxHp(vem);
    int32_t index = 13;
    if (vem.hp <= third) {
        index = 21;
    } else if (vem.hp <= 2 * third) {
        index = 16;
    }
    ContinueListAt(vem, index);
}

// 102 and 103 pick an action and keep actionIndex: the list resumes after
// the chooser's entry.
void VemChooseAction(int32_t slot, int32_t chooser)
{
    ActorSlot& vem = Actors[slot];
    const int32_t r = DrawChooserNumber(300);
    if (chooser == ACTION_CHOOSE_2) {
        vem.action = r < 200 ? VEM_CHARGE : VEM_SLASH;
    } else {
        vem.action = r >= 150 ? VEM_MIRRORED_FANS : VEM_AIMED_STREAM;
    }
    vem.actionFrame = 0;
}

// --- Vanish attacks -----------------------------------------------------

// What every sub-actor gets when vem writes it into its fixed slot,
// whatever the slot held.
void FillSubActor(ActorSlot& actor, int32_t type, int32_t hp)
{
    actor.active = 1;
    actor.type = type;
    actor.lifeFrame = 0;
    actor.actionIndex = 0;
    actor.targetable = 0;
    actor.hitMode = 0;
    actor.hitShape = HitShape{0, 0, 0};
    actor.hp = hp;
    actor.maxHp = hp;
    actor.hpBar = hp;
}

constexpr int32_t LINE_HP = 2000;
constexpr int32_t CLONE_HP = 9000;

// A clone at vem's position; a line rider keeps the heading and speed its
// slot held (its first update replaces them).
ActorSlot& FillClone(int32_t slot, int32_t action, const ActorSlot& vem)
{
    ActorSlot& clone = Actors[slot];
    FillSubActor(clone, ACTOR_VEM_CLONE, CLONE_HP);
    clone.action = action;
    clone.actionFrame = 10;
    clone.x = vem.x;
    clone.y = vem.y;
    return clone;
}

// Line k: even k steep through the middle row (up when k / 2 is odd, down
// when even), odd k within 30 degrees of the horizontal through the middle
// column (left when k / 2 is odd, right when even). The heading is drawn
// first.
void PlaceLaserLine(int32_t k)
{
    ActorSlot& line = Actors[k];
    FillSubActor(line, ACTOR_VEM_LASER_LINE, LINE_HP);
    line.action = 0;
    line.actionFrame = 0;
    line.speed = 0;
    const bool oddHalf = (k / 2) % 2 == 1;
    if (k % 2 == 0) {
        float heading = RandomFloat(static_cast<float>(M_PI / 3), static_cast<float>(2 * M_PI / 3));
        if (oddHalf) heading = -heading;
        line.heading = heading;
        line.x = RandomFloat(100, 540);
        line.y = 240;
    } else {
        float heading = RandomFloat(static_cast<float>(-M_PI / 6), static_cast<float>(M_PI / 6));
        if (oddHalf) heading = static_cast<float>(heading + M_PI);
        line.heading = heading;
        line.x = 320;
        line.y = RandomFloat(50, 430);
    }
}

// A rider's start: 500 pixels behind the line's anchor along the line.
// Lines never move, so the riders work it out again when they need it
// rather than keep it.
FieldPoint LineStart(int32_t lineSlot)
{
    const ActorSlot& line = Actors[lineSlot];
    float offset[2] = {-500, 0};
    RotateVector(offset, line.heading);
    return {line.x + offset[0], line.y + offset[1]};
}

// The two steps every rider of a line takes: at t = 10 the glide to the
// line's start (40 moves), at t = 50 the dash along it at 50 pixels a
// frame, the beam from 50 to 70 (before the call's move), the stop at 70.
void RideLine(int32_t slot, int32_t lineSlot)
{
    ActorSlot& rider = Actors[slot];
    const int32_t t = rider.actionFrame;
    if (t == 10) {
        const FieldPoint start = LineStart(lineSlot);
        GlideToward(rider, start.x, start.y, 0.025, NO_SPEED_CAP, false);
    }
    if (t == 50) {
        const FieldPoint start = LineStart(lineSlot);
        rider.x = start.x;
        rider.y = start.y;
        rider.heading = Actors[lineSlot].heading;
        rider.speed = 50;
    }
    if (t >= 50 && t <= 70) RegisterBeam(BEAM_RIVAL4_253, rider.x, rider.y, rider.heading, OwnerOf(slot));
    if (t == 70) rider.speed = 0;
}

// At t = 0 of both attacks: the flash, and she leaves the lock-on (the
// heroine's lock is knocked off); she stays hittable. The ring also aims
// her, facing too.
void VanishStart(int32_t slot, bool ring)
{
    ActorSlot& vem = Actors[slot];
    Effect(EFFECT_VEM_VANISH, vem.x, vem.y, 0);
    StartFlash();
    PlaySE(SE_VEM_VANISH);
    vem.targetable = 0;
    PlayerState.lockTarget = -1;
    if (ring) {
        Aim(vem);
        vem.facing = vem.heading;
    }
    vem.speed = 0;
}

// 21, 22, 23 (101 calls): at t = 10 the lines in slot order, then the
// clones, then her glide to line 10's start; the dash from 50 to 70, and
// she is lockable again from 70.
void VemLineAttack(int32_t slot, int32_t lines)
{
    ActorSlot& vem = Actors[slot];
    const int32_t t = vem.actionFrame;
    if (t == 0) VanishStart(slot, false);
    if (t == 10) {
        for (int32_t k = VEM_FIRST_LINE_SLOT; k < VEM_FIRST_LINE_SLOT + lines; ++k) PlaceLaserLine(k);
        for (int32_t j = 1; j < lines; ++j) FillClone(j, VEM_CLONE_LINE_RIDER, vem);
    }
    RideLine(slot, VEM_FIRST_LINE_SLOT);
    if (t == 50) {
        PlaySE(SE_VEM_SLASH);
        StartFlash();
    }
    if (t == 70) vem.targetable = 1;
    vem.actionFrame += 1;
    MoveActor(vem);
    if (vem.actionFrame > 100) {
        vem.speed = 0;
        AdvanceAction(vem);
    }
}

struct CloneRingDef {
    int32_t clones;
    double spacing;
    float cloneSpeed;
    double aimFactor;  // at t = 130
    int32_t stopAt;
    int32_t strikeAt;
};

constexpr CloneRingDef RingOfSix{6, M_PI / 3, 5, 0.1, 139, 140};
constexpr CloneRingDef RingOfTen{10, M_PI / 5, 7, 0.1, 139, 140};
constexpr CloneRingDef RingOfFour{4, M_PI / 2, 5, 0.05, 149, 150};

// Her wide slash: the beam widened to 180 x 100 with damage 150 for this
// frame, only when it got a slot.
void Finisher(int32_t slot)
{
    const ActorSlot& vem = Actors[slot];
    const FieldPoint blade = Rot(vem, 70, 0);
    Effect(EFFECT_VEM_FINISHER, blade.x, blade.y, vem.heading);
    const int32_t beam = RegisterBeam(BEAM_RIVAL4_DASH, blade.x, blade.y, vem.heading, OwnerOf(slot));
    if (beam >= 0) {
        Beams[beam].hitShape.halfWidth = 180;
        Beams[beam].hitShape.halfHeight = 100;
        Beams[beam].damage = 150;
    }
    const FieldPoint low = Rot(vem, 90, 40);
    Effect(EFFECT_VEM_FINISHER, low.x, low.y, Off(vem, -0.2));
    const FieldPoint high = Rot(vem, 90, -40);
    Effect(EFFECT_VEM_FINISHER, high.x, high.y, Off(vem, 0.2));
    PlaySE(SE_VEM_SLASH);
}

// 30, 31, 32 (181 calls): the clones burst out of her at t = 0 and strike
// one after another; she dashes at the heroine at 130 and strikes last.
void VemCloneRing(int32_t slot, const CloneRingDef& def)
{
    ActorSlot& vem = Actors[slot];
    const int32_t t = vem.actionFrame;
    if (t == 0) {
        VanishStart(slot, true);
        for (int32_t i = 1; i <= def.clones; ++i) {
            ActorSlot& clone = FillClone(i, VEM_CLONE_RING_DASHER, vem);
            clone.heading = static_cast<float>(vem.heading + (i - 1) * def.spacing);
            clone.speed = def.cloneSpeed;
        }
    }
    if (t == 30) vem.speed = 0;
    if (t == 130) AimWith(vem, def.aimFactor);
    if (t == def.stopAt) vem.speed = 0;
    if (t == def.strikeAt) Finisher(slot);
    Sparks(vem, 130, 150);
    vem.actionFrame += 1;
    MoveActor(vem);
    if (vem.actionFrame > 180) {
        vem.targetable = 1;
        AdvanceAction(vem);
    }
}

// --- The clones -------------------------------------------------------

// A rider whose line slot lies beyond the pool: vem never makes one, so
// it is a fault of whoever filled the slot. Debug builds stop at once;
// others let the clone stand that call.
void ReportRiderWithoutLine([[maybe_unused]] int32_t slot)
{
#ifndef NDEBUG
    KitLog("vem clone in slot %d rides no line", static_cast<int>(slot));
    abort();
#endif
}

// 21: rides line j + 10 in step with vem, then goes.
void CloneRideLine(int32_t slot)
{
    const int32_t lineSlot = slot + VEM_FIRST_LINE_SLOT;
    if (lineSlot >= ACTOR_COUNT) {
        ReportRiderWithoutLine(slot);
        return;
    }
    ActorSlot& clone = Actors[slot];
    RideLine(slot, lineSlot);
    clone.actionFrame += 1;
    MoveActor(clone);
    if (clone.actionFrame > 100) {
        clone.active = 0;
        Effect(EFFECT_VEM_CLONE_GONE, clone.x, clone.y, clone.heading);
    }
}

// 30: flies out of the ring for 20 frames, waits, dashes at the heroine at
// t = 10 j + 20 and strikes at 10 j + 40. For slot 1 the stop at 30 and
// the aim fall on one call: the aim comes later and wins.
void CloneDash(int32_t slot)
{
    ActorSlot& clone = Actors[slot];
    const int32_t t = clone.actionFrame;
    const int32_t aimAt = 10 * slot + 20;
    if (t == 30) clone.speed = 0;
    if (t == aimAt) AimWith(clone, 0.05);
    if (t == aimAt + 19) clone.speed = 0;
    if (t == aimAt + 20) Slash(slot);
    Sparks(clone, aimAt + 20, aimAt + 30);
    clone.actionFrame += 1;
    MoveActor(clone);
    if (clone.actionFrame > aimAt + 30) {
        clone.active = 0;
        Effect(EFFECT_VEM_CLONE_GONE, clone.x, clone.y, clone.heading);
    }
}

// --- Drawing --------------------------------------------------------

// Truncation toward zero; a value outside the i32 range (never a position
// in the field) gives 0.
int32_t TruncateCorner(double value)
{
    if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
    return static_cast<int32_t>(value);
}

KitRect SquareAround(const ActorSlot& actor)
{
    return {TruncateCorner(static_cast<double>(actor.x) - 40), TruncateCorner(static_cast<double>(actor.y) - 40),
            TruncateCorner(static_cast<double>(actor.x) + 40), TruncateCorner(static_cast<double>(actor.y) + 40)};
}

// A cell of the 70-pixel grid of the rival sheet.
KitRect Cell(int32_t left, int32_t top)
{
    return {left, top, left + 69, top + 69};
}

// Strictly between pi/2 and 3 pi/2, compared in f32, as tamo's draw.
bool PointsLeft(float heading)
{
    return heading > PI_F / 2 && heading < 3 * PI_F / 2;
}

// Turned: by heading + pi (the cells face left), mirrored top to bottom
// while the heading points right so that the picture stays upright.
void DrawTurned(const ActorSlot& actor, const KitRect& src, float heading, uint32_t color, int blend)
{
    KitRect dst = SquareAround(actor);
    if (heading > -PI_F / 2 && heading < PI_F / 2) std::swap(dst.top, dst.bottom);
    DrawRotate(GameState.GameStateTextures.rivalSheet, dst, 0, src, RadianToAngle(static_cast<double>(heading) + M_PI),
               color, blend);
}

// The flying cells of 1 and 99 by a counter.
KitRect FlyingCell(float heading, int32_t counter)
{
    const int32_t k = (counter / 4) % 2;
    return PointsLeft(heading) ? Cell(70 * k, 70) : Cell(140 + 70 * k, 70);
}

KitRect DashCell(int32_t counter)
{
    return Cell(70 * ((counter / 2) % 2), 70);
}

KitRect ChargingCell(int32_t t)
{
    return Cell(70 * ((t / 3) % 2 + 1), 140);
}

}  // namespace

void SetActionListVemEasy(ActorSlot* slot)
{
    WriteVemList(*slot, VEM_CLONE_RING_4, VEM_LINE_ATTACK_6, VEM_SLASH_SLOW);
}

void SetActionListVemNormal(ActorSlot* slot)
{
    WriteActionList(*slot, VemListNormal);
}

void SetActionListVemHard(ActorSlot* slot)
{
    WriteVemList(*slot, VEM_CLONE_RING_10, VEM_LINE_ATTACK_10, VEM_SLASH_FAST);
}

void UpdateVem(int32_t slot)
{
    switch (Actors[slot].action) {
        case ACTION_ENTRY_SPECIAL: VemToTheWreck(slot); break;
        case ACTION_FLY_IN: VemToThePost(slot); break;
        case VEM_MOVE: VemMove(slot); break;
        case VEM_FAN: VemFan(slot); break;
        case VEM_SLASH: VemSlash(slot, SlashNormal); break;
        case VEM_SLASH_SLOW: VemSlash(slot, SlashSlow); break;
        case VEM_SLASH_FAST: VemSlash(slot, SlashFast); break;
        case VEM_CHARGE: VemCharge(slot); break;
        case VEM_SCISSOR_FANS: VemScissorFans(slot); break;
        case VEM_AIMED_STREAM: VemAimedStream(slot); break;
        case VEM_MIRRORED_FANS: VemMirroredFans(slot); break;
        case VEM_LINE_ATTACK_6: VemLineAttack(slot, 6); break;
        case VEM_LINE_ATTACK_8: VemLineAttack(slot, 8); break;
        case VEM_LINE_ATTACK_10: VemLineAttack(slot, 10); break;
        case VEM_CLONE_RING_4: VemCloneRing(slot, RingOfFour); break;
        case VEM_CLONE_RING_6: VemCloneRing(slot, RingOfSix); break;
        case VEM_CLONE_RING_10: VemCloneRing(slot, RingOfTen); break;
        case ACTION_CHOOSE_START: VemChooseIndex(slot); break;
        case ACTION_CHOOSE_1: VemChooseByHp(slot); break;
        case ACTION_CHOOSE_2:
        case ACTION_CHOOSE_3: VemChooseAction(slot, Actors[slot].action); break;
        default: break;  // no frame script: she stands still
    }
    RunActorTail(Actors[slot], ACTOR_VEM);
}

void DrawVem(int32_t slot)
{
    const ActorSlot& vem = Actors[slot];
    const int32_t t = vem.actionFrame;
    const uint32_t white = 0xFFFFFFFF;
    KitTexture sheet = GameState.GameStateTextures.rivalSheet;
    switch (vem.action) {
        case VEM_MOVE:
            Draw(sheet, SquareAround(vem), 0, FlyingCell(vem.heading, vem.lifeFrame), white, KIT_BLEND_ALPHA);
            break;
        case ACTION_FLY_IN:
            Draw(sheet, SquareAround(vem), 0, FlyingCell(vem.heading, StageFrame), white, KIT_BLEND_ALPHA);
            break;
        case VEM_FAN:
        case VEM_SCISSOR_FANS:
        case VEM_AIMED_STREAM:
        case VEM_MIRRORED_FANS:
            DrawTurned(vem, Cell(70 * std::min(t / 9, 1), 210), vem.heading, white, KIT_BLEND_ALPHA);
            break;
        case VEM_SLASH:
        case VEM_CHARGE:
        case VEM_SLASH_SLOW:
        case VEM_SLASH_FAST:
        case VEM_LINE_ATTACK_6:
        case VEM_LINE_ATTACK_8:
        case VEM_LINE_ATTACK_10: DrawTurned(vem, DashCell(vem.lifeFrame), vem.heading, white, KIT_BLEND_ALPHA); break;
        case VEM_CLONE_RING_4:
        case VEM_CLONE_RING_6:
        case VEM_CLONE_RING_10: {
            const KitRect cell = t < 130 ? ChargingCell(t) : DashCell(vem.lifeFrame);
            DrawTurned(vem, cell, vem.heading, white, KIT_BLEND_ALPHA);
            break;
        }
        case ACTION_ENTRY_SPECIAL:
            // Spinning 30 degrees a frame; never mirrored.
            DrawRotate(sheet, SquareAround(vem), 0, Cell(70, 0), DegreeToAngle((t * 30) % 360), white, KIT_BLEND_ALPHA);
            break;
        default: break;  // no pose: a chooser's code, for its one frame
    }
}

void UpdateVemLaserLine(int32_t slot)
{
    ActorSlot& line = Actors[slot];
    line.actionFrame += 1;
    if (line.actionFrame > 150) line.active = 0;
}

// The colour is built in u32 with the alpha held to 0..255: an alpha of
// 128 or more shifted into the top byte does not fit an i32.
void DrawVemLaserLine(int32_t slot)
{
    const ActorSlot& line = Actors[slot];
    const int64_t a = line.actionFrame;
    int64_t h = 5;
    if (a < 5) {
        h = a;
    } else if (a > 145) {
        h = 150 - a;
    }
    const int64_t alpha = std::clamp<int64_t>(a <= 100 ? 255 : (151 - a) * 5, 0, 255);
    const uint32_t color = (static_cast<uint32_t>(alpha) << 24) | 0x00FFFFFFu;
    const KitRect dst{
        TruncateCorner(static_cast<double>(line.x) - 500), TruncateCorner(static_cast<double>(line.y) - h),
        TruncateCorner(static_cast<double>(line.x) + 500), TruncateCorner(static_cast<double>(line.y) + h)};
    DrawRotate(GameState.GameStateTextures.rivalSheet, dst, 0, KitRect{240, 480, 489, 509}, RadianToAngle(line.heading),
               color, KIT_BLEND_ADD);
}

void UpdateVemClone(int32_t slot)
{
    switch (Actors[slot].action) {
        case VEM_CLONE_LINE_RIDER: CloneRideLine(slot); break;
        case VEM_CLONE_RING_DASHER: CloneDash(slot); break;
        default: break;
    }
}

// From the ring dasher's aim frame 10 j + 20 on (line riders too) the
// dash cells by its own heading; before it the charge cells by vem's
// heading, so every waiting clone shows vem's pose.
void DrawVemClone(int32_t slot)
{
    const ActorSlot& clone = Actors[slot];
    const int32_t t = clone.actionFrame;
    const uint32_t red = 0xFFFF6464;
    if (t >= 10 * slot + 20) {
        DrawTurned(clone, DashCell(t), clone.heading, red, KIT_BLEND_ADD);
    } else {
        DrawTurned(clone, ChargingCell(t), Actors[0].heading, red, KIT_BLEND_ADD);
    }
}
