#!/usr/bin/env bash
# Counts the instructions of one whole 3-4-5 run, the four answers arriving as one block, and compares
# them with a floor program that makes the same writes and reads and nothing else. Both come from the
# same build, so they are linked and hardened alike, except that the floor stays a plain static PIE:
# the program's relative relocations are packed where the linker packs them.
#   bench/messen.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
bau=${1:-build}
for programm in "$bau/seitenpruefung" "$bau/bench/boden"; do
    [ -x "$programm" ] || { echo "no program at $programm: build it first (cmake --workflow --preset default)" >&2; exit 1; }
done

eingabe=$(mktemp)
trap 'rm -f "$eingabe"' EXIT
printf '3\n4\n5\n\n' > "$eingabe"

zaehle() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" < "$eingabe" 2>&1 >/dev/null \
        | awk '/Collected :/ { print $NF }'
}
boden=$(zaehle "$bau/bench/boden")
gemessen=$(zaehle "$bau/seitenpruefung")
echo "floor:   $boden instructions"
echo "program: $gemessen instructions"
awk -v p="$gemessen" -v b="$boden" 'BEGIN { printf "ratio:   %.3f (target: at most 1.10)\n", p / b }'
