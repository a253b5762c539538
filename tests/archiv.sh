#!/usr/bin/env bash
# Packs the Linux archive of a build, unpacks it into an empty folder and runs the program from there
# with an empty environment, as someone who only downloaded the archive would. A program for another
# processor runs under the emulator given after the build folder.
#   archiv.sh BUILD_DIR [EMULATOR...]
set -euo pipefail
bau=$(cd "$1" && pwd)
shift
emulator=("$@")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cpack --config "$bau/CPackConfig.cmake" -G TGZ -B "$tmp/paket" >/dev/null
archive=("$tmp"/paket/*.tar.gz)
mkdir "$tmp/entpackt"
tar -xzf "${archive[0]}" -C "$tmp/entpackt"
cd "$tmp/entpackt"/*/
echo "unpacked $(basename "${archive[0]}"):" $(find . -type f | sort)
[ -f share/man/man1/seitenpruefung.1 ] || { echo "the archive holds no manual page"; exit 1; }

printf '%s' 'Laenge der ersten Seite: Laenge der zweiten Seite: Laenge der dritten Seite: ist rechtwinklig

Damit sich dieses Fenster nicht sofort schliesst
muss anders als bei Ihrem Java-Programm die 
<Return>-Taste zum Beenden und Schliessen des Fensters
gedrueckt werden.
' >"$tmp/erwartet"
printf '3\n4\n5\n\n' | env -i ${emulator[@]+"${emulator[@]}"} bin/seitenpruefung >"$tmp/ausgabe"
if ! cmp "$tmp/erwartet" "$tmp/ausgabe"; then
    echo "the unpacked program wrote:"
    cat -A "$tmp/ausgabe"
    exit 1
fi
echo "the unpacked program ran the whole dialogue"
