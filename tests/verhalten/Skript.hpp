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
    std::size_t versatz = 0;           // bytes of the first piece already handed out

    einUndAusgabe::Quelle quelle()
    {
        return [this](std::span<char> platz) -> std::ptrdiff_t {
            gefragt.push_back(platz.size());
            if (stuecke.empty()) {
                return 0;
            }
            const auto& stueck = stuecke.front();
            if (!stueck) {
                stuecke.pop_front();
                return -1;
            }
            const auto n = std::min(platz.size(), stueck->size() - versatz);
            std::copy_n(stueck->begin() + static_cast<std::ptrdiff_t>(versatz), n, platz.begin());
            versatz += n;
            if (versatz == stueck->size()) {
                stuecke.pop_front();
                versatz = 0;
            }
            return static_cast<std::ptrdiff_t>(n);
        };
    }
};
