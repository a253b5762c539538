// The page's parts that run without a browser, on Node's own test runner, imported as the page's script
// imports them: what tasten.js makes of each key and each on-screen keyboard's
// edit, case by case; a run in the console (durchgang.js, on zeilendisziplin.js): what its program
// writes first against the recorded prompt, and the run once it has ended; and the texts of the line that
// says whether the app is kept (speicherstand.js), each as the teachers' page quotes it (what follows
// its first colon, a version as "…"), and the page's messages where its script's file did not arrive
// (ankunft.js), whole, a file's name as "…"; each of them also as the web folder's LIESMICH.txt quotes
// it, in its ASCII spelling (ae for ä, "..." for a version), the file's name as it is.
//   node teile.mjs SEITE_FOLDER TEACHERS.md LIESMICH.txt
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import process from 'node:process';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

const [seiteOrdner, lehrkraefte, liesmich] = process.argv.slice(2);
const teil = (datei) => import(pathToFileURL(path.join(seiteOrdner, datei)).href);
const { tasteDeuten, eingabeDeuten } = await teil('tasten.js');
const { STAENDE } = await teil('speicherstand.js');
const { durchgangBeginnen } = await teil('durchgang.js');
const { NICHT_ANGEKOMMEN } = await teil('ankunft.js');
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
const gleich = (ist, soll) => assert.equal(JSON.stringify(ist), JSON.stringify(soll));
for (const [name, ereignis, ausgewaehlt, soll] of TASTEN) {
    test(name, () => gleich(tasteDeuten(ereignis, ausgewaehlt), soll));
}
for (const [name, art, soll] of EINGABEN) {
    test(name, () => gleich(eingabeDeuten(art), soll));
}

// A run in the console, with a program of the test's own that writes the pieces given when it starts,
// and then the answer given (if any) to each line handed over.
const durchgang = (schreibt, antwort) => {
    const gestartet = [];
    const starter = (modul, { ausgeben }) => {
        gestartet.push(modul);
        schreibt.forEach((text) => ausgeben(new TextEncoder().encode(text)));
        return { weiter: () => antwort && ausgeben(new TextEncoder().encode(antwort)), abbrechen: () => {} };
    };
    return { durchgangBeginnen: (mehr) => durchgangBeginnen({ ...mehr, starter }), gestartet };
};
const beobachtet = (vorab, schreibt, antwort = '') => {
    const { durchgangBeginnen, gestartet } = durchgang(schreibt, antwort);
    const was = { geschrieben: [], gestrichen: [], angesagt: [], leer: [], beendet: 0, gestartet };
    was.lauf = durchgangBeginnen({
        vorab,
        schreiben: (text) => was.geschrieben.push(text),
        vorabStreichen: (anzahl) => was.gestrichen.push(anzahl),
        ansagen: (text, leer) => {
            was.angesagt.push(text);
            was.leer.push(leer);
        },
        beendet: () => was.beendet++,
    });
    return was;
};
// What the program writes first against what stands already: [name, what stands, what it writes, what
// goes on the screen, how much of what stood is taken off again]. Each piece is said whole.
const VORAB = [
    ['vorabWieGeschrieben', 'Frage: ', ['Frage: '], [], []],
    ['vorabInZweiTeilen', 'Frage: ', ['Fra', 'ge: '], [], []],
    ['ohneVorab', '', ['Frage: '], ['Frage: '], []],
    ['vorabAnders', 'Frage: ', ['Fehler\n'], ['Fehler\n'], [7]],
    ['vorabZumTeil', 'Frage: ', ['Fra', 'X'], ['X'], [4]],
];
for (const [name, vorab, schreibt, geschrieben, gestrichen] of VORAB) {
    test(name, () => {
        const was = beobachtet(vorab, schreibt);
        was.lauf.starten('modul');
        gleich([was.geschrieben, was.gestrichen, was.angesagt], [geschrieben, gestrichen, [schreibt.join('')]]);
    });
}
// Whether the piece after the keys follows one empty answer: [name, the keys, whether it does]. A blank
// is an answer; two lines at once are not one.
const LEER = [
    ['leereAntwort', (lauf) => lauf.tippen('\n'), true],
    ['antwort', (lauf) => lauf.tippen('3\n'), false],
    ['geloeschtDannReturn', (lauf) => [lauf.tippen('3'), lauf.loeschen(), lauf.tippen('\n')], true],
    ['eingabeEndeOhneText', (lauf) => lauf.eingabeEnde(), true],
    ['eingabeEndeNachText', (lauf) => [lauf.tippen('3'), lauf.eingabeEnde()], false],
    ['leerzeichenDannReturn', (lauf) => lauf.tippen(' \n'), false],
    ['zweiLeereZeilenEingefuegt', (lauf) => lauf.tippen('\n\n'), false],
    ['nachEinerAntwortLeer', (lauf) => [lauf.tippen('3\n'), lauf.tippen('\n')], true],
];
for (const [name, tasten, leer] of LEER) {
    test(name, () => {
        const was = beobachtet('', ['Frage: '], 'Weiter: ');
        was.lauf.starten('modul');
        tasten(was.lauf);
        gleich([was.angesagt.at(-1), was.leer.at(-1), was.leer.slice(0, -1).includes(true)], ['Weiter: ', leer, false]);
    });
}
// Started once: the module that comes after a restart has started the run already starts nothing more.
test('zweimalGestartet', () => {
    const was = beobachtet('', ['Frage: ']);
    was.lauf.starten('modul');
    was.lauf.starten('modul');
    gleich([was.gestartet, was.geschrieben], [['modul'], ['Frage: ']]);
});
// Ended by Ctrl+C before its program started: it has ended once, and then takes no key and no module.
test('durchgangNachDemEnde', () => {
    const was = beobachtet('Frage: ', ['Frage: ']);
    was.lauf.tippen('3');
    was.lauf.unterbrechen();
    for (const [schritt, wert] of [['tippen', '4\n'], ['loeschen'], ['eingabeEnde'], ['unterbrechen'], ['starten', 'modul']]) {
        was.lauf[schritt](wert);
    }
    gleich([was.geschrieben, was.beendet, was.lauf.ende(), was.gestartet], [['3^C'], 1, { unterbrochen: true }, []]);
});

const seite = readFileSync(lehrkraefte, 'utf8').replace(/\s+/g, ' ');
for (const [name, text] of Object.entries(STAENDE)) {
    const zitat = text('…').slice(text('…').indexOf(': ') + 2);
    test(`stand_${name}`, () => assert.ok(seite.includes(zitat), `${lehrkraefte} does not quote "${zitat}"`));
}
for (const [name, text] of Object.entries(NICHT_ANGEKOMMEN)) {
    test(`nichtAngekommen_${name}`, () => assert.ok(seite.includes(text('…')), `${lehrkraefte} does not quote "${text('…')}"`));
}
const ASCII = { ä: 'ae', ö: 'oe', ü: 'ue', Ä: 'Ae', Ö: 'Oe', Ü: 'Ue', ß: 'ss', '„': '"', '“': '"', '…': '...' };
const ascii = (text) => text.replace(/[äöüÄÖÜß„“…]/g, (z) => ASCII[z]);
const zettel = readFileSync(liesmich, 'utf8').replace(/\s+/g, ' ');
for (const [name, text] of [...Object.entries(STAENDE).map(([n, t]) => [`stand_${n}`, t('…').slice(t('…').indexOf(': ') + 2)]),
    ...Object.entries(NICHT_ANGEKOMMEN).map(([n, t]) => [`nichtAngekommen_${n}`, t('seitenpruefung.js')])]) {
    test(`liesmich_${name}`, () => assert.ok(zettel.includes(ascii(text)), `${liesmich} does not quote "${ascii(text)}"`));
}
