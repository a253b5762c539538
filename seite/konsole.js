// The console in the page: the screen, the keys, and the program's start and end. It behaves as a
// terminal in line mode (zeilendisziplin.js), the program runs behind it (lauf.js, wasi.js), and what
// cannot run says so in German: a browser without WebAssembly, a module refused, a fault in the program.
// The page needs nothing else: no shared memory, nothing fetched, so it works from a file as from a web
// server.

const PROGRAMM = '@PROGRAMM@'; // the module, compressed with gzip, as base64

const bildschirm = document.getElementById('bildschirm');
const zeileFeld = document.getElementById('zeile');
const tasten = document.getElementById('tasten');
const frueher = document.getElementById('frueher');
const antippen = document.getElementById('antippen');
const meldung = document.getElementById('meldung');
const ende = document.getElementById('ende');
const endeText = document.getElementById('endeText');
const nochmal = document.getElementById('nochmal');
const ansage = document.getElementById('ansage');

// The screen: what the program wrote and what was echoed, then the line being typed.
const schreiben = (text) => {
    if (text) {
        bildschirm.insertBefore(document.createTextNode(text), zeileFeld);
    }
};
// What a screen reader says: each piece that the program writes at once (a question, the verdict with
// the notice), as one element of its own added to a live region beside the screen. A screen reader
// reads a text added to an element as the whole element anew, and an element added as itself alone;
// the echo of what is typed is the screen reader's own. A piece is what the program writes from its
// start, or from the line it was handed, until it waits for the next line or ends.
let angesagt = '';
const ansageAbschliessen = () => {
    if (angesagt) {
        const absatz = document.createElement('p');
        absatz.textContent = angesagt;
        ansage.append(absatz);
        angesagt = '';
    }
};
// The cursor kept in sight once a frame, not at every change: each scroll lays the page out anew.
let rollen = false;
const imBlick = () => {
    if (!rollen) {
        rollen = true;
        requestAnimationFrame(() => {
            rollen = false;
            tasten.scrollIntoView({ block: 'nearest' });
        });
    }
};
const leitung = zeilendisziplin(schreiben);
// The line being typed stands on the screen and, for a screen reader, in the field that takes the keys,
// with the caret at its end: there it can be read back, and what Backspace erases is heard.
const zeigen = () => {
    const zeile = leitung.zeile();
    zeileFeld.textContent = zeile;
    if (tasten.value !== zeile) {
        tasten.value = zeile;
    }
    tasten.setSelectionRange(zeile.length, zeile.length);
    if (nimmtTasten()) {
        imBlick();
    }
};

// What the program writes before its first read stands in the page already, as the build recorded it
// from the program, so that it is on the screen from the first frame. The program's own output is
// checked against it; where the two differ, the program's stands.
const vorab = bildschirm.firstChild.nodeType === Node.TEXT_NODE ? bildschirm.firstChild : null;
let vorabRest = vorab ? vorab.data : '';
const vorabKuerzen = () => {
    vorab?.deleteData(vorab.length - vorabRest.length, vorabRest.length);
    vorabRest = '';
};
let dekodierer = null;
const ausgeben = (bytes) => {
    const text = dekodierer.decode(bytes, { stream: true });
    angesagt += text;
    if (vorabRest && vorabRest.startsWith(text)) {
        vorabRest = vorabRest.slice(text.length);
        return;
    }
    vorabKuerzen();
    schreiben(text);
    zeigen();
};

// The page's state: 'laedt' while the program is made ready (what is typed meanwhile is kept, as a
// terminal keeps it), 'laeuft', 'beendet', or 'unmoeglich' where this browser cannot run it.
let zustand = 'laedt';
let modul = null;
let lauf = null;
const nimmtTasten = () => zustand === 'laedt' || zustand === 'laeuft';

// Safari on an iPad or an iPhone opens the on-screen keyboard only for a tap, not for the page's own
// focus: on a touch screen a hint right under the prompt says to tap, until the keyboard is used.
const beruehrbar = matchMedia('(pointer: coarse)').matches;
let getippt = false;
const hinweis = () => {
    antippen.hidden = getippt || !beruehrbar || !nimmtTasten();
};

async function laden() {
    const gepackt = Uint8Array.fromBase64 ? Uint8Array.fromBase64(PROGRAMM)
        : Uint8Array.from(atob(PROGRAMM), (z) => z.charCodeAt(0));
    const strom = new Blob([gepackt]).stream().pipeThrough(new DecompressionStream('gzip'));
    return WebAssembly.compile(await new Response(strom).arrayBuffer());
}

function starten() {
    zustand = 'laeuft';
    dekodierer = new TextDecoder();
    ansage.replaceChildren();
    tasten.hidden = false;
    hinweis();
    lauf = programmStarten(modul, { eingaben: leitung.eingaben, ausgeben, beendet });
    ansageAbschliessen();
    vorabKuerzen();
    // When the program has taken over the screen: the frame after (for bench/seite.mjs).
    requestAnimationFrame(() => performance.mark('programmBereit'));
}

function beendet({ status, fehler, unterbrochen }) {
    ansageAbschliessen();
    zustand = 'beendet';
    leitung.leeren();
    zeigen();
    tasten.hidden = true;
    hinweis();
    if (fehler) {
        endeText.textContent = `Das Programm ist mit einem Fehler abgebrochen (${fehler}).`;
    } else if (unterbrochen) {
        endeText.textContent = 'Das Programm ist mit Strg+C abgebrochen.';
    } else if (status) {
        endeText.textContent = `Das Programm ist mit dem Status ${status} beendet.`;
    } else {
        endeText.textContent = 'Das Programm ist beendet.';
    }
    // The focus goes to the end's notice, which a screen reader then reads, and not to "Neu starten": a
    // Return too many must not wipe the verdict.
    ende.hidden = false;
    endeText.focus();
}

function unmoeglich(text) {
    zustand = 'unmoeglich';
    bildschirm.replaceChildren(zeileFeld);
    leitung.leeren();
    zeigen();
    tasten.hidden = true;
    hinweis();
    meldung.textContent = text;
    meldung.hidden = false;
}

// What a terminal does with typed text; what was handed over is read once all of it is echoed, as from
// a terminal: a pasted block shows whole before the program answers its first line.
function tippen(text) {
    getippt = true;
    hinweis();
    leitung.tippen(text);
    zeigen();
    lauf?.weiter();
    ansageAbschliessen();
}

function loeschen() {
    leitung.loeschen();
    zeigen();
}

function eingabeEnde() {
    leitung.eingabeEnde();
    zeigen();
    lauf?.weiter();
    ansageAbschliessen();
}

function unterbrechen() {
    leitung.unterbrechen();
    lauf?.abbrechen();
    beendet({ unterbrochen: true });
}

// A key or a paste on another control (a button, the licenses' summary, a link) is that control's.
const STEUERELEMENTE = 'a, button, input, select, summary, textarea, [contenteditable]';
const fremd = (e) => e.target !== tasten && e.target instanceof Element && e.target.closest(STEUERELEMENTE) !== null;

// What a key or an on-screen keyboard does, as tasten.js reads it.
const TUN = { tippen, loeschen, eingabeEnde, unterbrechen };
document.addEventListener('keydown', (e) => {
    const was = nimmtTasten() && !fremd(e) ? tasteDeuten(e, String(window.getSelection()) !== '') : null;
    if (was) {
        e.preventDefault();
        // A key that is the console's is so wherever the focus or a selection is; the field takes it.
        if (document.activeElement !== tasten) {
            tasten.focus();
        }
        TUN[was.tun](was.text);
    }
});
// A paste, wherever it is made, as its text says it: a line break of Windows (CR LF) is one Return.
document.addEventListener('paste', (e) => {
    if (!nimmtTasten() || fremd(e)) {
        return;
    }
    e.preventDefault();
    tippen(e.clipboardData.getData('text/plain'));
});
// Text from an on-screen keyboard or an input method arrives in the text area, behind the line it
// holds; the line is then set back to what the console has. While a composition goes on, its text is
// not yet typed.
const angekommen = () => {
    const text = tasten.value;
    const zeile = leitung.zeile();
    if (nimmtTasten() && text.startsWith(zeile)) {
        tippen(text.slice(zeile.length));
    }
    zeigen();
};
tasten.addEventListener('input', (e) => e.isComposing || angekommen());
tasten.addEventListener('compositionend', angekommen);
// On-screen keyboards may give no key for Backspace and Enter, only what they would do to the text.
tasten.addEventListener('beforeinput', (e) => {
    const was = nimmtTasten() ? eingabeDeuten(e.inputType) : null;
    if (was) {
        e.preventDefault();
        TUN[was.tun](was.text);
    }
});
// A tap or click into the console, below it, or onto the page's foot gives the console the keyboard,
// unless it is on another control or the licenses, or selects text to copy. (Not heard on the whole
// page: a screen reader calls everything under a listener for clicks "clickable", the end's notice too.)
const antippenGibtTasten = (e) => {
    const anderswo = e.target instanceof Element && e.target.closest(`${STEUERELEMENTE}, details`) !== null;
    if (nimmtTasten() && !anderswo && !String(window.getSelection())) {
        tasten.focus();
    }
};
for (const teil of [document.getElementById('konsole'), document.getElementById('rest'), document.querySelector('footer')]) {
    teil.addEventListener('click', antippenGibtTasten);
}
// An on-screen keyboard that opens leaves less of the page in sight: the cursor stays in it.
window.visualViewport?.addEventListener('resize', () => nimmtTasten() && imBlick());
// Started again: the run before stays readable above the new one, as in a terminal.
nochmal.addEventListener('click', () => {
    // Once: a second click while the new run begins is none.
    if (zustand !== 'beendet' || !tasten.hidden) {
        return;
    }
    const alt = document.createElement('pre');
    alt.textContent = `${bildschirm.textContent}[${endeText.textContent}]\n`;
    frueher.append(alt);
    bildschirm.replaceChildren(zeileFeld);
    tasten.hidden = false;
    // The field shown is focused once it is in the page's accessible tree, a frame later, and the run
    // starts; the end's notice and button go only once the screen reader has followed the focus to the
    // field, so that it takes the field as the text field it is and lets the keys through to it. (Where
    // the button, its focus, went first, it would move its own focus to the field unannounced and stay
    // in its browse mode.) Chromium hands the screen reader what changed in batches, up to about 150 ms
    // apart: the end's block goes 400 ms after the focus, in a later one.
    requestAnimationFrame(() => setTimeout(() => {
        tasten.focus();
        if (modul) {
            starten();
        } else {
            zustand = 'laedt';
        }
        setTimeout(() => {
            // (unless the new run has ended already, and the block is its own)
            if (zustand !== 'beendet') {
                ende.hidden = true;
                hinweis();
            }
        }, 400);
    }));
});

// The field has had the focus since the first frame: what was typed into it before this script ran is
// typed now.
tasten.focus();
if (tasten.value) {
    angekommen();
}
hinweis();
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
        modul = fertig;
        if (zustand === 'laedt') {
            starten();
        }
    }, (fehler) => unmoeglich(`Dieser Browser kann das Programm nicht starten (${fehler}). ${NEUERER_BROWSER}`))));
}
