#pragma once
// TApplication: the one application object. Start-up order, the main loop,
// the quit request, the error guard and its box, the fatal report, the
// application title and taskbar entry, hints, and the reload of the user's
// decimal separator when the system's regional settings change.
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QWidget;

namespace vcl {

class TApplication : public QObject {
    Q_OBJECT
public:
    // The framework's start-up, before the program entry's first step:
    // floating-point state, start-up show command, error handling, the
    // user's decimal separator, the application object with its title, hints on.
    static void StartUp(int& argc, char** argv);

    // The program entry's first step after StartUp: the place for a start-up
    // routine registered by a unit, of which this program has none.
    void Initialize();

    // Creates the main window. `ref` is empty while the window is being
    // constructed and holds it once the construction has finished; an error
    // during the construction leaves it empty and goes on to the caller.
    template <class TFormClass>
    void CreateForm(TFormClass*& ref) {
        ref = nullptr;
        ref = new TFormClass(nullptr);
        SetMainForm(ref, [&ref] { ref = nullptr; });
    }

    // Shows the main window as the start-up show command says and runs the
    // main loop until the quit request; then the exit sequence.
    void Run();

    // The quit request: the main loop ends when it takes it.
    void Terminate();
    // True once the quit request has been made.
    bool Terminated() const;

    // To be called from a catch block around code run for an event: hands the
    // error to ReportError (or swallows EAbort) and lets the loop go on.
    void HandleException(QObject* sender) noexcept;
    // The error box for one error.
    void ReportError(const std::exception& error);

    QString Title() const;
    QWidget* MainForm() const;
    bool ShowHint() const;
    void SetShowHint(bool on);

    // The small window that stands for the whole application on the taskbar;
    // null where the platform gives the main window its own entry (Wayland).
    QWidget* OwnerWindow() const;

    // Run's first part: the main window shown (or the application minimised)
    // as the start-up show command says.
    void ShowMainForm();

    // The show command a launcher gave the process: 3 maximised, 7 minimised,
    // anything else normal. X11 passes none, so it is 10 (show default).
    static int StartupShowCommand();
    static void SetStartupShowCommand(int command);

    // The title for an executable path: the file name up to its first full
    // stop, every character after the first in lower case.
    static QString TitleFromPath(std::string_view exePath);

    // The text of the fatal box for the error being handled (call it inside a
    // catch block or with a captured exception).
    static QString FatalText(std::exception_ptr error);

    // The box text of ReportError for a message: one full stop added when the
    // last character's code is above that of the full stop.
    static std::string WithFullStop(std::string message);

    // What the error box lays out for a box text: a very long text keeps its
    // beginning and its end around an ellipsis, and long runs without a space
    // may break, so that the box fits the screen and comes up at once; a
    // quoted text is isolated for bidirectional display (IsolateQuoted).
    static QString ErrorBoxText(const QString& text);

    // Ends the process after Run: exit code 0, or 1 after a fatal error.
    [[noreturn]] static void Exit();

private:
    void SetMainForm(QWidget* form, std::function<void()> clearRef);
    void ReportDeferred(std::exception_ptr error);
    void ShowErrorBox(const QString& text);
    void ExitRoutine();
    void MakeMainFormTransient();
    void AfterFirstPaint();
    void StartLocaleWatch();
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool OwnerEvent(QEvent* event, QWidget* owner, QWidget* form);
    void MainFormEvent(QEvent* event, QWidget* owner, QWidget* form);
    [[noreturn]] static void FatalHandler();
    explicit TApplication(QObject* parent = nullptr);
    ~TApplication() override;
    struct Private;
    std::unique_ptr<Private> d_;
};

// The one application object; exists after TApplication::StartUp.
extern TApplication* Application;

} // namespace vcl
