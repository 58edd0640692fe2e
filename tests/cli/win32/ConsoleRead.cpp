// Runs a console program in a console of its own at a given code page, as
// cmd.exe would, and prints what the console shows (its screen buffer, line by
// line, trailing blanks cut) as UTF-8: what a clerk reads, not the bytes.
//   console_read.exe CODEPAGE PROGRAM [ARG...]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "rtl/win32/Utf16.h"

namespace {

std::wstring Quote(const std::wstring& arg) {
    std::wstring q = L"\"";
    for (wchar_t c : arg) {
        if (c == L'"')
            q += L'\\';
        q += c;
    }
    return q + L"\"";
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fputs("usage: console_read CODEPAGE PROGRAM [ARG...]\n", stderr);
        return 2;
    }
    const UINT codePage = static_cast<UINT>(std::wcstoul(argv[1], nullptr, 10));
    std::wstring command;
    for (int i = 2; i < argc; ++i)
        command += (i > 2 ? L" " : L"") + Quote(argv[i]);

    // A new console takes over the standard handles: ours is the pipe.
    const HANDLE pipe = GetStdHandle(STD_OUTPUT_HANDLE);
    FreeConsole();
    if (!AllocConsole()) {
        std::fprintf(stderr, "no console (%lu)\n", GetLastError());
        return 2;
    }
    SetConsoleOutputCP(codePage);
    SetConsoleCP(codePage);
    // The child writes to the console itself, not to our pipes.
    const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = screen;
    start.hStdError = screen;
    SetHandleInformation(screen, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &child)) {
        std::fprintf(stderr, "cannot start (%lu)\n", GetLastError());
        return 2;
    }
    WaitForSingleObject(child.hProcess, 60000);
    DWORD status = 1;
    GetExitCodeProcess(child.hProcess, &status);

    CONSOLE_SCREEN_BUFFER_INFO info;
    GetConsoleScreenBufferInfo(screen, &info);
    std::string out;
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, line.data(), static_cast<DWORD>(info.dwSize.X), COORD{0, y}, &read);
        line.resize(read);
        while (!line.empty() && line.back() == L' ')
            line.pop_back();
        if (y == info.dwCursorPosition.Y && line.empty())
            break;
        out += rtl::Utf8(line) + "\n";
    }
    DWORD written;
    WriteFile(pipe, out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
    return static_cast<int>(status);
}
