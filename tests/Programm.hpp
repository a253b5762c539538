#pragma once

// The program under test as a separate process. Its command line comes from the test runner's own
// arguments, so the same cases can run a native build or one started through an emulator.

#include <string>
#include <vector>

// How the program's standard input is given.
enum class Eingang {
    Rohr,         // a pipe holding the test's input, closed after it
    Geschlossen,  // no standard input at all
    Leer,         // /dev/null
    Endlos,       // a pipe that never stops bringing 'x' without a line feed
};

// Where the program's standard output goes.
enum class Ausgang {
    Rohr,         // a pipe the test reads to its end
    Geschlossen,  // no standard output at all
    OhneLeser,    // a pipe whose reader has gone before the program starts
    Voll,         // /dev/full: every write fails
};

struct Lauf {
    std::string ausgabe;
    int status = -1;            // as waitpid gives it
    std::size_t angeboten = 0;  // bytes of input that the pipe took from the test
};

// The command that starts the program under test.
std::vector<std::string>& programm();

// Replaces this process with the program under test.
[[noreturn]] void ausfuehren();

// Runs the program once; gives up after a minute.
Lauf starte(const std::string& eingabe, Eingang eingang = Eingang::Rohr, Ausgang ausgang = Ausgang::Rohr);
