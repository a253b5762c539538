#!/usr/bin/env python3
"""Writes a .tar.gz or .zip package anew so that its bytes depend on its contents alone.

    nachpacken.py PACKAGE

The members keep their names and contents. They are written in the order of their names, each with
the time SOURCE_DATE_EPOCH (or the one it has, if that is unset), owned by root (uid and gid 0), with
mode 755 for folders and programs and 644 for every other file, whatever the umask of the build. The
gzip header carries no time and no name.
"""
import gzip
import io
import os
import sys
import tarfile
import time
import zipfile


def modus(alt, ordner):
    return 0o755 if ordner or alt & 0o111 else 0o644


def tar_gz(paket, zeit):
    with tarfile.open(paket, mode="r:gz") as alt:
        glieder = [(g, alt.extractfile(g).read() if g.isfile() else None) for g in alt.getmembers()]
    glieder.sort(key=lambda glied: glied[0].name)
    tar = io.BytesIO()
    with tarfile.open(fileobj=tar, mode="w", format=tarfile.GNU_FORMAT) as neu:
        for glied, daten in glieder:
            glied.mtime = glied.mtime if zeit is None else zeit
            glied.uid = glied.gid = 0
            glied.uname = glied.gname = "root"
            glied.mode = modus(glied.mode, glied.isdir())
            glied.pax_headers = {}
            neu.addfile(glied, None if daten is None else io.BytesIO(daten))
    gepackt = io.BytesIO()
    with gzip.GzipFile(filename="", mode="wb", fileobj=gepackt, compresslevel=9, mtime=0) as gz:
        gz.write(tar.getvalue())
    with open(paket, "wb") as datei:
        datei.write(gepackt.getvalue())


def zip_(paket, zeit):
    with zipfile.ZipFile(paket) as alt:
        glieder = sorted((info.filename, info.date_time, info.external_attr >> 16, alt.read(info))
                         for info in alt.infolist())
    with zipfile.ZipFile(paket, "w") as neu:
        for name, datum, alterModus, inhalt in glieder:
            # A zip holds local times from 1980 on; the commit's time in UTC stands for every time zone.
            info = zipfile.ZipInfo(name, datum if zeit is None else time.gmtime(max(zeit, 315532800))[:6])
            info.create_system = 3  # the mode below is a Unix one
            ordner = name.endswith("/")
            info.external_attr = ((0o040000 if ordner else 0o100000) | modus(alterModus, ordner)) << 16
            if ordner:
                info.external_attr |= 0x10  # and a folder for MS-DOS too
            neu.writestr(info, inhalt, compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)


def main():
    paket = sys.argv[1]
    zeit = int(os.environ["SOURCE_DATE_EPOCH"]) if os.environ.get("SOURCE_DATE_EPOCH") else None
    if paket.endswith(".tar.gz"):
        tar_gz(paket, zeit)
    elif paket.endswith(".zip"):
        zip_(paket, zeit)
    else:
        print(f"nachpacken.py: {paket} is no .tar.gz or .zip", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
