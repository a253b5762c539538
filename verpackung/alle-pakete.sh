#!/usr/bin/env bash
# Makes every package of this checkout, as those who hand the program out want them: into one folder,
# with one SHA256SUMS that `sha256sum -c SHA256SUMS` checks there. The Linux archives and .deb packages
# for x86-64, arm64 and 32-bit ARM, the Windows zip and Windows Installer package, and for WebAssembly
# the page, the web folder's zip and the WASI archive. Where APT_SCHLUESSEL names a signing key (an
# armoured OpenPGP secret key without a passphrase), the folder is also a signed apt repository of the
# .deb packages, with its public key, its .sources file for the address APT_ADRESSE, its pin and the
# sheet of its key (paketquelle.sh); APT_SCHLUESSEL_NAECHSTER names the key that is to sign later.
# Each release preset is built without its tests, in build-pakete/PRESET, so that the presets' own build
# folders keep their tests, and packed with `cpack -B` into a folder of its own beside it.
#   [APT_SCHLUESSEL=KEY [APT_ADRESSE=URL] [APT_SCHLUESSEL_NAECHSTER=KEY]] verpackung/alle-pakete.sh FOLDER [PRESET...]
#       (PRESET: default arm64 arm32 windows web, all of them where none is named)
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: verpackung/alle-pakete.sh FOLDER [PRESET...]"; exit 2; }
quelle=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
ziel=$(cd "$1" && pwd)
shift
if [ $# -gt 0 ]; then presets=("$@"); else presets=(default arm64 arm32 windows web); fi
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# What each preset's build needs beyond CMake, make, git and Python 3: its tools, each with the Debian
# package that brings it (TOOL:PACKAGE). WebAssembly needs the WASI C library and LLVM's C++ library
# for wasm32 as well, which no tool names.
declare -A werkzeuge=([default]=g++:g++ [arm64]=aarch64-linux-gnu-g++:g++-aarch64-linux-gnu
                      [arm32]=arm-linux-gnueabi-g++:g++-arm-linux-gnueabi
                      [windows]="x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64 wixl:wixl"
                      [web]="clang++-19:clang-19 wasm-ld-19:lld-19 llvm-strip-19:llvm-19 wasm-opt:binaryen node:nodejs rsvg-convert:librsvg2-bin esbuild:esbuild")
fehlt=()
for werkzeug in cmake make git python3; do
    command -v "$werkzeug" >/dev/null || fehlt+=("$werkzeug")
done
for preset in "${presets[@]}"; do
    [ -n "${werkzeuge[$preset]:-}" ] || { echo "no packages are made with the preset $preset"; exit 2; }
    for paar in ${werkzeuge[$preset]}; do
        command -v "${paar%%:*}" >/dev/null || fehlt+=("${paar#*:}")
    done
    # The Windows Installer package's summary is written with Python's olefile.
    if [ "$preset" = windows ] && ! /usr/bin/python3 -c 'import olefile' 2>/dev/null; then
        fehlt+=(python3-olefile)
    fi
    if [ "$preset" = web ] && { ! [ -f /usr/lib/wasm32-wasi/libc.a ] || ! [ -f /usr/lib/wasm32-wasi/libc++.a ]; }; then
        fehlt+=(wasi-libc libc++-19-dev-wasm32 libc++abi-19-dev-wasm32 libclang-rt-19-dev-wasm32)
    fi
done
if [ -n "${APT_SCHLUESSEL:-}" ]; then
    command -v apt-ftparchive >/dev/null || fehlt+=(apt-utils)
    command -v gpg >/dev/null || fehlt+=(gnupg)
    [ -r "$APT_SCHLUESSEL" ] || { echo "APT_SCHLUESSEL names $APT_SCHLUESSEL, which cannot be read"; exit 1; }
    APT_SCHLUESSEL=$(cd "$(dirname "$APT_SCHLUESSEL")" && pwd)/$(basename "$APT_SCHLUESSEL")
    if [ -n "${APT_SCHLUESSEL_NAECHSTER:-}" ]; then
        [ -r "$APT_SCHLUESSEL_NAECHSTER" ] ||
            { echo "APT_SCHLUESSEL_NAECHSTER names $APT_SCHLUESSEL_NAECHSTER, which cannot be read"; exit 1; }
        APT_SCHLUESSEL_NAECHSTER=$(cd "$(dirname "$APT_SCHLUESSEL_NAECHSTER")" && pwd)/$(basename "$APT_SCHLUESSEL_NAECHSTER")
    fi
fi
if [ ${#fehlt[@]} -gt 0 ]; then
    echo "missing: ${fehlt[*]}; install them with: apt-get install ${fehlt[*]}"
    exit 1
fi

mkdir -p "$quelle/build-pakete"
# What an earlier run made goes, named, so that the folder and its SHA256SUMS hold this run's alone;
# an earlier repository's dists/ and pool/ only once it is clear that no new one replaces them, since
# the new one must not be older (paketquelle.sh reads its date).
quellenDateien=(seitenpruefung.gpg seitenpruefung.sources seitenpruefung.pref seitenpruefung.schluessel.txt)
mapfile -t frueher < <(cd "$ziel" && compgen -G 'seitenpruefung[-_]*' | LC_ALL=C sort)
if [ ${#frueher[@]} -gt 0 ]; then
    echo "== removed from $ziel, made by an earlier run: ${frueher[*]}"
fi
rm -f "$ziel"/seitenpruefung[-_]* "${quellenDateien[@]/#/$ziel/}" "$ziel/SHA256SUMS"
for preset in "${presets[@]}"; do
    bau="$quelle/build-pakete/$preset"
    echo "== $preset, in $bau"
    {
        # (Without the tests, the presets' GoogleTest source is a variable that nothing reads.)
        cmake --preset "$preset" -B "$bau" -DBUILD_TESTING=OFF --no-warn-unused-cli &&
            cmake --build "$bau" &&
            rm -rf "$bau/gepackt" &&
            cpack --config "$bau/CPackConfig.cmake" -B "$bau/gepackt"
    } >"$bau.log" 2>&1 || { echo "the packages of $preset failed:"; tail -n 30 "$bau.log"; exit 1; }
    for datei in "$bau"/gepackt/seitenpruefung[-_]*; do
        case "$datei" in
        *.sha256) ;;
        *) cp "$datei" "$ziel/" && echo "   $(basename "$datei")" ;;
        esac
    done
done
repository=()
if [ -n "${APT_SCHLUESSEL:-}" ] && compgen -G "$ziel/seitenpruefung_*.deb" >/dev/null; then
    echo "== the signed apt repository"
    "$quelle/verpackung/paketquelle.sh" "$ziel" "$APT_SCHLUESSEL" ${APT_SCHLUESSEL_NAECHSTER:+"$APT_SCHLUESSEL_NAECHSTER"}
    repository=("${quellenDateien[@]}")
    mapfile -t -O ${#repository[@]} repository < <(cd "$ziel" && find dists pool -type f | LC_ALL=C sort)
else
    rm -rf "$ziel/dists" "$ziel/pool"
    [ -n "${APT_SCHLUESSEL:-}" ] ||
        echo "== no apt repository: APT_SCHLUESSEL names no signing key; make one once with" \
            "verpackung/paketquelle.sh --schluessel ~/schluessel/seitenpruefung.asc 'Schule <it@schule.example>'"
fi
(cd "$ziel" && sha256sum seitenpruefung[-_]* ${repository[@]+"${repository[@]}"} >SHA256SUMS)
echo "== every package in $ziel, with SHA256SUMS"
