#include "einUndAusgabe/Konsole.hpp"

#include <cerrno>
#include <sys/select.h>
#include <unistd.h>
#ifndef __wasi__
#include <csignal>
#endif

// Whether a descriptor blocks belongs to the open file, which the program shares with whoever started
// it: a parent may have left standard input or output non-blocking. A read or write on it then fails
// with EAGAIN where it would have waited (EWOULDBLOCK, which POSIX names for sockets, has the same
// value on Linux, macOS and the BSDs). That is neither the end of input nor a failed write: the program
// waits until the descriptor is ready and tries again, as a blocking one would have, and leaves the mode
// as it found it. It waits with select, not poll: macOS's poll does not support devices and reports a
// terminal as invalid at once. WASI's C library has select too, and the same EAGAIN.

namespace einUndAusgabe::konsole {

namespace {

// Waits until `fd` can be read, or written with `schreiben`; false when the wait itself fails. A select
// that fails leaves the set as it was.
bool bereit(int fd, bool schreiben)
{
    fd_set menge;
    FD_ZERO(&menge);
    FD_SET(fd, &menge);
    while (::select(FD_SETSIZE, schreiben ? nullptr : &menge, schreiben ? &menge : nullptr, nullptr,
                    nullptr) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::ptrdiff_t Lesen(std::span<char> platz)
{
    for (;;) {
        const auto n = ::read(STDIN_FILENO, platz.data(), platz.size());
        if (n < 0 && (errno == EINTR || (errno == EAGAIN && bereit(STDIN_FILENO, false)))) {
            continue;
        }
        return n;
    }
}

namespace {

void schreibeAlles(int fd, std::string_view text)
{
    // Writing to a pipe whose reader has gone raises SIGPIPE, which would end the process. Ignored, the
    // write fails with EPIPE instead, and that failure is ignored like any other. Set up on the first write.
    // WASI has no signals: there such a write fails with EPIPE already.
#ifndef __wasi__
    [[maybe_unused]] static const auto vorher = std::signal(SIGPIPE, SIG_IGN);
#endif

    while (!text.empty()) {
        const auto n = ::write(fd, text.data(), text.size());
        if (n < 0 && (errno == EINTR || (errno == EAGAIN && bereit(fd, true)))) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

void Schreiben(std::string_view text)
{
    schreibeAlles(STDOUT_FILENO, text);
}

void Melden(std::string_view text)
{
    schreibeAlles(STDERR_FILENO, text);
}

}  // namespace einUndAusgabe::konsole
