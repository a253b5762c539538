import { programmStarten } from './lauf.js';
import { zeilendisziplin } from './zeilendisziplin.js';

// One run of the program in the console, from the moment it begins until it has ended, with all that is
// its own: the line being typed and the lines handed over (zeilendisziplin.js), the decoder of what the
// program writes, the rest of the recorded first prompt that this output is checked against, the piece
// being announced, and whether a key has been used. The page begins one when it opens and one at each
// "Neu starten", and lets the one before go: nothing of a run reaches the next. It knows nothing of the
// page but what it is given.
//   durchgangBeginnen({ vorab, schreiben, vorabStreichen, ansagen, beendet, starter }):
//     vorab              what stands on the screen already, as the build recorded it ('' after a restart)
//     schreiben(TEXT, VOM_PROGRAMM)
//                        puts TEXT on the screen, before the line being typed: the program's output
//                        (VOM_PROGRAMM true), of which the pieces to announce are made, or the echo
//     vorabStreichen(N)  takes the last N characters of what stood there already off the screen again
//     ansagen(TEXT, LEER) one piece for a screen reader: what the program wrote from its start, or from
//                        the line it was handed, until it waits for the next line or ends; LEER where
//                        that line was one empty answer (Return or Ctrl+D on nothing typed)
//     beendet()          once, at the end
//     starter            what runs the program, as programmStarten (lauf.js) does, which it is where
//                        none is given (a test gives a program of its own)
//   The run: starten(MODUL) once the module is ready, and not again (keys typed before are kept, as a
//   terminal keeps them); tippen(TEXT), loeschen(), eingabeEnde(), unterbrechen() as tasten.js names
//   them; zeile() the line being typed; getippt() whether a key has been used; ende() null while it
//   goes on, then how it ended: { status } or { fehler } as programmStarten gives them, or
//   { unterbrochen: true }.
export function durchgangBeginnen({ vorab, schreiben, vorabStreichen, ansagen, beendet, starter = programmStarten }) {
    // What was echoed since the last piece: each line handed over ('\n' or '' where it was empty), or ^C.
    let uebergeben = [];
    const leitung = zeilendisziplin((text) => {
        uebergeben.push(text);
        schreiben(text, false);
    });
    const dekodierer = new TextDecoder();
    let vorabRest = vorab;
    let stueck = '';
    let programm = null;
    let ende = null;
    let getippt = false;

    const vorabKuerzen = () => {
        if (vorabRest) {
            vorabStreichen(vorabRest.length);
            vorabRest = '';
        }
    };
    const abschliessen = () => {
        if (stueck) {
            ansagen(stueck, uebergeben.length === 1 && ['\n', ''].includes(uebergeben[0]));
            stueck = '';
        }
        uebergeben = [];
    };
    // The program's own output is checked against what stands already; where the two differ, the
    // program's stands.
    const ausgeben = (bytes) => {
        const text = dekodierer.decode(bytes, { stream: true });
        stueck += text;
        if (vorabRest.startsWith(text)) {
            vorabRest = vorabRest.slice(text.length);
            return;
        }
        vorabKuerzen();
        schreiben(text, true);
    };
    const enden = (wie) => {
        if (ende) {
            return;
        }
        ende = wie;
        abschliessen();
        beendet();
    };
    // What was handed over is read once all of it is echoed, as from a terminal: a pasted block shows
    // whole before the program answers its first line.
    const nachDerEingabe = () => {
        programm?.weiter();
        abschliessen();
    };
    const offen = (schritt) => (...werte) => {
        if (!ende) {
            schritt(...werte);
        }
    };
    return {
        starten: offen((modul) => {
            if (programm) {
                return;
            }
            programm = starter(modul, { eingaben: leitung.eingaben, ausgeben, beendet: enden });
            abschliessen();
            vorabKuerzen();
        }),
        tippen: offen((text) => {
            getippt = true;
            leitung.tippen(text);
            nachDerEingabe();
        }),
        loeschen: offen(() => {
            getippt = true;
            leitung.loeschen();
        }),
        eingabeEnde: offen(() => {
            getippt = true;
            leitung.eingabeEnde();
            nachDerEingabe();
        }),
        unterbrechen: offen(() => {
            leitung.unterbrechen();
            programm?.abbrechen();
            enden({ unterbrochen: true });
        }),
        zeile: () => leitung.zeile(),
        getippt: () => getippt,
        ende: () => ende,
    };
}
