#!/usr/bin/env bash
# Each .deb of a build as a user meets it (lintian.sh reads it as Debian does): it installs into an
# empty system folder (dpkg --root), its program is the archive's, byte for byte, and runs from /usr/bin
# there (under the emulator given, for another processor), man finds its page, and removing the package
# leaves no file.
#   debian.sh PACKAGES DIALOG345 [EMULATOR...]     DIALOG345: what a 3-4-5 run writes
set -euo pipefail
command -v man >/dev/null || { echo "skipped: man is not installed (Debian package man-db)"; exit 0; }
pakete=$(cd "$1" && pwd)
erwartet=$(realpath "$2")
shift 2
emulator=("$@")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# man, run as root, reads the page as its own user.
chmod 755 "$tmp"

# The program of the archive, the same bytes as in every .deb.
archiv=("$pakete"/seitenpruefung-*-Linux-*.tar.gz)
mkdir "$tmp/archiv"
tar -xzf "${archiv[0]}" -C "$tmp/archiv"
programm=$(find "$tmp/archiv" -path '*/bin/seitenpruefung')
# dpkg looks for ldconfig and start-stop-daemon, which an ordinary user's PATH may lack.
dpkg=(env PATH="$PATH:/usr/local/sbin:/usr/sbin:/sbin" dpkg --force-not-root --force-script-chrootless
      --force-architecture --log=/dev/null)

for deb in "$pakete"/seitenpruefung_*.deb; do
    echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Architecture), Depends: '$(dpkg-deb -f "$deb" Depends)'"
    [ -z "$(dpkg-deb -f "$deb" Depends)" ] || { echo "the package depends on others"; exit 1; }

    # The folder is a system of the package's own architecture, whatever the machine's.
    wurzel="$tmp/wurzel"
    rm -rf "$wurzel"
    mkdir -p "$wurzel/var/lib/dpkg/info" "$wurzel/var/lib/dpkg/updates"
    touch "$wurzel/var/lib/dpkg/status"
    "${dpkg[@]}" --root="$wurzel" --install "$deb" >/dev/null
    for datei in usr/bin/seitenpruefung usr/share/man/man1/seitenpruefung.1.gz usr/share/doc/seitenpruefung/copyright \
                 usr/share/doc/seitenpruefung/changelog.Debian.gz; do
        [ -f "$wurzel/$datei" ] || { echo "the package installs no /$datei"; exit 1; }
    done
    cmp "$programm" "$wurzel/usr/bin/seitenpruefung" || { echo "the program differs from the archive's"; exit 1; }
    echo "/usr/bin/seitenpruefung is the program of $(basename "${archiv[0]}"), byte for byte"

    printf '3\n4\n5\n\n' | env -i ${emulator[@]+"${emulator[@]}"} "$wurzel/usr/bin/seitenpruefung" >"$tmp/ausgabe"
    cmp -s "$erwartet" "$tmp/ausgabe" || { echo "the installed program wrote:"; cat -A "$tmp/ausgabe"; exit 1; }
    echo "/usr/bin/seitenpruefung ran the whole dialogue"

    seite=$(man --manpath="$wurzel/usr/share/man" -w seitenpruefung)
    [ "$seite" = "$wurzel/usr/share/man/man1/seitenpruefung.1.gz" ] || { echo "man found: $seite"; exit 1; }
    text=$(man --manpath="$wurzel/usr/share/man" seitenpruefung 2>/dev/null | tr -s ' ')
    grep -q 'seitenpruefung - sagt, ob drei' <<<"$text" || { echo "man does not show the page"; exit 1; }
    echo "man seitenpruefung shows $seite"
    # One version in the package's name and control file, the program's answer and the page's header.
    version=$(dpkg-deb -f "$deb" Version)
    kopf=$(gzip -dc "$wurzel/usr/share/man/man1/seitenpruefung.1.gz" | grep -m 1 '^\.TH ')
    antwort=$(env -i ${emulator[@]+"${emulator[@]}"} "$wurzel/usr/bin/seitenpruefung" --version)
    if [ "$(basename "$deb")" != "seitenpruefung_${version}_$(dpkg-deb -f "$deb" Architecture).deb" ] ||
        [ "$antwort" != "seitenpruefung ${version%-*}" ] || [[ $kopf != *" \"seitenpruefung ${version%-*}\" "* ]]; then
        echo "not one version: the package $version, --version '$antwort', the manual page '$kopf'"; exit 1
    fi
    echo "the package, --version and the manual page name version ${version%-*}"

    "${dpkg[@]}" --root="$wurzel" --purge seitenpruefung >/dev/null
    rest=$(cd "$wurzel" && find . -path ./var/lib/dpkg -prune -o \( -type f -o -type l \) -print)
    [ -z "$rest" ] || { echo "removing the package left:"; echo "$rest"; exit 1; }
    echo "removed without a trace"
done
