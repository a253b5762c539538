// What the page says where its script did not arrive (laden.js), beside its first prompt: from a
// server, or from a disk, where the page stands without its script's file beside it.
export const NICHT_ANGEKOMMEN = {
    server: () => 'Das Programm kam nicht an: Die Verbindung brach ab, oder seine Datei fehlt auf dem Server. Die Seite mit Netz neu laden.',
    datei: (datei) => `Das Programm kam nicht an: Die Datei ${datei} muss im selben Ordner liegen wie diese Seite.`,
};
