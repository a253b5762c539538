#!/usr/bin/env bash
# The program under faults that the kernel reports, injected by strace into its real system calls: an
# interrupted read or write must be tried again, a write that takes only part of a text must be
# followed by the rest, and a read or write that would block (a non-blocking descriptor) must be waited
# out and tried again, while a failed wait is a failed read or write. Each case runs the whole 3-4-5 dialogue, the answers as one block, and compares
# all that standard output got.
#   stoerung.sh [EMULATOR...] PROGRAM
# Under qemu-user, strace sees the emulator's system calls; its reads and writes on the standard
# descriptors are the program's own, made as the program makes them.
set -euo pipefail
programm=("$@")
# The leak checker of a sanitizer build cannot run under ptrace.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '3\n4\n5\n\n' >"$tmp/block"
printf '3\n4\n5\n' >"$tmp/ohneLetzteZeile"  # the wait for the last line meets the end of input

# The whole dialogue, its last line feed kept.
ganz=$(cat "$(dirname "$0")/dialog345.txt" && echo .)
ganz=${ganz%.}
erste='Laenge der ersten Seite: '
zweite='Laenge der zweiten Seite: '
declare -A soll=(
    [ganz]=$ganz
    [ohneErstesByte]=${ganz:1}          # the byte that the write reported taken, and did not write
    [ohneErsteFrage]=${ganz:${#erste}}  # a write that fails or takes nothing ends its text
    [ohneZweiteFrage]=$erste${ganz:${#erste}+${#zweite}}
    # The first read fails; the next one takes the whole block, so the second answer is 3 and the third 4.
    [ersteAntwortFehlt]=${ganz/ist rechtwinklig/Alle Seitenlaengen muessen positiv sein!}
)

# name, input, what the system calls give (call:result:which of its calls on the program's own standard
# input or output), and what standard output gets. An interrupted call leaves errno at EINTR; a later
# call that ends the input or takes nothing must not be taken for another interruption. Failures come
# with error numbers below and above EINTR and EAGAIN, so that only those two are taken for them.
faelle=(
    "leseUnterbrochen                 block           read:error=EINTR:1                   ganz"
    "leseUnterbrochenDannEnde         ohneLetzteZeile read:error=EINTR:1                   ganz"
    "schreibenUnterbrochen            block           write:error=EINTR:1                  ganz"
    "schreibenNimmtEinByte            block           write:retval=1:1                     ohneErstesByte"
    "schreibenNimmtNichts             block           write:retval=0:1                     ohneErsteFrage"
    "schreibenVerboten                block           write:error=EPERM:1                  ohneErsteFrage"
    "leseVerboten                     block           read:error=EPERM:1                   ersteAntwortFehlt"
    "leseOhneSpeicher                 block           read:error=ENOMEM:1                  ersteAntwortFehlt"
    "leseUnterbrochenSchreibenNichts  block           read:error=EINTR:1,write:retval=0:2  ohneZweiteFrage"
    "leseWuerdeWarten                 block           read:error=EAGAIN:1                  ganz"
    "leseWuerdeWartenDannEnde         ohneLetzteZeile read:error=EAGAIN:2                  ganz"
    "schreibenWuerdeWarten            block           write:error=EAGAIN:1                 ganz"
    "wartenUnterbrochen               block           read:error=EAGAIN:1,pselect6:error=EINTR:1 ganz"
    "lesenWartenScheitert             block           read:error=EAGAIN:1,pselect6:error=ENOMEM:1 ersteAntwortFehlt"
    "schreibenWartenScheitert         block           write:error=EAGAIN:1,pselect6:error=EPERM:1 ohneErsteFrage"
)

# Before the program's own reads and writes, the loader or a sanitizer's runtime may make calls of their
# own: the ordinal of the program's N-th call on a standard descriptor is read off a trace. Only the
# program waits for a descriptor (with select, which the C library makes a pselect6), and only after a
# read or write that would block: its N-th wait is the N-th call.
ordinal() {  # ordinal INPUT SYSCALL FD N
    strace -qq -o "$tmp/spur" -e trace="$2" "${programm[@]}" <"$tmp/$1" >/dev/null
    awk -v aufruf="$2($3," -v n="$4" '{ alle++ } index($0, aufruf) == 1 && ++eigene == n { print alle; exit }' \
        "$tmp/spur"
}
declare -A fd=([read]=0 [write]=1)

fehler=0
for fall in "${faelle[@]}"; do
    read -r name eingabe stoerungen erwartet <<<"$fall"
    optionen=()
    aufrufe=()
    for stoerung in ${stoerungen//,/ }; do
        IFS=: read -r aufruf art n <<<"$stoerung"
        if [ "$aufruf" = pselect6 ]; then
            wann=$n
        else
            wann=$(ordinal "$eingabe" "$aufruf" "${fd[$aufruf]}" "$n")
        fi
        optionen+=(-e "inject=$aufruf:$art:when=$wann")
        aufrufe+=("$aufruf")
    done
    status=0
    timeout 20 strace -qq -o /dev/null -e trace="$(IFS=,; echo "${aufrufe[*]}")" "${optionen[@]}" "${programm[@]}" \
        <"$tmp/$eingabe" >"$tmp/ausgabe" || status=$?
    printf '%s' "${soll[$erwartet]}" >"$tmp/erwartet"
    if [ "$status" -ne 0 ] || ! cmp -s "$tmp/erwartet" "$tmp/ausgabe"; then
        echo "FAILED $name (${optionen[*]}): exit status $status, output:"
        cat -A "$tmp/ausgabe"
        fehler=$((fehler + 1))
    else
        echo "ok     $name (${optionen[*]})"
    fi
done
[ "$fehler" -eq 0 ]
