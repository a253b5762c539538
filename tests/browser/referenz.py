#!/usr/bin/env python3
"""What the native program's terminal shows for each case: the program on a pseudo-terminal in its
default mode (canonical, echo, ICRNL, ONLCR, ECHOCTL) and in UTF-8 mode (IUTF8: Backspace erases a
character, not a byte), typed into as a keyboard would, each step once
the screen ends with what the step waits for. The screen is read off what the terminal sent: CR LF as
LF, and the erase of a character ("\\b \\b") as that character gone. The page's console must show the same.

    referenz.py PROGRAM... < CASES.json > SCREENS.json

A case is its command line's arguments and a list of steps, {"argumente": [...], "schritte": [...]},
each step [WAIT, KEYS, PASTE, STOPPED]: the text the screen must end with first
("" for none), the keys typed one by one ("\\n" Enter, "\\b" Backspace, "\\x04" Ctrl+D, "\\x03"
Ctrl+C), a block pasted at once (each line break in it one Return, as a terminal window pastes it),
and whether the program is stopped meanwhile, as one that is not ready yet. The answer: each case's screen, and the program's exit status (or -SIGNAL).
"""
import json
import os
import pty
import re
import select
import signal
import sys
import termios
import time

FRIST = 20  # seconds that a step may wait for its text
TASTEN = {"\n": b"\r", "\b": b"\x7f"}
# What the terminal echoes for a key whose echo is sure: Return as CR LF (ONLCR), Ctrl+C as ^C
# (ECHOCTL), a character as itself; Backspace and Ctrl+D may echo nothing.
ECHO = {"\n": b"\r\n", "\x03": b"^C", "\b": None, "\x04": None}
IUTF8 = getattr(termios, "IUTF8", 0o40000)  # Linux's value, where Python does not name it


def sichtbar(gesendet):
    text = []
    i = 0
    while i < len(gesendet):
        if gesendet.startswith("\b \b", i):
            if text:
                text.pop()
            i += 3
        elif gesendet.startswith("\r\n", i):
            text.append("\n")
            i += 2
        else:
            text.append(gesendet[i])
            i += 1
    return "".join(text)


def lauf(programm, argumente, schritte):
    pid, fd = pty.fork()
    if pid == 0:
        modus = termios.tcgetattr(0)
        modus[0] |= IUTF8
        termios.tcsetattr(0, termios.TCSANOW, modus)
        os.execvp(programm[0], programm + argumente)
    gesendet = b""

    def lesen(bis):
        nonlocal gesendet
        while True:
            rest = bis - time.monotonic()
            if rest <= 0:
                return False
            bereit, _, _ = select.select([fd], [], [], rest)
            if not bereit:
                return False
            try:
                stueck = os.read(fd, 65536)
            except OSError:
                return False
            if not stueck:
                return False
            gesendet += stueck
            return True

    for warte, tasten, einfuegen, angehalten in schritte:
        bis = time.monotonic() + FRIST
        while not sichtbar(gesendet.decode("utf-8", "replace")).endswith(warte):
            if not lesen(bis):
                raise SystemExit(f"the program's terminal never showed {warte!r}; it showed:\n{gesendet!r}")
        if angehalten:
            os.kill(pid, signal.SIGSTOP)
        for taste in tasten:
            # One key at a time, as typed: the terminal echoes each before the next. The program is
            # held meanwhile: a program that ends on the key (the last Return, Ctrl+C) would otherwise
            # close the terminal before its echo is read, and Linux drops what a closed terminal has
            # not handed over yet.
            if not angehalten:
                os.kill(pid, signal.SIGSTOP)
            echo = ECHO.get(taste, taste.encode())
            vorher = len(gesendet)
            os.write(fd, TASTEN.get(taste, taste.encode()))
            if echo:
                while not gesendet[vorher:].endswith(echo):
                    if not lesen(bis):
                        raise SystemExit(f"the program's terminal never echoed {taste!r}; it showed:\n{gesendet!r}")
            else:
                lesen(time.monotonic() + 0.05)
            if not angehalten:
                os.kill(pid, signal.SIGCONT)
        if einfuegen:
            # A paste arrives at once, and the terminal echoes it whole before the program answers its
            # first line. The kernel may hand the line discipline a block in pieces, though, on a busy
            # machine, and the program could answer in between: it is held while the echo comes.
            if not angehalten:
                os.kill(pid, signal.SIGSTOP)
            os.write(fd, re.sub(r"\r\n|\n", "\r", einfuegen).encode())
            while lesen(time.monotonic() + 0.1):
                pass
            if not angehalten:
                os.kill(pid, signal.SIGCONT)
        if angehalten:
            os.kill(pid, signal.SIGCONT)
    # The rest, up to the program's end.
    while lesen(time.monotonic() + FRIST):
        pass
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    code = os.waitstatus_to_exitcode(status)
    return sichtbar(gesendet.decode("utf-8", "replace")), code


def main():
    faelle = json.load(sys.stdin)
    json.dump({name: lauf(sys.argv[1:], fall["argumente"], fall["schritte"]) for name, fall in faelle.items()}, sys.stdout)


if __name__ == "__main__":
    main()
