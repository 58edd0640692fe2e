// The framework's start-up on Windows: the parts of the core's order
// (TApplication::StartUp) that are the system's: the show command of the
// start-up information, the executable's path, the lower case, the
// application's own window.
#include "vcl/win32/Win32.h"

namespace vcl::win32 {

int TWinPlatform::LauncherShowCommand() {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    GetStartupInfoW(&si);
    return (si.dwFlags & STARTF_USESHOWWINDOW) != 0 ? si.wShowWindow : SW_SHOWDEFAULT;
}

std::string TWinPlatform::ExePath() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return Utf8(std::wstring_view(buffer, n));
}

// The system's lower-case conversion of the title's characters after the first.
std::string TWinPlatform::Lower(std::string_view text) {
    std::wstring wide = Wide(text);
    if (!wide.empty())
        CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return Utf8(wide);
}

void TWinPlatform::CreateOwnerWindow(const std::string& title) { win32::CreateOwnerWindow(title); }

} // namespace vcl::win32
