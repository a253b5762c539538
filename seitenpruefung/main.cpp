// Asks for the three side lengths of a triangle and tells what kind of triangle they make.

#include <cstdint>

#include "einUndAusgabe/EinUndAusgabe.hpp"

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

}  // namespace

int main()
{
    seitenpruefung();
    auto io = einUndAusgabe::New();
    io.Schliessen();
}
