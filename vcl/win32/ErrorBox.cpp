// The error box: what ReportError shows for an error raised while an event
// was handled, modal to the whole program.
#include "vcl/win32/Win32.h"

#include <vector>

#include "vcl/core/Application.h"
#include "vcl/core/Forms.h"

namespace vcl::win32 {

namespace {

// Every visible, enabled top-level window of the thread is disabled.
BOOL CALLBACK DisableWindow(HWND hwnd, LPARAM lp) {
    if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
        EnableWindow(hwnd, FALSE);
    }
    return TRUE;
}

// The application's own window moved to the middle of the window the user
// was in, so that a box it owns comes up on that window's monitor.
void MoveOwnerOnto(HWND window) {
    RECT r;
    const HWND owner = OwnerWindow();
    if (owner == nullptr || window == nullptr || window == owner || !GetWindowRect(window, &r))
        return;
    SetWindowPos(owner, nullptr, (r.left + r.right) / 2, (r.top + r.bottom) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

void TWinPlatform::ShowErrorBox(const std::string& title, const std::string& shown, const std::string&) {
    ReleaseCapture();
    SetOwnerIcon();
    const HWND previous = GetActiveWindow();
    // The box is the application's, as its taskbar button is: owned by the
    // application's own window, brought first to the window that was active
    // (or the main window, shown), so that it still comes up there.
    const HWND form = HandleOf(core::Application != nullptr ? core::Application->MainForm() : nullptr);
    MoveOwnerOnto(previous != nullptr ? previous : form != nullptr && IsWindowVisible(form) ? form : nullptr);
    // Modal to the whole program: every visible, enabled window of it, the
    // owner and its taskbar button included, is disabled while the box is up.
    std::vector<HWND> disabled;
    EnumThreadWindows(GetCurrentThreadId(), &DisableWindow, reinterpret_cast<LPARAM>(&disabled));
    MessageBoxW(OwnerWindow(), Wide(shown).c_str(), Wide(title).c_str(), MB_OK | MB_ICONERROR);
    for (HWND hwnd : disabled)
        EnableWindow(hwnd, TRUE);
    // The window that was active before the box is active again.
    if (previous != nullptr && IsWindow(previous)) {
        SetForegroundWindow(previous);
        SetActiveWindow(previous);
    }
}

} // namespace vcl::win32
