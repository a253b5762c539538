// Which key on the page is the console's, as tasten.js reads it: none typed on another control (a
// button, the licenses' summary, a link), which is that control's, and Ctrl+C not where text is
// selected to copy, on the page or inside the field (which a page's selection does not show in
// Firefox). Both the page's first script (laden.js) and the console ask it.
import { tasten } from './elemente.js';
import { eingabeDeuten, tasteDeuten } from './tasten.js';

export const STEUERELEMENTE = 'a, button, input, select, summary, textarea, [contenteditable]';
export const fremd = (e) => e.target !== tasten && e.target instanceof Element && e.target.closest(STEUERELEMENTE) !== null;
const ausgewaehlt = () => String(window.getSelection()) !== '' ||
    (document.activeElement === tasten && tasten.selectionStart !== tasten.selectionEnd);

export const tasteDerKonsole = (e) => (fremd(e) ? null : tasteDeuten(e, ausgewaehlt()));
// On-screen keyboards may give no key for Backspace and Enter, only what they would do to the text.
export const eingabeDerKonsole = (e) => (e.target === tasten ? eingabeDeuten(e.inputType) : null);
