// The shot patterns of ids 70 to 126, read back from the real pools: what
// each bank fires on which frames, from where and at which angle and
// speed, the sounds and the count of generator results; with the pools
// full the same draws, and nothing written.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "enemies/pattern_fixture.h"
#include "shell/geometry.h"

namespace {

// Each test here puts the fixture at one frame and difficulty with Reset, runs a single pattern by
// id with Run, and compares the shot and effect pools with a hand-built list of Spawned entries.
// Run's result is the number of generator results the pattern used, so draws are checked even
// where nothing spawns. Where a pattern draws at random, the test calls Replay first and draws the
// same ranges in the pattern's own order, because the expected values match only if both sequences
// run in step. FiringFrames and FramesWhere cover timing, while At places shots that leave from a
// point offset from the part.
const char* BankName(int32_t difficulty)
{
    return difficulty == DIFFICULTY_EASY ? "E" : difficulty == DIFFICULTY_HARD ? "H" : "N";
}

// P + rot((ahead, across), angle), as the patterns form it.
Spawned At(int32_t kind, float ahead, float across, float angle, double shotAngle)
{
    // The angle turns only the offset; shotAngle goes into the result as it is, so a shot can
    // start at a turned point and still fly in an unrelated direction, as the rings of 84 and 85
    // do. The sum is formed in double and narrowed once at the end, since another rounding order
    // could miss an exact comparison by one bit.
    float v[2] = {ahead, across};
    RotateVector(v, angle);
    return {kind, static_cast<float>(kPartX + static_cast<double>(v[0])),
            static_cast<float>(kPartY + static_cast<double>(v[1])), shotAngle};
}

// The generator results one particle of `kind` draws.
int ParticleSteps(int32_t kind)
{
    // The cost is measured by spawning one particle and taking the difference of the result
    // counter. This uses up generator results, so callers do it before Replay and not between
    // Replay and their own draws. The second reset removes the trial particle so that it can't
    // show up in a later CountParticles.
    ResetParticles();
    uint64_t before = RandomResultCount();
    SpawnParticles(kind, 1, 0, 0, 0);
    int steps = static_cast<int>(RandomResultCount() - before);
    ResetParticles();
    return steps;
}

// Adds a frame scan to the shared fixture. Every scanned frame starts from a fresh Reset, so the
// scan shows what a pattern does from its frame number alone, not from anything left by the frame
// before.
class VolleyPatterns : public PatternTest {
public:
    // Frames 0 .. last on which the pattern spawned into `pool`.
    template <typename Slot, size_t N>
    std::vector<int32_t> FiringFrames(int32_t id, int32_t difficulty, int32_t last, const Slot (&pool)[N])
    {
        // The pool comes in as a reference to the whole array, which lets one function serve both
        // shot types and lets it see what each Run has just written. Frame `last` is included, so
        // a scan to three times a period finds four firings, counting frame 0.
        std::vector<int32_t> frames;
        for (int32_t f = 0; f <= last; ++f) {
            Reset(difficulty, f);
            Run(id);
            if (!Active(pool).empty()) frames.push_back(f);
        }
        return frames;
    }
};

// Builds the expected counterpart of FiringFrames and includes `last` in the same way. The test is
// a plain function pointer, so only lambdas without captures can be passed.
std::vector<int32_t> FramesWhere(int32_t last, bool (*test)(int32_t))
{
    std::vector<int32_t> frames;
    for (int32_t f = 0; f <= last; ++f) {
        if (test(f)) frames.push_back(f);
    }
    return frames;
}

// ---- 74: shots and heavy shots by turns ------------------------------------

TEST_F(VolleyPatterns, AlternatingShotAndHeavyShot)
{
    // NORMAL's heavy shots, as listed: never on a multiple of 5.
    EXPECT_EQ(FiringFrames(74, DIFFICULTY_NORMAL, 33, HeavyShots),
              (std::vector<int32_t>{3, 6, 9, 12, 18, 21, 24, 27, 33}));
    // Both kinds have their own period, and on a shared frame the shot wins. NORMAL's frame 15
    // divides by 3 and by 5 and gives only a shot; EASY's frame 12 divides by 4 and by 6 and does
    // the same. On HARD the heavy shots are left with 2, 6, 10 and so on. A scan to 60 takes in
    // whole cycles of all three banks.
    struct Case {
        int32_t difficulty;
        bool (*shot)(int32_t);
        bool (*heavy)(int32_t);
    } cases[] = {
        {DIFFICULTY_NORMAL, [](int32_t f) { return f % 5 == 0; }, [](int32_t f) { return f % 3 == 0 && f % 5 != 0; }},
        {DIFFICULTY_EASY, [](int32_t f) { return f % 6 == 0; }, [](int32_t f) { return f % 4 == 0 && f % 6 != 0; }},
        {DIFFICULTY_HARD, [](int32_t f) { return f % 4 == 0; }, [](int32_t f) { return f % 2 == 0 && f % 4 != 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(BankName(c.difficulty));
        EXPECT_EQ(FiringFrames(74, c.difficulty, 60, Shots), FramesWhere(60, c.shot));
        EXPECT_EQ(FiringFrames(74, c.difficulty, 60, HeavyShots), FramesWhere(60, c.heavy));
    }

    // One draw for each, about the body's angle.
    Replay();
    // The spread depends on the kind, 0.5 either way for the shot and 0.8 for the heavy one, so
    // each needs its own Replay and its own draw. Frame 10 is a shot frame, 9 a heavy one, and 7
    // is neither and must draw nothing.
    float d = RandomFloat(-0.5f, 0.5f);
    Reset(DIFFICULTY_NORMAL, 10);
    EXPECT_EQ(Run(74), 1);
    ExpectShots("shot", Shots, {{69, kPartX, kPartY, kSlotAngle + d}});
    EXPECT_TRUE(Active(HeavyShots).empty());
    Replay();
    d = RandomFloat(-0.8f, 0.8f);
    Reset(DIFFICULTY_NORMAL, 9);
    EXPECT_EQ(Run(74), 1);
    ExpectShots("heavy shot", HeavyShots, {{64, kPartX, kPartY, kSlotAngle + d}});
    Reset(DIFFICULTY_NORMAL, 7);
    EXPECT_EQ(Run(74), 0);
}

// ---- 72: the aimed ring that travels ---------------------------------------

TEST_F(VolleyPatterns, TravellingRingAndRearFan)
{
    struct Bank {
        int32_t difficulty;
        int n;
        double r;
        double v;
        std::vector<std::pair<double, double>> centre;  // (turn, speed; 0 the type's own)
        int rearPeriod;
        std::vector<double> rear;
    };
    // These turns are added to the body's angle, not to the aim, so the fan leaves backwards
    // wherever the heroine is. EASY keeps only the outer pair.
    const std::vector<double> four = {kPi + 0.5, kPi + 1.0, kPi - 1.0, kPi - 0.5};
    const Bank banks[] = {
        {DIFFICULTY_NORMAL, 10, 1.0, 6.0, {{0, 0}}, 90, four},
        {DIFFICULTY_EASY, 8, 0.6, 4.0, {{0, 4.0}}, 80, {kPi + 1.0, kPi - 1.0}},
        {DIFFICULTY_HARD, 16, 1.5, 7.0, {{0.1, 7.0}, {0, 7.5}, {-0.1, 7.0}}, 80, four},
    };
    const float aim = static_cast<float>(kAim);
    for (const Bank& b : banks) {
        SCOPED_TRACE(BankName(b.difficulty));
        std::vector<Spawned> ring;
        for (int k = 0; k < b.n; ++k) {
            // Each ring shot is the sum of two velocities: a small one of length r, evenly spaced
            // around the circle, and a common one of length v along the aim. The ring therefore
            // widens while it travels. On NORMAL, with r 1 and v 6, the speeds lie between 5 and
            // 7, the fastest going ahead along the aim.
            double polar[2] = {k * 2 * kPi / b.n, b.r};
            PolarAdd(polar, aim, b.v);
            Spawned s{67, kPartX, kPartY, static_cast<float>(polar[0])};
            s.speed = static_cast<float>(polar[1]);
            ring.push_back(s);
        }
        for (const auto& [turn, speed] : b.centre) {
            Spawned s{68, kPartX, kPartY, aim + turn};
            if (speed > 0) s.speed = speed;
            ring.push_back(s);
        }
        std::vector<Spawned> fan;
        for (double d : b.rear) fan.push_back({67, kPartX, kPartY, kSlotAngle + d});

        // The ring needs a multiple of 60 and a slot x strictly between -40 and 520; the fan needs
        // only its own period and ignores x. Frame 90 on NORMAL and 80 on the others are not
        // multiples of 60, so they show the fan alone.
        struct Case {
            const char* what;
            float x;  // the slot's own x
            int32_t frame;
            bool ring;
            bool fan;
        } cases[] = {
            {"inside, fan frame", kSlotX, 0, true, true},
            {"x -40: no ring", -40, 0, false, true},
            {"x 520: no ring", 520, 0, false, true},
            {"x just inside 520", 519.9f, 0, true, true},
            {"x just inside -40", -39.9f, 0, true, true},
            {"off the period", kSlotX, 30, false, false},
            {"ring only", kSlotX, 60, true, b.rearPeriod == 60},
            {"fan only", kSlotX, b.rearPeriod, b.rearPeriod % 60 == 0, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Reset(b.difficulty, c.frame);
            // Set after Reset, which puts the slot back in its usual place. The expected shots
            // stay at kPartX even so: the slot's x decides whether there is a ring, and the part's
            // position decides where it starts.
            Enemies[kSlot].x = c.x;
            EXPECT_EQ(Run(72), 0);
            ExpectShots("shot", Shots, c.ring ? ring : std::vector<Spawned>{});
            ExpectShots("heavy shot", HeavyShots, c.fan ? fan : std::vector<Spawned>{});
        }
    }
    // The ring's shots keep the speed the type starts with when no slot
    // came back for them: the pool full, nothing written.
    Reset(DIFFICULTY_HARD, 0);
    // HARD's frame 0 would make 19 of these shots, 16 in the ring and 3 in the centre. Comparing
    // the pool's raw bytes catches a write to any field of any slot, including a speed set after a
    // spawn that found no room.
    FillPool(Shots);
    std::vector<uint8_t> full = PoolBytes(Shots);
    Run(72);
    EXPECT_TRUE(PoolBytes(Shots) == full);
}

// ---- 73: the muzzle stream with sparks -------------------------------------

TEST_F(VolleyPatterns, MuzzleStreamWithSparks)
{
    Replay();
    Spawned muzzle = At(1, 60, 0, kSlotAngle, 0);
    std::vector<Spawned> effects;
    for (int32_t age = 0; age >= -15; age -= 5) {
        // The y offset is drawn before the x offset; swapping the two lines would exchange the
        // values. Four sparks with ages 0, -5, -10 and -15 at two draws each give the 8 results
        // expected from Run.
        float dy = RandomFloat(-20, 20);
        float dx = RandomFloat(-20, 20);
        effects.push_back({36, static_cast<float>(muzzle.x + dx), static_cast<float>(muzzle.y + dy), 0, age});
    }
    effects.push_back(muzzle);
    const std::vector<Spawned> heavy = {{66, muzzle.x, muzzle.y, kSlotAngle}};
    // `between` is a frame on which another bank fires but this one doesn't: NORMAL is tried at
    // HARD's 60, the other two at NORMAL's 80. A pattern reading the wrong bank's period would
    // fail here.
    struct Case {
        int32_t difficulty;
        int32_t fires;
        int32_t between;
    } cases[] = {
        {DIFFICULTY_NORMAL, 80, 60},
        {DIFFICULTY_EASY, 100, 80},
        {DIFFICULTY_HARD, 60, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(BankName(c.difficulty));
        for (int32_t frame : {0, c.fires}) {
            Reset(c.difficulty, frame);
            EXPECT_EQ(Run(73), 8);
            ExpectEffects(effects);
            ExpectShots("heavy shot", HeavyShots, heavy);
        }
        Reset(c.difficulty, c.between);
        EXPECT_EQ(Run(73), 0);
        EXPECT_TRUE(Active(Effects).empty());
    }
}

// ---- 81: the aimed burst ---------------------------------------------------

TEST_F(VolleyPatterns, AimedBurstDrawsSpreadThenSpeed)
{
    const int particle = ParticleSteps(52);
    Replay();
    std::vector<Spawned> burst;
    // Each of the five shots draws its spread and then its speed, which makes the 10 results
    // counted at frame 50. The speed ends up between 3 and 6.
    for (int i = 0; i < 5; ++i) {
        float d = RandomFloat(-0.2f, 0.2f);
        float r = RandomFloat(0, 3);
        Spawned s{62, kPartX, kPartY, static_cast<float>(kAim) + static_cast<double>(d)};
        s.speed = static_cast<float>(r + 3.0);
        burst.push_back(s);
    }
    for (int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        SCOPED_TRACE(BankName(difficulty));
        // Particles come on even frames before 50, so 48 has one and 49 has none. Frame 50 is even
        // too, but brings the burst in place of a particle, and by 52 both are over.
        struct Case {
            int32_t frame;
            int particles;
            std::vector<Spawned> shots;
        } cases[] = {{0, 1, {}}, {48, 1, {}}, {49, 0, {}}, {50, 0, burst}, {52, 0, {}}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.frame);
            Reset(difficulty, c.frame);
            EXPECT_EQ(Run(81), c.particles * particle + (c.shots.empty() ? 0 : 10));
            EXPECT_EQ(CountParticles(), c.particles);
            ExpectShots("shot", Shots, c.shots);
        }
    }
}

// ---- 83, 114: single emitters ----------------------------------------------

TEST_F(VolleyPatterns, SingleEmittersOnTheirPeriods)
{
    struct Case {
        int32_t id;
        int32_t difficulty;
        int32_t period;
    } cases[] = {
        {83, DIFFICULTY_NORMAL, 30},  {83, DIFFICULTY_EASY, 50},  {83, DIFFICULTY_HARD, 20},
        {114, DIFFICULTY_NORMAL, 20}, {114, DIFFICULTY_EASY, 30}, {114, DIFFICULTY_HARD, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + BankName(c.difficulty));
        // The scan runs to three periods, so an extra firing between the multiples would show as
        // well as a missing one. For 114 on HARD the list is 0, 10, 20, 30.
        std::vector<int32_t> expect = {0, c.period, 2 * c.period, 3 * c.period};
        if (c.id == 83) {
            EXPECT_EQ(FiringFrames(c.id, c.difficulty, 3 * c.period, HeavyShots), expect);
            Reset(c.difficulty, c.period);
            EXPECT_EQ(Run(c.id), 0);
            ExpectShots("heavy shot", HeavyShots, {{68, kPartX, kPartY, kSlotAngle + kPi}});
        } else {
            EXPECT_EQ(FiringFrames(c.id, c.difficulty, 3 * c.period, Shots), expect);
            Reset(c.difficulty, c.period);
            EXPECT_EQ(Run(c.id), 0);
            ExpectShots("shot", Shots, {{71, kPartX, kPartY, kAim}});
        }
    }
}

// ---- 84: side sprays and side rings ----------------------------------------

TEST_F(VolleyPatterns, SideSpraysChangeSidesEverySixtyFrames)
{
    struct Bank {
        int32_t difficulty;
        int32_t sprayPeriod;
        float low;
        int ring;
    } banks[] = {
        {DIFFICULTY_NORMAL, 4, 0.4f, 18},
        {DIFFICULTY_EASY, 4, 0.5f, 0},
        {DIFFICULTY_HARD, 3, 0.2f, 24},
    };
    for (const Bank& b : banks) {
        SCOPED_TRACE(BankName(b.difficulty));
        // Sprays fill only the first half of each 60 frames. NORMAL fires at 0, 4, up to 28, then
        // again from 60; HARD's last in the first block is 27.
        std::vector<int32_t> sprays;
        for (int32_t f = 0; f < 180; ++f) {
            if (f % 60 < 30 && f % b.sprayPeriod == 0) sprays.push_back(f);
        }
        EXPECT_EQ(FiringFrames(84, b.difficulty, 179, HeavyShots), sprays);
        std::vector<int32_t> rings;
        // A ring size of 0 means the bank has no rings, and the list stays empty. The others fire
        // one at frame 55 of each block of 60, after the sprays have stopped.
        if (b.ring > 0) rings = {55, 115, 175};
        EXPECT_EQ(FiringFrames(84, b.difficulty, 179, Shots), rings);

        // A spray on each side: the point and the turn mirror.
        Replay();
        float d = RandomFloat(b.low, 1.57079637f);
        for (int32_t frame : {0, 60, 120}) {
            // The side flips with each block of 60 frames, and its sign goes into both the offset
            // across and the turn. With a draw of 0.6, frame 0 fires from +100 turned by +0.6 and
            // frame 60 from -100 turned by -0.6.
            float side = frame == 60 ? -1.0f : 1.0f;
            Reset(b.difficulty, frame);
            EXPECT_EQ(Run(84), 1);
            ExpectShots("heavy shot", HeavyShots,
                        {At(69, 40, 100 * side, kPartAngle, kPartAngle + static_cast<double>(side) * d)});
        }
        // The rings at absolute angles, speed 2.
        for (int32_t frame : {55, 115}) {
            float side = frame == 115 ? -1.0f : 1.0f;
            Reset(b.difficulty, frame);
            EXPECT_EQ(Run(84), 0);
            std::vector<Spawned> ring;
            for (int k = 0; k < b.ring; ++k) {
                Spawned s = At(351, 40, 100 * side, kPartAngle, k * 2 * kPi / b.ring);
                s.speed = 2.0;
                ring.push_back(s);
            }
            ExpectShots("shot", Shots, ring);
        }
    }
}

// ---- 85: paired shots with a slow ring --------------------------------------

TEST_F(VolleyPatterns, PairedShotsWithASlowRing)
{
    const int particle = ParticleSteps(52);
    struct Bank {
        int32_t difficulty;
        int32_t period;
        std::vector<double> turns;
        int ring;
        double base;
    } banks[] = {
        {DIFFICULTY_NORMAL, 40, {-0.5, 0.5}, 24, 2.0},
        {DIFFICULTY_EASY, 50, {0.0}, 20, 1.0},
        {DIFFICULTY_HARD, 30, {0.0, -0.8, 0.8}, 30, 2.0},
    };
    for (const Bank& b : banks) {
        SCOPED_TRACE(BankName(b.difficulty));
        // The particle of the even frame comes first, then the ring's speeds.
        Replay(particle);
        std::vector<Spawned> volley;
        for (double turn : b.turns) volley.push_back(At(70, 90, 0, kPartAngle, kPartAngle + turn));
        for (int k = 0; k < b.ring; ++k) {
            Spawned s = At(351, 90, 0, kPartAngle, k * 2 * kPi / b.ring);
            // Only the ring shots draw, one speed each, so the number of paired shots doesn't
            // affect the count. NORMAL at frame 40 uses one particle's results plus 24, with ring
            // speeds from 2 to 5.
            float w = RandomFloat(0, 3);
            s.speed = static_cast<float>(w + b.base);
            volley.push_back(s);
        }
        // Frame 0 is a multiple of every period yet must stay without a volley; it only has the
        // particle of an even frame. Period + 2 is even as well, which separates the particle's
        // rule from the volley's.
        struct Case {
            int32_t frame;
            int particles;
            bool volley;
        } cases[] = {
            {0, 1, false}, {1, 0, false}, {b.period, 1, true}, {2 * b.period, 1, true}, {b.period + 2, 1, false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.frame);
            Reset(b.difficulty, c.frame);
            EXPECT_EQ(Run(85), c.particles * particle + (c.volley ? b.ring : 0));
            EXPECT_EQ(CountParticles(), c.particles);
            ExpectShots("shot", Shots, c.volley ? volley : std::vector<Spawned>{});
        }
    }
}

// ---- 87: heavy shots of a random speed -------------------------------------

TEST_F(VolleyPatterns, HeavyShotsOfARandomSpeed)
{
    // One draw serves all three banks, since they differ only in period. Unlike 85, this pattern
    // does fire on frame 0.
    Replay();
    float r = RandomFloat(2, 8);
    Spawned shot = At(352, 60, 0, kPartAngle, kPartAngle);
    shot.speed = r;
    struct Case {
        int32_t difficulty;
        int32_t period;
    } cases[] = {{DIFFICULTY_NORMAL, 40}, {DIFFICULTY_EASY, 60}, {DIFFICULTY_HARD, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(BankName(c.difficulty));
        EXPECT_EQ(FiringFrames(87, c.difficulty, 2 * c.period, HeavyShots),
                  (std::vector<int32_t>{0, c.period, 2 * c.period}));
        Reset(c.difficulty, c.period);
        EXPECT_EQ(Run(87), 1);
        ExpectShots("heavy shot", HeavyShots, {shot});
    }
}

// ---- Full pools: every draw is made, nothing is written ---------------------

TEST_F(VolleyPatterns, FullPoolsStillMakeEveryDraw)
{
    const int particle = ParticleSteps(52);
    // If a full pool cut draws short, all later random numbers would depend on how many shots were
    // alive. The steps are therefore the same as with room to spare, such as 8 for 73 and 10 for
    // the burst of 81.
    struct Case {
        const char* what;
        int32_t id;
        int32_t difficulty;
        int32_t frame;
        int steps;
    } cases[] = {
        {"81 burst", 81, DIFFICULTY_NORMAL, 50, 10},
        {"85 N volley", 85, DIFFICULTY_NORMAL, 40, particle + 24},
        {"85 H volley", 85, DIFFICULTY_HARD, 30, particle + 30},
        {"87 N", 87, DIFFICULTY_NORMAL, 40, 1},
        {"87 E", 87, DIFFICULTY_EASY, 60, 1},
        {"73 N", 73, DIFFICULTY_NORMAL, 80, 8},
        {"74 shot", 74, DIFFICULTY_NORMAL, 5, 1},
        {"74 heavy", 74, DIFFICULTY_NORMAL, 3, 1},
        {"84 spray", 84, DIFFICULTY_NORMAL, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset(c.difficulty, c.frame);
        // Filling has to follow Reset, which empties the pools, and the copies have to be taken
        // after filling and before Run. Both pools are compared in every row, whichever one the
        // pattern uses.
        FillPool(Shots);
        FillPool(HeavyShots);
        std::vector<uint8_t> shots = PoolBytes(Shots);
        std::vector<uint8_t> heavy = PoolBytes(HeavyShots);
        EXPECT_EQ(Run(c.id), c.steps);
        EXPECT_TRUE(PoolBytes(Shots) == shots) << "a full shot pool was written";
        EXPECT_TRUE(PoolBytes(HeavyShots) == heavy) << "a full heavy-shot pool was written";
    }
}

// ---- 99, 111: marks and sparks ----------------------------------------------

TEST_F(VolleyPatterns, MarkAndSparks)
{
    for (int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        SCOPED_TRACE(BankName(difficulty));
        for (int32_t frame : {0, 1, 2}) {
            Reset(difficulty, frame);
            EXPECT_EQ(Run(99), 0);
            ExpectEffects(frame == 1 ? std::vector<Spawned>{{99, kPartX, kPartY, kPartAngle}} : std::vector<Spawned>{});
        }
        Replay();
        // The same two offsets hold for frames 0, 4 and 8 because the generator starts from the
        // same point for each of them. Frame 6 then shows that being even is not enough.
        float dy = RandomFloat(-30, 30);
        float dx = RandomFloat(-30, 30);
        for (int32_t frame : {0, 4, 8}) {
            Reset(difficulty, frame);
            EXPECT_EQ(Run(111), 2);
            ExpectEffects({{4, kPartX + dx, kPartY + dy, 0}});
        }
        Reset(difficulty, 6);
        EXPECT_EQ(Run(111), 0);
        EXPECT_TRUE(Active(Effects).empty());
    }
}

// ---- 124: the lane sniper ---------------------------------------------------

TEST_F(VolleyPatterns, LaneSniperLocksThenFires)
{
    struct Bank {
        int32_t difficulty;
        int32_t period;
        int32_t lock;
        int32_t fire;
    } banks[] = {
        {DIFFICULTY_NORMAL, 240, 80, 180},
        {DIFFICULTY_EASY, 300, 100, 200},
        {DIFFICULTY_HARD, 200, 50, 150},
    };
    for (const Bank& b : banks) {
        SCOPED_TRACE(BankName(b.difficulty));
        // The second cycle adds one whole period, so NORMAL locks at 80 and 320 and fires at 180
        // and 420. In each bank the shot follows the lock by 100 frames.
        for (int32_t cycle : {0, 1}) {
            // The lane: the object takes the heroine's height, two marks
            // 80 above and below it at the right edge.
            Reset(b.difficulty, cycle * b.period + b.lock);
            EXPECT_EQ(Run(124), 0);
            EXPECT_EQ(Enemies[kSlot].y, kHeroY);
            ExpectEffects({{99, 615, kHeroY - 80, -kPi / 2}, {99, 615, kHeroY + 80, -kPi / 2}});
            EXPECT_TRUE(Active(Shots).empty());
            EXPECT_TRUE(PlayedSounds().empty());
            // The shot goes from x 380 at the object's height of the moment.
            Reset(b.difficulty, cycle * b.period + b.fire);
            // A height other than the one taken at the lock shows that firing reads the object's
            // current y and neither aims again nor moves the object.
            Enemies[kSlot].y = 333;
            EXPECT_EQ(Run(124), 0);
            ExpectShots("shot", Shots, {{73, 380, 333, kPi}});
            EXPECT_EQ(PlayedSounds(), std::vector<int32_t>{23});
            EXPECT_EQ(Enemies[kSlot].y, 333);
        }
        // The frames just before the lock and just after the shot must leave the height alone and
        // make nothing, so both events last a single frame.
        for (int32_t frame : {0, b.lock - 1, b.fire + 1}) {
            Reset(b.difficulty, frame);
            Run(124);
            EXPECT_EQ(Enemies[kSlot].y, kSlotY);
            EXPECT_TRUE(Active(Effects).empty());
            EXPECT_TRUE(Active(Shots).empty());
        }
    }
}

}  // namespace
