// The energy-shot pool: the spawn values of every type and the reactions the
// hit pass calls.
#include "stage/shots/energy_shots.h"

#include <array>
#include <cstring>

#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/particles.h"
#include "stage/shots/energy_shot_rows.h"

// Shots live in a fixed pool, and what each type does comes from compile-time tables instead of
// branches per type. SpawnShot claims the first free slot and fills it from the spawn table. Its
// return value is the index that ShotImpact and ShotBlocked later take. Those two look up the
// slot's stored type in their own reaction table and hand the row to React, which may free the
// slot. The pool is the state they share, with active at 0 marking a free slot, and ResetShots
// frees all of them at once.
ShotSlot Shots[SHOT_COUNT];

namespace {

// Takes half extents, so Box(16, 4) covers 32 by 8. The last member stays 0, just as Circle leaves
// the first two at 0, so a shape made here is either a box or a circle.
constexpr HitShape Box(float halfWidth, float halfHeight)
{
    return HitShape{halfWidth, halfHeight, 0};
}

constexpr HitShape Circle(float radius)
{
    return HitShape{0, 0, radius};
}

// Touches nothing; the motion rules of these types give them a shape later.
constexpr HitShape NO_SHAPE{0, 0, 0};

// SpawnParticles(kind, count, ...) at the shot; a count of 0 spawns none.
struct Burst {
    int32_t kind;
    int32_t count;
};

// What SpawnShot sets for a type beside the common fields.
struct ShotSpawnRow {
    // The type asked for at spawn, which is the lookup key. Rows must rise strictly by it or the
    // table does not build.
    int32_t type;
    // May be 0 or negative: type 202 starts at -8.
    float speed;
    HitShape hitShape;
    int32_t damage;
    Burst burst = {};         // at the spawn point along the spawn angle
    int32_t storedType = -1;  // the type the slot keeps; -1 the type itself
};

// Works on a copy and leaves row.type alone, so the row is still sorted and found under the
// requested type. Only the type written to the slot changes.
constexpr ShotSpawnRow StoredAs(ShotSpawnRow row, int32_t storedType)
{
    row.storedType = storedType;
    return row;
}

// Sorted by type.
constexpr std::array ShotSpawnRows{
    // The heroine's.
    ShotSpawnRow{SHOT_HIGHMAT, 14, Box(16, 4), 60, {26, 3}},
    ShotSpawnRow{SHOT_BEAM_BAZOOKA_LIGHT, 2, Box(25, 16), 200, {23, 6}},
    ShotSpawnRow{SHOT_SPREAD, 16, Box(16, 4), 60, {21, 3}},
    ShotSpawnRow{SHOT_SPREAD_BAR, 0, Box(400, 20), 7, {21, 3}},
    ShotSpawnRow{SHOT_BEAM_RIFLE, 16, Box(16, 4), 140},
    ShotSpawnRow{SHOT_FLAME, 10, NO_SHAPE, 3},
    ShotSpawnRow{SHOT_BEAM_BAZOOKA_BALL, 16, Circle(150), 18},
    ShotSpawnRow{SHOT_BEAM_RIFLE_BAR, 0, Box(400, 30), 13},
    ShotSpawnRow{SHOT_DASH_RIFLE, 14, Box(12, 3), 50},
    ShotSpawnRow{SHOT_HYPER_RIFLE_BLAST, 0, Circle(30), 20},
    ShotSpawnRow{SHOT_MISSILE_POD, 12, Box(16, 4), 50},
    ShotSpawnRow{SHOT_BEAM_BAZOOKA_FULL, 6, Box(40, 25), 420, {23, 12}},
    // The enemies' and the rivals'.
    ShotSpawnRow{50, 8, Circle(10), 50},
    ShotSpawnRow{51, 16, Circle(10), 50},
    ShotSpawnRow{52, 8, Circle(30), 50},
    StoredAs(ShotSpawnRow{53, 4, Circle(10), 50}, 50),  // a slow 50
    ShotSpawnRow{54, 12, Circle(10), 50},
    ShotSpawnRow{55, 12, Box(16, 4), 60, {25, 3}},
    ShotSpawnRow{56, 8, Circle(10), 50},
    ShotSpawnRow{57, 6, Circle(30), 80},
    ShotSpawnRow{58, 4, NO_SHAPE, 80},
    ShotSpawnRow{60, 4, Circle(15), 50},
    ShotSpawnRow{61, 0, Circle(10), 40},
    ShotSpawnRow{62, 4, Circle(20), 40},
    ShotSpawnRow{64, 6, Box(16, 5), 40},
    ShotSpawnRow{65, 12, Circle(20), 40},
    ShotSpawnRow{66, 10, Box(20, 8), 40},
    ShotSpawnRow{67, 0, Circle(10), 40},
    ShotSpawnRow{68, 5, Circle(20), 60},
    ShotSpawnRow{69, 15, Box(16, 5), 40},
    ShotSpawnRow{70, 16, Circle(40), 50},
    ShotSpawnRow{71, 8, Circle(10), 40},
    ShotSpawnRow{72, 10, Circle(20), 40},
    ShotSpawnRow{73, 0, Box(400, 100), 50},
    ShotSpawnRow{116, 4, NO_SHAPE, 40},
    ShotSpawnRow{117, 4, NO_SHAPE, 40},
    ShotSpawnRow{118, 12, Box(16, 5), 60, {2, 2}},
    ShotSpawnRow{119, 5, Circle(15), 60, {2, 2}},
    ShotSpawnRow{120, 0, NO_SHAPE, 60},
    ShotSpawnRow{121, 12, Box(16, 5), 40, {23, 2}},
    ShotSpawnRow{122, 12, Box(16, 5), 40, {25, 2}},
    ShotSpawnRow{150, 16, Box(24, 15), 120, {25, 2}},
    ShotSpawnRow{151, 0, NO_SHAPE, 120},
    ShotSpawnRow{153, 0, Box(400, 30), 180},
    ShotSpawnRow{154, 8, Box(24, 12), 60},
    ShotSpawnRow{200, 6, Circle(20), 50},
    ShotSpawnRow{201, 2, Circle(20), 50},
    ShotSpawnRow{202, -8, Box(60, 4), 50},
    ShotSpawnRow{251, 10, Circle(15), 40},
    ShotSpawnRow{254, 16, Box(35, 40), 40},
    ShotSpawnRow{351, 16, Circle(15), 40},
    ShotSpawnRow{352, 12, Circle(15), 40},
    ShotSpawnRow{353, 10, Circle(15), 40},
    ShotSpawnRow{354, 0, Circle(100), 40},
    ShotSpawnRow{400, 12, Box(16, 5), 60},
    ShotSpawnRow{401, 0, Circle(14), 30},
    ShotSpawnRow{402, 0, Circle(14), 30},
    ShotSpawnRow{403, 0, Circle(14), 30},
    ShotSpawnRow{404, 0, Circle(14), 30},
    ShotSpawnRow{405, 0, Box(18, 14), 30},
    ShotSpawnRow{410, 20, Box(35, 60), 40},
    ShotSpawnRow{411, 12, Box(16, 5), 60},
    ShotSpawnRow{412, 12, Box(16, 5), 60},
    ShotSpawnRow{413, 20, NO_SHAPE, 0},
    ShotSpawnRow{420, 12, Box(36, 12), 50},
    ShotSpawnRow{421, 0, Box(18, 14), 30},
    ShotSpawnRow{422, 0, Box(18, 14), 30},
    ShotSpawnRow{430, 0, NO_SHAPE, 50},
    ShotSpawnRow{431, -5, NO_SHAPE, 50},
    ShotSpawnRow{432, -5, NO_SHAPE, 50},
    ShotSpawnRow{433, 0, NO_SHAPE, 50},
    ShotSpawnRow{434, 3, Box(70, 8), 50},
    ShotSpawnRow{435, 0, Box(70, 8), 50},
    ShotSpawnRow{440, 0, NO_SHAPE, 0},
    ShotSpawnRow{441, 16, Circle(8), 40},
    ShotSpawnRow{442, 18, Circle(8), 40},
};
// The table holds pointers into ShotSpawnRows, so that array has to keep static storage. A new row
// needs no other registration here, but it must stand at its sorted place.
constexpr auto ShotSpawnTable = BuildIdTable<SHOT_TYPE_LIMIT>(ShotRowsByType(ShotSpawnRows));

// Must lie outside the usable effect numbers, because React passes every other value, 0 included,
// to SpawnEffect.
constexpr int32_t NO_EFFECT = -1;

enum class ReactionSound : uint8_t {
    NONE,
    ALWAYS,
    EVERY_THIRD_FRAME,  // when StageFrame % 3 is 0: a standing bar hits every frame
};

// A shot's reaction, in this order: removal, effect, particles, sound.
struct ShotReactionRow {
    // Matched against the type stored in the slot, not the one asked for at spawn. A shot spawned
    // as 53 is stored as 50 and so reacts through row 50; a reaction row for 53 would not be
    // reached by it.
    int32_t type;
    // When false, the shot stays active and can react again on a later hit.
    bool removes;
    int32_t effect = NO_EFFECT;  // at the shot, angle 0, start age 0
    // An unused entry keeps a count of 0 and is skipped, so rows with one burst or none need no
    // separate count.
    Burst bursts[2] = {};        // at the shot along its angle, in turn
    int32_t sound = SE_DON16;
    ReactionSound when = ReactionSound::ALWAYS;
};

// Sound and timing fall back to the row's defaults, SE_DON16 on every call. An empty burst with an
// effect number, as in the light bazooka's row, gives the effect alone.
constexpr ShotReactionRow Removed(int32_t type, Burst burst, int32_t effect = NO_EFFECT)
{
    return ShotReactionRow{type, true, effect, {burst, {}}};
}

// The slot is not freed, so burst and sound repeat with each call for the same shot.
constexpr ShotReactionRow Stays(int32_t type, Burst burst, int32_t sound = SE_DON16)
{
    return ShotReactionRow{type, false, NO_EFFECT, {burst, {}}, sound};
}

// Neither frees the slot nor spawns anything; its whole reaction is the sound. Calls on frames 0,
// 3 and 6 play it, while those on 1, 2, 4 and 5 are silent.
constexpr ShotReactionRow StandingBar(int32_t type)
{
    return ShotReactionRow{type, false, NO_EFFECT, {}, SE_DON16, ReactionSound::EVERY_THIRD_FRAME};
}

// What ShotImpact does, sorted by type; types 21, 413, 440 and every type
// without a row do nothing.
constexpr std::array ShotImpactRows{
    Removed(SHOT_HIGHMAT, {36, 8}),
    Removed(SHOT_BEAM_BAZOOKA_LIGHT, {}, 1),
    Removed(SHOT_SPREAD, {31, 8}),
    StandingBar(SHOT_SPREAD_BAR),
    Removed(SHOT_BEAM_RIFLE, {35, 10}),
    StandingBar(SHOT_BEAM_BAZOOKA_BALL),
    StandingBar(SHOT_BEAM_RIFLE_BAR),
    Removed(SHOT_DASH_RIFLE, {35, 6}),
    Removed(SHOT_HYPER_RIFLE_BLAST, {55, 6}),
    Removed(SHOT_MISSILE_POD, {31, 10}),
    Removed(SHOT_BEAM_BAZOOKA_FULL, {41, 10}, 2),
    Removed(50, {31, 8}),
    Removed(51, {32, 8}),
    Removed(52, {31, 8}),
    Removed(54, {31, 8}),
    Removed(55, {35, 10}),
    Removed(56, {31, 8}),
    Removed(57, {35, 8}),
    Stays(58, {35, 20}),
    Stays(60, {34, 12}),
    Stays(61, {33, 12}),
    Stays(62, {34, 12}),
    Stays(64, {32, 10}),
    Stays(65, {32, 10}),
    Stays(66, {33, 10}),
    Stays(67, {35, 10}),
    Stays(68, {35, 20}),
    Stays(69, {32, 10}),
    Stays(70, {32, 10}),
    Removed(71, {31, 8}),
    Stays(72, {32, 10}),
    Stays(73, {32, 15}),
    Removed(116, {33, 8}),
    Removed(117, {35, 8}),
    Removed(118, {36, 10}),
    Removed(119, {36, 10}),
    ShotReactionRow{120, false, NO_EFFECT, {{33, 25}, {35, 25}}},
    Stays(121, {33, 10}),
    Stays(122, {35, 10}),
    Removed(150, {35, 4}),
    Removed(151, {35, 20}),
    Stays(153, {34, 20}),
    Removed(154, {35, 4}),
    Removed(200, {35, 20}),
    Removed(201, {35, 20}),
    Removed(202, {35, 20}),
    Removed(251, {32, 10}),
    Removed(254, {32, 20}),
    Stays(351, {42, 10}),
    Stays(352, {42, 10}),
    Stays(353, {42, 10}),
    Stays(354, {42, 15}),
    Removed(400, {36, 20}),
    Removed(401, {36, 20}),
    Removed(402, {34, 20}),
    Removed(403, {36, 20}),
    Removed(404, {34, 20}),
    Stays(405, {55, 12}, SE_CRASH17),
    Removed(410, {55, 12}),
    Removed(411, {36, 20}),
    Removed(412, {36, 20}),
    Stays(420, {52, 12}, SE_CRASH17),
    Stays(421, {52, 12}, SE_CRASH17),
    Stays(422, {52, 12}, SE_CRASH17),
    Stays(430, {52, 12}, SE_CRASH17),
    Stays(431, {52, 12}, SE_CRASH17),
    Stays(432, {52, 12}, SE_CRASH17),
    Stays(433, {52, 12}, SE_CRASH17),
    Stays(434, {52, 12}, SE_CRASH17),
    Stays(435, {52, 12}, SE_CRASH17),
    Stays(441, {52, 12}, SE_CRASH17),
    Stays(442, {52, 12}, SE_CRASH17),
};
constexpr auto ShotImpactTable = BuildIdTable<SHOT_TYPE_LIMIT>(ShotRowsByType(ShotImpactRows));

// The sound member is filled only because it comes before the timing in the initializer; NONE
// keeps React from playing it.
constexpr ShotReactionRow Stopped(int32_t type, Burst burst, int32_t effect = NO_EFFECT)
{
    return ShotReactionRow{type, true, effect, {burst, {}}, SE_DON16, ReactionSound::NONE};
}

// What ShotBlocked does, sorted by type; every other type passes the block
// untouched (19, 21, 22, 23, 27 and 411 to 413 among the heroine's side).
constexpr std::array ShotBlockedRows{
    Stopped(SHOT_HIGHMAT, {36, 8}),      Stopped(SHOT_BEAM_BAZOOKA_LIGHT, {}, 1),
    Stopped(SHOT_SPREAD, {31, 8}),       Stopped(SHOT_BEAM_RIFLE, {35, 10}),
    Stopped(SHOT_DASH_RIFLE, {35, 6}),   Stopped(SHOT_HYPER_RIFLE_BLAST, {55, 6}),
    Stopped(SHOT_MISSILE_POD, {31, 10}),
};
constexpr auto ShotBlockedTable = BuildIdTable<SHOT_TYPE_LIMIT>(ShotRowsByType(ShotBlockedRows));

// Shared by impact and block, so a change to the order or the conditions here affects both. The
// row is only read; the shot's active flag is the one field written.
void React(ShotSlot& shot, const ShotReactionRow& row)
{
    // Frees the slot by its flag alone. Position and angle stay in place, which is why the effect
    // and particles below can still read them.
    if (row.removes) shot.active = 0;
    if (row.effect != NO_EFFECT) SpawnEffect(row.effect, shot.x, shot.y, 0, 0);
    // For type 120 this spawns 25 particles of kind 33, then 25 of kind 35. For a row made by
    // Removed, Stays or Stopped the second pass does nothing.
    for (const Burst& burst : row.bursts) {
        if (burst.count > 0) SpawnParticles(burst.kind, burst.count, shot.x, shot.y, shot.angle);
    }
    switch (row.when) {
        case ReactionSound::ALWAYS: PlaySE(row.sound); break;
        case ReactionSound::EVERY_THIRD_FRAME:
            // Tests the global stage frame, not the shot's age, so all standing bars sound on the
            // same frames.
            if (StageFrame % 3 == 0) PlaySE(row.sound);
            break;
        case ReactionSound::NONE: break;
    }
}

}  // namespace

// Zeroing the whole array marks every slot free and also wipes the speed, shape and damage that a
// type without a spawn row would otherwise inherit.
void ResetShots()
{
    std::memset(Shots, 0, sizeof Shots);
}

// Returns the slot index, or -1 when the pool is full. Slots are searched from 0 up, so with 0 and
// 1 taken and 2 free the shot goes to 2, even if later slots are in use. A live shot is never
// displaced.
int32_t SpawnShot(int32_t type, float x, float y, float angle, int32_t owner, int32_t startAge, int32_t param)
{
    for (int32_t slot = 0; slot < SHOT_COUNT; ++slot) {
        ShotSlot& shot = Shots[slot];
        if (shot.active != 0) continue;
        // Sets only these fields: a type without a row keeps the previous
        // occupant's speed, shape and damage.
        shot.x = x;
        shot.y = y;
        // The previous and end points start at the spawn point too, so nothing of the last
        // occupant's path carries over.
        shot.prevX = x;
        shot.prevY = y;
        shot.endX = x;
        shot.endY = y;
        shot.age = startAge;
        shot.angle = angle;
        shot.owner = owner;
        shot.param = param;
        shot.active = 1;
        // Provisional: the row below may replace it. A type without a row keeps the number as
        // given.
        shot.type = type;
        shot.ringCrossed = 0;
        // Looks up the requested type, not shot.type, so a row with a stored type still supplies
        // its own values.
        if (const ShotSpawnRow* row = FindShotRow(ShotSpawnTable, type)) {
            // Spawning 53 stores type 50 but keeps row 53's speed of 4, where row 50 would give 8.
            if (row->storedType >= 0) shot.type = row->storedType;
            shot.speed = row->speed;
            shot.hitShape = row->hitShape;
            shot.damage = row->damage;
            // The muzzle particles come after the slot is filled.
            if (row->burst.count > 0) SpawnParticles(row->burst.kind, row->burst.count, x, y, angle);
        }
        return slot;
    }
    // Reached only when every slot is active. Nothing has been written and no muzzle particles
    // were spawned.
    return -1;
}

// An index outside the pool is ignored, including the -1 a full pool returns from SpawnShot. The
// active flag is not tested, so choosing a live slot is up to the caller. Damage is not applied
// here; only the shot's own reaction is carried out.
void ShotImpact(int32_t slot)
{
    if (slot < 0 || slot >= SHOT_COUNT) return;
    ShotSlot& shot = Shots[slot];
    if (const ShotReactionRow* row = FindShotRow(ShotImpactTable, shot.type)) React(shot, *row);
}

// Follows the same path as ShotImpact with a different table, and no row in it plays a sound.
// Since nothing is returned, a caller can tell a stopped shot from one that passed only by the
// slot's active flag.
void ShotBlocked(int32_t slot)
{
    if (slot < 0 || slot >= SHOT_COUNT) return;
    ShotSlot& shot = Shots[slot];
    if (const ShotReactionRow* row = FindShotRow(ShotBlockedTable, shot.type)) React(shot, *row);
}
