#pragma once

// A byte source for the line reader that plays back a script: one piece per read, cut to the room the
// reader asks for. An empty piece is an end of input, a missing one a failed read; after the last piece
// every read meets the end of input.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "einUndAusgabe/Zeilenleser.hpp"

struct Skript {
    std::deque<std::optional<std::string>> stuecke;
    std::vector<std::size_t> gefragt;  // the room each read asked for

    einUndAusgabe::Quelle quelle()
    {
        return [this](std::span<char> platz) -> std::ptrdiff_t {
            gefragt.push_back(platz.size());
            if (stuecke.empty()) {
                return 0;
            }
            auto& stueck = stuecke.front();
            if (!stueck) {
                stuecke.pop_front();
                return -1;
            }
            const auto n = std::min(platz.size(), stueck->size());
            std::copy_n(stueck->begin(), n, platz.begin());
            stueck->erase(0, n);
            if (n == 0 || stueck->empty()) {
                stuecke.pop_front();
            }
            return static_cast<std::ptrdiff_t>(n);
        };
    }
};
