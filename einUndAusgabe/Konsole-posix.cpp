#include "einUndAusgabe/Konsole.hpp"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace einUndAusgabe::konsole {

std::ptrdiff_t Lesen(std::span<char> platz)
{
    for (;;) {
        const auto n = ::read(STDIN_FILENO, platz.data(), platz.size());
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

void Schreiben(std::string_view text)
{
    // Writing to a pipe whose reader has gone raises SIGPIPE, which would end the process. Ignored, the
    // write fails with EPIPE instead, and that failure is ignored like any other. Set up on the first write.
    [[maybe_unused]] static const auto vorher = std::signal(SIGPIPE, SIG_IGN);

    while (!text.empty()) {
        const auto n = ::write(STDOUT_FILENO, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace einUndAusgabe::konsole
