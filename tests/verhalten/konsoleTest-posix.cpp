// The program at a terminal, as a user meets it: a pseudo-terminal in its default mode, where the line
// discipline echoes what is typed, turns Return into a line feed, hands over one line per read, and makes
// Ctrl+C a SIGINT and Ctrl+D an end of input.

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
// openpty: <util.h> on macOS, NetBSD and OpenBSD, <libutil.h> on FreeBSD and DragonFly, <pty.h> on Linux.
#if defined(__APPLE__) || defined(__NetBSD__) || defined(__OpenBSD__)
#include <util.h>
#elif defined(__FreeBSD__) || defined(__DragonFly__)
#include <libutil.h>
#else
#include <pty.h>
#endif
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Erwartet.hpp"
#include "Programm.hpp"

namespace {

using erwartet::hinweis;

// What the screen shows, read off what was sent to it: line ends without their CR, and no control
// sequences, except that a move of the cursor to the right leaves blanks.
std::string sichtbar(const std::string& gesendet)
{
    std::string text;
    for (std::size_t i = 0; i < gesendet.size(); ++i) {
        if (gesendet[i] == '\r') {
            continue;
        }
        if (gesendet.compare(i, 2, "\x1b[") != 0) {
            text += gesendet[i];
            continue;
        }
        // ESC [, parameters, and a final byte from @ to ~
        std::size_t ende = i + 2;
        while (ende < gesendet.size() && (gesendet[ende] < '@' || gesendet[ende] > '~')) {
            ++ende;
        }
        if (ende < gesendet.size() && gesendet[ende] == 'C') {
            std::size_t schritte = 1;
            std::from_chars(gesendet.data() + i + 2, gesendet.data() + ende, schritte);
            text.append(schritte, ' ');
        }
        i = ende;
    }
    return text;
}

class Terminal {
public:
    // `ohneWarten`: the terminal in non-blocking mode, as a parent may leave it. The mode belongs to the
    // open terminal, which is standard input and output alike.
    //
    // The test keeps the terminal's own side open too: once the last process that has it open closes it,
    // Linux hangs the terminal up, and a read of what the program wrote last, or of the echo of the
    // last key, may then fail (EIO) before it has come through, on a busy machine.
    explicit Terminal(bool ohneWarten = false)
    {
        if (openpty(&master, &gegenstelle, nullptr, nullptr, nullptr) != 0) {
            throw std::runtime_error("no pseudo-terminal");
        }
        pid = fork();
        if (pid < 0) {
            throw std::runtime_error("fork failed");
        }
        if (pid == 0) {
            // A session of its own, with the terminal as its controlling terminal, so that Ctrl+C reaches it.
            setsid();
            ioctl(gegenstelle, TIOCSCTTY, 0);
            for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
                dup2(gegenstelle, fd);
            }
            close(gegenstelle);
            close(master);
            if (ohneWarten) {
                fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
            }
            ausfuehren();
        }
    }

    Terminal(const Terminal&) = delete;
    Terminal(Terminal&&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    Terminal& operator=(Terminal&&) = delete;

    ~Terminal()
    {
        if (status < 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        close(gegenstelle);
        close(master);
    }

    // Waits until the screen so far ends with `text`, and nothing after it.
    void erwarte(const std::string& text)
    {
        const auto ende = std::chrono::steady_clock::now() + frist;
        while (!sichtbar(bildschirm).ends_with(text)) {
            pollfd fd{master, POLLIN, 0};
            const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
                ende - std::chrono::steady_clock::now());
            std::array<char, 4096> puffer{};
            ssize_t n = 0;
            if (rest.count() <= 0 || poll(&fd, 1, static_cast<int>(rest.count())) <= 0 ||
                (n = read(master, puffer.data(), puffer.size())) <= 0) {
                FAIL() << "screen does not end with \"" << text << "\":\n" << sichtbar(bildschirm);
            }
            bildschirm.append(puffer.data(), static_cast<std::size_t>(n));
        }
    }

    void tippe(const std::string& tasten) const
    {
        ASSERT_EQ(write(master, tasten.data(), tasten.size()), static_cast<ssize_t>(tasten.size()));
    }

    bool laeuftNoch()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        int s = 0;
        if (waitpid(pid, &s, WNOHANG) == 0) {
            return true;
        }
        status = s;
        return false;
    }

    // The status as waitpid gives it once the program has ended; -1 if it still runs at the deadline.
    int ende()
    {
        const auto bis = std::chrono::steady_clock::now() + frist;
        while (status < 0 && std::chrono::steady_clock::now() < bis) {
            int s = 0;
            if (waitpid(pid, &s, WNOHANG) == pid) {
                status = s;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return status;
    }

    std::string bildschirm;

private:
    int master = -1;
    int gegenstelle = -1;
    pid_t pid = -1;
    int status = -1;
};

struct Modus {
    const char* name;
    bool ohneWarten;
};

void PrintTo(const Modus& modus, std::ostream* os)
{
    *os << modus.name;
}

class Getippt : public testing::TestWithParam<Modus> {};

TEST_P(Getippt, ZeigtJedeFrageVorDerAntwortUndWartetAmEndeAufReturn)
{
    Terminal t(GetParam().ohneWarten);
    t.erwarte("Laenge der ersten Seite: ");
    EXPECT_TRUE(t.laeuftNoch()) << "did not wait for the answer";
    t.tippe("3\r");
    t.erwarte("Laenge der zweiten Seite: ");
    t.tippe("4\r");
    t.erwarte("Laenge der dritten Seite: ");
    t.tippe("5\r");
    t.erwarte("gedrueckt werden.\n");
    EXPECT_TRUE(t.laeuftNoch()) << "ended before Return";
    t.tippe("\r");
    t.erwarte(hinweis + "\n");
    const int status = t.ende();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(sichtbar(t.bildschirm), "Laenge der ersten Seite: 3\n"
                                      "Laenge der zweiten Seite: 4\n"
                                      "Laenge der dritten Seite: 5\n"
                                      "ist rechtwinklig\n" +
                                          hinweis + "\n");
}

INSTANTIATE_TEST_SUITE_P(Terminal, Getippt,
                         testing::Values(Modus{"blockierend", false}, Modus{"nichtBlockierend", true}),
                         [](const testing::TestParamInfo<Modus>& modus) {
                             return std::string(modus.param.name);
                         });

TEST(Terminal, EingabeendeIstEineUnbrauchbareAntwortUndDieNaechsteFrageWartet)
{
    Terminal t;
    t.erwarte("Laenge der ersten Seite: ");
    t.tippe("\x04");
    t.erwarte("Laenge der zweiten Seite: ");
    EXPECT_TRUE(t.laeuftNoch());
    t.tippe("4\r");
    t.erwarte("Laenge der dritten Seite: ");
    t.tippe("5\r");
    t.erwarte("Alle Seitenlaengen muessen positiv sein!\n" + hinweis);
    EXPECT_TRUE(t.laeuftNoch());
    t.tippe("\r");
    EXPECT_EQ(t.ende(), 0);
}

TEST(Terminal, CtrlCBeendetDasProgramm)
{
    Terminal t;
    t.erwarte("Laenge der ersten Seite: ");
    t.tippe("\x03");
    const int status = t.ende();
    ASSERT_NE(status, -1) << "still running after Ctrl+C";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
}

}  // namespace

// konsoleTest [test options] PROGRAM [ARGUMENTS...]
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    programm().assign(argv + 1, argv + argc);
    return RUN_ALL_TESTS();
}
