// The companion's forms one call at a time: what the hit pass does with
// her shots and beams and with her, the beam with a full beam list, and
// the draw routines' cells as a table.
#include "rivals/companion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "actor_fixture.h"
#include "enemies/enemy_pool.h"
#include "enemies/sprites.h"
#include "enemies/stage_data.h"
#include "shell/geometry.h"
#include "stage/hits.h"

namespace {

// Exercises one actor through single calls and reads the outcome straight from the global pools. A
// test sets the actor's action and frame by hand, runs one update, hit pass or draw, then looks at
// shots, beams, particles, recorded random draws or the draw log. The hit test first swaps the
// stage's enemy tables for a tiny set of its own and puts the real ones back at teardown. Because
// the pools and tables are global, the tests reset what they depend on before the call they
// examine, and they clear the draw and random logs after the setup so that the setup leaves no
// trace in them.
class CompanionTest : public ActorTest {
protected:
    // Slot 0 as the opening's end makes the ally, at (x, y) in `action`.
    static ActorSlot& Ally(int32_t action, int32_t t, float x, float y)
    {
        // The slot is overwritten whole before its fields are set, so a test can call this again,
        // as the beam loop does, without anything carried over from the previous run.
        ActorSlot& ally = Actors[TILIA_ALLY_SLOT];
        ally = ActorSlot{};
        ally.active = 1;
        ally.type = ACTOR_TILIA_ALLY;
        ally.action = action;
        ally.actionFrame = t;
        ally.actionIndex = 19;
        ally.x = x;
        ally.y = y;
        ally.hp = 9000;
        ally.maxHp = 9000;
        ally.hpBar = 9000;
        SetActionListTiliaAlly(&ally);
        return ally;
    }
};

// The stage tables of one hittable one-part enemy (record 0, a 10 x 10
// box, 100 points), put back as they were afterwards.
class CompanionHitTest : public CompanionTest {
protected:
    // The tables must be copied before anything here is cleared, or the teardown would restore the
    // emptied versions and later tests in the same process would run on them.
    void SetUp() override
    {
        CompanionTest::SetUp();
        saved_ = std::make_unique<Saved>();
        std::memcpy(saved_->sprites, SpriteDefs, sizeof SpriteDefs);
        std::memcpy(saved_->bodies, BodyDefs, sizeof BodyDefs);
        std::memcpy(saved_->motions, MotionDefs, sizeof MotionDefs);
        std::memcpy(&saved_->table, &StageTable, sizeof StageTable);
        // The enemy pool is not saved with the tables: it is zeroed here and again at teardown, so
        // it ends empty rather than as it was found.
        std::memset(Enemies, 0, sizeof Enemies);
        std::memset(&StageTable, 0, sizeof StageTable);
        // Every part of every body gets sprite -1, because a zero would be a valid index into the
        // sprite table. Part 0 of body 1 is then the one part given a sprite.
        for (BodyDef& body : BodyDefs) {
            for (int32_t& sprite : body.sprite) sprite = -1;
        }
        // The chain to follow is record 0 to body 1 and motion 1, then body 1 part 0 to sprite 1,
        // whose hit shape is the 10 x 10 box. Changing one index means changing the link that
        // points at it.
        MotionDefs[1].frames = 1;
        SpriteDefs[1].hitShape = HitShape{10, 10, 0};
        BodyDefs[1].sprite[0] = 1;
        BodyDefs[1].hittable[0] = 1;
        StageTable.records[0].body[0] = 1;
        StageTable.records[0].motion[0] = 1;
        StageTable.records[0].score = 100;
        PlayerState.active = 1;
        PlayerState.hp = 1000;
        PlayerState.maxHp = 1000;
        PlayerState.x = 100;
        PlayerState.y = 400;
        PlayerState.frameCounter = 1;
        Score = 0;
        HitBroadPhase = true;
    }

    void TearDown() override
    {
        std::memcpy(SpriteDefs, saved_->sprites, sizeof SpriteDefs);
        std::memcpy(BodyDefs, saved_->bodies, sizeof BodyDefs);
        std::memcpy(MotionDefs, saved_->motions, sizeof MotionDefs);
        std::memcpy(&StageTable, &saved_->table, sizeof StageTable);
        std::memset(Enemies, 0, sizeof Enemies);
        CompanionTest::TearDown();
    }

    // Sets only the fields the hit pass test relies on and leaves the rest of the slot alone, so
    // it expects a pool already zeroed by the setup. The part positions are written by hand
    // because no enemy update runs here to work them out.
    static EnemySlot& Enemy(int32_t slot, float x, float y)
    {
        EnemySlot& e = Enemies[slot];
        e.state = ENEMY_STATE_ACTIVE;
        e.type = 0;
        e.hp = 100;
        e.x = x;
        e.y = y;
        for (int k = 0; k < ENEMY_PART_COUNT; ++k) {
            e.partX[k] = x;
            e.partY[k] = y;
        }
        return e;
    }

    // A spawned shot moved to (x, y), in flight.
    static void MoveShot(ShotSlot& s, float x, float y)
    {
        // Current, previous and end positions are made equal, so the slot keeps no stretch of path
        // reaching back to where the shot was spawned.
        s.x = s.prevX = s.endX = x;
        s.y = s.prevY = s.endY = y;
        s.age = 20;
    }

    // Returns the lowest active slot of the type, or null when there is none. The pointer goes
    // into the global pool, so it stays usable while other shots are spawned, but it names a slot
    // and not a particular shot.
    static ShotSlot* FirstShot(int32_t type)
    {
        for (ShotSlot& s : Shots) {
            if (s.active == 1 && s.type == type) return &s;
        }
        return nullptr;
    }

    // Plain arrays with the same element types and counts as the globals, since the copies in both
    // directions take their sizes from the globals.
    struct Saved {
        SpriteDef sprites[SPRITE_DEF_COUNT];
        BodyDef bodies[BODY_DEF_COUNT];
        MotionDef motions[MOTION_DEF_COUNT];
        StageTableData table;
    };
    std::unique_ptr<Saved> saved_;
};

// Her burst shots and beam (owner -2) hurt a stage enemy without scoring
// and hurt the heroine; her bolt 413 (owner 0) passes the enemy and hurts
// only the heroine; nothing hurts her.
TEST_F(CompanionHitTest, TheRealHitPassOnHerShotsAndOnHer)
{
    // Frame 30 is the one on which the burst fires, so a single update is enough to fill the pool
    // with her shots.
    ActorSlot& ally = Ally(TILIA_ALLY_BURST, 30, 320, 240);
    UpdateTiliaAlly(0);
    ShotSlot* burst = FirstShot(411);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->owner, OWNER_COMPANION);
    // Taking the neighbours by pointer relies on the burst filling consecutive slots; the owner
    // check on the second one stops the test if that no longer holds.
    ShotSlot* onHeroine = burst + 1;
    ShotSlot* onHer = burst + 2;
    ASSERT_EQ(onHer->owner, OWNER_COMPANION);
    // The action is switched on the same actor instead of making a new one, so the burst shots
    // stay in the pool beside the beam and the bolt.
    ally.action = TILIA_ALLY_BEAM;
    ally.actionFrame = 70;  // (70 / 2) odd: the beam with the hit area, and the bolt
    ally.heading = 0;
    ally.x = 20;  // the beam's box: x 30 to 930, y 210 to 270
    UpdateTiliaAlly(0);
    // heading and facing turn toward the heroine only at t = 0.
    ShotSlot* bolt = FirstShot(413);
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->owner, 0);

    // These are references into the pool, so the checks after the hit pass read the updated hit
    // points.
    const EnemySlot& shotEnemy = Enemy(0, 500, 100);
    const EnemySlot& boltEnemy = Enemy(1, 500, 400);
    // This is the middle of the beam's box: (30 + 930) / 2 = 480 and (210 + 270) / 2 = 240. The
    // other two enemies, at y 100 and 400, and the heroine, at y 400, lie outside its 210 to 270
    // band, so the beam cannot account for what happens to them.
    const EnemySlot& beamEnemy = Enemy(2, 480, 240);
    MoveShot(*burst, 500, 100);
    MoveShot(*onHeroine, PlayerState.x, PlayerState.y);
    MoveShot(*onHer, ally.x, ally.y);
    MoveShot(*bolt, 500, 400);
    // One of the heroine's own shots is put on the ally too, so her unchanged hit points cover
    // both sides' fire. A negative result means that no slot was given.
    const int32_t mine = SpawnShot(SHOT_BEAM_RIFLE, ally.x, ally.y, 0, OWNER_HEROINE, 0, -1);
    ASSERT_GE(mine, 0);
    MoveShot(Shots[mine], ally.x, ally.y);
    ResolveStageHits();

    EXPECT_LT(shotEnemy.hp, 100) << "owner -2 shots hurt stage enemies";
    EXPECT_LT(beamEnemy.hp, 100) << "and so does her beam";
    EXPECT_EQ(Score, 0) << "with no score";
    EXPECT_EQ(KillCount, 0);
    EXPECT_EQ(boltEnemy.hp, 100) << "the owner-0 bolt is the enemy side's";
    EXPECT_LT(PlayerState.hp, 1000) << "owner -2 hurts the heroine";
    EXPECT_EQ(ally.hp, 9000);
    EXPECT_EQ(ally.active, 1);
    // Still active after overlapping an enemy: the bolt was not used up by it.
    EXPECT_EQ(bolt->active, 1);

    // The bolt alone, on a heroine who can be hit again. Its type has no
    // hit shape and no damage: as it is, it hurts nobody. Given a shape,
    // its owner code 0 makes it the enemy side's: it hurts her and passes
    // an enemy.
    ClearBeams();
    // With the beams cleared and the other shots switched off, any loss in the cases below can
    // come from the bolt alone.
    for (ShotSlot& s : Shots) {
        if (&s != bolt) s.active = 0;
    }
    struct Case {
        const char* name;
        HitShape shape;
        int32_t damage;
        bool hurts;
    };
    // The first row copies the bolt's own shape and damage, so the table has to be built before
    // the loop starts overwriting them.
    const Case cases[] = {
        {"its own row", bolt->hitShape, bolt->damage, false},
        {"a 10 x 10 box of 50", HitShape{10, 10, 0}, 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState.hp = 1000;
        // The first hit pass has already hurt her, so her invulnerability and state are put back;
        // otherwise a case could pass merely because she could not be hit.
        PlayerState.invulnerability = 0;
        PlayerState.state = PLAYER_FREE;
        bolt->active = 1;
        bolt->hitShape = c.shape;
        bolt->damage = c.damage;
        Enemies[1].hp = 100;
        MoveShot(*bolt, PlayerState.x, PlayerState.y);
        // Enemy, bolt and heroine now share one point, so a single pass shows whom the bolt
        // affects: with damage 50 she goes from 1000 to 950 while the enemy stays at 100.
        Enemy(1, PlayerState.x, PlayerState.y);
        ResolveStageHits();
        EXPECT_EQ(PlayerState.hp, c.hurts ? 950 : 1000);
        EXPECT_EQ(Enemies[1].hp, 100);
        EXPECT_EQ(ally.hp, 9000);
    }
}

// A full beam list: no beam, so no jitter draw and no fade; the sparks and
// the shot still come.
TEST_F(CompanionTest, FullBeamListSkipsTheJitter)
{
    for (int32_t t : {50, 110}) {
        SCOPED_TRACE(t);
        ResetBeams();
        ResetParticles();
        Ally(TILIA_ALLY_BEAM, t, 320, 240);
        // Marking the slots active is enough to leave no room. Their kinds are not set, so a
        // companion beam found afterwards would mean that a slot in use had been overwritten.
        for (BeamSlot& b : Beams) b.active = 1;
        draws.clear();
        UpdateTiliaAlly(0);
        for (const RandomDrawRecord& d : draws) {
            // The limits are compared as floats widened to double. -0.2f widened is not equal to
            // the double -0.2, so plain double literals would never match and this check could not
            // fail.
            EXPECT_FALSE(d.min == static_cast<double>(-0.2f) && d.max == static_cast<double>(0.2f));
        }
        int sparks = 0;
        for (const ParticleSlot& p : Particles) sparks += p.active == 1 ? 1 : 0;
        EXPECT_EQ(sparks, 1);
        for (const BeamSlot& b : Beams) EXPECT_NE(b.kind, BEAM_COMPANION_B);
        // The frame still advances, so a full list does not cut the update short.
        EXPECT_EQ(Actors[0].actionFrame, t + 1);
    }
    // With room: the one draw, right after the registration.
    ResetBeams();
    Ally(TILIA_ALLY_BEAM, 50, 320, 240);
    draws.clear();
    UpdateTiliaAlly(0);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0].min, static_cast<double>(-0.2f));
    EXPECT_EQ(draws[0].max, static_cast<double>(0.2f));
    // The list was just emptied, so the new beam lands in the first slot.
    EXPECT_EQ(Beams[0].kind, BEAM_COMPANION_B);
}

// Every form's cell, destination, call, angle and colour.
TEST_F(CompanionTest, DrawCells)
{
    GameState.GameStateTextures.playerSheet = CreateTexture("gf\\player.dat", "player", 1, nullptr);
    constexpr uint32_t W = 0xFFFFFFFFu;
    // Opaque grey, 100 of 255 in each colour channel, expected for the doubles' dash and wait
    // poses.
    constexpr uint32_t G = 0xFF646464u;
    // Names the angle expected from a rotated draw. NONE on a rotated row means angle 0, as in the
    // two wait poses; on an unrotated row the angle is not checked.
    enum Angle { NONE, HEADING, HEADING_PLUS_PI };
    struct Case {
        const char* name;
        int32_t type;
        int32_t action;
        int32_t t;
        float heading;
        float facing;
        int32_t stageFrame;
        bool rotate;
        Angle angle;
        const char* sheet;
        KitRect dst;  // about (300.75, 100.25)
        KitRect src;
        uint32_t color;
    };
    const char* R = "gf\\enemy.dat|tamo";
    const char* P = "gf\\player.dat|player";
    // A 60 x 60 square about (300, 100). The actor stands at x 300.75, so the left edge 270 shows
    // the fraction being dropped: rounding would give 271.
    const KitRect square{270, 70, 330, 130};
    // Left and right are swapped to mirror the cell. The move rows fix the boundary: a facing of
    // exactly half pi is mirrored, 2.0 is not.
    const KitRect mirroredSquare{330, 70, 270, 130};
    // Top and bottom are swapped. The burst and beam poses are turned by heading plus pi, which
    // would leave a rightward pose on its head, so headings 0.5, -1.0 and 0 expect this flip while
    // 2.0 and 3.0 expect the plain square.
    const KitRect upsideDown{270, 130, 330, 70};
    const KitRect flight{270, 75, 330, 125};
    const KitRect mirroredFlight{330, 75, 270, 125};
    const Case cases[] = {
        {"intro still, anywhere",
         ACTOR_TILIA_INTRO,
         0,
         40,
         0,
         0,
         0,
         false,
         NONE,
         R,
         {170, 0, 470, 480},
         {0, 0, 300, 480},
         W},
        {"intro appear", ACTOR_TILIA_INTRO, 1, 90, 0, 0, 0, false, NONE, R, {170, 0, 470, 480}, {0, 0, 300, 480}, W},
        {"intro descend t 7", ACTOR_TILIA_INTRO, 2, 7, 0, 0, 0, false, NONE, R, square, {420, 0, 479, 59}, W},
        {"intro pause t 14", ACTOR_TILIA_INTRO, 3, 14, 0, 0, 0, false, NONE, R, square, {420, 60, 479, 119}, W},
        {"intro pause t 24", ACTOR_TILIA_INTRO, 3, 24, 0, 0, 0, false, NONE, R, square, {360, 120, 419, 179}, W},
        {"intro pause t 25", ACTOR_TILIA_INTRO, 3, 25, 0, 0, 0, false, NONE, R, square, {300, 120, 359, 179}, W},
        {"intro pause t 29", ACTOR_TILIA_INTRO, 3, 29, 0, 0, 0, false, NONE, R, square, {360, 120, 419, 179}, W},
        {"intro talk by stage frame",
         ACTOR_TILIA_INTRO,
         10,
         0,
         0,
         0,
         9,
         false,
         NONE,
         R,
         square,
         {420, 120, 479, 179},
         W},
        {"intro depart t 4", ACTOR_TILIA_INTRO, 4, 4, 0, 0, 0, false, NONE, R, square, {360, 180, 419, 239}, W},
        {"ally entry t 13",
         ACTOR_TILIA_ALLY,
         ACTION_FLY_IN,
         13,
         0.5f,
         0,
         0,
         true,
         HEADING,
         R,
         mirroredFlight,
         {60, 170, 119, 219},
         W},
        {"ally leave t 2", ACTOR_TILIA_ALLY, 20, 2, 0, 0, 0, true, HEADING, R, mirroredFlight, {120, 120, 179, 169}, W},
        {"ally burst charging",
         ACTOR_TILIA_ALLY,
         2,
         29,
         0.5f,
         0,
         0,
         true,
         HEADING_PLUS_PI,
         R,
         upsideDown,
         {0, 220, 59, 279},
         W},
        {"ally burst t 37 left",
         ACTOR_TILIA_ALLY,
         2,
         37,
         2.0f,
         0,
         0,
         true,
         HEADING_PLUS_PI,
         R,
         square,
         {120, 220, 179, 279},
         W},
        {"ally burst held at 3",
         ACTOR_TILIA_ALLY,
         2,
         50,
         -1.0f,
         0,
         0,
         true,
         HEADING_PLUS_PI,
         R,
         upsideDown,
         {180, 220, 239, 279},
         W},
        {"ally beam t 4", ACTOR_TILIA_ALLY, 3, 4, 3.0f, 0, 0, true, HEADING_PLUS_PI, R, square, {60, 60, 119, 119}, W},
        {"ally beam held at 3",
         ACTOR_TILIA_ALLY,
         3,
         100,
         0,
         0,
         0,
         true,
         HEADING_PLUS_PI,
         R,
         upsideDown,
         {180, 60, 239, 119},
         W},
        {"ally move right",
         ACTOR_TILIA_ALLY,
         1,
         4,
         0,
         PI_F / 2,
         0,
         false,
         NONE,
         R,
         mirroredSquare,
         {60, 0, 119, 59},
         W},
        {"ally move left", ACTOR_TILIA_ALLY, 1, 8, 0, 2.0f, 0, false, NONE, R, square, {0, 0, 59, 59}, W},
        {"clash fly-off t 5",
         ACTOR_TILIA_CLASH,
         1,
         5,
         0.5f,
         0,
         0,
         true,
         HEADING,
         R,
         mirroredFlight,
         {60, 110, 119, 159},
         W},
        {"clash dash t 2",
         ACTOR_TILIA_CLASH,
         2,
         2,
         PI_F,
         0,
         0,
         true,
         HEADING,
         R,
         mirroredFlight,
         {120, 60, 179, 109},
         G},
        {"clash wait", ACTOR_TILIA_CLASH, 3, 40, 1.0f, 0, 0, true, NONE, R, square, {450, 0, 509, 59}, G},
        {"double fly-off t 6", ACTOR_NERIKA_CLASH, 1, 6, 2.0f, 0, 0, true, HEADING, P, flight, {120, 150, 179, 199}, W},
        {"double dash t 1", ACTOR_NERIKA_CLASH, 2, 1, 0, 0, 0, true, HEADING, P, flight, {60, 100, 119, 149}, G},
        {"double wait", ACTOR_NERIKA_CLASH, 3, 3, 1.0f, 0, 5, true, NONE, P, square, {300, 0, 349, 49}, G},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActorSlot& a = Actors[5];
        a = ActorSlot{};
        a.active = 1;
        a.type = c.type;
        a.action = c.action;
        a.actionFrame = c.t;
        a.heading = c.heading;
        a.facing = c.facing;
        a.x = 300.75f;
        a.y = 100.25f;
        StageFrame = c.stageFrame;
        // Cleared for each row, since the next check wants exactly one draw and the row's record
        // is read from index 0.
        kit.Video().ClearLog();
        {
            RandomLockScope noDraws;
            DrawActor(5);
        }
        ASSERT_EQ(kit.Draws().size(), 1u);
        const KitDrawRecord& d = kit.Draws()[0];
        EXPECT_STREQ(d.call, c.rotate ? "DrawRotate" : "Draw");
        EXPECT_EQ(d.name, c.sheet);
        EXPECT_EQ(d.dst, c.dst);
        EXPECT_EQ(d.src, c.src);
        EXPECT_EQ(d.color, c.color);
        EXPECT_EQ(d.blend, KIT_BLEND_ALPHA);
        if (c.rotate) {
            // The half turn is added in double, before the conversion to an integer angle; a sum
            // rounded to float could end on a neighbouring step.
            const int32_t angle = c.angle == HEADING           ? RadianToAngle(c.heading)
                                  : c.angle == HEADING_PLUS_PI ? RadianToAngle(static_cast<double>(c.heading) + M_PI)
                                                               : 0;
            EXPECT_EQ(d.angle, angle);
        }
    }
    // Actions without a pose draw nothing.
    for (int32_t type : {ACTOR_TILIA_INTRO, ACTOR_TILIA_CLASH, ACTOR_NERIKA_CLASH}) {
        Actors[5].type = type;
        // The slot is still active from the last row, so an empty log comes from the action and
        // not from an unused slot.
        Actors[5].action = 7;
        kit.Video().ClearLog();
        DrawActor(5);
        EXPECT_TRUE(kit.Draws().empty()) << type;
    }
    Actors[5] = ActorSlot{};
    Release(GameState.GameStateTextures.playerSheet);
    // The handle is zeroed after the release so that the global state does not keep naming a
    // texture that is gone.
    GameState.GameStateTextures.playerSheet = KitTexture{};
}

}  // namespace
