// The application object's life: the main form, the main loop, the quit
// request, the exit sequence, and the guard that hands an event's error to
// the error box. Start-up, the taskbar entry, the error box and the fatal
// report each have their own file.
#include "vcl/Application.h"

#include "rtl/DecimalSeparator.h"
#include "rtl/Exception.h"
#include "vcl/ApplicationPrivate.h"
#include "vcl/Hints.h"
#include "vcl/LocaleWatcher.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace vcl {

TApplication* Application = nullptr;

namespace app_detail {
int showCommand = 10;
int exitCode = 0;
int paintDepth = 0;
QApplication* qtApp = nullptr;
const char* const kUnknownError = "Erreur inconnue";
} // namespace app_detail

using namespace app_detail;

TApplication::TApplication(QObject* parent) : QObject(parent), d_(std::make_unique<Private>()) {}

TApplication::~TApplication() {
    delete d_->mainForm.data();
    delete d_->owner.data();
}

void TApplication::Initialize() {}

void TApplication::SetMainForm(QWidget* form, std::function<void()> clearRef) {
    if (d_->mainForm != nullptr || form == nullptr)
        return;
    d_->mainForm = form;
    d_->clearFormRef = std::move(clearRef);
}

void TApplication::Run() {
    d_->runStarted = true;
    ShowMainForm();
    // The program icon and the locale watch (connecting to the bus waits for
    // its answer) are left until the window has been painted once (see
    // MainFormEvent), or the first turn of the loop when there is no window
    // to paint.
    if (d_->mainForm != nullptr && d_->mainForm->isVisible())
        d_->watchAfterPaint = true;
    else
        QTimer::singleShot(0, this, [this] { AfterFirstPaint(); });
    if (!d_->terminated)
        QApplication::exec();
    ExitRoutine();
}

void TApplication::AfterFirstPaint() {
    SetProgramIcon();
    StartLocaleWatch();
}

void TApplication::StartLocaleWatch() {
    if (d_->localeWatcher != nullptr)
        return;
    d_->localeWatcher = new TLocaleWatcher(TLocaleWatcher::DefaultBus(), this);
    connect(d_->localeWatcher, &TLocaleWatcher::LocaleChanged, this,
            [](const QString& lcNumeric, const QString& lang) {
                rtl::ReloadDecimalSeparator(lcNumeric.toStdString(), lang.toStdString());
            });
}

void TApplication::ExitRoutine() {
    if (!d_->runStarted)
        return;
    d_->runStarted = false;
    if (d_->owner != nullptr) {
        d_->owner->removeEventFilter(this);
        d_->owner->hide();
    }
    if (d_->mainForm != nullptr) {
        d_->mainForm->removeEventFilter(this);
        d_->mainForm->hide();
    }
    SetShowHint(false);
    delete d_->mainForm.data();
    if (d_->clearFormRef)
        d_->clearFormRef();
}

void TApplication::Terminate() {
    d_->terminated = true;
    // Posted like any message: the handler that asked finishes first. exit()
    // ends every running loop, an error box's included.
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

bool TApplication::Terminated() const { return d_->terminated; }

void TApplication::Exit() {
    if (Application != nullptr)
        Application->ExitRoutine();
    delete Application;
    Application = nullptr;
    delete qtApp;
    qtApp = nullptr;
    std::fflush(nullptr);
    std::exit(exitCode);
}

void TApplication::HandleException(QObject*) noexcept {
    std::exception_ptr error = std::current_exception();
    if (!error)
        return;
    try {
        if (paintDepth > 0) {
            // A box opened in the middle of painting would paint over a
            // half-drawn window: report once the paint is over.
            if (QWidget* grabber = QWidget::mouseGrabber())
                grabber->releaseMouse();
            ReportDeferred(error);
            return;
        }
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            ReportError(e);
        } catch (...) {
            ReportError(rtl::Exception(kUnknownError));
        }
    } catch (...) {
        // The report itself failed (out of memory): the loop must go on.
    }
}

void TApplication::ReportDeferred(std::exception_ptr error) {
    QMetaObject::invokeMethod(
        this,
        [this, error] {
            try {
                std::rethrow_exception(error);
            } catch (...) {
                HandleException(nullptr);
            }
        },
        Qt::QueuedConnection);
}

QString TApplication::Title() const { return d_->title; }
QWidget* TApplication::MainForm() const { return d_->mainForm; }
QWidget* TApplication::OwnerWindow() const { return d_->owner; }
bool TApplication::ShowHint() const { return d_->showHint; }

void TApplication::SetShowHint(bool on) {
    d_->showHint = on;
    SetHintsEnabled(on);
}

int TApplication::StartupShowCommand() { return showCommand; }
void TApplication::SetStartupShowCommand(int command) { showCommand = command; }

} // namespace vcl
