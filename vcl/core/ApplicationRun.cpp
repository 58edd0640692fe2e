// TApplication's life, the same on every platform, on the platform's
// interface (TPlatform): the start-up order, the run step, the quit request,
// the boxes, the exit routine, the exit sequence and the fatal handler.
#include <cstdio>
#include <cstdlib>

#include "rtl/DecimalSeparator.h"
#include "rtl/X87.h"
#include "vcl/core/Application.h"
#include "vcl/core/Forms.h"
#include "vcl/core/Hints.h"
#include "vcl/core/Platform.h"

namespace vcl::core {

namespace {
int exitCode = 0; // 1 after a fatal error
} // namespace

// Any other number, 2 included, gives Normal.
TShowCommand ShowCommandFrom(int launcherNumber) {
    switch (launcherNumber) {
    case 3: return TShowCommand::Maximized; // SW_SHOWMAXIMIZED
    case 7: return TShowCommand::Minimized; // SW_SHOWMINNOACTIVE
    default: return TShowCommand::Normal;
    }
}

TApplication::TApplication() : TComponent(nullptr) {}

// After ExitRoutine the main form is already null and the delete does nothing. It matters when Run
// never started, and the form then still goes before the owner window.
TApplication::~TApplication() {
    delete mainForm_;
    Platform().DestroyOwnerWindow();
}

void TApplication::StartUp(int& argc, char** argv) {
    if (Application != nullptr)
        return;
    TPlatform& platform = Platform();
    rtl::x87::Initialise();
    const TShowCommand showCommand = ShowCommandFrom(platform.LauncherShowCommand());
    // Set before the separator, the title and the toolkit, so an uncaught error in those steps
    // already reaches FatalHandler. Exit copes with Application still being null at that point.
    std::set_terminate(&TApplication::FatalHandler);
    platform.InstallEndHandlers();
    rtl::LoadDecimalSeparator();
    const std::string title =
        TitleFromPath(platform.ExePath(), [&platform](std::string_view rest) { return platform.Lower(rest); });
    platform.StartToolkit(argc, argv, title);
    Application = new TApplication();
    Application->title_ = title;
    Application->showCommand_ = showCommand;
    platform.CreateOwnerWindow(title);
    Application->SetShowHint(true);
}

void TApplication::SetShowHint(bool on) {
    showHint_ = on;
    // The flag is stored even when there is no hints object to pass it to.
    if (THints* hints = Hints())
        hints->SetEnabled(on);
}

void TApplication::Run() {
    runStarted_ = true;
    if (mainForm_ != nullptr) {
        mainForm_->CreateHandle();
        Platform().ShowMainWindow(*mainForm_, showCommand_);
    }
    // A Terminate called before this point, for instance while the form was being constructed,
    // skips the loop altogether, but the exit routine still runs.
    if (!terminated_)
        Platform().RunLoop();
    terminated_ = true;
    ExitRoutine();
}

void TApplication::Terminate() {
    // Set at once, not when the loop takes the quit request, because Run tests it before entering
    // the loop.
    terminated_ = true;
    Platform().PostQuit();
}

void TApplication::WakeUp() { Platform().PostWakeUp(); }

void TApplication::ShowErrorBox(const std::string& text) {
    Platform().ShowErrorBox(title_, BreakLongRuns(text, kLongestRun, Platform().BoxBreakMark()), text);
}

void TApplication::ExitRoutine() {
    if (!runStarted_)
        return;
    // Cleared first so that the work is done once: Run calls this routine, and Exit calls it
    // again. After a fatal error inside Run, the call from Exit is the one that does the work.
    runStarted_ = false;
    Platform().HideWindows(mainForm_);
    SetShowHint(false);
    delete mainForm_;
    mainForm_ = nullptr;
    // Empties the variable that was passed to CreateForm, which would otherwise still point to the
    // deleted form.
    if (clearFormRef_)
        clearFormRef_();
}

void TApplication::Exit() {
    if (Application != nullptr)
        Application->ExitRoutine();
    delete Application;
    Application = nullptr;
    Platform().Shutdown();
    std::fflush(nullptr);
    std::exit(exitCode);
}

std::string TApplication::FatalText(std::exception_ptr error) {
    const TErrorDescription described = DescribeError(error);
    // Without a raise address the error still belongs to this program.
    const TModule module =
        Platform().ModuleAt(described.address != nullptr ? described.address : static_cast<const void*>(&kFatalCaption));
    const unsigned long long offset =
        described.address != nullptr && module.found
            ? static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(described.address) - module.base)
            : 0;
    return FatalText(described.className, module.name, offset, described.message);
}

void TApplication::FatalHandler() {
    static bool inside = false;
    std::exception_ptr error = std::current_exception();
    // A second failure while the first is being reported aborts instead of recursing. So does a
    // terminate without a current exception, as there is nothing to describe.
    if (inside || !error)
        std::abort();
    inside = true;
    const std::string text = FatalText(error);
    Platform().ShowFatalBox(kFatalCaption, BreakLongRuns(text, kLongestRun, Platform().BoxBreakMark()), text);
    // Must be set before Exit, which hands it to std::exit and does not return.
    exitCode = 1;
    Exit();
}

} // namespace vcl::core
