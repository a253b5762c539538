#!/usr/bin/env bash
# Runs the README's lines for a newcomer, as they stand in its section "On a fresh Debian or Ubuntu",
# on a Debian 12 or 13 made for the purpose (frischesDebian.sh): as an ordinary user with sudo, line by
# line, failing on the first line that fails. The line that starts the program gets the answers 3, 4 and
# 5 and must show the whole dialogue. Then, in the same source folder, the lines of docs/verteilen.md
# that make every package, the web folder alone and the signed apt repository, with its sections' own
# checks of SHA256SUMS.
# The packages of the README's lines are then compared with those in PACKAGES (CI's own build of the
# same commit, on the same release).
#   tests/frischesSystem/anleitung.sh RELEASE [PACKAGES_FOLDER]      as root; RELEASE: bookworm or trixie
#   tests/frischesSystem/anleitung.sh --werkzeuge     names the Debian packages that make the packages' bytes
# Everything it mounts lives in a mount namespace of its own, so no mount outlives it, however it ends.
set -euo pipefail
# What the bytes of a package depend on besides the commit: the compiler, the libraries linked in, and
# the tools that write the packages.
werkzeuge="binutils cmake g++-12 libc6-dev libgcc-12-dev libstdc++-12-dev libarchive13 python3.11 zlib1g gzip esbuild"
if [ "${1:-}" = --werkzeuge ]; then
    echo "$werkzeuge"
    exit 0
fi
quelle=$(cd "$(dirname "$0")/../.." && pwd)
[ $# -ge 1 ] || { echo "usage: tests/frischesSystem/anleitung.sh RELEASE [PACKAGES_FOLDER]"; exit 2; }
release=$1
vergleich=${2:+$(cd "$2" && pwd)}
[ "$(id -u)" -eq 0 ] || { echo "anleitung.sh makes a Debian system with debootstrap: run it as root"; exit 1; }
if [ -z "${ANLEITUNG_EIGENER_NAMENSRAUM:-}" ]; then
    exec unshare --mount --propagation private env ANLEITUNG_EIGENER_NAMENSRAUM=1 "$0" "$@"
fi

tmp=$(mktemp -d /var/tmp/anleitung.XXXXXX)
ziel=$tmp/debian
# shellcheck source=tests/frischesSystem/frischesDebian.sh
source "$(dirname "$0")/frischesDebian.sh"
trap 'frischesDebianWeg "$ziel"; rm -rf "$tmp"' EXIT
chmod 755 "$tmp"

beginn=$SECONDS
frischesDebian "$ziel" "$tmp/debootstrap.log" "$release"

# A newcomer: an ordinary user who may use sudo, as on Ubuntu or a Debian with a desktop.
chroot "$ziel" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends sudo \
    >"$tmp/vorbereitung.log" 2>&1 || { tail -n 30 "$tmp/vorbereitung.log"; exit 1; }
chroot "$ziel" useradd -m -s /bin/bash lernende
echo 'lernende ALL=(ALL) NOPASSWD: ALL' >"$ziel/etc/sudoers.d/lernende"
git clone -q --bare "$quelle" "$ziel/srv/seitenpruefung.git"
chroot "$ziel" chown -R lernende: /srv/seitenpruefung.git
printf '3\n4\n5\n\n' >"$ziel/home/lernende/antworten"
echo "   made in $((SECONDS - beginn)) s"

# The lines of the sh blocks in a section of a file, a line continued by a backslash joined to the next.
zeilenAus() {  # zeilenAus FILE SECTION
    local zeilen
    zeilen=$(awk -v abschnitt="## $2" '
        /^## / { drin = ($0 == abschnitt) }
        drin && /^```/ { block = !block && $0 == "```sh"; next }
        drin && block && teil != "" { sub(/^[ \t]+/, "") }
        drin && block && /\\$/ { sub(/\\$/, ""); teil = teil $0; next }
        drin && block { print teil $0; teil = "" }' "$quelle/$1")
    [ -n "$zeilen" ] || { echo "$1 has no lines in its section \"$2\"" >&2; return 1; }
    echo "$zeilen"
}
zeilen=$(zeilenAus README.md "On a fresh Debian or Ubuntu")
pakete=$(zeilenAus docs/verteilen.md "Every package in one line")
webOrdner=$(zeilenAus docs/verteilen.md "Only the web folder")
paketquelle=$(zeilenAus docs/verteilen.md "A signed apt repository")
# A script of LINES for the user lernende, run in FOLDER, each line checked on its own (a line of
# commands joined by && fails as a whole); the line that starts the program gets the answers, and its
# dialogue is kept.
skript() {  # skript WHERE FOLDER LINES
    local wo=$1 ordner=$2 zeilen=$3 n=0 zeile
    echo 'set -u'
    echo 'export QUELLE=/srv/seitenpruefung.git DEBIAN_FRONTEND=noninteractive'
    echo "cd $ordner"
    while IFS= read -r zeile; do
        n=$((n + 1))
        printf 'printf "\\n$ %%s\\n" %q\n' "$zeile"
        if [[ $zeile =~ build/seitenpruefung$ ]]; then
            printf '%s <"$HOME/antworten" >"$HOME/dialog" || { echo "%s line %d failed with status $?"; exit 1; }\n' \
                "$zeile" "$wo" "$n"
            echo 'cat "$HOME/dialog"; gestartet=ja'
        else
            printf '%s </dev/null || { echo "%s line %d failed with status $?"; exit 1; }\n' "$zeile" "$wo" "$n"
        fi
    done <<<"$zeilen"
}
{
    echo 'gestartet=nein'
    skript README '"$HOME"' "$zeilen"
    echo '[ "$gestartet" = ja ] || { echo "no README line starts build/seitenpruefung"; exit 1; }'
} >"$ziel/home/lernende/anleitung.sh"
skript docs/verteilen.md '"$HOME/seitenpruefung"' "$pakete"$'\n'"$webOrdner"$'\n'"$paketquelle" >"$ziel/home/lernende/verteilen.sh"

echo "== the README's lines, as the user lernende"
lauf=$SECONDS
chroot "$ziel" runuser -l lernende -w CMAKE_BUILD_PARALLEL_LEVEL -c 'bash anleitung.sh' </dev/null
echo "   ran in $((SECONDS - lauf)) s"

if ! cmp -s "$quelle/tests/verhalten/dialog345.txt" "$ziel/home/lernende/dialog"; then
    echo "the program started by the README's line wrote:"
    cat -A "$ziel/home/lernende/dialog"
    exit 1
fi
echo "== the dialogue of 3, 4 and 5 as it should be"

echo "== the lines of docs/verteilen.md: every package, the web folder alone and the signed apt repository, as the user lernende"
lauf=$SECONDS
chroot "$ziel" runuser -l lernende -w CMAKE_BUILD_PARALLEL_LEVEL -c 'bash verteilen.sh' </dev/null >"$tmp/verteilen.log" 2>&1 ||
    { tail -n 40 "$tmp/verteilen.log"; exit 1; }
grep -E '^   (the apt repository|seitenpruefung.gpg:)' "$tmp/verteilen.log"
echo "   sha256sum -c SHA256SUMS: $(grep -c ': OK$' "$tmp/verteilen.log") lines OK in its three runs"
[ -s "$(echo "$ziel"/home/lernende/seitenpruefung/webordner/seitenpruefung-*-web.zip)" ] || { echo "the web folder alone was not made"; exit 1; }
for datei in seitenpruefung.gpg seitenpruefung.sources seitenpruefung.pref seitenpruefung.schluessel.txt dists/stable/InRelease; do
    [ -s "$ziel/home/lernende/seitenpruefung/pakete/$datei" ] || { echo "the repository has no $datei"; exit 1; }
done
# The builds of every preset as this release's CMake and compilers see them: without a warning.
if grep -n -A 6 -E 'CMake Warning|warning:' "$ziel"/home/lernende/seitenpruefung/build-pakete/*.log; then
    echo "the builds of the packages warn (above)"
    exit 1
fi
echo "   ran in $((SECONDS - lauf)) s"

if [ -n "$vergleich" ]; then
    # The same commit with the same Debian packages must give the same bytes. Where the archive has moved
    # on since this machine's toolchain was installed, the two differ for that reason alone: say so.
    stand() { dpkg-query ${1:+--root="$1"} -W $werkzeuge 2>/dev/null; }
    anders=0
    # Every package of the folder, each with its sum: whatever kinds the build makes.
    for paket in "$ziel"/home/lernende/seitenpruefung/build/pakete/*; do
        name=$(basename "$paket")
        if cmp -s "$paket" "$vergleich/$name"; then
            echo "same    $(sha256sum "$paket" | cut -d' ' -f1)  $name"
        else
            echo "DIFFERS $name"
            sha256sum "$paket" "$vergleich/$name" 2>&1 | sed 's/^/    /'
            anders=1
        fi
    done
    if [ "$anders" -ne 0 ]; then
        if [ "$(stand "$ziel")" != "$(stand)" ]; then
            echo "the toolchains differ, so the packages may; here and there:"
            diff <(stand) <(stand "$ziel") | sed 's/^/    /' || true
        else
            echo "the same toolchain made different packages"
            exit 1
        fi
    fi
fi
echo "== the README's lines and the packages' work on a fresh $(debianName "$release") ($((SECONDS - beginn)) s in all)"
