// Whether the app is kept on this device for use without the network, as one line of the page's foot
// says it. Served from its web folder (this page beside its manifest), the page has its worker
// (offline.js) keep the app once it has loaded, and the line follows the worker's real state; opened
// as a file, or as the single page, the page asks for nothing, and the line says so. Where the worker
// cannot be had, the program runs all the same.
//   The line's states, by name (its data-stand); none until the worker's state is known:
//     einzeln       the single page, which the build gives this line (bauen.py), wherever it is opened:
//                   it fetches nothing, so nothing is kept, nothing is needed
//     datei         the web folder's page opened from a disk: the same
//     laedt         a version is being kept
//     gespeichert   this version is kept, and opens without the network (a private window, which no
//                   engine lets a page tell apart, keeps it until it is closed: the words say so)
//     neuGeladen    a newer version is kept, and starts at the next "Neu starten" or opening (at once,
//                   where no key has been used yet on this page)
//     http, server, browser   nothing kept, and why: an address with http://, files that the server
//                   gives wrongly (the worker as no script, a file that it answers with an error), a
//                   browser that keeps nothing here (switched off in its settings or by the school,
//                   all cookies blocked, a private window of some browsers)
//     netz          the connection broke while the app was being kept; the next opening tries again
//     version       a file on the server is of another version (a folder half uploaded)
//     skript        the worker did not arrive: the connection broke, or the server has no offline.js
//     geloescht     what was kept is gone (the site's data cleared): the next opening keeps it again

export const STAENDE = {
    einzeln: () => 'Die Seite lädt nichts nach und speichert nichts.',
    datei: () => `Als Datei geöffnet: ${STAENDE.einzeln()}`,
    laedt: () => 'Ohne Netz: Die App wird gerade auf diesem Gerät gespeichert …',
    gespeichert: (version) => `Ohne Netz: Version ${version} ist auf diesem Gerät gespeichert und startet auch ohne Netz ` +
        '(in einem privaten Fenster nur, bis es geschlossen wird).',
    neuGeladen: (version) => `Ohne Netz: Die neue Version ${version} ist geladen und startet mit „Neu starten“ oder beim ` +
        'nächsten Öffnen.',
    http: () => 'Ohne Netz startet die App hier nicht: Die Adresse beginnt mit http:// statt https://.',
    server: () => 'Ohne Netz startet die App hier nicht: Der Server liefert ihre Dateien falsch aus.',
    browser: () => 'Ohne Netz startet die App hier nicht verlässlich: Dieser Browser speichert sie hier nicht, etwa weil es in seinen ' +
        'Einstellungen abgeschaltet ist oder in einem privaten Fenster. Vielleicht öffnet er sie noch aus seinem Zwischenspeicher, ' +
        'aber darauf ist kein Verlass.',
    netz: () => 'Ohne Netz startet die App hier noch nicht: Die Verbindung ist beim Speichern abgebrochen. Beim nächsten Öffnen ' +
        'mit Netz versucht sie es wieder.',
    version: () => 'Ohne Netz startet die App hier nicht: Auf dem Server liegt eine Datei einer anderen Version, der Ordner ist ' +
        'wohl nicht ganz hochgeladen.',
    skript: () => 'Ohne Netz startet die App hier noch nicht: offline.js kam nicht an, weil die Verbindung abbrach oder die Datei ' +
        'auf dem Server fehlt. Beim nächsten Öffnen mit Netz versucht sie es wieder.',
    geloescht: () => 'Ohne Netz startet die App hier nicht mehr: Die gespeicherten Daten der Seite sind gelöscht. Beim nächsten ' +
        'Öffnen mit Netz wird sie wieder gespeichert.',
};

// A newer version than the page runs, kept by the worker, is handed to neuere(LADEN) for the console
// to start (a page that came from the browser's own memory of it, as WebKit's may, runs the version
// before while the worker holds the new one): LADEN() loads the page anew, as the worker has it, and
// says whether it does, which is once a tab until a page of that version runs. Should the page that
// starts be the version before again, it runs on as it is.
const NEUERE = 'seitenpruefung neuere Version';
const neuereLaden = (version) => () => {
    try {
        if (sessionStorage.getItem(NEUERE) === version) {
            return false;
        }
        sessionStorage.setItem(NEUERE, version);
    } catch {
        return false;
    }
    location.reload();
    return true;
};
const neuereLaeuft = (version) => {
    try {
        if (sessionStorage.getItem(NEUERE) === version) {
            sessionStorage.removeItem(NEUERE);
        }
    } catch {
        // (nothing was kept, then)
    }
};

export function speicherstand(zeile, neuere) {
    const zeigen = (stand, version) => {
        zeile.dataset.stand = stand;
        zeile.textContent = STAENDE[stand](version);
    };
    if (location.protocol === 'file:') {
        zeigen('datei');
        return;
    }
    if (!window.isSecureContext) {
        zeigen('http');
        return;
    }
    if (!navigator.serviceWorker) {
        zeigen('browser');
        return;
    }
    // The worker says which version it keeps.
    const versionVon = (arbeiter) => new Promise((antwort) => {
        const kanal = new MessageChannel();
        kanal.port1.onmessage = (e) => antwort(e.data);
        arbeiter.postMessage('version', [kanal.port2]);
    });
    // Why the last install failed, as its worker said (it says so before it is gone; Firefox then
    // refuses the registration as well, which alone would say that the worker did not arrive).
    let gemeldet = null;
    navigator.serviceWorker.startMessages();
    navigator.serviceWorker.addEventListener('message', (e) => {
        if (e.data?.fehlgeschlagen in STAENDE) {
            e.ports[0]?.postMessage('gehoert');
            gemeldet = e.data.fehlgeschlagen;
            if (['server', 'skript'].includes(zeile.dataset.stand)) {
                zeigen(gemeldet);
            }
        }
    });
    // A worker that installs keeps its version; once installed, it holds it whole, and it takes over
    // at once (an install that fails leaves the one before, or none). Chromium takes about a second to
    // make it active beside a worker that has the page: the line follows the installed one, and looks
    // again once it is active. Only the last look counts: a worker that answers late, after a newer one
    // took over, says nothing of now.
    let letzterBlick = 0;
    const verfolgen = async (anmeldung) => {
        const blick = ++letzterBlick;
        const gehalten = anmeldung.waiting ?? anmeldung.active;
        if (anmeldung.installing) {
            zeigen('laedt');
            anmeldung.installing.addEventListener('statechange', () => verfolgen(anmeldung), { once: true });
        } else if (gehalten) {
            if (gehalten.state !== 'activated') {
                gehalten.addEventListener('statechange', () => verfolgen(anmeldung), { once: true });
            }
            const version = await versionVon(gehalten);
            if (blick !== letzterBlick) {
                return;
            }
            if (version === null) {
                zeigen('geloescht');
            } else {
                zeigen(version === zeile.dataset.version ? 'gespeichert' : 'neuGeladen', version);
                if (version === zeile.dataset.version) {
                    neuereLaeuft(version);
                } else if (gehalten.state === 'activated') {
                    neuere(neuereLaden(version));
                }
            }
        } else {
            zeigen(gemeldet ?? 'server');
        }
    };
    // Once the page has loaded: the worker's install then takes nothing from it. A browser looks for a
    // new worker by itself only now and then (WebKit, where the host lets it keep files long, not when
    // the app is opened from a link or the home screen): the page asks for one at every opening, past
    // the HTTP cache (updateViaCache), so that a new version comes by the second opening after its
    // upload. Without the network the question fails, and the kept version runs on. (Once it is
    // answered, or where none was asked: a mark, for the tests.)
    const anmelden = () => navigator.serviceWorker.register('offline.js', { updateViaCache: 'none' }).then((anmeldung) => {
        anmeldung.addEventListener('updatefound', () => verfolgen(anmeldung));
        const gefragt = anmeldung.active && !anmeldung.installing && !anmeldung.waiting ? anmeldung.update() : Promise.resolve();
        gefragt.catch(() => {}).finally(() => performance.mark('nachNeuemGefragt'));
        return verfolgen(anmeldung);
    // Refused: the worker given as no script is the server's doing (SecurityError in every engine); one
    // that did not arrive (TypeError) the connection's or a missing file's, which no engine tells apart;
    // unless the browser keeps nothing for this page at all.
    }, (fehler) => caches.keys().then(() => zeigen(fehler.name === 'SecurityError' ? 'server' : gemeldet ?? 'skript'),
        () => zeigen('browser')));
    // Back on the page (from the browser's settings, say): what was kept may be gone. And a page kept
    // alive in the background (an app on the home screen brought back to the front) opens with no
    // navigation: it asks for a new worker then too.
    document.addEventListener('visibilitychange', async () => {
        if (document.visibilityState === 'visible' && ['gespeichert', 'neuGeladen'].includes(zeile.dataset.stand)) {
            const anmeldung = await navigator.serviceWorker.getRegistration();
            if (anmeldung) {
                anmeldung.update().catch(() => {});
                verfolgen(anmeldung);
            } else {
                zeigen('geloescht');
            }
        }
    });
    if (document.readyState === 'complete') {
        anmelden();
    } else {
        addEventListener('load', anmelden, { once: true });
    }
}
