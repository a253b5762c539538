import { Beendet, wasiAufrufe } from './wasi.js';

// One run of the program. WebAssembly cannot wait inside a call, so the module is rewritten with
// binaryen's Asyncify: where the program's read would wait, its stack is saved into a buffer
// (unwound) and _start returns; once a line is handed over, _start is called again, the same stack is
// rebuilt from the buffer (rewound), and the read goes on.
//   programmStarten(MODUL, { eingaben, ausgeben, beendet }): runs the program until it waits or ends;
//   eingaben and ausgeben as wasiAufrufe takes them, beendet(ENDE) at its end:
//     { status }   it exited with this status
//     { fehler }   it stopped with a fault: a trap, or an error of the console's own
//   The run: weiter() where a line has been handed over, abbrechen() for Ctrl+C.

// Asyncify's states, as asyncify_get_state gives them.
const ASYNCIFY = Object.freeze({ NORMAL: 0, ABWICKELN: 1, AUFWICKELN: 2 });

export function programmStarten(modul, { eingaben, ausgeben, beendet }) {
    let zustand = 'laeuft'; // 'laeuft', 'wartet' (for a line) or 'beendet'
    let instanz = null;
    let stapel = 0;
    const ex = () => instanz.exports;
    const mussWarten = () => {
        if (ex().asyncify_get_state() === ASYNCIFY.AUFWICKELN) {
            ex().asyncify_stop_rewind();
        }
        if (eingaben.length > 0) {
            return false;
        }
        ex().asyncify_start_unwind(stapel);
        return true;
    };
    const enden = (ende) => {
        zustand = 'beendet';
        beendet(ende);
    };
    // Every entry into the module: a trap or an error inside ends the run as a fault, the exit as an exit.
    const betreten = (schritt) => {
        try {
            schritt();
            const stand = ex().asyncify_get_state();
            if (stand === ASYNCIFY.ABWICKELN) {
                ex().asyncify_stop_unwind();
                zustand = 'wartet';
                return;
            }
            // A stack that was to be rebuilt and was not: the program cannot go on where it was.
            if (stand === ASYNCIFY.AUFWICKELN) {
                throw new Error('the saved stack did not lead back to the read');
            }
        } catch (e) {
            enden(e instanceof Beendet ? { status: e.status } : { fehler: e });
            return;
        }
        enden({ status: 0 });
    };
    betreten(() => {
        const aufrufe = wasiAufrufe({ speicher: () => ex().memory, eingaben, ausgeben, mussWarten });
        instanz = new WebAssembly.Instance(modul, { wasi_snapshot_preview1: aufrufe });
        // Asyncify's buffer, a page of memory of its own above what the program has: its first two
        // words are where the saved stack goes on and where it must end. The program's allocator takes
        // only pages that it grows itself, after this one.
        const seite = ex().memory.grow(1) * 65536;
        const zahlen = new DataView(ex().memory.buffer);
        zahlen.setUint32(seite, seite + 8, true);
        zahlen.setUint32(seite + 4, seite + 65536, true);
        stapel = seite;
        ex()._start();
    });
    return {
        zustand: () => zustand,
        weiter() {
            if (zustand === 'wartet' && eingaben.length > 0) {
                zustand = 'laeuft';
                betreten(() => {
                    ex().asyncify_start_rewind(stapel);
                    ex()._start();
                });
            }
        },
        abbrechen() {
            zustand = 'beendet';
        },
    };
}
