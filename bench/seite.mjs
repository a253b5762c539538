// How fast the page is in each browser, as ratios: the first prompt against two pages opened the same
// way, each as the engine's own first contentful paint counts it from the navigation's start; from a
// file (the page), and from a worker's cache (the web folder, and each page it is measured against in
// a folder with a worker that keeps it). The first is the page's own shell: the same page without its
// scripts and its notices, which is what the program's bytes and the script cost its first frame. The
// second is the floor, a page that holds the first prompt's text and nothing else (bench/boden.html),
// which is what the page's head, style and markup cost on top. Then, from a file, when the program has
// taken over behind its first prompt; the echo of a typed key and the verdict after the last Enter, from
// the key's event to the next frame, in frames of 16 ms; the page's size against 128 KiB. A measurement,
// not a gate. Run it under xvfb-run for WebKit.
//   node bench/seite.mjs PAGE FOLDER [BROWSER...]     (FOLDER: the web folder; default: chromium firefox webkit)
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import os from 'node:os';
import path from 'node:path';
import process from 'node:process';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { oeffnen } from '../tests/browser/browser.mjs';
import { artVon } from '../tests/browser/ordner.mjs';

const hier = path.dirname(fileURLToPath(import.meta.url));
const [seite, ordner, ...namen] = process.argv.slice(2);
const RUNDEN = 31;
const FRAME = 16;
const median = (werte) => [...werte].sort((a, b) => a - b)[Math.floor(werte.length / 2)];
// Browsers that count in whole milliseconds give a median of few values (at a floor of 7 ms: 1.14,
// 1.29, 1.43 ...); the mean of the middle half of the times says more between them.
const mitteMittel = (werte) => {
    const mitte = [...werte].sort((a, b) => a - b).slice(Math.floor(werte.length / 4), Math.ceil(werte.length * 3 / 4));
    return mitte.reduce((summe, w) => summe + w, 0) / mitte.length;
};

// A page without its scripts, its notices, and the policy that would refuse the script which registers
// the shell's worker.
const huelle = (text) => text.replace(/<script\b.*?<\/script>\n?/gs, '').replace(/<noscript>(?!<p class).*?<\/noscript>\n?/s, '')
    .replace(/<meta http-equiv="Content-Security-Policy"[^>]*>\n?/, '');
const arbeit = mkdtempSync(path.join(os.tmpdir(), 'bench-'));
const huelleDatei = path.join(arbeit, 'huelle.html');
writeFileSync(huelleDatei, huelle(readFileSync(seite, 'utf8')));
// A page as a web folder: kept by a worker that serves it from its cache.
const gehaltenerOrdner = (name, text) => {
    const ziel = path.join(arbeit, name);
    mkdirSync(ziel);
    writeFileSync(path.join(ziel, 'index.html'),
        text.replace('</body>', "<script>navigator.serviceWorker.register('offline.js');</script>\n</body>"));
    writeFileSync(path.join(ziel, 'offline.js'), `
self.addEventListener('install', (e) => e.waitUntil(caches.open('${name}').then((c) => c.add('index.html')).then(() => self.skipWaiting())));
self.addEventListener('activate', (e) => e.waitUntil(self.clients.claim()));
self.addEventListener('fetch', (e) => e.respondWith(caches.match(new URL(e.request.url).pathname.endsWith('/') ? 'index.html' : e.request, { cacheName: '${name}' })
    .then((a) => a ?? fetch(e.request))));
`);
    return ziel;
};
const boden = readFileSync(path.join(hier, 'boden.html'), 'utf8');
// The folders from the loopback, each at a path of its own (the web folder's shell beside its icons).
const ordnerVon = {
    '/seite/': ordner,
    '/huelle/': gehaltenerOrdner('huelle', huelle(readFileSync(path.join(ordner, 'index.html'), 'utf8'))),
    '/boden/': gehaltenerOrdner('boden', boden),
};
const server = createServer((anfrage, antwort) => {
    const pfad = new URL(anfrage.url, 'http://bench').pathname;
    const wurzel = Object.keys(ordnerVon).find((w) => pfad.startsWith(w));
    const name = wurzel && (pfad.slice(wurzel.length) || 'index.html');
    try {
        const inhalt = readFileSync(path.join(ordnerVon[wurzel], path.basename(name)));
        antwort.writeHead(200, { 'Content-Type': artVon(name) }).end(inhalt);
    } catch {
        antwort.writeHead(404).end();
    }
});
await new Promise((bereit) => server.listen(0, '127.0.0.1', bereit));
const http = `http://127.0.0.1:${server.address().port}`;

// The first contentful paint, from the start of the navigation, as the browser counts it.
async function erstesBild(browser, adresse) {
    await browser.laden(adresse);
    for (;;) {
        const zeit = await browser.ausfuehren(() => performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? null);
        if (zeit !== null) {
            return zeit;
        }
        await new Promise((weiter) => setTimeout(weiter, 5));
    }
}
// The page against the others, opened in turn, after one of each to warm the browser up.
async function vergleich(browser, seiteUrl, gegen) {
    const adressen = [seiteUrl, ...Object.values(gegen)];
    const zeiten = adressen.map(() => []);
    for (const adresse of adressen) {
        await erstesBild(browser, adresse);
    }
    for (let i = 0; i < RUNDEN; i++) {
        for (const [j, adresse] of adressen.entries()) {
            zeiten[j].push(await erstesBild(browser, adresse));
        }
    }
    const s = median(zeiten[0]);
    return Object.keys(gegen).map((name, j) => {
        const b = median(zeiten[j + 1]);
        const mitte = mitteMittel(zeiten[0]) / mitteMittel(zeiten[j + 1]);
        return `${(s / b).toFixed(2)} x ${name} (${s.toFixed(1)} ms against ${b.toFixed(1)} ms; the middle halves' means ${mitte.toFixed(2)} x)`;
    }).join(', ');
}
const gehalten = (browser) => browser.ausfuehren(() => navigator.serviceWorker.ready.then(async () => {
    for (let i = 0; i < 200 && !navigator.serviceWorker.controller; i++) {
        await new Promise((weiter) => setTimeout(weiter, 10));
    }
    return (await caches.keys()).length;
}));

try {
    const groesse = statSync(seite).size;
    console.log(`page: ${groesse} bytes, ${(groesse / 131072).toFixed(3)} of 128 KiB`);
    for (const name of namen.length ? namen : ['chromium', 'firefox', 'webkit']) {
        const browser = await oeffnen(name, null);
        try {
            const ausDatei = await vergleich(browser, pathToFileURL(path.resolve(seite)).href, {
                'its shell': pathToFileURL(huelleDatei).href, 'the floor': pathToFileURL(path.join(hier, 'boden.html')).href,
            });
            // Opened once each, so that their workers keep them.
            for (const wurzel of Object.keys(ordnerVon)) {
                await browser.laden(`${http}${wurzel}`);
                await gehalten(browser);
            }
            const ausSpeicher = await vergleich(browser, `${http}/seite/`, { 'its shell': `${http}/huelle/`, 'the floor': `${http}/boden/` });
            // From a file: when the program has taken over, and each key's event to the frame after the
            // screen changed.
            await browser.laden(pathToFileURL(path.resolve(seite)).href);
            let bereit = null;
            while (bereit === null) {
                bereit = await browser.ausfuehren(() => performance.getEntriesByName('programmBereit')[0]?.startTime ?? null);
            }
            await browser.ausfuehren(() => {
                window.messung = [];
                let taste = null;
                document.addEventListener('keydown', (e) => { taste = e.timeStamp; }, true);
                new MutationObserver(() => {
                    if (taste !== null) {
                        const von = taste;
                        taste = null;
                        requestAnimationFrame(() => window.messung.push(performance.now() - von));
                    }
                }).observe(document.getElementById('bildschirm'), { childList: true, characterData: true, subtree: true });
            });
            for (const zeichen of '3\n4\n5\n') {
                await browser.tippen(zeichen);
                await new Promise((weiter) => setTimeout(weiter, 50));
            }
            const messung = await browser.ausfuehren(() => window.messung);
            const echo = median(messung.filter((_, i) => i % 2 === 0));
            const urteil = messung[messung.length - 1];
            console.log(`${name}: first prompt (first contentful paint, medians of ${RUNDEN}) from a file ${ausDatei}, ` +
                `from the worker's cache ${ausSpeicher}; the program ready ${bereit.toFixed(1)} ms after the ` +
                `navigation's start; echo ${(echo / FRAME).toFixed(2)} frames, verdict ${(urteil / FRAME).toFixed(2)} frames`);
        } finally {
            await browser.beenden();
        }
    }
} finally {
    server.close();
    rmSync(arbeit, { recursive: true, force: true });
}
