// The companion's scripted forms: the opening, the ally of the waves and
// the two clash doubles.
#include "rivals/companion.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kit/kit.h"
#include "rivals/action_lists.h"
#include "scenery/stage7_scenery.h"
#include "shell/geometry.h"
#include "shell/music.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/hits.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"

namespace {

// Entry 0 is never read: the entry goes straight to action 1 at index 0.
constexpr int32_t TiliaAllyList[] = {
    TILIA_ALLY_MOVE, TILIA_ALLY_MOVE,  TILIA_ALLY_BURST, TILIA_ALLY_MOVE,
    TILIA_ALLY_MOVE, TILIA_ALLY_MOVE,  TILIA_ALLY_BURST, TILIA_ALLY_MOVE,
    TILIA_ALLY_MOVE, TILIA_ALLY_MOVE,  TILIA_ALLY_BURST, TILIA_ALLY_MOVE,
    TILIA_ALLY_MOVE, TILIA_ALLY_MOVE,  TILIA_ALLY_BURST, TILIA_ALLY_MOVE,
    TILIA_ALLY_MOVE, TILIA_ALLY_BURST, TILIA_ALLY_MOVE,  TILIA_ALLY_BEAM,
    TILIA_ALLY_MOVE, TILIA_ALLY_BURST, TILIA_ALLY_MOVE,  TILIA_ALLY_BEAM,
    TILIA_ALLY_MOVE, TILIA_ALLY_BURST, TILIA_ALLY_BEAM,  -15,
};

constexpr int32_t COMPANION_HP = 9000;
constexpr int32_t SHOT_ALLY_BURST_A = 411;
constexpr int32_t SHOT_ALLY_BURST_B = 412;
constexpr int32_t SHOT_ALLY_BOLT = 413;
constexpr int32_t PARTICLE_BURST = 10;
constexpr int32_t PARTICLE_BEAM_SPARK = 36;
constexpr int32_t PARTICLE_CHARGE = 56;
constexpr int32_t TRACK_LAST_STAGE_WAVES = 14;
constexpr uint32_t BLACK = 0xFF000000u;
constexpr uint32_t WHITE = 0xFFFFFFFFu;
constexpr uint32_t DIM = 0xFF646464u;

KitTexture RivalSheet()
{
    return GameState.GameStateTextures.rivalSheet;
}

// The rectangle of half sizes (hw, hh) about (cx, cy), each edge truncated
// on its own.
KitRect Around(double cx, double cy, double hw, double hh)
{
    return {DrawCorner(cx - hw), DrawCorner(cy - hh), DrawCorner(cx + hw), DrawCorner(cy + hh)};
}

// Left edge at x + hw and right edge at x - hw: drawn flipped left to
// right.
KitRect Mirrored(double cx, double cy, double hw, double hh)
{
    return {DrawCorner(cx + hw), DrawCorner(cy - hh), DrawCorner(cx - hw), DrawCorner(cy + hh)};
}

KitRect Cell(int32_t left, int32_t top, int32_t width, int32_t height)
{
    return {left, top, left + width - 1, top + height - 1};
}

// --- The opening ------------------------------------------------------

// Slot 0 becomes the ally, whatever it held; heading, facing and speed
// are set by her entry. KEPT: slot 0 active makes the HUD draw the rival
// gauge, so her 9000 hp show through the waves; nothing lowers them.
void SpawnTiliaAlly()
{
    ActorSlot& ally = Actors[TILIA_ALLY_SLOT];
    ally.active = 1;
    ally.type = ACTOR_TILIA_ALLY;
    ally.lifeFrame = 0;
    ally.actionIndex = 0;
    ally.actionFrame = 0;
    ally.targetable = 0;
    ally.action = ACTION_FLY_IN;
    ally.x = -100;
    ally.y = 180;
    ally.hitMode = 0;
    ally.hitShape = HitShape{0, 0, 0};
    ally.hp = COMPANION_HP;
    ally.maxHp = COMPANION_HP;
    ally.hpBar = COMPANION_HP;
    SetActionListTiliaAlly(&ally);
}

// The end of the opening, in this order. The fog set here is kit state:
// it holds until the corridor's first draw and after.
void EndTiliaIntro(int32_t slot)
{
    Actors[slot].active = 0;
    KitTexture& sheet = GameState.GameStateTextures.rivalSheet;
    if (sheet) {
        Release(sheet);
        sheet = KitTexture{};
    }
    sheet = CreateTexture("gf\\enemy.dat", "tilia_stage", 1, nullptr);
    Stage7Scenery.state = STAGE7_CORRIDOR;
    Stage7Scenery.corridorYaw = 0;
    GameState.GameStateTextures.clearColor = BLACK;
    SetFog(0, 1000, BLACK);
    StagePhase = STAGE_PHASE_WAVES;
    // Track 14 plays through the waves: the opening's end asks for it
    // whatever the stage start asked for.
    RequestBgm(TRACK_LAST_STAGE_WAVES);
    SpawnTiliaAlly();
    PlayerState.moveAngle = 0;
    PlayerState.stateTimer = 0;
    PlayerState.bossPresent = 0;
    PlayerState.speed = 0;
    PlayerState.state = PLAYER_ENTRY;
    PlayerState.maySwitch = 1;
    PlayerState.x = -100;
    PlayerState.y = 240;
    PlayerState.prevX = -100;
    PlayerState.prevY = 240;
    ClearAllShots();
}

// 1: the appearance at t = 10, the burst at t = 110, then the descent
// from above the right half.
void TiliaIntroAppear(ActorSlot& tilia)
{
    const int32_t t = tilia.actionFrame;
    if (t == 10) {
        SpawnEffect(EFFECT_SHOCKWAVE, 320, 240, 0, 0);
        SpawnEffect(EFFECT_DEATH_BURST, 320, 240, 0, 0);
    }
    if (t == 110) {
        SpawnEffect(EFFECT_WHITEOUT, 320, 240, 0, 0);
        for (float y : {120.0f, 240.0f, 360.0f}) SpawnParticles(PARTICLE_BURST, 40, 320, y, 0);
        PlaySE(SE_DON11);
        tilia.actionFrame = 0;
        tilia.x = 500;
        tilia.y = -160;
        tilia.action = TILIA_INTRO_DESCEND;
        tilia.speed = 1;
        tilia.heading = PI_F / 2;
        Stage7Scenery.cameraTarget = 100;
    }
}

// 4: the dash up and to the right, a trail every 6 frames; the heroine
// follows from t = 100.
void TiliaIntroDepart(int32_t slot)
{
    ActorSlot& tilia = Actors[slot];
    const int32_t before = tilia.actionFrame - 1;
    if (before % 6 == 0) SpawnEffect(EFFECT_DASH_RING, tilia.x, tilia.y, tilia.heading, 0);
    const int32_t t = tilia.actionFrame;
    if (t == 100) {
        tilia.speed = 0;
        PlayerState.state = PLAYER_EXIT_UP;
        PlayerState.stateTimer = 0;
    }
    if (t == 149) SpawnEffect(EFFECT_FLASH, 0, 0, 0, 0);
    if (t == 200) EndTiliaIntro(slot);
}

// --- The ally -----------------------------------------------------------

// 99: she shoots in from the left edge, coasts and backs off a little.
// The entry ends at index 0 with action 1.
void TiliaAllyEntry(ActorSlot& ally)
{
    const int32_t t = ally.actionFrame;
    if (t == 0 || t == 30) {
        ally.heading = 0;
        ally.facing = 0;
        ally.speed = t == 0 ? 0.0f : 20.0f;
    }
    MoveActor(ally);
    if (t > 30) ally.speed = static_cast<float>(ally.speed - 0.4);
    ally.actionFrame += 1;
    if (ally.actionFrame > 90) {
        ally.action = TILIA_ALLY_MOVE;
        ally.actionFrame = 0;
    }
}

// 1: a glide toward a random point of the upper right; x is drawn first.
void TiliaAllyMove(ActorSlot& ally)
{
    if (ally.actionFrame == 0) {
        const float tx = RandomFloat(400, 600);
        const float ty = RandomFloat(50, 200);
        GlideToward(ally, tx, ty, 0.02, 12, true);
        ally.facing = 0;
    }
    MoveActor(ally);
    StepActionFrame(ally, 50);
}

// Turns toward the heroine and stops; the angle is not brought into
// [0, 2 pi).
void FaceHeroine(ActorSlot& ally)
{
    ally.speed = 0;
    ally.heading = AimAtPlayer(ally);
    ally.facing = ally.heading;
}

// n spokes of three shots 0.2 rad apart and two frames apart; groups of
// three spokes alternate between the two kinds, the first 411. The ring
// starts a quarter turn from the heroine.
void TiliaAllyBurstRing(const ActorSlot& ally)
{
    constexpr int32_t spokesOf[] = {18, 24, 36};
    constexpr float turns[] = {1.5707964f, 1.7707964f, 1.9707963f};
    const int32_t n = ForDifficulty(spokesOf);
    for (int32_t i = 0; i < n; ++i) {
        const double s = i * (2 * M_PI / n);
        const bool first = (i / 3) % 2 == 0;
        const int32_t kind = first ? SHOT_ALLY_BURST_A : SHOT_ALLY_BURST_B;
        const int32_t a0 = first ? -4 : 0;
        for (int32_t k = 0; k < 3; ++k) {
            const float angle = static_cast<float>(s + ally.heading + turns[k]);
            SpawnShot(kind, ally.x, ally.y, angle, OWNER_COMPANION, a0 - 2 * k, -1);
        }
    }
}

void TiliaAllyBurst(ActorSlot& ally)
{
    const int32_t t = ally.actionFrame;
    if (t == 0) FaceHeroine(ally);
    if (t == 30) TiliaAllyBurstRing(ally);
    StepActionFrame(ally, 50);
}

// 3: 30 frames of charge, then the beam toward where the heroine was at
// t = 0. Only kind 424, on the frames with (t / 2) odd, carries the hit
// area; after t = 100 it thins out without one. The jitter and the fade
// need the beam's slot: a full beam list costs that frame's draw.
void TiliaAllyBeam(ActorSlot& ally)
{
    const int32_t t = ally.actionFrame;
    if (t == 0) FaceHeroine(ally);
    if (t < 30 && t % 2 == 0) SpawnParticles(PARTICLE_CHARGE, 1, ally.x, ally.y, 0);
    if (t >= 30 && t < 120) {
        float v[2] = {460, 0};
        RotateVector(v, ally.heading);
        const float px = ally.x + v[0];
        const float py = ally.y + v[1];
        const int32_t kind = (t / 2) % 2 == 0 ? BEAM_COMPANION_A : BEAM_COMPANION_B;
        const int32_t b = RegisterBeam(kind, px, py, ally.heading, OWNER_COMPANION);
        if (b >= 0) {
            BeamSlot& beam = Beams[b];
            const float jitter = RandomFloat(-0.2f, 0.2f);
            beam.drawScale = static_cast<float>(static_cast<double>(beam.drawScale) + jitter + 0.5);
            if (t > 100) {
                beam.hitShape.halfWidth = 0;
                beam.hitShape.halfHeight = 0;
                beam.drawScale = static_cast<float>((120 - t) * 0.05);
            }
        }
        if (t % 2 == 0) SpawnParticles(PARTICLE_BEAM_SPARK, 1, ally.x, ally.y, 0);
        if (t == 30) PlaySE(SE_GUN11_R);
    }
    // Her one shot with owner 0: the enemy side's code.
    if (t == 70) SpawnShot(SHOT_ALLY_BOLT, ally.x, ally.y, ally.heading, 0, 0, -1);
    StepActionFrame(ally, 120);
}

// 20: off to the right edge, where she stays until slot 0 is overwritten.
void TiliaAllyLeave(ActorSlot& ally)
{
    const int32_t t = ally.actionFrame;
    if (t == 0) {
        ally.speed = 12;
        ally.heading = 0;
        ally.facing = 0;
        PlaySE(SE_AIR01);
    }
    if (t % 6 == 0) SpawnEffect(EFFECT_DASH_RING, ally.x, ally.y, ally.facing, 0);
    if (ally.x < 700) MoveActor(ally);
    ally.actionFrame += 1;
}

// --- The clash --------------------------------------------------------

struct ClashSide {
    float targetX;  // of the fly-off, and the dash's start
    float dashHeading;
};

constexpr ClashSide TiliaSide{740, PI_F};
constexpr ClashSide NerikaSide{-100, 0};

// 1: off the field along the line through the target point, a trail every
// 6 frames laid before the move.
void ClashFlyOff(ActorSlot& actor, const ClashSide& side)
{
    const int32_t t = actor.actionFrame;
    if (t == 0) GlideToward(actor, side.targetX, 240, 0.02, NO_SPEED_CAP, true);
    if (t % 6 == 0) SpawnEffect(EFFECT_TWIN_RING, actor.x, actor.y, actor.heading, 0);
    MoveActor(actor);
    actor.actionFrame += 1;
    if (actor.actionFrame > 300) {
        actor.action = CLASH_DASH;
        actor.actionFrame = 0;
    }
}

// 2: 24 frames at 20 a frame from the side's start. True on the dash frame
// in which t reaches 19 (the clash burst's, for the heroine's double).
bool ClashDash(ActorSlot& actor, const ClashSide& side)
{
    if (actor.actionFrame == 0) {
        actor.speed = 20;
        actor.heading = side.dashHeading;
        actor.x = side.targetX;
        actor.y = 240;
    }
    if (actor.actionFrame % 4 == 0) SpawnEffect(EFFECT_TWIN_RING, actor.x, actor.y, actor.heading, 0);
    MoveActor(actor);
    actor.actionFrame += 1;
    const bool burst = actor.actionFrame == 19;
    if (actor.actionFrame > 23) {
        actor.action = CLASH_WAIT;
        actor.actionFrame = 0;
    }
    return burst;
}

void RunClash(int32_t slot, const ClashSide& side, bool heroineDouble)
{
    ActorSlot& actor = Actors[slot];
    switch (actor.action) {
        case CLASH_FLY_OFF: ClashFlyOff(actor, side); break;
        case CLASH_DASH:
            if (ClashDash(actor, side) && heroineDouble) {
                SpawnEffect(EFFECT_WHITEOUT, 320, 240, 0, 0);
                SpawnParticles(PARTICLE_BURST, 50, 320, 240, 0);
                PlaySE(SE_DON11);
            }
            break;
        case CLASH_WAIT: actor.actionFrame += 1; break;
        default: break;
    }
    RunActorTail(actor, actor.type);
}

// The walk cells of the ally's and the doubles' flights: r = t mod 8 in
// two rows of four.
KitRect FlightCell(int32_t t, int32_t top)
{
    const int32_t r = t % 8;
    const int32_t c = r % 4;
    const int32_t w = r / 4;
    return Cell(60 * c, top + 50 * w, 60, 50);
}

// The burst and beam poses: turned by heading + pi (the cells face left),
// upside down while the heading points right.
void DrawAllyTurned(const ActorSlot& ally, const KitRect& src)
{
    KitRect dst = Around(ally.x, ally.y, 30, 30);
    if (ally.heading > -PI_F / 2 && ally.heading < PI_F / 2) std::swap(dst.top, dst.bottom);
    DrawRotate(RivalSheet(), dst, 0, src, RadianToAngle(static_cast<double>(ally.heading) + M_PI), WHITE,
               KIT_BLEND_ALPHA);
}

}  // namespace

void SetActionListTiliaAlly(ActorSlot* slot)
{
    WriteActionList(*slot, TiliaAllyList);
}

// Every call counts t first and tests the counted value; there is no tail.
void UpdateTiliaIntro(int32_t slot)
{
    ActorSlot& tilia = Actors[slot];
    tilia.actionFrame += 1;
    const int32_t t = tilia.actionFrame;
    switch (tilia.action) {
        case TILIA_INTRO_STILL:
            if (t > 100) {
                tilia.actionFrame = 0;
                tilia.action = TILIA_INTRO_APPEAR;
            }
            break;
        case TILIA_INTRO_APPEAR: TiliaIntroAppear(tilia); break;
        case TILIA_INTRO_DESCEND:
            MoveActor(tilia);
            if (t == 400) tilia.speed = 0;
            if (t == 450) {
                tilia.actionFrame = 0;
                tilia.action = TILIA_INTRO_PAUSE;
            }
            break;
        case TILIA_INTRO_PAUSE:
            if (t == 50) {
                tilia.actionFrame = 0;
                tilia.action = TILIA_INTRO_TALK;
            }
            break;
        case TILIA_INTRO_TALK:
            if (t == 50) {
                tilia.actionFrame = 0;
                tilia.action = TILIA_INTRO_DEPART;
                tilia.speed = 10;
                tilia.heading = -1.0471976f;
                PlaySE(SE_AIR01);
            }
            break;
        case TILIA_INTRO_DEPART:
            MoveActor(tilia);
            TiliaIntroDepart(slot);
            break;
        default: break;
    }
}

void UpdateTiliaAlly(int32_t slot)
{
    ActorSlot& ally = Actors[slot];
    switch (ally.action) {
        case ACTION_FLY_IN: TiliaAllyEntry(ally); break;
        case TILIA_ALLY_MOVE: TiliaAllyMove(ally); break;
        case TILIA_ALLY_BURST: TiliaAllyBurst(ally); break;
        case TILIA_ALLY_BEAM: TiliaAllyBeam(ally); break;
        case TILIA_ALLY_LEAVE: TiliaAllyLeave(ally); break;
        default: break;  // no frame script: she stands still
    }
    RunActorTail(ally, ACTOR_TILIA_ALLY);
}

void UpdateTiliaClash(int32_t slot)
{
    RunClash(slot, TiliaSide, false);
}

// The heroine is held outside the field before every action of the double.
void UpdateNerikaClash(int32_t slot)
{
    PlayerState.x = -100;
    PlayerState.y = -40;
    PlayerState.stateTimer = 0;
    PlayerState.state = PLAYER_SINK;
    RunClash(slot, NerikaSide, true);
}

// The big figure of 0 and 1 stands in the middle whatever the position.
void DrawTiliaIntro(int32_t slot)
{
    const ActorSlot& tilia = Actors[slot];
    const int32_t t = tilia.actionFrame;
    KitRect dst = Around(tilia.x, tilia.y, 30, 30);
    KitRect src{};
    switch (tilia.action) {
        case TILIA_INTRO_STILL:
        case TILIA_INTRO_APPEAR:
            dst = KitRect{170, 0, 470, 480};
            src = KitRect{0, 0, 300, 480};
            break;
        case TILIA_INTRO_DESCEND: src = Cell(300 + 60 * ((t / 3) % 3), 0, 60, 60); break;
        case TILIA_INTRO_PAUSE: {
            int32_t k = t / 5;
            if (k > 4) k = 3 + (t / 4) % 3;
            src = Cell(300 + 60 * (k % 3), 60 + 60 * (k / 3), 60, 60);
            break;
        }
        case TILIA_INTRO_TALK: src = Cell(300 + 60 * ((StageFrame / 4) % 3), 120, 60, 60); break;
        case TILIA_INTRO_DEPART: src = Cell(300 + 60 * ((t / 3) % 2), 180, 60, 60); break;
        default: return;
    }
    Draw(RivalSheet(), dst, 0, src, WHITE, KIT_BLEND_ALPHA);
}

void DrawTiliaAlly(int32_t slot)
{
    const ActorSlot& ally = Actors[slot];
    const int32_t t = ally.actionFrame;
    switch (ally.action) {
        case ACTION_FLY_IN:
        case TILIA_ALLY_LEAVE:
            DrawRotate(RivalSheet(), Mirrored(ally.x, ally.y, 30, 25), 0, FlightCell(t, 120),
                       RadianToAngle(ally.heading), WHITE, KIT_BLEND_ALPHA);
            break;
        case TILIA_ALLY_BURST: {
            const int32_t k = t < 30 ? 0 : std::min((t - 30) / 3, 3);
            DrawAllyTurned(ally, Cell(60 * k, 220, 60, 60));
            break;
        }
        case TILIA_ALLY_BEAM: DrawAllyTurned(ally, Cell(60 * std::min(t / 3, 3), 60, 60, 60)); break;
        default: {
            const KitRect dst =
                std::fabs(ally.facing) <= PI_F / 2 ? Mirrored(ally.x, ally.y, 30, 30) : Around(ally.x, ally.y, 30, 30);
            Draw(RivalSheet(), dst, 0, Cell(60 * ((t / 4) % 2), 0, 60, 60), WHITE, KIT_BLEND_ALPHA);
            break;
        }
    }
}

void DrawTiliaClash(int32_t slot)
{
    const ActorSlot& tilia = Actors[slot];
    switch (tilia.action) {
        case CLASH_FLY_OFF:
        case CLASH_DASH:
            DrawRotate(RivalSheet(), Mirrored(tilia.x, tilia.y, 30, 25), 0, FlightCell(tilia.actionFrame, 60),
                       RadianToAngle(tilia.heading), tilia.action == CLASH_DASH ? DIM : WHITE, KIT_BLEND_ALPHA);
            break;
        case CLASH_WAIT:
            DrawRotate(RivalSheet(), Around(tilia.x, tilia.y, 30, 30), 0, Cell(450, 0, 60, 60), 0, DIM,
                       KIT_BLEND_ALPHA);
            break;
        default: break;
    }
}

void DrawNerikaClash(int32_t slot)
{
    const ActorSlot& nerika = Actors[slot];
    const KitTexture sheet = GameState.GameStateTextures.playerSheet;
    switch (nerika.action) {
        case CLASH_FLY_OFF:
        case CLASH_DASH:
            DrawRotate(sheet, Around(nerika.x, nerika.y, 30, 25), 0, FlightCell(nerika.actionFrame, 100),
                       RadianToAngle(nerika.heading), nerika.action == CLASH_DASH ? DIM : WHITE, KIT_BLEND_ALPHA);
            break;
        case CLASH_WAIT:
            DrawRotate(sheet, Around(nerika.x, nerika.y, 30, 30), 0, Cell(250 + 50 * ((StageFrame / 4) % 3), 0, 50, 50),
                       0, DIM, KIT_BLEND_ALPHA);
            break;
        default: break;
    }
}
