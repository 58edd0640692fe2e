#pragma once
// TApplication: the one application object, written once for every
// platform: the start-up order, the main form, the run step, the quit
// request, the error guard and its box, the exit routine and sequence, the
// fatal handler (ApplicationRun.cpp, Application.cpp), and the texts
// (ApplicationTexts.cpp). What needs the platform (its windows, its loop,
// its boxes, its module names) it asks of TPlatform (vcl/core/Platform.h),
// which the backend implements.
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/core/Controls.h"
#include "vcl/core/Platform.h"

namespace vcl::core {

class TForm;

class TApplication : public TComponent {
public:
    // Framework start-up, before the program entry's first step: the x87
    // control word, the start-up show command, error handling, the user's
    // decimal separator, the toolkit, the application object with its title
    // and its own window; then hints on. Once: again, it does nothing.
    static void StartUp(int& argc, char** argv);
    // A registered start-up routine would run here; there is none.
    void Initialize() {}

    // Creates the main window: `ref` is empty while it is constructed and
    // holds it once done; an error leaves it empty and goes on to the caller.
    template <class TFormClass>
    void CreateForm(TFormClass*& ref) {
        ref = nullptr;
        ref = new TFormClass(this);
        SetMainForm(ref, [&ref] { ref = nullptr; });
    }

    // Shows the main window as the start-up show command says, runs the
    // main loop until the quit request, then the exit routine.
    void Run();
    // The quit request: posted; the main loop ends when it takes it.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Inside a catch block around code run for an event: the error goes to
    // ReportError (EAbort silently) and the loop goes on.
    void HandleException(TObject* sender) noexcept;
    // An error to report once the current event is over (the field refused
    // an edit): handed to HandleException from the main loop.
    void QueueError(const std::exception& error);
    // The error box for one error.
    void ReportError(const std::exception& error);

    const std::string& Title() const { return title_; }
    TForm* MainForm() const { return mainForm_; }
    // A form going away: no longer the main form, if it was.
    void FormDestroyed(const TForm* form);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool on);

    // The show command Run shows the main window with (the launcher's,
    // decoded at start-up; a test may set another).
    TShowCommand ShowCommand() const { return showCommand_; }
    void SetShowCommand(TShowCommand command) { showCommand_ = command; }

    // Ends the process after Run: exit code 0, or 1 after a fatal error.
    [[noreturn]] static void Exit();

    // ---- rules, the same on every platform ----
    // The title for an executable path: the file name (after the last "\"
    // or "/", the path cut at 255 bytes first) up to its first full stop,
    // every character after the first through `lower`.
    static std::string TitleFromPath(std::string_view exePath,
                                     const std::function<std::string(std::string_view)>& lower);
    // The box text of ReportError: one full stop added when the last byte's
    // code is above that of the full stop.
    static std::string WithFullStop(std::string message);
    // What the error box shows for a box text: a very long text keeps its
    // beginning and its end (300 characters each) around an ellipsis.
    static std::string ErrorBoxText(const std::string& text);
    // A box text with `mark` put after every `longestRun` characters that no
    // blank interrupts, so that a box that breaks lines only at blanks and
    // line ends never grows wider than such a run (on Windows "\n"; a
    // zero-width space where the toolkit breaks at it).
    static std::string BreakLongRuns(const std::string& text, std::size_t longestRun, std::string_view mark);
    // The fatal box's text: "Exception CLASS dans le module MODULE à OFFSET."
    // and the message on the next line, stopped by a full stop unless it
    // ends in one; cut at 1023 characters.
    static std::string FatalText(const std::string& className, const std::string& module,
                                 unsigned long long offset, std::string message);
    // What the fatal box names of an error: its class (demangled), its
    // message, and the address it was raised at (null when not known).
    struct TErrorDescription {
        std::string className;
        std::string message;
        const void* address = nullptr;
    };
    static TErrorDescription DescribeError(std::exception_ptr error);
    // The fatal text of an error: FatalText with the module it was raised
    // in and the offset there (the program's own module, offset 0, when the
    // address is not known).
    static std::string FatalText(std::exception_ptr error);
    // The characters of a run without a blank after which a box's text gets
    // a break (BreakLongRuns with the platform's BoxBreakMark).
    static constexpr std::size_t kLongestRun = 40;
    static const char* const kFatalCaption;
    static const char* const kUnknownError;

    // Work of the backend's loop: queued errors are reported.
    void DeliverQueuedErrors();

private:
    explicit TApplication();
    ~TApplication() override;
    void SetMainForm(TForm* form, std::function<void()> clearRef);
    // The error box and the wake-up for queued work, through the platform.
    void ShowErrorBox(const std::string& text);
    void WakeUp();
    void ExitRoutine();
    [[noreturn]] static void FatalHandler();

    std::string title_;
    TForm* mainForm_ = nullptr;
    std::function<void()> clearFormRef_;
    bool showHint_ = false;
    bool terminated_ = false;
    bool runStarted_ = false;
    std::vector<std::exception_ptr> queued_;
    TShowCommand showCommand_ = TShowCommand::Normal;
};

// The one application object; exists after TApplication::StartUp.
extern TApplication* Application;

} // namespace vcl::core
