#pragma once

// The program under test as a separate process on pipes. Its command line comes from the test runner's
// own arguments, so the same cases run a native build or one started through an emulator. Starting and
// talking to a process is all that differs between the platforms: Programm-posix.cpp and
// Programm-win32.cpp.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// How long a test waits for what must come: a prompt, the end of the program, a console. Only a program
// that hangs outlasts it, however slow the machine or its emulator.
inline constexpr std::chrono::seconds frist{60};

// How the program's standard input is given.
enum class Eingang {
    Rohr,            // a pipe that the test writes to
    RohrOhneWarten,  // the same pipe in non-blocking mode, as a parent may have left it
    Geschlossen,     // no standard input at all
    Leer,            // the null device
};

// Where the program's standard output goes.
enum class Ausgang {
    Rohr,                         // a pipe that the test reads to its end
    Geschlossen,                  // no standard output at all
    OhneLeser,                    // a pipe whose reader has gone before the program starts
    OhneLeserNachDerErstenFrage,  // a pipe whose reader goes once the first prompt has come
    Voll,                         // a device on which every write fails, where there is one
    // A pipe in non-blocking mode that the test has filled with 'x' before the start, and that it reads
    // only after a pause: the program's first write finds it full.
    VollOhneWarten,
};

// How the test holds a process and the ends of its pipes.
#ifdef _WIN32
using Griff = void*;  // a HANDLE
inline constexpr std::nullptr_t keinGriff = nullptr;
#else
using Griff = int;  // a process id or a file descriptor
inline constexpr Griff keinGriff = -1;
#endif

// Whether the system has a device on which every write fails (Linux: /dev/full).
bool vollesGeraet();

// The command that starts the program under test.
std::vector<std::string>& programm();

#ifdef _WIN32
// The command and `argumente` after it as CreateProcessW takes them: every part in quotes (no part holds
// one).
std::wstring befehlszeile(const std::vector<std::string>& argumente = {});
#else
// Replaces this process with the program under test, given `argumente`.
[[noreturn]] void ausfuehren(const std::vector<std::string>& argumente = {});
#endif

// A running program. It is ended when the object goes, if it has not ended by then.
class Prozess {
public:
    // Bytes that any pipe holds before its reader reads: input this short is all in the pipe before the
    // program starts, so the program finds it there as one block.
    static constexpr std::size_t vorabHoechstens = 4096;

    // `argumente` go on the program's command line. Its standard error is a pipe that the test reads.
    explicit Prozess(Eingang eingang = Eingang::Rohr, Ausgang ausgang = Ausgang::Rohr,
                     std::string_view vorab = {}, std::vector<std::string> argumente = {});
    Prozess(const Prozess&) = delete;
    Prozess(Prozess&&) = delete;
    Prozess& operator=(const Prozess&) = delete;
    Prozess& operator=(Prozess&&) = delete;
    ~Prozess();

    // Hands `text` to standard input: how many bytes it took, fewer than all once the program takes no
    // more.
    std::size_t schreibe(std::string_view text);
    void schliesseEingabe();

    // Waits until the output so far ends with `text`; false when the output ends, or the deadline passes,
    // without.
    bool erwarte(std::string_view text);
    // Whether the program still runs after a moment's pause.
    bool laeuftNoch();
    // Waits for the end until the deadline, then ends the program: its exit status (128 + N after signal
    // N), or -1 when it did not end by itself.
    int ende();
    // What the program has written so far to standard output, and to standard error.
    std::string ausgabe();
    std::string fehlerausgabe();
    // How many bytes 'x' the pipe of Ausgang::VollOhneWarten held before the program's output.
    [[nodiscard]] std::size_t vorgefuellt() const
    {
        return fuellung;
    }

private:
    // The platform's side, with schliesseEingabe: Programm-posix.cpp or Programm-win32.cpp.
    void starten(Eingang eingang, Ausgang ausgang, std::string_view vorab);
    [[nodiscard]] std::ptrdiff_t schreibeEinmal(std::string_view text) const;
    static std::ptrdiff_t liesEinmal(Griff von, std::span<char> platz);
    static void schliesse(Griff& griff);
    void schliesseAusgabe();
    bool wartet(int millisekunden);  // true once the program has ended; then sets `code`
    void abbrechen() const;

    void liesBisZumEnde(Ausgang ausgang);
    void liesFehlerBisZumEnde();

    Griff kind = keinGriff;
    Griff ein = keinGriff;     // the test's end of standard input
    Griff aus = keinGriff;     // the test's end of standard output
    Griff fehler = keinGriff;  // the test's end of standard error
    int code = -1;
    bool beendet = false;
    bool ausgabeZuEnde = false;
    std::size_t fuellung = 0;
    std::vector<std::string> aufrufArgumente;

    std::mutex schloss;
    std::condition_variable neu;
    std::string gelesen;
    std::string fehlerGelesen;
    bool fehlerAbgeholt = false;
    std::thread leser;
    std::thread fehlerLeser;
};

struct Lauf {
    std::string ausgabe;
    std::string fehler;           // what the program wrote to standard error
    int code = -1;                // as Prozess::ende gives it
    std::size_t angeboten = 0;    // bytes of input that standard input took from the test
    std::size_t vorgefuellt = 0;  // as Prozess::vorgefuellt gives it
};

// Runs the program once with `eingabe` on its standard input, then the end of input.
Lauf starte(const std::string& eingabe, Eingang eingang = Eingang::Rohr, Ausgang ausgang = Ausgang::Rohr,
            std::vector<std::string> argumente = {});
// Runs the program once on a standard input that brings 'x' without end, until the program stops reading.
Lauf starteEndlos();
