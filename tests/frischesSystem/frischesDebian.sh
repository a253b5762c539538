# shellcheck shell=bash
# Sourced by the scripts that test on a Debian 12 or 13 made for the purpose (anleitung.sh, paketquelle.sh):
#   frischesDebian FOLDER LOG [RELEASE]     makes it with debootstrap (minbase) in FOLDER, from the Debian
#                                   archives of this machine's apt sources (updates and security too), its
#                                   package lists fetched, /proc, /sys and pseudo-terminals of its own
#                                   mounted; RELEASE: bookworm (Debian 12, the default) or trixie (Debian 13)
#   frischesDebianWeg FOLDER        unmounts them and removes the system
#   debianName RELEASE              "Debian 12" or "Debian 13"
# As root, in a mount namespace of the caller's own (unshare --mount --propagation private), so that no
# mount outlives the caller, however it ends.
# shellcheck source=tests/frischesSystem/debianQuellen.sh
source "$(dirname "${BASH_SOURCE[0]}")/debianQuellen.sh"

debianName() {
    case "$1" in
    bookworm) echo "Debian 12" ;;
    trixie) echo "Debian 13" ;;
    *) echo "Debian $1" ;;
    esac
}

frischesDebian() {
    local ziel=$1 log=$2 release=${3:-bookworm} quellen spiegel geraet
    quellen=$(debianQuellen "$release" | sort -u)
    spiegel=$(awk -v release="$release" '$2 == release { print $1; exit }' <<<"$quellen")
    [ -n "$spiegel" ] || { echo "no Debian archive with main in this machine's apt sources"; return 1; }
    echo "== a fresh $(debianName "$release") (minbase) from $spiegel"
    # The archive now and then fails one download (seen once: "Couldn't download packages", a mirror
    # mid-sync): debootstrap, which retries nothing itself, begins once more, in a folder emptied.
    if ! debootstrap --variant=minbase "$release" "$ziel" "$spiegel" >"$log" 2>&1; then
        grep -q "Couldn't download" "$log" || { tail -n 30 "$log"; return 1; }
        echo "   the archive failed a download; once more in 30 s: $(grep "Couldn't download" "$log")"
        sleep 30
        rm -rf "$ziel" && mkdir -p "$ziel"
        debootstrap --variant=minbase "$release" "$ziel" "$spiegel" >"$log" 2>&1 || { tail -n 30 "$log"; return 1; }
    fi
    # The same Debian archives as here, so that both get the same packages.
    rm -f "$ziel/etc/apt/sources.list" "$ziel"/etc/apt/sources.list.d/*
    while read -r uri suite; do
        printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n\n' \
            "$uri" "$suite" /usr/share/keyrings/debian-archive-keyring.gpg
    done <<<"$quellen" >"$ziel/etc/apt/sources.list.d/debian.sources"
    echo "   its apt sources: $(awk '{ printf "%s%s %s", sep, $1, $2; sep = ", " }' <<<"$quellen")"
    cp /etc/resolv.conf "$ziel/etc/resolv.conf"
    echo "127.0.1.1 $(hostname)" >>"$ziel/etc/hosts"
    mount -t proc proc "$ziel/proc"
    mount -t sysfs sysfs "$ziel/sys"
    # Pseudo-terminals of the system's own, for the terminal tests.
    mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$ziel/dev/pts"
    rm -f "$ziel/dev/ptmx" && ln -s pts/ptmx "$ziel/dev/ptmx"
    for geraet in null zero full random urandom tty; do
        [ -c "$ziel/dev/$geraet" ] || { echo "the fresh system has no /dev/$geraet"; return 1; }
    done
    chroot "$ziel" apt-get update -q >>"$log" 2>&1 || { tail -n 30 "$log"; return 1; }
}

frischesDebianWeg() {
    local ziel=$1 punkt
    for punkt in dev/pts proc sys; do
        mountpoint -q "$ziel/$punkt" 2>/dev/null && umount -l "$ziel/$punkt"
    done
    rm -rf --one-file-system "$ziel"
}
