/*
 * Checks how Zeilenleser cuts a byte source into lines: where a line ends, what end of input or a
 * failed read gives, and how overlong lines are handled. The parameterised cases go through a
 * helper that feeds a scripted list of pieces to a fresh reader and collects the lines it returns.
 * The script also records how much room each read asked for, which the helper bounds and the two
 * closing tests compare directly.
 */
#include "einUndAusgabe/Zeilenleser.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Skript.hpp"

namespace {

using einUndAusgabe::Zeilenleser;

// An empty piece ends the current line but not the reader: pieces scripted after it are still read
// by later calls.
const std::optional<std::string> endeDerEingabe = std::string();
const std::optional<std::string> fehlgeschlagen = std::nullopt;

std::string xMal(std::size_t anzahl)
{
    return std::string(anzahl, 'x');
}

struct Fall {
    // Also the suffix of the generated test name, so it must be unique in the suite and hold only
    // letters, digits or underscores.
    const char* name;
    std::vector<std::optional<std::string>> stuecke;
    std::vector<std::string> zeilen;  // what successive calls give
};

// Reads `anzahl` lines from a script of pieces. Every read on the way must ask for some room, and for no
// more than the largest: a request beyond it would let a source write past the reader's buffer.
std::vector<std::string> lies(std::vector<std::optional<std::string>> stuecke, std::size_t anzahl)
{
    Skript skript{{stuecke.begin(), stuecke.end()}, {}};
    const auto leser = std::make_unique<Zeilenleser>(skript.quelle());
    std::vector<std::string> zeilen;
    for (std::size_t i = 0; i < anzahl; ++i) {
        zeilen.push_back(leser->LeseZeile());
    }
    for (const auto raum : skript.gefragt) {
        EXPECT_GT(raum, 0U);
        EXPECT_LE(raum, Zeilenleser::groessterRaum);
    }
    return zeilen;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Fall.
void PrintTo(const Fall& fall, std::ostream* os)
{
    *os << fall.name;
}

class Zeilenende : public testing::TestWithParam<Fall> {};

TEST_P(Zeilenende, GibtDieZeilenInDieserFolge)
{
    const auto& fall = GetParam();
    // The expected list sets the number of calls, so a trailing "" in a case checks one more call
    // after the last text.
    EXPECT_EQ(lies(fall.stuecke, fall.zeilen.size()), fall.zeilen);
}

// The limit cases turn on 65536 bytes, line ending included. 65535 x plus LF just fits. With 65536
// x no LF is found in that room, so the call gives "" and reading resumes behind the dropped
// bytes: 70000 x leave 70000 - 65536 = 4464 for the next call.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Zeilenende,
    testing::Values(
        Fall{"lf", {"abc\n"}, {"abc", ""}}, Fall{"crLf", {"abc\r\n"}, {"abc"}},
        Fall{"crCrLfBehaeltEinCr", {"abc\r\r\n"}, {"abc\r"}},
        Fall{"crMittenInDerZeileBleibt", {"a\rb\n"}, {"a\rb"}}, Fall{"leereZeile", {"\n"}, {""}},
        Fall{"nurCrLf", {"\r\n"}, {""}}, Fall{"endeOhneLf", {"abc", endeDerEingabe, "def\n"}, {"abc", "def"}},
        Fall{"endeOhneLfNachCr", {"abc\r"}, {"abc"}}, Fall{"endeSofort", {}, {"", ""}},
        Fall{"endeWirdNichtBehalten", {endeDerEingabe, endeDerEingabe, "abc\n"}, {"", "", "abc"}},
        Fall{"fehlschlagIstEnde", {"ab", fehlgeschlagen, "cd\n"}, {"ab", "cd"}},
        Fall{"inEinzelnenBytes", {"1", "2", "\r", "\n", "3", "\n"}, {"12", "3"}},
        Fall{"blockMitVierZeilen", {"3\n4\n5\n\n"}, {"3", "4", "5", "", ""}},
        Fall{"nulBytesBleiben", {std::string("a\0b\n", 4)}, {std::string("a\0b", 3)}},
        Fall{"zeilenUeberDenErstenRaum",
             {"x\n" + std::string(5000, 'y') + "\nz\n"},
             {"x", std::string(5000, 'y'), "z"}},

        Fall{"lf65535Ganz", {xMal(65535) + "\n"}, {xMal(65535), ""}},
        Fall{"lf65536Leer", {xMal(65536) + "\nweiter\n"}, {"", "", "weiter"}},
        Fall{"lf70000GibtDenRest", {xMal(70000) + "\n"}, {"", xMal(4464)}},
        Fall{"crLf65534Ganz", {xMal(65534) + "\r\n"}, {xMal(65534)}},
        Fall{"crLf65535CrZaehltMit", {xMal(65535) + "\r\nweiter\n"}, {"", "", "weiter"}},
        Fall{"letzteZeile65535Ganz", {xMal(65535)}, {xMal(65535)}},
        Fall{"letzteZeile65536Leer", {xMal(65536)}, {"", ""}},
        Fall{"leereZeileDannLaengsteZeile", {std::string("\n") + xMal(65535) + "\n"}, {"", xMal(65535)}},
        Fall{"langeZeileNachLangerZeile",
             {xMal(20000) + "\n" + std::string(20000, 'y') + "\n"},
             {xMal(20000), std::string(20000, 'y')}},
        Fall{"zuLangImBlockDanachWeiter", {xMal(65536) + "b\nc\n"}, {"", "b", "c"}},
        Fall{"zuLangInKleinenStuecken",
             {xMal(30000), xMal(30000), xMal(10000), "\nd\n"},
             {"", xMal(4464), "d"}}),
    [](const testing::TestParamInfo<Fall>& fall) { return std::string(fall.param.name); });

TEST(Zeilenleser, FragtNieUeberDenRaumHinaus)
{
    Skript skript{{xMal(70000) + "\n"}, {}};
    const auto leser = std::make_unique<Zeilenleser>(skript.quelle());
    EXPECT_EQ(leser->LeseZeile(), "");
    // After the first read, each request equals the bytes already held, and the five add up to
    // 65536.
    EXPECT_EQ(skript.gefragt, (std::vector<std::size_t>{4096, 4096, 8192, 16384, 32768}));
}

TEST(Zeilenleser, LiestNichtWeiterAlsDieZeileBraucht)
{
    // A block that already holds the line is not added to.
    Skript skript{{"3\n4\n", "5\n"}, {}};
    const auto leser = std::make_unique<Zeilenleser>(skript.quelle());
    EXPECT_EQ(leser->LeseZeile(), "3");
    EXPECT_EQ(leser->LeseZeile(), "4");
    // The first piece holds both lines, so the second call must be served without another read.
    EXPECT_EQ(skript.gefragt.size(), 1U);
}

}  // namespace
