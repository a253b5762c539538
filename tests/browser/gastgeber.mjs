// The web folder on a server that schools and hosts run (Debian's nginx, Apache httpd, lighttpd or
// Caddy), started here on the loopback with its config from gastgeber/, compression on, in the ways a
// host may be set:
//   einfach          as the server comes
//   saubereAdressen  .../index.html redirected to .../ ("clean URLs"), and a year's Cache-Control on
//                    every file
//   jsAlsText        .js served as text: the worker is refused
// Each in a fresh browser: opened once, until the line says the app is kept; the server stopped and
// the app opened again, cases typed, each screen byte for byte the native program's. Then the next
// version uploaded over it, in a fresh browser each time, with the files' dates as a folder unzipped on
// the server has them (a build's, long past): opened again from a link or by its address, or shown
// again without a navigation (an app on the home screen brought back to the front), the page runs the
// new version in the same tab, kept whole: at once where no key has been used, and at the next opening
// where a key was used when it was kept. With .js as text, the program runs, nothing is kept, and the
// line says that the server is at fault.
//   node gastgeber.mjs SERVER PATH BROWSER FOLDER BUILD.json DIALOG345 PROGRAM... [--nur WAY|ROW]
//                      [--arbeiter-wie-bisher]
//     SERVER nginx, apache2, lighttpd or caddy, PATH its program; BROWSER chromium, firefox or webkit;
//     FOLDER the web folder, BUILD.json the command that made it (for the next version), PROGRAM the
//     native program (the screens); --nur: only that way, or that row alone (its way's rows before it
//     not checked, but what it needs of them done); --arbeiter-wie-bisher: the worker that kept the
//     redirected answer as it came, so that the run must fail
import { spawn } from 'node:child_process';
import { chmodSync, cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { get } from 'node:http';
import os from 'node:os';
import path from 'node:path';
import process from 'node:process';
import { fileURLToPath } from 'node:url';
import { oeffnen } from './browser.mjs';
import { mitBildschirmen } from './faelle.mjs';
import { ORDNER } from './ordner.mjs';
import {
    aktiv, behalten, freierPort, ganz, gefragt, laeuft, ordnerDaten, pause, pruefung, standIst, titel, warten, zweiteVersion,
} from './pruefung.mjs';

const hier = path.dirname(fileURLToPath(import.meta.url));
const schalter = process.argv.slice(2);
const nur = schalter.includes('--nur') ? schalter[schalter.indexOf('--nur') + 1] : null;
// (--nur names a way, or a row: WAY_ROW)
const nurWeise = nur?.split('_')[0] ?? null;
const wieBisher = schalter.includes('--arbeiter-wie-bisher');
const [serverName, serverPfad, browserName, gebaut, bauen, dialog345, ...programm] =
    schalter.filter((a, i) => !a.startsWith('--') && schalter[i - 1] !== '--nur');
const { tabelle } = mitBildschirmen(dialog345, programm);
const FAELLE = ['rechtwinklig345', 'nichtKonstruierbar', 'ruecktaste'];

// Each server's config and how it runs in the foreground, given the config and a folder of its own.
const SERVER = {
    nginx: { konfig: 'nginx.conf', argumente: (konfig, lauf) => ['-c', konfig, '-p', lauf, '-e', path.join(lauf, 'fehler.log')] },
    apache2: { konfig: 'apache2.conf', argumente: (konfig) => ['-f', konfig, '-DFOREGROUND'] },
    lighttpd: { konfig: 'lighttpd.conf', argumente: (konfig) => ['-D', '-f', konfig] },
    caddy: { konfig: 'Caddyfile', argumente: (konfig) => ['run', '--config', konfig, '--adapter', 'caddyfile'] },
};
// The config's lines for each way (those that begin with the variant's name).
const WEISEN = { einfach: [], saubereAdressen: ['umleitung', 'langerCache'], jsAlsText: ['jsAlsText'] };
if (!SERVER[serverName] || (nur && !WEISEN[nurWeise])) {
    console.log(`no such server or way: ${serverName} ${nur ?? ''}`);
    process.exit(2);
}

// Workers that a server runs as another user read the folder too.
const tmp = mkdtempSync(path.join(os.tmpdir(), 'gastgeber-'));
chmodSync(tmp, 0o755);
const ordnerB = zweiteVersion(bauen, path.join(tmp, 'zweite', 'seitenpruefung'));
// (the worker as it once was: the same version, made by the build's command with its option for it)
const ordnerA = wieBisher
    ? zweiteVersion(bauen, path.join(tmp, 'wieBisher', 'seitenpruefung'), ordnerDaten(gebaut).version, '--arbeiter-wie-bisher') : gebaut;
const wurzel = path.join(tmp, 'www');
const hochgeladen = path.join(wurzel, ORDNER);
// The whole folder, as a teacher uploads it over the one before: unzipped on the server, its files
// keep the date of their build (the first version's a year back, the next's two days), which the
// server gives as their Last-Modified, and which makes a browser hold them fresh for long.
const TAG = 24 * 3600;
function hochladen(ordner) {
    rmSync(hochgeladen, { recursive: true, force: true });
    cpSync(ordner, hochgeladen, { recursive: true });
    const datum = Date.now() / 1000 - (ordner === ordnerA ? 365 : 2) * TAG;
    for (const name of readdirSync(hochgeladen)) {
        utimesSync(path.join(hochgeladen, name), datum, datum);
    }
}

// The server's port: one free on the loopback when a row first starts its server; where another took it
// in the moment before the server bound it, the server says so, and the row takes another. (None of
// these servers binds a port of its own choosing and says which.) A server started anew within a row
// keeps the port: the browser's site is its origin.
let port = 0;
let adresse = '';
// An answer of the server's as it comes, not decompressed: { status, kopf }.
const anfrage = (pfad, kopf = {}) => new Promise((antwort, fehler) => {
    get(`http://127.0.0.1:${port}${pfad}`, { headers: kopf }, (a) => {
        a.resume();
        a.on('end', () => antwort({ status: a.statusCode, kopf: a.headers }));
    }).on('error', fehler);
});

async function starten(weise, { neuerPort = false } = {}) {
    for (let versuch = 1; ; versuch++) {
        if (neuerPort) {
            port = await freierPort();
            adresse = `http://127.0.0.1:${port}${ORDNER}`;
        }
        try {
            return await einmalStarten(weise);
        } catch (e) {
            if (!neuerPort || versuch === 5 || !/in use/i.test(e.message)) {
                throw e;
            }
        }
    }
}
async function einmalStarten(weise) {
    const lauf = mkdtempSync(path.join(tmp, `${serverName}-`));
    const an = WEISEN[weise];
    const konfig = readFileSync(path.join(hier, 'gastgeber', SERVER[serverName].konfig), 'utf8')
        .replace(/^#(\w+)\s?/gm, (zeile, variante) => (an.includes(variante) ? '' : zeile))
        .replaceAll('@PORT@', String(port)).replaceAll('@WURZEL@', wurzel).replaceAll('@LAUF@', lauf).replaceAll('@ORDNER@', ORDNER);
    const datei = path.join(lauf, SERVER[serverName].konfig);
    writeFileSync(datei, konfig);
    let ausgabe = '';
    const prozess = spawn(serverPfad, SERVER[serverName].argumente(datei, lauf), {
        stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, HOME: lauf, XDG_DATA_HOME: lauf, XDG_CONFIG_HOME: lauf },
    });
    prozess.stdout.on('data', (d) => { ausgabe += d; });
    prozess.stderr.on('data', (d) => { ausgabe += d; });
    try {
        await warten(() => {
            if (prozess.exitCode !== null) {
                throw new Error(`${serverName} ended with ${prozess.exitCode}`);
            }
            return anfrage(ORDNER).then(() => true, () => false);
        }, `answered as ${serverName}`);
    } catch (e) {
        prozess.kill();
        let log = '';
        try {
            log = readFileSync(path.join(lauf, 'fehler.log'), 'utf8');
        } catch { /* none written */ }
        throw new Error(`${e.message}: ${ausgabe}${log}`);
    }
    return {
        beenden: () => new Promise((fertig) => {
            if (prozess.exitCode !== null) {
                fertig();
                return;
            }
            prozess.on('exit', () => fertig());
            prozess.kill('SIGTERM');
        }),
    };
}

const { urteil, pruefen, ende } = pruefung({ nur: nur === nurWeise ? null : nur });
const bildschirm = (browser) => browser.ausfuehren(() => ({
    text: document.getElementById('bildschirm').textContent,
    fokus: document.activeElement?.id === 'tasten',
    beendet: !document.getElementById('ende').hidden,
    ende: document.getElementById('endeText').textContent,
}));
// A case typed key by key, each step once the screen ends with what it waits for, the first once the
// field has the focus (a key before the page's first frame, which gives it the focus, goes nowhere).
async function durchlaufen(browser, fall) {
    for (const [warte, tasten] of fall.schritte) {
        await warten(async () => {
            const jetzt = await bildschirm(browser);
            return jetzt.text.endsWith(warte) && jetzt.fokus;
        }, `showed ${JSON.stringify(warte.slice(-40))} and the cursor`);
        for (const zeichen of tasten) {
            await browser.tippen(zeichen);
        }
    }
    const z = await warten(async () => {
        const jetzt = await bildschirm(browser);
        return jetzt.beendet && jetzt;
    }, 'ended');
    return [z.text === fall.erwartet && z.ende === fall.ende, `shown ${JSON.stringify(z.text)}, ended "${z.ende}"`];
}

// The app opened as from a link or the home screen: a navigation that a page starts, from a page of the
// site's own beside the folder, not the driver's loading of an address (which a browser may take as a
// reload).
mkdirSync(wurzel, { recursive: true });
writeFileSync(path.join(wurzel, 'start.html'), '<!DOCTYPE html><html lang="de"><meta charset="utf-8"><title>Start</title>' +
    `<link rel="icon" href="data:,"><a id="app" href="${ORDNER}">Seitenprüfung</a></html>`);
async function vonEinemLink(browser) {
    await browser.laden(`http://127.0.0.1:${port}/start.html`);
    await browser.ausfuehren(() => document.getElementById('app').click());
    await warten(async () => (await titel(browser).catch(() => '')).startsWith('seitenpruefung'), 'opened from a link');
}

// The next version uploaded while a fresh browser has the first kept and open, and then: STEP(BROWSER)
// until the page runs the new version, or not. (The server is started anew after the upload, as if it
// came a while before: lighttpd holds what it knows of a file for a second or two.) A page with a key used (a 3 typed) runs on under it,
// with the key where it was, and says that the new version is loaded.
const [titelA, titelB] = [ordnerA, ordnerB].map((o) => `seitenpruefung ${ordnerDaten(o).version}`);
const wiederGezeigt = (browser) => browser.ausfuehren(() => document.dispatchEvent(new Event('visibilitychange')));
async function mitTaste(browser) {
    await browser.tippen('3');
    // (WebKit's driver may answer before the page has had the key: the key first, then the new version)
    await warten(async () => (await browser.ausfuehren(() => document.getElementById('zeile').textContent)) === '3', 'took the 3');
    await wiederGezeigt(browser);
    const zeile = await standIst(browser, 'neuGeladen');
    // (and active, as it is by the time a learner opens the app again)
    await aktiv(browser);
    await pause(1000);
    const [jetzt, getippt] = [await titel(browser), await browser.ausfuehren(() => document.getElementById('zeile').textContent)];
    if (jetzt !== titelA || getippt !== '3') {
        throw new Error(`after a key, the new version kept, it runs "${jetzt}" with "${getippt}" typed, saying ${JSON.stringify(zeile.text)}`);
    }
}
const NEUE_VERSION = [
    ['ohneTaste_vonEinemLink', (browser) => vonEinemLink(browser)],
    ['ohneTaste_perAdresse', (browser) => browser.laden(adresse)],
    ['ohneTaste_wiederGezeigt', (browser) => wiederGezeigt(browser)],
    ['mitTaste_vonEinemLink', async (browser) => {
        await mitTaste(browser);
        await vonEinemLink(browser);
    }],
    ['mitTaste_perAdresse', async (browser) => {
        await mitTaste(browser);
        await browser.laden(adresse);
    }],
];
async function mitNeuerVersion(weise, schritt) {
    hochladen(ordnerA);
    let server = await starten(weise, { neuerPort: true });
    const browser = await oeffnen(browserName, {});
    try {
        await vonEinemLink(browser);
        await standIst(browser, 'gespeichert');
        await aktiv(browser);
        await gefragt(browser);
        await laeuft(browser);
        await server.beenden();
        hochladen(ordnerB);
        server = await starten(weise);
        await schritt(browser);
        const neu = await warten(async () => (await titel(browser).catch(() => '')) === titelB, `ran ${titelB}`).catch(() => false);
        const zeile = await standIst(browser, 'gespeichert');
        let kept = {};
        await warten(async () => ganz(kept = await behalten(browser), ordnerB), 'kept the new version alone').catch(() => {});
        return [neu && ganz(kept, ordnerB) && browser.fehler.length === 0,
            `it runs "${await titel(browser)}", saying ${JSON.stringify(zeile.text)}; kept ${JSON.stringify(kept)}; ` +
            `errors: ${browser.fehler.join('; ')}`];
    } catch (e) {
        // (what the browser's driver said, where the browser itself failed: WebKit's page once crashed or hung here)
        throw new Error(`${e.message}\n${browser.protokoll().slice(-3000)}`);
    } finally {
        await browser.beenden();
        await server.beenden();
    }
}

// WebKitGTK's web process crashed now and then in these rows under CI's load (its driver wrote
// "WebProcess CRASHED"; the cause is not found): such a row is said to have crashed, and runs once
// more in a fresh browser, where it must pass as any row.
async function einmalNachAbsturz(zeile, weise, schritt) {
    try {
        return await mitNeuerVersion(weise, schritt);
    } catch (e) {
        if (!/WebProcess CRASHED/.test(e.message)) {
            throw e;
        }
        console.log(`crashed ${zeile}: WebKit's web process crashed; the row runs once more`);
        return mitNeuerVersion(weise, schritt);
    }
}

try {
    for (const weise of nur ? [nurWeise] : Object.keys(WEISEN)) {
        hochladen(ordnerA);
        const server = await starten(weise, { neuerPort: true });
        // What the server does, as set: compressed, redirected, cached, .js as text.
        await pruefen(`${weise}_wieEingestellt`, async () => {
            const seite = await anfrage(ORDNER, { 'Accept-Encoding': 'gzip' });
            const umgeleitet = await anfrage(`${ORDNER}index.html`);
            const arbeiter = await anfrage(`${ORDNER}offline.js`);
            const an = WEISEN[weise];
            const gut = /gzip/.test(seite.kopf['content-encoding'] ?? '') && seite.status === 200 &&
                (umgeleitet.status === 301 && umgeleitet.kopf.location?.endsWith(ORDNER)) === an.includes('umleitung') &&
                /max-age=31536000/.test(seite.kopf['cache-control'] ?? '') === an.includes('langerCache') &&
                /^text\/plain/.test(arbeiter.kopf['content-type']) === an.includes('jsAlsText');
            return [gut, `the folder: ${seite.status} ${JSON.stringify(seite.kopf)}; index.html: ${umgeleitet.status} ` +
                `${umgeleitet.kopf.location ?? ''}; offline.js: ${arbeiter.kopf['content-type']}`];
        });
        const browser = await oeffnen(browserName, {});
        try {
            await browser.laden(adresse);
            if (weise === 'jsAlsText') {
                await pruefen(`${weise}_nichtsBehalten`, async () => {
                    await laeuft(browser);
                    await standIst(browser, 'server');
                    const kept = await browser.ausfuehren(async () => (await caches.keys()).length);
                    return [kept === 0, `${kept} caches`];
                });
                continue;
            }
            await standIst(browser, 'gespeichert').catch(() => {});
            await aktiv(browser).catch(() => {});
            await pruefen(`${weise}_behalten`, async () => {
                const [zeile, kept] = [await standIst(browser, 'gespeichert'), await behalten(browser)];
                return [ganz(kept, ordnerA), `the line says ${JSON.stringify(zeile.text)}; kept ${JSON.stringify(kept)}`];
            });
            await server.beenden();
            for (const name of FAELLE) {
                await pruefen(`${weise}_ohneNetz_${name}`, async () => {
                    await browser.laden(adresse);
                    return durchlaufen(browser, tabelle[name]);
                });
            }
            urteil(`${weise}_keinFehler`, browser.fehler.length === 0, browser.fehler.join('; '));
        } finally {
            await browser.beenden();
            await server.beenden();
        }
        if (weise !== 'jsAlsText') {
            for (const [zeile, schritt] of NEUE_VERSION) {
                await pruefen(`${weise}_neueVersion_${zeile}`, () => einmalNachAbsturz(`${weise}_neueVersion_${zeile}`, weise, schritt));
            }
        }
    }
} finally {
    rmSync(tmp, { recursive: true, force: true });
}
ende(`${serverName}, ${browserName}`);
