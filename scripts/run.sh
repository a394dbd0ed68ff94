#!/bin/sh
# Builds the game and starts it. The program's folder is bin/ at the top of
# the repository: put the game's data files (gf, se, bgm, stg.dat) there.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF -DGAME_BENCH=OFF \
    -DGAME_OUTPUT_DIR="$root/bin"
cmake --build "$root/build/release" -j "$(nproc)" --target game_exe
exec "$root/bin/game"
