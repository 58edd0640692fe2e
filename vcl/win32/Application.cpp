// TApplication's platform half on Windows: start-up, the application's own
// window (title, MAINICON, taskbar button, owner of the main window), the
// main loop, the error and fatal boxes, the settings change broadcast, the
// exit.
#include "vcl/win32/Win32.h"

#include <cstdlib>
#include <memory>

#include "rtl/DecimalSeparator.h"
#include "rtl/Exception.h"
#include "rtl/X87.h"
#include "vcl/core/Application.h"
#include "vcl/core/Forms.h"

namespace vcl::win32 {

bool endSession = false;

namespace {

int g_showCommand = 10;
int g_exitCode = 0;
HWND g_ownerWindow = nullptr;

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

core::TForm* MainForm() { return core::Application != nullptr ? core::Application->MainForm() : nullptr; }
HWND MainFormHandle() { return HandleOf(MainForm()); }

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    try {
        switch (msg) {
        case WM_CLOSE:
            // Close in the taskbar button's menu: the main window's close request.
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
    } catch (...) {
        if (core::Application != nullptr)
            core::Application->HandleException(nullptr);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// The message box breaks lines only at blanks and line ends: a long run of
// digits would make it wider than the screen. A line end after every 40
// characters of a run keeps it readable (a zero-width space, as on Linux,
// shows as a box where the message font has no glyph for it, as under Wine).
std::string BoxLines(const std::string& text) { return vcl::core::TApplication::BreakLongRuns(text, 40, "\n"); }

} // namespace

HWND CreateOwnerWindow(const std::string& title) {
    RegisterWindowClasses();
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.hInstance = instance;
    wc.lpfnWndProc = &OwnerProc;
    wc.hIcon = LoadIconW(instance, L"MAINICON");
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"TApplication";
    RegisterClassExW(&wc);
    // Zero-sized, in the middle of the screen: seen only as the taskbar button.
    g_ownerWindow = CreateWindowExW(0, L"TApplication", Wide(title).c_str(),
                                    WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                    GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                                    nullptr, nullptr, instance, nullptr);
    // The taskbar button shows the program icon.
    if (wc.hIcon != nullptr) {
        SendMessageW(g_ownerWindow, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(wc.hIcon));
        SendMessageW(g_ownerWindow, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(wc.hIcon));
    }
    if (HMENU menu = GetSystemMenu(g_ownerWindow, FALSE)) {
        DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
        DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
        DeleteMenu(menu, SC_MOVE, MF_BYCOMMAND);
    }
    return g_ownerWindow;
}

HWND OwnerWindow() { return g_ownerWindow; }

} // namespace vcl::win32

namespace vcl::core {

using namespace vcl::win32;

TApplication::TApplication() : TComponent(nullptr) {}
TApplication::~TApplication() {
    if (g_ownerWindow != nullptr)
        DestroyWindow(g_ownerWindow);
    g_ownerWindow = nullptr;
}

void TApplication::StartUp(int&, char**) {
    rtl::x87::Initialise();
    STARTUPINFOW si{};
    si.cb = sizeof si;
    GetStartupInfoW(&si);
    g_showCommand = (si.dwFlags & STARTF_USESHOWWINDOW) != 0 ? si.wShowWindow : 10;
    std::set_terminate(&TApplication::FatalHandler);
    rtl::LoadDecimalSeparator();
    Application = new TApplication();
    Application->title_ = TitleFromPath(ExePath(), &Lower);
    CreateOwnerWindow(Application->title_);
    Application->SetShowHint(true);
}

void TApplication::SetShowHint(bool on) {
    showHint_ = on;
    SetHintsEnabled(on);
}

void TApplication::Run() {
    runStarted_ = true;
    if (mainForm_ != nullptr) {
        mainForm_->CreateHandle();
        const HWND form = HandleOf(mainForm_);
        if (g_showCommand == 7) {
            // Only the taskbar button; the window comes up, normal, on restore.
            ShowWindow(g_ownerWindow, SW_SHOWMINNOACTIVE);
        } else {
            ShowWindow(g_ownerWindow, SW_SHOWNOACTIVATE);
            ShowWindow(form, g_showCommand == 3 ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
            SetForegroundWindow(form);
            SetActiveWindow(form);
        }
    }
    // One message a turn; the idle work when the queue is empty, then sleep.
    while (!terminated_ && !endSession) {
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            Idle();
            WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT)
            break;
        if (!PreTranslate(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    terminated_ = true;
    ExitRoutine();
}

void TApplication::Terminate() {
    terminated_ = true;
    PostQuitMessage(0);
}

void TApplication::WakeUp() {
    if (g_ownerWindow != nullptr)
        PostMessageW(g_ownerWindow, WM_APP_WAKE, 0, 0);
}

void TApplication::ShowErrorBox(const std::string& text) {
    ReleaseCapture();
    const HWND previous = GetActiveWindow();
    // Modal to the whole program: every visible, enabled window of it is
    // disabled while the box is up.
    std::vector<HWND> disabled;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM lp) CALLBACK -> BOOL {
            if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) && hwnd != g_ownerWindow) {
                reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
                EnableWindow(hwnd, FALSE);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&disabled));
    // Owned by the main window while it is shown, so that the box comes up
    // on the main window's monitor and in front of it; the owner window, at
    // the middle of the first screen, only when no window of ours is shown.
    const HWND form = MainFormHandle();
    const HWND boxOwner = form != nullptr && IsWindowVisible(form) ? form : g_ownerWindow;
    MessageBoxW(boxOwner, Wide(BoxLines(text)).c_str(), Wide(title_).c_str(), MB_OK | MB_ICONERROR);
    for (HWND hwnd : disabled)
        EnableWindow(hwnd, TRUE);
    // The window that was active before the box is active again.
    if (previous != nullptr && IsWindow(previous)) {
        SetForegroundWindow(previous);
        SetActiveWindow(previous);
    }
}

void TApplication::ExitRoutine() {
    if (!runStarted_)
        return;
    runStarted_ = false;
    if (HWND form = HandleOf(mainForm_))
        ShowWindow(form, SW_HIDE);
    if (g_ownerWindow != nullptr)
        ShowWindow(g_ownerWindow, SW_HIDE);
    SetShowHint(false);
    delete mainForm_;
    mainForm_ = nullptr;
    if (clearFormRef_)
        clearFormRef_();
}

void TApplication::Exit() {
    if (Application != nullptr)
        Application->ExitRoutine();
    delete Application;
    Application = nullptr;
    std::fflush(nullptr);
    std::exit(g_exitCode);
}

void TApplication::FatalHandler() {
    static bool inside = false;
    std::exception_ptr error = std::current_exception();
    if (inside || !error)
        std::abort();
    inside = true;
    const TErrorDescription described = DescribeError(error);
    const void* address = described.address;
    // The module the error was raised in, and the offset in it.
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(address != nullptr ? address : reinterpret_cast<const void*>(&Exit)),
                       &module);
    wchar_t path[MAX_PATH + 1] = L"?";
    if (module != nullptr)
        GetModuleFileNameW(module, path, MAX_PATH);
    std::wstring file(path);
    if (const std::size_t slash = file.find_last_of(L"\\/"); slash != std::wstring::npos)
        file.erase(0, slash + 1);
    const unsigned long long offset =
        address != nullptr && module != nullptr
            ? static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address) -
                                              reinterpret_cast<std::uintptr_t>(module))
            : 0;
    const std::string text = FatalText(described.className, Utf8(file), offset, described.message);
    MessageBoxW(nullptr, Wide(BoxLines(text)).c_str(), Wide(kFatalCaption).c_str(),
                MB_TASKMODAL | MB_ICONERROR | MB_OK);
    g_exitCode = 1;
    Exit();
}

} // namespace vcl::core
