#include "einUndAusgabe/Konsole.hpp"

#include <algorithm>

#include <windows.h>

// The standard handles are read and written as they are, with no C runtime in between: no CR LF
// translation in either direction. A console in its default line mode hands over one typed line per
// read, CR LF included, and reports Ctrl+Z then Return as a read of no bytes. A console shows a lone line
// feed as a new line. A write to a pipe whose reader has gone just fails; no signal is raised.
//
// A pipe may have been left in PIPE_NOWAIT mode by whoever started the program; the mode belongs to the
// pipe's handle, which the program shares with that parent. A read of an empty pipe then fails with
// ERROR_NO_DATA, and a write to a full one succeeds with no byte taken, where either would have waited;
// nothing else gives either (the end of a pipe is ERROR_BROKEN_PIPE, a blocking write waits until all is
// taken). That is neither the end of input nor a failed write. Such a pipe gives nothing to wait on, so
// the program tries again after a pause that grows to a few milliseconds, and leaves the mode as it is.

namespace einUndAusgabe::konsole {

namespace {

// ReadFile and WriteFile count in 32 bits.
constexpr std::size_t groessterAuftrag = 1U << 30U;

constexpr DWORD laengstePause = 4;  // milliseconds

// Sleeps a little longer each time it is called, up to the longest pause.
void warte(DWORD& pause)
{
    Sleep(pause);
    pause = std::min(pause + 1, laengstePause);
}

void schreibeAlles(HANDLE ausgabe, std::string_view text)
{
    DWORD pause = 0;
    while (!text.empty()) {
        DWORD geschrieben = 0;
        const auto auftrag = static_cast<DWORD>(std::min(text.size(), groessterAuftrag));
        if (WriteFile(ausgabe, text.data(), auftrag, &geschrieben, nullptr) == FALSE) {
            return;
        }
        if (geschrieben == 0) {
            warte(pause);
        }
        text.remove_prefix(geschrieben);
    }
}

}  // namespace

std::ptrdiff_t Lesen(std::span<char> platz)
{
    auto* const eingabe = GetStdHandle(STD_INPUT_HANDLE);
    const auto auftrag = static_cast<DWORD>(std::min(platz.size(), groessterAuftrag));
    for (DWORD pause = 0;; warte(pause)) {
        DWORD gelesen = 0;
        if (ReadFile(eingabe, platz.data(), auftrag, &gelesen, nullptr) != FALSE) {
            return static_cast<std::ptrdiff_t>(gelesen);
        }
        if (GetLastError() != ERROR_NO_DATA) {
            return -1;  // also the end of a pipe: ERROR_BROKEN_PIPE
        }
    }
}

void Schreiben(std::string_view text)
{
    schreibeAlles(GetStdHandle(STD_OUTPUT_HANDLE), text);
}

void Melden(std::string_view text)
{
    schreibeAlles(GetStdHandle(STD_ERROR_HANDLE), text);
}

}  // namespace einUndAusgabe::konsole
