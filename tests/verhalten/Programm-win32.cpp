// The program is started with anonymous pipes as its standard handles. Only the child's own ends are
// inheritable, and the attribute list hands the child exactly those, so no other test's pipe can leak
// into it and hold a pipe open. A write to a pipe whose reader has gone fails with ERROR_NO_DATA or
// ERROR_BROKEN_PIPE; a read from a pipe whose writer has gone fails with ERROR_BROKEN_PIPE.

#include <windows.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "Programm.hpp"

std::wstring befehlszeile(const std::vector<std::string>& argumente)
{
    auto befehl = programm();
    befehl.insert(befehl.end(), argumente.begin(), argumente.end());
    std::wstring zeile;
    for (const auto& teil : befehl) {
        const int laenge =
            MultiByteToWideChar(CP_ACP, 0, teil.data(), static_cast<int>(teil.size()), nullptr, 0);
        std::wstring breit(static_cast<std::size_t>(laenge), L'\0');
        MultiByteToWideChar(CP_ACP, 0, teil.data(), static_cast<int>(teil.size()), breit.data(), laenge);
        zeile += (zeile.empty() ? L"\"" : L" \"") + breit + L"\"";
    }
    return zeile;
}

namespace {

// PIPE_NOWAIT is a mode of the pipe's handle, so the program inherits it with the handle.
void ohneWarten(HANDLE rohr)
{
    DWORD modus = PIPE_READMODE_BYTE | PIPE_NOWAIT;
    if (SetNamedPipeHandleState(rohr, &modus, nullptr, nullptr) == FALSE) {
        throw std::runtime_error("SetNamedPipeHandleState failed");
    }
}

// Fills a pipe in PIPE_NOWAIT mode with 'x' until it takes no more: how many bytes it took.
std::size_t fuelle(HANDLE rohr)
{
    // In pieces, then byte by byte, so that not one byte of room is left.
    const std::string stueck(512, 'x');
    std::size_t gefuellt = 0;
    for (const DWORD laenge : {static_cast<DWORD>(stueck.size()), DWORD{1}}) {
        DWORD geschrieben = 0;
        while (WriteFile(rohr, stueck.data(), laenge, &geschrieben, nullptr) != FALSE && geschrieben > 0) {
            gefuellt += geschrieben;
        }
    }
    return gefuellt;
}

}  // namespace

bool vollesGeraet()
{
    return false;
}

void Prozess::starten(Eingang eingang, Ausgang ausgang, std::string_view vorab)
{
    SECURITY_ATTRIBUTES vererbbar{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE kindEin = nullptr;
    HANDLE kindAus = nullptr;
    HANDLE testEin = nullptr;
    HANDLE testAus = nullptr;
    switch (eingang) {
    case Eingang::Rohr:
    case Eingang::RohrOhneWarten:
        if (CreatePipe(&kindEin, &testEin, &vererbbar, 0) == FALSE) {
            throw std::runtime_error("CreatePipe failed");
        }
        SetHandleInformation(testEin, HANDLE_FLAG_INHERIT, 0);
        if (eingang == Eingang::RohrOhneWarten) {
            ohneWarten(kindEin);
        }
        break;
    case Eingang::Leer:
        kindEin = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &vererbbar,
                              OPEN_EXISTING, 0, nullptr);
        break;
    case Eingang::Geschlossen: break;
    }
    switch (ausgang) {
    case Ausgang::Rohr:
    case Ausgang::OhneLeser:
    case Ausgang::OhneLeserNachDerErstenFrage:
    case Ausgang::VollOhneWarten:
        // A small buffer for the full pipe, so that filling it is quick.
        if (CreatePipe(&testAus, &kindAus, &vererbbar, ausgang == Ausgang::VollOhneWarten ? 4096 : 0) ==
            FALSE) {
            throw std::runtime_error("CreatePipe failed");
        }
        SetHandleInformation(testAus, HANDLE_FLAG_INHERIT, 0);
        if (ausgang == Ausgang::VollOhneWarten) {
            ohneWarten(kindAus);
            fuellung = fuelle(kindAus);
        }
        if (ausgang == Ausgang::OhneLeser) {
            schliesse(testAus);
        }
        break;
    case Ausgang::Geschlossen: break;
    case Ausgang::Voll: throw std::invalid_argument("Windows has no device on which every write fails");
    }
    HANDLE kindFehler = nullptr;
    if (CreatePipe(&fehler, &kindFehler, &vererbbar, 0) == FALSE) {
        throw std::runtime_error("CreatePipe failed");
    }
    SetHandleInformation(fehler, HANDLE_FLAG_INHERIT, 0);
    DWORD geschrieben = 0;
    if (!vorab.empty() &&
        (WriteFile(testEin, vorab.data(), static_cast<DWORD>(vorab.size()), &geschrieben, nullptr) == FALSE ||
         geschrieben != vorab.size())) {
        throw std::runtime_error("the pipe did not take the input");
    }

    std::vector<HANDLE> erben;
    for (HANDLE h : {kindEin, kindAus, kindFehler}) {
        if (h != nullptr) {
            erben.push_back(h);
        }
    }
    SIZE_T groesse = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &groesse);
    std::vector<char> speicher(groesse);
    auto* const liste = static_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(static_cast<void*>(speicher.data()));
    if (InitializeProcThreadAttributeList(liste, 1, 0, &groesse) == FALSE ||
        (!erben.empty() &&
         UpdateProcThreadAttribute(liste, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, erben.data(),
                                   erben.size() * sizeof(HANDLE), nullptr, nullptr) == FALSE)) {
        throw std::runtime_error("the attribute list could not be made");
    }
    STARTUPINFOEXW start{};
    start.StartupInfo.cb = sizeof(start);
    start.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    start.StartupInfo.hStdInput = kindEin;
    start.StartupInfo.hStdOutput = kindAus;
    start.StartupInfo.hStdError = kindFehler;
    start.lpAttributeList = liste;
    PROCESS_INFORMATION info{};
    auto zeile = befehlszeile(aufrufArgumente);
    const BOOL gestartet =
        CreateProcessW(nullptr, zeile.data(), nullptr, nullptr, erben.empty() ? FALSE : TRUE,
                       EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, &start.StartupInfo, &info);
    const DWORD fehlerNummer = gestartet == FALSE ? GetLastError() : ERROR_SUCCESS;
    DeleteProcThreadAttributeList(liste);
    schliesse(kindEin);
    schliesse(kindAus);
    schliesse(kindFehler);
    if (gestartet == FALSE) {
        // A process that dies on its way in leaves its last words on standard error, whose writers are
        // all gone now: read to the end.
        std::string gesagt;
        std::array<char, 4096> puffer{};
        for (std::ptrdiff_t n = 0; (n = liesEinmal(fehler, puffer)) > 0;) {
            gesagt.append(puffer.data(), static_cast<std::size_t>(n));
        }
        schliesse(fehler);
        throw std::runtime_error(
            "CreateProcessW failed with error " + std::to_string(fehlerNummer) +
            (gesagt.empty() ? ", nothing on standard error" : ", standard error: " + gesagt));
    }
    CloseHandle(info.hThread);
    kind = info.hProcess;
    ein = testEin;
    aus = testAus;
}

std::ptrdiff_t Prozess::schreibeEinmal(std::string_view text) const
{
    DWORD geschrieben = 0;
    if (WriteFile(ein, text.data(), static_cast<DWORD>(text.size()), &geschrieben, nullptr) == FALSE) {
        return -1;  // ERROR_NO_DATA or ERROR_BROKEN_PIPE once the program has gone
    }
    return static_cast<std::ptrdiff_t>(geschrieben);
}

std::ptrdiff_t Prozess::liesEinmal(Griff von, std::span<char> platz)
{
    DWORD angekommen = 0;
    if (ReadFile(von, platz.data(), static_cast<DWORD>(platz.size()), &angekommen, nullptr) == FALSE) {
        return -1;
    }
    return static_cast<std::ptrdiff_t>(angekommen);
}

void Prozess::schliesse(Griff& griff)
{
    if (griff != keinGriff) {
        CloseHandle(griff);
        griff = keinGriff;
    }
}

void Prozess::schliesseEingabe()
{
    schliesse(ein);
}

void Prozess::schliesseAusgabe()
{
    schliesse(aus);
}

bool Prozess::wartet(int millisekunden)
{
    if (WaitForSingleObject(kind, static_cast<DWORD>(millisekunden)) != WAIT_OBJECT_0) {
        return false;
    }
    DWORD status = 0;
    GetExitCodeProcess(kind, &status);
    CloseHandle(kind);
    kind = keinGriff;
    code = static_cast<int>(status);
    beendet = true;
    return true;
}

void Prozess::abbrechen() const
{
    TerminateProcess(kind, 1);
}
