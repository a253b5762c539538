/*
 * Runs the program under test as a child process and gathers what it writes. Each Prozess drains
 * standard error, and standard output where it is a pipe, on threads of its own into strings
 * guarded by `schloss`, while the test's thread writes input and waits. Tests drive a Prozess step
 * by step, or let starte and starteEndlos feed it from a writer thread and return a Lauf. Once
 * wartet has reported the end, the process is no longer there to wait for, so callers check
 * `beendet` first.
 */
#include "Programm.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <iostream>
#include <stdexcept>
#include <utility>

std::vector<std::string>& programm()
{
    static std::vector<std::string> befehl;
    return befehl;
}

Prozess::Prozess(Eingang eingang, Ausgang ausgang, std::string_view vorab, std::vector<std::string> argumente)
    : aufrufArgumente(std::move(argumente))
{
    if (programm().empty()) {
        throw std::runtime_error("no program to test: give its command line after the test options");
    }
    // starten writes `vorab` before the program runs, when nobody reads yet: more than the pipe
    // holds would block there.
    if (vorab.size() > vorabHoechstens) {
        throw std::invalid_argument("more input before the start than a pipe is sure to hold");
    }
    // Must come before the threads, which read from the handles it sets.
    starten(eingang, ausgang, vorab);
    fehlerLeser = std::thread([this] { liesFehlerBisZumEnde(); });
    if (aus != keinGriff) {
        leser = std::thread([this, ausgang] { liesBisZumEnde(ausgang); });
    } else {
        // No reader will ever report the end, so erwarte would otherwise sit out its whole
        // deadline.
        ausgabeZuEnde = true;
    }
}

Prozess::~Prozess()
{
    // The readers finish only when the program's pipe ends are gone, so it is ended before the
    // joins.
    if (!beendet) {
        abbrechen();
        wartet(static_cast<int>(std::chrono::milliseconds(frist).count()));
    }
    schliesseEingabe();
    if (leser.joinable()) {
        leser.join();
    }
    if (fehlerLeser.joinable()) {
        fehlerLeser.join();
    }
    // What the program said on standard error where the test did not ask for it, a sanitizer's report
    // say, stays in the test's log.
    if (!fehlerAbgeholt && !fehlerGelesen.empty()) {
        std::cerr << "the program's standard error:\n" << fehlerGelesen;
    }
}

void Prozess::liesFehlerBisZumEnde()
{
    std::array<char, 4096> puffer{};
    for (;;) {
        const auto n = liesEinmal(fehler, puffer);
        if (n <= 0) {
            break;
        }
        // Locked only after the blocking read, so a silent program does not keep fehlerausgabe
        // waiting.
        const std::lock_guard sperre(schloss);
        fehlerGelesen.append(puffer.data(), static_cast<std::size_t>(n));
    }
    schliesse(fehler);
}

void Prozess::liesBisZumEnde(Ausgang ausgang)
{
    // Long enough for the program to start and meet the full pipe, even under Wine on a busy machine.
    if (ausgang == Ausgang::VollOhneWarten) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    std::array<char, 4096> puffer{};
    for (;;) {
        const auto n = liesEinmal(aus, puffer);
        // The reader goes before the test learns what it read, so that the program's next write surely
        // meets a pipe without one.
        if (n <= 0 || ausgang == Ausgang::OhneLeserNachDerErstenFrage) {
            schliesseAusgabe();
        }
        const std::lock_guard sperre(schloss);
        if (n > 0) {
            gelesen.append(puffer.data(), static_cast<std::size_t>(n));
        }
        // Set under the same lock as the append, so a waiter that sees the end also sees the last
        // bytes.
        ausgabeZuEnde = aus == keinGriff;
        neu.notify_all();
        if (ausgabeZuEnde) {
            return;
        }
    }
}

std::size_t Prozess::schreibe(std::string_view text)
{
    std::size_t genommen = 0;
    while (genommen < text.size()) {
        // A write may take only part: of 10 bytes, 4 and then a failure give 4.
        const auto n = schreibeEinmal(text.substr(genommen));
        if (n <= 0) {
            break;
        }
        genommen += static_cast<std::size_t>(n);
    }
    return genommen;
}

bool Prozess::erwarte(std::string_view text)
{
    std::unique_lock sperre(schloss);
    neu.wait_for(sperre, frist, [&] { return ausgabeZuEnde || std::string_view(gelesen).ends_with(text); });
    return std::string_view(gelesen).ends_with(text);
}

bool Prozess::laeuftNoch()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // If the program has ended, wartet(0) also stores its exit code, which ende then returns
    // without waiting.
    return !beendet && !wartet(0);
}

int Prozess::ende()
{
    const auto fristInMs = static_cast<int>(std::chrono::milliseconds(frist).count());
    if (!beendet && !wartet(fristInMs)) {
        ADD_FAILURE() << "the program did not end within " << frist.count() << " s";
        abbrechen();
        wartet(fristInMs);
        // After the wait, which has just stored the killed process's own status.
        code = -1;
    }
    if (leser.joinable()) {
        leser.join();
    }
    return code;
}

std::string Prozess::ausgabe()
{
    const std::lock_guard sperre(schloss);
    return gelesen;
}

std::string Prozess::fehlerausgabe()
{
    // All of it, once the program has ended.
    if (beendet && fehlerLeser.joinable()) {
        // Joined before locking, since the reader needs `schloss` to append.
        fehlerLeser.join();
    }
    const std::lock_guard sperre(schloss);
    fehlerAbgeholt = true;
    return fehlerGelesen;
}

Lauf starte(const std::string& eingabe, Eingang eingang, Ausgang ausgang, std::vector<std::string> argumente)
{
    const auto vorab = std::string_view(eingabe).substr(0, Prozess::vorabHoechstens);
    Prozess prozess(eingang, ausgang, vorab, std::move(argumente));
    Lauf lauf;
    lauf.angeboten = vorab.size();
    // A thread of its own, so that a program that stops reading cannot hold up the test.
    std::thread schreiber([&] {
        lauf.angeboten += prozess.schreibe(std::string_view(eingabe).substr(vorab.size()));
        prozess.schliesseEingabe();
    });
    // Before the join: the program's end breaks the pipe and so releases a writer stuck in it.
    lauf.code = prozess.ende();
    schreiber.join();
    lauf.ausgabe = prozess.ausgabe();
    lauf.fehler = prozess.fehlerausgabe();
    lauf.vorgefuellt = prozess.vorgefuellt();
    return lauf;
}

Lauf starteEndlos()
{
    Prozess prozess;
    Lauf lauf;
    std::thread schreiber([&] {
        const std::string endlos(65536, 'x');
        for (;;) {
            const auto n = prozess.schreibe(endlos);
            lauf.angeboten += n;
            // A short count means the program has stopped reading.
            if (n < endlos.size()) {
                break;
            }
        }
        prozess.schliesseEingabe();
    });
    lauf.code = prozess.ende();
    schreiber.join();
    lauf.ausgabe = prozess.ausgabe();
    return lauf;
}
