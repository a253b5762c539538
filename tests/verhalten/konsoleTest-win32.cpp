// The program in a console window of its own, as a user meets it after a double click. The console is
// in its default mode: it echoes what is typed, hands over one typed line per read with CR LF, makes
// Ctrl+C an interrupt and Ctrl+Z then Return an end of input. The test attaches to that console, types
// into its input as a keyboard would and reads what its screen shows.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Erwartet.hpp"
#include "Programm.hpp"

namespace {

// The notice as the console's screen shows it: a row ends without its blanks.
const std::string hinweis = [] {
    std::string text = erwartet::hinweis;
    for (auto blank = text.find(" \n"); blank != std::string::npos; blank = text.find(" \n")) {
        text.erase(blank, 1);
    }
    return text;
}();

bool unterWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Typed Ctrl+C reaches every process on the console, this test too; the test lets it pass. Ignoring it
// with SetConsoleCtrlHandler(NULL, TRUE) instead would be inherited by the program.
BOOL WINAPI ctrlCUebergehen(DWORD /*ereignis*/)
{
    return TRUE;
}

class Fenster {
public:
    Fenster()
    {
        SetConsoleCtrlHandler(ctrlCUebergehen, TRUE);
        // A console of its own that nobody sees, and no standard handles from the test: the program gets
        // the new console's.
        STARTUPINFOW start{};
        start.cb = sizeof(start);
        start.dwFlags = STARTF_USESTDHANDLES;
        auto zeile = befehlszeile();
        if (CreateProcessW(nullptr, zeile.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                           &start, &info) == FALSE) {
            throw std::runtime_error("CreateProcessW failed with error " + std::to_string(GetLastError()));
        }
        FreeConsole();
        // The console comes up with the program, a moment after its start.
        const auto bis = std::chrono::steady_clock::now() + frist;
        while (AttachConsole(info.dwProcessId) == FALSE) {
            if (std::chrono::steady_clock::now() > bis) {
                throw std::runtime_error("no console to attach to: error " + std::to_string(GetLastError()));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        tastatur = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
        schirm = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
    }

    Fenster(const Fenster&) = delete;
    Fenster(Fenster&&) = delete;
    Fenster& operator=(const Fenster&) = delete;
    Fenster& operator=(Fenster&&) = delete;

    ~Fenster()
    {
        if (WaitForSingleObject(info.hProcess, 0) != WAIT_OBJECT_0) {
            TerminateProcess(info.hProcess, 1);
            WaitForSingleObject(info.hProcess, INFINITE);
        }
        CloseHandle(tastatur);
        CloseHandle(schirm);
        FreeConsole();
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }

    // The screen up to the cursor: its rows without their trailing blanks, each ended by a line feed,
    // and then the cursor's row up to the cursor.
    [[nodiscard]] std::string bildschirm() const
    {
        CONSOLE_SCREEN_BUFFER_INFO lage{};
        GetConsoleScreenBufferInfo(schirm, &lage);
        const auto breite = static_cast<std::size_t>(lage.dwSize.X);
        const auto reihen = static_cast<std::size_t>(lage.dwCursorPosition.Y) + 1;
        std::wstring zeichen(breite * reihen, L' ');
        DWORD gelesen = 0;
        ReadConsoleOutputCharacterW(schirm, zeichen.data(), static_cast<DWORD>(zeichen.size()), COORD{0, 0},
                                    &gelesen);
        zeichen.resize(breite * (reihen - 1) + static_cast<std::size_t>(lage.dwCursorPosition.X));
        std::string text;
        for (std::size_t anfang = 0; anfang <= zeichen.size(); anfang += breite) {
            auto reihe = std::wstring_view(zeichen).substr(anfang, breite);
            reihe = reihe.substr(0, reihe.find_last_not_of(L' ') + 1);
            if (anfang > 0) {
                text += '\n';
            }
            for (const wchar_t z : reihe) {
                text += static_cast<char>(z);
            }
        }
        return text;
    }

    // Waits until the screen up to the cursor ends with `text`, compared row by row without trailing
    // blanks.
    void erwarte(std::string text) const
    {
        for (auto stelle = text.find(" \n"); stelle != std::string::npos; stelle = text.find(" \n")) {
            text.erase(stelle, 1);
        }
        text.erase(text.find_last_not_of(' ') + 1);
        const auto ende = std::chrono::steady_clock::now() + frist;
        while (!bildschirm().ends_with(text)) {
            if (std::chrono::steady_clock::now() > ende) {
                FAIL() << "screen does not end with \"" << text << "\":\n" << bildschirm();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Types as a keyboard does: a key goes down and up. '\r' is Return, a byte below 32 its control key.
    // NOLINTBEGIN(cppcoreguidelines-pro-type-union-access): an input record is a union of the API's
    void tippe(std::string_view tasten) const
    {
        std::vector<INPUT_RECORD> ereignisse;
        for (const char taste : tasten) {
            KEY_EVENT_RECORD k{};
            k.wRepeatCount = 1;
            k.uChar.UnicodeChar = static_cast<WCHAR>(static_cast<unsigned char>(taste));
            if (taste == '\r') {
                k.wVirtualKeyCode = VK_RETURN;
            } else if (taste > 0 && taste < ' ') {
                k.wVirtualKeyCode = static_cast<WORD>('A' + taste - 1);
                k.dwControlKeyState = LEFT_CTRL_PRESSED;
            } else {
                k.wVirtualKeyCode = static_cast<WORD>(VkKeyScanW(k.uChar.UnicodeChar) & 0xff);
            }
            k.wVirtualScanCode = static_cast<WORD>(MapVirtualKeyW(k.wVirtualKeyCode, MAPVK_VK_TO_VSC));
            for (const BOOL unten : {TRUE, FALSE}) {
                k.bKeyDown = unten;
                INPUT_RECORD e{};
                e.EventType = KEY_EVENT;
                e.Event.KeyEvent = k;
                ereignisse.push_back(e);
            }
        }
        DWORD geschrieben = 0;
        ASSERT_NE(WriteConsoleInputW(tastatur, ereignisse.data(), static_cast<DWORD>(ereignisse.size()),
                                     &geschrieben),
                  FALSE);
        ASSERT_EQ(geschrieben, ereignisse.size());
    }
    // NOLINTEND(cppcoreguidelines-pro-type-union-access)

    [[nodiscard]] bool laeuftNoch() const
    {
        return WaitForSingleObject(info.hProcess, 300) == WAIT_TIMEOUT;
    }

    // The exit status once the program has ended; -1 if it still runs at the deadline.
    [[nodiscard]] int ende() const
    {
        if (WaitForSingleObject(info.hProcess,
                                static_cast<DWORD>(std::chrono::milliseconds(frist).count())) !=
            WAIT_OBJECT_0) {
            return -1;
        }
        DWORD status = 0;
        GetExitCodeProcess(info.hProcess, &status);
        return static_cast<int>(status);
    }

private:
    PROCESS_INFORMATION info{};
    HANDLE tastatur = nullptr;
    HANDLE schirm = nullptr;
};

TEST(Fenster, ZeigtJedeFrageVorDerAntwortUndWartetAmEndeAufReturn)
{
    Fenster f;
    f.erwarte("Laenge der ersten Seite: ");
    f.tippe("3\r");
    f.erwarte("Laenge der zweiten Seite: ");
    f.tippe("4\r");
    f.erwarte("Laenge der dritten Seite: ");
    f.tippe("5\r");
    f.erwarte("gedrueckt werden.\n");
    EXPECT_TRUE(f.laeuftNoch()) << "ended before Return";
    f.tippe("\r");
    EXPECT_EQ(f.ende(), 0);
    EXPECT_EQ(f.bildschirm(), "Laenge der ersten Seite: 3\n"
                              "Laenge der zweiten Seite: 4\n"
                              "Laenge der dritten Seite: 5\n"
                              "ist rechtwinklig\n" +
                                  hinweis + "\n");
}

TEST(Fenster, EingabeendeIstEineUnbrauchbareAntwortUndDieNaechsteFrageWartet)
{
    Fenster f;
    f.erwarte("Laenge der ersten Seite: ");
    // Windows hands the program a read of no bytes; Wine's console hands it the bytes 1a 0d 0a. Either
    // is an unusable answer.
    f.tippe("\x1a\r");
    f.erwarte("Laenge der zweiten Seite: ");
    EXPECT_TRUE(f.laeuftNoch());
    f.tippe("4\r");
    f.erwarte("Laenge der dritten Seite: ");
    f.tippe("5\r");
    f.erwarte("Alle Seitenlaengen muessen positiv sein!\n" + hinweis);
    EXPECT_TRUE(f.laeuftNoch());
    f.tippe("\r");
    EXPECT_EQ(f.ende(), 0);
}

TEST(Fenster, CtrlCBeendetDasProgrammVorDerNaechstenFrage)
{
    Fenster f;
    f.erwarte("Laenge der ersten Seite: ");
    f.tippe("\x03");
    // Windows reports the interrupt as STATUS_CONTROL_C_EXIT; under Wine the status is 0.
    const auto erwartet = unterWine() ? 0 : static_cast<int>(STATUS_CONTROL_C_EXIT);
    EXPECT_EQ(f.ende(), erwartet);
    EXPECT_EQ(f.bildschirm().find("zweiten"), std::string::npos) << f.bildschirm();
}

}  // namespace

// konsoleTest [test options] PROGRAM [ARGUMENTS...]
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    programm().assign(argv + 1, argv + argc);
    return RUN_ALL_TESTS();
}
