// Compares LeseInteger with a plain model of the accepted form: an optional sign, one or more digits
// 0 to 9 and nothing else, with a value in the signed 32-bit range; every other line gives -1.
// The fuzz input is one line; what follows a line feed in it is left out.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "Skript.hpp"
#include "einUndAusgabe/EinUndAusgabe.hpp"

namespace {

std::int64_t modell(std::string zeile)
{
    if (!zeile.empty() && zeile.back() == '\r') {
        zeile.pop_back();
    }
    std::size_t i = 0;
    const bool negativ = !zeile.empty() && zeile[0] == '-';
    if (!zeile.empty() && (zeile[0] == '+' || zeile[0] == '-')) {
        i = 1;
    }
    if (i == zeile.size()) {
        return -1;
    }
    std::int64_t betrag = 0;
    for (; i < zeile.size(); ++i) {
        if (zeile[i] < '0' || zeile[i] > '9') {
            return -1;
        }
        betrag = std::min<std::int64_t>(betrag * 10 + (zeile[i] - '0'), std::int64_t{1} << 40);
    }
    const std::int64_t wert = negativ ? -betrag : betrag;
    if (wert < INT32_MIN || wert > INT32_MAX) {
        return -1;
    }
    return wert;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    std::string zeile(reinterpret_cast<const char*>(daten), groesse);
    zeile = zeile.substr(0, zeile.find('\n'));
    if (zeile.size() >= einUndAusgabe::Zeilenleser::groessterRaum) {
        return 0;
    }
    Skript skript{{zeile + "\n"}, {}};
    auto leser = std::make_unique<einUndAusgabe::Zeilenleser>(skript.quelle());
    einUndAusgabe::EinUndAusgabe io(*leser, [](std::string_view) {});
    if (io.LeseInteger() != modell(zeile)) {
        std::abort();
    }
    return 0;
}
