// The app kept for use without the network, one version at a time. When it installs, the worker takes
// every file of its version into a cache of its own, each checked against the sum that the build
// wrote here, so that a file of another version (a folder half uploaded) fails the install instead of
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
const sauber = async (antwort, typ) => new Response(await antwort.blob(), { headers: { 'Content-Type': typ } });

self.addEventListener('install', (e) => {
    e.waitUntil((async () => {
        const speicher = await caches.open(SPEICHER);
        try {
            await Promise.all(DATEIEN.map(async ([name, summe, typ]) => {
                const antwort = await fetch(name, { cache: 'reload', integrity: summe });
                if (!antwort.ok || antwort.type !== 'basic') {
                    throw new Error(`${name}: ${antwort.status} ${antwort.type}`);
                }
                await speicher.put(name, await sauber(antwort, typ));
            }));
        } catch (fehler) {
            // What came before the failure goes too: no half version stays behind.
            await caches.delete(SPEICHER);
            throw fehler;
        }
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

// The page asks which version is kept, to say so.
self.addEventListener('message', (e) => e.data === 'version' && e.ports[0]?.postMessage(VERSION));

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
    e.respondWith((async () => (await (await caches.open(SPEICHER)).match(name)) ?? fetch(e.request))());
});
