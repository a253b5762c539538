// The page's script, bundled by bauen.py with esbuild, with all that each part imports, into the one
// script of the page: the console (konsole.js), the line of the page's foot that says whether the app
// is kept on this device (speicherstand.js, in the web folder alone: its page names a manifest), and
// the notices (lizenzen.js). The parts that import the page's elements (elemente.js) run only in it;
// the others run in Node's tests too.
import { neuereStarten } from './konsole.js';
import { manifest, stand } from './elemente.js';
import { speicherstand } from './speicherstand.js';
import './lizenzen.js';

if (manifest) {
    speicherstand(stand, neuereStarten);
}
