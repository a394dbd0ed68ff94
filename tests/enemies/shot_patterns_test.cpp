// The pattern dispatch over the real rows and the shot patterns, read back
// from the real pools: what is spawned (type, point, angle, owner, age),
// the sounds and the count of generator results; with the pools full the
// same draws and sounds, and no slot written.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "enemies/enemy_fixture.h"
#include "enemies/enemy_pool.h"
#include "enemies/pattern_fixture.h"
#include "enemies/patterns.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"

namespace {

// One expected slot of the shot or heavy-shot pool. A row that lists only type, point and angle
// gets age 0 and a NaN speed, which ExpectSpawns takes as a sign not to compare the speed.
struct Spawn {
    int32_t type;
    double x;
    double y;
    double angle;
    int32_t age = 0;
    double speed = NAN;  // checked when set
};

// Neither age nor speed is kept for beams. Check compares these rows with the active slots in list
// order and expects kSlot as the owner of each.
struct BeamSpawn {
    int32_t kind;
    double x;
    double y;
    double angle;
};

// What one call of a pattern is expected to do.
struct Expect {
    std::vector<Spawn> shots;  // energy shots in slot order
    std::vector<Spawn> heavy;  // heavy shots in slot order
    std::vector<BeamSpawn> beams;
    std::vector<int32_t> sounds;
    // Zero is a claim as well: a default Expect says that the call draws nothing from the
    // generator, so an idle frame of a pattern must leave the random sequence where it was.
    int steps = 0;      // generator results drawn
    int particles = 0;  // particles of kind 54 at the part
};

// The rays in the order the pattern must spawn them, from the part's point. Angles run on without
// wrapping, since ExpectSpawns compares them as plain numbers: 39 rays from 0, spaced 0.17453293,
// end at 38 * 0.17453293 = 6.632, past one full turn.
std::vector<Spawn> Ring(int32_t type, double base, int n, double spacing)
{
    std::vector<Spawn> ring;
    for (int i = 0; i < n; ++i) ring.push_back({type, kPartX, kPartY, base + i * spacing});
    return ring;
}

// The left side stands for the lower slots. The operands can't be swapped, because ExpectSpawns
// matches shots by position.
std::vector<Spawn> operator+(std::vector<Spawn> a, const std::vector<Spawn>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A test works out an Expect for each case, often by repeating the pattern's draws after Replay(),
// and hands it to Check, which resets, seeds, runs and compares. The pools and PlayerState are
// globals, so what one case leaves behind lasts until the next Reset.
class ShotPatterns : public EnemyTest {
public:
    void SetUp() override
    {
        EnemyTest::SetUp();
        LoadSounds();
    }

    // Empty pools, the emitter in place, the heroine in place.
    void Reset(int32_t difficulty, int32_t frame)
    {
        ResetShots();
        ResetParticles();
        ResetHeavyShots();
        ResetBeams();
        ResetEnemies();
        PlayerState = PlayerStateData{};
        PlayerState.x = kHeroX;
        PlayerState.y = kHeroY;
        // The emitter is filled in only after ResetEnemies, which would otherwise clear it again.
        EnemySlot& e = Enemies[kSlot];
        e.state = ENEMY_STATE_ACTIVE;
        e.frame = frame;
        // The slot has a point and an angle of its own beside those of the part. Patterns emit
        // from the part, but some, such as 5 and 57, take their direction from the slot's 0.3.
        e.x = 420;
        e.y = 230;
        e.angle = 0.3f;
        e.partX[kPart] = kPartX;
        e.partY[kPart] = kPartY;
        e.partAngle[kPart] = kPartAngle;
        Difficulty = difficulty;
        RearmSoundEffects();
        // The returned list is dropped: this read takes off what sounded earlier, so the next one,
        // in Check, holds just the sounds of the pattern under test.
        PlayedSounds();
    }

    // Runs stored pattern `id` once and checks it against `expect`, then
    // once more with the shot, heavy-shot and beam pools full.
    void Check(const std::string& what, int32_t id, int32_t difficulty, int32_t frame, const Expect& expect)
    {
        SCOPED_TRACE(what);
        Reset(difficulty, frame);
        // Seeded after Reset and right before the run, so that the pattern's first draw is the
        // same result that the expectation got first after Replay().
        RandomSeed(kSeed);
        // The counter is used as a difference, so the results drawn while the test worked out its
        // expectations don't count.
        uint64_t before = RandomResultCount();
        RunPartPattern(kSlot, kPart, id);
        EXPECT_EQ(RandomResultCount() - before, static_cast<uint64_t>(expect.steps));
        EXPECT_EQ(PlayedSounds(), expect.sounds);
        ExpectSpawns("shot", Shots, expect.shots);
        ExpectSpawns("heavy shot", HeavyShots, expect.heavy);
        size_t beams = 0;
        for (const BeamSlot& beam : Beams) {
            if (beam.active != 1) continue;
            // Ends Check at the first surplus beam, before expect.beams is read past its end. Too
            // few beams show only in the count after the loop.
            ASSERT_LT(beams, expect.beams.size()) << "an extra beam";
            const BeamSpawn& b = expect.beams[beams++];
            EXPECT_EQ(beam.kind, b.kind);
            // Floats near 500 lie about 3e-5 apart, so 1e-3 absorbs the rounding between the
            // double expectation and the stored value, while a point one unit off still fails.
            EXPECT_NEAR(beam.x, b.x, 1e-3);
            EXPECT_NEAR(beam.y, b.y, 1e-3);
            EXPECT_NEAR(beam.angle, b.angle, 1e-5);
            EXPECT_EQ(beam.owner, kSlot);
        }
        EXPECT_EQ(beams, expect.beams.size());
        int particles = 0;
        for (const ParticleSlot& particle : Particles) {
            if (particle.active != 1) continue;
            ++particles;
            // The particle's kind is read from its frame field. Its point is not compared.
            EXPECT_EQ(particle.frame, 54);
            EXPECT_EQ(particle.age, 0);
        }
        EXPECT_EQ(particles, expect.particles);

        // Full pools: the same draws and sounds, nothing spawned or changed.
        Reset(difficulty, frame);
        // The particle pool stays empty, so a pattern that makes a particle does so again in this
        // run and pays the same number of draws for it.
        FillPool(Shots);
        FillPool(HeavyShots);
        FillPool(Beams);
        // Copied after the filling and compared byte for byte at the end, so that a write to a
        // field that ExpectSpawns doesn't look at shows too.
        std::vector<uint8_t> shots = PoolBytes(Shots);
        std::vector<uint8_t> heavy = PoolBytes(HeavyShots);
        std::vector<uint8_t> beamBytes = PoolBytes(Beams);
        RandomSeed(kSeed);
        before = RandomResultCount();
        RunPartPattern(kSlot, kPart, id);
        // A pattern that left out its draws when no slot is free would give fewer steps here, and
        // the random sequence would then depend on how full the pools are.
        EXPECT_EQ(RandomResultCount() - before, static_cast<uint64_t>(expect.steps)) << "full pools";
        EXPECT_EQ(PlayedSounds(), expect.sounds) << "full pools";
        // The == inside EXPECT_TRUE keeps a failure down to this message instead of a printout of
        // two whole pools.
        EXPECT_TRUE(PoolBytes(Shots) == shots) << "a full shot pool was written";
        EXPECT_TRUE(PoolBytes(HeavyShots) == heavy) << "a full heavy-shot pool was written";
        EXPECT_TRUE(PoolBytes(Beams) == beamBytes) << "a full beam list was written";
    }

    // The array comes by reference, so N is deduced and one body serves Shots and HeavyShots,
    // whose slots share the fields read here. Active slots are matched with the list in slot
    // order, and gaps between them are skipped. ASSERT_LT needs a void function, and a surplus
    // shot ends this function but not Check.
    template <typename Slot, size_t N>
    static void ExpectSpawns(const char* pool, const Slot (&slots)[N], const std::vector<Spawn>& expect)
    {
        size_t n = 0;
        for (const Slot& slot : slots) {
            if (slot.active != 1) continue;
            ASSERT_LT(n, expect.size()) << "an extra " << pool;
            const Spawn& e = expect[n];
            SCOPED_TRACE(std::string(pool) + " " + std::to_string(n));
            EXPECT_EQ(slot.type, e.type);
            EXPECT_NEAR(slot.x, e.x, 1e-3);
            EXPECT_NEAR(slot.y, e.y, 1e-3);
            EXPECT_NEAR(slot.angle, e.angle, 1e-5);
            EXPECT_EQ(slot.owner, kSlot);
            EXPECT_EQ(slot.age, e.age);
            EXPECT_EQ(slot.param, -1);
            // NaN is unequal even to itself, so only isnan can tell an unset speed; comparing
            // would fail for each row that leaves it out.
            if (!std::isnan(e.speed)) {
                EXPECT_NEAR(slot.speed, e.speed, 1e-5);
            }
            ++n;
        }
        EXPECT_EQ(n, expect.size()) << pool << "s spawned";
    }
};

// ---- The rows ------------------------------------------------------------

TEST(PatternRows, ExactlyTheLiveIdsHaveHandlers)
{
    // The live base ids, NORMAL only for 1 to 5.
    std::set<int64_t> live = {1, 2, 3, 4, 5};
    // Ids that have a row in all three banks. The base id by itself is NORMAL's row.
    std::set<int> shared;
    for (int id = 21; id <= 25; ++id) shared.insert(id);
    for (int id = 30; id <= 97; ++id) shared.insert(id);
    for (int id : {99, 100, 101}) shared.insert(id);
    for (int id = 110; id <= 116; ++id) shared.insert(id);
    for (int id = 120; id <= 126; ++id) shared.insert(id);
    for (int id : shared) {
        live.insert(id);
        live.insert(PATTERN_BANK_EASY + id);
        live.insert(PATTERN_BANK_HARD + id);
    }
    // The ranges hold 5 + 68 + 3 + 7 + 7 = 90 shared ids; times three banks, plus NORMAL's own 5,
    // that is 275. The set drops duplicates, so a smaller size would mean that two banks overlap.
    ASSERT_EQ(live.size(), 275u);
    // The loop runs five ids past each end, where the lookup must answer null just as it does for
    // a gap between live ids.
    for (int64_t id = -5; id < PATTERN_ID_LIMIT + 5; ++id) {
        EXPECT_EQ(FindPartPattern(id) != nullptr, live.count(id) == 1) << "adjusted id " << id;
    }
    // Shared variants are one handler; 2 and 3 behave alike.
    EXPECT_EQ(FindPartPattern(2), FindPartPattern(3));
    EXPECT_EQ(FindPartPattern(33), FindPartPattern(PATTERN_BANK_HARD + 33));
    EXPECT_EQ(FindPartPattern(37), FindPartPattern(PATTERN_BANK_EASY + 37));
    // HARD's 37 fires from other heights, 440 and 40 instead of 480 and 0, which
    // EdgeShotsAlternateInBlocksOf400 checks.
    EXPECT_NE(FindPartPattern(37), FindPartPattern(PATTERN_BANK_HARD + 37));
    EXPECT_NE(FindPartPattern(30), FindPartPattern(PATTERN_BANK_EASY + 30));
    for (int id :
         {31, 39, 40, 43, 45, 46, 48, 49, 55, 58, 60,  61,  62,  63,  66,  67,  68,  69,  71,  75,  79,  80, 81,
          86, 88, 89, 90, 92, 93, 94, 95, 97, 99, 100, 101, 110, 111, 112, 113, 115, 116, 120, 122, 125, 126}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(FindPartPattern(id), FindPartPattern(PATTERN_BANK_EASY + id));
        EXPECT_EQ(FindPartPattern(id), FindPartPattern(PATTERN_BANK_HARD + id));
    }
    // Three separate handlers. All three pairs are compared, because two inequalities alone would
    // leave open whether the third pair is equal.
    for (int id : {72, 73, 74, 76, 77, 78, 82, 83, 84, 85, 87, 91, 96, 114, 121, 123, 124}) {
        SCOPED_TRACE(id);
        EXPECT_NE(FindPartPattern(id), FindPartPattern(PATTERN_BANK_EASY + id));
        EXPECT_NE(FindPartPattern(id), FindPartPattern(PATTERN_BANK_HARD + id));
        EXPECT_NE(FindPartPattern(PATTERN_BANK_EASY + id), FindPartPattern(PATTERN_BANK_HARD + id));
    }
    EXPECT_EQ(FindPartPattern(70), FindPartPattern(PATTERN_BANK_HARD + 70));
    EXPECT_NE(FindPartPattern(70), FindPartPattern(PATTERN_BANK_EASY + 70));
}

// ---- Banks ---------------------------------------------------------------

TEST_F(ShotPatterns, BanksAddToTheStoredId)
{
    // Pattern 5's beam starts 240 behind the slot's angle: cos(0.3 + pi) = -0.955 and sin(0.3 +
    // pi) = -0.296 put it at about (-229.3, -70.9) from the part, pointing the same way.
    const double q = 240 * std::cos(0.3 + kPi);
    const double qy = 240 * std::sin(0.3 + kPi);
    std::vector<Spawn> volley;
    // Thirty heavy shots, ten to a direction, with ages 0, -7 and so on down to -63. One direction
    // is finished before the next begins, and the slot order has to show that.
    for (double turn : {0.0, 0.6, -0.6}) {
        for (int j = 0; j < 10; ++j) volley.push_back({11, kPartX, kPartY, kAim + turn, -7 * j});
    }
    Expect none;
    Expect one;  // heavy type 4 is stored as type 0 and spawns 6 particles of kind 1
    one.heavy = {{0, kPartX, kPartY, kPartAngle}};
    Expect two;
    two.heavy = {{2, kPartX, kPartY, kPartAngle}};
    Expect four;
    four.heavy = volley;
    Expect five;
    five.beams = {{5, kPartX + q, kPartY + qy, 0.3 + kPi}};
    // The same place and angle as at frame 2; only the beam's kind differs, 6 in place of 5.
    Expect fiveLater;
    fiveLater.beams = {{6, kPartX + q, kPartY + qy, 0.3 + kPi}};

    // 2030 on NORMAL is EASY's 30, on EASY HARD's 30, on HARD nothing.
    Replay();
    // The cases below fix what the banks add: nothing on NORMAL, 2000 on EASY and 4000 on HARD.
    // Stored id 2030 thus becomes 2030, 4030 and 6030, and 6030 has no handler.
    float r = RandomFloat(-0.1f, 0.1f);
    Expect easy30;
    easy30.heavy = {{53, kPartX, kPartY, kPartAngle + kPi / 2 + r}};
    easy30.shots = Ring(54, kAim, 16, 2 * kPi / 16);
    easy30.sounds = {15};
    easy30.steps = 1;
    Expect hard30 = easy30;
    hard30.shots = Ring(54, kAim, 48, 2 * kPi / 48);

    // The references must name Expects that outlive the table, so they are locals of the test and
    // not temporaries. In the INT32_MAX case the id plus HARD's offset doesn't fit in 32 bits, and
    // still no handler may be found.
    struct Case {
        const char* what;
        int32_t id;
        int32_t difficulty;
        int32_t frame;
        const Expect& expect;
    } cases[] = {
        {"2 on NORMAL", 2, DIFFICULTY_NORMAL, 0, two},       {"3 on NORMAL", 3, DIFFICULTY_NORMAL, 20, two},
        {"3 between shots", 3, DIFFICULTY_NORMAL, 10, none}, {"4 on NORMAL", 4, DIFFICULTY_NORMAL, 90, four},
        {"5 on NORMAL", 5, DIFFICULTY_NORMAL, 2, five},      {"5 three frames on", 5, DIFFICULTY_NORMAL, 3, fiveLater},
        {"1 on EASY", 1, DIFFICULTY_EASY, 0, none},          {"2 on EASY", 2, DIFFICULTY_EASY, 0, none},
        {"3 on HARD", 3, DIFFICULTY_HARD, 0, none},          {"4 on EASY", 4, DIFFICULTY_EASY, 0, none},
        {"4 on HARD", 4, DIFFICULTY_HARD, 0, none},          {"5 on EASY", 5, DIFFICULTY_EASY, 0, none},
        {"5 on HARD", 5, DIFFICULTY_HARD, 0, none},          {"2030 on NORMAL", 2030, DIFFICULTY_NORMAL, 0, easy30},
        {"2030 on EASY", 2030, DIFFICULTY_EASY, 0, hard30},  {"2030 on HARD", 2030, DIFFICULTY_HARD, 0, none},
        {"6 on HARD", 6, DIFFICULTY_HARD, 0, none},          {"98 on HARD", 98, DIFFICULTY_HARD, 0, none},
        {"127 on HARD", 127, DIFFICULTY_HARD, 0, none},      {"INT32_MAX on HARD", INT32_MAX, DIFFICULTY_HARD, 0, none},
    };
    for (const Case& c : cases) Check(c.what, c.id, c.difficulty, c.frame, c.expect);

    // Pattern 1 spawns its particles inside the heavy-shot spawn.
    Reset(DIFFICULTY_NORMAL, 0);
    // Run directly and not through Check, which takes an active particle to be of kind 54 and
    // would fail on these six.
    RunPartPattern(kSlot, kPart, 1);
    int particles = 0;
    for (const ParticleSlot& particle : Particles) particles += particle.active == 1 ? 1 : 0;
    EXPECT_EQ(particles, 6);
    ExpectSpawns("heavy shot", HeavyShots, one.heavy);
}

// ---- 24: the rotating emitter ---------------------------------------------

TEST_F(ShotPatterns, RotatingEmitter)
{
    const double base = kPartAngle + kPi / 2;
    // Sound 15 goes with the heavy ring: the cases whose heavy list is empty expect silence.
    auto expect = [](std::vector<Spawn> heavy, std::vector<Spawn> shots, bool sound) {
        Expect e;
        e.heavy = std::move(heavy);
        e.shots = std::move(shots);
        if (sound) e.sounds = {15};
        return e;
    };
    // The aimed shot goes into the same pool as the light ring and takes the slot before it, hence
    // the order in aimed + Ring(...).
    const std::vector<Spawn> aimed = {{52, kPartX, kPartY, kAim}};
    // The rings and the aimed shot keep separate periods. HARD has the heavy ring at 100 and 200
    // and the light ring at 120 and 200, so both meet only at 200 among its cases.
    struct Case {
        const char* what;
        int32_t difficulty;
        int32_t frame;
        Expect expect;
    } cases[] = {
        // The heavy ring and the light ring together, no aimed shot.
        {"N 160", DIFFICULTY_NORMAL, 160, expect(Ring(52, base, 8, kPi / 4), Ring(51, base, 5, 2 * kPi / 5), true)},
        {"N 0", DIFFICULTY_NORMAL, 0, expect(Ring(52, base, 8, kPi / 4), Ring(51, base, 5, 2 * kPi / 5), true)},
        {"N 80", DIFFICULTY_NORMAL, 80, expect({}, aimed + Ring(51, base, 5, 2 * kPi / 5), false)},
        {"N 88", DIFFICULTY_NORMAL, 88, expect({}, Ring(51, base, 5, 2 * kPi / 5), false)},
        {"N 84", DIFFICULTY_NORMAL, 84, expect({}, {}, false)},
        {"E 160", DIFFICULTY_EASY, 160, expect(Ring(52, base, 4, kPi / 2), Ring(51, base, 4, kPi / 2), true)},
        {"E 80: no aimed shot", DIFFICULTY_EASY, 80, expect({}, Ring(51, base, 4, kPi / 2), false)},
        {"H 200", DIFFICULTY_HARD, 200, expect(Ring(52, base, 12, kPi / 6), Ring(51, base, 6, kPi / 3), true)},
        {"H 100: off the light ring", DIFFICULTY_HARD, 100, expect(Ring(52, base, 12, kPi / 6), {}, true)},
        {"H 120", DIFFICULTY_HARD, 120, expect({}, aimed + Ring(51, base, 6, kPi / 3), false)},
        {"H 60", DIFFICULTY_HARD, 60, expect({}, aimed, false)},
    };
    for (const Case& c : cases) Check(c.what, 24, c.difficulty, c.frame, c.expect);
}

// ---- 34: falling heavy shots and a spinning beam ----------------------------

TEST_F(ShotPatterns, RainAndSpinningBeam)
{
    // On its heavy-shot frames: spread, then x, then the beam's angle.
    Replay();
    float r1 = RandomFloat(-0.2f, 0.2f);
    float r2 = RandomFloat(0.0f, 640.0f);
    float withRain = RandomFloat(0.0f, 6.2831855f);
    // Without a heavy shot the beam's angle is the first result and not the third, so the same
    // seed gives another angle.
    Replay();
    float alone = RandomFloat(0.0f, 6.2831855f);
    auto expect = [&](bool rain, int32_t kind) {
        Expect e;
        if (rain) e.heavy = {{55, r2, -20, kPi / 2 + r1}};
        e.beams = {{kind, kPartX, kPartY, rain ? withRain : alone}};
        e.steps = rain ? 3 : 1;
        return e;
    };
    // The heavy-shot frames fit a period of 10 on NORMAL, 15 on EASY and 6 on HARD. The beam's
    // kind is 152 where frame % 4 is 0 and 153 where it is 2 or 3: frame 12 leaves 0, frame 15
    // leaves 3.
    struct Case {
        const char* what;
        int32_t difficulty;
        int32_t frame;
        Expect expect;
    } cases[] = {
        {"N 0", DIFFICULTY_NORMAL, 0, expect(true, 152)},  {"N 2", DIFFICULTY_NORMAL, 2, expect(false, 153)},
        {"N 4", DIFFICULTY_NORMAL, 4, expect(false, 152)}, {"N 10", DIFFICULTY_NORMAL, 10, expect(true, 153)},
        {"E 10", DIFFICULTY_EASY, 10, expect(false, 153)}, {"E 15", DIFFICULTY_EASY, 15, expect(true, 153)},
        {"E 30", DIFFICULTY_EASY, 30, expect(true, 153)},  {"H 6", DIFFICULTY_HARD, 6, expect(true, 153)},
        {"H 12", DIFFICULTY_HARD, 12, expect(true, 152)},  {"H 10", DIFFICULTY_HARD, 10, expect(false, 153)},
    };
    for (const Case& c : cases) {
        Check(c.what, 34, c.difficulty, c.frame, c.expect);
        // The beam's own numbers go only into the slot that came back.
        Reset(c.difficulty, c.frame);
        // Check leaves the pools full, so this run depends on the Reset before it. In the emptied
        // list the beam takes slot 0.
        RunPartPattern(kSlot, kPart, 34);
        EXPECT_EQ(Beams[0].damage, 40) << c.what;
        EXPECT_EQ(Beams[0].hitShape.radius, 80.0f) << c.what;
        EXPECT_EQ(Beams[0].drawScale, 1.6f) << c.what;
    }
}

// ---- 37: single shots from the right edge -----------------------------------

TEST_F(ShotPatterns, EdgeShotsAlternateInBlocksOf400)
{
    // The height follows frame / 400: 480 in even blocks and 0 in odd ones, or 440 and 40 on HARD.
    // 700 / 400 = 1 gives 0, and 800 / 400 = 2 gives 480 again. Frame 450 is in an odd block too
    // but falls between two shots, so nothing spawns.
    auto at = [](double y) {
        Expect e;
        e.heavy = {{56, 740, y, kPi}};
        return e;
    };
    struct Case {
        const char* what;
        int32_t difficulty;
        int32_t frame;
        Expect expect;
    } cases[] = {
        {"N 0", DIFFICULTY_NORMAL, 0, at(480)},     {"N 300", DIFFICULTY_NORMAL, 300, at(480)},
        {"N 400", DIFFICULTY_NORMAL, 400, at(0)},   {"N 700", DIFFICULTY_NORMAL, 700, at(0)},
        {"N 800", DIFFICULTY_NORMAL, 800, at(480)}, {"N 450", DIFFICULTY_NORMAL, 450, Expect{}},
        {"E 400", DIFFICULTY_EASY, 400, at(0)},     {"E 100", DIFFICULTY_EASY, 100, at(480)},
        {"H 0", DIFFICULTY_HARD, 0, at(440)},       {"H 500", DIFFICULTY_HARD, 500, at(40)},
    };
    for (const Case& c : cases) Check(c.what, 37, c.difficulty, c.frame, c.expect);
}

// ---- 50: the wandering volley point ----------------------------------------

TEST_F(ShotPatterns, WanderingVolleyPoint)
{
    Replay();
    // One angle serves all the cases, since each run is seeded anew and this is the first result
    // it draws.
    float angle = RandomFloat(static_cast<float>(kPi - 0.8), static_cast<float>(kPi + 0.8));
    auto at = [&](double dx, double dy) {
        Expect e;
        e.heavy = {{62, kPartX + dx, kPartY + dy, angle}};
        e.steps = 1;
        return e;
    };
    // The point goes by the number of the volley, the same way in each bank: 0 is l, 1 is k, 2 is
    // m, 3 is l, 4 is m. The cases fit periods of 40 on NORMAL, 80 on EASY and 30 on HARD, so
    // frame 160 is volley 4 on NORMAL and volley 2 on EASY, and both give m.
    const Expect l = at(-80, 0);
    const Expect m = at(-100, -40);
    const Expect k = at(-100, 40);
    struct Case {
        const char* what;
        int32_t difficulty;
        int32_t frame;
        Expect expect;
    } cases[] = {
        {"N 0", DIFFICULTY_NORMAL, 0, l},     {"N 40", DIFFICULTY_NORMAL, 40, k},
        {"N 80", DIFFICULTY_NORMAL, 80, m},   {"N 120", DIFFICULTY_NORMAL, 120, l},
        {"N 160", DIFFICULTY_NORMAL, 160, m}, {"N 20: no draw", DIFFICULTY_NORMAL, 20, Expect{}},
        {"E 80", DIFFICULTY_EASY, 80, k},     {"E 160", DIFFICULTY_EASY, 160, m},
        {"E 240", DIFFICULTY_EASY, 240, l},   {"E 40", DIFFICULTY_EASY, 40, Expect{}},
        {"H 30", DIFFICULTY_HARD, 30, k},     {"H 60", DIFFICULTY_HARD, 60, m},
        {"H 90", DIFFICULTY_HARD, 90, l},     {"H 120", DIFFICULTY_HARD, 120, m},
    };
    for (const Case& c : cases) Check(c.what, 50, c.difficulty, c.frame, c.expect);
}

// ---- 54: charge and burst ----------------------------------------------------

TEST_F(ShotPatterns, ChargeAndBurst)
{
    constexpr int kParticleSteps = 6;  // kind 54: speed, angle and two RandomInt spins
    // A shot's speed is the drawn value plus speedBase, so it lies between 4 and 7 on NORMAL, 2
    // and 5 on EASY, and 5 and 9 on HARD.
    struct Bank {
        float spreadMin, spreadMax, speedMin, speedMax;
        double speedBase;
    };
    auto burst = [&](const Bank& b, bool particleFirst) {
        Expect e;
        // When the charge particle comes first, its six results are passed over, and the first
        // shot's spread is the seventh.
        Replay(particleFirst ? kParticleSteps : 0);
        for (int i = 0; i < 5; ++i) {
            // Spread and speed are drawn in turn, shot by shot. Drawing all five spreads first
            // would use the same ten results but hand them to the wrong values.
            float r = RandomFloat(b.spreadMin, b.spreadMax);
            float speed = RandomFloat(b.speedMin, b.speedMax);
            Spawn shot{62, kPartX, kPartY, kAim + r};
            shot.speed = speed + b.speedBase;
            e.shots.push_back(shot);
        }
        e.steps = 10 + (particleFirst ? kParticleSteps : 0);
        e.particles = particleFirst ? 1 : 0;
        return e;
    };
    Expect particle;
    particle.particles = 1;
    particle.steps = kParticleSteps;
    // The frames lie close to the ends of the charge: on NORMAL a particle at 48 but none at 49,
    // on EASY one at 38 but none at 40. On NORMAL the burst of frame 50 is over by 52.
    struct Case {
        const char* what;
        int32_t difficulty;
        int32_t frame;
        Expect expect;
    } cases[] = {
        {"N 0", DIFFICULTY_NORMAL, 0, particle},
        {"N 48", DIFFICULTY_NORMAL, 48, particle},
        {"N 49", DIFFICULTY_NORMAL, 49, Expect{}},
        {"N 50", DIFFICULTY_NORMAL, 50, burst({-0.2f, 0.2f, 0, 3, 4}, false)},
        {"N 52", DIFFICULTY_NORMAL, 52, Expect{}},
        {"E 38", DIFFICULTY_EASY, 38, particle},
        {"E 40", DIFFICULTY_EASY, 40, Expect{}},
        {"E 50", DIFFICULTY_EASY, 50, burst({-0.2f, 0.2f, 0, 3, 2}, false)},
        // The charge outlasts frame 50: its particle comes before the burst.
        {"H 50", DIFFICULTY_HARD, 50, burst({-0.3f, 0.4f, 1, 5, 4}, true)},
        {"H 58", DIFFICULTY_HARD, 58, particle},
        {"H 60", DIFFICULTY_HARD, 60, Expect{}},
    };
    for (const Case& c : cases) Check(c.what, 54, c.difficulty, c.frame, c.expect);
}

// ---- 56: the fountain ------------------------------------------------------

TEST_F(ShotPatterns, FountainDrawsSpeedThenAngle)
{
    Replay();
    // The order counts: swapped, the same two results would be scaled to each other's range.
    float speed = RandomFloat(0, 8);
    float angle = RandomFloat(0, 3);
    Expect e;
    // The height is fixed at 500 and only x comes from the part. The angle lies between -pi and 3
    // - pi = -0.14, where the sine is not positive, so no shot heads toward larger y.
    Spawn shot{61, kPartX, 500, angle - kPi};
    shot.speed = speed + 4.0;
    e.heavy = {shot};
    e.steps = 2;
    // One Expect covers all nine runs: the pattern has to fire on odd frames as well as even ones,
    // and no bank may change its numbers.
    for (int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        for (int32_t frame : {0, 1, 17}) {
            Check("bank " + std::to_string(difficulty) + " frame " + std::to_string(frame), 56, difficulty, frame, e);
        }
    }
}

// ---- 44: a double ring at absolute angles -----------------------------------

TEST_F(ShotPatterns, DoubleRingAtAbsoluteAngles)
{
    // From angle 0 whatever the part's angle; NORMAL's 39 rays 10 degrees
    // apart go round more than once.
    auto rings = [](int n, double spacing) {
        Expect e;
        e.heavy = Ring(53, 0, n, spacing);
        e.shots = Ring(54, 0, n, spacing);
        e.sounds = {15};
        return e;
    };
    struct Case {
        const char* what;
        int32_t difficulty;
        int32_t frame;
        Expect expect;
    } cases[] = {
        {"N 39", DIFFICULTY_NORMAL, 39, rings(39, 0.17453293)},
        {"N 40", DIFFICULTY_NORMAL, 40, Expect{}},
        {"E 0", DIFFICULTY_EASY, 0, rings(20, kPi / 10)},
        {"H 78", DIFFICULTY_HARD, 78, rings(48, kPi / 24)},
    };
    for (const Case& c : cases) Check(c.what, 44, c.difficulty, c.frame, c.expect);
}

// ---- 51, 53: rings drifting toward the heroine -------------------------------

TEST_F(ShotPatterns, DriftingRingsTakeThePolarSum)
{
    // Rows with n = 0 are frames without a ring: the loop below adds no shot and the Expect stays
    // empty.
    struct Case {
        const char* what;
        int32_t id;
        int32_t difficulty;
        int32_t frame;
        int32_t type;
        double dx;  // the emission point from the part
        int n;
        double ringSpeed;
        double drift;
    } cases[] = {
        {"51 N 60", 51, DIFFICULTY_NORMAL, 60, 60, -100, 30, 1.5, 3.5},
        {"51 E 80", 51, DIFFICULTY_EASY, 80, 60, -100, 24, 1.0, 3.0},
        {"51 H 40", 51, DIFFICULTY_HARD, 40, 60, -100, 40, 2.5, 4.0},
        {"51 N 30", 51, DIFFICULTY_NORMAL, 30, 0, 0, 0, 0, 0},
        {"53 N 0", 53, DIFFICULTY_NORMAL, 0, 61, 0, 15, 1.0, 6.0},
        {"53 E 160", 53, DIFFICULTY_EASY, 160, 61, 0, 10, 0.5, 4.0},
        {"53 H 50", 53, DIFFICULTY_HARD, 50, 61, 0, 20, 2.0, 8.0},
        {"53 H 60", 53, DIFFICULTY_HARD, 60, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Expect e;
        const double qx = kPartX + c.dx;
        // The aim is taken once, from the emission point, as a float.
        const double aim = static_cast<float>(std::atan2(kHeroY - kPartY, kHeroX - qx));
        for (int i = 0; i < c.n; ++i) {
            // Each ray's velocity is its ring direction plus the common drift. With 51 on NORMAL,
            // a ray along the aim would move at 1.5 + 3.5 = 5.0 and one against it at 3.5 - 1.5 =
            // 2.0, still toward the heroine, as the drift is the larger part in all the cases.
            double ring = i * 2 * kPi / c.n;
            double x = std::cos(ring) * c.ringSpeed + std::cos(aim) * c.drift;
            double y = std::sin(ring) * c.ringSpeed + std::sin(aim) * c.drift;
            // atan2 answers within -pi to pi and the comparison doesn't wrap, so the stored angle
            // has to lie in the same range.
            Spawn shot{c.type, qx, kPartY, std::atan2(y, x)};
            shot.speed = std::sqrt(x * x + y * y);
            e.shots.push_back(shot);
        }
        Check(c.what, c.id, c.difficulty, c.frame, e);
    }
}

// ---- 57: three turning streams, a ring and rays of four speeds -----------------

TEST_F(ShotPatterns, TurningStreamsAndRaysOfFourSpeeds)
{
    ResetShots();
    // Spawns one shot of type 66 just to read the speed that the type gives it. The pool was
    // emptied first, so the shot must land in slot 0, which the next line reads.
    ASSERT_EQ(SpawnShot(66, 0, 0, 0, kSlot, 0, -1), 0);
    const double raySpeed = Shots[0].speed;
    // The slowest of the four rays moves at raySpeed - 1.8, which this bound keeps above zero.
    ASSERT_GT(raySpeed, 2.0);

    const float bodyAngle = 0.3f;  // the slot's own angle, set by Reset
    std::vector<Spawn> streams;
    // Three directions relative to the slot, each starting 115 out from the part along itself. For
    // 0.6 the angle is 0.3 + 0.6 = 0.9, and the stream starts at about (71.5, 90.1) from the part.
    for (double turn : {-kPi / 2, 0.6, 2.45}) {
        float a = static_cast<float>(bodyAngle + turn);
        streams.push_back({65, kPartX + 115 * std::cos(a), kPartY + 115 * std::sin(a), a});
    }
    Expect streamsOnly;
    streamsOnly.heavy = streams;
    Expect everything = streamsOnly;
    everything.shots = Ring(65, kPartAngle, 24, 2 * kPi / 24);
    // The ring's 24 shots come first, then 48 rays. The speed is the inner loop: a direction gets
    // its four speeds in neighbouring slots before the next direction starts.
    for (int j = 0; j < 12; ++j) {
        for (int k = 0; k < 4; ++k) {
            Spawn ray{66, kPartX, kPartY, kPartAngle + j * 2 * kPi / 12};
            ray.speed = raySpeed - 0.6 * k;
            everything.shots.push_back(ray);
        }
    }
    const Expect none;
    // The streams also fire alone, at frame 3 on NORMAL and 75 on HARD, while the ring and the
    // rays join them at 0, 150 and 300.
    struct Case {
        const char* what;
        int32_t difficulty;
        int32_t frame;
        const Expect& expect;
    } cases[] = {
        {"N 0", DIFFICULTY_NORMAL, 0, everything},   {"N 3", DIFFICULTY_NORMAL, 3, streamsOnly},
        {"N 4", DIFFICULTY_NORMAL, 4, none},         {"E 150", DIFFICULTY_EASY, 150, everything},
        {"H 300", DIFFICULTY_HARD, 300, everything}, {"H 75", DIFFICULTY_HARD, 75, streamsOnly},
    };
    for (const Case& c : cases) Check(c.what, 57, c.difficulty, c.frame, c.expect);
}

// ---- 59: a stream of child objects ---------------------------------------------

TEST_F(ShotPatterns, ChildObjectsInsideTheWindow)
{
    const int record = TEMPLATE_BASE + 9;
    // The negative template angle makes the child take the angle of the call for its body, so
    // angle and heading are expected to be equal below.
    stg.Set(0, record, "hp", 30).Set(0, record, "startAngle[0]", -1);
    Load();
    // NORMAL fires at 260 and 340 but not at 250 or 350. Frame 265 lies inside the window, between
    // two children.
    struct Case {
        int32_t difficulty;
        int32_t frame;
        bool spawns;
    } cases[] = {
        {DIFFICULTY_NORMAL, 250, false}, {DIFFICULTY_NORMAL, 260, true},  {DIFFICULTY_NORMAL, 265, false},
        {DIFFICULTY_NORMAL, 340, true},  {DIFFICULTY_NORMAL, 350, false}, {DIFFICULTY_NORMAL, 0, false},
        {DIFFICULTY_EASY, 300, true},    {DIFFICULTY_HARD, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("bank " + std::to_string(c.difficulty) + " frame " + std::to_string(c.frame));
        Reset(c.difficulty, c.frame);
        Replay();
        // The draw shifted by a quarter turn, from 0.5 - pi / 2 = -1.07 to -0.77. It uses up a
        // result, so Replay() has to rewind the generator before the pattern runs.
        float heading = c.spawns ? static_cast<float>(RandomFloat(0.5f, 0.8f) - kPi / 2) : 0.0f;
        Replay();
        uint64_t before = RandomResultCount();
        RunPartPattern(kSlot, kPart, 59);
        EXPECT_EQ(RandomResultCount() - before, c.spawns ? 1u : 0u);
        // The lowest free slot takes the child; the emitter occupies kSlot, which is another one.
        const EnemySlot& child = Enemies[0];
        EXPECT_EQ(child.state, c.spawns ? ENEMY_STATE_ACTIVE : ENEMY_STATE_FREE);
        if (c.spawns) {
            EXPECT_EQ(child.type, record);
            EXPECT_EQ(child.x, kPartX);
            EXPECT_EQ(child.y, kPartY);
            EXPECT_EQ(child.heading, heading);
            EXPECT_EQ(child.angle, heading);
            EXPECT_EQ(child.targetable, 0);
            EXPECT_EQ(child.hp, 30);
        }

        // A full pool: the draw is still made, no slot is taken.
        Reset(c.difficulty, c.frame);
        for (EnemySlot& e : Enemies) e.state = ENEMY_STATE_ACTIVE;
        // A marker: a child written over this slot would replace the 3 with its record number.
        // Only the number of draws is compared here, so this run needs no seed.
        Enemies[0].type = 3;
        before = RandomResultCount();
        RunPartPattern(kSlot, kPart, 59);
        EXPECT_EQ(RandomResultCount() - before, c.spawns ? 1u : 0u) << "full pool";
        EXPECT_EQ(Enemies[0].type, 3) << "full pool";
    }
}

}  // namespace
