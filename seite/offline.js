// The app kept for use without the network, one version at a time. When it installs, the worker takes
// every file of its version into a cache of its own, each checked against the sum that the build
// wrote here, so that a file of another version (a folder half uploaded) fails the install instead of
// standing beside this version's; then it serves the app from that cache alone. A new upload brings a
// new worker (its sums differ): the browser fetches it when the app is opened, and it replaces the old
// one at once, deleting the old cache. The page that is open already runs on, since it holds all it
// needs; from the next opening on, the new version opens.
'use strict';

const VERSION = '@VERSION@';
const DATEIEN = @DATEIEN@; // [name, SHA-256 of its bytes] of every file of this version
// Caches are the origin's: a name of this folder's own, so that copies at other paths keep theirs.
const ART = `seitenpruefung ${self.registration.scope} `;
const SPEICHER = `${ART}${VERSION} @KENNUNG@`;

self.addEventListener('install', (e) => {
    e.waitUntil((async () => {
        const speicher = await caches.open(SPEICHER);
        await Promise.all(DATEIEN.map(async ([name, summe]) => {
            const antwort = await fetch(name, { cache: 'reload', integrity: summe });
            if (!antwort.ok) {
                throw new Error(`${name}: ${antwort.status}`);
            }
            await speicher.put(name, antwort);
        }));
        await self.skipWaiting();
    })());
});

self.addEventListener('activate', (e) => {
    e.waitUntil((async () => {
        for (const name of await caches.keys()) {
            if (name.startsWith(ART) && name !== SPEICHER) {
                await caches.delete(name);
            }
        }
        await self.clients.claim();
    })());
});

// The folder's address is its page; everything else of this folder as the cache has it, and what it
// has not from the network.
self.addEventListener('fetch', (e) => {
    const bereich = self.registration.scope;
    if (e.request.method !== 'GET' || !e.request.url.startsWith(bereich)) {
        return;
    }
    const pfad = new URL(e.request.url).pathname;
    const name = pfad === new URL(bereich).pathname ? 'index.html' : pfad.slice(new URL(bereich).pathname.length);
    e.respondWith((async () => (await (await caches.open(SPEICHER)).match(name)) ?? fetch(e.request))());
});
