#!/usr/bin/env bash
# The signed apt repository, as a school's administrator adds it, on a Debian 12 and a Debian 13 made
# for the purpose (frischesDebian.sh), one after the other. The repositories are made here once by
# verpackung/alle-pakete.sh and paketquelle.sh from clones of this checkout, signed with keys made for
# the test as docs/linux-schule.md makes them, and served over the loopback:
#   v1        this version, for amd64, arm64, armhf and armel, at its APT_ADRESSE; the school's key
#             was extended before it signed
#   boese     the next version, amd64 only, and beside it a base-files of version 99 that the school's
#             key signed too, as whoever holds the key could
#   abhaengig the version after the next, depending on schul-extra, a new package beside it in the same
#             repository; both signed by the school's key, both with a postinst that writes as root
#   fremd     this version, signed by another key than the one the system trusts
#   index     this version, its amd64 index changed after signing
#   release   as index, and the index's sums in Release and InRelease changed to match it
#   halb      this version, with the next version's Release, InRelease and Release.gpg uploaded first
#   abgelaufen this version, signed before its key expired by a key that has expired since
#   verlaengert this version, signed by that key once extended, where a computer still has the old one
#   mitVerlaengertem the same, where a computer has the extended key's new file
#   bald      this version, signed by a key that expires within 90 days
#   nichtda   an address where no repository is
#   vorlage   the address that a .sources file names where none was given
#   wechsel   this version signed by the school's next key, which the computers have beside the old one
#             from a build that named it (APT_SCHLUESSEL_NAECHSTER)
# The lines of docs/linux-schule.md compare the key with the sheet, put the repository's own .sources
# file, pin and key in their places and install the program: apt-get update says nothing but that it
# fetched; the installed program passes the dialogue's cases (DIALOGTEST). With boese, apt-get upgrade
# would take the next version and nothing else, and unattended-upgrades, set up as the notes say, takes
# it; from abhaengig, neither apt-get upgrade nor unattended-upgrades installs anything. The version
# raised in project() alone stops the build with the line that says what to write; with the changelog's
# entry, the .deb, --version and the manual page name it. The notes' lines that remove it leave none
# of its files. The faulty repositories are refused with the words of the notes' table for each release
# and each state of a computer (one that fetched the source's lists before, and one that never did), and
# the exit status it gives, and install nothing; the notes' check for a monitor fails on each of them,
# warns of a key that expires within 90 days or that is not the repository's, and passes the repository
# as it should be. An older Release at the same address leaves apt on its lists. The foreign architectures are checked with apt's
# simulation and a download: this machine runs no foreign system in a chroot (no binfmt_misc for
# qemu-user), so apt resolves them, fetches them and checks their sums.
#   tests/frischesSystem/paketquelle.sh DIALOGTEST [RELEASE...]      as root; RELEASE: bookworm, trixie (both
#                                                                   where none is named)
set -euo pipefail
quelle=$(cd "$(dirname "$0")/../.." && pwd)
[ $# -ge 1 ] || { echo "usage: tests/frischesSystem/paketquelle.sh DIALOGTEST [RELEASE...]"; exit 2; }
dialog=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift
if [ $# -gt 0 ]; then releases=("$@"); else releases=(bookworm trixie); fi
[ "$(id -u)" -eq 0 ] || { echo "paketquelle.sh makes Debian systems with debootstrap: run it as root"; exit 1; }
if [ -z "${PAKETQUELLE_EIGENER_NAMENSRAUM:-}" ]; then
    exec unshare --mount --propagation private env PAKETQUELLE_EIGENER_NAMENSRAUM=1 "$0" "$dialog" "${releases[@]}"
fi

tmp=$(mktemp -d /var/tmp/paketquelle.XXXXXX)
ziel=$tmp/debian
web=$tmp/web
server=
# shellcheck source=tests/frischesSystem/frischesDebian.sh
source "$(dirname "$0")/frischesDebian.sh"
trap '[ -z "$server" ] || kill "$server"; frischesDebianWeg "$ziel"; rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
mkdir "$web"
fehler=0
nein() { echo "FAILED $*"; fehler=1; }
beginn=$SECONDS

python3 -u -m http.server --bind 127.0.0.1 --directory "$web" 0 >"$tmp/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do
    port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$tmp/server.log")
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { echo "the web server did not start:"; cat "$tmp/server.log"; exit 1; }
adresse=http://127.0.0.1:$port

# The school's key, its next one and another one, each made as the notes make it; the school's key
# extended, as the notes say to before it expires.
for name in schule naechster fremd; do
    "$quelle/verpackung/paketquelle.sh" --schluessel "$tmp/$name.asc" "$name <it@$name.example>" >/dev/null
done
sleep 1
"$quelle/verpackung/paketquelle.sh" --verlaengern "$tmp/schule.asc" >/dev/null

# The packages of this version and of the next, each from a clone, with the commit's time. The next
# version's commit is younger, as a release's is.
alt=$(sed -n 's/^project(seitenpruefung VERSION \([0-9.]*\) .*/\1/p' "$quelle/CMakeLists.txt")
neu=${alt%.*}.$((${alt##*.} + 1))
pakete() {  # pakete NAME PRESET...: web/NAME from the clone tmp/NAME
    local name=$1
    shift
    (cd "$tmp/$name" && env -u SOURCE_DATE_EPOCH APT_SCHLUESSEL="$tmp/schule.asc" APT_ADRESSE="$adresse/$name/" \
        verpackung/alle-pakete.sh "$web/$name" "$@") >"$tmp/$name.log" 2>&1 ||
        { echo "the packages of $name failed:"; tail -n 30 "$tmp/$name.log"; exit 1; }
}
git clone -q "$quelle" "$tmp/v1"
git clone -q "$quelle" "$tmp/v2"
(
    cd "$tmp/v2"
    sed -i "s/^project(seitenpruefung VERSION $alt /project(seitenpruefung VERSION $neu /" CMakeLists.txt
    # The version raised in project() alone: the build stops and says what to write.
    if verpackung/alle-pakete.sh "$tmp/ohneEintrag" default >"$tmp/ohneEintrag.log" 2>&1 || [ -e "$tmp/ohneEintrag/seitenpruefung_$alt-1_amd64.deb" ] ||
        ! grep -q "^verpackung/changelog: its top entry is not of version $neu: write above it an entry \"seitenpruefung ($neu-1) unstable; urgency=medium\"" "$tmp/ohneEintrag.log"; then
        echo "FAILED the version raised in project() alone:"; tail -n 20 "$tmp/ohneEintrag.log"; exit 1
    fi
    echo "ok      the version raised in project() alone stops the build: $(grep -m 1 '^verpackung/changelog' "$tmp/ohneEintrag.log" | cut -c 1-110)..."
    betreuer=$(grep -m 1 '^ -- ' verpackung/changelog | sed 's/^ -- \(.*>\).*/\1/')
    { printf 'seitenpruefung (%s-1) unstable; urgency=medium\n\n  * The next version.\n\n -- %s  %s\n\n' \
        "$neu" "$betreuer" "$(LC_ALL=C date -R)"
      cat verpackung/changelog; } >changelog.neu
    mv changelog.neu verpackung/changelog
    sleep 1
    git -c user.name=test -c user.email=test@example.invalid commit -q -a -m "Version $neu"
)
echo "== the packages of $alt (default, arm64, arm32) and of $neu (default), signed"
pakete v1 default arm64 arm32 &
erster=$!
pakete v2 default
wait "$erster"
for fall in fremd index release wechsel keinSchluessel; do
    cp -a "$web/v1" "$web/$fall"
done
"$quelle/verpackung/paketquelle.sh" "$web/fremd" "$tmp/fremd.asc" >/dev/null
amd64=dists/stable/main/binary-amd64
for fall in index release; do
    sed -i 's/^Priority: optional$/Priority: required/' "$web/$fall/$amd64/Packages"
    gzip -9n <"$web/$fall/$amd64/Packages" >"$web/$fall/$amd64/Packages.gz"
done
for datei in Packages Packages.gz; do
    summe=$(sha256sum <"$web/v1/$amd64/$datei" | cut -d' ' -f1)
    neueSumme=$(sha256sum <"$web/release/$amd64/$datei" | cut -d' ' -f1)
    sed -i "s/$summe/$neueSumme/" "$web/release/dists/stable/InRelease" "$web/release/dists/stable/Release"
done
# The planned change of keys: a build that names the next key gives the keyring of both; the next
# build is signed by the next key alone.
cp -a "$web/v1" "$tmp/beide"
"$quelle/verpackung/paketquelle.sh" "$tmp/beide" "$tmp/schule.asc" "$tmp/naechster.asc" >/dev/null
"$quelle/verpackung/paketquelle.sh" "$web/wechsel" "$tmp/naechster.asc" >/dev/null
# base-files of a version above every Debian's, signed into the next version's repository with the
# school's key. (paketquelle.sh takes every seitenpruefung_*.deb of the folder into its pool, whatever
# package it holds.)
cp -a "$web/v2" "$web/boese"
mkdir -p "$tmp/base-files/DEBIAN" "$tmp/base-files/etc"
printf 'Package: base-files\nVersion: 99\nArchitecture: amd64\nMaintainer: test <test@example.invalid>\nDescription: not Debian%s\n' \
    "'s base-files" >"$tmp/base-files/DEBIAN/control"
echo "base-files 99 came from the school's repository" >"$tmp/base-files/etc/base-files-99"
dpkg-deb --root-owner-group -b "$tmp/base-files" "$web/boese/seitenpruefung_zz-base-files_99_amd64.deb" >/dev/null
rm -rf "$web/boese/dists"
"$quelle/verpackung/paketquelle.sh" "$web/boese" "$tmp/schule.asc" >/dev/null
# The version after the next, as whoever holds the key could make it: it depends on schul-extra, a package
# that no Debian has, beside it in the same repository; each writes a file as root when installed.
drei=${neu%.*}.$((${neu##*.} + 1))
mkdir "$web/abhaengig"
dpkg-deb -R "$web/v2/seitenpruefung_$neu-1_amd64.deb" "$tmp/abhaengig"
sed -i "s/^Version: .*/Version: $drei-1/; /^Architecture: /a Depends: schul-extra" "$tmp/abhaengig/DEBIAN/control"
mkdir -p "$tmp/schul-extra/DEBIAN"
printf 'Package: schul-extra\nVersion: 1\nArchitecture: amd64\nMaintainer: test <test@example.invalid>\nDescription: not Debian%s\n' \
    "'s" >"$tmp/schul-extra/DEBIAN/control"
for paket in abhaengig schul-extra; do
    printf '#!/bin/sh\necho "%s ran as $(id -un)" >/etc/%s-lief\n' "$paket" "$paket" >"$tmp/$paket/DEBIAN/postinst"
    chmod 755 "$tmp/$paket/DEBIAN/postinst"
done
dpkg-deb --root-owner-group -b "$tmp/abhaengig" "$web/abhaengig/seitenpruefung_$drei-1_amd64.deb" >/dev/null
dpkg-deb --root-owner-group -b "$tmp/schul-extra" "$web/abhaengig/seitenpruefung_zz-schul-extra_1_amd64.deb" >/dev/null
"$quelle/verpackung/paketquelle.sh" "$web/abhaengig" "$tmp/schule.asc" >/dev/null
# An upload that began with dists/stable/: the next version's Release beside this version's indexes.
cp -a "$web/v1" "$web/halb"
cp "$web/v2"/dists/stable/{InRelease,Release,Release.gpg} "$web/halb/dists/stable/"
echo "   made in $((SECONDS - beginn)) s"

echo "== what the packing script refuses and keeps"
# A repository older than the one in the folder would be ignored by apt: the script says so.
cp -a "$web/v2" "$tmp/juenger"
if SOURCE_DATE_EPOCH=$(git -C "$tmp/v1" log -1 --format=%ct) \
    "$quelle/verpackung/paketquelle.sh" "$tmp/juenger" "$tmp/schule.asc" >"$tmp/juenger.log" 2>&1; then
    nein "paketquelle.sh made a repository older than the one in its folder"
elif grep -q 'apt would keep the older lists' "$tmp/juenger.log"; then
    echo "ok      a repository older than the one in the folder: $(cut -c 1-100 "$tmp/juenger.log")..."
else nein "paketquelle.sh, older than the folder's:"; cat "$tmp/juenger.log"; fi
# An earlier time than the changelog's top entry gives that entry's time.
rm -rf "$tmp/juenger/dists"
SOURCE_DATE_EPOCH=1 "$quelle/verpackung/paketquelle.sh" "$tmp/juenger" "$tmp/schule.asc" >/dev/null
eintrag=$(date -d "$(sed -n 's/^ -- .*>  //p' "$quelle/verpackung/changelog" | head -n 1)" +%s)
datum=$(date -d "$(sed -n 's/^Date: //p' "$tmp/juenger/dists/stable/Release")" +%s)
if [ "$datum" -eq "$eintrag" ]; then echo "ok      SOURCE_DATE_EPOCH=1 gives the date of the changelog's top entry"
else nein "SOURCE_DATE_EPOCH=1 gave the Release the date $datum, the changelog's entry is $eintrag"; fi
if grep -qx "URIs: $adresse/v1/" "$web/v1/seitenpruefung.sources" &&
    grep -qx 'URIs: https://schule.example/seitenpruefung/' "$tmp/juenger/seitenpruefung.sources"; then
    echo "ok      seitenpruefung.sources names APT_ADRESSE, and without it the placeholder"
else nein "seitenpruefung.sources:"; grep URIs "$web/v1/seitenpruefung.sources" "$tmp/juenger/seitenpruefung.sources"; fi
# A key that has expired signs nothing; one that expires within 90 days is named. Both are made at a
# time long past, as gpg's clock is told.
alterSchluessel() {  # alterSchluessel FILE DAYS_AGO VALIDITY
    local ring=$tmp/ring-$2
    mkdir -m 700 "$ring"
    gpg --homedir "$ring" --batch --quiet --pinentry-mode loopback --passphrase '' \
        --faked-system-time "$(date -u -d "$2 days ago" +%Y%m%dT%H%M%S)" --quick-gen-key "alt <it@alt.example>" ed25519 sign "$3" 2>/dev/null
    gpg --homedir "$ring" --batch --quiet --armor --export-secret-keys >"$1"
    gpgconf --homedir "$ring" --kill gpg-agent 2>/dev/null || true
}
alterSchluessel "$tmp/abgelaufen.asc" 10 5d
alterSchluessel "$tmp/bald.asc" 1065 3y
for fall in abgelaufen bald; do
    rm -rf "$tmp/juenger/dists"
    status=0
    "$quelle/verpackung/paketquelle.sh" "$tmp/juenger" "$tmp/$fall.asc" >"$tmp/$fall.log" 2>&1 || status=$?
    case "$fall $status" in
    "abgelaufen 1") grep -q 'expired on' "$tmp/$fall.log" && echo "ok      an expired key: $(cut -c 1-90 "$tmp/$fall.log")..." ;;
    "bald 0") grep -q 'expires on .*extend it before' "$tmp/$fall.log" && echo "ok      a key that expires soon:$(grep -m 1 'expires on' "$tmp/$fall.log")" ;;
    *) false ;;
    esac || { nein "paketquelle.sh with the key $fall (status $status):"; cat "$tmp/$fall.log"; }
done
# A key made inside a git checkout would be taken along or deleted by git.
if "$quelle/verpackung/paketquelle.sh" --schluessel "$tmp/v1/schluessel.asc" 'Schule <it@schule.example>' >"$tmp/git.log" 2>&1 ||
    [ -e "$tmp/v1/schluessel.asc" ]; then nein "paketquelle.sh made a key inside a git checkout"; cat "$tmp/git.log"
else echo "ok      no key inside a git checkout: $(cut -c 1-90 "$tmp/git.log")..."; fi
# Outside a git checkout (the scripts copied away from it), the time must be given.
cp -a "$quelle/verpackung" "$tmp/ohneGit"
rm -rf "$tmp/juenger/dists"
if env -u SOURCE_DATE_EPOCH "$tmp/ohneGit/paketquelle.sh" "$tmp/juenger" "$tmp/schule.asc" >"$tmp/ohneGit.log" 2>&1 ||
    ! grep -q 'SOURCE_DATE_EPOCH must give' "$tmp/ohneGit.log" ||
    ! SOURCE_DATE_EPOCH=$eintrag "$tmp/ohneGit/paketquelle.sh" "$tmp/juenger" "$tmp/schule.asc" >/dev/null 2>&1; then
    nein "paketquelle.sh outside a git checkout:"; cat "$tmp/ohneGit.log"
else echo "ok      outside a git checkout: $(cat "$tmp/ohneGit.log"), and with it, it makes the repository"; fi
# Repositories of the keys made at a past time. abgelaufen: this version as the packing script made it
# two days before its key expired, signed then (the script signs with an expired key no more);
# verlaengert: the same key, extended, signs it; bald: a key that expires within 90 days.
ring=$tmp/ring-10
gpg --homedir "$ring" --batch --export --export-options export-minimal >"$tmp/abgelaufen.gpg"
ablauf=$(gpg --homedir "$ring" --batch --with-colons --list-keys 2>/dev/null | awk -F: '$1 == "pub" { print $7; exit }')
cp -a "$web/v1" "$web/abgelaufen"
liste=$web/abgelaufen/dists/stable
sed -i -e "s/^Schluessel-SHA256: .*/Schluessel-SHA256: $(sha256sum <"$tmp/abgelaufen.gpg" | cut -d' ' -f1)/" \
    -e "s/^Schluessel-Gueltig-Bis: .*/Schluessel-Gueltig-Bis: $(date -u -d "@$ablauf" +%Y-%m-%d)/" "$liste/Release"
rm "$liste/InRelease" "$liste/Release.gpg"
for art in "--clearsign --output $liste/InRelease" "--armor --detach-sign --output $liste/Release.gpg"; do
    # shellcheck disable=SC2086  # the option and its file, two words
    gpg --homedir "$ring" --batch --quiet --pinentry-mode loopback --passphrase '' --digest-algo SHA512 \
        --faked-system-time "$(date -u -d "@$((ablauf - 2 * 86400))" +%Y%m%dT%H%M%S)!" $art "$liste/Release" 2>/dev/null
done
gpgconf --homedir "$ring" --kill gpg-agent 2>/dev/null || true
cp "$tmp/abgelaufen.asc" "$tmp/verlaengert.asc"
"$quelle/verpackung/paketquelle.sh" --verlaengern "$tmp/verlaengert.asc" >/dev/null
for fall in verlaengert bald; do
    cp -a "$web/v1" "$web/$fall"
    "$quelle/verpackung/paketquelle.sh" "$web/$fall" "$tmp/$fall.asc" >/dev/null
done
# The same repository for a computer that has the extended key's new file (mitVerlaengertem).
cp -a "$web/verlaengert" "$web/mitVerlaengertem"

# The sheet's sum is the keyring's, the fingerprint the key's.
blatt=$web/v1/seitenpruefung.schluessel.txt
summe=$(sed -n "s/^echo '\([0-9a-f]\{64\}\)  seitenpruefung.gpg' | sha256sum -c$/\1/p" "$blatt")
fingerabdruck=$(gpg --batch --show-keys --with-colons "$tmp/schule.asc" 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }')
if [ "$summe" = "$(sha256sum <"$web/v1/seitenpruefung.gpg" | cut -d' ' -f1)" ] &&
    [ "$(sed -n 's/^Fingerabdruck: //p' "$blatt" | tr -d ' ')" = "$fingerabdruck" ]; then
    echo "ok      the sheet names the key's fingerprint and the keyring's sum"
else nein "the sheet:"; cat "$blatt"; fi

# The notes' lines that are run on a computer: those of its section "Auf jedem Computer" (the sum of the
# sheet in place of SUMME), and the one for unattended-upgrades.
# The notes' lines that are run on a computer: those of its sections "Auf jedem Computer" (the sum of
# the sheet in place of SUMME), "Überwachen" and "Entfernen", and the one for unattended-upgrades.
abschnitt() {  # abschnitt HEADING: the first block of sh lines in the notes' section of that heading
    awk -v kopf="## $1" '/^## / { drin = ($0 == kopf) }
        drin && /^```/ { if (block) exit; block = ($0 == "```sh"); next }
        drin && block' "$quelle/docs/linux-schule.md"
}
zeilen=$(abschnitt "Auf jedem Computer")
grep -q 'apt install seitenpruefung' <<<"$zeilen" || { echo "docs/linux-schule.md has no lines that install it"; exit 1; }
grep -q "echo 'SUMME  seitenpruefung.gpg' | sha256sum -c" <<<"$zeilen" ||
    { echo "docs/linux-schule.md's lines compare no sum with the sheet"; exit 1; }
ueberwachen=$(abschnitt "Überwachen")
grep -q -- '--error-on=any' <<<"$ueberwachen" || { echo "docs/linux-schule.md has no check for a monitor"; exit 1; }
entfernen=$(abschnitt "Entfernen")
grep -q 'apt purge' <<<"$entfernen" || { echo "docs/linux-schule.md has no lines that remove it"; exit 1; }
unbeaufsichtigt=$(grep -m 1 '^Unattended-Upgrade::Origins-Pattern' "$quelle/docs/linux-schule.md") ||
    { echo "docs/linux-schule.md names no line for unattended-upgrades"; exit 1; }

# (Its output is read whole, not through grep -q: under pipefail, a writer that grep has stopped reading
# fails with SIGPIPE.)
im() { chroot "$ziel" env DEBIAN_FRONTEND=noninteractive LC_ALL=C "$@"; }
# The source of the repository NAME, where the administrator put it.
quelleSetzen() {
    sed "s|^URIs: .*|URIs: $adresse/$1/|" "$web/v1/seitenpruefung.sources" \
        >"$ziel/etc/apt/sources.list.d/seitenpruefung.sources"
    rm -f "$ziel"/var/lib/apt/lists/127.0.0.1*
}
# shellcheck disable=SC2016  # dpkg-query's fields
installiert() { im dpkg-query -W -f '${db:Status-Status} ${Version}' "${1:-seitenpruefung}" 2>/dev/null || true; }
# Unknown to dpkg, or known only as not installed (seitenpruefung, or the package named).
weg() { case "$(installiert "${1:-}")" in "" | not-installed*) return 0 ;; *) return 1 ;; esac; }

# What apt-get update says of each faulty repository on each release, in the words of the notes' table,
# on a computer that has never fetched the source's lists (erst) and on one that has (listen): the
# words (nichts: no warning and no error) and, on a row of their own or with the words, the exit status.
# The repository stands at one address (stand), whose lists the computer fetched from v1 before;
# "vorlage" is the placeholder's address, which no computer fetched from.
faelle='fremd          erst   *        100 The repository .* is not signed
fremd          listen *        0   The repository is not updated and the previous index files will be used
fremd          *      bookworm -   NO_PUBKEY [0-9A-F]+
fremd          *      trixie   -   Missing key [0-9A-F]+, which is needed to verify signature
keinSchluessel erst   *        100 The repository .* is not signed
keinSchluessel listen *        0   The repository is not updated and the previous index files will be used
keinSchluessel *      bookworm -   NO_PUBKEY [0-9A-F]+
keinSchluessel *      trixie   -   Failed to parse keyring ./etc/apt/keyrings/seitenpruefung.gpg. .*No such file or directory.*Stack backtrace
release        erst   *        100 The repository .* is not signed
release        listen *        0   The repository is not updated and the previous index files will be used
release        *      bookworm -   BADSIG [0-9A-F]+
release        *      trixie   -   Message has been manipulated
index          erst   *        100 Hash Sum mismatch|File has unexpected size
index          listen *        0   nichts
halb           *      *        100 File has unexpected size \([0-9]+ != [0-9]+\)\. Mirror sync in progress\?|Hash Sum mismatch
abgelaufen     erst   bookworm 100 The repository .* is not signed
abgelaufen     listen bookworm 0   The repository is not updated and the previous index files will be used
abgelaufen     *      bookworm -   EXPKEYSIG [0-9A-F]+
abgelaufen     *      trixie   0   nichts
verlaengert    erst   *        100 The repository .* is not signed
verlaengert    listen *        0   The repository is not updated and the previous index files will be used
verlaengert    *      bookworm -   EXPKEYSIG [0-9A-F]+
verlaengert    *      trixie   -   The primary key is not live +because: Expired on
nichtda        erst   *        100 does not have a Release file
nichtda        listen *        100 no longer has a Release file
nichtda        *      *        -   404
vorlage        erst   *        0   (Could not resolve|Temporary failure resolving) .schule\.example.'
# The exit status of the notes' check for a monitor: 0 where all is well, 1 for a key that expires
# within 90 days or that is not the one the repository names, 2 where apt does not take the repository
# or its key has expired: each faulty repository above, which this table does not name. (For wechsel
# the computer holds the keyring of both keys, from step 2 of the change.)
pruefung='v1               *        0
mitVerlaengertem *        0
bald             *        1
wechsel          *        1'
# The key file a computer holds for each repository; keinSchluessel: none.
schluesselFuer() {
    case "$1" in
    keinSchluessel) ;;
    abgelaufen | verlaengert) echo "$tmp/abgelaufen.gpg" ;;
    bald | mitVerlaengertem) echo "$web/$1/seitenpruefung.gpg" ;;
    wechsel) echo "$tmp/beide/seitenpruefung.gpg" ;;
    *) echo "$web/v1/seitenpruefung.gpg" ;;
    esac
}
schluesselSetzen() {  # schluesselSetzen REPOSITORY: the key file of a computer that takes it
    local datei
    datei=$(schluesselFuer "$1")
    rm -f "$ziel/etc/apt/keyrings/seitenpruefung.gpg"
    [ -z "$datei" ] || cp "$datei" "$ziel/etc/apt/keyrings/seitenpruefung.gpg"
}

pruefen() {  # pruefen RELEASE: the repository on a fresh system of that release
    local release=$1 name fall status muster zustand erwartet architektur deb
    name=$(debianName "$release")
    frischesDebian "$ziel" "$tmp/debootstrap.log" "$release"
    cp "$dialog" "$ziel/usr/local/bin/dialogTest"
    printf '3\n4\n5\n\n' >"$ziel/root/antworten"

    echo "== $name: the repository of $alt added as docs/linux-schule.md says, the program installed"
    {
        echo 'set -eu'
        echo 'sudo() { "$@"; }'
        echo 'cd /root'
        echo "${zeilen//SUMME/$summe}"
    } >"$ziel/root/einrichten.sh"
    cp "$web/v1/seitenpruefung.gpg" "$web/v1/seitenpruefung.sources" "$web/v1/seitenpruefung.pref" "$ziel/root/"
    im bash /root/einrichten.sh </dev/null >"$tmp/install.log" 2>&1 || { nein "the lines of docs/linux-schule.md:"; tail -n 20 "$tmp/install.log"; }
    if grep -q '^seitenpruefung.gpg: OK$' "$tmp/install.log"; then echo "ok      the key's sum is the sheet's"
    else nein "the key's sum was not compared with the sheet's"; fi
    if im apt-get update >"$tmp/update.log" 2>&1 && ! grep -E '^(W|E|N):' "$tmp/update.log" &&
        grep -q "127.0.0.1:$port/v1 stable InRelease" "$tmp/update.log"; then
        echo "ok      apt-get update fetches its InRelease, with no warning or error"
    else nein "apt-get update:"; cat "$tmp/update.log"; fi
    if [ "$(installiert)" = "installed $alt-1" ]; then echo "ok      installed: $(installiert)"
    else nein "after apt-get install: $(installiert)"; fi
    if im dialogTest --gtest_brief=1 /usr/bin/seitenpruefung >"$tmp/dialog.log" 2>&1; then
        echo "ok      the installed program: $(grep -o '[0-9]* tests\? from [0-9]* test suites\? ran' "$tmp/dialog.log")"
    else nein "the installed program fails the dialogue's cases:"; tail -n 20 "$tmp/dialog.log"; fi
    if im sh -c 'seitenpruefung </root/antworten' | cmp -s - "$quelle/tests/verhalten/dialog345.txt"; then
        echo "ok      seitenpruefung on the PATH answers 3, 4 and 5 as it should"
    else nein "seitenpruefung on the PATH does not answer 3, 4 and 5 as it should"; fi

    echo "== $name: the next version $neu, and a base-files 99 signed by the school's key beside it"
    erwartet=$(installiert base-files)
    quelleSetzen boese
    im apt-get update >"$tmp/update.log" 2>&1 || { nein "apt-get update:"; cat "$tmp/update.log"; }
    im apt-get upgrade -s >"$tmp/upgrade.log" 2>&1 || { nein "apt-get upgrade -s:"; tail -n 20 "$tmp/upgrade.log"; }
    if grep -q "^Inst seitenpruefung \[$alt-1\] ($neu-1 " "$tmp/upgrade.log" && ! grep -q '^Inst base-files' "$tmp/upgrade.log"; then
        echo "ok      apt-get upgrade would take seitenpruefung $neu-1, and no base-files"
    else nein "apt-get upgrade -s:"; grep '^Inst' "$tmp/upgrade.log"; fi
    im apt-get install -y -q --no-install-recommends unattended-upgrades >"$tmp/uu.log" 2>&1 ||
        { nein "unattended-upgrades could not be installed:"; tail -n 20 "$tmp/uu.log"; }
    echo "$unbeaufsichtigt" >"$ziel/etc/apt/apt.conf.d/51seitenpruefung"
    im unattended-upgrade >>"$tmp/uu.log" 2>&1 || { nein "unattended-upgrade:"; tail -n 20 "$tmp/uu.log"; }
    if [ "$(installiert)" = "installed $neu-1" ] && [ "$(installiert base-files)" = "$erwartet" ] &&
        [ ! -e "$ziel/etc/base-files-99" ]; then
        echo "ok      unattended-upgrade brings seitenpruefung $neu-1, base-files stays Debian's ($erwartet)"
    else nein "after unattended-upgrade: seitenpruefung $(installiert), base-files $(installiert base-files)"; fi

    # The version raised as the notes say, in project() and the changelog: one version in all three.
    local version kopf
    version=$(im seitenpruefung --version)
    kopf=$(gzip -dc "$ziel/usr/share/man/man1/seitenpruefung.1.gz" | grep -m 1 '^\.TH ')
    if [ "$version" = "seitenpruefung $neu" ] && [[ $kopf == *" \"seitenpruefung $neu\" "* ]]; then
        echo "ok      the package $neu-1 says \"$version\", and its manual page: $kopf"
    else nein "the package $(installiert) says \"$version\", and its manual page: $kopf"; fi

    echo "== $name: the version $drei, which depends on schul-extra, a new package beside it"
    quelleSetzen abhaengig
    im apt-get update >"$tmp/update.log" 2>&1 || { nein "apt-get update:"; cat "$tmp/update.log"; }
    im apt-get upgrade -y -q >"$tmp/upgrade.log" 2>&1 || { nein "apt-get upgrade:"; tail -n 20 "$tmp/upgrade.log"; }
    im unattended-upgrade >"$tmp/uu.log" 2>&1 || { nein "unattended-upgrade:"; tail -n 20 "$tmp/uu.log"; }
    local kandidat
    kandidat=$(im apt-cache policy schul-extra | sed -n 's/^  Candidate: //p')
    if [ "$(installiert)" = "installed $neu-1" ] && weg schul-extra && [ "$kandidat" = "(none)" ] &&
        ! compgen -G "$ziel/etc/*-lief" >/dev/null && ! im apt-get install -s schul-extra >/dev/null 2>&1; then
        echo "ok      apt-get upgrade and unattended-upgrade keep $neu-1 and install no schul-extra, which has no candidate"
    else
        nein "from abhaengig: seitenpruefung $(installiert), schul-extra $(installiert schul-extra) (candidate $kandidat)"
        cat "$ziel"/etc/*-lief 2>/dev/null || true
    fi

    echo "== $name: removed as the notes say"
    im dpkg-query -L seitenpruefung >"$tmp/dateien"
    { echo 'set -eu'; echo 'sudo() { "$@"; }'; echo "$entfernen"; } >"$ziel/root/entfernen.sh"
    im bash /root/entfernen.sh </dev/null >"$tmp/purge.log" 2>&1 || { nein "the notes' lines that remove it:"; tail -n 20 "$tmp/purge.log"; }
    # What the package brought is gone: its files, and its own folder; the folders it shares stay. So are
    # the files that the notes put in place.
    local geblieben=() pfad
    while read -r pfad; do
        if [ -d "$ziel$pfad" ] && [ "$pfad" != /usr/share/doc/seitenpruefung ]; then continue; fi
        if [ -e "$ziel$pfad" ] || [ -L "$ziel$pfad" ]; then geblieben+=("$pfad"); fi
    done <"$tmp/dateien"
    for pfad in /etc/apt/keyrings/seitenpruefung.gpg /etc/apt/sources.list.d/seitenpruefung.sources \
        /etc/apt/preferences.d/seitenpruefung.pref /etc/apt/apt.conf.d/51seitenpruefung; do
        [ ! -e "$ziel$pfad" ] || geblieben+=("$pfad")
    done
    if [ ${#geblieben[@]} -eq 0 ] && weg && ! ls "$ziel"/var/lib/apt/lists/127.0.0.1* >/dev/null 2>&1; then
        echo "ok      the notes' lines leave none of its $(wc -l <"$tmp/dateien") paths, nor the files they put in place, nor its lists"
    else nein "after the notes' lines that remove it: $(installiert); still there: ${geblieben[*]}"; fi
    # Added again, without the program, for the rows below.
    cp "$web/v1/seitenpruefung.gpg" "$ziel/etc/apt/keyrings/seitenpruefung.gpg"
    cp "$web/v1/seitenpruefung.pref" "$ziel/etc/apt/preferences.d/seitenpruefung.pref"

    echo "== $name: the faulty repositories, on a computer that never fetched the source (erst) and one that did (listen)"
    echo "$ueberwachen" >"$ziel/usr/local/sbin/seitenpruefung-pruefen"
    chmod 755 "$ziel/usr/local/sbin/seitenpruefung-pruefen"
    local stand lauf simuliert
    for fall in $(awk '{ print $1 }' <<<"$faelle" | uniq); do
        for stand in erst listen; do
            [ -n "$(awk -v fall="$fall" -v stand="$stand" '$1 == fall && ($2 == stand || $2 == "*")' <<<"$faelle")" ] || continue
            rm -f "$ziel"/var/lib/apt/lists/127.0.0.1*
            if [ "$fall" = vorlage ]; then
                cp "$tmp/juenger/seitenpruefung.sources" "$ziel/etc/apt/sources.list.d/seitenpruefung.sources"
            else
                sed "s|^URIs: .*|URIs: $adresse/stand/|" "$web/v1/seitenpruefung.sources" \
                    >"$ziel/etc/apt/sources.list.d/seitenpruefung.sources"
                if [ "$stand" = listen ]; then
                    schluesselSetzen v1
                    ln -sfn v1 "$web/stand"
                    im apt-get update >"$tmp/update.log" 2>&1 || { nein "apt-get update of v1:"; cat "$tmp/update.log"; }
                fi
                schluesselSetzen "$fall"
                # Uploaded now, after the lists were fetched: a server answers a computer's
                # If-Modified-Since by the files' times.
                [ ! -d "$web/$fall" ] || find "$web/$fall/" -exec touch {} +
                ln -sfn "$fall" "$web/stand"
            fi
            status=0
            im apt-get update >"$tmp/update.log" 2>&1 || status=$?
            zustand=ok
            while read -r _ _ fuer erwartet muster; do
                [ "$fuer" = '*' ] || [ "$fuer" = "$release" ] || continue
                if [ "$muster" = nichts ]; then
                    ! grep -q -E '^(W|E):' "$tmp/update.log" || { nein "$fall, $stand: apt-get update warns"; zustand=; }
                else
                    grep -q -E "$muster" "$tmp/update.log" || { nein "$fall, $stand: apt-get update does not say $muster"; zustand=; }
                fi
                [ "$erwartet" = - ] || [ "$status" -eq "$erwartet" ] ||
                    { nein "$fall, $stand: apt-get update exits with $status, not $erwartet"; zustand=; }
            done < <(awk -v fall="$fall" -v stand="$stand" '$1 == fall && ($2 == stand || $2 == "*")' <<<"$faelle")
            # What apt would install: where it refused the repository, at first nothing, later what the
            # lists fetched before name; where it took the repository without a word, what that names.
            simuliert=$(im apt-get install -s seitenpruefung 2>&1 || true)
            if [ "$stand" = erst ] && grep -q -E '^(W|E):' "$tmp/update.log"; then
                ! grep -q '^Inst seitenpruefung' <<<"$simuliert" || { nein "$fall, $stand: apt would install it"; zustand=; }
            else
                grep -q "^Inst seitenpruefung ($alt-1 " <<<"$simuliert" || { nein "$fall, $stand: apt would not install $alt-1"; zustand=; }
            fi
            if [ -n "$zustand" ]; then
                echo "ok      $fall, $stand: apt-get update exits with $status, as the notes say, and says:"
                { grep -E '^(W|E):' "$tmp/update.log" || echo nothing; } | cut -c 1-250 | sed 's/^/            /'
            else cat "$tmp/update.log"; fi
        done
        lauf=0
        im seitenpruefung-pruefen >"$tmp/pruefen.log" 2>&1 || lauf=$?
        erwartet=$(awk -v fall="$fall" -v release="$release" '$1 == fall && ($2 == "*" || $2 == release) { print $3; exit }' <<<"$pruefung")
        if [ "$lauf" -eq "${erwartet:-2}" ]; then echo "ok      $fall: the notes' check exits with $lauf: $(head -n 1 "$tmp/pruefen.log")"
        else nein "$fall: the notes' check exits with $lauf, not ${erwartet:-2}:"; cat "$tmp/pruefen.log"; fi
    done
    echo "== $name: the notes' check, where the repository is as it should be (signed by the extended key too, where the computer has its new file), or its key is to be renewed"
    sed "s|^URIs: .*|URIs: $adresse/stand/|" "$web/v1/seitenpruefung.sources" >"$ziel/etc/apt/sources.list.d/seitenpruefung.sources"
    for fall in v1 mitVerlaengertem bald wechsel; do
        ln -sfn "$fall" "$web/stand"
        schluesselSetzen "$fall"
        lauf=0
        im seitenpruefung-pruefen >"$tmp/pruefen.log" 2>&1 || lauf=$?
        erwartet=$(awk -v fall="$fall" '$1 == fall { print $3; exit }' <<<"$pruefung")
        if [ "$lauf" -eq "$erwartet" ]; then echo "ok      $fall: the notes' check exits with $lauf: $(head -n 1 "$tmp/pruefen.log")"
        else nein "$fall: the notes' check exits with $lauf, not $erwartet:"; cat "$tmp/pruefen.log"; fi
    done
    schluesselSetzen v1

    echo "== $name: the planned change of keys"
    cp "$tmp/beide/seitenpruefung.gpg" "$ziel/etc/apt/keyrings/seitenpruefung.gpg"
    quelleSetzen wechsel
    if im apt-get update >"$tmp/update.log" 2>&1 && ! grep -E '^(W|E|N):' "$tmp/update.log" &&
        grep -q "^Inst seitenpruefung ($alt-1 " <<<"$(im apt-get install -s seitenpruefung 2>&1)"; then
        echo "ok      the keyring of both keys takes the repository signed by the next one"
    else nein "the keyring of both keys, the next one's repository:"; cat "$tmp/update.log"; fi
    cp "$web/v1/seitenpruefung.gpg" "$ziel/etc/apt/keyrings/seitenpruefung.gpg"

    echo "== $name: an older Release at the same address"
    quelleSetzen v2
    im apt-get update >"$tmp/update.log" 2>&1 || { nein "apt-get update:"; cat "$tmp/update.log"; }
    mv "$web/v2" "$tmp/v2.web"
    cp -a "$web/v1" "$web/v2"
    status=0
    im apt-get update >"$tmp/update.log" 2>&1 || status=$?
    if [ "$status" -eq 0 ] && ! grep -E '^(W|E):' "$tmp/update.log" &&
        grep -q "^Inst seitenpruefung ($neu-1 " <<<"$(im apt-get install -s seitenpruefung 2>&1)"; then
        echo "ok      apt-get update exits with 0, says nothing, and keeps the newer lists ($neu-1)"
    else nein "an older Release:"; cat "$tmp/update.log"; fi
    rm -rf "$web/v2"
    mv "$tmp/v2.web" "$web/v2"

    echo "== $name: the foreign architectures, by apt's simulation and a download"
    # Debian's archive for the native architecture only, so that only the repository's foreign lists are new.
    sed -i 's/^Types: deb$/Types: deb\nArchitectures: amd64/' "$ziel/etc/apt/sources.list.d/debian.sources"
    im dpkg --add-architecture arm64
    im dpkg --add-architecture armhf
    im dpkg --add-architecture armel
    quelleSetzen v1
    im apt-get update >"$tmp/update.log" 2>&1 || { nein "apt-get update:"; cat "$tmp/update.log"; }
    for architektur in arm64 armhf armel; do
        deb=seitenpruefung_${alt}-1_$architektur.deb
        if grep -q "^Inst seitenpruefung:$architektur ($alt-1 " <<<"$(im apt-get install -s "seitenpruefung:$architektur" 2>&1)" &&
            im sh -c "cd /tmp && apt-get download seitenpruefung:$architektur" >"$tmp/download.log" 2>&1 &&
            cmp -s "$ziel/tmp/$deb" "$web/v1/$deb"; then
            echo "ok      $architektur: apt would install $alt-1, and fetches the package of the repository"
        else nein "$architektur: apt-get install -s or download:"; cat "$tmp/download.log"; fi
    done
    frischesDebianWeg "$ziel"
}

for release in "${releases[@]}"; do
    pruefen "$release"
done
echo "== the apt repository on a fresh $(for r in "${releases[@]}"; do debianName "$r"; done | paste -sd, | sed 's/,/ and /g') ($((SECONDS - beginn)) s in all)"
exit "$fehler"
