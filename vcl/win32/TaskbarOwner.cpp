// The application's own window: zero-sized, captioned with the application
// title and carrying MAINICON, seen only as the taskbar button; owner of the
// main window, whose minimise, restore, close and activation it relays. It
// also hears the settings broadcast, the end of the logon and the wake-up
// for queued errors.
#include "vcl/win32/Win32.h"

#include "rtl/DecimalSeparator.h"
#include "vcl/core/Application.h"
#include "vcl/core/Forms.h"

namespace vcl::win32 {

bool endSession = false;

namespace {

const wchar_t* const kOwnerClass = L"TApplication";
HWND g_ownerWindow = nullptr;
HICON g_ownerIcon = nullptr; // still to be given to the window

core::TForm* MainForm() { return core::Application != nullptr ? core::Application->MainForm() : nullptr; }
HWND MainFormHandle() { return HandleOf(MainForm()); }

LRESULT OwnerMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CLOSE:
        // Close in the taskbar button's menu: the main window's close
        // request; nothing while a box disables the program's windows.
        if (!IsWindowEnabled(hwnd))
            return 0;
        if (core::TForm* form = MainForm())
            form->RequestClose();
        return 0;
    case WM_SYSCOMMAND:
        switch (wp & 0xFFF0) {
        case SC_MINIMIZE:
            // The whole application goes to its taskbar button.
            if (HWND form = MainFormHandle())
                ShowWindow(form, SW_HIDE);
            DefWindowProcW(hwnd, msg, wp, lp);
            return 0;
        case SC_RESTORE:
            DefWindowProcW(hwnd, msg, wp, lp);
            if (HWND form = MainFormHandle()) {
                ShowWindow(form, IsZoomed(form) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
                SetForegroundWindow(form);
            }
            return 0;
        default:
            break;
        }
        break;
    case WM_ACTIVATE:
        // The taskbar button activates the main window.
        if (LOWORD(wp) != WA_INACTIVE)
            if (HWND form = MainFormHandle(); form != nullptr && IsWindowVisible(form) && IsWindowEnabled(form))
                SetActiveWindow(form);
        return 0;
    case WM_SETTINGCHANGE: // also WM_WININICHANGE, the same message number
        // The user's regional settings may have changed: the separator is
        // read again for the user's default locale.
        SetThreadLocale(LOCALE_USER_DEFAULT);
        rtl::LoadDecimalSeparator();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wp != 0) {
            endSession = true;
            PostMessageW(hwnd, WM_NULL, 0, 0);
        }
        return 0;
    case WM_APP_WAKE:
        if (core::Application != nullptr)
            core::Application->DeliverQueuedErrors();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return Guarded([&]() -> LRESULT { return OwnerMessage(hwnd, msg, wp, lp); });
}

} // namespace

HWND CreateOwnerWindow(const std::string& title) {
    RegisterWindowClasses();
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.hInstance = instance;
    wc.lpfnWndProc = &OwnerProc;
    wc.hIcon = LoadIconW(instance, L"MAINICON");
    wc.hIconSm = SmallMainIcon();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kOwnerClass;
    RegisterClassExW(&wc);
    // Zero-sized, in the middle of the screen: seen only as the taskbar button.
    g_ownerWindow = CreateWindowExW(0, kOwnerClass, Wide(title).c_str(),
                                    WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                    GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                                    nullptr, nullptr, instance, nullptr);
    // The taskbar button shows the class's icon at once; the window's own
    // comes once the form is painted (SetOwnerIcon).
    g_ownerIcon = wc.hIcon;
    if (HMENU menu = GetSystemMenu(g_ownerWindow, FALSE)) {
        DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
        DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
        DeleteMenu(menu, SC_MOVE, MF_BYCOMMAND);
    }
    return g_ownerWindow;
}

HWND OwnerWindow() { return g_ownerWindow; }

void SetOwnerIcon() {
    // Each icon given to a window is converted for the desktop at once (under
    // Wine, a pixel copy each): done after the first paint, not before it.
    if (g_ownerWindow == nullptr || g_ownerIcon == nullptr)
        return;
    SendMessageW(g_ownerWindow, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(g_ownerIcon));
    SendMessageW(g_ownerWindow, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(g_ownerIcon));
    g_ownerIcon = nullptr;
}

void DestroyOwnerWindow() {
    if (g_ownerWindow != nullptr)
        DestroyWindow(g_ownerWindow);
    g_ownerWindow = nullptr;
    g_ownerIcon = nullptr;
}

} // namespace vcl::win32
