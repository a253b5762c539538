#!/usr/bin/env bash
# Fetches from Debian's archive what the emulated Raspberry Pi boards boot: Debian's kernel of each
# flavour named, with the boards' device trees from the same package, and the static busybox of each
# architecture named. It runs an apt of its own (its lists in FOLDER/apt), so the machine needs no
# foreign architecture and no root. Packages already fetched are kept.
#   pi-kerne.sh FOLDER linux-image-FLAVOUR:ARCH... busybox-static:ARCH...
# Writes FOLDER/FLAVOUR/vmlinuz, FOLDER/FLAVOUR/*.dtb (the Pi boards'), FOLDER/FLAVOUR/paket (the
# kernel package and version) and FOLDER/busybox-ARCH.
set -euo pipefail
ziel=$(mkdir -p "$1" && cd "$1" && pwd)
shift
# shellcheck source=tests/frischesSystem/debianQuellen.sh
source "$(dirname "$0")/../frischesSystem/debianQuellen.sh"

apt="$ziel/apt"
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$ziel/debs"
debianQuellen | sort -u | awk '{ print "deb", $1, $2, "main" }' >"$apt/sources.list"
[ -s "$apt/sources.list" ] || { echo "no Debian 12 (bookworm) archive with main in this machine's apt sources"; exit 1; }
optionen=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o Dir::State::status=/dev/null
          -o Debug::NoLocking=1 -o Acquire::Languages=none -o APT::Architecture=arm64)
for name in "$@"; do
    optionen+=(-o APT::Architectures::="${name#*:}")
done
# As root apt downloads as its own user, who may not write here.
[ "$(id -u)" != 0 ] || optionen+=(-o APT::Sandbox::User=root)
apt-get "${optionen[@]}" update >"$apt/update.log" 2>&1 || { cat "$apt/update.log"; exit 1; }

# The kernel package of each flavour: the flavour's package names the one of the current ABI.
pakete=()
for name in "$@"; do
    case "$name" in
    busybox-static:*) pakete+=("$name") ;;
    linux-image-*:*)
        kern=$(apt-cache "${optionen[@]}" show --no-all-versions "$name" 2>&1 |
            sed -n -E 's/^Depends: (linux-image-[^ ]+) \(= ([^)]+)\).*/\1:'"${name#*:}"'=\2/p')
        [ -n "$kern" ] || { echo "Debian's archive has no kernel for $name"; exit 1; }
        pakete+=("$kern")
        ;;
    *) echo "pi-kerne.sh fetches linux-image-FLAVOUR:ARCH and busybox-static:ARCH, not $name"; exit 2 ;;
    esac
done
# The files as apt writes them (--print-uris: 'URI' FILE SIZE SUM); those not yet here are fetched.
dateien=$(apt-get "${optionen[@]}" download --print-uris "${pakete[@]}" 2>&1 | awk '/^'"'"'/ { print $2 }')
[ "$(wc -l <<<"$dateien")" = "${#pakete[@]}" ] ||
    { echo "Debian's archive does not have all of ${pakete[*]}:"; apt-get "${optionen[@]}" download --print-uris "${pakete[@]}"; exit 1; }
fehlt=0
for datei in $dateien; do
    [ -f "$ziel/debs/$datei" ] || fehlt=1
done
if [ "$fehlt" = 1 ]; then
    (cd "$ziel/debs" && apt-get "${optionen[@]}" download "${pakete[@]}" >"$apt/download.log" 2>&1) ||
        { echo "could not fetch ${pakete[*]}:"; cat "$apt/download.log"; exit 1; }
fi

for datei in $dateien; do
    deb="$ziel/debs/$datei"
    name=$(dpkg-deb -f "$deb" Package)
    arch=$(dpkg-deb -f "$deb" Architecture)
    paket="$(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version)"
    case "$name" in
    busybox-static)
        dpkg-deb --fsys-tarfile "$deb" | tar -x -O ./bin/busybox >"$ziel/busybox-$arch.neu"
        chmod 755 "$ziel/busybox-$arch.neu"
        mv "$ziel/busybox-$arch.neu" "$ziel/busybox-$arch"
        ;;
    *)
        # linux-image-ABI-FLAVOUR: the flavour is the last part of its name.
        flavour=${name##*-}
        if [ "$(cat "$ziel/$flavour/paket" 2>/dev/null)" != "$paket" ]; then
            rm -rf "$ziel/$flavour.neu"
            mkdir -p "$ziel/$flavour.neu/inhalt"
            dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$ziel/$flavour.neu/inhalt" --wildcards './boot/vmlinuz-*' './usr/lib/linux-image-*'
            mv "$ziel/$flavour.neu"/inhalt/boot/vmlinuz-* "$ziel/$flavour.neu/vmlinuz"
            find "$ziel/$flavour.neu/inhalt" -name '*-rpi-*.dtb' -exec mv {} "$ziel/$flavour.neu/" \;
            rm -rf "$ziel/$flavour.neu/inhalt"
            echo "$paket" >"$ziel/$flavour.neu/paket"
            rm -rf "$ziel/$flavour"
            mv "$ziel/$flavour.neu" "$ziel/$flavour"
        fi
        ;;
    esac
    echo "$name:$arch $paket"
done
