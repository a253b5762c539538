#!/usr/bin/env bash
# The README's line that builds the program with Apple's clang++ and nothing else, as a Mac learner pastes
# it in the source folder: run here with clang 19 and libc++, the nearest to a Mac's toolchain, with the
# project's warnings as errors. What it builds must give the whole 3-4-5 dialogue and the version of
# project().
#   tests/frischesSystem/ohneCMake.sh
set -euo pipefail
quelle=$(cd "$(dirname "$0")/../.." && pwd)
zeile=$(grep -E '^mkdir -p build && clang\+\+ ' "$quelle/README.md")
[ "$(wc -l <<<"$zeile")" -eq 1 ] || { echo "the README has not one line that builds with clang++"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/werkzeug"
cat >"$tmp/werkzeug/clang++" <<'SKRIPT'
#!/bin/sh
exec clang++-19 -stdlib=libc++ -Wall -Wextra -Wpedantic -Wconversion -Wshadow -Werror "$@"
SKRIPT
chmod +x "$tmp/werkzeug/clang++"
mkdir "$tmp/quelle"
(cd "$quelle" && git ls-files -z | xargs -0 cp --parents -t "$tmp/quelle")
echo "\$ $zeile"
(cd "$tmp/quelle" && PATH="$tmp/werkzeug:$PATH" sh -c "$zeile")
printf '3\n4\n5\n\n' | "$tmp/quelle/build/seitenpruefung" >"$tmp/dialog"
cmp "$quelle/tests/verhalten/dialog345.txt" "$tmp/dialog" || { echo "the program wrote:"; cat -A "$tmp/dialog"; exit 1; }
version=$(sed -n -E 's/^project\(seitenpruefung VERSION ([0-9.]+).*/\1/p' "$quelle/CMakeLists.txt")
[ "$("$tmp/quelle/build/seitenpruefung" --version)" = "seitenpruefung $version" ] ||
    { echo "--version says: $("$tmp/quelle/build/seitenpruefung" --version)"; exit 1; }
echo "the line built a program that runs the whole dialogue and says: seitenpruefung $version"
