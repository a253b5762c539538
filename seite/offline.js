// The app kept for use without the network, one version at a time. When it installs, the worker takes
// every file of its version into a cache of its own, each checked against the sum that the build
// wrote here (fetched past the HTTP cache), so that a file of another version (a folder half uploaded) fails the install instead of
// standing beside this version's; then it serves the app from that cache alone. A new upload brings a
// new worker (its sums differ): the browser fetches it when the app is opened, and it replaces the old
// one at once, deleting the old cache. The page that is open already runs on, since it holds all it
// needs; from the next opening on, the new version opens.
'use strict';

const VERSION = '@VERSION@';
const DATEIEN = @DATEIEN@; // [name, SHA-256 of its bytes, its type] of every file of this version
// Caches are the origin's: a name of this folder's own, so that copies at other paths keep theirs.
const ART = `seitenpruefung ${self.registration.scope} `;
const SPEICHER = `${ART}${VERSION} @KENNUNG@`;
// What is kept of a file is a copy of its own: its bytes as they arrived (decoded, however the host
// compressed them), with the type that the build gave it, as a plain answer. A host that redirects
// (…/index.html to …/, as "clean URLs" do) or names another type gives the same copy; the redirected
// answer itself would be refused for a navigation, by Chromium at least, and the app dead.
// (The build's --arbeiter-wie-bisher, for the tests: the answer kept as it came, as this worker once did.)
const WIE_ANGEKOMMEN = @WIE_ANGEKOMMEN@;
const sauber = (antwort, bytes, typ) => (WIE_ANGEKOMMEN ? antwort : new Response(bytes, { headers: { 'Content-Type': typ } }));
// An install that fails says why to the pages open: 'netz' where the connection broke, 'server' where
// the server answered with an error or from elsewhere, 'version' where a file is not this version's
// (its sum differs: a folder half uploaded).
class Fehlschlag extends Error {
    constructor(grund, was) {
        super(`${grund}: ${was}`);
        this.grund = grund;
    }
}
// A file as it arrives, past the HTTP cache both ways: nothing is read from it, and nothing that came
// cut off is left in it. Where the answer names its length and arrived shorter (Firefox and WebKit
// give what came of a connection that ended in the middle), the connection broke.
const ankommen = async (name) => {
    let antwort = null;
    try {
        antwort = await fetch(name, { cache: 'no-store' });
    } catch (fehler) {
        throw new Fehlschlag('netz', `${name}: ${fehler}`);
    }
    if (!antwort.ok || antwort.type !== 'basic') {
        throw new Fehlschlag('server', `${name}: ${antwort.status} ${antwort.type}`);
    }
    const laenge = antwort.headers.has('Content-Encoding') ? NaN : Number(antwort.headers.get('Content-Length') ?? NaN);
    try {
        const bytes = await antwort.clone().arrayBuffer();
        if (bytes.byteLength < laenge) {
            throw new Error(`${bytes.byteLength} of ${laenge} bytes`);
        }
        return [antwort, bytes, await summeVon(bytes)];
    } catch (fehler) {
        throw new Fehlschlag('netz', `${name}: ${fehler}`);
    }
};
const summeVon = async (bytes) => `sha256-${btoa(String.fromCharCode(...new Uint8Array(await crypto.subtle.digest('SHA-256', bytes))))}`;
// A file whose sum differs is asked for once more: one that a connection cut in the middle (where no
// length said how long it is) comes whole then, or cut elsewhere, or not at all; a file of another
// version comes the same again.
const holen = async (name, summe, typ) => {
    const [antwort, bytes, erste] = await ankommen(name);
    if (erste === summe) {
        return sauber(antwort, bytes, typ);
    }
    const [wieder, wiederBytes, zweite] = await ankommen(name);
    if (zweite === summe) {
        return sauber(wieder, wiederBytes, typ);
    }
    throw new Fehlschlag(zweite === erste ? 'version' : 'netz', name);
};

self.addEventListener('install', (e) => {
    e.waitUntil((async () => {
        const speicher = await caches.open(SPEICHER);
        try {
            await Promise.all(DATEIEN.map(async ([name, summe, typ]) => speicher.put(name, await holen(name, summe, typ))));
        } catch (fehler) {
            // What came before the failure goes too: no half version stays behind. Each page open is
            // told why, and the worker ends only once each has heard it (a second at most), so that
            // its word does not end with it.
            await caches.delete(SPEICHER);
            const gehoert = (await self.clients.matchAll({ type: 'window', includeUncontrolled: true })).map((seite) => {
                const kanal = new MessageChannel();
                seite.postMessage({ fehlgeschlagen: fehler.grund ?? 'server' }, [kanal.port2]);
                return new Promise((weiter) => {
                    kanal.port1.onmessage = weiter;
                    setTimeout(weiter, 1000);
                });
            });
            await Promise.all(gehoert);
            throw fehler;
        }
        await self.skipWaiting();
    })());
});

// Active, it takes the open pages at once; the version before goes beside that, not before it: WebKit
// may hold a cache's deletion while the old worker still has it open, for as long as that worker lives.
self.addEventListener('activate', (e) => {
    e.waitUntil(self.clients.claim());
    caches.keys().then((namen) => Promise.all(namen.filter((name) => name.startsWith(ART) && name !== SPEICHER)
        .map((name) => caches.delete(name))));
});

// The page asks which version is kept, to say so: none, where its files are gone (the site's data
// cleared in the browser's settings).
self.addEventListener('message', async (e) => {
    if (e.data === 'version') {
        const ganz = await caches.has(SPEICHER) && (await (await caches.open(SPEICHER)).keys()).length === DATEIEN.length;
        e.ports[0]?.postMessage(ganz ? VERSION : null);
    }
});

// The worker answers for what is its own: the folder's address and its index.html, whatever their
// query, with the kept page, and each file of its version as the cache has it (from the network where
// it has not). Every other request in its scope, a site's other pages beside the folder, LIESMICH.txt,
// a name that is not there, goes to the network as if there were no worker.
const EIGENE = new Set(DATEIEN.map(([name]) => name));
self.addEventListener('fetch', (e) => {
    const bereich = self.registration.scope;
    if (e.request.method !== 'GET' || !e.request.url.startsWith(bereich)) {
        return;
    }
    const name = new URL(e.request.url).pathname.slice(new URL(bereich).pathname.length) || 'index.html';
    if (!EIGENE.has(name)) {
        return;
    }
    e.respondWith((async () => (await caches.match(name, { cacheName: SPEICHER })) ?? fetch(e.request))());
});
