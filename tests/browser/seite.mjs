// The page in a real browser, typed into key by key as a learner would: every case of faelle.mjs, its
// screen compared byte for byte with what the native program's terminal shows for the same keys. Then
// a second run after "Neu starten", the page on a phone's or a tablet's screen, and the requests made:
// the page's own load and nothing else.
//   node seite.mjs BROWSER WAY DEVICE PAGE DIALOG345 PROGRAM... [--falsche-erwartung]
//     BROWSER chromium (over CDP), firefox (Firefox ESR over WebDriver BiDi), webkit (WebKitGTK's
//             MiniBrowser over WebDriver; run it under xvfb-run)
//     WAY     datei (opened from file://) or http (served from the loopback)
//     DEVICE  rechner, telefon (390 x 844) or tablet (820 x 1180), the last two with touch where the
//             browser's driver has it
//     PROGRAM the native program, for the terminal's screens
// --falsche-erwartung expects "ist gleichseitig" of the 3-4-5 run, so that the run must fail.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import process from 'node:process';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { oeffnen as browserOeffnen } from './browser.mjs';
import { faelle } from './faelle.mjs';

const hier = path.dirname(fileURLToPath(import.meta.url));
const argumente = process.argv.slice(2).filter((a) => !a.startsWith('--'));
const falsch = process.argv.includes('--falsche-erwartung');
const [browserName, weg, geraet, seite, dialog345, ...programm] = argumente;
const FRIST = 20000;

// The parts of a 3-4-5 run on a pipe: the prompts, and the notice after the verdict.
const dialog = readFileSync(dialog345, 'utf8');
const [fragen, hinweis] = dialog.split('ist rechtwinklig\n');
const [frage1, frage2, frage3] = fragen.split('Seite: ').slice(0, 3).map((f) => f + 'Seite: ');
const tabelle = faelle({ frage1, frage2, frage3, hinweis });

// The native program's screens, for the cases that do not say what they expect.
const amTerminal = Object.fromEntries(Object.entries(tabelle).filter(([, f]) => !f.erwartet)
    .map(([name, f]) => [name, f.schritte.map(([warte, tasten, block]) => [warte, tasten, block ?? ''])]));
const referenz = spawnSync('python3', [path.join(hier, 'referenz.py'), ...programm],
    { input: JSON.stringify(amTerminal), maxBuffer: 1 << 26 });
if (referenz.status !== 0) {
    console.log(`the native program's screens could not be had: ${referenz.stderr}`);
    process.exit(1);
}
const screens = JSON.parse(referenz.stdout);
for (const [name, fall] of Object.entries(tabelle)) {
    fall.erwartet ??= screens[name][0];
    const status = screens[name]?.[1];
    if (status !== undefined && status !== (fall.unterbrochen ? -2 : 0)) {
        console.log(`the native program ended ${name} with status ${status}`);
        process.exit(1);
    }
}
if (falsch) {
    tabelle.rechtwinklig345.erwartet = tabelle.rechtwinklig345.erwartet.replace('ist rechtwinklig', 'ist gleichseitig');
}

// Served from the loopback, every request noted: the page's own, and nothing else, is allowed.
const anfragen = [];
let adresse = pathToFileURL(path.resolve(seite)).href;
let server = null;
if (weg === 'http') {
    const inhalt = readFileSync(seite);
    server = createServer((anfrage, antwort) => {
        anfragen.push(anfrage.method + ' ' + anfrage.url);
        if (anfrage.url === '/seitenpruefung.html') {
            antwort.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(inhalt);
        } else {
            antwort.writeHead(404).end();
        }
    });
    await new Promise((bereit) => server.listen(0, '127.0.0.1', bereit));
    adresse = `http://127.0.0.1:${server.address().port}/seitenpruefung.html`;
} else if (weg !== 'datei') {
    console.log(`no such way: ${weg}`);
    process.exit(2);
}
const geraete = { rechner: null, telefon: { width: 390, height: 844 }, tablet: { width: 820, height: 1180 } };
const bildschirmGroesse = geraete[geraet];
if (bildschirmGroesse === undefined) {
    console.log(`no such device: ${geraet}`);
    process.exit(2);
}

const browser = await browserOeffnen(browserName, bildschirmGroesse);
if (!browser) {
    console.log(`no such browser: ${browserName}`);
    process.exit(2);
}

const zustand = () => browser.ausfuehren(() => ({
    bildschirm: document.getElementById('bildschirm').textContent,
    beendet: !document.getElementById('ende').hidden,
}));
async function warten(bedingung, was) {
    const bis = Date.now() + FRIST;
    for (;;) {
        const z = await zustand();
        if (bedingung(z)) {
            return z;
        }
        if (Date.now() > bis) {
            throw new Error(`the page never ${was}; its screen: ${JSON.stringify(z.bildschirm.slice(-300))}`);
        }
        await new Promise((weiter) => setTimeout(weiter, 10));
    }
}
const einfuegen = (block) => browser.ausfuehren((text) => {
    const feld = document.getElementById('tasten');
    feld.value = text;
    feld.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste', data: text, bubbles: true }));
}, block);

async function durchlaufen(fall) {
    for (const [warte, tasten, block] of fall.schritte) {
        await warten((z) => z.bildschirm.endsWith(warte), `showed ${JSON.stringify(warte.slice(-60))}`);
        for (const zeichen of tasten) {
            await browser.tippen(zeichen);
        }
        if (block) {
            await einfuegen(block);
        }
    }
    return warten((z) => z.beendet, 'ended');
}

let bestanden = 0;
let fehlgeschlagen = 0;
function urteil(name, gut, warum) {
    if (gut) {
        bestanden++;
        console.log(`ok      ${name}`);
    } else {
        fehlgeschlagen++;
        console.log(`FAILED ${name}: ${warum}`);
    }
}
const unterschied = (soll, ist) => {
    let i = 0;
    while (i < soll.length && soll[i] === ist[i]) {
        i++;
    }
    return `differs at byte ${i}: expected ${JSON.stringify(soll.slice(i, i + 80))}, shown ${JSON.stringify(ist.slice(i, i + 80))}`;
};

const name = `${browserName}, ${weg}, ${geraet}`;
let ladungen = 0;
async function oeffnen() {
    ladungen++;
    await browser.laden(adresse);
    await warten((z) => z.bildschirm === frage1, 'showed its first prompt');
}
try {
    const ausgewaehlt = geraet === 'rechner' ? Object.entries(tabelle) : [['rechtwinklig345', tabelle.rechtwinklig345]];
    for (const [fallName, fall] of ausgewaehlt) {
        try {
            await oeffnen();
            const z = await durchlaufen(fall);
            urteil(fallName, z.beendet && z.bildschirm === fall.erwartet,
                z.beendet ? unterschied(fall.erwartet, z.bildschirm) : 'the program did not end');
        } catch (e) {
            urteil(fallName, false, e.message);
        }
    }
    // Started again in the same page: a new run, from an empty screen.
    try {
        await browser.antippen('#nochmal');
        await warten((z) => z.bildschirm === frage1 && !z.beendet, 'started again');
        const z = await durchlaufen(tabelle.gleichseitig);
        urteil('neuGestartet', z.beendet && z.bildschirm === tabelle.gleichseitig.erwartet,
            unterschied(tabelle.gleichseitig.erwartet, z.bildschirm));
    } catch (e) {
        urteil('neuGestartet', false, e.message);
    }
    // With text selected, Ctrl+C copies it and the program goes on, as in a terminal window.
    try {
        await oeffnen();
        await browser.tippen('3');
        await browser.tippen('\n');
        await warten((z) => z.bildschirm.endsWith(frage2), 'asked for the second side');
        await browser.ausfuehren(() => window.getSelection().selectAllChildren(document.getElementById('bildschirm')));
        await browser.tippen('\x03');
        const z = await zustand();
        await browser.ausfuehren(() => window.getSelection().removeAllRanges());
        const weiter = await durchlaufen({ schritte: [[frage2, '4\n'], [frage3, '5\n'], [hinweis, '\n']] });
        urteil('strgCMitAuswahlKopiert', !z.beendet && weiter.bildschirm === tabelle.rechtwinklig345.erwartet,
            z.beendet ? 'Ctrl+C ended the program' : unterschied(tabelle.rechtwinklig345.erwartet, weiter.bildschirm));
    } catch (e) {
        urteil('strgCMitAuswahlKopiert', false, e.message);
    }
    // A screen reader reads out what is added to the console's log, not each typed key a second time.
    const vorlesen = await browser.ausfuehren(() => {
        const b = document.getElementById('bildschirm');
        return [b.getAttribute('role'), b.getAttribute('aria-live'), document.getElementById('zeile').getAttribute('aria-hidden')].join(' ');
    });
    urteil('bildschirmleserHoertDasProtokoll', vorlesen === 'log polite true', vorlesen);
    // The keyboard goes to the console when the page opens and when it is tapped; nothing scrolls
    // sideways; the field takes no capitals, corrections or zoom.
    await oeffnen();
    const tastatur = () => browser.ausfuehren(() => document.activeElement?.id ?? '');
    urteil('tastaturBeimOeffnen', (await tastatur()) === 'tasten', `the focus is on "${await tastatur()}"`);
    await browser.ausfuehren(() => document.activeElement.blur());
    await browser.antippen('#bildschirm');
    urteil('tastaturBeimAntippen', (await tastatur()) === 'tasten', `the focus is on "${await tastatur()}"`);
    const mass = await browser.ausfuehren(() => {
        const feld = document.getElementById('tasten');
        return {
            breit: document.documentElement.scrollWidth, fenster: document.documentElement.clientWidth,
            schrift: parseFloat(getComputedStyle(feld).fontSize),
            felder: [feld.getAttribute('autocapitalize'), feld.getAttribute('autocorrect'), feld.getAttribute('spellcheck')].join(' '),
        };
    });
    urteil('keinSeitwaertsScrollen', mass.breit <= mass.fenster, `${mass.breit} px wide in a window of ${mass.fenster}`);
    urteil('keineGrossbuchstabenKorrekturOderZoom', mass.felder === 'off off false' && mass.schrift >= 16,
        `${mass.felder}, ${mass.schrift} px`);
    // The page's own load each time, and not one request more: as the server saw them, or, from a file,
    // as the browser's driver reports them (Firefox's reports no load of a file, WebKit's none at all).
    const eigene = weg === 'http' ? anfragen : browser.geladen;
    if (eigene) {
        const fremde = eigene.filter((a) => a !== 'GET /seitenpruefung.html' && a !== adresse);
        const anzahl = weg === 'http' ? eigene.length === ladungen : eigene.length <= ladungen;
        urteil('keineAnfrage', fremde.length === 0 && anzahl, `${eigene.length} requests for ${ladungen} loads: ${fremde.join(', ')}`);
    }
} finally {
    await browser.beenden();
    server?.close();
}
console.log(`${name}: ${bestanden} passed, ${fehlgeschlagen} failed`);
process.exit(fehlgeschlagen === 0 ? 0 : 1);
