/*
 * Turns each call that the kit's random generator reports into a step of a running hash and, if
 * wanted, a stored entry. The hook is a plain function, so a file-wide pointer tells it which log
 * to feed. The constructor sets that pointer before it installs the hook, and the destructor
 * undoes the two in reverse order. Queries read the stored entries, while the digest runs beside
 * them and starts afresh at each take.
 */
#include "support/random_call_log.h"

#include <cstdlib>
#include <cstring>

#include "kit/log.h"

namespace {

RandomCallLog* ActiveLog = nullptr;

void RecordCall(const RandomCall& call)
{
    if (ActiveLog != nullptr) ActiveLog->Record(call);
}

// 64-bit FNV-1a, continued from `hash`.
uint64_t HashBytes(uint64_t hash, const void* data, size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
    return hash;
}

}  // namespace

RandomCallLog::RandomCallLog(bool keepEntries) : keepEntries_(keepEntries)
{
    if (ActiveLog != nullptr) {
        // Two logs would share one hook: the second would see nothing.
        KitLog("a generator-call log is already recording");
        abort();
    }
    ActiveLog = this;
    SetRandomCallHook(RecordCall);
}

RandomCallLog::~RandomCallLog()
{
    SetRandomCallHook(nullptr);
    ActiveLog = nullptr;
}

void RandomCallLog::Clear()
{
    entries_.clear();
    digest_ = RandomCallDigest{};
}

std::vector<RandomCallEntry> RandomCallLog::CallsOf(std::string_view routine) const
{
    std::vector<RandomCallEntry> calls;
    for (const RandomCallEntry& entry : entries_) {
        if (entry.routine == routine) calls.push_back(entry);
    }
    return calls;
}

// Counts stored entries, so a log built with keepEntries false answers 0 for every routine.
size_t RandomCallLog::CountOf(std::string_view routine) const
{
    size_t n = 0;
    for (const RandomCallEntry& entry : entries_) n += entry.routine == routine ? 1 : 0;
    return n;
}

RandomCallDigest RandomCallLog::TakeDigest()
{
    // The reset returns the hash to its starting value, so equal stretches of calls give equal
    // digests wherever they lie in a run.
    const RandomCallDigest taken = digest_;
    digest_ = RandomCallDigest{};
    return taken;
}

void RandomCallLog::Record(const RandomCall& call)
{
    const char* routine = call.routine != nullptr ? call.routine : "";
    uint64_t h = digest_.hash;
    // Widened to a fixed four bytes, so the enum's own size does not change the hash.
    const int32_t function = call.function;
    h = HashBytes(h, &function, sizeof function);
    h = HashBytes(h, &call.min, sizeof call.min);
    h = HashBytes(h, &call.max, sizeof call.max);
    h = HashBytes(h, &call.result, sizeof call.result);
    // The terminating zero too, so that names and what follows never run
    // together.
    h = HashBytes(h, routine, std::strlen(routine) + 1);
    digest_.hash = h;
    digest_.count += 1;
    if (keepEntries_) entries_.push_back({call.function, call.min, call.max, call.result, routine});
}

const char* RandomCallFunctionName(RandomCallFunction function)
{
    switch (function) {
        case RANDOM_CALL_SEED: return "RandomSeed";
        case RANDOM_CALL_INT: return "RandomInt";
        case RANDOM_CALL_FLOAT: return "RandomFloat";
    }
    return "?";
}
