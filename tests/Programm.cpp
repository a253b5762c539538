/*
 * Runs the program under test as a child process and collects its output, its wait status and the
 * number of input bytes the pipe took. The command in programm() must be filled before starte is
 * called. starte forks, the child puts the requested standard streams in place and executes the
 * command, and the parent feeds and drains the pipes in one poll loop before it reaps the child.
 * One deadline covers both the transfer and the wait for the exit.
 */
#include "Programm.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

std::vector<std::string>& programm()
{
    static std::vector<std::string> befehl;
    return befehl;
}

void ausfuehren()
{
    std::vector<char*> argv;
    argv.reserve(programm().size() + 1);
    for (auto& teil : programm()) {
        argv.push_back(teil.data());
    }
    // execvp finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails. _exit leaves out the exit handlers and the buffered output
    // that the child copied from the test runner.
    _exit(127);
}

namespace {

// A pipe's capacity on Linux; input up to this size is in the pipe before the program starts, so the
// program finds it there as one block.
constexpr std::size_t rohrGroesse = 65536;
constexpr auto frist = std::chrono::seconds(60);

[[noreturn]] void kind(int ein, int aus, Eingang eingang, Ausgang ausgang)
{
    // The test runner ignores SIGPIPE; the program must start with the default and decide for itself.
    static_cast<void>(std::signal(SIGPIPE, SIG_DFL));
    switch (eingang) {
    case Eingang::Geschlossen: close(STDIN_FILENO); break;
    case Eingang::Leer: dup2(open("/dev/null", O_RDONLY), STDIN_FILENO); break;
    // The copy made by dup2 does not carry close-on-exec, so it survives execvp while the original
    // pipe ends close.
    default: dup2(ein, STDIN_FILENO); break;
    }
    switch (ausgang) {
    case Ausgang::Geschlossen: close(STDOUT_FILENO); break;
    case Ausgang::Voll: dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO); break;
    default: dup2(aus, STDOUT_FILENO); break;
    }
    ausfuehren();
}

}  // namespace

Lauf starte(const std::string& eingabe, Eingang eingang, Ausgang ausgang)
{
    if (programm().empty()) {
        throw std::runtime_error("no program to test: give its command line after the test options");
    }
    std::array<int, 2> ein{};
    std::array<int, 2> aus{};
    // Without O_CLOEXEC the program would inherit the writing end of its own input pipe and never
    // meet the end of input.
    if (pipe2(ein.data(), O_CLOEXEC) != 0 || pipe2(aus.data(), O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe2 failed");
    }
    Lauf lauf;
    std::size_t offen = eingabe.size();  // input still to hand to the pipe
    if (eingang == Eingang::Rohr && eingabe.size() <= rohrGroesse) {
        lauf.angeboten = static_cast<std::size_t>(write(ein[1], eingabe.data(), eingabe.size()));
        offen = 0;
    }
    if (ausgang == Ausgang::OhneLeser) {
        // Closed before the fork, so that the child inherits no reading end either and its first
        // write already finds the reader gone.
        close(aus[0]);
    }

    const pid_t pid = fork();
    if (pid == 0) {
        kind(ein[0], aus[1], eingang, ausgang);
    }
    // The parent must give up its copies: holding aus[1] would keep the output from ever ending,
    // and holding ein[0] would keep writes from failing once the program has gone.
    close(ein[0]);
    close(aus[1]);

    int schreiben = (eingang == Eingang::Endlos || offen > 0) ? ein[1] : -1;
    if (schreiben < 0) {
        close(ein[1]);
    } else {
        // A blocking write could stall here while the program itself waits for its output to be
        // drained.
        fcntl(schreiben, F_SETFL, O_NONBLOCK);
    }
    int lesen = ausgang == Ausgang::OhneLeser ? -1 : aus[0];
    if (ausgang != Ausgang::Rohr && lesen >= 0) {
        close(lesen);
        lesen = -1;
    }

    const std::string endlos(rohrGroesse, 'x');
    const auto ende = std::chrono::steady_clock::now() + frist;
    const auto rest = [&] {
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(ende - std::chrono::steady_clock::now())
                .count());
    };
    while (schreiben >= 0 || lesen >= 0) {
        // poll skips negative descriptors, so a finished side stays in the array as -1.
        std::array<pollfd, 2> fds{{{schreiben, POLLOUT, 0}, {lesen, POLLIN, 0}}};
        if (rest() <= 0 || poll(fds.data(), fds.size(), rest()) == 0) {
            kill(pid, SIGKILL);
            ADD_FAILURE() << "the program did not end within a minute";
            break;
        }
        if (fds[0].revents != 0) {
            const char* von = eingang == Eingang::Endlos ? endlos.data() : eingabe.data() + lauf.angeboten;
            const auto n = write(schreiben, von, eingang == Eingang::Endlos ? endlos.size() : offen);
            if (n > 0) {
                lauf.angeboten += static_cast<std::size_t>(n);
                offen -= eingang == Eingang::Endlos ? 0 : static_cast<std::size_t>(n);
            }
            // EAGAIN only means a full pipe. Any other error, such as EPIPE after the program's
            // exit, closes the input; endless input ends this way.
            if ((n < 0 && errno != EAGAIN) || (eingang != Eingang::Endlos && offen == 0)) {
                close(schreiben);
                schreiben = -1;
            }
        }
        if (fds[1].revents != 0) {
            std::array<char, 4096> puffer{};
            const auto n = read(lesen, puffer.data(), puffer.size());
            if (n > 0) {
                lauf.ausgabe.append(puffer.data(), static_cast<std::size_t>(n));
            } else {
                close(lesen);
                lesen = -1;
            }
        }
    }
    // Output can end before the process does. WNOHANG keeps the deadline in force, and after a
    // kill the loop goes on until the child is reaped.
    while (waitpid(pid, &lauf.status, WNOHANG) == 0) {
        if (rest() <= 0) {
            kill(pid, SIGKILL);
            ADD_FAILURE() << "the program did not end within a minute";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return lauf;
}
