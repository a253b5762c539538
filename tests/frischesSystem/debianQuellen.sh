# shellcheck shell=bash
# Sourced by the scripts that fetch packages from Debian's archives (frischesDebian.sh, pi-kerne.sh).
#   debianQuellen [RELEASE]     (RELEASE: bookworm, the default, or trixie)
# Debian's own archives among this machine's apt sources, as "URI SUITE" lines for RELEASE: the deb822
# stanzas and one-line entries of Debian 12 or 13 (bookworm or trixie, their -updates and -security)
# with the component main, signed by Debian's archive key or by none named, each suite named for
# RELEASE. An archive of Debian keeps every release that is supported, so a machine of either release
# finds both. No other source of the machine is taken: an apt of the script's own could not check
# another's key.
debianQuellen() {
    local release=${1:-bookworm}
    {
        { cat /etc/apt/sources.list.d/*.sources 2>/dev/null || true; } | awk '
            function stanza() {
                if (typen ~ /(^| )deb( |$)/ && komponenten ~ /(^| )main( |$)/ &&
                    (schluessel == "" || schluessel ~ /debian-archive-keyring/))
                    for (i = 1; i <= n; i++) if (suite[i] ~ /^(bookworm|trixie)(-updates|-security)?$/) print uri, suite[i]
                typen = ""; uri = ""; n = 0; komponenten = ""; schluessel = ""
            }
            /^[ \t]*$/ { stanza(); next }
            /^Types:/ { typen = $0 } /^URIs:/ { uri = $2 } /^Components:/ { komponenten = $0 }
            /^Signed-By:/ { schluessel = $2 } /^Suites:/ { for (i = 2; i <= NF; i++) suite[++n] = $i }
            END { stanza() }'
        { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } | awk '
            $1 == "deb" && $2 !~ /^\[/ && $3 ~ /^(bookworm|trixie)(-updates|-security)?$/ {
                for (i = 4; i <= NF; i++) if ($i == "main") { print $2, $3; break } }'
    } | sed -E "s/ (bookworm|trixie)/ $release/"
}
