// A watcher of the generator's range draws, for the tests' draw logs. Game
// code never includes this header (kit.h does not); only tests, their
// support code and tools do. Unset, the draws cost one test of a null
// pointer; the drawing lock is not touched by it.
#pragma once

#include <cstdint>

enum class RandomDrawKind : uint8_t {
    INT,    // RandomInt
    FLOAT,  // RandomFloat
};

// One range draw as the caller made it. A double holds every i32 and
// every f32 exactly, so min, max and result are the call's own values.
struct RandomDrawRecord {
    RandomDrawKind kind;
    double min;
    double max;
    double result;
    friend bool operator==(const RandomDrawRecord&, const RandomDrawRecord&) = default;
};

using RandomDrawWatcher = void (*)(const RandomDrawRecord& draw, void* context);

// Every RandomInt and RandomFloat after its result is known calls the
// watcher with `context`; nullptr stops watching. One watcher at a time:
// setting one replaces the last.
void SetRandomDrawWatcher(RandomDrawWatcher watcher, void* context);
