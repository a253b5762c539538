#!/usr/bin/env bash
# The signed apt repository, as a school's administrator adds it, on a Debian 12 made for the purpose
# (frischesDebian.sh). The repositories are made here by verpackung/alle-pakete.sh from clones of this
# checkout, signed with a key made for the test, and served over the loopback:
#   v1        this version, for amd64, arm64, armhf and armel
#   v2        the next version, built from the same source with its version raised, amd64 only
#   fremd     this version, signed by another key than the one the system trusts
#   index     this version, its amd64 index changed after signing
#   release   as index, and the index's sums in Release and InRelease changed to match it
#   nichtda   an address where no repository is
# The lines of docs/linux-schule.md put the repository's own .sources file and key in their places and
# install the program, with only the address changed: apt-get update says nothing but that it
# fetched; the installed program passes the dialogue's cases (DIALOGTEST); apt-get upgrade with v2
# brings the next version; apt-get purge leaves none of its files; the faulty repositories are refused
# with apt's words for each, and install nothing. The foreign
# architectures are checked with apt's simulation and a download: this machine runs no foreign system
# in a chroot (no binfmt_misc for qemu-user), so apt resolves them, fetches them and checks their sums.
#   tests/frischesSystem/paketquelle.sh DIALOGTEST      as root
set -euo pipefail
quelle=$(cd "$(dirname "$0")/../.." && pwd)
[ $# -eq 1 ] || { echo "usage: tests/frischesSystem/paketquelle.sh DIALOGTEST"; exit 2; }
dialog=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
[ "$(id -u)" -eq 0 ] || { echo "paketquelle.sh makes a Debian system with debootstrap: run it as root"; exit 1; }
if [ -z "${PAKETQUELLE_EIGENER_NAMENSRAUM:-}" ]; then
    exec unshare --mount --propagation private env PAKETQUELLE_EIGENER_NAMENSRAUM=1 "$0" "$@"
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

# The school's key and another one, each made as the packing script's hint says.
for name in schule fremd; do
    "$quelle/verpackung/paketquelle.sh" --schluessel "$tmp/$name.asc" "$name <it@$name.example>" >/dev/null
done

# The packages of this version and of the next, each from a clone, with the commit's time. The next
# version's commit is younger, as a release's is.
alt=$(sed -n 's/^project(seitenpruefung VERSION \([0-9.]*\) .*/\1/p' "$quelle/CMakeLists.txt")
neu=${alt%.*}.$((${alt##*.} + 1))
pakete() {  # pakete NAME PRESET...: web/NAME from the clone tmp/NAME
    local name=$1
    shift
    (cd "$tmp/$name" && env -u SOURCE_DATE_EPOCH APT_SCHLUESSEL="$tmp/schule.asc" \
        verpackung/alle-pakete.sh "$web/$name" "$@") >"$tmp/$name.log" 2>&1 ||
        { echo "the packages of $name failed:"; tail -n 30 "$tmp/$name.log"; exit 1; }
}
git clone -q "$quelle" "$tmp/v1"
git clone -q "$quelle" "$tmp/v2"
(
    cd "$tmp/v2"
    sed -i "s/^project(seitenpruefung VERSION $alt /project(seitenpruefung VERSION $neu /" CMakeLists.txt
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
for fall in fremd index release; do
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
echo "   made in $((SECONDS - beginn)) s"

python3 -u -m http.server --bind 127.0.0.1 --directory "$web" 0 >"$tmp/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do
    port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$tmp/server.log")
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { echo "the web server did not start:"; cat "$tmp/server.log"; exit 1; }

frischesDebian "$ziel" "$tmp/debootstrap.log"
cp "$dialog" "$ziel/usr/local/bin/dialogTest"
printf '3\n4\n5\n\n' >"$ziel/root/antworten"
im() { chroot "$ziel" env DEBIAN_FRONTEND=noninteractive LC_ALL=C "$@"; }
# The source of the repository NAME, where the administrator put it.
quelleSetzen() {
    sed "s|^URIs: .*|URIs: http://127.0.0.1:$port/$1/|" "$web/v1/seitenpruefung.sources" \
        >"$ziel/etc/apt/sources.list.d/seitenpruefung.sources"
    rm -f "$ziel"/var/lib/apt/lists/127.0.0.1*
}
# shellcheck disable=SC2016  # dpkg-query's fields
installiert() { im dpkg-query -W -f '${db:Status-Status} ${Version}' seitenpruefung 2>/dev/null || true; }
# Unknown to dpkg, or known only as not installed.
weg() { case "$(installiert)" in "" | not-installed*) return 0 ;; *) return 1 ;; esac; }

echo "== the repository of $alt added as docs/linux-schule.md says, the program installed"
# The lines of its section "Auf jedem Computer", as root, with the address of this test.
zeilen=$(awk '/^## / { drin = ($0 == "## Auf jedem Computer") }
              drin && /^```/ { if (block) exit; block = ($0 == "```sh"); next }
              drin && block' "$quelle/docs/linux-schule.md")
grep -q 'apt install seitenpruefung' <<<"$zeilen" || { echo "docs/linux-schule.md has no lines that install it"; exit 1; }
{
    echo 'set -eu'
    echo 'sudo() { "$@"; }'
    echo 'cd /root'
    vorlage=https://schule.example/seitenpruefung/
    echo "${zeilen//"$vorlage"/"http://127.0.0.1:$port/v1/"}"
} >"$ziel/root/einrichten.sh"
cp "$web/v1/seitenpruefung.gpg" "$web/v1/seitenpruefung.sources" "$ziel/root/"
im bash /root/einrichten.sh </dev/null >"$tmp/install.log" 2>&1 || { nein "the lines of docs/linux-schule.md:"; tail -n 20 "$tmp/install.log"; }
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

echo "== the repository of $neu, the usual update"
quelleSetzen v2
im apt-get update >"$tmp/update.log" 2>&1 || { nein "apt-get update:"; cat "$tmp/update.log"; }
im apt-get upgrade -y -q >"$tmp/upgrade.log" 2>&1 || { nein "apt-get upgrade:"; tail -n 20 "$tmp/upgrade.log"; }
if [ "$(installiert)" = "installed $neu-1" ] && im seitenpruefung --version | grep -q -F "$neu"; then
    echo "ok      apt-get upgrade brings $(installiert)"
else nein "after apt-get upgrade: $(installiert), seitenpruefung --version: $(im seitenpruefung --version)"; fi

echo "== purged"
im dpkg-query -L seitenpruefung >"$tmp/dateien"
im apt-get purge -y -q seitenpruefung >"$tmp/purge.log" 2>&1 || { nein "apt-get purge:"; tail -n 20 "$tmp/purge.log"; }
# What the package brought is gone: its files, and its own folder; the folders it shares stay.
geblieben=()
while read -r pfad; do
    if [ -d "$ziel$pfad" ] && [ "$pfad" != /usr/share/doc/seitenpruefung ]; then continue; fi
    if [ -e "$ziel$pfad" ] || [ -L "$ziel$pfad" ]; then geblieben+=("$pfad"); fi
done <"$tmp/dateien"
if [ ${#geblieben[@]} -eq 0 ] && weg; then
    echo "ok      apt-get purge leaves none of its $(wc -l <"$tmp/dateien") paths, and dpkg holds nothing of it"
else nein "after apt-get purge: $(installiert); still there: ${geblieben[*]}"; fi

# What apt must say of each faulty repository, and that it installs nothing from it.
while read -r fall wort; do
    quelleSetzen "$fall"
    im apt-get update >"$tmp/update.log" 2>&1 || true
    if ! grep -q -E "$wort" "$tmp/update.log"; then
        nein "$fall: apt-get update does not say $wort:"; cat "$tmp/update.log"
    elif im apt-get install -y -q seitenpruefung >"$tmp/install.log" 2>&1 || ! weg; then
        nein "$fall: apt-get install took it: $(installiert)"
    else
        echo "ok      $fall: refused, nothing installed; apt-get update says:"
        grep -E "^(W|E):|$wort" "$tmp/update.log" | sed 's/^/            /'

    fi
done <<'EOF'
fremd NO_PUBKEY [0-9A-F]+
index Hash Sum mismatch|File has unexpected size
release BADSIG [0-9A-F]+
nichtda 404
EOF

echo "== the foreign architectures, by apt's simulation and a download"
# Debian's archive for the native architecture only, so that only the repository's foreign lists are new.
sed -i 's/^Types: deb$/Types: deb\nArchitectures: amd64/' "$ziel/etc/apt/sources.list.d/debian.sources"
im dpkg --add-architecture arm64
im dpkg --add-architecture armhf
im dpkg --add-architecture armel
quelleSetzen v1
im apt-get update >"$tmp/update.log" 2>&1 || { nein "apt-get update:"; cat "$tmp/update.log"; }
for architektur in arm64 armhf armel; do
    deb=seitenpruefung_${alt}-1_$architektur.deb
    if im apt-get install -s "seitenpruefung:$architektur" 2>&1 | grep -q "^Inst seitenpruefung:$architektur ($alt-1 " &&
        im sh -c "cd /tmp && apt-get download seitenpruefung:$architektur" >"$tmp/download.log" 2>&1 &&
        cmp -s "$ziel/tmp/$deb" "$web/v1/$deb"; then
        echo "ok      $architektur: apt would install $alt-1, and fetches the package of the repository"
    else nein "$architektur: apt-get install -s or download:"; cat "$tmp/download.log"; fi
done

echo "== the apt repository on a fresh Debian 12 ($((SECONDS - beginn)) s in all)"
exit "$fehler"
