// The program in the browser: its WebAssembly module (WASI, preview 1) with a console in the page that
// behaves as a terminal in line mode does. Typed characters are echoed; Backspace erases characters of
// the line being typed, never what the program wrote; Enter hands the line over with its line feed;
// Ctrl+D hands over what is typed without a line feed, and at the start of a line ends the input;
// Ctrl+C ends the program as an interrupt does and shows ^C. A read takes at most one line, as a read
// from a terminal does, and waits while none has been handed over.
//
// WebAssembly cannot wait inside a call, so the module is rewritten with binaryen's Asyncify: where the
// program's read would wait, its stack is saved (unwound) and the call returns; once a line is handed
// over, the same stack is rebuilt (rewound) and the read goes on. The page needs nothing else: no
// worker, no shared memory, nothing fetched, so it works from a file as from a web server.
'use strict';

(() => {
    const PROGRAMM = '@PROGRAMM@';

    const bildschirm = document.getElementById('bildschirm');
    const tasten = document.getElementById('tasten');
    const ende = document.getElementById('ende');
    const nochmal = document.getElementById('nochmal');

    // WASI's error numbers that the console gives.
    const ERFOLG = 0;
    const EBADF = 8;
    const ENOSYS = 52;
    const ESPIPE = 70;

    // The screen: what the program wrote and what was echoed, each piece a text of its own, so that a
    // screen reader reads out what is added to the log; then the line being typed, which it does not,
    // since the keyboard says it already.
    const zeileFeld = document.getElementById('zeile');
    let zeile = '';
    const schreiben = (text) => {
        if (text) {
            bildschirm.insertBefore(document.createTextNode(text), zeileFeld);
        }
    };
    // The cursor kept in sight once a frame, not at every change: each scroll lays the page out anew.
    let rollen = false;
    const zeigen = () => {
        zeileFeld.textContent = zeile;
        if (!rollen) {
            rollen = true;
            requestAnimationFrame(() => {
                rollen = false;
                tasten.scrollIntoView({ block: 'nearest' });
            });
        }
    };

    // Handed over, not yet read: each entry the bytes of one line (with its line feed, or without it
    // after Ctrl+D); an empty entry is an end of input.
    let eingaben = [];
    const utf8 = new TextEncoder();

    // One run of the program.
    let lauf = null;

    class Beendet {
        constructor(status) {
            this.status = status;
        }
    }

    // Compiled at once, while the page is parsed, so that the first prompt is in the page's first frame;
    // in a browser that compiles a module of this size only asynchronously, as soon as it can.
    const code = (() => {
        if (Uint8Array.fromBase64) {
            return Uint8Array.fromBase64(PROGRAMM);
        }
        const text = atob(PROGRAMM);
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; i++) {
            bytes[i] = text.charCodeAt(i);
        }
        return bytes;
    })();
    let modul = null;
    try {
        modul = new WebAssembly.Module(code);
    } catch {
        modul = WebAssembly.compile(code);
    }

    function imports() {
        const speicher = () => new DataView(lauf.instanz.exports.memory.buffer);
        const bytes = () => new Uint8Array(lauf.instanz.exports.memory.buffer);
        const name = utf8.encode('seitenpruefung\0');
        return {
            wasi_snapshot_preview1: {
                args_sizes_get(anzahl, groesse) {
                    speicher().setUint32(anzahl, 1, true);
                    speicher().setUint32(groesse, name.length, true);
                    return ERFOLG;
                },
                args_get(zeiger, puffer) {
                    speicher().setUint32(zeiger, puffer, true);
                    bytes().set(name, puffer);
                    return ERFOLG;
                },
                fd_write(fd, iovs, anzahl, geschriebenZeiger) {
                    if (fd !== 1 && fd !== 2) {
                        return EBADF;
                    }
                    const m = speicher();
                    let summe = 0;
                    for (let i = 0; i < anzahl; i++) {
                        const anfang = m.getUint32(iovs + 8 * i, true);
                        const laenge = m.getUint32(iovs + 8 * i + 4, true);
                        schreiben(lauf.text.decode(bytes().subarray(anfang, anfang + laenge), { stream: true }));
                        summe += laenge;
                    }
                    m.setUint32(geschriebenZeiger, summe, true);
                    zeigen();
                    return ERFOLG;
                },
                fd_read(fd, iovs, anzahl, gelesenZeiger) {
                    if (fd !== 0) {
                        return EBADF;
                    }
                    const ex = lauf.instanz.exports;
                    if (ex.asyncify_get_state() === 2) {
                        ex.asyncify_stop_rewind();
                    }
                    if (eingaben.length === 0) {
                        ex.asyncify_start_unwind(lauf.stapel);
                        return ERFOLG;
                    }
                    // As much of the next line as the buffers take; the rest stays for the next read.
                    const m = speicher();
                    let vorrat = eingaben[0];
                    let summe = 0;
                    for (let i = 0; i < anzahl && vorrat.length > 0; i++) {
                        const anfang = m.getUint32(iovs + 8 * i, true);
                        const laenge = Math.min(m.getUint32(iovs + 8 * i + 4, true), vorrat.length);
                        bytes().set(vorrat.subarray(0, laenge), anfang);
                        vorrat = vorrat.subarray(laenge);
                        summe += laenge;
                    }
                    if (vorrat.length > 0) {
                        eingaben[0] = vorrat;
                    } else {
                        eingaben.shift();
                    }
                    m.setUint32(gelesenZeiger, summe, true);
                    return ERFOLG;
                },
                fd_close: () => EBADF,
                fd_seek: () => ESPIPE,
                // Only a read that would block waits with it, and no read here would.
                poll_oneoff: () => ENOSYS,
                proc_exit(status) {
                    throw new Beendet(status);
                },
            },
        };
    }

    // Runs the program until it waits for input or ends.
    function weiter() {
        const ex = lauf.instanz.exports;
        try {
            ex._start();
        } catch (e) {
            // The program's exit, or its end by a fault (a trap), which the browser's console shows.
            beendet();
            if (!(e instanceof Beendet)) {
                throw e;
            }
            return;
        }
        if (ex.asyncify_get_state() === 1) {
            ex.asyncify_stop_unwind();
            lauf.wartet = true;
        } else {
            beendet();
        }
    }

    // What was handed over is read once all of it is echoed, as from a terminal: a pasted block shows
    // whole before the program answers its first line.
    function fortsetzen() {
        if (lauf && lauf.wartet && eingaben.length > 0) {
            lauf.wartet = false;
            lauf.instanz.exports.asyncify_start_rewind(lauf.stapel);
            weiter();
        }
    }

    function beendet() {
        lauf = null;
        eingaben = [];
        zeile = '';
        zeigen();
        tasten.hidden = true;
        ende.hidden = false;
        nochmal.focus();
    }

    function starten() {
        if (modul instanceof Promise) {
            modul.then((fertig) => {
                modul = fertig;
                starten();
            });
            return;
        }
        bildschirm.replaceChildren(zeileFeld);
        zeile = '';
        eingaben = [];
        ende.hidden = true;
        tasten.hidden = false;
        zeigen();
        lauf = { instanz: null, wartet: false, stapel: 0, text: new TextDecoder() };
        lauf.instanz = new WebAssembly.Instance(modul, imports());
        // Asyncify's saved stack, in a page of memory of its own above what the program has: the
        // program's allocator takes only pages that it grows itself, after this one.
        const speicher = lauf.instanz.exports.memory;
        const seite = speicher.grow(1) * 65536;
        new DataView(speicher.buffer).setUint32(seite, seite + 8, true);
        new DataView(speicher.buffer).setUint32(seite + 4, seite + 65536, true);
        lauf.stapel = seite;
        tasten.focus();
        weiter();
        // When the first prompt is on the screen: the frame after it was written (for bench/seite.mjs).
        requestAnimationFrame(() => performance.mark('ersteFrage'));
    }

    // What a terminal does with each typed character.
    function tippen(text) {
        if (!lauf) {
            return;
        }
        for (const zeichen of text.replace(/\r\n?/g, '\n')) {
            if (zeichen === '\n') {
                schreiben(zeile + '\n');
                eingaben.push(utf8.encode(zeile + '\n'));
                zeile = '';
            } else {
                zeile += zeichen;
            }
        }
        zeigen();
        fortsetzen();
    }

    function loeschen() {
        // One character, not one UTF-16 unit.
        zeile = Array.from(zeile).slice(0, -1).join('');
        zeigen();
    }

    function eingabeEnde() {
        eingaben.push(utf8.encode(zeile));
        schreiben(zeile);
        zeile = '';
        zeigen();
        fortsetzen();
    }

    function unterbrechen() {
        schreiben(zeile + '^C');
        zeile = '';
        beendet();
    }

    document.addEventListener('keydown', (e) => {
        if (!lauf || e.isComposing) {
            return;
        }
        const strg = e.ctrlKey && !e.altKey && !e.metaKey;
        if (strg && (e.key === 'c' || e.key === 'C')) {
            // With text selected, Ctrl+C copies it, as in a terminal window.
            if (String(window.getSelection())) {
                return;
            }
            e.preventDefault();
            unterbrechen();
        } else if (strg && (e.key === 'd' || e.key === 'D')) {
            e.preventDefault();
            eingabeEnde();
        } else if (e.key === 'Enter') {
            e.preventDefault();
            tippen('\n');
        } else if (e.key === 'Backspace') {
            e.preventDefault();
            loeschen();
        } else if (Array.from(e.key).length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey) {
            // A character key: the console's, wherever the focus or a selection is. What gives no such
            // key (an on-screen keyboard, an input method, AltGr, a paste) comes through the text area.
            e.preventDefault();
            if (document.activeElement !== tasten) {
                tasten.focus();
            }
            tippen(e.key);
        }
    });
    // Typed and pasted text, from a keyboard, an on-screen keyboard or an input method, arrives in the
    // text area, which is emptied at once.
    tasten.addEventListener('input', (e) => {
        if (e.isComposing) {
            return;
        }
        const text = tasten.value;
        tasten.value = '';
        tippen(text);
    });
    // On-screen keyboards may give no key for Backspace and Enter, only what they would do to the text.
    tasten.addEventListener('beforeinput', (e) => {
        if (!lauf) {
            return;
        }
        if (e.inputType === 'deleteContentBackward') {
            e.preventDefault();
            loeschen();
        } else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') {
            e.preventDefault();
            tippen('\n');
        }
    });
    tasten.addEventListener('compositionend', () => {
        const text = tasten.value;
        tasten.value = '';
        tippen(text);
    });
    // A tap or click into the console gives it the keyboard, unless it selects text to copy.
    bildschirm.parentElement.addEventListener('click', () => {
        if (lauf && !String(window.getSelection())) {
            tasten.focus();
        }
    });
    nochmal.addEventListener('click', starten);
    starten();
})();
