#!/bin/sh
# The cross-build determinism check. A replay is input words only, so every
# build must play it the same: the scripted runs of tools/determinism must
# leave the same trace (the state hash by part and the generator after
# every stage frame, the input words, the replay file's bytes) in the Debug
# build, the GCC Release build that scripts/run.sh makes and a Clang
# Release build. The two Release builds make only the libraries and the
# program. A difference fails with the first differing frame and part.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
jobs=${JOBS:-$(nproc)}
out="$root/build/determinism"

if ! command -v clang++ >/dev/null 2>&1; then
    echo "determinism: clang++ not found (scripts/deps.sh installs it)"
    exit 1
fi

# Configures build/<folder> with the options that follow and builds the
# program (with the libraries it needs) there.
build() {
    dir="$root/build/$1"
    shift
    cmake -S "$root" -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j "$jobs" --target determinism_trace
}

build normal -DCMAKE_BUILD_TYPE=Debug -DGAME_WERROR=ON
CC=gcc CXX=g++ build gcc-release -DCMAKE_BUILD_TYPE=Release -DGAME_BENCH=OFF
CC=clang CXX=clang++ build clang-release -DCMAKE_BUILD_TYPE=Release -DGAME_BENCH=OFF
configs="normal gcc-release clang-release"

cd "$root"
mkdir -p "$out"
traces=""
for config in $configs; do
    echo "determinism: scripted runs of build/$config"
    # The game's own messages (missing data files) are not the trace.
    if ! "build/$config/determinism_trace" "build/determinism/$config.trace" >"$out/$config.log" 2>&1; then
        grep '^determinism:' "$out/$config.log" || tail -n 20 "$out/$config.log"
        exit 1
    fi
    traces="$traces build/determinism/$config.trace"
done
# shellcheck disable=SC2086
build/normal/determinism_trace --compare $traces
