#!/bin/sh
# Formats the C++ sources with clang-format; --check only reports files
# that differ and fails.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || true)
[ -z "$files" ] && exit 0
if [ "${1:-}" = "--check" ]; then
    clang-format --dry-run -Werror $files
else
    clang-format -i $files
fi
