// TApplication's platform half on Windows: the main loop with the show
// command, the quit request, the wake-up for queued errors, the exit
// sequence. Start-up, the owner window, the error box and the fatal report
// each have their own file.
#include "vcl/win32/Win32.h"

#include <cstdio>
#include <cstdlib>

#include "vcl/core/Application.h"
#include "vcl/core/Forms.h"

namespace vcl::win32 {

namespace {
int g_exitCode = 0;
} // namespace

void SetExitCode(int code) { g_exitCode = code; }

} // namespace vcl::win32

namespace vcl::core {

using namespace vcl::win32;

TApplication::TApplication() : TComponent(nullptr) {}
TApplication::~TApplication() { DestroyOwnerWindow(); }

void TApplication::SetShowHint(bool on) {
    showHint_ = on;
    SetHintsEnabled(on);
}

void TApplication::Run() {
    runStarted_ = true;
    if (mainForm_ != nullptr) {
        mainForm_->CreateHandle();
        const HWND form = HandleOf(mainForm_);
        const int show = StartupShowCommand();
        if (show == SW_SHOWMINNOACTIVE) {
            // Only the taskbar button; the window comes up, normal, on restore.
            ShowWindow(OwnerWindow(), SW_SHOWMINNOACTIVE);
        } else {
            ShowWindow(OwnerWindow(), SW_SHOWNOACTIVATE);
            ShowWindow(form, show == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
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
    if (OwnerWindow() != nullptr)
        PostMessageW(OwnerWindow(), WM_APP_WAKE, 0, 0);
}

void TApplication::ExitRoutine() {
    if (!runStarted_)
        return;
    runStarted_ = false;
    if (HWND form = HandleOf(mainForm_))
        ShowWindow(form, SW_HIDE);
    if (OwnerWindow() != nullptr)
        ShowWindow(OwnerWindow(), SW_HIDE);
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

} // namespace vcl::core
