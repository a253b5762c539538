#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>

namespace einUndAusgabe {

// Where a line reader takes its bytes from: fills the front of `platz` and gives how many bytes arrived,
// 0 at the end of input, less than 0 for a failed read. After an end of input it may be asked again.
using Quelle = std::function<std::ptrdiff_t(std::span<char> platz)>;

// Splits the bytes of a source into lines. What one line's read brings in beyond its line feed is kept
// for the next line, so answers that arrive as one block are all seen.
class Zeilenleser {
public:
    static constexpr std::size_t ersterRaum = 4096;
    static constexpr std::size_t groessterRaum = 65536;

    explicit Zeilenleser(Quelle quelle);

    // The next line less its line feed and one carriage return before it. At the end of input, or after a
    // failed read, the bytes that did arrive. A line that fills the largest room without a line feed gives
    // the empty text, and exactly those bytes are gone.
    std::string LeseZeile();

private:
    Quelle quelle;
    // Left unset: a read writes every byte before it is looked at, and zeroing 64 KiB would cost more
    // than the rest of a run.
    std::array<char, groessterRaum> puffer;
    std::size_t anfang = 0;  // held bytes not yet handed out: puffer[anfang, ende)
    std::size_t ende = 0;
};

}  // namespace einUndAusgabe
