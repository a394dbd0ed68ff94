// Actors in the hit pass: a defeat's clearing takes effect for the rest of
// the pass, and the hit modes: 1 damaged, 2 or more stops shots and heavy
// shots without damage and lets beams through.
#include <gtest/gtest.h>

#include "actor_fixture.h"
#include "rivals/stage1_rival.h"
#include "stage/hits.h"
#include "support/rival_bench.h"

namespace {

class ActorHitTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        ResetEffects();
        PlayerState.active = 1;
        PlayerState.x = 40;  // far from every actor and shot
        PlayerState.y = 40;
        Score = 0;
    }

    static ActorSlot& Target(int32_t slot, int32_t type, int32_t hitMode, int32_t hp, float x, float y)
    {
        ActorSlot& a = Actors[slot];
        a.active = 1;
        a.type = type;
        a.hitMode = hitMode;
        a.hp = hp;
        a.maxHp = hp;
        a.hpBar = hp;
        a.x = x;
        a.y = y;
        a.hitShape = HitShape{0, 0, 30};
        return a;
    }

    // A heroine's beam-rifle shot of `damage` resting at (x, y).
    static int32_t HeroineShot(float x, float y, int32_t damage)
    {
        const int32_t slot = SpawnShot(SHOT_BEAM_RIFLE, x, y, 0, -1, 0, -1);
        Shots[slot].damage = damage;
        return slot;
    }
};

// Slot 0 falls to the first of two heroine shots; the second lies on a
// sub-actor. A defeat that clears that sub-actor's slot leaves the second
// shot nothing to hit; one that does not (or re-codes the slot) lets it
// hit.
TEST_F(ActorHitTest, ADefeatClearsSlotsForTheRestOfThePass)
{
    struct Case {
        const char* name;
        int32_t type;  // of slot 0
        int32_t sub;   // the sub-actor's slot
        bool subHit;
    };
    const Case cases[] = {
        {"lisent clears 1 to 29", ACTOR_LISENT, 5, false},
        {"rusami clears 1 to 7", ACTOR_RUSAMI, 7, false},
        {"rusami leaves 8", ACTOR_RUSAMI, 8, true},
        {"harvo's core clears 5 to 29", ACTOR_HARVO_CORE, 6, false},
        {"harvo's core re-codes 1 to 4", ACTOR_HARVO_CORE, 2, true},
        {"tamo clears nothing", ACTOR_TAMO, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetStagePools();
        ResetShots();
        ResetEffects();
        Target(0, c.type, 1, 10, 400, 240);
        ActorSlot& sub = Target(c.sub, ACTOR_LISENT_ORBITER, 1, 1000, 200, 240);
        HeroineShot(400, 240, 50);
        const int32_t second = HeroineShot(200, 240, 50);
        ResolveStageHits();
        EXPECT_EQ(Actors[0].active, 0);
        EXPECT_EQ(Actors[0].hp, 0);
        EXPECT_EQ(sub.hp, c.subHit ? 950 : 1000);
        EXPECT_EQ(sub.active, c.subHit ? 1 : 0);
        EXPECT_EQ(Shots[second].active, c.subHit ? 0 : 1) << "the beam-rifle shot ends on a hit";
    }
}

// A heroine's shot, heavy shot or beam on an actor of each hit mode.
TEST_F(ActorHitTest, HitModes)
{
    enum Projectile { SHOT, HEAVY, BEAM };
    struct Case {
        const char* name;
        int32_t hitMode;
        Projectile projectile;
        bool damaged;          // else hp stays 2000
        bool projectileStays;  // active after the pass, as it was
    };
    const Case cases[] = {
        {"mode 0: a shot passes", 0, SHOT, false, true},
        {"mode 0: a beam passes", 0, BEAM, false, true},
        {"mode 1: a shot damages", 1, SHOT, true, false},
        {"mode 1: a heavy shot damages", 1, HEAVY, true, false},
        {"mode 1: a beam damages", 1, BEAM, true, true},
        {"mode 2: a shot is stopped", 2, SHOT, false, false},
        {"mode 2: a heavy shot is stopped", 2, HEAVY, false, false},
        {"mode 2: a beam passes", 2, BEAM, false, true},
        {"mode 3: a shot is stopped", 3, SHOT, false, false},
        {"mode 3: a beam passes", 3, BEAM, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetStagePools();
        ResetShots();
        ResetHeavyShots();
        ResetBeams();
        ResetEffects();
        Score = 0;
        ActorSlot& partner = Target(4, ACTOR_RUSAMI_PARTNER, c.hitMode, 2000, 300, 300);
        int32_t slot = -1;
        switch (c.projectile) {
            case SHOT: slot = HeroineShot(300, 300, 50); break;
            case HEAVY:
                slot = SpawnHeavyShot(HEAVY_BAZOOKA_SHELL, 300, 300, 0, -1, 0, -1);
                HeavyShots[slot].damage = 50;
                break;
            case BEAM:
                slot = RegisterBeam(BEAM_GREAT_CUT, 300, 300, 0, -1);
                Beams[slot].hitShape = HitShape{0, 0, 20};
                Beams[slot].damage = 50;
                break;
        }
        ASSERT_GE(slot, 0);
        ResolveStageHits();
        // The shot's and the beam's 50; the shell's impact sets its own.
        if (c.damaged) {
            EXPECT_LT(partner.hp, 2000);
            if (c.projectile != HEAVY) {
                EXPECT_EQ(partner.hp, 1950);
            }
        } else {
            EXPECT_EQ(partner.hp, 2000);
        }
        EXPECT_EQ(partner.active, 1);
        const int32_t active = c.projectile == SHOT    ? Shots[slot].active
                               : c.projectile == HEAVY ? HeavyShots[slot].active
                                                       : Beams[slot].active;
        EXPECT_EQ(active, c.projectileStays ? 1 : 0);
        EXPECT_EQ(Score > 0, c.damaged) << "only a damaging hit scores";
    }
}

// Tamo's fight decided by the heroine's shots alone: her defeat on the
// bench's chain spawns her effect, and she is no longer drawn.
TEST_F(ActorHitTest, TamoFallsToTheHitPass)
{
    PlaceTamo();
    ActorSlot& tamo = Actors[0];
    tamo.action = TAMO_RING;
    tamo.actionFrame = 0;
    tamo.x = 300;
    tamo.y = 200;
    tamo.hitShape.radius = 40;
    tamo.hp = 60;
    HeroineShot(300, 200, 50);
    ResolveStageHits();
    EXPECT_EQ(tamo.hp, 10);
    EXPECT_EQ(tamo.active, 1);
    HeroineShot(300, 200, 50);
    ResolveStageHits();
    EXPECT_EQ(tamo.hp, 0);
    EXPECT_EQ(tamo.active, 0);
    int defeatEffects = 0;
    for (const EffectSlot& e : Effects) defeatEffects += e.active == 1 && e.kind == 201 ? 1 : 0;
    EXPECT_EQ(defeatEffects, 1);
    kit.Video().ClearLog();
    DrawActorsOverEnemies();
    EXPECT_TRUE(kit.Draws().empty());
}

}  // namespace
