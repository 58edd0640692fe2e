// The framework's start-up, before the program entry's first step, and the
// application title it derives from the executable's name.
#include "vcl/core/Application.h"

#include "rtl/DecimalSeparator.h"
#include "rtl/X87.h"
#include "vcl/qt/Accessibility.h"
#include "vcl/qt/Application.h"
#include "vcl/qt/ApplicationPrivate.h"
#include "vcl/qt/Controls.h"
#include "vcl/qt/Platform.h"
#include "vcl/qt/QtTranslations.h"
#include "vcl/qt/SystemSignals.h"

#include <QApplication>
#include <QEvent>
#include <QSessionManager>

#include <exception>
#include <string>
#include <unistd.h>

namespace vcl::qt {

using namespace app_detail;

namespace {

// Qt's own frames are built without exceptions, so handlers are guarded where
// our code calls them; this catches what slips past those guards, so that
// the main loop is never lost to an error.
class TGuardedApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        struct PaintDepth {
            bool on;
            explicit PaintDepth(bool painting) : on(painting) { paintDepth += on ? 1 : 0; }
            ~PaintDepth() { paintDepth -= on ? 1 : 0; }
        } depth(event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest);
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            if (core::Application != nullptr)
                core::Application->HandleException(nullptr);
            return true;
        }
    }
};

std::string ExePath() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// The desktop entry the packaging installs; on Wayland the compositor finds
// the taskbar entry's name and icon through it.
const char* const kDesktopEntry = "org.irg2008.Irg2008";

} // namespace

QString TitleFromPath(std::string_view exePath) {
    const std::string title = core::TApplication::TitleFromPath(exePath, [](std::string_view rest) {
        return QString::fromUtf8(rest.data(), static_cast<qsizetype>(rest.size())).toLower().toStdString();
    });
    return QString::fromStdString(title);
}

} // namespace vcl::qt

namespace vcl::core {

using namespace vcl::qt;
using namespace vcl::qt::app_detail;

void TApplication::StartUp(int& argc, char** argv) {
    rtl::x87::Initialise();
    showCommand = 10;
    std::set_terminate(&TApplication::FatalHandler);
    InstallTerminationSignals();
    rtl::LoadDecimalSeparator();

    const QString title = qt::TitleFromPath(ExePath());
    // The window draws in its own classic style and colours; a desktop's
    // platform theme (GTK's costs tens of milliseconds) would go unused.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME"))
        qputenv("QT_QPA_PLATFORMTHEME", "generic");
    // The program reads no argument: Qt is given the program's name alone,
    // so none of its own options (-platform, -reverse, -style, -geometry...)
    // changes anything. Its environment variables still apply.
    static int qtArgc = argc > 0 ? 1 : 0;
    static char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    {
        const TPlatformStart platform(title);
        qtApp = new TGuardedApplication(qtArgc, qtArgv);
    }
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntry));
    InstallAccessibility();
    LoadQtTranslations();
    // The class part of WM_CLASS; the title bar stays the form's own caption.
    QCoreApplication::setApplicationName(title);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The "Windows" style and the palette, here for any box that comes
    // before the first form (which asks again, for programs without StartUp).
    InitControls();

    Application = new TApplication();
    Application->title_ = title.toStdString();
    windows = new TApplicationWindows;
    windows->ownerWindow = CreateOwnerWindow(title, windows);

    OnTerminationSignal([] {
        if (Application != nullptr)
            Application->Terminate();
    });
    // Asked whether the session may end: yes, without a question.
    QObject::connect(qtApp, &QGuiApplication::commitDataRequest, windows, [](QSessionManager&) {});

    Application->SetShowHint(true);
}

} // namespace vcl::core
