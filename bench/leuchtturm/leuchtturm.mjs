// What a first visit to the web folder costs, as Lighthouse sees it on a phone: its mobile run, with the
// network and the processor slowed as it simulates them (slow 4G), each run a first visit with nothing
// kept. The folder's page against its own shell, the same page without its scripts and its notices,
// beside it in the folder (so that it names the same icons and manifest), both served from the loopback
// as hosts serve them, compressed with gzip. Printed: the medians of three runs of each, their first
// and largest contentful paints as ratios of the shell's (target: at most 1.10 each), the page's scores
// for performance, accessibility and search engines, and every audit of those that it fails. A
// measurement, not a gate. Lighthouse is the npm package of this folder's package-lock.json (npm ci
// here), on Debian's Chromium.
//   node bench/leuchtturm/leuchtturm.mjs FOLDER [CHROMIUM]     (FOLDER: the web folder)
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import process from 'node:process';
import { gzipSync } from 'node:zlib';
import { launch } from 'chrome-launcher';
import lighthouse from 'lighthouse';
import { artVon } from '../../tests/browser/ordner.mjs';

const [ordner, chromium = '/usr/bin/chromium'] = process.argv.slice(2);
const RUNDEN = 3;
const KATEGORIEN = ['performance', 'accessibility', 'seo'];

// The shell, as bench/seite.mjs makes it: the page without its scripts, its notices, and the policy
// that would name the scripts.
const huelle = readFileSync(path.join(ordner, 'index.html'), 'utf8').replace(/<script\b.*?<\/script>\n?/gs, '')
    .replace(/<noscript>(?!<p class).*?<\/noscript>\n?/s, '').replace(/<meta http-equiv="Content-Security-Policy"[^>]*>\n?/, '');
const server = createServer((anfrage, antwort) => {
    const name = new URL(anfrage.url, 'http://ordner').pathname.slice(1) || 'index.html';
    let inhalt = null;
    try {
        inhalt = name === 'huelle.html' ? Buffer.from(huelle) : /^[\w.-]+$/.test(name) ? readFileSync(path.join(ordner, name)) : null;
    } catch {
        inhalt = null;
    }
    if (inhalt === null) {
        antwort.writeHead(404).end();
        return;
    }
    const art = artVon(name);
    const packen = /^text\/|json|javascript/.test(art) && /\bgzip\b/.test(anfrage.headers['accept-encoding'] ?? '');
    antwort.writeHead(200, { 'Content-Type': art, ...(packen ? { 'Content-Encoding': 'gzip' } : {}) })
        .end(packen ? gzipSync(inhalt) : inhalt);
});
await new Promise((bereit) => server.listen(0, '127.0.0.1', bereit));
const basis = `http://127.0.0.1:${server.address().port}/`;

const median = (werte) => [...werte].sort((a, b) => a - b)[Math.floor(werte.length / 2)];
const browser = await launch({
    chromePath: chromium,
    chromeFlags: ['--headless=new', '--disable-gpu', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
});
const laeufe = { seite: [], huelle: [] };
try {
    // In turns, so that a slow moment of the machine falls on both alike.
    for (let runde = 0; runde < RUNDEN; runde++) {
        for (const [art, adresse] of [['huelle', `${basis}huelle.html`], ['seite', basis]]) {
            const { lhr } = await lighthouse(adresse, { port: browser.port, output: 'json', logLevel: 'error', onlyCategories: KATEGORIEN });
            if (lhr.runtimeError) {
                throw new Error(`Lighthouse could not measure ${adresse}: ${lhr.runtimeError.message}`);
            }
            laeufe[art].push(lhr);
        }
    }
} finally {
    await browser.kill();
    server.close();
}

const wert = (art, audit) => median(laeufe[art].map((lhr) => lhr.audits[audit].numericValue));
console.log(`Lighthouse ${laeufe.seite[0].lighthouseVersion}, mobile, simulated slow 4G, medians of ${RUNDEN}:`);
for (const [audit, name] of [['first-contentful-paint', 'first contentful paint'], ['largest-contentful-paint', 'largest contentful paint']]) {
    const [seite, schale] = [wert('seite', audit), wert('huelle', audit)];
    console.log(`  ${name}: ${(seite / schale).toFixed(2)}x the shell's (target: at most 1.10; the page ${Math.round(seite)} ms, ` +
        `the shell ${Math.round(schale)} ms)`);
}
const letzte = laeufe.seite.at(-1);
for (const kategorie of KATEGORIEN) {
    const punkte = median(laeufe.seite.map((lhr) => lhr.categories[kategorie].score * 100));
    const verfehlt = letzte.categories[kategorie].auditRefs.filter((ref) => ref.weight > 0 && letzte.audits[ref.id].score !== null &&
        letzte.audits[ref.id].score < 1).map((ref) => ref.id);
    console.log(`  ${kategorie}: ${punkte}${verfehlt.length ? `, failing ${verfehlt.join(', ')}` : ''}`);
}
