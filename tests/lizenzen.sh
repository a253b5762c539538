#!/usr/bin/env bash
# Fails unless every package of a build carries the notices of every library that the link took into
# the program. The libraries are read from the link's own map, not from what the build wrote about it:
# each archive of which the link took a member, and each object file, outside the build folder. For
# each, the package must hold the copyright file of the Debian package it comes from, unchanged, and
# BIBLIOTHEKEN.txt (and in a .deb the machine-readable copyright) must name it.
#   lizenzen.sh PACKAGES MAP
set -euo pipefail
pakete=$(cd "$1" && pwd)
karte=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

bibliotheken=$(sed -n -E -e 's/^LOAD (\/[^ ]+\.o)$/\1/p' -e 's/^(\/[^ (]+\.a)\(.*/\1/p' "$karte" | sort -u)
[ -n "$bibliotheken" ] || { echo "the map $karte names no library"; exit 1; }
fehler=0
for paket in "$pakete"/seitenpruefung*.{tar.gz,zip,deb}; do
    [ -f "$paket" ] || continue
    inhalt="$tmp/inhalt/$(basename "$paket")"
    mkdir -p "$inhalt"
    case "$paket" in
    *.deb) dpkg-deb -x "$paket" "$inhalt" ;;
    *) (cd "$inhalt" && cmake -E tar xf "$paket") ;;
    esac
    notiz=$(find "$inhalt" -name BIBLIOTHEKEN.txt)
    [ -n "$notiz" ] || { echo "$(basename "$paket") holds no BIBLIOTHEKEN.txt"; fehler=1; continue; }
    ordner=$(dirname "$notiz")
    for datei in $bibliotheken; do
        name=$(basename "$datei")
        quelle=$(dpkg-query -S "$(realpath "$datei")" 2>/dev/null || dpkg-query -S "$datei")
        quelle=${quelle%%:*}
        if ! cmp -s "/usr/share/doc/$quelle/copyright" "$ordner/lizenzen/$quelle.copyright"; then
            echo "$(basename "$paket"): $name is inside the program, but not the copyright of $quelle"
            fehler=1
        fi
        if ! grep -q -F -w -- "$name" "$notiz"; then
            echo "$(basename "$paket"): BIBLIOTHEKEN.txt does not name $name"
            fehler=1
        fi
        if [ "${paket%.deb}" != "$paket" ] && ! sed -n 's/^Files: //p' "$ordner/copyright" | tr ' ' '\n' | grep -q -x -F -- "$name"; then
            echo "$(basename "$paket"): the copyright file has no Files paragraph for $name"
            fehler=1
        fi
    done
    echo "$(basename "$paket"): the notices of" $(basename -a $bibliotheken)
done
exit "$fehler"
