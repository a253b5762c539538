#!/usr/bin/env bash
# Builds the packages of the last commit twice, each time with verpackung/alle-pakete.sh, and fails
# unless every package and the SHA256SUMS come out the same, byte for byte. The two builds differ in all
# that must not matter: the folder (two clones, their names of different lengths), the umask, the time
# zone, the locale, the time of the build, and the user (the second one runs as nobody when the first
# runs as root). Both sign the apt repository with one key, made here for the purpose: its signatures
# must come out the same too.
#   tests/pakete/reproduzierbar.sh [PRESET...]     (default: default arm64 arm32 windows web)
set -euo pipefail
quelle=$(cd "$(dirname "$0")/../.." && pwd)
if [ $# -gt 0 ]; then presets=("$@"); else presets=(default arm64 arm32 windows web); fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"

"$quelle/verpackung/paketquelle.sh" --schluessel "$tmp/schluessel.asc" 'Schule <it@schule.example>' >/dev/null
# The second build may run as another user.
chmod 644 "$tmp/schluessel.asc"

anderer=()
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
    anderer=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
fi

baue() {  # baue FOLDER UMASK TZ LOCALE [COMMAND PREFIX...]
    local ordner=$1 maske=$2 zone=$3 sprache=$4
    shift 4
    git -c advice.detachedHead=false clone -q "$quelle" "$ordner"
    if [ $# -gt 0 ]; then
        chown -R nobody "$ordner"
    fi
    # shellcheck disable=SC2016  # expanded by the inner shell
    "$@" env HOME="$ordner" APT_SCHLUESSEL="$tmp/schluessel.asc" TZ="$zone" LC_ALL="$sprache" bash -c '
        set -euo pipefail
        umask "$1"
        cd "$2"
        shift 2
        verpackung/alle-pakete.sh pakete "$@"' sh "$maske" "$ordner" "${presets[@]}" >"$ordner.log" 2>&1 ||
        { echo "the packages in $ordner failed:"; tail -n 30 "$ordner.log"; return 1; }
}

baue "$tmp/a" 0022 UTC C.UTF-8 &
erster=$!
sleep 2
baue "$tmp/zweiter-bau" 0077 Pacific/Kiritimati POSIX ${anderer[@]+"${anderer[@]}"}
wait "$erster"

cd "$tmp/a/pakete"
pakete=$(find . -type f | LC_ALL=C sort)
[ -n "$pakete" ] || { echo "no package was made"; exit 1; }
verschieden=0
for paket in $pakete; do
    paket=${paket#./}
    if [ ! -f "$tmp/zweiter-bau/pakete/$paket" ]; then
        echo "DIFFERS $paket: missing in the second build"
        verschieden=1
    elif ! cmp -s "$paket" "$tmp/zweiter-bau/pakete/$paket"; then
        echo "DIFFERS $paket:"
        sha256sum "$paket" "$tmp/zweiter-bau/pakete/$paket" | sed 's/^/    /'
        cmp "$paket" "$tmp/zweiter-bau/pakete/$paket" | sed 's/^/    /' || true
        verschieden=1
    else
        echo "same    $(sha256sum "$paket")"
    fi
done
if [ "$(cd "$tmp/zweiter-bau/pakete" && find . -type f | LC_ALL=C sort)" != "$pakete" ]; then
    echo "DIFFERS the second build made other files:"
    diff <(echo "$pakete") <(cd "$tmp/zweiter-bau/pakete" && find . -type f | LC_ALL=C sort) | sed 's/^/    /' || true
    verschieden=1
fi
echo "second build as: ${anderer[*]:-the same user}; umask 0022/0077, TZ UTC/Pacific/Kiritimati, LC_ALL C.UTF-8/POSIX"
exit "$verschieden"
