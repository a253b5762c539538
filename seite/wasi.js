// WASI (preview 1) as the program calls it, over the module's memory: what it writes goes to the
// screen, what it reads comes from the queue of lines handed over. A read takes at most one line, as a
// read from a terminal does; where no line waits, the read must wait, which the run arranges (lauf.js).
//   wasiAufrufe({ speicher, eingaben, ausgeben, mussWarten }): the imports of wasi_snapshot_preview1
//     speicher()    the module's memory
//     eingaben      the queue of lines: a Uint8Array each, an empty one an end of input
//     ausgeben(B)   the bytes B, written to standard output or standard error
//     mussWarten()  asked at each read: true where the read returns at once, to be made again later
// The program's exit throws Beendet with its status.

// WASI's error numbers that the console gives.
const WASI = Object.freeze({ ERFOLG: 0, EBADF: 8, ENOSYS: 52, ESPIPE: 70 });

export class Beendet {
    constructor(status) {
        this.status = status;
    }
}

export function wasiAufrufe({ speicher, eingaben, ausgeben, mussWarten }) {
    const name = new TextEncoder().encode('seitenpruefung\0');
    // The views are made anew at each call: the memory's buffer is another one after it has grown.
    const zahlen = () => new DataView(speicher().buffer);
    const bytes = () => new Uint8Array(speicher().buffer);
    // The buffers of a read or write: pairs of address and length.
    const puffer = (iovs, anzahl) => Array.from({ length: anzahl },
        (_, i) => [zahlen().getUint32(iovs + 8 * i, true), zahlen().getUint32(iovs + 8 * i + 4, true)]);
    return {
        args_sizes_get(anzahl, groesse) {
            zahlen().setUint32(anzahl, 1, true);
            zahlen().setUint32(groesse, name.length, true);
            return WASI.ERFOLG;
        },
        args_get(zeiger, ablage) {
            zahlen().setUint32(zeiger, ablage, true);
            bytes().set(name, ablage);
            return WASI.ERFOLG;
        },
        fd_write(fd, iovs, anzahl, geschrieben) {
            if (fd !== 1 && fd !== 2) {
                return WASI.EBADF;
            }
            let summe = 0;
            for (const [anfang, laenge] of puffer(iovs, anzahl)) {
                ausgeben(bytes().slice(anfang, anfang + laenge));
                summe += laenge;
            }
            zahlen().setUint32(geschrieben, summe, true);
            return WASI.ERFOLG;
        },
        fd_read(fd, iovs, anzahl, gelesen) {
            if (fd !== 0) {
                return WASI.EBADF;
            }
            if (mussWarten()) {
                return WASI.ERFOLG;
            }
            // As much of the next line as the buffers take; the rest stays for the next read.
            let vorrat = eingaben[0];
            let summe = 0;
            for (const [anfang, laenge] of puffer(iovs, anzahl)) {
                const stueck = vorrat.subarray(0, laenge);
                bytes().set(stueck, anfang);
                vorrat = vorrat.subarray(stueck.length);
                summe += stueck.length;
            }
            if (vorrat.length > 0) {
                eingaben[0] = vorrat;
            } else {
                eingaben.shift();
            }
            zahlen().setUint32(gelesen, summe, true);
            return WASI.ERFOLG;
        },
        fd_close: () => WASI.EBADF,
        fd_seek: () => WASI.ESPIPE,
        // Only a read that would block waits with it, and no read here would.
        poll_oneoff: () => WASI.ENOSYS,
        proc_exit(status) {
            throw new Beendet(status);
        },
    };
}
