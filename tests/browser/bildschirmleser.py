#!/usr/bin/env python3
"""The page as a learner with a screen reader hears it: Debian's Orca follows Chromium or Firefox ESR on
a display of its own (Xvfb), with speech-dispatcher speaking through espeak-ng into ALSA's null device, and the keys
are sent as a person's, by xdotool. What Orca says is what its debug file records as SPEECH OUTPUT.
Each step of the table: the keys, what Orca must say after them, and what it must not say then, such
as a question read out again. Orca runs once for a user at a time: the tests that start it take turns,
and the two that type keys at once run with no other test beside them (tests/browser/CMakeLists.txt).
WebKitGTK is not followed here: docs/browser.md says why.

    bildschirmleser.py PAGE [--firefox] [--protokoll]
    (--protokoll: the screen is a live region of its own as well, as it once was, so that the run must
    fail: the questions are then heard again)
"""
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

FRIST = 20
STILLE = 1.5
# name, keys, what must be said (each a pattern that exactly one utterance matches), what must not be
# said, and the time between two keys (0.3 s where it is not given)
SCHRITTE = [
    ("ersteFrage", [], [r"Eingabe: Antwort tippen, dann Return", r"^Focus mode$", r"^Laenge der ersten Seite:$"], []),
    # Reloaded, the first question is heard again, once the screen reader has taken the page anew.
    ("neuGeladen", ["F5"], [r"^Laenge der ersten Seite:$"], []),
    # However long the screen reader takes over the page's load: here 5 s.
    ("langsamNeuGeladen", [("F5", 5)], [r"^Laenge der ersten Seite:$"], []),
    ("getippt", ["3"], [r"^3$"], []),
    ("zweiteFrage", ["Return"], [r"^Laenge der zweiten Seite:$"], [r"ersten Seite"]),
    ("dritteFrage", ["4", "Return"], [r"^Laenge der dritten Seite:$"], [r"ersten Seite", r"zweiten Seite"]),
    ("zweiZiffern", ["5", "6"], [r"^5$", r"^6$"], []),
    ("geloeschtWirdGesagt", ["BackSpace"], [r"^6$"], []),
    ("urteil", ["Return"], [r"^ist rechtwinklig\s+Damit sich dieses Fenster.*gedrueckt werden\.$"], [r"Seite:"]),
    ("ende", ["Return"], [r"^Das Programm ist beendet\.$"], [r"rechtwinklig", r"Seite:"]),
    ("zumKnopf", ["Tab"], [r"Neu starten"], []),
    ("neuGestartet", ["Return"], [r"Eingabe: Antwort tippen, dann Return", r"^Focus mode$", r"^Laenge der ersten Seite:$"],
     [r"rechtwinklig", r"beendet"]),
    # In Orca's browse mode (Orca+A) a digit is Orca's own, the key of a heading (Orca echoes the key as
    # well), and does not reach the field (the first answer read back below is 3); Orca+A once more
    # gives the field its keys again.
    ("imLesemodus", ["Insert+a"], [r"^Browse mode$"], []),
    ("zifferImLesemodus", ["3"], [r"^No more headings at level 3\.$"], []),
    ("wiederImEingabemodus", ["Insert+a"], [r"^Focus mode$"], []),
    ("getipptNachDemNeustart", ["3"], [r"^3$"], [r"heading", r"Überschrift"]),
    ("zweiteFrageNachDemNeustart", ["Return"], [r"^Laenge der zweiten Seite:$"], [r"ersten Seite"]),
    # The answer read back as one line: Up in the field says the line it is on, the answer whole.
    ("zweiZiffernAlsZeile", ["3", "4", "Up"], [r"^3$", r"^4$", r"^34$"], []),
    # Erased and handed over empty: the listener hears that the answer went empty, then the next question.
    ("leereAntwort", ["BackSpace", "BackSpace", "Return"], [r"^Leere Antwort\.", r"Laenge der dritten Seite:$"], []),
    ("urteilNachDerLeerenAntwort", ["5", "Return"], [r"^Alle Seitenlaengen muessen positiv sein!\s+Damit"], [r"Leere"]),
    ("zweitesEnde", ["Return"], [r"^Das Programm ist beendet\.$"], [r"rechtwinklig", r"Seite:"]),
    # From the end's notice up, line by line, the verdict comes within its own lines (and the live
    # region's, empty once its pieces are said): the dialogue stands once in the page.
    ("urteilUeberDemEnde", ["Up"] * 10,
     [r"^Alle Seitenlaengen muessen positiv sein!$", r"^gedrueckt werden\.$", r"^Laenge der ersten Seite: 3$"],
     [r"Seite: 3 Laenge"]),
    ("wiederZumKnopf", ["Tab"], [r"Neu starten"], []),
    # Keys at once after the Return on "Neu starten", as a practised listener types: each reaches the
    # new run, and no question is heard as if an answer were taken that was not. (The first question
    # may go unsaid: Orca drops what a live region told it less than 100 ms before a key.)
    ("sofortGetippt", ["Return", "3"], [r"Eingabe: Antwort tippen, dann Return", r"^3$"], [r"heading", r"Überschrift"], 0.05),
    ("sofortGetipptGenommen", ["Return", "4", "Return", "5", "Return"], [r"^Laenge der zweiten Seite:$", r"^ist rechtwinklig"],
     [r"positiv", r"ersten Seite"]),
    # Right after the verdict is said, line by line up from the end's notice: the verdict is met once.
    ("sofortUeberDemEnde", ["Return"] + ["Up"] * 9, [r"^Das Programm ist beendet\.$", r"^ist rechtwinklig$", r"^gedrueckt werden\.$"],
     [r"Seite: 3 Laenge", r"^Damit$"], 0.1),
    # Back from "Neu starten", the run that ended is the first heading, the earlier ones each one of its own.
    ("nachDemLesenZumKnopf", ["Tab"], [r"Neu starten"], []),
    ("zumLetztenLauf", ["shift+h"], [r"Lauf 3, der jetzige"], [r"Lauf 2"]),
    ("zumLaufDavor", ["shift+h"], [r"Lauf 2"], [r"Lauf 3"]),
    ("zumErstenLauf", ["shift+h"], [r"Lauf 1"], [r"Lauf 2"]),
]


def main():
    seite = pathlib.Path(sys.argv[1]).resolve()
    tmp = pathlib.Path(tempfile.mkdtemp(prefix="bildschirmleser-"))
    prozesse = []
    busPid = None
    fehler = 0

    def starten(befehl, **wie):
        prozess = subprocess.Popen(befehl, start_new_session=True, stdin=subprocess.DEVNULL, **wie)
        prozesse.append(prozess)
        return prozess

    try:
        if "--protokoll" in sys.argv:
            text = seite.read_text(encoding="utf-8")
            if text.count('<pre id="bildschirm">') != 1:
                sys.exit(f"{seite} has no <pre id=\"bildschirm\">")
            seite = tmp / seite.name
            seite.write_text(text.replace('<pre id="bildschirm">', '<pre id="bildschirm" role="log" aria-live="polite">'),
                             encoding="utf-8")
        # Everything in a home of its own: the speech's configuration, ALSA's null device, Orca's and
        # Chromium's settings.
        heim = tmp / "heim"
        (heim / ".config" / "speech-dispatcher").mkdir(parents=True)
        (heim / ".config" / "speech-dispatcher" / "speechd.conf").write_text(
            'AudioOutputMethod "alsa"\nAddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
            'DefaultModule espeak-ng\nDefaultLanguage "de"\n')
        (heim / ".asoundrc").write_text("pcm.!default { type null }\n")
        laufzeit = tmp / "laufzeit"
        laufzeit.mkdir(mode=0o700)
        umgebung = {k: v for k, v in os.environ.items() if not k.startswith(("DBUS_", "DISPLAY", "WAYLAND", "XDG_"))}
        umgebung.update(HOME=str(heim), XDG_RUNTIME_DIR=str(laufzeit), LANG="C.UTF-8", NO_AT_BRIDGE="0")

        lesen, schreiben = os.pipe()
        starten(["Xvfb", "-displayfd", str(schreiben), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                pass_fds=[schreiben], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(schreiben)
        with os.fdopen(lesen) as anzeige:
            umgebung["DISPLAY"] = ":" + anzeige.readline().strip()
        bus = subprocess.run(["dbus-launch", "--sh-syntax"], env=umgebung, capture_output=True, text=True, check=True).stdout
        umgebung["DBUS_SESSION_BUS_ADDRESS"] = re.search(r"DBUS_SESSION_BUS_ADDRESS='([^']*)'", bus).group(1)
        busPid = int(re.search(r"DBUS_SESSION_BUS_PID=(\d+)", bus).group(1))
        starten(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=umgebung,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        starten(["speech-dispatcher", "-s", "-t", "0"], env=umgebung, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        protokoll = tmp / "orca.debug"
        # Orca writes its debug file through a buffer of its own, so that what it said stands there only
        # later; started with line buffering for that file, each line is there as it is said.
        programm = shutil.which("orca")
        orca = starten([sys.executable, "-c", f"""import builtins, runpy, sys
offen = builtins.open
builtins.open = lambda datei, art="r", *a, **k: offen(datei, art, 1) if datei == {str(protokoll)!r} else offen(datei, art, *a, **k)
sys.argv = [{programm!r}, "--debug-file=" + {str(protokoll)!r}]
runpy.run_path({programm!r}, run_name="__main__")"""], env=umgebung, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def gesagt():
            """Every utterance so far, in order."""
            if not protokoll.exists():
                return []
            text = protokoll.read_text(encoding="utf-8", errors="replace")
            # (one piece as 'TEXT' {'established'...}, several as 'TEXT'[{'established'...}, ...])
            return [re.sub(r"\s+", " ", a).strip() for a in
                    re.findall(r"SPEECH OUTPUT: '(.*?)' ?\[?\{'established'", text, re.S)]

        def warten(bedingung, was):
            bis = time.monotonic() + FRIST
            while not bedingung():
                if time.monotonic() > bis:
                    raise TimeoutError(f"{was}; Orca said: {gesagt()[-12:]}")
                time.sleep(0.1)

        def fenster(name):
            """The browser's window, once it is shown: xdotool's search now and then fails outright while the
            browser makes and drops its first windows (a window gone between its listing and its name), so
            it is asked again until the window is there."""
            bis = time.monotonic() + FRIST
            while True:
                suche = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], env=umgebung,
                                       capture_output=True, text=True, timeout=FRIST)
                if suche.returncode == 0 and suche.stdout.split():
                    return suche.stdout.split()[0]
                if time.monotonic() > bis:
                    raise TimeoutError(f"no window named {name!r} was shown: {suche.stderr.strip()}")
                time.sleep(0.2)

        warten(lambda: "Screen reader on." in gesagt(), "Orca did not start")
        if "--firefox" in sys.argv:
            # A profile of its own that opens the page alone: no first-run tab, no notice of data sent.
            profil = tmp / "firefox"
            profil.mkdir()
            (profil / "user.js").write_text("".join(f'user_pref("{name}", {wert});\n' for name, wert in (
                ("datareporting.policy.firstRunURL", '""'), ("datareporting.policy.dataSubmissionPolicyBypassNotification", "true"),
                ("browser.aboutwelcome.enabled", "false"), ("browser.startup.homepage_override.mstone", '"ignore"'),
                ("startup.homepage_welcome_url", '""'), ("browser.shell.checkDefaultBrowser", "false"),
                ("toolkit.telemetry.reportingpolicy.firstRun", "false"), ("datareporting.policy.dataSubmissionEnabled", "false"),
                ("browser.startup.firstrunSkipsHomepage", "true"), ("browser.startup.page", "0"),
                ("browser.newtabpage.enabled", "false"), ("browser.sessionstore.resume_from_crash", "false"))))
            umgebung["GNOME_ACCESSIBILITY"] = "1"
            browser = ["firefox-esr", "--no-remote", "--profile", str(profil), "--width", "1200", "--height", "900"]
        else:
            browser = ["chromium", "--force-renderer-accessibility", "--no-first-run", "--disable-background-networking",
                       "--disable-component-update", "--disable-sync", "--disable-gpu", "--window-size=1200,900",
                       f"--user-data-dir={tmp / 'chromium'}"]
            if os.geteuid() == 0:
                browser.append("--no-sandbox")
        # What is said from the browser's start on is the first step's.
        davor = len(gesagt())
        if "--firefox" in sys.argv:
            # Firefox ESR comes to Orca first as "firefox-esr", then as "Firefox", and Orca leaves its
            # focus mode when the window is given the focus: the window gets it empty, and the page is
            # then opened from its address bar, as a learner opens it.
            starten([*browser, "about:blank"], env=umgebung, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run(["xdotool", "windowfocus", "--sync", fenster("Mozilla Firefox")], env=umgebung, check=True, timeout=FRIST)
            time.sleep(3)
            davor = len(gesagt())
            for taste in (["key", "ctrl+l"], ["type", seite.as_uri()], ["key", "Return"]):
                subprocess.run(["xdotool", *taste], env=umgebung, check=True, timeout=FRIST)
                time.sleep(0.3)
        else:
            starten([*browser, seite.as_uri()], env=umgebung, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run(["xdotool", "windowfocus", "--sync", fenster("seitenpruefung")], env=umgebung, check=True, timeout=FRIST)

        for i, (name, tasten, muss, nicht, *abstand) in enumerate(SCHRITTE):
            davor = davor if i == 0 else len(gesagt())
            for taste in tasten:
                if isinstance(taste, tuple):
                    # A screen reader that takes its time: Orca stopped from just before the key until
                    # the seconds have passed, and then going on with all that came meanwhile.
                    taste, langsam = taste
                    os.killpg(orca.pid, signal.SIGSTOP)
                    subprocess.run(["xdotool", "key", taste], env=umgebung, check=True)
                    time.sleep(langsam)
                    os.killpg(orca.pid, signal.SIGCONT)
                else:
                    subprocess.run(["xdotool", "key", taste], env=umgebung, check=True)
                # Each key heard before the next, as a person types.
                time.sleep(abstand[0] if abstand else 0.3)
            neu = lambda: gesagt()[davor:]  # noqa: E731
            try:
                warten(lambda: all(any(re.search(m, a) for a in neu()) for m in muss), f"{name}: not all of {muss} said")
                # Then what else comes, until Orca is silent.
                anzahl = -1
                while anzahl != len(neu()):
                    anzahl = len(neu())
                    time.sleep(STILLE)
                zuviel = [a for a in neu() if any(re.search(n, a) for n in nicht)]
                zuviel += [a for m in muss for a in [a for a in neu() if re.search(m, a)][1:]]
                if zuviel:
                    print(f"FAILED {name}: Orca said {zuviel} as well")
                    fehler = 1
                else:
                    print(f"ok      {name}: {neu()}")
            except TimeoutError as e:
                print(f"FAILED {e}")
                fehler = 1
                break
    finally:
        for prozess in reversed(prozesse):
            try:
                os.killpg(prozess.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for prozess in prozesse:
            try:
                prozess.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(prozess.pid, signal.SIGKILL)
        if busPid:
            try:
                os.kill(busPid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        if fehler and (tmp / "orca.debug").exists():
            art = "firefox" if "--firefox" in sys.argv else "protokoll" if "--protokoll" in sys.argv else "chromium"
            shutil.copy(tmp / "orca.debug", f"bildschirmleser-{art}.debug")
            print(f"Orca's debug output: {pathlib.Path(f'bildschirmleser-{art}.debug').resolve()}")
        shutil.rmtree(tmp, ignore_errors=True)
    sys.exit(fehler)


if __name__ == "__main__":
    main()
