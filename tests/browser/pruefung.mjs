// What every browser test here does the same way: checks by name, each passed or failed with why;
// waiting for a page's condition; what the web app's worker keeps; the folder's files as its worker
// names them.
//   const p = pruefung({ nur }): p.urteil(NAME, GOOD, WHY); await p.pruefen(NAME, STEP) runs STEP, which
//   gives [GOOD, WHY], a throw failing it (where nur names a row, that row's STEP alone); p.ende(TITLE)
//   prints the sums and exits, 0 if none failed (and, with nur, the row was there)
//   await bis(BROWSER, CONDITION, WHAT, VALUES...): CONDITION(VALUES...) run in the page until it gives a
//   true value, which comes back; after 20 s a throw that the page never did WHAT
//   await warten(CONDITION): as bis, with a condition of the test's own
//   await behalten(BROWSER): { cache's name: { file's name: its SHA-256 } } of the page's origin
//   await aktiv(BROWSER): once the page's worker is active, so that the next opening is its
//   await gefragt(BROWSER): once the page's question for a new worker is answered (before a test
//   uploads the next version: as a real upload comes after it)
//   ordnerDaten(FOLDER): { version, dateien: [[name, SHA-256]...] } of the web folder as it lies: its
//   page's version, and each file that its worker is to keep (all but the worker and the notes)
//   ganz(KEPT, FOLDER): whether what behalten gave is exactly the folder's version, each file by its sum
//   await stand(BROWSER): { name, text } of the page's line that says whether the app is kept;
//   await standIst(BROWSER, NAME): the same, once the line is in the state NAME
//   await laeuft(BROWSER): once the program has taken over the page's console
//   await titel(BROWSER): the page's title, which names its version
//   await freierPort(): a port of the loopback that is free now (for a server that cannot bind one itself)
//   await raumServer(FOLDER): Python's http.server serving FOLDER on the loopback, on a port that it
//   bound itself, once it listens: { prozess, port }
//   zweiteVersion(BUILD.json, FOLDER, [VERSION, OPTIONS...]): the web folder made anew into FOLDER, as
//   another version (9.9.9-zweite unless named), with the command that made the first, but for its
//   version and targets, and the build's OPTIONS for tests (bauen.py)
import { spawn, spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import process from 'node:process';

export const FRIST = 20000;
export const pause = (ms) => new Promise((weiter) => setTimeout(weiter, ms));

export function pruefung({ nur = null } = {}) {
    let bestanden = 0;
    let fehlgeschlagen = 0;
    let nurGefunden = false;
    const urteil = (name, gut, warum) => {
        if (gut) {
            bestanden++;
            console.log(`ok      ${name}`);
        } else {
            fehlgeschlagen++;
            console.log(`FAILED ${name}: ${warum}`);
        }
    };
    return {
        urteil,
        fehlgeschlagen: () => fehlgeschlagen,
        async pruefen(name, schritt) {
            if (nur !== null && name !== nur) {
                return;
            }
            nurGefunden = true;
            try {
                const [gut, warum] = await schritt();
                urteil(name, gut, warum);
            } catch (e) {
                urteil(name, false, `${e.name}: ${e.message || e.stack}`);
            }
        },
        ende(titel) {
            if (nur !== null && !nurGefunden) {
                urteil(`nur_${nur}`, false, 'no row of that name ran here');
            }
            console.log(`${titel}: ${bestanden} passed, ${fehlgeschlagen} failed`);
            process.exit(fehlgeschlagen === 0 ? 0 : 1);
        },
    };
}

export async function warten(bedingung, was) {
    const ende = Date.now() + FRIST;
    for (;;) {
        const wert = await bedingung();
        if (wert) {
            return wert;
        }
        if (Date.now() > ende) {
            throw new Error(`the page never ${was}`);
        }
        await pause(20);
    }
}

export const bis = (browser, bedingung, was, ...werte) => warten(() => browser.ausfuehren(bedingung, ...werte), was);

export const behalten = (browser) => browser.ausfuehren(async () => {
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
});

export const aktiv = (browser) => bis(browser, async () =>
    (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated', 'had its worker active');

export const gefragt = (browser) => bis(browser, () => performance.getEntriesByName('nachNeuemGefragt').length > 0,
    'had its question for a new worker answered');

export function ordnerDaten(ordner) {
    const seite = readFileSync(path.join(ordner, 'index.html'), 'utf8');
    return {
        version: seite.match(/<p id="stand" data-version="([^"]*)">/)[1],
        dateien: readdirSync(ordner).filter((name) => name !== 'offline.js' && !name.endsWith('.txt')).map((name) =>
            [name, `sha256-${createHash('sha256').update(readFileSync(path.join(ordner, name))).digest('base64')}`]),
    };
}

// Whether a cache listing is exactly one version's files, each under its sum.
export function ganz(inhalt, ordner) {
    const { version, dateien } = ordnerDaten(ordner);
    const namen = Object.keys(inhalt);
    return namen.length === 1 && namen[0].includes(` ${version} `) &&
        JSON.stringify(Object.entries(inhalt[namen[0]]).sort()) === JSON.stringify([...dateien].sort());
}

// The line that says whether the app is kept: its state's name and its text.
export const stand = (browser) => browser.ausfuehren(() => {
    const zeile = document.getElementById('stand');
    return { name: zeile?.dataset.stand ?? '', text: zeile?.textContent ?? '' };
});

export function zweiteVersion(bauen, ordner, version = '9.9.9-zweite', ...optionen) {
    const [befehl, ...argumente] = JSON.parse(readFileSync(bauen, 'utf8'));
    mkdirSync(path.dirname(ordner), { recursive: true });
    const gebaut = spawnSync('python3', [befehl, ...argumente, ...optionen, '--version', version,
        '--ziel', path.join(path.dirname(ordner), 'zweite.html'), '--web', ordner], { encoding: 'utf8' });
    if (gebaut.status !== 0) {
        throw new Error(`the second version could not be made: ${gebaut.stderr}`);
    }
    return ordner;
}

export async function standIst(browser, name) {
    await bis(browser, (n) => document.getElementById('stand').dataset.stand === n, `said "${name}"`, name).catch(async (e) => {
        const jetzt = await stand(browser).catch(() => null);
        const arbeiter = await browser.ausfuehren(async () => {
            const a = await navigator.serviceWorker.getRegistration();
            return [a?.installing?.state, a?.waiting?.state, a?.active?.state];
        }).catch(() => null);
        throw new Error(`${e.name}: ${e.message}; it says ${JSON.stringify(jetzt)}, its workers installing, waiting, active: ${JSON.stringify(arbeiter)}`);
    });
    return stand(browser);
}

export const laeuft = (browser) => bis(browser, () => performance.getEntriesByName('programmBereit').length > 0, 'started the program');

export const titel = (browser) => browser.ausfuehren(() => document.title);

// (Its line "Serving HTTP on 127.0.0.1 port N …" comes once it is bound; -u, so that it comes at once.)
export const raumServer = (ordner) => new Promise((bereit, fehler) => {
    const prozess = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0'], { cwd: ordner, stdio: ['ignore', 'pipe', 'pipe'] });
    let ausgabe = '';
    prozess.stdout.on('data', (d) => {
        ausgabe += d;
        const port = ausgabe.match(/ port (\d+) /)?.[1];
        if (port) {
            bereit({ prozess, port: Number(port) });
        }
    });
    prozess.stderr.on('data', (d) => { ausgabe += d; });
    prozess.on('exit', (status) => fehler(new Error(`python3 -m http.server ended with ${status}: ${ausgabe}`)));
});

export async function freierPort() {
    const { findFreePort } = (await import('selenium-webdriver/net/portprober.js')).default;
    return findFreePort('127.0.0.1');
}
