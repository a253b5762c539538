#!/usr/bin/env bash
# Fails unless every package of a build carries the notices of every library that the link took into
# the program. The libraries are read from the link's own map, not from what the build wrote about it:
# each archive of which the link took a member, and each object file, outside the build folder. For
# each, the package must hold the copyright file of the Debian package it comes from, unchanged, and
# BIBLIOTHEKEN.txt (and in a .deb the machine-readable copyright) must name it; a .deb must name the
# C library's source package and version in Built-Using. And every license file that the package's
# texts point at must be there. The notes say how to build it again: with the preset that built it.
# Every file of the folder but the sums is a package of a kind of KINDS (verpackung/paketarten.txt),
# or this fails: a package of a new kind has its notices checked as soon as it is made.
#   lizenzen.sh PACKAGES MAP PRESET KINDS
set -euo pipefail
pakete=$(cd "$1" && pwd)
karte=$2
preset=$3
arten=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# GNU ld's map, and wasm-ld's (a column with the object or archive member of each piece).
bibliotheken=$(sed -n -E -e 's/^LOAD (\/[^ ]+\.o)$/\1/p' -e 's/^(\/[^ (]+\.a)\(.*/\1/p' \
    -e 's/^ +[-0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +(\/[^ (:]+\.[ao])[(:].*/\1/p' "$karte" | sort -u)
[ -n "$bibliotheken" ] || { echo "the map $karte names no library"; exit 1; }
fehler=0
# artVon FILE: the kind whose name FILE has, its placeholders standing for anything; none: nothing.
artVon() {
    local art muster
    while read -r art muster _; do
        case "$art" in '#'* | '') continue ;; esac
        muster=${muster//VERSION/*}
        muster=${muster//DEBIAN/*}
        muster=${muster//SYSTEM/*}
        # shellcheck disable=SC2053  # the name is a pattern
        if [[ $1 == ${muster//ARCH/*} ]]; then
            echo "$art"
            return
        fi
    done <"$arten"
}
seiten=()
for paket in "$pakete"/*; do
    [ "${paket%.sha256}" = "$paket" ] || continue
    art=$(artVon "$(basename "$paket")")
    case "$art" in
    seite) seiten+=("$paket"); continue ;;
    # The web folder is the page as index.html, with the page's notices as a page of their own.
    web)
        mkdir -p "$tmp/web" && (cd "$tmp/web" && cmake -E tar xf "$paket")
        seiten+=("$tmp/web/seitenpruefung/lizenzen.html")
        continue ;;
    "") echo "$(basename "$paket") is of no kind of $arten: its notices are checked for none"; fehler=1; continue ;;
    esac
    inhalt="$tmp/inhalt/$(basename "$paket")"
    mkdir -p "$inhalt"
    case "$art" in
    deb) dpkg-deb -x "$paket" "$inhalt" ;;
    msi)
        command -v msiextract >/dev/null || { echo "skipped: msiextract is not installed (Debian package msitools)"; exit 0; }
        (cd "$inhalt" && msiextract "$paket" >/dev/null) ;;
    *) (cd "$inhalt" && cmake -E tar xf "$paket") ;;
    esac
    notiz=$(find "$inhalt" -name BIBLIOTHEKEN.txt)
    [ -n "$notiz" ] || { echo "$(basename "$paket") holds no BIBLIOTHEKEN.txt"; fehler=1; continue; }
    ordner=$(dirname "$notiz")
    if ! grep -q -F -- "cmake --preset $preset && cmake --build --preset $preset" "$notiz"; then
        echo "$(basename "$paket"): BIBLIOTHEKEN.txt does not say to build with the preset $preset"
        fehler=1
    fi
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
        if [ "${paket%.deb}" != "$paket" ]; then
            if ! grep -q -F -w -- "$name" "$ordner/copyright"; then
                echo "$(basename "$paket"): the copyright file does not name $name"
                fehler=1
            fi
            # The C library's sources, by the source package and version that Debian gives them.
            quellpaket=$(dpkg-query -W -f='${source:Package} (= ${source:Version})' "$quelle")
            if [[ $quellpaket =~ ^(glibc|cross-toolchain-base)\  ]] &&
                ! dpkg-deb -f "$paket" Built-Using | tr ',' '\n' | sed 's/^ *//' | grep -q -x -F -- "$quellpaket"; then
                echo "$(basename "$paket"): $name is inside the program, but Built-Using does not say $quellpaket"
                fehler=1
            fi
        fi
    done
    # Every license file that the notes, the manual page and the copyright point at is in the package:
    # lizenzen/NAME beside BIBLIOTHEKEN.txt; in a .deb the paths under /usr/share/doc/seitenpruefung and
    # Debian's own texts in /usr/share/common-licenses; in an archive share/doc/seitenpruefung/NAME.
    texte=$(find "$inhalt" \( -name 'LIESMICH.txt' -o -name 'BIBLIOTHEKEN.txt' -o -name copyright \) -print0 |
        xargs -0 cat)
    seite=$(find "$inhalt" -name 'seitenpruefung.1*')
    if [ -n "$seite" ]; then texte+=$(zcat -f "$seite"); fi
    for verweis in $(grep -o -E 'lizenzen[/\\][A-Za-z0-9._+-]*[A-Za-z0-9_+-]' <<<"$texte" | tr '\\' / | sort -u); do
        [ -f "$ordner/$verweis" ] || { echo "$(basename "$paket"): $verweis is named, but not in the package"; fehler=1; }
    done
    if [ "${paket%.deb}" != "$paket" ]; then
        verweise=$({ grep -o -E '/usr/share/(doc/seitenpruefung|common-licenses)/[A-Za-z0-9._+-]*[A-Za-z0-9_+-]' <<<"$texte" ||
            true; } | sort -u)
        for verweis in $verweise; do
            case "$verweis" in
            /usr/share/common-licenses/*) [ -f "$verweis" ] ;;
            *) [ -e "$inhalt$verweis" ] ;;
            esac || { echo "$(basename "$paket"): $verweis is named, but not there"; fehler=1; }
        done
    else
        # (The zip's notes name no such path.)
        verweise=$({ grep -o -E '(^|[^/r])share/doc/seitenpruefung/[A-Za-z0-9._+-]*[A-Za-z0-9_+-]' <<<"$texte" ||
            true; } | sed -E 's,^[^s]?,,' | sort -u)
        for verweis in $verweise; do
            [ -n "$(find "$inhalt" -path "*/$verweis")" ] || { echo "$(basename "$paket"): $verweis is named, but not in it"; fehler=1; }
        done
    fi
    echo "$(basename "$paket"): the notices of" $(basename -a $bibliotheken)
done
# The page, and the web folder's page of the notices, carry them in themselves: the program's license, BIBLIOTHEKEN.txt
# naming every library, and each library's copyright file, as the page's text shows them.
for seite in ${seiten[@]+"${seiten[@]}"}; do
    dateien=("$(dirname "$0")/../../LICENSE")
    for datei in $bibliotheken; do
        quelle=$(dpkg-query -S "$(realpath "$datei")" 2>/dev/null || dpkg-query -S "$datei")
        dateien+=("/usr/share/doc/${quelle%%:*}/copyright")
    done
    python3 - "$seite" "${dateien[@]}" $(basename -a $bibliotheken) <<'PRUEFUNG' || fehler=1
import html, pathlib, re, sys
seite = pathlib.Path(sys.argv[1]).read_text()
fehlt = [a for a in sys.argv[2:] if "/" in a and html.escape(pathlib.Path(a).read_text()) not in seite]
fehlt += [a for a in sys.argv[2:] if "/" not in a and html.escape(a) not in seite]
# Each file that the page's notes name is a section of the page, under its name; the German notes are
# marked German, every other notice English.
abschnitte = re.findall(r'<h2>(.*?)</h2>\n<pre lang="(\w+)">(.*?)</pre>', seite, re.S)
namen = {n for kopf, _, _ in abschnitte for n in html.unescape(kopf).split(", ")}
for kopf, sprache, text in abschnitte:
    if sprache != ("de" if kopf == "BIBLIOTHEKEN.txt" else "en"):
        fehlt.append(f"{kopf} marked as {sprache}")
    if kopf in ("BIBLIOTHEKEN.txt", "LIBRARIES.txt"):
        fehlt += [f"{n} as {kopf} names it" for n in re.findall(r"[\w.+-]+\.(?:copyright|txt)\b", html.unescape(text)) if n not in namen]
if not {"BIBLIOTHEKEN.txt", "LIBRARIES.txt"} <= namen:
    fehlt.append("the notes in German and English")
for a in fehlt:
    print(f"{pathlib.Path(sys.argv[1]).name}: does not show {a}")
sys.exit(1 if fehlt else 0)
PRUEFUNG
    echo "${seite#"$tmp/"}: the notices of" $(basename -a $bibliotheken)
done
exit "$fehler"
