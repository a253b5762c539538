// What the program writes before its first read, recorded when the page is built, so that the page can
// show it from its first frame: the program is run with the page's own run and WASI calls (lauf.js) until
// it waits for its first line.
//   node vorlauf.mjs PROGRAM.wasm TARGET    (PROGRAM: the Asyncify build that the page carries)
import { readFileSync, writeFileSync } from 'node:fs';
import process from 'node:process';
import { programmStarten } from './lauf.js';

const [programm, ziel] = process.argv.slice(2);

const geschrieben = [];
let ende = null;
const lauf = programmStarten(new WebAssembly.Module(readFileSync(programm)), {
    eingaben: [],
    ausgeben: (bytes) => geschrieben.push(Buffer.from(bytes)),
    beendet: (wie) => {
        ende = wie;
    },
});
if (lauf.zustand() !== 'wartet') {
    console.error(`${programm} ended before it read: ${ende?.fehler ?? `status ${ende?.status}`}`);
    process.exit(1);
}
writeFileSync(ziel, Buffer.concat(geschrieben));
