// The error box: what ReportError shows for an error raised while an event
// was handled, modal to the whole program.
#include "vcl/win32/Win32.h"

#include <vector>

#include "vcl/core/Application.h"
#include "vcl/core/Forms.h"

namespace vcl::win32 {

namespace {

struct TDisabled {
    HWND except;
    std::vector<HWND> windows;
};

// Every visible, enabled window of the thread but one is disabled.
BOOL CALLBACK DisableWindow(HWND hwnd, LPARAM lp) {
    auto& disabled = *reinterpret_cast<TDisabled*>(lp);
    if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) && hwnd != disabled.except) {
        disabled.windows.push_back(hwnd);
        EnableWindow(hwnd, FALSE);
    }
    return TRUE;
}

} // namespace

void TWinPlatform::ShowErrorBox(const std::string& title, const std::string& shown, const std::string&) {
    ReleaseCapture();
    const HWND previous = GetActiveWindow();
    // Modal to the whole program: every visible, enabled window of it is
    // disabled while the box is up.
    TDisabled disabled{OwnerWindow(), {}};
    EnumThreadWindows(GetCurrentThreadId(), &DisableWindow, reinterpret_cast<LPARAM>(&disabled));
    // Owned by the main window while it is shown, so that the box comes up
    // on the main window's monitor and in front of it; the owner window, at
    // the middle of the first screen, only when no window of ours is shown.
    const HWND form = HandleOf(core::Application != nullptr ? core::Application->MainForm() : nullptr);
    const HWND boxOwner = form != nullptr && IsWindowVisible(form) ? form : OwnerWindow();
    MessageBoxW(boxOwner, Wide(shown).c_str(), Wide(title).c_str(), MB_OK | MB_ICONERROR);
    for (HWND hwnd : disabled.windows)
        EnableWindow(hwnd, TRUE);
    // The window that was active before the box is active again.
    if (previous != nullptr && IsWindow(previous)) {
        SetForegroundWindow(previous);
        SetActiveWindow(previous);
    }
}

} // namespace vcl::win32
