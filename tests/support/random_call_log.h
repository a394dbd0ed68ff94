// The generator-call log: every seeding and range draw of the kit's random
// generator, in order, with its arguments, its result and the routine it
// belongs to (the innermost RandomCallerScope open at the call, "" when
// none). It lives on the kit's call hook, so one log at a time records.
//
// Short tests keep the entries and count a routine's own draws apart from
// those of the spawners it calls. Long runs keep only a running digest (the
// count of calls and a hash of them), taken once per stage frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/random.h"

struct RandomCallEntry {
    RandomCallFunction function;
    double min;
    double max;
    double result;
    std::string routine;  // "" outside every named routine
};

// The calls since the digest was last taken: how many and a hash (64-bit
// FNV-1a) of their functions, arguments, results and routines.
struct RandomCallDigest {
    uint64_t count = 0;
    uint64_t hash = 0xCBF29CE484222325ull;  // of no call
    bool operator==(const RandomCallDigest&) const = default;
};

class RandomCallLog {
public:
    // Starts recording; with keepEntries false only the digest is kept.
    explicit RandomCallLog(bool keepEntries = true);
    // Stops recording.
    ~RandomCallLog();
    RandomCallLog(const RandomCallLog&) = delete;
    RandomCallLog& operator=(const RandomCallLog&) = delete;

    const std::vector<RandomCallEntry>& Entries() const { return entries_; }
    // Forgets the entries and the digest.
    void Clear();
    // The entries that belong to `routine`.
    std::vector<RandomCallEntry> CallsOf(std::string_view routine) const;
    size_t CountOf(std::string_view routine) const;
    // The digest of the calls since the last take (or the start), reset.
    RandomCallDigest TakeDigest();

    // The hook's entry point.
    void Record(const RandomCall& call);

private:
    bool keepEntries_;
    std::vector<RandomCallEntry> entries_;
    RandomCallDigest digest_;
};

// "RandomSeed", "RandomInt" or "RandomFloat".
const char* RandomCallFunctionName(RandomCallFunction function);
