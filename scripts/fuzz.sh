#!/bin/sh
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer
# and UndefinedBehaviorSanitizer over the whole build, in build/fuzz) and
# runs each for a bounded time, FUZZ_SECONDS (default 30). Fails on a crash,
# a leak or a broken check; without clang it says so and passes.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v clang >/dev/null 2>&1 || ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang not found, fuzz targets not built"
    exit 0
fi
seconds=${FUZZ_SECONDS:-30}
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
build="$root/build/fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DGAME_FUZZ=ON \
    -DGAME_TESTS=OFF -DGAME_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_targets

mkdir -p "$build/artifacts"
for source in "$root"/tests/fuzz/*.cpp; do
    name=$(basename "$source" .cpp)
    corpus="$build/corpus/$name"
    log="$build/$name.log"
    mkdir -p "$corpus"
    echo "fuzz: $name for ${seconds}s"
    if ! "$build/fuzz/$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
        -artifact_prefix="$build/artifacts/$name-" "$corpus" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "fuzz: $name failed; the input is in $build/artifacts"
        exit 1
    fi
    grep -E "^Done [0-9]+ runs" "$log" || true
done
echo "fuzz: all targets ran clean"
