// Drives the line reader with bytes that arrive in any cut, with failed reads and ends of input among
// them, and compares every line with a plain model of the reading rules.
//
// The fuzz input is a list of steps, each led by one byte s:
//   s % 4 == 0  an end of input
//   s % 4 == 1  a failed read
//   s % 4 == 2  a run: two bytes of length (little end first) plus s / 4, then the byte to repeat
//   s % 4 == 3  s / 4 + 1 bytes as they follow
// Each step is one piece that the source hands out, cut to the room the reader asks for.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Skript.hpp"
#include "einUndAusgabe/Zeilenleser.hpp"

namespace {

using Stueck = std::optional<std::string>;

std::vector<Stueck> stuecke(const std::uint8_t* daten, std::size_t groesse)
{
    std::vector<Stueck> erg;
    std::size_t i = 0;
    while (i < groesse) {
        const std::uint8_t schritt = daten[i++];
        const std::size_t zusatz = schritt / 4U;
        switch (schritt % 4U) {
        case 0: erg.emplace_back(std::string()); break;
        case 1: erg.emplace_back(std::nullopt); break;
        case 2: {
            if (groesse - i < 3) {
                return erg;
            }
            const std::size_t laenge = daten[i] + (std::size_t{daten[i + 1]} << 8U) + zusatz;
            erg.emplace_back(std::string(laenge, static_cast<char>(daten[i + 2])));
            i += 3;
            break;
        }
        default: {
            const std::size_t laenge = std::min(zusatz + 1, groesse - i);
            erg.emplace_back(std::string(reinterpret_cast<const char*>(daten + i), laenge));
            i += laenge;
            break;
        }
        }
    }
    return erg;
}

// The reading rules over the whole input at once: a line is the bytes up to the first line feed, less
// one trailing CR; a failed read or an end of input ends it with the bytes that came; 65,536 bytes
// without a line feed give the empty text, and exactly those bytes are gone.
class Modell {
public:
    explicit Modell(const std::vector<Stueck>& s) : liste(s) {}

    [[nodiscard]] bool amEnde() const
    {
        return stueck == liste.size();
    }

    std::string LeseZeile()
    {
        constexpr auto grenze = einUndAusgabe::Zeilenleser::groessterRaum;
        std::string zeile;
        while (stueck < liste.size()) {
            const auto& bytes = liste[stueck];
            if (!bytes || bytes->empty()) {
                weiter();
                return ohneCr(zeile);
            }
            const auto lf = bytes->find('\n', versatz);
            const auto bis = std::min(std::min(lf, bytes->size()), versatz + grenze - zeile.size());
            zeile.append(*bytes, versatz, bis - versatz);
            versatz = bis;
            if (zeile.size() == grenze) {
                if (versatz == bytes->size()) {
                    weiter();
                }
                return {};
            }
            if (bis == lf) {
                versatz = lf + 1;
                if (versatz == bytes->size()) {
                    weiter();
                }
                return ohneCr(zeile);
            }
            weiter();
        }
        return ohneCr(zeile);
    }

private:
    static std::string ohneCr(std::string zeile)
    {
        if (!zeile.empty() && zeile.back() == '\r') {
            zeile.pop_back();
        }
        return zeile;
    }

    void weiter()
    {
        ++stueck;
        versatz = 0;
    }

    const std::vector<Stueck>& liste;
    std::size_t stueck = 0;   // the piece the next byte comes from
    std::size_t versatz = 0;  // and where in it
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    const auto liste = stuecke(daten, groesse);
    Modell modell(liste);
    Skript skript{{liste.begin(), liste.end()}, {}};
    const auto leser = std::make_unique<einUndAusgabe::Zeilenleser>(skript.quelle());

    // Past the end of the script every read meets the end of input: a few more lines show that the
    // reader goes on reading after it.
    for (int nachDemEnde = 0; nachDemEnde < 3; nachDemEnde += modell.amEnde() ? 1 : 0) {
        if (leser->LeseZeile() != modell.LeseZeile()) {
            std::abort();
        }
        for (const auto raum : skript.gefragt) {
            if (raum == 0 || raum > einUndAusgabe::Zeilenleser::groessterRaum) {
                std::abort();
            }
        }
        skript.gefragt.clear();
    }
    return 0;
}
