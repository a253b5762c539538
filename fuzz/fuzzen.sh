#!/usr/bin/env bash
# Runs each fuzz target for a while, starting from its seed corpus; fails on the first finding, whose
# input is kept as build-fuzz/fund-TARGET-*.
#   fuzz/fuzzen.sh [SECONDS_PER_TARGET]     (default 30; needs: cmake --preset fuzz && cmake --build --preset fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
sekunden=${1:-30}
for ziel in zeilenleser zahl; do
    korpus=$(mktemp -d)
    protokoll=build-fuzz/fuzz_$ziel.log
    if ! build-fuzz/fuzz/fuzz_$ziel -max_total_time="$sekunden" -dict=fuzz/$ziel.dict -print_final_stats=1 \
        -artifact_prefix=build-fuzz/fund-$ziel- "$korpus" fuzz/korpus/$ziel >"$protokoll" 2>&1; then
        tail -n 40 "$protokoll"
        echo "fuzz_$ziel: FINDING (see $protokoll); once mended, its input becomes a case of the unit tests"
        exit 1
    fi
    laeufe=$(awk '/stat::number_of_executed_units/ { print $2 }' "$protokoll")
    echo "fuzz_$ziel: $laeufe runs in $sekunden s, no finding; corpus grew to $(ls "$korpus" | wc -l) inputs"
    rm -rf "$korpus"
done
