// How fast the page is in each browser, as ratios: the first prompt against a page that holds that
// text from the start (bench/boden.html), both timed by the browser itself, from the start of the
// navigation to the frame after the text is there; the echo of a typed key and the verdict after the
// last Enter, from the key's event to the next frame, in frames of 16 ms; the page's size against
// 128 KiB. A measurement, not a gate. Run it under xvfb-run for WebKit.
//   node bench/seite.mjs PAGE [BROWSER...]     (default: chromium firefox webkit)
import { statSync } from 'node:fs';
import path from 'node:path';
import process from 'node:process';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { oeffnen } from '../tests/browser/browser.mjs';

const hier = path.dirname(fileURLToPath(import.meta.url));
const [seite, ...namen] = process.argv.slice(2);
const RUNDEN = 31;
const FRAME = 16;
const median = (werte) => [...werte].sort((a, b) => a - b)[Math.floor(werte.length / 2)];

// Two times of the frame that first shows the prompt: from the start of the navigation, as the browser
// counts it, and from the moment the page was asked for, as a learner waits for it (the two clocks of
// this machine, read in milliseconds since 1970).
async function ersteFrage(browser, adresse) {
    const gefragt = performance.timeOrigin + performance.now();
    await browser.laden(adresse);
    for (;;) {
        const zeit = await browser.ausfuehren(() => {
            const frage = performance.getEntriesByName('ersteFrage')[0];
            return frage ? [frage.startTime, performance.timeOrigin + frage.startTime] : null;
        });
        if (zeit !== null) {
            return { navigation: zeit[0], gefragt: zeit[1] - gefragt };
        }
        await new Promise((weiter) => setTimeout(weiter, 5));
    }
}

const groesse = statSync(seite).size;
console.log(`page: ${groesse} bytes, ${(groesse / 131072).toFixed(3)} of 128 KiB`);
for (const name of namen.length ? namen : ['chromium', 'firefox', 'webkit']) {
    const browser = await oeffnen(name, null);
    try {
        const seiteUrl = pathToFileURL(path.resolve(seite)).href;
        const bodenUrl = pathToFileURL(path.join(hier, 'boden.html')).href;
        const zeiten = { seite: [], boden: [] };
        // Alternately, after one of each to warm the browser up.
        await ersteFrage(browser, seiteUrl);
        await ersteFrage(browser, bodenUrl);
        for (let i = 0; i < RUNDEN; i++) {
            zeiten.seite.push(await ersteFrage(browser, seiteUrl));
            zeiten.boden.push(await ersteFrage(browser, bodenUrl));
        }
        // From each key's event to the frame after the screen changed.
        await ersteFrage(browser, seiteUrl);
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
        const verhaeltnis = (art) => {
            const s = median(zeiten.seite.map((z) => z[art]));
            const b = median(zeiten.boden.map((z) => z[art]));
            return `${(s / b).toFixed(2)} x the floor (${s.toFixed(1)} ms against ${b.toFixed(1)} ms)`;
        };
        console.log(`${name}: first prompt, from the request ${verhaeltnis('gefragt')}, from the navigation's start ` +
            `${verhaeltnis('navigation')}, medians of ${RUNDEN}; echo ${(echo / FRAME).toFixed(2)} frames, ` +
            `verdict ${(urteil / FRAME).toFixed(2)} frames`);
    } finally {
        await browser.beenden();
    }
}
