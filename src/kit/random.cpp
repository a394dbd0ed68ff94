// The C runtime's linear congruential generator and the kit's range draws.
#include "kit/random.h"

#include <cmath>
#include <cstdlib>

#include "kit/log.h"
#include "kit/random_hook.h"

namespace {

// Without a RandomSeed call the sequence is that of seed 1, whose first result is 41: (214013 +
// 2531011) >> 16.
uint32_t State = 1;
int LockDepth = 0;
uint64_t ResultCount = 0;
RandomDrawWatcher Watcher = nullptr;
void* WatcherContext = nullptr;
RandomCallHook CallHook = nullptr;
const char* CallerRoutine = nullptr;

void ReportCall(RandomCallFunction function, double min, double max, double result)
{
    if (CallHook != nullptr) CallHook(RandomCall{function, min, max, result, CallerRoutine});
}

// Every result of the generator comes from here.
int32_t NextResult()
{
#ifdef KIT_RANDOM_GUARD
    if (LockDepth > 0) {
        KitLog("random number drawn while the generator is locked");
        abort();
    }
#endif
    ResultCount += 1;
    // The unsigned product wraps modulo 2^32, which is part of the generator; bits 16 to 30 then
    // give 0..32767.
    State = State * 214013u + 2531011u;
    return static_cast<int32_t>((State >> 16) & 0x7FFF);
}

// Truncation toward zero that never meets an undefined conversion.
int64_t TruncateToInt64(double value)
{
    // NaN and the infinities give 0; huge finite values are clamped below, inside the int64_t
    // range.
    if (!std::isfinite(value)) return 0;
    double t = std::trunc(value);
    if (t >= 9.0e18) return INT64_C(9000000000000000000);
    if (t <= -9.0e18) return -INT64_C(9000000000000000000);
    return static_cast<int64_t>(t);
}

}  // namespace

void RandomSeed(uint32_t seed)
{
    State = seed;
    ReportCall(RANDOM_CALL_SEED, seed, 0, 0);
}

uint32_t RandomState()
{
    return State;
}

uint64_t RandomResultCount()
{
    return ResultCount;
}

int32_t RandomInt(int32_t min, int32_t max)
{
    int64_t r1 = NextResult();
    int64_t r2 = NextResult();
    // Widened first, since max - min can overflow 32 bits. With min 10, max 19 and results 41 and
    // 18467, 757147 % 10 + 10 gives 17.
    int64_t range = static_cast<int64_t>(max) - min + 1;
    // An empty range (max = min - 1) would divide by zero: it yields min.
    const int32_t result = range == 0 ? min : static_cast<int32_t>((r1 * r2) % range + min);
    ReportCall(RANDOM_CALL_INT, min, max, result);
    if (Watcher != nullptr) Watcher({RandomDrawKind::INT, double(min), double(max), double(result)}, WatcherContext);
    return result;
}

float RandomFloat(float min, float max)
{
    int32_t r = NextResult();
    // The factor is rounded to a float before it is widened; dividing in double would change
    // results and so break replays.
    const float result =
        static_cast<float>(r * static_cast<double>(1.0f / 32767.0f) * (static_cast<double>(max) - min) + min);
    ReportCall(RANDOM_CALL_FLOAT, min, max, result);
    if (Watcher != nullptr) Watcher({RandomDrawKind::FLOAT, double(min), double(max), double(result)}, WatcherContext);
    return result;
}

void SetRandomCallHook(RandomCallHook hook)
{
    CallHook = hook;
}

// Saves the enclosing name in the scope itself, so nested scopes restore it in reverse order
// without a separate stack.
RandomCallerScope::RandomCallerScope(const char* routine) : outer_(CallerRoutine)
{
    CallerRoutine = routine;
}

RandomCallerScope::~RandomCallerScope()
{
    CallerRoutine = outer_;
}

void SetRandomDrawWatcher(RandomDrawWatcher watcher, void* context)
{
    Watcher = watcher;
    WatcherContext = context;
}

void RandomLock()
{
    LockDepth += 1;
}

void RandomUnlock()
{
    // An unlock with no matching lock leaves the depth at 0.
    if (LockDepth > 0) LockDepth -= 1;
}

int32_t RadianToAngle(double radians)
{
    int64_t units = TruncateToInt64(radians * static_cast<double>(10430.378f));
    // The mask wraps negative angles: -0.001 radians gives -10 units, which becomes 65526.
    return static_cast<int32_t>(units & 0xFFFF);
}

int32_t DegreeToAngle(double degrees)
{
    // Full turns are kept, unlike in RadianToAngle: 450 degrees gives 81920 and -90 gives -16384.
    // Only values beyond int32_t are clamped.
    int64_t units = TruncateToInt64(degrees * 65536.0 / 360.0);
    if (units > INT32_MAX) return INT32_MAX;
    if (units < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(units);
}
