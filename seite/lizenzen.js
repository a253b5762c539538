// The notices of the program and of every library inside it, in the page's foot. They stand there
// inside a noscript, which a browser that runs script has read as raw text, not as markup: so they
// cost nothing before the first frame. Opened, they are put in as the markup they are. In the web
// folder that markup names the notices' own page instead (so that a first visit does not load them),
// whose sections are then fetched and put in its place: from the worker's cache, where it keeps the
// app; where they do not arrive, the link to that page stays, with why.
import { lizenzen } from './elemente.js';

const einsetzen = async () => {
    const roh = lizenzen.querySelector('noscript');
    roh?.replaceWith(document.createRange().createContextualFragment(roh.textContent));
    const verweis = lizenzen.querySelector('#lizenzenDatei');
    if (!verweis) {
        return;
    }
    try {
        const antwort = await fetch(verweis.querySelector('a').href);
        if (!antwort.ok) {
            throw new Error(`${antwort.status}`);
        }
        const seite = new DOMParser().parseFromString(await antwort.text(), 'text/html');
        verweis.replaceWith(...seite.querySelectorAll('main > :not(h1)'));
    } catch {
        verweis.prepend('Die Lizenzen kamen nicht an: Die Verbindung brach ab. Sie stehen auch hier: ');
    }
};
if (lizenzen.open) {
    einsetzen();
} else {
    lizenzen.addEventListener('toggle', einsetzen, { once: true });
}
