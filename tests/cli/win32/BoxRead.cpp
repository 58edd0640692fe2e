// Waits for a message box of another process, prints its text as UTF-8 and
// presses its OK button: what a clerk reads, then closes.
//   box_read.exe CAPTION [SECONDS]
// Exit status 0 when a box was found, 1 otherwise.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "rtl/win32/Utf16.h"

namespace {

struct Found {
    std::wstring text;
    HWND button = nullptr;
};

BOOL CALLBACK Child(HWND h, LPARAM data) {
    auto& found = *reinterpret_cast<Found*>(data);
    wchar_t kind[32];
    GetClassNameW(h, kind, 32);
    // Another process's control: its text by message, not GetWindowTextW.
    wchar_t text[4096] = L"";
    SendMessageW(h, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
    if (lstrcmpiW(kind, L"Static") == 0 && text[0] != L'\0')
        found.text += std::wstring(text) + L"\n";
    if (lstrcmpiW(kind, L"Button") == 0 && found.button == nullptr)
        found.button = h;
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2)
        return 2;
    const int seconds = argc > 2 ? _wtoi(argv[2]) : 30;
    for (int waited = 0; waited < seconds * 10; ++waited) {
        const HWND box = FindWindowW(L"#32770", argv[1]);
        if (box == nullptr) {
            Sleep(100);
            continue;
        }
        Sleep(200); // its controls come after the window
        Found found;
        EnumChildWindows(box, Child, reinterpret_cast<LPARAM>(&found));
        const std::string utf8 = rtl::Utf8(found.text);
        DWORD written;
        WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
        if (found.button != nullptr)
            SendMessageW(found.button, BM_CLICK, 0, 0);
        else
            PostMessageW(box, WM_CLOSE, 0, 0);
        return 0;
    }
    return 1;
}
