#!/usr/bin/env bash
# The Windows Installer package under Wine, as an administrator deploys it, each part in a fresh Wine
# prefix. Installed silently, its files are the zip's, in Program Files\seitenpruefung; the installed
# program passes the Windows cases of the dialogue tests; the Start menu's entry "Seitenpruefung" opens
# it; installed apps name it, its version and its publisher. A package of a newer version, made from the
# same files, installed over it leaves one program of the newer version; the older one over the newer
# is refused, and the package holds the German message for it. Removed silently, nothing of it stays in
# Program Files, the Start menu or the uninstall keys.
#   msi.sh MSI VERSION ZIPFOLDER WINE.sh DIALOGTEST PYTHON MSIPACKEN [--falsche-erwartung]
#   (--falsche-erwartung: the upgrade is expected to leave the older version, so that the run must fail)
set -euo pipefail
msi=$1 version=$2 zip=$3 wine=$4 dialog=$5 python=$6 packen=$7
neuer=9.9.9
[ "${8:-}" = --falsche-erwartung ] && neuer=$version
tmp=$(mktemp -d)
# Each prefix's wineserver ends with the test.
trap 'for p in "$tmp"/p*/; do WINEPREFIX=$p "$wine" --beenden; done; rm -rf "$tmp"' EXIT
fehler=0
nein() { echo "FAILED $*"; fehler=1; }
ordner='drive_c/Program Files/seitenpruefung'
# Installed apps: DisplayName, DisplayVersion and Publisher of each entry named Seitenpruefung.
installiert() {
    WINEPREFIX=$1 "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' |
        awk '/^HKEY/ {if (n == "Seitenpruefung") print n " " v " " p; n = v = p = ""}
             $1 == "DisplayName" {n = $3} $1 == "DisplayVersion" {v = $3} $1 == "Publisher" {$1 = $2 = ""; p = substr($0, 3)}
             END {if (n == "Seitenpruefung") print n " " v " " p}'
}
startmenue() { find "$1/drive_c" -path '*Start Menu/Programs/Seitenpruefung.lnk' 2>/dev/null; }
msiexec() {
    local p=$1
    shift
    WINEPREFIX=$p "$wine" msiexec "$@" </dev/null >/dev/null 2>&1
}

# Installed, run, removed.
a="$tmp/pa"
msiexec "$a" /i "$msi" /qn || nein "msiexec /i /qn ended with status $?"
if diff -r "$zip" "$a/$ordner" >/dev/null; then echo "ok      the files of the zip in Program Files\\seitenpruefung"
else nein "Program Files\\seitenpruefung holds other files than the zip:"; diff -r "$zip" "$a/$ordner" | head -n 5; fi
if WINEPREFIX=$a "$wine" "$dialog" --gtest_brief=1 "$a/$ordner/seitenpruefung.exe" >"$tmp/dialog.log" 2>&1; then
    echo "ok      the installed program: $(grep -o '[0-9]* tests\? from [0-9]* test suites\? ran' "$tmp/dialog.log")"
else nein "the installed program fails the dialogue's cases:"; tail -n 20 "$tmp/dialog.log"; fi
eintrag=$(startmenue "$a")
if [ "$(wc -l <<<"$eintrag")" -eq 1 ] && [ -n "$eintrag" ] && grep -a -q -F 'C:\Program Files\seitenpruefung\seitenpruefung.exe' "$eintrag"; then
    echo "ok      the Start menu's entry ${eintrag#"$a/"} opens C:\\Program Files\\seitenpruefung\\seitenpruefung.exe"
else nein "no Start menu entry Seitenpruefung that opens the program: ${eintrag:-none}"; fi
[ "$(installiert "$a")" = "Seitenpruefung $version seitenpruefung maintainers" ] && echo "ok      installed apps: $(installiert "$a")" ||
    nein "installed apps show: $(installiert "$a")"
msiexec "$a" /x "$msi" /qn || nein "msiexec /x /qn ended with status $?"
[ ! -e "$a/$ordner" ] || nein "after the removal, Program Files\\seitenpruefung holds $(ls "$a/$ordner")"
[ -z "$(startmenue "$a")" ] || nein "after the removal, the Start menu holds $(startmenue "$a")"
[ -z "$(installiert "$a")" ] || nein "after the removal, installed apps show $(installiert "$a")"
! WINEPREFIX=$a "$wine" reg query 'HKLM\Software\seitenpruefung' >/dev/null 2>&1 || nein "after the removal, HKLM\\Software\\seitenpruefung stays"
[ "$fehler" -eq 0 ] && echo "ok      removed: nothing stays"

# A newer version over it, and the older one over the newer.
b="$tmp/pb"
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-315532800} "$python" "$packen" "$zip" "$tmp/neuer.msi" 9.9.9 >/dev/null 2>&1 ||
    { nein "the package of version 9.9.9 could not be made"; exit 1; }
msiexec "$b" /i "$msi" /qn || nein "msiexec /i /qn ended with status $?"
msiexec "$b" /i "$tmp/neuer.msi" /qn || nein "the newer version's msiexec /i /qn ended with status $?"
[ "$(installiert "$b")" = "Seitenpruefung $neuer seitenpruefung maintainers" ] && [ -f "$b/$ordner/seitenpruefung.exe" ] &&
    echo "ok      the newer version replaces the older: $(installiert "$b")" ||
    nein "after the newer version, installed apps show: $(installiert "$b"| tr '\n' ';')"
if msiexec "$b" /i "$msi" /qn; then nein "the older version over the newer was not refused"
else echo "ok      the older version over the newer is refused"; fi
[ "$(installiert "$b")" = "Seitenpruefung 9.9.9 seitenpruefung maintainers" ] ||
    nein "after the older version was refused, installed apps show: $(installiert "$b" | tr '\n' ';')"
msiinfo export "$msi" LaunchCondition | grep -q 'Eine neuere Version von Seitenpruefung ist schon installiert' &&
    echo "ok      the refusal's German message is in the package" || nein "the package holds no German message for the refusal"
exit "$fehler"
