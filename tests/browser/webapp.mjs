// The web folder as a web app, in a real browser, served from a path of the loopback as from a school's
// server: Chromium says it can be installed, its manifest and icons parse; with script off the page
// says in German where it runs; a new version, uploaded over the old one, reaches the learner at the
// second opening after it, whole, with the old version's cache gone; a server that gives the worker as
// no script leaves the program running, kept by nothing; and in Chromium, the folder served as the
// teachers' notes say for a room without the internet (Python's http.server), at an address of the
// school's network, which is no secure context: the program runs, nothing is kept. (Typed from the
// worker's cache with the server stopped: seite.mjs's way offline.)
//   node webapp.mjs BROWSER FOLDER BUILD.json
//     FOLDER      the web folder as the build made it
//     BUILD.json  the command that made it, but for the version and its targets: the second version
//                 is made with it
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, symlinkSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import process from 'node:process';
import { oeffnen } from './browser.mjs';
import { artVon, ausDemOrdner, ORDNER, ordnerServieren } from './ordner.mjs';

const [browserName, ordnerA, bauen] = process.argv.slice(2);
const FRIST = 20000;
// The second version: the same sources, another version.
const tmp = mkdtempSync(path.join(os.tmpdir(), 'webapp-'));
const ordnerB = path.join(tmp, 'seitenpruefung');
const [befehl, ...argumente] = JSON.parse(readFileSync(bauen, 'utf8'));
const gebaut = spawnSync('python3', [befehl, ...argumente, '--version', '9.9.9-zweite', '--ziel', path.join(tmp, 'seite.html'),
    '--web', ordnerB], { encoding: 'utf8' });
if (gebaut.status !== 0) {
    console.log(`the second version could not be made: ${gebaut.stderr}`);
    process.exit(1);
}
const version = (ordner) => readFileSync(path.join(ordner, 'offline.js'), 'utf8').match(/^const VERSION = "(.*)";$/m)[1];
const dateien = (ordner) => JSON.parse(readFileSync(path.join(ordner, 'offline.js'), 'utf8').match(/^const DATEIEN = (.*); /m)[1]);

// The folder that the server has now, every request it saw, and whether it gives the worker as a script.
let ordner = ordnerA;
let arbeiterArt = artVon('offline.js');
const anfragen = [];
const { adresse, server } = await ordnerServieren((name) => {
    const datei = ausDemOrdner(ordner, name);
    return datei && name === 'offline.js' ? { ...datei, art: arbeiterArt } : datei;
}, anfragen);

let bestanden = 0;
let fehlgeschlagen = 0;
async function pruefen(name, schritt) {
    try {
        const [gut, warum] = await schritt();
        bestanden += gut ? 1 : 0;
        fehlgeschlagen += gut ? 0 : 1;
        console.log(gut ? `ok      ${name}` : `FAILED ${name}: ${warum}`);
    } catch (e) {
        fehlgeschlagen++;
        console.log(`FAILED ${name}: ${e.message}`);
    }
}
async function bis(browser, bedingung, was) {
    const ende = Date.now() + FRIST;
    for (;;) {
        const wert = await browser.ausfuehren(bedingung);
        if (wert) {
            return wert;
        }
        if (Date.now() > ende) {
            throw new Error(`the page never ${was}`);
        }
        await new Promise((weiter) => setTimeout(weiter, 50));
    }
}
// What the worker keeps: each cache of the origin, and the SHA-256 of each file in it.
const behalten = () => (async () => {
    const inhalt = {};
    for (const name of await caches.keys()) {
        const speicher = await caches.open(name);
        inhalt[name] = {};
        for (const anfrage of await speicher.keys()) {
            const bytes = await (await speicher.match(anfrage)).arrayBuffer();
            const summe = btoa(String.fromCharCode(...new Uint8Array(await crypto.subtle.digest('SHA-256', bytes))));
            inhalt[name][anfrage.url.slice(anfrage.url.lastIndexOf('/') + 1)] = `sha256-${summe}`;
        }
    }
    return inhalt;
})();
const vollstaendig = (inhalt, ordnerDerVersion) => {
    const namen = Object.keys(inhalt);
    const erwartet = Object.fromEntries(dateien(ordnerDerVersion));
    return namen.length === 1 && namen[0].includes(` ${version(ordnerDerVersion)} `) &&
        JSON.stringify(Object.entries(inhalt[namen[0]]).sort()) === JSON.stringify(Object.entries(erwartet).sort());
};
const titel = (browser) => browser.ausfuehren(() => document.title);
// The worker keeps its files before it is active: an opening before then still goes to the server.
const aktiv = (browser) => bis(browser, async () => (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated',
    'had its worker active');

try {
    const browser = await oeffnen(browserName, {});
    try {
        if (browser.cdp) {
            await pruefen('installierbar', async () => {
                await browser.laden(adresse);
                await bis(browser, () => navigator.serviceWorker.controller !== null || navigator.serviceWorker.ready.then(() => true),
                    'had its worker');
                const cdp = await browser.cdp();
                const manifest = await cdp.send('Page.getAppManifest');
                const fehler = await cdp.send('Page.getInstallabilityErrors');
                const symbole = ['symbol-192.png', 'symbol-512.png'].filter((s) => anfragen.includes(`GET ${ORDNER}${s}`));
                return [manifest.errors.length === 0 && fehler.installabilityErrors.length === 0 && symbole.length === 2,
                    `manifest errors ${JSON.stringify(manifest.errors)}, installability errors ` +
                    `${JSON.stringify(fehler.installabilityErrors)}, icons fetched ${symbole.join(', ')}`];
            });
        }
        await pruefen('neueVersionBeimZweitenOeffnen', async () => {
            await browser.laden(adresse);
            // Until the worker has put every file into its cache.
            const ende = Date.now() + FRIST;
            let a = await browser.ausfuehren(behalten);
            while (!vollstaendig(a, ordnerA) && Date.now() < ende) {
                await new Promise((weiter) => setTimeout(weiter, 50));
                a = await browser.ausfuehren(behalten);
            }
            if (!vollstaendig(a, ordnerA)) {
                return [false, `the first version kept is not whole: ${JSON.stringify(a)}`];
            }
            await aktiv(browser);
            // Uploaded over it: the first opening after still shows the version it has, and fetches the new one.
            ordner = ordnerB;
            await browser.laden(adresse);
            const erstes = await titel(browser);
            await bis(browser, async () => {
                const namen = await caches.keys();
                return namen.length === 1 && namen[0].includes(' 9.9.9-zweite ');
            }, 'kept the second version');
            const b = await browser.ausfuehren(behalten);
            await browser.laden(adresse);
            const zweites = await titel(browser);
            return [erstes === `seitenpruefung ${version(ordnerA)}` && zweites === 'seitenpruefung 9.9.9-zweite' && vollstaendig(b, ordnerB),
                `first opening after the upload: "${erstes}", the second: "${zweites}"; kept: ${JSON.stringify(b)}`];
        });
        await pruefen('keinFehler', async () => [browser.fehler.length === 0, browser.fehler.join('; ')]);
    } finally {
        await browser.beenden();
    }
    // The worker given as text: the program runs all the same, and nothing is kept.
    const frisch = await oeffnen(browserName, {});
    try {
        await pruefen('arbeiterNichtAlsSkript', async () => {
            ordner = ordnerA;
            arbeiterArt = 'text/plain';
            await frisch.laden(adresse);
            const laeuft = await bis(frisch, () => performance.getEntriesByName('programmBereit').length > 0, 'started the program');
            await new Promise((weiter) => setTimeout(weiter, 500));
            const behaelt = await frisch.ausfuehren(async () => (await caches.keys()).length);
            // The browser says in its console that it refused the worker; the page itself lets nothing escape.
            const seitenfehler = frisch.fehler.filter((f) => f.startsWith('page error'));
            return [laeuft && behaelt === 0 && seitenfehler.length === 0,
                `the program started: ${laeuft}; caches: ${behaelt}; ${seitenfehler.join('; ')}`];
        });
    } finally {
        arbeiterArt = artVon('offline.js');
        await frisch.beenden();
    }
    // A room without the internet, as the teachers' notes say: the folder from Python's http.server, at
    // an address of the school's network.
    if (browserName === 'chromium') {
        const raum = await oeffnen(browserName, { namen: ['lehrer-pc.test'] });
        const wurzel = path.join(tmp, 'raum');
        spawnSync('mkdir', [wurzel]);
        symlinkSync(path.resolve(ordnerA), path.join(wurzel, 'seitenpruefung'));
        const { findFreePort } = (await import('selenium-webdriver/net/portprober.js')).default;
        const port = await findFreePort('127.0.0.1');
        const python = spawn('python3', ['-m', 'http.server', String(port)], { cwd: wurzel, stdio: 'ignore' });
        try {
            await pruefen('imKlassenraumOhneInternet', async () => {
                const ende = Date.now() + FRIST;
                for (;;) {
                    try {
                        await raum.laden(`http://lehrer-pc.test:${port}/seitenpruefung/`);
                        break;
                    } catch (e) {
                        if (Date.now() > ende) {
                            throw e;
                        }
                        await new Promise((weiter) => setTimeout(weiter, 100));
                    }
                }
                await bis(raum, () => performance.getEntriesByName('programmBereit').length > 0, 'started the program');
                const [sicher, arbeiter] = await raum.ausfuehren(() => [window.isSecureContext, 'serviceWorker' in navigator]);
                return [!sicher && !arbeiter, `a secure context: ${sicher}; a worker to be had: ${arbeiter}`];
            });
        } finally {
            python.kill();
            await raum.beenden();
        }
    }
    // A preview that runs no script shows the note, and no dead console.
    const ohne = await oeffnen(browserName, { ohneSkript: true });
    try {
        await pruefen('ohneSkript', async () => {
            ordner = ordnerA;
            await ohne.laden(adresse);
            const [text, konsole] = await ohne.ausfuehren(() => [document.body.innerText, getComputedStyle(document.querySelector('main')).display]);
            return [text.startsWith('Hier kann das Programm nicht laufen') && text.includes('Webadresse in Safari oder Chrome') && konsole === 'none',
                `it shows ${JSON.stringify(text.slice(0, 120))}, the console's display: ${konsole}`];
        });
    } finally {
        await ohne.beenden();
    }
} finally {
    server.close();
    rmSync(tmp, { recursive: true, force: true });
}
console.log(`${browserName}, web app: ${bestanden} passed, ${fehlgeschlagen} failed`);
process.exit(fehlgeschlagen === 0 ? 0 : 1);
