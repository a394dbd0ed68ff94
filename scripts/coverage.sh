#!/bin/sh
# Lists the game's functions (src/shell, src/stage, src/enemies, src/scenery,
# src/scripts, src/rivals) that the milestone runs never enter: a gcov build
# in build/coverage, the milestone test program run alone (or the tests
# given as a gtest filter), then each function with no call, by file.
#
#     scripts/coverage.sh [gtest filter]
#
# The list goes to build/coverage/unentered.txt and to the screen.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/coverage"
jobs=${JOBS:-3}
filter=${1:-*}
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DGAME_COVERAGE=ON -DGAME_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target milestone_tests
# Counters of an earlier run would add to this one's.
find "$build" -name '*.gcda' -delete
(cd "$build" && ./milestone_tests --gtest_filter="$filter")

objects="$build/CMakeFiles/game.dir/src"
out="$build/unentered.txt"
: >"$out"
for folder in shell stage enemies scenery scripts rivals; do
    find "$objects/$folder" -name '*.gcno' | sort | while read -r note; do
        source=$(echo "$note" | sed "s|^$objects/||; s|\.o\.gcno\$||; s|\.gcno\$||")
        # -f: a summary per function; -n: no .gcov files; -m: demangled.
        (cd "$build" && gcov -f -n -m -o "$(dirname "$note")" "$note" 2>/dev/null) |
            awk -v file="src/$source" '
                /^Function / { name = substr($0, 11, length($0) - 11) }
                /^Lines executed:0.00%/ && name != "" { print file ": " name }
                /^Lines executed:/ { name = "" }
                /^File / { exit }'
    done >>"$out"
done
cat "$out"
echo "$(wc -l <"$out") functions never entered (list in $out)"
