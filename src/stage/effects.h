// The effect pool: explosions, rings, wrecks, flashes and the other visual
// effects, drawn under the sprites (layer 1) or over them (layer 0).
//
// A few kinds act on the game and not only on the picture: the dash rings
// (100..103) are what enemy projectiles cross for the ring bonus, three
// explosions register a one-frame beam, the screen-clearing wreck destroys
// every stage enemy and empties both shot pools when it bursts, and the
// rivals' defeat explosions turn the heroine to face right.
#pragma once

#include <cstdint>

constexpr int EFFECT_COUNT = 300;
// Kinds run from 0 to EFFECT_KIND_LIMIT - 1; any other kind starts, steps
// and draws as a kind without rows: it sets nothing, does nothing and
// draws nothing.
constexpr int32_t EFFECT_KIND_LIMIT = 710;

// Every kind the game spawns, and the ones that arise from them in the
// update (100..103 and 401..403 from the rings, 504 from 503).
enum EffectKind : int32_t {
    EFFECT_DASH_RING = 0,  // becomes 100..103 at its first step
    EFFECT_BLAST = 1,
    EFFECT_EXPLOSION = 2,         // the small explosion of deaths and wreck smoke
    EFFECT_POINT_BLANK_RING = 3,  // starts at a random age 0..3
    EFFECT_GLOW = 4,
    EFFECT_SLASH = 5,  // placed 50 pixels behind the point given
    EFFECT_HYPER_BURST = 6,
    EFFECT_RING_STREAK = 7,  // starts at a random age 0..3
    EFFECT_SWORD_WAVE = 11,
    EFFECT_RIVAL_BURST = 12,
    EFFECT_BEAM_BAZOOKA_FLARE = 13,
    EFFECT_DASH_OUT = 14,
    EFFECT_DEATH_BURST = 15,
    EFFECT_BAZOOKA_BLAST = 17,  // registers beam 27 at age 1
    EFFECT_WRECK = 18,
    EFFECT_BLAST_GLOW = 19,
    EFFECT_WRECK_HALVES = 20,
    EFFECT_BIG_EXPLOSION = 21,
    EFFECT_SMOKE = 22,
    EFFECT_SMOKE_LARGE = 23,
    EFFECT_SHOCKWAVE = 24,
    EFFECT_WHITEOUT = 25,
    EFFECT_BUBBLE = 26,           // stage 2
    EFFECT_SHOT_DOWN_BLAST = 28,  // registers beam 29 at age 2
    EFFECT_FLASH = 29,
    EFFECT_SCREEN_CLEAR_WRECK = 30,  // its burst destroys every enemy and shot
    EFFECT_WHITEOUT_SOFT = 31,
    EFFECT_GATHER = 32,
    EFFECT_SPIN_FADE = 33,
    EFFECT_ENEMY_BLAST = 34,  // registers beam 34 for the enemy side at age 2
    EFFECT_SWEEP = 35,
    EFFECT_GLOW_LARGE = 36,
    EFFECT_LONG_FLASH = 37,
    EFFECT_GLOW_WIDE = 38,
    EFFECT_GIANT_WRECK = 39,
    EFFECT_SHORT_FLASH = 40,
    EFFECT_SPINNING_WRECK = 41,
    EFFECT_FLICKER = 42,
    EFFECT_TRACKING_MARKER = 43,  // follows the heroine's x for 70 frames
    EFFECT_HIGHMAT_FLARE = 44,
    EFFECT_WHITEOUT_LONG = 45,
    EFFECT_MARKER = 99,
    EFFECT_RING_0 = 100,  // the dash rings the hit pass tests, one of four
    EFFECT_RING_1 = 101,  // drawings a step
    EFFECT_RING_2 = 102,
    EFFECT_RING_3 = 103,
    EFFECT_RIVAL_SPARK = 150,
    EFFECT_RIVAL_BURST_151 = 151,
    EFFECT_RIVAL_STREAK = 152,
    EFFECT_DEFEAT_153 = 153,  // rival defeat explosions: 153, 201, 251, 301, 350
    EFFECT_RIVAL_BURST_200 = 200,
    EFFECT_DEFEAT_201 = 201,
    EFFECT_DEFEAT_251 = 251,
    EFFECT_DEFEAT_301 = 301,
    EFFECT_RIVAL_BAND = 302,
    EFFECT_RIVAL_STREAK_303 = 303,
    EFFECT_RIVAL_BAND_FADE = 304,
    EFFECT_RIVAL_BURST_305 = 305,
    EFFECT_RIVAL_SLASH = 306,
    EFFECT_RIVAL_BAND_WIDE = 307,
    EFFECT_DEFEAT_350 = 350,
    EFFECT_RIVAL_BURST_352 = 352,
    EFFECT_BODY_FADE_IN = 381,
    EFFECT_CHARGE = 382,  // bursts into nine fragments (383) at age 81
    EFFECT_FRAGMENT = 383,
    EFFECT_TWIN_RING = 400,  // becomes 400..403 at its first step; not tested
    EFFECT_TWIN_RING_1 = 401,
    EFFECT_TWIN_RING_2 = 402,
    EFFECT_TWIN_RING_3 = 403,
    EFFECT_CIRCLER_LEFT = 420,
    EFFECT_CIRCLER_RIGHT = 421,
    EFFECT_TRAIL_EXPLOSION = 422,
    EFFECT_PORTRAIT = 423,
    EFFECT_GLARE = 424,
    // The ending's pictures and cards.
    EFFECT_ENDING_FIGURE = 501,
    EFFECT_ENDING_FIGURE_2 = 502,
    EFFECT_FALLING_FIGURE = 503,  // becomes 504 when it lands
    EFFECT_LANDING = 504,
    EFFECT_LANDING_BURST = 505,
    EFFECT_LANDING_GLOW = 506,
    EFFECT_FALLING_TRAIL = 507,  // starts at a random age 0..3
    EFFECT_CARD_510 = 510,       // cards 510..518 fade in, hold and fade out
    EFFECT_CARD_511 = 511,
    EFFECT_CARD_512 = 512,
    EFFECT_CARD_513 = 513,
    EFFECT_CARD_514 = 514,
    EFFECT_CARD_515 = 515,
    EFFECT_CARD_516 = 516,
    EFFECT_CARD_517 = 517,
    EFFECT_CARD_518 = 518,
    EFFECT_STRIP_FIRST = 601,  // 601..613: rows of 500 x 50 strips
    EFFECT_STRIP_LAST = 613,
    EFFECT_CAPTION_FIRST = 701,  // 701..709: caption cards
    EFFECT_CAPTION_LAST = 709,
};

struct EffectSlot {
    int32_t active;  // 1 in use
    int32_t age;     // frames since the start; negative delays it
    int32_t kind;    // a few kinds rewrite their own kind
    int32_t layer;   // 1 under the sprites, 0 over them
    float x;
    float y;
    float angle;  // direction of motion and rotation, radians
    float alpha;  // 0..1
    float scale;
};

extern EffectSlot Effects[EFFECT_COUNT];

// Takes the first free slot; a full pool drops the effect. A negative
// startAge starts it later. Sets only the fields the kind needs: the rest
// keep the previous occupant's values.
void SpawnEffect(int32_t kind, float x, float y, float angle, int32_t startAge);
// One step of every effect, in slot order.
void UpdateEffects();
// Draws one slot by its kind; changes nothing and draws no random number.
void DrawEffect(int32_t slot);
// Frees every slot (the ending's scene changes).
void ClearEffects();
// The stage start's reset: every field of every slot 0.
void ResetEffects();
