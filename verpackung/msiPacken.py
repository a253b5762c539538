#!/usr/bin/env python3
"""Makes the Windows Installer package from the files of the Windows zip, with wixl (msitools) and
seitenpruefung.wxs beside this script, the same bytes from the same files and version:

- the product code is derived from the version (a new version is a new product that replaces the
  old one), the package code from the version and every file's contents;
- every file, and the package's own times, carry SOURCE_DATE_EPOCH (set by cpack to the last
  commit's time); wixl writes the time of the build and a random package code into the package's
  summary, and those are written over here.

    msiPacken.py FOLDER TARGET.msi VERSION    (FOLDER: the files as the Windows zip holds them)
"""
import hashlib
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import uuid

import olefile

# The upgrade code of seitenpruefung.wxs: the name space of every code derived here.
RAUM = uuid.UUID("5A3C2E61-0B7D-4F0E-9C41-7E2B8D6F3A15")
# In the summary: the package code, the times it was made and saved.
PID_REVNUMBER, PID_CREATE_DTM, PID_LASTSAVE_DTM = 9, 12, 13
VT_LPSTR, VT_FILETIME = 30, 64


def code(text):
    return str(uuid.uuid5(RAUM, text)).upper()


def lizenzen(ordner):
    """lizenzen.wxi, each notice a component of its own, its code derived from its name; and
    lizenzenTeile.wxi, which the feature includes: the list of them."""
    namen = sorted(p.name for p in (ordner / "lizenzen").iterdir())
    teile = ['<?xml version="1.0" encoding="utf-8"?>', "<Include>", '  <DirectoryRef Id="LIZENZEN">']
    for i, name in enumerate(namen):
        teile += [f'    <Component Id="Lizenz{i}" Guid="{code("lizenzen/" + name)}" Win64="yes">',
                  f'      <File Id="Lizenz{i}" Name="{name}" Source="$(var.Quelle)/lizenzen/{name}" KeyPath="yes"/>',
                  "    </Component>"]
    teile += ["  </DirectoryRef>", "</Include>", ""]
    liste = ['<?xml version="1.0" encoding="utf-8"?>', "<Include>"]
    liste += [f'  <ComponentRef Id="Lizenz{i}"/>' for i in range(len(namen))]
    liste += ["</Include>", ""]
    return "\n".join(teile), "\n".join(liste)


def zusammenfassung(paket, paketcode, zeit):
    """The summary's package code and times written over, in place: each keeps its length."""
    ole = olefile.OleFileIO(str(paket), write_mode=True)
    daten = bytearray(ole.openstream("\x05SummaryInformation").read())
    (abschnitt,) = struct.unpack_from("<I", daten, 44)
    _, anzahl = struct.unpack_from("<II", daten, abschnitt)
    filetime = (zeit + 11644473600) * 10_000_000
    for i in range(anzahl):
        pid, stelle = struct.unpack_from("<II", daten, abschnitt + 8 + 8 * i)
        wert = abschnitt + stelle
        (art,) = struct.unpack_from("<I", daten, wert)
        if pid == PID_REVNUMBER and art == VT_LPSTR:
            (laenge,) = struct.unpack_from("<I", daten, wert + 4)
            neu = ("{" + paketcode + "}").encode("ascii") + b"\0"
            if len(neu) != laenge:
                sys.exit(f"{paket}: the package code has {laenge} bytes, not {len(neu)}")
            daten[wert + 8:wert + 8 + laenge] = neu
        elif pid in (PID_CREATE_DTM, PID_LASTSAVE_DTM) and art == VT_FILETIME:
            struct.pack_into("<Q", daten, wert + 4, filetime)
    ole.write_stream("\x05SummaryInformation", bytes(daten))
    ole.close()


def main():
    quelle, ziel, version = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3]
    zeit = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    if not zeit:
        sys.exit("msiPacken.py needs SOURCE_DATE_EPOCH, the time that the package carries")
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        dateien = tmp / "dateien"
        shutil.copytree(quelle, dateien)
        summe = hashlib.sha256(version.encode())
        for datei in sorted(p for p in dateien.rglob("*")):
            os.utime(datei, (zeit, zeit))
            if datei.is_file():
                summe.update(datei.relative_to(dateien).as_posix().encode() + b"\0" + datei.read_bytes())
        shutil.copyfile(pathlib.Path(__file__).with_name("seitenpruefung.wxs"), tmp / "seitenpruefung.wxs")
        teile, liste = lizenzen(dateien)
        (tmp / "lizenzen.wxi").write_text(teile, encoding="utf-8")
        (tmp / "lizenzenTeile.wxi").write_text(liste, encoding="utf-8")
        # wixl finds the files relative to the folder that it runs in.
        subprocess.run(["wixl", "-a", "x64", "-D", f"Version={version}", "-D", f"Produkt={code('produkt ' + version)}",
                        "-D", "Quelle=dateien", "-o", str(ziel.resolve()), "seitenpruefung.wxs"], cwd=tmp, check=True)
        zusammenfassung(ziel, code("paket " + summe.hexdigest()), zeit)


if __name__ == "__main__":
    main()
