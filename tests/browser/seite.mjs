// The page in a real browser, typed into key by key as a learner would: every case of faelle.mjs, its
// screen compared byte for byte with what the native program's terminal shows for the same keys. Then
// what a learner meets around the dialogue: a Return too many after the end, a second run after "Neu
// starten" below the first, the keyboard, the licenses' control, the text size, the colours, print,
// a phone's or a tablet's screen, what a screen reader is given and axe-core's verdict; and the
// requests made: the page's own load and nothing else.
//   node seite.mjs BROWSER WAY DEVICE PAGE DIALOG345 PROGRAM... [--bauen BUILD.json] [--falsche-erwartung] [--nur ROW]
//     BROWSER chromium (over CDP), firefox (Firefox ESR over WebDriver BiDi), webkit (WebKitGTK's
//             MiniBrowser over WebDriver; run it under xvfb-run)
//     WAY     datei (opened from file://), http (served from the loopback), or offline: PAGE is then the
//             web folder, served from a path of the loopback once, then from its worker's cache alone,
//             with the server stopped
//     DEVICE  rechner, telefon (390 x 844) or tablet (820 x 1180), the last two with touch where the
//             browser's driver has it
//     PROGRAM the native program, for the terminal's screens
// --falsche-erwartung expects "ist gleichseitig" of the 3-4-5 run, and --nichts-behalten (offline)
// gives the folder a worker that keeps nothing, so that the run must fail. --umleitung (offline): the
// server redirects .../index.html to the folder's address, as hosts with "clean URLs" do;
// --arbeiter-wie-bisher gives it the worker that kept the redirected answer, so that the run must fail.
// --bauen BUILD.json (offline): the command that made the folder, which makes it here with the observer.
// --nur ROW runs that row alone, a case or a row of the table after them, REIHEN (with the checks of
// every run: no error, no request).
//
// The page is opened as it ships with one script more, ahead of its own and allowed by its hash: it
// notes every page error, console error and violation of the page's policy, and each of those fails
// the run; a case's own script (vorher) follows it. Every request to another host goes to a proxy on
// the loopback, which counts it and answers none.
import { createHash } from 'node:crypto';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import os from 'node:os';
import path from 'node:path';
import process from 'node:process';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { oeffnen as browserOeffnen } from './browser.mjs';
import { ENDE, mitBildschirmen } from './faelle.mjs';
import { ausDemOrdner, ORDNER, ordnerServieren } from './ordner.mjs';
import { aktiv, FRIST, laeuft, ordnerDaten, pruefung, standIst, warten as wartenAuf, zweiteVersion } from './pruefung.mjs';

const hier = path.dirname(fileURLToPath(import.meta.url));
const wert = (schalter) => (process.argv.includes(schalter) ? process.argv[process.argv.indexOf(schalter) + 1] : null);
const nur = wert('--nur');
const bauen = wert('--bauen');
const argumente = process.argv.slice(2).filter((a, i, alle) => !a.startsWith('--') && !['--nur', '--bauen'].includes(alle[i - 1]));
const falsch = process.argv.includes('--falsche-erwartung');
const nichtsBehalten = process.argv.includes('--nichts-behalten');
const umleiten = process.argv.includes('--umleitung');
const wieBisher = process.argv.includes('--arbeiter-wie-bisher');
const [browserName, weg, geraet, seite, dialog345, ...programm] = argumente;

const { tabelle, texte: { frage1, frage2, frage3, hinweis } } = mitBildschirmen(dialog345, programm);
if (falsch) {
    tabelle.rechtwinklig345.erwartet = tabelle.rechtwinklig345.erwartet.replace('ist rechtwinklig', 'ist gleichseitig');
}

// The scripts ahead of the page's own: the observer, then a case's own.
const BEOBACHTER = `(() => {
    const fehler = [];
    window.beobachtet = fehler;
    addEventListener('error', (e) => fehler.push('page error: ' + e.message));
    addEventListener('unhandledrejection', (e) => fehler.push('unhandled rejection: ' + e.reason));
    document.addEventListener('securitypolicyviolation', (e) => fehler.push('CSP violation: ' + e.violatedDirective + ' ' + e.blockedURI));
    const echt = console.error.bind(console);
    console.error = (...teile) => { fehler.push('console error: ' + teile.join(' ')); echt(...teile); };
    // Every key, and whether the page took it from the browser (its default prevented).
    window.tasten = [];
    addEventListener('keydown', (e) => window.tasten.push([e.key, e.defaultPrevented]));
    // The page's script held where it waits for the first frame to be drawn, until the test lets it go,
    // where the address's query asks for it: so a page from the worker's cache, which has this variant alone,
    // can be held too.
    if (location.search === '?vorDemSkript') {
        const echt = window.requestAnimationFrame;
        window.requestAnimationFrame = (schritt) => {
            window.requestAnimationFrame = echt;
            window.freigeben = () => echt(schritt);
            return 0;
        };
    }
    // Every piece given to the live region, in order, from the page's start (each line break an element).
    window.angesagt = [];
    new MutationObserver((aenderungen) => aenderungen.forEach((a) => a.target.id === 'ansage' &&
        a.addedNodes.forEach((k) => window.angesagt.push([...k.childNodes].map((t) => (t.nodeName === 'BR' ? '\\n' : t.data)).join('')))))
        .observe(document.documentElement, { childList: true, subtree: true });
})();`;
const VORHER = {
    // The compilation held until the test lets it go.
    vorDemStart: `{
        const kompilieren = WebAssembly.compile;
        WebAssembly.compile = (code) => new Promise((fertig) => {
            window.freigeben = () => fertig(kompilieren.call(WebAssembly, code));
        });
    }`,
    // After the first answer, the room for the saved stack taken away: the next save of the stack, at the
    // second read, runs past its end, and the module traps.
    falle: `{
        const Echt = WebAssembly.Instance;
        WebAssembly.Instance = function (modul, importe) {
            const ex = new Echt(modul, importe).exports;
            return { exports: { ...ex, asyncify_start_rewind(stapel) {
                ex.asyncify_start_rewind(stapel);
                new DataView(ex.memory.buffer).setUint32(stapel + 4, stapel + 8, true);
            } } };
        };
    }`,
    // At the first rewind, the saved stack overwritten: it leads nowhere, and the program cannot go on.
    stapelVerdorben: `{
        const Echt = WebAssembly.Instance;
        WebAssembly.Instance = function (modul, importe) {
            const ex = new Echt(modul, importe).exports;
            return { exports: { ...ex, asyncify_start_rewind(stapel) {
                const ende = new DataView(ex.memory.buffer).getUint32(stapel, true);
                new Uint8Array(ex.memory.buffer, stapel + 8, ende - stapel - 8).fill(0xff);
                ex.asyncify_start_rewind(stapel);
            } } };
        };
    }`,
    // The program started with the arguments of the case that has them (argumente), as from a command line.
    argumente: `{
        const worte = new TextEncoder().encode(['seitenpruefung', ...ARGUMENTE].map((w) => w + '\\0').join(''));
        const Echt = WebAssembly.Instance;
        WebAssembly.Instance = function (modul, importe) {
            let ex = null;
            const zahlen = () => new DataView(ex.memory.buffer);
            const instanz = new Echt(modul, { wasi_snapshot_preview1: { ...importe.wasi_snapshot_preview1,
                args_sizes_get(anzahl, groesse) {
                    zahlen().setUint32(anzahl, 1 + ARGUMENTE.length, true);
                    zahlen().setUint32(groesse, worte.length, true);
                    return 0;
                },
                args_get(zeiger, ablage) {
                    let stelle = ablage;
                    worte.forEach((b, i) => {
                        if (i === 0 || worte[i - 1] === 0) {
                            zahlen().setUint32(zeiger, stelle, true);
                            zeiger += 4;
                        }
                        stelle++;
                    });
                    new Uint8Array(ex.memory.buffer).set(worte, ablage);
                    return 0;
                },
            } });
            ex = instanz.exports;
            return instanz;
        };
    }`,
    // As in Lockdown Mode.
    ohneWasm: 'delete globalThis.WebAssembly;',
    // As a policy without 'wasm-unsafe-eval' refuses it.
    verweigert: "WebAssembly.compile = () => Promise.reject(new WebAssembly.CompileError('refused as by a policy'));",
    // Refused when the test lets it go.
    spaeterVerweigert: `WebAssembly.compile = () => new Promise((_, nein) => {
        window.freigeben = () => nein(new WebAssembly.CompileError('refused as by a policy'));
    });`,
};
const offline = weg === 'offline';
const quelle = readFileSync(offline ? path.join(seite, 'index.html') : seite, 'utf8');
const summe = (text) => `sha256-${createHash('sha256').update(text).digest('base64')}`;
function mitVorher(skript) {
    const hash = `'${summe(skript)}'`;
    const policy = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/;
    if (!policy.test(quelle)) {
        throw new Error(`${seite} has no Content-Security-Policy`);
    }
    return quelle.replace(policy, (meta, inhalt) =>
        `${meta.replace(inhalt, inhalt.replace('script-src ', `script-src ${hash} `))}\n<script>${skript}</script>`);
}
const befehlszeile = Object.values(tabelle).find((f) => f.argumente)?.argumente ?? [];
VORHER.argumente = `const ARGUMENTE = ${JSON.stringify(befehlszeile)};\n${VORHER.argumente}`;
const varianten = new Map([['', mitVorher(BEOBACHTER)],
    ...Object.entries(VORHER).map(([name, skript]) => [name, mitVorher(`${BEOBACHTER}\n${skript}`)])]);

// The loopback server: the page's variants over http, and the proxy for every other host.
const eigene = [];
const fremde = [];
const server = createServer((anfrage, antwort) => {
    const url = new URL(anfrage.url, `http://${anfrage.headers.host}`);
    if (url.host !== `127.0.0.1:${server.address().port}`) {
        fremde.push(`${anfrage.method} ${url.href}`);
        antwort.writeHead(502).end();
        return;
    }
    eigene.push(`${anfrage.method} ${url.pathname}`);
    const variante = varianten.get(path.dirname(url.pathname).slice(1));
    if (path.basename(url.pathname) === 'seitenpruefung.html' && variante !== undefined) {
        antwort.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(variante);
    } else {
        antwort.writeHead(404).end();
    }
});
server.on('connect', (anfrage, verbindung) => {
    fremde.push(`CONNECT ${anfrage.url}`);
    verbindung.end('HTTP/1.1 502 Bad Gateway\r\n\r\n');
});
await new Promise((bereit) => server.listen(0, '127.0.0.1', bereit));

// The web folder at a path of its own, as on a school's server: made by the build's own command, of the
// same version, with the observer ahead of the page's scripts (and its worker keeping that page), and
// where the run asks for it the worker that keeps nothing, or the one as it was, which kept each answer
// as it came, a redirected one too.
const tmp = mkdtempSync(path.join(os.tmpdir(), 'seite-'));
const beobachter = path.join(tmp, 'beobachter.js');
writeFileSync(beobachter, BEOBACHTER);
const ordner = offline ? zweiteVersion(bauen, path.join(tmp, 'web', 'seitenpruefung'), ordnerDaten(seite).version, '--vorher', beobachter,
    ...nichtsBehalten ? ['--arbeiter-behaelt-nichts'] : [], ...wieBisher ? ['--arbeiter-wie-bisher'] : []) : null;
const { adresse: ordnerAdresse, server: ordnerServer } = offline
    ? await ordnerServieren((name) => ausDemOrdner(ordner, name), eigene, { umleiten }) : {};
if (offline) {
    // What a case's own script tries is the page's, however it came: those cases run over http and from a
    // file. (The page held before its script is the observer's, at an address of its own.)
    for (const [name, fall] of Object.entries(tabelle)) {
        if (fall.vorher && fall.vorher !== 'vorDemSkript') {
            delete tabelle[name];
        }
    }
}
const adresse = (variante = '') => {
    if (variante === 'vorDemSkript') {
        return `${adresse()}?vorDemSkript`;
    }
    if (offline) {
        return ordnerAdresse;
    }
    const teil = variante ? `${variante}/seitenpruefung.html` : 'seitenpruefung.html';
    if (weg === 'http') {
        return `http://127.0.0.1:${server.address().port}/${teil}`;
    }
    mkdirSync(path.join(tmp, variante), { recursive: true });
    writeFileSync(path.join(tmp, teil), varianten.get(variante));
    return pathToFileURL(path.join(tmp, teil)).href;
};
if (!['datei', 'http', 'offline'].includes(weg)) {
    console.log(`no such way: ${weg}`);
    process.exit(2);
}
const geraete = { rechner: null, telefon: { width: 390, height: 844 }, tablet: { width: 820, height: 1180 } };
const bildschirmGroesse = geraete[geraet];
if (bildschirmGroesse === undefined) {
    console.log(`no such device: ${geraet}`);
    process.exit(2);
}

const browser = await browserOeffnen(browserName, { bildschirm: bildschirmGroesse, proxy: server.address().port });
if (!browser) {
    console.log(`no such browser: ${browserName}`);
    process.exit(2);
}

const zustand = () => browser.ausfuehren(() => {
    const meldung = document.getElementById('meldung');
    return {
        bildschirm: document.getElementById('bildschirm').textContent,
        frueher: [...document.querySelectorAll('#frueher pre')].map((lauf) => lauf.textContent).join(''),
        beendet: !document.getElementById('ende').hidden || !meldung.hidden,
        fokus: document.activeElement?.id ?? '',
        ende: meldung.hidden ? document.getElementById('endeText').textContent : meldung.textContent,
        fehler: window.beobachtet ?? ['the observer did not run'],
        tasten: window.tasten ?? [],
    };
});
async function warten(bedingung, was) {
    const ablauf = Date.now() + FRIST;
    for (;;) {
        const z = await zustand();
        if (bedingung(z)) {
            return z;
        }
        if (Date.now() > ablauf) {
            throw new Error(`the page never ${was}; its screen: ${JSON.stringify(z.bildschirm.slice(-300))}`);
        }
        await new Promise((weiter) => setTimeout(weiter, 10));
    }
}

// axe-core, put into the page as its own script, and its check of the page's accessibility.
const AXE = readFileSync(path.join(hier, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
const PRUEFEN_MIT_AXE = async () => (await window.axe.run(document)).violations
    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
// The contrast of every text in sight against what lies behind it (WCAG's ratio), and the cursor's
// colour and width beside the colour of the text.
const KONTRASTE = () => {
    const kanaele = (farbe) => {
        const c = document.createElement('canvas').getContext('2d');
        c.fillStyle = farbe;
        c.fillRect(0, 0, 1, 1);
        return Array.from(c.getImageData(0, 0, 1, 1).data);
    };
    const hell = ([r, g, b]) => [r, g, b].map((k) => {
        const x = k / 255;
        return x <= 0.04045 ? x / 12.92 : ((x + 0.055) / 1.055) ** 2.4;
    }).reduce((summe, x, i) => summe + x * [0.2126, 0.7152, 0.0722][i], 0);
    const hinten = (el) => {
        for (let e = el; e; e = e.parentElement) {
            const farbe = kanaele(getComputedStyle(e).backgroundColor);
            if (farbe[3] === 255) {
                return farbe;
            }
        }
        return kanaele('Canvas');
    };
    const texte = [];
    const gang = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let knoten = gang.nextNode(); knoten; knoten = gang.nextNode()) {
        const el = knoten.parentElement;
        if (!knoten.data.trim() || !el.getClientRects().length || el.closest('.vorlesen, #tasten')) {
            continue;
        }
        const [v, h] = [hell(kanaele(getComputedStyle(el).color)), hell(hinten(el))];
        texte.push([el.id || el.tagName, Math.round(100 * (Math.max(v, h) + 0.05) / (Math.min(v, h) + 0.05)) / 100]);
    }
    const t = document.getElementById('tasten');
    return {
        texte,
        cursor: { farbe: kanaele(getComputedStyle(t).backgroundColor).join(), text: kanaele(getComputedStyle(document.body).color).join(),
            breite: t.getBoundingClientRect().width },
    };
};

// How text comes in other than by keys: each as the browser would hand it to the page.
const EREIGNISSE = {
    // A block that arrives in the text area (a paste there, an on-screen keyboard's).
    eingefuegt: (text) => {
        const feld = document.getElementById('tasten');
        feld.value = text;
        feld.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste', data: text, bubbles: true }));
    },
    // A paste event with the text; Firefox gives a script's paste event no data, so there the text goes
    // onto the clipboard, and Ctrl+V pastes it (false).
    zwischenablage: (text) => {
        const daten = new DataTransfer();
        daten.setData('text/plain', text);
        const einfuegen = new ClipboardEvent('paste', { clipboardData: daten, bubbles: true, cancelable: true });
        if (einfuegen.clipboardData?.getData('text/plain') === text) {
            return document.getElementById('tasten').dispatchEvent(einfuegen) || true;
        }
        document.addEventListener('copy', (e) => {
            e.clipboardData.setData('text/plain', text);
            e.preventDefault();
        }, { once: true });
        document.execCommand('copy');
        return false;
    },
    // What an on-screen keyboard does to the text, where the page does not take it first.
    bildschirmtastatur: (zeichen) => {
        const feld = document.getElementById('tasten');
        const art = { '\n': 'insertLineBreak', '\b': 'deleteContentBackward' }[zeichen] ?? 'insertText';
        const daten = art === 'insertText' ? zeichen : null;
        if (feld.dispatchEvent(new InputEvent('beforeinput', { inputType: art, data: daten, bubbles: true, cancelable: true }))) {
            feld.value = art === 'deleteContentBackward' ? feld.value.slice(0, -1) : feld.value + (daten ?? '\n');
            feld.dispatchEvent(new InputEvent('input', { inputType: art, data: daten, bubbles: true }));
        }
    },
    // An input method: the text grows while it is composed, and is typed once the composition ends.
    eingabemethode: (text) => {
        const feld = document.getElementById('tasten');
        feld.dispatchEvent(new CompositionEvent('compositionstart', { data: '', bubbles: true }));
        let bisher = '';
        for (const zeichen of text) {
            bisher += zeichen;
            feld.value = bisher;
            feld.dispatchEvent(new CompositionEvent('compositionupdate', { data: bisher, bubbles: true }));
            feld.dispatchEvent(new InputEvent('input', { inputType: 'insertCompositionText', data: bisher, isComposing: true, bubbles: true }));
        }
        feld.dispatchEvent(new CompositionEvent('compositionend', { data: bisher, bubbles: true }));
    },
};
const ereignis = (art, text) => browser.ausfuehren(EREIGNISSE[art], text);

async function eintippen(fall, tasten) {
    if (fall.weg === 'bildschirmtastatur') {
        for (const zeichen of tasten) {
            await ereignis('bildschirmtastatur', zeichen);
        }
    } else if (fall.weg === 'eingabemethode') {
        // Each run of characters composed; Return and Backspace are keys.
        for (const teil of tasten.match(/[^\n\b]+|[\n\b]/g) ?? []) {
            await (teil === '\n' || teil === '\b' ? browser.tippen(teil) : ereignis('eingabemethode', teil));
        }
    } else {
        for (const zeichen of tasten) {
            await browser.tippen(zeichen);
        }
    }
}

// What the page's variant holds, let go once the page has come to it (or, angekommen, only once it has:
// its script runs then, and takes every key).
const freigeben = (loslassen = true) => browser.ausfuehren((los) => new Promise((weiter) => {
    const warten = () => (window.freigeben ? weiter(los ? window.freigeben() : null) : setTimeout(warten, 5));
    warten();
}), loslassen);

async function durchlaufen(fall) {
    // (an event made by a script reaches the page's listeners, but does nothing of its own that the page
    // could find once its script runs, as a key does: such a row goes on once the program has taken over)
    if (fall.nachDemStart || fall.weg in EREIGNISSE) {
        await laeuft(browser);
    }
    for (const [i, [warte, tasten, block]] of fall.schritte.entries()) {
        await warten((z) => z.bildschirm.endsWith(warte), `showed ${JSON.stringify(warte.slice(-60))}`);
        await eintippen(fall, tasten);
        if (block && fall.weg === 'zwischenablage') {
            if (!await ereignis('zwischenablage', block)) {
                await browser.tippen('\x16');
            }
        } else if (block) {
            await ereignis('eingefuegt', block);
        }
        if (i === 0 && fall.gehalten) {
            await freigeben();
        }
    }
    return warten((z) => z.beendet, 'ended');
}

const { urteil, pruefen, fehlgeschlagen, ende: abschluss } = pruefung({ nur });
const unterschied = (soll, ist) => {
    let i = 0;
    while (i < soll.length && soll[i] === ist[i]) {
        i++;
    }
    return `differs at byte ${i}: expected ${JSON.stringify(soll.slice(i, i + 80))}, shown ${JSON.stringify(ist.slice(i, i + 80))}`;
};
// Whether a run showed what it should: its screen, its end line, and no error on the way.
function gezeigt(fall, z) {
    const endeGut = typeof fall.ende === 'string' ? z.ende === fall.ende : fall.ende.test(z.ende);
    if (!z.beendet) {
        return 'the program did not end';
    }
    if (z.bildschirm !== fall.erwartet) {
        return unterschied(fall.erwartet, z.bildschirm);
    }
    if (!endeGut) {
        return `it ended with ${JSON.stringify(z.ende)}, not ${fall.ende}`;
    }
    // Each key typed before the page's script ran was the console's: the browser did nothing of its own
    // with it (Ctrl+D's bookmark).
    const gelassen = z.tasten.filter(([taste, genommen]) => !genommen && !['Control', 'Shift'].includes(taste)).map(([taste]) => taste);
    if (fall.vorher === 'vorDemSkript' && gelassen.length) {
        return `the browser had its own way with ${JSON.stringify(gelassen)}`;
    }
    return z.fehler.length ? z.fehler.join('; ') : null;
}

const name = `${browserName}, ${weg}, ${geraet}`;
let ladungen = 0;
// A page of its own for each row. Ready for keys as a learner sees it: the first prompt, and the cursor;
// and, but where the row holds the page before then (a variant) or types into it from the start, once
// the program has taken over, for a row that taps or looks at what the script does.
async function oeffnen(variante = '', { ersteFrage = true, gestartet = !variante } = {}) {
    ladungen++;
    await browser.laden(adresse(variante));
    if (ersteFrage) {
        await warten((z) => z.bildschirm === frage1 && z.fokus === 'tasten', 'showed its first prompt and the cursor');
    }
    if (gestartet) {
        await laeuft(browser);
    }
}
const fehlerNach = async (warum) => {
    const z = await zustand();
    return z.fehler.length ? z.fehler.join('; ') : warum;
};

try {
    // Opened once with the network, until the worker keeps every file of the folder; then without it.
    if (offline) {
        await pruefen('behaeltDenOrdner', async () => {
            await oeffnen();
            const anzahl = ordnerDaten(ordner).dateien.length;
            let behalten = [];
            await wartenAuf(async () => {
                behalten = await browser.ausfuehren(async () => {
                    const namen = await caches.keys();
                    return namen.length === 1 ? (await (await caches.open(namen[0])).keys()).map((r) => r.url) : [];
                });
                return behalten.length === anzahl;
            }, 'kept the folder').catch(() => {});
            if (behalten.length !== anzahl) {
                return [false, `the worker keeps ${JSON.stringify(behalten)}`];
            }
            // Kept, and then active: an opening before then still goes to the server. The page says so.
            await aktiv(browser);
            const zeile = await standIst(browser, 'gespeichert');
            return [zeile.text.includes(` ${ordnerDaten(ordner).version} `), `the page says ${JSON.stringify(zeile.text)}`];
        });
        ordnerServer.closeAllConnections();
        await new Promise((fertig) => ordnerServer.close(fertig));
    }
    const ausgewaehlt = geraet === 'rechner' ? Object.entries(tabelle) : [['rechtwinklig345', tabelle.rechtwinklig345]];
    for (const [fallName, fall] of ausgewaehlt) {
        await pruefen(fallName, async () => {
            await oeffnen(fall.vorher, { ersteFrage: fall.schritte.length > 0, gestartet: false });
            const warum = gezeigt(fall, await durchlaufen(fall));
            return [warum === null, warum];
        });
    }
    // What the rows below share: the sub-tables of the rows that differ in a step alone, whether the
    // screen is a touch screen, and whether the engine's window can be as small as a computer's at
    // 400 % zoom (320 x 256 CSS px).
    // With text selected, Ctrl+C copies it and the program goes on, as in a terminal window: a selection
    // on the screen, or the answer selected in the field with Ctrl+A. What the browser copied is what its
    // copy event had selected.
    // (A selection made with the mouse takes the focus from the field, as this one does.)
    const AUSWAHLEN = [
        ['strgCMitAuswahlKopiert', '', () => {
            document.activeElement.blur();
            window.getSelection().selectAllChildren(document.getElementById('bildschirm'));
        }, `${frage1}3\n${frage2}`],
        ['strgCMitAuswahlImFeldKopiert', '4', null, '4'],
    ];
    const tastatur = () => browser.ausfuehren(() => ({
        fokus: document.activeElement?.id ?? '',
        hinweis: !document.getElementById('antippen').hidden,
    }));
    const beruehrbar = await browser.ausfuehren(() => matchMedia('(pointer: coarse)').matches);
    const ausserhalb = async (auswahl) => {
        await browser.ausfuehren(() => document.activeElement.blur());
        await browser.antippen(auswahl);
        return (await tastatur()).fokus;
    };
    // Nothing scrolls sideways; the field takes no capitals, corrections or zoom; the console's text
    // follows the browser's text size; its controls are dark as the page.
    const MASSE = [
        ['keinSeitwaertsScrollen', () => {
            const { scrollWidth: breit, clientWidth: fenster } = document.documentElement;
            return [breit <= fenster, `${breit} px wide in a window of ${fenster}`];
        }],
        ['keineGrossbuchstabenKorrekturOderZoom', () => {
            const feld = document.getElementById('tasten');
            const felder = ['autocapitalize', 'autocorrect', 'spellcheck'].map((a) => feld.getAttribute(a)).join(' ');
            const schrift = parseFloat(getComputedStyle(feld).fontSize);
            return [felder === 'off off false' && schrift >= 16, `${felder}, ${schrift} px`];
        }],
        ['schriftgroesseDesBrowsers', () => {
            document.documentElement.style.fontSize = '24px';
            const groesser = parseFloat(getComputedStyle(document.getElementById('tasten')).fontSize);
            document.documentElement.style.fontSize = '';
            return [groesser === 24, `with a text size of 24 px the console's is ${groesser} px`];
        }],
        ['bedienelementeImSchemaDesGeraets', () => {
            const farben = getComputedStyle(document.documentElement).colorScheme;
            return [farben === 'dark light', `color-scheme: ${farben}`];
        }],
    ];
    const normal = bildschirmGroesse ?? { width: 800, height: 600 };
    await browser.groesse({ width: 320, height: 256 });
    const winzig = await browser.ausfuehren(() => innerWidth <= 320 && innerHeight <= 256);
    await browser.groesse(normal);
    // The rows after the typed cases, by name: each opens a page of its own and gives [GOOD, WHY]; wo,
    // where it stands, says in which browser, way or device a row runs.
    const REIHEN = {
        // After the end a Return too many, or a held one, neither restarts nor wipes the verdict.
        returnNachDemEnde: { schritt: async () => {
            await oeffnen();
            const z = await durchlaufen(tabelle.rechtwinklig345);
            for (let i = 0; i < 3; i++) {
                await browser.tippen('\n');
            }
            const danach = await zustand();
            return [danach.beendet && danach.bildschirm === z.bildschirm && danach.frueher === '',
                `after three Returns: ended ${danach.beendet}, screen ${JSON.stringify(danach.bildschirm.slice(-80))}`];
        } },
        // Started again in the same page: a new run from an empty screen, the run before above it.
        neuGestartet: { schritt: async () => {
            await oeffnen();
            await durchlaufen(tabelle.rechtwinklig345);
            await browser.antippen('#nochmal');
            await warten((z) => z.bildschirm === frage1 && !z.beendet, 'started again');
            const z = await durchlaufen(tabelle.gleichseitig);
            const davor = `${tabelle.rechtwinklig345.erwartet}[${ENDE}]\n`;
            if (z.frueher !== davor) {
                return [false, `the run before: ${unterschied(davor, z.frueher)}`];
            }
            const warum = gezeigt(tabelle.gleichseitig, z);
            return [warum === null, warum];
        } },
        // Each run begins with a heading for a screen reader, the one that goes on last and named so.
        laeufeMitUeberschrift: { schritt: async () => {
            await oeffnen();
            await durchlaufen(tabelle.rechtwinklig345);
            await browser.antippen('#nochmal');
            await durchlaufen(tabelle.gleichseitig);
            await browser.antippen('#nochmal');
            await warten((z) => z.bildschirm === frage1 && !z.beendet, 'started again');
            const titel = await browser.ausfuehren(() => [...document.querySelectorAll('h1, h2:not([hidden])')]
                .filter((h) => !h.closest('footer')).map((h) => `${h.tagName} ${h.textContent}`));
            const soll = ['H1 Seitenprüfung', 'H2 Lauf 1', 'H2 Lauf 2', 'H2 Lauf 3, der jetzige'];
            return [JSON.stringify(titel) === JSON.stringify(soll), `the headings: ${JSON.stringify(titel)}`];
        } },
        // "Neu starten" tapped, or Return on it, and an answer typed at once: the field has the focus within
        // the click, so that Safari opens its keyboard for the tap; on a touch screen the hint to tap shows
        // again; and every key reaches the new run.
        // (Firefox's driver gives a button no click for Return: there the tap alone.)
        ...Object.fromEntries([['neustartAngetipptSofortGetippt', 'antippen'], ['neustartMitReturnSofortGetippt', 'return']]
            .map(([zeile, wie]) => [zeile, { wo: wie !== 'return' || browserName !== 'firefox', schritt: async () => {
                await oeffnen();
                await durchlaufen(tabelle.rechtwinklig345);
                await browser.ausfuehren(() => {
                    window.imKlick = null;
                    // (on the window, after the page's own listener on the button)
                    addEventListener('click', () => {
                        window.imKlick = [document.activeElement?.id ?? '', !document.getElementById('antippen').hidden];
                    }, { once: true });
                });
                if (wie === 'return') {
                    await browser.ausfuehren(() => document.getElementById('nochmal').focus());
                    await browser.tippen('\n');
                } else {
                    await browser.antippen('#nochmal');
                }
                await browser.tippen('3');
                await browser.tippen('\n');
                const z = await warten((x) => x.bildschirm.endsWith(frage2), 'asked for the second side');
                const [imKlick, beruehrbar] = await browser.ausfuehren(() => [window.imKlick, matchMedia('(pointer: coarse)').matches]);
                const gut = z.bildschirm === `${frage1}3\n${frage2}` && imKlick?.[0] === 'tasten' && imKlick?.[1] === beruehrbar;
                return [gut, `within the click the focus on ${JSON.stringify(imKlick?.[0])}, the hint shown ${imKlick?.[1]} (a touch screen: ` +
                    `${beruehrbar}); the new run shows ${JSON.stringify(z.bildschirm)}`];
            } }])),
        // Ctrl+C before the program has taken over, then "Neu starten": a whole new run, its first prompt
        // too. And where the module is then refused, the message stands, and no "Neu starten" that does
        // nothing beside it.
        strgCVorDemStartDannNeu: { wo: !offline, schritt: async () => {
            await oeffnen('vorDemStart');
            await freigeben(false);
            await browser.tippen('\x03');
            await warten((z) => z.beendet, 'ended');
            await browser.antippen('#nochmal');
            await freigeben();
            const warum = gezeigt(tabelle.rechtwinklig345, await durchlaufen(tabelle.rechtwinklig345));
            return [warum === null, warum];
        } },
        strgCVorDemStartDannVerweigert: { wo: !offline, schritt: async () => {
            await oeffnen('spaeterVerweigert');
            await freigeben(false);
            await browser.tippen('\x03');
            await warten((z) => z.beendet, 'ended');
            await freigeben();
            const z = await warten((x) => x.ende.startsWith('Dieser Browser kann das Programm nicht starten'), 'said it cannot start');
            const knopf = await browser.ausfuehren(() => document.getElementById('nochmal').checkVisibility());
            return [!knopf, `beside ${JSON.stringify(z.ende)} "Neu starten" is shown: ${knopf}`];
        } },
        ...Object.fromEntries(AUSWAHLEN.map(([zeile, getippt, auswaehlen, soll]) => [zeile, { schritt: async () => {
                await oeffnen();
                await browser.tippen('3');
                await browser.tippen('\n');
                await warten((z) => z.bildschirm.endsWith(frage2), 'asked for the second side');
                for (const zeichen of getippt) {
                    await browser.tippen(zeichen);
                }
                await browser.ausfuehren(() => {
                    window.kopiert = null;
                    document.addEventListener('copy', (e) => {
                        const feld = document.getElementById('tasten');
                        window.kopiert = e.target === feld ? feld.value.slice(feld.selectionStart, feld.selectionEnd)
                            : String(window.getSelection());
                    }, { once: true });
                });
                if (auswaehlen) {
                    await browser.ausfuehren(auswaehlen);
                } else {
                    await browser.tippen('\x01');
                }
                await browser.tippen('\x03');
                const z = await zustand();
                const kopiert = await browser.ausfuehren(() => {
                    window.getSelection().removeAllRanges();
                    return window.kopiert;
                });
                const weiter = await durchlaufen({ schritte: [[frage2 + getippt, getippt ? '\n' : '4\n'], [frage3, '5\n'], [hinweis, '\n']] });
                const warum = z.beendet ? 'Ctrl+C ended the program' : unterschied(tabelle.rechtwinklig345.erwartet, weiter.bildschirm);
                return [!z.beendet && kopiert === soll && weiter.bildschirm === tabelle.rechtwinklig345.erwartet,
                    `copied ${JSON.stringify(kopiert)}; ${warum}`];
            } }])),
        // What a screen reader hears: each piece that the program writes at once, in order, as one element
        // of a live region of its own; the screen is no live region. The answer being typed stands in the
        // field that takes the keys, the caret at its end. At the end the focus is on the end's notice, in
        // sight at 400 % text size; after "Neu starten" on the field again.
        bildschirmleserHoertJedesStueckEinmal: { schritt: async () => {
            // (an answer typed ahead of the program would be read with the first question, as one piece)
            await oeffnen();
            await durchlaufen(tabelle.rechtwinklig345);
            const [stuecke, live] = await browser.ausfuehren(() => [window.angesagt,
                ['role', 'aria-live'].map((a) => document.getElementById('bildschirm').getAttribute(a) ?? '').join('')]);
            const soll = [frage1, frage2, frage3, `ist rechtwinklig\n${hinweis}`];
            return [JSON.stringify(stuecke) === JSON.stringify(soll) && live === '',
                `the live region holds ${JSON.stringify(stuecke)}; the screen's role and aria-live: ${JSON.stringify(live)}`];
        } },
        // An empty answer shows as nothing on the screen; a screen reader hears that it went empty before
        // what follows. An answer that the program refuses is heard as it was typed.
        leereAntwortWirdGesagt: { schritt: async () => {
            await oeffnen();
            const fall = tabelle.unbrauchbareAntworten;
            const warum = gezeigt(fall, await durchlaufen(fall));
            const stuecke = await browser.ausfuehren(() => window.angesagt);
            const soll = [frage1, frage2, frage3, `Leere Antwort.\nAlle Seitenlaengen muessen positiv sein!\n${hinweis}`];
            return [!warum && JSON.stringify(stuecke) === JSON.stringify(soll), `${warum}; the live region holds ${JSON.stringify(stuecke)}`];
        } },
        antwortImFeld: { schritt: async () => {
            await oeffnen();
            for (const zeichen of '34\b') {
                await browser.tippen(zeichen);
            }
            const feld = await browser.ausfuehren(() => {
                const t = document.getElementById('tasten');
                return [t.value, t.selectionStart, t.selectionEnd, document.activeElement === t];
            });
            // Chromium's accessible tree, as a screen reader reads it: the field with its value, focused.
            let baum = 'focused 3';
            if (browser.cdp) {
                const { nodes: knoten } = await (await browser.cdp()).send('Accessibility.getFullAXTree');
                const eingabe = knoten.find((k) => k.name?.value === 'Eingabe: Antwort tippen, dann Return');
                baum = `${eingabe?.properties?.find((p) => p.name === 'focused')?.value?.value ? 'focused' : 'not focused'} ${eingabe?.value?.value}`;
            }
            return [JSON.stringify(feld) === JSON.stringify(['3', 1, 1, true]) && baum === 'focused 3',
                `value, caret and focus: ${JSON.stringify(feld)}; in the accessible tree: ${baum}`];
        } },
        // The answer stands on one line of the field, so that a screen reader's current line is all of it.
        antwortAufEinerZeile: { schritt: async () => {
            await oeffnen();
            const hoehe = () => browser.ausfuehren(() => document.getElementById('tasten').scrollHeight);
            await browser.tippen('1');
            const eine = await hoehe();
            for (const zeichen of '2345') {
                await browser.tippen(zeichen);
            }
            const fuenf = await hoehe();
            return [fuenf === eine, `the field's text is ${eine} px high with one digit, ${fuenf} px with five`];
        } },
        // The live region is the screen's last piece: right after the end, the dialogue stands once in what
        // a screen reader reads (in Chromium's accessible tree as a screen reader gets it), the verdict in
        // the live region.
        nachDemEndeEinmalZuLesen: { schritt: async () => {
            await oeffnen();
            await durchlaufen(tabelle.rechtwinklig345);
            const [uebrig, angesagt] = await browser.ausfuehren(() => [document.getElementById('ansage').innerText, window.angesagt.length]);
            const urteilText = `ist rechtwinklig\n${hinweis}`;
            let mal = { urteil: 1, frage: 1 };
            if (browser.cdp) {
                const { nodes: knoten } = await (await browser.cdp()).send('Accessibility.getFullAXTree');
                const zaehlen = (text) => knoten.filter((k) => !k.ignored && k.role?.value === 'StaticText' && k.name?.value.includes(text)).length;
                mal = { urteil: zaehlen('ist rechtwinklig'), frage: zaehlen('Laenge der dritten Seite') };
            }
            return [uebrig === urteilText && angesagt === 4 && mal.urteil === 1 && mal.frage === 1,
                `${angesagt} pieces said, ${JSON.stringify(uebrig)} in the live region; ` +
                `in the tree "ist rechtwinklig" ${mal.urteil} times, "Laenge der dritten Seite" ${mal.frage} times`];
        } },
        fokusAufDemEndeImBlick: { schritt: async () => {
            await oeffnen();
            await browser.ausfuehren(() => { document.documentElement.style.fontSize = '400%'; });
            await durchlaufen(tabelle.rechtwinklig345);
            const ende = await browser.ausfuehren(() => {
                // (within a pixel: a scroll goes by whole pixels)
                const [r, hoehe] = [document.getElementById('endeText').getBoundingClientRect(), innerHeight];
                document.documentElement.style.fontSize = '';
                return [document.activeElement?.id ?? '', r.top >= 0 && r.bottom <= hoehe + 1, `${r.top} to ${r.bottom} px of ${hoehe}`];
            });
            return [ende[0] === 'endeText' && ende[1], `the focus is on "${ende[0]}", in sight: ${ende[1]} (${ende[2]})`];
        } },
        fokusNachNeustartImBlick: { schritt: async () => {
            await oeffnen();
            await durchlaufen(tabelle.rechtwinklig345);
            await browser.antippen('#nochmal');
            await warten((z) => z.bildschirm === frage1 && !z.beendet, 'started again');
            // The cursor is brought into sight a frame after the screen changed.
            const stand = () => browser.ausfuehren(() => {
                const r = document.getElementById('tasten').getBoundingClientRect();
                return [document.activeElement?.id ?? '', r.top >= 0 && r.bottom <= innerHeight];
            });
            let [fokus, imBlick] = [];
            await wartenAuf(async () => {
                [fokus, imBlick] = await stand();
                return fokus === 'tasten' && imBlick;
            }, 'brought the new prompt into sight').catch(() => {});
            return [fokus === 'tasten' && imBlick, `the focus is on "${fokus}", the new prompt in sight: ${imBlick}`];
        } },
        // No violation that axe-core finds, at the first prompt and after the verdict.
        axeOhneVerstoss: { schritt: async () => {
            await oeffnen();
            await browser.einfuegen(AXE);
            const vorher = await browser.ausfuehren(PRUEFEN_MIT_AXE);
            await durchlaufen(tabelle.rechtwinklig345);
            const nachher = await browser.ausfuehren(PRUEFEN_MIT_AXE);
            return [vorher.length === 0 && nachher.length === 0, `at the first prompt ${JSON.stringify(vorher)}, after the verdict ${JSON.stringify(nachher)}`];
        } },
        // The page's heading; the licenses, once opened, each under its heading and marked in its language
        // for a screen reader's voice: English, but the program's German notes of what is inside it.
        ueberschriftUndEnglisch: { schritt: async () => {
            await oeffnen();
            await browser.antippen('summary');
            await wartenAuf(() => browser.ausfuehren(() => document.querySelectorAll('footer pre').length > 0), 'showed the licenses').catch(() => {});
            const [ueberschrift, lizenzen, englisch, deutsch, ueberschriften] = await browser.ausfuehren(() => [
                document.querySelector('h1')?.textContent ?? '', document.querySelectorAll('footer pre').length,
                document.querySelectorAll('footer pre[lang="en"]').length,
                [...document.querySelectorAll('footer pre[lang="de"]')].map((p) => p.previousElementSibling?.textContent),
                document.querySelectorAll('footer h2').length]);
            return [ueberschrift !== '' && lizenzen > 1 && englisch === lizenzen - 1 && deutsch.join() === 'BIBLIOTHEKEN.txt' &&
                ueberschriften === lizenzen,
            `h1 ${JSON.stringify(ueberschrift)}; ${lizenzen} licenses, ${englisch} marked English, German: ${JSON.stringify(deutsch)}, ` +
                `${ueberschriften} headings`];
        } },
        // The keyboard goes to the console when the page opens and when it is tapped; on a touch screen a
        // hint says to tap until then, elsewhere none stands.
        tastaturBeimOeffnen: { schritt: async () => {
            await oeffnen();
            const { fokus } = await tastatur();
            return [fokus === 'tasten', `the focus is on "${fokus}"`];
        } },
        hinweisZumAntippen: { schritt: async () => {
            await oeffnen();
            const { hinweis } = await tastatur();
            return [hinweis === beruehrbar, `a touch screen: ${beruehrbar}; the hint to tap shown: ${hinweis}`];
        } },
        // A tap anywhere on the page that is not another control gives the console the keyboard: into the
        // console, on the hint, on the page's foot. The hint stands right under the prompt, and goes once
        // the keyboard is used.
        tastaturBeimAntippenUeberall: { schritt: async () => {
            await oeffnen();
            const getippt = [await ausserhalb('#bildschirm'), await ausserhalb('#rest'), await ausserhalb('footer p'),
                ...beruehrbar ? [await ausserhalb('#antippen')] : []];
            return [getippt.every((f) => f === 'tasten'), `the focus after each tap: ${JSON.stringify(getippt)}`];
        } },
        // And no spot of the window, edge to edge, where a tap meets none of those.
        antippenUeberallImFenster: { schritt: async () => {
            await oeffnen();
            const unbedeckt = await browser.ausfuehren(() => {
                const punkte = [];
                for (let x = 1; x < innerWidth; x += innerWidth / 12) {
                    for (let y = 1; y < innerHeight; y += innerHeight / 12) {
                        if (!document.elementFromPoint(x, y)?.closest('#konsole, #rest, footer')) {
                            punkte.push([Math.round(x), Math.round(y), document.elementFromPoint(x, y)?.tagName]);
                        }
                    }
                }
                return punkte;
            });
            return [unbedeckt.length === 0, `spots where a tap meets nothing of the console's: ${JSON.stringify(unbedeckt.slice(0, 8))}`];
        } },
        hinweisUnterDerFrageBisZumTippen: { wo: beruehrbar, schritt: async () => {
            await oeffnen();
            const abstand = await browser.ausfuehren(() => document.getElementById('antippen').getBoundingClientRect().top -
                document.getElementById('tasten').getBoundingClientRect().bottom);
            await browser.tippen('3');
            await browser.tippen('\b');
            const danach = await tastatur();
            return [abstand >= 0 && abstand < 32 && !danach.hinweis, `${abstand} px under the cursor; shown after a key: ${danach.hinweis}`];
        } },
        // Space and Return on the licenses' control are the control's: the console neither takes them (their
        // default, opening and closing the licenses, is left to the browser) nor types them.
        tastenFuerDieLizenzen: { schritt: async () => {
            await oeffnen();
            await browser.ausfuehren(() => {
                window.genommen = [];
                window.addEventListener('keydown', (e) => e.defaultPrevented && window.genommen.push(e.key));
                document.querySelector('summary').focus();
            });
            await browser.tippen(' ');
            await browser.tippen('\n');
            const z = await zustand();
            const [genommen, zeile] = await browser.ausfuehren(() => [window.genommen, document.getElementById('zeile').textContent]);
            return [genommen.length === 0 && z.bildschirm === frage1 && zeile === '',
                `the console took ${JSON.stringify(genommen)} and shows ${JSON.stringify(z.bildschirm + zeile)}`];
        } },
        ...Object.fromEntries(MASSE.map(([zeile, messen]) => [zeile, { schritt: async () => {
            await oeffnen();
            return browser.ausfuehren(messen);
        } }])),
        // Dark, light and forced colours as the device is set, where the driver can set it: every text at
        // 4.5:1 or more; under forced colours the cursor a block in the system's text colour. A screenshot
        // of each is left beside the test's output.
        ...Object.fromEntries([['dunkel', [{ name: 'prefers-color-scheme', value: 'dark' }]],
            ['hell', [{ name: 'prefers-color-scheme', value: 'light' }]],
            ['hoherKontrast', [{ name: 'forced-colors', value: 'active' }]]]
            .map(([art, merkmale]) => [`farben_${art}`, { wo: Boolean(browser.medien), schritt: async () => {
                await oeffnen();
                // (The device's setting back as it was, whatever the row met: the rows after it run in it.)
                let farben;
                try {
                    await browser.medien(merkmale);
                    await browser.tippen('3');
                    farben = await browser.ausfuehren(KONTRASTE);
                    await browser.bild(path.join(process.cwd(), `seite_${browserName}_${geraet}_${art}.png`));
                } finally {
                    await browser.medien([]);
                }
                const schwach = farben.texte.filter(([, verhaeltnis]) => verhaeltnis < 4.5);
                const cursorGut = art !== 'hoherKontrast' || (farben.cursor.farbe === farben.cursor.text && farben.cursor.breite >= 5);
                return [schwach.length === 0 && cursorGut,
                    `below 4.5:1 ${JSON.stringify(schwach)}; the cursor ${JSON.stringify(farben.cursor)}`];
            } }])),
        druckDunkelAufWeiss: { wo: Boolean(browser.druck), schritt: async () => {
            await oeffnen();
            let druck;
            try {
                await browser.druck('print');
                druck = await browser.ausfuehren(() => {
                    const stil = (auswahl) => getComputedStyle(document.querySelector(auswahl));
                    return [stil('body').backgroundColor, stil('body').color, stil('footer').display, stil('#tasten').display].join(' ');
                });
            } finally {
                await browser.druck(null);
            }
            return [druck === 'rgb(255, 255, 255) rgb(0, 0, 0) none none', druck];
        } },
        // An on-screen keyboard that opens leaves less of the page in sight: the cursor stays in it.
        cursorBleibtImBlick: { wo: Boolean(bildschirmGroesse), schritt: async () => {
            await oeffnen();
            await browser.ausfuehren(() => {
                document.getElementById('frueher').style.minHeight = '3000px';
            });
            await browser.tippen('3');
            await new Promise((weiter) => setTimeout(weiter, 200));
            let lage;
            try {
                await browser.groesse({ width: bildschirmGroesse.width, height: 400 });
                await new Promise((weiter) => setTimeout(weiter, 500));
                lage = await browser.ausfuehren(() => {
                    const r = document.getElementById('tasten').getBoundingClientRect();
                    const v = window.visualViewport;
                    return { oben: r.top, unten: r.bottom, sicht: v.height };
                });
            } finally {
                await browser.groesse(bildschirmGroesse);
            }
            return [lage.oben >= 0 && lage.unten <= lage.sicht + 1, `the cursor at ${lage.oben} to ${lage.unten} px, in sight 0 to ${lage.sicht}`];
        } },
        // A tap on the foot anywhere but on its controls and the licenses' text gives the console the
        // keyboard, its gaps between the lines too.
        antippenImFussUeberall: { schritt: async () => {
            await oeffnen();
            const verfehlt = await browser.ausfuehren(() => {
                const feld = document.getElementById('tasten');
                const fuss = document.querySelector('footer');
                fuss.scrollIntoView({ block: 'end' });
                const r = fuss.getBoundingClientRect();
                const punkte = [];
                for (let x = r.left + 1; x < r.right; x += r.width / 24) {
                    for (let y = Math.max(r.top, 0) + 1; y < Math.min(r.bottom, innerHeight); y += 4) {
                        const ziel = document.elementFromPoint(x, y);
                        if (!ziel || ziel.closest('a, button, summary, #lizenzen > :not(summary)')) {
                            continue;
                        }
                        feld.blur();
                        ziel.dispatchEvent(new MouseEvent('click', { bubbles: true, clientX: x, clientY: y }));
                        if (document.activeElement !== feld) {
                            punkte.push([Math.round(x), Math.round(y), ziel.tagName]);
                        }
                    }
                }
                return punkte;
            });
            return [verfehlt.length === 0, `spots of the foot where a tap gives no keyboard: ${JSON.stringify(verfehlt.slice(0, 8))}`];
        } },
        // "Neu starten" clicked twice at once: one new run, the run before once above it.
        neustartZweimalGeklickt: { schritt: async () => {
            await oeffnen();
            await durchlaufen(tabelle.rechtwinklig345);
            await browser.ausfuehren(() => {
                document.getElementById('nochmal').click();
                document.getElementById('nochmal').click();
            });
            const z = await durchlaufen(tabelle.gleichseitig);
            const davor = `${tabelle.rechtwinklig345.erwartet}[${ENDE}]\n`;
            const warum = z.frueher === davor ? gezeigt(tabelle.gleichseitig, z) : `the runs before: ${unterschied(davor, z.frueher)}`;
            return [warum === null, warum];
        } },
        // "Neu starten" and an answer in the same moment, before the new run has started: the answer stands
        // after the new run's first prompt, and is the first side.
        neustartUndAntwortZugleich: { schritt: async () => {
            await oeffnen();
            await durchlaufen(tabelle.rechtwinklig345);
            await browser.ausfuehren(() => {
                document.getElementById('nochmal').click();
                for (const key of ['3', 'Enter']) {
                    document.getElementById('tasten').dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
                }
            });
            const z = await warten((x) => x.bildschirm.endsWith(frage2), 'asked for the second side');
            return [z.bildschirm === `${frage1}3\n${frage2}`, `the new run shows ${JSON.stringify(z.bildschirm)}`];
        } },
        // Started again, ended with Ctrl+C and started again in the same moment: each run's screen stands
        // once above the third run, in its order.
        neustartStrgCNeustartZugleich: { schritt: async () => {
            await oeffnen();
            await durchlaufen(tabelle.rechtwinklig345);
            await browser.ausfuehren(() => {
                document.getElementById('nochmal').click();
                document.getElementById('tasten').dispatchEvent(new KeyboardEvent('keydown', { key: 'c', ctrlKey: true, bubbles: true, cancelable: true }));
                document.getElementById('nochmal').click();
            });
            const z = await warten((x) => x.bildschirm === frage1 && !x.beendet, 'started again');
            const davor = `${tabelle.rechtwinklig345.erwartet}[${ENDE}]\n${frage1}^C[Das Programm ist mit Strg+C abgebrochen.]\n`;
            return [z.frueher === davor, `the runs before: ${unterschied(davor, z.frueher)}`];
        } },
        // Started again, ended with Ctrl+C 200 ms later and started again: the end's block beside the third
        // run's field stays its whole time from the second restart on (the first restart's timer is gone).
        neustartStrgCNeustartEndeBleibt: { schritt: async () => {
            await oeffnen();
            await durchlaufen(tabelle.rechtwinklig345);
            const geblieben = await browser.ausfuehren(() => new Promise((fertig) => {
                const nochmal = document.getElementById('nochmal');
                const ende = document.getElementById('ende');
                nochmal.click();
                setTimeout(() => {
                    document.getElementById('tasten').dispatchEvent(new KeyboardEvent('keydown', { key: 'c', ctrlKey: true, bubbles: true, cancelable: true }));
                    nochmal.click();
                    const beginn = performance.now();
                    const blick = () => (ende.hidden ? fertig(performance.now() - beginn) : requestAnimationFrame(blick));
                    blick();
                }, 200);
            }));
            return [geblieben >= 390, `the end's block went ${Math.round(geblieben)} ms after the second restart, not 400`];
        } },
        // At 400 % zoom of a computer's window (320 x 256 CSS px) the verdict and the end's notice are in
        // sight together at the end, where the engine's window can be that small.
        urteilUndEndeBei400Prozent: { wo: winzig, schritt: async () => {
            try {
                await browser.groesse({ width: 320, height: 256 });
                await oeffnen();
                await durchlaufen(tabelle.rechtwinklig345);
                const [urteilOben, endeUnten, hoehe] = await browser.ausfuehren(() => {
                    const texte = document.createTreeWalker(document.getElementById('bildschirm'), NodeFilter.SHOW_TEXT);
                    let text = texte.nextNode();
                    while (!text.data.includes('ist rechtwinklig')) {
                        text = texte.nextNode();
                    }
                    const stelle = document.createRange();
                    stelle.setStart(text, text.data.indexOf('ist rechtwinklig'));
                    stelle.setEnd(text, text.data.indexOf('ist rechtwinklig') + 1);
                    return [stelle.getBoundingClientRect().top, document.getElementById('endeText').getBoundingClientRect().bottom, innerHeight];
                });
                return [urteilOben >= 0 && endeUnten <= hoehe + 1, `the verdict's top at ${urteilOben} px, the end's notice's bottom at ${endeUnten} px of ${hoehe}`];
            } finally {
                await browser.groesse(normal);
            }
        } },
    };
    for (const [reihe, { wo = true, schritt }] of Object.entries(REIHEN)) {
        if (wo) {
            await pruefen(reihe, schritt);
        }
    }
    // (Where --nur named no row of this run, no page was opened: ende says so.)
    if (ladungen > 0) {
        urteil('keinFehler', browser.fehler.length === 0 && (await fehlerNach(null)) === null,
            [...browser.fehler, await fehlerNach('')].join('; '));
        // The page's own load each time, and not one request more: over http as the server saw them, from a
        // file as the browser's driver reports them (Firefox's reports no load of a file, WebKit's none at
        // all); to any other host as the driver or, for WebKit, the proxy saw them.
        const eigen = (a) => new URL(a).pathname.endsWith('/seitenpruefung.html') || (offline && new URL(a).pathname.startsWith(ORDNER));
        const andere = [...fremde, ...(browser.geladen ?? []).filter((a) => !eigen(a))];
        const anzahl = offline || (weg === 'http' ? eigene.length === ladungen : (browser.geladen?.length ?? 0) <= ladungen);
        urteil('keineAnfrage', andere.length === 0 && anzahl,
            `${weg === 'http' ? eigene.length : browser.geladen?.length} requests for ${ladungen} loads; to others: ${andere.join(', ')}`);
    }
} finally {
    if (fehlgeschlagen() > 0) {
        console.log(browser.protokoll());
    }
    await browser.beenden();
    server.close();
    rmSync(tmp, { recursive: true, force: true });
}
abschluss(name);
