// The program at a terminal, as a user meets it: a pseudo-terminal in its default mode, where the line
// discipline echoes what is typed, turns Return into a line feed, hands over one line per read, turns
// every written line feed into CR LF, and makes Ctrl+C a SIGINT and Ctrl+D an end of input.

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "Programm.hpp"

namespace {

const std::string hinweis = "\r\nDamit sich dieses Fenster nicht sofort schliesst"
                            "\r\nmuss anders als bei Ihrem Java-Programm die "
                            "\r\n<Return>-Taste zum Beenden und Schliessen des Fensters"
                            "\r\ngedrueckt werden.\r\n";

// Runs the program on a new pseudo-terminal and owns both the child process and the master side.
// Only erwarte reads from the master, so bildschirm holds what was on the screen up to the last
// successful wait. status stays -1 until the child has been reaped; ende and the destructor look
// at it so as not to wait for the same child twice.
class Terminal {
public:
    Terminal() : pid(forkpty(&master, nullptr, nullptr, nullptr))
    {
        // forkpty returns 0 in the child, which becomes the program here and never gets into the
        // test body.
        if (pid == 0) {
            ausfuehren();
        }
    }

    // A second owner would close the same descriptor and wait for the same child again.
    Terminal(const Terminal&) = delete;
    Terminal(Terminal&&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    Terminal& operator=(Terminal&&) = delete;

    ~Terminal()
    {
        // After reaping, the pid may belong to another process, so only a child not yet waited for
        // is killed.
        if (status < 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        close(master);
    }

    // Waits until the screen so far ends with `text`, and nothing after it.
    void erwarte(const std::string& text)
    {
        // One deadline for the whole wait; arriving pieces do not extend it. A screen that already
        // ends with the text returns without reading.
        const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!bildschirm.ends_with(text)) {
            pollfd fd{master, POLLIN, 0};
            const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
                ende - std::chrono::steady_clock::now());
            std::array<char, 4096> puffer{};
            ssize_t n = 0;
            if (rest.count() <= 0 || poll(&fd, 1, static_cast<int>(rest.count())) <= 0 ||
                (n = read(master, puffer.data(), puffer.size())) <= 0) {
                FAIL() << "screen does not end with \"" << text << "\":\n" << bildschirm;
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
        // Gives a program that does not wait for input the time to end; asked at once, it might
        // still be on its way out.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        int s = 0;
        if (waitpid(pid, &s, WNOHANG) == 0) {
            return true;
        }
        // waitpid has reaped the child, so its status must be kept for ende.
        status = s;
        return false;
    }

    int ende()
    {
        if (status < 0) {
            waitpid(pid, &status, 0);
        }
        return status;
    }

    std::string bildschirm;

private:
    // Must stay declared before pid: members are initialised in this order, and a later default of
    // -1 would overwrite the descriptor that forkpty stores here.
    int master = -1;
    pid_t pid = -1;
    int status = -1;
};

TEST(Terminal, ZeigtJedeFrageVorDerAntwortUndWartetAmEndeAufReturn)
{
    Terminal t;
    t.erwarte("Laenge der ersten Seite: ");
    t.tippe("3\r");
    t.erwarte("Laenge der zweiten Seite: ");
    t.tippe("4\r");
    t.erwarte("Laenge der dritten Seite: ");
    t.tippe("5\r");
    t.erwarte("gedrueckt werden.\r\n");
    EXPECT_TRUE(t.laeuftNoch()) << "ended before Return";
    t.tippe("\r");
    // The extra line break is the echo of the last Return. Waiting for it makes the screen
    // complete for the comparison below.
    t.erwarte(hinweis + "\r\n");
    const int status = t.ende();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(t.bildschirm, "Laenge der ersten Seite: 3\r\n"
                            "Laenge der zweiten Seite: 4\r\n"
                            "Laenge der dritten Seite: 5\r\n"
                            "ist rechtwinklig\r\n" +
                                hinweis + "\r\n");
}

TEST(Terminal, CtrlDIstEineUnbrauchbareAntwortUndDieNaechsteFrageWartet)
{
    Terminal t;
    t.erwarte("Laenge der ersten Seite: ");
    // On an empty line this makes the program's read return 0 bytes. The answer is then the empty
    // text, LeseInteger gives -1, and the sides -1, 4, 5 lead to the message about positive
    // lengths.
    t.tippe("\x04");
    t.erwarte("Laenge der zweiten Seite: ");
    EXPECT_TRUE(t.laeuftNoch());
    t.tippe("4\r");
    t.erwarte("Laenge der dritten Seite: ");
    t.tippe("5\r");
    t.erwarte("Alle Seitenlaengen muessen positiv sein!\r\n" + hinweis);
    EXPECT_TRUE(t.laeuftNoch());
    t.tippe("\r");
    // The raw wait status is 0 only for a normal exit with exit status 0.
    EXPECT_EQ(t.ende(), 0);
}

TEST(Terminal, CtrlCBeendetDasProgrammDurchSigint)
{
    Terminal t;
    t.erwarte("Laenge der ersten Seite: ");
    t.tippe("\x03");
    const int status = t.ende();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
}

}  // namespace

// konsoleTest [test options] PROGRAM [ARGUMENTS...]
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has to run first: it takes its own options out of argv and lowers argc, so
    // what remains after argv[0] is the program's command line.
    programm().assign(argv + 1, argv + argc);
    return RUN_ALL_TESTS();
}
