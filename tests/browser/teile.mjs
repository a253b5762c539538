// The page's parts that run without a browser, each in a context of its own as the page runs it (one
// script): what tasten.js makes of each key and each on-screen keyboard's edit, case by case; a run in
// the console (durchgang.js, on zeilendisziplin.js) once it has ended; and the texts of the line that
// says whether the app is kept (speicherstand.js), each as the teachers' page quotes it (what follows
// its first colon, a version as "…").
//   node teile.mjs TASTEN.js SPEICHERSTAND.js TEACHERS.md ZEILENDISZIPLIN.js DURCHGANG.js
import { readFileSync } from 'node:fs';
import process from 'node:process';
import vm from 'node:vm';
import { pruefung } from './pruefung.mjs';

const [tastenJs, speicherstandJs, lehrkraefte, zeilendisziplinJs, durchgangJs] = process.argv.slice(2);
const { tasteDeuten, eingabeDeuten } = vm.runInNewContext(`${readFileSync(tastenJs, 'utf8')}\n({ tasteDeuten, eingabeDeuten })`);
// (as in a page that names no manifest: the line is left as it stands)
const STAENDE = vm.runInNewContext(`${readFileSync(speicherstandJs, 'utf8')}\nSTAENDE`, { document: { querySelector: () => null } });
const taste = (key, mehr = {}) => ({ key, ctrlKey: false, altKey: false, metaKey: false, isComposing: false, ...mehr });
const STRG = { ctrlKey: true };
// [name, key event, text selected, what the console does (null: the browser's default)]
const TASTEN = [
    ['ziffer', taste('3'), false, { tun: 'tippen', text: '3' }],
    ['umlaut', taste('ä'), false, { tun: 'tippen', text: 'ä' }],
    ['emojiEinZeichen', taste('\u{1F600}'), false, { tun: 'tippen', text: '\u{1F600}' }],
    ['leertaste', taste(' '), false, { tun: 'tippen', text: ' ' }],
    ['return', taste('Enter'), false, { tun: 'tippen', text: '\n' }],
    ['returnMitUmschalt', taste('Enter', { shiftKey: true }), false, { tun: 'tippen', text: '\n' }],
    ['ruecktaste', taste('Backspace'), false, { tun: 'loeschen' }],
    ['strgD', taste('d', STRG), false, { tun: 'eingabeEnde' }],
    ['strgDMitFeststelltaste', taste('D', STRG), false, { tun: 'eingabeEnde' }],
    ['strgC', taste('c', STRG), false, { tun: 'unterbrechen' }],
    ['strgCMitAuswahlKopiert', taste('c', STRG), true, null],
    ['strgV', taste('v', STRG), false, null],
    ['altGrGibtText', taste('@', { ctrlKey: true, altKey: true }), false, null],
    ['strgAltDNichtStrgD', taste('d', { ctrlKey: true, altKey: true }), false, null],
    ['befehlstasteMac', taste('c', { metaKey: true }), false, null],
    ['tab', taste('Tab'), false, null],
    ['pfeil', taste('ArrowLeft'), false, null],
    ['f5', taste('F5'), false, null],
    ['unbestimmt', taste('Unidentified'), false, null],
    ['waehrendEingabemethode', taste('a', { isComposing: true }), false, null],
];
const EINGABEN = [
    ['bildschirmRuecktaste', 'deleteContentBackward', { tun: 'loeschen' }],
    ['bildschirmReturn', 'insertLineBreak', { tun: 'tippen', text: '\n' }],
    ['bildschirmAbsatz', 'insertParagraph', { tun: 'tippen', text: '\n' }],
    ['bildschirmText', 'insertText', null],
    ['eingefuegt', 'insertFromPaste', null],
];
const { urteil, ende } = pruefung();
const gleich = (a, b) => JSON.stringify(a) === JSON.stringify(b);
for (const [name, ereignis, ausgewaehlt, soll] of TASTEN) {
    const ist = tasteDeuten(ereignis, ausgewaehlt);
    urteil(name, gleich(ist, soll), `gives ${JSON.stringify(ist)}, not ${JSON.stringify(soll)}`);
}
for (const [name, art, soll] of EINGABEN) {
    const ist = eingabeDeuten(art);
    urteil(name, gleich(ist, soll), `gives ${JSON.stringify(ist)}, not ${JSON.stringify(soll)}`);
}
// A run ended by Ctrl+C before its program started: it has ended once, and then takes no key, and no
// module (the program is never started: a start would throw here, where there is none).
const { durchgangBeginnen } = vm.runInNewContext(`${readFileSync(zeilendisziplinJs, 'utf8')}\n${readFileSync(durchgangJs, 'utf8')}
({ durchgangBeginnen })`, { TextEncoder, TextDecoder, programmStarten: () => { throw new Error('the program started'); } });
const bildschirm = [];
let enden = 0;
const lauf = durchgangBeginnen({
    vorab: 'Frage: ', schreiben: (text) => bildschirm.push(text), vorabStreichen: () => {}, ansagen: () => {},
    beendet: () => enden++,
});
lauf.tippen('3');
lauf.unterbrechen();
const nachDemEnde = [['tippen', '4\n'], ['loeschen'], ['eingabeEnde'], ['unterbrechen'], ['starten', {}]];
let geworfen = null;
try {
    for (const [was, wert] of nachDemEnde) {
        lauf[was](wert);
    }
} catch (e) {
    geworfen = e.message;
}
urteil('durchgangNachDemEnde', gleich(bildschirm, ['3^C']) && enden === 1 && gleich(lauf.ende(), { unterbrochen: true }) && !geworfen,
    `the screen got ${JSON.stringify(bildschirm)}, ended ${enden} times as ${JSON.stringify(lauf.ende())}; ${geworfen ?? 'nothing thrown'}`);
const seite = readFileSync(lehrkraefte, 'utf8').replace(/\s+/g, ' ');
for (const [name, text] of Object.entries(STAENDE)) {
    const zitat = text('…').slice(text('…').indexOf(': ') + 2);
    urteil(`stand_${name}`, seite.includes(zitat), `${lehrkraefte} does not quote "${zitat}"`);
}
ende('the page\'s parts');
