#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <string>

#include "Programm.hpp"

void ausfuehren(const std::vector<std::string>& argumente)
{
    auto befehl = programm();
    befehl.insert(befehl.end(), argumente.begin(), argumente.end());
    std::vector<char*> argv;
    argv.reserve(befehl.size() + 1);
    for (auto& teil : befehl) {
        argv.push_back(teil.data());
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

namespace {

[[noreturn]] void imKind(int ein, int aus, int fehler, Eingang eingang, Ausgang ausgang,
                         const std::vector<std::string>& argumente)
{
    // The test ignores SIGPIPE, and ignored signals stay ignored across exec: the program must start
    // with the default and decide for itself.
    static_cast<void>(std::signal(SIGPIPE, SIG_DFL));
    switch (eingang) {
    case Eingang::Geschlossen: close(STDIN_FILENO); break;
    case Eingang::Leer: dup2(open("/dev/null", O_RDONLY), STDIN_FILENO); break;
    case Eingang::Rohr:
    case Eingang::RohrOhneWarten: dup2(ein, STDIN_FILENO); break;
    }
    switch (ausgang) {
    case Ausgang::Geschlossen: close(STDOUT_FILENO); break;
    case Ausgang::Voll: dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO); break;
    default: dup2(aus, STDOUT_FILENO); break;
    }
    dup2(fehler, STDERR_FILENO);
    ausfuehren(argumente);
}

// A pipe whose ends are closed on exec, so that no other program inherits them and holds the pipe
// open. macOS has no pipe2; the test makes its pipes and starts its programs from one thread, so no exec
// can come between pipe and fcntl there.
bool roehre(std::array<int, 2>& enden)
{
#ifdef __APPLE__
    if (pipe(enden.data()) != 0) {
        return false;
    }
    for (const int fd : enden) {
        if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) {
            return false;
        }
    }
    return true;
#else
    return pipe2(enden.data(), O_CLOEXEC) == 0;
#endif
}

// Non-blocking is a mode of the open pipe end, so the program inherits it with the descriptor.
void ohneWarten(int fd)
{
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        throw std::runtime_error("fcntl failed");
    }
}

// Fills a non-blocking pipe with 'x' until it takes no more: how many bytes it took.
std::size_t fuelle(int fd)
{
#ifdef F_SETPIPE_SZ
    // Linux: as small as a pipe can be, one page.
    fcntl(fd, F_SETPIPE_SZ, 4096);
#endif
    // In pieces, then byte by byte, so that not one byte of room is left.
    const std::string stueck(512, 'x');
    std::size_t gefuellt = 0;
    for (const std::size_t laenge : {stueck.size(), std::size_t{1}}) {
        for (ssize_t n = 0; (n = write(fd, stueck.data(), laenge)) > 0;) {
            gefuellt += static_cast<std::size_t>(n);
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            throw std::runtime_error("the pipe could not be filled");
        }
    }
    return gefuellt;
}

}  // namespace

bool vollesGeraet()
{
    // Linux has /dev/full; macOS and most BSDs have no such device.
    return access("/dev/full", W_OK) == 0;
}

void Prozess::starten(Eingang eingang, Ausgang ausgang, std::string_view vorab)
{
    // A write to a pipe whose reader has gone then fails with EPIPE instead of ending the test.
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
    std::array<int, 2> einRohr{keinGriff, keinGriff};
    std::array<int, 2> ausRohr{keinGriff, keinGriff};
    std::array<int, 2> fehlerRohr{keinGriff, keinGriff};
    if (!roehre(einRohr) || !roehre(ausRohr) || !roehre(fehlerRohr)) {
        throw std::runtime_error("no pipe");
    }
    if (!vorab.empty() &&
        write(einRohr[1], vorab.data(), vorab.size()) != static_cast<ssize_t>(vorab.size())) {
        throw std::runtime_error("the pipe did not take the input");
    }
    if (eingang == Eingang::RohrOhneWarten) {
        ohneWarten(einRohr[0]);
    }
    if (ausgang == Ausgang::VollOhneWarten) {
        ohneWarten(ausRohr[1]);
        fuellung = fuelle(ausRohr[1]);
    }
    if (ausgang == Ausgang::OhneLeser) {
        close(ausRohr[0]);
        ausRohr[0] = keinGriff;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        imKind(einRohr[0], ausRohr[1], fehlerRohr[1], eingang, ausgang, aufrufArgumente);
    }
    kind = pid;
    close(einRohr[0]);
    close(ausRohr[1]);
    close(fehlerRohr[1]);
    fehler = fehlerRohr[0];
    ein = einRohr[1];
    if (eingang != Eingang::Rohr && eingang != Eingang::RohrOhneWarten) {
        schliesseEingabe();
    }
    aus = ausRohr[0];
    if (aus != keinGriff && (ausgang == Ausgang::Geschlossen || ausgang == Ausgang::Voll)) {
        schliesseAusgabe();
    }
}

std::ptrdiff_t Prozess::schreibeEinmal(std::string_view text) const
{
    for (;;) {
        const auto n = write(ein, text.data(), text.size());
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

std::ptrdiff_t Prozess::liesEinmal(Griff von, std::span<char> platz)
{
    for (;;) {
        const auto n = read(von, platz.data(), platz.size());
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

void Prozess::schliesse(Griff& griff)
{
    if (griff != keinGriff) {
        close(griff);
        griff = keinGriff;
    }
}

void Prozess::schliesseEingabe()
{
    schliesse(ein);
}

void Prozess::schliesseAusgabe()
{
    schliesse(aus);
}

bool Prozess::wartet(int millisekunden)
{
    const auto bis = std::chrono::steady_clock::now() + std::chrono::milliseconds(millisekunden);
    for (;;) {
        int status = 0;
        if (waitpid(kind, &status, WNOHANG) == kind) {
            code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            beendet = true;
            return true;
        }
        if (std::chrono::steady_clock::now() >= bis) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void Prozess::abbrechen() const
{
    kill(kind, SIGKILL);
}
