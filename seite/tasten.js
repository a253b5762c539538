// What the console does with a key, or with what an on-screen keyboard does to the text, without the
// page: the part of a terminal's keyboard that the line discipline (zeilendisziplin.js) is fed by.
//   tasteDeuten(TASTE, AUSGEWAEHLT): TASTE a key event's key, ctrlKey, altKey, metaKey and isComposing;
//   AUSGEWAEHLT whether text is selected. Gives { tun, text } of the console's, or null where the key is
//   not the console's (the browser's default stands):
//     { tun: 'tippen', text }   a character, or Return as '\n'
//     { tun: 'loeschen' }       Backspace
//     { tun: 'eingabeEnde' }    Ctrl+D
//     { tun: 'unterbrechen' }   Ctrl+C, unless text is selected: then it copies, as in a terminal window
//   eingabeDeuten(ART): the same for a beforeinput event's inputType: Backspace and Return of an
//   on-screen keyboard that gives no keys for them; null for what arrives as text.
export function tasteDeuten({ key, ctrlKey, altKey, metaKey, isComposing }, ausgewaehlt) {
    // (AltGr is Ctrl and Alt at once: its characters come as text, as do an input method's.)
    const strg = ctrlKey && !altKey && !metaKey;
    if (isComposing) {
        return null;
    }
    if (strg && (key === 'c' || key === 'C')) {
        return ausgewaehlt ? null : { tun: 'unterbrechen' };
    }
    if (strg && (key === 'd' || key === 'D')) {
        return { tun: 'eingabeEnde' };
    }
    if (key === 'Enter') {
        return { tun: 'tippen', text: '\n' };
    }
    if (key === 'Backspace') {
        return { tun: 'loeschen' };
    }
    if (Array.from(key).length === 1 && !ctrlKey && !metaKey && !altKey) {
        return { tun: 'tippen', text: key };
    }
    return null;
}

export function eingabeDeuten(art) {
    if (art === 'deleteContentBackward') {
        return { tun: 'loeschen' };
    }
    if (art === 'insertLineBreak' || art === 'insertParagraph') {
        return { tun: 'tippen', text: '\n' };
    }
    return null;
}
