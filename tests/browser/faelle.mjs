// What is typed into the page's console, case by case; each case's screen must be what the native
// program's terminal shows for the same keys (referenz.py), unless the case says what it expects itself.
// A step: the text that the screen must end with before it, then keys ("\n" Enter, "\b" Backspace,
// "\x04" Ctrl+D, "\x03" Ctrl+C), or a block pasted at once.
//   faelle(TEXTS): TEXTS are the parts of a 3-4-5 run: the three prompts, the notice.

export function faelle({ frage1, frage2, frage3, hinweis }) {
    const antworten = (a, b, c) => [
        [frage1, a + '\n'],
        [frage2, b + '\n'],
        [frage3, c + '\n'],
        [hinweis, '\n'],
    ];
    const ueberlang = '1'.repeat(70000);
    return {
        rechtwinklig345: { schritte: antworten('3', '4', '5') },
        gleichseitig: { schritte: antworten('2', '2', '2') },
        gleichschenklig: { schritte: antworten('2', '2', '3') },
        normal: { schritte: antworten('2', '3', '4') },
        nichtKonstruierbar: { schritte: antworten('1', '2', '3') },
        nichtPositiv: { schritte: antworten('0', '4', '5') },
        unbrauchbareAntworten: { schritte: antworten('abc', '3.5', '') },
        // Erased characters are gone from the line; at its start Backspace erases nothing, no prompt.
        ruecktaste: { schritte: antworten('34\b', '\b\b4', '6\b5') },
        // Ctrl+D at the start of a line ends the input: the first answer is empty.
        strgDAmZeilenanfang: { schritte: [[frage1, '\x04'], [frage2, '4\n'], [frage3, '5\n'], [hinweis, '\n']] },
        // Inside a line it hands over what is typed, and the line goes on.
        strgDInDerZeile: { schritte: [[frage1, '3\x04'], ['3', '\n'], [frage2, '4\n'], [frage3, '5\n'], [hinweis, '\n']] },
        strgC: { schritte: [[frage1, '3\n'], [frage2, '4\x03']], unterbrochen: true },
        eingefuegterBlock: { schritte: [[frage1, '', '3\n4\n5\n\n']] },
        // Longer than the program's room for a line: a terminal would cut it at its own limit (4,095
        // bytes on Linux), the page hands it over whole, and the program's rules decide. The first
        // 65,536 bytes are no answer, the rest is one too large.
        ueberlangeZeileEingefuegt: {
            schritte: [[frage1, '', ueberlang + '\n'], [frage3, '5\n'], [hinweis, '\n']],
            erwartet: frage1 + ueberlang + '\n' + frage2 + frage3 + '5\nAlle Seitenlaengen muessen positiv sein!\n' +
                hinweis + '\n',
        },
    };
}
