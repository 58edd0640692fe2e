#pragma once
// What the parts of TApplication's Qt half share: the process-wide values
// that the start-up, the loop, the taskbar entry, the boxes and the fatal
// report all reach. Not for use outside the application object.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QApplication;

namespace vcl {
class TLocaleWatcher;
}

namespace vcl::qt::app_detail {

// The show command a launcher gave the process (see StartupShowCommand).
extern int showCommand;
// The process's exit code: 0, or 1 after a fatal error.
extern int exitCode;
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
    TLocaleWatcher* localeWatcher = nullptr;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void AfterFirstPaint();
    void MakeMainFormTransient();

private:
    void StartLocaleWatch();
    bool OwnerEvent(QEvent* event, QWidget* owner, QWidget* form);
    void MainFormEvent(QEvent* event, QWidget* owner, QWidget* form);
};
extern TApplicationWindows* windows;

// The main form's window, once it has one.
QWidget* MainFormWidget();

// The program icon, MAINICON, set once for every window.
void SetProgramIcon();

// The small window that stands for the application on the taskbar, or null
// where the platform gives the main window its own entry.
QWidget* CreateOwnerWindow(const QString& title, QObject* eventFilter);

} // namespace vcl::qt::app_detail
