#!/usr/bin/env python3
"""Fails unless the web folder, as its zip unpacks, is a web app that a browser installs and keeps for
use without the network, from any path of a server: its files and no other; a manifest with a German
name and short name, its own folder as start and scope, a standalone display, colours, icons of 192 and
512 px (one maskable) that are what they say; Safari's icon of 180 px and tags; the single page's script
as a file of its own, which the page names with its sum, and the notices as a page of their own, which
the page links to; a policy that adds to the single page's only what the worker, the manifest and those
files need; only relative addresses; and a worker that keeps each of these files under its sum.

    webOrdner.py FOLDER PAGE      (PAGE: the single page, seitenpruefung-<version>.html)
"""
import base64
import hashlib
import json
import pathlib
import re
import struct
import sys

fehler = []


def pruefe(gut, warum):
    if not gut:
        fehler.append(warum)


def png_groesse(pfad):
    kopf = pfad.read_bytes()[:24]
    if kopf[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", kopf[16:24])


def policy(text):
    treffer = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">', text)
    return dict((teil.split(" ", 1) + [""])[:2] for teil in treffer.group(1).split("; ")) if treffer else {}


def main():
    ordner, seite = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    # The files: the page, what it and its manifest name, the worker and the notes, and no other; the
    # worker keeps each but itself and the notes, under its sum.
    arbeiter = (ordner / "offline.js").read_text(encoding="utf-8")
    treffer = re.search(r"^const DATEIEN = (.*); ", arbeiter, re.M)
    liste = json.loads(treffer.group(1)) if treffer else []
    behalten = {name: summe for name, summe, _ in liste}
    typen = {name: typ for name, _, typ in liste}
    index = (ordner / "index.html").read_text(encoding="utf-8")
    manifest = json.loads((ordner / "manifest.webmanifest").read_text(encoding="utf-8"))
    adressen = re.findall(r'(?:href|src|data-datei)="([^"]*)"', index)
    genannt = {"index.html"} | {s["src"] for s in manifest.get("icons", [])} | {
        adresse.split("?")[0] for adresse in adressen if not adresse.startswith("data:")}
    namen = sorted(p.name for p in ordner.iterdir())
    erwartet = sorted(genannt | {"offline.js", "LIESMICH.txt"})
    pruefe(namen == erwartet, f"the folder holds {namen}, not {erwartet}")
    for name in sorted(genannt):
        datei = ordner / name
        summe = "sha256-" + base64.b64encode(hashlib.sha256(datei.read_bytes()).digest()).decode() if datei.is_file() else None
        pruefe(behalten.get(name) == summe, f"the worker keeps {name} under {behalten.get(name)}, not {summe}")
    pruefe(sorted(behalten) == sorted(genannt), f"the worker keeps {sorted(behalten)}, not {sorted(genannt)}")
    # Each kept under the type its kind has, whatever the host sends.
    for name, art in (("index.html", "text/html"), ("seitenpruefung.js", "text/javascript"),
                      ("manifest.webmanifest", "application/manifest+json"),
                      ("symbol-192.png", "image/png")):
        pruefe(typen.get(name, "").split(";")[0] == art, f"the worker keeps {name} as {typen.get(name)!r}, not {art}")

    for feld, wert in (("lang", "de"), ("start_url", "./"), ("scope", "./"), ("display", "standalone")):
        pruefe(manifest.get(feld) == wert, f"the manifest's {feld} is {manifest.get(feld)!r}, not {wert!r}")
    for feld in ("name", "short_name", "theme_color", "background_color"):
        pruefe(bool(manifest.get(feld)), f"the manifest has no {feld}")
    symbole = manifest.get("icons", [])
    for groesse, zweck in ((192, "any"), (512, "any"), (512, "maskable")):
        passend = [s for s in symbole if s.get("sizes") == f"{groesse}x{groesse}" and s.get("purpose") == zweck]
        pruefe(len(passend) == 1, f"the manifest has no {zweck} icon of {groesse} px")
    for symbol in symbole:
        datei = ordner / symbol["src"]
        groesse = tuple(map(int, symbol["sizes"].split("x")))
        pruefe(datei.is_file() and png_groesse(datei) == groesse, f"{symbol['src']} is no PNG of {symbol['sizes']}")
    pruefe(png_groesse(ordner / "apple-touch-icon.png") == (180, 180), "apple-touch-icon.png is no PNG of 180 px")

    einzeln = seite.read_text(encoding="utf-8")
    for tag in ('<link rel="manifest" href="manifest.webmanifest">', '<link rel="apple-touch-icon" href="apple-touch-icon.png">',
                '<meta name="apple-mobile-web-app-capable" content="yes">', '<meta name="apple-mobile-web-app-title"'):
        pruefe(tag in index, f"index.html lacks {tag}")
    # Every address in a tag relative, with no scheme but data: and no leading slash.
    for adresse in adressen:
        pruefe(not re.match(r"^(/|[a-z]+:)", adresse) or adresse.startswith("data:"), f"index.html names {adresse}")
    web, datei = policy(index), policy(einzeln)
    dazu = {k: v for k, v in web.items() if datei.get(k) != v}
    pruefe(dazu == {"img-src": "data: 'self'", "manifest-src": "'self'", "worker-src": "'self'", "connect-src": "'self'",
                    "script-src": datei.get("script-src", "").replace(" 'wasm", " 'self' 'wasm")},
           f"the folder's policy differs from the single page's in {dazu}")
    # The script: the single page's, as a file whose address changes with it.
    daten = re.search(r'<script type="text/plain" id="skript">(.*?)</script>', einzeln, re.S)
    skript = (ordner / "seitenpruefung.js").read_bytes()
    pruefe(daten is not None and skript == daten.group(1).encode("utf-8"), "seitenpruefung.js is not the single page's script")
    adresse = f"seitenpruefung.js?{hashlib.sha256(skript).hexdigest()[:16]}"
    summe = "sha256-" + base64.b64encode(hashlib.sha256(skript).digest()).decode()
    pruefe(f'<script type="text/plain" id="skript" data-datei="{adresse}" data-summe="{summe}"></script>' in index,
           f"index.html does not name its script as {adresse} with its sum {summe}")
    # The notices: the single page's, on a page of their own, which the folder's page links to.
    lizenzen = (ordner / "lizenzen.html").read_text(encoding="utf-8")
    abschnitte = re.findall(r"<h2>.*?</pre>", einzeln, re.S)
    pruefe(abschnitte and all(a in lizenzen for a in abschnitte) and not re.search(r"<pre lang", index),
           "lizenzen.html does not hold the single page's notices, or index.html holds them too")

    for warum in fehler:
        print(warum)
    print(f"{ordner}: {'ok' if not fehler else f'{len(fehler)} faults'}")
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main())
