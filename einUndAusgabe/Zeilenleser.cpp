#include "einUndAusgabe/Zeilenleser.hpp"

#include <algorithm>
#include <utility>

namespace einUndAusgabe {

// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): the buffer is left unset on purpose
Zeilenleser::Zeilenleser(Quelle q) : quelle(std::move(q)) {}

std::string Zeilenleser::LeseZeile()
{
    const auto ohneCr = [this](std::size_t laenge) {
        std::string zeile(puffer.data() + anfang, laenge);
        if (zeile.ends_with('\r')) {
            zeile.pop_back();
        }
        return zeile;
    };

    std::size_t geprueft = anfang;
    std::size_t raum = ersterRaum;
    for (;;) {
        const auto* const zeilenende = std::find(puffer.data() + geprueft, puffer.data() + ende, '\n');
        if (zeilenende != puffer.data() + ende) {
            const auto laenge = static_cast<std::size_t>(zeilenende - puffer.data()) - anfang;
            auto zeile = ohneCr(laenge);
            anfang += laenge + 1;
            return zeile;
        }
        // The line goes on beyond what is held. It moves to the front, so that the room it may fill is
        // counted from its start.
        if (anfang > 0) {
            std::copy(puffer.begin() + static_cast<std::ptrdiff_t>(anfang),
                      puffer.begin() + static_cast<std::ptrdiff_t>(ende), puffer.begin());
            ende -= anfang;
            anfang = 0;
        }
        geprueft = ende;
        if (ende == groessterRaum) {
            ende = 0;
            return {};
        }
        while (raum <= ende) {
            raum *= 2;
        }
        const auto angekommen = quelle(std::span(puffer.data() + ende, raum - ende));
        if (angekommen <= 0) {
            auto rest = ohneCr(ende);
            ende = 0;
            return rest;
        }
        ende += static_cast<std::size_t>(angekommen);
    }
}

}  // namespace einUndAusgabe
