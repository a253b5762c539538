// The page's keys without a browser: what tasten.js makes of each key and each on-screen keyboard's
// edit, case by case, run as the page runs it (one script), here in a context of its own.
//   node tasten.mjs TASTEN.js
import { readFileSync } from 'node:fs';
import process from 'node:process';
import vm from 'node:vm';
import { pruefung } from './pruefung.mjs';

const { tasteDeuten, eingabeDeuten } = vm.runInNewContext(`${readFileSync(process.argv[2], 'utf8')}\n({ tasteDeuten, eingabeDeuten })`);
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
ende('the console\'s keys');
