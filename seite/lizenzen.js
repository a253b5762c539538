// The notices of the program and of every library inside it, in the page's foot. They stand there
// inside a noscript, which a browser that runs script has read as raw text, not as markup: so they
// cost nothing before the first frame. Opened, they are put in as the markup they are.
import { lizenzen } from './elemente.js';

const lizenzenEinsetzen = () => {
    const roh = lizenzen.querySelector('noscript');
    roh?.replaceWith(document.createRange().createContextualFragment(roh.textContent));
};
if (lizenzen.open) {
    lizenzenEinsetzen();
} else {
    lizenzen.addEventListener('toggle', lizenzenEinsetzen, { once: true });
}
