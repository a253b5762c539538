#!/usr/bin/env bash
# The .deb of a build as Debian's lintian reads it: nothing to say but its overrides.
#   lintian.sh LINTIAN PACKAGES
set -euo pipefail
deb=("$2"/seitenpruefung_*.deb)
# lintian warns on standard error that it runs as root; its findings go to standard output.
befund=$("$1" --fail-on none "${deb[0]}" 2>/dev/null)
if [ -n "$befund" ]; then
    echo "lintian on $(basename "${deb[0]}"):"
    echo "$befund"
    exit 1
fi
echo "lintian on $(basename "${deb[0]}"): nothing but the overrides"
