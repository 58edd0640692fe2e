// TApplication's platform on Windows: the main window shown as the show
// command says, the main loop, the quit request, the wake-up for queued
// errors, the windows' end. Start-up, the owner window, the error box and
// the fatal report each have their own file; the order of them all is the
// core's (vcl/core/ApplicationRun.cpp).
#include "vcl/win32/Win32.h"

#include "vcl/core/Application.h"
#include "vcl/core/Forms.h"

namespace vcl::win32 {

TWinPlatform& WinPlatform() {
    static TWinPlatform platform;
    return platform;
}

void TWinPlatform::ShowMainWindow(core::TForm& mainForm, core::TShowCommand command) {
    const HWND form = HandleOf(&mainForm);
    if (command == core::TShowCommand::Minimized) {
        // Only the taskbar button; the window comes up, normal, on restore.
        ShowWindow(OwnerWindow(), SW_SHOWMINNOACTIVE);
    } else {
        ShowWindow(OwnerWindow(), SW_SHOWNOACTIVATE);
        ShowWindow(form, command == core::TShowCommand::Maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        SetForegroundWindow(form);
        SetActiveWindow(form);
    }
}

void TWinPlatform::RunLoop() {
    // One message a turn; the idle work when the queue is empty, then sleep.
    while (!core::Application->Terminated() && !endSession) {
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            SetOwnerIcon();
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
}

void TWinPlatform::PostQuit() { PostQuitMessage(0); }

void TWinPlatform::PostWakeUp() {
    if (OwnerWindow() != nullptr)
        PostMessageW(OwnerWindow(), WM_APP_WAKE, 0, 0);
}

void TWinPlatform::HideWindows(core::TForm* mainForm) {
    if (HWND form = HandleOf(mainForm))
        ShowWindow(form, SW_HIDE);
    if (OwnerWindow() != nullptr)
        ShowWindow(OwnerWindow(), SW_HIDE);
}

} // namespace vcl::win32
