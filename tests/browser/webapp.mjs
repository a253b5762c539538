// The web folder as a web app, in a real browser, served from a path of the loopback as from a school's
// server: Chromium says it can be installed, its manifest and icons parse; with script off the page
// says in German where it runs; a new version, uploaded over the old one, reaches the learner at the
// second opening after it, whole, with the old version's cache gone. The line in the page's foot says
// each state that the worker is in: being kept, kept with its version, a newer one kept for next time;
// nothing kept where the server gives the worker as no script, a folder half uploaded, or the
// connection breaks while the app is kept or before its worker arrives (the program runs all the same,
// and the next opening keeps it), and once the site's data is cleared, at an address of the school's network with http:// (the teachers' notes' way for
// a room without the internet: Python's http.server; WebKit asks the loopback server as its proxy),
// in a browser that keeps nothing for pages (Chromium, Firefox), and from a disk. (Typed from the worker's cache with the server
// stopped: seite.mjs's way offline; on real servers: gastgeber.mjs.)
//   node webapp.mjs BROWSER FOLDER BUILD.json [--nur ROW]
//     FOLDER      the web folder as the build made it
//     BUILD.json  the command that made it, but for the version and its targets: the second version
//                 is made with it
//     --nur ROW   that row alone, from the state that it makes itself
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync } from 'node:fs';
import { get } from 'node:http';
import os from 'node:os';
import path from 'node:path';
import process from 'node:process';
import { pathToFileURL } from 'node:url';
import { NICHT_ANGEKOMMEN } from '../../seite/ankunft.js';
import { oeffnen } from './browser.mjs';
import { ABSCHNEIDEN, artVon, ausDemOrdner, ORDNER, ordnerServieren } from './ordner.mjs';
import {
    aktiv, behalten, bis, FRIST, ganz, gefragt, laeuft, ordnerDaten, pause, pruefung, raumServer, stand, standIst, titel,
    warten, zweiteVersion,
} from './pruefung.mjs';

const schalter = process.argv.slice(2);
const nur = schalter.includes('--nur') ? schalter[schalter.indexOf('--nur') + 1] : null;
const [browserName, ordnerA, bauen] = schalter.filter((a, i) => !a.startsWith('--') && schalter[i - 1] !== '--nur');
const { urteil, pruefen, ende } = pruefung({ nur });
const tmp = mkdtempSync(path.join(os.tmpdir(), 'webapp-'));
const ordnerB = zweiteVersion(bauen, path.join(tmp, 'seitenpruefung'));
const versionA = ordnerDaten(ordnerA).version;
const versionB = ordnerDaten(ordnerB).version;

// What the server has now: the folder, whether it gives the worker as a script, the worker of which
// folder (another's: a folder half uploaded), and a file that it gives late (langsam, by
// verzoegerung ms, a second unless set), so that the page can be seen keeping the app; when it gave it.
// and the file at whose request the connection breaks (abbrechen), once the file abbrechenNach has been
// asked for (a request left over from the row before must not break it before its page has loaded):
// at once, or (abschneiden, one of ABSCHNEIDEN's ways) in the middle of the file.
const server = {
    ordner: ordnerA, arbeiterArt: artVon('offline.js'), arbeiterAus: null, langsam: null, verzoegerung: 1000, gegeben: 0,
    abbrechen: null, abbrechenNach: null, abschneiden: null,
};
const anfragen = [];
const { adresse, server: http, netz } = await ordnerServieren(async (name) => {
    const datei = ausDemOrdner(name === 'offline.js' ? server.arbeiterAus ?? server.ordner : server.ordner, name);
    if (name === server.langsam) {
        await pause(server.verzoegerung);
        server.gegeben = Date.now();
    }
    if (name === server.abbrechenNach) {
        server.abbrechenNach = null;
    }
    if (name === server.abbrechen && server.abbrechenNach === null) {
        if (server.abschneiden) {
            return { ...datei, abschneiden: server.abschneiden };
        }
        netz.getrennt = true;
    }
    return datei && name === 'offline.js' ? { ...datei, art: server.arbeiterArt } : datei;
}, anfragen);
// Once a server on the loopback answers at all (Python's takes a moment to start).
const antwortet = (port) => warten(() => new Promise((ja) => {
    get(`http://127.0.0.1:${port}/`, (a) => ja(a.resume() && true)).on('error', () => ja(false));
}), `answered on port ${port}`);
// Nothing kept (no cache, or none to be had), the program running, and the line saying why.
async function nichtsBehalten(browser, grund) {
    await laeuft(browser);
    const zeile = await standIst(browser, grund).catch(() => stand(browser));
    const caches = await browser.ausfuehren(() => globalThis.caches?.keys().then((k) => k.length, () => 0) ?? 0);
    return [zeile.name === grund && caches === 0, `the line says ${JSON.stringify(zeile)}; caches: ${caches}`];
}
// The app opened and kept, its worker active, from whichever folder the server has now.
async function behaltenOeffnen(browser) {
    await browser.laden(adresse);
    await standIst(browser, 'gespeichert');
    await aktiv(browser);
}
// The browser as new for the site: its worker and its caches gone. (Before any page of the site, as a
// row run alone begins, there is nothing to forget.)
const vergessen = (browser) => browser.ausfuehren(async () => {
    await (await navigator.serviceWorker?.getRegistration())?.unregister();
    await Promise.all((await globalThis.caches?.keys() ?? []).map((n) => caches.delete(n)));
});

try {
    const browser = await oeffnen(browserName, {});
    try {
        if (browser.cdp) {
            await pruefen('installierbar', async () => {
                await browser.laden(adresse);
                await bis(browser, () => navigator.serviceWorker.ready.then(() => true), 'had its worker');
                const cdp = await browser.cdp();
                const manifest = await cdp.send('Page.getAppManifest');
                const fehler = await cdp.send('Page.getInstallabilityErrors');
                const symbole = JSON.parse(readFileSync(path.join(ordnerA, 'manifest.webmanifest'), 'utf8')).icons.map((s) => s.src);
                const geholt = symbole.filter((s) => anfragen.includes(`GET ${ORDNER}${s}`));
                return [manifest.errors.length === 0 && fehler.installabilityErrors.length === 0 && geholt.length === symbole.length,
                    `manifest errors ${JSON.stringify(manifest.errors)}, installability errors ` +
                    `${JSON.stringify(fehler.installabilityErrors)}, icons fetched ${geholt.join(', ')} of ${symbole.join(', ')}`];
            });
            await vergessen(browser);
        }
        // The first opening: the line says that the app is being kept, until it is, with its version.
        await pruefen('standBeimErstenOeffnen', async () => {
            server.langsam = 'apple-touch-icon.png';
            await browser.laden(adresse);
            await standIst(browser, 'laedt');
            const zeile = await standIst(browser, 'gespeichert');
            server.langsam = null;
            const kept = await warten(async () => ganz(await behalten(browser), ordnerA), 'kept the first version whole');
            return [kept && zeile.text.includes(` ${versionA} `), `the line says ${JSON.stringify(zeile)}`];
        });
        // Keys typed at the first frame of a slow first visit, while the page's script is still on its
        // way (opened from a page of the folder's, as from a link), reach the program once it runs: echoed
        // at once, as a terminal echoes what is typed ahead, and answered in order.
        await pruefen('tastenBeimLangsamenErstenBesuch', async () => {
            await browser.laden(`${adresse}lizenzen.html`);
            await vergessen(browser);
            Object.assign(server, { langsam: 'seitenpruefung.js', verzoegerung: 3000, gegeben: 0 });
            try {
                await browser.ausfuehren((a) => { location.href = a; }, adresse);
                // (the page before may answer, or none while the new one comes)
                await warten(() => browser.ausfuehren(() => document.getElementById('bildschirm')?.textContent.endsWith(': ') &&
                    document.activeElement?.id === 'tasten').catch(() => false), 'showed its first prompt and the cursor');
                for (const taste of '3\n4\b4\n5\n') {
                    await browser.tippen(taste);
                }
                const getippt = Date.now();
                await laeuft(browser);
                const text = await bis(browser, () => document.getElementById('bildschirm').textContent.includes('ist rechtwinklig') &&
                    document.getElementById('bildschirm').textContent, 'answered the keys');
                return [getippt < server.gegeben && /^[^\n]*: 3\n4\n5\n[^\n]*: [^\n]*: ist rechtwinklig\n/.test(text),
                    `typed ${server.gegeben - getippt} ms before the script was sent; it shows ${JSON.stringify(text)}`];
            } finally {
                Object.assign(server, { langsam: null, verzoegerung: 1000 });
            }
        });
        // Opened again, kept: the line never says that the app is being kept, from the page's load until
        // a second after it says that the app is kept. (The line stays empty until the worker has answered:
        // under load, Firefox takes more than a second for that.)
        await pruefen('keinSpeichernWennBehalten', async () => {
            await behaltenOeffnen(browser);
            await browser.laden(adresse);
            const staende = new Set();
            let gespeichertAb = null;
            for (const schluss = Date.now() + FRIST; Date.now() < schluss && (gespeichertAb === null || Date.now() < gespeichertAb + 1000);) {
                const name = (await stand(browser)).name;
                staende.add(name);
                gespeichertAb ??= name === 'gespeichert' ? Date.now() : null;
            }
            return [!staende.has('laedt') && gespeichertAb !== null, `the line was ${JSON.stringify([...staende])}`];
        });
        // Uploaded over it, the new version starts in the same tab, never under a learner's typing: where
        // no key has been used, the first opening after the upload loads it itself once its worker keeps
        // it; after a key, the page runs on and says that the new version starts with "Neu starten" or at
        // the next opening, and it does, at the restart (after Ctrl+C) or at the second opening. (One
        // file of the new version comes a second late, so that the key comes before it is kept.)
        const aufDerAltenVersion = async () => {
            await vergessen(browser);
            server.ordner = ordnerA;
            await browser.laden(adresse);
            await standIst(browser, 'gespeichert');
            await aktiv(browser);
            await gefragt(browser);
            Object.assign(server, { ordner: ordnerB, langsam: 'apple-touch-icon.png' });
        };
        const aufDerNeuen = async () => {
            const neu = `seitenpruefung ${versionB}`;
            const da = await warten(async () => (await titel(browser).catch(() => '')) === neu, `ran ${versionB}`).catch(() => false);
            const zeile = await standIst(browser, 'gespeichert');
            let b = {};
            await warten(async () => ganz(b = await behalten(browser), ordnerB), 'kept the new version alone').catch(() => {});
            return [da && zeile.text.includes(` ${versionB} `) && ganz(b, ordnerB),
                `it runs "${await titel(browser)}", saying ${JSON.stringify(zeile.text)}; kept: ${JSON.stringify(b)}`];
        };
        const mitTaste = async () => {
            await laeuft(browser);
            await browser.tippen('3');
            await bis(browser, () => document.getElementById('zeile').textContent === '3', 'took the 3');
            const zeile = await standIst(browser, 'neuGeladen');
            await pause(1000);
            const jetzt = await titel(browser);
            const zeileJetzt = await browser.ausfuehren(() => document.getElementById('zeile').textContent);
            return [jetzt === `seitenpruefung ${versionA}` && zeileJetzt === '3' && zeile.text.includes(` ${versionB} `),
                `a second after the new version was kept it runs "${jetzt}" with "${zeileJetzt}" typed, saying ${JSON.stringify(zeile.text)}`];
        };
        const NEUE_VERSION = [
            ['neueVersionOhneTaste', async () => {
                await browser.laden(adresse);
                const erstes = await titel(browser);
                const [gut, warum] = await aufDerNeuen();
                return [gut && erstes === `seitenpruefung ${versionA}`, `the opening after the upload ran "${erstes}" first; then ${warum}`];
            }],
            ['neueVersionBeimNeustart', async () => {
                await browser.laden(adresse);
                const [gut, warum] = await mitTaste();
                await browser.tippen('\x03');
                await browser.antippen('#nochmal');
                const [neu, wie] = await aufDerNeuen();
                return [gut && neu, `${warum}; after "Neu starten" ${wie}`];
            }],
            ['neueVersionBeimZweitenOeffnen', async () => {
                await browser.laden(adresse);
                const [gut, warum] = await mitTaste();
                await browser.laden(adresse);
                const [neu, wie] = await aufDerNeuen();
                return [gut && neu, `${warum}; opened again, ${wie}`];
            }],
        ];
        for (const [zeile, schritt] of NEUE_VERSION) {
            await pruefen(zeile, async () => {
                await aufDerAltenVersion();
                try {
                    return await schritt();
                } finally {
                    server.langsam = null;
                }
            });
        }
        // The site's data cleared while the page is open (Chromium's own clearing; elsewhere the same by
        // the page's APIs): back on the page, the line says that nothing is kept any more.
        await pruefen('datenGeloescht', async () => {
            await behaltenOeffnen(browser);
            if (browser.cdp) {
                await (await browser.cdp()).send('Storage.clearDataForOrigin', { origin: new URL(adresse).origin, storageTypes: 'all' });
            } else {
                await vergessen(browser);
            }
            // (the page shown again, as on coming back from the settings)
            await browser.ausfuehren(() => document.dispatchEvent(new Event('visibilitychange')));
            const zeile = await standIst(browser, 'geloescht');
            await browser.laden(adresse);
            const wieder = await standIst(browser, 'gespeichert');
            return [wieder.text.includes(` ${ordnerDaten(server.ordner).version} `), `after the clearing ${JSON.stringify(zeile.text)}; opened again ${JSON.stringify(wieder.text)}`];
        });
        urteil('keinFehler', browser.fehler.length === 0, browser.fehler.join('; '));
        // The address without its last slash: the server's redirect brings the app; without the network
        // there is nobody to redirect it, and the app does not start there, while the address with the
        // slash still opens it.
        // (After the check of the console: a navigation without the network is an error there.)
        await pruefen('ohneSchraegstrich', async () => {
            await behaltenOeffnen(browser);
            await browser.laden(adresse.slice(0, -1));
            const mitNetz = await titel(browser);
            netz.getrennt = true;
            await browser.laden(adresse.slice(0, -1)).catch(() => {});
            const ohneNetz = await browser.ausfuehren(() => document.getElementById('bildschirm') !== null).catch(() => false);
            await browser.laden(adresse);
            await laeuft(browser);
            return [mitNetz === `seitenpruefung ${ordnerDaten(server.ordner).version}` && !ohneNetz,
                `with the network it opened "${mitNetz}"; without, the app ${ohneNetz ? 'started' : 'did not start'} there`];
        });
    } finally {
        netz.getrennt = false;
        server.ordner = ordnerA;
        await browser.beenden();
    }

    const frisch = await oeffnen(browserName, {});
    try {
        // The worker given as text: the program runs all the same, and nothing is kept.
        await pruefen('arbeiterNichtAlsSkript', async () => {
            server.arbeiterArt = 'text/plain';
            await frisch.laden(adresse);
            return nichtsBehalten(frisch, 'server');
        });
        server.arbeiterArt = artVon('offline.js');
        // A folder half uploaded: the worker of the next version beside this version's files.
        await pruefen('halbHochgeladen', async () => {
            server.arbeiterAus = ordnerB;
            await frisch.laden(adresse);
            await standIst(frisch, 'version');
            return nichtsBehalten(frisch, 'version');
        });
        server.arbeiterAus = null;
        // The connection breaks while the app is being kept (a school's wireless, or the server stopped in
        // the middle of a file), or before its worker arrived: the line says so, and that the next opening
        // tries again; and it does. (At a file that only the worker asks for, once it has been fetched:
        // Chromium asks for the manifest and its icons itself. Each from a site without a worker: one left
        // over would look for its update as the page opens.)
        const abgebrochen = [['verbindungBeimSpeichernAbgebrochen', 'apple-touch-icon.png', 'offline.js', 'netz', null],
            ['verbindungVorDemArbeiterAbgebrochen', 'offline.js', null, 'skript', null],
            ...Object.keys(ABSCHNEIDEN).map((weise) => [`beimSpeichernAbgeschnitten_${weise}`, 'apple-touch-icon.png', 'offline.js', 'netz', weise])];
        for (const [zeile, datei, nach, grund, weise] of abgebrochen) {
            await pruefen(zeile, async () => {
                await vergessen(frisch);
                Object.assign(server, { abbrechen: datei, abbrechenNach: nach, abschneiden: weise });
                await frisch.laden(adresse);
                const [gut, warum] = await nichtsBehalten(frisch, grund);
                Object.assign(server, { abbrechen: null, abschneiden: null });
                netz.getrennt = false;
                await frisch.laden(adresse);
                const wieder = await standIst(frisch, 'gespeichert');
                await vergessen(frisch);
                return [gut && wieder.name === 'gespeichert', `${warum}; opened again: ${JSON.stringify(wieder.text)}`];
            });
        }
        // The connection breaks before the page's script has arrived, or in the middle of it: the page
        // says so, and opened again with the network the program runs (nothing cut off stays behind).
        for (const weise of [null, ...Object.keys(ABSCHNEIDEN)]) {
            await pruefen(weise ? `skriptAbgeschnitten_${weise}` : 'verbindungVorDemSkriptAbgebrochen', async () => {
                await vergessen(frisch);
                Object.assign(server, { abbrechen: 'seitenpruefung.js', abschneiden: weise });
                await frisch.laden(adresse);
                const meldung = await warten(() => frisch.ausfuehren(() => document.getElementById('meldung').textContent), 'said why')
                    .catch(() => '');
                Object.assign(server, { abbrechen: null, abschneiden: null });
                netz.getrennt = false;
                await frisch.laden(adresse);
                await laeuft(frisch);
                await vergessen(frisch);
                return [meldung === NICHT_ANGEKOMMEN.server(), `the page said ${JSON.stringify(meldung)}`];
            });
        }
        // The browser says in its console that it refused the worker or a file (Firefox reports the
        // script that arrived cut off, refused for its sum, as if it were the page's error); the page
        // lets nothing escape.
        const seitenfehler = frisch.fehler.filter((f) => f.startsWith('page error') &&
            !/^page error: None of the “sha256” hashes in the integrity attribute match the content of the subresource at “[^”]*\/seitenpruefung\.js\?/.test(f));
        urteil('keinSeitenfehler', seitenfehler.length === 0, seitenfehler.join('; '));
        // The folder opened from a disk.
        await pruefen('alsDatei', async () => {
            await frisch.laden(pathToFileURL(path.join(ordnerA, 'index.html')).href);
            await laeuft(frisch);
            const zeile = await stand(frisch);
            return [zeile.name === 'datei', `the line says ${JSON.stringify(zeile)}`];
        });
        // Its index.html alone on a stick: the page says which file must stand beside it.
        await pruefen('alsDateiAllein', async () => {
            const allein = path.join(tmp, 'stick');
            mkdirSync(allein);
            copyFileSync(path.join(ordnerA, 'index.html'), path.join(allein, 'index.html'));
            await frisch.laden(pathToFileURL(path.join(allein, 'index.html')).href);
            const meldung = await warten(() => frisch.ausfuehren(() => document.getElementById('meldung').textContent), 'said why')
                .catch(() => '');
            return [meldung === NICHT_ANGEKOMMEN.datei('seitenpruefung.js'), `the page said ${JSON.stringify(meldung)}`];
        });
    } finally {
        server.arbeiterArt = artVon('offline.js');
        server.arbeiterAus = null;
        server.abbrechen = null;
        netz.getrennt = false;
        await frisch.beenden();
    }

    // The folder's files at a site's root, beside the site's own pages (a teacher's own web space): the
    // worker, whose scope is the whole site then, answers for its own files alone. The site's page, the
    // folder's LIESMICH.txt and a name that is not there reach the server, online and with the
    // connection cut, and none of them is the app; the app itself still opens without the network.
    const seiten = { 'impressum.html': '<!DOCTYPE html><html lang="de"><title>Impressum</title><p>Impressum der Schule</p></html>' };
    const liesmich = readFileSync(path.join(ordnerA, 'LIESMICH.txt'), 'utf8').split('\n')[0];
    const auftritt = { anfragen: [] };
    const { adresse: auftrittAdresse, server: auftrittHttp, netz: auftrittNetz } = await ordnerServieren((name) =>
        (seiten[name] ? { inhalt: seiten[name], art: artVon(name) } : ausDemOrdner(ordnerA, name)), auftritt.anfragen, { ordner: '/' });
    const fremde = [['impressum.html', 'Impressum der Schule'], ['LIESMICH.txt', liesmich], ['fehlt.html', '']];
    // Each page opened: whether its request reached the server, and what the browser shows, where it
    // lets the test read it (Firefox's own page of a cut connection does not).
    const oeffnenAlsSeite = async (browser, name) => {
        const vorher = auftritt.anfragen.length;
        await browser.laden(`${auftrittAdresse}${name}`).catch(() => {});
        const gezeigt = await browser.ausfuehren(() => ({ app: document.getElementById('bildschirm') !== null, text: document.body?.innerText ?? '' }))
            .catch((e) => ({ app: false, text: `(not to be read: ${e.message.split('\n')[0]})` }));
        return { name, gefragt: auftritt.anfragen.slice(vorher).includes(`GET /${name}`), ...gezeigt };
    };
    const seite = await oeffnen(browserName, {});
    try {
        await seite.laden(auftrittAdresse);
        await standIst(seite, 'gespeichert');
        await aktiv(seite);
        await pruefen('nurDasEigene', async () => {
            const gezeigt = [];
            for (const [name] of fremde) {
                gezeigt.push(await oeffnenAlsSeite(seite, name));
            }
            return [gezeigt.every((g, i) => g.gefragt && !g.app && g.text.includes(fremde[i][1])), JSON.stringify(gezeigt)];
        });
        await pruefen('nurDasEigeneOhneNetz', async () => {
            auftrittNetz.getrennt = true;
            const gezeigt = [];
            for (const [name] of fremde) {
                gezeigt.push(await oeffnenAlsSeite(seite, name));
            }
            await seite.laden(auftrittAdresse);
            await laeuft(seite);
            return [gezeigt.every((g) => g.gefragt && !g.app), `${JSON.stringify(gezeigt)}; the app opened from the cache`];
        });
    } finally {
        await seite.beenden();
        auftrittHttp.close();
    }

    // A room without the internet, as the teachers' notes say: the folder from Python's http.server,
    // bound to an address of the school's network; WebKit has the loopback server as its proxy instead.
    const lehrer = 'lehrer-pc.test';
    const wurzel = path.join(tmp, 'raum');
    mkdirSync(wurzel);
    symlinkSync(path.resolve(ordnerA), path.join(wurzel, 'seitenpruefung'));
    const python = browserName === 'webkit' ? null : await raumServer(wurzel);
    const port = python?.port ?? http.address().port;
    const raumAdresse = browserName === 'webkit' ? `http://${lehrer}:${port}${ORDNER}` : `http://${lehrer}:${port}/seitenpruefung/`;
    const raum = await oeffnen(browserName, { namen: [lehrer], proxy: browserName === 'webkit' ? port : null });
    try {
        await pruefen('imKlassenraumOhneInternet', async () => {
            await antwortet(port);
            await raum.laden(raumAdresse);
            const [sicher, arbeiter] = await raum.ausfuehren(() => [window.isSecureContext, 'serviceWorker' in navigator]);
            const [gut, warum] = await nichtsBehalten(raum, 'http');
            return [gut && !sicher && !arbeiter, `${warum}; a secure context: ${sicher}; a worker to be had: ${arbeiter}`];
        });
        // Started one folder too deep, as the notes warn: Python's English page of a file not found.
        if (python) {
            await pruefen('imKlassenraumZuTiefGestartet', async () => {
                const tief = await raumServer(ordnerA);
                try {
                    await raum.laden(`http://${lehrer}:${tief.port}/seitenpruefung/`);
                    const text = await raum.ausfuehren(() => document.body.innerText);
                    return [text.includes('Error response') && text.includes('Error code: 404'), `it shows ${JSON.stringify(text.slice(0, 120))}`];
                } finally {
                    tief.prozess.kill();
                }
            });
        }
    } finally {
        python?.prozess.kill();
        await raum.beenden();
    }
    // A browser that keeps nothing for pages: in Chromium all cookies blocked (the worker refused, the
    // caches too), in Firefox workers switched off (none to be had).
    if (browserName !== 'webkit') {
        const ohneSpeicher = await oeffnen(browserName, { ohneSpeicher: true });
        try {
            await pruefen('browserSpeichertNichts', async () => {
                await ohneSpeicher.laden(adresse);
                return nichtsBehalten(ohneSpeicher, 'browser');
            });
        } finally {
            await ohneSpeicher.beenden();
        }
    }
    // A preview that runs no script shows the note, no dead console, and the link to the licenses' own
    // page, which shows them as they are, each marked English.
    const ohne = await oeffnen(browserName, { ohneSkript: true });
    try {
        await pruefen('ohneSkript', async () => {
            await ohne.laden(adresse);
            const [text, konsole, verweis] = await ohne.ausfuehren(() => {
                document.getElementById('lizenzen').open = true;
                const a = document.querySelector('#lizenzen a');
                return [document.body.innerText, getComputedStyle(document.querySelector('main')).display,
                    a?.getClientRects().length ? a.href : ''];
            });
            await ohne.laden(verweis || `${adresse}lizenzen.html`);
            const lizenzen = await ohne.ausfuehren(() => [...document.querySelectorAll('pre[lang="en"]')].filter((l) => l.getClientRects().length).length);
            return [text.startsWith('Hier kann das Programm nicht laufen') && text.includes('Webadresse in Safari oder Chrome') &&
                konsole === 'none' && verweis === `${adresse}lizenzen.html` && lizenzen > 0,
                `it shows ${JSON.stringify(text.slice(0, 120))}, the console's display: ${konsole}, the licenses' link ` +
                `${JSON.stringify(verweis)}, ${lizenzen} licenses there`];
        });
    } finally {
        await ohne.beenden();
    }
} finally {
    http.close();
    rmSync(tmp, { recursive: true, force: true });
}
ende(`${browserName}, web app`);
