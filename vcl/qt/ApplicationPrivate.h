#pragma once
// What the parts of TApplication's Qt half share: the process-wide values
// that the start-up, the loop, the taskbar entry, the boxes and the fatal
// report all reach. Not for use outside the application object.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "vcl/core/Platform.h"

class QApplication;

namespace vcl {
class TLocaleWatcher;
}

namespace vcl::qt::app_detail {

// How many paint events are being delivered right now.
extern int paintDepth;
// The Qt application object, created by StartUp.
extern QApplication* qtApp;

// The application's windows as Qt sees them: the taskbar entry and the
// main window kept in step, and what start-up leaves until the first paint.
class TApplicationWindows final : public QObject {
public:
    QPointer<QWidget> ownerWindow;
    bool watchAfterPaint = false;
    bool ownerAfterPaint = false; // the taskbar entry waits for the main window's first paint
    TLocaleWatcher* localeWatcher = nullptr;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void AfterFirstPaint();
    void ShowOwnerWindow();
    void MakeMainFormTransient();

private:
    void StartLocaleWatch();
    bool OwnerEvent(QEvent* event, QWidget* owner, QWidget* form);
    void MainFormEvent(QEvent* event, QWidget* owner, QWidget* form);
};
extern TApplicationWindows* windows;

// The main form's window, once it has one.
QWidget* MainFormWidget();

// TApplication's platform on Qt. Start-up (StartUp.cpp), the loop and the
// windows' end (Application.cpp), the taskbar entry (TaskbarOwner.cpp), the
// error box (ErrorBox.cpp), the fatal box (FatalReport.cpp).
class TQtPlatform final : public core::TPlatform {
public:
    int LauncherShowCommand() override { return core::kShowDefault; }
    void InstallEndHandlers() override;
    std::string ExePath() override;
    std::string Lower(std::string_view text) override;
    void StartToolkit(int& argc, char** argv, const std::string& title) override;
    void CreateOwnerWindow(const std::string& title) override;
    void ShowMainWindow(core::TForm& form, core::TShowCommand command) override;
    void RunLoop() override;
    void PostQuit() override;
    void PostWakeUp() override;
    std::string_view BoxBreakMark() override { return "\xE2\x80\x8B"; } // zero-width space
    void ShowErrorBox(const std::string& title, const std::string& shown, const std::string& plain) override;
    void ShowFatalBox(const std::string& caption, const std::string& shown, const std::string& plain) override;
    core::TModule ModuleAt(const void* address) override;
    void HideWindows(core::TForm* mainForm) override;
    void DestroyOwnerWindow() override;
    void Shutdown() override;
};
TQtPlatform& QtPlatform();

// The program icon, MAINICON, set once for every window.
void SetProgramIcon();

// The small window that stands for the application on the taskbar, or null
// where the platform gives the main window its own entry.
QWidget* CreateOwnerWindow(const QString& title, QObject* eventFilter);

} // namespace vcl::qt::app_detail
