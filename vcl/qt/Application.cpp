// TApplication's platform half on Qt: the main loop, the quit request, the
// exit sequence, the wake-up for queued errors. Start-up, the taskbar entry,
// the error box and the fatal report each have their own file.
#include "vcl/core/Application.h"

#include "rtl/DecimalSeparator.h"
#include "vcl/core/Forms.h"
#include "vcl/qt/Application.h"
#include "vcl/qt/ApplicationPrivate.h"
#include "vcl/qt/Controls.h"
#include "vcl/core/Hints.h"
#include "vcl/qt/LocaleWatcher.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace vcl::qt {

namespace app_detail {
int showCommand = 10;
int exitCode = 0;
int paintDepth = 0;
QApplication* qtApp = nullptr;
TApplicationWindows* windows = nullptr;

QWidget* MainFormWidget() {
    return core::Application != nullptr ? TQtControl::WidgetOf(core::Application->MainForm()) : nullptr;
}

void TApplicationWindows::AfterFirstPaint() {
    SetProgramIcon();
    StartLocaleWatch();
}

void TApplicationWindows::StartLocaleWatch() {
    if (localeWatcher != nullptr)
        return;
    localeWatcher = new TLocaleWatcher(TLocaleWatcher::DefaultBus(), this);
    connect(localeWatcher, &TLocaleWatcher::LocaleChanged, this, [](const QString& lcNumeric, const QString& lang) {
        rtl::ReloadDecimalSeparator(lcNumeric.toStdString(), lang.toStdString());
    });
}
} // namespace app_detail

QWidget* OwnerWindow() { return app_detail::windows != nullptr ? app_detail::windows->ownerWindow.data() : nullptr; }
int StartupShowCommand() { return app_detail::showCommand; }
void SetStartupShowCommand(int command) { app_detail::showCommand = command; }

} // namespace vcl::qt

namespace vcl::core {

using namespace vcl::qt::app_detail;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
    delete mainForm_;
    if (windows != nullptr)
        delete windows->ownerWindow.data();
}

void TApplication::Run() {
    runStarted_ = true;
    qt::ShowMainForm();
    // The program icon and the locale watch (connecting to the bus waits for
    // its answer) are left until the window has been painted once (see
    // MainFormEvent), or the first turn of the loop when there is no window
    // to paint.
    if (QWidget* form = MainFormWidget(); form != nullptr && form->isVisible())
        windows->watchAfterPaint = true;
    else
        QTimer::singleShot(0, windows, [] { windows->AfterFirstPaint(); });
    if (!terminated_)
        QApplication::exec();
    ExitRoutine();
}

void TApplication::ExitRoutine() {
    if (!runStarted_)
        return;
    runStarted_ = false;
    if (QWidget* owner = windows->ownerWindow) {
        owner->removeEventFilter(windows);
        owner->hide();
    }
    if (QWidget* form = MainFormWidget()) {
        form->removeEventFilter(windows);
        form->hide();
    }
    SetShowHint(false);
    delete mainForm_;
    mainForm_ = nullptr;
    if (clearFormRef_)
        clearFormRef_();
}

void TApplication::Terminate() {
    terminated_ = true;
    // Posted like any message: the handler that asked finishes first. exit()
    // ends every running loop, an error box's included.
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TApplication::WakeUp() {
    QMetaObject::invokeMethod(
        qApp,
        [] {
            if (Application != nullptr)
                Application->DeliverQueuedErrors();
        },
        Qt::QueuedConnection);
}

void TApplication::Exit() {
    if (Application != nullptr)
        Application->ExitRoutine();
    delete Application;
    Application = nullptr;
    delete windows;
    windows = nullptr;
    delete qtApp;
    qtApp = nullptr;
    std::fflush(nullptr);
    std::exit(exitCode);
}

void TApplication::SetShowHint(bool on) {
    showHint_ = on;
    if (THints* hints = Hints())
        hints->SetEnabled(on);
}

} // namespace vcl::core
