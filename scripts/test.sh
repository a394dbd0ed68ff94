#!/bin/sh
# Builds and runs every test: a normal build and an AddressSanitizer +
# UndefinedBehaviorSanitizer build, warnings as errors, the source format
# check, the cross-build determinism check (scripts/determinism.sh: the
# scripted runs in GCC Release and Clang Release builds against these) and
# the fuzz targets for a short bounded time when clang is found.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
jobs=${JOBS:-$(nproc)}

"$root/scripts/format.sh" --check

cmake -S "$root" -B "$root/build/normal" -DCMAKE_BUILD_TYPE=Debug -DGAME_WERROR=ON
cmake --build "$root/build/normal" -j "$jobs"
(cd "$root/build/normal" && ctest -j "$jobs" --output-on-failure --timeout 600)

cmake -S "$root" -B "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DGAME_WERROR=ON -DGAME_SANITIZE=ON -DGAME_BENCH=OFF
cmake --build "$root/build/sanitize" -j "$jobs"
(cd "$root/build/sanitize" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest -j "$jobs" --output-on-failure --timeout 900)

JOBS=$jobs "$root/scripts/determinism.sh"

if [ -x "$root/scripts/fuzz.sh" ]; then "$root/scripts/fuzz.sh"; fi
echo "all tests passed"
