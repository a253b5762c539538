#!/usr/bin/env bash
# Counts the instructions of one whole 3-4-5 run, the four answers arriving as one block, and compares
# them with a floor program that makes the same writes and reads and nothing else.
#   bench/messen.sh [PROGRAM]     (default: build/seitenpruefung)
set -euo pipefail
cd "$(dirname "$0")/.."
programm=${1:-build/seitenpruefung}
[ -x "$programm" ] || { echo "no program at $programm: build it first (cmake --workflow --preset default)" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cc -O2 -o "$tmp/boden" bench/boden.c
printf '3\n4\n5\n\n' > "$tmp/eingabe"

zaehle() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" < "$tmp/eingabe" 2>&1 >/dev/null \
        | awk '/Collected :/ { print $NF }'
}
boden=$(zaehle "$tmp/boden")
gemessen=$(zaehle "$programm")
echo "floor:   $boden instructions"
echo "program: $gemessen instructions"
awk -v p="$gemessen" -v b="$boden" 'BEGIN { printf "ratio:   %.3f (target: at most 1.25)\n", p / b }'
