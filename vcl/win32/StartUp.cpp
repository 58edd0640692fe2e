// The framework's start-up, before the program entry's first step: the FPU,
// the show command of the start-up information, the fatal handler, the
// decimal separator, the application and its title, its own window.
#include "vcl/win32/Win32.h"

#include <exception>

#include "rtl/DecimalSeparator.h"
#include "rtl/X87.h"
#include "vcl/core/Application.h"

namespace vcl::win32 {

namespace {

int g_showCommand = SW_SHOWDEFAULT;

std::string ExePath() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return Utf8(std::wstring_view(buffer, n));
}

// The system's lower-case conversion of the title's characters after the first.
std::string Lower(std::string_view text) {
    std::wstring wide = Wide(text);
    if (!wide.empty())
        CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return Utf8(wide);
}

} // namespace

int StartupShowCommand() { return g_showCommand; }

} // namespace vcl::win32

namespace vcl::core {

using namespace vcl::win32;

void TApplication::StartUp(int&, char**) {
    rtl::x87::Initialise();
    STARTUPINFOW si{};
    si.cb = sizeof si;
    GetStartupInfoW(&si);
    g_showCommand = (si.dwFlags & STARTF_USESHOWWINDOW) != 0 ? si.wShowWindow : SW_SHOWDEFAULT;
    std::set_terminate(&TApplication::FatalHandler);
    rtl::LoadDecimalSeparator();
    Application = new TApplication();
    Application->title_ = TitleFromPath(ExePath(), &Lower);
    CreateOwnerWindow(Application->title_);
    Application->SetShowHint(true);
}

} // namespace vcl::core
