/*
 * Tests how one call of ResolveStageHits settles a frame: shots, heavy shots and beams against
 * enemies, actors, enemy heavy shots, the heroine and the dash rings. ResetWorld builds a small
 * set of tables and empties the global pools, the helpers place single objects in chosen slots,
 * and the tests read hit points, score, combo and effects after the call. Since damage values
 * differ within a test, the result shows which object landed. The last test builds random worlds
 * and runs each twice from the same snapshot, without and with the broad phase, and demands
 * byte-equal results.
 */
#include "stage/hits.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "enemies/enemy_pool.h"
#include "enemies/sprites.h"
#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"
#include "support/headless_game.h"

namespace {

// The fixture's tables: record 0 shows body 1 (one hittable part), record
// 1 body 2 (two hittable parts), record 2 body 3 (one solid part), record
// 3 body 4 (a part that is not hittable). Every record scores 100.
enum : int32_t { REC_ONE_PART = 0, REC_TWO_PARTS = 1, REC_SOLID = 2, REC_UNHITTABLE = 3 };

// Shot types whose reactions the rows rely on.
constexpr int32_t SHOT_RIFLE = 20;         // the heroine's beam rifle: removed on impact
// Because it survives its hits, this type is used wherever one shot has to reach several targets
// in a frame.
constexpr int32_t SHOT_STANDING_BAR = 23;  // the heroine's standing bar: never removed
constexpr int32_t SHOT_ENEMY = 50;         // an enemy bullet: removed on impact
constexpr int32_t HEAVY_PLAIN = 0;         // removed on impact
constexpr int32_t BEAM_FIELD = 23;         // trap field: once per part and frame
constexpr int32_t BEAM_HIGHMAT = 22;

// A hit shape is a width, a height and a circle radius; zeros switch the part off. This one is a
// pure box, and DOT below is a pure circle of radius 1.
constexpr HitShape BOX10{10, 10, 0};
constexpr HitShape DOT{0, 0, 1};

// Everything the hit pass reads or writes is set here, because it lives in globals. Call it before
// placing objects, also between the rows of a table: a helper writes its own slot and leaves the
// rest as it is.
void ResetWorld()
{
    std::memset(Enemies, 0, sizeof Enemies);
    std::memset(Actors, 0, sizeof Actors);
    std::memset(Shots, 0, sizeof Shots);
    std::memset(HeavyShots, 0, sizeof HeavyShots);
    std::memset(Beams, 0, sizeof Beams);
    std::memset(Particles, 0, sizeof Particles);
    std::memset(Popups, 0, sizeof Popups);
    ResetEffects();
    std::memset(SpriteDefs, 0, sizeof SpriteDefs);
    std::memset(BodyDefs, 0, sizeof BodyDefs);
    std::memset(MotionDefs, 0, sizeof MotionDefs);
    std::memset(&StageTable, 0, sizeof StageTable);
    // After the memset each part would point at sprite 0, so -1 is written to mark the parts as
    // absent.
    for (BodyDef& body : BodyDefs) {
        for (int32_t& sprite : body.sprite) sprite = -1;
    }
    MotionDefs[1].frames = 1;
    SpriteDefs[1].hitShape = BOX10;
    SpriteDefs[2].hitShape = BOX10;
    // The same box as sprite 1, but solid: shots hit it and beams pass through it.
    SpriteDefs[2].solidType = SOLID_BOX;
    BodyDefs[1].sprite[0] = 1;
    BodyDefs[1].hittable[0] = 1;
    BodyDefs[2].sprite[0] = 1;
    BodyDefs[2].hittable[0] = 1;
    BodyDefs[2].sprite[1] = 1;
    BodyDefs[2].hittable[1] = 1;
    BodyDefs[3].sprite[0] = 2;
    BodyDefs[3].hittable[0] = 1;
    // Its hittable flag keeps the 0 of the memset, which is the whole point of this body.
    BodyDefs[4].sprite[0] = 1;
    for (int32_t r = 0; r < 4; ++r) {
        StageTable.records[r].body[0] = r + 1;
        StageTable.records[r].motion[0] = 1;
        StageTable.records[r].score = 100;
    }
    PlayerState = PlayerStateData{};
    PlayerState.active = 1;
    PlayerState.hp = 1000;
    PlayerState.x = 100;
    PlayerState.y = 400;
    // Guard sparks appear on multiples of 4, so a start at 1 keeps them out of tests that do not
    // ask for them. A counter of 0 would let them in.
    PlayerState.frameCounter = 1;
    PlayerState.weaponA = WEAPON_BEAM_RIFLE;
    PlayerState.weaponB = WEAPON_VULCAN;
    Score = 0;
    // -100 stands for no combo at all. Tests compare against it to show that nothing touched the
    // timer, which a start at 0 could not tell apart from a combo that was reset.
    ComboTimer = -100;
    ComboDamage = 0;
    MaxCombo = 0;
    KillCount = 0;
    SlowMotion = 0;
    // Tests run with the broad phase unless they turn it off themselves.
    HitBroadPhase = true;
    RandomSeed(1);
}

// Fills the fields the hit pass needs and hands back the slot for further changes. The record
// number selects the body, so it also decides how many parts can be hit.
EnemySlot& Enemy(int32_t slot, int32_t record, int32_t hp, float x = 320, float y = 240)
{
    EnemySlot& e = Enemies[slot];
    e.state = ENEMY_STATE_ACTIVE;
    e.type = record;
    e.hp = hp;
    e.x = x;
    e.y = y;
    for (int k = 0; k < ENEMY_PART_COUNT; ++k) {
        // The parts are put on the enemy's own position, since no update runs here that would
        // place them. Two-part bodies therefore overlap fully, and one shot touches both parts.
        e.partX[k] = x;
        e.partY[k] = y;
    }
    return e;
}

// Serves both energy and heavy shots, which share these field names.
template <class Slot>
void Fill(Slot& s, int32_t type, int32_t owner, float x, float y, HitShape shape, int32_t damage)
{
    s.active = 1;
    s.type = type;
    // Past a delayed start, which is a negative age, and past the point-blank range of a bazooka
    // shell, which ends at age 10.
    s.age = 20;
    s.owner = owner;
    // Previous, current and end position are the same, so the projectile has no path in this frame
    // and crosses no ring unless a test gives it one.
    s.x = s.prevX = s.endX = x;
    s.y = s.prevY = s.endY = y;
    s.hitShape = shape;
    s.damage = damage;
}

ShotSlot& Shot(int32_t slot, int32_t owner, int32_t damage, float x = 320, float y = 240, int32_t type = SHOT_RIFLE)
{
    Fill(Shots[slot], type, owner, x, y, DOT, damage);
    return Shots[slot];
}

HeavyShotSlot& Heavy(int32_t slot, int32_t owner, int32_t damage, float x = 320, float y = 240, int32_t hp = 10)
{
    HeavyShotSlot& h = HeavyShots[slot];
    // A circle of radius 1, like the energy shots, while the body set below has radius 5. The
    // default of 10 hit points falls to a single shot of the usual damage.
    Fill(h, HEAVY_PLAIN, owner, x, y, DOT, damage);
    h.hp = hp;
    h.body = HitShape{0, 0, 5};
    return h;
}

BeamSlot& Beam(int32_t slot, int32_t kind, int32_t owner, int32_t damage, float x = 320, float y = 240)
{
    BeamSlot& b = Beams[slot];
    // Unlike the other helpers this one clears the slot first, so nothing of an earlier beam in it
    // remains.
    b = BeamSlot{};
    b.active = 1;
    b.kind = kind;
    b.owner = owner;
    b.x = x;
    b.y = y;
    // A circle of radius 30 covers a target at the default place whatever the beam's angle.
    b.hitShape = HitShape{0, 0, 30};
    b.damage = damage;
    return b;
}

ActorSlot& Actor(int32_t slot, int32_t type, int32_t hp, int32_t hitMode, float x = 320, float y = 240)
{
    ActorSlot& a = Actors[slot];
    a.active = 1;
    a.type = type;
    a.hp = hp;
    // Mode 1 takes damage. Mode 2 blocks: it stops shots without losing hit points and lets beams
    // through.
    a.hitMode = hitMode;
    a.x = x;
    a.y = y;
    a.hitShape = BOX10;
    return a;
}

// Puts a shot or heavy shot on the heroine.
template <class Slot>
Slot& AtHeroine(Slot& s)
{
    // Reads her position at the time of the call, so a test that moves her must do so first.
    s.x = s.endX = s.prevX = PlayerState.x;
    s.y = s.endY = s.prevY = PlayerState.y;
    return s;
}

int ActiveEffects(int32_t kind)
{
    int n = 0;
    for (const EffectSlot& e : Effects) n += e.active == 1 && e.kind == kind ? 1 : 0;
    return n;
}

// A dash ring of kind 100 at (320, 240): its chord runs from (320, 160) to
// (320, 320).
void Ring(int32_t slot)
{
    // Age 5 and scale 1, positional as in the slot. With scale 1 the chord is 160 long, 80 to each
    // side of the centre.
    Effects[slot] = EffectSlot{1, 5, EFFECT_RING_0, 0, 320, 240, 0, 1, 1};
}

// A path of this frame across the ring's chord.
template <class Slot>
void AcrossTheRing(Slot& s)
{
    // The path runs from (300, 250) to (340, 250) and meets the chord at (320, 250), well inside
    // its ends at y 160 and 320.
    s.prevX = 300;
    s.endX = 340;
    s.prevY = s.endY = 250;
    s.x = 340;
    s.y = 250;
    // With an empty shape the projectile can hit nothing by overlap, so changes to hyper, combo
    // and popups come from the crossing alone.
    s.hitShape = HitShape{0, 0, 0};  // touches nothing
}

// The tests leave no projectile behind for the stages that later tests of
// this program start (the stage start does not clear the shot pools yet).
class Hits : public ::testing::Test {
protected:
    void TearDown() override
    {
        ResetWorld();
        HitBroadPhase = true;
    }
    HeadlessKit kit;
};

// One row is one small world: setup runs on a freshly reset world, then the hits are resolved
// once, then check reads the globals.
struct HitRow {
    const char* name;
    std::function<void()> setup;
    std::function<void()> check;
};

// Each row isolates one rule with the fewest objects that show it. Numbers at a limit come in
// pairs, such as 20000 and 19999 hit points, so that a shifted comparison fails one of the two.
TEST_F(Hits, MinimalFixtures)
{
    const HitRow rows[] = {
        {"20000 hp is immune",
         [] {
             // 20000 is the first immune value. A running combo of 30 is set so that a wrong
             // renewal to 120 would show.
             Enemy(0, REC_ONE_PART, 20000);
             Shot(0, OWNER_HEROINE, 50);
             ComboTimer = 30;
         },
         [] {
             EXPECT_EQ(Enemies[0].hp, 20000);
             EXPECT_EQ(Enemies[0].state, ENEMY_STATE_ACTIVE);
             EXPECT_EQ(Shots[0].active, 0) << "the shot's reaction still runs";
             EXPECT_EQ(Score, 0);
             EXPECT_EQ(ComboTimer, 30);
             EXPECT_EQ(PlayerState.hyper, 0.0f);
         }},
        {"19999 hp is hit",
         [] {
             Enemy(0, REC_ONE_PART, 19999);
             Shot(0, OWNER_HEROINE, 50);
         },
         [] {
             EXPECT_EQ(Enemies[0].hp, 19949);
             // An enemy hit scores by the record: score times damage times 0.002.
             EXPECT_EQ(Score, 10);  // trunc(100 x 50 x 0.002)
             EXPECT_EQ(ComboTimer, 120);
             EXPECT_EQ(ComboDamage, 50);
             // About 0.01667. The product is formed in double and narrowed once, as the exact
             // comparison requires.
             EXPECT_EQ(PlayerState.hyper, static_cast<float>(50 * static_cast<double>(0.00033333333f)));
         }},
        {"an energy shot that kills a heavy shot flies on",
         [] {
             Enemy(0, REC_ONE_PART, 500);
             // 60 hit points against 60 damage: reaching exactly 0 counts as shot down.
             Heavy(0, 0, 10, 320, 240, 60);
             Shot(0, OWNER_HEROINE, 60);
             ComboTimer = 30;
         },
         [] {
             EXPECT_EQ(HeavyShots[0].active, 0);
             EXPECT_EQ(ActiveEffects(EFFECT_SHOT_DOWN_BLAST), 1);
             // 500 - 60 = 440 with the full damage, so heavy shots are settled before enemies and
             // the shot loses nothing on the way.
             EXPECT_EQ(Enemies[0].hp, 440) << "the same shot hit the enemy after the kill";
             EXPECT_EQ(Shots[0].active, 0) << "and was used up there";
         }},
        {"the shot that shoots down is not used up",
         [] {
             Heavy(0, 0, 10, 320, 240, 60);
             Shot(0, OWNER_HEROINE, 60);
         },
         [] {
             EXPECT_EQ(HeavyShots[0].active, 0);
             EXPECT_EQ(Shots[0].active, 1);
         }},
        {"a heavy shot that survives takes the energy shot's reaction",
         [] {
             // One hit point more than in the row before. With 1 left the heavy shot lives, and
             // now the energy shot is spent.
             Heavy(0, 0, 10, 320, 240, 61);
             Shot(0, OWNER_HEROINE, 60);
         },
         [] {
             EXPECT_EQ(HeavyShots[0].active, 1);
             EXPECT_EQ(HeavyShots[0].hp, 1);
             EXPECT_EQ(ActiveEffects(EFFECT_SHOT_DOWN_BLAST), 0);
             EXPECT_EQ(Shots[0].active, 0) << "its reaction used it up";
         }},
        {"a heroine's heavy shot on an enemy heavy shot is used up",
         [] {
             Heavy(3, 0, 10, 320, 240, 100);
             Heavy(5, OWNER_HEROINE, 40);
         },
         [] {
             // 100 - 40 = 60. The slots 3 and 5 differ from 0 to show that the pairing does not
             // depend on the first slot.
             EXPECT_EQ(HeavyShots[3].hp, 60);
             EXPECT_EQ(HeavyShots[3].active, 1);
             EXPECT_EQ(HeavyShots[5].active, 0);
         }},
        {"shooting down keeps a running combo alive but starts none",
         [] {
             Heavy(0, 0, 10, 320, 240, 5);
             Heavy(1, 0, 10, 320, 240, 5);
             // One shot takes down both heavy shots, since a kill does not use it up. The timer
             // stays at 0 instead of jumping to 120.
             Shot(0, OWNER_HEROINE, 60);
             ComboTimer = 0;
         },
         [] {
             EXPECT_EQ(HeavyShots[0].active, 0);
             EXPECT_EQ(HeavyShots[1].active, 0);
             EXPECT_EQ(ComboTimer, 0);
         }},
        {"kind 23 hits once per part",
         [] {
             Enemy(0, REC_TWO_PARTS, 500);
             // Two trap fields at the same place, in slots 0 and 2, with another beam between
             // them. The second field must be skipped although it is not next to the first.
             Beam(0, BEAM_FIELD, OWNER_HEROINE, 5);
             Beam(1, BEAM_HIGHMAT, OWNER_HEROINE, 15);
             Beam(2, BEAM_FIELD, OWNER_HEROINE, 5);
             Beam(3, BEAM_HIGHMAT, OWNER_HEROINE, 15);
         },
         [] {
             // Per part one field and both highmat beams.
             EXPECT_EQ(Enemies[0].hp, 500 - 2 * (5 + 15 + 15));
         }},
        {"kind 23 hits an enemy heavy shot and an actor once",
         [] {
             Heavy(0, 0, 10, 320, 240, 100);
             Actor(2, 1, 900, 1);
             Beam(0, BEAM_FIELD, OWNER_HEROINE, 5);
             Beam(1, BEAM_FIELD, OWNER_HEROINE, 5);
             Beam(2, BEAM_HIGHMAT, OWNER_HEROINE, 15);
         },
         [] {
             // 80 left: one field of 5 and one other beam of 15. The actor falls from 900 to 880
             // by the same rule, although neither target has parts.
             EXPECT_EQ(HeavyShots[0].hp, 100 - 5 - 15);
             EXPECT_EQ(Actors[2].hp, 900 - 5 - 15);
         }},
        {"beams pass through solid parts and blocking actors",
         [] {
             Enemy(0, REC_SOLID, 500);
             // A blocking actor stands on the solid enemy, so one beam tests both. Score and combo
             // also stay untouched, which shows that no empty hit was booked.
             Actor(1, 1, 900, 2);
             Beam(0, BEAM_HIGHMAT, OWNER_HEROINE, 15);
         },
         [] {
             EXPECT_EQ(Enemies[0].hp, 500);
             EXPECT_EQ(Actors[1].hp, 900);
             EXPECT_EQ(Score, 0);
             EXPECT_EQ(ComboTimer, -100);
         }},
        {"a beam's reaction runs on a hit only",
         [] {
             Enemy(0, REC_SOLID, 500);
             Actor(1, 1, 900, 2);
             // A sword beam makes a slash when it hits. Both targets let it through, so no slash
             // may appear; the next row gives the counterpart.
             Beam(0, BEAM_SWORD_1, OWNER_HEROINE, 180);
         },
         [] { EXPECT_EQ(ActiveEffects(EFFECT_SLASH), 0); }},
        {"a sword beam's reaction on an enemy",
         [] {
             Enemy(0, REC_ONE_PART, 500);
             Beam(0, BEAM_SWORD_1, OWNER_HEROINE, 180);
         },
         [] {
             // 500 - 180 = 320.
             EXPECT_EQ(Enemies[0].hp, 320);
             EXPECT_EQ(ActiveEffects(EFFECT_SLASH), 1);
         }},
        {"shots hit solid parts",
         [] {
             Enemy(0, REC_SOLID, 500);
             // The same solid body that lets beams pass takes the full 50 from a shot.
             Shot(0, OWNER_HEROINE, 50);
         },
         [] { EXPECT_EQ(Enemies[0].hp, 450); }},
        {"shots are stopped by blocking actors without damage",
         [] {
             Actor(1, 1, 900, 2);
             // The blocker keeps its hit points and nothing is scored, but the shot is removed as
             // on a real hit.
             Shot(0, OWNER_HEROINE, 50);
         },
         [] {
             EXPECT_EQ(Actors[1].hp, 900);
             EXPECT_EQ(Score, 0);
             EXPECT_EQ(Shots[0].active, 0);
         }},
        {"a standing bar passes a blocking actor",
         [] {
             Actor(1, 1, 900, 2);
             Actor(2, 1, 900, 1);
             // The bar outlives the contact with the blocker in slot 1 and goes on to the actor in
             // slot 2, which falls to 850.
             Shot(0, OWNER_HEROINE, 50, 320, 240, SHOT_STANDING_BAR);
         },
         [] {
             EXPECT_EQ(Shots[0].active, 1);
             EXPECT_EQ(Actors[2].hp, 850);
         }},
        {"a shot used up on one actor hits no further actor",
         [] {
             Actor(1, 1, 900, 1);
             Actor(2, 1, 900, 1);
             // Actors are tried from the lowest slot up, so slot 1 takes the 50 and the spent shot
             // is gone before slot 2 is reached.
             Shot(0, OWNER_HEROINE, 50);
         },
         [] {
             EXPECT_EQ(Actors[1].hp, 850);
             EXPECT_EQ(Actors[2].hp, 900);
             EXPECT_EQ(Shots[0].active, 0);
         }},
        {"a part that is not hittable is never hit",
         [] {
             Enemy(0, REC_UNHITTABLE, 500);
             Shot(0, OWNER_HEROINE, 50);
             Beam(0, BEAM_HIGHMAT, OWNER_HEROINE, 15);
         },
         [] { EXPECT_EQ(Enemies[0].hp, 500); }},
        {"one kill per enemy per frame",
         [] {
             Enemy(0, REC_TWO_PARTS, 10);
             // The bar could hit the second part and the beam could still follow, but the first
             // hit already kills. The combo of 50 shows that neither was counted.
             Shot(0, OWNER_HEROINE, 50, 320, 240, SHOT_STANDING_BAR);
             Beam(0, BEAM_HIGHMAT, OWNER_HEROINE, 15);
         },
         [] {
             EXPECT_EQ(Enemies[0].state, ENEMY_STATE_FREE);
             EXPECT_EQ(KillCount, 1);
             // 10 for the hit, then the record's 100 and trunc(sqrt(50) x 4).
             EXPECT_EQ(Score, 10 + 100 + 28);
             EXPECT_EQ(ComboDamage, 50);
         }},
        {"owner -2 scores nothing on enemies",
         [] {
             Enemy(0, REC_ONE_PART, 40);
             // Placed 140 pixels away from the first enemy, so that each companion shot meets one
             // enemy: one dies, the other drops from 100 to 50, and neither earns anything.
             Enemy(1, REC_ONE_PART, 100, 320, 100);
             Shot(0, OWNER_COMPANION, 50);
             Shot(1, OWNER_COMPANION, 50, 320, 100);
         },
         [] {
             EXPECT_EQ(Enemies[0].state, ENEMY_STATE_FREE);
             EXPECT_EQ(Enemies[1].hp, 50);
             EXPECT_EQ(KillCount, 0);
             EXPECT_EQ(Score, 0);
             EXPECT_EQ(ComboTimer, -100);
             EXPECT_EQ(PlayerState.hyper, 0.0f);
         }},
        {"owner -2 scores on actors",
         [] {
             Actor(0, 1, 900, 1);
             Shot(0, OWNER_COMPANION, 50);
         },
         [] {
             EXPECT_EQ(Actors[0].hp, 850);
             // Actors score twice the damage, here 2 x 50, and the owner makes no difference to
             // it.
             EXPECT_EQ(Score, 100);
             EXPECT_EQ(ComboTimer, 120);
             EXPECT_EQ(ComboDamage, 50);
             EXPECT_GT(PlayerState.hyper, 0.0f);
         }},
        {"type 10 at 2999 hp hit for 101 loses 50",
         [] {
             // Below 3000 hit points this type takes half: 101 / 2 cuts to 50, so 2949 remain.
             // Score (2 x 101) and combo still use the full damage.
             Actor(0, ACTOR_TILIA, 2999, 1);
             Shot(0, OWNER_HEROINE, 101);
         },
         [] {
             EXPECT_EQ(Actors[0].hp, 2949);
             EXPECT_EQ(Score, 202);
             EXPECT_EQ(ComboDamage, 101);
         }},
        {"type 10 at 3000 hp loses all",
         [] {
             // Exactly 3000 still counts as above the limit: 3000 - 101 = 2899.
             Actor(0, ACTOR_TILIA, 3000, 1);
             Shot(0, OWNER_HEROINE, 101);
         },
         [] { EXPECT_EQ(Actors[0].hp, 2899); }},
        {"a defeated actor takes no further beam",
         [] {
             // The beams leave 5, then defeat the actor, whose hit points stop at 0 instead of
             // -10. The third finds it gone, so the combo is 2 x 15 = 30.
             Actor(0, 1, 20, 1);
             Beam(0, BEAM_HIGHMAT, OWNER_HEROINE, 15);
             Beam(1, BEAM_HIGHMAT, OWNER_HEROINE, 15);
             Beam(2, BEAM_HIGHMAT, OWNER_HEROINE, 15);
         },
         [] {
             EXPECT_EQ(Actors[0].active, 0);
             EXPECT_EQ(Actors[0].hp, 0);
             EXPECT_EQ(ComboDamage, 30);
         }},
        {"at heat 1.5 a hit of 100 takes 250",
         [] {
             // Damage grows by the factor 1 + heat: 100 x 2.5 = 250. Slow motion, combo and state
             // timer get values other than 0, so that the resets below are visible.
             PlayerState.heat = 1.5f;
             SlowMotion = 1;
             ComboTimer = 50;
             PlayerState.stateTimer = 7;
             AtHeroine(Shot(0, 0, 100, 0, 0, SHOT_ENEMY));
         },
         [] {
             EXPECT_EQ(PlayerState.hp, 750);
             EXPECT_EQ(Shots[0].active, 0) << "the shot's reaction ran";
             EXPECT_EQ(PlayerState.state, PLAYER_STUN);
             EXPECT_EQ(PlayerState.invulnerability, -50);
             EXPECT_EQ(PlayerState.stateTimer, 0);
             EXPECT_EQ(SlowMotion, 0);
             EXPECT_EQ(ComboTimer, 0);
             EXPECT_DOUBLE_EQ(PlayerState.speed, 12.0);
             EXPECT_EQ(Popups[0].kind, POPUP_HIT);
         }},
        {"a hit leaves an ended combo alone",
         [] {
             // Compare the row above, where a running timer of 50 is cut to 0. One that is already
             // below 0 must not be raised to it.
             ComboTimer = -5;
             AtHeroine(Shot(0, 0, 100, 0, 0, SHOT_ENEMY));
         },
         [] { EXPECT_EQ(ComboTimer, -5); }},
        {"100 hp hit for 100: dying",
         [] {
             // Damage equal to her hit points is lethal. The long invulnerability keeps further
             // hits off while she is dying.
             PlayerState.hp = 100;
             AtHeroine(Shot(0, 0, 100, 0, 0, SHOT_ENEMY));
         },
         [] {
             EXPECT_EQ(PlayerState.hp, 0);
             EXPECT_EQ(PlayerState.state, PLAYER_DYING);
             EXPECT_EQ(PlayerState.invulnerability, 10000);
         }},
        {"an uncapped heat is held to the integer range",
         [] {
             // 100 x 1e30 does not fit an int32_t, and converting such a float directly is
             // undefined in C++. The result must be limited before the conversion; she then simply
             // loses what she has.
             PlayerState.heat = 1e30f;
             AtHeroine(Shot(0, 0, 100, 0, 0, SHOT_ENEMY));
         },
         [] {
             EXPECT_EQ(PlayerState.hp, 0);
             EXPECT_EQ(PlayerState.state, PLAYER_DYING);
         }},
        {"a knock-back is capped at 14",
         [] {
             PlayerState.speed = 10;
             PlayerState.moveAngle = 0;
             // The shot flies the way she is moving, so the push adds to her speed of 10 without
             // turning her. The sum is held at 14.
             AtHeroine(Shot(0, 0, 1, 0, 0, SHOT_ENEMY)).angle = 0;
         },
         [] {
             EXPECT_DOUBLE_EQ(PlayerState.speed, 14.0);
             EXPECT_DOUBLE_EQ(PlayerState.moveAngle, 0.0);
         }},
        {"no hit while invulnerable or inactive",
         [] {
             // A negative value protects as a positive one does; after a hit the field is set to
             // -50.
             PlayerState.invulnerability = -1;
             AtHeroine(Shot(0, 0, 100, 0, 0, SHOT_ENEMY));
         },
         [] { EXPECT_EQ(PlayerState.hp, 1000); }},
        {"exit right: nothing touches her",
         [] {
             // Tested with a heavy shot, which no guard stops, so the state alone must keep it
             // off.
             PlayerState.state = PLAYER_EXIT_RIGHT;
             AtHeroine(Heavy(0, 0, 100));
         },
         [] { EXPECT_EQ(PlayerState.hp, 1000); }},
        {"the heroine's own shots never hurt her",
         [] {
             AtHeroine(Shot(0, OWNER_HEROINE, 100));
             AtHeroine(Heavy(0, OWNER_HEROINE, 100));
             // The third of the three sources she could be hurt by. All of them lie on her at
             // once, and she keeps 1000.
             Beam(0, BEAM_HIGHMAT, OWNER_HEROINE, 100, PlayerState.x, PlayerState.y);
         },
         [] { EXPECT_EQ(PlayerState.hp, 1000); }},
        {"the companion's shots hurt her", [] { AtHeroine(Shot(0, OWNER_COMPANION, 100)); },
         [] { EXPECT_EQ(PlayerState.hp, 900); }},
        {"an owner-4 heavy shot over live enemy slot 4 hurts the heroine",
         [] {
             // The owner number equals the slot of a live enemy at the same spot. It marks the
             // shot as hostile to the heroine, and the enemy takes nothing from it.
             Enemy(4, REC_ONE_PART, 500, PlayerState.x, PlayerState.y);
             AtHeroine(Heavy(0, 4, 100));
         },
         [] {
             EXPECT_EQ(PlayerState.hp, 900);
             EXPECT_EQ(Enemies[4].hp, 500);
         }},
        {"an owner-4 heavy shot can be shot down",
         [] {
             Enemy(4, REC_ONE_PART, 500, PlayerState.x, PlayerState.y);
             AtHeroine(Heavy(0, 4, 100));
             // The heavy shot has 10 hit points and is gone before the heroine's turn comes, so
             // she keeps 1000. The 20 damage then goes on into the enemy: 500 - 20 = 480.
             AtHeroine(Shot(0, OWNER_HEROINE, 20));
         },
         [] {
             EXPECT_EQ(HeavyShots[0].active, 0);
             EXPECT_EQ(PlayerState.hp, 1000);
             EXPECT_EQ(Enemies[4].hp, 480) << "the heroine's shot flew on into the enemy";
         }},
        {"beams of every enemy owner hurt her: 999 as well",
         [] { Beam(0, BEAM_HIGHMAT, 999, 40, PlayerState.x, PlayerState.y).guardable = 0; },
         [] { EXPECT_EQ(PlayerState.hp, 960); }},
        {"an enemy of hp INT32_MIN + 1 and score INT32_MAX",
         [] {
             StageTable.records[0].score = INT32_MAX;
             // One above the lowest integer: subtracting 100 would overflow, so the hit points
             // stop at INT32_MIN. The score is 5 below its upper limit and stops there in the same
             // way.
             Enemy(0, REC_ONE_PART, INT32_MIN + 1);
             Shot(0, OWNER_HEROINE, 100);
             Score = INT32_MAX - 5;
         },
         [] {
             EXPECT_EQ(Enemies[0].state, ENEMY_STATE_FREE);
             EXPECT_EQ(Enemies[0].hp, INT32_MIN);
             EXPECT_EQ(Score, INT32_MAX);
             EXPECT_EQ(KillCount, 1);
         }},
        {"a negative score and damage saturate low",
         [] {
             // The same limits from the other side: the score runs down to INT32_MIN, while the
             // combo, one below the maximum, takes a hit of INT32_MAX and stays at the maximum.
             StageTable.records[0].score = INT32_MIN;
             Enemy(0, REC_ONE_PART, 10);
             Shot(0, OWNER_HEROINE, INT32_MAX);
             Score = INT32_MIN + 5;
             ComboTimer = 30;
             ComboDamage = INT32_MAX - 1;
         },
         [] {
             EXPECT_EQ(Score, INT32_MIN);
             EXPECT_EQ(ComboDamage, INT32_MAX);
             EXPECT_EQ(MaxCombo, INT32_MAX);
             EXPECT_EQ(Enemies[0].state, ENEMY_STATE_FREE);
         }},
        {"an actor's hp and the score saturate",
         [] {
             Actor(0, 1, INT32_MIN + 1, 1);
             // The score for an actor would be twice INT32_MAX and is held at the limit. The hit
             // points end at 0, as for any defeated actor.
             Shot(0, OWNER_HEROINE, INT32_MAX);
         },
         [] {
             EXPECT_EQ(Actors[0].hp, 0);
             EXPECT_EQ(Actors[0].active, 0);
             EXPECT_EQ(Score, INT32_MAX);
         }},
        {"a blade contact of 0 still renews the combo",
         [] {
             Enemy(0, REC_ONE_PART, 500);
             // A beam without damage still counts as a contact: the timer goes to 120 while hit
             // points and combo sum stay as they are.
             Beam(0, 40, OWNER_HEROINE, 0);
         },
         [] {
             EXPECT_EQ(Enemies[0].hp, 500);
             EXPECT_EQ(ComboTimer, 120);
             EXPECT_EQ(ComboDamage, 0);
         }},
        {"the first hit after a combo ends starts it over",
         [] {
             Enemy(0, REC_ONE_PART, 500);
             Shot(0, OWNER_HEROINE, 60);
             // At 0 the combo is over, so the 500 is replaced by the new 60 and not added to. The
             // best combo of 700 is kept.
             ComboTimer = 0;
             ComboDamage = 500;
             MaxCombo = 700;
         },
         [] {
             EXPECT_EQ(ComboDamage, 60);
             EXPECT_EQ(MaxCombo, 700);
         }},
        {"a running combo sums",
         [] {
             Enemy(0, REC_ONE_PART, 500);
             Shot(0, OWNER_HEROINE, 60);
             // 1 is the lowest timer that still counts as running, so 500 + 60 = 560, which also
             // passes the old best of 520.
             ComboTimer = 1;
             ComboDamage = 500;
             MaxCombo = 520;
         },
         [] {
             EXPECT_EQ(ComboDamage, 560);
             EXPECT_EQ(MaxCombo, 560);
         }},
        {"the kill bonus reads the combo just updated",
         [] {
             Enemy(0, REC_ONE_PART, 60);
             Shot(0, OWNER_HEROINE, 60);
             ComboTimer = 10;
             // The hit raises the combo to 40 + 60 = 100 before the kill is paid: sqrt(100) x 4 =
             // 40. Reading the old 40 would give 25. The hit itself scores 100 x 60 x 0.002 = 12.
             ComboDamage = 40;
         },
         [] {
             // 12 for the hit; 100 + trunc(sqrt(100) x 4) for the kill.
             EXPECT_EQ(Score, 12 + 100 + 40);
         }},
        {"the bazooka's point-blank shell deals 100 more, read after its reaction",
         [] {
             Enemy(0, REC_ONE_PART, 1000);
             Heavy(0, OWNER_HEROINE, 250).type = HEAVY_BAZOOKA_SHELL;
             // The highest age that still counts as point-blank: 250 + 100 = 350, leaving 650. The
             // bonus has to be in place before the damage is read, or the enemy would keep 750.
             HeavyShots[0].age = 9;
         },
         [] {
             EXPECT_EQ(Enemies[0].hp, 650);
             EXPECT_EQ(ComboDamage, 350);
             EXPECT_EQ(HeavyShots[0].active, 0);
             EXPECT_EQ(ActiveEffects(EFFECT_BAZOOKA_BLAST), 1);
             EXPECT_EQ(ActiveEffects(EFFECT_POINT_BLANK_RING), 1);
         }},
        {"a bazooka shell of age 10 deals its own damage",
         [] {
             Enemy(0, REC_ONE_PART, 1000);
             Heavy(0, OWNER_HEROINE, 250).type = HEAVY_BAZOOKA_SHELL;
             // One frame later the bonus and its ring are gone, and 1000 - 250 = 750 remain.
             HeavyShots[0].age = 10;
         },
         [] {
             EXPECT_EQ(Enemies[0].hp, 750);
             EXPECT_EQ(ActiveEffects(EFFECT_POINT_BLANK_RING), 0);
         }},
        {"the companion's point-blank shell hurts the heroine 100 more",
         [] {
             // The bonus is no privilege of the heroine's shells: 1000 - 350 = 650.
             AtHeroine(Heavy(0, OWNER_COMPANION, 250)).type = HEAVY_BAZOOKA_SHELL;
             HeavyShots[0].age = 3;
         },
         [] { EXPECT_EQ(PlayerState.hp, 650); }},
        {"shooting down with a heavy shot plays its reaction twice",
         [] {
             Heavy(0, 0, 10, 320, 240, 100);
             // 250 damage against 100 hit points. The two blasts are the shell's own; the
             // shot-down blast belongs to its victim.
             Heavy(1, OWNER_HEROINE, 250).type = HEAVY_BAZOOKA_SHELL;
         },
         [] {
             EXPECT_EQ(HeavyShots[0].active, 0);
             EXPECT_EQ(HeavyShots[1].active, 0);
             EXPECT_EQ(ActiveEffects(EFFECT_BAZOOKA_BLAST), 2);
             EXPECT_EQ(ActiveEffects(EFFECT_SHOT_DOWN_BLAST), 1);
         }},
        {"a heavy shot that survives takes the reaction once",
         [] {
             Heavy(0, 0, 10, 320, 240, 300);
             // With 300 hit points the target survives at 50, and one blast is left instead of
             // two.
             Heavy(1, OWNER_HEROINE, 250).type = HEAVY_BAZOOKA_SHELL;
         },
         [] {
             EXPECT_EQ(HeavyShots[0].hp, 50);
             EXPECT_EQ(HeavyShots[1].active, 0);
             EXPECT_EQ(ActiveEffects(EFFECT_BAZOOKA_BLAST), 1);
             EXPECT_EQ(ActiveEffects(EFFECT_SHOT_DOWN_BLAST), 0);
         }},
        {"a blocking actor stops a heavy shot without damage",
         [] {
             Actor(1, 1, 900, 2);
             // On a blocker the shell ends in a plain explosion, not in the bazooka blast that
             // would have come with a real hit.
             Heavy(0, OWNER_HEROINE, 250).type = HEAVY_BAZOOKA_SHELL;
         },
         [] {
             EXPECT_EQ(Actors[1].hp, 900);
             EXPECT_EQ(HeavyShots[0].active, 0);
             EXPECT_EQ(ActiveEffects(EFFECT_EXPLOSION), 1);
             EXPECT_EQ(ActiveEffects(EFFECT_BAZOOKA_BLAST), 0);
         }},
        {"the hyper gauge is capped at 3",
         [] {
             Enemy(0, REC_ONE_PART, 20000 - 1);
             // 10000 damage is worth about 3.33, so 2.5 would become about 5.83 without the cap.
             Shot(0, OWNER_HEROINE, 10000);
             PlayerState.hyper = 2.5f;
         },
         [] { EXPECT_EQ(PlayerState.hyper, 3.0f); }},
    };
    for (const HitRow& row : rows) {
        ResetWorld();
        row.setup();
        ResolveStageHits();
        // Set after the call and before the checks, so that a failed check prints the name of its
        // row.
        SCOPED_TRACE(row.name);
        row.check();
    }
}

// Checks the shape of the heroine and what she can guard. Heavy shots probe the shape, because no
// guard stops them; energy shots and beams then go through the states that guard.
TEST_F(Hits, DashBoxAndGuards)
{
    // The dash box is 20 x 4 along her aim; heavy shots always land.
    struct Box {
        // The limits follow from half the box plus the shot's radius: 10 + 1 = 11 along the aim
        // and 2 + 1 = 3 across it. A quarter turn swaps the two directions, which the last four
        // rows check.
        float aim;
        float dx, dy;  // from her centre; the shot is a circle of radius 1
        bool hit;
    };
    const Box boxes[] = {
        {0, 10.5f, 0, true},         {0, 11.5f, 0, false},         {0, 0, 2.5f, true},
        {0, 0, 3.5f, false},         {1.5707964f, 0, 10.5f, true}, {1.5707964f, 0, 11.5f, false},
        {1.5707964f, 2.5f, 0, true}, {1.5707964f, 3.5f, 0, false},
    };
    for (const Box& b : boxes) {
        ResetWorld();
        PlayerState.state = PLAYER_DASH;
        PlayerState.aim = b.aim;
        Heavy(0, 0, 100, PlayerState.x + b.dx, PlayerState.y + b.dy);
        ResolveStageHits();
        EXPECT_EQ(PlayerState.hp, b.hit ? 900 : 1000) << b.aim << " " << b.dx << " " << b.dy;
    }
    // Out of the dash she is a circle of radius 6.
    for (float d : {6.5f, 7.5f}) {
        ResetWorld();
        // The reach is 6 + 1 = 7, so 6.5 touches and 7.5 does not.
        Heavy(0, 0, 100, PlayerState.x + d, PlayerState.y);
        ResolveStageHits();
        EXPECT_EQ(PlayerState.hp, d < 7 ? 900 : 1000) << d;
    }

    // Energy shots are guarded in states 2, 12 and 8 up to stateTimer 9.
    struct Guard {
        // The timer matters for the sword state alone, where 9 guards and 10 does not. The heat is
        // the amount for one guarded shot.
        int32_t state;
        int32_t timer;
        int32_t option;
        bool guarded;
        float heat;
    };
    const Guard guards[] = {
        {PLAYER_DASH, 50, 0, true, 0.03f}, {PLAYER_SWORD_ALT, 50, 0, true, 0.03f}, {PLAYER_SWORD, 9, 0, true, 0.03f},
        {PLAYER_SWORD, 10, 0, false, 0},   {PLAYER_FREE, 0, 0, false, 0},          {PLAYER_SWORD_HYPER, 0, 0, false, 0},
        {PLAYER_DASH, 0, 2, true, 0},  // option 2: 0.01 a guard
    };
    for (const Guard& g : guards) {
        ResetWorld();
        PlayerState.state = g.state;
        PlayerState.stateTimer = g.timer;
        PlayerState.option = g.option;
        // Two shots: a guarded one does not end the pass, so both are
        // guarded; otherwise the first lands and ends it.
        AtHeroine(Shot(0, 0, 100, 0, 0, SHOT_ENEMY));
        AtHeroine(Shot(1, 0, 100, 0, 0, SHOT_ENEMY));
        ResolveStageHits();
        SCOPED_TRACE(g.state);
        EXPECT_EQ(PlayerState.hp, g.guarded ? 1000 : 900);
        // Two guarded shots raise the heat twice. The sum is made in double and narrowed, as in
        // the code under test, so that the values match exactly.
        const float heat = g.guarded ? static_cast<float>(static_cast<double>(g.heat) + g.heat) : 0.0f;
        if (g.option == 0) {
            EXPECT_EQ(PlayerState.heat, heat);
        } else {
            // The gain for this option is compared with a tolerance, as two additions of 0.01 need
            // not round to exactly 0.02.
            EXPECT_NEAR(PlayerState.heat, 0.02, 1e-6);
        }
        if (g.guarded) {
            EXPECT_EQ(Shots[0].active, 1) << "a guarded shot is left alone";
        }
    }
    // Sparks on the frames whose counter is a multiple of 4, one burst per
    // guarded shot.
    for (int32_t counter : {4, 5}) {
        ResetWorld();
        PlayerState.state = PLAYER_DASH;
        // 4 is a spark frame and 5 is not. Two guarded shots with 4 particles a burst make 8.
        PlayerState.frameCounter = counter;
        AtHeroine(Shot(0, 0, 100, 0, 0, SHOT_ENEMY));
        AtHeroine(Shot(1, 0, 100, 0, 0, SHOT_ENEMY));
        ResolveStageHits();
        int sparks = 0;
        for (const ParticleSlot& p : Particles) sparks += p.active == 1 ? 1 : 0;
        EXPECT_EQ(sparks, counter == 4 ? 8 : 0) << counter;
    }
    // The guard's heat has no cap.
    ResetWorld();
    PlayerState.state = PLAYER_DASH;
    // Already far above the value one guard adds, so a hidden limit would show.
    PlayerState.heat = 5;
    AtHeroine(Shot(0, 0, 100, 0, 0, SHOT_ENEMY));
    ResolveStageHits();
    EXPECT_EQ(PlayerState.heat, static_cast<float>(5 + static_cast<double>(0.03f)));

    // Beams: only the dash guards them, and only guardable ones.
    struct BeamGuard {
        // The alternate sword state guards energy shots in the table above but not beams, so the
        // two lists of guarding states are separate.
        int32_t state;
        int32_t guardable;
        bool guarded;
    };
    const BeamGuard beams[] = {
        {PLAYER_DASH, 1, true}, {PLAYER_DASH, 0, false}, {PLAYER_SWORD_ALT, 1, false}, {PLAYER_FREE, 1, false}};
    for (const BeamGuard& g : beams) {
        ResetWorld();
        PlayerState.state = g.state;
        // The field is set for both values here because the helper leaves it at the default of an
        // empty slot.
        Beam(0, BEAM_HIGHMAT, 0, 40, PlayerState.x, PlayerState.y).guardable = g.guardable;
        ResolveStageHits();
        EXPECT_EQ(PlayerState.hp, g.guarded ? 1000 : 960) << g.state << " " << g.guardable;
    }
}

// Pins the order in which the passes run. The damage values differ in each setup, so the combo or
// the remaining hit points name the object that came first.
TEST_F(Hits, PassOrder)
{
    // Of two lethal shots the lower slot lands: its damage is the combo.
    ResetWorld();
    Enemy(0, REC_ONE_PART, 50);
    // Slot 7 is placed before slot 3, to show that the slot number decides and not the order of
    // creation.
    Shot(7, OWNER_HEROINE, 200);
    Shot(3, OWNER_HEROINE, 100);
    ResolveStageHits();
    EXPECT_EQ(ComboDamage, 100);
    EXPECT_EQ(KillCount, 1);
    EXPECT_EQ(Shots[3].active, 0);
    EXPECT_EQ(Shots[7].active, 1) << "the higher slot found the enemy gone";
    // Heavy shots before energy shots before beams against enemies.
    ResetWorld();
    Enemy(0, REC_ONE_PART, 50);
    Beam(0, BEAM_HIGHMAT, OWNER_HEROINE, 300);
    Shot(0, OWNER_HEROINE, 200);
    // It takes the highest slot of the three and still comes first, since the order goes by pool
    // before it goes by slot. A combo of 200 or 300 would name the energy shot or the beam.
    Heavy(9, OWNER_HEROINE, 100);
    ResolveStageHits();
    EXPECT_EQ(ComboDamage, 100);
    // On the heroine: heavy shots, then energy shots, then beams; the first
    // hit ends the pass.
    struct Order {
        bool heavy, shot, beam;
        int32_t hp;
    };
    // With 30, 70 and 110 damage the rest tells which one landed: 970, 930 or 890. Had a second
    // hit been let through, the result would be lower.
    const Order orders[] = {{true, true, true, 970}, {false, true, true, 930}, {false, false, true, 890}};
    for (const Order& o : orders) {
        ResetWorld();
        if (o.beam) Beam(0, BEAM_HIGHMAT, 0, 110, PlayerState.x, PlayerState.y);
        if (o.shot) AtHeroine(Shot(0, 0, 70, 0, 0, SHOT_ENEMY));
        if (o.heavy) AtHeroine(Heavy(9, 0, 30));
        ResolveStageHits();
        EXPECT_EQ(PlayerState.hp, o.hp);
    }
    // Enemies are hit before actors: a shot that is used up on an enemy
    // (the standing bar is not) still reaches the actor behind it.
    ResetWorld();
    Enemy(0, REC_ONE_PART, 500);
    Actor(0, 1, 900, 1);
    // The bar takes 50 from the enemy and 50 from the actor in one call, as it survives the first
    // hit.
    Shot(0, OWNER_HEROINE, 50, 320, 240, SHOT_STANDING_BAR);
    ResolveStageHits();
    EXPECT_EQ(Enemies[0].hp, 450);
    EXPECT_EQ(Actors[0].hp, 850);
}

// Covers when a projectile crossing a dash ring counts, what it pays and which paths are
// crossings. The crossing is stored on the projectile, so the checks read its flag first.
TEST_F(Hits, RingCrossings)
{
    // comboAfter tells three outcomes apart: -100 or 0 unchanged when no combo runs, 120 when a
    // running one is renewed, and 5 unchanged when the crossing does not count.
    struct Case {
        const char* name;
        int32_t invulnerability;
        int32_t comboTimer;
        int32_t comboAfter;
        int32_t option;
        bool energy;
        bool crossed;
        float hyper;
    };
    const Case cases[] = {
        {"energy shot", 0, -100, -100, 0, true, true, 0.02f},
        {"heavy shot", 0, -100, -100, 3, false, true, 0.02f},
        {"energy shot, option 3", 0, -100, -100, 3, true, true, static_cast<float>(static_cast<double>(0.02f) + 0.01f)},
        {"no combo started", 0, 0, 0, 0, true, true, 0.02f},
        {"a running combo kept", 0, 5, 120, 0, true, true, 0.02f},
        {"invulnerable", 5, 5, 5, 0, true, false, 0},
        {"invulnerable after a hit", -50, 5, 5, 0, true, false, 0},
    };
    for (const Case& c : cases) {
        ResetWorld();
        SCOPED_TRACE(c.name);
        // The ring's slot differs from the projectile's, so a mix-up of the two indexes would not
        // go unnoticed.
        Ring(4);
        PlayerState.invulnerability = c.invulnerability;
        PlayerState.option = c.option;
        ComboTimer = c.comboTimer;
        if (c.energy) {
            AcrossTheRing(Shot(2, 0, 10, 0, 0, SHOT_ENEMY));
        } else {
            AcrossTheRing(Heavy(2, 0, 10));
        }
        // The flag must be clear beforehand, or the check after the call would prove nothing.
        const uint8_t crossed = c.energy ? Shots[2].ringCrossed : HeavyShots[2].ringCrossed;
        EXPECT_EQ(crossed, 0);
        ResolveStageHits();
        EXPECT_EQ(c.energy ? Shots[2].ringCrossed : HeavyShots[2].ringCrossed, c.crossed ? 1 : 0);
        EXPECT_EQ(PlayerState.hyper, c.hyper);
        EXPECT_EQ(ComboTimer, c.comboAfter);
        EXPECT_EQ(Popups[0].active == 1 && Popups[0].kind == POPUP_RING, c.crossed);
        int sparks = 0;
        for (const ParticleSlot& p : Particles) sparks += p.active == 1 ? 1 : 0;
        // One crossing makes one burst of 4 particles.
        EXPECT_EQ(sparks, c.crossed ? 4 : 0);
    }
    // A shot not counted while she was invulnerable counts later, and only
    // once in its life.
    ResetWorld();
    Ring(4);
    // A second ring at the same place. The flag belongs to the shot and not to the ring, so both
    // together pay 0.02 once.
    Ring(5);
    PlayerState.invulnerability = 3;
    AcrossTheRing(Shot(2, 0, 10, 0, 0, SHOT_ENEMY));
    ResolveStageHits();
    EXPECT_EQ(Shots[2].ringCrossed, 0);
    PlayerState.invulnerability = 0;
    ResolveStageHits();
    EXPECT_EQ(Shots[2].ringCrossed, 1);
    EXPECT_EQ(PlayerState.hyper, 0.02f) << "two rings, one crossing";
    // The same path is offered a third time; the flag set by the call before keeps it from paying
    // again.
    ResolveStageHits();
    EXPECT_EQ(PlayerState.hyper, 0.02f);

    // The heroine's shots and delayed shots never cross; the chord is
    // 160 x scale long across the ring's angle; a path along the chord's
    // line counts.
    struct Path {
        // The rows probe the ends of the chord: y 321 is past the end at 320 and y 320 still
        // counts. At half scale the chord ends at 280, so 290 misses. Turned by a quarter it runs
        // from x 240 to 400 at y 240, and the path at x 390 crosses it.
        const char* name;
        int32_t owner;
        int32_t age;
        float scale;
        float angle;
        float prev[2];
        float end[2];
        bool crossed;
    };
    const Path paths[] = {
        {"heroine's", OWNER_HEROINE, 0, 1, 0, {300, 250}, {340, 250}, false},
        {"companion's", OWNER_COMPANION, 0, 1, 0, {300, 250}, {340, 250}, true},
        {"delayed", 0, -1, 1, 0, {300, 250}, {340, 250}, false},
        {"past the chord's end", 0, 0, 1, 0, {300, 321}, {340, 321}, false},
        {"at the chord's end", 0, 0, 1, 0, {300, 320}, {340, 320}, true},
        {"half scale", 0, 0, 0.5f, 0, {300, 290}, {340, 290}, false},
        {"turned ring", 0, 0, 1, 1.5707964f, {390, 230}, {390, 250}, true},
        {"collinear, apart", 0, 0, 1, 0, {320, 400}, {320, 500}, true},
        {"still on the line", 0, 0, 1, 0, {320, 600}, {320, 600}, true},
        {"still off the line", 0, 0, 1, 0, {321, 600}, {321, 600}, false},
    };
    for (const Path& p : paths) {
        ResetWorld();
        Ring(0);
        Effects[0].scale = p.scale;
        Effects[0].angle = p.angle;
        ShotSlot& s = Shot(1, p.owner, 10, 0, 0, SHOT_ENEMY);
        // Called for its empty hit shape; the path it sets is overwritten with that of the row.
        AcrossTheRing(s);
        s.age = p.age;
        s.prevX = p.prev[0];
        s.prevY = p.prev[1];
        s.endX = p.end[0];
        s.endY = p.end[1];
        ResolveStageHits();
        EXPECT_EQ(Shots[1].ringCrossed, p.crossed ? 1 : 0) << p.name;
    }
    // Only the rings 100 to 103 are crossed.
    for (int32_t kind : {EFFECT_DASH_RING, EFFECT_RING_3, EFFECT_TWIN_RING_1, EFFECT_BLAST}) {
        ResetWorld();
        Ring(0);
        // The start kind of a dash ring is not crossable yet. It becomes one of the crossable
        // kinds in the effects' update, which does not run here.
        Effects[0].kind = kind;
        AcrossTheRing(Shot(1, 0, 10, 0, 0, SHOT_ENEMY));
        ResolveStageHits();
        EXPECT_EQ(Shots[1].ringCrossed, kind == EFFECT_RING_3 ? 1 : 0) << kind;
    }
}

// --- The grid against the plain loops -------------------------------------------

struct World {
    // A snapshot of the state the hit pass can change, taken before and after a run. A global that
    // the pass starts to write has to be added in Take, Give and Diff, or the comparison will not
    // see it. The tables filled by RandomWorld are not part of it.
    EnemySlot enemies[ENEMY_COUNT];
    ActorSlot actors[ACTOR_COUNT];
    ShotSlot shots[SHOT_COUNT];
    HeavyShotSlot heavy[HEAVY_SHOT_COUNT];
    BeamSlot beams[BEAM_COUNT];
    EffectSlot effects[EFFECT_COUNT];
    ParticleSlot particles[PARTICLE_COUNT];
    PopupSlot popups[POPUP_COUNT];
    PlayerStateData player;
    int32_t vars[6];
    uint32_t random;

    void Take()
    {
        std::memcpy(enemies, Enemies, sizeof enemies);
        std::memcpy(actors, Actors, sizeof actors);
        std::memcpy(shots, Shots, sizeof shots);
        std::memcpy(heavy, HeavyShots, sizeof heavy);
        std::memcpy(beams, Beams, sizeof beams);
        std::memcpy(effects, Effects, sizeof effects);
        std::memcpy(particles, Particles, sizeof particles);
        std::memcpy(popups, Popups, sizeof popups);
        std::memcpy(&player, &PlayerState, sizeof player);
        // The order of these six is repeated by index in Give, so both lists must change together.
        const int32_t v[6] = {Score, ComboTimer, ComboDamage, MaxCombo, KillCount, SlowMotion};
        std::memcpy(vars, v, sizeof vars);
        random = RandomState();
    }
    void Give() const
    {
        std::memcpy(Enemies, enemies, sizeof enemies);
        std::memcpy(Actors, actors, sizeof actors);
        std::memcpy(Shots, shots, sizeof shots);
        std::memcpy(HeavyShots, heavy, sizeof heavy);
        std::memcpy(Beams, beams, sizeof beams);
        std::memcpy(Effects, effects, sizeof effects);
        std::memcpy(Particles, particles, sizeof particles);
        std::memcpy(Popups, popups, sizeof popups);
        std::memcpy(&PlayerState, &player, sizeof player);
        Score = vars[0];
        ComboTimer = vars[1];
        ComboDamage = vars[2];
        MaxCombo = vars[3];
        KillCount = vars[4];
        SlowMotion = static_cast<uint8_t>(vars[5]);
        // The generator's state doubles as its seed, so this makes the second run draw the same
        // numbers as the first.
        RandomSeed(random);
    }
    // The name of the first part that differs, "" when none does.
    std::string Diff(const World& o) const
    {
        // Bytes are compared rather than values. Some worlds hold NaN coordinates, and a NaN is
        // unequal to itself under ==, though its bytes match.
        if (std::memcmp(enemies, o.enemies, sizeof enemies) != 0) return "enemies";
        if (std::memcmp(actors, o.actors, sizeof actors) != 0) return "actors";
        if (std::memcmp(shots, o.shots, sizeof shots) != 0) return "shots";
        if (std::memcmp(heavy, o.heavy, sizeof heavy) != 0) return "heavy shots";
        if (std::memcmp(beams, o.beams, sizeof beams) != 0) return "beams";
        if (std::memcmp(effects, o.effects, sizeof effects) != 0) return "effects";
        if (std::memcmp(particles, o.particles, sizeof particles) != 0) return "particles";
        if (std::memcmp(popups, o.popups, sizeof popups) != 0) return "popups";
        if (std::memcmp(&player, &o.player, sizeof player) != 0) return "player";
        if (std::memcmp(vars, o.vars, sizeof vars) != 0) return "scores";
        if (random != o.random) return "random";
        return "";
    }
};

// A small generator of the test's own, apart from the game's.
struct Dice {
    // Building the worlds must not disturb the game's generator, whose state is part of what is
    // compared. With a fixed seed the same sequence comes out on each run.
    uint32_t state;
    uint32_t Next()
    {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest 8 are
        // dropped.
        return state >> 8;
    }
    int32_t Int(int32_t lo, int32_t hi)
    {
        // Both ends are included, and hi must not be below lo: Int(0, 3) takes the remainder by 4
        // and gives 0 to 3.
        return lo + static_cast<int32_t>(Next() % static_cast<uint32_t>(hi - lo + 1));
    }
    // Picks one of 100000 evenly spaced values, starting at lo.
    float Real(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() % 100000) / 100000.0f; }
    // Int(0, 99) has 100 outcomes, so Chance(0) never succeeds and Chance(100) always does.
    bool Chance(int percent) { return Int(0, 99) < percent; }
};

// A shape of every sort the game uses: circles, boxes, both, none, and now
// and then an odd value.
HitShape RandomShape(Dice& d)
{
    // Ten equally likely numbers: plain circles get two of them and plain boxes the three that
    // fall to the default. The negative height and the infinite radius are there because a grid
    // must not lose a hit that the plain loops find, nor add one.
    switch (d.Int(0, 9)) {
        case 0: return HitShape{0, 0, 0};
        case 1: return HitShape{d.Real(1, 30), d.Real(1, 30), d.Real(1, 30)};
        case 2: return HitShape{d.Real(100, 480), d.Real(2, 60), 0};  // a beam
        case 3: return HitShape{d.Real(1, 20), -d.Real(1, 20), 0};
        case 4: return HitShape{0, 0, std::numeric_limits<float>::infinity()};
        case 5:
        case 6: return HitShape{0, 0, d.Real(0.5f, 40)};
        default: return HitShape{d.Real(1, 40), d.Real(1, 40), 0};
    }
}

float RandomCoordinate(Dice& d)
{
    // One coordinate in 40 is NaN, one lies far to the left and one far to the right. Such values
    // have no ordinary grid cell, yet both runs must agree on them.
    switch (d.Int(0, 39)) {
        case 0: return std::numeric_limits<float>::quiet_NaN();
        case 1: return -3000;
        case 2: return 1e7f;
        default: return d.Real(-100, 740);
    }
}

template <class Slot>
void RandomProjectile(Dice& d, Slot& s)
{
    const int32_t owners[] = {OWNER_HEROINE, OWNER_HEROINE, OWNER_HEROINE, OWNER_COMPANION, 0, 4, 199, 1003};
    // One in ten gets a flag from 0 to 2, so that free slots and slots with a flag other than 1
    // are met as well.
    s.active = d.Chance(90) ? 1 : d.Int(0, 2);
    s.type = d.Chance(50) ? SHOT_RIFLE : SHOT_STANDING_BAR;
    s.age = d.Chance(90) ? d.Int(0, 30) : -1;
    s.owner = owners[d.Int(0, 7)];
    s.x = s.endX = RandomCoordinate(d);
    s.y = s.endY = d.Real(-100, 580);
    // A short path of up to 20 pixels in each direction, enough to cross some of the rings.
    s.prevX = s.x - d.Real(-20, 20);
    s.prevY = s.y - d.Real(-20, 20);
    s.angle = d.Real(-4, 4);
    s.hitShape = RandomShape(d);
    s.damage = d.Int(0, 120);
    // Starts clear, so that crossings can be counted in both runs.
    s.ringCrossed = 0;
}

void RandomWorld(Dice& d)
{
    ResetWorld();
    // Six bodies of 1 to 10 parts with shapes of every sort.
    for (int32_t b = 1; b <= 6; ++b) {
        const int32_t parts = d.Int(1, 10);
        for (int32_t k = 0; k < ENEMY_PART_COUNT; ++k) {
            // Each body has its own block of sprites, so shapes are not shared: part 2 of body 3
            // uses sprite 32.
            const int32_t sprite = 10 * b + k;
            BodyDefs[b].sprite[k] = k < parts && d.Chance(90) ? sprite : -1;
            BodyDefs[b].hittable[k] = d.Chance(85) ? 1 : 0;
            BodyDefs[b].destructionKind = d.Int(0, 4) == 0 ? 101 : d.Int(0, 3);
            SpriteDefs[sprite].hitShape = RandomShape(d);
            SpriteDefs[sprite].solidType = d.Chance(15) ? SOLID_BOX : SOLID_NONE;
        }
    }
    for (int32_t r = 0; r < 8; ++r) {
        // Record 0 leads to body 0, whose parts are all absent after ResetWorld, and record 7 to a
        // number past the table. Both must give an enemy that the two runs treat alike.
        StageTable.records[r].body[0] = r < 7 ? r : 600;  // record 7: a body outside the table
        StageTable.records[r].motion[0] = 1;
        StageTable.records[r].score = d.Int(0, 500);
    }
    const int32_t enemies = d.Int(0, 40);
    for (int32_t i = 0; i < enemies; ++i) {
        // Slots are drawn at random and may repeat, so a world can hold fewer enemies than the
        // number drawn.
        EnemySlot& e =
            Enemy(d.Int(0, ENEMY_COUNT - 1), d.Int(0, 7), d.Int(1, 300), RandomCoordinate(d), d.Real(-50, 530));
        for (int32_t k = 0; k < ENEMY_PART_COUNT; ++k) {
            // The parts are spread up to 60 pixels around the enemy, so a search that looked at
            // the enemy's centre alone would miss some of them.
            e.partX[k] = e.x + d.Real(-60, 60);
            e.partY[k] = e.y + d.Real(-60, 60);
            e.partAngle[k] = d.Real(-4, 4);
        }
        // Above the limit of 20000, so a few enemies are immune but still use up shots.
        if (d.Chance(5)) e.hp = 25000;
    }
    for (int32_t i = d.Int(0, 120); i > 0; --i) RandomProjectile(d, Shots[d.Int(0, SHOT_COUNT - 1)]);
    for (int32_t i = d.Int(0, 60); i > 0; --i) {
        HeavyShotSlot& h = HeavyShots[d.Int(0, HEAVY_SHOT_COUNT - 1)];
        RandomProjectile(d, h);
        // RandomProjectile picks a type for energy shots; it is replaced here by one that belongs
        // to heavy shots.
        h.type = HEAVY_PLAIN;
        h.hp = d.Int(1, 150);
        h.body = RandomShape(d);
    }
    for (int32_t b = d.Int(0, BEAM_COUNT); b > 0; --b) {
        // Many trap fields on purpose: they hit once per part and frame, so the result depends on
        // the order in which beams are tried.
        BeamSlot& beam = Beam(d.Int(0, BEAM_COUNT - 1), d.Chance(40) ? BEAM_FIELD : BEAM_HIGHMAT,
                              d.Chance(70) ? OWNER_HEROINE : 0, d.Int(0, 30), RandomCoordinate(d), d.Real(-50, 530));
        beam.angle = d.Real(-4, 4);
        beam.hitShape = RandomShape(d);
        beam.guardable = d.Int(0, 1);
    }
    for (int32_t a = d.Int(0, 4); a > 0; --a) {
        // The hit points reach from 1 to 4000 and so lie on both sides of the 3000 at which the
        // halving of this type's damage begins.
        ActorSlot& actor = Actor(d.Int(0, ACTOR_COUNT - 1), d.Chance(30) ? ACTOR_TILIA : 1, d.Int(1, 4000), d.Int(0, 3),
                                 d.Real(0, 640), d.Real(0, 480));
        actor.hitShape = RandomShape(d);
        actor.facing = d.Real(-4, 4);
    }
    for (int32_t r = d.Int(0, 8); r > 0; --r) {
        EffectSlot& ring = Effects[d.Int(0, EFFECT_COUNT - 1)];
        // All four crossable kinds occur. At scales from 0.5 to 2.5 the chords are 80 to 400
        // pixels long.
        ring = EffectSlot{
            1, 3, EFFECT_RING_0 + d.Int(0, 3), 0, d.Real(0, 640), d.Real(0, 480), d.Real(-4, 4), 1, d.Real(0.5f, 2.5f)};
    }
    PlayerState.x = d.Real(0, 640);
    PlayerState.y = d.Real(0, 480);
    PlayerState.state = d.Chance(30) ? PLAYER_DASH : PLAYER_FREE;
    PlayerState.aim = d.Real(-4, 4);
    // The range covers combos that have not started, have ended or are still running.
    ComboTimer = d.Int(-100, 120);
    ComboDamage = d.Int(0, 1000);
    // Seeds the game's generator last; the snapshot taken afterwards keeps this state for both
    // runs.
    RandomSeed(d.Next());
}

// The grid is meant to save work without changing the result. Each world is settled by the plain
// loops, put back, and settled again with the grid; effects, particles and random state are
// compared as well, so a different order of hits shows up too.
TEST_F(Hits, GridFindsWhatThePlainLoopsFind)
{
    Dice dice{20240611};
    int kills = 0;
    int hits = 0;
    for (int world = 0; world < 150; ++world) {
        RandomWorld(dice);
        World start;
        // Taken before the first run, because that run changes the pools in place.
        start.Take();
        HitBroadPhase = false;
        ResolveStageHits();
        World plain;
        plain.Take();
        // Restores pools, scores and random state. Without it the second run would start from what
        // the first one left.
        start.Give();
        HitBroadPhase = true;
        ResolveStageHits();
        World grid;
        grid.Take();
        // Stops at the first world that differs and prints the group of data and the number of the
        // world.
        ASSERT_EQ(grid.Diff(plain), "") << "world " << world;
        // ResetWorld and the restored snapshot both set the count to 0, so this adds the kills of
        // this world alone.
        kills += KillCount;
        // Counts worlds in which at least one enemy changed, not single hits.
        hits += std::memcmp(start.enemies, plain.enemies, sizeof start.enemies) != 0 ? 1 : 0;
    }
    // The worlds were busy enough to mean something.
    EXPECT_GT(kills, 50);
    // Two runs that hit nothing would agree as well, so at least 101 of the 150 worlds must show a
    // changed enemy.
    EXPECT_GT(hits, 100);
}

}  // namespace
