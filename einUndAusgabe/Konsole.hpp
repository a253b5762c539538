#pragma once

// The process's standard input and output: everything that differs between the platforms.

#include <cstddef>
#include <span>
#include <string_view>

namespace einUndAusgabe::konsole {

// Reads what standard input has, at most `platz.size()` bytes: how many arrived, 0 at the end of input,
// less than 0 for a failed read.
std::ptrdiff_t Lesen(std::span<char> platz);

// Hands all of `text` to standard output. A failed write ends the text silently and ends nothing else.
void Schreiben(std::string_view text);

// The same for standard error.
void Melden(std::string_view text);

}  // namespace einUndAusgabe::konsole
