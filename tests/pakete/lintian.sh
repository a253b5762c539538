#!/usr/bin/env bash
# Each .deb of a build as Debian's lintian reads it, its hints of every level shown (-I): nothing to say
# but the overrides, and every override says why it is right here, in a comment above it.
#   lintian.sh PACKAGES OVERRIDES
set -euo pipefail
command -v lintian >/dev/null || { echo "skipped: lintian is not installed (Debian package lintian)"; exit 0; }
fehler=0
# An override line whose line above is neither a comment nor another override.
ohneGrund=$(awk '/^[^#]/ && vorige !~ /^#/ && vorige !~ /^[^#]/ { print FILENAME ":" FNR ": " $0 } { vorige = $0 }' "$2")
if [ -n "$ohneGrund" ]; then
    echo "an override without its reason:"
    echo "$ohneGrund"
    fehler=1
fi
for deb in "$1"/seitenpruefung_*.deb; do
    # lintian warns on standard error that it runs as root; its findings go to standard output.
    befund=$(lintian -I --fail-on none "$deb" 2>/dev/null)
    if [ -n "$befund" ]; then
        echo "lintian -I on $(basename "$deb"):"
        echo "$befund"
        fehler=1
    else
        echo "lintian -I on $(basename "$deb"): nothing but the overrides"
    fi
done
exit "$fehler"
