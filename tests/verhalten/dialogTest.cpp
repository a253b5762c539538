// The whole program on real pipes: what a user gets for each kind of answer, and what happens when
// standard input or output is not what a dialogue expects.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Erwartet.hpp"
#include "Programm.hpp"

namespace {

using erwartet::fragen;
using erwartet::hinweis;
using erwartet::rechtwinklig;

const std::string positiv = "Alle Seitenlaengen muessen positiv sein!\n";
const std::string nichtKonstruierbar = "Dreieck nicht konstruierbar!\n";
const std::string gleichschenklig = "ist gleichschenklig\n";
const std::string gleichseitig = "ist gleichschenklig\nist gleichseitig\n";
const std::string normal = "normales Dreieck\n";

struct Fall {
    const char* name;
    std::string eingabe;
    std::string urteil;
};

void PrintTo(const Fall& fall, std::ostream* os)
{
    *os << fall.name;
}

class Dialog : public testing::TestWithParam<Fall> {};

TEST_P(Dialog, FragtDreimalUrteiltUndSchliesst)
{
    const auto lauf = starte(GetParam().eingabe);
    EXPECT_EQ(lauf.ausgabe, fragen + GetParam().urteil + hinweis);
    EXPECT_EQ(lauf.code, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Urteile, Dialog,
    testing::Values(
        Fall{"rechtwinklig345", "3\n4\n5\n\n", rechtwinklig},
        Fall{"rechtwinklig534", "5\n3\n4\n\n", rechtwinklig},
        Fall{"rechtwinklig453", "4\n5\n3\n\n", rechtwinklig},
        Fall{"rechtwinkligMitQuadratenUeber2hoch62", "1288490187\n1717986916\n2147483645\n\n", rechtwinklig},
        // Each clause of the right-angle test decides alone: obtuse with the longest side in each place,
        // and acute, where a sum of two squares exceeds the third.
        Fall{"normal234", "2\n3\n4\n\n", normal}, Fall{"normalStumpf243", "2\n4\n3\n\n", normal},
        Fall{"normalStumpf423", "4\n2\n3\n\n", normal}, Fall{"normalSpitz456", "4\n5\n6\n\n", normal},
        Fall{"gleichschenklig223", "2\n2\n3\n\n", gleichschenklig},
        Fall{"gleichschenklig323", "3\n2\n3\n\n", gleichschenklig},
        Fall{"gleichschenklig332", "3\n3\n2\n\n", gleichschenklig},
        Fall{"gleichschenkligSummeUeber32Bit", "2147483647\n2147483647\n2147483646\n\n", gleichschenklig},
        // Two equal sides after an unequal one, shorter or longer: only the second pair is equal.
        Fall{"gleichschenklig233", "2\n3\n3\n\n", gleichschenklig},
        Fall{"gleichschenklig322", "3\n2\n2\n\n", gleichschenklig},
        Fall{"gleichseitig222", "2\n2\n2\n\n", gleichseitig},
        Fall{"gleichseitigGroesste", "2147483647\n2147483647\n2147483647\n\n", gleichseitig},
        Fall{"entartet123", "1\n2\n3\n\n", nichtKonstruierbar},
        Fall{"entartet312", "3\n1\n2\n\n", nichtKonstruierbar},
        Fall{"entartet231", "2\n3\n1\n\n", nichtKonstruierbar},
        // Degenerate where the product of the two shorter sides exceeds the longest.
        Fall{"entartet235", "2\n3\n5\n\n", nichtKonstruierbar},
        Fall{"entartet523", "5\n2\n3\n\n", nichtKonstruierbar},
        Fall{"entartet253", "2\n5\n3\n\n", nichtKonstruierbar},
        // One side longer than the other two together, in each place.
        Fall{"nichtKonstruierbarVorGleichschenklig115", "1\n1\n5\n\n", nichtKonstruierbar},
        Fall{"nichtKonstruierbar511", "5\n1\n1\n\n", nichtKonstruierbar},
        Fall{"nichtKonstruierbar151", "1\n5\n1\n\n", nichtKonstruierbar},
        Fall{"nichtKonstruierbarGroesste", "1\n1\n2147483647\n\n", nichtKonstruierbar},
        Fall{"null045", "0\n4\n5\n\n", positiv}, Fall{"null405", "4\n0\n5\n\n", positiv},
        Fall{"null450", "4\n5\n0\n\n", positiv}, Fall{"negativ3m45", "3\n-4\n5\n\n", positiv},
        Fall{"null000", "0\n0\n0\n\n", positiv}, Fall{"kleinste", "-2147483648\n4\n5\n\n", positiv},
        Fall{"buchstaben", "abc\n4\n5\n\n", positiv}, Fall{"leereAntwort", "3\n\n5\n\n", positiv},
        Fall{"komma", "3\n4\n3.5\n\n", positiv}, Fall{"zuGross", "2147483648\n4\n5\n\n", positiv},
        Fall{"vorzeichenUndNullen", "+3\n04\n5\n\n", rechtwinklig},
        Fall{"crLf", "3\r\n4\r\n5\r\n\r\n", rechtwinklig},
        Fall{"binaer", std::string("\0\xff\n4\n5\n\n", 8), positiv},
        Fall{"ohneLetztesReturn", "3\n4\n5\n", rechtwinklig},
        Fall{"letzteAntwortOhneLf", "3\n4\n5", rechtwinklig}, Fall{"leereEingabe", "", positiv},
        Fall{"laengsteZeileGanz", std::string(65534, '0') + "3\n4\n5\n\n", rechtwinklig},
        Fall{"zuLangeZeileLeer", std::string(65535, '0') + "3\n4\n5\n\n", positiv}),
    [](const testing::TestParamInfo<Fall>& fall) { return std::string(fall.param.name); });

TEST(Dialog, NimmtDieAntwortenAlsEinenBlock)
{
    // All four lines are in the pipe before the program reads.
    const auto lauf = starte("3\n4\n5\n\n");
    EXPECT_EQ(lauf.ausgabe, fragen + rechtwinklig + hinweis);
}

TEST(Dialog, FragtBevorEtwasKommtUndWartetNachDemHinweisAufDieLetzteZeile)
{
    Prozess prozess;
    EXPECT_TRUE(prozess.erwarte("Laenge der ersten Seite: "));
    prozess.schreibe("3\n4\n5\n");
    EXPECT_TRUE(prozess.erwarte(hinweis));
    EXPECT_TRUE(prozess.laeuftNoch()) << "ended before the last line";
    prozess.schreibe("\n");
    EXPECT_EQ(prozess.ende(), 0);
    EXPECT_EQ(prozess.ausgabe(), fragen + rechtwinklig + hinweis);
}

// Output that nobody takes is lost, and the dialogue goes on to its normal end.
struct Ziel {
    const char* name;
    Ausgang ausgang;
    std::string gelesen;  // what the test gets to see
};

void PrintTo(const Ziel& ziel, std::ostream* os)
{
    *os << ziel.name;
}

class Ausgabe : public testing::TestWithParam<Ziel> {};

TEST_P(Ausgabe, OhneAbnehmerEndetDerDialogMitNull)
{
    if (GetParam().ausgang == Ausgang::Voll && !vollesGeraet()) {
        GTEST_SKIP() << "this system has no device on which every write fails";
    }
    Prozess prozess(Eingang::Rohr, GetParam().ausgang);
    if (!GetParam().gelesen.empty()) {
        ASSERT_TRUE(prozess.erwarte(GetParam().gelesen));
    }
    prozess.schreibe("3\n4\n5\n\n");
    prozess.schliesseEingabe();
    EXPECT_EQ(prozess.ende(), 0);
    EXPECT_EQ(prozess.ausgabe(), GetParam().gelesen);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Ausgabe,
    testing::Values(Ziel{"geschlossen", Ausgang::Geschlossen, ""}, Ziel{"ohneLeser", Ausgang::OhneLeser, ""},
                    Ziel{"leserGehtNachDerErstenFrage", Ausgang::OhneLeserNachDerErstenFrage,
                         "Laenge der ersten Seite: "},
                    Ziel{"vollesGeraet", Ausgang::Voll, ""}),
    [](const testing::TestParamInfo<Ziel>& ziel) { return std::string(ziel.param.name); });

// A parent may leave standard input or output non-blocking. The program must still wait for each
// answer, and for a full pipe to take its texts, as it does on a blocking one.
struct OhneWarten {
    const char* name;
    Eingang eingang;
    Ausgang ausgang;
};

void PrintTo(const OhneWarten& fall, std::ostream* os)
{
    *os << fall.name;
}

class NichtBlockierend : public testing::TestWithParam<OhneWarten> {};

// The program's own output, behind the bytes that filled its pipe before it started.
std::string nachDerFuellung(const std::string& ausgabe, std::size_t fuellung)
{
    EXPECT_EQ(ausgabe.find_first_not_of('x'), std::min(fuellung, ausgabe.size())) << "filling not intact";
    return ausgabe.substr(std::min(fuellung, ausgabe.size()));
}

TEST_P(NichtBlockierend, WartetAufJedeAntwortUndGibtJedenTextGenauEinmal)
{
    Prozess prozess(GetParam().eingang, GetParam().ausgang);
    const auto frage = [&](const std::string& bisher) {
        EXPECT_TRUE(prozess.erwarte(bisher));
        EXPECT_TRUE(prozess.laeuftNoch()) << "did not wait for the answer";
        EXPECT_EQ(nachDerFuellung(prozess.ausgabe(), prozess.vorgefuellt()), bisher)
            << "went on without an answer";
    };
    frage("Laenge der ersten Seite: ");
    // An answer that arrives in pieces is one line all the same.
    prozess.schreibe("3");
    frage("Laenge der ersten Seite: ");
    prozess.schreibe("\n");
    frage("Laenge der ersten Seite: Laenge der zweiten Seite: ");
    prozess.schreibe("4\n");
    frage(fragen);
    prozess.schreibe("5\n");
    frage(fragen + rechtwinklig + hinweis);
    prozess.schreibe("\n");
    EXPECT_EQ(prozess.ende(), 0);
    EXPECT_EQ(nachDerFuellung(prozess.ausgabe(), prozess.vorgefuellt()), fragen + rechtwinklig + hinweis);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, NichtBlockierend,
    testing::Values(OhneWarten{"eingabe", Eingang::RohrOhneWarten, Ausgang::Rohr},
                    OhneWarten{"eingabeUndVolleAusgabe", Eingang::RohrOhneWarten, Ausgang::VollOhneWarten}),
    [](const testing::TestParamInfo<OhneWarten>& fall) { return std::string(fall.param.name); });

TEST(NichtBlockierend, VolleAusgabeBekommtJedenTextGenauEinmal)
{
    // The answers as one block: every write of the run may meet the full pipe.
    const auto lauf = starte("3\n4\n5\n\n", Eingang::Rohr, Ausgang::VollOhneWarten);
    EXPECT_GT(lauf.vorgefuellt, 0U);
    EXPECT_EQ(nachDerFuellung(lauf.ausgabe, lauf.vorgefuellt), fragen + rechtwinklig + hinweis);
    EXPECT_EQ(lauf.code, 0);
}

TEST(NichtBlockierend, EingabeendeBleibtDasEnde)
{
    const auto lauf = starte("3\n4\n5\n", Eingang::RohrOhneWarten);
    EXPECT_EQ(lauf.ausgabe, fragen + rechtwinklig + hinweis);
    EXPECT_EQ(lauf.code, 0);
}

// The command line: the version and the usage instead of the dialogue, and a refusal of everything else.
struct Aufruf {
    const char* name;
    std::vector<std::string> argumente;
    int code;
    std::string ausgabe;  // standard output
    std::string fehler;   // standard error
};

void PrintTo(const Aufruf& aufruf, std::ostream* os)
{
    *os << aufruf.name;
}

class Befehlszeile : public testing::TestWithParam<Aufruf> {};

TEST_P(Befehlszeile, StartetKeinenDialog)
{
    const auto lauf = starte("3\n4\n5\n\n", Eingang::Rohr, Ausgang::Rohr, GetParam().argumente);
    EXPECT_EQ(lauf.code, GetParam().code);
    EXPECT_EQ(lauf.ausgabe, GetParam().ausgabe);
    EXPECT_EQ(lauf.fehler, GetParam().fehler);
}

const std::string version = "seitenpruefung " SEITENPRUEFUNG_VERSION "\n";
using erwartet::hilfe;

std::string abgewiesen(const std::string& argument)
{
    return "seitenpruefung: unbekanntes Argument: " + argument + "\nDie Hilfe zeigt: seitenpruefung --help\n";
}

// A help switch of Windows' own, and only there.
#ifdef _WIN32
const Aufruf windowsHilfe{"hilfeAufWindowsArt", {"/?"}, 0, hilfe, ""};
#else
const Aufruf windowsHilfe{"hilfeAufWindowsArt", {"/?"}, 2, "", abgewiesen("/?")};
#endif

INSTANTIATE_TEST_SUITE_P(
    Faelle, Befehlszeile,
    testing::Values(Aufruf{"version", {"--version"}, 0, version, ""},
                    Aufruf{"hilfe", {"--help"}, 0, hilfe, ""}, windowsHilfe,
                    Aufruf{"unbekannt", {"-x"}, 2, "", abgewiesen("-x")},
                    Aufruf{"fastVersion", {"--versio"}, 2, "", abgewiesen("--versio")},
                    Aufruf{"fastHilfe", {"--hel"}, 2, "", abgewiesen("--hel")},
                    Aufruf{"einsZuviel", {"--version", "--help"}, 2, "", abgewiesen("--help")},
                    Aufruf{"zahl", {"3"}, 2, "", abgewiesen("3")}),
    [](const testing::TestParamInfo<Aufruf>& aufruf) { return std::string(aufruf.param.name); });

TEST(Eingabe, GeschlossenGibtDenGanzenDialog)
{
    const auto lauf = starte("", Eingang::Geschlossen);
    EXPECT_EQ(lauf.ausgabe, fragen + positiv + hinweis);
    EXPECT_EQ(lauf.code, 0);
}

TEST(Eingabe, LeerGibtDenGanzenDialog)
{
    const auto lauf = starte("", Eingang::Leer);
    EXPECT_EQ(lauf.ausgabe, fragen + positiv + hinweis);
    EXPECT_EQ(lauf.code, 0);
}

TEST(Eingabe, EndloseZeileWirdNurSoweitGelesenWieNoetig)
{
    const auto lauf = starteEndlos();
    EXPECT_EQ(lauf.ausgabe, fragen + positiv + hinweis);
    EXPECT_EQ(lauf.code, 0);
    // Four lines of at most 64 KiB each, plus what the pipe holds.
    EXPECT_LT(lauf.angeboten, 1U << 20);
}

}  // namespace

// dialogTest [test options] PROGRAM [ARGUMENTS...]
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    programm().assign(argv + 1, argv + argc);
    return RUN_ALL_TESTS();
}
