#pragma once
// What the parts of TApplication share: its private state and the
// process-wide values the start-up, the guard, the taskbar entry and the
// fatal report all reach. Not for use outside the application object.
#include "vcl/Application.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QApplication;

namespace vcl {

class TLocaleWatcher;

struct TApplication::Private {
    QString title;
    QPointer<QWidget> mainForm;
    std::function<void()> clearFormRef;
    QPointer<QWidget> owner;
    bool showHint = false;
    bool terminated = false;
    // Set by Run, cleared by the exit sequence: the sequence runs once, and
    // only for a program that got as far as its main loop.
    bool runStarted = false;
    bool watchAfterPaint = false;
    TLocaleWatcher* localeWatcher = nullptr;
};

namespace app_detail {

// The show command a launcher gave the process (see StartupShowCommand).
extern int showCommand;
// The process's exit code: 0, or 1 after a fatal error.
extern int exitCode;
// How many paint events are being delivered right now.
extern int paintDepth;
// The Qt application object, created by StartUp.
extern QApplication* qtApp;

extern const char* const kUnknownError;

// The program icon, MAINICON, set once for every window.
void SetProgramIcon();

// The small window that stands for the application on the taskbar, or null
// where the platform gives the main window its own entry.
QWidget* CreateOwnerWindow(const QString& title, QObject* eventFilter);

} // namespace app_detail

} // namespace vcl
