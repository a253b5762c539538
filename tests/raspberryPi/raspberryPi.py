#!/usr/bin/env python3
"""Boots an emulated Raspberry Pi board with Debian's kernel for it and runs the program there.

    raspberryPi.py BOARD KERNELS ARCHIVE TESTS LIBS EXPECTED [--falsche-erwartung] [--nur-tippen]
                   [--faelle=FILTER]

BOARD is zero, 2 or 3; KERNELS the folder pi-kerne.sh filled; ARCHIVE the Linux .tar.gz whose stripped
program runs, as a learner gets it (or a program itself); TESTS the folder with this build's dialogTest and konsoleTest, for
the program's processor; LIBS the folder of the C and C++ libraries they link to; EXPECTED the output
of a 3-4-5 run on a pipe (dialog345.txt).

The guest is an initramfs: Debian's static busybox, pi-init.sh as /init, the program and the test
programs. Inside it the test programs run every case of their own against the program, on pipes and on
a pseudo-terminal of the board's kernel. Then this script types at the board's serial console, as a
learner at a terminal would: a 3-4-5, and a dialogue whose first answer is Ctrl+D, each compared with
what the terminal shows. One line per part says what passed; the exit status is 1 if any part failed.
--falsche-erwartung expects "ist gleichseitig" of the 3-4-5, to show that a wrong screen fails;
--nur-tippen leaves the test programs out; --faelle=FILTER runs only the cases that GoogleTest's filter
names (a program that never answers makes each case wait for its deadline).
"""
import os
import pathlib
import select
import shutil
import subprocess
import sys
import tarfile
import tempfile
import time

# QEMU's boards, Debian's kernel flavour for each, its device tree, and the busybox of the kernel's
# architecture. QEMU's boards lack parts that the device trees name, and the kernel would wait for them:
# the power management block behind the watchdog (boot stops in bcm2835_power_probe), and on the Pi 3
# the Bluetooth chip on the first UART, which then never hands the console what is typed.
# The Pi Zero's only timer for the kernel's events (BCM2835's system timer) fires when its counter
# equals the value set, which the kernel sets as the counter read plus a delay, as little as 15 us. On
# QEMU's clock, the host's, a thread held up on a busy machine between that read and the write finds the
# counter past the value, and the guest sleeps until the counter wraps, 71 minutes later (seen: a
# dialogTest that stopped in a random case, QEMU idle, about one boot in 15 beside a full load). So the
# Pi Zero runs on a clock of instructions (icount: one nanosecond each), on which the time between that
# read and that write is the few instructions between them, and its idle time is skipped (sleep=off). The other boards' timers fire once their
# counters have passed the value.
BOARDS = {
    "zero": dict(name="Pi Zero", qemu="qemu-system-arm", maschine="raspi0", flavour="rpi",
                 dtb="bcm2835-rpi-zero.dtb", busybox="armel", weg=[], uhr=["-icount", "shift=0,sleep=off"]),
    "2": dict(name="Pi 2", qemu="qemu-system-arm", maschine="raspi2b", flavour="armmp",
              dtb="bcm2836-rpi-2-b.dtb", busybox="armel", weg=[], uhr=[]),
    "3": dict(name="Pi 3", qemu="qemu-system-aarch64", maschine="raspi3b", flavour="arm64",
              dtb="bcm2837-rpi-3-b.dtb", busybox="arm64", weg=["/soc/serial@7e201000/bluetooth"], uhr=[]),
}
WATCHDOG = "/soc/watchdog@7e100000"
# What the test programs link to, besides the dynamic loader.
BIBLIOTHEKEN = ["libc.so.6", "libm.so.6", "libstdc++.so.6", "libgcc_s.so.1"]
# A whole boot, with every case, on a busy machine with two cores; the guest boots in a few seconds.
FRIST = 900


def cpio(dateien):
    """An initramfs: a cpio archive in the "newc" format of (name, mode, contents) entries."""
    archiv = bytearray()
    for nummer, (name, modus, inhalt) in enumerate(dateien + [("TRAILER!!!", 0, b"")], start=1):
        kodiert = name.encode() + b"\0"
        felder = [nummer, modus, 0, 0, 1, 0, len(inhalt), 0, 0, 0, 0, len(kodiert), 0]
        archiv += b"070701" + b"".join(b"%08X" % feld for feld in felder) + kodiert
        archiv += b"\0" * (-len(archiv) % 4) + inhalt
        archiv += b"\0" * (-len(archiv) % 4)
    return bytes(archiv)


def gast(kerne, board, archiv, tests, bibliotheken):
    """The files of the guest's initramfs."""
    if archiv.name.endswith(".tar.gz"):
        with tarfile.open(archiv) as tar:
            glied = next(g for g in tar.getmembers() if g.name.endswith("/bin/seitenpruefung"))
            programm = tar.extractfile(glied).read()
    else:
        programm = archiv.read_bytes()
    ordner = 0o040755
    ausfuehrbar = 0o100755
    dateien = [(name, ordner, b"") for name in ["bin", "dev", "lib", "proc", "sys", "tmp"]]
    dateien += [
        ("init", ausfuehrbar, (pathlib.Path(__file__).parent / "pi-init.sh").read_bytes()),
        ("bin/busybox", ausfuehrbar, (kerne / f"busybox-{board['busybox']}").read_bytes()),
        ("bin/seitenpruefung", ausfuehrbar, programm),
        ("bin/dialogTest", ausfuehrbar, (tests / "dialogTest").read_bytes()),
        ("bin/konsoleTest", ausfuehrbar, (tests / "konsoleTest").read_bytes()),
    ]
    lader = [p.name for p in bibliotheken.glob("ld-linux*.so*")]
    for name in sorted(lader) + BIBLIOTHEKEN:
        dateien.append((f"lib/{name}", ausfuehrbar, (bibliotheken / name).read_bytes()))
    return dateien


def bildschirme(erwartet, falsch):
    """What the serial terminal shows of each typed dialogue: the echo of every key, and CR LF at every
    line end. Built from the program's output on a pipe: the prompts, the verdict and the notice."""
    fragen, rest = erwartet.split("ist rechtwinklig\n", 1)
    eins, zwei, drei = [f + "Seite: " for f in fragen.split("Seite: ")[:3]]
    urteil = "ist gleichseitig\n" if falsch else "ist rechtwinklig\n"
    # Ctrl+D at the start of a line ends the input without being echoed: the next prompt follows.
    return {
        "345": eins + "3\n" + zwei + "4\n" + drei + "5\n" + urteil + rest + "\n",
        "ctrl-d": eins + zwei + "4\n" + drei + "5\nAlle Seitenlaengen muessen positiv sein!\n" + rest + "\n",
    }, {"345": ["3\r", "4\r", "5\r", "\r"], "ctrl-d": ["\x04", "4\r", "5\r", "\r"]}


class Konsole:
    """The board's serial console: what QEMU writes of it, and the keys typed into it."""

    def __init__(self, befehl):
        self.qemu = subprocess.Popen(befehl, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT)
        self.text = b""
        self.ende = time.monotonic() + FRIST

    def warte(self, auf, ab=0, oder=None):
        """Reads until `auf` (or `oder`) is in what came from position `ab` on; returns where the first
        `auf` ends, or None if it did not come."""
        while auf not in self.text[ab:] and (oder is None or oder not in self.text[ab:]):
            rest = self.ende - time.monotonic()
            if rest <= 0 or not select.select([self.qemu.stdout], [], [], rest)[0]:
                return None
            stueck = os.read(self.qemu.stdout.fileno(), 65536)
            if not stueck:
                return None
            self.text += stueck
        stelle = self.text.find(auf, ab)
        return None if stelle < 0 else stelle + len(auf)

    def marke(self, name, ab):
        """Waits for the guest's line "@@ NAME STATUS" after position `ab`. Returns what came before it,
        the status and where the line ends; or None if it did not come."""
        marke = f"@@ {name} ".encode()
        ende = self.warte(marke, ab)
        zeile = None if ende is None else self.warte(b"\n", ende)
        if zeile is None:
            return None
        return self.text[ab:ende - len(marke)], self.text[ende:zeile].decode().strip(), zeile

    def tippe(self, tasten):
        self.qemu.stdin.write(tasten.encode())
        self.qemu.stdin.flush()

    def schliesse(self):
        # The boards restart through the watchdog, which the device tree leaves out: the guest halts at
        # reboot, and QEMU is stopped here once everything has been read.
        self.qemu.kill()
        self.qemu.wait()


def main():
    argumente = [a for a in sys.argv[1:] if not a.startswith("--")]
    falsch = "--falsche-erwartung" in sys.argv
    nurTippen = "--nur-tippen" in sys.argv
    faelle = [a[len("--faelle="):] for a in sys.argv if a.startswith("--faelle=")]
    if len(argumente) != 6 or argumente[0] not in BOARDS:
        print(__doc__, file=sys.stderr)
        return 2
    board = BOARDS[argumente[0]]
    kerne, archiv, tests, bibliotheken, erwartet = (pathlib.Path(a) for a in argumente[1:])
    flavour = kerne / board["flavour"]
    if not (flavour / "vmlinuz").exists():
        print(f"{board['name']}: no Debian kernel of the flavour {board['flavour']} in {kerne} (pi-kerne.sh fetches it)")
        return 1
    kernel = (flavour / "paket").read_text().strip()
    fehler = 0

    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        dtb = tmp / board["dtb"]
        shutil.copy(flavour / board["dtb"], dtb)
        subprocess.run(["fdtput", "-t", "s", str(dtb), WATCHDOG, "status", "disabled"], check=True)
        for knoten in board["weg"]:
            subprocess.run(["fdtput", "-r", str(dtb), knoten], check=True)
        (tmp / "initrd").write_bytes(cpio(gast(kerne, board, archiv, tests, bibliotheken)))
        zeile = "console=ttyAMA0 quiet" + (" teile=tippen" if nurTippen else "") + "".join(f" faelle={f}" for f in faelle)
        befehl = [board["qemu"], "-M", board["maschine"], "-kernel", str(flavour / "vmlinuz"), "-dtb", str(dtb),
                  "-initrd", str(tmp / "initrd"), "-append", zeile, "-display", "none", "-monitor", "none",
                  "-serial", "stdio", "-no-reboot", *board["uhr"]]
        beginn = time.monotonic()
        konsole = Konsole(befehl)
        ab = konsole.warte(b"@@ uname ")
        if ab is None:
            konsole.schliesse()
            print(f"{board['name']}: {kernel} did not start the guest:\n{konsole.text.decode(errors='replace')}")
            return 1
        ende = konsole.warte(b"\n", ab)
        ort = (f"{board['name']} ({board['maschine']}, {kernel}, {konsole.text[ab:ende].decode().strip()}), "
               f"the program of {archiv.name}")
        print(f"{ort}: booted in {time.monotonic() - beginn:.0f} s")

        for programm in [] if nurTippen else ["dialogTest", "konsoleTest"]:
            ergebnis = konsole.marke(programm, ab)
            if ergebnis is None:
                print(f"{ort}: {programm} did not end:\n{konsole.text[ab:].decode(errors='replace')}")
                fehler = 1
                break
            ausgabe, status, ab = ergebnis
            ausgabe = ausgabe.decode(errors="replace").replace("\r\n", "\n")
            gelaufen = [z for z in ausgabe.splitlines() if z.startswith("[==========]")]
            if status == "0":
                print(f"{ort}: {programm}: every case passed ({gelaufen[-1][13:] if gelaufen else 'no count'})")
            else:
                fehler = 1
                # "[  FAILED  ] SUITE.CASE, where GetParam() = ... (N ms)", once per case and once in the summary.
                namen = {z[13:].split(",")[0].split(" (")[0] for z in ausgabe.splitlines() if z.startswith("[  FAILED  ] ")}
                falle = sorted(n for n in namen if "." in n and " " not in n)
                print(f"{ort}: {programm} failed (status {status}):")
                print("".join(f"  {ort}: FAILED {f}\n" for f in falle) or ausgabe)

        schirme, tasten = bildschirme(erwartet.read_text(), falsch)
        for fall in ["345", "ctrl-d"]:
            marke = f"@@ tippen {fall}\r\n".encode()
            beginn = konsole.warte(marke, ab)
            if beginn is None:
                print(f"{ort}: typed {fall}: the program did not start at the console")
                fehler = 1
                break
            ab = beginn
            # Each key once its prompt is on the screen, unless the program has ended before.
            for taste, frage in zip(tasten[fall], [b"Seite: ", b"Seite: ", b"Seite: ", b"gedrueckt werden.\r\n"]):
                ab = konsole.warte(frage, ab, b"@@ ende ")
                if ab is None or konsole.text.find(b"@@ ende ", beginn) >= 0:
                    break
                konsole.tippe(taste)
            ergebnis = konsole.marke("ende", beginn)
            bildschirm, status, ab = ergebnis or (konsole.text[beginn:], "none", None)
            soll = schirme[fall].replace("\n", "\r\n").encode()
            if bildschirm == soll and status == "0":
                print(f"{ort}: typed {fall} at the serial console: the screen as expected, exit status 0")
            else:
                fehler = 1
                print(f"{ort}: typed {fall} at the serial console: exit status {status}, the screen differs:\n"
                      f"  expected {soll!r}\n  shown    {bildschirm!r}")
            if ab is None:
                break
        konsole.schliesse()
    return fehler


if __name__ == "__main__":
    sys.exit(main())
