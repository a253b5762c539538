#!/usr/bin/env bash
# The program under faults that the kernel reports, injected by strace into its real system calls: an
# interrupted read or write must be tried again, and a write that takes only part of a text must be
# followed by the rest. Each case runs the whole 3-4-5 dialogue, the answers as one block, and compares
# all that standard output got.
#   stoerung.sh PROGRAM
set -euo pipefail
programm=$1
# The leak checker of a sanitizer build cannot run under ptrace.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '3\n4\n5\n\n' >"$tmp/eingabe"

ganz='Laenge der ersten Seite: Laenge der zweiten Seite: Laenge der dritten Seite: ist rechtwinklig

Damit sich dieses Fenster nicht sofort schliesst
muss anders als bei Ihrem Java-Programm die 
<Return>-Taste zum Beenden und Schliessen des Fensters
gedrueckt werden.
'
erste='Laenge der ersten Seite: '
declare -A soll=(
    [ganz]=$ganz
    [ohneErstesByte]=${ganz:1}          # the byte that the write reported taken, and did not write
    [ohneErsteFrage]=${ganz:${#erste}}  # a write that takes nothing ends its text
)

# name, system call, what it gives at its first call on the program's own standard input or output,
# and what standard output gets
faelle=(
    "leseUnterbrochen      read  error=EINTR ganz"
    "schreibenUnterbrochen write error=EINTR ganz"
    "schreibenNimmtEinByte write retval=1    ohneErstesByte"
    "schreibenNimmtNichts  write retval=0    ohneErsteFrage"
)

# Before the program's own first read or write, the loader or a sanitizer's runtime may make calls of
# their own: the ordinal of the first call on the standard descriptor is read off a trace.
erster() {  # erster SYSCALL FD
    strace -qq -o "$tmp/spur" -e trace="$1" "$programm" <"$tmp/eingabe" >/dev/null
    awk -v aufruf="$1($2," '{ n++ } index($0, aufruf) == 1 { print n; exit }' "$tmp/spur"
}
declare -A ordinal=([read]=$(erster read 0) [write]=$(erster write 1))

fehler=0
for fall in "${faelle[@]}"; do
    read -r name aufruf art erwartet <<<"$fall"
    einbruch="inject=$aufruf:$art:when=${ordinal[$aufruf]}"
    status=0
    timeout 20 strace -qq -o /dev/null -e trace="$aufruf" -e "$einbruch" "$programm" \
        <"$tmp/eingabe" >"$tmp/ausgabe" || status=$?
    printf '%s' "${soll[$erwartet]}" >"$tmp/erwartet"
    if [ "$status" -ne 0 ] || ! cmp -s "$tmp/erwartet" "$tmp/ausgabe"; then
        echo "FAILED $name ($einbruch): exit status $status, output:"
        cat -A "$tmp/ausgabe"
        fehler=$((fehler + 1))
    else
        echo "ok     $name ($einbruch)"
    fi
done
[ "$fehler" -eq 0 ]
