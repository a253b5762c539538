#!/usr/bin/env bash
# Fails on a relative link of the README or a page in docs/ that leads to no file, and names each one.
#   verweise.sh SOURCE_FOLDER
set -euo pipefail
cd "$1"
fehler=0
for seite in README.md docs/*.md; do
    ordner=$(dirname "$seite")
    # [text](target): targets without a scheme, less an anchor.
    for ziel in $(grep -o -E '\]\([^)]+\)' "$seite" | sed -E 's/^\]\(//; s/\)$//; s/#.*//' | grep -v -E '^[a-z]+:|^$'); do
        [ -e "$ordner/$ziel" ] || { echo "$seite: the link $ziel leads to no file"; fehler=1; }
    done
done
[ "$fehler" -ne 0 ] || echo "every relative link of README.md and docs/ leads to a file"
exit "$fehler"
