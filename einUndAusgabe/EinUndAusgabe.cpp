/*
 * Puts a question-and-answer dialogue on top of a line reader and a text sink. A number is read as
 * a whole line first and parsed afterwards, so a bad answer uses up its own line and leaves the
 * next one untouched. Objects hold the reader by pointer only; New points them at one static
 * reader, which outlives them.
 */
#include "einUndAusgabe/EinUndAusgabe.hpp"

#include <charconv>
#include <system_error>
#include <utility>

#include "einUndAusgabe/Konsole.hpp"

namespace einUndAusgabe {

EinUndAusgabe::EinUndAusgabe(Zeilenleser& l, Senke s) : leser(&l), senke(std::move(s)) {}

void EinUndAusgabe::Ausgeben(std::string_view s)
{
    if (!s.empty()) {
        senke(s);
    }
}

std::string EinUndAusgabe::LeseString()
{
    return leser->LeseZeile();
}

std::int64_t EinUndAusgabe::LeseInteger()
{
    const auto zeile = LeseString();
    std::string_view ziffern = zeile;
    // from_chars takes a minus sign but no plus sign, and nothing else before the digits.
    if (ziffern.starts_with('+')) {
        ziffern.remove_prefix(1);
        // Without this check "+-5" would lose its plus and pass as -5.
        if (ziffern.starts_with('-')) {
            return -1;
        }
    }
    std::int32_t erg = 0;
    const auto* const ende = ziffern.data() + ziffern.size();
    const auto [stelle, fehler] = std::from_chars(ziffern.data(), ende, erg);
    // 2147483648 sets fehler, as does an empty line; "12x" parses 12 but leaves stelle at the x,
    // short of ende.
    if (fehler != std::errc{} || stelle != ende) {
        return -1;
    }
    return erg;
}

void EinUndAusgabe::Schliessen()
{
    Ausgeben("\nDamit sich dieses Fenster nicht sofort schliesst");
    Ausgeben("\nmuss anders als bei Ihrem Java-Programm die ");
    Ausgeben("\n<Return>-Taste zum Beenden und Schliessen des Fensters");
    Ausgeben("\ngedrueckt werden.\n");
    static_cast<void>(LeseString());
}

void Melden(std::string_view text)
{
    konsole::Melden(text);
}

EinUndAusgabe New()
{
    static Zeilenleser standardeingabe(konsole::Lesen);
    EinUndAusgabe erg(standardeingabe, konsole::Schreiben);
    return erg;
}

}  // namespace einUndAusgabe
