// A hash of the whole stage state, for the determinism tests: live play and
// its replay must agree on it frame by frame. Each part of the state hashes
// on its own, so a mismatch names the part that diverged first. Every field
// is hashed by value (floats by their bits), never as raw struct bytes,
// whose padding is not part of the state.
//
// When a pool or stage variable is added to the game, add it here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

// The number of values that initialise a record (an array member counts
// each element, a record member one), found by trying ever longer brace
// lists.
struct AnyFieldValue {
    template <typename T>
    operator T() const;
};
template <typename Record, typename... Values>
consteval std::size_t CountRecordFields()
{
    if constexpr (requires { Record{Values{}..., AnyFieldValue{}}; }) {
        return CountRecordFields<Record, Values..., AnyFieldValue>();
    } else {
        return sizeof...(Values);
    }
}

// The guard beside each hashed record: a field added to (or taken from) the
// record changes its field count, and mostly its size, and fails the build
// until the hash takes the field and the numbers here are updated.
template <typename Record, std::size_t Size, std::size_t Fields>
consteval bool IsHashedWhole()
{
    static_assert(sizeof(Record) == Size, "the record's size changed: hash its new field, then update the size");
    static_assert(CountRecordFields<Record>() == Fields,
                  "the record's fields changed: hash its new field, then update the count");
    return true;
}

// 64-bit FNV-1a over the values it is given.
class StateHasher {
public:
    template <typename T>
    void Add(const T& value)
    {
        static_assert(std::is_arithmetic_v<T>, "hash fields one by one");
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 0x100000001B3ull;
    }
    template <typename T, size_t N>
    void Add(const T (&values)[N])
    {
        for (const T& value : values) Add(value);
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 0xCBF29CE484222325ull;
};

struct StateHashPart {
    std::string name;
    uint64_t hash;
};

// One hash per part of the stage state, always in the same order: the
// heroine, the lock list, each pool, the stage variables, the stage
// background and the random generator. The game mode, the live input log
// and the slow-motion counter are left out: they are what tells live play
// from playback (the counter also counts the frames that live slow motion
// drops; only the stage scene reads it).
std::vector<StateHashPart> HashStageStateParts();
// All parts in one value.
uint64_t HashStageState();
// The name of the first part whose hash differs ("" when none does).
std::string FirstDifferingPart(const std::vector<StateHashPart>& a, const std::vector<StateHashPart>& b);
