#!/usr/bin/env python3
"""Makes the page: one HTML file with its style, its script and the program inside, which needs nothing
else and fetches nothing. With --web also the web folder: the same page as index.html, which names its
web app manifest and its icons, beside them, the script as a file of its own (seitenpruefung.js) and the
worker that keeps the app for offline use, with the SHA-256 of each file that it keeps. The script is
its entry module with all that it imports, bundled by esbuild into one function of its own; it carries
the program (its Asyncify build) compressed with gzip, as base64. The screen holds what the program writes before its
first read, as recorded (vorlauf.mjs). What is not needed for the first frame is read as little as can
be before it: the script stands as a data block (in the web folder, an empty one that names the
script's file and its sum), which the page's first script (laden.js, bundled the same way, standing in
the page) runs once that frame is drawn, and the notices of the
program and of every library inside it, each file under its name, the same file once, close the page
inside a noscript, which a browser that runs script reads as raw text (the script puts them in when
they are opened) and one that runs none shows. The page's Content-Security-Policy allows only that
style and those two scripts, by their SHA-256 (the web folder's also scripts and requests of its own
origin), and WebAssembly; no request of any kind. Every file is read and written as UTF-8.

    bauen.py --seite HTML --stil CSS --skript JS --laden JS --esbuild ESBUILD --node NODE --programm WASM --vorlauf TEXT --version VERSION
             --ziel HTML --lizenzen FILE_OR_FOLDER... [--web FOLDER --arbeiter JS --web-dateien FILE...]
             [--vorher JS] [--arbeiter-wie-bisher] [--arbeiter-behaelt-nichts]

For the tests, which make their pages with the build's own command: --vorher puts a script of theirs
ahead of the page's own, in its head, allowed by its hash; --arbeiter-wie-bisher gives the web folder
the worker as it once was, which kept each answer as it came (a redirected one too); and
--arbeiter-behaelt-nichts one that keeps nothing.
"""
import argparse
import base64
import gzip
import hashlib
import html
import json
import pathlib
import re
import shutil
import subprocess
import sys

# The type of each file of the web folder, by its name's ending (typen.json, which the tests' servers
# read too): the worker keeps each file under this type, whatever the host sends. A kept file of another
# ending fails the build.
TYPEN = json.loads(pathlib.Path(__file__).with_name("typen.json").read_text(encoding="utf-8"))
# The web folder's script, beside its page.
SKRIPT = "seitenpruefung.js"
# The web folder's notices, a page of their own.
LIZENZEN = "lizenzen.html"
# Where the script carries the program: a string of its own, in either quotes.
PROGRAMM = r"""(['"])@PROGRAMM@\1"""

# The web folder's page names its manifest and its icons; only relative addresses, so that the folder
# works from any path of a server.
WEB_KOPF = """<link rel="icon" href="symbol-192.png">
<link rel="manifest" href="manifest.webmanifest">
<link rel="apple-touch-icon" href="apple-touch-icon.png">
<meta name="mobile-web-app-capable" content="yes">
<meta name="apple-mobile-web-app-capable" content="yes">
<meta name="apple-mobile-web-app-title" content="Seitenprüfung">
<meta name="apple-mobile-web-app-status-bar-style" content="black">
<meta name="theme-color" content="#111111">"""


def lesen(pfad):
    return pathlib.Path(pfad).read_text(encoding="utf-8")


def summe(daten):
    return "sha256-" + base64.b64encode(hashlib.sha256(daten).digest()).decode()


def hash_quelle(text):
    return f"'{summe(text.encode('utf-8'))}'"


def buendeln(esbuild, einstieg):
    """The module EINSTIEG with all that it imports, as the page runs them: strict, in one function, their
    texts as UTF-8 (not escaped). esbuild names each module by its path from where it runs: from their
    own folder, the same in every build."""
    einstieg = pathlib.Path(einstieg).resolve()
    return subprocess.run([esbuild, einstieg.name, "--bundle", "--format=iife", "--charset=utf8", "--log-level=warning",
                           "--banner:js='use strict';"], check=True, capture_output=True, encoding="utf-8",
                          cwd=einstieg.parent).stdout


def main():
    teile = argparse.ArgumentParser(description="Makes the page.")
    for name in ("seite", "stil", "skript", "laden", "esbuild", "node", "programm", "vorlauf", "version", "ziel"):
        teile.add_argument("--" + name, required=True)
    teile.add_argument("--lizenzen", nargs="+", required=True, type=pathlib.Path)
    teile.add_argument("--web", type=pathlib.Path)
    teile.add_argument("--arbeiter")
    teile.add_argument("--web-dateien", nargs="*", default=[], type=pathlib.Path)
    teile.add_argument("--vorher")
    teile.add_argument("--arbeiter-wie-bisher", action="store_true")
    teile.add_argument("--arbeiter-behaelt-nichts", action="store_true")
    a = teile.parse_args()

    lizenzen = []
    for pfad in a.lizenzen:
        lizenzen += sorted(pfad.iterdir()) if pfad.is_dir() else [pfad]
    stil = lesen(a.stil)
    skript = buendeln(a.esbuild, a.skript)
    laden = buendeln(a.esbuild, a.laden)
    if len(re.findall(PROGRAMM, skript)) != 1:
        sys.exit(f"{a.skript} and what it imports have not one place for the program")
    # The same bytes from every build: gzip's header without a time or a name.
    gepackt = gzip.compress(pathlib.Path(a.programm).read_bytes(), compresslevel=9, mtime=0)
    skript = re.sub(PROGRAMM, "'" + base64.b64encode(gepackt).decode() + "'", skript)
    # (and "<!--" in a script's text could keep its end tag from ending it)
    for text in (stil, skript, laden):
        if "</" in text or "<!--" in text:
            sys.exit("the style or the script holds '</' or '<!--', which would end its element or keep it from ending")
    vorlauf = pathlib.Path(a.vorlauf).read_bytes().decode("utf-8")

    # Each file under its name; a file whose text stands already is named beside the first. The notices
    # are English, but the program's own notes of what is inside it, which are German in BIBLIOTHEKEN.txt
    # (and English in LIBRARIES.txt).
    namen = {}
    for datei in lizenzen:
        namen.setdefault(datei.read_text(encoding="utf-8"), []).append(datei.name)
    abschnitte = []
    for text, dateien in namen.items():
        kopf = ", ".join(html.escape(n) for n in dateien)
        sprache = "de" if dateien == ["BIBLIOTHEKEN.txt"] else "en"
        abschnitte.append(f"<h2>{kopf}</h2>\n<pre lang=\"{sprache}\">{html.escape(text)}</pre>")
    # The page's first script, which runs as it stands, and its script, which runs from its data block;
    # ahead of both a test's own, where it gives one.
    seite = lesen(a.seite)
    vorher = lesen(a.vorher) if a.vorher else None
    skripte = [laden, skript] + ([vorher] if vorher else [])

    def seite_mit(kopf, stand, daten, hinweise, skript_quellen, *erlaubt):
        csp = "; ".join([
            "default-src 'none'",
            f"script-src {' '.join(hash_quelle(s) for s in skripte)}{skript_quellen} 'wasm-unsafe-eval'",
            f"style-src {hash_quelle(stil)}",
            *erlaubt,
            "base-uri 'none'",
            "form-action 'none'",
        ])
        text = seite
        if vorher:
            kopf = f"<script>{vorher}</script>\n{kopf}"
        for platz, inhalt in (("@CSP@", csp), ("@KOPF@", kopf), ("@STAND@", stand), ("@VERSION@", html.escape(a.version)),
                              ("@VORLAUF@", html.escape(vorlauf)), ("@LIZENZEN@", hinweise),
                              ("@STIL@", stil), ("@DATEN@", daten), ("@LADEN@", laden)):
            if platz not in text:
                sys.exit(f"{a.seite} has no {platz}")
            text = text.replace(platz, inhalt)
        return text.encode("utf-8")

    # The single page's line, as the web folder's script words its states.
    einzeln = subprocess.run([a.node, "--input-type=module", "--eval",
                              "import { STAENDE } from './speicherstand.js'; process.stdout.write(STAENDE.einzeln());"],
                             check=True, capture_output=True, encoding="utf-8", cwd=pathlib.Path(a.skript).resolve().parent).stdout
    pathlib.Path(a.ziel).write_bytes(seite_mit('<link rel="icon" href="data:,">', html.escape(einzeln),
                                               f">{skript}", "\n".join(abschnitte), "", "img-src data:"))
    if a.web:
        # The script's address names its sum, so that a browser which kept the file of a version
        # before (a host's long Cache-Control) fetches this version's; the sum itself stands beside it
        # for the browser to check. (The line is the script's to fill, from the worker's state; the
        # page asks its own origin for its script again where it arrived cut off.)
        daten = f' data-datei="{SKRIPT}?{hashlib.sha256(skript.encode("utf-8")).hexdigest()[:16]}" ' \
                f'data-summe="{summe(skript.encode("utf-8"))}">'
        # The notices are a page of their own there, which a first visit does not load: the page names it,
        # and its script puts its sections in when they are opened (lizenzen.js).
        verweis = f'<p id="lizenzenDatei"><a href="{LIZENZEN}">Die Lizenzen auf einer Seite für sich</a></p>'
        web_ordner(a, seite_mit(WEB_KOPF, "", daten, verweis, " 'self'", "connect-src 'self'",
                                "img-src data: 'self'", "manifest-src 'self'", "worker-src 'self'"), skript,
                   lizenzen_seite(a.version, abschnitte))


def lizenzen_seite(version, abschnitte):
    """The web folder's page of the notices: each section as the single page has it, under a heading that
    names the program, in the browser's own style (light or dark, as the device is set)."""
    titel = f"Lizenzen von seitenpruefung {html.escape(version)}"
    return (f"<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<meta name=\"color-scheme\" content=\"dark light\">\n"
            "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; base-uri 'none'; "
            "form-action 'none'\">\n<link rel=\"icon\" href=\"data:,\">\n"
            f"<title>{titel}</title>\n</head>\n<body>\n<main>\n<h1>{titel}</h1>\n" + "\n".join(abschnitte) +
            "\n</main>\n</body>\n</html>\n").encode("utf-8")


def web_ordner(a, seite, skript, lizenzen):
    if a.web.exists():
        shutil.rmtree(a.web)
    a.web.mkdir(parents=True)
    (a.web / "index.html").write_bytes(seite)
    (a.web / SKRIPT).write_text(skript, encoding="utf-8")
    (a.web / LIZENZEN).write_bytes(lizenzen)
    for datei in a.web_dateien:
        shutil.copyfile(datei, a.web / datei.name)
    # The worker keeps every file of the folder, in this order, but the notes (.txt), which are for whoever
    # uploads it: each with its sum and its type.
    behalten = ["index.html", SKRIPT, LIZENZEN] + [datei.name for datei in a.web_dateien if datei.suffix != ".txt"]
    for name in behalten:
        if pathlib.Path(name).suffix not in TYPEN:
            sys.exit(f"the worker would keep {name}, and no type is known for its ending")
    dateien = [[name, summe((a.web / name).read_bytes()), TYPEN[pathlib.Path(name).suffix]] for name in behalten]
    liste = json.dumps([] if a.arbeiter_behaelt_nichts else dateien)
    arbeiter = lesen(a.arbeiter)
    for platz, inhalt in (("'@VERSION@'", json.dumps(a.version)), ("@DATEIEN@", liste),
                          ("@WIE_ANGEKOMMEN@", json.dumps(a.arbeiter_wie_bisher)),
                          ("@KENNUNG@", hashlib.sha256(liste.encode()).hexdigest()[:16])):
        if platz not in arbeiter:
            sys.exit(f"{a.arbeiter} has no {platz}")
        arbeiter = arbeiter.replace(platz, inhalt)
    (a.web / "offline.js").write_text(arbeiter, encoding="utf-8")


if __name__ == "__main__":
    main()
