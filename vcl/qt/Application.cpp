// TApplication's platform on Qt: the main window shown, the main loop, the
// quit request, the wake-up for queued errors, the windows' end. Start-up,
// the taskbar entry, the error box and the fatal report each have their own
// file; the order of them all is the core's (vcl/core/ApplicationRun.cpp).
#include "vcl/core/Application.h"

#include "rtl/DecimalSeparator.h"
#include "vcl/core/Forms.h"
#include "vcl/qt/Application.h"
#include "vcl/qt/ApplicationPrivate.h"
#include "vcl/qt/Controls.h"
#include "vcl/qt/LocaleWatcher.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace vcl::qt {

namespace app_detail {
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

TQtPlatform& QtPlatform() {
    static TQtPlatform platform;
    return platform;
}

void TQtPlatform::RunLoop() {
    // The program icon and the locale watch (connecting to the bus waits for
    // its answer) are left until the window has been painted once (see
    // MainFormEvent), or the first turn of the loop when there is no window
    // to paint.
    if (QWidget* form = MainFormWidget(); form != nullptr && form->isVisible())
        windows->watchAfterPaint = true;
    else
        QTimer::singleShot(0, windows, [] { windows->AfterFirstPaint(); });
    QApplication::exec();
}

void TQtPlatform::PostQuit() {
    // exit() ends every running loop, an error box's included.
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TQtPlatform::PostWakeUp() {
    QMetaObject::invokeMethod(
        qApp,
        [] {
            if (core::Application != nullptr)
                core::Application->DeliverQueuedErrors();
        },
        Qt::QueuedConnection);
}

void TQtPlatform::HideWindows(core::TForm*) {
    if (QWidget* owner = windows->ownerWindow) {
        owner->removeEventFilter(windows);
        owner->hide();
    }
    if (QWidget* form = MainFormWidget()) {
        form->removeEventFilter(windows);
        form->hide();
    }
}

void TQtPlatform::DestroyOwnerWindow() {
    if (windows != nullptr)
        delete windows->ownerWindow.data();
}

void TQtPlatform::Shutdown() {
    delete windows;
    windows = nullptr;
    delete qtApp;
    qtApp = nullptr;
}
} // namespace app_detail

QWidget* OwnerWindow() { return app_detail::windows != nullptr ? app_detail::windows->ownerWindow.data() : nullptr; }

core::TShowCommand StartupShowCommand() {
    return core::Application != nullptr ? core::Application->ShowCommand() : core::TShowCommand::Normal;
}

void SetStartupShowCommand(core::TShowCommand command) {
    if (core::Application != nullptr)
        core::Application->SetShowCommand(command);
}

void ShowMainForm() {
    core::TForm* form = core::Application != nullptr ? core::Application->MainForm() : nullptr;
    if (form == nullptr)
        return;
    form->CreateHandle();
    app_detail::QtPlatform().ShowMainWindow(*form, core::Application->ShowCommand());
}

} // namespace vcl::qt
