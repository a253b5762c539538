#!/usr/bin/env python3
"""The codes of the Windows Installer package, read with msitools from packages that msiPacken.py
makes of the zip's files, each with one input changed. The package code follows every input that
shapes the package, the product code the version alone; the component codes and the upgrade code
stay. The same inputs give the same bytes. A wixl that leaves out a part of the summary that
msiPacken.py writes over fails the build.

    msiCodes.py MSIPACKEN ZIPFOLDER VERSION
"""
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile

# The change of each case, and what must differ from the package of the unchanged inputs.
FAELLE = [
    # name, change, package code differs, product code differs
    ("dieselbenEingaben", None, False, False),
    ("andereVersion", "version", True, True),
    ("andererStartmenueText", "wxs", True, False),
    ("andereWixlVersion", "wixl", True, False),
    ("andereDatei", "datei", True, False),
]
# A wixl that writes the summary without one of the properties written over: msiPacken.py must fail.
LUECKEN = [("ohnePaketcode", 9, "no package code"), ("ohneZeitDesMachens", 12, "no time of making")]


def msiinfo(*argumente):
    return subprocess.run(["msiinfo", *argumente], check=True, capture_output=True, text=True).stdout


def codes(msi):
    eigenschaften = dict(z.split("\t", 1) for z in msiinfo("export", str(msi), "Property").splitlines()[3:])
    paket = next(z.split(": ", 1)[1] for z in msiinfo("suminfo", str(msi)).splitlines()
                 if z.startswith("Revision number"))
    return {"package": paket, "product": eigenschaften["ProductCode"], "upgrade": eigenschaften["UpgradeCode"],
            "komponenten": msiinfo("export", str(msi), "Component")}


def verstecke(msi, pid):
    """Gives the summary's property PID another number, as a wixl that does not write it."""
    import olefile
    ole = olefile.OleFileIO(msi, write_mode=True)
    daten = bytearray(ole.openstream("\x05SummaryInformation").read())
    (abschnitt,) = struct.unpack_from("<I", daten, 44)
    _, anzahl = struct.unpack_from("<II", daten, abschnitt)
    for i in range(anzahl):
        if struct.unpack_from("<I", daten, abschnitt + 8 + 8 * i)[0] == pid:
            struct.pack_into("<I", daten, abschnitt + 8 + 8 * i, 0x7F)
    ole.write_stream("\x05SummaryInformation", bytes(daten))
    ole.close()


def main():
    if sys.argv[1] == "--verstecke":
        verstecke(sys.argv[3], int(sys.argv[2]))
        return
    packen, zip_, version = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3]
    wixl = shutil.which("wixl")
    tmp = pathlib.Path(tempfile.mkdtemp())
    fehler = 0

    def mache(name, aenderung=None, luecke=None):
        """msiPacken.py and its .wxs copied, the input changed, and the package made: its path, or
        msiPacken.py's run where it failed."""
        ordner = tmp / name
        (ordner / "bin").mkdir(parents=True)
        shutil.copy(packen, ordner)
        wxs = packen.with_name("seitenpruefung.wxs").read_text(encoding="utf-8")
        if aenderung == "wxs":
            alt = 'Description="Dreiecke pruefen: drei Seitenlaengen eingeben"'
            if alt not in wxs:
                sys.exit(f"the Start menu's text {alt} is not in seitenpruefung.wxs")
            wxs = wxs.replace(alt, 'Description="Dreiecke pruefen"')
        (ordner / "seitenpruefung.wxs").write_text(wxs, encoding="utf-8")
        shutil.copytree(zip_, ordner / "dateien")
        if aenderung == "datei":
            with open(ordner / "dateien" / "antworten.txt", "ab") as datei:
                datei.write(b"\r\n")
        vorspann = 'if [ "$1" = --version ]; then echo 0.999; exit 0; fi\n' if aenderung == "wixl" else ""
        nachspann = (f'ziel=$(for a; do [ "$prev" = -o ] && echo "$a"; prev=$a; done)\n'
                     f'[ -z "$ziel" ] || "{sys.executable}" "{__file__}" --verstecke {luecke} "$ziel"\n') if luecke else ""
        (ordner / "bin" / "wixl").write_text(f'#!/bin/sh\n{vorspann}"{wixl}" "$@" || exit\n{nachspann}')
        (ordner / "bin" / "wixl").chmod(0o755)
        umgebung = dict(os.environ, PATH=f"{ordner / 'bin'}:{os.environ['PATH']}", SOURCE_DATE_EPOCH="1766000000")
        msi = ordner / "paket.msi"
        lauf = subprocess.run([sys.executable, str(ordner / packen.name), str(ordner / "dateien"), str(msi),
                               "9.9.9" if aenderung == "version" else version],
                              env=umgebung, capture_output=True, text=True)
        return msi if lauf.returncode == 0 else lauf

    grund = mache("grund")
    if not isinstance(grund, pathlib.Path):
        sys.exit(f"msiPacken.py failed on the unchanged inputs:\n{grund.stderr}")
    vorher = codes(grund)
    for name, aenderung, paketAnders, produktAnders in FAELLE:
        msi = mache(name, aenderung)
        if not isinstance(msi, pathlib.Path):
            print(f"FAILED {name}: msiPacken.py failed:\n{msi.stderr}")
            fehler = 1
            continue
        jetzt = codes(msi)
        falsch = [f"the {art} code is {'the same' if vorher[art] == jetzt[art] else 'another'}"
                  for art, anders in (("package", paketAnders), ("product", produktAnders), ("upgrade", False))
                  if (vorher[art] != jetzt[art]) != anders]
        if vorher["komponenten"] != jetzt["komponenten"]:
            falsch.append("the components' codes differ")
        if aenderung is None and msi.read_bytes() != grund.read_bytes():
            falsch.append("the bytes differ")
        if falsch:
            print(f"FAILED {name}: " + "; ".join(falsch))
            fehler = 1
        else:
            print(f"ok      {name}: package code {jetzt['package']}, product code {jetzt['product']}")
    for name, pid, meldung in LUECKEN:
        lauf = mache(name, luecke=pid)
        if isinstance(lauf, pathlib.Path) or meldung not in lauf.stderr:
            print(f"FAILED {name}: msiPacken.py did not fail with '{meldung}'"
                  + ("" if isinstance(lauf, pathlib.Path) else f":\n{lauf.stderr}"))
            fehler = 1
        else:
            print(f"ok      {name}: {lauf.stderr.strip().splitlines()[-1]}")
    komponenten = vorher["komponenten"].splitlines()[3:]
    ids = [z.split("\t")[1] for z in komponenten]
    if len(set(ids)) != len(ids) or vorher["upgrade"] in ids or vorher["product"] in ids:
        print(f"FAILED the codes are not all different: {ids}, {vorher['upgrade']}, {vorher['product']}")
        fehler = 1
    shutil.rmtree(tmp)
    sys.exit(fehler)


if __name__ == "__main__":
    main()
