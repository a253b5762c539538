// The page's elements (seite.html), by the names its script gives them: a part that imports from here
// is one of the page's, and runs only in it.

export const konsole = document.getElementById('konsole');
export const bildschirm = document.getElementById('bildschirm');
export const zeileFeld = document.getElementById('zeile');
export const tasten = document.getElementById('tasten');
export const frueher = document.getElementById('frueher');
export const jetztTitel = document.getElementById('jetztTitel');
export const antippen = document.getElementById('antippen');
export const ansage = document.getElementById('ansage');
export const meldung = document.getElementById('meldung');
export const ende = document.getElementById('ende');
export const endeText = document.getElementById('endeText');
export const nochmal = document.getElementById('nochmal');
export const rest = document.getElementById('rest');
export const fuss = document.querySelector('footer');
export const stand = document.getElementById('stand');
export const lizenzen = document.getElementById('lizenzen');
// The web folder's page names its manifest; the single page does not.
export const manifest = document.querySelector('link[rel="manifest"]');
