// The console in the page: the screen, the keys, and each run's start and end. It behaves as a
// terminal in line mode (zeilendisziplin.js), one run of the program at a time behind it (durchgang.js,
// lauf.js, wasi.js), and what cannot run says so in German: a browser without WebAssembly, a module refused, a fault in the program.
// The page needs nothing else: no shared memory, nothing fetched, so it works from a file as from a web
// server.
import { durchgangBeginnen } from './durchgang.js';
import {
    ansage, antippen, bildschirm, ende, endeText, frueher, fuss, jetztTitel, konsole, meldung, nochmal, rest, tasten,
    zeileFeld,
} from './elemente.js';
import { eingabeDerKonsole, fremd, STEUERELEMENTE, tasteDerKonsole } from './tastenziel.js';

const PROGRAMM = '@PROGRAMM@'; // the module, compressed with gzip, as base64

// What the program writes before its first read stands in the page already, as the build recorded it
// from the program, so that it is on the screen from the first frame, and again from the restart on.
const VORLAUF = bildschirm.firstChild.nodeType === Node.TEXT_NODE ? bildschirm.firstChild.data : '';
// What a screen reader says: each piece that the program writes at once (a question, the verdict with
// the notice), as one element of its own added to a live region right behind the screen and its field.
// A screen reader reads an element added as itself alone; the echo of what is typed is its own. The
// piece stands once in what a screen reader reads, at any moment: while it is in the live region, its
// text on the screen is hidden from a screen reader, and it stays there until the next piece takes its
// place, however long the screen reader takes to come to it (Orca, busy with a page that loads, reads
// the region seconds later; Chromium hands it what changed in batches up to about 150 ms apart, and it
// takes the text of what was added when it hears of it). The region's element itself never moves.
//   ungesagt   the program's text on the screen since the last piece, the next piece's
//   gesagt     the piece's text on the screen while the piece is in the live region
const stuecke = { ungesagt: [], gesagt: [] };
const freigeben = () => {
    stuecke.gesagt.forEach((teil) => teil.removeAttribute('aria-hidden'));
    stuecke.gesagt = [];
    ansage.replaceChildren();
};
// An empty answer shows as nothing on the screen; a screen reader says so before what follows, for a
// digit that the screen reader kept for itself (Orca takes a key that comes with no pause after the
// Return on "Neu starten" as one of its own) would otherwise leave the listener nothing to tell that the
// answer went empty.
const LEER = 'Leere Antwort.';
const ansagen = (text, leer) => {
    freigeben();
    stuecke.gesagt = stuecke.ungesagt;
    stuecke.ungesagt = [];
    stuecke.gesagt.forEach((teil) => teil.setAttribute('aria-hidden', 'true'));
    // (its line breaks as elements: Orca reads a line that ends in a line feed character, up from the
    // line after it, twice in Chromium)
    const absatz = document.createElement('p');
    (leer ? `${LEER}\n${text}` : text)
        .split('\n')
        .forEach((zeile, i) => absatz.append(...(i ? [document.createElement('br')] : []), zeile));
    ansage.append(absatz);
};
// The program's text, in an element of its own on the screen, which a piece hides while it is said.
const bildschirmTeil = (text) => {
    const teil = bildschirm.insertBefore(Object.assign(document.createElement('span'), { textContent: text }), zeileFeld);
    stuecke.ungesagt.push(teil);
    return teil.firstChild;
};
let vorab = null;
if (VORLAUF) {
    bildschirm.firstChild.remove();
    vorab = bildschirmTeil(VORLAUF);
}
// A screen of its own for a new run, or none where nothing can run.
const leeren = () => {
    freigeben();
    stuecke.ungesagt = [];
    bildschirm.replaceChildren(zeileFeld);
};
// The screen of the run before, after "Neu starten": it goes above the new run's (see there), which
// begins with the recorded prompt, before the new run writes or starts, at the latest a frame after
// the restart. Each run begins with a heading of its own for a screen reader, the one that goes on last,
// so that a screen reader can go from run to run and past the earlier ones, and from the end back to
// the last run first.
const umziehen = () => {
    const neustart = zustand.neustart;
    if (neustart?.umzug) {
        const titel = Object.assign(document.createElement('h2'), { className: 'vorlesen' });
        titel.textContent = `Lauf ${frueher.childElementCount + 1}`;
        const lauf = document.createElement('section');
        lauf.append(titel, neustart.umzug);
        frueher.append(lauf);
        leeren();
        vorab = VORLAUF ? bildschirmTeil(VORLAUF) : null;
        neustart.umzug = null;
    }
};
// The screen: what the program wrote and what was echoed, then the line being typed.
const schreiben = (text, vomProgramm) => {
    umziehen();
    if (vomProgramm) {
        bildschirmTeil(text);
    } else if (text) {
        bildschirm.insertBefore(document.createTextNode(text), zeileFeld);
    }
    zeigen();
};
// The cursor kept in sight once a frame, not at every change: each scroll lays the page out anew.
let rollen = false;
const imBlick = () => {
    if (!rollen) {
        rollen = true;
        requestAnimationFrame(() => {
            rollen = false;
            if (nimmtTasten()) {
                tasten.scrollIntoView({ block: 'nearest' });
            }
        });
    }
};

// The page's state, from which what it shows is set (ansicht), in one object that lives as long as the
// page:
//   modul       the program's module, once it is ready
//   durchgang   the run that goes on or has ended (durchgang.js), begun anew at each restart
//   unmoeglich  the message where this browser cannot run the program at all ('' where it can)
//   neustart    a restart, from "Neu starten" until the end of the run before, which stays a moment
//               beside the new run's field, has gone (see there), with the screen of the run before
//               until it has moved and the frame and timers that it left pending, which the next
//               restart cancels
//   neuere      where a newer version waits for the next restart: what loads it (see there)
const zustand = { modul: null, durchgang: null, unmoeglich: '', neustart: null, neuere: null };
const nimmtTasten = () => !zustand.unmoeglich && zustand.durchgang?.ende() === null;

// Safari on an iPad or an iPhone opens the on-screen keyboard only for a tap, not for the page's own
// focus: on a touch screen a hint right under the prompt says to tap, until the keyboard is used.
const beruehrbar = matchMedia('(pointer: coarse)').matches;
const ENDEN = {
    fehler: (wie) => `Das Programm ist mit einem Fehler abgebrochen (${wie.fehler}).`,
    unterbrochen: () => 'Das Programm ist mit Strg+C abgebrochen.',
    status: (wie) => (wie.status ? `Das Programm ist mit dem Status ${wie.status} beendet.` : 'Das Programm ist beendet.'),
};
function ansicht() {
    const wie = zustand.unmoeglich ? null : zustand.durchgang?.ende();
    tasten.hidden = !nimmtTasten();
    antippen.hidden = !nimmtTasten() || !beruehrbar || zustand.durchgang.getippt();
    ende.hidden = !wie && !zustand.neustart;
    if (wie) {
        endeText.textContent = ENDEN[Object.keys(ENDEN).find((art) => art in wie)](wie);
    }
    meldung.hidden = !zustand.unmoeglich;
    meldung.textContent = zustand.unmoeglich;
    // The line being typed stands on the screen and, for a screen reader, in the field that takes the
    // keys, with the caret at its end: there it can be read back, and what Backspace erases is heard.
    const zeile = nimmtTasten() ? zustand.durchgang.zeile() : '';
    zeileFeld.textContent = zeile;
    if (tasten.value !== zeile) {
        tasten.value = zeile;
    }
    tasten.setSelectionRange(zeile.length, zeile.length);
}
const zeigen = () => {
    ansicht();
    imBlick();
};

function beginnen() {
    zustand.durchgang = durchgangBeginnen({
        vorab: VORLAUF,
        schreiben,
        vorabStreichen: (anzahl) => vorab.deleteData(vorab.length - anzahl, anzahl),
        ansagen,
        beendet,
    });
    zeigen();
}

async function laden() {
    const gepackt = Uint8Array.fromBase64 ? Uint8Array.fromBase64(PROGRAMM)
        : Uint8Array.from(atob(PROGRAMM), (z) => z.charCodeAt(0));
    const strom = new Blob([gepackt]).stream().pipeThrough(new DecompressionStream('gzip'));
    return WebAssembly.compile(await new Response(strom).arrayBuffer());
}

function starten() {
    umziehen();
    zustand.durchgang.starten(zustand.modul);
    zeigen();
    // When the program has taken over the screen: the frame after (for bench/seite.mjs).
    requestAnimationFrame(() => performance.mark('programmBereit'));
}

// At the end the focus goes to the end's notice, which a screen reader then reads, and not to "Neu
// starten": a Return too many must not wipe the verdict. The notice stands at the window's bottom, as
// much of the dialogue above it as fits (a focus alone would bring it to the middle). (Where the field
// goes with the focus in it, Chromium puts the page's caret on the text after the field, and Orca takes
// that for its focus: were it the end's notice, Orca would not say the notice as it gets the focus. The
// live region with the verdict stands there.)
function beendet() {
    zeigen();
    endeText.focus({ preventScroll: true });
    endeText.scrollIntoView({ block: 'end' });
}

function unmoeglich(text) {
    zustand.unmoeglich = text;
    umziehen();
    leeren();
    zeigen();
}

// What a key or an on-screen keyboard does, as tasten.js reads it, to the run that goes on.
const tun = (was, text) => {
    zustand.durchgang[was](text);
    zeigen();
};
document.addEventListener('keydown', (e) => {
    const was = nimmtTasten() ? tasteDerKonsole(e) : null;
    if (was) {
        e.preventDefault();
        // A key that is the console's is so wherever the focus or a selection is; the field takes it.
        if (document.activeElement !== tasten) {
            tasten.focus();
        }
        tun(was.tun, was.text);
    }
});
// A paste, wherever it is made, as its text says it: a line break of Windows (CR LF) is one Return.
document.addEventListener('paste', (e) => {
    if (!nimmtTasten() || fremd(e)) {
        return;
    }
    e.preventDefault();
    tun('tippen', e.clipboardData.getData('text/plain'));
});
// Text from an on-screen keyboard or an input method arrives in the text area, behind the line it
// holds; the line is then set back to what the console has. While a composition goes on, its text is
// not yet typed.
const angekommen = () => {
    const text = tasten.value;
    const zeile = nimmtTasten() ? zustand.durchgang.zeile() : '';
    if (nimmtTasten() && text.startsWith(zeile)) {
        tun('tippen', text.slice(zeile.length));
    }
    zeigen();
};
tasten.addEventListener('input', (e) => e.isComposing || angekommen());
tasten.addEventListener('compositionend', angekommen);
tasten.addEventListener('beforeinput', (e) => {
    const was = nimmtTasten() ? eingabeDerKonsole(e) : null;
    if (was) {
        e.preventDefault();
        tun(was.tun, was.text);
    }
});
// A tap or click anywhere on the console, below it, or on the page's foot gives the console the
// keyboard, unless it is on another control or in the licenses' text, or selects text to copy. (Not
// heard on the whole page: a screen reader calls everything under a listener for clicks "clickable",
// the end's notice too.)
const antippenGibtTasten = (e) => {
    const anderswo = e.target instanceof Element && e.target.closest(`${STEUERELEMENTE}, #lizenzen > :not(summary)`) !== null;
    if (nimmtTasten() && !anderswo && !String(window.getSelection())) {
        tasten.focus();
    }
};
for (const teil of [konsole, rest, fuss]) {
    teil.addEventListener('click', antippenGibtTasten);
}
// An on-screen keyboard that opens leaves less of the page in sight: the cursor stays in it.
window.visualViewport?.addEventListener('resize', imBlick);
// Started again: the run before stays readable above the new one, as in a terminal. The field has the
// focus within the click or the key, so that Safari opens its on-screen keyboard for the tap, and a
// key typed right after it reaches the new run. The screen of the run before moves, and the new run
// starts, a frame later (its recorded prompt stands from then on): Firefox tells a screen reader of a
// focus only after the changes to the page made with it, and Orca takes a key typed before it has
// heard of the focus in its browse mode (a 3 as "next heading at level 3"). The end's notice and
// button go only once a screen reader has followed the focus to the field, so that it takes the field
// as the text field it is and lets the keys through to it: where the button, its focus, went at once,
// Orca moves its own focus to the field unannounced and stays in its browse mode. Chromium hands a
// screen reader what changed in batches up to about 150 ms apart: the end's block goes 400 ms later,
// in a later one.
const ENDE_BLEIBT = 400;
// A newer version, once the worker keeps it, starts in place of this one (speicherstand.js): at once,
// where no key has been used on the page yet, and otherwise at the next "Neu starten", never under a
// learner's typing. LADEN() loads the page anew for it, and says whether it does.
export function neuereStarten(laden) {
    if (frueher.childElementCount === 0 && !zustand.durchgang.getippt()) {
        laden();
    } else {
        zustand.neuere = laden;
    }
}
nochmal.addEventListener('click', () => {
    if (nimmtTasten() || zustand.unmoeglich || zustand.neuere?.()) {
        return;
    }
    zustand.neustart?.abbrechen();
    const zeiten = { bild: 0, start: 0, ende: 0 };
    zustand.neustart = {
        umzug: Object.assign(document.createElement('pre'), { textContent: `${bildschirm.textContent}[${endeText.textContent}]\n` }),
        abbrechen() {
            cancelAnimationFrame(zeiten.bild);
            clearTimeout(zeiten.start);
            clearTimeout(zeiten.ende);
        },
    };
    beginnen();
    jetztTitel.textContent = `Lauf ${frueher.childElementCount + 2}, der jetzige`;
    jetztTitel.hidden = false;
    tasten.focus();
    zeiten.bild = requestAnimationFrame(() => {
        zeiten.start = setTimeout(() => {
            umziehen();
            if (zustand.modul) {
                starten();
            }
        });
    });
    // (The screen of the run before has moved by then; where no frame came, it moves now.)
    zeiten.ende = setTimeout(() => {
        umziehen();
        zustand.neustart = null;
        ansicht();
    }, ENDE_BLEIBT);
});

// The field has had the focus since the first frame: what was typed into it before this script ran is
// typed now.
const frueherGetippt = tasten.value;
beginnen();
tasten.focus();
if (frueherGetippt) {
    tasten.value = frueherGetippt;
    angekommen();
}
// And the keys that the page's first script kept for it (laden.js).
for (const was of globalThis.tastenVorher?.abgeben() ?? []) {
    tun(was.tun, was.text);
}
// Where WebAssembly is missing (switched off, as in Lockdown Mode) or the module is refused (a Safari
// before 16 refuses it under the page's policy), the page says so.
const NEUERER_BROWSER = 'Bitte die Seite in einem neueren Browser öffnen: Safari ab 16.4, Chrome oder Edge ab 97, ' +
    'Firefox ab 113.';
if (typeof WebAssembly !== 'object') {
    unmoeglich('Dieser Browser führt kein WebAssembly aus, oder es ist abgeschaltet (etwa im Blockierungsmodus ' +
        `von iPhone, iPad und Mac). Das Programm braucht es. ${NEUERER_BROWSER}`);
} else {
    // The module is decoded and compiled once the frame with the first prompt is drawn: it comes first.
    requestAnimationFrame(() => setTimeout(() => laden().then((fertig) => {
        zustand.modul = fertig;
        if (nimmtTasten()) {
            starten();
        }
    }, (fehler) => unmoeglich(`Dieser Browser kann das Programm nicht starten (${fehler}). ${NEUERER_BROWSER}`))));
}
