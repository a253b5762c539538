// A web folder served from a path of the loopback, as from a school's server: the folder's own address
// is its index.html. Every request is noted; what a file holds, and its type, the caller says.
//   await ordnerServieren(DATEI, ANFRAGEN, { umleiten, ordner }): DATEI(NAME) gives { inhalt, art } of
//   the folder's file NAME, or null for none, or a promise of either (with abschneiden, one of
//   ABSCHNEIDEN's ways, the server ends in the middle of the file, and then every connection is cut); each request's method and path
//   go to the list ANFRAGEN; umleiten: .../index.html is redirected to the folder's address, as hosts
//   with "clean URLs" do; ordner: the folder's path, ORDNER unless given ('/': the folder's files at
//   the site's root). The folder's address without its last slash is redirected to it, as every host
//   does, in an answer that no browser keeps. Gives { adresse, server, netz }: netz.getrennt = true
//   cuts every connection without an answer, as a network that is gone.
//   ausDemOrdner(FOLDER, NAME): the file as it lies in FOLDER, with its type, or null
//   artVon(NAME): the type of the folder's file NAME, as the build gives its worker (seite/typen.json)
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';

export const ORDNER = '/schule/7b/seitenpruefung/';
const ARTEN = JSON.parse(readFileSync(new URL('../../seite/typen.json', import.meta.url), 'utf8'));
export const artVon = (name) => ARTEN[path.extname(name)] ?? 'application/octet-stream';

export function ausDemOrdner(ordner, name) {
    try {
        return /^[\w.-]+$/.test(name) ? { inhalt: readFileSync(path.join(ordner, name)), art: artVon(name) } : null;
    } catch {
        return null;
    }
}

// A server that ends while it sends a file, as Python's http.server that is stopped: the first half of
// the file in an answer of HTTP/1.0 or 1.1, with the length of the whole or without one (the answer
// then ends where the connection closes, as it says).
export const ABSCHNEIDEN = {
    http10MitLaenge: ['HTTP/1.0', true],
    http10OhneLaenge: ['HTTP/1.0', false],
    http11MitLaenge: ['HTTP/1.1', true],
    http11OhneLaenge: ['HTTP/1.1', false],
};
const abschneiden = (socket, { inhalt, art, abschneiden: weise }) => {
    const [protokoll, mitLaenge] = ABSCHNEIDEN[weise];
    const kopf = `${protokoll} 200 OK\r\nContent-Type: ${art}\r\nConnection: close\r\n` +
        `${mitLaenge ? `Content-Length: ${inhalt.length}\r\n` : ''}\r\n`;
    socket.end(Buffer.concat([Buffer.from(kopf), inhalt.subarray(0, inhalt.length >> 1)]));
};

export async function ordnerServieren(datei, anfragen, { umleiten = false, ordner = ORDNER } = {}) {
    const netz = { getrennt: false };
    const server = createServer(async (anfrage, antwort) => {
        const pfad = new URL(anfrage.url, 'http://ordner').pathname;
        anfragen.push(`${anfrage.method} ${pfad}`);
        if (netz.getrennt) {
            anfrage.socket.destroy();
            return;
        }
        if (`${pfad}/` === ordner) {
            antwort.writeHead(301, { Location: ordner, 'Cache-Control': 'no-store' }).end();
            return;
        }
        if (umleiten && pfad === `${ordner}index.html`) {
            antwort.writeHead(301, { Location: ordner }).end();
            return;
        }
        const name = pfad === ordner ? 'index.html' : pfad.startsWith(ordner) ? pfad.slice(ordner.length) : '';
        const gefunden = name ? await datei(name) : null;
        // (cut while the file was looked for: this request goes unanswered too)
        if (netz.getrennt) {
            anfrage.socket.destroy();
        } else if (gefunden === null) {
            antwort.writeHead(404).end();
        } else if (gefunden.abschneiden) {
            abschneiden(anfrage.socket, gefunden);
            netz.getrennt = true;
        } else {
            antwort.writeHead(200, { 'Content-Type': gefunden.art }).end(gefunden.inhalt);
        }
    });
    await new Promise((bereit) => server.listen(0, '127.0.0.1', bereit));
    return { adresse: `http://127.0.0.1:${server.address().port}${ordner}`, server, netz };
}
