#!/usr/bin/env bash
# Makes a signed apt repository of the .deb packages in FOLDER, in FOLDER itself, so that a school puts
# the folder on its web space and its Linux computers install and update the program with apt:
#   pool/main/s/seitenpruefung/     the .deb packages
#   dists/stable/                   InRelease and Release.gpg, signed; Release; main/binary-ARCH/Packages(.gz)
#   seitenpruefung.gpg              the public key, for /etc/apt/keyrings/
#   seitenpruefung.sources          the source for /etc/apt/sources.list.d/, its URIs to be replaced
# Made with apt-ftparchive and gpg. The same packages, key and SOURCE_DATE_EPOCH (else the last commit's
# time) give the same bytes, the signatures too: an Ed25519 or RSA signature depends on nothing but the
# key, the text and its time, and gpg is given that time.
#   verpackung/paketquelle.sh FOLDER KEY      (KEY: an armoured OpenPGP secret key without a passphrase)
#   verpackung/paketquelle.sh --schluessel KEY 'NAME <E-MAIL>'      makes such a key, once
set -euo pipefail
{ [ $# -eq 2 ] && [ "$1" != --schluessel ]; } || { [ $# -eq 3 ] && [ "$1" = --schluessel ]; } ||
    { echo "usage: verpackung/paketquelle.sh FOLDER KEY | --schluessel KEY 'NAME <E-MAIL>'"; exit 2; }
werkzeug() {  # werkzeug TOOL PACKAGE
    command -v "$1" >/dev/null || { echo "missing: $2; install it with: apt-get install $2"; exit 1; }
}
werkzeug gpg gnupg
# The key lives in a keyring of this run alone, and its agent ends with it.
gnupg=$(mktemp -d)
trap 'gpgconf --homedir "$gnupg" --kill gpg-agent 2>/dev/null || true; rm -rf "$gnupg"' EXIT
gpg() { command gpg --homedir "$gnupg" --batch --no-tty --quiet "$@"; }

if [ "$1" = --schluessel ]; then
    # Ed25519, which every apt since Debian 9 checks; no expiry, so that no computer stops updating.
    [ ! -e "$2" ] || { echo "$2 exists already: a repository keeps its key"; exit 1; }
    gpg --passphrase '' --quick-gen-key "$3" ed25519 sign never
    (umask 077 && gpg --armor --export-secret-keys >"$2")
    echo "the signing key of $3 is in $2: keep it safe, and give it to alle-pakete.sh as APT_SCHLUESSEL"
    exit 0
fi
werkzeug apt-ftparchive apt-utils
ordner=$(cd "$1" && pwd)
schluessel=$2
[ -r "$schluessel" ] || { echo "the signing key $schluessel cannot be read"; exit 1; }
zeit=${SOURCE_DATE_EPOCH:-$(git -C "$(dirname "$0")" log -1 --format=%ct)}
pool=pool/main/s/seitenpruefung
suite=dists/stable
gpg --import "$schluessel" 2>"$gnupg/import.log" ||
    { echo "$schluessel holds no OpenPGP key that gpg takes:"; cat "$gnupg/import.log"; exit 1; }
gpg --list-secret-keys --with-colons >"$gnupg/schluessel.txt"
[ "$(grep -c '^sec:' "$gnupg/schluessel.txt")" -eq 1 ] ||
    { echo "$schluessel must hold exactly one secret key, the one that signs the repository"; exit 1; }
fingerabdruck=$(awk -F: '$1 == "fpr" { print $10; exit }' "$gnupg/schluessel.txt")
# A signature older than its key is one that gpgv refuses: the signatures carry the commit's time, or
# the key's, where the key is younger.
unterschrift=$(awk -F: -v zeit="$zeit" '($1 == "sec" || $1 == "ssb") && $6 > zeit { zeit = $6 } END { print zeit }' \
    "$gnupg/schluessel.txt")
signiere() {  # signiere OPTION... : from Release, as the key and at the time above
    gpg --pinentry-mode loopback --passphrase '' --faked-system-time "$unterschrift!" --digest-algo SHA512 \
        --local-user "$fingerabdruck" "$@" "$ordner/$suite/Release" 2>"$gnupg/signieren.log" ||
        { echo "the key in $schluessel could not sign (it must have no passphrase):"; cat "$gnupg/signieren.log"; exit 1; }
}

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
# Origin is what unattended-upgrades is told to allow.
apt-ftparchive -o APT::FTPArchive::Release::Origin=seitenpruefung -o APT::FTPArchive::Release::Label=seitenpruefung \
    -o APT::FTPArchive::Release::Suite=stable -o APT::FTPArchive::Release::Codename=stable \
    -o APT::FTPArchive::Release::Architectures="${architekturen[*]}" \
    -o APT::FTPArchive::Release::Components=main \
    -o APT::FTPArchive::Release::Description="Seitenprüfung: Dreiecke aus drei Seitenlängen" \
    -o APT::FTPArchive::Release::Date="$(LC_ALL=C date -u -d "@$zeit" '+%a, %d %b %Y %H:%M:%S UTC')" \
    release "$suite" >"$suite/Release.neu"
# (Written aside first: a Release in the folder while it is read would be summed in itself.)
mv "$suite/Release.neu" "$suite/Release"
signiere --clearsign --output "$suite/InRelease"
signiere --armor --detach-sign --output "$suite/Release.gpg"
gpg --export --export-options export-minimal "$fingerabdruck" >seitenpruefung.gpg
cat >seitenpruefung.sources <<'EOF'
# Die Paketquelle von Seitenprüfung, für /etc/apt/sources.list.d/seitenpruefung.sources.
# URIs: die Adresse dieses Ordners auf dem Webspace der Schule (diese Zeile ersetzen).
# Der Schlüssel seitenpruefung.gpg gehört nach /etc/apt/keyrings/seitenpruefung.gpg.
Types: deb
URIs: https://schule.example/seitenpruefung/
Suites: stable
Components: main
Signed-By: /etc/apt/keyrings/seitenpruefung.gpg
EOF
echo "   the apt repository of ${architekturen[*]}, signed by $fingerabdruck"
