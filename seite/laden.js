// The page's first script, which stands in the page itself and runs before its first frame. Until the
// console's own script runs, a frame later (from its data block; in the web folder from its file,
// which may take a while to arrive), it keeps each key that is the console's, in order, and holds back
// the browser's own meaning of it (Ctrl+D's bookmark): the console takes them as typed, once it runs
// (globalThis.tastenVorher.abgeben()). Text that an on-screen keyboard or an input method puts into
// the field stays there, and the console takes it too.
import { NICHT_ANGEKOMMEN } from './ankunft.js';
import { meldung } from './elemente.js';
import { eingabeDerKonsole, tasteDerKonsole } from './tastenziel.js';

const vorher = [];
const behalten = (deuten) => (e) => {
    const was = deuten(e);
    if (was) {
        e.preventDefault();
        vorher.push(was);
    }
};
const taste = behalten(tasteDerKonsole);
const eingabe = behalten(eingabeDerKonsole);
document.addEventListener('keydown', taste);
document.addEventListener('beforeinput', eingabe);
globalThis.tastenVorher = {
    abgeben() {
        document.removeEventListener('keydown', taste);
        document.removeEventListener('beforeinput', eingabe);
        return vorher.splice(0);
    },
};

// The console's script, once the frame with the first prompt is drawn: nothing that it needs is asked
// for before then. In the web folder it comes from its file, which the data block names with its sum:
// a file that arrives cut off (a connection that ended in the middle of it) is refused for its sum,
// where a browser would run what came, and is asked for once more past the browser's cache, which
// then keeps the whole file instead. From a disk no browser checks a file's sum, and the file is
// missing where it is not beside the page.
const daten = document.getElementById('skript');
const sagen = (text) => Object.assign(meldung, { hidden: false, textContent: text });
const skriptLaden = (nochmal) => {
    const skript = document.createElement('script');
    const { datei, summe } = daten.dataset;
    if (!datei) {
        skript.textContent = daten.textContent;
    } else if (location.protocol === 'file:') {
        skript.src = datei;
        skript.onerror = () => sagen(NICHT_ANGEKOMMEN.datei(datei.split('?')[0]));
    } else {
        const fehlt = () => sagen(NICHT_ANGEKOMMEN.server());
        Object.assign(skript, { src: datei, integrity: summe });
        skript.onerror = nochmal ? fehlt : () => fetch(datei, { cache: 'reload', integrity: summe }).then(() => skriptLaden(true), fehlt);
    }
    document.body.append(skript);
};
// The first frame's callbacks run before it is drawn, and the browser may show it later still: the
// script is asked for once the browser says that the page's first text is shown (its first
// contentful paint), at the latest half a second on; where it says nothing of that, a frame on.
requestAnimationFrame(() => {
    let laden = () => {
        laden = () => {};
        skriptLaden(false);
    };
    if (PerformanceObserver.supportedEntryTypes?.includes('paint')) {
        new PerformanceObserver((liste) => liste.getEntriesByName('first-contentful-paint').length && laden())
            .observe({ type: 'paint', buffered: true });
        setTimeout(() => laden(), 500);
    } else {
        requestAnimationFrame(() => laden());
    }
});
