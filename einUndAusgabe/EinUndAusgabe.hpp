#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "einUndAusgabe/Zeilenleser.hpp"

namespace einUndAusgabe {

// Where written texts go: the process's standard output, or a test's recorder.
using Senke = std::function<void(std::string_view text)>;

// The program's one way to its user: writes texts, reads answers line by line, and ends a run with a
// notice that keeps a console window open until Return. No operation reports a failure.
class EinUndAusgabe {
public:
    EinUndAusgabe(Zeilenleser& leser, Senke senke);

    // Writes `s` exactly as it is and at once; the empty text writes nothing.
    void Ausgeben(std::string_view s);

    // The next line of input, less its line end.
    std::string LeseString();

    // The next line as a whole number of the signed 32-bit range: an optional sign and decimal digits,
    // nothing else. Every other line gives -1.
    std::int64_t LeseInteger();

    // Writes the closing notice, then waits for one line and discards it.
    void Schliessen();

private:
    Zeilenleser* leser;
    Senke senke;
};

// Writes `text` to standard error, at once and as it is. Like every write, its failure is ignored.
void Melden(std::string_view text);

// A console object on the process's standard input and output. All of them share one reader, so what
// one has read ahead is the next one's input.
EinUndAusgabe New();

}  // namespace einUndAusgabe
