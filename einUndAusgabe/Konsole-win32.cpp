#include "einUndAusgabe/Konsole.hpp"

#include <algorithm>

#include <windows.h>

// The standard handles are read and written as they are, with no C runtime in between: no CR LF
// translation in either direction. A console in its default line mode hands over one typed line per
// read, CR LF included, and reports Ctrl+Z then Return as a read of no bytes. A console shows a lone line
// feed as a new line. A write to a pipe whose reader has gone just fails; no signal is raised.

namespace einUndAusgabe::konsole {

namespace {

// ReadFile and WriteFile count in 32 bits.
constexpr std::size_t groessterAuftrag = 1U << 30U;

}  // namespace

std::ptrdiff_t Lesen(std::span<char> platz)
{
    DWORD gelesen = 0;
    const auto auftrag = static_cast<DWORD>(std::min(platz.size(), groessterAuftrag));
    if (ReadFile(GetStdHandle(STD_INPUT_HANDLE), platz.data(), auftrag, &gelesen, nullptr) == FALSE) {
        return -1;  // also the end of a pipe: ERROR_BROKEN_PIPE
    }
    return static_cast<std::ptrdiff_t>(gelesen);
}

void Schreiben(std::string_view text)
{
    auto* const ausgabe = GetStdHandle(STD_OUTPUT_HANDLE);
    while (!text.empty()) {
        DWORD geschrieben = 0;
        const auto auftrag = static_cast<DWORD>(std::min(text.size(), groessterAuftrag));
        if (WriteFile(ausgabe, text.data(), auftrag, &geschrieben, nullptr) == FALSE || geschrieben == 0) {
            return;
        }
        text.remove_prefix(geschrieben);
    }
}

}  // namespace einUndAusgabe::konsole
