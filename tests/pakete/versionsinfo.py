#!/usr/bin/env python3
"""Fails when a Windows program does not carry the version resource that Explorer shows, with its license.

    versionsinfo.py PROGRAM.exe PRODUCT_NAME VERSION
"""
import sys

import pefile


def main():
    programm, name, version = sys.argv[1:4]
    pe = pefile.PE(programm, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    texte = {}
    for info in getattr(pe, "FileInfo", None) or []:
        for eintrag in info:
            for tabelle in getattr(eintrag, "StringTable", []):
                texte.update({k.decode(): v.decode() for k, v in tabelle.entries.items()})
    fest = pe.VS_FIXEDFILEINFO[0] if hasattr(pe, "VS_FIXEDFILEINFO") else None
    teile = [int(t) for t in version.split(".")] + [0]
    fehler = []
    for schluessel, erwartet in (("ProductName", name), ("FileVersion", version), ("ProductVersion", version),
                                 ("OriginalFilename", name + ".exe")):
        if texte.get(schluessel) != erwartet:
            fehler.append(f"{schluessel} is {texte.get(schluessel)!r}, not {erwartet!r}")
    if not texte.get("FileDescription"):
        fehler.append("no FileDescription")
    if "MIT License" not in texte.get("LegalCopyright", ""):
        fehler.append(f"LegalCopyright is {texte.get('LegalCopyright')!r}, without the MIT License")
    if fest is None:
        fehler.append("no fixed version")
    elif (fest.FileVersionMS, fest.FileVersionLS) != (teile[0] << 16 | teile[1], teile[2] << 16 | teile[3]):
        fehler.append(f"fixed version {fest.FileVersionMS >> 16}.{fest.FileVersionMS & 0xFFFF}."
                      f"{fest.FileVersionLS >> 16}.{fest.FileVersionLS & 0xFFFF}, not {version}.0")
    if fehler:
        print(f"{programm}:", *fehler, sep="\n  ")
        return 1
    print(f"{programm}: {texte}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
