#!/usr/bin/env bash
# Fails when a built program lacks a property of a hardened build, and names each one missing.
#   haertung.sh linux READELF OBJDUMP PROGRAM [--ohne-bibliotheken] [--ohne-pie] [--symbole ...]
#       PIE, full RELRO (GNU_RELRO and BIND_NOW), a stack that cannot be executed, the stack protector in
#       the program's own functions; with --ohne-bibliotheken also no shared library at all; with
#       --ohne-pie no PIE (a static program where the C library has no static PIE)
#   haertung.sh windows OBJDUMP PROGRAM.exe [--symbole ...]
#       a random load address (also above 4 GiB), no code run from data pages, the stack protector in the
#       program's own functions
# --symbole PROGRAM_WITH_SYMBOLS STRIP: PROGRAM is what ships, stripped. The stack protector is looked
# for in PROGRAM_WITH_SYMBOLS, the same program before STRIP, which must strip to exactly PROGRAM.
set -euo pipefail
art=$1
shift
fehlt=()
pruefe() {  # pruefe WHAT TEXT PATTERN
    grep -q -E -- "$3" <<<"$2" || fehlt+=("$1")
}

# A static program also holds the C library's functions, which carry their own protector; only calls
# from the program's own functions count.
schutz() {  # schutz OBJDUMP PROGRAM
    "$1" -d --no-show-raw-insn -C "$2" | awk '
        /^[0-9a-f]+ <.*>:$/ { eigene = $0 ~ /<(einUndAusgabe::|\(anonymous namespace\)::|main>)/ }
        eigene && /(callq?|bl|blx)[ \t]+(0x)?[0-9a-f]+ <_*stack_chk_fail/ { n++ }
        END { print n + 0 }'
}

case "$art" in
linux) readelf=$1 objdump=$2 programm=$3; shift 3 ;;
windows) objdump=$1 programm=$2; shift 2 ;;
*)
    echo "usage: haertung.sh linux READELF OBJDUMP PROGRAM [--ohne-bibliotheken] [--ohne-pie] [--symbole PROGRAM STRIP]" >&2
    echo "       haertung.sh windows OBJDUMP PROGRAM.exe [--symbole PROGRAM.exe STRIP]" >&2
    exit 2
    ;;
esac
bibliotheken=erlaubt pie=verlangt mitSymbolen=$programm
while [ $# -gt 0 ]; do
    case "$1" in
    --ohne-bibliotheken) bibliotheken=verboten ;;
    --ohne-pie) pie=nein ;;
    --symbole)
        mitSymbolen=$2
        gestrippt=$(mktemp)
        trap 'rm -f "$gestrippt"' EXIT
        "$3" -o "$gestrippt" "$mitSymbolen"
        cmp -s "$gestrippt" "$programm" || fehlt+=("identity with $mitSymbolen stripped")
        shift 2
        ;;
    *) echo "haertung.sh: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done

case "$art" in
linux)
    kopf=$("$readelf" -h "$programm")
    segmente=$("$readelf" -lW "$programm")
    dynamisch=$("$readelf" -dW "$programm")
    if [ "$pie" = verlangt ]; then
        pruefe "PIE" "$kopf" 'Type: +DYN'
    fi
    pruefe "GNU_RELRO" "$segmente" '^ *GNU_RELRO '
    # A static program without PIE has no dynamic section: nothing is bound late, there is no table of
    # its own to bind, and its RELRO segment is made read-only by the C library's start code.
    if [ "$pie" = verlangt ]; then
        pruefe "BIND_NOW" "$dynamisch" '\(FLAGS\) +.*BIND_NOW|\(FLAGS_1\) +.*NOW'
    fi
    pruefe "non-executable stack" "$segmente" '^ *GNU_STACK( +[^ ]+){5} +RW +'
    if [ "$bibliotheken" = verboten ] && grep -q '(NEEDED)' <<<"$dynamisch"; then
        fehlt+=("no shared library: needs $(grep '(NEEDED)' <<<"$dynamisch" | grep -o '\[.*\]' | tr '\n' ' ')")
    fi
    ;;
windows)
    kopf=$("$objdump" -p "$programm")
    for merkmal in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
        pruefe "$merkmal" "$kopf" "^[[:space:]]+$merkmal\$"
    done
    ;;
esac
[ "$(schutz "$objdump" "$mitSymbolen")" -gt 0 ] || fehlt+=("stack protector in the program's own functions")

if [ ${#fehlt[@]} -gt 0 ]; then
    echo "$programm lacks:"
    printf '  %s\n' "${fehlt[@]}"
    exit 1
fi
echo "$programm: hardened"
