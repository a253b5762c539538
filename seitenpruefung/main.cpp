// Asks for the three side lengths of a triangle and tells what kind of triangle they make.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "einUndAusgabe/EinUndAusgabe.hpp"

// CMake gives the version of project(); a build without it, by one line of the compiler, this one.
#ifndef SEITENPRUEFUNG_VERSION
#define SEITENPRUEFUNG_VERSION "1.0.0"
#endif

namespace {

// The lengths are 64 bits wide: once all three are positive they are at most 2^31 - 1, so no sum of two
// lengths and no sum of two squares can overflow.

bool keinDreieck(std::int64_t a, std::int64_t b, std::int64_t c)
{
    return a <= 0 || b <= 0 || c <= 0;
}

// A side exactly as long as the other two together makes no triangle either.
bool nichtKonstruierbar(std::int64_t a, std::int64_t b, std::int64_t c)
{
    return a + b <= c || b + c <= a || a + c <= b;
}

bool gleichschenklig(std::int64_t a, std::int64_t b, std::int64_t c)
{
    return a == b || b == c || a == c;
}

bool gleichseitig(std::int64_t a, std::int64_t b, std::int64_t c)
{
    return a == b && b == c;
}

bool rechtwinklig(std::int64_t a, std::int64_t b, std::int64_t c)
{
    return a * a + b * b == c * c || a * a + c * c == b * b || b * b + c * c == a * a;
}

void seitenpruefung()
{
    auto io = einUndAusgabe::New();
    io.Ausgeben("Laenge der ersten Seite: ");
    const auto a = io.LeseInteger();
    io.Ausgeben("Laenge der zweiten Seite: ");
    const auto b = io.LeseInteger();
    io.Ausgeben("Laenge der dritten Seite: ");
    const auto c = io.LeseInteger();

    if (keinDreieck(a, b, c)) {
        io.Ausgeben("Alle Seitenlaengen muessen positiv sein!\n");
    } else if (nichtKonstruierbar(a, b, c)) {
        io.Ausgeben("Dreieck nicht konstruierbar!\n");
    } else if (gleichschenklig(a, b, c)) {
        io.Ausgeben("ist gleichschenklig\n");
        if (gleichseitig(a, b, c)) {
            io.Ausgeben("ist gleichseitig\n");
        }
    } else if (rechtwinklig(a, b, c)) {
        io.Ausgeben("ist rechtwinklig\n");
    } else {
        io.Ausgeben("normales Dreieck\n");
    }
}

// What the program says of itself when asked on the command line.
constexpr std::string_view hilfe =
    "Aufruf: seitenpruefung [--help | --version]\n"
    "\n"
    "Fragt nach den Laengen der drei Seiten eines Dreiecks und sagt, ob sie ein\n"
    "Dreieck ergeben und welches: gleichschenklig, gleichseitig, rechtwinklig oder\n"
    "ein normales Dreieck. Danach wartet es auf die Return-Taste.\n"
    "\n"
    "Jede Antwort ist eine Zeile mit einer ganzen Zahl von -2147483648 bis\n"
    "2147483647: ein Vorzeichen nach Belieben, dann Ziffern, sonst nichts.\n"
    "Die Antworten koennen auch zusammen aus einer Pipe oder Datei kommen,\n"
#ifdef _WIN32
    "eine je Zeile, zum Beispiel in der Eingabeaufforderung:\n"
    "  seitenpruefung < antworten.txt\n"
    "und in PowerShell:\n"
    "  Get-Content antworten.txt | .\\seitenpruefung.exe\n"
    "\n"
    "  --help, /?  zeigt diese Hilfe\n"
    "  --version   zeigt die Version\n"
    "\n"
    "Mehr dazu in LIESMICH.txt neben dem Programm.\n";
#elif defined(__wasi__)
    // The WASI archive has no manual page: its notes stand at its top.
    "eine je Zeile, zum Beispiel im Ordner des Archivs:\n"
    "  printf '3\\n4\\n5\\n\\n' | node --no-warnings bin/wasi.mjs bin/seitenpruefung.wasm\n"
    "\n"
    "  --help      zeigt diese Hilfe\n"
    "  --version   zeigt die Version\n"
    "\n"
    "Mehr dazu in LIESMICH.txt im Ordner des Archivs.\n";
#else
    "eine je Zeile, zum Beispiel: printf '3\\n4\\n5\\n\\n' | seitenpruefung\n"
    "\n"
    "  --help      zeigt diese Hilfe\n"
    "  --version   zeigt die Version\n"
    "\n"
    "Mehr dazu: man seitenpruefung\n";
#endif

bool fragtNachHilfe(std::string_view argument)
{
#ifdef _WIN32
    return argument == "--help" || argument == "/?";
#else
    return argument == "--help";
#endif
}

// A command line with more than the program's name: the version or the usage, each on standard output
// with exit status 0, or else a refusal that names the first argument that the program does not take,
// on standard error with exit status 2. The dialogue does not start.
int befehlszeile(std::span<char*> argumente)
{
    const std::string_view erstes = argumente[0];
    const bool version = erstes == "--version";
    const bool gefragt = fragtNachHilfe(erstes);
    if (argumente.size() == 1 && (version || gefragt)) {
        auto io = einUndAusgabe::New();
        io.Ausgeben(version ? "seitenpruefung " SEITENPRUEFUNG_VERSION "\n" : hilfe);
        return 0;
    }
    const std::string_view fremdes = version || gefragt ? argumente[1] : erstes;
    einUndAusgabe::Melden("seitenpruefung: unbekanntes Argument: " + std::string(fremdes) +
                          "\nDie Hilfe zeigt: seitenpruefung --help\n");
    return 2;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc > 1) {
        return befehlszeile(std::span(argv + 1, static_cast<std::size_t>(argc - 1)));
    }
    seitenpruefung();
    auto io = einUndAusgabe::New();
    io.Schliessen();
}
