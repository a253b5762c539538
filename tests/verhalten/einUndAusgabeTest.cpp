/*
 * Drives the console class without a real terminal: scripted text goes in through a line reader,
 * and each write comes back as its own entry in a list. The tests check which lines count as an
 * integer, that output passes through byte for byte, and that closing prints the notice and
 * consumes one line of input.
 */
#include "einUndAusgabe/EinUndAusgabe.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Erwartet.hpp"
#include "Skript.hpp"

namespace {

using einUndAusgabe::EinUndAusgabe;
using einUndAusgabe::Zeilenleser;

// A console object on scripted input whose writes are recorded one by one.
struct Konsole {
    explicit Konsole(std::string eingabe) : skript{{std::move(eingabe)}, {}}, io(*leser, schreiber()) {}

    // The lambda holds `this`, so the object must stay where it was built. Each text is copied
    // into its own string, which keeps the boundaries between writes visible.
    einUndAusgabe::Senke schreiber()
    {
        return [this](std::string_view text) { geschrieben.emplace_back(text); };
    }

    // The order of these members matters: the reader is made from the script, and `io` takes the
    // reader and a writer that fills `geschrieben`, so `io` comes last.
    Skript skript;
    std::unique_ptr<Zeilenleser> leser = std::make_unique<Zeilenleser>(skript.quelle());
    std::vector<std::string> geschrieben;
    EinUndAusgabe io;
};

struct Zahl {
    const char* name;
    std::string zeile;
    std::int64_t wert;
};

// Found by GoogleTest through the argument's namespace; a failure then shows the case's name
// instead of the raw bytes of the struct.
void PrintTo(const Zahl& fall, std::ostream* os)
{
    *os << fall.name;
}

class LeseInteger : public testing::TestWithParam<Zahl> {};

TEST_P(LeseInteger, GibtDenWertOderMinusEins)
{
    // The added line feed makes "12\r" arrive as a CR LF line, and "" as an empty line rather than
    // as the end of input.
    Konsole konsole(GetParam().zeile + "\n");
    EXPECT_EQ(konsole.io.LeseInteger(), GetParam().wert);
}

// The accepted range is that of 32 bits: 2147483647 is read, 2147483648 gives -1. The 60000 zeros
// before a 5 show that length alone is no overflow. A typed "-1" gives the same result as an
// unusable line.
INSTANTIATE_TEST_SUITE_P(
    Faelle, LeseInteger,
    testing::Values(
        Zahl{"zahl", "42", 42}, Zahl{"plus", "+42", 42}, Zahl{"minus", "-7", -7},
        Zahl{"fuehrendeNullen", "007", 7}, Zahl{"sehrVieleNullen", std::string(60000, '0') + "5", 5},
        Zahl{"null", "0", 0}, Zahl{"minusNull", "-0", 0}, Zahl{"plusNull", "+0", 0},
        Zahl{"groesste", "2147483647", 2147483647}, Zahl{"kleinste", "-2147483648", -2147483648LL},
        Zahl{"mitCrLf", "12\r", 12},

        Zahl{"leer", "", -1}, Zahl{"einsZuGross", "2147483648", -1}, Zahl{"einsZuKlein", "-2147483649", -1},
        Zahl{"weitZuGross", "99999999999999999999", -1}, Zahl{"blankInnen", "4 2", -1},
        Zahl{"blankDavor", " 42", -1}, Zahl{"blankDanach", "42 ", -1}, Zahl{"tabDanach", "42\t", -1},
        Zahl{"zweiCr", "42\r\r", -1}, Zahl{"crDavor", "\r42", -1},
        Zahl{"nulDanach", std::string("42\0", 3), -1}, Zahl{"trenner", "4_2", -1}, Zahl{"hex", "0x10", -1},
        Zahl{"komma", "3.5", -1}, Zahl{"buchstaben", "abc", -1}, Zahl{"exponent", "1e3", -1},
        Zahl{"nurPlus", "+", -1}, Zahl{"nurMinus", "-", -1}, Zahl{"plusMinus", "+-5", -1},
        Zahl{"minusPlus", "-+5", -1}, Zahl{"zweiPlus", "++5", -1}, Zahl{"zweiMinus", "--5", -1},
        Zahl{"minusEins", "-1", -1}, Zahl{"arabischIndischeZiffer", "\xd9\xa3", -1}),
    [](const testing::TestParamInfo<Zahl>& zahl) { return std::string(zahl.param.name); });

TEST(Ausgeben, GibtJedenTextUnveraendertUndAufEinmalWeiter)
{
    Konsole konsole("");
    konsole.io.Ausgeben("Laenge: ");
    // The explicit length keeps the NUL and what follows it; the empty text below must leave no
    // entry.
    konsole.io.Ausgeben(std::string_view("a\0\r\n", 4));
    konsole.io.Ausgeben("");
    EXPECT_EQ(konsole.geschrieben, (std::vector<std::string>{"Laenge: ", std::string("a\0\r\n", 4)}));
}

TEST(Schliessen, SchreibtDenHinweisUndLiestGenauEineZeile)
{
    Konsole konsole("egal\nnaechste\n");
    konsole.io.Schliessen();
    // Four writes, each of one line of the notice with the line feed before it; the last one also ends
    // the line.
    std::vector<std::string> zeilen;
    // The search starts one past `anfang` to skip the line feed that opens each piece. With
    // "\nA\nB\n" the pieces are "\nA" and "\nB\n". The notice must end in a line feed for the loop
    // to stop.
    for (std::size_t anfang = 0; anfang + 1 < erwartet::hinweis.size();) {
        auto ende = erwartet::hinweis.find('\n', anfang + 1);
        ende = ende + 1 == erwartet::hinweis.size() ? ende + 1 : ende;
        zeilen.push_back(erwartet::hinweis.substr(anfang, ende - anfang));
        anfang = ende;
    }
    EXPECT_EQ(zeilen.size(), 4U);
    EXPECT_EQ(konsole.geschrieben, zeilen);
    // Getting the second line here shows that closing took only the first.
    EXPECT_EQ(konsole.io.LeseString(), "naechste");
}

TEST(Schliessen, KehrtAmEndeDerEingabeZurueck)
{
    Konsole konsole("");
    konsole.io.Schliessen();
    EXPECT_EQ(konsole.geschrieben.size(), 4U);
}

}  // namespace
