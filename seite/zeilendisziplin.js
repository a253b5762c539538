// The terminal's line discipline in canonical mode, without a screen: what each typed character does to
// the line being typed, and the queue of lines handed over to the program. Typed characters are echoed;
// Backspace erases one character of the line being typed, never what the program wrote; Enter hands the
// line over with its line feed; Ctrl+D hands over what is typed without a line feed, and at the start
// of a line ends the input; Ctrl+C shows ^C. Lines are kept in order until the program reads them,
// whether it is ready yet or not, as a terminal keeps what is typed ahead.
//   zeilendisziplin(echo): echo(TEXT) shows a line that is done (the line being typed is zeile())
export function zeilendisziplin(echo) {
    const utf8 = new TextEncoder();
    // Handed over, not yet read: each entry the bytes of one line (with its line feed, or without it
    // after Ctrl+D); an empty entry is an end of input.
    const eingaben = [];
    let zeile = '';
    const abgeben = (text) => {
        echo(text);
        eingaben.push(utf8.encode(text));
        zeile = '';
    };
    return {
        eingaben,
        zeile: () => zeile,
        // A line break typed or pasted is CR LF, CR or LF; each is one Return, as a terminal takes a paste.
        tippen(text) {
            for (const zeichen of text.replace(/\r\n?/g, '\n')) {
                if (zeichen === '\n') {
                    abgeben(zeile + '\n');
                } else {
                    zeile += zeichen;
                }
            }
        },
        // One character, not one UTF-16 unit, as Linux's terminal erases it in UTF-8 mode (IUTF8).
        loeschen() {
            zeile = Array.from(zeile).slice(0, -1).join('');
        },
        eingabeEnde() {
            abgeben(zeile);
        },
        unterbrechen() {
            echo(zeile + '^C');
            zeile = '';
        },
    };
}
