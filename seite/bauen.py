#!/usr/bin/env python3
"""Makes the page: one HTML file with its style, its script and the program inside, which needs nothing
else and fetches nothing. The script carries the program (its Asyncify build) as base64. The page's
Content-Security-Policy allows only that style and that script, by their SHA-256, and WebAssembly; no
request of any kind. The notices of the program and of every library inside it close the page, each
file under its name, the same file once.

    bauen.py SEITE STIL SKRIPT PROGRAMM.wasm VERSION ZIEL.html LIZENZ...    (a file, or a folder of them)
"""
import base64
import hashlib
import html
import pathlib
import sys


def hash_quelle(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def main():
    seite, stil, skript, programm, version, ziel = sys.argv[1:7]
    lizenzen = []
    for pfad in map(pathlib.Path, sys.argv[7:]):
        lizenzen += sorted(pfad.iterdir()) if pfad.is_dir() else [pfad]
    stil = pathlib.Path(stil).read_text()
    skript = pathlib.Path(skript).read_text()
    if skript.count("'@PROGRAMM@'") != 1:
        sys.exit(f"{sys.argv[3]} has not one place for the program")
    skript = skript.replace("'@PROGRAMM@'", "'" + base64.b64encode(pathlib.Path(programm).read_bytes()).decode() + "'")
    for text in (stil, skript):
        if "</" in text:
            sys.exit("the style or the script holds '</', which would end its element")

    # Each file under its name; a file whose text stands already is named beside the first.
    namen = {}
    for datei in lizenzen:
        namen.setdefault(datei.read_text(), []).append(datei.name)
    abschnitte = []
    for text, dateien in namen.items():
        kopf = ", ".join(html.escape(n) for n in dateien)
        abschnitte.append(f"<h2>{kopf}</h2>\n<pre>{html.escape(text)}</pre>")

    csp = "; ".join([
        "default-src 'none'",
        f"script-src {hash_quelle(skript)} 'wasm-unsafe-eval'",
        f"style-src {hash_quelle(stil)}",
        "img-src data:",
        "base-uri 'none'",
        "form-action 'none'",
    ])
    text = pathlib.Path(seite).read_text()
    for platz, inhalt in (("@CSP@", csp), ("@VERSION@", html.escape(version)), ("@LIZENZEN@", "\n".join(abschnitte)),
                          ("@STIL@", stil), ("@SKRIPT@", skript)):
        if platz not in text:
            sys.exit(f"{seite} has no {platz}")
        text = text.replace(platz, inhalt)
    pathlib.Path(ziel).write_text(text)


if __name__ == "__main__":
    main()
