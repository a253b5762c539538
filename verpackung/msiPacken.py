#!/usr/bin/env python3
"""Makes the Windows Installer package from the files of the Windows zip, with wixl (msitools) and
seitenpruefung.wxs beside this script, the same bytes from the same inputs:

- every code comes from one scheme, a name-based UUID in the name space of the upgrade code, which
  seitenpruefung.wxs alone holds: the product code from the version (a new version is a new product
  that replaces the old one), each component's code from the path of what it keeps (its key path), so
  that it stays the same from version to version, and the package code from everything that shapes the
  package: the source handed to wixl, wixl's version and every file's path and contents;
- the notices of the libraries inside, each a component of its own, are added to that source here;
- every file, and the package's own times, carry SOURCE_DATE_EPOCH (set by cpack to the last
  commit's time); wixl writes the time of the build and a random package code into the package's
  summary, and those are written over here, and read back: a summary where they are not found or not
  set fails the build.

    msiPacken.py FOLDER TARGET.msi VERSION    (FOLDER: the files as the Windows zip holds them)
"""
import datetime
import hashlib
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import uuid
import xml.etree.ElementTree as ET

import olefile

WIX = "{http://schemas.microsoft.com/wix/2006/wi}"
# In the summary: the package code, the times it was made and saved, each with its type.
ZUSAMMENFASSUNG = {9: ("package code", 30), 12: ("time of making", 64), 13: ("time of saving", 64)}


def quelltext(vorlage, lizenzen):
    """The source for wixl: the .wxs with a component for each notice, and every component's code.
    Returns it with the function that derives a code from a name."""
    ET.register_namespace("", WIX[1:-1])
    baum = ET.parse(vorlage)
    produkt = baum.getroot().find(WIX + "Product")
    raum = uuid.UUID(produkt.get("UpgradeCode"))

    def code(name):
        return str(uuid.uuid5(raum, name)).upper()

    ordner = {o.get("Id"): o for o in baum.iter(WIX + "Directory")}
    feature = produkt.find(WIX + "Feature")
    for i, name in enumerate(lizenzen):
        teil = ET.SubElement(ordner["LIZENZEN"], WIX + "Component", Id=f"Lizenz{i}", Win64="yes")
        ET.SubElement(teil, WIX + "File", Id=f"Lizenz{i}", Name=name, Source=f"$(var.Quelle)/lizenzen/{name}",
                      KeyPath="yes")
        ET.SubElement(feature, WIX + "ComponentRef", Id=f"Lizenz{i}")
    eltern = {kind: vater for vater in baum.iter() for kind in vater}

    def pfad(element):
        """Where a key path lies: a file by its folders' names, a registry value by its key."""
        if element.tag == WIX + "RegistryValue":
            return "\\".join([element.get("Root"), element.get("Key"), element.get("Name")])
        namen = [element.get("Name")]
        vater = eltern[element]
        while vater.tag in (WIX + "Directory", WIX + "DirectoryRef", WIX + "Component"):
            if vater.tag == WIX + "DirectoryRef":
                vater = ordner[vater.get("Id")]
            if vater.tag == WIX + "Directory":
                namen.insert(0, vater.get("Name") or vater.get("Id"))
            vater = eltern[vater]
        return "/".join(namen)

    for teil in baum.iter(WIX + "Component"):
        schluessel = [k for k in teil if k.get("KeyPath") == "yes"]
        if len(schluessel) != 1 or teil.get("Guid"):
            sys.exit(f"seitenpruefung.wxs: the component {teil.get('Id')} needs one key path and no code of its own")
        teil.set("Guid", code("komponente " + pfad(schluessel[0])))
    return ET.tostring(baum.getroot(), encoding="unicode", xml_declaration=True) + "\n", code


def zusammenfassung(paket, paketcode, zeit):
    """The summary's package code and times written over, in place (each keeps its length), and read
    back; anything not found or not set as written ends the build."""
    ole = olefile.OleFileIO(str(paket), write_mode=True)
    daten = bytearray(ole.openstream("\x05SummaryInformation").read())
    (abschnitt,) = struct.unpack_from("<I", daten, 44)
    _, anzahl = struct.unpack_from("<II", daten, abschnitt)
    filetime = (zeit + 11644473600) * 10_000_000
    neu = ("{" + paketcode + "}").encode("ascii") + b"\0"
    gesetzt = set()
    for i in range(anzahl):
        pid, stelle = struct.unpack_from("<II", daten, abschnitt + 8 + 8 * i)
        wert = abschnitt + stelle
        (art,) = struct.unpack_from("<I", daten, wert)
        if pid not in ZUSAMMENFASSUNG or art != ZUSAMMENFASSUNG[pid][1]:
            continue
        if art == 30:
            (laenge,) = struct.unpack_from("<I", daten, wert + 4)
            if laenge != len(neu):
                sys.exit(f"{paket}: the package code in the summary has {laenge} bytes, not {len(neu)}")
            daten[wert + 8:wert + 8 + laenge] = neu
        else:
            struct.pack_into("<Q", daten, wert + 4, filetime)
        gesetzt.add(pid)
    fehlt = [ZUSAMMENFASSUNG[pid][0] for pid in sorted(ZUSAMMENFASSUNG.keys() - gesetzt)]
    if fehlt:
        sys.exit(f"{paket}: wixl wrote no {', no '.join(fehlt)} of the expected type into the summary")
    ole.write_stream("\x05SummaryInformation", bytes(daten))
    ole.close()
    gelesen = olefile.OleFileIO(str(paket)).get_metadata()
    erwartet = datetime.datetime(1601, 1, 1) + datetime.timedelta(microseconds=filetime // 10)
    if (gelesen.revision_number != neu[:-1] or gelesen.create_time != erwartet
            or gelesen.last_saved_time != erwartet):
        sys.exit(f"{paket}: the summary reads {gelesen.revision_number}, {gelesen.create_time} and "
                 f"{gelesen.last_saved_time} after it was written")


def main():
    quelle, ziel, version = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3]
    zeit = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    if not zeit:
        sys.exit("msiPacken.py needs SOURCE_DATE_EPOCH, the time that the package carries")
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        dateien = tmp / "dateien"
        shutil.copytree(quelle, dateien)
        text, code = quelltext(pathlib.Path(__file__).with_name("seitenpruefung.wxs"),
                               sorted(p.name for p in (dateien / "lizenzen").iterdir()))
        (tmp / "seitenpruefung.wxs").write_text(text, encoding="utf-8")
        # wixl finds the files relative to the folder that it runs in. What it is told shapes the
        # package; where it writes it does not.
        befehl = ["wixl", "-a", "x64", "-D", f"Version={version}", "-D", f"Produkt={code('produkt ' + version)}",
                  "-D", "Quelle=dateien"]
        wixl = subprocess.run(["wixl", "--version"], check=True, capture_output=True).stdout
        summe = hashlib.sha256()
        for teil in [text.encode(), "\0".join(befehl).encode(), wixl]:
            summe.update(len(teil).to_bytes(8, "little") + teil)
        for datei in sorted(p for p in dateien.rglob("*")):
            os.utime(datei, (zeit, zeit))
            if datei.is_file():
                summe.update(datei.relative_to(dateien).as_posix().encode() + b"\0")
                summe.update(datei.stat().st_size.to_bytes(8, "little") + datei.read_bytes())
        subprocess.run([*befehl, "-o", str(ziel.resolve()), "seitenpruefung.wxs"], cwd=tmp, check=True)
        zusammenfassung(ziel, code("paket " + summe.hexdigest()), zeit)


if __name__ == "__main__":
    main()
