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
# gcov's JSON (-j -t: to stdout) names each function with the file that
# holds it; only the game's own files count, headers of src/ included.
find "$objects" -name '*.gcno' | sort | while read -r note; do
    (cd "$build" && gcov -j -t -m -o "$(dirname "$note")" "$note" 2>/dev/null) || true
done | python3 -c '
import json, sys
root = sys.argv[1] + "/src/"
game = ("shell/", "stage/", "enemies/", "scenery/", "scripts/", "rivals/")
entered, seen = set(), {}
decoder = json.JSONDecoder()
text = sys.stdin.read()
at = 0
while True:
    while at < len(text) and text[at].isspace():
        at += 1
    if at >= len(text):
        break
    report, at = decoder.raw_decode(text, at)
    for f in report["files"]:
        path = f["file"]
        if not path.startswith(root) or not path[len(root):].startswith(game):
            continue
        for fn in f["functions"]:
            key = (path[len(root) - 4:], fn["start_line"], fn["demangled_name"])
            seen[key] = True
            if fn["execution_count"] > 0:
                entered.add(key)
for path, line, name in sorted(k for k in seen if k not in entered):
    print("%s:%d: %s" % (path, line, name))
' "$root" >"$out"
cat "$out"
echo "$(wc -l <"$out") functions never entered (list in $out)"
