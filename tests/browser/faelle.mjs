// What is typed into the page's console, case by case; each case's screen must be what the native
// program's terminal shows for the same keys (referenz.py), unless the case says what it expects itself.
// A step: the text that the screen must end with before it, then keys ("\n" Enter, "\b" Backspace,
// "\x04" Ctrl+D, "\x03" Ctrl+C, "\x16" Ctrl+V), or a block pasted at once.
// How a case's keys and blocks come in (weg): as key events (the default); from an on-screen keyboard,
// as what it does to the text (beforeinput and input, no key events); composed by an input method; or
// a block from the clipboard as a paste event.
// What runs in the page before its own script (vorher, seite.mjs): the compilation held until the
// first step's keys are typed (vorDemStart), or the page's script itself (vorDemSkript), and at the
// terminal the program stopped while they are (gehalten); a fault, a saved stack that leads nowhere
// (typed once the program has started: nachDemStart), no WebAssembly, or the compilation refused.
// How it ends (ende): the end line, or the German message where the program cannot start at all.
//   faelle(TEXTS): TEXTS are the parts of a 3-4-5 run: the three prompts, the notice.
//   mitBildschirmen(DIALOG345, PROGRAM): { tabelle, texte }: the cases, each with the screen that it
//   expects (erwartet) and its end line (ende), the native PROGRAM's at a pseudo-terminal where the
//   case says none; the parts of the 3-4-5 run on a pipe that DIALOG345 holds. A throw where the
//   native program's screens could not be had, or where it ended a case otherwise than the case says.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const ENDE = 'Das Programm ist beendet.';

export function faelle({ frage1, frage2, frage3, hinweis }) {
    const antworten = (a, b, c) => [
        [frage1, a + '\n'],
        [frage2, b + '\n'],
        [frage3, c + '\n'],
        [hinweis, '\n'],
    ];
    const ueberlang = '1'.repeat(70000);
    return {
        rechtwinklig345: { schritte: antworten('3', '4', '5') },
        gleichseitig: { schritte: antworten('2', '2', '2') },
        gleichschenklig: { schritte: antworten('2', '2', '3') },
        normal: { schritte: antworten('2', '3', '4') },
        nichtKonstruierbar: { schritte: antworten('1', '2', '3') },
        nichtPositiv: { schritte: antworten('0', '4', '5') },
        unbrauchbareAntworten: { schritte: antworten('abc', '3.5', '') },
        // Erased characters are gone from the line; at its start Backspace erases nothing, no prompt.
        ruecktaste: { schritte: antworten('34\b', '\b\b4', '6\b5') },
        // One character each, as Linux's terminal in UTF-8 mode erases it: two bytes, and a character
        // of two UTF-16 units.
        ruecktasteNachUmlautUndEmoji: { schritte: antworten('\u00e4\b3', '\u{1F600}\b4', '5') },
        // Ctrl+D at the start of a line ends the input: the first answer is empty. (These rows type once the
        // program has started; strgDVorDemSkript types before the page's script runs.)
        strgDAmZeilenanfang: { schritte: [[frage1, '\x04'], [frage2, '4\n'], [frage3, '5\n'], [hinweis, '\n']], nachDemStart: true },
        // Inside a line it hands over what is typed, and the line goes on.
        strgDInDerZeile: { schritte: [[frage1, '3\x04'], ['3', '\n'], [frage2, '4\n'], [frage3, '5\n'], [hinweis, '\n']], nachDemStart: true },
        strgC: { schritte: [[frage1, '3\n'], [frage2, '4\x03']], unterbrochen: true, ende: 'Das Programm ist mit Strg+C abgebrochen.' },
        eingefuegterBlock: { schritte: [[frage1, '', '3\n4\n5\n\n']] },
        // From Windows' clipboard: each CR LF is one Return.
        eingefuegtMitCrLf: { schritte: [[frage1, '', '3\r\n4\r\n5\r\n\r\n']], weg: 'zwischenablage' },
        // An on-screen keyboard that gives no keys for Backspace and Return.
        bildschirmtastatur: { schritte: antworten('34\b', '\b4', '5'), weg: 'bildschirmtastatur' },
        eingabemethode: { schritte: antworten('3\u00e4\b', '4', '5'), weg: 'eingabemethode' },
        // Typed before the program is ready, as before it reads at a terminal: echoed at once, answered
        // in order.
        vorDemStart: { schritte: [[frage1, '3\n4\n'], [frage3, '5\n'], [hinweis, '\n']], vorher: 'vorDemStart', gehalten: true },
        // Typed once the first frame is drawn, before the page's script runs (from its data block, its file
        // or the worker's cache): the page's first script keeps each key of the console's, in order, and
        // holds back the browser's own meaning of it; the console takes them when it starts.
        vorDemSkript: { schritte: [[frage1, '3\n4\b4\n'], [frage3, '5\n'], [hinweis, '\n']], vorher: 'vorDemSkript', gehalten: true },
        strgDVorDemSkript: { schritte: [[frage1, '\x04'], [frage2, '4\n'], [frage3, '5\n'], [hinweis, '\n']], vorher: 'vorDemSkript', gehalten: true },
        strgCVorDemSkript: {
            schritte: [[frage1, '3\x03']], vorher: 'vorDemSkript', gehalten: true, unterbrochen: true,
            ende: 'Das Programm ist mit Strg+C abgebrochen.',
        },
        // Longer than the program's room for a line: a terminal would cut it at its own limit (4,095
        // bytes on Linux), the page hands it over whole, and the program's rules decide. The first
        // 65,536 bytes are no answer, the rest is one too large.
        ueberlangeZeileEingefuegt: {
            schritte: [[frage1, '', ueberlang + '\n'], [frage3, '5\n'], [hinweis, '\n']],
            erwartet: frage1 + ueberlang + '\n' + frage2 + frage3 + '5\nAlle Seitenlaengen muessen positiv sein!\n' +
                hinweis + '\n',
        },
        // A trap after the first answer, when the program's stack is saved at its second read: the screen
        // stays, and the end says that the program stopped with a fault.
        // (Both typed once the program waits at its first read, so that it saves its stack there.)
        falleImModul: {
            schritte: [[frage1, '3\n']], vorher: 'falle', nachDemStart: true, erwartet: frage1 + '3\n' + frage2,
            ende: /^Das Programm ist mit einem Fehler abgebrochen \(RuntimeError: .+\)\.$/,
        },
        stapelVerdorben: {
            schritte: [[frage1, '3\n']], vorher: 'stapelVerdorben', nachDemStart: true, erwartet: frage1 + '3\n',
            ende: 'Das Programm ist mit einem Fehler abgebrochen (Error: the saved stack did not lead back to the read).',
        },
        // Started with an argument that it does not take, as from a command line: its refusal on the
        // screen instead of the first prompt that the page holds, and its status named.
        statusNichtNull: {
            schritte: [], argumente: ['--gibtsnicht'], vorher: 'argumente', status: 2,
            ende: 'Das Programm ist mit dem Status 2 beendet.',
        },
        ohneWebAssembly: { schritte: [], vorher: 'ohneWasm', erwartet: '', ende: /^Dieser Browser führt kein WebAssembly aus/ },
        kompilierenVerweigert: {
            schritte: [], vorher: 'verweigert', erwartet: '', ende: /^Dieser Browser kann das Programm nicht starten \(CompileError/,
        },
    };
}

export function mitBildschirmen(dialog345, programm) {
    // The parts of a 3-4-5 run on a pipe: the prompts, and the notice after the verdict.
    const dialog = readFileSync(dialog345, 'utf8');
    const [fragen, hinweis] = dialog.split('ist rechtwinklig\n');
    const [frage1, frage2, frage3] = fragen.split('Seite: ').slice(0, 3).map((f) => f + 'Seite: ');
    const texte = { frage1, frage2, frage3, hinweis };
    const tabelle = faelle(texte);
    // Typed before the start: at the terminal the program is stopped while the first step's keys are typed.
    const amTerminal = Object.fromEntries(Object.entries(tabelle).filter(([, f]) => f.erwartet === undefined)
        .map(([name, f]) => [name, {
            argumente: f.argumente ?? [],
            schritte: f.schritte.map(([warte, tasten, block], i) => [warte, tasten, block ?? '', Boolean(f.gehalten) && i === 0]),
        }]));
    const referenz = spawnSync('python3', [path.join(path.dirname(fileURLToPath(import.meta.url)), 'referenz.py'), ...programm],
        { input: JSON.stringify(amTerminal), maxBuffer: 1 << 26 });
    if (referenz.status !== 0) {
        throw new Error(`the native program's screens could not be had: ${referenz.stderr}`);
    }
    const screens = JSON.parse(referenz.stdout);
    for (const [name, fall] of Object.entries(tabelle)) {
        fall.erwartet ??= screens[name][0];
        fall.ende ??= ENDE;
        const status = screens[name]?.[1];
        if (status !== undefined && status !== (fall.unterbrochen ? -2 : fall.status ?? 0)) {
            throw new Error(`the native program ended ${name} with status ${status}`);
        }
    }
    return { tabelle, texte };
}
