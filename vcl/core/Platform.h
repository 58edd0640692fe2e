#pragma once
// What TApplication needs of a platform, and how a platform's backend
// joins the framework. The application's life (start-up order, the run
// step, the exit routine and the exit sequence, the fatal handler, the box
// texts) is written once in the core (vcl/core/ApplicationRun.cpp) on this
// interface; a backend implements it with TBackend and registers both from
// a static object of its own library, which the linker keeps because every
// program that links the backend is told to need its anchor symbol.
#include <cstdint>
#include <string>
#include <string_view>

namespace vcl::core {

class TBackend;
class TForm;

// How the main window first comes up, decoded once from the number a
// launcher passes (the Windows show command: 3 maximised, 7 minimised).
enum class TShowCommand { Normal, Minimized, Maximized };
TShowCommand ShowCommandFrom(int launcherNumber);
// The number a platform without launchers reports: "show default".
constexpr int kShowDefault = 10;

// The module an address lies in: its file name and where it is loaded.
struct TModule {
    std::string name = "?";
    std::uintptr_t base = 0;
    bool found = false;
};

class TPlatform {
public:
    virtual ~TPlatform() = default;

    // ---- start-up, in this order
    // The show command the launcher gave the process (kShowDefault without one).
    virtual int LauncherShowCommand() = 0;
    // The process's own handlers of the system's requests to end (signals).
    virtual void InstallEndHandlers() {}
    virtual std::string ExePath() = 0;
    // The system's lower case of a text (the title's characters after the first).
    virtual std::string Lower(std::string_view text) = 0;
    // The toolkit itself, before the application object exists.
    virtual void StartToolkit(int& argc, char** argv, const std::string& title) = 0;
    // The application's own window (the taskbar entry, the owner of the main
    // window), once the application object exists.
    virtual void CreateOwnerWindow(const std::string& title) = 0;

    // ---- the run step
    // The main form's windows exist: the main window shown as `command` says.
    virtual void ShowMainWindow(TForm& form, TShowCommand command) = 0;
    // The main loop, until the quit request (Terminate) or the end of the session.
    virtual void RunLoop() = 0;
    // Posted like any message: the handler that asked finishes first.
    virtual void PostQuit() = 0;
    // DeliverQueuedErrors, from the loop, once the current event is over.
    virtual void PostWakeUp() = 0;

    // ---- the boxes
    // What breaks a line in a box's text where the box breaks only at blanks.
    virtual std::string_view BoxBreakMark() = 0;
    // `shown` is the text as laid out (long runs broken), `plain` the same
    // without the marks, for screen readers.
    virtual void ShowErrorBox(const std::string& title, const std::string& shown, const std::string& plain) = 0;
    virtual void ShowFatalBox(const std::string& caption, const std::string& shown, const std::string& plain) = 0;
    virtual TModule ModuleAt(const void* address) = 0;

    // ---- the end
    // The exit routine: the main window and the application's window leave
    // the screen (the form itself is destroyed after).
    virtual void HideWindows(TForm* mainForm) = 0;
    // The application object goes: its own window with it.
    virtual void DestroyOwnerWindow() = 0;
    // The exit sequence's last step before the process ends: the toolkit goes.
    virtual void Shutdown() {}
};

// Called by the backend's static registration object; the last one wins.
void RegisterWidgetSet(TBackend& backend, TPlatform& platform);
// That object: `const TWidgetSetRegistration registration(backend, platform);`
struct TWidgetSetRegistration {
    TWidgetSetRegistration(TBackend& backend, TPlatform& platform) { RegisterWidgetSet(backend, platform); }
};
TPlatform& Platform();

} // namespace vcl::core
