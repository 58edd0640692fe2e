#pragma once
// TApplication: the one application object. Start-up order, the main loop,
// the quit request, the error guard and its box, the fatal report, the
// application title and taskbar entry, hints, and the reload of the user's
// decimal separator when the system's regional settings change.
#include <QObject>
#include <QString>
#include <exception>

class QWidget;

namespace vcl {

class TApplication : public QObject {
    Q_OBJECT
public:
    // The framework's start-up, before the program entry's first step:
    // floating-point state, start-up show command, error handling, the
    // user's decimal separator, the application object with its title, hints on.
    static void StartUp(int& argc, char** argv);

    void Initialize();

    // Creates the main window; `ref` holds it before its construction begins
    // and is emptied again if the construction fails.
    template <class TFormClass>
    void CreateForm(TFormClass*& ref) {
        ref = nullptr;
        try {
            ref = new TFormClass(nullptr);
        } catch (...) {
            delete ref;
            ref = nullptr;
            throw;
        }
        SetMainForm(ref);
    }

    // Shows the main window as the start-up show command says and runs the
    // main loop until the quit request; then the exit sequence.
    void Run();

    // The quit request: the main loop ends when it takes it.
    void Terminate();

    // To be called from a catch block around code run for an event: hands the
    // error to ReportError (or swallows EAbort) and lets the loop go on.
    void HandleException(QObject* sender) noexcept;
    // The error box for one error.
    void ReportError(const std::exception& error);

    QString Title() const;
    QWidget* MainForm() const;
    bool ShowHint() const;
    void SetShowHint(bool on);

    // Ends the process after Run: exit code 0, or 1 after a fatal error.
    [[noreturn]] static void Exit();

private:
    void SetMainForm(QWidget* form);
    explicit TApplication(QObject* parent = nullptr);
    struct Private;
    Private* d_ = nullptr;
};

// The one application object; exists after TApplication::StartUp.
extern TApplication* Application;

} // namespace vcl
