// The one random generator: the C runtime's LCG
// (state = state * 214013 + 2531011, result = (state >> 16) & 0x7FFF).
// Replays depend on every draw happening in the same order: one draw per
// statement, never two in the arguments of one call. The drawing routines
// are listed in random_draws.txt beside this file, which the random-draw
// check reads (it adds the game's routines that call them).
//
// They depend as much on every float result being the same in every build.
// Where a routine rounds an intermediate to an f32 (a field, an array
// element) and reads it back in the same chain of sums, keep that store
// explicit, one statement each: the rounding is part of the result. The
// build keeps such stores (no fused multiply-adds, no basic-block
// vectorising under GCC), and CI compares per-frame state hashes across
// compilers and optimisation levels (scripts/determinism.sh).
#pragma once

#include <cstdint>

void RandomSeed(uint32_t seed);

// (r1 * r2) mod (max - min + 1) + min, from two generator results.
int32_t RandomInt(int32_t min, int32_t max);

// r * (1 / 32767) * (max - min) + min, from one generator result.
float RandomFloat(float min, float max);

// The generator's state, for state hashes and tests.
uint32_t RandomState();
// How many results the generator has handed out since the program started
// (RandomInt takes two, RandomFloat one; seeding does not reset it), so a
// test can tell how many numbers a routine drew.
uint64_t RandomResultCount();

// Debug builds abort on a draw while the generator is locked; drawing code
// that must draw no number runs locked. Locks nest.
void RandomLock();
void RandomUnlock();

// Scoped lock for drawing code.
struct RandomLockScope {
    RandomLockScope() { RandomLock(); }
    ~RandomLockScope() { RandomUnlock(); }
    RandomLockScope(const RandomLockScope&) = delete;
    RandomLockScope& operator=(const RandomLockScope&) = delete;
};

// The generator-call hook, for the tests' call log: when a hook is set,
// every seeding and every range draw is reported to it, in order, with its
// arguments and result and the routine it belongs to. With no hook set (the
// game's case) nothing is reported and nothing is kept. The drawing lock
// above is not affected.
enum RandomCallFunction : int32_t {
    RANDOM_CALL_SEED = 0,   // RandomSeed(seed): min = seed, max = result = 0
    RANDOM_CALL_INT = 1,    // RandomInt(min, max)
    RANDOM_CALL_FLOAT = 2,  // RandomFloat(min, max)
};
struct RandomCall {
    RandomCallFunction function;
    double min;  // the arguments; double holds every i32 and f32 exactly
    double max;
    double result;
    const char* routine;  // the innermost open RandomCallerScope, or nullptr
};
using RandomCallHook = void (*)(const RandomCall& call);
// nullptr removes the hook.
void SetRandomCallHook(RandomCallHook hook);

// Names the routine that the generator calls made while the scope is open
// belong to, as the call hook reports them. Scopes nest; the innermost
// names the call. A routine that draws numbers of its own opens one, and so
// does a call into a spawner whose draws are the spawner's, so that a test
// can count a routine's own draws apart from those of what it spawns.
// `routine` must outlive the scope (a string literal).
class RandomCallerScope {
public:
    explicit RandomCallerScope(const char* routine);
    ~RandomCallerScope();
    RandomCallerScope(const RandomCallerScope&) = delete;
    RandomCallerScope& operator=(const RandomCallerScope&) = delete;

private:
    const char* outer_;
};

// Radians to kit angle units: trunc(r * 10430.378), kept to 16 bits.
int32_t RadianToAngle(double radians);

// Degrees to kit angle units: trunc(degrees * 65536 / 360); negative values
// give negative angles.
int32_t DegreeToAngle(double degrees);
