#!/usr/bin/env bash
# Makes a signed apt repository of the .deb packages in FOLDER, in FOLDER itself, so that a school puts
# the folder on its web space and its Linux computers install and update the program with apt:
#   pool/main/s/seitenpruefung/     the .deb packages
#   dists/stable/                   InRelease and Release.gpg, signed; Release; main/binary-ARCH/Packages(.gz)
#   seitenpruefung.gpg              the public key, and the next one where given, for /etc/apt/keyrings/
#   seitenpruefung.sources          the source for /etc/apt/sources.list.d/, at APT_ADRESSE
#   seitenpruefung.pref             for /etc/apt/preferences.d/: apt takes no other package from here, not
#                                   even as a dependency
#   seitenpruefung.schluessel.txt   the keys' fingerprints, their expiry and the sum of seitenpruefung.gpg,
#                                   to be handed on another way than the web space and compared there
# Made with apt-ftparchive and gpg. The same packages, keys and SOURCE_DATE_EPOCH (else the last commit's
# time) give the same bytes, the signatures too: an Ed25519 or RSA signature depends on nothing but the
# key, the text and its time, and gpg is given that time.
#   [APT_ADRESSE=URL] verpackung/paketquelle.sh FOLDER KEY [NEXT_KEY]
#       KEY: an armoured OpenPGP secret key without a passphrase, which signs; NEXT_KEY: the key that is
#       to sign later, whose public part goes into seitenpruefung.gpg beside KEY's
#   verpackung/paketquelle.sh --schluessel KEY 'NAME <E-MAIL>'     makes such a key, valid for 3 years
#   verpackung/paketquelle.sh --verlaengern KEY                    makes it valid for 3 years from today
# The signed Release names the sum of seitenpruefung.gpg and the day its signing key expires
# (Schluessel-SHA256, Schluessel-Gueltig-Bis), so that a computer sees, without gnupg, whether the key
# file it holds is the current one and how long it is valid.
set -euo pipefail
nutzung="usage: verpackung/paketquelle.sh FOLDER KEY [NEXT_KEY] | --schluessel KEY 'NAME <E-MAIL>' | --verlaengern KEY"
case "${1:-}" in
--schluessel) [ $# -eq 3 ] || { echo "$nutzung"; exit 2; } ;;
--verlaengern) [ $# -eq 2 ] || { echo "$nutzung"; exit 2; } ;;
*) { [ $# -eq 2 ] || [ $# -eq 3 ]; } || { echo "$nutzung"; exit 2; } ;;
esac
werkzeug() {  # werkzeug TOOL PACKAGE
    command -v "$1" >/dev/null || { echo "missing: $2; install it with: apt-get install $2"; exit 1; }
}
werkzeug gpg gnupg
# How long a key is valid: a key that never expires signs for whoever holds it, forever. Three years to
# the day, as a calendar counts them (gpg's 3y is 1,095 days).
gueltig=$(date -u -d '+3 years' +%Y-%m-%d)
# The keys live in keyrings of this run alone, and their agents end with it.
gnupg=$(mktemp -d)
trap 'for ring in "$gnupg"/*/; do gpgconf --homedir "$ring" --kill gpg-agent 2>/dev/null || true; done; rm -rf "$gnupg"' EXIT
mkdir -m 700 "$gnupg/schluessel" "$gnupg/naechster"
ring=$gnupg/schluessel
gpg() { command gpg --homedir "$ring" --batch --no-tty --quiet --pinentry-mode loopback --passphrase '' "$@"; }
tag() { LC_ALL=C date -u -d "@$1" +%Y-%m-%d; }
# einlesen FILE: imports the one secret key of FILE into the keyring; its fingerprint in fingerabdruck.
einlesen() {
    gpg --import "$1" 2>"$gnupg/import.log" ||
        { echo "$1 holds no OpenPGP key that gpg takes:"; cat "$gnupg/import.log"; exit 1; }
    [ "$(gpg --list-secret-keys --with-colons | grep -c '^sec:')" -eq 1 ] ||
        { echo "$1 must hold exactly one secret key"; exit 1; }
    fingerabdruck=$(gpg --list-secret-keys --with-colons | awk -F: '$1 == "fpr" { print $10; exit }')
}
# schreiben FILE: writes the key back to FILE, readable by its owner alone, whole or not at all.
schreiben() {
    (umask 077 && gpg --armor --export-secret-keys >"$1.neu") && mv "$1.neu" "$1"
}

if [ "$1" = --schluessel ]; then
    [ ! -e "$2" ] || { echo "$2 exists already: a repository keeps its key (a new one goes into a file of its own)"; exit 1; }
    (umask 077 && mkdir -p "$(dirname "$2")")
    # A key inside a git checkout is taken along by `git add -A`, and deleted by `git clean -fdx`.
    if [ "$(git -C "$(dirname "$2")" rev-parse --is-inside-work-tree 2>/dev/null)" = true ]; then
        echo "$2 would lie in the git checkout $(git -C "$(dirname "$2")" rev-parse --show-toplevel):" \
            "keep the key outside it, for example in ~/schluessel/seitenpruefung.asc"
        exit 1
    fi
    # Ed25519, which every apt since Debian 9 checks.
    gpg --quick-gen-key "$3" ed25519 sign "$gueltig"
    schreiben "$2"
    ablauf=$(gpg --list-keys --with-colons | awk -F: '$1 == "pub" { print $7; exit }')
    echo "the signing key of $3 is in $2, valid until $(tag "$ablauf"): keep it safe, and give it to" \
        "alle-pakete.sh as APT_SCHLUESSEL"
    exit 0
fi
if [ "$1" = --verlaengern ]; then
    [ -r "$2" ] || { echo "the signing key $2 cannot be read"; exit 1; }
    einlesen "$2"
    gpg --quick-set-expire "$fingerabdruck" "$gueltig"
    if gpg --list-secret-keys --with-colons | grep -q '^ssb:'; then
        gpg --quick-set-expire "$fingerabdruck" "$gueltig" '*'
    fi
    schreiben "$2"
    ablauf=$(gpg --list-keys --with-colons | awk -F: '$1 == "pub" { print $7; exit }')
    echo "the key $fingerabdruck in $2 is valid until $(tag "$ablauf"); its fingerprint stays, its" \
        "seitenpruefung.gpg changes: every computer needs the new one before the old date"
    exit 0
fi

werkzeug apt-ftparchive apt-utils
ordner=$(cd "$1" && pwd)
[ -r "$2" ] || { echo "the signing key $2 cannot be read"; exit 1; }
[ -z "${3:-}" ] || [ -r "$3" ] || { echo "the next signing key $3 cannot be read"; exit 1; }
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    zeit=$SOURCE_DATE_EPOCH
else
    zeit=$(git -C "$(dirname "$0")" log -1 --format=%ct 2>/dev/null) ||
        { echo "outside a git checkout, SOURCE_DATE_EPOCH must give the time of the repository"; exit 1; }
fi
pool=pool/main/s/seitenpruefung
suite=dists/stable

# The Release's date. apt keeps the lists it has where a Release is older than theirs, without a
# word, so that nobody can hand it an old repository: so the date is never older than the version's
# own entry in the changelog, nor than the Release already in FOLDER.
changelog=$(sed -n 's/^ -- .*>  //p' "$(dirname "$0")/changelog" | head -n 1)
aenderung=$(date -d "$changelog" +%s)
[ "$zeit" -ge "$aenderung" ] || zeit=$aenderung
if [ -f "$ordner/$suite/Release" ]; then
    vorher=$(date -d "$(sed -n 's/^Date: //p' "$ordner/$suite/Release")" +%s)
    if [ "$vorher" -gt "$zeit" ]; then
        echo "the repository in $ordner is dated $(tag "$vorher"), this one would be dated $(tag "$zeit"):" \
            "apt would keep the older lists without a word. Give a SOURCE_DATE_EPOCH of at least $vorher," \
            "or remove $ordner/dists to make it anyway"
        exit 1
    fi
fi

einlesen "$2"
signierer=$fingerabdruck
schluesseldatei=$2
gpg --with-colons --list-sigs "$signierer" >"$gnupg/schluessel.txt"
jetzt=$(date +%s)
ablauf=$(awk -F: '$1 == "pub" { print $7; exit }' "$gnupg/schluessel.txt")
if [ -n "$ablauf" ] && [ "$ablauf" -le "$jetzt" ]; then
    echo "the key $signierer expired on $(tag "$ablauf"): apt refuses what it signs; extend it with" \
        "verpackung/paketquelle.sh --verlaengern $2, and give every computer the new seitenpruefung.gpg"
    exit 1
elif [ -n "$ablauf" ] && [ "$ablauf" -le $((jetzt + 90 * 86400)) ]; then
    echo "   the key $signierer expires on $(tag "$ablauf"): extend it before, with --verlaengern"
fi
# A signature older than its key, or than the key's last self-signature (an extension), is one that
# apt may refuse: the signatures carry the Release's date, or the key's, where the key is younger.
unterschrift=$(awk -F: -v zeit="$zeit" -v id="${signierer: -16}" '
    ($1 == "pub" || $1 == "sub" || ($1 == "sig" && $5 == id)) && $6 > zeit { zeit = $6 }
    END { print zeit }' "$gnupg/schluessel.txt")
signiere() {  # signiere OPTION... : from Release, as the key and at the time above
    gpg --faked-system-time "$unterschrift!" --digest-algo SHA512 --local-user "$signierer" \
        "$@" "$ordner/$suite/Release" 2>"$gnupg/signieren.log" ||
        { echo "the key in $schluesseldatei could not sign (it must have no passphrase):"; cat "$gnupg/signieren.log"; exit 1; }
}
schluessel=("$signierer")
if [ -n "${3:-}" ]; then
    ring=$gnupg/naechster
    einlesen "$3"
    [ "$fingerabdruck" != "$signierer" ] || { echo "$3 is the key $2 itself"; exit 1; }
    gpg --export --export-options export-minimal "$fingerabdruck" >"$gnupg/naechster.gpg"
    ring=$gnupg/schluessel
    gpg --import "$gnupg/naechster.gpg" 2>/dev/null
    schluessel+=("$fingerabdruck")
fi

# The day the signing key expires, as the Release names it.
if [ -n "$ablauf" ]; then gueltigBis=$(tag "$ablauf"); else gueltigBis=unbegrenzt; fi

rm -rf "$ordner/pool" "$ordner/dists"
compgen -G "$ordner/seitenpruefung_*.deb" >/dev/null || { echo "$ordner holds no .deb package"; exit 1; }
mkdir -p "$ordner/$pool"
cp "$ordner"/seitenpruefung_*.deb "$ordner/$pool/"
mapfile -t architekturen < <(for deb in "$ordner/$pool"/*.deb; do dpkg-deb -f "$deb" Architecture; done | sort -u)
cd "$ordner"
for architektur in "${architekturen[@]}"; do
    mkdir -p "$suite/main/binary-$architektur"
    apt-ftparchive --arch "$architektur" packages "$pool" >"$suite/main/binary-$architektur/Packages"
    gzip -9n <"$suite/main/binary-$architektur/Packages" >"$suite/main/binary-$architektur/Packages.gz"
done
gpg --export --export-options export-minimal "${schluessel[@]}" >seitenpruefung.gpg
summe=$(sha256sum <seitenpruefung.gpg | cut -d' ' -f1)
# Origin is what the pin and unattended-upgrades name. apt passes over fields it does not know, and
# keeps them in its copy of InRelease, where a computer's check reads the key's.
apt-ftparchive -o APT::FTPArchive::Release::Origin=seitenpruefung -o APT::FTPArchive::Release::Label=seitenpruefung \
    -o APT::FTPArchive::Release::Suite=stable -o APT::FTPArchive::Release::Codename=stable \
    -o APT::FTPArchive::Release::Architectures="${architekturen[*]}" \
    -o APT::FTPArchive::Release::Components=main \
    -o APT::FTPArchive::Release::Description="Seitenprüfung: Dreiecke aus drei Seitenlängen" \
    -o APT::FTPArchive::Release::Date="$(LC_ALL=C date -u -d "@$zeit" '+%a, %d %b %Y %H:%M:%S UTC')" \
    release "$suite" | sed "/^Description: /a Schluessel-SHA256: $summe\nSchluessel-Gueltig-Bis: $gueltigBis" >"$suite/Release.neu"
# (Written aside first: a Release in the folder while it is read would be summed in itself.)
mv "$suite/Release.neu" "$suite/Release"
signiere --clearsign --output "$suite/InRelease"
signiere --armor --detach-sign --output "$suite/Release.gpg"

# The source, at the address where the folder will be served.
vorlage=https://schule.example/seitenpruefung/
adresse=${APT_ADRESSE:-$vorlage}
case "$adresse" in
http://?* | https://?*) ;;
*) echo "APT_ADRESSE must be an address with http:// or https://, not $adresse"; exit 1 ;;
esac
[[ $adresse == */ ]] || adresse=$adresse/
{
    echo "# Die Paketquelle von Seitenprüfung, für /etc/apt/sources.list.d/seitenpruefung.sources."
    if [ "$adresse" = "$vorlage" ]; then
        echo "# URIs: die Adresse dieses Ordners auf dem Webspace der Schule (diese Zeile ersetzen)."
    else
        echo "# URIs: die Adresse dieses Ordners auf dem Webspace der Schule."
    fi
    echo "# Der Schlüssel seitenpruefung.gpg gehört nach /etc/apt/keyrings/seitenpruefung.gpg."
    printf 'Types: deb\nURIs: %s\nSuites: stable\nComponents: main\nSigned-By: /etc/apt/keyrings/seitenpruefung.gpg\n' \
        "$adresse"
} >seitenpruefung.sources
# Whoever holds the key could sign any package into the repository, a newer base-files too, or a new
# package that the program depends on: apt takes from it nothing but the program. A negative priority
# never installs a package, not even as a dependency. (The program's own pin names it with :any: the
# plain name would be the package of the computer's own architecture alone.)
cat >seitenpruefung.pref <<'EOF'
# Für /etc/apt/preferences.d/seitenpruefung.pref: aus der Paketquelle von Seitenprüfung nimmt apt nur
# das Paket seitenpruefung, kein anderes, auch nicht als Abhängigkeit, selbst wenn die Quelle eines
# anbietet.
Package: *
Pin: release o=seitenpruefung
Pin-Priority: -1

Package: seitenpruefung:any
Pin: release o=seitenpruefung
Pin-Priority: 500
EOF
# The sheet to hand on: what every computer compares before it trusts seitenpruefung.gpg.
{
    echo "Der Schlüssel der Paketquelle von Seitenprüfung"
    for fingerabdruck in "${schluessel[@]}"; do
        echo
        if [ "$fingerabdruck" = "$signierer" ]; then
            echo "Dieser Schlüssel signiert die Paketquelle:"
        else
            echo "Dieser Schlüssel signiert sie erst nach dem Wechsel:"
        fi
        ablauf=$(gpg --list-keys --with-colons "$fingerabdruck" | awk -F: '$1 == "pub" { print $7; exit }')
        echo "Fingerabdruck: $(sed 's/..../& /g; s/ $//' <<<"$fingerabdruck")"
        if [ -n "$ablauf" ]; then echo "Gültig bis:    $(tag "$ablauf")"; else echo "Gültig bis:    unbegrenzt"; fi
    done
    echo
    echo "Prüfsumme (SHA-256) der Datei seitenpruefung.gpg, auf jedem Computer zu prüfen mit"
    echo "echo '$summe  seitenpruefung.gpg' | sha256sum -c"
    echo
    echo "Dieses Blatt nicht vom Webspace nehmen, sondern auf einem anderen Weg weitergeben"
    echo "(ausgedruckt, im Intranet der Schule, in einer E-Mail der Person, die die Pakete macht)."
} >seitenpruefung.schluessel.txt
echo "   the apt repository of ${architekturen[*]}, signed by $signierer${schluessel[1]:+ (next: ${schluessel[1]})}"
echo "   seitenpruefung.gpg: sha256 $summe; the sheet to hand on: seitenpruefung.schluessel.txt"
[ "$adresse" != "$vorlage" ] ||
    echo "   no APT_ADRESSE: seitenpruefung.sources names $vorlage, to be replaced on each computer"
