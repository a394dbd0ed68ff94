// The effect pool: start values by kind, the one walk that steps every
// effect, and the steps of each kind.
#include "stage/effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "enemies/enemy_pool.h"
#include "kit/kit.h"
#include "scenery/stage2_scenery.h"
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/effect_rows.h"
#include "stage/game_state.h"
#include "stage/hits.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/shots/beams.h"
#include "stage/shots/heavy_shots.h"

// Fixed pool shared by all effects. A slot is free while active is 0, and spawning takes the first
// free one without clearing it, so fields that a spawn does not set still hold what the previous
// effect left there.
EffectSlot Effects[EFFECT_COUNT];

namespace {

constexpr float HALF_PI_F = 1.57079637f;

// The enemy blast's beam: any owner of 0 or more is the enemy side.
constexpr int32_t OWNER_ENEMY_BLAST = 999;

constexpr int32_t PARTICLE_DEFEAT = 10;
constexpr int32_t PARTICLE_LANDING_FIRST = 50;

constexpr int32_t SE_MARKER_BEEP = SE_PI2;
constexpr int32_t SE_WRECK_BURST = SE_DON06;
constexpr int32_t SE_CHARGE_BURST = SE_BOM06;
constexpr int32_t SE_DEFEAT = SE_DON11;
constexpr int32_t SE_LANDING = SE_GUN11_R;

// --- Start values -----------------------------------------------------------

enum EffectStartExtra : int32_t {
    START_PLAIN = 0,
    START_RANDOM_AGE = 1,  // age := RandomInt(0, 3), whatever startAge says
    START_BACK_50 = 2,     // placed 50 pixels back along the angle
};

// Looked up once, at spawn; the steps never read it again. Kinds that a running effect turns into,
// such as EFFECT_LANDING, need no row here, because they keep the alpha, scale and layer they
// already have.
struct EffectStartRow {
    int32_t first;
    int32_t last;
    float alpha;
    float scale;
    // Copied to the slot as it is; a kind without a row gets layer 0.
    int32_t layer;
    EffectStartExtra extra;
};

// clang-format off
constexpr std::array EffectStartRows = {
    //             first kind                 last kind                  alpha scale L  extra
    EffectStartRow{EFFECT_DASH_RING,          EFFECT_DASH_RING,          1,    0.5f, 0, START_PLAIN},
    EffectStartRow{EFFECT_BLAST,              EFFECT_BLAST,              1,    1,    0, START_PLAIN},
    EffectStartRow{EFFECT_EXPLOSION,          EFFECT_EXPLOSION,          0.5f, 2,    0, START_PLAIN},
    EffectStartRow{EFFECT_POINT_BLANK_RING,   EFFECT_POINT_BLANK_RING,   1,    1,    0, START_RANDOM_AGE},
    EffectStartRow{EFFECT_GLOW,               EFFECT_GLOW,               1,    0.5f, 1, START_PLAIN},
    EffectStartRow{EFFECT_SLASH,              EFFECT_SLASH,              1,    1,    0, START_BACK_50},
    EffectStartRow{EFFECT_HYPER_BURST,        EFFECT_HYPER_BURST,        1,    0.2f, 0, START_PLAIN},
    EffectStartRow{EFFECT_RING_STREAK,        EFFECT_RING_STREAK,        1,    1,    0, START_RANDOM_AGE},
    EffectStartRow{EFFECT_SWORD_WAVE,         EFFECT_SWORD_WAVE,         1,    2,    0, START_PLAIN},
    EffectStartRow{EFFECT_RIVAL_BURST,        EFFECT_DASH_OUT,           1,    0.2f, 0, START_PLAIN},  // 12, 13, 14
    EffectStartRow{EFFECT_DEATH_BURST,        EFFECT_DEATH_BURST,        1,    0.5f, 0, START_PLAIN},
    EffectStartRow{EFFECT_BAZOOKA_BLAST,      EFFECT_BAZOOKA_BLAST,      1,    1,    0, START_PLAIN},
    EffectStartRow{EFFECT_WRECK,              EFFECT_WRECK,              1,    1,    1, START_PLAIN},
    EffectStartRow{EFFECT_BLAST_GLOW,         EFFECT_BLAST_GLOW,         1,    1,    0, START_PLAIN},
    EffectStartRow{EFFECT_WRECK_HALVES,       EFFECT_WRECK_HALVES,       1,    1,    1, START_PLAIN},
    EffectStartRow{EFFECT_BIG_EXPLOSION,      EFFECT_BIG_EXPLOSION,      0.5f, 3,    0, START_PLAIN},
    EffectStartRow{EFFECT_SMOKE,              EFFECT_SMOKE_LARGE,        1,    0,    1, START_PLAIN},  // 22, 23
    EffectStartRow{EFFECT_SHOCKWAVE,          EFFECT_SHOCKWAVE,          0,    9,    0, START_PLAIN},
    EffectStartRow{EFFECT_WHITEOUT,           EFFECT_WHITEOUT,           1,    1,    0, START_PLAIN},
    EffectStartRow{EFFECT_BUBBLE,             EFFECT_BUBBLE,             1,    0.4f, 0, START_PLAIN},
    EffectStartRow{EFFECT_SHOT_DOWN_BLAST,    EFFECT_SHOT_DOWN_BLAST,    1,    0.8f, 0, START_PLAIN},
    EffectStartRow{EFFECT_FLASH,              EFFECT_FLASH,              1,    1,    0, START_PLAIN},
    EffectStartRow{EFFECT_SCREEN_CLEAR_WRECK, EFFECT_SCREEN_CLEAR_WRECK, 1,    1,    1, START_PLAIN},
    EffectStartRow{EFFECT_WHITEOUT_SOFT,      EFFECT_WHITEOUT_SOFT,      0.8f, 1,    1, START_PLAIN},
    EffectStartRow{EFFECT_GATHER,             EFFECT_GATHER,             0,    2,    0, START_PLAIN},
    EffectStartRow{EFFECT_SPIN_FADE,          EFFECT_SPIN_FADE,          1,    1,    0, START_PLAIN},
    EffectStartRow{EFFECT_ENEMY_BLAST,        EFFECT_ENEMY_BLAST,        1,    2,    0, START_PLAIN},
    EffectStartRow{EFFECT_SWEEP,              EFFECT_SWEEP,              1,    12,   0, START_PLAIN},
    EffectStartRow{EFFECT_GLOW_LARGE,         EFFECT_GLOW_LARGE,         1,    1.5f, 0, START_PLAIN},
    EffectStartRow{EFFECT_LONG_FLASH,         EFFECT_LONG_FLASH,         1,    1,    0, START_PLAIN},
    EffectStartRow{EFFECT_GLOW_WIDE,          EFFECT_GLOW_WIDE,          1,    0.8f, 1, START_PLAIN},
    EffectStartRow{EFFECT_GIANT_WRECK,        EFFECT_FLICKER,            1,    1,    1, START_PLAIN},  // 39..42
    EffectStartRow{EFFECT_TRACKING_MARKER,    EFFECT_TRACKING_MARKER,    0,    1,    0, START_PLAIN},
    EffectStartRow{EFFECT_HIGHMAT_FLARE,      EFFECT_WHITEOUT_LONG,      1,    1,    0, START_PLAIN},  // 44, 45
    EffectStartRow{EFFECT_MARKER,             EFFECT_MARKER,             0,    1,    0, START_PLAIN},
    EffectStartRow{EFFECT_RIVAL_SPARK,        EFFECT_RIVAL_SPARK,        1,    0.2f, 0, START_PLAIN},
    EffectStartRow{EFFECT_RIVAL_BURST_151,    EFFECT_RIVAL_BURST_151,    1,    0.3f, 0, START_PLAIN},
    EffectStartRow{EFFECT_RIVAL_STREAK,       EFFECT_DEFEAT_153,         1,    1,    0, START_PLAIN},  // 152, 153
    EffectStartRow{EFFECT_RIVAL_BURST_200,    EFFECT_RIVAL_BURST_200,    1,    0.2f, 0, START_PLAIN},
    EffectStartRow{EFFECT_DEFEAT_201,         EFFECT_DEFEAT_201,         1,    1,    0, START_PLAIN},
    EffectStartRow{EFFECT_DEFEAT_251,         EFFECT_DEFEAT_251,         1,    1,    0, START_PLAIN},
    EffectStartRow{EFFECT_DEFEAT_301,         EFFECT_RIVAL_STREAK_303,   1,    1,    0, START_PLAIN},  // 301..303
    EffectStartRow{EFFECT_RIVAL_BAND_FADE,    EFFECT_RIVAL_BAND_FADE,    0.5f, 1,    0, START_PLAIN},
    EffectStartRow{EFFECT_RIVAL_BURST_305,    EFFECT_RIVAL_BURST_305,    1,    0.3f, 0, START_PLAIN},
    EffectStartRow{EFFECT_RIVAL_SLASH,        EFFECT_RIVAL_BAND_WIDE,    1,    1,    0, START_PLAIN},  // 306, 307
    EffectStartRow{EFFECT_DEFEAT_350,         EFFECT_DEFEAT_350,         1,    1,    0, START_PLAIN},
    EffectStartRow{EFFECT_RIVAL_BURST_352,    EFFECT_RIVAL_BURST_352,    1,    0.3f, 0, START_PLAIN},
    EffectStartRow{EFFECT_BODY_FADE_IN,       EFFECT_BODY_FADE_IN,       0.1f, 0.1f, 1, START_PLAIN},
    EffectStartRow{EFFECT_CHARGE,             EFFECT_FRAGMENT,           1,    1,    1, START_PLAIN},  // 382, 383
    EffectStartRow{EFFECT_TWIN_RING,          EFFECT_TWIN_RING,          1,    0.5f, 0, START_PLAIN},
    EffectStartRow{EFFECT_CIRCLER_LEFT,       EFFECT_CIRCLER_RIGHT,      1,    3,    0, START_PLAIN},  // 420, 421
    EffectStartRow{EFFECT_TRAIL_EXPLOSION,    EFFECT_TRAIL_EXPLOSION,    0.5f, 3,    0, START_PLAIN},
    EffectStartRow{EFFECT_PORTRAIT,           EFFECT_PORTRAIT,           1,    4,    1, START_PLAIN},
    EffectStartRow{EFFECT_GLARE,              EFFECT_GLARE,              1,    0,    0, START_PLAIN},
    EffectStartRow{EFFECT_ENDING_FIGURE,      EFFECT_FALLING_FIGURE,     1,    1,    1, START_PLAIN},  // 501..503
    EffectStartRow{EFFECT_LANDING_BURST,      EFFECT_LANDING_BURST,      1,    0.3f, 0, START_PLAIN},
    EffectStartRow{EFFECT_LANDING_GLOW,       EFFECT_LANDING_GLOW,       1,    1,    0, START_PLAIN},
    EffectStartRow{EFFECT_FALLING_TRAIL,      EFFECT_FALLING_TRAIL,      1,    1,    0, START_RANDOM_AGE},
    EffectStartRow{EFFECT_CARD_510,           EFFECT_CARD_511,           0,    2,    1, START_PLAIN},
    EffectStartRow{EFFECT_CARD_512,           EFFECT_CARD_512,           0,    2.4f, 1, START_PLAIN},
    EffectStartRow{EFFECT_CARD_513,           EFFECT_CARD_518,           0,    1,    0, START_PLAIN},
    EffectStartRow{EFFECT_STRIP_FIRST,        EFFECT_STRIP_LAST,         0,    1,    0, START_PLAIN},
    EffectStartRow{EFFECT_CAPTION_FIRST,      EFFECT_CAPTION_LAST,       0,    1,    0, START_PLAIN},
};
// clang-format on
constexpr auto EffectStartTable = BuildKindTable<EFFECT_KIND_LIMIT, EffectStartRows>();

// --- Small steps ------------------------------------------------------------

void AddTo(float& field, double step)
{
    // The sum is made in double and rounded to float once. Steps such as 0.02f are not exact, so a
    // value may land just beside its goal; that is why the end tests compare with <= or >= and
    // never with ==.
    field = static_cast<float>(static_cast<double>(field) + step);
}

// Forward d along the effect's angle; a negative d moves it back.
void MoveAlong(EffectSlot& e, double d)
{
    // Reading the angle into a double picks the double versions of cos and sin. Since y grows down
    // the screen, an angle of HALF_PI_F points down, and d = 10 there adds 10 to y and almost
    // nothing to x.
    const double angle = e.angle;
    e.x = static_cast<float>(e.x + d * std::cos(angle));
    e.y = static_cast<float>(e.y + d * std::sin(angle));
}

// --- Simple kinds -------------------------------------------------------------

enum SimpleMotion : int32_t {
    SIMPLE_STILL = 0,
    SIMPLE_BACK = 1,  // back by the step along the angle
    SIMPLE_TURN = 2,  // the angle grows by the step
};

// Both counting modes come before the end test, so an effect that starts at age 0 is tested with
// age 1 on its first step. A row with AGE_KEPT must end on alpha or scale, since an age test would
// never come true.
enum SimpleAge : int32_t {
    AGE_KEPT = 0,   // the age is not counted
    AGE_AFTER = 1,  // +1 after the other changes
    AGE_FIRST = 2,  // +1 before them
};

// Every end test reads the values after the step's changes.
enum SimpleEnd : int32_t {
    // With a start age of 0, "reaches 39" ends on the 39th step, while "above 24" ends on the
    // 25th. A random start age of 3 brings the latter forward to the 22nd.
    END_AGE_REACHES = 0,  // age >= n
    END_AGE_ABOVE = 1,    // age > n
    END_ALPHA_SPENT = 2,  // alpha <= 0
    // Unlike END_ALPHA_SPENT, an alpha of exactly 0 does not end the effect yet; it lives for one
    // more step.
    END_ALPHA_BELOW_0 = 3,
    END_SCALE_SPENT = 4,  // scale <= 0
    END_ALPHA_FULL = 5,   // alpha >= 1
};

// One row describes the whole life of a kind, with no code of its own. Start values and steps
// belong together: EFFECT_SHOCKWAVE starts at alpha 0 and scale 9, and 100 steps of +0.01 and
// -0.08 bring both to about 1. Changing a start value in EffectStartRows therefore also changes
// how long the alpha and scale ends take.
struct SimpleEffectRow {
    int32_t first;
    int32_t last;
    float alphaStep;  // 0: alpha is left alone
    float scaleStep;  // 0: scale is left alone
    SimpleMotion motion;
    // Pixels for SIMPLE_BACK, radians for SIMPLE_TURN; not read for SIMPLE_STILL.
    float motionStep;
    SimpleAge age;
    SimpleEnd end;
    // Read by the two age tests only; rows with another end leave it at 0.
    int32_t endAge;
};

// clang-format off
constexpr std::array SimpleEffectRows = {
    //              first kind                 last kind                  alpha    scale   motion        by     age        ends               at age
    SimpleEffectRow{EFFECT_BLAST,              EFFECT_EXPLOSION,          0,       0.02f,  SIMPLE_STILL, 0,     AGE_AFTER, END_AGE_REACHES,   39},
    SimpleEffectRow{EFFECT_POINT_BLANK_RING,   EFFECT_POINT_BLANK_RING,   -0.02f,  0.12f,  SIMPLE_BACK,  5,     AGE_AFTER, END_AGE_ABOVE,     24},
    SimpleEffectRow{EFFECT_GLOW,               EFFECT_GLOW,               -0.04f,  0.02f,  SIMPLE_STILL, 0,     AGE_AFTER, END_ALPHA_SPENT,   0},
    SimpleEffectRow{EFFECT_SLASH,              EFFECT_SLASH,              -0.04f,  0.05f,  SIMPLE_BACK,  4.5f,  AGE_AFTER, END_ALPHA_SPENT,   0},
    SimpleEffectRow{EFFECT_RING_STREAK,        EFFECT_RING_STREAK,        -0.02f,  0.1f,   SIMPLE_BACK,  16,    AGE_AFTER, END_AGE_ABOVE,     24},
    SimpleEffectRow{EFFECT_SWORD_WAVE,         EFFECT_SWORD_WAVE,         -0.02f,  -0.1f,  SIMPLE_STILL, 0,     AGE_AFTER, END_SCALE_SPENT,   0},
    SimpleEffectRow{EFFECT_BEAM_BAZOOKA_FLARE, EFFECT_BEAM_BAZOOKA_FLARE, -0.05f,  0.14f,  SIMPLE_STILL, 0,     AGE_AFTER, END_ALPHA_SPENT,   0},
    SimpleEffectRow{EFFECT_DASH_OUT,           EFFECT_DASH_OUT,           -0.05f,  0.1f,   SIMPLE_STILL, 0,     AGE_AFTER, END_ALPHA_SPENT,   0},
    SimpleEffectRow{EFFECT_DEATH_BURST,        EFFECT_DEATH_BURST,        -0.025f, 0.2f,   SIMPLE_STILL, 0,     AGE_KEPT,  END_ALPHA_SPENT,   0},
    SimpleEffectRow{EFFECT_BLAST_GLOW,         EFFECT_BLAST_GLOW,         -0.02f,  0.2f,   SIMPLE_STILL, 0,     AGE_KEPT,  END_ALPHA_SPENT,   0},
    SimpleEffectRow{EFFECT_BIG_EXPLOSION,      EFFECT_BIG_EXPLOSION,      0,       0.04f,  SIMPLE_STILL, 0,     AGE_AFTER, END_AGE_REACHES,   39},
    SimpleEffectRow{EFFECT_SHOCKWAVE,          EFFECT_SHOCKWAVE,          0.01f,   -0.08f, SIMPLE_STILL, 0,     AGE_AFTER, END_AGE_REACHES,   100},
    SimpleEffectRow{EFFECT_WHITEOUT,           EFFECT_WHITEOUT,           -0.01f,  0,      SIMPLE_STILL, 0,     AGE_KEPT,  END_ALPHA_BELOW_0, 0},
    SimpleEffectRow{EFFECT_FLASH,              EFFECT_FLASH,              0,       0,      SIMPLE_STILL, 0,     AGE_FIRST, END_AGE_ABOVE,     102},
    SimpleEffectRow{EFFECT_WHITEOUT_SOFT,      EFFECT_WHITEOUT_SOFT,      -0.02f,  0,      SIMPLE_STILL, 0,     AGE_KEPT,  END_ALPHA_BELOW_0, 0},
    SimpleEffectRow{EFFECT_GATHER,             EFFECT_GATHER,             0.02f,   -0.02f, SIMPLE_TURN,  0.01f, AGE_KEPT,  END_ALPHA_FULL,    0},
    SimpleEffectRow{EFFECT_SPIN_FADE,          EFFECT_SPIN_FADE,          -0.02f,  0.02f,  SIMPLE_TURN,  0.01f, AGE_KEPT,  END_ALPHA_SPENT,   0},
    SimpleEffectRow{EFFECT_GLOW_LARGE,         EFFECT_GLOW_LARGE,         -0.05f,  0.04f,  SIMPLE_STILL, 0,     AGE_KEPT,  END_ALPHA_SPENT,   0},
    SimpleEffectRow{EFFECT_LONG_FLASH,         EFFECT_LONG_FLASH,         0,       0,      SIMPLE_STILL, 0,     AGE_FIRST, END_AGE_ABOVE,     306},
    SimpleEffectRow{EFFECT_GLOW_WIDE,          EFFECT_GLOW_WIDE,          -0.075f, 0.04f,  SIMPLE_STILL, 0,     AGE_AFTER, END_ALPHA_SPENT,   0},
    SimpleEffectRow{EFFECT_SHORT_FLASH,        EFFECT_SHORT_FLASH,        0,       0,      SIMPLE_STILL, 0,     AGE_FIRST, END_AGE_ABOVE,     50},
    SimpleEffectRow{EFFECT_HIGHMAT_FLARE,      EFFECT_HIGHMAT_FLARE,      -0.05f,  0.1f,   SIMPLE_BACK,  8,     AGE_AFTER, END_ALPHA_SPENT,   0},
    SimpleEffectRow{EFFECT_WHITEOUT_LONG,      EFFECT_WHITEOUT_LONG,      -0.005f, 0,      SIMPLE_STILL, 0,     AGE_KEPT,  END_ALPHA_BELOW_0, 0},
    SimpleEffectRow{EFFECT_RIVAL_SPARK,        EFFECT_RIVAL_SPARK,        -0.08f,  0.12f,  SIMPLE_STILL, 0,     AGE_AFTER, END_ALPHA_SPENT,   0},
    SimpleEffectRow{EFFECT_RIVAL_STREAK,       EFFECT_RIVAL_STREAK,       -0.02f,  0.1f,   SIMPLE_BACK,  16,    AGE_AFTER, END_AGE_ABOVE,     24},
    SimpleEffectRow{EFFECT_RIVAL_BAND,         EFFECT_RIVAL_BAND,         -0.02f,  -0.1f,  SIMPLE_STILL, 0,     AGE_AFTER, END_SCALE_SPENT,   0},
    SimpleEffectRow{EFFECT_RIVAL_STREAK_303,   EFFECT_RIVAL_STREAK_303,   -0.05f,  0.12f,  SIMPLE_BACK,  10,    AGE_FIRST, END_AGE_ABOVE,     20},
    SimpleEffectRow{EFFECT_RIVAL_BAND_FADE,    EFFECT_RIVAL_BAND_FADE,    -0.02f,  0,      SIMPLE_STILL, 0,     AGE_AFTER, END_ALPHA_BELOW_0, 0},
    SimpleEffectRow{EFFECT_RIVAL_SLASH,        EFFECT_RIVAL_SLASH,        0,       0,      SIMPLE_STILL, 0,     AGE_FIRST, END_AGE_REACHES,   20},
    SimpleEffectRow{EFFECT_RIVAL_BAND_WIDE,    EFFECT_RIVAL_BAND_WIDE,    -0.02f,  -0.05f, SIMPLE_STILL, 0,     AGE_AFTER, END_SCALE_SPENT,   0},
    SimpleEffectRow{EFFECT_TRAIL_EXPLOSION,    EFFECT_TRAIL_EXPLOSION,    0,       0.02f,  SIMPLE_BACK,  10,    AGE_AFTER, END_AGE_REACHES,   39},
    SimpleEffectRow{EFFECT_FALLING_TRAIL,      EFFECT_FALLING_TRAIL,      -0.02f,  0.1f,   SIMPLE_BACK,  24,    AGE_AFTER, END_AGE_ABOVE,     24},
};
// clang-format on
constexpr auto SimpleEffectTable = BuildKindTable<EFFECT_KIND_LIMIT, SimpleEffectRows>();

// Applies one frame of a table row: the changes first, then the end test on the new values.
// EFFECT_GATHER, for example, goes from alpha 0 by 0.02 a step and ends after about 50 steps, when
// its scale has shrunk from 2 to about 1.
void StepSimpleEffect(EffectSlot& e, const SimpleEffectRow& row)
{
    if (row.age == AGE_FIRST) e.age += 1;
    if (row.alphaStep != 0) AddTo(e.alpha, row.alphaStep);
    if (row.scaleStep != 0) AddTo(e.scale, row.scaleStep);
    switch (row.motion) {
        // The table holds the backward distance as a positive number, so the sign is turned here.
        case SIMPLE_BACK: MoveAlong(e, -static_cast<double>(row.motionStep)); break;
        case SIMPLE_TURN: AddTo(e.angle, row.motionStep); break;
        case SIMPLE_STILL: break;
    }
    if (row.age == AGE_AFTER) e.age += 1;
    bool ends = false;
    switch (row.end) {
        case END_AGE_REACHES: ends = e.age >= row.endAge; break;
        case END_AGE_ABOVE: ends = e.age > row.endAge; break;
        case END_ALPHA_SPENT: ends = e.alpha <= 0; break;
        case END_ALPHA_BELOW_0: ends = e.alpha < 0; break;
        case END_SCALE_SPENT: ends = e.scale <= 0; break;
        case END_ALPHA_FULL: ends = e.alpha >= 1; break;
    }
    // Ending only drops the flag. The other fields stay readable until a later spawn takes the
    // slot.
    if (ends) e.active = 0;
}

// --- Kinds with a routine -----------------------------------------------------

// Dash rings and their twins: a random one of four drawings every step.
// The heroine's rings (0, 100..103) slide left in slow motion, also in the
// step that ends them.
void StepRing(int32_t slot)
{
    EffectSlot& e = Effects[slot];
    // Must be read before the kind is rewritten below, because it decides which family of four
    // drawings the ring stays in.
    const bool twin = e.kind >= EFFECT_TWIN_RING;
    const int32_t r = RandomInt(0, 3);
    AddTo(e.alpha, -0.02f);
    e.age += 1;
    // The kind doubles as the picture number. A ring spawned as EFFECT_DASH_RING becomes one of
    // EFFECT_RING_0..3 on its first step. The step table maps those kinds to StepRing as well, so
    // the ring keeps running; each family's four kinds must stay consecutive.
    e.kind = (twin ? EFFECT_TWIN_RING : EFFECT_RING_0) + r;
    AddTo(e.scale, 0.08f);
    // From age 0 this is the 25th step. By then alpha has only fallen to about 0.5, so the ring
    // vanishes while still visible, at about scale 2.5.
    if (e.age > 24) e.active = 0;
    if (!twin && SlowMotion) AddTo(e.x, -8.0);
}

// Bursts that spin at random; they swell less every step, down to 0.01.
void StepSpinningBurst(int32_t slot)
{
    EffectSlot& e = Effects[slot];
    // The growth is 0.2 at age 0, 0.1 at age 10 and stays at 0.01 from age 19 on. Without the
    // lower bound it would turn negative after age 20 and the burst would shrink.
    const double swell = std::max(0.2f - static_cast<double>(0.01f) * e.age, static_cast<double>(0.01f));
    AddTo(e.scale, swell);
    // A fresh angle replaces the one given at spawn, so the spawn angle has no lasting effect on
    // these kinds.
    e.angle = RandomFloat(0.0f, TWO_PI_F);
    // From alpha 1 the landing burst lasts about 50 steps, the other bursts about 40.
    AddTo(e.alpha, e.kind == EFFECT_LANDING_BURST ? -0.02f : -0.025f);
    e.age += 1;
    if (e.alpha <= 0) e.active = 0;
}

// Redraws the scale at random on each step instead of changing it gradually, and fades from alpha
// 1 in about ten steps.
void StepFlicker(int32_t slot)
{
    EffectSlot& e = Effects[slot];
    e.age += 1;
    e.scale = RandomFloat(0.4f, 1.0f);
    AddTo(e.alpha, -0.1f);
    if (e.alpha <= 0) e.active = 0;
}

// Explosions with a damage area: one frame of a beam at age 1 or 2, before
// the rest of the step.
void StepBlastWithArea(int32_t slot)
{
    // The age is tested before it is counted at the end, so age 1 is the second step and age 2 the
    // third. Since it rises by one on each step, the beam is registered once. An effect spawned
    // with a start age beyond the tested value would never register its beam.
    EffectSlot& e = Effects[slot];
    // These defaults serve the bazooka blast, which fades from alpha 1 in about 20 steps; the
    // other kinds overwrite what differs.
    float alphaStep = -0.05f;
    float scaleStep = 0.08f;
    switch (e.kind) {
        case EFFECT_BAZOOKA_BLAST:
            if (e.age == 1) RegisterBeam(BEAM_EFFECT_17, e.x, e.y, 0.0f, OWNER_HEROINE);
            break;
        case EFFECT_SHOT_DOWN_BLAST:
            if (e.age == 2) RegisterBeam(BEAM_EFFECT_28, e.x, e.y, 0.0f, OWNER_HEROINE);
            scaleStep = 0.05f;
            break;
        // The step table sends only three kinds here, so the default is the enemy blast. A further
        // kind routed to this function would be treated as an enemy blast, with a beam on the
        // enemy side, unless it gets its own case.
        default:  // EFFECT_ENEMY_BLAST
            if (e.age == 2) RegisterBeam(BEAM_EFFECT_34, e.x, e.y, 0.0f, OWNER_ENEMY_BLAST);
            alphaStep = -0.025f;
            scaleStep = 0.02f;
            break;
    }
    AddTo(e.alpha, alphaStep);
    AddTo(e.scale, scaleStep);
    if (e.alpha <= 0) e.active = 0;
    e.age += 1;
}

// Rising smoke: drifts along its angle and rises faster every step.
void StepSmoke(int32_t slot)
{
    EffectSlot& e = Effects[slot];
    const bool large = e.kind == EFFECT_SMOKE_LARGE;
    // Counted first, so the first step already rises by a fraction of a pixel.
    e.age += 1;
    AddTo(e.scale, large ? 0.03f : 0.01f);
    MoveAlong(e, large ? 2.0 : 4.0);
    // The rise per step is age / 8 pixels for large smoke and age / 6 for small: at age 24 that is
    // 3 and 4 pixels. It outgrows the drift of 2 or 4 pixels sooner or later, so even smoke that
    // starts downward turns upward.
    AddTo(e.y, -(e.age * static_cast<double>(large ? 0.125f : 0.16666667f)));
    // The only end is leaving at the top. Neither age nor alpha limits the life, so smoke that
    // starts lower keeps its slot longer.
    if (e.y < -100) e.active = 0;
}

// A stage-2 bubble rises faster while the camera is well above its target.
void StepBubble(int32_t slot)
{
    EffectSlot& e = Effects[slot];
    AddTo(e.scale, 0.02f);
    AddTo(e.alpha, -0.02f);
    // The margin of 10 keeps small differences between camera and target from changing the speed;
    // the rise is 8 pixels a step while climbing and 4 otherwise.
    const bool climbing = Stage2Scenery.cameraHeight > Stage2Scenery.cameraTarget + 10.0;
    AddTo(e.y, climbing ? -8.0 : -4.0);
    AddTo(e.x, -6.0);
    if (e.alpha <= 0) e.active = 0;
}

// A marker that swells, beeps every eighth frame and shrinks away; kind 43
// follows the heroine's x for its first 70 frames.
void StepMarker(int32_t slot)
{
    EffectSlot& e = Effects[slot];
    // Both marker kinds spawn with alpha 0 and scale 1, so at first only alpha has to rise here,
    // over about ten steps.
    if (e.age < 20) {
        if (e.scale < 1) AddTo(e.scale, 0.1f);
        if (e.alpha < 1) AddTo(e.alpha, 0.1f);
    }
    // After age 69 the x is no longer written, so the marker stays where the heroine was last
    // seen.
    if (e.kind == EFFECT_TRACKING_MARKER && e.age < 70) e.x = PlayerState.x;
    // Ages 81 to 99 give 19 steps, more than the ten or so needed to bring alpha and scale from 1
    // down to about 0 before the slot is freed.
    if (e.age > 80) {
        if (e.scale > 0) AddTo(e.scale, -0.1f);
        if (e.alpha > 0) AddTo(e.alpha, -0.1f);
    }
    // Tested before the age is counted, so the first step beeps at once. Ages 0, 8, ... 96 make 13
    // beeps in the 100 steps.
    if (e.age % 8 == 0) PlaySE(SE_MARKER_BEEP);
    e.age += 1;
    if (e.age >= 100) e.active = 0;
}

// A pair circling inward, one each way.
void StepCircler(int32_t slot)
{
    EffectSlot& e = Effects[slot];
    if (e.alpha > 0) AddTo(e.alpha, -0.01f);
    AddTo(e.angle, e.kind == EFFECT_CIRCLER_LEFT ? -0.02f : 0.02f);
    // This is the distance moved in the step, not a distance from a centre. Because the angle also
    // turns by 0.02 a step while the distance falls, the path curls inward. It would reach 0 at
    // age 90, but the scale, from 3 by 0.04 a step, ends the effect after about 75 steps, so the
    // motion never reverses.
    const double r = 18.0 - static_cast<double>(0.2f) * e.age;
    MoveAlong(e, r);
    AddTo(e.scale, -0.04f);
    if (e.scale <= 0) e.active = 0;
    e.age += 1;
}

// Grows from scale 0 to about 1 in 20 steps and then holds. Nothing here frees the slot, so the
// glare stays until something else does, such as ClearEffects.
void StepGlare(int32_t slot)
{
    EffectSlot& e = Effects[slot];
    // The age is counted on each step, so the sound plays once, on the first one.
    if (e.age == 0) PlaySE(SE_DEFEAT);
    if (e.scale < 1) AddTo(e.scale, 0.05f);
    e.age += 1;
}

void StepSweep(int32_t slot)
{
    EffectSlot& e = Effects[slot];
    AddTo(e.x, 15.0);
    // The limit moves out with the scale: at the start scale of 12 it is 640 + 720 = 1360, which
    // lets the wide picture pass the right edge before the slot is freed.
    if (e.x > 640 + 60.0 * e.scale) e.active = 0;
}

// Alpha and scale both start at 0.1 and gain 0.01 a step, so they fill up together after about 90
// steps. The scale decides the end, and alpha is held at 1 so that it never overshoots.
void StepBodyFadeIn(int32_t slot)
{
    EffectSlot& e = Effects[slot];
    AddTo(e.alpha, 0.01f);
    if (e.alpha > 1) e.alpha = 1;
    AddTo(e.scale, 0.01f);
    if (e.scale > 1) e.active = 0;
}

// Two independent movements: the scale falls from 4 to about 1 in 60 steps, while y goes down by 2
// a step until it reaches 480. The portrait then stands still and is not freed here.
void StepPortrait(int32_t slot)
{
    EffectSlot& e = Effects[slot];
    if (e.scale > 1) AddTo(e.scale, -0.05f);
    if (e.y < 480) AddTo(e.y, 2.0);
    e.age += 1;
}

// Pulses by drawing a new scale on each step; alpha is left alone and the step never frees the
// slot.
void StepLandingGlow(int32_t slot)
{
    EffectSlot& e = Effects[slot];
    e.age += 1;
    e.scale = RandomFloat(3.0f, 3.6f);
}

// A charge that flies, shrinks, swells again and bursts into a fan of nine
// fragments at its 81st step.
void StepCharge(int32_t slot)
{
    EffectSlot& e = Effects[slot];
    // The flight covers 160 pixels in ages 0 to 39 and 123 more in ages 40 to 80.
    MoveAlong(e, e.age < 40 ? 4.0 : 3.0);
    if (e.age < 40 && e.scale > 0.2f) AddTo(e.scale, -0.02f);
    // The growth itself grows: 1/300 at age 41 up to 40/300 at age 80, about 2.7 in total. After
    // shrinking from 1 to about 0.2, the charge bursts at a scale near 2.9. At age 40 the scale
    // does not change.
    if (e.age > 40) AddTo(e.scale, (e.age - 40) * static_cast<double>(0.0033333334f));
    e.age += 1;
    if (e.age <= 80) return;
    // The fan spawns before the slot is freed, so no fragment takes it.
    for (int32_t i = -4; i <= 4; ++i) {
        // The angles run from 1.2 radians left of the flight direction to 1.2 right of it, 0.3
        // apart. Each spawn needs a free slot, so a full pool gives a thinner fan.
        SpawnEffect(EFFECT_FRAGMENT, e.x, e.y, static_cast<float>(e.angle + static_cast<double>(0.3f) * i), 0);
    }
    SpawnEffect(EFFECT_EXPLOSION, e.x, e.y, 0.0f, 0);
    PlaySE(SE_CHARGE_BURST);
    e.active = 0;
}

void StepFragment(int32_t slot)
{
    EffectSlot& e = Effects[slot];
    e.age += 1;
    // The speed is the age in pixels, counted first: 1, 2, 3 and so on, so ten steps cover 55
    // pixels. With no fade and no age limit, the window test below is what ends a fragment.
    MoveAlong(e, e.age);
    AddTo(e.scale, 0.05f);
    // The margin of 80 pixels beyond 640 by 480 lets the growing picture leave the screen before
    // the slot is freed.
    if (e.x < -80 || e.x > 720 || e.y < -80 || e.y > 560) e.active = 0;
}

// Wrecks that sink (or spin, kind 41), smoke every eighth step and burst.
// The burst frees the slot first, and its first explosion may take that
// very slot: from there on the step works on its own kind and position,
// never on the slot, so the screen clear of kind 30 cannot be lost to the
// explosion that now lives there.
void StepWreck(int32_t slot)
{
    EffectSlot& e = Effects[slot];
    const int32_t kind = e.kind;
    const float spread = kind == EFFECT_GIANT_WRECK ? 80.0f : 60.0f;
    // The last step is the one after this age: the 61st for the giant wreck, the 101st for the
    // others.
    const int32_t life = kind == EFFECT_GIANT_WRECK ? 60 : 100;
    if (e.age % 8 == 0) {
        // Separate statements fix the order of the two random draws; as call arguments their order
        // would be up to the compiler.
        const float dx = RandomFloat(-spread, spread);
        const float dy = RandomFloat(-spread, spread);
        // The wreck is still active here, so this explosion cannot take its slot and e stays valid
        // for the rest of the step.
        SpawnEffect(EFFECT_EXPLOSION, static_cast<float>(e.x + static_cast<double>(dx)),
                    static_cast<float>(e.y + static_cast<double>(dy)), 0.0f, 0);
    }
    if (kind == EFFECT_SPINNING_WRECK) {
        AddTo(e.angle, 0.2f);
        // One subtraction is enough, since the angle grows by only 0.2 a step; it keeps a wreck
        // spawned within a full turn inside that range.
        if (e.angle > TWO_PI_F) AddTo(e.angle, -static_cast<double>(TWO_PI_F));
    } else {
        AddTo(e.y, 2.0);
    }
    e.age += 1;
    if (e.age <= life) return;

    const float x = e.x;
    const float y = e.y;
    e.active = 0;
    // Five explosions with start ages 0, -5, -10, -15 and -20. UpdateEffects only counts a
    // negative age up, so each one sets in five frames after the one before, and the burst ripples
    // instead of going off at once.
    for (int32_t startAge = 0; startAge >= -20; startAge -= 5) {
        // Here dy is drawn before dx, the reverse of the smoke above; swapping them would give
        // each axis the other's random number.
        const float dy = RandomFloat(-spread, spread);
        const float dx = RandomFloat(-spread, spread);
        SpawnEffect(EFFECT_BIG_EXPLOSION, static_cast<float>(x + static_cast<double>(dx)),
                    static_cast<float>(y + static_cast<double>(dy)), 0.0f, startAge);
    }
    SpawnEffect(EFFECT_BLAST_GLOW, x, y, 0.0f, 0);
    PlaySE(SE_WRECK_BURST);
    if (kind == EFFECT_SCREEN_CLEAR_WRECK) {
        DestroyAllEnemies();
        ClearAllShots();
    }
}

// A rival's defeat explosion. Its end frees the slot before it spawns, so
// the end works on its own position (see StepWreck).
void StepDefeatExplosion(int32_t slot)
{
    EffectSlot& e = Effects[slot];
    // Runs once, on the first step, while this slot is still active, so neither spawn can take it.
    // An explosion spawned with a start age above 0 would skip this block.
    if (e.age == 0) {
        PlayerState.aim = 0;
        SpawnEffect(EFFECT_DEATH_BURST, e.x, e.y, 0.0f, 0);
        SpawnEffect(EFFECT_SHOCKWAVE, e.x, e.y, 0.0f, 0);
    }
    e.age += 1;
    // Timed to the shockwave spawned at age 0, which also lasts 100 steps. The whiteout therefore
    // comes in as the shockwave closes, at most a frame apart.
    if (e.age < 100) return;
    const float x = e.x;
    const float y = e.y;
    e.active = 0;
    SpawnEffect(EFFECT_WHITEOUT, x, y, 0.0f, 0);
    SpawnParticles(PARTICLE_DEFEAT, 50, x, y, 0.0f);
    PlaySE(SE_DEFEAT);
}

// The ending's figures that descend, wait and leave after frame 7000.
void StepEndingFigure(int32_t slot)
{
    EffectSlot& e = Effects[slot];
    // The height where the figure waits. It descends one pixel a step and stops at the first y
    // that is not below this value.
    const float rest = e.kind == EFFECT_ENDING_FIGURE ? 250.0f : 150.0f;
    if (e.y < rest) AddTo(e.y, 1.0);
    // The wait is measured from the spawn, not from the arrival. A figure resting at 250 then
    // needs 290 more steps to reach 540, one at 150 needs 390.
    if (e.age > 7000) AddTo(e.y, 1.0);
    e.age += 1;
    if (e.y >= 540) e.active = 0;
}

void StepFallingFigure(int32_t slot)
{
    EffectSlot& e = Effects[slot];
    e.age += 1;
    AddTo(e.y, 0.5);
    AddTo(e.x, -0.25);
    // The trail moves 24 pixels a step backward along its angle. At 2 radians that is about 10
    // right and 22 up, against the figure's own fall to the lower left.
    if (e.age % 5 == 0) SpawnEffect(EFFECT_FALLING_TRAIL, e.x, e.y, 2.0f, 0);
    if (e.y >= 350) {
        // The figure changes kind in place instead of spawning, so it keeps its slot, position,
        // alpha and scale. The next update finds StepLanding for it, which needs the age to start
        // from 0 again.
        e.kind = EFFECT_LANDING;
        e.age = 0;
    }
}

// A timeline on the age: sparks and bursts for ages 1 to 99, the big landing at 100, then nothing
// more. The step never frees the slot, so the figure remains after the landing.
void StepLanding(int32_t slot)
{
    EffectSlot& e = Effects[slot];
    e.age += 1;
    if (e.age < 100) {
        // Ages 10, 20, ... 90 give nine bursts before the landing.
        if (e.age % 10 == 0) SpawnEffect(EFFECT_HYPER_BURST, e.x, e.y, 0.0f, 0);
        const int32_t kind = PARTICLE_LANDING_FIRST + RandomInt(0, 6);
        SpawnParticles(kind, 1, e.x, e.y, 0.0f);
    }
    // The age keeps counting past 100, so the test must be for equality; with >= the landing would
    // repeat on each later frame.
    if (e.age == 100) {
        SpawnEffect(EFFECT_LANDING_BURST, e.x, e.y, -HALF_PI_F, 0);
        SpawnEffect(EFFECT_LANDING_BURST, e.x, e.y, 0.0f, 0);
        SpawnEffect(EFFECT_LANDING_BURST, e.x, e.y, HALF_PI_F, 0);
        // Placed at a fixed point of the screen, while the three bursts sit on the figure.
        SpawnEffect(EFFECT_LANDING_GLOW, 320.0f, 240.0f, HALF_PI_F, 0);
        PlaySE(SE_LANDING);
    }
}

// Cards: fade in up to their hold age N, then out; they end once past N
// with nothing left to fade.
struct CardFade {
    // The age at which fading out starts; it counts from the spawn and so includes the fade-in.
    int32_t hold;
    float fadeIn;
    // Amount per step as a positive number; StepCard subtracts it.
    float fadeOut;
};

// Depends on the kind alone, so StepCard can ask again on each frame and the slot needs no timer
// fields of its own. A card kind without a case falls through to the last line.
CardFade CardFadeOf(int32_t kind)
{
    switch (kind) {
        case EFFECT_CARD_510:
        case EFFECT_CARD_511: return {300, 0.02f, 0.02f};
        case EFFECT_CARD_512: return {1000, 0.01f, 0.005f};
        case EFFECT_CARD_513:
        case EFFECT_CARD_514: return {150, 0.05f, 0.05f};
        case EFFECT_CARD_515:
        case EFFECT_CARD_516:
        // Kinds 515, 516 and 517 get 700, 690 and 680, so each higher number starts to fade ten
        // frames earlier.
        case EFFECT_CARD_517: return {(585 - kind) * 10, 0.01f, 0.02f};
        case EFFECT_CARD_518: return {500, 0.02f, 0.02f};
        default: break;
    }
    if (kind >= EFFECT_STRIP_FIRST && kind <= 607) return {200, 0.05f, 0.05f};
    return {500, 0.01f, 0.01f};  // 608..613, 701..709
}

void StepCard(int32_t slot)
{
    EffectSlot& e = Effects[slot];
    switch (e.kind) {
        case EFFECT_CARD_510:
        case EFFECT_CARD_511:
            AddTo(e.y, e.kind == EFFECT_CARD_510 ? -1.5 : 1.5);
            // From scale 2 it would take 500 steps to reach 1, but these cards are gone after
            // about 350, at a scale near 1.3 and some 525 pixels from where they began.
            if (e.scale > 1) AddTo(e.scale, -0.002f);
            break;
        case EFFECT_CARD_512:
            AddTo(e.x, -static_cast<double>(0.15f));
            AddTo(e.y, 0.18f);
            // The same holds here: from 2.4 the card has shrunk to about 1.7 when it ends, after
            // some 1200 steps.
            if (e.scale > 1.5f) AddTo(e.scale, -0.0006f);
            break;
        default: break;
    }
    const CardFade fade = CardFadeOf(e.kind);
    e.age += 1;
    if (e.age < fade.hold) {
        if (e.alpha < 1) AddTo(e.alpha, fade.fadeIn);
        // Clamping to exactly 1 makes the length of the fade-out depend on fadeOut alone, not on
        // how far the fade-in overshot.
        if (e.alpha >= 1) e.alpha = 1;
    } else {
        if (e.alpha > 0) AddTo(e.alpha, -static_cast<double>(fade.fadeOut));
        if (e.alpha <= 0) e.alpha = 0;
    }
    // Cards spawn with alpha 0, so alpha alone cannot mark the end; the age must have passed the
    // hold as well. A card with a hold of 150 and a fade of 0.05 lasts about 170 steps.
    if (e.age > fade.hold && e.alpha <= 0) e.active = 0;
}

using EffectStep = void (*)(int32_t slot);

// The routine gets the slot's index rather than a row or a reference, and reads the kind from the
// slot, so one routine can serve several kinds.
struct EffectStepRow {
    int32_t first;
    int32_t last;
    EffectStep step;
};

// The kinds whose step is more than the simple table; every other kind
// with a step is a row of SimpleEffectRows.
constexpr std::array EffectStepRows = {
    /* EFFECT_DASH_RING */ EffectStepRow{EFFECT_DASH_RING, EFFECT_DASH_RING, StepRing},
    /* EFFECT_HYPER_BURST */ EffectStepRow{EFFECT_HYPER_BURST, EFFECT_HYPER_BURST, StepSpinningBurst},
    /* EFFECT_RIVAL_BURST */ EffectStepRow{EFFECT_RIVAL_BURST, EFFECT_RIVAL_BURST, StepSpinningBurst},
    /* EFFECT_BAZOOKA_BLAST */ EffectStepRow{EFFECT_BAZOOKA_BLAST, EFFECT_BAZOOKA_BLAST, StepBlastWithArea},
    /* EFFECT_WRECK */ EffectStepRow{EFFECT_WRECK, EFFECT_WRECK, StepWreck},
    /* EFFECT_WRECK_HALVES */ EffectStepRow{EFFECT_WRECK_HALVES, EFFECT_WRECK_HALVES, StepWreck},
    /* EFFECT_SMOKE, _LARGE */ EffectStepRow{EFFECT_SMOKE, EFFECT_SMOKE_LARGE, StepSmoke},
    /* EFFECT_BUBBLE */ EffectStepRow{EFFECT_BUBBLE, EFFECT_BUBBLE, StepBubble},
    /* EFFECT_SHOT_DOWN_BLAST */ EffectStepRow{EFFECT_SHOT_DOWN_BLAST, EFFECT_SHOT_DOWN_BLAST, StepBlastWithArea},
    /* EFFECT_SCREEN_CLEAR_WRECK */ EffectStepRow{EFFECT_SCREEN_CLEAR_WRECK, EFFECT_SCREEN_CLEAR_WRECK, StepWreck},
    /* EFFECT_ENEMY_BLAST */ EffectStepRow{EFFECT_ENEMY_BLAST, EFFECT_ENEMY_BLAST, StepBlastWithArea},
    /* EFFECT_SWEEP */ EffectStepRow{EFFECT_SWEEP, EFFECT_SWEEP, StepSweep},
    /* EFFECT_GIANT_WRECK */ EffectStepRow{EFFECT_GIANT_WRECK, EFFECT_GIANT_WRECK, StepWreck},
    /* EFFECT_SPINNING_WRECK */ EffectStepRow{EFFECT_SPINNING_WRECK, EFFECT_SPINNING_WRECK, StepWreck},
    /* EFFECT_FLICKER */ EffectStepRow{EFFECT_FLICKER, EFFECT_FLICKER, StepFlicker},
    /* EFFECT_TRACKING_MARKER */ EffectStepRow{EFFECT_TRACKING_MARKER, EFFECT_TRACKING_MARKER, StepMarker},
    /* EFFECT_MARKER */ EffectStepRow{EFFECT_MARKER, EFFECT_MARKER, StepMarker},
    /* EFFECT_RING_0..3 */ EffectStepRow{EFFECT_RING_0, EFFECT_RING_3, StepRing},
    /* EFFECT_RIVAL_BURST_151 */ EffectStepRow{EFFECT_RIVAL_BURST_151, EFFECT_RIVAL_BURST_151, StepSpinningBurst},
    /* EFFECT_DEFEAT_153 */ EffectStepRow{EFFECT_DEFEAT_153, EFFECT_DEFEAT_153, StepDefeatExplosion},
    /* EFFECT_RIVAL_BURST_200 */ EffectStepRow{EFFECT_RIVAL_BURST_200, EFFECT_RIVAL_BURST_200, StepSpinningBurst},
    /* EFFECT_DEFEAT_201 */ EffectStepRow{EFFECT_DEFEAT_201, EFFECT_DEFEAT_201, StepDefeatExplosion},
    /* EFFECT_DEFEAT_251 */ EffectStepRow{EFFECT_DEFEAT_251, EFFECT_DEFEAT_251, StepDefeatExplosion},
    /* EFFECT_DEFEAT_301 */ EffectStepRow{EFFECT_DEFEAT_301, EFFECT_DEFEAT_301, StepDefeatExplosion},
    /* EFFECT_RIVAL_BURST_305 */ EffectStepRow{EFFECT_RIVAL_BURST_305, EFFECT_RIVAL_BURST_305, StepSpinningBurst},
    /* EFFECT_DEFEAT_350 */ EffectStepRow{EFFECT_DEFEAT_350, EFFECT_DEFEAT_350, StepDefeatExplosion},
    /* EFFECT_RIVAL_BURST_352 */ EffectStepRow{EFFECT_RIVAL_BURST_352, EFFECT_RIVAL_BURST_352, StepSpinningBurst},
    /* EFFECT_BODY_FADE_IN */ EffectStepRow{EFFECT_BODY_FADE_IN, EFFECT_BODY_FADE_IN, StepBodyFadeIn},
    /* EFFECT_CHARGE */ EffectStepRow{EFFECT_CHARGE, EFFECT_CHARGE, StepCharge},
    /* EFFECT_FRAGMENT */ EffectStepRow{EFFECT_FRAGMENT, EFFECT_FRAGMENT, StepFragment},
    /* EFFECT_TWIN_RING..3 */ EffectStepRow{EFFECT_TWIN_RING, EFFECT_TWIN_RING_3, StepRing},
    /* EFFECT_CIRCLER_LEFT, _RIGHT */ EffectStepRow{EFFECT_CIRCLER_LEFT, EFFECT_CIRCLER_RIGHT, StepCircler},
    /* EFFECT_PORTRAIT */ EffectStepRow{EFFECT_PORTRAIT, EFFECT_PORTRAIT, StepPortrait},
    /* EFFECT_GLARE */ EffectStepRow{EFFECT_GLARE, EFFECT_GLARE, StepGlare},
    /* EFFECT_ENDING_FIGURE, _2 */ EffectStepRow{EFFECT_ENDING_FIGURE, EFFECT_ENDING_FIGURE_2, StepEndingFigure},
    /* EFFECT_FALLING_FIGURE */ EffectStepRow{EFFECT_FALLING_FIGURE, EFFECT_FALLING_FIGURE, StepFallingFigure},
    /* EFFECT_LANDING */ EffectStepRow{EFFECT_LANDING, EFFECT_LANDING, StepLanding},
    /* EFFECT_LANDING_BURST */ EffectStepRow{EFFECT_LANDING_BURST, EFFECT_LANDING_BURST, StepSpinningBurst},
    /* EFFECT_LANDING_GLOW */ EffectStepRow{EFFECT_LANDING_GLOW, EFFECT_LANDING_GLOW, StepLandingGlow},
    /* EFFECT_CARD_510..518 */ EffectStepRow{EFFECT_CARD_510, EFFECT_CARD_518, StepCard},
    /* EFFECT_STRIP_* */ EffectStepRow{EFFECT_STRIP_FIRST, EFFECT_STRIP_LAST, StepCard},
    /* EFFECT_CAPTION_* */ EffectStepRow{EFFECT_CAPTION_FIRST, EFFECT_CAPTION_LAST, StepCard},
};
constexpr auto EffectStepTable = BuildKindTable<EFFECT_KIND_LIMIT, EffectStepRows>();

// StepEffect asks the simple table first, so a kind in both tables would silently lose its
// routine. Both tables have EFFECT_KIND_LIMIT entries, so one index fits both.
constexpr bool StepTablesAreApart()
{
    for (size_t k = 0; k < EffectStepTable.size(); ++k) {
        if (EffectStepTable[k] != nullptr && SimpleEffectTable[k] != nullptr) return false;
    }
    return true;
}
static_assert(StepTablesAreApart(), "a kind is both simple and a routine");

// The kind is looked up afresh on each frame, which is what lets a step change the kind of its own
// slot. A kind found in neither table is left unchanged and stays active until it is cleared.
void StepEffect(int32_t slot)
{
    EffectSlot& e = Effects[slot];
    if (const SimpleEffectRow* row = FindKindRow(SimpleEffectTable, e.kind)) {
        StepSimpleEffect(e, *row);
    } else if (const EffectStepRow* routine = FindKindRow(EffectStepTable, e.kind)) {
        routine->step(slot);
    }
}

}  // namespace

// Takes the lowest free slot. When the pool is full the effect is dropped without a sign to the
// caller, so no game rule may depend on a spawn having worked. A negative startAge delays the
// effect by that many frames.
void SpawnEffect(int32_t kind, float x, float y, float angle, int32_t startAge)
{
    for (EffectSlot& e : Effects) {
        if (e.active != 0) continue;
        // Sets only these fields and the start values of the kind.
        e.age = startAge;
        e.x = x;
        e.y = y;
        e.angle = angle;
        e.active = 1;
        e.kind = kind;
        e.layer = 0;
        const EffectStartRow* row = FindKindRow(EffectStartTable, kind);
        // The effect is already active at this point. Without a row it keeps the alpha and scale
        // left in the slot, or 0 in a slot not used since ResetEffects.
        if (row == nullptr) return;
        e.alpha = row->alpha;
        e.scale = row->scale;
        e.layer = row->layer;
        switch (row->extra) {
            // This also replaces a negative start age, so kinds with this extra cannot be delayed.
            case START_RANDOM_AGE: e.age = RandomInt(0, 3); break;
            // Needs x, y and angle, so it must come after they are set. With angle 0 and x = 100
            // the effect starts at x = 50.
            case START_BACK_50: MoveAlong(e, -50.0); break;
            case START_PLAIN: break;
        }
        return;
    }
}

void UpdateEffects()
{
    // A slot freed by its step is not drawn this frame; an effect that a
    // step spawns takes its first step in this walk only when its slot lies
    // after the current one.
    for (int32_t i = 0; i < EFFECT_COUNT; ++i) {
        EffectSlot& e = Effects[i];
        if (e.active != 1) continue;
        // A waiting effect holds its slot but does not move, fade or end. With -5 it spends five
        // updates here and takes its first step on the sixth, at age 0, so steps that test for age
        // 0 still see it.
        if (e.age < 0) {
            e.age += 1;
            continue;
        }
        StepEffect(i);
    }
}

// Frees the slots but leaves their contents, which is enough for kinds with start values, because
// a spawn overwrites those.
void ClearEffects()
{
    for (EffectSlot& effect : Effects) effect.active = 0;
}

// Also wipes the contents, so a later spawn of a kind without start values finds alpha and scale
// at 0 rather than those of an earlier effect.
void ResetEffects()
{
    std::memset(Effects, 0, sizeof Effects);
}
