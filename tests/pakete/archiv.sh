#!/usr/bin/env bash
# Checks the packages of a build against their .sha256, unpacks its archive (Linux: .tar.gz, Windows:
# .zip) into an empty folder and runs the program from there, as someone who only downloaded the
# archive would: on Linux with an empty environment. A program for another processor or system runs
# under the emulator given after the folder of the packages.
#   archiv.sh PACKAGES ARCHIVE DIALOG345 [EMULATOR...]     DIALOG345: what a 3-4-5 run writes
set -euo pipefail
pakete=$(cd "$1" && pwd)
archiv=$(realpath "$2")
erwartet=$(realpath "$3")
shift 3
emulator=("$@")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

(cd "$pakete" && sha256sum -c --quiet ./*.sha256) || { echo "a package does not match its .sha256"; exit 1; }
mkdir "$tmp/entpackt"
(cd "$tmp/entpackt" && cmake -E tar xf "$archiv")
cd "$tmp/entpackt"/*/
echo "unpacked $(basename "$archiv"):" $(find . -type f | sort)
case "$archiv" in
*.zip) noetig=(seitenpruefung.exe LIESMICH.txt antworten.txt LICENSE) ;;
*-WASI-*) noetig=(bin/seitenpruefung.wasm bin/wasi.mjs LIESMICH.txt antworten.txt share/doc/seitenpruefung/LICENSE) ;;
*) noetig=(bin/seitenpruefung share/man/man1/seitenpruefung.1 LIESMICH.txt antworten.txt
           share/doc/seitenpruefung/LICENSE) ;;
esac
for datei in "${noetig[@]}"; do
    [ -f "$datei" ] || { echo "the archive holds no $datei"; exit 1; }
done
# The notes speak of their own platform: a Linux archive's notes name no Windows program.
if [ -f bin/seitenpruefung ] && grep -n -i -E '\.exe|/\?' LIESMICH.txt; then
    echo "the Linux notes speak of Windows"
    exit 1
fi

# Wine needs its environment; a Linux program needs none, nor does the WASI program with the runner
# beside it, in the Node on the PATH.
if [ -f seitenpruefung.exe ]; then
    printf '3\n4\n5\n\n' | "${emulator[@]}" ./seitenpruefung.exe >"$tmp/ausgabe"
elif [ -f bin/seitenpruefung.wasm ]; then
    printf '3\n4\n5\n\n' | env -i PATH=/usr/local/bin:/usr/bin:/bin node --no-warnings bin/wasi.mjs bin/seitenpruefung.wasm \
        >"$tmp/ausgabe"
else
    printf '3\n4\n5\n\n' | env -i ${emulator[@]+"${emulator[@]}"} bin/seitenpruefung >"$tmp/ausgabe"
fi
if ! cmp "$erwartet" "$tmp/ausgabe"; then
    echo "the unpacked program wrote:"
    cat -A "$tmp/ausgabe"
    exit 1
fi
echo "the unpacked program ran the whole dialogue"

# The notes' examples, as they stand there (the lines indented by four blanks), from the unpacked
# folder: each gives the whole dialogue. The Linux ones in a shell; the Windows one for the Command
# Prompt in Wine's cmd, where Wine is the emulator. PowerShell is not there to try.
while IFS= read -r zeile; do
    case "$zeile" in
    *Get-Content*) continue ;;
    *.exe*) [ ${#emulator[@]} -gt 0 ] || continue
            "${emulator[@]}" cmd /c "$zeile" </dev/null >"$tmp/beispiel" ;;
    *) [ ${#emulator[@]} -eq 0 ] || continue
       env -i PATH=/usr/local/bin:/usr/bin:/bin sh -c "$zeile" </dev/null >"$tmp/beispiel" ;;
    esac
    if ! cmp -s "$erwartet" "$tmp/beispiel"; then
        echo "the notes' example \"$zeile\" wrote:"
        cat -A "$tmp/beispiel"
        exit 1
    fi
    echo "the notes' example \"$zeile\" ran the whole dialogue"
done < <(sed -n 's/^    //p' LIESMICH.txt)
